/*
 * Runs the client screen that assigns waiting purchase plan lines to buyers. LoadToDoTasks fetches
 * the lines matching the filters into lines_, where item i is shown in grid row i + 1. Buyers are
 * typed, looked up or pasted and decisions are typed; each such change is also noted in edits_ by
 * row ID, so that a reload under another filter can put it back. Saving first converts the lines
 * in ProcessBeforeSaveData, then sends copies and loads the list again. A double click can also
 * open the requisitions behind a line, and choices made there are sent separately once confirmed.
 */
#include "K8JXC_Frame_CGRWD.h"

#include "K8JXC_Util_XJCommon.h"

#include <algorithm>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Job_CGPlanProcess.h"
#include "K8JXC_Util_CGPrint.h"
#include "platform/analysis/gridtools.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_tables;
using platform::TK8CacheItem;
using purchase_jobs::TCGPlanAssignJob;

K8_REGISTER_FRAMES(TK8JXC_Frame_CGRW);

namespace {

// The position of a caption is the decision stored in a line, so the order must agree with the rwd
// constants.
constexpr const char* kDecisions[] = {"取消采购", "暂缓采购", "确认采购"};
constexpr const char* kSaveQuestion = "请确认是否要保存任务分配结果？";

// Item 1 is the one CustomizeFrame binds to a filter edit. A missing table, a missing item and a
// null ID all give 0, which is what the request carries when nothing is picked.
int32_t RefID(platform::TK8RefTableLabel* ref) {
    auto* item = ref ? ref->FindRefItem(1) : nullptr;
    if (!item || item->FieldByColumnID(platform::ricRwID).IsNull()) return 0;
    return item->FieldByColumnID(platform::ricRwID).AsInteger();
}

}  // namespace

const char* DecisionCaption(int32_t decision) {
    // Values outside 0 to 2 give an empty caption, for example the -1 of a cancelled line after
    // ProcessBeforeSaveData.
    return decision >= 0 && decision <= 2 ? kDecisions[decision] : "";
}

// Cancelling gives -1 with or without a buyer. A confirmed line becomes 2 when it has a buyer and
// 1 when it has none. Every other decision, postponing included, passes through unchanged.
int32_t AssignedPipeState(int32_t decision, bool hasBuyer) {
    if (decision == rwdCancel) return -1;
    if (decision == rwdConfirm) return hasBuyer ? 2 : 1;
    return decision;
}

TK8JXC_Frame_CGRW::TK8JXC_Frame_CGRW() {
    edtZXR.ReadOnly = true;
    SaveOneAction.SetShortCut("Ctrl+S");
    CopyCGY.SetShortCut("Ctrl+C");
    PasteCGY.SetShortCut("Ctrl+V");
    SaveOneAction.OnExecute = [this](platform::TComponent&) { SaveOne(); };
    SaveAction.OnExecute = [this](platform::TComponent&) { SaveAll(true); };
    RefreshAction.OnExecute = [this](platform::TComponent&) { LoadToDoTasks(); };
    PrintAction.OnExecute = [this](platform::TComponent&) { Print(); };
    CloseAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    // Also copies a buyer of 0. copied_ tells that case from nothing having been copied yet, so
    // pasting can clear buyers as well as set them.
    CopyCGY.OnExecute = [this](platform::TComponent&) {
        TK8CacheItem* line = CurrentLine();
        if (!line) return;
        copiedBuyer_ = line->FieldByColumnID(jhbBuyer).AsInteger();
        copiedBuyerText_ = K8GridView.Cells(rwBuyer, K8GridView.Row());
        copied_ = true;
    };
    PasteCGY.OnExecute = [this](platform::TComponent&) {
        if (!copied_ || lines_.IsEmpty()) return;
        // Collects the rows of all selected ranges and falls back to the current row when nothing
        // is selected. A row lying in two ranges is simply written twice with the same values.
        std::vector<int> rows;
        for (const auto& range : K8GridView.Selection())
            for (int r = range.Top; r <= range.Bottom; ++r) rows.push_back(r);
        if (rows.empty()) rows.push_back(K8GridView.Row());
        for (int r : rows) {
            // A selection may include the title row or reach past the last line; such rows are
            // skipped before r - 1 is used as an index.
            if (r < 1 || r > lines_.Count()) continue;
            auto& line = lines_.ItemAs<TK8CacheItem>(r - 1);
            line.FieldByColumnID(jhbBuyer).SetAsInteger(copiedBuyer_);
            line.FieldByColumnID(jhbBuyerName).SetAsString(copiedBuyerText_);
            // Noted like a typed or looked-up buyer, so a pasted one also survives a change of
            // filter.
            Remember(line);
            ShowLine(r - 1);
        }
        modified_ = true;
    };
    // CBGotoDDNotify is available only under RBHasGYS. The other choices also clear its tick, so a
    // later save cannot send GoOnToOrder from a disabled box. Until CustomizeFrame sets loaded_, a
    // click adjusts the box but loads nothing.
    auto reload = [this](platform::TComponent&) {
        const bool hasGYS = RBHasGYS.Checked();
        CBGotoDDNotify.SetEnabled(hasGYS);
        if (!hasGYS) CBGotoDDNotify.SetChecked(false);
        if (loaded_) LoadToDoTasks();
    };
    RBShowAll.OnClick = reload;
    RBNoGYS.OnClick = reload;
    RBHasGYS.OnClick = reload;
    // The buyer cell opens the staff lookup, the decision cell is edited in place, and any other
    // column shows the requisitions behind the line.
    K8GridView.OnDblClick = [this](platform::TComponent&) {
        const int col = K8GridView.Col();
        if (col == rwBuyer) {
            LookupBuyer();  // the buyer cell's lookup
            return;
        }
        if (col == rwDecision || !CurrentLine()) return;
        ShowSQLines();
    };
    // Ctrl is noted at each mouse press in the grid, so a press without it clears the flag.
    // LookupBuyer and BeforeDataChange read the flag and reset it.
    K8GridView.OnMouseDown = [this](platform::TK8GridView&, platform::TK8GridView::TMouseButton, platform::TShiftState shift,
                                    int, int) { CtrlDown = (shift & platform::ssCtrl) != 0; };
}

// Detaches the grid from this object even if FinalFrame did not run.
TK8JXC_Frame_CGRW::~TK8JXC_Frame_CGRW() { K8GridView.SetDataEvent(nullptr); }

void TK8JXC_Frame_CGRW::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("采购任务分配");
}

void TK8JXC_Frame_CGRW::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    dtpFPRQ.SetDate(context.GetCurrLoginDate());
    edtZXR.SetText(context.GetCurrUser());
    // Ties a filter edit to reference item 1 of its table, the item LoadToDoTasks reads later. The
    // table label must be created first, because the column sets are built on its Label().
    auto bind = [](std::unique_ptr<platform::TK8RefTableLabel>& ref, std::unique_ptr<platform::TK8CtrlColumnSets>& sets,
                   uint32_t table, platform::TButtonEdit& edit, uint32_t options) {
        ref = std::make_unique<platform::TK8RefTableLabel>(table);
        sets = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, ref->Label());
        sets->Bind(nullptr, &ref->AddOrGetRefItem(1));
        sets->BindColumnSet(edit, platform::ricCode, 255, options, platform::ricName);
    };
    bind(wpRef_, wpSets_, platform::tbl_Goods, LbEdtWP, platform::cloRefLookup | platform::cloCategories);
    bind(bmRef_, bmSets_, platform::tbl_Dept, LBedtBM, platform::cloRefLookup);
    bind(storeRef_, storeSets_, platform::tbl_Store, LBEdtStore, platform::cloRefLookup);
    K8GridView.SetColCount(rwColCount);
    K8GridView.SetRowCount(2);
    K8GridView.SetFixedRows(1);
    K8GridView.SetFixedCols(1);
    K8GridView.FrozenCol = 3;
    K8GridView.Options |= platform::goEditing;
    // Nine titles serve columns 1 to 9. The loop reads titles[c - 1], so rwColCount cannot go
    // above 10 without another title here.
    const char* titles[] = {"物品编码", "物品名称", "规格型号", "计量单位", "采购数量", "采购员", "是否采购", "审批备注", "申购备注"};
    for (int c = 1; c < rwColCount; ++c) {
        K8GridView.Columns(c).Caption = titles[c - 1];
        // Only buyer and decision can be edited. BeforeDataChange has no branch refusing the other
        // columns and relies on this setting.
        K8GridView.Columns(c).ReadOnly = c != rwBuyer && c != rwDecision;
        K8GridView.SetCells(c, 0, titles[c - 1]);
    }
    // Set while loaded_ is still false, so the click handler cannot start a load of its own; the
    // LoadToDoTasks call below is the first one.
    RBShowAll.SetChecked(true);
    CBGotoDDNotify.SetEnabled(false);
    K8GridView.SetDataEvent(this);
    LoadToDoTasks();
    loaded_ = true;
    // The key must match the one in FinalFrame, otherwise the saved column layout is not found
    // again.
    platform::GridInfoStorage("JXCCG" + TitleLabel.Caption(), context.GetAppOptInfoProvider()).LoadFromStore(K8GridView);
}

void TK8JXC_Frame_CGRW::FinalFrame() {
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage("JXCCG" + TitleLabel.Caption(), context->GetAppOptInfoProvider()).SaveToStore(K8GridView);
    K8GridView.SetDataEvent(nullptr);
    // The column sets are bound to items inside the reference tables, so they are unbound and
    // destroyed while those tables still exist. They are null if CustomizeFrame never ran.
    for (auto* sets : {wpSets_.get(), bmSets_.get(), storeSets_.get()})
        if (sets) sets->Bind(nullptr, nullptr);
    wpSets_.reset();
    bmSets_.reset();
    storeSets_.reset();
    lines_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8JXC_Frame_CGRW::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    if (!canClose || !modified_) return;
    // Yes saves without asking a second time, and a failed check leaves modified_ set, which keeps
    // the frame open. No closes without saving, and any other answer stops the closing.
    switch (platform::K8MessageBox("有数据修改，是否保存修改数据？", "提示", platform::mtConfirmation,
                                   platform::mbYesNoCancel, platform::mrNo)) {
    case platform::mrYes:
        SaveAll(false);
        canClose = !modified_;
        break;
    case platform::mrNo:
        break;
    default:
        canClose = false;
        break;
    }
}

TK8CacheItem* TK8JXC_Frame_CGRW::CurrentLine() {
    // Row 0 holds the titles. With an empty list the blank row 1 gives index 0, which is not below
    // a count of 0, so the result is null. The pointer is valid only until lines_ is cleared.
    const int index = K8GridView.Row() - 1;
    return index >= 0 && index < lines_.Count() ? &lines_.ItemAs<TK8CacheItem>(index) : nullptr;
}

int32_t TK8JXC_Frame_CGRW::Decision(const TK8CacheItem& line) const {
    // While a line is on screen, this column holds the decision index and not a saved pipe state.
    // The cast is there only to call FieldByColumnID; nothing is written.
    return const_cast<TK8CacheItem&>(line).FieldByColumnID(jhbPipeState).AsInteger();
}

void TK8JXC_Frame_CGRW::LoadToDoTasks() {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_LoadCGDetail);
    job.Data.LoadParam = 0;
    // Goods are filtered by the text of the code, department and store by their IDs.
    if (auto* wp = wpRef_ ? wpRef_->FindRefItem(1) : nullptr) job.Data.WPCodeFilter = wp->FieldByColumnID(platform::ricCode).AsString();
    job.Data.DeptID = RefID(bmRef_.get());
    job.Data.StoreID = RefID(storeRef_.get());
    // Sends 1 for RBNoGYS, 2 for RBHasGYS and 0 when neither is checked.
    job.Data.SupplierFilter = RBNoGYS.Checked() ? 1 : RBHasGYS.Checked() ? 2 : 0;
    request.Execute();
    // Cleared only after Execute has returned, so an exception from it leaves the present lines
    // alone.
    lines_.Clear();
    // The rows are taken out of the job because they must outlive the local request, and they are
    // sorted in the vector before lines_ takes them over.
    std::vector<std::unique_ptr<platform::TQELBase>> rows;
    while (!job.IsEmpty()) rows.push_back(job.Extract(0));
    auto code = [](const std::unique_ptr<platform::TQELBase>& r) {
        return static_cast<TK8CacheItem&>(*r).FieldByColumnID(jhbWPCode).AsString();
    };
    // Codes are compared as text, so "10" comes before "9". The stable sort keeps lines with equal
    // codes in the order the service sent them.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return code(a) < code(b); });
    for (auto& r : rows) {
        // Every line starts as confirmed, replacing the state that was sent. ApplyRemembered has
        // to follow this step, or the default would wipe out the remembered decisions.
        static_cast<TK8CacheItem&>(*r).FieldByColumnID(jhbPipeState).SetAsInteger(rwdConfirm);
        lines_.Add(std::move(r));
    }
    ApplyRemembered();
    ShowLines();
    K8GridView.FocusCell(rwBuyer, 1);
    // Set even when the user has changed nothing, because the default decisions still have to be
    // saved.
    modified_ = !lines_.IsEmpty();
}

void TK8JXC_Frame_CGRW::ShowLine(int index) {
    auto& line = lines_.ItemAs<TK8CacheItem>(index);
    auto text = [&line](int16_t column) { return line.FieldByColumnID(column).AsString(); };
    const int r = index + 1;
    // Keeps cells written by code away from the edit handlers, which would otherwise look up
    // buyers and record edits.
    K8GridView.SetDataEvent(nullptr);
    // The star for a mark of -1 or the two spaces are display only, so take the goods code from
    // the line and not from the cell.
    K8GridView.SetCells(rwWPCode, r, (line.FieldByColumnID(jhbMark).AsInteger() == -1 ? "★" : "  ") + text(jhbWPCode));
    K8GridView.SetCells(rwWPName, r, text(jhbWPName));
    K8GridView.SetCells(rwModel, r, text(jhbWPModel));
    K8GridView.SetCells(rwUnit, r, text(jhbUnitName));
    K8GridView.SetCells(rwQty, r, platform::FloatToStr(line.FieldByColumnID(jhbRealQty).AsFloat()));
    K8GridView.SetCells(rwBuyer, r, text(jhbBuyerName));
    K8GridView.SetCells(rwDecision, r, DecisionCaption(Decision(line)));
    K8GridView.SetCells(rwApproveRemark, r, text(jhbApproveRemark));
    K8GridView.SetCells(rwSQRemark, r, text(jhbSQRemark));
    K8GridView.SetDataEvent(this);
}

void TK8JXC_Frame_CGRW::ShowLines() {
    K8GridView.SetDataEvent(nullptr);
    // Never fewer than 2 rows, so an empty list shows one blank body row; three lines give 4 rows.
    K8GridView.SetRowCount(std::max(lines_.Count() + 1, 2));
    for (int c = 1; c < rwColCount; ++c) K8GridView.SetCells(c, 1, "");
    for (int i = 0; i < lines_.Count(); ++i) ShowLine(i);
    K8GridView.SetDataEvent(this);
}

void TK8JXC_Frame_CGRW::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    // Both handlers use row - 1 as an index into lines_, so the title row and the blank row of an
    // empty list are turned away first.
    if (row < 1 || row > lines_.Count()) {
        accept = false;
        return;
    }
    if (col == rwDecision) {
        const std::string t = platform::Trim(text);
        accept = std::any_of(std::begin(kDecisions), std::end(kDecisions), [&t](const char* d) { return t == d; });
    } else if (col == rwBuyer) {
        // A buyer typed by code or name, as the lookup would offer them: staff
        // whose duty is 405 or 505, everyone when Ctrl was held. An empty cell
        // takes the buyer away.
        const std::string typed = platform::Trim(text);
        // The buyer is stored here and not in AfterDataChange, because the typed text must still
        // be replaced by the name that was found. The flag is cleared before the search, so one
        // Ctrl press counts for one entry.
        TK8CacheItem& line = lines_.ItemAs<TK8CacheItem>(row - 1);
        const bool all = CtrlDown;
        CtrlDown = false;
        const TXJPickedStaff buyer = typed.empty() ? TXJPickedStaff{} : TypedXJBuyer(typed, all);
        line.FieldByColumnID(jhbBuyer).SetAsInteger(buyer.ID);
        line.FieldByColumnID(jhbBuyerName).SetAsString(buyer.Name);
        Remember(line);
        // The cell takes the name from the lookup result, so it agrees with the ID stored in the
        // line even if a code was typed.
        text = buyer.Name;
        modified_ = true;
    }
}

void TK8JXC_Frame_CGRW::AfterDataChange(platform::TK8GridView&, int col, int row) {
    // The buyer column was already dealt with in BeforeDataChange.
    if (col != rwDecision) return;
    const std::string t = platform::Trim(K8GridView.Cells(col, row));
    auto& line = lines_.ItemAs<TK8CacheItem>(row - 1);
    // Stores the position of the caption, so "暂缓采购" stores 1. BeforeDataChange lets only these
    // three captions through, so one of them matches.
    for (int32_t d = 0; d < 3; ++d)
        if (t == kDecisions[d]) line.FieldByColumnID(jhbPipeState).SetAsInteger(d);
    Remember(line);
    modified_ = true;
}

void TK8JXC_Frame_CGRW::LookupBuyer() {
    TK8CacheItem* line = CurrentLine();
    const bool all = CtrlDown;
    CtrlDown = false;
    // Without Ctrl only staff of the two duties are offered, so the lookup is not opened when
    // there are none. With Ctrl that check does not apply.
    if (!line || (!all && NoStaffOfDuties({405, 505}))) return;
    platform::TBaseDataVisualAtom atom(platform::tbl_Staff);
    if (!all) {
        // Either duty is enough; without this the two filters would not work as a choice between
        // 405 and 505.
        atom.FiltersAreAlternatives = true;
        atom.AddNewFilter({35, 0, platform::Variant(405)});
        atom.AddNewFilter({35, 0, platform::Variant(505)});
    }
    platform::DoFilterObject(atom, 1);
    // A cancelled lookup leaves the line and its remembered edit unchanged.
    if (atom.ResultCode != platform::brConfirmed || !atom.CacheItem()) return;
    line->FieldByColumnID(jhbBuyer).SetAsInteger(atom.CacheItem()->FieldByColumnID(1).AsInteger());
    line->FieldByColumnID(jhbBuyerName).SetAsString(atom.CacheItem()->FieldByColumnID(8).AsString());
    Remember(*line);
    ShowLine(K8GridView.Row() - 1);
    modified_ = true;
}

// Does more than check: once the list and the executor are accepted, it rewrites every line for
// sending. Both checks come first, so a refusal leaves the lines as they were.
bool TK8JXC_Frame_CGRW::ProcessBeforeSaveData() {
    if (lines_.IsEmpty()) {
        platform::K8MsgWarnEx("没有需要保存的数据。");
        return false;
    }
    const std::string executor = platform::Trim(edtZXR.Text());
    if (executor.empty()) {
        platform::K8MsgWarnEx("请输入执行人。");
        if (auto* form = dynamic_cast<platform::TForm*>(Parent())) platform::SetActiveControl(*form, &edtZXR);
        return false;
    }
    auto& context = GetK8Context();
    for (int i = 0; i < lines_.Count(); ++i) {
        auto& line = lines_.ItemAs<TK8CacheItem>(i);
        // Read before the column is overwritten, since the test for cancelling below needs the
        // index. After the loop Decision() returns the saved state until the list is loaded again.
        const int32_t decision = Decision(line);
        const bool hasBuyer = line.FieldByColumnID(jhbBuyer).AsInteger() != 0;
        line.FieldByColumnID(jhbPipeState).SetAsInteger(AssignedPipeState(decision, hasBuyer));
        line.FieldByColumnID(jhbYear).SetAsInteger(context.GetCurrYear());
        line.FieldByColumnID(jhbOrg).SetAsInteger(context.GetOrgRwID());
        line.FieldByColumnID(jhbExecutor).SetAsString(executor);
        line.FieldByColumnID(jhbAssignDate).SetAsFloat(dtpFPRQ.Date());
        // Leaves a trace in the remark: "A" becomes "A 被", the logged-in user and "在任务分配环节取消". The
        // name comes from the context, not from the executor field.
        if (decision == rwdCancel)
            line.FieldByColumnID(jhbApproveRemark)
                .SetAsString(line.FieldByColumnID(jhbApproveRemark).AsString() + " 被" + context.GetCurrUser() +
                             "在任务分配环节取消");
    }
    return true;
}

void TK8JXC_Frame_CGRW::SaveAll(bool ask) {
    // FrameCloseQuery passes false because it has already put its own question.
    if (ask && !platform::K8MsgAsk(kSaveQuestion)) return;
    if (!ProcessBeforeSaveData()) return;
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_SaveCGAssign);
    job.Data.GoOnToOrder = CBGotoDDNotify.Checked();
    const auto& label = platform::TableLabelByID(tbl_JXC_CGJHDB);
    // Every line is sent, including confirmed ones without a buyer, which carry state 1.
    for (int i = 0; i < lines_.Count(); ++i) label.CreateEmptyCacheItem(job).Assign(lines_.ItemAs<TK8CacheItem>(i));
    request.Execute();
    modified_ = false;
    // Must come before the reload, or ApplyRemembered would lay the edits just saved over the new
    // lines.
    edits_.clear();
    LoadToDoTasks();
}

void TK8JXC_Frame_CGRW::SaveOne() {
    if (!platform::K8MsgAsk(kSaveQuestion)) return;
    if (!ProcessBeforeSaveData()) return;
    // ProcessBeforeSaveData has converted all the lines, although only this one may be sent; the
    // reload at the end replaces the others.
    const int current = K8GridView.Row() - 1;
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_SaveCGAssign);
    job.Data.GoOnToOrder = CBGotoDDNotify.Checked();
    // Only the current line goes, and only when it has a buyer or is cancelled.
    if (current >= 0 && current < lines_.Count()) {
        auto& line = lines_.ItemAs<TK8CacheItem>(current);
        // The column already holds the saved state here, so a cancelled line is recognised by -1
        // and not by rwdCancel.
        if (line.FieldByColumnID(jhbBuyer).AsInteger() != 0 || line.FieldByColumnID(jhbPipeState).AsInteger() == -1)
            platform::TableLabelByID(tbl_JXC_CGJHDB).CreateEmptyCacheItem(job).Assign(line);
    }
    // The item to be sent was created in the job, so emptying the list does not take it away.
    lines_.Clear();
    ShowLines();
    request.Execute();
    edits_.clear();
    LoadToDoTasks();
}

// Call this after the line has been changed, as buyer and decision are read from it, and before
// ProcessBeforeSaveData turns the decision into a saved state. A later edit of the same row ID
// replaces the earlier one.
void TK8JXC_Frame_CGRW::Remember(const TK8CacheItem& line) {
    auto& l = const_cast<TK8CacheItem&>(line);
    edits_[l.FieldByColumnID(platform::bcRwID).AsInteger()] = {
        l.FieldByColumnID(jhbBuyer).AsInteger(), l.FieldByColumnID(jhbBuyerName).AsString(), Decision(line)};
}

void TK8JXC_Frame_CGRW::ApplyRemembered() {
    // Entries whose line is not in the present list stay in edits_, so they apply again when a
    // later filter brings the line back.
    for (int i = 0; i < lines_.Count() && !edits_.empty(); ++i) {
        auto& line = lines_.ItemAs<TK8CacheItem>(i);
        const auto it = edits_.find(line.FieldByColumnID(platform::bcRwID).AsInteger());
        if (it == edits_.end()) continue;
        line.FieldByColumnID(jhbBuyer).SetAsInteger(it->second.Buyer);
        line.FieldByColumnID(jhbBuyerName).SetAsString(it->second.BuyerName);
        line.FieldByColumnID(jhbPipeState).SetAsInteger(it->second.Decision);
    }
}

trade_common_client::TBillSelectionGridHeadArr TK8JXC_Frame_CGRW::GetGridHeadArr() {
    // The quantity here is sqbApprvQty, whereas the inquiry plan lists sqbRqrQty. The + 1 entries
    // again use the column right after the named one.
    return {{"申购单号", sqbSQCode}, {"申购日期", sqbSQDate},   {"申购部门", sqbDept + 1}, {"申购库房", sqbStore + 1},
            {"申购数量", sqbApprvQty}, {"申购原因", sqbReason}, {"申请人", sqbApplicant + 1}, {"计划到货日期", sqbPlanDate}};
}

uint32_t TK8JXC_Frame_CGRW::GetDataTableID() { return tbl_JXC_SQDB; }

std::string TK8JXC_Frame_CGRW::GetFormatedString(const std::string& text, int32_t columnID) {
    // A date of 0 is shown as blank, recognised by its formatted text.
    if (columnID == sqbPlanDate && text == platform::DateToStr(0)) return "";
    return text;
}

void TK8JXC_Frame_CGRW::FetchDataCollection(platform::TQELCollection& collection) {
    TK8CacheItem* line = CurrentLine();
    // With no current line the collection stays as it was passed in.
    if (!line) return;
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TCGSelectGYSJob>(purchase_jobs::jm_cgsg_GetSQDInfos);
    job.Data.WPID = line->FieldByColumnID(jhbWP).AsInteger();
    job.Data.WPKind = 1;
    request.Execute();
    const auto& label = platform::TableLabelByID(tbl_JXC_SQDB);
    // Copied into the caller's collection, since the job's own rows last only as long as the local
    // request.
    for (int i = 0; i < job.Count(); ++i) label.CreateEmptyCacheItem(collection).Assign(job.ItemAs<TK8CacheItem>(i));
}

void TK8JXC_Frame_CGRW::ShowSQLines() {
    platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID, nullptr, 0);
}

void TK8JXC_Frame_CGRW::FeedBackSelectedList(trade_common_client::TQELList& list) {
    TK8CacheItem* plan = CurrentLine();
    if (list.empty() || !plan) return;
    const int32_t decision = Decision(*plan);
    const bool hasBuyer = plan->FieldByColumnID(jhbBuyer).AsInteger() != 0;
    // There is nobody to assign to, so the choice is dropped without a message. Cancelling and
    // postponing need no buyer.
    if (!hasBuyer && decision == rwdConfirm) return;
    // A confirmed line without a buyer has already returned, so cancelling is the only decision
    // still to be converted.
    const int32_t state = decision == rwdCancel ? -1 : decision;
    const int n = int(list.size());
    std::string question;
    if (decision == rwdCancel)
        question = platform::Format("请确认是否将这[%d]项数据取消采购？", {n});
    else if (decision == rwdPostpone)
        question = platform::Format("请确认是否将这[%d]项数据暂缓采购？", {n});
    else
        question = platform::Format("请确认是否将这[%d]项数据分配给“%s”？", {n, plan->FieldByColumnID(jhbBuyerName).AsString()});
    if (!platform::K8MsgAsk(question)) return;
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_SaveSomeAssignResult);
    const auto& label = platform::TableLabelByID(tbl_JXC_CGJHDB);
    // One row for each picked requisition, all with the plan line's buyer and state.
    // jhbPubRelation is the only field taken from the requisition itself.
    for (platform::TQELCollectionItem* chosen : list) {
        auto* sq = dynamic_cast<TK8CacheItem*>(chosen);
        auto& row = label.CreateEmptyCacheItem(job);
        row.FieldByColumnID(jhbBuyer).SetAsInteger(plan->FieldByColumnID(jhbBuyer).AsInteger());
        row.FieldByColumnID(jhbBuyerName).SetAsString(plan->FieldByColumnID(jhbBuyerName).AsString());
        row.FieldByColumnID(jhbPipeState).SetAsInteger(state);
        row.FieldByColumnID(jhbExecutor).SetAsString(edtZXR.Text());
        row.FieldByColumnID(jhbAssignDate).SetAsFloat(dtpFPRQ.Date());
        if (sq) row.FieldByColumnID(jhbPubRelation).SetAsString(sq->FieldByColumnID(sqbPubRelation).AsString());
    }
    request.Execute();
    // edits_ is not cleared here, so a remembered edit comes back if its line is still in the
    // reloaded list.
    LoadToDoTasks();
}

void TK8JXC_Frame_CGRW::Print() {
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(K8ClassID);
    auto& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    K8GridView.SetRowCount(K8GridView.RowCount() + 1);  // every body row printed
    trade_common_client::MakePrintGridData(K8GridView, printer.GridData(), true, &info);
    // Undoes the extra row at once, because the rest of the class matches grid rows to lines_ by
    // position.
    K8GridView.SetRowCount(K8GridView.RowCount() - 1);
    printer.AddAppendString(TitleLabel.Caption(), 3, 16, true);
    printer.AddAppendString("分配日期  " + platform::DateToStr(dtpFPRQ.Date()));
    printer.AddAppendString("执行人  " + edtZXR.Text());
    printer.QPrint();
}

}  // namespace purchase_client
