// The bill packages (the form kit server's kinds): a bill design's package
// with its tables' label copies and record briefs, and the bill data
// package.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/guid.h"
#include "platform/datapack/basedatapackages.h"
#include "platform/datapack/labelcopy.h"
#include "platform/datapack/package.h"

namespace platform {

// A committed record of a bill table: its GUID and version.
struct TBillRecordBrief {
    TGUID GUID;
    int32_t Version = 0;
};
K8_RECORD(TBillRecordBrief, GUID, Version);

// One table of a bill package: its label, its rows, the briefs of the
// committed records (by GUID, in the order added) and the GUIDs of deleted
// records.
class TBillTableProp : public TQELCollectionItem {
public:
    K8_CLASS(TBillTableProp, 0x11510003);
    TQELTableLabelCopy Label;
    TQELCollection Rows;
    std::vector<TBillRecordBrief> RecordBriefs;
    std::vector<TGUID> DeletedGUIDs;

    // Adds the brief, or sets the version of the brief of that GUID.
    void AddRecordBrief(const TGUID& guid, int32_t version);
    const TBillRecordBrief* FindRecordBrief(const TGUID& guid) const;
    void DefineRecord(IQELFilter& filter) override;
};

struct TBillDsgnPackageData {
    int32_t PackageKind = 0;
    int32_t BillIdentifier = 0;  // the bill model's number (bill type)
    bool IncludeBlob = false;
    bool GetSelfAndSubData = false;
    int32_t PrepareAction = 0;  // 0 to 3
};
K8_RECORD(TBillDsgnPackageData, PackageKind, BillIdentifier, IncludeBlob, GetSelfAndSubData, PrepareAction);

// The bills of one bill model: master, detail and assist tables.
class TBillDsgnPackage : public TQELRecordObj<TQELDataPackage, TBillDsgnPackageData> {
public:
    K8_CLASS(TBillDsgnPackage, 0x11510001);
    TBillTableProp MasterTable;
    TBillTableProp DetailTable;
    TBillTableProp AssistTable;
    TBaseDataLists BaseDataLists;

    // The bills' row condition on the master table (" and G_ID = '...'");
    // used by the collect stage, not persisted.
    std::string RowFilter;

    // The three tables by identifier (0: none); raises for an unknown table.
    void SetTables(uint32_t masterTableID, uint32_t detailTableID, uint32_t assistTableID);
    // Stage 2 reads the master rows of RowFilter and the detail and assist
    // rows under them (their column 2 holds the master's row identifier);
    // stage 3 replaces those rows in the database by the carried ones.
    void DoStage(TDpkStageContext& context) override;
    void DefineRecord(IQELFilter& filter) override;
};

// A group of bill packages.
class TBillDsgnDataPackage : public TQELDataPackage {
public:
    K8_CLASS(TBillDsgnDataPackage, 0x11510002);
};

}  // namespace platform
