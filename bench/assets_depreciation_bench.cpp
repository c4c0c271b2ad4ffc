// The depreciation calculator over 100,000 asset cards of mixed methods, one
// calculator for the whole run (as a card import uses it), beside the plain
// Python implementation of the same five methods (bench/peers/depreciation.py)
// run on the same cards in the same run; reports cards per second. The
// rounding alone, quick path and text rule, on the values the cards round.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fmt/format.h>
#include <memory>
#include <random>
#include <string>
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

// The Python peer on the same cards, pinned where this process is pinned;
// the time is the peer's own process time for the calculation.
void BM_PythonPeer(benchmark::State& state) {
    const std::string command =
        fmt::format("python3 {}/peers/depreciation.py --cards {}", K8_BENCH_DIR, kCards);
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("python3 could not be started");
            return;
        }
        char line[256] = {};
        const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
        pclose(pipe);
        int cards = 0;
        double seconds = 0;
        if (!read || std::sscanf(line, "cards=%d seconds=%lf", &cards, &seconds) != 2 || cards != kCards) {
            state.SkipWithError("the peer gave no time");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["cards/s"] =
        benchmark::Counter(double(state.iterations()) * kCards, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PythonPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Values as the cards round them: amounts and rates of a few decimals.
std::vector<double> RoundingValues() {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> amount(0, 100000);
    std::vector<double> values(1 << 16);
    for (double& v : values) v = amount(random) / 37.0;
    return values;
}

template <double (*Round)(int, double)>
void BM_Rounding(benchmark::State& state) {
    const std::vector<double> values = RoundingValues();
    double total = 0;
    for (auto _ : state) {
        for (double v : values) total += Round(int(state.range(0)), v);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(values.size()));
}
BENCHMARK(BM_Rounding<assets_jobs::RoundValue>)->Arg(2)->Arg(4);
BENCHMARK(BM_Rounding<assets_jobs::RoundValueExact>)->Arg(2)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
