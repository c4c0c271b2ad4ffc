// Pasted goods quantity lists of 10,000 and 100,000 lines read against
// 20,000 goods: codes looked up in the sorted goods list, quantities and
// amounts read with their rounding, one line in fifty rejected and reported.
#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>

#include "tradefixture.h"
#include "K8_BillModel_JXC_KC.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

using namespace platform;

namespace {

constexpr int kGoods = 20000;

void BM_ReadQuantityList(benchmark::State& state) {
    const int n = int(state.range(0));
    tradetest::TradeFixture f;
    f.db->Execute("begin");
    for (int i = 0; i < kGoods; ++i)
        f.db->Execute(fmt::format("insert into JC_WP (RwID, StdCode, StdName, Level, RwVrsn, JLDWID, IsSelectable) "
                                  "values ({}, '9{:06}', '物品{}', 1, 0, 1, 1)",
                                  1000 + i, i, i));
    f.db->Execute("commit");
    f.session.Context().ResetBaseData(tbl_Goods);
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i % 50 == 49)
            text += "合计\t\t\r\n";
        else
            text += fmt::format("9{:06}\t{}.{:04}\t{}.50\r\n", (i * 7919) % kGoods, i % 90 + 1, i % 10000, i % 1000);
    }
    stock_client::TK8JXCWPBILoader loader(f.session.Context());
    loader.Records.reserve(size_t(n));
    int64_t lines = 0;
    for (auto _ : state) {
        const int taken = loader.LoadWPBIs(text);
        if (taken != n - n / 50) state.SkipWithError("lines lost");
        lines += n;
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}
// A warm-up read first: the first read of a long list spends most of its
// time on the memory the records take for the first time.
BENCHMARK(BM_ReadQuantityList)->Arg(10000)->Arg(100000)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
