// The redeployment dialog ("员工异动"): moves one employee to another
// department, category, duty or position of the company by saving the
// employee's basic-information bill, then records the company left and the
// former values in the work experience. Opened modally by the personnel file
// screen with a THrFilterEmpTranslate; Confirmed tells whether the bill was
// saved, DeptGuid the new department (empty when none was chosen).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_HrComm.h"
#include "K8_Util_HrDialogs.h"
#include "platform/screens/controls.h"

namespace hr_client {

// The bill the redeployment saves: the employee's basic information.
inline constexpr int32_t EmpBaseInfoBillTag = 601;

class TK8HrEmpTranslateFrame : public THrTranslateDialog {
public:
    K8_CLASS(TK8HrEmpTranslateFrame, 0x12760030);
    TK8HrEmpTranslateFrame();
    ~TK8HrEmpTranslateFrame() override;

    platform::TGroupBox gbEmp{this, "gbEmp"};
    platform::TLabel lbDept{&gbEmp, "lbDept"};
    platform::TLabel lbDuty{&gbEmp, "lbDuty"};
    platform::TLabel lbPosition{&gbEmp, "lbPosition"};
    platform::TLabel lbAttendTime{&gbEmp, "lbAttendTime"};
    platform::TLabel lbType{&gbEmp, "lbType"};
    platform::TButtonEdit edNewDept{this, "edNewDept"};
    platform::TLabel lbNewType{this, "lbNewType", "新人员类别(&T):"};
    platform::TButtonEdit edNewType{this, "edNewType"};  // shows the chosen category's name as its caption
    platform::TGroupBox gbDuty{this, "gbDuty", "职务,岗位信息"};
    platform::TEdit edNewDuty{&gbDuty, "edNewDuty"};
    platform::TComboBox cbNewPosition{&gbDuty, "cbNewPosition"};
    platform::TCheckBox cbWorkExp{this, "cbWorkExp", "填写工作经历"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction OkAction{&Actions, "OkAction", "确定"};
    platform::TAction CancelAction{&Actions, "CancelAction", "取消"};

    void CustomizeFrame() override;
    void FinalFrame() override;

    void PickDepartment();
    // Drops answers equal to the current values; false, with the message,
    // when nothing is left or the user declines.
    bool CheckCanOk();
    void Confirm();
    // Saves the employee's basic-information bill with the new values; a
    // failure keeps its reason (the bill's messages first) for the person.
    bool UpdateEmpInfo();
    const std::string& NewDeptGuid() const { return newDeptGuid_; }
    const std::string& CurrentDeptGuid() const { return curDeptGuid_; }

protected:
    virtual int OpenModal(platform::ClassID classID, platform::TQELBase* atom);

private:
    void InitEmpOption();

    std::string curDeptGuid_, curDuty_, curPosition_, curType_;
    std::string newDeptGuid_;
    std::string saveFailure_;
    std::vector<THrChoice> positions_;
    std::unique_ptr<THrRefPicker> newType_;
};

}  // namespace hr_client
