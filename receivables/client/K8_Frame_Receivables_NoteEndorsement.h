// Endorsement of a note (应收票据背书): date, endorsee, interest, fee and
// the accounts; OK marks the note endorsed.
#pragma once

#include "K8_Frame_Receivables_NoteHandleBaseClass.h"

namespace receivables_client {

class TNoteEndorsementFrame : public TNoteHandleBaseClassFrame {
public:
    K8_CLASS(TNoteEndorsementFrame, 0x1182015f);
    TNoteEndorsementFrame();
    bool ValidityCheckout() override;

    platform::TDateEdit deDate{this, "deDate"};
    platform::TButtonEdit beUnit{this, "beUnit"};
    platform::TEdit edMoney{this, "edMoney"};
    platform::TEdit edInterest{this, "edInterest"};
    platform::TEdit edFee{this, "edFee"};
    platform::TButtonEdit beKM{this, "beKM"};
    platform::TButtonEdit beFeeKM{this, "beFeeKM"};

protected:
    void BindControls() override;
    void DoOk() override;
    void DoQuash() override;
};

}  // namespace receivables_client
