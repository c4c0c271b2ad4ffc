/*
 * Turns approved urgent requisition lines into a purchase order. GetData opens the selection
 * dialog with this frame as its data source: FetchDataCollection loads the approved lines into
 * lines_ and gives the dialog one summary row per requisition, and FeedBackSelectedList cuts
 * lines_ down to the chosen one. lines_ is the working data and the grid mirrors it, grid row r
 * showing line r - 1, so edits and lookups change the line and then redraw it through ShowLine.
 * SaveOrder checks and stamps the lines, sends copies in a job and empties the screen for the next
 * order.
 */
#include "K8JXC_Frame_JJDDD.h"

#include <algorithm>
#include <cmath>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Job_UrgentProcess.h"
#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_CGUICommon.h"
#include "platform/core/money.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/jobs/urgent_tables.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::urgent_tables;
using platform::TK8CacheItem;
using purchase_jobs::TUrgentOrderJob;

K8_REGISTER_FRAMES(TK8JXC_Frame_JJDD);

namespace {

constexpr int32_t kUrgentOrderBillKind = 5;  // "JJDD"
constexpr int32_t kUrgentOrdered = 5;        // urgent pipe state of a saved order line
constexpr double kMaxPrice = 2147483647;
constexpr int kPriceDecimals = 6;

// A unit price typed into the grid: a number from 0 to 2147483647 with at
// most six decimals ("," thousands separators allowed).
bool ParsePrice(const std::string& text, double& price) {
    std::string t = platform::Trim(text);
    t.erase(std::remove(t.begin(), t.end(), ','), t.end());
    // An emptied cell counts as 0 rather than as an error; UrgentOrderLineFault refuses a price of
    // 0 later, so the gap is caught at save time.
    if (t.empty()) {
        price = 0;
        return true;
    }
    if (!platform::TryStrToFloat(t, price) || !std::isfinite(price) || price < 0 || price > kMaxPrice) return false;
    // Counts the characters after the point: "12.345678" has size 9 and its dot at 2, so 9 - 2 - 1
    // = 6 passes, while a seventh decimal is refused.
    const auto dot = t.find('.');
    return dot == std::string::npos || t.size() - dot - 1 <= size_t(kPriceDecimals);
}

std::string NumberText(double value) { return platform::FloatToStr(value); }

}  // namespace

// Stops at the first gap, so the user gets one message at a time. The cast is there for
// FieldByColumnID; the line is only read.
std::string UrgentOrderLineFault(const TK8CacheItem& line) {
    auto& l = const_cast<TK8CacheItem&>(line);
    const std::string name = l.FieldByColumnID(jjbWPName).AsString();
    if (l.FieldByColumnID(jjbGYS).AsInteger() == 0) return "请为" + name + "选择供应商。";
    if (l.FieldByColumnID(jjbCGY).AsInteger() == 0) return "请为" + name + "选择采购员。";
    if (l.FieldByColumnID(jjbPrice).AsFloat() == 0) return "请为" + name + "输入单价。";
    return {};
}

TK8JXC_Frame_JJDD::TK8JXC_Frame_JJDD() {
    // The centre panel at its designed size, centred in the frame as the frame's size changes.
    CenterPanel.SetBounds(1, 1, 760, 440);
    KeepPanelCentred(*this, CenterPanel);
    edtZDR.ReadOnly = true;
    GetAction.OnExecute = [this](platform::TComponent&) { GetData(); };
    SaveAction.OnExecute = [this](platform::TComponent&) { SaveOrder(); };
    PrintAction.OnExecute = [this](platform::TComponent&) { Print(); };
    CloseAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    K8GridView.OnDblClick = [this](platform::TComponent&) {
        if (K8GridView.Col() == jdGYS)
            LookupSupplier();
        else if (K8GridView.Col() == jdCGY)
            LookupBuyer();
    };
    // Ctrl is noted at mouse-down because the double-click handler receives no shift state.
    K8GridView.OnMouseDown = [this](platform::TK8GridView&, platform::TK8GridView::TMouseButton, platform::TShiftState shift,
                                    int, int) { CtrlDown = (shift & platform::ssCtrl) != 0; };
}

// The grid keeps this frame as its event receiver, so it is detached before the frame goes away.
TK8JXC_Frame_JJDD::~TK8JXC_Frame_JJDD() { K8GridView.SetDataEvent(nullptr); }

void TK8JXC_Frame_JJDD::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption(TitleLabel.Caption());
}

void TK8JXC_Frame_JJDD::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    K8GridView.SetColCount(jdColCount);
    K8GridView.SetRowCount(2);
    K8GridView.SetFixedRows(1);
    K8GridView.SetFixedCols(1);
    K8GridView.FrozenCol = 2;
    K8GridView.Options |= platform::goEditing;
    // Titles start at grid column 1, hence titles[c - 1]. jdColCount is 10, so the nine entries
    // must stay in the order of the jd column enum.
    const char* titles[] = {"物品编码", "物品名称", "计量单位", "规格型号", "采购数量", "供应商", "单价", "金额", "采购员"};
    for (int c = 1; c < jdColCount; ++c) {
        K8GridView.Columns(c).Caption = titles[c - 1];
        K8GridView.Columns(c).ReadOnly = c != jdGYS && c != jdPrice && c != jdCGY;
        K8GridView.SetCells(c, 0, titles[c - 1]);
    }
    K8GridView.SetDataEvent(this);
    dtpZDRQ.SetDate(platform::Date());
    edtZDR.SetText(context.GetCurrUser());
    FetchNewOrderCode();
    // Loaded after the columns have their defaults; FinalFrame saves under the same LayoutKey. The
    // key contains the title caption, so a changed caption starts a new layout.
    platform::GridInfoStorage(LayoutKey(), context.GetAppOptInfoProvider()).LoadFromStore(K8GridView);
}

void TK8JXC_Frame_JJDD::FinalFrame() {
    // Without a UI context the layout is not saved, but the cleanup below still runs.
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage(LayoutKey(), context->GetAppOptInfoProvider()).SaveToStore(K8GridView);
    K8GridView.SetDataEvent(nullptr);
    lines_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8JXC_Frame_JJDD::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    // Asks only if the base class allows closing and lines are left. SaveOrder empties lines_, so
    // a saved order closes without a question.
    if (canClose && !lines_.IsEmpty())
        canClose = platform::K8MsgAsk("有" + std::to_string(lines_.Count()) + "个物品没有通知，请确认是否关闭订单通知？");
}

TK8CacheItem* TK8JXC_Frame_JJDD::CurrentLine() {
    const int index = K8GridView.Row() - 1;
    return index >= 0 && index < lines_.Count() ? &lines_.ItemAs<TK8CacheItem>(index) : nullptr;
}

void TK8JXC_Frame_JJDD::FetchNewOrderCode() {
    TCGGetNewBillCodeFilterAtom atom;
    atom.BillKind = kUrgentOrderBillKind;
    atom.CodeColumnID = jjbOrderCode;
    DoFilterObject(atom, 1);
    edtStdCode.SetText(atom.NewCode);
}

// ---- extraction ---------------------------------------------------------------------

void TK8JXC_Frame_JJDD::GetData() {
    const int result =
        platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID, nullptr, 0);
    // Any result but 1 drops the lines, because lines_ may by then hold all the approved lines
    // that FetchDataCollection loaded for the dialog.
    if (result != 1) lines_.Clear();
    ShowLines();
    if (!lines_.IsEmpty()) K8GridView.FocusCell(jdGYS, 1);
}

trade_common_client::TBillSelectionGridHeadArr TK8JXC_Frame_JJDD::GetGridHeadArr() {
    return {{"申购单号", jjbSQCode}, {"申购日期", jjbSQDate}, {"申购部门", jjbDeptName}, {"申请人", jjbApplicantName},
            {"合计限额", jjbMaxMoney}};
}

uint32_t TK8JXC_Frame_JJDD::GetDataTableID() { return tbl_JXC_JJSQDB; }

std::string TK8JXC_Frame_JJDD::GetFormatedString(const std::string& text, int32_t) { return text; }

void TK8JXC_Frame_JJDD::FetchDataCollection(platform::TQELCollection& collection) {
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<TUrgentOrderJob>(purchase_jobs::jm_uo_LoadApprovedBill);
    request.Execute();
    lines_.Clear();
    while (!job.IsEmpty()) lines_.Add(job.Extract(0));
    // One dialog row per run of consecutive lines of the same requisition:
    // the run's first line carrying the run's total limit.
    const auto& label = platform::TableLabelByID(tbl_JXC_JJSQDB);
    // Lines A 100, A 50, B 30 give two rows, A with limit 150 and B with 30. Only neighbours are
    // compared, so A, B, A would give three rows; the grouping relies on a requisition's lines
    // arriving together.
    TK8CacheItem* row = nullptr;
    std::string code;
    for (int i = 0; i < lines_.Count(); ++i) {
        auto& line = lines_.ItemAs<TK8CacheItem>(i);
        const std::string lineCode = line.FieldByColumnID(jjbSQCode).AsString();
        const double limit = line.FieldByColumnID(jjbMaxMoney).AsFloat();
        if (row && lineCode == code) {
            row->FieldByColumnID(jjbMaxMoney)
                .SetAsFloat(platform::SumMoney({row->FieldByColumnID(jjbMaxMoney).AsFloat(), limit}).ToDouble());
            continue;
        }
        // The row is a separate item in the dialog's collection, so adding up limits in it leaves
        // the lines in lines_ with their own limits.
        row = &label.CreateEmptyCacheItem(collection);
        row->Assign(line);
        code = lineCode;
    }
}

void TK8JXC_Frame_JJDD::FeedBackSelectedList(trade_common_client::TQELList& list) {
    // Anything other than exactly one selected cache item leaves chosen null, and the loop then
    // deletes every line.
    auto* chosen = list.size() == 1 ? dynamic_cast<TK8CacheItem*>(list.front()) : nullptr;
    const std::string code = chosen ? chosen->FieldByColumnID(jjbSQCode).AsString() : std::string();
    // Runs backwards so that a deletion does not shift the indexes still to be visited.
    for (int i = lines_.Count() - 1; i >= 0; --i)
        if (!chosen || lines_.ItemAs<TK8CacheItem>(i).FieldByColumnID(jjbSQCode).AsString() != code) lines_.Delete(i);
}

// ---- the grid -----------------------------------------------------------------------

void TK8JXC_Frame_JJDD::ShowLine(int index) {
    auto& line = lines_.ItemAs<TK8CacheItem>(index);
    auto text = [&line](int16_t column) { return line.FieldByColumnID(column).AsString(); };
    const int r = index + 1;
    // The event is detached while cells are written, so these writes do not go through
    // BeforeDataChange, which refuses every column but the price.
    K8GridView.SetDataEvent(nullptr);
    K8GridView.SetCells(jdWPCode, r, text(jjbWPCode));
    K8GridView.SetCells(jdWPName, r, text(jjbWPName));
    K8GridView.SetCells(jdUnit, r, text(jjbUnitName));
    K8GridView.SetCells(jdModel, r, text(jjbWPModel));
    K8GridView.SetCells(jdQty, r, NumberText(line.FieldByColumnID(jjbQty).AsFloat()));
    K8GridView.SetCells(jdGYS, r, text(jjbGYSName));
    K8GridView.SetCells(jdPrice, r, NumberText(line.FieldByColumnID(jjbPrice).AsFloat()));
    K8GridView.SetCells(jdMoney, r, NumberText(line.FieldByColumnID(jjbMoney).AsFloat()));
    K8GridView.SetCells(jdCGY, r, text(jjbCGYName));
    K8GridView.SetDataEvent(this);
}

void TK8JXC_Frame_JJDD::ShowLines() {
    K8GridView.SetDataEvent(nullptr);
    // The lines and one empty working row below them.
    K8GridView.SetRowCount(lines_.Count() + 2);
    // The working row may still show a line of an earlier list, so it is blanked. With three lines
    // the grid has five rows and row 4 is cleared.
    for (int c = 1; c < jdColCount; ++c) K8GridView.SetCells(c, lines_.Count() + 1, "");
    for (int i = 0; i < lines_.Count(); ++i) ShowLine(i);
    // ShowLine reattaches the event after each line; this call restores it when there are no
    // lines.
    K8GridView.SetDataEvent(this);
}

void TK8JXC_Frame_JJDD::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    // Row lines_.Count() is the last real line. AfterDataChange indexes lines_ without a range
    // check and depends on this refusal.
    if (row < 1 || row > lines_.Count() || col != jdPrice) {
        accept = false;  // suppliers and buyers come from their pickers
        return;
    }
    double price = 0;
    accept = ParsePrice(text, price);
}

void TK8JXC_Frame_JJDD::AfterDataChange(platform::TK8GridView&, int col, int row) {
    if (col != jdPrice) return;
    auto& line = lines_.ItemAs<TK8CacheItem>(row - 1);
    double price = 0;
    ParsePrice(K8GridView.Cells(col, row), price);
    line.FieldByColumnID(jjbPrice).SetAsFloat(price);
    // With price 2.5 and quantity 4 the amount becomes 10. ShowLine then also replaces the typed
    // text with the plain number, so "1,200" turns into 1200.
    line.FieldByColumnID(jjbMoney).SetAsFloat(price * line.FieldByColumnID(jjbQty).AsFloat());
    ShowLine(row - 1);
}

void TK8JXC_Frame_JJDD::LookupSupplier() {
    TK8CacheItem* line = CurrentLine();
    if (!line) return;
    platform::TBaseDataVisualAtom atom(platform::tbl_Supplier);
    platform::DoFilterObject(atom, 1);
    // Cancelling the picker keeps the line's previous supplier.
    if (atom.ResultCode != platform::brConfirmed || !atom.CacheItem()) return;
    line->FieldByColumnID(jjbGYS).SetAsInteger(atom.CacheItem()->FieldByColumnID(1).AsInteger());
    line->FieldByColumnID(jjbGYSName).SetAsString(atom.CacheItem()->FieldByColumnID(8).AsString());
    ShowLine(K8GridView.Row() - 1);
}

void TK8JXC_Frame_JJDD::LookupBuyer() {
    TK8CacheItem* line = CurrentLine();
    // The flag is read and cleared before the line is tested, so a Ctrl-click on the empty row
    // does not carry over to the next lookup.
    const bool all = CtrlDown;
    CtrlDown = false;
    if (!line) return;
    platform::TBaseDataVisualAtom atom(platform::tbl_Staff);
    if (!all) atom.AddNewFilter({35, 0, platform::Variant(405)});
    platform::DoFilterObject(atom, 1);
    if (atom.ResultCode != platform::brConfirmed || !atom.CacheItem()) return;
    line->FieldByColumnID(jjbCGY).SetAsInteger(atom.CacheItem()->FieldByColumnID(1).AsInteger());
    line->FieldByColumnID(jjbCGYName).SetAsString(atom.CacheItem()->FieldByColumnID(8).AsString());
    ShowLine(K8GridView.Row() - 1);
}

// ---- saving and printing --------------------------------------------------------------

void TK8JXC_Frame_JJDD::SaveOrder() {
    if (!platform::K8MsgAsk("请确认是否要保存通知结果？")) return;
    if (lines_.IsEmpty()) {
        platform::K8MsgWarnEx("没有需要通知的订单数据。");
        return;
    }
    // A blanked order number is fetched again; the user is asked for one only if the fetch brings
    // nothing.
    if (platform::Trim(edtStdCode.Text()).empty()) {
        FetchNewOrderCode();
        if (platform::Trim(edtStdCode.Text()).empty()) {
            platform::K8MsgWarnEx("请输入订单号。");
            return;
        }
    }
    const std::string maker = platform::Trim(edtZDR.Text());
    if (maker.empty()) {
        platform::K8MsgWarnEx("请输入制单人。");
        if (auto* form = edtZDR.ParentForm()) platform::SetActiveControl(*form, &edtZDR);
        return;
    }
    const std::string code = edtStdCode.Text();
    for (int i = 0; i < lines_.Count(); ++i) {
        auto& line = lines_.ItemAs<TK8CacheItem>(i);
        const std::string fault = UrgentOrderLineFault(line);
        if (!fault.empty()) {
            platform::K8MsgWarnEx(fault);
            return;
        }
        // Lines are stamped while they are checked, so a fault in a later line returns with
        // earlier ones already stamped. They stay in lines_, and the next attempt writes these
        // fields again.
        line.FieldByColumnID(jjbOrderCode).SetAsString(code);
        line.FieldByColumnID(jjbOrderMaker).SetAsString(maker);
        line.FieldByColumnID(jjbOrderDate).SetAsFloat(dtpZDRQ.Date());
        line.FieldByColumnID(jjbPipeState).SetAsInteger(kUrgentOrdered);
    }
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<TUrgentOrderJob>(purchase_jobs::jm_uo_SaveOrder);
    const auto& label = platform::TableLabelByID(tbl_JXC_JJSQDB);
    // The job gets separate items, and lines_ is cleared only after Execute returns, so an
    // exception there leaves the entered data in place.
    for (int i = 0; i < lines_.Count(); ++i) label.CreateEmptyCacheItem(job).Assign(lines_.ItemAs<TK8CacheItem>(i));
    request.Execute();
    lines_.Clear();
    ShowLines();
    FetchNewOrderCode();
}

void TK8JXC_Frame_JJDD::Print() {
    // Prints what the grid and the edits hold now, so it has to come before SaveOrder, which
    // clears the lines and fetches the next order number.
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(K8ClassID);
    auto& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    // Every line is printed; the empty working row is not.
    trade_common_client::MakePrintGridData(K8GridView, printer.GridData(), true, &info);
    printer.AddAppendString(TitleLabel.Caption(), 1, 16, true);
    printer.AddAppendString(LblStdCode.Caption() + "  " + edtStdCode.Text(), 3);
    printer.AddAppendString(LblZDRQ.Caption() + "  " + platform::DateToStr(dtpZDRQ.Date()), 5);
    printer.AddAppendString(LblZDR.Caption() + "  " + edtZDR.Text(), 6);
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    printer.Print();
}

}  // namespace purchase_client
