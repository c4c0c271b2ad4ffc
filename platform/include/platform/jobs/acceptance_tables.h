// The acceptance tables of the purchasing service (0x12010000): acceptance
// heads (Jxc_shdh) and lines (Jxc_shdb), and the payables source documents
// (jxc_cg2ys) with their lines (jxc_cg2ysb) that a confirmed acceptance or
// return leaves for the purchase-to-payables screens.
//
// An acceptance line comes from one purchase plan line (its Pubrelation);
// it is entered in state 0 and confirmed by the service (state 6). The head
// is 0 until confirmed, then 1.
//
//     auto& line = platform::TableLabelByID(tbl_JXC_SHDB).CreateEmptyCacheItem(head);
//     line.FieldByColumnID(shbCheckQty).SetAsFloat(10);
#pragma once

#include <cstdint>
#include <span>

#include "platform/jobs/purchase_tables.h"

namespace platform {
struct TQELTableDef;
}

namespace platform::acceptance_tables {

inline constexpr uint32_t tbl_JXC_SHDH = 0x10F09;   // Jxc_shdh: acceptance heads
using purchase_tables::tbl_JXC_SHDB;                 // Jxc_shdb: acceptance lines (0x10F0A)
inline constexpr uint32_t tbl_JXC_CGFPH = 0x10F0B;  // jxc_cgfph: purchase invoices
inline constexpr uint32_t tbl_JXC_CGFPB = 0x10F0C;  // jxc_cgfpb: their lines, one per acceptance line
inline constexpr uint32_t tbl_JXC_CGTHDH = 0x10F11; // cgthdh: purchase returns
inline constexpr uint32_t tbl_JXC_CGTHDB = 0x10F12; // cgthdb: their lines
inline constexpr uint32_t tbl_JXC_CG2YS = 0x10F13;  // jxc_cg2ys: payables source documents
inline constexpr uint32_t tbl_JXC_CG2YSB = 0x10F1F; // jxc_cg2ysb: their lines (items of the document)

// Columns of the acceptance head (6 bill code, 13 format, 15 acceptance date).
enum : int16_t {
    shhDate = 15,         // acceptance date
    shhGYS = 34,          // supplier ID, code 35 (picked), name 36
    shhGYSCode = 35,
    shhGYSName = 36,
    shhMaker = 37,        // maker name
    shhAuditor = 38,      // auditor name, written on confirmation
    shhNoYF = 39,         // no payables document when confirmed
    shhDate2 = 40,        // every save sets it to the acceptance date
    shhYHY = 43,          // checker ID, code 44 (picked), name 45
    shhYHYCode = 44,
    shhYHYName = 45,
    shhPipeState = 58,    // 0 not audited, 1 confirmed
};

// Columns of the acceptance lines.
enum : int16_t {
    shbMaster = 2,        // head row ID
    shbBillCode = 32,
    shbWP = 33,           // goods ID, code 34 (picked), name 35
    shbWPCode = 34,
    shbWPName = 35,
    shbUnitName = 37,
    shbWPModel = 38,      // 型号规格
    shbRate = 39,         // order unit to acceptance unit
    shbOrderQty = 46,
    shbCheckQty = 47,     // received quantity, without gifts
    shbGiftQty = 48,
    shbTotalQty = 49,     // received plus gift
    shbPrice = 50,
    shbMoney = 51,
    shbDW = 52,           // acceptance unit ID, code 53, name 54
    shbDWCode = 53,
    shbDWName = 54,
    shbDate = 57,         // acceptance date
    shbGYS = 58,          // supplier ID, code 59, name 60
    shbGYSCode = 59,
    shbGYSName = 60,
    shbDept = 61,         // department ID, code 62, name 63
    shbDeptCode = 62,
    shbDeptName = 63,
    shbStore = 64,        // store ID, code 65, name 66
    shbStoreCode = 65,
    shbStoreName = 66,
    shbYHY = 67,          // checker ID, code 68, name 69
    shbYHYCode = 68,
    shbYHYName = 69,
    shbMemo = 73,
    shbOrderUnitName = 79, // order unit name (the order unit: ID 90, code 91)
    shbCGType = 88,       // 0 one-off, 1 store purchase, 2 direct in-out
    shbPlanQty = 89,      // ordered quantity times the rate
    shbOrderDW = 90,      // order unit ID, code 91, name 92
    shbOrderDWCode = 91,
    shbYear = 93,
    shbPubRelation = 94,  // the plan line (jxc_cgjhdb) the row accepts
    shbPipeState = 95,    // 0 entered, 6 confirmed
    shbKind = 96,         // 0 against an order, 1 urgent, 2 without order
    shbCGY = 97,          // the order line's buyer
    shbChecked = 98,      // 1: filled by the goods checking screen
    shbPlanState = 99,    // the plan line's state after acceptance (8 or 9)
    shbMaker = 100,
    shbAuditor = 101,
    shbBatchArrive = 102, // 分批到货: not to be changed on confirmation
    shbNoYF = 103,        // the head's no-payables flag
    shbAddMoney = 104,    // added to the amount in budget bookings
    shbReturned = 106,    // quantity already returned (as the service answers it)
    shbCheckCode = 107,   // the check bill code an urgent acceptance came from
};

// Columns of the purchase invoice (6 number, 13 format, 15 invoice date:
// the workstation's date when saved).
enum : int16_t {
    fphDate = 15,
    fphGYS = 0x24,        // supplier ID, code 0x25 (picked), name 0x26
    fphGYSCode = 0x25,
    fphGYSName = 0x26,
};

// Columns of the invoice lines: copies of the acceptance line's values.
enum : int16_t {
    fpbWP = 0x20,         // goods ID, code 0x21, name 0x22, model 0x23
    fpbWPCode = 0x21,
    fpbWPName = 0x22,
    fpbWPModel = 0x23,
    fpbDW = 0x24,         // unit ID, code 0x25, name 0x26
    fpbDWCode = 0x25,
    fpbDWName = 0x26,
    fpbQty = 0x27,        // the acceptance line's total quantity
    fpbPrice = 0x28,
    fpbMoney = 0x29,
    fpbSHRow = 0x2A,      // the acceptance line (Jxc_shdb row ID)
};

// Columns of the purchase return head (6 number, 15 bill date).
enum : int16_t {
    thhDate = 15,
    thhSourceCode = 0x20, // the acceptance (or issue) bill the lines came from
    thhGYS = 0x21,        // supplier ID, code 0x22 (picked), name 0x23
    thhGYSCode = 0x22,
    thhGYSName = 0x23,
    thhStore = 0x28,      // store ID, code 0x29 (picked), name 0x2A: department mode
    thhStoreCode = 0x29,
    thhStoreName = 0x2A,
    thhYHY = 0x2B,        // checker ID, code 0x2C, name 0x2D
    thhAudited = 0x2F,    // 1 audited (billstate)
    thhTotal = 0x30,      // total amount, computed at confirmation
    thhDept = 0x31,
    thhCGY = 0x32,        // buyer ID, code 0x33, name 0x34
    thhAuditor = 0x38,
    thhMaker = 0x39,
    thhYear = 0x3A,       // year value and the value after it (0x3B)
    thhYear2 = 0x3B,
    thhNoYF = 0x3C,
};

// Columns of the purchase return lines.
enum : int16_t {
    thbWP = 0x20,         // goods ID, code 0x21, name 0x22, model 0x23
    thbWPCode = 0x21,
    thbWPName = 0x22,
    thbWPModel = 0x23,
    thbDW = 0x24,         // unit ID, code 0x25, name 0x26
    thbDWCode = 0x25,
    thbDWName = 0x26,
    thbPrice = 0x27,
    thbMoney = 0x28,
    thbCheckQty = 0x29,   // what the source line accepted
    thbQty = 0x2A,        // the return quantity (ReturnNumber)
    thbReturned = 0x2B,   // what earlier returns took from the source line
    thbSHRow = 0x2C,      // the source acceptance line; 0 when entered directly
    thbDept = 0x2D,       // department ID, code 0x2E, name 0x2F
    thbDeptCode = 0x2E,
    thbDeptName = 0x2F,
    thbStore = 0x30,      // store ID, code 0x31, name 0x32
    thbStoreCode = 0x31,
    thbStoreName = 0x32,
    thbKind = 0x33,       // 7650 on lines taken from a source bill
    thbText = 0x34,
    thbNoYF = 0x35,
};

// Columns of the payables source documents.
enum : int16_t {
    ysBillCode = 32,      // 引用单号
    ysGYS = 33,           // supplier ID, code 34, name 36
    ysGYSCode = 34,
    ysGYSName = 36,
    ysMoney = 37,         // 金额
    ysCGY = 38,           // buyer ID, code 39, name 40
    ysCGYCode = 39,
    ysCGYName = 40,
    ysYFBill = 41,        // payables bill ID, 0 until created
    ysBillKind = 47,      // bill-kind tag of the purchase bill
    ysDate = 49,          // 单据日期
};

// Columns of the payables source document lines.
enum : int16_t {
    ysbWP = 32,
    ysbDate = 33,
    ysbTargetKind = 34,   // 150 department (and store), 151 store
    ysbDept = 35,
    ysbStore = 36,
    ysbMoney = 37,
    ysbBillKind = 38,
    ysbSourceRow = 39,    // the acceptance or return line
};

// The tables above, for the purchasing working tables that refer to them.
std::span<const TQELTableDef> AcceptanceTables();

}  // namespace platform::acceptance_tables
