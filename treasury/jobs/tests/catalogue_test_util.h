// Helpers of the catalogue tests: tables by name, columns by name or ID.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "K8_TBLB_JZZF.h"

namespace treasury_jobs::testing {

inline const platform::TQELTableDef& Table(std::string_view name) {
    const auto* def = FindTreasuryTableByName(name);
    if (!def) throw std::runtime_error("no treasury table " + std::string(name));
    return *def;
}

inline const platform::TQELColumnLabelData* FindColumn(const platform::TQELTableDef& def, std::string_view name) {
    for (const auto& col : def.Columns)
        if (name == col.Name) return &col;
    return nullptr;
}

inline const platform::TQELColumnLabelData* FindColumnByID(const platform::TQELTableDef& def, int16_t id) {
    for (const auto& col : def.Columns)
        if (col.ColumnID == id) return &col;
    return nullptr;
}

inline const platform::TQELColumnLabelData& Column(std::string_view table, std::string_view name) {
    const auto* col = FindColumn(Table(table), name);
    if (!col) throw std::runtime_error("no column " + std::string(table) + "." + std::string(name));
    return *col;
}

// Every field of a column descriptor as one text, so that a mismatch shows
// the whole descriptor at once.
inline std::string Describe(const platform::TQELColumnLabelData& c) {
    std::ostringstream s;
    s << c.Name << " | " << c.Caption << " | default [" << c.DefaultValue << "] | text4 [" << c.Text4 << "] | ref "
      << std::hex << c.RefTableID << std::dec << "." << c.RefColumnID << " kind " << c.RefDictKind << " | id "
      << c.ColumnID << " | len " << c.Length << " | dec " << int(c.Decimals) << " | group " << int(c.LinkGroup)
      << " | type " << int(c.DataType) << " | flags 0x" << std::hex << int(c.Flags) << std::dec << " | word9 "
      << int(c.Extra[0]) << "," << int(c.Extra[1]) << "," << int(c.Extra[2]) << "," << int(c.Extra[3]);
    return s.str();
}

// Position of the column in column order; -1 when absent.
inline int PositionOf(const platform::TQELTableDef& def, std::string_view name) {
    for (std::size_t i = 0; i < def.Columns.size(); ++i)
        if (name == def.Columns[i].Name) return static_cast<int>(i);
    return -1;
}

}  // namespace treasury_jobs::testing
