/*
 * Finishes the supplier ledger while the platform fills the grid row by row. The query delivers
 * opening rows and bills sorted by supplier. AfterAppendRow turns them into a running balance,
 * read from the row above, and adds their amounts to four sums, which BeforeAppendRow writes into
 * the supplier's total once the next row is due. BeforeFill has to clear these sums first, and
 * AfterFill sets the title labels at the end. QueryRefBill leads from a row back to its bill
 * through the hidden ID column.
 */
#include "K8_Frame_Payable_QueryAlys_YFDetails.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/billdesign/billview.h"

namespace payables_client {

using namespace platform;

K8_REGISTER_FRAMES(TFrmYFDetailsQuery, TFrmYFKMDetails);

namespace {

// An integer cell; fallback when the text is not a whole number.
int32_t IntOf(const std::string& text, int32_t fallback, bool* ok = nullptr) {
    // The whole text must be consumed: "12" gives 12, "12a" gives the fallback. An empty text
    // needs its own test, because strtol then stops at the terminating zero as it does after a
    // good number.
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    const bool good = !text.empty() && end && *end == 0;
    if (ok) *ok = good;
    return good ? int32_t(v) : fallback;
}

}  // namespace

TFrmYFDetailsQuery::TFrmYFDetailsQuery() {
    for (TLabel* l : {&LabelTime, &LabelGYS, &LabelMoneyType, &LabelIsInclueNoAudit}) l->SetCaption("");
}

void TFrmYFDetailsQuery::DefineQuery(TQELQueryDef& q) {
    // Hidden, but read by code: QueryRefBill takes the bill from BillRwID and BillFlag.
    q.CreateColumn("单据ID", "BillRwID", qctInteger).SetVisibled(false);
    q.CreateColumn("单据标志", "BillFlag", qctInteger).SetVisibled(false);
    q.CreateColumn("单据名称", "BillName", qctString).SetVisibled(false);
    q.CreateColumn("年度", "BillYear", qctInteger).SetVisibled(false);
    q.CreateColumn("月份", "BillMonth", qctInteger).SetVisibled(false);
    q.CreateColumn("单据日期", "BillDate", qctDateTime);
    q.CreateColumn("单据编号", "BillCode", qctString);
    q.CreateColumn("部门名称", "BMName", qctString).SetVisibled(false);
    q.CreateColumn("职员名称", "ManName", qctString).SetVisibled(false);
    q.CreateColumn("供应商代码", "GYSCode", qctString);
    q.CreateColumn("供应商名称", "GYSName", qctString).SetGrouped(true);
    q.CreateColumn("备注", "Remark", qctString);
    q.CreateColumn("币别", "HBName", qctString);
    // The captions repeat in the three amount pairs, so cells are addressed by field name and
    // never by caption.
    q.CreateColumn("原币", "YFOrgn", qctAmount).SetGathered(true).AddCptns({"应付", "原币"});
    q.CreateColumn("本位币", "YFNtrl", qctAmount).SetGathered(true).AddCptns({"应付", "本位币"});
    q.CreateColumn("原币", "SHOrgn", qctAmount).SetGathered(true).AddCptns({"已付", "原币"});
    q.CreateColumn("本位币", "SHNtrl", qctAmount).SetGathered(true).AddCptns({"已付", "本位币"});
    q.CreateColumn("原币", "YEOrgn", qctAmount).SetGathered(true).AddCptns({"余额", "原币"});
    q.CreateColumn("本位币", "YENtrl", qctAmount).SetGathered(true).AddCptns({"余额", "本位币"});
    // The opening row (0) before the bills (1) of its supplier.
    q.CreateColumn("行序", "SortKey", qctInteger).SetVisibled(false);
    // Within a date the payables (1) before the payments (2), each in the order made.
    q.CreateColumn("单据类别", "BillKind", qctInteger).SetVisibled(false);
    // The order is part of the calculation: AfterAppendRow builds each balance from the row above,
    // so a changed sort gives other balances.
    q.QueryOrders().AddOrderByColumn("GYSCode", 0);
    q.QueryOrders().AddOrderByColumn("SortKey", 0);
    q.QueryOrders().AddOrderByColumn("BillDate", 0);
    q.QueryOrders().AddOrderByColumn("BillKind", 0);
    q.QueryOrders().AddOrderByColumn("BillRwID", 0);
}

std::string TFrmYFDetailsQuery::Text(const char* field, int row) {
    return GetGridView().Cells(ColByColumnName(field), row);
}

void TFrmYFDetailsQuery::Put(const char* field, int row, std::string text) {
    GetGridView().SetCells(ColByColumnName(field), row, std::move(text));
}

// An amount: its text as the bills show money (thousands separated, two
// decimals), its value a number (exported as one).
void TFrmYFDetailsQuery::PutAmount(const char* field, int row, double value) {
    Put(field, row, FormatFloatValue(value, 2, true));
    GetGridView().Cell(ColByColumnName(field), row).Value = platform::Variant(value);
}

void TFrmYFDetailsQuery::CopyCell(const char* field, int from, int to) {
    TK8GridView& g = GetGridView();
    const int col = ColByColumnName(field);
    // The value is read before the target is touched and written after the text, so setting the
    // text cannot replace it.
    const platform::Variant value = g.CellValue(col, from);
    Put(field, to, g.Cells(col, from));
    g.Cell(col, to).Value = value;
}

void TFrmYFDetailsQuery::BeforeFill() {
    TK8AbsFixQAlysBaseFrame::BeforeFill();
    sumYFOrgn_ = sumYFNtrl_ = sumSHOrgn_ = sumSHNtrl_ = 0;
}

// A supplier's sums are written late: when the row after its total is about to be appended, the
// total is the row above. They are then reset for the next supplier.
void TFrmYFDetailsQuery::BeforeAppendRow(TQELQueryFiller& filler, int level, int& row) {
    TK8AbsFixQAlysBaseFrame::BeforeAppendRow(filler, level, row);
    // Only a supplier total (level 1) takes the sums: the first row keeps
    // the level 100, and may be a bill.
    if (row < kFirstRow + 1 || TQELQueryFiller::LevelOfRow(GetGridView(), row - 1) != 1) return;
    const int above = row - 1;
    Put("BillCode", above, "合 计");
    PutAmount("YFOrgn", above, sumYFOrgn_);
    PutAmount("YFNtrl", above, sumYFNtrl_);
    PutAmount("SHOrgn", above, sumSHOrgn_);
    PutAmount("SHNtrl", above, sumSHNtrl_);
    sumYFOrgn_ = sumYFNtrl_ = sumSHOrgn_ = sumSHNtrl_ = 0;
}

void TFrmYFDetailsQuery::AfterAppendRow(TQELQueryFiller& filler, int level, int& row) {
    TK8AbsFixQAlysBaseFrame::AfterAppendRow(filler, level, row);
    TK8GridView& g = GetGridView();
    if (level > 0) {
        // A total shows the closing balance, which is that of the last row above it; adding up
        // running balances would have no meaning.
        CopyCell("YEOrgn", row - 1, row);
        CopyCell("YENtrl", row - 1, row);
    }
    if (level < 0) {
        // The first row of a supplier is its opening row, which keeps the
        // balance the query gave it; a supplier without a balance row for
        // the start period has none, and its first bill starts from 0.
        const bool first = row == kFirstRow || TQELQueryFiller::LevelOfRow(g, row - 1) == 1;
        // Both conditions are needed: a first row that is a bill is still calculated, with 0 as
        // the previous balance.
        const bool opening = Text("SortKey", row) == "0";
        if (!(first && opening)) {
            const char* cols[2][3] = {{"YEOrgn", "YFOrgn", "SHOrgn"}, {"YENtrl", "YFNtrl", "SHNtrl"}};
            for (const auto& c : cols) {
                // The previous balance comes from the text of the row above. With 100.00 before,
                // 50.00 payable and 30.00 paid, b is 500000 + 1000000 - 300000 = 1200000, shown as
                // 120.00. Working in ten-thousandths removes binary residue, and a result below
                // one cent, such as 0.004, becomes 0.
                const double p = first ? 0 : CellDataAsFloat(Text(c[0], row - 1));
                const double y = CellDataAsFloat(Text(c[1], row));
                const double s = CellDataAsFloat(Text(c[2], row));
                double b = std::nearbyint(y * 10000 + std::nearbyint(p * 10000) - s * 10000);
                if (std::fabs(b / 10000) < 0.01) b = 0;
                PutAmount(c[0], row, b / 10000);
            }
        }
        sumYFOrgn_ += CellDataAsFloat(Text("YFOrgn", row));
        sumYFNtrl_ += CellDataAsFloat(Text("YFNtrl", row));
        sumSHOrgn_ += CellDataAsFloat(Text("SHOrgn", row));
        sumSHNtrl_ += CellDataAsFloat(Text("SHNtrl", row));
    }
    if (row == kFirstRow) TQELQueryFiller::SetLevelOfRow(g, row, 100);
    // The grand total is hidden but still has to be appended: its arrival makes BeforeAppendRow
    // write the sums of the last supplier.
    if (level == 0) g.SetRowVisible(row, false);
}

void TFrmYFDetailsQuery::AfterFill() {
    TK8AbsFixQAlysBaseFrame::AfterFill();
    const auto& d = Atom().Data;
    char buf[128];
    // An override of TimeFormat must keep four integer places in this order: year and period from,
    // year and period to.
    std::snprintf(buf, sizeof buf, TimeFormat().c_str(), d.YearFrom, d.PeriodFrom, d.YearTo, d.PeriodTo);
    LabelTime.SetCaption(buf);
    LabelGYS.SetCaption(d.Text8);
    LabelMoneyType.SetCaption(MoneyTypeText());
    LabelIsInclueNoAudit.SetCaption(d.IncludeUnaudited ? "是" : "否");
    // The row count is tested first because an empty result has no row kFirstRow to read.
    if (GetGridView().RowCount() > kFirstRow && Text("SortKey", kFirstRow) == "0") {
        Put("BillCode", kFirstRow, "期初余额");
        Put("BillFlag", kFirstRow, "");
    }
}

void TFrmYFDetailsQuery::DoGridViewDblClick(bool& handled) {
    TK8AbsFixQAlysBaseFrame::DoGridViewDblClick(handled);
    handled = true;
}

void TFrmYFDetailsQuery::QueryRefBill() {
    TK8AbsFixQAlysBaseFrame::QueryRefBill();
    TK8GridView& g = GetGridView();
    const int row = g.Row();
    if (row <= 0 || row >= g.RowCount()) return;
    // Rows without a bill, such as totals with a blank ID, end here: blank text counts as 0.
    if (IntOf(Text("BillRwID", row), 0) <= 0) return;
    bool ok = false;
    const int32_t id = IntOf(Text("BillRwID", row), 0, &ok);
    if (!ok) return;
    TBillReferenceFilterAtom ref;
    ref.Sender = this;
    ref.Data.BillIDs = {id};
    ref.Data.BillFlag = IntOf(Text("BillFlag", row), 0);
    ref.Data.RefKind = 6;
    DoFilterObject(ref, 0);
}

TFrmYFKMDetails::TFrmYFKMDetails() { Action_ExportExcel.SetCaption("导出"); }

}  // namespace payables_client
