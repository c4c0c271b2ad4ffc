// The query definition of a fixed query: its columns in order, the row
// order, the grouping and the display options the grid filler applies.
//
//     auto& col = query.CreateColumn("原币", "YSOrgn", qctAmount);
//     col.AddCptns({"应收", "原币"});          // two head lines, top first
//     col.SetGathered(true);                   // summed in total rows
//     query.CreateColumn("月份", "YWMonth", qctInteger).SetGrouped(true);
//     query.QueryOrders().AddOrderByColumn("YWDate", 0);
//     query.SetCollapsed(true);
//
// Column types: 0 boolean, 4 integer, 6 date-time, 7 quantity, 8 amount,
// 10 string, 12 memo.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/tabledesc.h"
#include "platform/screens/controls.h"

namespace platform {

enum TQELColumnType : int {
    qctBoolean = 0,
    qctInteger = 4,
    qctDateTime = 6,
    qctQuantity = 7,
    qctAmount = 8,
    qctString = 10,
    qctMemo = 12,
};

// The column type that shows a record-set field of this data type.
int ColumnTypeOfDataType(TQELDataType type);

class TQELQueryColumn {
public:
    TQELQueryColumn(std::string caption, std::string fieldName, int columnType)
        : Caption(std::move(caption)), FieldName(std::move(fieldName)), ColumnType(columnType) {}

    std::string Caption;
    std::string FieldName;
    int ColumnType;
    bool Visibled = true;
    bool IsInner = false;   // fetched, never shown, printed or exported
    bool Gathered = false;  // summed in subtotal and total rows
    bool Grouped = false;   // rows grouped by it (levels in creation order)
    int ColumnWidth = 80;
    int Decimals = 2;       // of amounts
    std::vector<std::string> Cptns;  // head lines, top first; empty: the caption alone

    TQELQueryColumn& SetVisibled(bool value) { Visibled = value; return *this; }
    TQELQueryColumn& SetIsInner(bool value) { IsInner = value; return *this; }
    TQELQueryColumn& SetGathered(bool value) { Gathered = value; return *this; }
    TQELQueryColumn& SetGrouped(bool value) { Grouped = value; return *this; }
    TQELQueryColumn& SetColumnWidth(int width) { ColumnWidth = width; return *this; }
    // The head lines (the first count + 1 texts when count is given: the
    // callers pass the index of the last one).
    TQELQueryColumn& AddCptns(const std::vector<std::string>& captions, int count = -1);
    // Shown in the grid (visible and not inner).
    bool Shown() const { return Visibled && !IsInner; }
    // The head lines as written: hidden and inner columns show their field name.
    std::vector<std::string> HeadLines() const;
};

class TQELQueryColumns {
public:
    TQELQueryColumn& CreateColumn(std::string caption, std::string fieldName, int columnType);
    int Count() const { return int(columns_.size()); }
    TQELQueryColumn& Items(int index) const;
    // By field name (ASCII case-insensitive); nullptr when absent.
    TQELQueryColumn* ColumnByName(std::string_view fieldName) const;
    int IndexOf(std::string_view fieldName) const;  // -1 when absent
    void Clear() { columns_.clear(); }

private:
    std::vector<std::unique_ptr<TQELQueryColumn>> columns_;
};

struct TQELQueryDefOrder {
    std::string FieldName;
    int OrderType = 0;  // 0 ascending, 1 descending
};

class TQELQueryDefOrders {
public:
    void AddOrderByColumn(std::string fieldName, int orderType = 0);
    const std::vector<TQELQueryDefOrder>& Items() const { return orders_; }
    void Clear() { orders_.clear(); }

private:
    std::vector<TQELQueryDefOrder> orders_;
};

class TQELQueryDef {
public:
    TQELQueryColumns& QueryColumns() { return columns_; }
    const TQELQueryColumns& QueryColumns() const { return columns_; }
    TQELQueryDefOrders& QueryOrders() { return orders_; }
    const TQELQueryDefOrders& QueryOrders() const { return orders_; }
    TQELQueryColumn& CreateColumn(std::string caption, std::string fieldName, int columnType) {
        return columns_.CreateColumn(std::move(caption), std::move(fieldName), columnType);
    }

    void SetTRColor(TColor color) { TRColor = color; }
    void SetSubTRColor(TColor color) { SubTRColor = color; }
    void SetCollapsed(bool value) { Collapsed = value; }
    void SetSameTXTMerged(bool value) { SameTXTMerged = value; }
    void SetShowRowNumber(bool value) { ShowRowNumber = value; }

    TColor TRColor = clDefault;     // the grand-total row
    TColor SubTRColor = clDefault;  // subtotal rows
    bool Collapsed = false;         // groups start closed
    bool SameTXTMerged = false;     // equal neighbouring texts of data rows merged
    bool ShowRowNumber = false;     // grid column 1 numbers the data rows
    bool NotModifyBills = false;    // stored only
    uint32_t Options = 0;           // stored only

    void Clear();

private:
    TQELQueryColumns columns_;
    TQELQueryDefOrders orders_;
};

}  // namespace platform
