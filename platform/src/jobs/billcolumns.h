// Column and table descriptors of the module tables of the business server
// package (the receivables and payables tables): stored columns by type,
// the row identifier, a bill table, and the matching-course columns both
// modules keep.
#pragma once

#include <cstdint>

#include "platform/data/codeddicts.h"
#include "platform/data/platformtables.h"
#include "platform/data/tabledesc.h"

namespace platform::billcolumns {

// Descriptor fields, in order: name, caption, default, fourth text,
// reference table, reference column, dictionary kind, column ID, length,
// decimals, link group, type, flags, word 9.
constexpr TQELColumnLabelData ColumnOf(int16_t id, const char* name, const char* caption, uint8_t type,
                                       uint16_t length = 0, uint8_t decimals = 0) {
    const char* def = type == dtString ? "''" : type == dtDateTime ? "" : "0";
    return {name, caption, def, "", 0, 0, 0, id, length, decimals, 0, type, cfStored, {}};
}
constexpr TQELColumnLabelData RowIDColumn() {
    return {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}};
}
constexpr TQELColumnLabelData IntColumn(int16_t id, const char* name, const char* caption) {
    return ColumnOf(id, name, caption, dtInteger);
}
constexpr TQELColumnLabelData StrColumn(int16_t id, const char* name, const char* caption, uint16_t length = 60) {
    return ColumnOf(id, name, caption, dtString, length);
}
constexpr TQELColumnLabelData MoneyColumn(int16_t id, const char* name, const char* caption) {
    return ColumnOf(id, name, caption, dtFloat, 0, 2);
}
constexpr TQELColumnLabelData BoolColumn(int16_t id, const char* name, const char* caption) {
    return ColumnOf(id, name, caption, dtBoolean);
}
constexpr TQELColumnLabelData DateColumn(int16_t id, const char* name, const char* caption) {
    return ColumnOf(id, name, caption, dtDateTime);
}
// A column of a reference: filled from the referenced table's column when a
// row of it is chosen; the columns of one group (ID, code, name) are filled
// together.
constexpr TQELColumnLabelData RefOf(TQELColumnLabelData c, uint32_t table, uint16_t column, uint8_t group) {
    c.RefTableID = table;
    c.RefColumnID = column;
    c.LinkGroup = group;
    return c;
}
// A column holding the code of a dictionary entry: shown by the entry's caption.
constexpr TQELColumnLabelData DictOf(TQELColumnLabelData c, uint16_t kind) {
    c.RefTableID = tbl_EnumDict;
    c.RefColumnID = enumCode;
    c.RefDictKind = kind;
    return c;
}
// A bill's red/blue flag (0 ordinary, 1 a red bill, 2 reversed by one).
constexpr TQELColumnLabelData RedBlueFlagColumn(int16_t id) {
    return DictOf(IntColumn(id, "RedBlueBillFlag", "红蓝字标志"), dictRedBlueFlag);
}
// The column of a detail row that holds its head row's ID: it refers to the
// head table's row ID.
constexpr TQELColumnLabelData HeadLinkColumn(int16_t id, const char* name, const char* caption, uint32_t head) {
    TQELColumnLabelData c = IntColumn(id, name, caption);
    c.RefTableID = head;
    c.RefColumnID = 1;
    return c;
}
constexpr TQELTableLabelData BillTableOf(const char* name, const char* caption, uint32_t id, uint32_t rowClass) {
    return {name, caption, id, 0, 0, rowClass, 0, tkBill, 4, 0};
}

// A matching course: one row per matched pair.
inline constexpr TQELColumnLabelData CAVCourseColumns[] = {
    RowIDColumn(),
    MoneyColumn(32, "CAVMoney", "核销金额"),
    MoneyColumn(33, "CAVMoney2", "核销金额2"),
    DateColumn(34, "CAVDate", "核销日期"),
    IntColumn(35, "MainBillID", "主单据ID"),
    IntColumn(36, "MainBillType", "主单据类型"),
    IntColumn(37, "AdvFlag", "结转标志"),
    IntColumn(38, "Value1", "分组号"),
    IntColumn(39, "Value2", "配对号"),
    IntColumn(40, "RefID", "引用"),
    IntColumn(41, "Value3", "过程值"),
    IntColumn(42, "SubBillType", "从单据类型"),
    IntColumn(43, "SubBillID", "从单据ID"),
};

}  // namespace platform::billcolumns
