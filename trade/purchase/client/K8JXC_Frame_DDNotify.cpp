/*
 * Shows a buyer's order lines for one supplier, mixed with summary rows, and reports the lines
 * back to the purchasing service as notified. Loaded rows hang under the head item; the grid is
 * redrawn from them, and folding works by changing a row's expand flag and drawing again. Each
 * summary row stands below the lines it belongs to. Summary rows are for display: totals, saving
 * and the rows handed to printing leave them out.
 */
#include "K8JXC_Frame_DDNotify.h"

#include "K8JXC_Job_CGPlanProcess.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/remote/request.h"
#include "platform/sheet/cwprinter.h"

namespace purchase_client {

using namespace platform::purchase_tables;
using platform::TK8CacheItem;

K8_REGISTER_FRAMES(TFrmDDNotify);

namespace {

constexpr platform::TColor kDDSummaryColor = 0xC0C0C0;
constexpr platform::TColor kDDLineColor = 0xFFFFFF;

const platform::TQELDBTableLabel& DDLabel() { return platform::TableLabelByID(tbl_JXC_CGJHDB); }

// The columns a summary row keeps in the grid.
bool DDSummaryKeeps(int16_t column) {
    return column == jhbWPCode || column == jhbWPName || column == jhbUnitName || column == jhbWPModel ||
           column == jhbRealQty || column == jhbPrice || column == jhbMoney;
}

}  // namespace

TFrmDDNotify::TFrmDDNotify() {
    Act_EnableStdcode.SetShortCut("Ctrl+E");
    TotalPriceCEdt.ReadOnly = true;
    Act_Notified.OnExecute = [this](platform::TComponent&) { Notify(); };
    Act_Print.OnExecute = [this](platform::TComponent&) { PrintGrid(false); };
    Act_PLPrint.OnExecute = [this](platform::TComponent&) { BatchPrint(); };
    // Batch printing is offered only while the supplier box has entries.
    Act_PLPrint.OnUpdate = [this](platform::TComponent&) { Act_PLPrint.SetEnabled(GHSCB.Count() > 0); };
    Act_TPrint.OnExecute = [this](platform::TComponent&) { TemplatePrint(); };
    Act_Switch.OnExecute = [this](platform::TComponent&) { SwitchDetail(); };
    Act_Close.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    Act_EnableStdcode.OnExecute = [this](platform::TComponent&) { StdCodeEdt.SetEnabled(true); };
    sgWP.OnDblClick = [this](platform::TComponent&) { RowDblClicked(sgWP.Col(), sgWP.Row()); };
    SetControls({&GHSCB, &LblGHS, &StdCodeEdt, &CGYBEdt, &ZDREdt, &ZDRQDP, &TotalPriceCEdt, &Act_Notified, &sgWP});
}

TFrmDDNotify::~TFrmDDNotify() = default;

void TFrmDDNotify::InitFrame() {
    TOrderNotifyBase::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("采购订单通知");
}

// The caption is part of the key, so a changed caption means a different key and layouts stored
// under the old one are not found.
std::string TFrmDDNotify::LayoutKey() const { return "JXCCG" + Caption() + "NewDDNotify"; }

void TFrmDDNotify::CustomizeFrame() {
    TOrderNotifyBase::CustomizeFrame();
    CustomizeNotify({{jhbStoreName, "仓库", false},
                     {jhbDeptName, "部门", false},
                     {jhbWPCode, "物品编码", false},
                     {jhbWPName, "物品名称", false},
                     {jhbUnitName, "计量单位", false},
                     {jhbWPModel, "规格型号", false},
                     {jhbRealQty, "采购数量", false},
                     {jhbPrice, "单价", false},
                     {jhbMoney, "金额", false},
                     {jhbApproveRemark, "采购备注", true},
                     {kOnHandCode, "手工单号", false},
                     {kOnArriveDate, "到货日期", false}});
    sgWP.SetDataEvent(this);
}

void TFrmDDNotify::FinalFrame() {
    // Detached first, so that taking the rows down cannot call back into AfterDataChange.
    sgWP.SetDataEvent(nullptr);
    FinalNotify();
    TOrderNotifyBase::FinalFrame();
}

bool TFrmDDNotify::IsSummary(TK8CacheItem& row) { return row.FieldByColumnID(kOnSumMark).AsInteger() > 0; }

void TFrmDDNotify::PrepareSupplierQuery(purchase_jobs::TCGOrderNotifyJob& job) { job.Data.FromNotifyScreen = true; }

void TFrmDDNotify::LoadSupplierRows(int32_t supplierID) {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TCGOrderNotifyJob>(purchase_jobs::jm_cgon_DDNotifyLoadMatchWp);
    job.Data.CGYID = Head().FieldByColumnID(jhbBuyer).AsInteger();
    job.Data.GYSID = supplierID;
    request.Execute();
    while (!job.IsEmpty()) Head().Add(job.Extract(0));
    std::vector<TK8CacheItem*> lines;
    for (TK8CacheItem* row : Rows()) {
        // A row answered without its expand flag is shown, as the column's default says.
        auto expand = row->FieldByColumnID(kOnExpand);
        if (expand.IsNull()) expand.SetAsInteger(1);
        if (!IsSummary(*row)) lines.push_back(row);
    }
    // Only lines are summed, since a summary repeats their money: lines of 10 and 20 with a
    // summary of 30 total 30, not 60.
    SetTotal(OrderNotifyMoney(lines));
    ShowRows();
    LoadContact(supplierID);
}

void TFrmDDNotify::LoadContact(int32_t supplierID) {
    auto rs = GetK8Context().OpenRecordSet(
        platform::Format("select PhoneNo,ConTractMan from jc_gys where rwid = %d ", {supplierID}));
    // With no record set or no matching supplier the captions stay as they are; with several
    // records the last one shows.
    if (!rs) return;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        GYSTelLB.SetCaption(rs->Fields(0).AsString());
        LinkManLB.SetCaption(rs->Fields(1).AsString());
    }
}

void TFrmDDNotify::ClearContact() {
    GYSTelLB.SetCaption("");
    LinkManLB.SetCaption("");
}

// The contact shown belongs to the supplier loaded before, so a changed head field removes it
// until rows are loaded again.
void TFrmDDNotify::HeadFieldChanged(int16_t) { ClearContact(); }

void TFrmDDNotify::AfterNotified() { ClearContact(); }

void TFrmDDNotify::AfterShowRows() {
    // Holds the first grid row of each group. For line, line, summary, line, summary the summaries
    // are in grid rows 3 and 5, giving 1, 4 and 6; the last entry lies just past the rows.
    specialRows_ = {1};
    const auto rows = Rows();
    const int remark = GridColumnOf(jhbApproveRemark);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        const bool summary = IsSummary(*rows[i]);
        for (int c = 1; c < sgWP.ColCount(); ++c) {
            auto& cell = sgWP.Cell(c, r);
            cell.Color = summary ? kDDSummaryColor : kDDLineColor;
            // The remark of an order line is the only cell open to editing.
            cell.ReadOnly = c != remark || summary;
            // Grid column 0 is no data column, so grid column c belongs to entry c - 1 of
            // Columns().
            if (summary && !DDSummaryKeeps(Columns()[size_t(c - 1)].ColumnID)) sgWP.SetCells(c, r, "");
        }
        sgWP.SetRowVisible(r, rows[i]->FieldByColumnID(kOnExpand).AsInteger() != 0);
        if (summary) specialRows_.push_back(r + 1);
    }
    // Row 1 may have been hidden by an earlier list with folded lines, so an empty list shows it
    // again.
    if (rows.empty()) sgWP.SetRowVisible(1, true);
}

void TFrmDDNotify::RowDblClicked(int col, int row) {
    const auto rows = Rows();
    const int index = row - 1;
    if (index < 0 || index >= int(rows.size()) || !IsSummary(*rows[size_t(index)])) return;
    if (col == GridColumnOf(jhbApproveRemark)) return;
    // Walks up from the summary to the one before it or to the top. In line, line, summary, line,
    // summary, a double click on grid row 5 starts at index 3 and stops at index 2. Each line
    // flips its own flag.
    for (int i = index - 1; i >= 0 && !IsSummary(*rows[size_t(i)]); --i) {
        auto expand = rows[size_t(i)]->FieldByColumnID(kOnExpand);
        expand.SetAsInteger(expand.AsInteger() != 0 ? 0 : 1);
    }
    ShowRows();
}

void TFrmDDNotify::SwitchDetail() {
    detailShown_ = !detailShown_;
    // Gives all lines the same state, overriding what single double clicks had set. Summary rows
    // keep their flag and so stay in view.
    for (TK8CacheItem* row : Rows())
        if (!IsSummary(*row)) row->FieldByColumnID(kOnExpand).SetAsInteger(detailShown_ ? 1 : 0);
    ShowRows();
}

void TFrmDDNotify::BeforeDataChange(platform::TK8GridView&, int, int, std::string&, bool&) {}

void TFrmDDNotify::AfterDataChange(platform::TK8GridView& sender, int col, int row) {
    const auto rows = Rows();
    if (col != GridColumnOf(jhbApproveRemark) || row < 1 || row > int(rows.size())) return;
    TK8CacheItem& line = *rows[size_t(row - 1)];
    // Stores the typed remark in the line, where SendNotify picks it up. The summary test also
    // keeps the blanking in AfterShowRows from being stored as a remark.
    if (!IsSummary(line)) line.FieldByColumnID(jhbApproveRemark).SetAsString(sender.Cells(col, row));
}

void TFrmDDNotify::SendNotify() {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TCGOrderNotifyJob>(purchase_jobs::jm_cgon_DDNotifySaveOrderData);
    // Stamped copies: a refused request leaves the screen as it was.
    for (TK8CacheItem* row : Rows()) {
        if (IsSummary(*row)) continue;
        auto& line = DDLabel().CreateEmptyCacheItem(job);
        line.Assign(*row);
        StampRow(line);
    }
    request.Execute();
}

std::vector<TK8CacheItem*> TFrmDDNotify::PrintDataRows() {
    std::vector<TK8CacheItem*> lines;
    // Folded lines are included, because the expand flag is not looked at. The pointers stay owned
    // by the screen's rows and must not outlive a reload.
    for (TK8CacheItem* row : Rows())
        if (!IsSummary(*row)) lines.push_back(row);
    return lines;
}

void TFrmDDNotify::AddHeaderLines(platform::TCWPrinter& printer) {
    AddTitleLine(printer, Caption());
    printer.AddAppendString("订单号:" + StdCodeEdt.Text(), 3);
    printer.AddAppendString(LblCGY.Caption() + ":" + BuyerName(), 4);
    printer.AddAppendString("供应商:" + GHSCB.Text(), 5);
    printer.AddAppendString("制单人:" + ZDREdt.Text(), 6);
    printer.AddAppendString("合计金额:" + platform::CurrToStr(Total()), 7);
    printer.AddAppendString("制单日期:" + platform::DateToStr(ZDRQDP.Date()), 8);
    printer.AddAppendString("联系电话:" + GYSTelLB.Caption(), 6);
    const std::string contact = LinkManLB.Caption();
    // A missing contact name still prints its label, followed by blanks.
    printer.AddAppendString(contact.empty() ? "联系人:       " : "联系人:" + contact, 8);
}

}  // namespace purchase_client
