/*
 * Moves an employee to another department, duty, position or type by editing the employee's own
 * bill. CustomizeFrame shows the current values and keeps them, so that CheckCanOk can discard
 * entries that change nothing. PickDepartment opens a nested dialog and remembers the chosen guid.
 * Confirm reads the former values, lets UpdateEmpInfo save the bill, and only after a successful
 * save sends the jobs that record the move. A failed save is explained through saveFailure_ and
 * leaves the dialog open.
 */
#include "K8_Frame_EmpTranslate.h"

#include "K8_Frame_DeptSelect.h"
#include "K8_Util_DataTransfer.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/jobs/hr_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace hr_client {

namespace hj = platform::hr_jobs;

namespace {

// Sets a column of the row by name when the row has it.
void SetIfPresent(platform::TK8CacheItem& row, const char* name, const platform::Variant& value) {
    // A negative index means the row has no such column; the value is then skipped silently.
    const int column = row.IndexOfName(name);
    if (column >= 0) row.SetValue(column, value);
}

}  // namespace


TK8HrEmpTranslateFrame::TK8HrEmpTranslateFrame() {
    edNewDept.SetCaption("新部门(&D):");
    // The name shown must belong to newDeptGuid_, so both are changed together in PickDepartment
    // and the text can't be typed.
    edNewDept.ReadOnly = true;
    edNewDuty.SetCaption("新岗位(&U):");
    cbNewPosition.SetCaption("新职务(&P):");
    cbNewPosition.Style = platform::csDropDownList;
    cbWorkExp.SetChecked(true);
    edNewDept.OnButtonClick = [this](platform::TComponent&) { PickDepartment(); };
    OkAction.OnExecute = [this](platform::TComponent&) { Confirm(); };
    CancelAction.OnExecute = [this](platform::TComponent&) { Cancel(); };
}

TK8HrEmpTranslateFrame::~TK8HrEmpTranslateFrame() = default;

int TK8HrEmpTranslateFrame::OpenModal(platform::ClassID classID, platform::TQELBase* atom) {
    return platform::GetUIMgr().OpenFrame(this, platform::omModal, classID, atom);
}

void TK8HrEmpTranslateFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption(Caption() + "员工异动");
    gbDuty.SetVisible(!GetK8Context().GetAppFlag(HrNoPositionFlag));
    newType_ = std::make_unique<THrRefPicker>(hj::tbl_Hr_EmpType, edNewType);
    InitEmpOption();
    // The controls are ready by this point; without a usable guid only the display of current
    // values is left out.
    if (!translate_ || translate_->Data.EmpGuid.empty() || !IsGuidText(translate_->Data.EmpGuid)) return;
    // Type and position are outer joined with *=, so an employee lacking either is still shown.
    // The department is an inner join and must exist.
    auto rs = HrOpenSql(
        "select JC_BM.STDNAME,EmpName,Duty,JC_ENUMDICT.ENUMVALUE,AttendmyCompanyTime,HR_EmpType.StdName,JC_BM.ORGGUID "
        "From  HR_EMPBASEINFO e,JC_BM,JC_ENUMDICT,HR_EmpType  WHERE  e.DeptGuid = JC_BM.OrgGuid AND e.EmpStatusId *= "
        "HR_EmpType.RwID  AND E.POSITIONID*=JC_ENUMDICT.ENUMID AND E.EMPGUID = " +
        platform::QuotedStr(translate_->Data.EmpGuid));
    if (!rs || rs->Eof()) return;
    rs->First();
    lbDept.SetCaption(rs->Fields(0).AsString());
    gbEmp.SetCaption("员工：" + rs->Fields(1).AsString());
    // The duty, position and type are kept as the texts shown, because CheckCanOk compares them
    // with the texts of the new entries.
    curDuty_ = rs->Fields(2).AsString();
    lbDuty.SetCaption(curDuty_);
    curPosition_ = rs->Fields(3).AsString();
    lbPosition.SetCaption(curPosition_);
    lbAttendTime.SetCaption(rs->Fields(4).AsString());
    curType_ = rs->Fields(5).AsString();
    lbType.SetCaption(curType_);
    // Passed to the department picker as the employee's own department.
    curDeptGuid_ = rs->Fields(6).AsString();
}

void TK8HrEmpTranslateFrame::InitEmpOption() {
    // The positions: enumeration family 78 of the dictionary.
    platform::TBaseDataGetGivenDataFilterAtom atom(platform::tbl_EnumDict);
    atom.Given.DictKind = hj::EnumFamilyPosition;
    // The atom carries the request in and the result out: Given is set before the call, and Rows
    // is read after it.
    DoFilterObject(atom, 1);
    // The list and the combo box are emptied together, since an index in one is used for the
    // other.
    positions_.clear();
    cbNewPosition.Clear();
    for (auto* row : atom.Rows()) {
        // The text comes from column 8 and the identifier from column 1; the guid stays empty, as
        // positions are saved by ID.
        positions_.push_back({row->FieldByColumnID(8).AsString(), row->FieldByColumnID(1).AsInteger(), {}});
        cbNewPosition.AddItem(positions_.back().Text);
    }
}

void TK8HrEmpTranslateFrame::FinalFrame() {
    newType_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8HrEmpTranslateFrame::PickDepartment() {
    if (!translate_) return;
    hr_models::THrFilterDeptSelect pick;
    pick.Data.NodeType = HrDeptNodeType;
    pick.Data.OrgRange = translate_->Data.OrgRange;
    pick.Data.DeptOnly = true;
    // The value is passed in quoted form. An unknown department gives an empty string, not a pair
    // of quotes.
    pick.Data.OwnGuids = curDeptGuid_.empty() ? std::string() : platform::QuotedStr(curDeptGuid_);
    pick.Data.FriendGuids = translate_->Data.FriendGuids;
    pick.Data.MultiSelect = false;
    pick.Data.PickOption = translate_->Data.PickOption;
    // The call is modal, so the local pick outlives the nested dialog and holds its answer on
    // return.
    OpenModal(TK8HrDeptSelectFrame::K8ClassID, &pick);
    // Leaving without a choice keeps a department picked earlier.
    if (!pick.Data.Selected) return;
    edNewDept.SetText(pick.Data.PickedName);
    newDeptGuid_ = pick.Data.PickedGuid;
    // Goes into the shared record at once, and UpdateEmpInfo takes the company from there.
    translate_->Data.CorpGuid = pick.Data.PickedCorpGuid;
}

// Entries equal to the current values are cleared in the controls themselves, so UpdateEmpInfo
// later sees them as unchanged. If the duty is "A" and "A" is typed with nothing else chosen, the
// field is emptied and the hint appears.
bool TK8HrEmpTranslateFrame::CheckCanOk() {
    if (!edNewDuty.Text().empty() && edNewDuty.Text() == curDuty_) edNewDuty.SetText({});
    if (cbNewPosition.ItemIndex() >= 0 && cbNewPosition.Text() == curPosition_) cbNewPosition.SetItemIndex(-1);
    // Locate(0) empties the picker, so RwID gives 0 in the test below.
    if (newType_->RwID() != 0 && newType_->Name() == curType_) newType_->Locate(0);
    if (newDeptGuid_.empty() && edNewDuty.Text().empty() && cbNewPosition.ItemIndex() < 0 && newType_->RwID() == 0) {
        platform::K8MsgHint("请选择各项目标数据!");
        return false;
    }
    return platform::K8MsgAsk("确定要进行人员调配么？");
}

void TK8HrEmpTranslateFrame::Confirm() {
    if (!translate_ || !CheckCanOk()) return;
    auto& t = translate_->Data;
    // The former values, read before the bill changes them.
    std::string oldDept, oldDuty;
    // These stay at -1, and the texts empty, when the employee's row can't be read; the redeploy
    // job then carries those values.
    int32_t oldState = -1, oldPosition = -1;
    if (IsGuidText(t.EmpGuid))
        if (auto rs = HrOpenSql("select E.DeptGuid,E.Duty,E.EmpstatusId,E.PositionId from Hr_empBaseInfo E where  "
                                "E.EMPGUID = " +
                                platform::QuotedStr(t.EmpGuid));
            rs && !rs->Eof()) {
            rs->First();
            oldDept = rs->Fields(0).AsString();
            oldDuty = rs->Fields(1).AsString();
            oldState = rs->Fields(2).AsInteger();
            oldPosition = rs->Fields(3).AsInteger();
        }
    // Confirmed follows the result of the save, so it is false for the opener if the user cancels
    // after a failure.
    t.Confirmed = UpdateEmpInfo();
    if (!t.Confirmed) {
        // The person is told why, and the dialog stays open to try again or cancel.
        platform::K8MsgWarnEx("人员调配没有保存" + (saveFailure_.empty() ? std::string("。") : "：" + saveFailure_));
        return;
    }
    // The move is recorded only once the bill holds it.
    {
        // Both jobs travel in one request. The check box governs just the work experience entry;
        // the redeploy job is added either way.
        auto request = NewRequest();
        if (cbWorkExp.Checked()) {
            auto& leave = request.Add<hj::TInsertEmpWorkExpJob>(hj::jm_InsertEmpWorkExp_LeaveCompany);
            leave.Data.EmpGuid = t.EmpGuid;
            leave.Data.CompanyName = t.CompanyName;
        }
        auto& job = request.Add<hj::TInsertEmpWorkExpJob>(hj::jm_InsertEmpWorkExp_Redeploy);
        job.Data.EmpGuid = t.EmpGuid;
        job.Data.OldDeptGuid = oldDept;
        job.Data.OldDuty = oldDuty;
        job.Data.OldPositionId = oldPosition;
        job.Data.OldStateId = oldState;
        job.Data.ChangeTime = platform::Now();
        request.Execute();
    }
    // Empty when no new department was picked, in which case the bill's department was left alone
    // as well.
    t.DeptGuid = newDeptGuid_;
    SetModalResult(platform::mrOk);
}

// Loads the bill, switches it to editing, changes the master row and saves. False means nothing
// was confirmed as saved, with the reason normally in saveFailure_.
bool TK8HrEmpTranslateFrame::UpdateEmpInfo() {
    if (!translate_ || !IsGuidText(translate_->Data.EmpGuid)) return false;
    const auto& t = translate_->Data;
    auto& context = GetK8Context();
    // Declared outside the try block and before the model, so the log is still alive when the
    // model is destroyed and when the catch handler reads it.
    platform::TSilentBizDialog log;
    saveFailure_.clear();
    const auto fail = [&](std::string reason) {
        const std::string logged = log.Text();
        // Messages the model logged are preferred, being more specific; the given reason is used
        // only when the log is empty.
        saveFailure_ = logged.empty() ? std::move(reason) : logged;
        return false;
    };
    try {
        // The bill is loaded by its numeric row identifier, so the guid is translated first; 0 is
        // taken as no such employee.
        const int32_t rwid = context.Database()
                                 .QueryValue("select rwid from Hr_empbaseinfo where empguid= " +
                                             platform::QuotedStr(t.EmpGuid))
                                 .AsInteger();
        if (rwid == 0) return fail("没有找到这个员工。");
        auto model = platform::GetBillware().CreateModelOfBill(EmpBaseInfoBillTag, 2, this);
        if (!model) return fail("没有人事基本信息单据。");
        model->SetMsgLog(&log);
        if (!model->Load(rwid) || !model->Edit()) {
            // The log is local to this method, so the model is detached from it before leaving.
            model->SetMsgLog(nullptr);
            return fail("员工的人事基本信息不能修改。");
        }
        model->BeginUpdate();
        platform::TK8CacheItem* master = model->GetMasterCacheItem();
        if (master) {
            if (!t.CorpGuid.empty()) SetIfPresent(*master, "CorpGuid", platform::Variant(t.CorpGuid));
            if (!newDeptGuid_.empty()) {
                auto& depts = context.GetBaseDataProvider(platform::tbl_Dept);
                // Searches for the picked guid so that DeptGuid and DeptName come from the same
                // row. Without a match, neither column is changed.
                for (int i = 0; i < depts.Count(); ++i) {
                    auto& row = depts.Items(i);
                    if (row.FieldByName("OrgGuid").AsString() != newDeptGuid_) continue;
                    SetIfPresent(*master, "DeptGuid", platform::Variant(row.FieldByName("OrgGuid").AsString()));
                    SetIfPresent(*master, "DeptName", platform::Variant(row.FieldByColumnID(8).AsString()));
                    break;
                }
            }
            // An empty field means no change, so a duty can be replaced here but not blanked.
            if (!edNewDuty.Text().empty()) SetIfPresent(*master, "Duty", platform::Variant(edNewDuty.Text()));
            const int position = cbNewPosition.ItemIndex();
            if (position >= 0 && position < int(positions_.size()))
                SetIfPresent(*master, "PositionId", platform::Variant(positions_[size_t(position)].ID));
            // A type the provider no longer finds is skipped, leaving the status as it was.
            if (newType_->RwID() != 0)
                if (auto* type = context.GetBaseDataProvider(hj::tbl_Hr_EmpType).FindByRwID(newType_->RwID()))
                    SetIfPresent(*master, "EmpStatusID", platform::Variant(type->FieldByColumnID(1).AsInteger()));
        }
        // Closes the bracket opened by BeginUpdate, so the changes are complete before Save runs.
        model->EndUpdate();
        const bool saved = model->Save();
        model->SetMsgLog(nullptr);
        // fail returns false, so this records the reason and yields false in one step when the
        // save did not succeed.
        return saved || fail("员工的人事基本信息没有保存。");
    } catch (const std::exception& e) {
        // Turns an exception into an ordinary failure, so Confirm can show the reason and keep the
        // dialog open.
        return fail(e.what());
    }
}

K8_REGISTER_FRAMES(TK8HrEmpTranslateFrame);

}  // namespace hr_client
