// The header/item selection dialog filling its grid: 10,000 and 100,000
// rows of a list with two summed amount columns (tick cells, data cells,
// the running sums, the sum row). Rows per second are the items processed;
// the larger list must cost at most 12 times the smaller (no quadratic fill).
// The grid is refilled as the dialog refills it when its header row moves.
#include <benchmark/benchmark.h>

#include "K8_Frame_Filter.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tabledesc.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/gridview.h"

namespace {

using platform::TQELColumnLabelData;

constexpr uint32_t kBenchTable = 0x7E5B00;
constexpr TQELColumnLabelData kBenchColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, platform::dtInteger, 0x1b, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 30, 0, 0, platform::dtString, 0x10, {}},
    {"StdName", "名称", "''", "", 0, 0, 0, 8, 60, 0, 0, platform::dtString, 0x10, {}},
    {"Money", "金额", "0", "", 0, 0, 0, 33, 0, 2, 0, platform::dtFloat, 0x10, {}},
    {"PaidMoney", "已付金额", "0", "", 0, 0, 0, 34, 0, 2, 0, platform::dtFloat, 0x10, {}},
};
constexpr platform::TQELTableLabelData kBenchTableLabel = {"XMZJ_BenchRoll", "测试台帐", kBenchTable, 0, 0,
                                                           0x7E5B0001, 0, platform::tkBill, 4, 0};
constexpr platform::TQELTableDef kBenchDefs[] = {{&kBenchTableLabel, kBenchColumns}};

// A list summing its two amounts.
class TBenchList : public projfund_jobs::TK8XMZJFilterItem {
public:
    bool CheckCanGathered(const platform::TQELDBColumnLabel& column) const override { return column.ColumnID() >= 33; }
};

void BM_FilterFillGrid(benchmark::State& state) {
    static const platform::TTableCatalogueRegistrar registrar(kBenchDefs, 1);
    const int rows = int(state.range(0));
    const platform::TQELDBTableLabel& label = platform::TableLabelByID(kBenchTable);
    TBenchList list;
    list.Data.TableID = int32_t(kBenchTable);
    list.Data.PreChecked = true;
    list.Data.SingleSelect = false;
    for (int i = 0; i < rows; ++i) {
        platform::TK8CacheItem& row = label.CreateEmptyCacheItem(list);
        row.FieldByColumnID(1).SetAsInteger(i + 1);
        row.FieldByColumnID(6).SetAsString("HT" + std::to_string(i));
        row.FieldByColumnID(8).SetAsString("合同条款");
        row.FieldByColumnID(33).SetAsFloat(1000.5 + i);
        row.FieldByColumnID(34).SetAsFloat(i % 100);
    }
    projfund_client::TK8FilterUtil util(nullptr);
    // One grid refilled, as the dialog refills a list's grid.
    platform::TK8GridView grid;
    util.FillGrid(grid, list);  // the grid's cells exist: the loop measures the fill itself
    for (auto _ : state) {
        util.FillGrid(grid, list);
        benchmark::DoNotOptimize(grid.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_FilterFillGrid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
