// Bill symbols, bill types and bill metadata.

#include "platform/ledgerops/billsymbol.h"

#include "platform/data/tablelabel.h"

namespace platform {

TBillSymbol& TBillSymbolList::AddSymbol(uint32_t service, int32_t billType, int32_t rowID) {
    TBillSymbol& s = Add();
    s.Data.Service = service;
    s.Data.BillType = billType;
    s.Data.RowID = rowID;
    return s;
}

std::string TBillMetaData::HeadTableName() const {
    if (!BillTableData.HeadTableName.empty()) return BillTableData.HeadTableName;
    const TQELDBTableLabel* label = TableLabelOfID(BillTableData.HeadTableID);
    return label ? label->TableName() : std::string();
}

TBillMetaData* TBillMetadataList::FindBillMetadata(int32_t billType) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i).BillTypeData.BillType == billType && billType != 0) return &Items(i);
    return nullptr;
}

uint8_t TranslateBillStructure(int32_t value) {
    if (value <= 0) return 0;
    return value >= 2 ? 2 : 1;
}

K8_REGISTER_CLASSES(TBillSymbol, TBillSymbolForAudit, TBillSymbolForCAV, TBillSymbolList, TBillType, TBillMetaData);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TBillSymbolData, TOperationRecord, TBillTypeData, TBillTypeDataRec, TBillTableDataRec,
                  TCreatePzRegister, TThingRecord);

// Destroyed here, once, rather than in every unit that destroys one.
TBillMetaData::~TBillMetaData() = default;

}  // namespace platform
