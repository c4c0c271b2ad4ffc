// The internal sales order and contract models: the standard actions with
// the liquidate item, an edit right of their own and no submit lock.
#pragma once

#include "K8JXC_Util_XSBase.h"

namespace sales_client {

class TK8JXC_BM_XSDD : public TK8JXCXSBillModel {
public:
    K8_BILLMODEL(TK8JXC_BM_XSDD, 0x12320101, 0x1120);
    std::string ModelDescription() const override { return "销售-销售订单(内部使用)"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    int64_t GetBillModifyResID() override { return 0x6523; }
    bool FiltersGoods() const override { return false; }
};

class TK8JXC_BM_XSHT : public TK8JXCXSBillModel {
public:
    K8_BILLMODEL(TK8JXC_BM_XSHT, 0x12320102, 0x1121);
    std::string ModelDescription() const override { return "销售-销售合同(内部使用)"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    int64_t GetBillModifyResID() override { return 0x6526; }
    bool FiltersGoods() const override { return false; }
    // The head's two values on every line; no total, no term dates.
    bool BeforeSave() override;
};

}  // namespace sales_client
