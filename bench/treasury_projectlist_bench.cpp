// The budget project list's filter over 100,000 projects of which a quarter
// are dropped (another year, another unit, no unit, the other fund nature
// in turn). Each iteration copies the list of row pointers untimed and
// filters it. Counter: rows_per_s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "K8_Frame_Supply_YSXM.h"
#include "K8_TBLB_JZZF.h"
#include "platform/data/tablelabel.h"

namespace {

constexpr int kRows = 100000;

std::vector<std::unique_ptr<platform::TK8CacheItem>> MakeRows() {
    const auto& label = platform::TableLabelByID(treasury_jobs::tbl_JC_YSXM);
    std::vector<std::unique_ptr<platform::TK8CacheItem>> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        auto row = label.CreateEmptyCacheItem();
        const int drop = i % 4 == 3 ? (i / 4) % 4 : -1;  // one row in four, each reason in turn
        row->FieldByName("StdCode").SetAsString((drop == 0 ? "00125" : "00126") + std::to_string(100000 + i));
        row->FieldByName("OrgID").SetAsInt64(drop == 2 ? 0 : 2 + i % 50);
        row->FieldByName("OrgCode").SetAsString(drop == 1 ? "002001" : "001" + std::to_string(100 + i % 50));
        row->FieldByName("IsJJ").SetAsBoolean(drop == 3);
        rows.push_back(std::move(row));
    }
    return rows;
}

void BM_ProjectListFilter(benchmark::State& state) {
    const auto rows = MakeRows();
    const treasury_client::TYSXMListFilter filter{2026, "001", true};
    double rowsPerSecond = 0;
    size_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<platform::TK8CacheItem*> list;
        list.reserve(rows.size());
        for (const auto& r : rows) list.push_back(r.get());
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        treasury_client::FilterYSXMRows(list, filter);
        const auto t1 = std::chrono::steady_clock::now();
        rowsPerSecond = kRows / std::chrono::duration<double>(t1 - t0).count();
        kept = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["rows_per_s"] = rowsPerSecond;
    state.counters["kept"] = double(kept);
}
BENCHMARK(BM_ProjectListFilter)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
