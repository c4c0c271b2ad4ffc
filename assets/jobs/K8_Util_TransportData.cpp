/*
 * Builds table lists for a transfer, turns them into collections of items, and defines which
 * members of those collections and of the enclosing message are passed to a filter.
 */
#include "K8_Util_TransportData.h"

#include "platform/core/format.h"

namespace assets_jobs {

const char* const CTransportType[2] = {"上报", "接收"};

// Indexed by the enum value, so tdtBusiData (7) gives 业务数据; a new enum value needs an entry here
// and a larger bound in both declarations.
const char* const CTransDataType[10] = {"无数据",   "自定义数据", "组织机构", "基础数据",     "报表参数",
                                        "报表数据", "业务参数",   "业务数据", "下级报表数据", "下级业务数据"};

void BuildTDArray(std::span<const TTranDataRec> Table, int High, TTranDataArray& Arr) {
    // High is an inclusive index: with 3 entries, 3 is refused and reported as item 4. The cast to
    // int keeps the comparison signed, so a negative High passes and yields an empty array.
    if (High >= int(Table.size()))
        platform::RaiseMsgToUI(platform::Format("传输表定义只有%d项，取不到第%d项。", {int(Table.size()), High + 1}));
    TTranDataArray copy;
    if (High >= 0) copy.reserve(size_t(High) + 1);
    for (int i = 0; i <= High; ++i) copy.push_back(Table[size_t(i)]);
    // Arr is replaced only after the copy is complete, so Table may be a view of Arr itself.
    Arr = std::move(copy);
}

TK8TransportDataCollection::TK8TransportDataCollection(const TTranDataArray& Arr) {
    for (const TTranDataRec& rec : Arr) Add<TK8TransportDataItem>().Data = rec;
}

TTransDataTypeSet TK8TransportDataCollection::GetTDTSet() const {
    TTransDataTypeSet set;
    for (int i = 0; i < Count(); ++i) set.Include(GetTDataItem(i).Data.DataType);
    // The result is therefore never empty; items of tdtOrg and tdtBaseData give bits 4 + 8 = 12,
    // no items give 1.
    if (set.IsEmpty()) set.Include(tdtNone);
    return set;
}

void TK8TransportDataCollection::DefineRecord(platform::IQELFilter& filter) {
    TQELCollection::DefineRecord(filter);
    // The sets go in as raw bytes without names, so the order and sizes of these calls matter.
    filter.DefineData(&ChosenTypes, sizeof(ChosenTypes));
    filter.DefineData(&DefaultTypes, sizeof(DefaultTypes));
    filter.DefineRecordData(FilterData);
}

TK8TransportDataFilter::TK8TransportDataFilter(const TTranDataArray& ReportTypes, const TTranDataArray& ReceiveTypes)
    : ReportItems(ReportTypes), ReceiveItems(ReceiveTypes) {}

void TK8TransportDataFilter::DefineRecord(platform::IQELFilter& filter) {
    TQELParameterObj::DefineRecord(filter);
    filter.DefineObject(ReportItems);
    filter.DefineObject(ReceiveItems);
    filter.DefineRecordData(FilterData);
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TTranDataRec, TFilterDataRec, TAllTableData);

}  // namespace assets_jobs
