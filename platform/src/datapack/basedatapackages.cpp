/*
 * Fills, searches and streams packages of base data rows and the lists of coded items that go with
 * them. List items name their parent by ID, and LinkParents later turns those IDs into pointers
 * within the same list, so it has to run after the items are in place.
 */
#include "platform/datapack/basedatapackages.h"

#include <fmt/format.h>

#include "platform/core/text.h"

namespace platform {

TK8CacheItem* TBaseDataPackage::HeaderRow() const {
    return HeaderRows.IsEmpty() ? nullptr : dynamic_cast<TK8CacheItem*>(HeaderRows.Items(0));
}

void TBaseDataPackage::SetHeaderRow(const TK8CacheItem& row) {
    // The clone is taken before Clear, because the given row may be the header row that HeaderRows
    // already holds.
    auto copy = row.Clone();
    HeaderRows.Clear();
    HeaderRows.Add(std::move(copy));
}

void TBaseDataPackage::DefineRecord(IQELFilter& filter) {
    TQELRecordObj::DefineRecord(filter);
    filter.DefineObject(MainRows);
    filter.DefineObject(SecondRows);
    filter.DefineObject(HeaderRows);
}

void TOrgUnitDataPackage::DefineRecord(IQELFilter& filter) {
    TQELDataPackage::DefineRecord(filter);
    filter.DefineObject(OrgRows);
}

TBaseDataListItem& TBaseDataList::AddItem(int32_t rwID, std::string stdCode, std::string parentCode) {
    TBaseDataListItem& item = Add();
    item.Data.RwID = rwID;
    item.Data.StdCode = std::move(stdCode);
    item.Data.ParentCode = std::move(parentCode);
    return item;
}

TBaseDataListItem* TBaseDataList::FindByRwID(int32_t rwID) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i).Data.RwID == rwID) return &Items(i);
    return nullptr;
}

TBaseDataListItem* TBaseDataList::FindByCode(std::string_view stdCode) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i).Data.StdCode == stdCode) return &Items(i);
    return nullptr;
}

// Parents are looked up only in this list, and can be relinked at will since Parent is reset each
// time. If item 5 has code "01", an item with ParentRwID 5 gets ParentCode "01". When the ID is
// not positive or not found, Parent stays null and ParentCode keeps its old text.
void TBaseDataList::LinkParents() {
    for (int i = 0; i < Count(); ++i) {
        TBaseDataListItem& item = Items(i);
        item.Parent = nullptr;
        if (item.Data.ParentRwID <= 0) continue;
        item.Parent = FindByRwID(item.Data.ParentRwID);
        if (item.Parent) item.Data.ParentCode = item.Parent->Data.StdCode;
    }
}

void TBaseDataList::DefineRecord(IQELFilter& filter) {
    TQELCollectionOf::DefineRecord(filter);
    filter.DefineField(TableID);
}

K8_REGISTER_CLASSES(TBaseDataPackage, TOrgUnitDataPackage, TBaseDataGroupPackage, TBaseDataListItem, TBaseDataList,
                    TBaseDataLists);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TBaseDataPackageData, TBaseDataListItemData);

}  // namespace platform
