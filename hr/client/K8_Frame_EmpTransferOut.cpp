/*
 * Collects what is needed to transfer an employee out and returns it in the record held in
 * translate_. CustomizeFrame creates the pickers, proposes the login date and shows the employee
 * read from the database. BrowseFile supplies the package path, which Confirm requires along with
 * the two pickers and a readable date. Confirm may also send a job that enters the company being
 * left into the work experience, before it fills the record and closes; the package itself is not
 * written here.
 */
#include "K8_Frame_EmpTransferOut.h"

#include "K8_Util_DataTransfer.h"
#include "K8_Util_HrComm.h"
#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/jobs/hr_tables.h"
#include "platform/screens/msgbox.h"

namespace hr_client {

namespace hj = platform::hr_jobs;

TK8HrEmpTransferOutFrame::TK8HrEmpTransferOutFrame() {
    edFile.SetCaption("数据包文件");
    // Keeps the path to what BrowseFile puts there.
    edFile.ReadOnly = true;
    edDate.SetCaption("调出日期(&D):");
    cbWorkExp.SetChecked(true);
    edFile.OnButtonClick = [this](platform::TComponent&) { BrowseFile(); };
    OkAction.OnExecute = [this](platform::TComponent&) { Confirm(); };
    CancelAction.OnExecute = [this](platform::TComponent&) { Cancel(); };
}

TK8HrEmpTransferOutFrame::~TK8HrEmpTransferOutFrame() = default;

void TK8HrEmpTransferOutFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    edDate.SetText(platform::FormatDateTime("yyyy-mm-dd", GetK8Context().GetCurrLoginDate()));
    // Made ahead of the returns below, so Confirm can rely on both pickers even when the employee
    // isn't found.
    empType_ = std::make_unique<THrRefPicker>(hj::tbl_Hr_EmpType, edEmpType);
    outType_ = std::make_unique<THrRefPicker>(HrEmpOutTypeTable, edOutType);
    if (!translate_) return;
    const std::string& guid = translate_->Data.EmpGuid;
    if (!IsGuidText(guid)) return;
    // The position is outer joined through *=, so it may be missing, while an employee without a
    // matching department row gives an empty result.
    auto rs = HrOpenSql(
        "select JC_BM.STDNAME,EmpName,Duty,JC_ENUMDICT.ENUMVALUE,AttendmyCompanyTime From  HR_EMPBASEINFO "
        "e,JC_BM,JC_ENUMDICT  WHERE  e.DeptGuid = JC_BM.OrgGuid  AND E.POSITIONID*=JC_ENUMDICT.ENUMID AND E.EMPGUID = " +
        platform::QuotedStr(guid));
    if (!rs || rs->Eof()) return;
    rs->First();
    lbDept.SetCaption(rs->Fields(0).AsString());
    empName_ = rs->Fields(1).AsString();
    lbName.SetCaption(empName_);
    lbDuty.SetCaption(rs->Fields(2).AsString());
    lbPosition.SetCaption(rs->Fields(3).AsString());
    lbAttendTime.SetCaption(rs->Fields(4).AsString());
    SetCaption("调出人员－" + empName_);
}

void TK8HrEmpTransferOutFrame::FinalFrame() {
    // Released before the base class ends the frame, while the edits they are bound to still
    // exist.
    empType_.reset();
    outType_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8HrEmpTransferOutFrame::BrowseFile() {
    platform::TSaveDialog dialog;
    dialog.Title = "保存调出人员数据包";
    dialog.Filter = "*.mdb|*.mdb";
    // empName_ is empty if the employee wasn't found, and the suggested name then simply lacks it.
    if (translate_ && !translate_->Data.NoPackage) dialog.FileName = "员工" + empName_ + "的商调数据.mdb";
    if (!dialog.Execute()) return;
    edFile.SetText(dialog.FileName);
}

void TK8HrEmpTransferOutFrame::Confirm() {
    if (edFile.Text().empty()) {
        platform::K8MsgHint("请输入调出人员数据信息包文件名称!");
        return;
    }
    if (empType_->RwID() == 0) {
        platform::K8MsgHint("请选择人员调出后转入类型");
        return;
    }
    if (outType_->RwID() == 0) {
        platform::K8MsgHint("请选择人员调出类别。");
        return;
    }
    // The date is read here, not handed to the database as typed text.
    const std::string date = platform::Trim(edDate.Text());
    // Receives the date as a value, which is what gets stored after formatting, not the typed
    // text.
    platform::TDateTime parsed = 0;
    if (!platform::TryStrToDate(date, parsed)) {
        platform::K8MsgHint("调出日期格式不合法。");
        return;
    }
    if (!translate_) return;
    // Sent ahead of the record's update: if Execute throws, the opener does not see a confirmed
    // transfer.
    if (cbWorkExp.Checked()) {
        auto request = NewRequest();
        auto& job = request.Add<hj::TInsertEmpWorkExpJob>(hj::jm_InsertEmpWorkExp_LeaveCompany);
        job.Data.EmpGuid = translate_->Data.EmpGuid;
        job.Data.CompanyName = translate_->Data.CompanyName;
        request.Execute();
    }
    translate_->Data.FileName = edFile.Text();
    translate_->Data.EmpStateId = empType_->RwID();
    translate_->Data.TransferType = outType_->RwID();
    translate_->Data.TransferDate = platform::FormatDateTime("yyyy-mm-dd", parsed);
    translate_->Data.Confirmed = true;
    SetModalResult(platform::mrOk);
}

K8_REGISTER_FRAMES(TK8HrEmpTransferOutFrame);

}  // namespace hr_client
