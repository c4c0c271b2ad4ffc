// The transfer-in dialog ("调入人员"): the department a transferred employee
// joins, the duty, the position and the kind of the transfer. Opened by the
// personnel file screen with a THrFilterEmpTranslate before it reads the
// package; the position and the kind are hidden under the edition setting
// HrNoPositionFlag.
#pragma once

#include <memory>
#include <vector>

#include "K8_Util_HrComm.h"
#include "K8_Util_HrDialogs.h"
#include "platform/screens/controls.h"

namespace hr_client {

class TK8HrEmpTransferInFrame : public THrTranslateDialog {
public:
    K8_CLASS(TK8HrEmpTransferInFrame, 0x12760037);
    TK8HrEmpTransferInFrame();
    ~TK8HrEmpTransferInFrame() override;

    platform::TLabel lbName{this, "lbName"};
    platform::TLabel lbCompany{this, "lbCompany"};
    platform::TEdit edDuty{this, "edDuty"};
    platform::TComboBox cbPosition{this, "cbPosition"};
    platform::TComboBox cbDept{this, "cbDept"};
    platform::TLabel lbInType{this, "lbInType", "调入类别(&R):"};
    platform::TButtonEdit edInType{this, "edInType"};  // shows the chosen kind's name as its caption
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction OkAction{&Actions, "OkAction", "确定"};
    platform::TAction CancelAction{&Actions, "CancelAction", "取消"};

    void CustomizeFrame() override;
    void FinalFrame() override;

    void Confirm();

private:
    std::vector<THrChoice> positions_, depts_;
    bool noPosition_ = false;
    std::unique_ptr<THrRefPicker> inType_;
};

}  // namespace hr_client
