// Filling 100,000 query rows with two grouping levels into a grid (sort,
// subtotals, exact totals, cell texts), and exporting 1,000,000 cells to an
// .xlsx workbook through the platform beside libxlsxwriter writing the same
// cells directly (the limit).
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>

#include "platform/analysis/queryfiller.h"
#include "platform/screens/gridview.h"
#include "platform/sheet/workbook.h"

using namespace platform;

namespace {

constexpr int kRows = 100000;

IQELRecordSet QueryRows() {
    static IQELRecordSet rs = [] {
        auto r = TQELRecordSet::Create();
        r->AddField("Year", dtInteger);
        r->AddField("Dept", dtString);
        r->AddField("Code", dtString);
        r->AddField("Date", dtDateTime);
        r->AddField("Amount", dtCurrency);
        r->AddField("Qty", dtFloat);
        r->Reserve(kRows);
        uint32_t seed = 12345;
        for (int i = 0; i < kRows; ++i) {
            seed = seed * 1103515245u + 12345u;
            int year = 2020 + int(seed >> 16) % 5;
            std::string dept = "D" + std::to_string((seed >> 8) % 40);
            r->AppendRow({Variant(int32_t(year)), Variant(dept), Variant("B" + std::to_string(i)),
                          Variant("2024-05-" + std::to_string(10 + i % 18)),
                          Variant(Currency::FromRaw(int64_t(seed % 10000000))), Variant(double(i % 97) / 4)});
        }
        return r;
    }();
    return rs;
}

void BM_FillGroupedQuery(benchmark::State& state) {
    auto rs = QueryRows();
    for (auto _ : state) {
        TQELQueryDef q;
        q.CreateColumn("年度", "Year", qctInteger).SetGrouped(true);
        q.CreateColumn("部门", "Dept", qctString).SetGrouped(true);
        q.CreateColumn("单据", "Code", qctString);
        q.CreateColumn("日期", "Date", qctDateTime);
        q.CreateColumn("金额", "Amount", qctAmount).SetGathered(true);
        q.CreateColumn("数量", "Qty", qctQuantity).SetGathered(true);
        q.QueryOrders().AddOrderByColumn("Date");
        TK8GridView grid;
        TQELQueryFiller filler(q, grid);
        filler.DefineGridHead();
        filler.Fill(*rs, nullptr);
        benchmark::DoNotOptimize(grid.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillGroupedQuery)->Unit(benchmark::kMillisecond);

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

}  // namespace

BENCHMARK_MAIN();
