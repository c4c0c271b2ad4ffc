// sales_jobs: what the sales client sends to the sales service (0x12310001)
// and reads back: the jobs of the sales bills (orders, contracts,
// deliveries, returns, consignment bills, quotations), of sales to
// receivables and of the sales vouchers, and the sales tables (0x11700 to
// 0x11712) with their row classes, registered for the service.
//
//     platform::IQELRequest request(platform::sales_jobs::SalesServiceID);
//     auto& job = request.Add<platform::sales_jobs::Tk8JXC_XS_CHDJob>(platform::sales_jobs::jm_CHD_RefSave);
//     job.Data.BillState = 1;
//     job.AddRefinfo(orderLineID, 0, 5);      // the order line, quantity before and after
//     request.Execute();                      // a refusal raises the message exception
//
// A bill job carries the bill (a copy of the head with its lines under it)
// or the answered rows as its items; the reference entries are answered in
// place (the loading methods write the quantity the service keeps for each
// referenced line into OldQty).
//
// Class identifiers of this package (package code 0x1231):
//
//   0x12310101 Tk8JXC_XS_DDJob     0x12310105 TK8JXC_XS_DXDJob
//   0x12310102 Tk8JXC_XS_HTJob     0x12310106 Tk8JXC_XS_BJDJob
//   0x12310103 Tk8JXC_XS_CHDJob    0x12310107 Tk8JXC_XS_XS2ysJob
//   0x12310104 Tk8JXC_XS_THDJob    0x12310108 Tk8JXC_XS_VoucherJob
//   0x12311001 and up: the table labels and rows (label = row class - 1)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/record.h"
#include "platform/data/tabledesc.h"
#include "platform/remote/job.h"

namespace platform::sales_jobs {

// The sales service of the application server.
inline constexpr uint32_t SalesServiceID = 0x12310001;

// ---- reference entries ------------------------------------------------------------------

// One referenced upstream line: its row identifier, its quantity before
// the change and after it. The loading methods answer the quantity the
// service keeps for the line in OldQty.
struct TXSRefInfo {
    int32_t RefID = 0;
    double OldQty = 0;
    double NewQty = 0;
};
K8_RECORD(TXSRefInfo, RefID, OldQty, NewQty);

// ---- the bill jobs ------------------------------------------------------------------------

// The record of the bill jobs: the pick condition (customer, salesman,
// department and store identifiers, dates, the typed contract or order
// number), the upstream bill asked for, the user, the bill state on save,
// a flag byte (suspend 1 / resume 0; close: 0 cancel, 1 complete), two
// identifiers and the login date of the quotation-price pick, and the
// reference entries.
struct TXSBillJobData {
    int32_t KHID = 0;
    int32_t YWYID = 0;
    int32_t BMID = 0;
    int32_t StoreID = 0;
    TDateTime DateFrom = 0;
    TDateTime DateTo = 0;
    std::string RefCode;
    int32_t BillID = 0;
    std::string UserName;
    uint8_t BillState = 0;
    uint8_t Flag = 0;
    int32_t ID1 = 0;
    int32_t ID2 = 0;
    TDateTime LoginDate = 0;
    std::vector<TXSRefInfo> RefInfos;
};
K8_RECORD(TXSBillJobData, KHID, YWYID, BMID, StoreID, DateFrom, DateTo, RefCode, BillID, UserName, BillState, Flag,
          ID1, ID2, LoginDate, RefInfos);

// The common part of the bill jobs: the record and the reference entries.
class TXSBillJob : public TQELRecordObj<TQELJob, TXSBillJobData> {
public:
    void AddRefinfo(int32_t refID, double oldQty, double newQty) { Data.RefInfos.push_back({refID, oldQty, newQty}); }
};

enum TXSDDJobMethod : int32_t {
    jm_DD_Query = 0,     // contracts offered for an order (items: contract heads)
    jm_DD_Lines = 1,     // lines of the contract BillID (items: contract lines)
    jm_DD_Submit = 2,    // the order (item) submitted; answers it
    jm_DD_RefSave = 3,   // referenced quantities on save (BillState, entries)
    jm_DD_RefLoad = 4,   // referenced quantities on load (entries answered)
    jm_DD_RefDelete = 5, // quantities released on delete
    jm_DD_Suspend = 6,   // suspend (Flag 1) or resume (Flag 0); answers the order
};
class Tk8JXC_XS_DDJob : public TXSBillJob {
public:
    K8_JOB(Tk8JXC_XS_DDJob, 0x12310101, TXSDDJobMethod);
};

enum TXSHTJobMethod : int32_t {
    jm_HT_Submit = 0,    // the contract (item) submitted; answers it
    jm_HT_Suspend = 1,   // suspend (Flag 1) or resume (Flag 0)
    jm_HT_Prices = 2,    // quotation lines for ID1, ID2 at LoginDate (items: quotation lines)
};
class Tk8JXC_XS_HTJob : public TXSBillJob {
public:
    K8_JOB(Tk8JXC_XS_HTJob, 0x12310102, TXSHTJobMethod);
};

enum TXSCHDJobMethod : int32_t {
    jm_CHD_Query = 0,     // orders offered for a delivery (items: order heads)
    jm_CHD_Lines = 1,     // lines of the order BillID
    jm_CHD_Submit = 2,    // the delivery (item) and UserName; answers it
    jm_CHD_Goods = 3,     // goods with quantities for StoreID (items: delivery lines)
    jm_CHD_RefSave = 4,
    jm_CHD_RefDelete = 5,
    jm_CHD_RefLoad = 6,
};
class Tk8JXC_XS_CHDJob : public TXSBillJob {
public:
    K8_JOB(Tk8JXC_XS_CHDJob, 0x12310103, TXSCHDJobMethod);
};

enum TXSTHDJobMethod : int32_t {
    jm_THD_Query = 0,     // deliveries offered for a return (items: delivery heads)
    jm_THD_Lines = 1,     // lines of the delivery BillID
    jm_THD_Submit = 2,    // the return (item) and UserName; answers it
    jm_THD_Returned = 3,  // returned quantity per delivery line (entries: line, 0, quantity)
};
class Tk8JXC_XS_THDJob : public TXSBillJob {
public:
    K8_JOB(Tk8JXC_XS_THDJob, 0x12310104, TXSTHDJobMethod);
};

enum TXSDXDJobMethod : int32_t {
    jm_DXD_Submit = 0,        // a consignment bill (item) and UserName; answers it
    jm_DXD_SubmitReturn = 1,  // a consignment return
    jm_DXD_Query = 2,         // consignment bills offered for a return (DateFrom, DateTo)
    jm_DXD_Lines = 3,         // lines of the consignment bill BillID
};
class TK8JXC_XS_DXDJob : public TXSBillJob {
public:
    K8_JOB(TK8JXC_XS_DXDJob, 0x12310105, TXSDXDJobMethod);
};

// The quotation job: closing (method 0) and the price history (method 1:
// goods ID1, customer KHID, salesman YWYID, dates; answers the four prices
// and a record set "单据日期", "物品价格", "客户", "业务员", "折扣(%)").
struct TXSBJDJobData {
    TXSBillJobData Bill;
    double MaxPrice = 0;
    double MinPrice = 0;
    double AvgPrice = 0;
    double CostPrice = 0;
};
K8_RECORD(TXSBJDJobData, Bill, MaxPrice, MinPrice, AvgPrice, CostPrice);
enum TXSBJDJobMethod : int32_t { jm_BJD_Close = 0, jm_BJD_History = 1 };
class Tk8JXC_XS_BJDJob : public TQELRecordObj<TQELRecordSetJob, TXSBJDJobData> {
public:
    K8_JOB(Tk8JXC_XS_BJDJob, 0x12310106, TXSBJDJobMethod);
};

// ---- sales to receivables ----------------------------------------------------------------

// Method 0 stores a record (items: heads with their lines); method 1 the
// heads for the condition (date texts, customer codes, salesman); method 2
// marks the head HeadRwIDText with the receivable bill YSBillID.
struct TXS2YSJobData {
    std::string DateFrom;
    std::string DateTo;
    std::string KHCodeFrom;
    std::string KHCodeTo;
    int32_t YWYID = 0;
    std::string HeadRwIDText;
    int32_t YSBillID = 0;
};
K8_RECORD(TXS2YSJobData, DateFrom, DateTo, KHCodeFrom, KHCodeTo, YWYID, HeadRwIDText, YSBillID);
enum TXS2YSJobMethod : int32_t { jm_XS2YS_Save = 0, jm_XS2YS_Query = 1, jm_XS2YS_Mark = 2 };
class Tk8JXC_XS_XS2ysJob : public TQELRecordObj<TQELJob, TXS2YSJobData> {
public:
    K8_JOB(Tk8JXC_XS_XS2ysJob, 0x12310107, TXS2YSJobMethod);
};

// ---- sales vouchers ------------------------------------------------------------------------

// Method 0: the sales rows of the condition (Vouchered 0 without, 1 with
// voucher); 1: middle rows stored (items, answered with their
// identifiers); 2: the middle rows of RwIDs answered as MiddleIDs with
// their VoucherIDs; 3: the middle rows of RwIDs removed; 4: the middle
// rows given as items removed.
struct TXSVoucherJobData {
    TDateTime DateFrom = 0;
    TDateTime DateTo = 0;
    std::string WPTypeText;
    int32_t BMID = 0;
    int32_t StoreID = 0;
    int32_t YWYID = 0;
    uint8_t Vouchered = 0;
    std::vector<int32_t> RwIDs;
    std::vector<double> Values;
    std::vector<int32_t> MiddleIDs;
    std::vector<int32_t> VoucherIDs;
};
K8_RECORD(TXSVoucherJobData, DateFrom, DateTo, WPTypeText, BMID, StoreID, YWYID, Vouchered, RwIDs, Values, MiddleIDs,
          VoucherIDs);
enum TXSVoucherJobMethod : int32_t {
    jm_PZ_Query = 0, jm_PZ_Store = 1, jm_PZ_Find = 2, jm_PZ_RemoveIDs = 3, jm_PZ_RemoveRows = 4,
};
class Tk8JXC_XS_VoucherJob : public TQELRecordObj<TQELJob, TXSVoucherJobData> {
public:
    K8_JOB(Tk8JXC_XS_VoucherJob, 0x12310108, TXSVoucherJobMethod);
    // Appends a row identifier and a value to the two parallel arrays.
    void AddNewRwid(int32_t rwID, double value) {
        Data.RwIDs.push_back(rwID);
        Data.Values.push_back(value);
    }
};

// ---- tables ----------------------------------------------------------------------------------

enum TXSTableID : uint32_t {
    tbl_XS_DDH = 0x11700,     // order heads
    tbl_XS_DDB = 0x11701,     // order lines
    tbl_XS_HTH = 0x11702,     // contract heads
    tbl_XS_HTB = 0x11703,     // contract lines
    tbl_XS_HTC = 0x11704,     // contract terms (third table)
    tbl_XS_DDC = 0x11705,     // terms of the internal order
    tbl_XS_CHDH = 0x11706,    // delivery heads
    tbl_XS_CHDB = 0x11707,    // delivery lines
    tbl_XS_THDH = 0x11708,    // return heads
    tbl_XS_THDB = 0x11709,    // return lines
    tbl_XS_XS2YSB = 0x1170b,  // sales-to-receivables lines (TK8CacheItemJxc_Xs2YSB)
    tbl_XS_XS2YSH = 0x1170c,  // sales-to-receivables heads (TK8CacheItemJxc_XS2YSH)
    tbl_XS_Data = 0x1170d,    // sales rows for vouchers
    tbl_XS_XS2PZ = 0x1170e,   // voucher middle rows (TK8CacheItemJxc_XS2PZ)
    tbl_XS_DXDH = 0x1170f,    // consignment heads
    tbl_XS_DXDB = 0x11710,    // consignment lines
    tbl_XS_BJDH = 0x11711,    // quotation heads
    tbl_XS_BJDB = 0x11712,    // quotation lines
};

// Columns every bill table has: 1 row ID, 2 head (lines), 3 version, 6 bill
// number, 13 format, 15 bill date. A reference is its identifier column
// followed by its code and its name.
enum TXSColumn : int16_t {
    // order heads
    ddhYWY = 35, ddhBM = 38, ddhKH = 41, ddhRate = 44, ddhSubmit = 45, ddhStore = 47, ddhSuspend = 50,
    ddhDDCode = 52, ddhHTID = 53, ddhHTCode = 54, ddhMoney = 55,
    // order, delivery lines (return, consignment and quotation lines share goods 33 to 36)
    lnWP = 33, lnWPCode = 34, lnWPName = 35, lnWPModel = 36, lnDW = 37, lnDWCode = 38, lnDWName = 39,
    lnQty = 40, lnPrice = 41, lnMoney = 42, lnRef = 43, lnRefQty = 44, lnBase = 45, lnCalc = 46,
    // contract heads
    hthYWY = 34, hthKH = 37, hthBM = 40, hthStore = 43, hthSubmit = 46, hthMoney = 47, hthValue1 = 48,
    hthValue2 = 49, hthHTCode = 60, hthSuspend = 61, hthAcsris = 62,
    // contract lines
    htbQty = 40, htbPrice = 41, htbDiscount = 42, htbNetPrice = 43, htbMoney = 44, htbDW = 46, htbDWCode = 47,
    htbDWName = 48, htbValue1 = 49, htbValue2 = 50, htbRef = 51,
    // third tables
    thirdDate = 32, thirdText = 33, thirdMoney = 34,
    // delivery heads
    chdhStore = 32, chdhYWY = 35, chdhBM = 38, chdhKH = 43, chdhRate = 46, chdhDDCode = 49, chdhHTCode = 50,
    chdhDDID = 51, chdhMoney = 52, chdhSubmit = 56,
    // return heads
    thdhStore = 32, thdhYWY = 35, thdhBM = 38, thdhKH = 41, thdhCHDID = 44, thdhSubmit = 47,
    // return lines
    thdbQty = 40, thdbQty2 = 41, thdbPrice = 42, thdbMoney = 43, thdbRef = 44,
    // sales-to-receivables heads: references as identifier and display text
    ysRefCode = 33, ysKind = 34, ysMoney = 36, ysKH = 42, ysKHCode = 43, ysYWY = 44, ysYWYName = 45,
    ysBM = 46, ysBMName = 47, ysStore = 48, ysStoreName = 49, ysHTCode = 50, ysDDCode = 51, ysRemark = 52,
    ysYSBillID = 53, ysKHName = 54,
    // sales-to-receivables lines
    ysbWP = 33, ysbQty = 34, ysbPrice = 35, ysbMoney = 36, ysbLineKey = 37, ysbKH = 38, ysbBM = 39, ysbYWY = 40,
    ysbDate = 41,
    // sales rows for vouchers
    sdYWY = 32, sdSrc1 = 33, sdSrc2 = 34, sdSrc3 = 35, sdQty = 36, sdPrice = 37, sdMoney = 38, sdCost = 39,
    sdMiddleID = 40, sdWP = 43, sdWPCode = 44, sdWPName = 45, sdBM = 46, sdBMName = 47, sdStore = 48,
    sdStoreName = 49,
    // voucher middle rows
    pzSrc1 = 32, pzSrc2 = 33, pzSrc3 = 34, pzValue1 = 35, pzValue2 = 36, pzValue3 = 37, pzValue4 = 38, pzZero = 39,
    // consignment heads and lines
    dxdhOutStore = 35, dxdhInStore = 38, dxdhRate = 41, dxdhKH = 44, dxdhSubmit = 49,
    dxdbQty = 40, dxdbBase = 41, dxdbCalc = 42,
    // quotation heads and lines
    bjdhYWY = 35, bjdhBM = 38, bjdhKH = 41, bjdhClosed = 47,
    bjdbPrice = 41, bjdbDiscount = 45, bjdbCode = 48,
};

// The sales tables (registered for the sales service).
std::span<const TQELTableDef> SalesTables();

}  // namespace platform::sales_jobs
