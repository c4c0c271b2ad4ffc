// Saving a receipt of 1,000 settled rows through its bill model: the
// discount terms of the settled bills fetched from the receivables service
// and each row's discount, the conversion into the home currency, the
// totals and the bill store's write of head and rows; beside raw sqlite3
// inserts of the same head and rows in one transaction (the limit).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "K8_Util_ReceGatheringBusinessModel.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/data/uicontext.h"
#include "platform/local/billstoreservice.h"
#include "platform/sql/recordset.h"
#include "platform/testing/fixture.h"

using namespace platform;
using receivables_models::TReceGatheringBusinessModel;

namespace {

constexpr int kRows = 1000;

// The session comes first among the members because the fake service and the installed bill store
// are both obtained from it.
struct TReceiptEnv {
    platform::testing::TTestSession session;
    TFakeService& rcv = session.Service(receivables_jobs::RcvServiceID);
    TK8BillStoreService& store = session.Local().Install<TK8BillStoreService>();
    TBillFormat format;
    TReceiptEnv() {
        // The only currency seeded is foreign, with rate 2, so each receipt has to be converted
        // into the home currency.
        session.Database()->ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);"
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (2, 'USD', '美元', -1, 6, 2, 0);");
        session.Login(EncodeDate(2026, 3, 15));
        // Two steps of terms for every settled bill.
        rcv.Answer<receivables_jobs::TReceivablesBillHandleJob>(0, [](receivables_jobs::TReceivablesBillHandleJob& job) {
            auto& rs = job.AddRecordSet();
            // The values appended below are matched to these fields by position, so the two orders
            // must agree.
            rs.AddField("BillRwID", dtInteger);
            rs.AddField("BaseDate", dtDateTime);
            rs.AddField("Rate", dtFloat);
            rs.AddField("Days", dtInteger);
            for (int32_t bill : job.Data.BillIDs) {
                // The steps are 2 percent with 10 days and 1 percent with 20, counted from 1
                // March. The receipt is calculated for 8 March, 7 days later, which lies inside
                // the first step; the raw inserts use the same 2 percent. A receipt of 1,000 bills
                // gets 2,000 rows back.
                rs.AppendRow({Variant(int64_t(bill)), Variant(EncodeDate(2026, 3, 1)), Variant(2.0), Variant(int64_t(10))});
                rs.AppendRow({Variant(int64_t(bill)), Variant(EncodeDate(2026, 3, 1)), Variant(1.0), Variant(int64_t(20))});
            }
        });
        format.StdCode = "39";
        format.BillName = "收款单";
        format.ModelClassID = TReceGatheringBusinessModel::K8ClassID;
        format.ModelID = 39;
        format.MasterTableID = receivables_jobs::tbl_YS_GatheringBill1;
        format.DetialTableID = receivables_jobs::tbl_YS_GatheringBill2;
        format.TableRelation = 1;
        format.SvcID = receivables_jobs::RcvServiceID;
        SaveBillFormat(format);
    }
};

// Built once on first use and kept, so the address of its format stays valid for the model.
TReceiptEnv& Env() {
    static TReceiptEnv env;
    return env;
}

// Puts a new receipt into a model that is used again for each pass. Add comes first, since
// everything after it writes to the bill it starts.
void FillReceipt(TReceGatheringBusinessModel& m) {
    m.Add();
    auto& h = m.GetMasterCtrlColumnSets();
    h.FieldByColumnID(15).SetAsDateTime(EncodeDate(2026, 3, 8));
    h.FieldByColumnID(61).SetAsDateTime(EncodeDate(2026, 3, 8));
    h.FieldByColumnID(56).SetAsInteger(1);
    h.FieldByColumnID(57).SetAsInteger(2);
    h.FieldByColumnID(38).SetAsFloat(2);
    // Equals the sum of the rows: 1,000 payments of 10 make 10,000.
    h.FieldByColumnID(42).SetAsFloat(kRows * 10.0);
    // Only the insertion of the rows is bracketed as one update; the cells are written after it
    // has ended.
    m.BeginUpdate();
    m.InsertItem(0, -1, kRows);
    m.EndUpdate();
    for (int i = 0; i < kRows; ++i) {
        auto& row = m.BillDataObj().DetailItem(i);
        // Column ids count per table: 38 is the exchange rate in the head but the settled bill in
        // a row. The ids 100000 to 100999 are all different, so terms are fetched for 1,000 bills.
        row.FieldByColumnID(38).SetAsInteger(100000 + i);
        // The open balance runs from 10 to 16, so the payment of 10 on the next line never exceeds
        // it.
        row.FieldByColumnID(33).SetAsFloat(10.0 + i % 7);
        row.FieldByColumnID(34).SetAsFloat(10.0);
    }
}

void BM_ReceiptSaveThroughItsModel(benchmark::State& state) {
    auto& env = Env();
    auto m = std::make_unique<TReceGatheringBusinessModel>();
    m->Initialize(nullptr, &env.format);
    for (auto _ : state) {
        state.PauseTiming();
        FillReceipt(*m);
        state.ResumeTiming();
        // The terms have to be fetched before the discounts can be worked out from them.
        m->GetDiscounts();
        m->CalculateDiscount(EncodeDate(2026, 3, 8));
        if (!m->SaveBill()) state.SkipWithError("save failed");
    }
    // Looks at the last receipt only, outside the timing. Exactly 1,000 rows shows that rows of
    // earlier passes did not pile up, and 5,000 in column 77 is the 10,000 received divided by the
    // rate of 2. Both figures are exact in a double, so comparing for equality works.
    if (m->BillDataObj().DetailCount() != kRows || m->Head().FieldByColumnID(77).AsFloat() != kRows * 5.0)
        state.SkipWithError("the receipt was not converted");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReceiptSaveThroughItsModel)->Unit(benchmark::kMillisecond);

// Accepts three codes because sqlite3_exec reports OK while a finished insert reports DONE.
// Anything else throws with the connection's last message.
void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// The same head (its amounts computed) and rows (their discounts computed)
// written with prepared statements in one transaction.
void BM_RawSqliteReceiptInserts(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // The index on MainRwID is updated by every row insert, so its upkeep is part of the measured
    // limit.
    Check(sqlite3_exec(db,
                       "create table H (RwID integer primary key, RwVrsn integer, ZTYear integer, BillDate text, "
                       "KHID integer, CurrencyID integer, ExchangeRate numeric, SKMoney numeric, BWBSKMoney numeric, "
                       "AllSKMoney numeric, BWBAllSKMoney numeric, SKYE numeric, IsHasBody integer, AccPeriod integer, "
                       "AccYear integer);"
                       "create table D (RwID integer primary key, RwVrsn integer, MainRwID integer, YSYE numeric, "
                       "SKMoney numeric, DisMoney numeric, YSRwID integer);"
                       "create index D_M on D (MainRwID);",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt *head = nullptr, *item = nullptr;
    // Both statements are prepared once, outside the loop. The head's five open values are the id
    // and the four amounts; the rest is constant.
    sqlite3_prepare_v2(db, "insert into H values (?, 1, 2026, '2026-03-08 00:00:00', 1, 2, 2, ?, ?, ?, ?, 0, 1, 3, 2026)",
                       -1, &head, nullptr);
    sqlite3_prepare_v2(db, "insert into D values (?, 1, ?, ?, 10, ?, ?)", -1, &item, nullptr);
    // Keeps counting across passes, because the heads stay in the table and their ids are primary
    // keys.
    int next = 1;
    for (auto _ : state) {
        const int headID = next++;
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        const double money = kRows * 10.0;
        sqlite3_bind_int(head, 1, headID);
        sqlite3_bind_double(head, 2, money);
        sqlite3_bind_double(head, 3, money / 2);
        sqlite3_bind_double(head, 4, money);
        sqlite3_bind_double(head, 5, money / 2);
        Check(sqlite3_step(head), db);
        // A statement must be reset before it can be bound and stepped again.
        sqlite3_reset(head);
        for (int i = 0; i < kRows; ++i) {
            const double settled = 10.0 + i % 7;
            // Gives every head its own block of ids: head 3 owns 3000 to 3999, and head 4 starts
            // at 4000.
            sqlite3_bind_int(item, 1, headID * kRows + i);
            sqlite3_bind_int(item, 2, headID);
            sqlite3_bind_double(item, 3, settled);
            // Two percent of the open balance, not of the payment: a balance of 13 gives 0.26.
            sqlite3_bind_double(item, 4, settled * 2 / 100);
            sqlite3_bind_int(item, 5, 100000 + i);
            Check(sqlite3_step(item), db);
            sqlite3_reset(item);
        }
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    }
    // Statements are finalized before the close, since sqlite3_close refuses with SQLITE_BUSY
    // while one is still open.
    sqlite3_finalize(head);
    sqlite3_finalize(item);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawSqliteReceiptInserts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
