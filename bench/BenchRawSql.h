// The bare run a screen's benchmark is set beside: the screen's statement,
// rendered for the embedded database as the SQL service renders it, stepped
// with sqlite3 and every column read in its stored type.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sql/sqlcompat.h"

namespace bench {

// Each iteration steps the whole result; a run listing other than expected
// rows skips with shortfall as its error.
inline void StepRawSql(benchmark::State& state, sqlite3* db, const std::string& sql, int sqlType, int expected,
                       const char* shortfall) {
    const std::vector<std::string> texts = platform::SqlToSQLite(sql, sqlType);
    for (size_t i = 0; i + 1 < texts.size(); ++i) sqlite3_exec(db, texts[i].c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, texts.back().c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    const int cols = sqlite3_column_count(st);
    for (auto _ : state) {
        int rows = 0;
        double sum = 0;
        size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < cols; ++c) switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER: sum += double(sqlite3_column_int64(st, c)); break;
                    case SQLITE_FLOAT: sum += sqlite3_column_double(st, c); break;
                    case SQLITE_TEXT: {
                        std::string text(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                         size_t(sqlite3_column_bytes(st, c)));
                        bytes += text.size();
                        break;
                    }
                    default: break;
                }
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(bytes);
        if (rows != expected) state.SkipWithError(shortfall);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(int64_t(expected) * int64_t(state.iterations()));
}

}  // namespace bench
