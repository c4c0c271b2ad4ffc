/*
 * Lets an approver work through purchase plan lines: each line gets an approved quantity, an
 * opinion and a remark, and the purchase service stores the result. LoadApproveData fills lines_,
 * in which the detail lines of a goods group stand directly before their summary row. ShowLines
 * and ShowLine paint that list, grid row r showing line r - 1, and the two data change events
 * carry edits back into it. With a workflow actor an opinion is an action ID in jhbMark; without
 * one it is a pipe state in jhbPipeState, chosen by level_. CreateNotify settles that mode and has
 * to run before CustomizeFrame, which does the first load.
 */
#include "K8JXC_Frame_SGPlan_Approve.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "K8JXC_Job_CGPlanProcess.h"
#include "K8JXC_Util_BudgetFA.h"
#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_XJCommon.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/optstore.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_tables;
using platform::TK8CacheItem;
using purchase_jobs::TCGPlanApproveJob;
using trade_common_client::TBillApproveParamRec;

K8_REGISTER_FRAMES(TFrmCGPlanApprove);

namespace {

constexpr const char* kPAConfirmQuestion = "您确认数据准确无误，要确认保存吗？";
// Matched against an action's caption, not its ID, so a workflow node that words this action
// differently does not keep the stored choice on loading.
constexpr const char* kPAHeld = "滞留";
constexpr int kPAFilterFrame = 0x12020051;
constexpr int16_t kPAGroupColumn = jhbWP;

int32_t PAInt(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsInteger(); }
double PAFloat(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsFloat(); }
std::string PAText(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsString(); }
// A jhaGroup above 0 marks a summary row; 0 and below is a detail line. Only detail lines are sent
// when saving.
bool IsSummary(TK8CacheItem& row) { return PAInt(row, jhaGroup) > 0; }

// A quantity typed into the grid: thousands separators dropped; a text
// that is no number reads as nothing.
std::optional<double> PANumber(const std::string& text) {
    // The whole text has to be consumed: "1,250.5" becomes 1250.5, while "12x" stops at the x and
    // gives nothing. The isfinite test also drops "nan" and values too large for a double, such as
    // "1e999".
    std::string t = platform::Trim(text);
    std::erase(t, ',');
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Date 0 stands for no date and gives an empty cell.
std::string PADate(double date) { return date == 0 ? std::string() : platform::DateToStr(date); }

}  // namespace

// The third value is the pipe state an opinion writes, and it differs by level: "滞留" is 4 on level
// 1 but 5 on level 2. These are the states LoadApproveData asks for, so a held line stays with its
// level. "通过" on level 1 gives 5, which level 2 loads, and "上级重审" on level 2 gives 4, back to
// level 1. An unknown level gets an empty list. The references stay valid because the lists are
// static.
const std::vector<TBillApproveParamRec>& PlanApproveOpinions(int level) {
    static const std::vector<TBillApproveParamRec> kLevel1 = {
        {1, "不再购买", -1, true}, {1, "重新分配", 0, true}, {1, "重新选择", 2, true},
        {1, "滞留", 4, true},      {1, "通过", 5, true}};
    static const std::vector<TBillApproveParamRec> kLevel2 = {
        {2, "不再购买", -1, true}, {2, "重新分配", 0, true}, {2, "重新选择", 2, true},
        {2, "上级重审", 4, true},  {2, "滞留", 5, true},     {2, "通过", 6, true}};
    static const std::vector<TBillApproveParamRec> kNone;
    return level == 1 ? kLevel1 : level == 2 ? kLevel2 : kNone;
}

TFrmCGPlanApprove::TFrmCGPlanApprove() {
    EdtApproveMan.ReadOnly = true;
    EdtLowest.ReadOnly = EdtHighest.ReadOnly = EdtAverage.ReadOnly = true;
    // Both single-line save actions share Ctrl+S. This works because UpdateActions shows at most
    // one of them at a time.
    ActApprove1S.SetShortCut("Ctrl+S");
    ActApprove2S.SetShortCut("Ctrl+S");
    ActBudget.SetShortCut("F9");
    ActPrint.SetShortCut("Ctrl+P");
    ActShowPrint.SetShortCut("Ctrl+V");
    ActClose.SetShortCut("Ctrl+Q");
    for (auto* a : {&ActApprove1S, &ActApprove2S})
        a->OnExecute = [this](platform::TComponent&) { SaveApproveData(false); };
    for (auto* a : {&ActApprove1M, &ActApprove2M})
        a->OnExecute = [this](platform::TComponent&) { SaveApproveData(true); };
    ActBudget.OnExecute = [this](platform::TComponent&) { BudgetOrStock(); };
    ActExchange.OnExecute = [this](platform::TComponent&) { ExchangeDetails(); };
    ActPrint.OnExecute = [this](platform::TComponent&) { Print(); };
    // Brings back the print action that UpdateActions hides; it stays visible until UpdateActions
    // runs again.
    ActShowPrint.OnExecute = [this](platform::TComponent&) { ActPrint.SetVisible(true); };
    ActRefresh.OnExecute = [this](platform::TComponent&) { LoadApproveData(); };
    Act_Filter.OnExecute = [this](platform::TComponent&) { OpenFilter(); };
    ActClose.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    btnShowHistory.OnClick = [this](platform::TComponent&) { HistoryPanel.SetVisible(btnShowHistory.Checked()); };
    btnQry.OnClick = [this](platform::TComponent&) { QueryHistory(); };
    // An empty list still has one blank row, the only one that may then be selected. Moving
    // between columns of the same line returns early, so the supplier history is fetched only when
    // the line changes.
    GvApprove.OnSelectCell = [this](platform::TK8GridView&, int, int row, bool& canSelect) {
        if (row < 1 || row > lines_.Count()) {
            canSelect = lines_.IsEmpty() && row == 1;
            return;
        }
        if (row - 1 == current_) return;
        current_ = row - 1;
        RefreshHistoryConditions();
    };
    GvApprove.OnDblClick = [this](platform::TComponent&) { DblClick(); };
}

// The grid holds a pointer to this frame as its event receiver, so it is detached here too, in
// case FinalFrame has not run.
TFrmCGPlanApprove::~TFrmCGPlanApprove() { GvApprove.SetDataEvent(nullptr); }

void TFrmCGPlanApprove::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption(TitleLabel.Caption());
}

// The code is the approval level. A track parameter additionally starts the workflow; a null or
// different object leaves the frame in level mode.
void TFrmCGPlanApprove::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    level_ = code;
    if (auto* parameter = dynamic_cast<platform::workflow::TTrackParameter*>(object)) StartWorkflow(*parameter);
}

// Without an actor the frame stays in level mode. With one, LoadApproveData sends the node ID kept
// here together with the analyzer's query string.
void TFrmCGPlanApprove::StartWorkflow(const platform::workflow::TTrackParameter& parameter) {
    actor_ = StartApproveWork(GetK8Context(), parameter, analyzer_);
    if (actor_) nodeID_ = actor_->GetWorkNode().ID;
}

void TFrmCGPlanApprove::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    // Has to exist before LoadApproveData below, which reads it without a null check. OpenFilter
    // later edits this same object.
    filter_ = std::make_unique<TJXCCGDDApproveCondiAtom>();
    const double login = context.GetCurrLoginDate();
    DpeApproveDate.SetDate(login);
    EdtApproveMan.SetText(context.GetCurrUser());
    // One title for each column from 1 to paColCount - 1, in the order of the column constants. A
    // new column needs its title here, or the loop below reads past the end of the array.
    const char* titles[] = {"物品代码", "物品名称", "规格型号", "计量单位", "申购数量", "批准数量",
                            "最近采购价格", "单 价", "金 额", "供应商", "采购员", "申购部门",
                            "申购库房", "申购单号", "申购日期", "申购原因", "审批意见", "审批备注"};
    GvApprove.SetColCount(paColCount);
    GvApprove.SetRowCount(2);
    GvApprove.SetFixedRows(1);
    GvApprove.SetFixedCols(1);
    GvApprove.FrozenCol = 3;
    GvApprove.Options |= platform::goEditing;
    for (int c = 1; c < paColCount; ++c) {
        GvApprove.Columns(c).Caption = titles[c - 1];
        GvApprove.Columns(c).ReadOnly = c != paApprvQty && c != paOpinion && c != paRemark;
        GvApprove.SetCells(c, 0, titles[c - 1]);
    }
    UpdateActions();
    GvApprove.SetDataEvent(this);
    LoadApproveData();
    HistoryPanel.SetVisible(false);
    // The history range starts on the first of the login month: a login on the 17th searches from
    // the 1st to the 17th.
    dtpFrom.SetDate(platform::EncodeDate(platform::YearOf(login), platform::MonthOf(login), 1));
    dtpTo.SetDate(login);
    const char* historyTitles[] = {"", "采购日期", "物品价格", "采购数量", "供应商"};
    gvHistory.SetColCount(5);
    gvHistory.SetRowCount(2);
    gvHistory.SetFixedRows(1);
    for (int c = 0; c < 5; ++c) gvHistory.SetCells(c, 0, historyTitles[c]);
    gvHistory.Columns(0).Visible = false;
    if (!lines_.IsEmpty()) GvApprove.FocusCell(paApprvQty, 1);
    // Done after columns, titles and widths are set up, so that the stored layout is applied on
    // top of the defaults. FinalFrame saves under the same key.
    platform::GridInfoStorage(LayoutKey(), context.GetAppOptInfoProvider()).LoadFromStore(GvApprove);
}

// The layout is saved first, while the grid is still intact, and skipped when no UI context is
// left. The data event is detached before the lines go, so no grid event can look up a line that
// is gone. LoadApproveData must not run afterwards, as filter_ is null.
void TFrmCGPlanApprove::FinalFrame() {
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage(LayoutKey(), context->GetAppOptInfoProvider()).SaveToStore(GvApprove);
    GvApprove.SetDataEvent(nullptr);
    lines_.Clear();
    analyzer_.reset();
    filter_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

// Lines still in the list count as pending, because a save in level mode removes the ones it has
// sent. The question is skipped if the base class already refuses to close.
void TFrmCGPlanApprove::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    if (canClose && !lines_.IsEmpty()) canClose = platform::K8MsgAsk("还有订单待处理，您确定要退出吗?");
}

// A workflow uses the level 1 pair of buttons whatever level_ says; the level 2 pair appears only
// without an actor.
void TFrmCGPlanApprove::UpdateActions() {
    const bool workflow = actor_ != nullptr;
    ActApprove1S.SetVisible(workflow || level_ == 1);
    ActApprove1M.SetVisible(workflow || level_ == 1);
    ActApprove2S.SetVisible(!workflow && level_ == 2);
    ActApprove2M.SetVisible(!workflow && level_ == 2);
    ActPrint.SetVisible(false);
}

// Changing the level reloads the list, so quantities, opinions and remarks not yet saved are
// dropped. While a workflow actor is set, neither the buttons nor the request depend on level_.
void TFrmCGPlanApprove::Action1Execute() {
    level_ = 1;
    UpdateActions();
    LoadApproveData();
}

void TFrmCGPlanApprove::Action2Execute() {
    level_ = 2;
    UpdateActions();
    LoadApproveData();
}

// Goes by the grid's focused row. The header row, and the blank row of an empty list, give null,
// so callers have to test the result.
TK8CacheItem* TFrmCGPlanApprove::CurrentLine() {
    const int index = GvApprove.Row() - 1;
    return index >= 0 && index < lines_.Count() ? &lines_.ItemAs<TK8CacheItem>(index) : nullptr;
}

int32_t TFrmCGPlanApprove::GetDisplayWpID() {
    TK8CacheItem* line = CurrentLine();
    return line ? PAInt(*line, jhbWP) : 0;
}

void TFrmCGPlanApprove::LoadApproveData() {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_LoadApproveData);
    job.Data.WPCategoryID = filter_->WPLB.RwID;
    job.Data.WPCategoryCode = filter_->WPLB.Code;
    job.Data.GroupColumnID = kPAGroupColumn;
    job.Data.WPType = 0;
    job.Data.DeptID = filter_->Dept.RwID;
    job.Data.StoreID = filter_->Store.RwID;
    job.Data.CGYID = filter_->Buyer.RwID;
    if (actor_) {
        job.Data.PipeState = 4;
        job.Data.WorkNode = nodeID_;
        job.Data.Param30 = 0;
        job.Data.QueryText = analyzer_->QueryStr();
    } else {
        job.Data.PipeState = level_ == 1 ? 4 : level_ == 2 ? 5 : -1;
    }
    // The old lines are cleared only after this call returns; an error thrown from it leaves the
    // list on screen as it was.
    request.Execute();
    lines_.Clear();
    // Makes the next selected row count as a change, even if it has the same number as before, so
    // its history conditions are fetched anew.
    current_ = -1;
    while (!job.IsEmpty()) lines_.Add(job.Extract(0));
    // The test for an empty action list protects Items[0] below. A node without actions leaves the
    // stored marks as they are.
    if (actor_ && !actor_->EnumActions().Items.empty()) {
        // A line keeps its stored action only when that is the node's
        // "滞留"; every other line starts at the node's first action.
        const auto& actions = actor_->EnumActions();
        for (int i = 0; i < lines_.Count(); ++i) {
            auto& line = lines_.ItemAs<TK8CacheItem>(i);
            const auto* stored = actions.FindByID(PAInt(line, jhbMark));
            if (!(stored && stored->Caption == kPAHeld)) line.FieldByColumnID(jhbMark).SetAsInteger(actions.Items[0].ID);
        }
    }
    firstGoods_ = lines_.IsEmpty() ? 0 : PAInt(lines_.ItemAs<TK8CacheItem>(0), jhbWP);
    // Rebuilt on each load because the captions depend on the mode and the level, and the level
    // can change while the frame is open.
    OpinionList.ClearItems();
    for (const std::string& caption : OpinionCaptions()) OpinionList.AddItem(caption);
    ShowLines();
}

std::vector<std::string> TFrmCGPlanApprove::OpinionCaptions() const {
    std::vector<std::string> captions;
    if (actor_) {
        for (const auto& a : actor_->EnumActions().Items) captions.push_back(a.Caption);
    } else {
        for (const auto& o : PlanApproveOpinions(level_))
            if (o.Enabled) captions.push_back(o.Caption);
    }
    return captions;
}

// Blank when the value is not among the current choices. A line loaded at level 1 with state 4
// reads "滞留"; at level 2 the same text belongs to state 5.
std::string TFrmCGPlanApprove::OpinionText(TK8CacheItem& line) const {
    if (actor_) {
        const auto* action = actor_->EnumActions().FindByID(PAInt(line, jhbMark));
        return action ? action->Caption : "";
    }
    const int32_t state = PAInt(line, jhbPipeState);
    for (const auto& o : PlanApproveOpinions(level_))
        if (o.PipeState == state) return o.Caption;
    return "";
}

// The data event is detached while cells are written, or each SetCells could come back as a user
// edit. The previous receiver is put back rather than this frame, because ShowLines calls here
// with the event already detached and needs it to stay so.
void TFrmCGPlanApprove::ShowLine(int index) {
    auto& line = lines_.ItemAs<TK8CacheItem>(index);
    const int r = index + 1;
    const bool summary = IsSummary(line);
    auto* keep = GvApprove.DataEvent();
    GvApprove.SetDataEvent(nullptr);
    // Summary rows show only the cells passed with true: goods name, requested quantity, money and
    // opinion. The others are blanked, which also removes text left by a detail line shown there
    // earlier.
    auto cell = [&](int col, const std::string& text, bool onSummary = false) {
        GvApprove.SetCells(col, r, summary && !onSummary ? std::string() : text);
    };
    cell(paWPCode, PAText(line, jhbWPCode));
    cell(paWPName, PAText(line, jhbWPName), true);
    cell(paModel, PAText(line, jhbWPModel));
    cell(paUnit, PAText(line, jhbUnitName));
    cell(paSQQty, platform::FloatToStr(PAFloat(line, jhbRealQty)), true);
    cell(paApprvQty, platform::FloatToStr(PAFloat(line, jhaApprvQty)));
    cell(paLastPrice, platform::FloatToStr(PAFloat(line, jhaLastPrice)));
    cell(paPrice, platform::FloatToStr(PAFloat(line, jhbPrice)));
    cell(paMoney, platform::FloatToStr(PAFloat(line, jhbMoney)), true);
    cell(paGYS, PAText(line, jhbGYSName));
    cell(paBuyer, PAText(line, jhbBuyerName));
    cell(paSQDept, PAText(line, jhbDeptName));
    cell(paSQStore, PAText(line, jhbStoreName));
    cell(paSQCode, PAText(line, 0x5F));
    cell(paSQDate, PADate(PAFloat(line, 0x60)));
    cell(paSQReason, PAText(line, jhbSQRemark));
    cell(paOpinion, OpinionText(line), true);
    cell(paRemark, PAText(line, jhbApproveRemark));
    platform::TGridCellProp prop;
    prop.Color = platform::TColor(summary ? 0xC0C0C0 : 0xFFFFFF);
    for (int c = 1; c < paColCount; ++c) {
        // The opinion cell stays editable on a summary row, since an opinion entered there is
        // applied to the whole group.
        prop.ReadOnly = summary && (c == paApprvQty || c == paSQQty || c == paRemark);
        GvApprove.SetCellProp(c, r, prop);
    }
    // Summary rows stay visible, so a collapsed group can be opened again by double click.
    GvApprove.SetRowVisible(r, summary || PAInt(line, jhaVisible) != 0);
    GvApprove.SetDataEvent(keep);
}

void TFrmCGPlanApprove::ShowLines() {
    auto* keep = GvApprove.DataEvent();
    GvApprove.SetDataEvent(nullptr);
    // One header row plus the lines, but at least 2 rows: 5 lines give 6 rows, and an empty list
    // keeps one blank row.
    GvApprove.SetRowCount(std::max(lines_.Count() + 1, 2));
    OpinionList.ClearRanges();
    OpinionList.AddRange({paOpinion, 1, paOpinion, GvApprove.RowCount() - 1});
    for (int c = 1; c < paColCount; ++c) GvApprove.SetCells(c, 1, "");
    // Row 1 may have been hidden by a collapsed detail line; an empty list would otherwise show no
    // row at all.
    GvApprove.SetRowVisible(1, true);
    for (int i = 0; i < lines_.Count(); ++i) ShowLine(i);
    GvApprove.SetDataEvent(keep);
}

// Walks back to the row after the previous summary. With lines D D S D D S, index 5 gives 3 and
// index 2 gives 0. A summary without lines gives its own index, so loops from here up to the index
// do nothing.
int TFrmCGPlanApprove::GroupStart(int index) {
    int first = index;
    while (first > 0 && !IsSummary(lines_.ItemAs<TK8CacheItem>(first - 1))) --first;
    return first;
}

void TFrmCGPlanApprove::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    if (row < 1 || row > lines_.Count()) {
        accept = false;
        return;
    }
    auto& line = lines_.ItemAs<TK8CacheItem>(row - 1);
    if (col == paApprvQty) {
        if (IsSummary(line)) {
            accept = false;
            return;
        }
        // A decimal quantity; a text that is no number counts as 0.
        const double qty = PANumber(text).value_or(0);
        // The requested quantity is the upper limit: with 100 requested, 100 passes and 100.5 is
        // refused.
        const double max = PAFloat(line, jhbRealQty);
        if (qty > max) platform::RaiseMsgToUI(platform::Format("您所批准的数量不能大于%f", {max}));
        // The limit itself is refused as well, so 0, negative values and text that is no number
        // all end here.
        if (qty <= 0.0001) platform::RaiseMsgToUI("您所批准的数量不能小于0");
        // The cell receives the parsed number written out again, and AfterDataChange reads the
        // quantity from that text.
        text = platform::FloatToStr(qty);
    } else if (col == paOpinion) {
        // The opinion list offers only its captions.
        const auto captions = OpinionCaptions();
        accept = std::find(captions.begin(), captions.end(), platform::Trim(text)) != captions.end();
    } else if (col == paRemark) {
        accept = !IsSummary(line);
    } else {
        accept = false;
    }
}

void TFrmCGPlanApprove::AfterDataChange(platform::TK8GridView&, int col, int row) {
    const int index = row - 1;
    auto& line = lines_.ItemAs<TK8CacheItem>(index);
    const std::string text = platform::Trim(GvApprove.Cells(col, row));
    if (col == paApprvQty) {
        const double qty = PANumber(text).value_or(0);
        line.FieldByColumnID(jhaApprvQty).SetAsFloat(qty);
        // The amount follows the approved quantity: 8 at a price of 12.5 gives 100. ShowLine then
        // repaints the money cell.
        line.FieldByColumnID(jhbMoney).SetAsFloat(qty * PAFloat(line, jhbPrice));
        ShowLine(index);
        return;
    }
    if (col == paRemark) {
        line.FieldByColumnID(jhbApproveRemark).SetAsString(text);
        return;
    }
    if (col != paOpinion) return;
    // The caption's pipe state (level mode) or action (workflow mode); -1 when none matches.
    int16_t column = jhbPipeState;
    int32_t value = -1;
    if (actor_) {
        column = jhbMark;
        if (const auto* action = actor_->EnumActions().FindByCaption(text)) value = action->ID;
    } else {
        for (const auto& o : PlanApproveOpinions(level_))
            if (o.Caption == text) value = o.PipeState;
    }
    if (PAInt(line, column) != value) line.FieldByColumnID(column).SetAsInteger(value);
    if (IsSummary(line)) {
        // A summary row's opinion reaches the lines of its own goods group.
        for (int i = GroupStart(index); i < index; ++i)
            lines_.ItemAs<TK8CacheItem>(i).FieldByColumnID(column).SetAsInteger(value);
        // Several rows may have changed, so the whole list is repainted instead of one line.
        ShowLines();
    } else {
        ShowLine(index);
    }
}

// Saves the whole list or only the focused row; a focused summary row stands for its group, so in
// D D S D D S index 5 saves 3 to 5. The confirmation question is asked only at level 2 without a
// workflow.
void TFrmCGPlanApprove::SaveApproveData(bool allLines) {
    if (!actor_ && level_ == 2 && !platform::K8MsgAsk(kPAConfirmQuestion)) return;
    const int index = GvApprove.Row() - 1;
    int first = 0, last = lines_.Count() - 1;
    if (!allLines) {
        if (index < 0 || index >= lines_.Count()) return;
        first = last = index;
        if (IsSummary(lines_.ItemAs<TK8CacheItem>(index))) first = GroupStart(index);
    }
    // An empty list gives last = -1 and ends here, before any request is built.
    if (last < first) return;
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_SaveApprovedRec);
    const auto& label = platform::TableLabelByID(tbl_JXC_CGJHDB);
    const double date = DpeApproveDate.Date();
    const std::string approver = EdtApproveMan.Text();
    std::vector<TK8CacheItem*> moved;
    for (int i = first; i <= last; ++i) {
        auto& line = lines_.ItemAs<TK8CacheItem>(i);
        if (IsSummary(line)) continue;
        // The screen's lines change only once the service has taken them.
        auto& copy = label.CreateEmptyCacheItem(job);
        copy.Assign(line);
        const double qty = PAFloat(line, jhaApprvQty);
        // The copy carries the approved quantity in place of the requested one: 10 requested and 8
        // approved at price 5 sends 8 and 40. The line on screen keeps its 10, which is still the
        // limit for edits if the save fails.
        copy.FieldByColumnID(jhbRealQty).SetAsFloat(qty);
        copy.FieldByColumnID(jhbMoney).SetAsFloat(qty * PAFloat(line, jhbPrice));
        // Each level stamps its own date and approver columns; in workflow mode neither pair is
        // written here.
        if (!actor_ && level_ == 1) {
            copy.FieldByColumnID(jhaLv1Date).SetAsFloat(date);
            copy.FieldByColumnID(jhaLv1Man).SetAsString(approver);
        } else if (!actor_ && level_ == 2) {
            copy.FieldByColumnID(jhaLv2Date).SetAsFloat(date);
            copy.FieldByColumnID(jhaLv2Man).SetAsString(approver);
        }
        moved.push_back(&line);
    }
    request.Execute();
    if (actor_) {
        // The workflow advances only after the service call has returned. The pointers in moved
        // refer to lines_, so this loop has to finish before LoadApproveData clears the list.
        for (TK8CacheItem* line : moved) actor_->Scheduling(PAInt(*line, 1), PAInt(*line, jhbMark), *line);
        LoadApproveData();
        return;
    }
    // Deleting from the end keeps the remaining indexes valid. The sweep below runs backwards for
    // the same reason and drops a summary that is first in the list or directly follows another
    // summary.
    for (int i = last; i >= first; --i) lines_.Delete(i);
    // A summary row whose lines are all gone goes too.
    for (int i = lines_.Count() - 1; i >= 0; --i)
        if (IsSummary(lines_.ItemAs<TK8CacheItem>(i)) && (i == 0 || IsSummary(lines_.ItemAs<TK8CacheItem>(i - 1))))
            lines_.Delete(i);
    // The old index may now belong to another line, so the next selection has to count as a
    // change.
    current_ = -1;
    ShowLines();
    // The row number is kept: after saving a single line, the focus falls on the row that moved up
    // into its place. Past the end of the list no cell is focused.
    if (index >= 0 && index < lines_.Count()) GvApprove.FocusCell(std::max(GvApprove.Col(), 1), index + 1);
}

void TFrmCGPlanApprove::BudgetOrStock() {
    TK8CacheItem* line = CurrentLine();
    if (!line) return;
    if (IsSummary(*line)) platform::RaiseMsgToUI("只有明细数据记录可以查看相关预算或库存余额!");
    const int32_t goods = PAInt(*line, jhbWP);
    // Kind 0 queries the budget of the requesting department for these goods, kind 1 shows the
    // stock of the requesting store; other kinds do nothing.
    switch (PAInt(*line, jhaSQKind)) {
    case 0: {
        TBudgetRecord r;
        r.Items = {{PAInt(*line, jhbDept), goods, 0}};
        r.Action = baQuery;
        r.UIUtil = this;
        BudgetProcessForCG(r);
        break;
    }
    case 1: ShowStockYE({goods, &platform::GetFrameMgr(), this, PAInt(*line, jhbStore)}); break;
    default: break;
    }
}

// Sets every detail line to the same state instead of flipping each one, so groups opened or
// closed singly by double click fall into step again.
void TFrmCGPlanApprove::ExchangeDetails() {
    detailsShown_ = !detailsShown_;
    for (int i = 0; i < lines_.Count(); ++i) {
        auto& line = lines_.ItemAs<TK8CacheItem>(i);
        if (!IsSummary(line)) line.FieldByColumnID(jhaVisible).SetAsInteger(detailsShown_ ? 1 : 0);
    }
    ShowLines();
}

void TFrmCGPlanApprove::DblClick() {
    TK8CacheItem* line = CurrentLine();
    const int col = GvApprove.Col();
    // The three editable columns are left out, so a double click there neither opens the viewer
    // nor folds the group.
    if (!line || col == paOpinion || col == paApprvQty || col == paRemark) return;
    if (!IsSummary(*line)) {
        platform::GetFrameMgr().ShowModalFrame(this, cls_XJViewer, nullptr, actor_ ? 1 : 0);
        return;
    }
    // A summary row shows or hides the lines of its group.
    const int index = GvApprove.Row() - 1;
    for (int i = GroupStart(index); i < index; ++i) {
        auto& d = lines_.ItemAs<TK8CacheItem>(i);
        d.FieldByColumnID(jhaVisible).SetAsInteger(PAInt(d, jhaVisible) ? 0 : 1);
    }
    ShowLines();
}

// Works from current_, which the selection handler has just set; the grid's own row may still be
// the old one while the selection is being decided. Only the suppliers are loaded here, the prices
// follow with QueryHistory.
void TFrmCGPlanApprove::RefreshHistoryConditions() {
    TK8CacheItem* line = current_ >= 0 && current_ < lines_.Count() ? &lines_.ItemAs<TK8CacheItem>(current_) : nullptr;
    if (!line) return;
    leWPName.SetText(PAText(*line, jhbWPName));
    TWPHistoryPanel panel{lcbGYSName, EdtLowest, EdtHighest, EdtAverage, gvHistory};
    LoadWPHistorySuppliers(PAText(*line, jhbWPCode), panel);
}

// Does nothing until a line has been selected, since the goods name is filled in by
// RefreshHistoryConditions.
void TFrmCGPlanApprove::QueryHistory() {
    TK8CacheItem* line = CurrentLine();
    if (!line || leWPName.Text().empty()) return;
    TWPHistoryPanel panel{lcbGYSName, EdtLowest, EdtHighest, EdtAverage, gvHistory};
    QueryWPHistory(PAText(*line, jhbWPCode), dtpFrom.Date(), dtpTo.Date(), panel);
}

// Any modal result other than 1 leaves the list, and the edits made in it, untouched.
void TFrmCGPlanApprove::OpenFilter() {
    if (platform::GetFrameMgr().ShowModalFrame(this, kPAFilterFrame, filter_.get(), 0) != 1) return;
    LoadApproveData();
    if (!lines_.IsEmpty()) GvApprove.FocusCell(paApprvQty, 1);
}

void TFrmCGPlanApprove::Print() {
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(K8ClassID);
    auto& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    // The grid is one row longer only while its data is copied. The matching call below has to
    // stay paired with this one, or a row without a line behind it remains on screen.
    GvApprove.SetRowCount(GvApprove.RowCount() + 1);
    trade_common_client::MakePrintGridData(GvApprove, printer.GridData(), true, &info);
    GvApprove.SetRowCount(GvApprove.RowCount() - 1);
    printer.AddAppendString(TitleLabel.Caption(), 1, 16, true);
    printer.AddAppendString("审批日期:" + platform::DateToStr(DpeApproveDate.Date()), 3);
    printer.AddAppendString(LblMan.Caption() + "__________", 5);
    printer.QPrint();
}

}  // namespace purchase_client
