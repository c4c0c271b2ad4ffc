// The detail screen of a procurement item; the enabled state and the remark
// show only when the table uses them.
#pragma once

#include "K8_Frame_Details_BudgetBase.h"

namespace treasury_client {

class TFrmPMSet : public TFrmBudgetDetailBase {
public:
    K8_CLASS(TFrmPMSet, 0x1322004a);
    TFrmPMSet();
    void CustomizeFrame() override;

    platform::TCheckBox* CkbState = nullptr;
    platform::TLabel* LabelState = nullptr;
    platform::TEdit* EdtRemark = nullptr;
    platform::TEdit* EdtJLDW = nullptr;
};

}  // namespace treasury_client
