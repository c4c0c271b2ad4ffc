/*
 * Shows the staff of the current wage category in a grid and keeps an embedded employee bill model
 * in step with it. Control runs both ways: grid selection and the actions fill the shared opAtom_,
 * which NotifyBillOperator sends to the model in mode 5, while edit atoms coming back in mode 0
 * reload the list, update a row or remove one. Grid rows and data set records are matched by the
 * employee row ID carried in the cell tags. The flag appending_ mutes browse messages while the
 * grid is refilled. A small modal dialog collects the text for the find by name.
 */
#include "K8_Frame_GzEmployeeInfo.h"

#include "K8_Frame_GzLbChange.h"
#include "K8_Util_GzCommFunc.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/orgchange.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/bizatoms.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

// ---- the find dialog ------------------------------------------------------------------------

TGzFindDialog::TGzFindDialog() {
    SetCaption("查找");
    RbDown.SetChecked(true);
    BtnFind.Default = true;
    BtnCancel.Cancel = true;
    // Only this button writes the atom, so after Cancel the caller still has its own values. Down
    // is taken as the opposite of RbUp, so with neither radio button checked the search runs
    // downwards.
    BtnFind.OnClick = [this](TComponent&) {
        if (atom_) {
            atom_->Data.Text = EdtText.Text();
            atom_->Data.Down = !RbUp.Checked();
            atom_->Data.WholeWord = ChkWholeWord.Checked();
        }
        SetModalResult(platform::mrOk);
    };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
}

// The atom belongs to the caller (ShowFind keeps it on its stack), so the pointer is good only
// while the modal dialog runs. An object of another type, or none, leaves atom_ null and the edits
// untouched.
void TGzFindDialog::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    atom_ = dynamic_cast<TGzFindAtom*>(object);
    if (!atom_) return;
    EdtText.SetText(atom_->Data.Text);
    RbDown.SetChecked(atom_->Data.Down);
    RbUp.SetChecked(!atom_->Data.Down);
    ChkWholeWord.SetChecked(atom_->Data.WholeWord);
}

// ---- the employee list ------------------------------------------------------------------------

TK8FrmEmployeeInfo::TK8FrmEmployeeInfo() {
    PnlBill.SetAlign(platform::alBottom);
    Act_Add.SetShortCut("Ctrl+N");
    Act_Modify.SetShortCut("Ctrl+E");
    Act_Delete.SetShortCut("Ctrl+D");
    Act_SaveBill.SetShortCut("Ctrl+S");
    Act_Add.OnExecute = [this](TComponent&) { AddEmployee(); };
    // Adding needs the embedded model and a selected department row whose Level is negative.
    // Without a selected row SelectedDept gives null, and the action is disabled.
    Act_Add.OnUpdate = [this](TComponent&) {
        platform::TK8CacheItem* dept = SelectedDept();
        Act_Add.SetEnabled(model_ && dept && dept->FieldByName("Level").AsInteger() < 0);
    };
    Act_Modify.OnExecute = [this](TComponent&) { ModifyEmployee(); };
    Act_Delete.OnExecute = [this](TComponent&) { DeleteEmployee(); };
    // The lambda copies the pointer action as well as this, because the loop variable is gone by
    // the time OnUpdate runs.
    for (platform::TAction* action : {&Act_Modify, &Act_Delete})
        action->OnUpdate = [this, action](TComponent&) { action->SetEnabled(model_ && RowHasRecord(GvResult.Row())); };
    Act_SaveBill.OnExecute = [this](TComponent&) { SaveEmployee(); };
    Act_Import.OnExecute = [this](TComponent&) { ImportEmployees(); };
    Act_SelFromHr.OnExecute = [this](TComponent&) { SelectFromHr(); };
    Act_ChangeGzLb.OnExecute = [this](TComponent&) { ChangeGzLb(); };
    Act_Find.OnExecute = [this](TComponent&) { ShowFind(); };
    PmGrid.AddItem("MiFind", "查找").SetAction(&Act_Find);
    GvResult.PopupMenu = &PmGrid;
}

TK8FrmEmployeeInfo::~TK8FrmEmployeeInfo() = default;

void TK8FrmEmployeeInfo::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8FrmQueryResult::DefineObjFilter(d);
    d.Define(this, &TK8FrmEmployeeInfo::FilterEditAtom);
    d.Define(this, &TK8FrmEmployeeInfo::FilterAfterGzLbChange);
    d.Define(this, &TK8FrmEmployeeInfo::FilterAfterSaveEmployee);
}

std::unique_ptr<TGzQueryBase> TK8FrmEmployeeInfo::DefineQueryClass() { return std::make_unique<TEmployeeInfoQuery>(); }

void TK8FrmEmployeeInfo::InitFrame() {
    TK8FrmQueryResult::InitFrame();
    opAtom_ = std::make_unique<TEmployeeModelOpFilterAtom>();
    // The payroll employee model, when its package is there, under the grid.
    if (platform::ModelRegistry().Find(GzEmployeeModelClassID).has_value()) {
        // The atom carries the request out and the answer back: whoever handles it fills Model and
        // View. If the class is not registered both members stay null, the panel is hidden, and
        // NotifyBillOperator does nothing.
        platform::TBillReferenceFilterAtom reference;
        reference.Data.ModelClassID = GzEmployeeModelClassID;
        reference.Parent = &PnlBill;
        reference.Owner = this;
        reference.Sender = this;
        DoFilterObject(reference, 0);
        model_ = reference.Model;
        view_ = reference.View;
    }
    PnlBill.SetVisible(model_ != nullptr);
}

void TK8FrmEmployeeInfo::CustomizeFrame() {
    // The handler uses opAtom_ without a check, so it may only run between InitFrame and
    // FinalFrame. Selection moves made while appending_ is set are dropped, which keeps a refill
    // from sending the model a browse in the middle of an add or an update.
    GvResult.OnSelectCell = [this](platform::TK8GridView&, int, int row, bool&) {
        if (appending_ || !RowHasRecord(row)) return;
        opAtom_->Data.EmployeeID = RowEmployeeID(row);
        NotifyBillOperator(oBrowse);
    };
    TK8FrmQueryResult::CustomizeFrame();
    Act_SaveBill.SetVisible(false);
}

void TK8FrmEmployeeInfo::FinalFrame() {
    // This goes first: a cell selected during the teardown would otherwise reach the handler after
    // opAtom_ is reset and dereference null.
    GvResult.OnSelectCell = nullptr;
    if (query_) query_->SaveQuerySetAs(GetFaName(""), -1);
    opAtom_.reset();
    // The model leaves the dispatch with its view.
    if (view_) PnlBill.FreeComponent(*view_);
    view_ = nullptr;
    model_ = nullptr;
    TK8FrmQueryResult::FinalFrame();
}

// Reads the current category afresh and then shows the first employee in the model. An empty
// result sends no browse, and neither does a reload made with appending_ set, since FilterEditAtom
// follows that one with an add.
void TK8FrmEmployeeInfo::LoadData() {
    auto& query = EmployeeQuery();
    query.GzLbID = CurrGzLbID();
    query.Flag = true;
    query.Refresh();
    if (RowHasRecord(GzFirstDataRow) && !appending_) {
        opAtom_->Data.EmployeeID = RowEmployeeID(GzFirstDataRow);
        NotifyBillOperator(oBrowse);
    }
}

void TK8FrmEmployeeInfo::Reload() {
    RefreshCurrGzLb();
    LoadData();
}

// A row counts as an employee only if the tag of its column 0 is GzDataRowTag, so headings and
// other rows without that tag are refused. The tag of column 1 then holds the employee ID that
// RowEmployeeID returns.
bool TK8FrmEmployeeInfo::RowHasRecord(int row) const {
    return row >= GzFirstDataRow && row < GvResult.RowCount() && GvResult.Cell(0, row).Tag == GzDataRowTag;
}

int32_t TK8FrmEmployeeInfo::RowEmployeeID(int row) const {
    return RowHasRecord(row) ? int32_t(GvResult.Cell(1, row).Tag) : 0;
}

// The pointer form of any_cast gives null instead of throwing when the node holds something else,
// so a node without a department row ends as nullptr.
platform::TK8CacheItem* TK8FrmEmployeeInfo::SelectedDept() const {
    platform::TTreeNode* node = TvBmInfo.Selected();
    if (!node) return nullptr;
    auto* const* row = std::any_cast<platform::TK8CacheItem*>(&node->Data);
    return row ? *row : nullptr;
}

// Fills in only the operation, the category and its period (0 and 0 without a current category).
// EmployeeID and the department fields keep what was last put in the atom, so callers must set
// those they need before the call.
void TK8FrmEmployeeInfo::NotifyBillOperator(TOperatorState operation) {
    if (!opAtom_ || !model_) return;
    auto& data = opAtom_->Data;
    data.Operation = operation;
    data.GzLbID = CurrGzLbID();
    data.GzYear = currGzLb_ ? currGzLb_->FieldByColumnID(pj::gzlbGzYear).AsInteger() : 0;
    data.GzPeriod = currGzLb_ ? currGzLb_->FieldByColumnID(pj::gzlbGzPeriod).AsInteger() : 0;
    DoFilterObject(*opAtom_, 5);
}

// The department fields are cleared first, so that an add without a selected department does not
// inherit the one of an earlier add.
void TK8FrmEmployeeInfo::AddEmployee() {
    auto& data = opAtom_->Data;
    data.DeptID = 0;
    data.DeptCode.clear();
    data.DeptCodePath.clear();
    data.DeptName.clear();
    if (platform::TK8CacheItem* dept = SelectedDept()) {
        data.DeptID = dept->FieldByName("RwID").AsInteger();
        data.DeptCode = dept->FieldByName("StdCode").AsString();
        data.DeptCodePath = dept->FieldByName("PrntCode").AsString();
        data.DeptName = dept->FieldByName("StdName").AsString();
    }
    Act_SaveBill.SetVisible(true);
    NotifyBillOperator(oAdd);
}

void TK8FrmEmployeeInfo::ModifyEmployee() {
    const int32_t id = RowEmployeeID(GvResult.Row());
    if (id < 1) return;
    Act_SaveBill.SetVisible(true);
    opAtom_->Data.EmployeeID = id;
    NotifyBillOperator(oModify);
}

// The employee deleted is the one last put in opAtom_, normally by selecting its row. DeleteResult
// is reset beforehand because the atom is reused: a 1 left by an earlier deletion would drop the
// row even if the model did nothing this time.
void TK8FrmEmployeeInfo::DeleteEmployee() {
    opAtom_->Data.DeleteResult = 0;
    NotifyBillOperator(oDelete);
    if (opAtom_->Data.DeleteResult == 1) RemoveCurrentRow();
}

void TK8FrmEmployeeInfo::SaveEmployee() {
    if (model_) model_->ExecuteAction(0x1001);
}

// Removes the record from the local data set only; no request is sent from here. The record is
// found by employee ID, and the record number in column 0 merely has to be at least 1 for the row
// to qualify.
void TK8FrmEmployeeInfo::RemoveCurrentRow() {
    const int row = GvResult.Row();
    if (!RowHasRecord(row)) return;
    const int recNo = std::any_cast<int>(GvResult.CellObject(0, row));
    if (recNo < 1) return;
    auto& ds = query_->DataSet();
    const int32_t id = RowEmployeeID(row);
    const int rwid = ds.FindField("RwID");
    for (ds.First(); !ds.Eof(); ds.Next())
        if (rwid >= 0 && ds.Fields(rwid).AsInteger() == id) {
            ds.Delete();
            break;
        }
    // After a removal the same row index shows the following employee, so the focus stays put. For
    // the last row it steps up instead: with 10 rows and row 9 focused, it moves to row 8. The
    // min() below covers a grid that shrank further.
    int current = row;
    if (row == GvResult.RowCount() - 1 && GvResult.RowCount() > 3) --current;
    query_->ShowResult();
    GvResult.FocusCell(GvResult.Col(), std::min(current, GvResult.RowCount() - 1));
}

// Copies the saved values into the matching record without asking the server again. Selected
// fields that have no result column, or that the saved row does not contain, keep their old value.
void TK8FrmEmployeeInfo::UpdateRow(platform::TK8CacheItem& saved) {
    auto& ds = query_->DataSet();
    const int rwid = ds.FindField("RwID");
    if (rwid < 0) return;
    const int32_t id = saved.FieldByColumnID(pj::gzemRwID).AsInteger();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (ds.Fields(rwid).AsInteger() != id) continue;
        ds.Edit();
        auto& fields = query_->GetSelFields();
        for (int i = 0; i < fields.Count(); ++i) {
            const TSelFieldItem& field = fields.GetSelField(i);
            if (field.Sel.ResultIndex < 0) continue;
            auto value = saved.FindField(field.Data.FieldName);
            if (!value.Item()) continue;
            ds.Fields(field.Sel.ResultIndex).SetValue(value.AsVariant());
        }
        ds.Post();
        break;
    }
    const int row = GvResult.Row(), col = GvResult.Col();
    // ShowResult rebuilds the grid and may move the selection, so browsing is muted around it. The
    // old cell is focused afterwards, and the final browse names the saved employee explicitly,
    // whatever row the focus is on.
    appending_ = true;
    query_->ShowResult();
    appending_ = false;
    if (row < GvResult.RowCount()) GvResult.FocusCell(col, row);
    opAtom_->Data.EmployeeID = id;
    NotifyBillOperator(oBrowse);
}

void TK8FrmEmployeeInfo::FilterEditAtom(platform::TQELFilterEvent& e, TEmployeeInfoEditAtom& atom) {
    if (e.Mode != 0) return;
    e.Handled = true;
    switch (atom.Operation) {
        case oAdd:
            // The list is reloaded to take in the new employee, then another add is sent so that
            // entry can go on. The flag must be cleared on an exception too, or grid selection
            // would stay mute for good. This add reuses the department fields left in opAtom_.
            appending_ = true;
            try {
                LoadData();
            } catch (...) {
                appending_ = false;
                throw;
            }
            appending_ = false;
            NotifyBillOperator(oAdd);
            break;
        case oModify:
            if (atom.EmployeeRow) UpdateRow(*atom.EmployeeRow);
            break;
        case oDelete: RemoveCurrentRow(); break;
        case oBrowse: break;
    }
}

void TK8FrmEmployeeInfo::FilterAfterGzLbChange(platform::TQELFilterEvent& e, TAfterGzLbChangeAtom& atom) {
    if (e.Mode != 0 || !atom.Data.Value) return;
    LoadData();
}

void TK8FrmEmployeeInfo::FilterAfterSaveEmployee(platform::TQELFilterEvent&, TAfterSaveEmployeeInfoAtom&) {}

void TK8FrmEmployeeInfo::ImportEmployees() {
    // The question comes before any request because, as its text says, the import deletes the
    // employees now in the category.
    if (!platform::K8MsgAsk("导入操作将会删除当前工资类别下的员工信息,确定要导入基础数据中的职员信息吗?", false)) return;
    platform::IQELRequest request(pj::GzServiceID);
    request.Add<pj::TGetEmployeeInfoJob>(pj::jm_GetEmployeeInfo_ImportStaff).Data.GzLbID = CurrGzLbID();
    request.Execute();
    platform::RestartInstByID(GetK8Context().GetInstanceGUID());
    LoadData();
}

void TK8FrmEmployeeInfo::SelectFromHr() {
    platform::THrFilterEmpSelect select;
    select.Data.MultiSelect = true;
    if (!GetK8Context().HasSvcNode(HrServiceNodeID)) {
        platform::ShowMessage("人力资源服务不存在！");
        return;
    }
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, HrEmpSelectFrameID, &select) != platform::mrOk) return;
    // A dialog closed with OK but without a chosen employee ends here, so no empty request goes to
    // the payroll service.
    if (platform::Trim(select.Data.EmpGuids).empty()) return;
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzSelEmpFromHRJob>(pj::jm_GzSelEmpFromHR_Add);
    job.Data.EmpGuids = select.Data.EmpGuids;
    job.Data.GzLbID = CurrGzLbID();
    job.Data.GzYear = currGzLb_ ? currGzLb_->FieldByColumnID(pj::gzlbGzYear).AsInteger() : 0;
    request.Execute();
    LoadData();
}

void TK8FrmEmployeeInfo::ChangeGzLb() {
    // The first selected range; a grid always has its current cell selected.
    const platform::TGridRect range = GvResult.Selection().empty()
                                          ? platform::TGridRect{GvResult.Col(), GvResult.Row(), GvResult.Col(), GvResult.Row()}
                                          : GvResult.Selection().front();
    if (GvResult.RowCount() <= GzFirstDataRow || !RowHasRecord(range.Top)) {
        platform::ShowMessage("您没有选择任何员工！");
        return;
    }
    // List1 and List2 run in parallel: entry i of the first is the employee ID, entry i of the
    // second its "code name" text. The name is pushed even when it is empty, to keep the indexes
    // aligned. The list is not reloaded here; FilterAfterGzLbChange does that when the change is
    // announced.
    TGzLbChangeAtom atom;
    const auto& rows = EmployeeQuery().EmployeeRows();
    for (int row = range.Top; row <= range.Bottom; ++row) {
        const int32_t id = RowEmployeeID(row);
        if (id == 0) continue;
        atom.List1.push_back(std::to_string(id));
        std::string name;
        for (int i = 0; i < rows.Count(); ++i) {
            auto& employee = rows.ItemAs<platform::TK8CacheItem>(i);
            if (employee.FieldByColumnID(pj::gzemRwID).AsInteger() != id) continue;
            name = employee.FieldByColumnID(pj::gzemEmployeeCode).AsString() + " " +
                   employee.FieldByColumnID(pj::gzemEmployeeName).AsString();
            break;
        }
        atom.List2.push_back(name);
    }
    platform::GetUIMgr().OpenFrame(this, platform::omModal, TGzLbChangeFrame::K8ClassID, &atom);
}

// The column is located by its heading, so it may stand anywhere in the grid, but a renamed
// heading makes every search fail. The text is remembered first, so ShowFind offers it again even
// after a search without a result.
bool TK8FrmEmployeeInfo::FindNext(const std::string& text, bool down, bool wholeWord) {
    findText_ = text;
    int column = -1;
    for (int c = 0; c < GvResult.ColCount(); ++c)
        if (GvResult.Cells(c, GzHeadRow) == "员工姓名") {
            column = c;
            break;
        }
    if (column < 0 || text.empty()) return false;
    if (findPos_ < GzFirstDataRow) findPos_ = GzFirstDataRow;
    auto matches = [&](int row) {
        const std::string cell = GvResult.Cells(column, row);
        return wholeWord ? cell == text : cell.find(text) != std::string::npos;
    };
    const int last = GvResult.RowCount() - 1;
    const int step = down ? 1 : -1;
    // The search starts one row beyond the last hit, so repeating it moves on. With findPos_ 5 it
    // tries 6, 7 and so on downwards, or 4, 3 and so on upwards to the first data row. It does not
    // wrap round, and findPos_ changes only on a hit.
    for (int row = findPos_ + step; down ? row <= last : row >= GzFirstDataRow; row += step) {
        if (!matches(row)) continue;
        GvResult.FocusCell(column, row);
        opAtom_->Data.EmployeeID = RowEmployeeID(row);
        NotifyBillOperator(oBrowse);
        findPos_ = row;
        return true;
    }
    return false;
}

void TK8FrmEmployeeInfo::ShowFind() {
    TGzFindAtom atom;
    atom.Data.Text = findText_;
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, TGzFindDialog::K8ClassID, &atom) != platform::mrOk) return;
    FindNext(atom.Data.Text, atom.Data.Down, atom.Data.WholeWord);
}

K8_RECORDS_DEFINE(TGzFindData);
K8_REGISTER_FRAMES(TGzFindDialog, TK8FrmEmployeeInfo);

}  // namespace payroll_client
