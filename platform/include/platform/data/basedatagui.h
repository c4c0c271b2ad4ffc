// The display side of a base-data list: the fields shown (TBaseDataGUIFields,
// persisted as the list's column settings with SaveBaseDataCols /
// LoadBaseDataCols), the sort orders (TQELQueryOrders, persisted by their
// owner as a blob) and the row comparer that sorts by them.
//
//     TBaseDataGUIFields fields;                       // one field per column shown
//     auto& f = fields.Add();
//     f.Data.ColumnID = 6; f.Data.Caption = "代码"; f.Data.Width = 100;
//     LoadBaseDataCols(item, fields);                  // the saved widths, visibility and order
//     TQELQueryOrders orders;                          // column 8 descending, then column 6
//     orders.Add().Data = {8, qodDescending};
//     orders.Add().Data = {6, qodAscending};
//     SortCacheItems(rows, orders);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/record.h"

namespace platform {

class TK8CacheItem;
struct TQELAppOptInfoItem;

struct TBaseDataGUIFieldData {
    int16_t ColumnID = 0;
    std::string Caption;
    std::string Expression;  // the column in the list's query ("tsa1.StdCode")
    int32_t Width = 0;
    int32_t DataType = 0;
    bool Visible = true;
    bool IsKey = false;      // the code and name columns
};
K8_RECORD(TBaseDataGUIFieldData, ColumnID, Caption, Expression, Width, DataType, Visible, IsKey);

class TBaseDataGUIField : public TQELRecordObj<TQELCollectionItem, TBaseDataGUIFieldData> {
public:
    K8_CLASS(TBaseDataGUIField, 0x11730010);
};

class TBaseDataGUIFields : public TQELCollectionOf<TBaseDataGUIField> {
public:
    K8_CLASS(TBaseDataGUIFields, 0x11730011);
    // nullptr when no field shows the column.
    TBaseDataGUIField* FindByColumnID(int16_t columnID) const;
};

// Sort directions.
enum : int32_t { qodAscending = 0, qodDescending = 1 };

struct TQELQueryOrderData {
    int16_t ColumnID = 0;
    int32_t Direction = qodAscending;
};
K8_RECORD(TQELQueryOrderData, ColumnID, Direction);

class TQELQueryOrder : public TQELRecordObj<TQELCollectionItem, TQELQueryOrderData> {
public:
    K8_CLASS(TQELQueryOrder, 0x11730012);
};

class TQELQueryOrders : public TQELCollectionOf<TQELQueryOrder> {
public:
    K8_CLASS(TQELQueryOrders, 0x11730013);
};

// Compares two rows by one column: nulls first, numbers as numbers, dates as
// dates, texts by their bytes; descending turns the answer round. A row
// without the column raises EQELException naming it.
class TQELCacheItemComparer {
public:
    TQELCacheItemComparer(int16_t columnID, bool descending) : column_(columnID), descending_(descending) {}
    int Compare(TK8CacheItem& a, TK8CacheItem& b) const;  // <0, 0, >0

private:
    int16_t column_;
    bool descending_;
};

// Sorts rows by the orders (the first line that tells two rows apart
// decides; rows that agree on every line keep their order).
void SortCacheItems(std::vector<TK8CacheItem*>& rows, const TQELQueryOrders& orders);

// The column settings of a list in an option item: saved as the fields'
// blob; loaded, every saved field that is still in the list takes its saved
// caption, width and visibility and the saved order; fields the saved
// settings do not know follow in their own order. An item without settings
// leaves the fields as they are.
void SaveBaseDataCols(TQELAppOptInfoItem& item, const TBaseDataGUIFields& fields);
void LoadBaseDataCols(const TQELAppOptInfoItem& item, TBaseDataGUIFields& fields);

}  // namespace platform
