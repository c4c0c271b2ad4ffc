// Building constant column lists at compile time, and the standard columns
// of a code table that many catalogues begin their tables with.
//
// A column is written as one aggregate of TQELColumnLabelData, field by field
// in descriptor order: name, caption, default literal, fourth text,
// reference table, reference column, dictionary kind, column ID, length,
// decimals, link group, data type, flags, word 9.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/data/tabledesc.h"

namespace platform {

template <std::size_t N>
using ColumnList = std::array<TQELColumnLabelData, N>;

// A column list from its columns in column order. The count is part of the
// list's type, so a definition with a column too many or too few for its
// declared ColumnList<N> does not compile.
template <std::size_t N>
constexpr ColumnList<N> Columns(const TQELColumnLabelData (&columns)[N]) {
    ColumnList<N> list{};
    for (std::size_t i = 0; i < N; ++i) list[i] = columns[i];
    return list;
}

// The columns of head followed by the columns of tail.
template <std::size_t N, std::size_t M>
constexpr ColumnList<N + M> Append(const ColumnList<N>& head, const TQELColumnLabelData (&tail)[M]) {
    ColumnList<N + M> list{};
    for (std::size_t i = 0; i < N; ++i) list[i] = head[i];
    for (std::size_t i = 0; i < M; ++i) list[N + i] = tail[i];
    return list;
}

// A column list with one column changed, by position.
template <std::size_t N>
constexpr ColumnList<N> WithFlags(ColumnList<N> list, std::size_t pos, uint8_t flags) {
    list[pos].Flags = flags;
    return list;
}
template <std::size_t N>
constexpr ColumnList<N> WithCaption(ColumnList<N> list, std::size_t pos, const char* caption) {
    list[pos].Caption = caption;
    return list;
}
template <std::size_t N>
constexpr ColumnList<N> WithLength(ColumnList<N> list, std::size_t pos, uint16_t length) {
    list[pos].Length = length;
    return list;
}
template <std::size_t N>
constexpr ColumnList<N> WithWord9Byte(ColumnList<N> list, std::size_t pos, std::size_t byte, uint8_t value) {
    list[pos].Extra[byte] = value;
    return list;
}

// The standard code-table columns, positions 0 to 12 of the code tables that
// begin with them.
namespace stdcode {
enum StdCodePos : std::size_t {
    posRwID,
    posStdName,
    posStdCode,
    posPrntCode,
    posLevel,
    posStartFlag,
    posShrtNm,
    posRemark,
    posOrgID,
    posZTYear,
    posRwVrsn,
    posObjID,
    posOverDueTime,
};
}  // namespace stdcode

inline constexpr std::size_t StdCodeColumnCount = 13;

inline constexpr ColumnList<StdCodeColumnCount> StdCodeColumns = Columns({
    // Name         Caption     Default  Text4  RefTable  RefCol  Dict  ID  Len  Dec  Grp  Type       Flags  Word9
    {"RwID",        "行ID",     "",      "",    0,        0,      0,    1,  0,   0,   0,   dtInteger, 0x1b,  {}},
    {"StdName",     "名称",     "",      "",    0,        0,      0,    8,  60,  0,   0,   dtString,  0x12,  {}},
    {"StdCode",     "代码",     "",      "",    0,        0,      0,    6,  50,  0,   0,   dtString,  0x12,  {}},
    {"PrntCode",    "父码",     "''",    "",    0,        0,      0,    7,  60,  0,   0,   dtString,  0x11,  {}},
    {"Level",       "级次",     "-1",    "",    0,        0,      0,    9,  0,   0,   0,   dtInteger, 0x11,  {}},
    {"StartFlag",   "是否启用", "1",     "",    0,        0,      0,    12, 0,   0,   0,   dtBoolean, 0x11,  {}},
    {"ShrtNm",      "助记码",   "''",    "",    0,        0,      0,    10, 25,  0,   0,   dtString,  0x10,  {}},
    {"Remark",      "备注",     "",      "",    0,        0,      0,    18, 250, 0,   0,   dtString,  0x10,  {}},
    {"OrgID",       "组织ID",   "0",     "",    0,        0,      0,    11, 0,   0,   0,   dtInteger, 0x11,  {}},
    {"ZTYear",      "年度",     "0",     "",    0,        0,      0,    4,  0,   0,   0,   dtInteger, 0x13,  {}},
    {"RwVrsn",      "行版本",   "0",     "",    0,        0,      0,    3,  0,   0,   0,   dtInteger, 0x11,  {}},
    {"ObjID",       "ObjID",    "0",     "",    0,        0,      0,    5,  0,   0,   0,   dtInteger, 0x11,  {}},
    {"OverDueTime", "截止时间", "3000",  "",    0,        0,      0,    17, 0,   0,   0,   dtInteger, 0x11,  {}},
});

}  // namespace platform
