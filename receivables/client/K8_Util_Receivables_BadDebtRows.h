// What the bad-debt models share when they read and write rows: typed
// field access by column, rows taken out of jobs and copied with their
// detail rows, and their common texts and services.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/currency.h"
#include "platform/core/errors.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"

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

}  // namespace receivables_client::baddebt_rows
