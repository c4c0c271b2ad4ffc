// The engine's own package kinds: task and data-collection packages, base
// data, organisation and base-data group packages with the base-data lists,
// and the bill packages.

#include <fmt/format.h>

#include "platform/datapack/datapack.h"

namespace platform {

// ---- datapack_server ------------------------------------------------------------------

void TK8DataPackage::DefineRecord(IQELFilter& filter) {
    TQELRecordObj::DefineRecord(filter);
    filter.DefineObject(OrgList);
}

// ---- masterdata_server ----------------------------------------------------------------

TK8CacheItem* TBaseDataPackage::HeaderRow() const {
    // The header is the first row of the collection. The result is null when there is none or when
    // it is not a TK8CacheItem.
    return HeaderRows.IsEmpty() ? nullptr : dynamic_cast<TK8CacheItem*>(HeaderRows.Items(0));
}

void TBaseDataPackage::SetHeaderRow(const TK8CacheItem& row) {
    // Cloned before the collection is cleared, because row may be the very header row that Clear
    // removes.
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

// Parent and ParentRwID are not set here. The caller fills ParentRwID through the returned
// reference, and LinkParents then finds the parent. Duplicate identifiers or codes are not
// checked, and the Find methods return the first match.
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

// The comparison is exact, so codes differing in letter case are different codes.
TBaseDataListItem* TBaseDataList::FindByCode(std::string_view stdCode) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i).Data.StdCode == stdCode) return &Items(i);
    return nullptr;
}

// Call this once the list is complete, because a parent may stand after its child. An item with
// RwID 12 and ParentRwID 5 gets the item with RwID 5 as Parent and that item's StdCode as
// ParentCode. Parent points into this list, so run it again after items change.
void TBaseDataList::LinkParents() {
    for (int i = 0; i < Count(); ++i) {
        TBaseDataListItem& item = Items(i);
        item.Parent = nullptr;
        // An identifier of 0 or less marks an item without a parent identifier: Parent stays null
        // and ParentCode keeps its text. The same happens when the identifier is not in the list.
        if (item.Data.ParentRwID <= 0) continue;
        item.Parent = FindByRwID(item.Data.ParentRwID);
        if (item.Parent) item.Data.ParentCode = item.Parent->Data.StdCode;
    }
}

void TBaseDataList::DefineRecord(IQELFilter& filter) {
    TQELCollectionOf::DefineRecord(filter);
    filter.DefineField(TableID);
}

// ---- formkit_server -------------------------------------------------------------------

void TBillTableProp::AddRecordBrief(const TGUID& guid, int32_t version) {
    for (TBillRecordBrief& brief : RecordBriefs)
        if (brief.GUID == guid) {
            brief.Version = version;
            return;
        }
    RecordBriefs.push_back(TBillRecordBrief{guid, version});
}

// The pointer leads into RecordBriefs, so do not keep it across AddRecordBrief, which may move the
// elements.
const TBillRecordBrief* TBillTableProp::FindRecordBrief(const TGUID& guid) const {
    for (const TBillRecordBrief& brief : RecordBriefs)
        if (brief.GUID == guid) return &brief;
    return nullptr;
}

void TBillTableProp::DefineRecord(IQELFilter& filter) {
    TQELCollectionItem::DefineRecord(filter);
    filter.DefineObject(Label);
    filter.DefineObject(Rows);
    filter.DefineField(RecordBriefs);
    filter.DefineField(DeletedGUIDs);
}

void TBillDsgnPackage::DefineRecord(IQELFilter& filter) {
    TQELRecordObj::DefineRecord(filter);
    filter.DefineObject(MasterTable);
    filter.DefineObject(DetailTable);
    filter.DefineObject(AssistTable);
    filter.DefineObject(BaseDataLists);
}

K8_REGISTER_CLASSES(TK8DataPackage, TK8DCstDataPackage, TBaseDataPackage, TOrgUnitDataPackage, TBaseDataGroupPackage,
                    TBaseDataListItem, TBaseDataList, TBaseDataLists, TBillTableProp, TBillDsgnPackage,
                    TBillDsgnDataPackage);

}  // namespace platform
