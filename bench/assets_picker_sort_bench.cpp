// The card picker's sort: 50,000 cards by two order lines (use state
// ascending, then original value descending), as the picker sorts the cards
// it shows after a fetch or a change of the orders.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "K8_Frame_ASSET_AssetSelect.h"
#include "K8_TBLB_ASSET.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"

namespace {

constexpr int kCards = 50000;

void BM_PickerSortTwoLines(benchmark::State& state) {
    const platform::TQELDBTableLabel& label = platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_H);
    std::mt19937 random(42);
    std::vector<std::unique_ptr<platform::TK8CacheItem>> cards;
    for (int i = 0; i < kCards; ++i) {
        cards.push_back(label.CreateEmptyCacheItem());
        cards.back()->FieldByName("RwID").SetAsInteger(i + 1);
        cards.back()->FieldByName("UseState").SetAsInteger(185 + int(random() % 5));
        cards.back()->FieldByName("OrgnValue").SetAsFloat(double(random() % 1000000) / 100.0);
    }
    platform::TBaseDataGUIFields fields;
    for (int16_t column : {assets_jobs::card_UseState, assets_jobs::card_OrgnValue}) fields.Add().Data.ColumnID = column;
    platform::TQELQueryOrders orders;
    orders.Add().Data = {assets_jobs::card_UseState, platform::qodAscending};
    orders.Add().Data = {assets_jobs::card_OrgnValue, platform::qodDescending};
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<platform::TK8CacheItem*> shown;
        for (auto& c : cards) shown.push_back(c.get());
        state.ResumeTiming();
        assets_client::SortCardList(shown, orders, fields);
        benchmark::DoNotOptimize(shown.data());
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_PickerSortTwoLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
