// The bill list controller of the contract bills (the personnel file's controller's
// twin; what differs is its THrBillListKind).
#pragma once

#include <memory>

#include "K8_Util_EmplInfoBillUICtrl.h"

namespace hr_client {

class TEmpContractBillItem : public THrBillItemBase {
public:
    K8_CLASS(TEmpContractBillItem, 0x12760033);
};
class TEmpContractBillItems : public THrBillItemsOf<TEmpContractBillItem> {
public:
    K8_CLASS(TEmpContractBillItems, 0x12760034);
    const THrBillListKind& ListKind() const override { return EmpContractBillKind; }
};

class TEmpContractBillUtil : public THrBillUtilBase {
public:
    K8_CLASS(TEmpContractBillUtil, 0x12760035);
    TEmpContractBillUtil() : THrBillUtilBase(EmpContractBillKind) {}

protected:
    std::unique_ptr<THrBillItemsBase> NewBillList() const override { return std::make_unique<TEmpContractBillItems>(); }
};

}  // namespace hr_client
