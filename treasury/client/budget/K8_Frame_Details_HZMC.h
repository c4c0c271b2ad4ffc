// The detail screen of a summary name; saving one rebuilds the org-less
// budget projects of the current budget year.
#pragma once

#include "K8_Frame_Details_BudgetBase.h"

namespace treasury_client {

class TFrmHZMCSet : public TFrmBudgetDetailBase {
public:
    K8_CLASS(TFrmHZMCSet, 0x1322004c);
    TFrmHZMCSet();
    void CustomizeFrame() override;

    platform::TEdit* LBEHZBS = nullptr;
    platform::TMemo* MemoBZ = nullptr;

protected:
    // The org-less projects follow the summary names.
    void AfterSave() override;
};

}  // namespace treasury_client
