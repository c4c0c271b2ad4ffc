// stock_jobs: the call records of the inventory service (0x12110000) that
// the inventory client sends with SimpleCall, as far as the client fills and
// reads them.
//
//     platform::stock_jobs::TK8SCRcrd_WPPrices rec;
//     rec.Prices = {{0, 10, 0}, {0, 11, 0}};                       // goods 10 and 11
//     platform::SimpleCall(rec, 0, platform::stock_jobs::StockServiceID);
//     if (rec.Prices[0].Found) use(rec.Prices[0].Price);
#pragma once

#include <cstdint>
#include <vector>

#include <string>

#include "platform/core/datetime.h"
#include "platform/core/record.h"
#include "platform/jobs/trade_common_jobs.h"

namespace platform {
class TK8UIContext;
}

namespace platform::stock_jobs {

// The inventory service of the application server.
inline constexpr uint32_t StockServiceID = 0x12110000;

// The price of one goods item.
struct TK8JXCWPPrice {
    double Price = 0;
    int32_t WPID = 0;
    uint8_t Found = 0;  // not 0: the service knows a price
};
K8_RECORD(TK8JXCWPPrice, Price, WPID, Found);
using TK8JXCWPPriceDArray = std::vector<TK8JXCWPPrice>;

// ---- the stock-in and stock-out tables of the service (registered with its
// catalogue): heads with the bill status (0 until audited, 16 after) and the
// voucher (0: none), lines by MstrID.
inline constexpr uint32_t tbl_JXC_RKDH = 0x11004;
inline constexpr uint32_t tbl_JXC_CKDH = 0x11005;
inline constexpr uint32_t tbl_JXC_RKDB = 0x11006;
inline constexpr uint32_t tbl_JXC_CKDB = 0x11007;
// Head columns. Each reference column is followed by its code column and its
// name column.
enum : int16_t {
    rkdhInspector = 32, rkdhSupplier = 35, rkdhKeeper = 38, rkdhStore = 41, rkdhDept = 44, rkdhMan = 47,
    rkdhStatus = 55, rkdhVoucher = 58, rkdhRemark = 60,
    ckdhKeeper = 32, ckdhStore = 35, ckdhMan = 38, ckdhDept = 41, ckdhSupplier = 50, ckdhVoucher = 55,
    ckdhStatus = 59, ckdhRemark = 60,
    ckdhSLD = 62,  // the requisition the bill was copied from (jxc_sldh), its number and date
    ckdhSLDCode = 63, ckdhSLDDate = 64, ckdhMNum = 65,
};
// Line columns. Goods, unit and storage location are references (ID, code,
// name); the goods' model follows the goods' name.
enum : int16_t {
    rkdbWP = 33, rkdbWPModel = 36, rkdbPH = 37, rkdbSCRQ = 38, rkdbSXRQ = 39, rkdbStore = 40,
    rkdbBZQty = 43, rkdbBZL = 44, rkdbLSQty = 45, rkdbUnit = 46, rkdbQty = 49, rkdbPrice = 50, rkdbMoney = 51,
    rkdbSource = 52,   // the stock-out line a return takes back
    rkdbPCID = 54,     // the batch the line belongs to
    rkdbCBPrice = 56, rkdbCBMoney = 57,  // cost price and money, written by the audit
    rkdbRemark = 60,
    ckdbWP = 33, ckdbWPModel = 36, ckdbPH = 37, ckdbSCRQ = 38, ckdbSXRQ = 39, ckdbStore = 40,
    ckdbBZQty = 45, ckdbBZL = 46, ckdbLSQty = 47, ckdbUnit = 48, ckdbQty = 51, ckdbPrice = 52, ckdbMoney = 53,
    ckdbSLDB = 54,     // the requisition line served
    ckdbRKDB = 55,     // the stock-in line a return to the supplier sends back
    ckdbSQQty = 56,    // the quantity asked by the requisition
    ckdbCBPrice = 57, ckdbCBMoney = 58,
    ckdbRemark = 60,
    ckdbPCID = 61,     // the batch row ID
    ckdbTHPrice = 63, ckdbTHMoney = 64,  // return price and money (returns to the supplier)
};

// ---- department requisitions (jxc_sldh and its lines): head columns
// (store, person, department and keeper are references with code and name)
// and line columns.
inline constexpr uint32_t tbl_JXC_SLDH = 0x11010;
inline constexpr uint32_t tbl_JXC_SLDB = 0x11011;
enum : int16_t {
    sldhStore = 0x20, sldhMan = 0x23, sldhDept = 0x26, sldhMNum = 0x29, sldhKeeper = 0x2a, sldhStatus = 0x39,
    sldhApprvLevel = 0x3a, sldhRemark = 0x3c,
    sldbWP = 0x21, sldbWPModel = 0x24, sldbPH = 0x25, sldbQty = 0x26, sldbApprvQty = 0x27, sldbUnit = 0x28,
    sldbCKQty = 0x2b, sldbRemark = 0x3c,
};
// Requisition status values.
enum : int32_t { sldsNew = 0, sldsAudited = 16, sldsExecuted = 32, sldsClosed = 48 };

// The condition of a batch selection of requisitions.
struct TK8JXCSLDProcessFilterCondi {
    TDateTime BillDateFrom = 0;
    TDateTime BillDateTo = 0;
    int32_t ModelID = 0;   // 0x1150 once the filter screen is confirmed
    int32_t StoreID = 0;   // 0: any
    int32_t BMID = 0;      // department; 0: any
    int32_t ZYID = 0;      // requesting person; 0: any
    std::string BillCodeFrom;
    std::string BillCodeTo;
};
K8_RECORD(TK8JXCSLDProcessFilterCondi, BillDateFrom, BillDateTo, ModelID, StoreID, BMID, ZYID, BillCodeFrom,
          BillCodeTo);

// The processable requisitions: the client gives the year, the status
// wanted, the approval level already passed (approval), the generation
// kind (stock-out bills) and the condition; the service answers a record
// set, the indexes of its bill-ID and bill-tag fields and the captions.
struct TK8JXCBMSLDBillProcessInfo {
    int32_t ZTYear = 0;
    int32_t Reserved = 0;
    int32_t BillIDIndex = 0;
    int32_t BillState = 0;
    int32_t BillTagIndex = 0;
    int32_t ApprvLevel = 0;
    TK8JXCSLDProcessFilterCondi Condi;
    std::vector<std::string> Captions;
    uint8_t CrtKind = 0;
};
K8_RECORD(TK8JXCBMSLDBillProcessInfo, ZTYear, Reserved, BillIDIndex, BillState, BillTagIndex, ApprvLevel, Condi,
          Captions, CrtKind);

// The processing of requisitions (Operation: 0 audit, 1 execute, 2 close,
// 3 open, 5 approve at Level, 7 generate stock-out bills): the service
// answers the bills it did not process and why.
struct TK8JXCBMSLDPostInfo {
    trade_common_jobs::TBillIDPairDArray Bills;
    std::string UserName;
    std::string Msg;
    uint8_t Operation = 0;
    uint8_t Level = 0;
};
K8_RECORD(TK8JXCBMSLDPostInfo, Bills, UserName, Msg, Operation, Level);

// The requisition lines a requisition stock-out line may draw from: the
// client gives department, goods, store, the line's current requisition
// line, the requisition kind, the lines the other lines use, the batch
// number and the requisition number typed; the service answers one record
// set (RwID, BillID, StdCode, MNum, Qty available, Unit, PH, Remark).
struct TK8JXCSLDataSelectCondi {
    int32_t BMID = 0;
    int32_t WPID = 0;
    int32_t StoreID = 0;
    int32_t LineID = 0;
    int32_t ModelID = 0;
    std::vector<int32_t> ExcludedIDs;
    std::string PH;
    std::string BillCode;
    uint8_t Flag = 0;
};
K8_RECORD(TK8JXCSLDataSelectCondi, BMID, WPID, StoreID, LineID, ModelID, ExcludedIDs, PH, BillCode, Flag);

// Requisitions to copy: with SLDID 0 the requisitions of the number typed
// (record set 0 the first one's lines, record set 1 the requisitions),
// else the lines of that requisition (record set 0); Data is the stored
// object text of the requisition head with its lines.
struct TK8SCRcrd_SLDRefQuery {
    std::string BillCode;
    std::string Data;
    int32_t SLDID = 0;
};
K8_RECORD(TK8SCRcrd_SLDRefQuery, BillCode, Data, SLDID);

// ---- store transfers (jxc_kjdbdh and its lines): the out store and in
// store with their keepers, the status (0 new, 16 audited, 32 completed)
// and what audit and generation write (date, auditor, the two stock bills).
inline constexpr uint32_t tbl_JXC_KJDBDH = 0x1100b;
inline constexpr uint32_t tbl_JXC_KJDBDB = 0x1100c;
enum : int16_t {
    kjdbdhOutStore = 0x21, kjdbdhInStore = 0x24, kjdbdhInKeeper = 0x2b, kjdbdhOutKeeper = 0x2e,
    kjdbdhStatus = 0x31, kjdbdhAuditDate = 0x32, kjdbdhAuditor = 0x33, kjdbdhRKD = 0x34, kjdbdhCKD = 0x35,
    kjdbdhAuditorName = 0x36, kjdbdhRemark = 0x3c,
    kjdbdbWP = 0x21, kjdbdbWPModel = 0x24, kjdbdbPH = 0x25, kjdbdbSCRQ = 0x26, kjdbdbSXRQ = 0x27,
    kjdbdbInStore = 0x29, kjdbdbOutStore = 0x2c, kjdbdbBZQty = 0x2e, kjdbdbBZL = 0x2f, kjdbdbUnit = 0x30,
    kjdbdbLSQty = 0x33, kjdbdbQty = 0x34, kjdbdbMoney = 0x35, kjdbdbPrice = 0x36, kjdbdbCBPrice = 0x37,
    kjdbdbCBMoney = 0x38, kjdbdbPCID = 0x39, kjdbdbRemark = 0x3c,
};
// Store transfer status values.
enum : int32_t { kjdbdsNew = 0, kjdbdsAudited = 16, kjdbdsCompleted = 32 };

// The condition of a batch selection of store transfers.
struct TK8JXCKJDBDProcessFilterCondi {
    TDateTime BillDateFrom = 0;
    TDateTime BillDateTo = 0;
    int32_t OutStoreID = 0;  // 0: any
    int32_t InStoreID = 0;
    int32_t OutKGYID = 0;    // out-store keeper
    int32_t InKGYID = 0;     // in-store keeper
    std::string BillCodeFrom;
    std::string BillCodeTo;
};
K8_RECORD(TK8JXCKJDBDProcessFilterCondi, BillDateFrom, BillDateTo, OutStoreID, InStoreID, OutKGYID, InKGYID,
          BillCodeFrom, BillCodeTo);

// The processable store transfers: the client gives the year, the status
// wanted and the condition; the service answers a record set, the indexes
// of its bill-ID and bill-tag fields and the captions.
struct TK8JXCKJDBDBillProcessInfo {
    int32_t ZTYear = 0;
    int32_t Reserved = 0;
    int32_t BillIDIndex = 0;
    int32_t BillState = 0;
    int32_t BillTagIndex = 0;
    TK8JXCKJDBDProcessFilterCondi Condi;
    std::vector<std::string> Captions;
};
K8_RECORD(TK8JXCKJDBDBillProcessInfo, ZTYear, Reserved, BillIDIndex, BillState, BillTagIndex, Condi, Captions);

// The processing of store transfers (Operation: 0 audit, 1 audit and
// generate the stock bills, 2 generate): the service answers the bills it
// did not process and why.
struct TK8JXCKJDBDPostInfo {
    trade_common_jobs::TBillIDPairDArray Bills;
    std::string UserName;
    std::string Msg;
    uint8_t Operation = 0;
    uint8_t Reserved = 0;
};
K8_RECORD(TK8JXCKJDBDPostInfo, Bills, UserName, Msg, Operation, Reserved);

// ---- semi-finished product ratios (jxc_pbdh and its lines): the
// semi-finished store and product on the head; the raw materials with their
// yield rate and ratio amount on the lines.
inline constexpr uint32_t tbl_JXC_PBDH = 0x11012;
inline constexpr uint32_t tbl_JXC_PBDB = 0x11013;
enum : int16_t {
    pbdhStore = 0x20, pbdhProduct = 0x40, pbdhRemark = 0x3c,
    pbdbWP = 0x21, pbdbWPModel = 0x24, pbdbCCL = 0x26, pbdbPBE = 0x27, pbdbUnit = 0x28, pbdbRemark = 0x3c,
};

// ---- semi-finished processing (jxc_bcpjgdh and its lines) and its reversal
// (jxc_bcpfjgdh): the semi-finished store with the keepers of its two
// store slots and the status (0 new, 16 audited, 32 completed) on the head;
// goods, batch, the storage locations of both slots, quantities, price,
// money and the batch on the lines; a reverse line also names the
// processing line it undoes.
inline constexpr uint32_t tbl_JXC_BCPJGDH = 0x11014;
inline constexpr uint32_t tbl_JXC_BCPJGDB = 0x11015;
inline constexpr uint32_t tbl_JXC_BCPFJGDH = 0x11016;
inline constexpr uint32_t tbl_JXC_BCPFJGDB = 0x11017;
enum : int16_t {
    jgdhStore = 0x24, jgdhKeeper2 = 0x2b, jgdhKeeper = 0x2e, jgdhStatus = 0x31, jgdhAuditDate = 0x32,
    jgdhAuditor = 0x33, jgdhRKD = 0x34, jgdhCKD = 0x35, jgdhAuditorName = 0x36, jgdhRemark = 0x3c,
    jgdbWP = 0x21, jgdbWPModel = 0x24, jgdbPH = 0x25, jgdbSCRQ = 0x26, jgdbSXRQ = 0x27, jgdbStore2 = 0x29,
    jgdbStore = 0x2c, jgdbBZQty = 0x2e, jgdbBZL = 0x2f, jgdbUnit = 0x30, jgdbLSQty = 0x33, jgdbQty = 0x34,
    jgdbMoney = 0x35, jgdbPrice = 0x36, jgdbRKDB = 0x37, jgdbCKDB = 0x38, jgdbPCID = 0x39, jgdbSrcLine = 0x3a,
    jgdbSynRKDB = 0x3b, jgdbRemark = 0x3c,
};

// The condition of a batch selection of processing (or reverse processing)
// bills: dates, four identifiers from the filter row (semi-finished store,
// processing store, their keepers) and bill numbers.
struct TK8JXCBCPJGDProcessFilterCondi {
    TDateTime BillDateFrom = 0;
    TDateTime BillDateTo = 0;
    int32_t OutStoreID = 0;
    int32_t InStoreID = 0;
    int32_t OutKGYID = 0;
    int32_t InKGYID = 0;
    std::string BillCodeFrom;
    std::string BillCodeTo;
};
K8_RECORD(TK8JXCBCPJGDProcessFilterCondi, BillDateFrom, BillDateTo, OutStoreID, InStoreID, OutKGYID, InKGYID,
          BillCodeFrom, BillCodeTo);
struct TK8JXCBCPJGDBillProcessInfo {
    int32_t ZTYear = 0;
    int32_t Reserved = 0;
    int32_t BillIDIndex = 0;
    int32_t BillState = 0;
    int32_t BillTagIndex = 0;
    TK8JXCBCPJGDProcessFilterCondi Condi;
    std::vector<std::string> Captions;
};
K8_RECORD(TK8JXCBCPJGDBillProcessInfo, ZTYear, Reserved, BillIDIndex, BillState, BillTagIndex, Condi, Captions);
// Operation: 0 audit, 1 audit and generate, 2 generate.
struct TK8JXCBCPJGDPostInfo {
    trade_common_jobs::TBillIDPairDArray Bills;
    std::string UserName;
    std::string Msg;
    uint8_t Operation = 0;
    uint8_t Reserved = 0;
};
K8_RECORD(TK8JXCBCPJGDPostInfo, Bills, UserName, Msg, Operation, Reserved);
// The reverse processing bill's own records, of the same layout.
struct TK8JXCBCPFJGDProcessFilterCondi : TK8JXCBCPJGDProcessFilterCondi {};
K8_RECORD(TK8JXCBCPFJGDProcessFilterCondi, BillDateFrom, BillDateTo, OutStoreID, InStoreID, OutKGYID, InKGYID,
          BillCodeFrom, BillCodeTo);
struct TK8JXCBCPFJGDBillProcessInfo {
    int32_t ZTYear = 0;
    int32_t Reserved = 0;
    int32_t BillIDIndex = 0;
    int32_t BillState = 0;
    int32_t BillTagIndex = 0;
    TK8JXCBCPFJGDProcessFilterCondi Condi;
    std::vector<std::string> Captions;
};
K8_RECORD(TK8JXCBCPFJGDBillProcessInfo, ZTYear, Reserved, BillIDIndex, BillState, BillTagIndex, Condi, Captions);
struct TK8JXCBCPFJGDPostInfo : TK8JXCBCPJGDPostInfo {};
K8_RECORD(TK8JXCBCPFJGDPostInfo, Bills, UserName, Msg, Operation, Reserved);

// The processing lines a reverse line may undo: goods, store, the line's
// current processing line, the source bill-model number, the lines the
// other lines refer to, the batch number and the processing bill number
// typed; one record set (BillID, RwID, SynRKDBID, StdCode, Price, Qty
// still undoable, Unit, PH, PD, ED, Remark).
struct TK8JXCBCPJGDDataSelectCondi {
    int32_t Reserved = 0;
    int32_t WPID = 0;
    int32_t StoreID = 0;
    int32_t LineID = 0;
    int32_t ModelID = 0;
    std::vector<int32_t> ExcludedIDs;
    std::string PH;
    std::string BillCode;
    uint8_t Flag = 0;
};
K8_RECORD(TK8JXCBCPJGDDataSelectCondi, Reserved, WPID, StoreID, LineID, ModelID, ExcludedIDs, PH, BillCode, Flag);

// The requisitions waiting for approval at a level (BillID 0) or the lines
// of one requisition (BillID set, Level 0): the departments asked for go
// in; the departments to offer come back with their names. The answer is
// record set 0 the lines (of the first bill when listing) and record set 1
// the bills.
struct TK8SCRcrd_SLDSPQuery {
    std::string UserName;
    int32_t BillID = 0;
    int32_t Level = 0;
    std::vector<int32_t> DeptIDs;
    std::vector<std::string> DeptNames;
};
K8_RECORD(TK8SCRcrd_SLDSPQuery, UserName, BillID, Level, DeptIDs, DeptNames);

// One line of a posted approval: its opinion, the line and the quantity
// approved.
struct TK8SCRcrd_SLDAAPItem {
    std::string Opinion;
    int32_t LineID = 0;
    double Qty = 0;
};
K8_RECORD(TK8SCRcrd_SLDAAPItem, Opinion, LineID, Qty);

// The approval of one requisition at a level: the lines sent, the bill's
// opinion, whether the whole bill is refused and whether the level is the
// highest.
struct TK8SCRcrd_SLDAAP {
    std::vector<TK8SCRcrd_SLDAAPItem> Items;
    int32_t BillID = 0;
    int32_t Level = 0;
    std::string BillOpinion;
    std::string UserName;
    uint8_t NotApproved = 0;
    uint8_t TopLevel = 0;
};
K8_RECORD(TK8SCRcrd_SLDAAP, Items, BillID, Level, BillOpinion, UserName, NotApproved, TopLevel);

// ---- stocktakings (jxc_pddh and its lines): the store counted and the
// person in charge, the status (0 new, 16 counting, 32 ended, 48 done) and
// what processing writes (date, auditor, the surplus stock-in and shortage
// stock-out bills); the lines with goods, storage location, the book
// quantity the service fills, the counted quantity, the difference, the
// surplus unit price and the stock lines generated from them.
inline constexpr uint32_t tbl_JXC_PDDH = 0x11000;
inline constexpr uint32_t tbl_JXC_PDDB = 0x11001;
enum : int16_t {
    pddhFZR = 0x20, pddhStore = 0x24, pddhStatus = 0x2d, pddhAuditDate = 0x2e, pddhAuditor = 0x2f,
    pddhPYRKD = 0x30, pddhPKCKD = 0x31, pddhAuditorName = 0x32, pddhRemark = 0x3c,
    pddbWP = 0x21, pddbWPModel = 0x24, pddbStore = 0x25, pddbZMQty = 0x28, pddbBZQty = 0x29, pddbBZL = 0x2a,
    pddbUnit = 0x2b, pddbLSQty = 0x2e, pddbQty = 0x2f, pddbMoney = 0x30, pddbPH = 0x32, pddbSCRQ = 0x33,
    pddbSXRQ = 0x34, pddbPCID = 0x36, pddbYKQty = 0x37, pddbPYPrice = 0x38, pddbRKDB = 0x39, pddbCKDB = 0x3a,
    pddbYKPCID = 0x3b, pddbRemark = 0x3c,
};
// Stocktaking status values.
enum : int32_t { pddsNew = 0, pddsCounting = 16, pddsEnded = 32, pddsDone = 48 };

// The condition of a batch selection of stocktakings (the store and the
// person in charge taken from the filter row before each selection).
struct TK8JXCPDDProcessFilterCondi {
    TDateTime BillDateFrom = 0;
    TDateTime BillDateTo = 0;
    int32_t Reserved = 0;
    int32_t StoreID = 0;   // 0: any
    int32_t FZRID = 0;     // person in charge; 0: any
    int32_t Reserved2 = 0;
    std::string BillCodeFrom;
    std::string BillCodeTo;
};
K8_RECORD(TK8JXCPDDProcessFilterCondi, BillDateFrom, BillDateTo, Reserved, StoreID, FZRID, Reserved2,
          BillCodeFrom, BillCodeTo);

// The processable stocktakings: year, status wanted and condition in; a
// record set, the indexes of its bill-ID and bill-tag fields and the
// captions out.
struct TK8JXCPDDBillProcessInfo {
    int32_t ZTYear = 0;
    int32_t Reserved = 0;
    int32_t BillIDIndex = 0;
    int32_t BillState = 0;
    int32_t BillTagIndex = 0;
    TK8JXCPDDProcessFilterCondi Condi;
    std::vector<std::string> Captions;
};
K8_RECORD(TK8JXCPDDBillProcessInfo, ZTYear, Reserved, BillIDIndex, BillState, BillTagIndex, Condi, Captions);

// The processing of stocktakings (Operation: 0 start, 1 end, 2 end and
// generate, 3 generate the surplus and shortage bills): the service
// answers the bills it did not process and why.
struct TK8JXCPDDPostInfo {
    trade_common_jobs::TBillIDPairDArray Bills;
    std::string UserName;
    std::string Msg;
    uint8_t Operation = 0;
    uint8_t Reserved = 0;
};
K8_RECORD(TK8JXCPDDPostInfo, Bills, UserName, Msg, Operation, Reserved);

// The goods a stocktaking starts with: the store and the goods category
// code (empty: all) in; one record set (WPRwID, WPJUID, WPCode, WPName,
// WPMode, WPJUCode, WPJUName) out. Append is the client's own choice.
struct TK8JXCPDWPInit {
    int32_t StoreID = 0;
    std::string WPDLCode;
    uint8_t Append = 0;  // 1: the goods are added to the lines; 0: they replace them
};
K8_RECORD(TK8JXCPDWPInit, StoreID, WPDLCode, Append);

// One surplus line and its stock-in unit price.
struct TK8SCRcrd_UPPYPriceItem {
    int32_t LineID = 0;
    double Price = 0;
};
K8_RECORD(TK8SCRcrd_UPPYPriceItem, LineID, Price);

// The stock-in unit prices of a stocktaking's surplus lines: the lines with
// the prices typed, the bill and its store, and the rule (0 as typed, 1
// moving-average price for the lines without one, 2 for all); the service
// answers the price of every line.
struct TK8SCRcrd_GetUPPYPrice {
    std::vector<TK8SCRcrd_UPPYPriceItem> Items;
    int32_t BillID = 0;
    int32_t StoreID = 0;
    uint8_t PriceRule = 0;
};
K8_RECORD(TK8SCRcrd_GetUPPYPrice, Items, BillID, StoreID, PriceRule);

// Which price the service answers (the stock-in kinds ask type 0).
enum TK8JXCWPPriceType : uint8_t { wpptIn = 0 };

// The prices of goods: the client gives the goods, the service fills price
// and found flag of each element.
struct TK8SCRcrd_WPPrices {
    TK8JXCWPPriceDArray Prices;
    TK8JXCWPPriceType PriceType = wpptIn;
};
K8_RECORD(TK8SCRcrd_WPPrices, Prices, PriceType);

// ---- stock-in and stock-out processing

// The condition of a batch selection of stock-in (or stock-out) bills.
struct TK8JXCRKDProcessFilterCondi {
    TDateTime BillDateFrom = 0;
    TDateTime BillDateTo = 0;
    int32_t ModelID = 0;     // the bill kind (bill-model number); 0: none chosen
    int32_t GYSID = 0;       // supplier
    int32_t StoreID = 0;
    int32_t BMID = 0;        // department
    int32_t ZYID = 0;        // person
    int32_t KGYID = 0;       // store keeper
    std::string BillCodeFrom;
    std::string BillCodeTo;
    int32_t WPLBID = 0;      // goods category
    std::string WPLBCode;
    std::string WPLBName;
    int32_t Reserved = 0;
};
K8_RECORD(TK8JXCRKDProcessFilterCondi, BillDateFrom, BillDateTo, ModelID, GYSID, StoreID, BMID, ZYID, KGYID,
          BillCodeFrom, BillCodeTo, WPLBID, WPLBCode, WPLBName, Reserved);
// The stock-out condition has the same fields.
using TK8JXCCKDProcessFilterCondi = TK8JXCRKDProcessFilterCondi;

// The selection of processable bills: the service answers a record set,
// the indexes of its bill-ID and bill-tag fields and the column captions.
// BillState: 0 for auditing, 16 for voucher work; PZState: 0 for
// auditing, 1 bills without vouchers, 2 bills with vouchers.
struct TK8JXCRKDBillProcessInfo {
    int32_t ZTYear = 0;
    int32_t OrgID = 0;
    int32_t BillIDIndex = 0;
    int32_t BillState = 0;
    int32_t BillTagIndex = 0;
    int32_t Reserved = 0;
    TK8JXCRKDProcessFilterCondi Condi;
    std::vector<std::string> Captions;
    uint8_t PZState = 0;
};
K8_RECORD(TK8JXCRKDBillProcessInfo, ZTYear, OrgID, BillIDIndex, BillState, BillTagIndex, Reserved, Condi, Captions,
          PZState);
struct TK8JXCCKDBillProcessInfo {
    int32_t ZTYear = 0;
    int32_t OrgID = 0;
    int32_t BillIDIndex = 0;
    int32_t BillState = 0;
    int32_t BillTagIndex = 0;
    int32_t Reserved = 0;
    TK8JXCCKDProcessFilterCondi Condi;
    std::vector<std::string> Captions;
    uint8_t PZState = 0;
};
K8_RECORD(TK8JXCCKDBillProcessInfo, ZTYear, OrgID, BillIDIndex, BillState, BillTagIndex, Reserved, Condi, Captions,
          PZState);

// The audit of stock-in (Direction 1) or stock-out (0) bills: the service
// answers the bills it did not audit and why.
struct TK8JXCCRKDPostInfo {
    trade_common_jobs::TBillIDPairDArray Bills;
    std::string UserName;
    std::string Msg;
    uint8_t Flag = 1;
    uint8_t Direction = 1;
};
K8_RECORD(TK8JXCCRKDPostInfo, Bills, UserName, Msg, Flag, Direction);

// ---- goods information

// The goods of a line as the inventory service sees them: the client gives
// the head store and the goods; the service answers the texts, the stock
// of audited bills, the quantities of unaudited stock-out and stock-in
// bills, a reference price and, for budget goods (kind 1 or 2), the budget
// left. WPID comes back 0 when base data does not hold the goods.
struct TK8SCRcrd_WPInfo {
    std::string WPCode;
    std::string WPName;
    std::string WPName2;
    std::string WPModel;
    std::string DWName;
    std::string BudgetClass;
    double Qty = 0;
    double UnauditedOutQty = 0;
    double UnauditedInQty = 0;
    double RefPrice = 0;
    double BudgetLeft = 0;
    int32_t StoreID = 0;
    int32_t WPID = 0;
    uint8_t WPKind = 0;
};
K8_RECORD(TK8SCRcrd_WPInfo, WPCode, WPName, WPName2, WPModel, DWName, BudgetClass, Qty, UnauditedOutQty,
          UnauditedInQty, RefPrice, BudgetLeft, StoreID, WPID, WPKind);

// ---- batches (lots) of goods

// The batches of a goods item still held in a store: the client gives the
// goods, the head store, the line's current batch, the batches the other
// lines use and the batch number typed; the service answers one record set
// (RwID, BillID, StoreID, StdCode, PH, PD, ED, Unit, Price, Qty,
// StoreCode, StoreName, Remark).
struct TK8JXCKCPCSelectCondi {
    int32_t WPID = 0;
    int32_t StoreID = 0;
    int32_t Reserved = 0;
    int32_t PCID = 0;
    std::vector<int32_t> ExcludedPCIDs;
    std::string PH;
};
K8_RECORD(TK8JXCKCPCSelectCondi, WPID, StoreID, Reserved, PCID, ExcludedPCIDs, PH);

// ---- earlier lines a return line takes back

// The stock-in lines a return to the supplier may send back: the client
// gives supplier, store, department, goods, the line's current stock-in
// line, the stock-in kind (0: any), the lines the other lines use, the
// batch number and the bill number typed; the service answers one record
// set (BillID, RwID, SynRKDBID, StdCode, PH, PD, ED, Unit, Price, Qty,
// Remark), Qty being what may still be returned.
struct TK8JXCRKDataSelectCondi {
    int32_t GYSID = 0;
    int32_t StoreID = 0;
    int32_t BMID = 0;
    int32_t WPID = 0;
    int32_t LineID = 0;
    int32_t ModelID = 0;
    std::vector<int32_t> ExcludedIDs;
    std::string PH;
    std::string BillCode;
    uint8_t Flag = 0;
};
K8_RECORD(TK8JXCRKDataSelectCondi, GYSID, StoreID, BMID, WPID, LineID, ModelID, ExcludedIDs, PH, BillCode, Flag);

// The stock-out lines a return stock-in bill may take back; the answer as
// above.
struct TK8JXCCKDataSelectCondi {
    int32_t BMID = 0;
    int32_t WPID = 0;
    int32_t StoreID = 0;
    int32_t LineID = 0;
    int32_t ModelID = 0;
    std::vector<int32_t> ExcludedIDs;
    std::string PH;
    std::string BillCode;
    uint8_t Flag = 0;
};
K8_RECORD(TK8JXCCKDataSelectCondi, BMID, WPID, StoreID, LineID, ModelID, ExcludedIDs, PH, BillCode, Flag);

// ---- the bill kinds of the inventory module

// Flag bits of a descriptor row.
enum : uint8_t {
    kmdModifiable = 0x01,      // the kind may be modified at all
    kmdAudit = 0x04,           // listed for auditing
    kmdAuditSingleUse = 0x08,  // ... only when the inventory module is used on its own
    kmdVoucher = 0x10,         // listed for voucher work
    kmdVoucherSingleUse = 0x20,  // ... only when the inventory module is used on its own
};

// One bill kind: the family it is listed under (the family's bill-model
// number), its own number, the class of its model, caption, flags, the
// right resources of editing, auditing and vouchers, and its help context.
struct TK8JXCKCModelDec {
    int32_t Group;
    int32_t ModelID;
    uint32_t ClassID;
    const char* Caption;
    uint8_t Flags;
    int32_t EditResID;
    int32_t AuditResID;
    int32_t VoucherResID;
    int32_t HelpContext;
};
inline constexpr int K8_JXC_KC_ModelDec_Count = 33;
// The 33 kinds, stock-in kinds first, then stock-out, requisition,
// transfer, stocktaking and semi-finished processing.
extern const TK8JXCKCModelDec K8_JXC_KC_ModelDec_List[K8_JXC_KC_ModelDec_Count];
// The row of a bill-model number; nullptr when none.
const TK8JXCKCModelDec* JXC_KC_FindModelDec(int32_t modelID);

// Whether the inventory module is used on its own: without the purchasing
// service (0x12010000) in the context's instance.
bool GetIfSingleUseKC(const TK8UIContext& context);

// ---- the inventory period: month end and start of use

// The month-end call (TK8SCRcrd_KCYJ.Action).
enum TK8JXCKCYJAction : uint8_t {
    kcyjCheck = 0,    // may the current month be closed? (answers 2 refused, 3 allowed with a notice)
    kcyjClose = 1,    // close it: Period answers the module's new current period
    kcyjRefused = 2,  // refused (by the client or the service); Msg says why
    kcyjUnPost = 4,   // undo the posting of the current period
    kcyjRePost = 5,   // re-audit the bills of Day: 5 kept done, 2 failed
};
// Month end, the undo of the posting and the re-audit of one day.
struct TK8SCRcrd_KCYJ {
    int32_t Year = 0;
    int32_t Period = 0;
    std::string Msg;
    std::string UserName;
    TDateTime Day = 0;
    uint8_t Action = 0;
};
K8_RECORD(TK8SCRcrd_KCYJ, Year, Period, Msg, UserName, Day, Action);

// Start of use: Action 1 asks whether the module is in use (InUse answers),
// 2 puts it in use (Start true) at Year and Period.
struct TK8SCRcrd_KCQY {
    int32_t Year = 0;
    int32_t Period = 0;
    uint8_t Start = 0;
    uint8_t InUse = 0;
    uint8_t Action = 0;
};
K8_RECORD(TK8SCRcrd_KCQY, Year, Period, Start, InUse, Action);

}  // namespace platform::stock_jobs
