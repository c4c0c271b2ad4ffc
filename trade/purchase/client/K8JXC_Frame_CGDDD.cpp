/*
 * Turns a buyer's plan lines for one supplier into an order notification. LoadSupplierRows keeps
 * the answered lines in lines_ and builds merged display rows under the head row; the grid shows
 * the latter, while sending, printing and taking out work on the former. The two sets are tied
 * together only by the goods identifier, so whatever changes one has to keep the other in step.
 * Edits made in the grid stay on the display rows until SendNotify copies them onto the lines it
 * sends.
 */
#include "K8JXC_Frame_CGDDD.h"

#include <algorithm>
#include <memory>

#include "K8JXC_Job_CGPlanProcess.h"
#include "K8JXC_Util_CGUICommon.h"
#include "platform/core/money.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/remote/request.h"
#include "platform/sheet/cwprinter.h"

namespace purchase_client {

using namespace platform::purchase_tables;
using platform::TK8CacheItem;

K8_REGISTER_FRAMES(TK8JXC_Frame_CGDD);

namespace {

const platform::TQELDBTableLabel& CgddLabel() { return platform::TableLabelByID(tbl_JXC_CGJHDB); }

}  // namespace

TK8JXC_Frame_CGDD::TK8JXC_Frame_CGDD() {
    // The centre panel at its designed size, centred in the frame as the frame's size changes.
    CenterPanel.SetBounds(1, 1, 760, 440);
    KeepPanelCentred(*this, CenterPanel);
    TDAction.SetShortCut("Ctrl+T");
    TDSetAction.SetShortCut("Ctrl+D");
    Act_EnableStdcode.SetShortCut("Ctrl+E");
    Act_EnableView.SetShortCut("Alt+V");
    // Voiding goods stays hidden until Act_EnableView (Alt+V) toggles it, and a second Alt+V hides
    // it again.
    Act_DeleteRow.SetVisible(false);
    edtZDR.ReadOnly = true;
    SaveAction.OnExecute = [this](platform::TComponent&) { Notify(); };
    Act_DeleteRow.OnExecute = [this](platform::TComponent&) { DeleteRow(); };
    Act_UnNotify.OnExecute = [this](platform::TComponent&) { UnNotify(); };
    PrintAction.OnExecute = [this](platform::TComponent&) { PrintGrid(false); };
    PTAction.OnExecute = [this](platform::TComponent&) { BatchPrint(); };
    PTAction.OnUpdate = [this](platform::TComponent&) { PTAction.SetEnabled(cbGHS.Count() > 0); };
    TDAction.OnExecute = [this](platform::TComponent&) { TemplatePrint(); };
    TDSetAction.OnExecute = [this](platform::TComponent&) { TemplateSetup(); };
    CloseAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    Act_EnableStdcode.OnExecute = [this](platform::TComponent&) { edtStdCode.SetEnabled(true); };
    Act_EnableView.OnExecute = [this](platform::TComponent&) { Act_DeleteRow.SetVisible(!Act_DeleteRow.Visible()); };
    IsFPDHCB.OnClick = [this](platform::TComponent&) { SplitDeliveryClicked(); };
    // The controls are members of this class, so the base gets pointers to them here and can work
    // without knowing the concrete screen.
    SetControls({&cbGHS, &LblGHS, &edtStdCode, &edtCGY, &edtZDR, &dtpZDRQ, &cedtSum, &SaveAction, &sgWP});
}

TK8JXC_Frame_CGDD::~TK8JXC_Frame_CGDD() = default;

void TK8JXC_Frame_CGDD::InitFrame() {
    TOrderNotifyBase::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("采购订单通知");
}

// The key contains the caption, so changing the caption set in InitFrame also changes the layout
// key.
std::string TK8JXC_Frame_CGDD::LayoutKey() const { return "JXCCG" + Caption(); }

void TK8JXC_Frame_CGDD::CustomizeFrame() {
    TOrderNotifyBase::CustomizeFrame();
    const platform::TDateTime login = GetK8Context().GetCurrLoginDate();
    // The period runs from the first of the login month to the login date: a login on 17 May gives
    // 1 May to 17 May.
    StartDateDP.SetDate(platform::EncodeDate(platform::YearOf(login), platform::MonthOf(login), 1));
    EndDateDP.SetDate(login);
    // Only the split delivery column has its flag set to true, and it is also the only column
    // BeforeDataChange and AfterDataChange act on.
    CustomizeNotify({{jhbWPCode, "物品编码", false},
                     {jhbWPName, "物品名称", false},
                     {jhbWPModel, "规格型号", false},
                     {jhbUnitName, "计量单位", false},
                     {jhbRealQty, "采购数量", false},
                     {jhbPrice, "单价", false},
                     {jhbMoney, "金额", false},
                     {jhbApproveRemark, "采购备注", false},
                     {kOnHandCode, "手工单号", false},
                     {jhbBatchArrive, "分批到货", true},
                     {kOnArriveDate, "到货日期", false}});
    sgWP.SetDataEvent(this);
}

void TK8JXC_Frame_CGDD::FinalFrame() {
    // Unhooked first, so that the grid no longer calls back into this frame while its rows are
    // being torn down.
    sgWP.SetDataEvent(nullptr);
    FinalNotify();
    lines_.Clear();
    TOrderNotifyBase::FinalFrame();
}

// The period must be the same one LoadSupplierRows sends; otherwise the supplier list and the
// lines loaded for a supplier would cover different dates.
void TK8JXC_Frame_CGDD::PrepareSupplierQuery(purchase_jobs::TCGOrderNotifyJob& job) {
    job.Data.FromNotifyScreen = false;
    job.Data.StartDate = StartDateDP.Date();
    job.Data.EndDate = EndDateDP.Date();
}

// Both sets go together; leftover plan lines would otherwise still be found by printing and by
// SendNotify.
void TK8JXC_Frame_CGDD::DropRows() {
    TOrderNotifyBase::DropRows();
    lines_.Clear();
}

// Loads the supplier's lines, merges them for display and hands the merged rows to the head row.
// The merge only compares neighbours: goods 5 with quantity 2, goods 5 with 3, then goods 7 with 1
// give two rows, 5 with 5 and 7 with 1. If goods 5 came again after 7, it would get a further row
// of its own.
void TK8JXC_Frame_CGDD::LoadSupplierRows(int32_t supplierID) {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TCGOrderNotifyJob>(purchase_jobs::jm_cgon_LoadMatchWp);
    job.Data.CGYID = Head().FieldByColumnID(jhbBuyer).AsInteger();
    job.Data.GYSID = supplierID;
    job.Data.StartDate = StartDateDP.Date();
    job.Data.EndDate = EndDateDP.Date();
    request.Execute();
    lines_.Clear();
    while (!job.IsEmpty()) lines_.Add(job.Extract(0));
    // One display row per run of consecutive lines of the same goods.
    std::vector<std::unique_ptr<TK8CacheItem>> shown;
    int32_t runGoods = 0;
    for (int i = 0; i < lines_.Count(); ++i) {
        auto& line = lines_.ItemAs<TK8CacheItem>(i);
        const int32_t goods = line.FieldByColumnID(jhbWP).AsInteger();
        if (shown.empty() || goods != runGoods) {
            auto row = CgddLabel().CreateEmptyCacheItem();
            // The row starts as a copy of the run's first line, so columns not summed below, such
            // as price and remark, show that line's values.
            row->Assign(line);
            shown.push_back(std::move(row));
            runGoods = goods;
            continue;
        }
        TK8CacheItem& row = *shown.back();
        row.FieldByColumnID(jhbRealQty).SetAsFloat(row.FieldByColumnID(jhbRealQty).AsFloat() +
                                                   line.FieldByColumnID(jhbRealQty).AsFloat());
        row.FieldByColumnID(jhbMoney).SetAsFloat(
            platform::SumMoney({row.FieldByColumnID(jhbMoney).AsFloat(), line.FieldByColumnID(jhbMoney).AsFloat()})
                .ToDouble());
        // One marked line is enough to mark the whole row.
        if (line.FieldByColumnID(jhbMark).AsInteger() == -1) row.FieldByColumnID(jhbMark).SetAsInteger(-1);
    }
    std::vector<TK8CacheItem*> rows;
    for (auto& row : shown) rows.push_back(row.get());
    SetTotal(OrderNotifyMoney(rows));
    // Sorting comes after merging and is stable, so separate rows with the same goods code keep
    // the order in which they were answered.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return a->FieldByColumnID(jhbWPCode).AsString() < b->FieldByColumnID(jhbWPCode).AsString();
    });
    // Ownership passes to the head row here, and shown holds only empty pointers afterwards.
    for (auto& row : shown) Head().Add(std::unique_ptr<platform::TQELBase>(row.release()));
    ShowRows();
}

void TK8JXC_Frame_CGDD::SplitDeliveryClicked() {
    const int flag = IsFPDHCB.Checked() ? 1 : 0;
    for (TK8CacheItem* row : Rows()) row->FieldByColumnID(jhbBatchArrive).SetAsInteger(flag);
    // The plan lines are changed as well because PrintDataRows reads them directly and not the
    // display rows.
    for (int i = 0; i < lines_.Count(); ++i) lines_.ItemAs<TK8CacheItem>(i).FieldByColumnID(jhbBatchArrive).SetAsInteger(flag);
    ShowRows();
}

void TK8JXC_Frame_CGDD::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    const auto rows = Rows();
    // Grid row 0 is the heading, so display row n sits at index n - 1; other columns and rows pass
    // through untouched.
    if (col != GridColumnOf(jhbBatchArrive) || row < 1 || row > int(rows.size())) return;
    try {
        // Normalised to "1" or "0" because AfterDataChange compares the cell with exactly "1".
        // Text that cannot be read as a yes or no raises an exception, and the edit is refused.
        text = platform::TextToBool(text) ? "1" : "0";
    } catch (const platform::EQELException&) {
        accept = false;
    }
}

void TK8JXC_Frame_CGDD::AfterDataChange(platform::TK8GridView& sender, int col, int row) {
    const auto rows = Rows();
    if (col != GridColumnOf(jhbBatchArrive) || row < 1 || row > int(rows.size())) return;
    rows[size_t(row - 1)]->FieldByColumnID(jhbBatchArrive).SetAsInteger(sender.Cells(col, row) == "1" ? 1 : 0);
}

// Sends a stamped copy of each plan line, with the split delivery flag and remark taken from the
// display row of the same goods. The supplier comes from the row under the cursor, with the
// position clamped into the list.
void TK8JXC_Frame_CGDD::SendNotify() {
    const auto rows = Rows();
    const int index = std::clamp(sgWP.Row() - 1, 0, int(rows.size()) - 1);
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TCGOrderNotifyJob>(purchase_jobs::jm_cgon_SaveOrderData);
    job.Data.CGYID = Head().FieldByColumnID(jhbBuyer).AsInteger();
    job.Data.GYSID = rows[size_t(index)]->FieldByColumnID(jhbGYS).AsInteger();
    // The lines are stamped in the request: a refused request leaves the
    // screen as it was.
    for (int i = 0; i < lines_.Count(); ++i) {
        auto& line = CgddLabel().CreateEmptyCacheItem(job);
        line.Assign(lines_.ItemAs<TK8CacheItem>(i));
        StampRow(line);
        for (TK8CacheItem* row : rows) {
            if (row->FieldByColumnID(jhbWP).AsInteger() != line.FieldByColumnID(jhbWP).AsInteger()) continue;
            line.FieldByColumnID(jhbBatchArrive).SetAsInteger(row->FieldByColumnID(jhbBatchArrive).AsInteger());
            const std::string remark = row->FieldByColumnID(jhbApproveRemark).AsString();
            // A blank remark on the display row leaves the line's own remark standing; any other
            // text replaces it on every line of those goods.
            if (!platform::Trim(remark).empty()) line.FieldByColumnID(jhbApproveRemark).SetAsString(remark);
        }
    }
    request.Execute();
}

// Returns plan lines, not merged rows, so goods planned twice appear twice. The pointers refer to
// items still held by lines_ and must not be kept past a Clear or Remove.
std::vector<TK8CacheItem*> TK8JXC_Frame_CGDD::PrintDataRows() {
    std::vector<TK8CacheItem*> rows;
    for (int i = 0; i < lines_.Count(); ++i) rows.push_back(&lines_.ItemAs<TK8CacheItem>(i));
    return rows;
}

void TK8JXC_Frame_CGDD::TakeOutCurrentRow(const char* statement) {
    const auto rows = Rows();
    const int index = sgWP.Row() - 1;
    // Two grid rows are the heading and one display row, so the last remaining row cannot be taken
    // out.
    if (sgWP.RowCount() <= 2 || index < 0 || index >= int(rows.size())) return;
    const int32_t goods = rows[size_t(index)]->FieldByColumnID(jhbWP).AsInteger();
    std::string batch;
    std::vector<platform::TQELBase*> taken;
    for (int i = 0; i < lines_.Count(); ++i) {
        auto& line = lines_.ItemAs<TK8CacheItem>(i);
        if (line.FieldByColumnID(jhbWP).AsInteger() != goods) continue;
        batch += platform::Format(statement, {line.FieldByColumnID(1).AsInteger()});
        // Collected first and removed later, since removing inside the loop would shift the
        // indexes it runs over.
        taken.push_back(&line);
    }
    // The statements run first: when they fail every line stays.
    if (!batch.empty()) GetK8Context().ExecuteSQL(batch);
    for (platform::TQELBase* line : taken) lines_.Remove(line);
    // Every display row of the goods goes: none of its lines is left in
    // the order.
    for (TK8CacheItem* shown : rows)
        if (shown->FieldByColumnID(jhbWP).AsInteger() == goods) Head().Remove(shown);
    SetTotal(OrderNotifyMoney(Rows()));
    ShowRows();
    sgWP.FocusCell(sgWP.Col() < 1 ? 1 : sgWP.Col(), 1);
}

// Only the order number is cleared; the pipe state stays, unlike in DeleteRow, which sets it to -1
// and overwrites the approval remark.
void TK8JXC_Frame_CGDD::UnNotify() { TakeOutCurrentRow(" Update Jxc_cgjhdb Set OrderNo='' where rwid in (%d) "); }

void TK8JXC_Frame_CGDD::DeleteRow() {
    TakeOutCurrentRow(" Update Jxc_cgjhdb Set pipeState=-1,approveremark='由订单通知删除' where rwid in (%d) ");
}

void TK8JXC_Frame_CGDD::AddHeaderLines(platform::TCWPrinter& printer) {
    AddTitleLine(printer, Caption() + (IsFPDHCB.Checked() ? "(分批到货)" : ""));
    printer.AddAppendString("订单号  " + edtStdCode.Text(), 3);
    printer.AddAppendString(LblCGY.Caption() + "  " + BuyerName(), 4);
    printer.AddAppendString("供应商  " + cbGHS.Text(), 5);
    printer.AddAppendString("制单人  " + edtZDR.Text(), 6);
    // The total is the stored figure, not summed here; LoadSupplierRows and TakeOutCurrentRow set
    // it anew when they change the rows.
    printer.AddAppendString("合计金额  " + platform::CurrToStr(Total()), 7);
    printer.AddAppendString("制单日期  " + platform::DateToStr(dtpZDRQ.Date()), 8);
}

}  // namespace purchase_client
