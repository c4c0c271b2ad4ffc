// The purchase voucher source rows of the purchasing service (0x12010000):
// the accepted amounts summarised per goods and per department or store,
// as the service lists them for the voucher screens. A row belongs to a
// department (target kind 150) or to a store (151); the service sets its
// voucher reference once a voucher was made from it.
//
//     auto row = platform::TableLabelByID(tbl_JXC_CGPZSource).CreateEmptyCacheItem();
//     row->FieldByColumnID(pzsTargetKind).SetAsInteger(pzsStoreKind);
#pragma once

#include <cstdint>

namespace platform::purchase_voucher_tables {

inline constexpr uint32_t tbl_JXC_CGPZSource = 0x10F14;  // jxc_cgpzsource: voucher source rows

inline constexpr int32_t pzsDeptKind = 150;   // the amount belongs to a department
inline constexpr int32_t pzsStoreKind = 151;  // the amount belongs to a store

// Columns of the voucher source rows.
enum : int16_t {
    pzsWP = 32,           // goods (or goods category) ID, code 33, name 34
    pzsWPCode = 33,
    pzsWPName = 34,
    pzsMoney = 35,        // total amount
    pzsDeptCode = 36,     // department code, ID 37, name 38
    pzsDept = 37,
    pzsDeptName = 38,
    pzsStoreCode = 39,    // store code, ID 40, name 41
    pzsStore = 40,
    pzsStoreName = 41,
    pzsTargetKind = 42,   // 150 department, 151 store
    pzsBillKind = 43,     // bill-kind tag of the purchase bill
    pzsDate = 44,         // acceptance date
    pzsSHRef = 45,        // acceptance reference: finds the row's supplier
    pzsPzRef = 46,        // voucher reference, set on rows that have a voucher
    pzsText = 47,
    pzsGYSName = 48,      // supplier
    pzsValue1 = 49,       // carried into the voucher data row
    pzsValue2 = 50,
};

}  // namespace platform::purchase_voucher_tables
