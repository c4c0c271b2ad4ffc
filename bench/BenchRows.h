// The rows of the record-set benchmarks: every column filled by its data
// type with values that differ per row and column.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include <fmt/format.h>

#include "platform/sql/sqldb.h"
#include "platform/data/tabledesc.h"

namespace bench {

inline platform::Variant BenchValue(uint8_t dataType, int row, int col) {
    switch (dataType) {
        case platform::dtInteger: return platform::Variant(int64_t(row) * int64_t(col + 1));
        case platform::dtCurrency:
        case platform::dtFloat: return platform::Variant(row * 1.25 + double(col));
        case platform::dtDateTime:
            return platform::Variant(fmt::format("2024-{:02}-{:02} 08:30:00", row % 12 + 1, row % 28 + 1));
        default: return platform::Variant(fmt::format("code{:06}-{}-名称文本", row, col));
    }
}

// Inserts rows into table (which has one column per entry of dataTypes), in one transaction.
inline void FillBenchTable(platform::TSqlDatabase& db, const std::string& table, std::span<const uint8_t> dataTypes,
                           int rows) {
    platform::TSqlDatabase::Transaction tx(db);
    std::string marks;
    for (size_t c = 0; c < dataTypes.size(); ++c) marks += c ? ", ?" : "?";
    platform::TSqlStatement st = db.Prepare(fmt::format("insert into {} values ({})", table, marks));
    platform::TSqlParams values(dataTypes.size());
    for (int r = 0; r < rows; ++r) {
        for (size_t c = 0; c < dataTypes.size(); ++c) values[c] = BenchValue(dataTypes[c], r, int(c));
        st.Execute(values);
    }
    tx.Commit();
}

}  // namespace bench
