// Constant descriptors of database tables and their columns.
//
// A package describes each of its tables once, as constant data: one
// TQELTableLabelData and an array of TQELColumnLabelData in column order.
// The table-label mechanism builds labels, rows and DDL from these; nothing
// about a table is computed when a label or a row is created.
#pragma once

#include <cstdint>
#include <span>

#include "platform/sql/datatype.h"

namespace platform {

// Column flags (a set: bit n = value n).
enum TQELColumnFlag : uint8_t {
    cfKey = 0x01,         // identifies or organises rows rather than showing business data
    cfRequired = 0x02,    // a value is required
    cfUnique = 0x04,      // identifies a row to users; must not repeat
    cfRowID = 0x08,       // the row identifier
    cfStored = 0x10,      // an ordinary stored column
    cfReferenced = 0x20,  // value taken over from the referenced row of its link group
};

// One column. Field order follows the descriptor's words: name, caption,
// default literal, fourth text, reference table, reference column (+ kind),
// column ID, length, decimals, link group, type, flags, the rare fourth word.
struct TQELColumnLabelData {
    const char* Name;          // column name (ASCII)
    const char* Caption;       // caption (UTF-8)
    const char* DefaultValue;  // default as a database literal ("0", "''", "'N'"); "" = none
    const char* Text4;         // a fourth text, empty in practice
    uint32_t RefTableID;       // referenced table ID, 0 = none
    uint16_t RefColumnID;      // column ID in the referenced table
    uint16_t RefDictKind;      // dictionary entry kind when RefTableID is the dictionary, else 0
    int16_t ColumnID;          // unique in its table; 1 = row ID
    uint16_t Length;           // maximum length of texts, declared width of others
    uint8_t Decimals;
    uint8_t LinkGroup;         // 0 = none; columns of one reference group share it
    uint8_t DataType;          // TQELDataType
    uint8_t Flags;             // set of TQELColumnFlag
    uint8_t Extra[4];          // descriptor word 9, byte by byte (0 in nearly every column)
};

// Table kinds (descriptor word 7).
// tkCube: a business row-set table (balances, summaries) whose label is of
// the business server's row-set label class TK8_DBtblb_Cube.
enum TQELTableKind : uint8_t { tkOther = 0, tkCode = 1, tkBill = 2, tkBaseDataBill = 3, tkCube = 4 };

// One table. Words 3, 4, 6, 8 and 9 of the stored descriptor are kept as they are.
struct TQELTableLabelData {
    const char* TableName;     // as stored (case kept)
    const char* Caption;
    uint32_t TableID;
    uint32_t Word3;
    uint32_t Word4;
    uint32_t RowClassID;       // class ID of the row class (label class ID + 1)
    uint32_t Word6;
    uint32_t Kind;             // TQELTableKind
    uint32_t Word8;
    uint32_t Word9;
};

// A table with its columns, as a package hands it to the catalogue.
struct TQELTableDef {
    const TQELTableLabelData* Table;
    std::span<const TQELColumnLabelData> Columns;

    uint32_t LabelClassID() const { return Table->RowClassID - 1; }
    uint32_t RowClassID() const { return Table->RowClassID; }
};

}  // namespace platform
