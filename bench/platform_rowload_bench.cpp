// Loading 10,000, 100,000 and 1,000,000 rows of a 20-column catalogue table
// into table rows: through a record set (query -> record set ->
// LoadCacheItems) and through the forward-only reader (query -> reader ->
// LoadCacheItems, no rows held twice), beside a raw sqlite3_step loop that
// reads the same query into C++ values of each column's type (the limit).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "BenchRows.h"
#include "platform/core/heap.h"
#include "platform/sql/sqldb.h"
#include "platform/data/tablelabel.h"

using namespace platform;

namespace {

// A catalogue entry defined here ties the whole benchmark together. The registrar below adds it
// before main runs, opening a database creates the table from it, and both the raw loop and the
// row loaders build their query from the label found under 0x7D000. That number must therefore
// stay the same here and in the two lookups. The column list also drives the filling of the table
// and the type switch of the raw loop.
constexpr TQELTableLabelData kTable = {"BENCH_ROWS", "行装入", 0x7D000, 0, 0, 0x7D010001, 0, tkOther, 4, 0};
// 5 integers, 3 amounts, 2 floats, 2 dates, 8 texts.
constexpr TQELColumnLabelData kColumns[] = {
    {"RwID", "", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"I2", "", "", "", 0, 0, 0, 33, 0, 0, 0, dtInteger, 0x10, {}},
    {"I3", "", "", "", 0, 0, 0, 34, 0, 0, 0, dtInteger, 0x10, {}},
    {"I4", "", "", "", 0, 0, 0, 35, 0, 0, 0, dtInteger, 0x10, {}},
    {"I5", "", "", "", 0, 0, 0, 36, 0, 0, 0, dtInteger, 0x10, {}},
    {"C1", "", "", "", 0, 0, 0, 37, 0, 2, 0, dtCurrency, 0x10, {}},
    {"C2", "", "", "", 0, 0, 0, 38, 0, 2, 0, dtCurrency, 0x10, {}},
    {"C3", "", "", "", 0, 0, 0, 39, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F1", "", "", "", 0, 0, 0, 40, 0, 0, 0, dtFloat, 0x10, {}},
    {"F2", "", "", "", 0, 0, 0, 41, 0, 0, 0, dtFloat, 0x10, {}},
    {"D1", "", "", "", 0, 0, 0, 42, 0, 0, 0, dtDateTime, 0x10, {}},
    {"D2", "", "", "", 0, 0, 0, 43, 0, 0, 0, dtDateTime, 0x10, {}},
    {"T1", "", "", "", 0, 0, 0, 44, 40, 0, 0, dtString, 0x10, {}},
    {"T2", "", "", "", 0, 0, 0, 45, 40, 0, 0, dtString, 0x10, {}},
    {"T3", "", "", "", 0, 0, 0, 46, 40, 0, 0, dtString, 0x10, {}},
    {"T4", "", "", "", 0, 0, 0, 47, 40, 0, 0, dtString, 0x10, {}},
    {"T5", "", "", "", 0, 0, 0, 48, 40, 0, 0, dtString, 0x10, {}},
    {"T6", "", "", "", 0, 0, 0, 49, 40, 0, 0, dtString, 0x10, {}},
    {"T7", "", "", "", 0, 0, 0, 50, 40, 0, 0, dtString, 0x10, {}},
    {"T8", "", "", "", 0, 0, 0, 51, 40, 0, 0, dtString, 0x10, {}},
};
constexpr TQELTableDef kDefs[] = {{&kTable, kColumns}};
// Runs during static initialization, ahead of any database being opened. The count must match the
// entries of kDefs.
const TTableCatalogueRegistrar kRegistrar(kDefs, 1);

// One database per size, made on first use.
std::shared_ptr<TSqlDatabase> BenchDatabase(int rows) {
    // The map outlives each call, so the repeated calls the library makes to settle on an
    // iteration count, and all three benchmarks, share one filled database per size.
    static std::map<int, std::shared_ptr<TSqlDatabase>> dbs;
    // A reference into the map: a new size yields an empty pointer, and the assignment below
    // stores the opened database in the map itself.
    auto& db = dbs[rows];
    if (db) return db;
    db = TSqlDatabase::Open(":memory:");  // creates BENCH_ROWS
    // One type code per column, in the order of kColumns, so that the filler writes values
    // matching the columns.
    uint8_t types[std::size(kColumns)];
    for (size_t c = 0; c < std::size(kColumns); ++c) types[c] = kColumns[c].DataType;
    bench::FillBenchTable(*db, "BENCH_ROWS", types, rows);
    return db;
}

void BM_RawStepLoop(benchmark::State& state) {
    const int kRows = int(state.range(0));
    auto db = BenchDatabase(kRows);
    const std::string sql = BuildSelectAllSql(TableLabelByID(0x7D000), "", "");
    sqlite3_stmt* st = nullptr;
    // Prepared once outside the timed loop, so only stepping and reading are measured.
    sqlite3_prepare_v2(db->Handle(), sql.c_str(), -1, &st, nullptr);
    for (auto _ : state) {
        // A new vector each pass, so allocating and freeing the texts count in the time, as they
        // do for the table rows.
        std::vector<std::string> texts;
        texts.reserve(size_t(kRows) * 8);
        int64_t ints = 0;
        double floats = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < int(std::size(kColumns)); ++c) {
                // Result column c is read by the type of kColumns[c], so the query has to return
                // its columns in that order.
                switch (kColumns[c].DataType) {
                    case dtInteger: ints += sqlite3_column_int64(st, c); break;
                    case dtCurrency:
                    case dtFloat: floats += sqlite3_column_double(st, c); break;
                    // The date columns land here with the texts and are copied as strings.
                    default:
                        texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                           size_t(sqlite3_column_bytes(st, c)));
                }
            }
        }
        // Rewinds the statement; the next pass then steps from the first row again.
        sqlite3_reset(st);
        benchmark::DoNotOptimize(ints);
        benchmark::DoNotOptimize(floats);
        benchmark::DoNotOptimize(texts);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Loads every row of the table into table rows, the way load opens the query.
template <class Load>
void LoadRowsBench(benchmark::State& state, Load load) {
    // Database, connection and query text are set up before the loop, leaving opening the query,
    // loading and freeing the rows as the timed work.
    const int kRows = int(state.range(0));
    auto db = BenchDatabase(kRows);
    const auto& label = TableLabelByID(0x7D000);
    TSqlConnection conn(db);
    const std::string sql = BuildSelectAllSql(label, "A", "");
    for (auto _ : state) {
        TQELCollection rows;
        load(conn, sql, label, rows);
        benchmark::DoNotOptimize(rows.Count());
        // A short or doubled load is reported as an error rather than as a time.
        if (rows.Count() != kRows) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RecordSetToRows(benchmark::State& state) {
    LoadRowsBench(state, [](TSqlConnection& conn, const std::string& sql, const auto& label, TQELCollection& rows) {
        // The record set lives until the lambda returns, so it and the loaded rows exist together
        // for a while.
        IQELRecordSet rs = conn.OpenRecordSet(sql);
        label.LoadCacheItems(*rs, rows);
    });
}

void BM_ReaderToRows(benchmark::State& state) {
    LoadRowsBench(state, [](TSqlConnection& conn, const std::string& sql, const auto& label, TQELCollection& rows) {
        TQELRecordReader rd = conn.OpenReader(sql);
        label.LoadCacheItems(rd, rows);
    });
}

// Each size reaches the benchmark as state.range(0), so three sizes over three benchmarks give
// nine runs.
void Sizes(benchmark::internal::Benchmark* b) { b->Arg(10000)->Arg(100000)->Arg(1000000); }

// Measured as the long-running processes run (the shell keeps freed memory).
[[maybe_unused]] const bool kHeapKept = (platform::KeepFreedMemory(), true);

BENCHMARK(BM_RawStepLoop)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordSetToRows)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderToRows)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
