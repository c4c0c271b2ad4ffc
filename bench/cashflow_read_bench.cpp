// Reading and offsetting 100,000 ledger vouchers of mixed cash kinds (all
// cash, one non-cash debit, several entries on both sides, special, one
// non-cash credit) into the cash-flow work tables through the cash-flow SQL
// job, beside raw SQLite inserts (prepared statements, one transaction) of
// the same work-table rows in the same run; the same at 1,000 vouchers and
// at a month of 1,000,000 voucher lines (333,334 vouchers), with the cost
// per voucher and the process's peak memory while reading; and the
// automatic run over 50,000 of them end to end (read, offset, main-table
// analysis, special vouchers analysed and offset, the statement); reports
// vouchers per second.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <fmt/format.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "K8_Base_XJLL.h"
#include "platform/core/datetime.h"
#include "platform/core/heap.h"
#include "platform/jobs/cashflow_jobs.h"
#include "platform/local/basedatapicker.h"
#include "platform/remote/builtinanswer.h"
#include "platform/remote/service.h"
#include "platform/testing/fixture.h"

#include "BenchCashFlow.h"

namespace {

// The allocator settings of the shell (a long-running process): freed
// memory stays in the process for the next large request.
[[maybe_unused]] const bool kHeapKept = (platform::KeepFreedMemory(), true);

// CASHFLOW_BENCH_VOUCHERS sets another count (a quick look at the scaling).
const int kVouchers = [] {
    const char* text = std::getenv("CASHFLOW_BENCH_VOUCHERS");
    return text ? std::max(5, std::atoi(text)) : 100000;
}();

// The month of 1,000,000 voucher lines (three lines a voucher on average).
constexpr int kMonthVouchers = 333334;

// The process's peak resident memory in MB since the last reset: the
// ledger's database and what earlier runs left in the process included, so
// that the month's own figure is taken from a run of it alone
// (--benchmark_filter=ReadAndOffsetVouchers/333334).
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
double PeakMemoryMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

// The automatic run's count; CASHFLOW_AUTORUN_VOUCHERS sets another.
const int kAutoRunVouchers = [] {
    const char* text = std::getenv("CASHFLOW_AUTORUN_VOUCHERS");
    return text ? std::max(5, std::atoi(text)) : 50000;
}();

// The ledger in memory.
struct CashFlowLedger : bench::TCashFlowLedger {
    explicit CashFlowLedger(int vouchers = kVouchers) : bench::TCashFlowLedger(nullptr, vouchers) {}
};

void BM_ReadAndOffsetVouchers(benchmark::State& state) {
    const int vouchers = int(state.range(0));
    CashFlowLedger ledger(vouchers);
    double peak = 0;
    for (auto _ : state) {
        ResetPeakMemory();
        benchmark::DoNotOptimize(bench::ReadAndOffset(ledger.session->Context()));
        peak = std::max(peak, PeakMemoryMB());
    }
    state.counters["vouchers/s"] = benchmark::Counter(double(state.iterations()) * vouchers, benchmark::Counter::kIsRate);
    state.counters["s/voucher"] =
        benchmark::Counter(double(state.iterations()) * vouchers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak MB"] = peak;
}
BENCHMARK(BM_ReadAndOffsetVouchers)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(1000)->Arg(kVouchers)->Arg(kMonthVouchers);

// The same work-table rows written with prepared statements in one
// transaction: 8 main rows, 5 offset rows and 4 special rows per 5 vouchers.
void BM_RawSqliteInsertsOfTheSameRows(benchmark::State& state) {
    const int vouchers = int(state.range(0));
    const char* kColumns = "ZTYear, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX";
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        for (const char* table : {"XJLL_ZBVchrItem", "XJLL_DJDDVchrItem", "XJLL_TSVchrItem"})
            sqlite3_exec(db, fmt::format("create table {} (RwID integer primary key, {}, HasAnaled, Extra1, Extra2, Extra3)", table, kColumns).c_str(),
                         nullptr, nullptr, nullptr);
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        std::vector<sqlite3_stmt*> stmts;
        for (const char* table : {"XJLL_ZBVchrItem", "XJLL_DJDDVchrItem", "XJLL_TSVchrItem"}) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, fmt::format("insert into {} ({}, HasAnaled, Extra1, Extra2, Extra3) values (2026, ?, ?, 3, ?, '记', ?, ?, ?, ?, '摘要', ?, 1, 0, 0, 0, 0)",
                                               table, kColumns).c_str(), -1, &stmt, nullptr);
            stmts.push_back(stmt);
        }
        bench::WriteWorkRowsRaw(stmts, vouchers);
        for (auto* stmt : stmts) sqlite3_finalize(stmt);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    state.counters["vouchers/s"] = benchmark::Counter(double(state.iterations()) * vouchers, benchmark::Counter::kIsRate);
    state.counters["s/voucher"] =
        benchmark::Counter(double(state.iterations()) * vouchers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawSqliteInsertsOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(1000)->Arg(kVouchers)->Arg(kMonthVouchers);

// The automatic run's five steps, as the screen chains them, over a fresh
// ledger each time (the steps change the work tables).
void BM_AutomaticRunEndToEnd(benchmark::State& state) {
    const int vouchers = int(state.range(0));
    CashFlowLedger ledger(vouchers);
    double peak = 0;
    platform::TK8UIContext* context = &ledger.session->Context();
    for (auto _ : state) {
        ResetPeakMemory();
        cashflow_client::TPZReader reader;
        reader.SetK8EnvObject(nullptr, context);
        reader.IsByPeriod = true;
        reader.FromPeriod = reader.ToPeriod = 3;
        if (!reader.Read()) throw std::runtime_error(reader.Message);
        // The lists a batch of vouchers at a time, as the screen runs them.
        cashflow_client::TMultiPZs multi;
        multi.SetK8EnvObject(nullptr, context);
        if (!multi.SplitAllInBatches([&] { multi.LoadPZList(3, 3); })) throw std::runtime_error("抵减失败");
        cashflow_client::TMainTabPZs main;
        main.SetK8EnvObject(nullptr, context);
        if (!main.AutoAnalAllInBatches([&] { main.LoadPZList(3, 3); }, nullptr)) throw std::runtime_error("分析主表凭证失败");
        cashflow_client::TSpecialPZs special;
        special.SetK8EnvObject(nullptr, context);
        bool analysed = true;
        if (!special.AnalAndSplitAllInBatches([&] { special.LoadPZList(3, 3); }, nullptr, analysed))
            throw std::runtime_error("特殊凭证失败");
        cashflow_client::TReportBuilder builder;
        builder.SetK8EnvObject(nullptr, context);
        cashflow_client::TReportSelectRec selection;
        cashflow_client::InitReportSelectInfo(2026, 3, selection);
        builder.BuildData(selection, nullptr);
        benchmark::DoNotOptimize(builder.GetDatas().GetCount());
        peak = std::max(peak, PeakMemoryMB());
    }
    state.counters["vouchers/s"] = benchmark::Counter(double(state.iterations()) * vouchers, benchmark::Counter::kIsRate);
    state.counters["peak MB"] = peak;
}
BENCHMARK(BM_AutomaticRunEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(kAutoRunVouchers)->Arg(kMonthVouchers);

}  // namespace

BENCHMARK_MAIN();
