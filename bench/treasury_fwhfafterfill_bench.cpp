// The scope-division queries' amount formatter on a large result: 100,000
// rows of a unit name, a subject code and five amount columns in yuan
// (about one in ten amounts zero), shown in 万元 with 4 decimals. Each
// iteration refills the grid untimed and formats it. Counter: rows_per_s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "K8_Frame_JZZF_FWHFJYBResult.h"
#include "platform/core/currency.h"
#include "platform/screens/gridview.h"

namespace {

constexpr int kRows = 100000;
constexpr int kAmounts = 5;

void Fill(platform::TK8GridView& grid) {
    grid.SetColCount(2 + kAmounts);
    grid.SetRowCount(kRows + 1);
    grid.SetFixedRows(1);
    for (int c = 0; c < 2 + kAmounts; ++c) grid.Cell(c, 0).Text = "列" + std::to_string(c);
    for (int r = 1; r <= kRows; ++r) {
        grid.Cell(0, r).Text = "预算单位" + std::to_string(r % 500);
        grid.Cell(1, r).Text = "2010" + std::to_string(100 + r % 900);
        for (int a = 0; a < kAmounts; ++a) {
            platform::TGridCell& cell = grid.Cell(2 + a, r);
            if ((r + a) % 10 == 0) {
                cell.Text = "0.00";
                cell.Value = platform::Currency::FromRaw(0);
                continue;
            }
            const int64_t raw = (int64_t(r) * 7919 + a * 104729) % 99999999999LL * 100 + 12;  // ten-thousandths
            cell.Value = platform::Currency::FromRaw(raw);
            cell.Text = std::to_string(raw / 10000) + "." + std::to_string(raw % 10000 / 100);
        }
    }
}

void BM_FWHFAfterFill(benchmark::State& state) {
    const treasury_client::TFWHFMoneyUnit unit{true, 4};
    double rowsPerSecond = 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::TK8GridView grid;
        Fill(grid);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        treasury_client::FWHFFormatAmounts(grid, unit);
        const auto t1 = std::chrono::steady_clock::now();
        rowsPerSecond = kRows / std::chrono::duration<double>(t1 - t0).count();
        benchmark::DoNotOptimize(grid.Cells(2, kRows));
    }
    state.counters["rows_per_s"] = rowsPerSecond;
}
BENCHMARK(BM_FWHFAfterFill)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
