/*
 * Builds the definitions of a head table and its item table for tests, without creating either in
 * a database. Both names come from one prefix, and the head's columns are a fixed list while the
 * item's are made per object. The definitions point into the object that made them, so they must
 * not outlive it.
 */
#include "platform/testing/headdetail.h"

#include "platform/data/platformtables.h"

namespace platform::testing {

namespace {

// Shared by every instance, since nothing here depends on the constructor's arguments; the last
// two columns refer to tbl_OrgUnit.
constexpr TQELColumnLabelData kHeadColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x12, {}},
    {"Amount", "金额", "0.00", "", 0, 0, 0, 33, 0, 2, 0, dtCurrency, 0x10, {}},
    {"Qty", "数量", "", "", 0, 0, 0, 34, 0, 0, 0, dtFloat, 0x10, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x11, {}},
    {"Flag", "标志", "0", "", 0, 0, 0, 35, 0, 0, 0, dtBoolean, 0x10, {}},
    {"Memo", "说明", "", "", 0, 0, 0, 36, 0, 0, 0, dtMemo, 0x10, {}},
    {"Mark", "是否", "'N'", "", 0, 0, 0, 37, 1, 0, 0, dtString, 0x12, {}},
    {"Level", "级次", "-1", "", 0, 0, 0, 9, 0, 0, 0, dtInteger, 0x11, {}},
    {"ZTYear", "年度", "0", "", 0, 0, 0, 4, 0, 0, 0, dtInteger, 0x13, {}},
    {"OrgID", "单位ID", "", "", tbl_OrgUnit, 1, 0, 11, 0, 0, 1, dtInteger, 0x13, {}},
    {"OrgName", "单位名称", "", "", tbl_OrgUnit, 8, 0, 38, 60, 0, 1, dtString, 0x30, {}},
};

}  // namespace

std::span<const TQELColumnLabelData> THeadDetailTables::HeadColumns() { return kHeadColumns; }

// The item table takes the next identifier: headID 0x100 gives items 0x101, so callers must leave
// that one free. MstrID carries headID, which ties the rows to their head.
THeadDetailTables::THeadDetailTables(std::string prefix, uint32_t headID, uint32_t rowClassID)
    : headName_(prefix + "_Head"),
      itemName_(prefix + "_Item"),
      head_{headName_.c_str(), "测试单据", headID, 0, 0, rowClassID, 0, tkBill, 4, 0},
      item_{itemName_.c_str(), "测试明细", headID + 1, 0, 0, rowClassID + 2, 0, tkOther, 4, 0},
      itemColumns_{{
          {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
          {"MstrID", "表头ID", "", "", headID, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
          {"Name", "名称", "", "", 0, 0, 0, 8, 60, 0, 0, dtString, 0x12, {}},
      }},
      defs_{{{&head_, kHeadColumns}, {&item_, itemColumns_}}} {}

}  // namespace platform::testing
