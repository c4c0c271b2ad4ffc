// Reading 10,000, 100,000 and 1,000,000 rows of a 20-column table through the
// remote context: the record set (every row held, random access) and the
// forward-only reader, beside a raw sqlite3_step loop over the same query
// (the limit). All read every column of every row into C++ values of its type.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "BenchRows.h"
#include "platform/core/heap.h"
#include "platform/sql/sqldb.h"

using namespace platform;

namespace {

constexpr int kCols = 20;
constexpr const char* kQuery = "select * from bench_rows";

// Column kinds in table order: I integer, F float / amount, T text, D date text.
constexpr char kKinds[kCols + 1] = "IIIIIFFFFFTTTTTTDDTT";

// One database per size, made on first use.
std::shared_ptr<TSqlDatabase> BenchDatabase(int rows) {
    static std::map<int, std::shared_ptr<TSqlDatabase>> dbs;
    auto& db = dbs[rows];
    if (db) return db;
    db = TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false});
    std::string ddl = "create table bench_rows (";
    for (int c = 0; c < kCols; ++c) {
        const char* type = kKinds[c] == 'I' ? "INTEGER" : kKinds[c] == 'F' ? "CURRENCY REAL"
                         : kKinds[c] == 'D' ? "DATETIME" : "VARCHAR(40)";
        ddl += fmt::format("{}c{} {}", c ? ", " : "", c, type);
    }
    db->ExecScript(ddl + ")");
    uint8_t types[kCols];
    for (int c = 0; c < kCols; ++c)
        types[c] = kKinds[c] == 'I' ? dtInteger : kKinds[c] == 'F' ? dtCurrency : kKinds[c] == 'D' ? dtDateTime : dtString;
    bench::FillBenchTable(*db, "bench_rows", types, rows);
    return db;
}

void BM_RawStepLoop(benchmark::State& state) {
    const int kRows = int(state.range(0));
    auto db = BenchDatabase(kRows);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db->Handle(), kQuery, -1, &st, nullptr);
    for (auto _ : state) {
        int64_t ints = 0;
        double floats = 0;
        size_t bytes = 0;
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < kCols; ++c) {
                switch (kKinds[c]) {
                    case 'I': ints += sqlite3_column_int64(st, c); break;
                    case 'F': floats += sqlite3_column_double(st, c); break;
                    default: {
                        std::string s(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                      static_cast<size_t>(sqlite3_column_bytes(st, c)));
                        bytes += s.size();
                        benchmark::DoNotOptimize(s);
                    }
                }
            }
            ++rows;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(ints);
        benchmark::DoNotOptimize(floats);
        benchmark::DoNotOptimize(bytes);
        if (rows != kRows) state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Reads every column of every row of an open record set or reader into C++
// values of its type.
template <class Cursor>
void ReadEveryColumn(benchmark::State& state, Cursor& cur, int expectRows) {
    std::vector<decltype(cur.FieldByName(""))> fields;
    for (int c = 0; c < kCols; ++c) fields.push_back(cur.FieldByName(fmt::format("C{}", c)));
    int64_t ints = 0;
    double floats = 0;
    size_t bytes = 0;
    int rows = 0;
    for (; !cur.Eof(); cur.Next()) {
        for (int c = 0; c < kCols; ++c) {
            switch (kKinds[c]) {
                case 'I': ints += fields[c].AsInt64(); break;
                case 'F': floats += fields[c].AsFloat(); break;
                default: {
                    std::string s = fields[c].AsString();
                    bytes += s.size();
                    benchmark::DoNotOptimize(s);
                }
            }
        }
        ++rows;
    }
    benchmark::DoNotOptimize(ints);
    benchmark::DoNotOptimize(floats);
    benchmark::DoNotOptimize(bytes);
    if (rows != expectRows) state.SkipWithError("wrong row count");
}

void BM_RecordSetPath(benchmark::State& state) {
    const int kRows = int(state.range(0));
    auto db = BenchDatabase(kRows);
    TSqlConnection conn(db);
    for (auto _ : state) {
        IQELRecordSet rs = conn.OpenRecordSet(kQuery);
        rs->First();
        ReadEveryColumn(state, *rs, kRows);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RecordReaderPath(benchmark::State& state) {
    const int kRows = int(state.range(0));
    auto db = BenchDatabase(kRows);
    TSqlConnection conn(db);
    for (auto _ : state) {
        TQELRecordReader rd = conn.OpenReader(kQuery);
        ReadEveryColumn(state, rd, kRows);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(10000)->Arg(100000)->Arg(1000000); }

// Measured as the long-running processes run (the shell keeps freed memory).
[[maybe_unused]] const bool kHeapKept = (platform::KeepFreedMemory(), true);

}  // namespace

BENCHMARK(BM_RawStepLoop)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordSetPath)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordReaderPath)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
