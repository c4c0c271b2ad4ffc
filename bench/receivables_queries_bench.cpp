// The receivables queries at volume: the detail ledger of one customer
// filled from 100,000 bills over a year (running balances, month and
// cumulative rows), and the customer balance table's statement over
// 100,000 balance rows (8,334 customers, twelve periods, two currencies),
// each beside its own statement stepped raw with sqlite3 in the same run.
// Rows per second are the rows the statement answers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchRawSql.h"
#include "K8_Frame_Receivables_QueryAlys_KHYE.h"
#include "K8_Frame_Receivables_QueryAlys_YSDetails.h"
#include "platform/analysis/fixqalys.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/testing/fixture.h"
#include "BenchQueryScreen.h"

using namespace receivables_client;

namespace {

constexpr int kBills = 100000;
constexpr int kCustomers = 8334;  // × 12 periods ≈ 100,000 balance rows (two currencies in turn)

// Data shared by all the benchmarks here. The session is declared first because the service
// reference is taken from it during construction.
struct TBenchData {
    platform::testing::TTestSession session{{{"ServiceNumber", "3"}}};
    platform::TFakeService& rcv = session.Service(platform::receivables_jobs::RcvServiceID);
    platform::TQELSqlQueryService sql;
    int balanceRows = 0;
    TBenchData() {
        auto& db = *session.Database();
        db.ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);"
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 7, 0);");
        // One transaction covers the 208,342 inserts that follow: 8,334 customers, 100,000 bills
        // and 100,008 balance rows.
        platform::TSqlDatabase::Transaction tx(db);
        for (int k = 1; k <= kCustomers; ++k)
            db.Execute("insert into JC_KH (RwID, StdCode, StdName, LEVEL) values (?, ?, ?, -1)",
                       {platform::Variant(k), platform::Variant("K" + std::to_string(100000 + k)),
                        platform::Variant("客户" + std::to_string(k))});
        for (int i = 1; i <= kBills; ++i) {
            // Integer division cuts the bills into twelve nearly equal runs. Bill 8,334 gives
            // 99,996 / 100,000 = 0 and falls in month 1, bill 8,335 gives 1 and falls in month 2,
            // and bill 100,000 gives 11 and falls in month 12.
            const int month = 1 + (i - 1) * 12 / kBills;
            char date[16];
            // The day stays between 1 and 28, so the date is valid in February too. Days cycle
            // within a month, so insertion order is not date order.
            std::snprintf(date, sizeof date, "2026-%02d-%02d", month, 1 + i % 28);
            // Every bill belongs to customer 1, the one the ledger condition asks for. Both
            // amounts are equal, from 10 to 106, as currency 1 has a rate of 1.
            db.Execute("insert into YS_ReceAcco1 (RwID, BillCode, BillFlag, KHID, CurrencyID, YSMoney, BWBYSMoney, YWDate,"
                       " AccYear, AccPeriod, IsAudit, IsInit, DebitKMID) values (?, ?, 0, 1, 1, ?, ?, ?, 2026, ?, 1, 0, 11)",
                       {platform::Variant(i), platform::Variant("YS" + std::to_string(i)), platform::Variant(10.0 + i % 97),
                        platform::Variant(10.0 + i % 97), platform::Variant(std::string(date)), platform::Variant(month)});
        }
        for (int k = 1; k <= kCustomers; ++k)
            for (int p = 1; p <= 12; ++p) {
                // Doubles as the row id, running from 1 to 100,008.
                ++balanceRows;
                // The currency follows the parity of customer plus period: customer 1 has currency
                // 1 in period 1 and currency 2 in period 2. Each customer thus has six periods in
                // either currency.
                db.Execute("insert into YS_ReceivablesBalance (RwID, AccYear, UnitID, CurrencyID, KMID, Period, OrgnNCBalance,"
                           " OrgnQCBalance, OrgnBqDebit, OrgnBqCredit, OrgnBqBalance, OrgnLjDebit, OrgnLjCredit, NtrlNCBalance,"
                           " NtrlQCBalance, NtrlBqDebit, NtrlBqCredit, NtrlBqBalance, NtrlLjDebit, NtrlLjCredit) values"
                           " (?, 2026, ?, ?, 11, ?, 1, 2, 3, 1, 4, 5, 6, 7, 8, 9, 3, 14, 15, 16)",
                           {platform::Variant(balanceRows), platform::Variant(k), platform::Variant(1 + (k + p) % 2),
                            platform::Variant(p)});
            }
        tx.Commit();
        session.Login(platform::EncodeDate(2026, 12, 31));
        // The details job gets a single row with 100 in column 43, whatever it asks. A new row is
        // made for each call because the job takes it over.
        rcv.Answer<platform::receivables_jobs::TYSDetailsQueryJob>(0, [](platform::receivables_jobs::TYSDetailsQueryJob& job) {
            auto row = platform::TableLabelByID(0x10308).CreateEmptyCacheItem();
            row->FieldByColumnID(43).SetAsFloat(100);
            job.Add(std::move(row));
        });
    }
};

TBenchData& Data() {
    // Built on the first call and kept for the whole program, so the costly seeding happens once.
    static TBenchData data;
    return data;
}

// The customer, year and periods cover exactly the seeded bills, which is why kBills rows can be
// expected. A new condition is made for every call because opening a screen consumes it.
std::unique_ptr<TYSDetailsQueryAtom> LedgerCondition() {
    auto q = std::make_unique<TYSDetailsQueryAtom>();
    q->SetUIContext(&Data().session.Context());
    q->Data.KHID = 1;
    q->Data.BillType = 37;
    q->Data.StartYear = q->Data.EndYear = 2026;
    q->Data.StartPeriod = 1;
    q->Data.EndPeriod = 12;
    return q;
}

// Sets no customer, so all 8,334 are expected in the result.
std::unique_ptr<TKHYEQueryFilter> BalanceCondition() {
    auto q = std::make_unique<TKHYEQueryFilter>();
    q->SetUIContext(&Data().session.Context());
    q->Data.StartYear = q->Data.EndYear = 2026;
    q->Data.StartPeriod = 1;
    q->Data.EndPeriod = 12;
    q->Data.ShowZero = true;
    return q;
}

// Opens a result screen with a given condition; answers the rows its data set held.
int RunScreen(platform::ClassID id, std::unique_ptr<platform::TAbsFixFilterBase> condition) {
    return bench::RunQueryScreen(Data().session.User(), id, std::move(condition));
}

// Runs the statement on the session's own database handle, so the raw figures come from the same
// data as the screen's.
void StepRaw(benchmark::State& state, const std::string& sql, int expected) {
    auto& d = Data();
    bench::StepRawSql(state, d.session.Database()->Handle(), sql, d.session.Context().GetSqlType(), expected,
                      "not every row listed");
}

void BM_DetailLedgerFill(benchmark::State& state) {
    // Called for its side effect: the data is built here, before the clock starts.
    Data();
    // The timed part includes building the condition as well as opening the screen. The expected
    // count is the bills alone, so the month and cumulative rows must not be part of what
    // RunScreen returns.
    for (auto _ : state)
        if (RunScreen(0x11820193, LedgerCondition()) != kBills) state.SkipWithError("not every bill listed");
    state.SetItemsProcessed(int64_t(kBills) * int64_t(state.iterations()));
}
BENCHMARK(BM_DetailLedgerFill)->Unit(benchmark::kMillisecond);

// The SQL comes from the same condition the screen uses, so both sides measure one statement.
// Building it also seeds the data before timing begins.
void BM_DetailLedgerRawSQL(benchmark::State& state) { StepRaw(state, LedgerCondition()->BuildSQL(), kBills); }
BENCHMARK(BM_DetailLedgerRawSQL)->Unit(benchmark::kMillisecond);

void BM_CustomerBalance(benchmark::State& state) {
    Data();
    // The twelve balance rows of a customer fold into one line: 100,008 rows read, 8,334 listed.
    for (auto _ : state)
        if (RunScreen(0x11820192, BalanceCondition()) != kCustomers) state.SkipWithError("not every customer listed");
    // Throughput counts customers listed, not the balance rows read for them.
    state.SetItemsProcessed(int64_t(kCustomers) * int64_t(state.iterations()));
}
BENCHMARK(BM_CustomerBalance)->Unit(benchmark::kMillisecond);

void BM_CustomerBalanceRawSQL(benchmark::State& state) { StepRaw(state, BalanceCondition()->BuildSQL(), kCustomers); }
BENCHMARK(BM_CustomerBalanceRawSQL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
