// The detail screen of a summary mark with its subject and project category.
#pragma once

#include "K8_Frame_Details_BudgetBase.h"

namespace treasury_client {

class TFrmHZBSSet : public TFrmBudgetDetailBase {
public:
    K8_CLASS(TFrmHZBSSet, 0x1322004b);
    TFrmHZBSSet();
    void CustomizeFrame() override;

    platform::TEdit* LBEKM = nullptr;
    platform::TEdit* LBEXMLB = nullptr;
    platform::TEdit* EdtJYS = nullptr;
};

}  // namespace treasury_client
