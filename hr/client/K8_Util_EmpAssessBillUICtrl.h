// The bill list controller of the assessment bills (the personnel file's controller's
// twin; what differs is its THrBillListKind).
#pragma once

#include <memory>

#include "K8_Util_EmplInfoBillUICtrl.h"

namespace hr_client {

class TEmpAssessBillItem : public THrBillItemBase {
public:
    K8_CLASS(TEmpAssessBillItem, 0x12760044);
};
class TEmpAssessBillItems : public THrBillItemsOf<TEmpAssessBillItem> {
public:
    K8_CLASS(TEmpAssessBillItems, 0x12760045);
    const THrBillListKind& ListKind() const override { return EmpAssessBillKind; }
};

class TEmpAssessBillUtil : public THrBillUtilBase {
public:
    K8_CLASS(TEmpAssessBillUtil, 0x12760046);
    TEmpAssessBillUtil() : THrBillUtilBase(EmpAssessBillKind) {}

protected:
    std::unique_ptr<THrBillItemsBase> NewBillList() const override { return std::make_unique<TEmpAssessBillItems>(); }
};

}  // namespace hr_client
