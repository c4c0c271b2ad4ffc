// The reconciliation of the receivables accounts with the general ledger at
// scale: 10,000 receivables accounts (every third kept in dollars, every
// seventh off by a cent) answered by the fake receivables service; one
// iteration is the comparison (the account lookup of every row) and the
// report, as the reconciliation screen runs them.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "K8_Util_Receivables_Query.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/local/basedatapicker.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"

using namespace receivables_client;
namespace rj = platform::receivables_jobs;

namespace {

// Used both to fill the tables and to compute the rate counter, so the two stay in step when the
// scale is changed.
constexpr int kAccounts = 10000;

// Member order matters here: the service reference is taken from the session, so the session has
// to be constructed first, and it is destroyed last.
struct TReconcileBench {
    platform::testing::TTestSession session;
    platform::TFakeService& service;
    platform::TBaseDataPicker picker;
    // Read once from the database and handed to the service's handler on every call, so the query
    // that builds the answer is not part of the timed work.
    platform::IQELRecordSet answer;

    TReconcileBench() : service(session.Service(rj::RcvServiceID)) {
        auto& db = *session.Database();
        db.ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);"
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 7, 0);"
            "create table DjAnswer (KMID integer, KMCode text, KMName text, ZWNtrl float, ZWOrgn float, YSNtrl float,"
            " YSOrgn float);");
        {
            // One transaction covers the two inserts of each account, so the 20,000 statements are
            // not committed one by one.
            platform::TSqlDatabase::Transaction tx(db);
            for (int i = 1; i <= kAccounts; ++i) {
                // The same id goes into the account table and into the answer's KMID, which lets
                // the lookup of an answered row find its account.
                const int id = 100 + i;
                const bool dollars = i % 3 == 0;
                db.Execute("insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT, HBID) values (?, ?, ?, -1, 44, ?)",
                           {id, fmt::format("1122.{:05}", i), fmt::format("应收账款{}", i), dollars ? 2 : 1});
                // Account 21 is both in dollars and off: ntrl is 1026.25, YSNtrl becomes 1026.26,
                // and both original amounts are 1026.25 / 7, the divisor being the HL of the USD
                // row. Only the natural amounts ever differ.
                const double ntrl = 1000.0 + i * 1.25;
                const double off = i % 7 == 0 ? 0.01 : 0.0;
                db.Execute("insert into DjAnswer values (?, ?, ?, ?, ?, ?, ?)",
                           {id, fmt::format("1122.{:05}", i), fmt::format("应收账款{}", i), ntrl, dollars ? ntrl / 7 : 0.0,
                            ntrl + off, dollars ? ntrl / 7 : 0.0});
            }
            tx.Commit();
        }
        session.Login(platform::EncodeDate(2026, 3, 31));
        // The codes are padded to five digits, so this text order is also the order of insertion.
        answer = db.Query("select * from DjAnswer order by KMCode");
        // The handler captures this, so the object must stay where it is; the static in Bench()
        // keeps it in place.
        service.Answer<rj::TYSKMDjJob>(rj::jm_YSKMDj_Compare, [this](rj::TYSKMDjJob& job) { job.AddRecordSet(answer); });
    }
};

TReconcileBench& Bench() {
    static TReconcileBench bench;
    return bench;
}

void BM_Reconcile10k(benchmark::State& state) {
    // The first call builds the whole database, so it has to come before the timing loop.
    TReconcileBench& bench = Bench();
    size_t lines = 0;
    for (auto _ : state) {
        // A new util for each iteration keeps results held in one comparison from shortening the
        // next.
        TYSKMDjUtil util;
        util.Year = 2026;
        util.Period = 3;
        util.InitUtilData();
        lines = util.GetReport().size();
        benchmark::DoNotOptimize(lines);
    }
    (void)bench;
    state.counters["accounts/s"] = benchmark::Counter(double(kAccounts) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    state.counters["report lines"] = double(lines);
}

}  // namespace

BENCHMARK(BM_Reconcile10k)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
