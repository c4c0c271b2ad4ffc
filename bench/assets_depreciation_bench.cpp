// The depreciation calculator over 100,000 asset cards of mixed methods, one
// calculator for the whole run (as a card import uses it); reports cards per
// second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERT_DPRCT.h"
#include "platform/data/tablelabel.h"

namespace {

constexpr int kCards = 100000;

// Cards cycling through the five methods, with varied values; every fifth
// straight-line card uses the prospective method.
std::vector<std::unique_ptr<platform::TK8CacheItem>> MakeCards() {
    const auto& label = platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_H);
    std::vector<std::unique_ptr<platform::TK8CacheItem>> cards;
    cards.reserve(kCards);
    for (int i = 0; i < kCards; ++i) {
        auto card = label.CreateEmptyCacheItem();
        const int way = 195 + i % 5;
        const int life = 60 + (i % 7) * 12;
        card->FieldByName("DPRCTWayID").SetAsInteger(way);
        card->FieldByName("QTY").SetAsFloat(1 + i % 3);
        card->FieldByName("OrgnValue").SetAsFloat(1000.0 + (i % 997) * 37.13);
        card->FieldByName("DeValue").SetAsFloat((i % 4) * 10.5);
        card->FieldByName("RMValueRate").SetAsFloat(0.03 + (i % 3) * 0.01);
        card->FieldByName("ExptMonth").SetAsInteger(life);
        card->FieldByName("UsedMonth").SetAsInteger(i % life);
        card->FieldByName("DPRCTTotal").SetAsFloat((i % life) * 5.25);
        card->FieldByName("ExptLoad").SetAsFloat(way == 196 ? 20000.0 + i % 100 : 0);
        card->FieldByName("DPRCTValue").SetAsFloat(way == 199 ? 88.8 : 0);
        card->FieldByName("IsFuture").SetAsBoolean(way == 195 && i % 25 == 0);
        cards.push_back(std::move(card));
    }
    return cards;
}

void BM_DepreciationCalculator(benchmark::State& state) {
    auto cards = MakeCards();
    assets_jobs::TGDASSERTDPRCTor calculator;
    double total = 0;
    for (auto _ : state) {
        for (auto& card : cards) total += calculator.CaculateDPRCTValue(*card);
        benchmark::DoNotOptimize(total);
    }
    state.counters["cards/s"] =
        benchmark::Counter(double(state.iterations()) * kCards, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DepreciationCalculator)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
