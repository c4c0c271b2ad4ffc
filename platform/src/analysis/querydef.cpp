/*
 * Keeps the definition of a query: its columns with their head captions, and its sort orders.
 * Columns are created in display order and found by index or by field name without regard to case;
 * the filler takes its grid layout and sort keys from here.
 */
#include "platform/analysis/querydef.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace platform {

int ColumnTypeOfDataType(TQELDataType type) {
    switch (type) {
        case dtBoolean: return qctBoolean;
        case dtSmallInt:
        case dtInteger:
        case dtLargeInt: return qctInteger;
        case dtDateTime: return qctDateTime;
        case dtFloat: return qctQuantity;
        case dtCurrency: return qctAmount;
        case dtWideMemo:
        case dtMemo: return qctMemo;
        default: return qctString;
    }
}

TQELQueryColumn& TQELQueryColumn::AddCptns(const std::vector<std::string>& captions, int count) {
    // The count is the last index to keep, not a length: with three captions, a count of 1 keeps
    // two, and a negative count keeps all.
    size_t n = count < 0 ? captions.size() : std::min(captions.size(), size_t(count) + 1);
    Cptns.assign(captions.begin(), captions.begin() + long(n));
    return *this;
}

std::vector<std::string> TQELQueryColumn::HeadLines() const {
    // Each path returns at least one line, which the grid head relies on when it repeats a
    // column's last line.
    if (!Shown()) return {FieldName};
    if (Cptns.empty()) return {Caption};
    return Cptns;
}

TQELQueryColumn& TQELQueryColumns::CreateColumn(std::string caption, std::string fieldName, int columnType) {
    // Columns are held by pointer, so references returned earlier stay valid while the vector
    // grows.
    columns_.push_back(std::make_unique<TQELQueryColumn>(std::move(caption), std::move(fieldName), columnType));
    return *columns_.back();
}

TQELQueryColumn& TQELQueryColumns::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EQELException("查询列序号越界：" + std::to_string(index));
    return *columns_[size_t(index)];
}

int TQELQueryColumns::IndexOf(std::string_view fieldName) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(columns_[size_t(i)]->FieldName, fieldName)) return i;
    return -1;
}

TQELQueryColumn* TQELQueryColumns::ColumnByName(std::string_view fieldName) const {
    int i = IndexOf(fieldName);
    return i < 0 ? nullptr : columns_[size_t(i)].get();
}

void TQELQueryDefOrders::AddOrderByColumn(std::string fieldName, int orderType) {
    orders_.push_back({std::move(fieldName), orderType == 1 ? 1 : 0});
}

void TQELQueryDef::Clear() {
    *this = TQELQueryDef();
}

}  // namespace platform
