/*
 * Runs the client screen on which one buyer's plan lines get a supplier and a decision and are
 * sent to the purchase service. SetBuyer loads the lines into lines_, and grid row r shows item r
 * - 1 of that list. Edits travel from the grid through BeforeDataChange and AfterDataChange into
 * the list, and two modal frames call back into the class, one to fill in a supplier, the other to
 * handle single requisitions behind a line. Saving passes through ProcessBeforeSaveData, SendLines
 * and AddPreparedLine, after which the list is loaded afresh.
 */
#include "K8JXC_Frame_CGJHD.h"
#include "K8JXC_Util_CGUICommon.h"

#include <algorithm>
#include <vector>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Job_CGPlanProcess.h"
#include "K8JXC_Job_XJProcess.h"
#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_XJCommon.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_tables;
using namespace platform::purchase_inquiry;
using platform::TK8CacheItem;
using purchase_jobs::TCGSelectGYSJob;

K8_REGISTER_FRAMES(TK8JXC_Frame_CGJH);

namespace {

// Indexed by the jhd constants and parallel to kPlanStates, so the order of entries is fixed:
// index 2 is "暂缓采购" here and pipe state 3 there.
constexpr const char* kPlanDecisions[] = {"取消采购", "重新分配", "暂缓采购", "确认采购"};
constexpr int32_t kPlanStates[] = {-1, 1, 3, 4};
constexpr uint16_t kPlanCtrlKey = 17;

int32_t PlanInt(TK8CacheItem& line, int16_t column) { return line.FieldByColumnID(column).AsInteger(); }
double PlanFloat(TK8CacheItem& line, int16_t column) { return line.FieldByColumnID(column).AsFloat(); }

// A confirmed line that cannot be sent: no supplier or no price.
// A line of the screen holds its decision in the pipe-state column until
// it is sent: confirmed, it cannot go without a supplier and a price.
bool ConfirmedWithoutSupplier(TK8CacheItem& line) {
    // The price is compared with exactly 0, so 0.01 passes. SendLines calls this while the column
    // still holds the decision index jhdConfirm (3), not the saved state 4.
    return PlanInt(line, jhbPipeState) == jhdConfirm && (PlanInt(line, jhxGYS) == 0 || PlanFloat(line, jhxPrice) == 0);
}

}  // namespace

const char* SupplierDecisionCaption(int32_t decision) {
    // Any value outside 0 to 3 gives an empty caption, so ShowLine can pass whatever the
    // pipe-state column holds.
    return decision >= 0 && decision <= 3 ? kPlanDecisions[decision] : "";
}

int32_t SupplierDecisionPipeState(int32_t decision) {
    // Gives -1, 1, 3 and 4 for decisions 0 to 3. It must be applied only once to a decision: 2
    // becomes 3, and mapping that 3 again would give 4, turning a deferral into a confirmation.
    return decision >= 0 && decision <= 3 ? kPlanStates[decision] : decision;
}

TK8JXC_Frame_CGJH::TK8JXC_Frame_CGJH() {
    // The centre panel at its designed size, centred in the frame as the frame's size changes.
    CenterPanel.SetBounds(1, 1, 661 - 8, 428 - 40);
    KeepPanelCentred(*this, CenterPanel);
    edtZDR.ReadOnly = true;
    edtCGY.Hint = "按Ctrl键点击显示所有职员";
    SaveOneAction.SetShortCut("Ctrl+S");
    SaveOneAction.OnExecute = [this](platform::TComponent&) { SaveOne(); };
    SaveAction.OnExecute = [this](platform::TComponent&) { SaveAll(true); };
    // buyer_ is 0 until SetBuyer has been called, so a refresh before that does nothing.
    RefreshAction.OnExecute = [this](platform::TComponent&) {
        if (buyer_ > 0) LoadToDoTasks(buyer_);
    };
    PrintAction.OnExecute = [this](platform::TComponent&) { Print(); };
    CloseAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    cbWPLX.Style = platform::csDropDownList;
    for (const char* kind : {"全部物品", "生鲜物品", "非生鲜物品"}) cbWPLX.AddItem(kind);
    cbWPLX.SetVisible(false);
    cbWPLX.OnChange = [this](platform::TComponent& c) { RefreshAction.OnExecute(c); };
    edtCGY.OnButtonClick = [this](platform::TComponent&) { LookupBuyer(); };
    // Ctrl pressed alone is recognised by its key code, Ctrl held with another key by the shift
    // state. Any other key pressed without Ctrl clears the flag again.
    edtCGY.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        CtrlDown = key == kPlanCtrlKey || (shift & platform::ssCtrl) != 0;
    };
    // The column decides what opens. The supplier cell opens the inquiry viewer, which works
    // through GetDisplayWpID and FeedBackSelectedItem. The decision and remark cells open nothing,
    // as they are edited in place. The other columns open the requisition list, filled by
    // FetchDataCollection and answered through FeedBackSelectedList. Neither frame opens without a
    // current line.
    K8GridView.OnDblClick = [this](platform::TComponent&) {
        const int col = K8GridView.Col();
        if (col == jhGYS) {
            // The supplier comes from the inquiry history, not the standard lookup.
            if (CurrentLine()) platform::GetFrameMgr().ShowModalFrame(this, cls_XJViewer, nullptr, 0);
            return;
        }
        if (col == jhDecision || col == jhSQRemark || !CurrentLine()) return;
        platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID, nullptr, 0);
    };
}

// The grid keeps this object as its event receiver, so it is detached here too, in case FinalFrame
// did not run.
TK8JXC_Frame_CGJH::~TK8JXC_Frame_CGJH() { K8GridView.SetDataEvent(nullptr); }

void TK8JXC_Frame_CGJH::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("询价计划单");
}

void TK8JXC_Frame_CGJH::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    dtpZDRQ.SetDate(context.GetCurrLoginDate());
    edtZDR.SetText(context.GetCurrUser());
    // The titles follow the jh column numbers, from jhWPCode = 1 to jhSQRemark = 9. The two
    // columns passed last are the same two that BeforeDataChange lets the user edit.
    SetupXJGrid(K8GridView, {"物品编码", "物品名称", "规格型号", "计量单位", "采购数量", "单价", "供货商", "是否采购", "申购备注"}, 3,
                {jhDecision, jhSQRemark});
    // The grid and the save action stay disabled until SetBuyer has loaded the lines of a buyer.
    K8GridView.SetEnabled(false);
    SaveAction.SetEnabled(false);
    K8GridView.SetDataEvent(this);
    // FinalFrame stores the layout under the same key, "JXCCG" plus the title, so both places must
    // build it alike.
    platform::GridInfoStorage("JXCCG" + K8LabelTitle.Caption(), context.GetAppOptInfoProvider()).LoadFromStore(K8GridView);
}

void TK8JXC_Frame_CGJH::FinalFrame() {
    // Without a UI context only the saving of the layout is skipped; the rest of the clean-up
    // still runs.
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage("JXCCG" + K8LabelTitle.Caption(), context->GetAppOptInfoProvider()).SaveToStore(K8GridView);
    // Detached before the list is emptied, because the handlers use grid rows as positions in
    // lines_.
    K8GridView.SetDataEvent(nullptr);
    lines_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8JXC_Frame_CGJH::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    // The user is asked only if the base frame has not already refused to close.
    if (canClose) canClose = XJCloseQuery("有数据修改，是否保存修改数据？", modified_, [this] { SaveAll(false); });
}

TK8CacheItem* TK8JXC_Frame_CGJH::CurrentLine() {
    // Row 0 holds the titles, so grid row 1 is index 0. An empty list still shows a blank row 1,
    // for which the result is null. The pointer refers into lines_ and must not be kept across
    // LoadToDoTasks or SendLines, which remove items.
    const int index = K8GridView.Row() - 1;
    return index >= 0 && index < lines_.Count() ? &lines_.ItemAs<TK8CacheItem>(index) : nullptr;
}

void TK8JXC_Frame_CGJH::SetBuyer(int32_t id, const std::string& name) {
    // Picking the same buyer again only refreshes the name shown and keeps the list with its
    // unsaved edits.
    const bool changed = id != buyer_;
    buyer_ = id;
    buyerName_ = name;
    edtCGY.SetText(name);
    if (!changed) return;
    K8GridView.SetEnabled(true);
    LoadToDoTasks(buyer_);
    SaveAction.SetEnabled(true);
}

void TK8JXC_Frame_CGJH::LookupBuyer() {
    // The flag is taken and cleared before the lookup opens, so one Ctrl press widens one lookup
    // only.
    const bool all = CtrlDown;
    CtrlDown = false;
    TXJPickedStaff picked;
    if (PickXJBuyer(all, picked)) SetBuyer(picked.ID, picked.Name);
}

void TK8JXC_Frame_CGJH::LoadToDoTasks(int32_t buyer) {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_LoadAssigned);
    job.Data.CGYID = buyer;
    job.Data.Date = GetK8Context().GetCurrLoginDate();
    // A negative index, meaning no selection, is raised to 0, the entry for all goods; index 2 is
    // sent as 2.
    job.Data.WPKind = std::max(cbWPLX.ItemIndex(), 0);
    request.Execute();
    // The old list is dropped only after the request has returned, so an exception from Execute
    // leaves the old lines in place.
    lines_.Clear();
    // The rows are moved out of the job, always from the front, because they must outlive the
    // local request; the vector also gives SortXJRows something to reorder.
    std::vector<std::unique_ptr<platform::TQELBase>> rows;
    while (!job.IsEmpty()) rows.push_back(job.Extract(0));
    SortXJRows(rows, jhbWPCode);
    for (auto& r : rows) {
        // From here on the pipe-state column holds a decision index. Whatever state the service
        // sent is replaced by 3, confirmed, and only the copy made in AddPreparedLine gets a real
        // pipe state again.
        static_cast<TK8CacheItem&>(*r).FieldByColumnID(jhbPipeState).SetAsInteger(jhdConfirm);
        lines_.Add(std::move(r));
    }
    ShowLines();
    K8GridView.FocusCell(jhDecision, 1);
    // Freshly loaded lines count as modified even if nobody touched them, since their default
    // decision has not been sent yet.
    modified_ = !lines_.IsEmpty();
}

void TK8JXC_Frame_CGJH::ShowLine(int index) {
    auto& line = lines_.ItemAs<TK8CacheItem>(index);
    auto text = [&line](int16_t column) { return line.FieldByColumnID(column).AsString(); };
    const int r = index + 1;
    // Detached so that cells written by code cannot reach the edit handlers, which refuse most
    // columns and set modified_.
    K8GridView.SetDataEvent(nullptr);
    // The cell starts with a star when the mark is -1 and with two spaces otherwise, so it is not
    // the bare goods code; read jhbWPCode from the line for that.
    K8GridView.SetCells(jhWPCode, r, (PlanInt(line, jhbMark) == -1 ? "★" : "  ") + text(jhbWPCode));
    K8GridView.SetCells(jhWPName, r, text(jhbWPName));
    K8GridView.SetCells(jhModel, r, text(jhbWPModel));
    K8GridView.SetCells(jhUnit, r, text(jhbUnitName));
    K8GridView.SetCells(jhQty, r, platform::FloatToStr(PlanFloat(line, jhbRealQty)));
    K8GridView.SetCells(jhPrice, r, platform::FloatToStr(PlanFloat(line, jhxPrice)));
    K8GridView.SetCells(jhGYS, r, text(jhxGYSName));
    K8GridView.SetCells(jhDecision, r, SupplierDecisionCaption(PlanInt(line, jhbPipeState)));
    K8GridView.SetCells(jhSQRemark, r, text(jhbApproveRemark));
    K8GridView.SetDataEvent(this);
}

void TK8JXC_Frame_CGJH::ShowLines() {
    K8GridView.SetDataEvent(nullptr);
    // One title row plus one row for each line, but at least 2: no lines give 2 rows, five lines
    // give 6. Row 1 is blanked next, so an emptied list leaves no old text behind.
    K8GridView.SetRowCount(std::max(lines_.Count() + 1, 2));
    for (int c = 1; c < jhColCount; ++c) K8GridView.SetCells(c, 1, "");
    // ShowLine attaches the receiver again when it ends, but detaches it before its own first
    // write, so the loop writes no cell with the handlers active.
    for (int i = 0; i < lines_.Count(); ++i) ShowLine(i);
    K8GridView.SetDataEvent(this);
}

void TK8JXC_Frame_CGJH::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    // Refuses the title row and the blank row of an empty list. AfterDataChange depends on this,
    // as it takes item row - 1 without a check.
    if (row < 1 || row > lines_.Count()) {
        accept = false;
        return;
    }
    if (col == jhDecision) {
        const std::string t = platform::Trim(text);
        // Only the four captions pass, with blanks around them ignored. For the remark column
        // accept is left as it came in.
        accept = std::any_of(std::begin(kPlanDecisions), std::end(kPlanDecisions), [&t](const char* d) { return t == d; });
    } else if (col != jhSQRemark) {
        accept = false;
    }
}

void TK8JXC_Frame_CGJH::AfterDataChange(platform::TK8GridView&, int col, int row) {
    auto& line = lines_.ItemAs<TK8CacheItem>(row - 1);
    const std::string t = K8GridView.Cells(col, row);
    if (col == jhDecision) {
        // Stores the index of the caption, not the saved state: "暂缓采购" stores 2, which
        // AddPreparedLine later sends as 3.
        for (int32_t d = 0; d < 4; ++d)
            if (platform::Trim(t) == kPlanDecisions[d]) line.FieldByColumnID(jhbPipeState).SetAsInteger(d);
    } else if (col == jhSQRemark) {
        line.FieldByColumnID(jhbApproveRemark).SetAsString(t);
    }
    modified_ = true;
}

bool TK8JXC_Frame_CGJH::WPHasMultiGYS(int32_t goods) {
    // Each call is a separate request to the service, which counts when it is called in a loop.
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadGHSData);
    job.Data.WPID = goods;
    job.Data.LoginDate = GetK8Context().GetCurrLoginDate();
    job.Data.Level = -1;
    request.Execute();
    // No quotation or a single one gives false; two or more rows give true.
    return job.Count() > 1;
}

// Only checks and changes no line, so a refusal leaves the decisions as they were.
bool TK8JXC_Frame_CGJH::ProcessBeforeSaveData() {
    if (lines_.IsEmpty()) {
        platform::K8MsgWarnEx("没有需要保存的数据。");
        return false;
    }
    if (platform::Trim(edtZDR.Text()).empty()) {
        platform::K8MsgWarnEx("请输入制单人。");
        if (auto* form = dynamic_cast<platform::TForm*>(Parent())) platform::SetActiveControl(*form, &edtZDR);
        return false;
    }
    return true;
}

// The line as it is sent: a copy with its amount, maker, make date, the
// pipe state of its decision, year and organisation. The screen's own
// line keeps its decision, so a save tried again after a failed request
// sends the same.
void TK8JXC_Frame_CGJH::AddPreparedLine(platform::TQELCollection& job, TK8CacheItem& line) {
    auto& context = GetK8Context();
    TK8CacheItem& sent = platform::TableLabelByID(tbl_JXC_CGJHDB).CreateEmptyCacheItem(job);
    // The whole line is copied first and single columns are overwritten afterwards; in the other
    // order Assign would undo them.
    sent.Assign(line);
    // The amount is worked out at sending: a price of 2.5 and a quantity of 40 give 100.
    sent.FieldByColumnID(jhxMoney).SetAsFloat(PlanFloat(line, jhxPrice) * PlanFloat(line, jhbRealQty));
    sent.FieldByColumnID(jhxMaker).SetAsString(platform::Trim(edtZDR.Text()));
    sent.FieldByColumnID(jhxMakeDate).SetAsFloat(dtpZDRQ.Date());
    // The decision is read from line, which keeps its index, so preparing the same line again maps
    // the same value and not an already mapped one.
    sent.FieldByColumnID(jhbPipeState).SetAsInteger(SupplierDecisionPipeState(PlanInt(line, jhbPipeState)));
    sent.FieldByColumnID(jhbYear).SetAsInteger(context.GetCurrYear());
    sent.FieldByColumnID(jhbOrg).SetAsInteger(context.GetOrgRwID());
}

// Sends the lines left after dropping those that may not go; only >= 0
// keeps that line alone.
void TK8JXC_Frame_CGJH::SendLines(bool keepMultiGYS, int only) {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelResult);
    job.Data.CGYID = buyer_;
    job.Data.Date = GetK8Context().GetCurrLoginDate();
    // Runs backwards because Delete moves later items down. The positions still to be visited keep
    // their meaning, and so does the comparison with only.
    for (int i = lines_.Count() - 1; i >= 0; --i) {
        auto& line = lines_.ItemAs<TK8CacheItem>(i);
        bool drop = (only >= 0 && i != only) || ConfirmedWithoutSupplier(line);
        // Asked last, and only for lines not dropped yet, since every question is a request. The
        // decision plays no part, so a cancelled goods item with two suppliers is left out as
        // well.
        if (!drop && only < 0 && !keepMultiGYS) drop = WPHasMultiGYS(PlanInt(line, jhbWP));
        if (drop) lines_.Delete(i);
    }
    // The dropped lines disappear from the screen too; both callers load the list again
    // afterwards.
    ShowLines();
    for (int i = 0; i < lines_.Count(); ++i) AddPreparedLine(job, lines_.ItemAs<TK8CacheItem>(i));
    if (!lines_.IsEmpty()) request.Execute();
}

void TK8JXC_Frame_CGJH::SaveAll(bool userStarted) {
    bool keepMulti = false;
    if (userStarted) {
        const int answer = platform::K8MessageBox(
            "请确认是否要保存一物品多供应商的结果？\r\n注：没有确定供应商或单价为0的物品将不会保存。", "提示",
            platform::mtConfirmation, platform::mbYesNoCancel, platform::mrNo);
        // Yes keeps goods with several suppliers, No saves without them, and any other answer
        // saves nothing. When closing starts the save, the question is skipped and such goods are
        // left out.
        if (answer != platform::mrYes && answer != platform::mrNo) return;
        keepMulti = answer == platform::mrYes;
    }
    // A refusal returns with modified_ still set, so the data still counts as unsaved.
    if (!ProcessBeforeSaveData()) return;
    SendLines(keepMulti, -1);
    modified_ = false;
    // The reload decides modified_ anew and sets it again if the service still returns lines for
    // the buyer.
    LoadToDoTasks(buyer_);
}

void TK8JXC_Frame_CGJH::SaveOne() {
    if (!platform::K8MsgAsk("请确认是否要保存询价计划结果？")) return;
    if (!ProcessBeforeSaveData()) return;
    // Keeps only the current row's line. Passing true skips the check for several suppliers, but a
    // confirmed line without supplier or price is still not sent.
    SendLines(true, K8GridView.Row() - 1);
    LoadToDoTasks(buyer_);
}

trade_common_client::TBillSelectionGridHeadArr TK8JXC_Frame_CGJH::GetGridHeadArr() {
    // The + 1 entries take the column right after department, store and applicant, so those
    // columns must stay adjacent. The quantity shown is sqbRqrQty, the one FeedBackSelectedList
    // sends.
    return {{"申购单号", sqbSQCode}, {"申购日期", sqbSQDate},   {"申购部门", sqbDept + 1}, {"申购库房", sqbStore + 1},
            {"申购数量", sqbRqrQty}, {"申购原因", sqbReason}, {"申请人", sqbApplicant + 1}, {"计划到货日期", sqbPlanDate}};
}

uint32_t TK8JXC_Frame_CGJH::GetDataTableID() { return tbl_JXC_SQDB; }

std::string TK8JXC_Frame_CGJH::GetFormatedString(const std::string& text, int32_t columnID) {
    // A date of 0 stands for no date and is shown blank. The test compares formatted text, so it
    // works only while the incoming text has the format of DateToStr.
    if (columnID == sqbPlanDate && text == platform::DateToStr(0)) return "";
    return text;
}

void TK8JXC_Frame_CGJH::FetchDataCollection(platform::TQELCollection& collection) {
    TK8CacheItem* line = CurrentLine();
    if (!line) return;
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_GetSQDInfos);
    job.Data.WPID = PlanInt(*line, jhbWP);
    job.Data.WPKind = 3;
    request.Execute();
    const auto& label = platform::TableLabelByID(tbl_JXC_SQDB);
    // The rows are copied into items created in the caller's collection, because the job is gone
    // once the local request ends.
    for (int i = 0; i < job.Count(); ++i) label.CreateEmptyCacheItem(collection).Assign(job.ItemAs<TK8CacheItem>(i));
}

void TK8JXC_Frame_CGJH::FeedBackSelectedList(trade_common_client::TQELList& list) {
    // Applies the current line's supplier, price, remark and decision to the requisitions picked
    // in the list, one row for each. It returns silently when a confirmed line lacks a supplier or
    // a price, the rule of ConfirmedWithoutSupplier.
    TK8CacheItem* plan = CurrentLine();
    if (list.empty() || !plan) return;
    const int32_t decision = PlanInt(*plan, jhbPipeState);
    const double price = PlanFloat(*plan, jhxPrice);
    if (decision == jhdConfirm && (PlanInt(*plan, jhxGYS) == 0 || price == 0)) return;
    const int n = int(list.size());
    std::string question;
    switch (decision) {
    case jhdCancel: question = platform::Format("请确认是否将这[%d]项数据取消采购？", {n}); break;
    case jhdReassign: question = platform::Format("请确认是否将这[%d]项数据重新分配？", {n}); break;
    case jhdDefer: question = platform::Format("请确认是否将这[%d]项数据暂缓采购？", {n}); break;
    default:
        question = platform::Format("请确认是否将这[%d]项数据分配给“%s”，单价为 ￥%.2f？",
                                    {n, plan->FieldByColumnID(jhxGYSName).AsString(), price});
    }
    if (!platform::K8MsgAsk(question)) return;
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSomeWPSelResult);
    const auto& label = platform::TableLabelByID(tbl_JXC_CGJHDB);
    for (platform::TQELCollectionItem* chosen : list) {
        auto* sq = dynamic_cast<TK8CacheItem*>(chosen);
        auto& row = label.CreateEmptyCacheItem(job);
        row.FieldByColumnID(jhxGYS).SetAsInteger(PlanInt(*plan, jhxGYS));
        row.FieldByColumnID(jhxPrice).SetAsFloat(price);
        row.FieldByColumnID(jhbApproveRemark).SetAsString(plan->FieldByColumnID(jhbApproveRemark).AsString());
        row.FieldByColumnID(jhbPipeState).SetAsInteger(SupplierDecisionPipeState(decision));
        row.FieldByColumnID(jhxMaker).SetAsString(edtZDR.Text());
        row.FieldByColumnID(jhxMakeDate).SetAsFloat(dtpZDRQ.Date());
        // The quantity is the requisition's own and not the plan line's: a requisition for 30 at a
        // price of 2 is sent as quantity 30 and amount 60.
        const double qty = sq ? sq->FieldByColumnID(sqbRqrQty).AsFloat() : 0;
        row.FieldByColumnID(jhbRealQty).SetAsFloat(qty);
        row.FieldByColumnID(jhxMoney).SetAsFloat(qty * price);
        if (sq) row.FieldByColumnID(jhbPubRelation).SetAsString(sq->FieldByColumnID(sqbPubRelation).AsString());
    }
    request.Execute();
    // Goes through the action, so the reload has the same guard on buyer_.
    RefreshAction.Execute();
}

int32_t TK8JXC_Frame_CGJH::GetDisplayWpID() {
    TK8CacheItem* line = CurrentLine();
    return line ? PlanInt(*line, jhbWP) : 0;
}

void TK8JXC_Frame_CGJH::FeedBackSelectedItem(TK8CacheItem& item) {
    TK8CacheItem* line = CurrentLine();
    if (!line) return;
    // The viewer's item uses the xjt columns and the plan line the jhx ones, so the supplier is
    // copied field by field, and then only this row is redrawn.
    line->FieldByColumnID(jhxGYS).SetAsInteger(item.FieldByColumnID(xjtGYS).AsInteger());
    line->FieldByColumnID(jhxGYSCode).SetAsString(item.FieldByColumnID(xjtGYSCode).AsString());
    line->FieldByColumnID(jhxGYSName).SetAsString(item.FieldByColumnID(xjtGYSName).AsString());
    ShowLine(K8GridView.Row() - 1);
    modified_ = true;
}

void TK8JXC_Frame_CGJH::Print() {
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(K8ClassID);
    auto& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    K8GridView.SetRowCount(K8GridView.RowCount() + 1);  // every body row printed
    trade_common_client::MakePrintGridData(K8GridView, printer.GridData(), true, &info);
    // The row count must be put back, because grid rows are matched to lines_ by position.
    K8GridView.SetRowCount(K8GridView.RowCount() - 1);
    printer.AddAppendString(K8LabelTitle.Caption(), 3, 24, true);
    printer.AddAppendString("制单日期  " + platform::DateToStr(dtpZDRQ.Date()), 3);
    printer.AddAppendString("采购员  " + edtCGY.Text(), 5);
    printer.AddAppendString("制单人  " + edtZDR.Text(), 8);
    printer.QPrint();
}

}  // namespace purchase_client
