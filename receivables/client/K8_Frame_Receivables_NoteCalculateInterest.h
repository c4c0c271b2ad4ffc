// Interest of a note (票据计息): the interest from the last interest date to
// this one at the note's rate over a year of 365 days, and the account it
// goes to. The note's state does not change; closing puts the note back as
// it was when the frame opened.
#pragma once

#include <memory>

#include "K8_Frame_Receivables_NoteHandleBaseClass.h"

namespace receivables_client {

class TCalculateInterestFrame : public TNoteHandleBaseClassFrame {
public:
    K8_CLASS(TCalculateInterestFrame, 0x11820163);
    TCalculateInterestFrame();
    ~TCalculateInterestFrame() override;
    bool ValidityCheckout() override;
    void CalculateActionExecute();

    platform::TAction& CalculateAction;
    platform::TButton btnCalculate{&pnlButtons, "btnCalculate"};
    platform::TDateEdit deLastDate{this, "deLastDate"};
    platform::TDateEdit deDate{this, "deDate"};
    platform::TEdit edMoney{this, "edMoney"};
    platform::TButtonEdit beKM{this, "beKM"};

protected:
    void BindControls() override;
    void DoOk() override;
    void DoClose() override;

private:
    std::unique_ptr<platform::TK8CacheItem> copy_;
};

}  // namespace receivables_client
