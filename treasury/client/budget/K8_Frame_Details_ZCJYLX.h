// The detail screen of an expenditure balance type.
#pragma once

#include "K8_Frame_Details_BudgetBase.h"

namespace treasury_client {

class TFrmZCJYLXSet : public TFrmBudgetDetailBase {
public:
    K8_CLASS(TFrmZCJYLXSet, 0x13220073);
    TFrmZCJYLXSet();
    void CustomizeFrame() override;

    platform::TLabel* LabelState = nullptr;
    platform::TCheckBox* CkbState = nullptr;
    platform::TEdit* EdtRemark = nullptr;
};

}  // namespace treasury_client
