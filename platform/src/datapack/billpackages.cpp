/*
 * Describes the tables of a bill package: label, rows, record versions and deleted GUIDs travel
 * together for each table, and the design package groups master, detail and assist tables with
 * their base data lists.
 */
#include "platform/datapack/billpackages.h"

#include <fmt/format.h>

#include "platform/core/text.h"

namespace platform {

// Keeps one brief per GUID: adding the same GUID with version 3 and then 4 leaves a single entry
// holding 4.
void TBillTableProp::AddRecordBrief(const TGUID& guid, int32_t version) {
    for (TBillRecordBrief& brief : RecordBriefs)
        if (brief.GUID == guid) {
            brief.Version = version;
            return;
        }
    RecordBriefs.push_back(TBillRecordBrief{guid, version});
}

// The result points into RecordBriefs, so don't keep it across an AddRecordBrief call that may
// append.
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

K8_REGISTER_CLASSES(TBillTableProp, TBillDsgnPackage, TBillDsgnDataPackage);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TBillRecordBrief, TBillDsgnPackageData);

}  // namespace platform
