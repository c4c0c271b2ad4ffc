// Reference items over a base-data table: a screen's own rows holding the
// row identifier, code and name of a chosen base-data row (a goods
// category, a customer, a store), each bound to a lookup edit through a
// column-set group of the label.
//
//     platform::TK8RefTableLabel goods(platform::tbl_Goods);
//     platform::TK8CacheItem& category = goods.AddOrGetRefItem(1);
//     platform::TK8CtrlColumnSets sets(nullptr, 0, goods.Label());      // billdesign/billdata.h
//     sets.Bind(nullptr, &category);
//     sets.BindColumnSet(WPBEdt, platform::ricCode, 255, 0x300, platform::ricName);
//     ...
//     const int32_t id = category.FieldByColumnID(platform::ricRwID).AsInteger();   // 0: none chosen
//
// The label's columns refer to the base table's columns of the same
// identifiers in one reference group, so that a row chosen for the code
// column fills all three.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/data/cacheitem.h"
#include "platform/data/tabledesc.h"
#include "platform/data/tablelabel.h"

namespace platform {

// Columns of a reference item (the base table's columns they hold).
enum TRefItemColumn : int16_t {
    ricRwID = 1,  // row identifier; 0 or null: none chosen
    ricCode = 6,  // StdCode
    ricName = 8,  // StdName
};

class TK8RefTableLabel {
public:
    // Raises EQELException naming the table when it is not registered.
    explicit TK8RefTableLabel(uint32_t baseTableID);
    ~TK8RefTableLabel();
    TK8RefTableLabel(const TK8RefTableLabel&) = delete;
    TK8RefTableLabel& operator=(const TK8RefTableLabel&) = delete;

    uint32_t BaseTableID() const { return baseTableID_; }
    // The label of the reference items (table identifier and caption of the
    // base table).
    const TQELDBTableLabel& Label() const { return *label_; }

    // The reference item of that number, created empty when absent.
    TK8CacheItem& AddOrGetRefItem(int index);
    // nullptr when absent.
    TK8CacheItem* FindRefItem(int index) const;
    int RefItemCount() const { return int(items_.size()); }

    // The item takes row identifier, code and name of the base table's row
    // with that identifier (looked up in the current UI context's base
    // data); false, the item unchanged, when no row has it.
    bool LocateRefItem(TK8CacheItem& item, int32_t rwID) const;
    // The item takes the values of a row of the base table / holds none.
    static void AssignRefItem(TK8CacheItem& item, TK8CacheItem& baseRow);
    static void ClearRefItem(TK8CacheItem& item);

private:
    uint32_t baseTableID_;
    std::string tableName_;
    TQELTableLabelData table_{};
    TQELColumnLabelData columns_[3]{};
    std::shared_ptr<const TQELDBTableLabel> label_;
    std::map<int, std::unique_ptr<TK8CacheItem>> items_;  // destroyed before the label
};

}  // namespace platform
