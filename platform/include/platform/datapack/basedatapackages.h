// The base-data packages (the master-data server's kinds): a base-data
// table's package with its header row, the organisation package, the group
// package, and the base-data lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/datapack/package.h"

namespace platform {

// The table of a base-data package's single header row (66074).
inline constexpr uint32_t tbl_BaseDataHead = 0x1021A;

struct TBaseDataPackageData {
    int32_t MainTableID = 0;
    int32_t SecondTableID = 0;  // 0: none
};
K8_RECORD(TBaseDataPackageData, MainTableID, SecondTableID);

// Rows of a base-data table (and of its detail table), with one header row.
class TBaseDataPackage : public TQELRecordObj<TQELDataPackage, TBaseDataPackageData> {
public:
    K8_CLASS(TBaseDataPackage, 0x11710001);
    TQELCollection MainRows;
    TQELCollection SecondRows;
    TQELCollection HeaderRows;  // at most one row

    // The header row; nullptr when none.
    TK8CacheItem* HeaderRow() const;
    // The header row becomes a copy of row (values and sub-rows).
    void SetHeaderRow(const TK8CacheItem& row);
    void DefineRecord(IQELFilter& filter) override;
};

// Organisation unit rows, as a tree (sub-units held under their unit).
class TOrgUnitDataPackage : public TQELDataPackage {
public:
    K8_CLASS(TOrgUnitDataPackage, 0x11710002);
    TQELCollection OrgRows;
    void DefineRecord(IQELFilter& filter) override;
};

class TBaseDataGroupPackage : public TQELDataPackage {
public:
    K8_CLASS(TBaseDataGroupPackage, 0x11710003);
};

struct TBaseDataListItemData {
    int32_t RwID = 0;
    std::string StdCode;
    std::string ParentCode;  // standard code of the parent entry; "" at the top
    int32_t ParentRwID = 0;  // row ID of the parent entry; 0 when unknown
};
K8_RECORD(TBaseDataListItemData, RwID, StdCode, ParentCode, ParentRwID);

// One base-data entry of a list.
class TBaseDataListItem : public TQELRecordObj<TQELCollectionItem, TBaseDataListItemData> {
public:
    K8_CLASS(TBaseDataListItem, 0x11710004);
    // The parent entry in the same list (set by LinkParents; not persisted).
    TBaseDataListItem* Parent = nullptr;
};

// The base-data entries of one table that bill rows refer to.
class TBaseDataList : public TQELCollectionOf<TBaseDataListItem> {
public:
    K8_CLASS(TBaseDataList, 0x11710005);
    int32_t TableID = 0;

    TBaseDataListItem& AddItem(int32_t rwID, std::string stdCode, std::string parentCode = {});
    TBaseDataListItem* FindByRwID(int32_t rwID) const;
    TBaseDataListItem* FindByCode(std::string_view stdCode) const;
    // Links every entry with a parent row ID above 0 to the entry of that row
    // ID, which also gives it its parent code; entries without one keep theirs.
    void LinkParents();
    void DefineRecord(IQELFilter& filter) override;
};

class TBaseDataLists : public TQELCollectionOf<TBaseDataList> {
public:
    K8_CLASS(TBaseDataLists, 0x11710006);
};

}  // namespace platform
