/*
 * Lets an approver decide on quoted goods prices line by line and sends the decisions to the
 * purchasing service. Lines come from a workflow node when the frame is opened with a track
 * parameter, otherwise from approval level 1 or 2, given by the opening code. Making a line
 * current loads its suppliers' quotes; grid edits are checked in BeforeDataChange, written to the
 * cached rows in AfterDataChange and sent by SaveData. The shared state must stay in step:
 * suppliers_ belongs to the line at current_, and grid row n shows item n - 1.
 */
#include "K8JXC_Frame_XJApprove.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "K8JXC_Job_XJProcess.h"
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
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_inquiry;
using platform::TK8CacheItem;
using purchase_jobs::TXJBillApproveJob;

K8_REGISTER_FRAMES(TFrmXJBillApprove);

namespace {

constexpr const char* kXAConfirmQuestion = "您确认数据准确无误，要确认保存吗？";
constexpr const char* kXAOptionSql =
    "select IntValue from JC_SysOptInfo where StdCode='GYSAndPriceIdentical' and InfoType=273 and State=1 and "
    "UserID='00000000-0000-0000-0000-000000000000' ";

int32_t XAInt(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsInteger(); }
double XAFloat(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsFloat(); }
std::string XAText(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsString(); }

// A number typed into a grid cell: thousands separators dropped, a text that is no number reads as 0.
double XANumber(const std::string& text) {
    std::string t = platform::Trim(text);
    t.erase(std::remove(t.begin(), t.end(), ','), t.end());
    try {
        // std::stod stops at the first character it cannot read, so "12kg" would pass as 12;
        // comparing used with the length turns it into 0. "1,250.5" reads as 1250.5, its comma
        // being gone already.
        size_t used = 0;
        const double v = std::stod(t, &used);
        return used == t.size() ? v : 0;
    } catch (...) {
        // An empty text or a number too large for a double makes std::stod throw, and both end
        // here as 0.
        return 0;
    }
}

}  // namespace

// Turns the opinion on a line into the result stored for the level: opinion 1 gives 0 at level 1
// and 1 at level 2, any other opinion gives -1 at both. SaveData tells refusals by the negative
// sign, so 0 has to count as approved. A level other than 1 or 2 throws.
int32_t XJLevelResult(int level, int32_t opinion) {
    if (level == 1) return opinion == 1 ? 0 : -1;
    if (level == 2) return opinion == 1 ? 1 : -1;
    throw platform::EQELException("SetItemAppLv not supported");
}

TFrmXJBillApprove::TFrmXJBillApprove() {
    ActConfirm.SetShortCut("Ctrl+S");
    ActConfirm.OnExecute = [this](platform::TComponent&) { Confirm(); };
    ActAllConfirm.OnExecute = [this](platform::TComponent&) { AllConfirm(); };
    ActRefresh.OnExecute = [this](platform::TComponent&) { LoadLines(); };
    ActGroupByCGY.OnExecute = [this](platform::TComponent&) { LoadLines(); };
    ActPreview.OnExecute = [this](platform::TComponent&) { Print(true); };
    ActPrint.OnExecute = [this](platform::TComponent&) { Print(false); };
    ActClose.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    Action1.OnExecute = [this](platform::TComponent&) { level_ = 1; };
    Action2.OnExecute = [this](platform::TComponent&) { level_ = 2; };
    for (auto* a : {&ActConfirm, &ActAllConfirm}) a->OnUpdate = [this](platform::TComponent&) { UpdateActions(); };
    CbHistory.OnClick = [this](platform::TComponent&) { HistoryPanel.SetVisible(CbHistory.Checked()); };
    BtnQuery.OnClick = [this](platform::TComponent&) { QueryHistory(); };
    // An empty list still shows one blank row, so row 1 stays selectable then; otherwise only rows
    // that hold a line can be entered.
    GvApprove.OnSelectCell = [this](platform::TK8GridView&, int, int row, bool& canSelect) {
        if (row < 1 || row > lines_.Count()) {
            canSelect = lines_.IsEmpty() && row == 1;
            return;
        }
        // Moving between cells of the same row must not load the suppliers again: that would cost
        // a request and discard the participation marks set so far.
        if (row - 1 != current_) MoveToLine(row - 1);
    };
    GvGYSSel.OnDblClick = [this](platform::TComponent&) { ChooseSupplier(); };
    // The list is filled at each drop-down because the actor is not known yet when this
    // constructor runs. In a workflow the choices are the actions of the node, otherwise the two
    // fixed opinions.
    OpinionList.OnDropDown = [this](platform::TGridDropDownListbox& list) {
        list.ClearItems();
        if (!actor_) {
            list.AddItem("通过", int32_t(1));
            list.AddItem("不通过", int32_t(0));
            return;
        }
        for (const auto& action : actor_->EnumActions().Items) list.AddItem(action.Caption, action.ID);
    };
    EdtApproveMan.ReadOnly = true;
    EdtLowest.ReadOnly = EdtHighest.ReadOnly = EdtAverage.ReadOnly = true;
}

// Repeats the detaching done in FinalFrame, so that neither grid can call into a half-destroyed
// frame if FinalFrame has not run.
TFrmXJBillApprove::~TFrmXJBillApprove() {
    GvApprove.SetDataEvent(nullptr);
    GvGYSSel.SetDataEvent(nullptr);
}

void TFrmXJBillApprove::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("审批询价单");
}

void TFrmXJBillApprove::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // The opening code is the approval level; it steers loading and saving only while there is no
    // actor. The actor in turn has to exist by the time CustomizeFrame loads the lines, since
    // LoadLines chooses its source by it.
    level_ = code;
    if (auto* parameter = dynamic_cast<platform::workflow::TTrackParameter*>(object)) StartWorkflow(*parameter);
}

void TFrmXJBillApprove::StartWorkflow(const platform::workflow::TTrackParameter& parameter) {
    actor_ = StartApproveWork(GetK8Context(), parameter, analyzer_);
    // Without an actor the frame carries on by level_.
    if (!actor_) return;
    const auto& node = actor_->GetWorkNode();
    nodeID_ = node.ID;
    // Node mode 1 is sent to the service as 0 and mode 2 as 2; every other mode becomes 1.
    nodeMode_ = node.Mode == 1 ? 0 : node.Mode == 2 ? 2 : 1;
}

// In a workflow the line holds an action ID and the caption is looked up; an ID the node does not
// offer, such as the -1 set when it has no actions, shows as blank. Without a workflow only result
// 1 reads as approved.
std::string TFrmXJBillApprove::OpinionText(TK8CacheItem& line) const {
    if (!actor_) return XAInt(line, xjpApproveResult) == 1 ? "通过" : "不通过";
    const auto* action = actor_->EnumActions().FindByID(XAInt(line, xjpAction));
    return action ? action->Caption : "";
}

void TFrmXJBillApprove::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    const double login = context.GetCurrLoginDate();
    DpeApproveDate.SetDate(login);
    EdtApproveMan.SetText(context.GetCurrUser());
    const char* lineTitles[] = {"物品代码", "物品名称", "规格型号", "计量单位", "供应商", "价格",
                                "失效天数", "失效日期", "审批意见", "审批备注", "询价备注", "采购员"};
    GvApprove.SetColCount(xaColCount);
    GvApprove.SetRowCount(2);
    GvApprove.SetFixedRows(1);
    GvApprove.SetFixedCols(1);
    GvApprove.FrozenCol = 4;
    GvApprove.Options |= platform::goEditing;
    // Column 0 is the fixed one and has no title, hence c - 1. The 12 titles allow for an
    // xaColCount of at most 13; a new column needs a title in the same place.
    for (int c = 1; c < xaColCount; ++c) {
        GvApprove.Columns(c).Caption = lineTitles[c - 1];
        GvApprove.Columns(c).ReadOnly =
            !(c == xaPrice || c == xaDays || c == xaDate || c == xaOpinion || c == xaApproveRemark || c == xaRemark);
        GvApprove.SetCells(c, 0, lineTitles[c - 1]);
    }
    const char* supplierTitles[] = {"供应商", "单价", "是否参选", "询价备注", "采购员"};
    GvGYSSel.SetColCount(xsColCount);
    GvGYSSel.SetRowCount(2);
    GvGYSSel.SetFixedRows(1);
    GvGYSSel.SetFixedCols(1);
    GvGYSSel.Options |= platform::goEditing;
    for (int c = 1; c < xsColCount; ++c) {
        GvGYSSel.Columns(c).Caption = supplierTitles[c - 1];
        GvGYSSel.Columns(c).ReadOnly = c != xsJoin;
        GvGYSSel.SetCells(c, 0, supplierTitles[c - 1]);
    }
    gvHistory.SetColCount(5);
    gvHistory.SetRowCount(2);
    gvHistory.SetFixedRows(1);
    const char* historyTitles[] = {"", "采购日期", "物品价格", "采购数量", "供应商"};
    for (int c = 0; c < 5; ++c) gvHistory.SetCells(c, 0, historyTitles[c]);
    gvHistory.Columns(0).Visible = false;
    HistoryPanel.SetVisible(false);
    dtpFrom.SetDate(platform::EncodeDate(platform::YearOf(login), platform::MonthOf(login), 1));
    dtpTo.SetDate(login);
    auto rs = context.OpenRecordSet(kXAOptionSql);
    // Decides whether choosing a supplier in a workflow also takes over the quoted price. If the
    // option has no row, the price is left alone.
    priceFollows_ = rs && !rs->Eof() && rs->Fields(0).AsInteger() > 0;
    // Attached only after the titles are written, so that setting up the grids does not pass
    // through the edit handlers, which expect loaded rows.
    GvApprove.SetDataEvent(this);
    GvGYSSel.SetDataEvent(this);
    LoadLines();
    // The stored grid settings go in last, over the defaults set above. FinalFrame saves under the
    // same key, so both places must build it alike.
    platform::GridInfoStorage("JXCCG" + TitleLabel.Caption(), context.GetAppOptInfoProvider()).LoadFromStore(GvApprove);
}

void TFrmXJBillApprove::FinalFrame() {
    // The context may be gone when the frame ends; the grid settings are then not saved, but the
    // rest of the clean-up still runs.
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage("JXCCG" + TitleLabel.Caption(), context->GetAppOptInfoProvider()).SaveToStore(GvApprove);
    // The handlers index into lines_ and suppliers_, so they are detached before both are cleared.
    GvApprove.SetDataEvent(nullptr);
    GvGYSSel.SetDataEvent(nullptr);
    lines_.Clear();
    suppliers_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

TK8CacheItem* TFrmXJBillApprove::CurrentLine() {
    return current_ >= 0 && current_ < lines_.Count() ? &lines_.ItemAs<TK8CacheItem>(current_) : nullptr;
}

// Gives null while the grid stands on its title row or on the blank row shown for a line without
// quotes.
TK8CacheItem* TFrmXJBillApprove::CurrentSupplier() {
    const int index = GvGYSSel.Row() - 1;
    return index >= 0 && index < suppliers_.Count() ? &suppliers_.ItemAs<TK8CacheItem>(index) : nullptr;
}

// Confirming all lines also needs quotes on the current line, because suppliers_ holds the quotes
// of that line alone.
void TFrmXJBillApprove::UpdateActions() {
    const bool can = !lines_.IsEmpty() && !suppliers_.IsEmpty();
    ActConfirm.SetEnabled(can);
    ActAllConfirm.SetEnabled(can);
    GvGYSSel.SetEnabled(!lines_.IsEmpty());
}

// Asks the service afresh, so edits not yet saved are lost. With neither an actor nor level 1 or 2
// the list stays empty.
void TFrmXJBillApprove::LoadLines() {
    lines_.Clear();
    suppliers_.Clear();
    current_ = -1;
    if (actor_) {
        auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
        auto& job = request.Add<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadWpDataLv2);
        job.Data.LoginDate = GetK8Context().GetCurrLoginDate();
        job.Data.DecideNode = nodeID_;
        job.Data.NodeMode = nodeMode_;
        job.Data.QueryText = analyzer_->QueryStr();
        job.Data.CGYID = BuyerFilter;
        request.Execute();
        // The rows wait in a vector because they are sorted by goods code before lines_ takes them
        // over.
        std::vector<std::unique_ptr<platform::TQELBase>> rows;
        while (!job.IsEmpty()) rows.push_back(job.Extract(0));
        SortXJRows(rows, xjpWPCode);
        const auto& actions = actor_->EnumActions().Items;
        for (auto& r : rows) {
            // Each line starts with the first action of the node as its opinion; -1 marks a node
            // without actions.
            static_cast<TK8CacheItem&>(*r).FieldByColumnID(xjpAction).SetAsInteger(actions.empty() ? -1 : actions[0].ID);
            lines_.Add(std::move(r));
        }
    } else if (level_ == 1 || level_ == 2) {
        auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
        auto& job = request.Add<TXJBillApproveJob>(level_ == 1 ? purchase_jobs::jm_xjba_LoadWpDataLv1
                                                               : purchase_jobs::jm_xjba_LoadWpDataLv2);
        job.Data.LoginDate = GetK8Context().GetCurrLoginDate();
        job.Data.CGYID = BuyerFilter;
        request.Execute();
        std::vector<std::unique_ptr<platform::TQELBase>> rows;
        while (!job.IsEmpty()) rows.push_back(job.Extract(0));
        SortXJRows(rows, xjpWPCode);
        for (auto& r : rows) {
            // Lines start out as approved, so confirming them unchanged approves them.
            static_cast<TK8CacheItem&>(*r).FieldByColumnID(xjpApproveResult).SetAsInteger(1);
            lines_.Add(std::move(r));
        }
    }
    ShowLines();
    // The lines are drawn first, because MoveToLine may fill in a price and redraw its row.
    if (!lines_.IsEmpty()) MoveToLine(0);
    // MoveToLine has drawn the quotes already; this call matters for an empty list, where quotes
    // of the former line would otherwise stay in the grid.
    ShowSuppliers();
    UpdateActions();
}

void TFrmXJBillApprove::ShowLine(int index) {
    auto& line = lines_.ItemAs<TK8CacheItem>(index);
    const int r = index + 1;
    // The data event is off while the cells are written, otherwise filling a row could count as
    // editing it, and AfterDataChange itself ends in this method. The former handler is put back
    // rather than this frame, because none may have been attached.
    auto* keep = GvApprove.DataEvent();
    GvApprove.SetDataEvent(nullptr);
    GvApprove.SetCells(xaWPCode, r, XAText(line, xjpWPCode));
    GvApprove.SetCells(xaWPName, r, XAText(line, xjpWPName));
    GvApprove.SetCells(xaModel, r, XAText(line, xjpModel));
    GvApprove.SetCells(xaUnit, r, XAText(line, xjpUnitName));
    GvApprove.SetCells(xaGYS, r, XAText(line, xjpDefGHSName));
    GvApprove.SetCells(xaPrice, r, platform::FloatToStr(XAFloat(line, xjpDefPrice)));
    GvApprove.SetCells(xaDays, r, std::to_string(XAInt(line, xjpEffectDays)));
    const double date = XAFloat(line, xjpInvalidDate);
    // A date of 0 means none is set and shows as blank.
    GvApprove.SetCells(xaDate, r, date == 0 ? "" : platform::DateToStr(date));
    GvApprove.SetCells(xaOpinion, r, OpinionText(line));
    GvApprove.SetCells(xaApproveRemark, r, XAText(line, xjpApproveRemark));
    GvApprove.SetCells(xaRemark, r, XAText(line, xjpRemark));
    GvApprove.SetCells(xaBuyer, r, XAText(line, xjpBuyerName));
    GvApprove.SetDataEvent(keep);
}

void TFrmXJBillApprove::ShowLines() {
    auto* keep = GvApprove.DataEvent();
    GvApprove.SetDataEvent(nullptr);
    // One row below the titles is kept even without lines: 5 lines make 6 rows, none makes 2.
    GvApprove.SetRowCount(std::max(lines_.Count() + 1, 2));
    // With no lines, nothing overwrites row 1, so what it showed last is wiped here.
    for (int c = 1; c < xaColCount; ++c) GvApprove.SetCells(c, 1, "");
    GvApprove.SetDataEvent(keep);
    OpinionList.ClearRanges();
    // The opinion list covers just the rows that hold lines; the blank row offers no choices.
    if (!lines_.IsEmpty()) OpinionList.AddRange({xaOpinion, 1, xaOpinion, lines_.Count()});
    for (int i = 0; i < lines_.Count(); ++i) ShowLine(i);
}

void TFrmXJBillApprove::ShowSuppliers() {
    auto* keep = GvGYSSel.DataEvent();
    GvGYSSel.SetDataEvent(nullptr);
    GvGYSSel.SetRowCount(std::max(suppliers_.Count() + 1, 2));
    for (int c = 1; c < xsColCount; ++c) GvGYSSel.SetCells(c, 1, "");
    for (int i = 0; i < suppliers_.Count(); ++i) {
        auto& s = suppliers_.ItemAs<TK8CacheItem>(i);
        GvGYSSel.SetCells(xsGYS, i + 1, XAText(s, xjtGYSName));
        GvGYSSel.SetCells(xsPrice, i + 1, platform::FloatToStr(XAFloat(s, xjtPrice)));
        GvGYSSel.SetCells(xsJoin, i + 1, XAInt(s, xjtJoin) == 1 ? "参选" : "不参选");
        GvGYSSel.SetCells(xsRemark, i + 1, XAText(s, xjtRemark));
        GvGYSSel.SetCells(xsBuyer, i + 1, XAText(s, xjtBuyer));
    }
    GvGYSSel.SetDataEvent(keep);
    UpdateActions();
}

// Makes a line current and brings its quotes and the history panel in step with it. An index out
// of range changes nothing, so the former line stays current.
void TFrmXJBillApprove::MoveToLine(int index) {
    if (index < 0 || index >= lines_.Count()) return;
    current_ = index;
    LoadSuppliers();
    ShowSuppliers();
    TK8CacheItem& line = *CurrentLine();
    // No price yet: the lowest quoted one.
    if (XAFloat(line, xjpDefPrice) == 0 && !suppliers_.IsEmpty()) {
        double lowest = XAFloat(suppliers_.ItemAs<TK8CacheItem>(0), xjtPrice);
        for (int i = 1; i < suppliers_.Count(); ++i)
            lowest = std::min(lowest, XAFloat(suppliers_.ItemAs<TK8CacheItem>(i), xjtPrice));
        // Quotes of 12.5, 11.8 and 13 give 11.8. Only the price is filled in; the default supplier
        // of the line stays, even if the lowest quote is not its own.
        line.FieldByColumnID(xjpDefPrice).SetAsFloat(lowest);
        ShowLine(index);
    }
    RefreshHistoryConditions();
}

void TFrmXJBillApprove::LoadSuppliers() {
    TK8CacheItem* line = CurrentLine();
    suppliers_.Clear();
    if (!line) return;
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadGHSData);
    job.Data.WPID = XAInt(*line, xjpWP);
    job.Data.LoginDate = GetK8Context().GetCurrLoginDate();
    if (actor_) {
        job.Data.DecideNode = nodeID_;
        job.Data.Level = nodeID_;
        job.Data.NodeMode = nodeMode_;
    } else {
        // Level 1 asks with 0 and level 2 with 1, whereas a workflow sends its node ID in the same
        // field.
        job.Data.Level = level_ - 1;
    }
    request.Execute();
    const int32_t def = XAInt(*line, xjpDefGHS);
    // From the last answered row to the first.
    while (!job.IsEmpty()) {
        auto row = job.Extract(job.Count() - 1);
        auto& s = static_cast<TK8CacheItem&>(*row);
        // Only the default supplier of the line starts as taking part; any other has to be marked
        // first before ChooseSupplier accepts it.
        s.FieldByColumnID(xjtJoin).SetAsInteger(XAInt(s, xjtGYS) == def ? 1 : 0);
        suppliers_.Add(std::move(row));
    }
}

void TFrmXJBillApprove::ChooseSupplier() {
    TK8CacheItem* line = CurrentLine();
    TK8CacheItem* s = CurrentSupplier();
    // A supplier that does not take part cannot be chosen, because SaveData refuses such a
    // default. Double-clicks in the participation column do not choose either, as that column is
    // for editing.
    if (!line || !s || GvGYSSel.Col() == xsJoin || XAInt(*s, xjtJoin) == 0) return;
    line->FieldByColumnID(xjpDefGHS).SetAsInteger(XAInt(*s, xjtGYS));
    line->FieldByColumnID(xjpDefGHSCode).SetAsString(XAText(*s, xjtGYSCode));
    line->FieldByColumnID(xjpDefGHSName).SetAsString(XAText(*s, xjtGYSName));
    // Only in a workflow do further values follow the choice: the remark every time, the price
    // when the option read at the start says so. Otherwise the price already on the line is kept.
    if (actor_) {
        if (priceFollows_) line->FieldByColumnID(xjpDefPrice).SetAsFloat(XAFloat(*s, xjtPrice));
        line->FieldByColumnID(xjpRemark).SetAsString(XAText(*s, xjtRemark));
    }
    ShowLine(current_);
}

// Refuses an edit before it reaches the cached row, either through accept or with a message raised
// to the user. AfterDataChange relies on this and reads the same text without testing it again, so
// a rule loosened here must be matched there.
void TFrmXJBillApprove::BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text,
                                         bool& accept) {
    auto& context = GetK8Context();
    const double login = context.GetCurrLoginDate();
    if (&sender == &GvGYSSel) {
        if (row < 1 || row > suppliers_.Count() || col != xsJoin) {
            accept = false;
            return;
        }
        auto& s = suppliers_.ItemAs<TK8CacheItem>(row - 1);
        const std::string t = platform::Trim(text);
        if (t == "参选") return;
        if (t != "不参选") {
            accept = false;
            return;
        }
        TK8CacheItem* line = CurrentLine();
        // The default supplier cannot be taken out of the selection; another one has to be made
        // the default first.
        if (line && XAInt(s, xjtGYS) == XAInt(*line, xjpDefGHS)) {
            platform::K8MsgHint("本供应商被选为默认供应商，您可以把默认供应商改为其他供应商，重试一下。");
            accept = false;
        }
        return;
    }
    if (row < 1 || row > lines_.Count()) {
        accept = false;
        return;
    }
    if (col == xaDate) {
        double date = 0;
        // Both sides are cut to whole days, which keeps the time of day in the login date out of
        // the comparison.
        if (!platform::TryStrToDate(platform::Trim(text), date) || std::floor(date) < std::floor(login))
            platform::RaiseMsgToUI(platform::Format("您所设定的失效日期必须大于您当前的登录日期%s!", {platform::DateToStr(login)}));
    } else if (col == xaDays) {
        // XANumber gives 0 for a text that is no number, so this refuses such a text as well as 0,
        // negative values and fractions below 1.
        if (XANumber(text) < 1) platform::RaiseMsgToUI("您所设定的失效天数必须大于0!");
    } else if (col == xaOpinion) {
        const std::string t = platform::Trim(text);
        // In a workflow any text passes; AfterDataChange stores -1 if it is not the caption of an
        // action.
        accept = actor_ ? true : t == "通过" || t == "不通过";
    } else if (col == xaPrice) {
        const std::string t = platform::Trim(text);
        // XANumber gives 0 both for a zero and for a text that is no number, so a zero is accepted
        // only when typed as exactly "0": "1,200" passes, "0.00" and "abc" do not.
        accept = !t.empty() && (XANumber(t) != 0 || t == "0");
    }
}

// Writes the checked text to the cached row; nothing goes to the service before a confirmation.
// The row is used as an index without a range test, which BeforeDataChange has done already.
void TFrmXJBillApprove::AfterDataChange(platform::TK8GridView& sender, int col, int row) {
    const std::string text = platform::Trim(sender.Cells(col, row));
    if (&sender == &GvGYSSel) {
        suppliers_.ItemAs<TK8CacheItem>(row - 1).FieldByColumnID(xjtJoin).SetAsInteger(text == "参选" ? 1 : 0);
        return;
    }
    auto& line = lines_.ItemAs<TK8CacheItem>(row - 1);
    const double login = GetK8Context().GetCurrLoginDate();
    switch (col) {
    case xaDate: {
        double date = 0;
        platform::TryStrToDate(text, date);
        line.FieldByColumnID(xjpInvalidDate).SetAsFloat(std::floor(date));
        // Date and days describe the same expiry and are kept together: with a login on 10 March,
        // 25 March gives 15 days, and typing 15 days below gives 25 March again.
        line.FieldByColumnID(xjpEffectDays).SetAsInteger(int32_t(std::floor(date) - std::floor(login)));
        break;
    }
    case xaDays: {
        // Fractions are cut off, so 2.9 counts as 2 days.
        const int32_t days = int32_t(XANumber(text));
        line.FieldByColumnID(xjpEffectDays).SetAsInteger(days);
        line.FieldByColumnID(xjpInvalidDate).SetAsFloat(std::floor(login) + days);
        break;
    }
    case xaOpinion:
        if (actor_) {
            // The action of that caption; -1 when the node offers none.
            const auto* action = actor_->EnumActions().FindByCaption(text);
            const int32_t id = action ? action->ID : -1;
            if (XAInt(line, xjpAction) != id) line.FieldByColumnID(xjpAction).SetAsInteger(id);
        } else {
            line.FieldByColumnID(xjpApproveResult).SetAsInteger(text == "通过" ? 1 : 0);
        }
        break;
    case xaPrice: line.FieldByColumnID(xjpDefPrice).SetAsFloat(XANumber(text)); break;
    case xaApproveRemark: line.FieldByColumnID(xjpApproveRemark).SetAsString(text); break;
    case xaRemark: line.FieldByColumnID(xjpRemark).SetAsString(text); break;
    default: break;
    }
    // Redraws the whole row, because one edit can change another cell, as a new date changes the
    // days.
    ShowLine(row - 1);
}

// Saves the current line with its quotes, or all lines without any quotes. Both callers remove
// lines from the list only after this has returned, so an exception on the way leaves them on the
// screen.
void TFrmXJBillApprove::SaveData(bool allLines) {
    TK8CacheItem* line = CurrentLine();
    if (line) {
        const int32_t def = XAInt(*line, xjpDefGHS);
        for (int i = 0; i < suppliers_.Count(); ++i) {
            auto& s = suppliers_.ItemAs<TK8CacheItem>(i);
            // Only the current line can be tested here, since the quotes of the other lines are
            // not loaded.
            if (XAInt(s, xjtGYS) == def && XAInt(s, xjtJoin) == 0)
                platform::RaiseMsgToUI("您所设定的默认供应商必须是参选供应商!");
        }
    }
    const auto& priceLabel = platform::TableLabelByID(platform::purchase_tables::tbl_JXC_XJD_P);
    const auto& quoteLabel = platform::TableLabelByID(tbl_JXC_XJDT);
    if (actor_) {
        auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
        auto& save = request.Add<TXJBillApproveJob>(purchase_jobs::jm_xjba_TrackSaveApprove);
        auto& quotes = request.Add<TXJBillApproveJob>(purchase_jobs::jm_xjba_TrackSaveXJDT);
        std::vector<TK8CacheItem*> moved;
        if (allLines) {
            for (int i = 0; i < lines_.Count(); ++i) {
                auto& l = lines_.ItemAs<TK8CacheItem>(i);
                // The job gets a copy of the line; the rows in lines_ stay with the frame and are
                // used again for scheduling.
                priceLabel.CreateEmptyCacheItem(save).Assign(l);
                moved.push_back(&l);
            }
        } else if (line) {
            priceLabel.CreateEmptyCacheItem(save).Assign(*line);
            for (int i = 0; i < suppliers_.Count(); ++i)
                quoteLabel.CreateEmptyCacheItem(quotes).Assign(suppliers_.ItemAs<TK8CacheItem>(i));
            moved.push_back(line);
        }
        request.Execute();
        // The workflow moves on only after the data is stored: if Execute throws, no line has been
        // scheduled.
        for (TK8CacheItem* l : moved) actor_->Scheduling(XAInt(*l, 1), XAInt(*l, xjpAction), *l);
        return;
    }
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& save = request.Add<TXJBillApproveJob>(purchase_jobs::jm_xjba_SaveApprove);
    auto& body = request.Add<TXJBillApproveJob>(purchase_jobs::jm_xjba_UpdateXjBody);
    body.Data.Level = level_;
    body.ClearWpIDArr();
    // Meant for the copies in the job, not for the lines themselves: at level 1 an approved line
    // would turn from 1 to 0, which OpinionText shows as not approved and a second save would turn
    // into -1.
    auto levelResult = [this](TK8CacheItem& l) {
        l.FieldByColumnID(xjpApproveResult).SetAsInteger(XJLevelResult(level_, XAInt(l, xjpApproveResult)));
    };
    if (allLines) {
        for (int i = 0; i < lines_.Count(); ++i) {
            auto& l = lines_.ItemAs<TK8CacheItem>(i);
            auto& copy = priceLabel.CreateEmptyCacheItem(save);
            copy.Assign(l);
            levelResult(copy);
            // When all lines are saved, the goods are split by result: at level 1, opinion 1
            // becomes 0 and goes to the new IDs, opinion 0 becomes -1 and goes to the old ones.
            if (XAInt(copy, xjpApproveResult) < 0)
                body.AddOldWpID(XAInt(copy, xjpWP));
            else
                body.AddNewWpID(XAInt(copy, xjpWP));
        }
    } else if (line) {
        auto& copy = priceLabel.CreateEmptyCacheItem(save);
        copy.Assign(*line);
        levelResult(copy);
        if (TK8CacheItem* s = CurrentSupplier()) body.AddNewWpID(XAInt(*s, xjtWP));
        for (int i = 0; i < suppliers_.Count(); ++i)
            quoteLabel.CreateEmptyCacheItem(body).Assign(suppliers_.ItemAs<TK8CacheItem>(i));
    }
    const double date = DpeApproveDate.Date();
    const std::string approver = EdtApproveMan.Text();
    for (int i = 0; i < save.Count(); ++i) {
        auto& row = save.ItemAs<TK8CacheItem>(i);
        // Each level has its own date and approver columns, so level 2 does not overwrite what
        // level 1 entered. The other branch can only mean level 2, because levelResult has thrown
        // for any other level before a row gets here.
        if (level_ == 1) {
            row.FieldByColumnID(xjpLv1Date).SetAsFloat(date);
            row.FieldByColumnID(xjpLv1Man).SetAsString(approver);
        } else {
            row.FieldByColumnID(xjpLv2Date).SetAsFloat(date);
            row.FieldByColumnID(xjpLv2Man).SetAsString(approver);
            row.FieldByColumnID(xjpPipeState).SetAsInteger(1);
        }
    }
    request.Execute();
}

void TFrmXJBillApprove::Confirm() {
    if (!platform::K8MsgAsk(kXAConfirmQuestion)) return;
    SaveData(false);
    if (current_ >= 0 && current_ < lines_.Count()) lines_.Delete(current_);
    suppliers_.Clear();
    // The deleted line leaves its index to the next one, so current_ is reset; otherwise the
    // following line could pass for the one already loaded and its quotes would not be fetched.
    current_ = -1;
    ShowLines();
    // The grid row still points at the place of the confirmed line: with A, B and C, confirming B
    // leads on to C. A place past the end goes back to the first line.
    int next = GvApprove.Row() - 1;
    if (next < 0 || next >= lines_.Count()) next = 0;
    if (!lines_.IsEmpty()) {
        GvApprove.FocusCell(xaOpinion, next + 1);
        // Focusing the cell can already have made the line current through OnSelectCell; the test
        // avoids loading its quotes twice.
        if (current_ != next) MoveToLine(next);
    }
    ShowSuppliers();
}

void TFrmXJBillApprove::AllConfirm() {
    if (!platform::K8MsgAsk(kXAConfirmQuestion)) return;
    SaveData(true);
    suppliers_.Clear();
    lines_.Clear();
    current_ = -1;
    ShowLines();
    ShowSuppliers();
}

void TFrmXJBillApprove::RefreshHistoryConditions() {
    TK8CacheItem* line = CurrentLine();
    if (!line) return;
    leWPName.SetText(XAText(*line, xjpWPName));
    TWPHistoryPanel panel{lcbGYSName, EdtLowest, EdtHighest, EdtAverage, gvHistory};
    LoadWPHistorySuppliers(XAText(*line, xjpWPCode), panel);
}

void TFrmXJBillApprove::QueryHistory() {
    TK8CacheItem* line = CurrentLine();
    // The name box is filled when a line becomes current, and an empty one stops the query as
    // well.
    if (!line || leWPName.Text().empty()) return;
    TWPHistoryPanel panel{lcbGYSName, EdtLowest, EdtHighest, EdtAverage, gvHistory};
    QueryWPHistory(XAText(*line, xjpWPCode), dtpFrom.Date(), dtpTo.Date(), panel);
}

void TFrmXJBillApprove::Print(bool preview) {
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(K8ClassID);
    auto& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    // The additional row exists only while the print data is taken from the grid. The count has to
    // be put back afterwards, since the grid rows must match lines_ again.
    GvApprove.SetRowCount(GvApprove.RowCount() + 1);
    trade_common_client::MakePrintGridData(GvApprove, printer.GridData(), true, &info);
    GvApprove.SetRowCount(GvApprove.RowCount() - 1);
    printer.AddAppendString(TitleLabel.Caption(), 1, 16, true);
    printer.AddAppendString("审批日期: " + platform::DateToStr(DpeApproveDate.Date()), 3);
    printer.AddAppendString("审批人：" + EdtApproveMan.Text(), 5);
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    if (preview)
        printer.PrintView();
    else
        printer.QPrint();
}

}  // namespace purchase_client
