// Filling 100,000 and 1,000,000 query rows with two grouping levels into a
// grid (reading the rows, sort, subtotals, exact totals, cell texts) beside
// SQLite computing the same totals with GROUP BY, and exporting 1,000,000 cells to an
// .xlsx workbook through the platform beside libxlsxwriter writing the same
// cells directly (the limit).
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <malloc.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "platform/analysis/queryfiller.h"
#include "platform/core/heap.h"
#include "platform/sql/sqldb.h"
#include "platform/screens/gridview.h"
#include "platform/sheet/workbook.h"

#include "BenchSetup.h"

using namespace platform;

namespace {

// The rows of the grouped query: year and department (the two grouping
// levels), bill code, date, amount and quantity; one database per size.
std::shared_ptr<TSqlDatabase> QueryDatabase(int rows) {
    static std::map<int, std::shared_ptr<TSqlDatabase>> dbs;
    auto& db = dbs[rows];
    if (db) return db;
    db = TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false});
    bench::MakeQueryRows(*db, rows);
    return db;
}

// Bytes the allocator has handed out and not yet taken back.
size_t HeapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The query read through the remote context and filled into a grid: sort,
// subtotals of both levels and the grand total, cell texts.
void BM_FillGroupedQuery(benchmark::State& state) {
    const int rows = int(state.range(0));
    auto db = QueryDatabase(rows);
    TSqlConnection conn(db);
    double gridBytes = 0;
    for (auto _ : state) {
        IQELRecordSet rs = conn.OpenRecordSet("select * from q_rows");
        const size_t before = HeapInUse();
        TQELQueryDef q;
        q.CreateColumn("年度", "Year", qctInteger).SetGrouped(true);
        q.CreateColumn("部门", "Dept", qctString).SetGrouped(true);
        q.CreateColumn("单据", "Code", qctString);
        q.CreateColumn("日期", "BillDate", qctDateTime);
        q.CreateColumn("金额", "Amount", qctAmount).SetGathered(true);
        q.CreateColumn("数量", "Qty", qctQuantity).SetGathered(true);
        q.QueryOrders().AddOrderByColumn("BillDate");
        TK8GridView grid;
        TQELQueryFiller filler(q, grid);
        filler.DefineGridHead();
        filler.Fill(*rs, nullptr);
        benchmark::DoNotOptimize(grid.RowCount());
        gridBytes = double(HeapInUse() - before);  // what the filled grid holds
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["grid_bytes_per_row"] = gridBytes / rows;
}

// The limit: SQLite computing the same totals (both levels and the grand
// total) with GROUP BY, stepped raw.
void BM_SqliteGroupBy(benchmark::State& state) {
    const int rows = int(state.range(0));
    auto db = QueryDatabase(rows);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db->Handle(),
                       "select Year, Dept, sum(Amount), sum(Qty) from q_rows group by Year, Dept "
                       "union all select Year, null, sum(Amount), sum(Qty) from q_rows group by Year "
                       "union all select null, null, sum(Amount), sum(Qty) from q_rows",
                       -1, &st, nullptr);
    for (auto _ : state) {
        double total = 0;
        while (sqlite3_step(st) == SQLITE_ROW) total += sqlite3_column_double(st, 2) + sqlite3_column_double(st, 3);
        sqlite3_reset(st);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * rows);
}

// The conversion every amount of a fill goes through, beside the same rule
// worked on the digits every time (amounts of two decimals, as stored).
template <Currency (*Convert)(double)>
void BM_AmountFromDouble(benchmark::State& state) {
    uint32_t seed = 777;
    double sum = 0;
    for (auto _ : state) {
        seed = seed * 1103515245u + 12345u;
        sum += double(Convert(double(seed % 10000000) / 100).Value);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AmountFromDouble<Currency::FromDouble>);
BENCHMARK(BM_AmountFromDouble<Currency::FromDoubleOnDigits>);

void QuerySizes(benchmark::internal::Benchmark* b) { b->Arg(10000)->Arg(100000)->Arg(1000000); }
BENCHMARK(BM_FillGroupedQuery)->Apply(QuerySizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteGroupBy)->Apply(QuerySizes)->Unit(benchmark::kMillisecond);

constexpr int kCellRows = 100000;
constexpr int kCellCols = 10;  // 1,000,000 cells

const TSheetData& Cells() {
    static TSheetData sheet = [] {
        TSheetData s("数据");
        s.SetSize(kCellRows, kCellCols);
        for (int r = 0; r < kCellRows; ++r)
            for (int c = 0; c < kCellCols; ++c) {
                if (c % 2) s.SetNumber(c, r, r * 0.25 + c);
                else s.SetText(c, r, "T" + std::to_string(r % 1000));
            }
        return s;
    }();
    return sheet;
}

std::string TempFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_ExportCellsPlatform(benchmark::State& state) {
    const TSheetData& sheet = Cells();
    const std::string file = TempFile("k8_bench_export.xlsx");
    for (auto _ : state) {
        std::filesystem::remove(file);  // a new workbook each time (an existing one gets a sheet added)
        SaveToXls(sheet, file, "数据");
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * kCellRows * kCellCols);
}
BENCHMARK(BM_ExportCellsPlatform)->Unit(benchmark::kMillisecond);

void BM_ExportCellsLibxlsxwriter(benchmark::State& state) {
    const TSheetData& sheet = Cells();
    const std::string file = TempFile("k8_bench_direct.xlsx");
    for (auto _ : state) {
        lxw_workbook* wb = workbook_new(file.c_str());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (int r = 0; r < kCellRows; ++r)
            for (int c = 0; c < kCellCols; ++c) {
                const TSheetCell& cell = sheet.Cell(c, r);
                if (cell.IsNumber()) worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cell.Number, nullptr);
                else worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cell.Text.c_str(), nullptr);
            }
        workbook_close(wb);
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * kCellRows * kCellCols);
}
BENCHMARK(BM_ExportCellsLibxlsxwriter)->Unit(benchmark::kMillisecond);

// Measured as the long-running processes run (the shell keeps freed memory).
[[maybe_unused]] const bool kHeapKept = (platform::KeepFreedMemory(), true);

}  // namespace

BENCHMARK_MAIN();
