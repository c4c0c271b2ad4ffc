/*
 * Shows the urgent requisition lines waiting at one approval level and sends the approver's
 * decisions to the purchase service. CreateNotify sets the level, then CustomizeFrame builds the
 * grid and makes the first load, so the level has to arrive before it. The line list is the master
 * copy: ShowLines writes it to the grid, where row r shows item r - 1, and accepted cell edits
 * flow back into it through the two data-change handlers. SaveApprove sends one line or the whole
 * list, turning opinions into pipe states on the way, then drops what was sent and redraws.
 */
#include "K8JXC_Frame_UrgentSGApprove.h"

#include <algorithm>
#include <limits>

#include "K8JXC_Job_UrgentProcess.h"
#include "K8JXC_Util_BudgetFA.h"
#include "K8JXC_Util_CGUICommon.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/optstore.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/jobs/urgent_tables.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::urgent_tables;
using platform::TK8CacheItem;

K8_REGISTER_FRAMES(TFrmUrgentApprove);

namespace {

// These captions are also the values compared: the drop-down offers them, BeforeDataChange accepts
// nothing else in the opinion column, and the two conversions below match them exactly.
constexpr const char* kUrgentBuy = "采购";
constexpr const char* kUrgentNoBuy = "不采购";

}  // namespace

std::string ApproveResultText(int32_t opinion) {
    if (opinion == 0) return kUrgentNoBuy;
    if (opinion == 1) return kUrgentBuy;
    throw platform::EQELException("ApproveResultConvertToText");
}

int32_t ApproveResultValue(const std::string& text) {
    if (text == kUrgentNoBuy) return 0;
    if (text == kUrgentBuy) return 1;
    throw platform::EQELException("ApproveResultConvertToInteger");
}

// The result is a state and no longer an opinion, so convert a line once: at level 1 opinion 1
// becomes 2, and passing that 2 in again raises.
int32_t UrgentApprovedState(int32_t opinion, int32_t level) {
    if (opinion == 0) return -1;
    if (opinion == 1 && (level == 1 || level == 2)) return level + 1;
    throw platform::EQELException("SetPipeState");
}

TFrmUrgentApprove::TFrmUrgentApprove() {
    EdtApproveMan.ReadOnly = true;
    ActConfirm.SetShortCut("Ctrl+S");
    ActClose.SetShortCut("Ctrl+Q");
    Action1.SetVisible(false);
    Action2.SetVisible(false);
    ActConfirm.OnUpdate = [this](platform::TComponent&) { ActConfirm.SetEnabled(CurrentLine() != nullptr); };
    // With an empty list the grid still has a blank row 1, but CurrentLine gives nullptr for it,
    // so both confirm actions are disabled.
    ActAllConfirm.OnUpdate = [this](platform::TComponent&) { ActAllConfirm.SetEnabled(CurrentLine() != nullptr); };
    ActConfirm.OnExecute = [this](platform::TComponent&) {
        // The focus goes to the tool bar first, out of the grid.
        if (ToolBar.IsUsable()) ToolBar.SetFocus();
        SaveApprove(false);
    };
    ActAllConfirm.OnExecute = [this](platform::TComponent&) { SaveApprove(true); };
    ActRefresh.OnExecute = [this](platform::TComponent&) { LoadData(); };
    ActBudget.OnExecute = [this](platform::TComponent&) { Budget(); };
    ActClose.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    Action1.OnExecute = [this](platform::TComponent&) {
        // The level changes before the load because LoadData sends it with the request, and
        // SaveApprove later uses it to work out the states.
        level_ = 1;
        LoadData();
    };
    Action2.OnExecute = [this](platform::TComponent&) {
        level_ = 2;
        LoadData();
    };
    BtnConfirm.SetAction(&ActConfirm);
    BtnAllConfirm.SetAction(&ActAllConfirm);
    BtnRefresh.SetAction(&ActRefresh);
    BtnClose.SetAction(&ActClose);
    ToolBar.SetAlign(platform::alTop);
    ToolBar.ShowCaptions = true;
    // Tab goes date, approver, grid.
    DpeApproveDate.TabOrder = 0;
    EdtApproveMan.TabOrder = 1;
    GvApprove.TabOrder = 2;
    OpinionEditor.AddItem(kUrgentBuy);
    OpinionEditor.AddItem(kUrgentNoBuy);
}

// Detaches the grid here too, so it holds no pointer to a half-destroyed frame even if FinalFrame
// did not run.
TFrmUrgentApprove::~TFrmUrgentApprove() { GvApprove.SetDataEvent(nullptr); }

void TFrmUrgentApprove::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    level_ = code;
}

void TFrmUrgentApprove::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption(TitleLabel.Caption());
}

void TFrmUrgentApprove::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    EdtApproveMan.SetText(context.GetCurrUser());
    DpeApproveDate.SetDate(platform::Date());
    GvApprove.SetColCount(uaColCount);
    GvApprove.SetRowCount(2);
    GvApprove.SetFixedRows(1);
    GvApprove.SetFixedCols(1);
    GvApprove.Options |= platform::goEditing;
    GvApprove.FrozenCol = 3;
    // The order must follow the column enum from 1: uaOpinion is 12 and takes titles[11]. A new
    // column needs its caption at the same place.
    const char* titles[] = {"物品代码", "物品名称", "申购数量", "申购日期", "申购单号", "最大限额", "规格型号",
                            "物品单位", "申购部门", "申请人员", "申购原因", "审批意见", "审批备注"};
    for (int c = 1; c < uaColCount; ++c) {
        GvApprove.Columns(c).Caption = titles[c - 1];
        GvApprove.Columns(c).ReadOnly = c != uaOpinion && c != uaRemark;
        GvApprove.SetCells(c, 0, titles[c - 1]);
    }
    const int lastRow = std::numeric_limits<int>::max() / 2;  // however many lines come
    OpinionEditor.AddRange({uaOpinion, 1, uaOpinion, lastRow});
    RemarkEditor.AddRange({uaRemark, 1, uaRemark, lastRow});
    GvApprove.SetDataEvent(this);
    LoadData();
    // Comes after the columns are set up, so the stored layout is applied over these defaults.
    // FinalFrame saves under the same key.
    platform::GridInfoStorage(LayoutKey(), context.GetAppOptInfoProvider()).LoadFromStore(GvApprove);
}

void TFrmUrgentApprove::FinalFrame() {
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage(LayoutKey(), context->GetAppOptInfoProvider()).SaveToStore(GvApprove);
    // The events go before the list is cleared, so no late cell change can index an empty list.
    GvApprove.SetDataEvent(nullptr);
    lines_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

void TFrmUrgentApprove::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    // Lines still in the list have not been sent, as SaveApprove drops the ones it sends. The
    // question is skipped when the base class has already refused.
    if (canClose && !lines_.IsEmpty()) canClose = platform::K8MsgAsk("还有订单待处理，您确定要退出吗?");
}

// Row 1 is item 0. The header row gives -1, and the blank row of an empty list gives 0 with a
// count of 0; both yield nullptr.
TK8CacheItem* TFrmUrgentApprove::CurrentLine() {
    const int index = GvApprove.Row() - 1;
    return index >= 0 && index < lines_.Count() ? &lines_.ItemAs<TK8CacheItem>(index) : nullptr;
}

void TFrmUrgentApprove::LoadData() {
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TUrgentApproveJob>(purchase_jobs::jm_ua_LoadSGBill);
    job.Data.Level = level_;
    request.Execute();
    // The answered lines, last first; every opinion starts as "采购".
    TakeApprovalLines(job, lines_, jjbPipeState, 1);
    ShowLines();
    GvApprove.FocusCell(uaOpinion, 1);
}

void TFrmUrgentApprove::ShowLines() {
    // The rows are written anew: a cell edit still running belonged to the rows before.
    if (auto* editor = GvApprove.ActiveEditor()) editor->Cancel();
    // The grid is filled with events detached, so these writes cannot come back through
    // AfterDataChange as if the user had typed them.
    GvApprove.SetDataEvent(nullptr);
    GvApprove.BeginUpdate();
    // Keeps the header and at least one row under it: 5 lines give 6 rows, none give 2. Row 1 is
    // blanked first because with no lines the loop writes nothing and old text would stay.
    GvApprove.SetRowCount(std::max(lines_.Count() + 1, 2));
    for (int c = 1; c < uaColCount; ++c) GvApprove.SetCells(c, 1, "");
    for (int i = 0; i < lines_.Count(); ++i) {
        auto& line = lines_.ItemAs<TK8CacheItem>(i);
        auto text = [&line](int16_t column) { return line.FieldByColumnID(column).AsString(); };
        const int r = i + 1;
        const double date = line.FieldByColumnID(jjbSQDate).AsFloat();
        GvApprove.SetCells(uaWPCode, r, text(jjbWPCode));
        GvApprove.SetCells(uaWPName, r, text(jjbWPName));
        GvApprove.SetCells(uaQty, r, platform::FloatToStr(line.FieldByColumnID(jjbQty).AsFloat()));
        GvApprove.SetCells(uaDate, r, date == 0 ? std::string() : platform::DateToStr(date));
        GvApprove.SetCells(uaCode, r, text(jjbSQCode));
        GvApprove.SetCells(uaMaxMoney, r, platform::FloatToStr(line.FieldByColumnID(jjbMaxMoney).AsFloat()));
        GvApprove.SetCells(uaModel, r, text(jjbWPModel));
        GvApprove.SetCells(uaUnit, r, text(jjbUnitName));
        GvApprove.SetCells(uaDept, r, text(jjbDeptName));
        GvApprove.SetCells(uaApplicant, r, text(jjbApplicantName));
        GvApprove.SetCells(uaReason, r, text(jjbReason));
        // Works only while the field holds an opinion; any value but 0 or 1 raises. LoadData
        // therefore has the lines start at 1.
        GvApprove.SetCells(uaOpinion, r, ApproveResultText(line.FieldByColumnID(jjbPipeState).AsInteger()));
        GvApprove.SetCells(uaRemark, r, text(jjbApproveRemark));
    }
    GvApprove.EndUpdate();
    GvApprove.SetDataEvent(this);
}

// Refuses edits in a row with no line behind it, such as the blank row of an empty list.
// AfterDataChange relies on this, as it indexes the list without a check.
void TFrmUrgentApprove::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    if (row - 1 < 0 || row - 1 >= lines_.Count()) {
        accept = false;
        return;
    }
    if (col == uaOpinion) {
        const std::string t = platform::Trim(text);
        if (t != kUrgentBuy && t != kUrgentNoBuy) accept = false;
    }
}

void TFrmUrgentApprove::AfterDataChange(platform::TK8GridView&, int col, int row) {
    auto& line = lines_.ItemAs<TK8CacheItem>(row - 1);
    const std::string& text = GvApprove.Cells(col, row);
    if (col == uaOpinion)
        line.FieldByColumnID(jjbPipeState).SetAsInteger(ApproveResultValue(platform::Trim(text)));
    else if (col == uaRemark)
        line.FieldByColumnID(jjbApproveRemark).SetAsString(text);
}

void TFrmUrgentApprove::SaveApprove(bool all) {
    TK8CacheItem* current = CurrentLine();
    if (!all && !current) return;
    if (EdtApproveMan.IsUsable()) EdtApproveMan.SetFocus();
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TUrgentApproveJob>(purchase_jobs::jm_ua_SaveApprove);
    CopyApprovalLines(platform::TableLabelByID(tbl_JXC_JJSQDB), job, lines_, current, all);
    // Every state is worked out before anything is sent.
    for (int i = 0; i < job.Count(); ++i) {
        auto& line = job.ItemAs<TK8CacheItem>(i);
        // The field changes meaning in the outgoing line: at level 2 opinion 1 leaves as 3 and
        // opinion 0 as -1.
        line.FieldByColumnID(jjbPipeState).SetAsInteger(UrgentApprovedState(line.FieldByColumnID(jjbPipeState).AsInteger(), level_));
        line.FieldByColumnID(jjbApproveDate).SetAsFloat(DpeApproveDate.Date());
        line.FieldByColumnID(jjbApprover).SetAsString(EdtApproveMan.Text());
    }
    request.Execute();
    // Reached only once Execute has returned; an exception there leaves the lines and their
    // opinions on screen for another try. The index uses the same row - 1 mapping as CurrentLine.
    DropApprovalLines(lines_, all, GvApprove.Row() - 1);
    ShowLines();
}

void TFrmUrgentApprove::Budget() {
    TK8CacheItem* line = CurrentLine();
    if (!line) return;
    TBudgetRecord r;
    // One item, keyed by the department and goods of the current line; baQuery is the action
    // passed.
    r.Items = {{line->FieldByColumnID(jjbDept).AsInteger(), line->FieldByColumnID(jjbWP).AsInteger(), 0}};
    r.Action = baQuery;
    r.UIUtil = this;
    BudgetProcessForCG(r);
}

}  // namespace purchase_client
