// The urgent requisition tables of the purchasing service (0x12010000):
// urgent requisition heads (jxc_jjsqdh) and their lines (jxc_jjsqdb).
//
// The lines carry the whole urgent path: entered and submitted on the
// requisition, approved at one or two levels, ordered with a supplier, a
// buyer and a price, and accepted, each step moving the line's urgent pipe
// state (0 new, 1 submitted, 2 and 3 approved at level 1 and 2, -1 void,
// 5 ordered, 6 accepted, 7 handed to the main pipeline).
//
//     auto& line = platform::TableLabelByID(tbl_JXC_JJSQDB).CreateEmptyCacheItem(head);
//     line.FieldByColumnID(jjbQty).SetAsFloat(2);
#pragma once

#include <cstdint>
#include <span>

namespace platform {
struct TQELTableDef;
}

namespace platform::urgent_tables {

inline constexpr uint32_t tbl_JXC_JJSQDH = 0x10F0F;  // jxc_jjsqdh: urgent requisition heads
inline constexpr uint32_t tbl_JXC_JJSQDB = 0x10F10;  // jxc_jjsqdb: their lines

// Columns of the head (6 bill number, 13 format, 15 bill date).
enum : int16_t {
    jjhDept = 33,         // requesting department ID, code 34 (picked), name 35
    jjhRef = 36,          // a further reference, copied to the lines
    jjhStore = 39,        // store ID, code 40 (picked), name 41
    jjhApplicant = 42,    // applicant ID, code 43 (picked), name 44
    jjhSubmitted = 48,    // 0 open, 1 submitted
    jjhState = 49,        // 0 for a new bill
    jjhKindName = 50,     // the default name of the requisition kind
};

// Columns of the lines.
enum : int16_t {
    jjbMaster = 2,        // head row ID
    jjbWP = 32,           // goods ID, code 33 (picked), name 34
    jjbWPCode = 33,
    jjbWPName = 34,
    jjbWPModel = 35,      // 规格型号
    jjbUnitName = 37,
    jjbQty = 38,          // requested (and ordered) quantity
    jjbApproveRemark = 41,
    jjbGYS = 43,          // supplier ID, name 44
    jjbGYSName = 44,
    jjbPrice = 45,
    jjbPipeState = 47,    // the urgent pipe state; on the approval screen the opinion
    jjbSubmitted = 48,    // 1 submitted with its head
    jjbDept = 49,         // department ID, name 50
    jjbDeptName = 50,
    jjbStore = 51,        // store ID, name 52
    jjbStoreName = 52,
    jjbRef = 53,          // copy of the head's further reference
    jjbApplicant = 58,    // applicant ID, name 59
    jjbApplicantName = 59,
    jjbSQCode = 60,       // requisition number
    jjbSQDate = 61,       // requisition date
    jjbReason = 62,
    jjbMaxMoney = 65,     // the maximum limit of the line's money
    jjbChecked = 66,      // 1: accepted on the urgent acceptance screen
    jjbRealQty = 67,      // received quantity, without gifts
    jjbGiftQty = 68,
    jjbTotalQty = 69,     // received plus gift
    jjbMoney = 70,
    jjbMemo = 71,         // the acceptance's remark
    jjbCheckCode = 72,    // check bill code
    jjbCheckDate = 73,
    jjbYHY = 74,          // checker ID, code 75, name 76
    jjbYHYCode = 75,
    jjbYHYName = 76,
    jjbCGY = 79,          // buyer ID, name 80
    jjbCGYName = 80,
    jjbOrderCode = 84,    // urgent order number
    jjbOrderMaker = 85,   // who made the urgent order
    jjbOrderDate = 86,    // the day the urgent order was made
    jjbCGType = 90,       // purchase type: 0 one-off, 1 store purchase, 2 direct in-out
    jjbAddMoney = 91,     // additional amount (carriage), booked with the money
    jjbDW = 92,           // unit ID of the goods (unit name 37)
    jjbGYSText = 93,      // the supplier as text, for the payables document
    jjbCheckMaker = 94,   // who entered the acceptance
    jjbYear = 95,         // accounting year of the acceptance
    jjbApproveDate = 96,  // date of the latest approval
    jjbApprover = 97,     // name of the latest approver
};

// The table definitions, as registered with the purchasing service.
std::span<const TQELTableDef> UrgentTables();

}  // namespace platform::urgent_tables
