// The spending-plan grid logic on a large plan: laying out 5,000 rows whose
// items carry twelve months of amounts (the widest period shows June to
// December), then typing 10,000 amounts through the grid's change listener
// (each edit is checked, converted, recorded in the changed-line list and
// updates the row and column totals). Counters: layout_ms, edits_per_s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "K8_Util_YKJHCtrl.h"
#include "platform/core/datetime.h"

namespace {

using treasury_client::TYKJHLogic;
using treasury_jobs::TYKJHJob;
using treasury_jobs::TYKJHJobItem;

// Measures the plan grid's logic in two phases, timed by its own clock readings. A job of plan
// items is filled once; each iteration then links a new grid and logic object to it, lays out the
// rows and sends typed amounts through the grid. The layout must come first, since the edits take
// their first row and month columns from it.
constexpr int kRows = 5000;
constexpr int kEdits = 10000;

// JHText1, JHText2, JHZT, JHXZ and SQFL_DM carry the same values as the logic gets in Prepare;
// keep the two in step.
void FillPlan(TYKJHJob& job) {
    job.Data.JHText1 = "t1";
    job.Data.JHText2 = "t2";
    job.Data.JHZT = "01";
    job.Data.JHXZ = "01";
    for (int r = 0; r < kRows; ++r) {
        auto& it = job.Add<TYKJHJobItem>();
        // Codes run from 2010100 to 2010999 and repeat after 900 rows, while Zfxmbm differs on
        // each row.
        it.Data.Kmbm = "2010" + std::to_string(100 + r % 900);
        it.Data.Kmmc = "科目" + std::to_string(r);
        it.Data.Zfxmbm = "XM" + std::to_string(r);
        it.Data.Zfxmmc = "项目" + std::to_string(r);
        it.Data.SQFL_DM = "6";
        it.Data.kzzb = 120000;
        it.Data.ljsb = 1000;
        // Months hold 100 to 1,200, a sum of 7,800 against a kzzb of 120,000. Twelve typed amounts
        // of at most 1,096.25 would make 13,155, still far below it.
        for (int m = 1; m <= 12; ++m) it.Setsb(m, 100 * m);
        // MXBH1 and MXBH6 to MXBH12 are filled; numbers 2 to 5 keep their defaults.
        it.Data.MXBH1 = "A" + std::to_string(r);
        it.Data.MXBH6 = "F" + std::to_string(r);
        it.Data.MXBH7 = "G" + std::to_string(r);
        it.Data.MXBH8 = "H" + std::to_string(r);
        it.Data.MXBH9 = "I" + std::to_string(r);
        it.Data.MXBH10 = "J" + std::to_string(r);
        it.Data.MXBH11 = "K" + std::to_string(r);
        it.Data.MXBH12 = "L" + std::to_string(r);
    }
}

// Must run before ShowDataOnGrid. The logic keeps plain pointers to the grid and the job, so both
// have to outlive it; the caller declares them first.
void Prepare(TYKJHLogic& logic, TYKJHJob& job, platform::TK8GridView& grid) {
    logic.JHText1 = "t1";
    logic.JHText2 = "t2";
    logic.JHZT = "01";
    logic.JHXZ = "01";
    logic.SQFL_DM = "6";
    logic.SbsCanEdit = true;
    logic.Decimals = 2;
    logic.LoginDate = platform::EncodeDate(2026, 1, 10);
    logic.JHSBSJ = "31";
    for (int m = 1; m <= 12; ++m) logic.YFSBSetup.push_back({m, "03", "03"});
    logic.FGridViewRef = &grid;
    logic.FYKJHItemClt = &job;
}

void BM_PlanGridLayoutAndEdits(benchmark::State& state) {
    TYKJHJob job;
    FillPlan(job);
    double layoutMs = 0, editsPerSecond = 0;
    for (auto _ : state) {
        platform::TK8GridView grid;
        TYKJHLogic logic;
        Prepare(logic, job, grid);
        const auto t0 = std::chrono::steady_clock::now();
        logic.ShowDataOnGrid();
        const auto t1 = std::chrono::steady_clock::now();
        const auto& months = logic.Title().YFCols;
        for (int e = 0; e < kEdits; ++e) {
            // 7919 shares no factor with 5,000, so 5,000 edits in a row touch each row once and
            // 10,000 touch it twice. Edit 1 goes to offset 2919, edit 2 to 838.
            const int row = logic.FirstDataRow() + (e * 7919) % kRows;
            // Cycles through the shown months. With seven columns, a row's second edit comes 5,000
            // edits later and falls two columns further on.
            const int col = months[size_t(e) % months.size()].SbsCol;
            // Typed values run from 1000.25 to 1096.25 and differ between neighbouring edits.
            grid.UserEditCell(col, row, std::to_string(1000 + e % 97) + ".25");
        }
        const auto t2 = std::chrono::steady_clock::now();
        layoutMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        editsPerSecond = kEdits / std::chrono::duration<double>(t2 - t1).count();
        benchmark::DoNotOptimize(logic.ModifiedYKJHMxArry().size());
    }
    state.counters["layout_ms"] = layoutMs;
    state.counters["edits_per_s"] = editsPerSecond;
}
BENCHMARK(BM_PlanGridLayoutAndEdits)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
