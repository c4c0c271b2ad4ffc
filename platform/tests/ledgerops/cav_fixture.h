// A bill table for matching-engine tests and benchmarks: table 0x7D100,
// row class 0x7D110001 belong to these tests.
#pragma once

#include <cstdint>

#include "platform/data/tablelabel.h"
#include "platform/ledgerops/cav.h"

namespace platform::cavtest {

// Column IDs, not positions: Balance is 40 yet stands sixth in the list below. FieldByID takes
// these numbers, so they must agree with the ones in kCavBillColumns.
enum : int16_t { colRwID = 1, colBillCode = 6, colBillDate = 15, colCust = 33, colCurr = 34, colBalance = 40,
                 colBase = 41, colRate = 42, colName = 43 };

inline constexpr TQELTableLabelData kCavBill = {"T_CavBill", "核销测试单据", 0x7D100, 0, 0, 0x7D110001, 0, tkBill, 4, 0};
inline constexpr TQELColumnLabelData kCavBillColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, colRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, colBillCode, 50, 0, 0, dtString, 0x12, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, colBillDate, 0, 0, 0, dtDateTime, 0x11, {}},
    {"CustID", "客户", "0", "", 0, 0, 0, colCust, 0, 0, 0, dtInteger, 0x10, {}},
    {"CurrencyID", "币种", "0", "", 0, 0, 0, colCurr, 0, 0, 0, dtInteger, 0x10, {}},
    {"Balance", "余额", "0", "", 0, 0, 0, colBalance, 0, 2, 0, dtCurrency, 0x10, {}},
    {"BaseBalance", "本位币余额", "0", "", 0, 0, 0, colBase, 0, 2, 0, dtCurrency, 0x10, {}},
    {"Rate", "汇率", "1", "", 0, 0, 0, colRate, 0, 6, 0, dtFloat, 0x10, {}},
    {"CustName", "客户名称", "''", "", 0, 0, 0, colName, 60, 0, 0, dtString, 0x10, {}},
};
// Holds a pointer to the label, which is why both live at namespace scope.
inline constexpr TQELTableDef kCavTables[] = {{&kCavBill, kCavBillColumns}};

// Matches items of one customer and currency; orders by bill date.
class TTestComparer : public TCAVComparer {
public:
    // Both fields must agree: one customer's bills in two currencies fall into different groups.
    bool IsSameGroup(TCAVData& a, TCAVData& b) override {
        return a.FieldByID(colCust).AsInteger() == b.FieldByID(colCust).AsInteger() &&
               a.FieldByID(colCurr).AsInteger() == b.FieldByID(colCurr).AsInteger();
    }
    // Compares instead of returning the difference, which as an int would lose fractions: two
    // times half a day apart would count as equal.
    int IsSameOrder(TCAVData& a, TCAVData& b) override {
        const double x = a.FieldByID(SortColumn).AsDouble(), y = b.FieldByID(SortColumn).AsDouble();
        return x > y ? 1 : (x < y ? -1 : 0);
    }
    // May be set to another column that reads as a number, such as colBalance.
    int16_t SortColumn = colBillDate;
};

class TTestCollator : public TCAVCollator {
public:
    int16_t SortColumn = colBillDate;

protected:
    // The sort column is copied when the comparer is made, so set it on the collator before
    // collating.
    std::unique_ptr<TCAVComparer> CreateComparer() override {
        auto c = std::make_unique<TTestComparer>();
        c->SortColumn = SortColumn;
        return c;
    }
};

}  // namespace platform::cavtest
