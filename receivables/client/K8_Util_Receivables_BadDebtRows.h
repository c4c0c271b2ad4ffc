// What the bad-debt models share when they read and write rows: typed
// field access by column, rows taken out of jobs and copied with their
// detail rows, and their common texts and services.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Util_BadDebetCommon.h"
#include "platform/core/currency.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/errors.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/gridview.h"

namespace receivables_client::baddebt_rows {

using platform::TK8CacheItem;

inline constexpr const char* kHint = "提示信息";
inline constexpr uint32_t kFinanceService = 0x12510001;

// A wiring fault of the screen that hosts a model.
[[noreturn]] inline void RaiseNotSupport(const char* what) { throw platform::EQELException(what); }

inline int32_t Int(const TK8CacheItem& row, int16_t column) {
    return const_cast<TK8CacheItem&>(row).FieldByColumnID(column).AsInteger();
}
inline double Float(const TK8CacheItem& row, int16_t column) {
    return const_cast<TK8CacheItem&>(row).FieldByColumnID(column).AsFloat();
}
inline std::string Text(const TK8CacheItem& row, int16_t column) {
    return const_cast<TK8CacheItem&>(row).FieldByColumnID(column).AsString();
}
// An amount column as a four-decimal currency value.
inline platform::Currency Money(const TK8CacheItem& row, int16_t column) {
    return platform::Currency::FromDouble(Float(row, column));
}
inline void SetMoney(TK8CacheItem& row, int16_t column, platform::Currency value) {
    row.FieldByColumnID(column).SetAsFloat(value.ToDouble());
}

// The item as a row; nullptr (and the item freed) when it is none.
inline std::unique_ptr<TK8CacheItem> AsRow(std::unique_ptr<platform::TQELBase> item) {
    auto* row = dynamic_cast<TK8CacheItem*>(item.get());
    if (!row) return nullptr;
    item.release();
    return std::unique_ptr<TK8CacheItem>(row);
}

// A copy of row with its detail rows.
inline std::unique_ptr<TK8CacheItem> CopyOf(const platform::TQELDBTableLabel& label, const TK8CacheItem& row) {
    auto copy = label.CreateEmptyCacheItem();
    copy->AssignSelfAndSub(row);
    return copy;
}

// The head of a list of bad-debt records (write-offs or recoveries): 11
// columns, row 0 and column 0 hidden, the captions of columns 1 to 10 in
// row 1, "1" in the first data row.
inline void DrawProcessGridHead(platform::TK8GridView& grid, const char* const (&captions)[10]) {
    static constexpr int kWidths[10] = {40, 80, 80, 60, 80, 60, 80, 80, 100, 60};
    grid.SetColCount(11);
    grid.SetRowCount(3);
    grid.SetFixedRows(2);
    grid.SetFixedCols(2);
    grid.SetRowVisible(0, false);
    grid.Columns(0).Visible = false;
    grid.ReadOnly = true;
    for (int c = 1; c <= 10; ++c) {
        grid.PutCell(c, 1, captions[c - 1]);
        grid.Columns(c).Width = kWidths[c - 1];
    }
    grid.PutCell(1, 2, "1");
}

inline std::string DateText(const TK8CacheItem& row, int16_t column) {
    const platform::TDateTime date = const_cast<TK8CacheItem&>(row).FieldByColumnID(column).AsDateTime();
    return date == 0 ? std::string() : platform::FormatDateTime("yyyy-mm-dd", date);
}

// Row r of such a list: the number, the bill's code and date, the currency,
// the amount and its home-currency counterpart (the columns given), the
// rate, the date, the reason and whether it is audited.
inline void FillProcessGridRow(platform::TK8GridView& grid, int r, int number, const TK8CacheItem& rec,
                               int16_t amountColumn, int16_t bwbColumn) {
    // Columns of YS_BadDebtProcess.
    constexpr int16_t kBillCode = 36, kBillDate = 37, kReason = 42, kHBName = 44, kRate = 46, kDate = 49,
                      kIsAudit = 63;
    grid.PutCell(1, r, std::to_string(number));
    grid.PutCell(2, r, Text(rec, kBillCode));
    grid.PutCell(3, r, DateText(rec, kBillDate));
    grid.PutCell(4, r, Text(rec, kHBName));
    grid.PutCell(5, r, GetFormatedMoneyStr(Money(rec, amountColumn)));
    grid.PutCell(6, r, platform::FloatToStr(Float(rec, kRate)));
    grid.PutCell(7, r, GetFormatedMoneyStr(Money(rec, bwbColumn)));
    grid.PutCell(8, r, DateText(rec, kDate));
    grid.PutCell(9, r, Text(rec, kReason));
    grid.PutCell(10, r, Int(rec, kIsAudit) == 1 ? "是" : "否");
}

}  // namespace receivables_client::baddebt_rows
