// What a report/receive transfer is made of: the kinds of data, the tables
// of each kind, the message that opens the transfer screen, the per-table
// read result and the progress message that reports the outcome.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/platcore.h"
#include "platform/screens/msgframe.h"

namespace assets_jobs {

enum TTransportType : uint8_t { tptExport = 0, tptImport = 1 };
// Captions of TTransportType, in its order.
extern const char* const CTransportType[2];

enum TTransDataType : uint8_t {
    tdtNone = 0,
    tdtUserDefine = 1,
    tdtOrg = 2,
    tdtBaseData = 3,
    tdtReportPara = 4,
    tdtReportData = 5,
    tdtBusiPara = 6,
    tdtBusiData = 7,
    tdtInfRptData = 8,
    tdtInfBusiData = 9,
};
// Captions of TTransDataType, in its order.
extern const char* const CTransDataType[10];

// A set of data types in 16 bits (bit n for value n).
struct TTransDataTypeSet {
    uint16_t Bits = 0;

    TTransDataTypeSet() = default;
    TTransDataTypeSet(std::initializer_list<TTransDataType> types) {
        for (TTransDataType t : types) Include(t);
    }
    void Include(TTransDataType t) { Bits = uint16_t(Bits | (1u << (t & 15))); }
    void Exclude(TTransDataType t) { Bits = uint16_t(Bits & ~(1u << (t & 15))); }
    bool Has(TTransDataType t) const { return (Bits >> (t & 15)) & 1u; }
    bool IsEmpty() const { return Bits == 0; }
    friend bool operator==(TTransDataTypeSet, TTransDataTypeSet) = default;
};
static_assert(sizeof(TTransDataTypeSet) == 2);

// One table to transfer (12 bytes).
struct TTranDataRec {
    int32_t TableID = 0;
    TTransDataType DataType = tdtNone;
    bool TDFlag1 = false;  // the table's first flag
    bool TDFlag2 = false;  // the table's second flag
    std::string Caption;
};
K8_RECORD(TTranDataRec, TableID, DataType, TDFlag1, TDFlag2, Caption);
using TTranDataArray = std::vector<TTranDataRec>;

// Elements 0 to High of Table, copied into a new array handed to Arr.
// Raises EQELException when High is past the end of Table.
void BuildTDArray(std::span<const TTranDataRec> Table, int High, TTranDataArray& Arr);

class TK8TransportDataItem : public platform::TQELRecordObj<platform::TQELCollectionItem, TTranDataRec> {
public:
    K8_CLASS(TK8TransportDataItem, 0);
};

// The remote server of a transfer (8 bytes; not filled by the client).
struct TFilterDataRec {
    std::string RemoteHost;
    int32_t RemotePort = 0;
};
K8_RECORD(TFilterDataRec, RemoteHost, RemotePort);

// The tables of one direction of a transfer. The controller transfers the
// items whose data type is in ChosenTypes.
class TK8TransportDataCollection : public platform::TQELCollection {
public:
    K8_CLASS(TK8TransportDataCollection, 0);
    K8_ITEM_CLASS(TK8TransportDataItem);

    TK8TransportDataCollection() = default;
    // One item per element of Arr, in order.
    explicit TK8TransportDataCollection(const TTranDataArray& Arr);

    TTransDataTypeSet ChosenTypes;
    TTransDataTypeSet DefaultTypes;
    TFilterDataRec FilterData;

    TK8TransportDataItem& GetTDataItem(int Index) const { return ItemAs<TK8TransportDataItem>(Index); }
    // The data types of the items; {tdtNone} when there is none.
    TTransDataTypeSet GetTDTSet() const;
    // ChosenTypes and DefaultTypes (2 bytes each), then FilterData.
    void DefineRecord(platform::IQELFilter& filter) override;
};

// The message of the report/receive screen: the tables to report and to
// receive, both owned.
class TK8TransportDataFilter : public platform::TQELParameterObj {
public:
    K8_CLASS(TK8TransportDataFilter, 0);
    TK8TransportDataFilter() = default;
    TK8TransportDataFilter(const TTranDataArray& ReportTypes, const TTranDataArray& ReceiveTypes);

    TK8TransportDataCollection ReportItems;
    TK8TransportDataCollection ReceiveItems;
    TFilterDataRec FilterData;

    void DefineRecord(platform::IQELFilter& filter) override;
};

struct TAllTableData {
    int32_t TableID = 0;
    TTransDataType DataType = tdtNone;
    bool TDFlag1 = false;
    bool TDFlag2 = false;
    std::string DataText;  // the data when it came as text
};
K8_RECORD(TAllTableData, TableID, DataType, TDFlag1, TDFlag2, DataText);

// What was read for one table during a transfer: rows (the items) or a text.
class TK8AllTableCollection : public platform::TQELRecordObj<platform::TQELCollection, TAllTableData> {
public:
    K8_CLASS(TK8AllTableCollection, 0);
};

// The outcome of a report/receive run (Summary, Details), shown by the
// platform's message frame.
class TK8ProgressMsgFilter : public platform::TQELProgressMsg {
public:
    K8_CLASS(TK8ProgressMsgFilter, 0);
};

}  // namespace assets_jobs
