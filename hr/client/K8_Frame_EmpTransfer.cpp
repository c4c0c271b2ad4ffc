/*
 * Runs the modal dialogs that collect the answers for moving an employee out of or into a company,
 * and hands them back through the record the opener passed in. That record arrives first, in
 * FilterTranslate, and is kept as the pointer translate_ that the rest works on. CustomizeFrame
 * then builds the pickers and fills the controls from the record or the database. Confirm checks
 * the entries, writes them into the record and closes with mrOk, while Cancel marks it
 * unconfirmed. FinalFrame drops the pickers before the base class finishes.
 */
#include "K8_Frame_EmpTransfer.h"

#include <algorithm>

#include "K8_Util_DataTransfer.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/screens/msgbox.h"

namespace hr_client {

namespace hj = platform::hr_jobs;

// ---- reference pickers ----------------------------------------------------------------------

THrRefPicker::THrRefPicker(uint32_t tableID, platform::TButtonEdit& edit) : label_(tableID) {
    // label_ is declared before sets_ in the class, so it is built first and destroyed last; sets_
    // is handed the address of a row inside it.
    sets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, label_.Label());
    // Row 1 is the single row this picker works with. Creating it here gives RwID and Name
    // something to find under the same key.
    sets_->Bind(nullptr, &label_.AddOrGetRefItem(1));
    sets_->BindColumnSet(edit, platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
}

// Defaulted here and not in the header, because unique_ptr needs the full TK8CtrlColumnSets type
// to delete it and the header only forward declares that type.
THrRefPicker::~THrRefPicker() = default;

int32_t THrRefPicker::RwID() const {
    platform::TK8CacheItem* item = label_.FindRefItem(1);
    // A missing row and a cleared choice both have to read as 0, since the dialogs test for 0 to
    // refuse an unanswered picker.
    return item ? item->FieldByColumnID(platform::ricRwID).AsInteger() : 0;
}

std::string THrRefPicker::Name() const {
    platform::TK8CacheItem* item = label_.FindRefItem(1);
    // The identifier is tested first so that a row without a choice gives an empty name, whatever
    // its name column holds.
    return item && RwID() != 0 ? item->FieldByColumnID(platform::ricName).AsString() : std::string();
}

void THrRefPicker::Locate(int32_t rwID) {
    auto& item = label_.AddOrGetRefItem(1);
    // Zero skips the lookup altogether, and an identifier that isn't found also clears the row, so
    // an earlier choice never survives a failed Locate. Locate(0) is therefore the way to empty
    // the picker.
    if (rwID == 0 || !label_.LocateRefItem(item, rwID)) platform::TK8RefTableLabel::ClearRefItem(item);
    // The row was changed behind the edit's back, so the bound edit has to be refreshed to show
    // it.
    sets_->Refresh();
}

// ---- the dialogs' parameter ----------------------------------------------------------------------

uint32_t THrTranslateDialog::GetDefaultSvcID() const { return hj::HrServiceID; }

void THrTranslateDialog::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &THrTranslateDialog::FilterTranslate);
}

void THrTranslateDialog::FilterTranslate(platform::TQELFilterEvent& e, hr_models::THrFilterEmpTranslate& translate) {
    // Other modes are left unhandled, with Handled untouched.
    if (e.Mode != 6) return;
    // Only the address is kept, so the opener's object must stay alive until the dialog has
    // closed.
    translate_ = &translate;
    e.Handled = true;
}

void THrTranslateDialog::Cancel() {
    // Written explicitly so that a record reused from an earlier confirmed run doesn't still read
    // as confirmed.
    if (translate_) translate_->Data.Confirmed = false;
    SetModalResult(platform::mrCancel);
}

// ---- transfer out ------------------------------------------------------------------------------

TK8HrEmpTransferOutFrame::TK8HrEmpTransferOutFrame() {
    edFile.SetCaption("数据包文件");
    // The path can't be typed; it comes from the save dialog in BrowseFile.
    edFile.ReadOnly = true;
    edEmpType.SetCaption("调出后转为人员类型(&T):");
    edOutType.SetCaption("调出类别(&R):");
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
    // Both pickers are made before the early returns below, because Confirm uses them without a
    // null test even when no employee could be shown.
    empType_ = std::make_unique<THrRefPicker>(hj::tbl_Hr_EmpType, edEmpType);
    outType_ = std::make_unique<THrRefPicker>(HrEmpOutTypeTable, edOutType);
    if (!translate_) return;
    const std::string& guid = translate_->Data.EmpGuid;
    // The guid becomes part of the SQL text, so a value that doesn't have the form of a guid stops
    // here and the labels stay unfilled.
    if (!IsGuidText(guid)) return;
    // The *= is the old outer join notation: an employee whose position has no dictionary entry is
    // still returned. The department is an inner join, so without a matching JC_BM row nothing
    // comes back.
    auto rs = HrOpenSql(
        "select JC_BM.STDNAME,EmpName,Duty,JC_ENUMDICT.ENUMVALUE,AttendmyCompanyTime From  HR_EMPBASEINFO "
        "e,JC_BM,JC_ENUMDICT  WHERE  e.DeptGuid = JC_BM.OrgGuid  AND E.POSITIONID*=JC_ENUMDICT.ENUMID AND E.EMPGUID = " +
        platform::QuotedStr(guid));
    if (!rs || rs->Eof()) return;
    rs->First();
    lbDept.SetCaption(rs->Fields(0).AsString());
    // Kept beyond this method because BrowseFile builds the suggested file name from it.
    empName_ = rs->Fields(1).AsString();
    lbName.SetCaption(empName_);
    lbDuty.SetCaption(rs->Fields(2).AsString());
    lbPosition.SetCaption(rs->Fields(3).AsString());
    lbAttendTime.SetCaption(rs->Fields(4).AsString());
    SetCaption("调出人员－" + empName_);
}

void TK8HrEmpTransferOutFrame::FinalFrame() {
    empType_.reset();
    outType_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8HrEmpTransferOutFrame::BrowseFile() {
    platform::TSaveDialog dialog;
    dialog.Title = "保存调出人员数据包";
    dialog.Filter = "*.mdb|*.mdb";
    // A name is suggested only when NoPackage is not set. With empName_ "A" it becomes
    // "员工A的商调数据.mdb".
    if (translate_ && !translate_->Data.NoPackage) dialog.FileName = "员工" + empName_ + "的商调数据.mdb";
    // Backing out of the save dialog keeps the path chosen before.
    if (!dialog.Execute()) return;
    edFile.SetText(dialog.FileName);
}

// File, category, kind and date are tested in that order, and neither the record nor the database
// is touched until all four have passed.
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
    // The parsed value is formatted again further down, so the record gets yyyy-mm-dd however the
    // date was typed: " 2024-03-05 " is trimmed, parsed and stored as "2024-03-05".
    platform::TDateTime parsed = 0;
    if (!platform::TryStrToDate(date, parsed)) {
        platform::K8MsgHint("调出日期格式不合法。");
        return;
    }
    if (!translate_) return;
    // This runs before the record is filled, so an exception from Execute leaves Confirmed unset
    // and the dialog without a result.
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

// ---- transfer in -------------------------------------------------------------------------------

TK8HrEmpTransferInFrame::TK8HrEmpTransferInFrame() {
    edDuty.SetCaption("职务描述(&U):");
    cbPosition.SetCaption("职务(&P):");
    cbPosition.Style = platform::csDropDownList;
    cbDept.SetCaption("现部门或单位(&D):");
    cbDept.Style = platform::csDropDownList;
    edInType.SetCaption("调入类别(&R):");
    OkAction.OnExecute = [this](platform::TComponent&) { Confirm(); };
    CancelAction.OnExecute = [this](platform::TComponent&) { Cancel(); };
}

TK8HrEmpTransferInFrame::~TK8HrEmpTransferInFrame() = default;

void TK8HrEmpTransferInFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("调入人员");
    auto& context = GetK8Context();
    // Remembered in a member because Confirm must not demand a transfer kind the user was never
    // shown.
    noPosition_ = context.GetAppFlag(HrNoPositionFlag);
    cbPosition.SetVisible(!noPosition_);
    edInType.SetVisible(!noPosition_);
    // Created even when its edit is hidden, since Confirm reads RwID in both cases.
    inType_ = std::make_unique<THrRefPicker>(HrEmpInTypeTable, edInType);
    positions_ = HrEnumChoices(context, hj::EnumFamilyPosition);
    depts_ = HrBaseDataChoices(context, platform::tbl_Dept);
    // Items are added in vector order, so a combo index can be used directly as an index into
    // positions_ or depts_.
    for (const auto& p : positions_) cbPosition.AddItem(p.Text);
    for (const auto& d : depts_) cbDept.AddItem(d.Text);
    if (!translate_) return;
    const auto& t = translate_->Data;
    lbName.SetCaption(t.EmpName);
    lbCompany.SetCaption(t.CompanyName);
    edDuty.SetText(t.Duty);
    // Gives the position of the first match, or -1 for no selection. If the second of three
    // departments matches, the result is 1.
    auto at = [](const std::vector<THrChoice>& list, auto pred) {
        auto it = std::find_if(list.begin(), list.end(), pred);
        return it == list.end() ? -1 : int(it - list.begin());
    };
    cbPosition.SetItemIndex(at(positions_, [&](const THrChoice& c) { return c.ID == t.PositionId; }));
    // Without the empty test, a record with no department would match a choice whose Guid is empty
    // too.
    cbDept.SetItemIndex(at(depts_, [&](const THrChoice& c) { return !t.DeptGuid.empty() && c.Guid == t.DeptGuid; }));
}

void TK8HrEmpTransferInFrame::FinalFrame() {
    inType_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8HrEmpTransferInFrame::Confirm() {
    const int dept = cbDept.ItemIndex();
    // Covers both no selection (-1) and an index past the list, so depts_[dept] below stays within
    // bounds.
    if (dept < 0 || dept >= int(depts_.size())) {
        platform::K8MsgHint("请选择人员调入部门");
        return;
    }
    if (!noPosition_ && inType_->RwID() == 0) {
        platform::K8MsgHint("请输入人员调入类别!");
        return;
    }
    if (!translate_) return;
    auto& t = translate_->Data;
    t.DeptGuid = depts_[dept].Guid;
    t.Duty = edDuty.Text();
    t.TransferType = inType_->RwID();
    const int position = cbPosition.ItemIndex();
    // With no position selected, the PositionId the record came with is kept.
    if (position >= 0 && position < int(positions_.size())) t.PositionId = positions_[position].ID;
    t.Confirmed = true;
    SetModalResult(platform::mrOk);
}

K8_REGISTER_FRAMES(TK8HrEmpTransferOutFrame, TK8HrEmpTransferInFrame);

}  // namespace hr_client
