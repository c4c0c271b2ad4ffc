// Discount of a note (应收票据贴现): date, bank, rate, the discount value
// and charge computed from the value at maturity, the settlement account;
// OK marks the note discounted.
#pragma once

#include "K8_Frame_Receivables_NoteHandleBaseClass.h"

namespace receivables_client {

class TNoteDiscountFrame : public TNoteHandleBaseClassFrame {
public:
    K8_CLASS(TNoteDiscountFrame, 0x11820160);
    TNoteDiscountFrame();
    bool ValidityCheckout() override;
    // The discount value and charge at the rate: the days between the due
    // date and the discount date, less one, over a year of 360 days.
    void CalculateDiscount();

    platform::TDateEdit deDate{this, "deDate"};
    platform::TEdit edBankCode{this, "edBankCode"};
    platform::TEdit edBankName{this, "edBankName"};
    platform::TEdit edRate{this, "edRate"};
    platform::TEdit edValue{this, "edValue"};
    platform::TEdit edCharge{this, "edCharge"};
    platform::TButtonEdit beKM{this, "beKM"};

protected:
    void BindControls() override;
    void DoOk() override;
    void DoQuash() override;
};

}  // namespace receivables_client
