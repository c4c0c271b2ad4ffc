// Three small screens of the personnel file:
//
// - the redeployment dialog ("员工异动"): moves one employee to another
//   department, category, duty or position of the company by saving the
//   employee's basic-information bill, then records the former values in
//   the work experience. Opened modally with a THrFilterEmpTranslate
//   (answered in filter mode 6); Confirmed tells whether the bill was saved.
// - the employee browse frame: one employee's personnel bills, opened by the
//   personnel data module when another module asks for an employee's record
//   (TBrowseEmpInfoFilter).
// - the personnel page of the options dialog ("人力资源系统选项").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Frame_EmpTransfer.h"
#include "K8_Util_EmplInfoBillUICtrl.h"
#include "K8_Util_HrComm.h"
#include "K8_Util_HrFilter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/sysoptions.h"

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
    platform::TButtonEdit edNewType{this, "edNewType"};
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
    // Saves the employee's basic-information bill with the new values.
    bool UpdateEmpInfo();
    const std::string& NewDeptGuid() const { return newDeptGuid_; }
    const std::string& CurrentDeptGuid() const { return curDeptGuid_; }

protected:
    virtual int OpenModal(platform::ClassID classID, platform::TQELBase* atom);

private:
    void InitEmpOption();

    std::string curDeptGuid_, curDuty_, curPosition_, curType_;
    std::string newDeptGuid_;
    std::vector<THrChoice> positions_;
    std::unique_ptr<THrRefPicker> newType_;
};

class TK8HrEmpInfoBrowseFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8HrEmpInfoBrowseFrame, 0x12760042);
    TK8HrEmpInfoBrowseFrame();
    ~TK8HrEmpInfoBrowseFrame() override;

    platform::TPageControl K8PageControl_EmpInfo{this, "K8PageControl_EmpInfo"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction ExitAction{&Actions, "ExitAction", "退出"};

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    uint32_t GetDefaultSvcID() const override;

    const std::string& EmpGuid() const { return empGuid_; }
    THrBillUtilBase* BillUtil() const { return billUtil_.get(); }

private:
    void FilterBrowse(platform::TQELFilterEvent& e, hr_models::TBrowseEmpInfoFilter& browse);

    int32_t rwid_ = 0;
    std::string empGuid_;
    std::unique_ptr<THrBillUtilBase> billUtil_;
};

class THRSysOptFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(THRSysOptFrame, 0x12760031);
    THRSysOptFrame();

    platform::TCheckBox cbSuperiorRights{this, "cbSuperiorRights", "上级公司是否拥有下级公司权限"};
    platform::TCheckBox cbAutoPrompt{this, "cbAutoPrompt", "自动提示服务打开"};
    platform::TCheckBox cbSyncPayroll{this, "cbSyncPayroll", "员工数据是否与薪资模块同步"};
    platform::TCheckBox cbSyncStaff{this, "cbSyncStaff", "员工数据是否与职员信息同步"};

    void InitFrame() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CustomizeFrame() override;

    const THRSystemOption& Option() const { return option_; }
    bool GetDataChanged() const;
    void SaveHRSysOption();

private:
    void HandleAtom(platform::TQELFilterEvent& e, platform::TSysOptFilterAtom& atom);
    void ShowOption();

    THRSystemOption option_;
};

}  // namespace hr_client
