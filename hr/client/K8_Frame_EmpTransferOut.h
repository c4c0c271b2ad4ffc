// The transfer-out dialog ("调出人员"): the package file, the employee
// category after the transfer, the kind and the date of the transfer, and
// the company left recorded in the work experience when asked. The
// personnel file screen opens it modally with a THrFilterEmpTranslate and
// writes the package itself:
//
//     hr_models::THrFilterEmpTranslate t;
//     t.Data.EmpGuid = guid;
//     t.Data.CompanyName = company;
//     GetUIMgr().OpenFrame(this, omModal, TK8HrEmpTransferOutFrame::K8ClassID, &t);
//     if (t.Data.Confirmed) export to t.Data.FileName, then mark the employee
#pragma once

#include <memory>
#include <string>

#include "K8_Util_HrDialogs.h"
#include "platform/screens/controls.h"

namespace hr_client {

class TK8HrEmpTransferOutFrame : public THrTranslateDialog {
public:
    K8_CLASS(TK8HrEmpTransferOutFrame, 0x12760036);
    TK8HrEmpTransferOutFrame();
    ~TK8HrEmpTransferOutFrame() override;

    platform::TLabel lbName{this, "lbName"};
    platform::TLabel lbDept{this, "lbDept"};
    platform::TLabel lbDuty{this, "lbDuty"};
    platform::TLabel lbPosition{this, "lbPosition"};
    platform::TLabel lbAttendTime{this, "lbAttendTime"};
    platform::TButtonEdit edFile{this, "edFile"};
    // The pickers show the chosen row's name as their caption.
    platform::TLabel lbEmpType{this, "lbEmpType", "调出后转为人员类型(&T):"};
    platform::TButtonEdit edEmpType{this, "edEmpType"};
    platform::TLabel lbOutType{this, "lbOutType", "调出类别(&R):"};
    platform::TButtonEdit edOutType{this, "edOutType"};
    platform::TEdit edDate{this, "edDate"};
    platform::TCheckBox cbWorkExp{this, "cbWorkExp", "自动填写本地人员工作经历情况表(&A)"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction OkAction{&Actions, "OkAction", "确定"};
    platform::TAction CancelAction{&Actions, "CancelAction", "取消"};

    void CustomizeFrame() override;
    void FinalFrame() override;

    void BrowseFile();
    // Checks the answers in order and writes them; the dialog stays open
    // after a refusal.
    void Confirm();

private:
    std::string empName_;
    std::unique_ptr<THrRefPicker> empType_, outType_;
};

}  // namespace hr_client
