// Collection of a note at maturity (票据到期收款): settlement date,
// interest, fee and the settlement account; OK marks the note collected.
#pragma once

#include "K8_Frame_Receivables_NoteHandleBaseClass.h"

namespace receivables_client {

class TNoteGatheringFrame : public TNoteHandleBaseClassFrame {
public:
    K8_CLASS(TNoteGatheringFrame, 0x11820161);
    TNoteGatheringFrame();
    bool ValidityCheckout() override;

    platform::TDateEdit deDate{this, "deDate"};
    platform::TEdit edMoney{this, "edMoney"};
    platform::TEdit edInterest{this, "edInterest"};
    platform::TEdit edFee{this, "edFee"};
    platform::TButtonEdit beKM{this, "beKM"};

protected:
    void BindControls() override;
    void DoOk() override;
    void DoQuash() override;
};

}  // namespace receivables_client
