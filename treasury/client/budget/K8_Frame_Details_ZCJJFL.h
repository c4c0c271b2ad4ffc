// The detail screen of an expenditure economic classification.
#pragma once

#include "K8_Frame_Details_BudgetBase.h"

namespace treasury_client {

class TFrmZCJJFLSet : public TFrmBudgetDetailBase {
public:
    K8_CLASS(TFrmZCJJFLSet, 0x13220072);
    TFrmZCJJFLSet();
    void CustomizeFrame() override;

    platform::TLabel* LabelState = nullptr;
    platform::TCheckBox* CkbState = nullptr;
    platform::TEdit* EdtRemark = nullptr;
};

}  // namespace treasury_client
