// Row shaping of a budget report table: 100,000 data rows of 8 columns, one
// in five without a row ID (removed), the server's total row first (moved
// to the end). items/s = rows shaped per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "K8_Frame_YS_SBBQry.h"

namespace {

constexpr int kRows = 100000;

void Fill(platform::TK8GridView& g) {
    const char* head[] = {"", "RWID", "KMCode", "OrgCode", "KMName", "HJ", "CZBK", "YSWZJ", "ChuTiFlag"};
    g.SetColCount(9);
    g.SetRowCount(kRows + 2);
    g.SetFixedRows(2);
    for (int c = 1; c < 9; ++c) g.Cell(c, 1).Text = head[c];
    for (int r = 2; r < kRows + 2; ++r) {
        const int i = r - 2;
        g.Cell(1, r).Text = i == 0 ? "1" : (i % 5 == 0 ? "" : std::to_string(i + 10));
        g.Cell(2, r).Text = std::to_string(201000 + i);
        g.Cell(3, r).Text = "001";
        g.Cell(4, r).Text = "科目" + std::to_string(i);
        g.Cell(5, r).Text = "100.00";
        g.Cell(6, r).Text = "60.00";
        g.Cell(7, r).Text = "40.00";
        g.Cell(8, r).Text = i % 7 == 0 ? "false" : "true";
    }
}

void BM_BuildHJRow100k(benchmark::State& state) {
    treasury_client::TSBBHJOptions o;
    o.Mark = 1;
    o.LabelCol = 4;
    o.Label = "合    计";
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<platform::TK8GridView>();
        Fill(*g);
        state.ResumeTiming();
        treasury_client::BuildSBBHJRow(*g, 1, o);
        benchmark::DoNotOptimize(g->RowCount());
        state.PauseTiming();
        g.reset();  // the grid's release is not the shaping's
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}
BENCHMARK(BM_BuildHJRow100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
