// The payables tables of the business server package, registered for the
// payables service (0x11c10010): the payables bill head with the payables
// bill's detail and the other payables bill's account rows, the payment
// head (payments, prepayments and the prepay-with-payable transfer bills)
// and the payment detail, the payables balances and the matching courses.
// Row classes are the label classes + 1 (TK8CacheItemYF_Yfk1 0x11c01002,
// TK8CacheItemYF_Fk1 0x11c01006, TK8CacheItemYF_Fk2 0x11c01008,
// TK8CacheItemYF_CAVCourse 0x11c0100c, TK8CacheItemYF_Yfk2 0x11c01010).
//
//     const auto& head = *platform::TableLabelOfID(platform::payables_tables::tbl_YF_Fk1);
//     auto row = head.CreateEmptyCacheItem();
//     row->FieldByName("AllFkMoney").SetAsFloat(100);
#pragma once

#include <cstdint>
#include <span>

#include "platform/data/tabledesc.h"

namespace platform::payables_tables {

inline constexpr uint32_t PayablesServiceID = 0x11c10010;

enum TPybTableID : uint32_t {
    tbl_YF_Yfk1 = 0x10900,  // payables bill head (bill types 56 and 503)
    tbl_YF_Yfk3 = 0x10901,  // payables bill detail (56): date and amount
    tbl_YF_Fk1 = 0x10902,   // payment head (57, 58 and 504)
    tbl_YF_Fk2 = 0x10903,   // payment detail: the settled or set-against bills
    tbl_YF_PayableBalance = 0x10904,  // balances per account, supplier, department, person, currency and period
    tbl_YF_CAVCourse = 0x10905,  // matching courses: one row per matched pair
    tbl_YF_Yfk2 = 0x10907,  // other payables bill detail (503): one account row each
};

std::span<const TQELTableDef> PayablesTables();

}  // namespace platform::payables_tables
