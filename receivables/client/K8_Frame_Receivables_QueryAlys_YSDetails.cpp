/*
 * Turns the queried bill lines into a ledger with a running balance. A second job sent with the
 * query brings the opening balance, which AfterProcessRqst keeps for the fill. During the fill
 * BeforeAppendRow inserts the opening row and the accumulated rows, and AfterAppendRow works out
 * each balance from the row directly above. Rows must therefore be appended from top to bottom, in
 * date order, with no row's balance left out. The sums live in members and restart in BeforeFill.
 */
#include "K8_Frame_Receivables_QueryAlys_YSDetails.h"

#include "K8_Util_Receivables_Interface.h"

#include <cmath>
#include <cstdio>

#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/data/enumlist.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"

namespace receivables_client {

using namespace platform;
namespace rj = platform::receivables_jobs;

K8_REGISTER_FRAMES(TFrmYSDetailsQuery);

namespace {

constexpr TColor kOpeningRowColor = TColor(12632256);  // silver
// Column IDs of the opening balance in the item the job returns, in original and in local
// currency.
constexpr int16_t kOrgnQCBalance = 33;
constexpr int16_t kNtrlQCBalance = 43;

// The format must take exactly four integers; text beyond the buffer is cut off.
std::string Fmt(const char* format, int a, int b, int c, int d) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

}  // namespace

TFrmYSDetailsQuery::TFrmYSDetailsQuery() {
    // The title follows the filter at each update of this action, without its writers having to
    // call UpdateTitle.
    Action_Close.OnUpdate = [this](TComponent&) { UpdateTitle(); };
}

void TFrmYSDetailsQuery::DefineQuery(TQELQueryDef& q) {
    q.CreateColumn("单据主标识", "BillRwID", qctInteger).SetVisibled(false);
    q.CreateColumn("单据标志", "BillFlag", qctInteger).SetVisibled(false);
    q.CreateColumn("单据名称", "BillName", qctString);
    // Grouping by year and then month yields the subtotal rows the fill relies on: level 1 for the
    // year, which is hidden, and level 2 for the month, after which the accumulated row goes in.
    q.CreateColumn("年度", "YWYear", qctInteger).SetGrouped(true);
    q.CreateColumn("月份", "YWMonth", qctInteger).SetGrouped(true);
    q.CreateColumn("业务日期", "YWDate", qctDateTime);
    // The balance runs from row to row, so the bills have to come by date.
    q.QueryOrders().AddOrderByColumn("YWDate", 0);
    q.CreateColumn("单据编号", "BillCode", qctString);
    q.CreateColumn("部门名称", "BMName", qctString).SetVisibled(false);
    q.CreateColumn("职员名称", "ManName", qctString).SetVisibled(false);
    q.CreateColumn("客户代码", "KHCode", qctString).SetVisibled(false);
    q.CreateColumn("客户名称", "KHName", qctString).SetVisibled(false);
    q.CreateColumn("说明", "Remark", qctString).SetVisibled(false);
    q.CreateColumn("币种", "HBName", qctString);
    q.CreateColumn("原币", "YSOrgn", qctAmount).SetGathered(true).AddCptns({"应收", "原币"});
    q.CreateColumn("本位币", "YSNtrl", qctAmount).SetGathered(true).AddCptns({"应收", "本位币"});
    q.CreateColumn("原币", "SHOrgn", qctAmount).SetGathered(true).AddCptns({"收回", "原币"});
    q.CreateColumn("本位币", "SHNtrl", qctAmount).SetGathered(true).AddCptns({"收回", "本位币"});
    // What the query delivers here is replaced during the fill by the running balance.
    q.CreateColumn("原币", "YEOrgn", qctAmount).SetGathered(true).AddCptns({"余额", "原币"});
    q.CreateColumn("本位币", "YENtrl", qctAmount).SetGathered(true).AddCptns({"余额", "本位币"});
}

void TFrmYSDetailsQuery::BeforeProcessRqst(IQELRequest& request) {
    TK8AbsFixQAlysBaseFrame::BeforeProcessRqst(request);
    const TYSDetailsQuerySetData& d = Atom().Data;
    // Travels in the same request as the ledger lines and carries the same customer, currency,
    // account and audit conditions, with the start period, so opening balance and lines belong
    // together.
    auto& job = request.AddFor<rj::TYSDetailsQueryJob>(rj::jm_YSDetails_Balance, rj::RcvServiceID);
    job.Data.KHID = d.KHID;
    job.Data.Year = d.StartYear;
    job.Data.Period = d.StartPeriod;
    job.Data.CurrencyID = d.HBID;
    job.Data.KMID = d.KMID;
    job.Data.IncludeNotAudited = d.IncludeNotAudited;
}

void TFrmYSDetailsQuery::AfterProcessRqst(IQELRequest& request) {
    TK8AbsFixQAlysBaseFrame::AfterProcessRqst(request);
    for (int i = 0; i < request.JobCount(); ++i) {
        // The request also holds the query's own job; the balance job is recognised by its type.
        auto* job = dynamic_cast<rj::TYSDetailsQueryJob*>(&request.Jobs(i));
        if (!job || job->Count() == 0) continue;
        opening_ = job->Extract(0);
        // Start from 0, so that a column that is absent or null counts as no balance.
        openingOrgn_ = openingNtrl_ = 0;
        if (auto* item = dynamic_cast<TK8CacheItem*>(opening_.get())) {
            auto orgn = item->FindFieldByColumnID(kOrgnQCBalance);
            auto ntrl = item->FindFieldByColumnID(kNtrlQCBalance);
            if (orgn.Item() && !orgn.IsNull()) openingOrgn_ = orgn.AsFloat();
            if (ntrl.Item() && !ntrl.IsNull()) openingNtrl_ = ntrl.AsFloat();
        }
    }
}

void TFrmYSDetailsQuery::DefineGridHead() {
    TK8AbsFixQAlysBaseFrame::DefineGridHead();
    TK8GridView& g = GetGridView();
    const int first = ColByColumnName("YSOrgn");
    if (first < 0) return;
    // Undoes the merging of the query's captions before the six amount cells are headed anew. This
    // relies on YSOrgn to YENtrl being neighbours in DefineQuery's order: with first at 10 the
    // pairs are 10-11, 12-13 and 14-15.
    g.UnmergeCells({first, 1, first + 5, 2});
    const char* pairs[] = {"本期应收", "本期收回", "余额"};
    for (int i = 0; i < 3; ++i) {
        const int c = first + 2 * i;
        g.SetCells(c, 1, pairs[i]);
        g.SetCells(c + 1, 1, pairs[i]);
        g.MergeCells({c, 1, c + 1, 1});
        g.SetCells(c, 2, "原币");
        g.SetCells(c + 1, 2, "本位币");
    }
}

void TFrmYSDetailsQuery::BeforeFill() {
    TK8AbsFixQAlysBaseFrame::BeforeFill();
    // Without this, filling the grid again would add to the sums of the previous fill.
    sumYSOrgn_ = sumYSNtrl_ = sumSHOrgn_ = sumSHNtrl_ = 0;
}

std::string TFrmYSDetailsQuery::Text(const char* field, int row) { return GetGridView().Cells(ColByColumnName(field), row); }

void TFrmYSDetailsQuery::Put(const char* field, int row, std::string text) {
    GetGridView().SetCells(ColByColumnName(field), row, std::move(text));
}

// An amount: its text as the bills show money (thousands separated, two
// decimals), its value a number (exported as one).
void TFrmYSDetailsQuery::PutAmount(const char* field, int row, double value) {
    Put(field, row, FormatFloatValue(value, 2, true));
    GetGridView().Cell(ColByColumnName(field), row).Value = platform::Variant(value);
}

void TFrmYSDetailsQuery::CopyCell(const char* field, int from, int to) {
    TK8GridView& g = GetGridView();
    const int col = ColByColumnName(field);
    // The value goes along with the text, as the text alone would lose the number PutAmount stores
    // for export.
    const platform::Variant value = g.CellValue(col, from);
    Put(field, to, g.Cells(col, from));
    g.Cell(col, to).Value = value;
}

void TFrmYSDetailsQuery::BeforeAppendRow(TQELQueryFiller& filler, int level, int& row) {
    TK8AbsFixQAlysBaseFrame::BeforeAppendRow(filler, level, row);
    TK8GridView& g = GetGridView();
    // The opening row takes the first place before any data. The balance cells matter most: the
    // first bill line counts on from them. The four sums are still 0 here and AfterFill blanks
    // them.
    if (row == kFirstRow) {
        Put("YWYear", row, "期初余额");
        PutAmount("YSOrgn", row, sumYSOrgn_);
        PutAmount("YSNtrl", row, sumYSNtrl_);
        PutAmount("SHOrgn", row, sumSHOrgn_);
        PutAmount("SHNtrl", row, sumSHNtrl_);
        PutAmount("YEOrgn", row, openingOrgn_);
        PutAmount("YENtrl", row, openingNtrl_);
        for (int c = 1; c < g.ColCount(); ++c) {
            g.Cell(c, row).Color = kOpeningRowColor;
            g.Cell(c, row).Bold = true;
        }
        // row is passed by reference; moving it on makes the filler's row land below the inserted
        // one.
        row = kFirstRow + 1;
    }
    // A level 2 row directly above means a month has just been completed. If it is row 9 and row
    // 10 is to be appended, row 9 is labelled as the month's total, row 10 becomes the accumulated
    // row and the filler goes on at 11.
    if (row >= kFirstRow + 1 && TQELQueryFiller::LevelOfRow(g, row - 1) == 2) {
        const int above = row - 1;
        // An unreadable month counts as 0 and so never triggers the reset below.
        const int month = int(CellDataAsFloat(Text("YWMonth", above), 0));
        Put("YWYear", above, "本月发生");
        sumYSOrgn_ += CellDataAsFloat(Text("YSOrgn", above));
        sumYSNtrl_ += CellDataAsFloat(Text("YSNtrl", above));
        sumSHOrgn_ += CellDataAsFloat(Text("SHOrgn", above));
        sumSHNtrl_ += CellDataAsFloat(Text("SHNtrl", above));
        const bool opening = Atom().Data.IsInitBill;
        Put("YWYear", row, opening ? "累计发生" : "本年累计");
        PutAmount("YSOrgn", row, sumYSOrgn_);
        PutAmount("YSNtrl", row, sumYSNtrl_);
        PutAmount("SHOrgn", row, sumSHOrgn_);
        PutAmount("SHNtrl", row, sumSHNtrl_);
        // Accumulating changes no balance, but the next bill line reads it from this row, so it
        // has to be carried down.
        CopyCell("YEOrgn", above, row);
        CopyCell("YENtrl", above, row);
        // After a month 12 subtotal the sums go back to 0, and the following year accumulates
        // afresh. Opening bills accumulate across years and are not reset.
        if (!opening && month == 12) sumYSOrgn_ = sumYSNtrl_ = sumSHOrgn_ = sumSHNtrl_ = 0;
        row = row + 1;
    }
}

void TFrmYSDetailsQuery::AfterAppendRow(TQELQueryFiller& filler, int level, int& row) {
    TK8AbsFixQAlysBaseFrame::AfterAppendRow(filler, level, row);
    TK8GridView& g = GetGridView();
    // The grand total and the year rows are hidden, not removed: the year row still passes the
    // balance on to the next year's first line.
    if (level == 0 || level == 1) g.SetRowVisible(row, false);
    // Negative levels are the bill lines, the only rows where the balance changes.
    if (level < 0 && row >= 2) {
        const char* cols[2][3] = {{"YEOrgn", "YSOrgn", "SHOrgn"}, {"YENtrl", "YSNtrl", "SHNtrl"}};
        for (const auto& c : cols) {
            const double p = CellDataAsFloat(Text(c[0], row - 1));
            const double y = CellDataAsFloat(Text(c[1], row));
            const double s = CellDataAsFloat(Text(c[2], row));
            // Counts in ten-thousandths to keep binary fractions from piling up over many rows. A
            // balance of 100.00 with 50.25 due and 30.00 received gives 502500 + 1000000 - 300000
            // = 1202500, shown as 120.25.
            double b = std::nearbyint(y * 10000 + std::nearbyint(p * 10000) - s * 10000);
            // A remainder under a cent, such as 0.004, becomes exactly 0 and is not carried on.
            if (std::fabs(b / 10000) < 0.01) b = 0;
            PutAmount(c[0], row, b / 10000);
        }
    } else if (level > 0) {
        // Subtotal rows take over the balance above them, since a balance can't be summed and the
        // row below reads it from here.
        CopyCell("YEOrgn", row - 1, row);
        CopyCell("YENtrl", row - 1, row);
    }
}

void TFrmYSDetailsQuery::AfterFill() {
    TK8AbsFixQAlysBaseFrame::AfterFill();
    // A grid without an opening row has nothing to blank.
    if (GetGridView().RowCount() <= kFirstRow) return;
    for (const char* f : {"YSOrgn", "YSNtrl", "SHOrgn", "SHNtrl"}) Put(f, kFirstRow, "");
}

void TFrmYSDetailsQuery::DoGridViewDblClick(bool& handled) {
    TK8AbsFixQAlysBaseFrame::DoGridViewDblClick(handled);
    // Set after the base class, so the double click counts as handled whatever it decided.
    handled = true;
}

void TFrmYSDetailsQuery::QueryRefBill() {
    TK8AbsFixQAlysBaseFrame::QueryRefBill();
    TK8GridView& g = GetGridView();
    const int row = g.Row();
    // The opening row and the head row 0 stand for no bill.
    if (row == kFirstRow || row == 0 || row < 0 || row >= g.RowCount()) return;
    const std::string kind = Text("YWYear", row);
    // Inserted and subtotal rows are known only by the labels BeforeAppendRow writes into this
    // column, so the texts must match in both places.
    if (kind == "本年累计" || kind == "本月发生" || kind == "累计发生") return;
    // The row carries the kind by name only, so it is mapped back to its ID.
    const int32_t billKind = GetDefaultEnumIDByName(Text("BillName", row));
    const std::string flagText = Text("BillFlag", row);
    char* end = nullptr;
    const long flag = std::strtol(flagText.c_str(), &end, 10);
    // The flag counts only if the whole text is a number: "12" gives 12, while "12a" or an empty
    // text gives 0.
    const int32_t billFlag = end && end != flagText.c_str() && *end == 0 ? int32_t(flag) : 0;
    if (GetDefaultEnumFamilyByID(billKind) != 12)
        RaiseMsgToUI("只有明细的应收款单，收款单和退款单才可以进行关联单据查询!");
    const std::string idText = Text("BillRwID", row);
    const long id = std::strtol(idText.c_str(), &end, 10);
    // Unlike the flag, an unreadable bill ID has no substitute and ends the call silently.
    if (idText.empty() || *end != 0) return;
    TBillReferenceFilterAtom ref;
    ref.Sender = this;
    ref.Data.BillIDs = {int32_t(id)};
    ref.Data.BillFlag = billFlag;
    // The bill designer opens the row's bill with the model of its kind; the
    // opening bills have models of their own.
    ref.Data.ModelClassID = BillModelIDOfBillType(billKind);
    if (Atom().Data.IsInitBill && billKind == rj::rbtReceivables) ref.Data.ModelClassID = cls_ReceInitAffirmModel;
    if (Atom().Data.IsInitBill && billKind == rj::rbtGathering) ref.Data.ModelClassID = cls_ReceInitGatheringModel;
    ref.Data.RefKind = 2;
    DoFilterObject(ref, 0);
}

std::string TFrmYSDetailsQuery::TitleTime() {
    const auto& d = Atom().Data;
    return Fmt("%d年%d月－－%d年%d月", d.StartYear, d.StartPeriod, d.EndYear, d.EndPeriod);
}

void TFrmYSDetailsQuery::UpdateTitle() {
    const auto& d = Atom().Data;
    LabelHB.SetCaption(d.HBName);
    LabelKH.SetCaption(d.KHName);
    // Opening bills are listed without a period range, so a fixed text takes its place and the
    // time label is emptied.
    if (d.IsInitBill) {
        K8Label1.SetCaption("");
        LabelTime.SetCaption("期初单据明细信息");
    } else {
        K8Label1.SetCaption("时间:");
        LabelTime.SetCaption(TitleTime());
    }
}

void TFrmYSDetailsQuery::PreparePrint(TK8QAlysPrinter& printer) {
    TK8AbsFixQAlysBaseFrame::PreparePrint(printer);
    const auto& d = Atom().Data;
    printer.AddAppendString("客户: " + d.KHName, 3).Name = "KHName";
    // The same range as in TitleTime, with its label in front.
    const std::string time = Fmt("时间: %d年%d月－－%d年%d月", d.StartYear, d.StartPeriod, d.EndYear, d.EndPeriod);
    printer.AddAppendString(time, 4).Name = "Time";
    printer.AddAppendString("币种: " + d.HBName, 5).Name = "HBName";
}

}  // namespace receivables_client
