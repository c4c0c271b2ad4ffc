// Goods lists of 10,000 and 100,000 goods pasted into a stocktaking of as
// many lines: half the goods are on the bill already (skipped), the other
// half fill the bill's empty lines, the last empty line first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include <fmt/format.h>

#include "tradefixture.h"
#include "K8_BillModel_JXC_PDD.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/data/platformtables.h"

using namespace platform;
using namespace platform::stock_jobs;

namespace {

void BM_PasteGoodsList(benchmark::State& state) {
    const int n = int(state.range(0));
    tradetest::TradeFixture f;
    // Declared before the model, which receives its address in Initialize, so the format is
    // destroyed after the model.
    TBillFormat format;
    format.StdCode = "PD";
    format.BillName = "盘点单";
    format.ModelID = 0x1120;
    format.MasterTableID = tbl_JXC_PDDH;
    format.DetialTableID = tbl_JXC_PDDB;
    format.TableRelation = 1;
    SaveBillFormat(format);
    stock_client::TK8JXCPDDModel model;
    model.Initialize(nullptr, &format);
    // Returning at once matters, because everything below works on the lines of this bill.
    if (!model.AddBill()) {
        state.SkipWithError("no bill");
        return;
    }
    // The n lines are inserted inside one update bracket, so the insertion is handled as a single
    // change.
    model.BeginUpdate();
    model.InsertItem(0, -1, n);
    model.EndUpdate();
    auto* lines = model.GetDetailCacheItems();
    // Lines 0, 2, 4 ... hold goods 1 .. n/2; the odd lines are empty.
    std::vector<TK8CacheItem*> empty;
    // The pointers to the empty lines are kept for the timed loop, which relies on the bill's
    // lines staying in place.
    for (int i = 0; i < n; ++i) {
        auto& line = lines->ItemAs<TK8CacheItem>(i);
        if (i % 2 == 0)
            stock_client::KCSetField(line, pddbWP, Variant(i / 2 + 1));
        else
            empty.push_back(&line);
    }
    // The records cover goods 1 to n. With n = 10,000, goods 1 to 5,000 are on the bill already
    // and 5,001 to 10,000 exactly fill the 5,000 empty lines, so the line count must not change.
    stock_client::TK8JXCWPSmplRecArray records(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& rec = records[size_t(i)];
        rec.WPID = i + 1;
        rec.DWID = 1;
        rec.WPCode = fmt::format("9{:06}", i + 1);
        rec.WPName = fmt::format("物品{}", i + 1);
        rec.DWCode = "01";
        rec.DWName = rec.DWName2 = "个";
    }
    // Mixes goods already on the bill with new ones; the fixed seed gives each run the same order.
    std::shuffle(records.begin(), records.end(), std::mt19937(7));
    auto& helper = model.PDDHelper();
    int64_t goods = 0;
    for (auto _ : state) {
        helper.DoMultiAddWP2(records, false);
        // The checks and the reset below are kept out of the measured time.
        state.PauseTiming();
        if (model.GetBillDetailCount() != n) state.SkipWithError("lines added");
        // Emptying these lines again restores the starting state. Without it the next iteration
        // would find all goods on the bill and measure only the skipping.
        for (auto* line : empty) {
            if (stock_client::KCIntOf(*line, pddbWP) == 0) state.SkipWithError("empty line left");
            stock_client::KCSetField(*line, pddbWP, Variant(0));
        }
        state.ResumeTiming();
        // Counts every pasted record, the skipped half included.
        goods += n;
    }
    state.counters["goods/s"] = benchmark::Counter(double(goods), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PasteGoodsList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
