// The condition atoms a purchasing list screen hands to its condition
// dialog: plain data the opener creates and frees.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/filter.h"

namespace purchase_client {

// A chosen base-data row: row ID, code, name.
struct TCGSelection {
    int32_t RwID = 0;
    std::string Code;
    std::string Name;
};

// Voucher conditions: the period, goods category, department, store,
// inspector and supplier, and the bill type index (-1 none chosen, 0
// "验收单", 1 "无订单收货", 2 "退货单").
class TJXCCGCreatePzCondiAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TJXCCGCreatePzCondiAtom, 0x12020095);
    double StartDate = 0;
    double EndDate = 0;
    TCGSelection WPLB, Dept, Store, Inspector;
    TCGSelection Supplier;
    int32_t BillTypeIndex = -1;
};

// Order-approval conditions: goods category, department, store, buyer.
class TJXCCGDDApproveCondiAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TJXCCGDDApproveCondiAtom, 0x12020096);
    TCGSelection WPLB, Dept, Store, Buyer;
};

// The common-goods template the selection dialog chose (its row ID).
class TJXCCGCommUseWPSelAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TJXCCGCommUseWPSelAtom, 0x12020097);
    int32_t TemplateID = 0;
};

}  // namespace purchase_client
