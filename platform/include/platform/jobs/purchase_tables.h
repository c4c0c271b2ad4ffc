// The purchasing tables of the purchasing service (0x12010000) as far as the
// purchasing client reads and writes them: requisitions (head and lines),
// purchase plan lines, the price list, acceptance lines, the common-goods
// templates, the department budget rows the budget bookings carry, and the
// voucher data rows ("采购数据表") from which voucher creation builds the
// purchase vouchers. Purchase returns (cgthdh, cgthdb) are working tables
// the stock statements read.
//
// A requisition line counts as stock on its way to its store while its
// pipe state is 0 (new), 1 (submitted) or 2 (approved); -1 voids it and 3
// completes it.
//
//     auto row = platform::TableLabelByID(platform::purchase_tables::tbl_JXC_DeptBudget).CreateEmptyCacheItem();
//     row->FieldByColumnID(platform::purchase_tables::dbDept).SetAsInteger(3);
#pragma once

#include <cstdint>

namespace platform::purchase_tables {

inline constexpr uint32_t PurchaseServiceID = 0x12010000;

inline constexpr uint32_t tbl_JXC_XJD_P = 0x10F02;      // jxc_xjd_p: the price list
inline constexpr uint32_t tbl_JXC_SQDH = 0x10F03;       // jxc_sqdh: requisition heads
inline constexpr uint32_t tbl_JXC_SQDB = 0x10F04;       // jxc_sqdb: requisition lines
inline constexpr uint32_t tbl_JXC_CGJHDB = 0x10F06;     // jxc_cgjhdb: purchase plan lines
inline constexpr uint32_t tbl_JXC_SHDB = 0x10F0A;       // Jxc_shdb: acceptance lines
inline constexpr uint32_t tbl_JXC_NBCGH = 0x10F16;      // jxc_nbcgh: internal purchase heads (columns as the requisition's)
inline constexpr uint32_t tbl_JXC_NBCGB = 0x10F17;      // jxc_nbcgb: internal purchase lines (goods 0x20, state 0x2F)
inline constexpr uint32_t tbl_JXC_CommUseWPH = 0x10F18;  // jxc_commusewpH: common-goods templates
inline constexpr uint32_t tbl_JXC_CommUseWPB = 0x10F19;  // jxc_commuseWpB: their goods
inline constexpr uint32_t tbl_JXC_DeptBudget = 0x10F0E;  // jxc_deptbudget: department budget rows
inline constexpr uint32_t tbl_JXC_CG2PZ = 0x10F15;       // jxc_cg2pz: purchase voucher data rows

// Columns of the requisition head (6 number, 13 format, 15 date).
enum : int16_t {
    sqhRemark = 0x20,     // text of the requisition
    sqhDept = 0x21,       // department ID, code 0x22, name 0x23
    sqhRef = 0x24,        // a further reference
    sqhStore = 0x27,      // store ID, code 0x28, name 0x29
    sqhApplicant = 0x2A,  // applicant ID, code 0x2B, name 0x2C
    sqhSubmitted = 0x30,  // 0 open, 1 submitted
    sqhKind = 0x31,       // 0 department, 1 stock, 2 kitchen, 3 internal purchase
    sqhKindName = 0x32,
    sqhRef2 = 0x3B,
    sqhPipeState = 0x3C,  // -1 cancelled, 1 completed (the workflow)
};

// Columns of the requisition lines.
enum : int16_t {
    sqbWP = 0x20,          // goods ID
    sqbWPCode = 0x21,      // goods code (looked up)
    sqbWPName = 0x22,
    sqbWPModel = 0x23,
    sqbUnitName = 0x24,
    sqbRqrQty = 0x25,      // requested quantity
    sqbApprvQty = 0x26,    // approved quantity
    sqbPlanDate = 0x27,    // planned arrival date
    sqbApprvRemark = 0x28,
    sqbGYS = 0x29,         // supplier ID, code 0x2A, name 0x2B
    sqbPrice = 0x2C,
    sqbMoney = 0x2D,
    sqbPipeState = 0x2F,
    sqbDept = 0x31,        // department ID and name (0x32)
    sqbStore = 0x37,       // store ID and name (0x38)
    sqbApplicant = 0x3A,   // applicant ID and name (0x3B)
    sqbSQCode = 0x3C,      // requisition number
    sqbSQDate = 0x3D,      // requisition date
    sqbReason = 0x3E,
    sqbMaxApprvQty = 0x41, // the largest quantity that may be approved
    sqbRemark = 0x42,      // copy of the head's text
    sqbRef = 0x43,         // copy of the head's further reference
    sqbKind = 0x44,        // copy of the kind
    sqbRef2 = 0x45,        // copy of the head's second reference
    sqbLastPrice = 0x46,   // last accepted purchase price
    sqbApprvDate = 0x47,
    sqbApprover = 0x48,
    sqbPubRelation = 0x49, // the key the plan lines refer to it by
};

// Columns of the purchase plan lines.
enum : int16_t {
    jhbWP = 0x20,          // goods ID, code 0x21, name 0x22
    jhbWPCode = 0x21,
    jhbWPName = 0x22,
    jhbWPModel = 0x24,
    jhbUnitName = 0x25,
    jhbMark = 0x2D,        // -1 marks the line
    jhbRealQty = 0x30,     // purchase quantity
    jhbStore = 0x31,
    jhbPipeState = 0x3B,   // the decision at task assignment
    jhbBuyer = 0x3D,       // buyer ID and name (0x3E)
    jhbBuyerName = 0x3E,
    jhbApproveRemark = 0x40,
    jhbYear = 0x41,
    jhbOrg = 0x42,
    jhbExecutor = 0x43,
    jhbAssignDate = 0x44,
    jhbPubRelation = 0x45,
    jhbSQRemark = 0x51,
    // What an order line carries to acceptance.
    jhbCGType = 0x38,      // 0 one-off, 1 store purchase, 2 direct in-out
    jhbRate = 0x39,        // order unit to acceptance unit
    jhbBatchArrive = 0x3A, // 分批到货
    jhbUnitName2 = 0x37,   // acceptance unit name
    jhbOrderDate = 0x4D,
    jhbOrderCode = 0x59,   // the order number
    jhbDept = 0x61,        // department ID, code 0x62, name 0x63
    jhbDeptCode = 0x62,
    jhbDeptName = 0x63,
    jhbStoreCode = 0x65,   // store code, name 0x66 (ID 0x31)
    jhbStoreName = 0x66,
    jhbGYS = 0x32,         // supplier ID, name 0x34
    jhbGYSName = 0x34,
    jhbPrice = 0x35,
    jhbMoney = 0x36,
};

// Columns of the common-goods templates.
enum : int16_t {
    cuhName = 0x20,   // BillName
    cuhStore = 0x27,  // StoreID, code 0x28, name 0x29
    cuhDept = 0x2A,   // BMID, code 0x2B, name 0x2C
    cuhMaker = 0x2D,
    cuhMakeDate = 0x2E,
    cubWP = 0x20,     // WPID, code 0x21, name 0x22
    cubQty = 0x25,
};

// Columns of the department budget rows.
enum : int16_t {
    dbDept = 0x20,        // department (JC_BM row ID)
    dbOrg = 0x21,         // organisation
    dbBudgetType = 0x22,  // 1 one amount per department, 2 per goods category
    dbWPLB = 0x23,        // goods category (JC_WP row ID); 0 in a department budget
    dbWPLBCode = 0x24,
    dbWPLBName = 0x25,
    dbZTKind = 0x26,      // the account-set kind of the login
    dbAmount = 0x27,      // the budget amount
    dbBalance = 0x28,     // the balance the service keeps
};

// Columns of the voucher data rows.
enum : int16_t {
    cpMoney = 0x20,       // amount
    cpHappenDate = 0x21,  // acceptance date
    cpDept = 0x22,        // department
    cpStore = 0x23,       // store
    cpTargetKind = 0x24,  // 150 department, 151 store
    cpValue1 = 0x25,
    cpValue2 = 0x26,
    cpZero = 0x27,
    cpGYS = 0x28,         // supplier
    cpText = 0x29,
};

}  // namespace platform::purchase_tables
