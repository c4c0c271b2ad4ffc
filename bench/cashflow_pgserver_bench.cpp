// The cash-flow reading on a PostgreSQL server beside the embedded engine:
// the vouchers of a month read into the cash-flow work tables and offset
// through the cash-flow SQL job, each beside a plain loop of its own client
// library writing the same work-table rows (prepared inserts in one
// transaction: 8 main rows, 5 offset rows and 4 special rows per 5
// vouchers; the limit).
// Arguments: engine 0 the embedded engine (a file in a temporary folder),
// 1 PostgreSQL (a fresh database on the server named by
// K8_TEST_POSTGRES_URL, dropped at the end). The server does part of the
// work in its own process: its figures are real time, as are the embedded
// engine's beside them. CASHFLOW_PG_BENCH_VOUCHERS sets the count (10,000).
//
//   nice -n 5 taskset -c 3 build/bin/cashflow_pgserver_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
// (no interleaving: one ledger is logged in at a time, and switching
// engines makes the other's ledger again).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/heap.h"

#include "BenchCashFlow.h"

namespace {

[[maybe_unused]] const bool kHeapKept = (platform::KeepFreedMemory(), true);

const int kVouchers = [] {
    const char* text = std::getenv("CASHFLOW_PG_BENCH_VOUCHERS");
    return text ? std::max(5, std::atoi(text)) : 10000;
}();

bench::TBenchDatabases& Databases() {
    static bench::TBenchDatabases databases;
    return databases;
}

// The ledger of the engine, logged in; one at a time.
bench::TCashFlowLedger* Ledger(benchmark::State& state) {
    static std::unique_ptr<bench::TCashFlowLedger> ledger;
    static int64_t engine = -1;
    if (state.range(0) == 1 && !Databases().HasServer()) {
        state.SkipWithError("没有 PostgreSQL 服务器（K8_TEST_POSTGRES_URL 未设置）");
        return nullptr;
    }
    if (engine != state.range(0)) {
        ledger.reset();
        engine = state.range(0);
        const std::string url = Databases().Make(int(engine), fmt::format("ledger{}", engine));
        ledger = std::make_unique<bench::TCashFlowLedger>(platform::TSqlDatabase::Open(url), kVouchers);
    }
    return ledger.get();
}

void BM_CashFlowRead(benchmark::State& state) {
    bench::TCashFlowLedger* ledger = Ledger(state);
    if (!ledger) return;
    for (auto _ : state) benchmark::DoNotOptimize(bench::ReadAndOffset(ledger->session->Context()));
    state.counters["vouchers/s"] = benchmark::Counter(double(state.iterations()) * kVouchers, benchmark::Counter::kIsRate);
}

// ---- the plain loops --------------------------------------------------------------------------

constexpr const char* kWorkTables[] = {"XJLL_ZBVchrItem", "XJLL_DJDDVchrItem", "XJLL_TSVchrItem"};
constexpr const char* kColumns =
    "ZTYear, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX";

void CheckPg(PGresult* r, PGconn* c) {
    const ExecStatusType s = PQresultStatus(r);
    const std::string message = PQerrorMessage(c);
    PQclear(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) throw std::runtime_error(message);
}

// The same work-table rows written with the client library: the tables
// made afresh, prepared inserts in one transaction.
void BM_RawInsertsOfTheSameRows(benchmark::State& state) {
    const bool server = state.range(0) == 1;
    if (server && !Databases().HasServer()) {
        state.SkipWithError("没有 PostgreSQL 服务器（K8_TEST_POSTGRES_URL 未设置）");
        return;
    }
    static std::string urls[2];
    std::string& url = urls[server ? 1 : 0];
    if (url.empty()) url = Databases().Make(server ? 1 : 0, "raw");
    for (auto _ : state) {
        if (!server) {
            sqlite3* db = nullptr;
            sqlite3_open(url.c_str(), &db);
            std::vector<sqlite3_stmt*> stmts;
            for (const char* table : kWorkTables) {
                sqlite3_exec(db, fmt::format("drop table if exists {}", table).c_str(), nullptr, nullptr, nullptr);
                sqlite3_exec(db,
                             fmt::format("create table {} (RwID integer primary key, {}, HasAnaled, Extra1, Extra2, Extra3)",
                                         table, kColumns)
                                 .c_str(),
                             nullptr, nullptr, nullptr);
            }
            sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
            for (const char* table : kWorkTables) {
                sqlite3_stmt* stmt = nullptr;
                sqlite3_prepare_v2(db,
                                   fmt::format("insert into {} ({}, HasAnaled, Extra1, Extra2, Extra3) values (2026, ?, ?, 3, ?, "
                                               "'记', ?, ?, ?, ?, '摘要', ?, 1, 0, 0, 0, 0)",
                                               table, kColumns)
                                       .c_str(),
                                   -1, &stmt, nullptr);
                stmts.push_back(stmt);
            }
            bench::WriteWorkRowsRaw(stmts, kVouchers);
            for (auto* stmt : stmts) sqlite3_finalize(stmt);
            sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else {
            PGconn* c = PQconnectdb(url.c_str());
            for (size_t t = 0; t < 3; ++t) {
                const char* table = kWorkTables[t];
                CheckPg(PQexec(c, fmt::format("drop table if exists {}", table).c_str()), c);
                CheckPg(PQexec(c, fmt::format("create table {} (RwID bigint generated by default as identity primary key, "
                                              "ZTYear integer, VchrID bigint, VChrItemID bigint, Period integer, FDate "
                                              "timestamp(0), FGroup varchar(20), Num integer, KMCode varchar(40), KMName "
                                              "varchar(100), KMOrient integer, Digest varchar(200), Price numeric(19,4), "
                                              "XJLLSX integer, HasAnaled integer, Extra1 integer, Extra2 integer, Extra3 integer)",
                                              table)
                                      .c_str()),
                        c);
                CheckPg(PQprepare(c, fmt::format("i{}", t).c_str(),
                                  fmt::format("insert into {} ({}, HasAnaled, Extra1, Extra2, Extra3) values (2026, $1, $2, 3, "
                                              "$3, '记', $4, $5, $6, $7, '摘要', $8, 1, 0, 0, 0, 0)",
                                              table, kColumns)
                                      .c_str(),
                                  8, nullptr),
                        c);
            }
            CheckPg(PQexec(c, "begin"), c);
            for (int v = 1; v <= kVouchers; ++v) {
                const std::string date = fmt::format("2026-03-{:02}", v % 28 + 1), id = std::to_string(v);
                for (int t = 0; t < 3; ++t)
                    for (int r = 0; r < bench::kWorkRowsPerKind[v % 5][t]; ++r) {
                        const std::string item = std::to_string(v * 10 + r), price = fmt::format("{}", 50.0 + r);
                        const char* values[] = {id.c_str(), item.c_str(), date.c_str(), id.c_str(),
                                                "1122",     "应收账款",   r % 2 ? "-1" : "1", price.c_str()};
                        CheckPg(PQexecPrepared(c, fmt::format("i{}", t).c_str(), 8, values, nullptr, nullptr, 0), c);
                    }
            }
            CheckPg(PQexec(c, "commit"), c);
            PQfinish(c);
        }
    }
    state.counters["vouchers/s"] = benchmark::Counter(double(state.iterations()) * kVouchers, benchmark::Counter::kIsRate);
}

void Engines(benchmark::internal::Benchmark* b) {
    b->ArgName("engine")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_CashFlowRead)->Apply(Engines);
BENCHMARK(BM_RawInsertsOfTheSameRows)->Apply(Engines);

}  // namespace

BENCHMARK_MAIN();
