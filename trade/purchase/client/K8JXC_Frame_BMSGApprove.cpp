/*
 * Loads requisition lines from the purchasing service into an editable grid and sends the approved
 * ones back. The lines live in lines_, and grid row r shows line r - 1, a link that loading,
 * editing, saving and the budget lookup all rely on. An edit passes BeforeDataChange, which may
 * refuse or rewrite the text, and then AfterDataChange, which writes it into the line, so saving
 * reads lines_ and not the cells. After a load or a save ShowLines rebuilds the grid from lines_
 * with the data event detached.
 */
#include "K8JXC_Frame_BMSGApprove.h"

#include <cmath>
#include <limits>

#include "K8JXC_Job_SGProcess.h"
#include "K8JXC_Util_BudgetFA.h"
#include "K8JXC_Util_CGUICommon.h"
#include "platform/analysis/gridtools.h"
#include "platform/data/optstore.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_tables;
using platform::TK8CacheItem;

K8_REGISTER_FRAMES(TFrmBMSGApprove);

namespace {

// These two texts are the entries of the opinion list, what OpinionText shows and what the entry
// check compares with, so all three have to keep using the same constants.
constexpr const char* kPurchase = "采购";
constexpr const char* kNoPurchase = "不采购";

// A date of 0 stands for no date and leaves the cell blank.
std::string DateText(double date) { return date == 0 ? std::string() : platform::DateToStr(date); }

// A number typed into the grid: thousands separators removed; nothing when it is no number.
std::optional<double> TypedNumber(const std::string& text) {
    // "1,200.5" gives 1200.5. "12a" gives nothing because strtod stops before the end of the text,
    // and "inf" or "nan", which strtod does accept, is turned away by the isfinite test.
    std::string t = platform::Trim(text);
    std::erase(t, ',');
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// AfterDataChange does the reverse mapping. A state such as 0 shows as "0", a text
// BeforeDataChange would refuse if it were typed.
std::string OpinionText(int32_t state) {
    if (state == 2) return kPurchase;
    if (state == -1) return kNoPurchase;
    return std::to_string(state);
}

TFrmBMSGApprove::TFrmBMSGApprove() {
    EdtApproveMan.ReadOnly = true;
    CbbAppType.Style = platform::csDropDownList;
    CbbAppType.AddItem("部门申购", int32_t(0));
    CbbAppType.AddItem("库房申购", int32_t(1));
    // The kind is a condition of the load, so changing it replaces the lines shown; opinions and
    // quantities not yet confirmed are replaced with them.
    CbbAppType.OnChange = [this](platform::TComponent&) { LoadSGData(); };
    ActConfirm.SetShortCut("Ctrl+S");
    ActAllConfirm.SetShortCut("Ctrl+A");
    ActClose.SetShortCut("Ctrl+Q");
    // The three OnUpdate handlers derive the enabled state from the lines themselves, so no load
    // or save has to switch the actions. Confirming all needs only some line, while the other two
    // need the grid to stand on one.
    ActConfirm.OnUpdate = [this](platform::TComponent&) { ActConfirm.SetEnabled(CurrentLine() != nullptr); };
    ActAllConfirm.OnUpdate = [this](platform::TComponent&) { ActAllConfirm.SetEnabled(!lines_.IsEmpty()); };
    ActBudget.OnUpdate = [this](platform::TComponent&) { ActBudget.SetEnabled(CurrentLine() != nullptr); };
    ActConfirm.OnExecute = [this](platform::TComponent&) { SaveApproveData(false); };
    ActAllConfirm.OnExecute = [this](platform::TComponent&) { SaveApproveData(true); };
    ActBudget.OnExecute = [this](platform::TComponent&) { BudgetOrStock(); };
    ActRefresh.OnExecute = [this](platform::TComponent&) { LoadSGData(); };
    ActClose.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    BtnConfirm.SetAction(&ActConfirm);
    BtnAllConfirm.SetAction(&ActAllConfirm);
    BtnBudget.SetAction(&ActBudget);
    BtnRefresh.SetAction(&ActRefresh);
    BtnClose.SetAction(&ActClose);
    ToolBar.SetAlign(platform::alTop);
    ToolBar.ShowCaptions = true;
    // Tab goes date, approver, kind, grid.
    DpeApproveDate.TabOrder = 0;
    EdtApproveMan.TabOrder = 1;
    CbbAppType.TabOrder = 2;
    GvApprove.TabOrder = 3;
    OpinionEditor.AddItem(kPurchase);
    OpinionEditor.AddItem(kNoPurchase);
}

// The grid is a member and is destroyed after this body has run, so it must no longer point to the
// frame as its event receiver by then, even if FinalFrame was not called.
TFrmBMSGApprove::~TFrmBMSGApprove() { GvApprove.SetDataEvent(nullptr); }

void TFrmBMSGApprove::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption(TitleLabel.Caption());
}

// The order matters: columns and editors are set up first, the kind is chosen before LoadSGData
// reads it, and the stored layout comes last so that it applies over the finished columns.
void TFrmBMSGApprove::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    EdtApproveMan.SetText(context.GetCurrUser());
    DpeApproveDate.SetDate(context.GetCurrLoginDate());
    GvApprove.SetColCount(bmaColCount);
    GvApprove.SetRowCount(2);
    GvApprove.SetFixedRows(1);
    GvApprove.SetFixedCols(1);
    GvApprove.Options |= platform::goEditing;
    GvApprove.FrozenCol = 4;
    // The titles follow the bma column numbers, with titles[0] for column 1 and titles[13] for
    // column 14. A new column needs its title at the same place, or the loop below reads past the
    // array.
    const char* titles[] = {"申购单号", "物品代码", "物品名称", "规格型号", "物品单位", "申购数量", "批准数量",
                            "申购部门", "申购库房", "申购人员", "申购日期", "申购原因", "审批意见", "审批备注"};
    for (int c = 1; c < bmaColCount; ++c) {
        GvApprove.Columns(c).Caption = titles[c - 1];
        // Only the quantity, the opinion and the remark can be edited. The same three columns get
        // an editor range below and a branch in AfterDataChange, so another editable column needs
        // all of these.
        GvApprove.Columns(c).ReadOnly = c != bmaApprvQty && c != bmaOpinion && c != bmaRemark;
        GvApprove.SetCells(c, 0, titles[c - 1]);
    }
    const int lastRow = std::numeric_limits<int>::max() / 2;  // however many lines come
    TextEditor.AddRange({bmaApprvQty, 1, bmaApprvQty, lastRow});
    TextEditor.AddRange({bmaRemark, 1, bmaRemark, lastRow});
    OpinionEditor.AddRange({bmaOpinion, 1, bmaOpinion, lastRow});
    GvApprove.SetDataEvent(this);
    CbbAppType.SetItemIndex(0);
    LoadSGData();
    platform::GridInfoStorage(LayoutKey(), context.GetAppOptInfoProvider()).LoadFromStore(GvApprove);
}

// The title is part of the key, so a changed title makes the frame look for its layout under
// another key.
std::string TFrmBMSGApprove::LayoutKey() const { return "JXCCG" + TitleLabel.Caption(); }

void TFrmBMSGApprove::FinalFrame() {
    // The layout is saved only while a UI context still exists; without one the frame closes
    // without saving it.
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage(LayoutKey(), context->GetAppOptInfoProvider()).SaveToStore(GvApprove);
    GvApprove.SetDataEvent(nullptr);
    lines_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

// The question comes only if the base class agrees to close and lines are left. With an empty list
// the frame closes without asking.
void TFrmBMSGApprove::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    if (canClose && !lines_.IsEmpty()) canClose = platform::K8MsgAsk("还有申购单待处理，您确定要退出吗?");
}

// Grid row 1 gives index 0. The title row gives -1 and the blank row of an empty list gives 0 with
// a count of 0, and both answer nullptr. The pointer leads into lines_, so it must not be used
// after lines were dropped or loaded again.
TK8CacheItem* TFrmBMSGApprove::CurrentLine() {
    const int index = GvApprove.Row() - 1;
    return index >= 0 && index < lines_.Count() ? &lines_.ItemAs<TK8CacheItem>(index) : nullptr;
}

void TFrmBMSGApprove::LoadSGData() {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TSGBillApproveJob>(purchase_jobs::jm_sgba_LoadSGBill);
    // Only index 1 asks for stock requisitions; index 0, and -1 for no choice, ask for those of
    // departments.
    job.Data.LoadKind = CbbAppType.ItemIndex() == 1 ? 1 : 0;
    request.Execute();
    // The answered lines, last first; every opinion starts as "采购".
    TakeApprovalLines(job, lines_, sqbPipeState, 2);
    ShowLines();
    GvApprove.FocusCell(bmaApprvQty, 1);
}

void TFrmBMSGApprove::ShowLines() {
    // The rows are written anew: a cell edit still running belonged to the rows before.
    if (auto* editor = GvApprove.ActiveEditor()) editor->Cancel();
    GvApprove.SetDataEvent(nullptr);
    GvApprove.BeginUpdate();
    // One row below the titles is kept even without lines: 0 lines give 2 rows, 3 lines give 4.
    // That is why row 1 is blanked next, as otherwise an empty list would still show the old first
    // line.
    GvApprove.SetRowCount(std::max(lines_.Count() + 1, 2));
    for (int c = 1; c < bmaColCount; ++c) GvApprove.SetCells(c, 1, "");
    for (int i = 0; i < lines_.Count(); ++i) {
        auto& line = lines_.ItemAs<TK8CacheItem>(i);
        auto text = [&line](int16_t column) { return line.FieldByColumnID(column).AsString(); };
        const int r = i + 1;
        GvApprove.SetCells(bmaCode, r, text(sqbSQCode));
        GvApprove.SetCells(bmaWPCode, r, text(sqbWPCode));
        GvApprove.SetCells(bmaWPName, r, text(sqbWPName));
        GvApprove.SetCells(bmaModel, r, text(sqbWPModel));
        GvApprove.SetCells(bmaUnit, r, text(sqbUnitName));
        GvApprove.SetCells(bmaRqrQty, r, platform::FloatToStr(line.FieldByColumnID(sqbRqrQty).AsFloat()));
        GvApprove.SetCells(bmaApprvQty, r, platform::FloatToStr(line.FieldByColumnID(sqbApprvQty).AsFloat()));
        // For department, store and applicant the text is read from the column right after the
        // numbered one; BudgetOrStock reads sqbDept itself as the integer ID.
        GvApprove.SetCells(bmaDept, r, text(sqbDept + 1));
        GvApprove.SetCells(bmaStore, r, text(sqbStore + 1));
        GvApprove.SetCells(bmaApplicant, r, text(sqbApplicant + 1));
        GvApprove.SetCells(bmaDate, r, DateText(line.FieldByColumnID(sqbSQDate).AsFloat()));
        GvApprove.SetCells(bmaReason, r, text(sqbReason));
        GvApprove.SetCells(bmaOpinion, r, OpinionText(line.FieldByColumnID(sqbPipeState).AsInteger()));
        GvApprove.SetCells(bmaRemark, r, text(sqbApprvRemark));
    }
    GvApprove.EndUpdate();
    // The event is attached again only after all cells are written, so the handlers get a person's
    // edits and not this fill.
    GvApprove.SetDataEvent(this);
}

void TFrmBMSGApprove::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    const int index = row - 1;
    // The blank row of an empty list has no line behind it, so an edit there is refused.
    if (index < 0 || index >= lines_.Count()) {
        accept = false;
        return;
    }
    auto& line = lines_.ItemAs<TK8CacheItem>(index);
    if (col == bmaApprvQty) {
        // A text that is no number reads as 0; the line keeps its quantity.
        const double qty = TypedNumber(text).value_or(0);
        const double max = line.FieldByColumnID(sqbMaxApprvQty).AsFloat();
        if (qty > max) platform::RaiseMsgToUI(platform::Format("您所设定的批准数量%f不得大于%f", {qty, max}));
        // Written as a negated comparison so that everything not above 0 is refused. With a
        // maximum of 10, "12" stops at the check above, "0" and "abc" stop here, and "1,0" passes
        // and is rewritten as 10.
        if (!(qty > 0)) platform::RaiseMsgToUI("您所设定的批准数量必须大于0!");
        text = platform::FloatToStr(qty);
    } else if (col == bmaOpinion) {
        const std::string t = platform::Trim(text);
        if (t != kPurchase && t != kNoPurchase) accept = false;
    }
}

void TFrmBMSGApprove::AfterDataChange(platform::TK8GridView&, int col, int row) {
    // The row is not checked here; this relies on BeforeDataChange having refused rows without a
    // line.
    auto& line = lines_.ItemAs<TK8CacheItem>(row - 1);
    const std::string& text = GvApprove.Cells(col, row);
    if (col == bmaApprvQty)
        line.FieldByColumnID(sqbApprvQty).SetAsFloat(TypedNumber(text).value_or(0));
    else if (col == bmaOpinion)
        line.FieldByColumnID(sqbPipeState).SetAsInteger(platform::Trim(text) == kNoPurchase ? -1 : 2);
    else if (col == bmaRemark)
        line.FieldByColumnID(sqbApprvRemark).SetAsString(text);
}

void TFrmBMSGApprove::SaveApproveData(bool all) {
    // This has to come before anything is read from lines_, since leaving the grid is what brings
    // a running edit into its line.
    if (GvApprove.Focused() && ToolBar.IsUsable()) ToolBar.SetFocus();
    TK8CacheItem* current = CurrentLine();
    if (!all && !current) return;
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TSGBillApproveJob>(purchase_jobs::jm_sgba_SaveApprove);
    CopyApprovalLines(platform::TableLabelByID(tbl_JXC_SQDB), job, lines_, current, all);
    for (int i = 0; i < job.Count(); ++i) {
        auto& line = job.ItemAs<TK8CacheItem>(i);
        // Date and approver are written into the copies in the job, so the lines on the screen
        // stay as they are if the request fails.
        line.FieldByColumnID(sqbApprvDate).SetAsFloat(DpeApproveDate.Date());
        line.FieldByColumnID(sqbApprover).SetAsString(EdtApproveMan.Text());
    }
    request.Execute();
    // Lines are dropped only after Execute has returned; an exception from it leaves them all
    // listed for another try. For a single line the index is again the grid row less 1, so the
    // current row must not move before this.
    DropApprovalLines(lines_, all, GvApprove.Row() - 1);
    ShowLines();
}

void TFrmBMSGApprove::BudgetOrStock() {
    TK8CacheItem* line = CurrentLine();
    if (!line) return;
    const int32_t goods = line->FieldByColumnID(sqbWP).AsInteger();
    // Kind 0 is a department requisition and asks for the budget of its department and goods; kind
    // 1 is a stock requisition and shows the stock of the goods. Other kinds do nothing.
    switch (line->FieldByColumnID(sqbKind).AsInteger()) {
    case 0: {
        TBudgetRecord r;
        r.Items = {{line->FieldByColumnID(sqbDept).AsInteger(), goods, 0}};
        r.Action = baQuery;
        r.UIUtil = this;
        BudgetProcessForCG(r);
        break;
    }
    case 1:
        ShowStockYE({goods, nullptr, this, 0});
        break;
    default:
        break;
    }
}

}  // namespace purchase_client
