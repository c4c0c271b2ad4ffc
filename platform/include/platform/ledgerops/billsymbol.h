// Bill symbols, bill types and bill metadata, and the console's thing
// record: what the finance consoles and the voucher engine pass around.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/datetime.h"

namespace platform {

using TAuditType = int32_t;
enum TOperationDirection : int32_t { odForward = 0, odBackward = 1 };

// One bill as the consoles and the services name it. A union of what the
// modules fill; values travel verbatim.
struct TBillSymbolData {
    uint32_t Service = 0;
    int32_t BillType = 0;
    int32_t RowID = 0;
    int32_t BillTag = 0;
    std::string BillCode;
    bool IsCreatePz = false;   // voucher flag
    int32_t RedBlue = 0;
    bool HasDetail = false;
    int32_t Direction = 0;
    int32_t RowVersion = 0;
    std::string UserName;
    bool Cancel = false;
    std::string Text;
    int32_t PzID = 0;          // voucher ID
    int32_t RowPosition = 0;
};
K8_RECORD(TBillSymbolData, Service, BillType, RowID, BillTag, BillCode, IsCreatePz, RedBlue, HasDetail, Direction,
          RowVersion, UserName, Cancel, Text, PzID, RowPosition);

class TBillSymbol : public TQELRecordObj<TQELCollectionItem, TBillSymbolData> {
public:
    K8_CLASS(TBillSymbol, 0x12500301);
};

struct TOperationRecord {
    std::string UserName;
    TDateTime LoginDate = 0;
    int32_t Direction = odForward;
};
K8_RECORD(TOperationRecord, UserName, LoginDate, Direction);

class TBillSymbolForAudit : public TBillSymbol {
public:
    K8_CLASS(TBillSymbolForAudit, 0x12500302);
    TOperationRecord Operation;
    TAuditType AuditType = 0;
    void DefineRecord(IQELFilter& f) override {
        TBillSymbol::DefineRecord(f);
        f.DefineRecordData(Operation);
        f.DefineField(AuditType);
    }
};

class TBillSymbolForCAV : public TBillSymbol {
public:
    K8_CLASS(TBillSymbolForCAV, 0x12500303);
    double ThingValue = 0;
    TOperationRecord Operation;
    double Value = 0;
    void DefineRecord(IQELFilter& f) override {
        TBillSymbol::DefineRecord(f);
        f.DefineField(ThingValue);
        f.DefineRecordData(Operation);
        f.DefineField(Value);
    }
};

// Owns its symbols; streams and copies them with itself (AssignSelfAndSub).
class TBillSymbolList : public TQELCollectionOf<TBillSymbol> {
public:
    K8_CLASS(TBillSymbolList, 0x12500304);
    // A new symbol of the bill, at the end.
    TBillSymbol& AddSymbol(uint32_t service, int32_t billType, int32_t rowID);
};

// ---- bill types and metadata

struct TBillTypeData {
    int32_t Number = 0;
    std::string Name;
    int32_t UserFlag = 0;
    uint32_t ModelClassID = 0;
};
K8_RECORD(TBillTypeData, Number, Name, UserFlag, ModelClassID);

class TBillType : public TQELRecordObj<TQELCollectionItem, TBillTypeData> {
public:
    K8_CLASS(TBillType, 0x12500305);
};
using TBillTypeList = TQELCollectionOf<TBillType>;

struct TBillTypeDataRec {
    int32_t BillType = 0;
    std::string BillName;
};
K8_RECORD(TBillTypeDataRec, BillType, BillName);

// Bill structure: 0 head only, 1 head and detail, 2 head and two details.
struct TBillTableDataRec {
    uint8_t Structure = 0;
    uint32_t HeadTableID = 0;
    uint32_t DetailTableID = 0;
    uint32_t SecondTableID = 0;
    // Optional; taken from the labels when empty.
    std::string HeadTableName, DetailTableName, SecondTableName;
    std::string HeadCaption, DetailCaption, SecondCaption;
    std::string MasterKeyColumns;
};
K8_RECORD(TBillTableDataRec, Structure, HeadTableID, DetailTableID, SecondTableID, HeadTableName, DetailTableName,
          SecondTableName, HeadCaption, DetailCaption, SecondCaption, MasterKeyColumns);

class TBillMetaData : public TQELCollectionItem {
public:
    K8_CLASS(TBillMetaData, 0x12500306);
    ~TBillMetaData() override;
    TBillTypeDataRec BillTypeData;
    TBillTableDataRec BillTableData;
    void DefineRecord(IQELFilter& f) override {
        TQELCollectionItem::DefineRecord(f);
        f.DefineRecordData(BillTypeData);
        f.DefineRecordData(BillTableData);
    }
    // The head table's name: the record's, else the label's.
    std::string HeadTableName() const;
};

class TBillMetadataList : public TQELCollectionOf<TBillMetaData> {
public:
    // The first item of the bill type; nullptr when none.
    TBillMetaData* FindBillMetadata(int32_t billType) const;
};

// The bill structure of a bill property's structure value: 0 head only,
// 1 one detail table, 2 two (values above 2 count as 2, negatives as 0).
uint8_t TranslateBillStructure(int32_t value);

// ---- the register of a voucher provider and the console's thing

// What a module tells the voucher engine (class identifiers; 0 and -1 mean
// none). HelpContext is the last word.
struct TCreatePzRegister {
    uint32_t Service = 0;
    int32_t ProviderClass = 0;
    int32_t BillQueryConditionClass = 0;
    int32_t ConditionFrameID = 0;
    int32_t ViewDataClass = 0;
    int32_t MiddlePzConditionClass = 0;
    int32_t MiddlePzFrameID = 0;
    int32_t Word8 = 0, Word9 = 0, Word10 = 0;
    int32_t HelpContext = 0;
};
K8_RECORD(TCreatePzRegister, Service, ProviderClass, BillQueryConditionClass, ConditionFrameID, ViewDataClass,
          MiddlePzConditionClass, MiddlePzFrameID, Word8, Word9, Word10, HelpContext);

// Whether a class word names a class (0 and -1 do not).
inline bool NamesClass(int32_t word) { return word != 0 && word != -1; }

// One entry of a console's thing list, in the record's twelve words:
//   0 service, 1 caption, 2 object ID, 3 template ID, 4 bill type,
//   5 manager ID (the thing kind: 0x801 voucher group, 0x804, 0x805
//   templates, ...), 6 model class ID, 7-9 reserved, 10 level (second-level
//   flag), 11 runnable.
// A constant written as its words ("0, caption, 0, 0, 0, 2053, then six
// zeros") initialises the record in that order. Level nests the entries (0
// top); only runnable things start a manager; a template ID of 0 or less
// means none. Voucher things also carry their provider's register.
struct TThingRecord {
    uint32_t Service = 0;
    std::string Caption;
    int32_t ObjectID = 0;
    int32_t TemplateID = 0;
    int32_t BillType = 0;
    int32_t ManagerID = 0;
    uint32_t ModelClassID = 0;
    int32_t Word7 = 0, Word8 = 0, Word9 = 0;
    int32_t Level = 0;
    int32_t Runnable = 0;
    TCreatePzRegister Register;
};
K8_RECORD(TThingRecord, Service, Caption, ObjectID, TemplateID, BillType, ManagerID, ModelClassID, Word7, Word8,
          Word9, Level, Runnable, Register);

}  // namespace platform
