// Purchase plan lines (jxc_cgjhdb) as bills of the order approval workflow.
// The model's head row is the plan line; the order approval scripts move it
// on with SetPiPeState: cancelled (-1), back to the pool for a new buyer (0),
// back to its buyer for a new supplier (2) or approved for ordering (6).
#pragma once

#include <cstdint>
#include <string>

#include "platform/billdesign/bizmodel.h"
#include "platform/scriptpack/objectwrapper.h"

namespace purchase_client {

// The workflow bill of order approval; its screen is the plan approval.
inline constexpr int32_t kDDApproveBillNo = -2;
inline constexpr platform::ClassID kCGPlanApproveFrame = 0x1202001D;
// The date a plan line passed order approval (jxc_cgjhdb).
inline constexpr int16_t jhbDDApproveDate = 0x4E;

class TK8JXC_DDApprove : public platform::TAbstractBillBusinessModel {
public:
    K8_BILLMODEL(TK8JXC_DDApprove, 0x12020041, 0x1010);
    std::string ModelDescription() const override { return "进销存采购-采购订单审批"; }
    uint32_t GetDefaultSvcID() const override { return 0x12010000; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 0;
        return true;
    }

    // Writes state into the plan line (with the remark, supplier and date
    // that go with it), recomputes the money from the purchase quantity and
    // the unit price, and saves the line.
    void SetPiPeState(int32_t state);
};

// SetPipeState and the pipe states published to the order approval scripts.
class TDDApproveScript : public platform::scriptpack::TCustomObjectWrapper {
public:
    const std::type_info& GetObjClass() const override { return typeid(TK8JXC_DDApprove); }
    void DefineClass(platform::scriptpack::TScriptClass& cls) override;
    void CallMethod(const platform::scriptpack::TScriptInstance& instance, const std::type_info& cls,
                    const std::string& name, const platform::scriptpack::TScriptArgs& args,
                    platform::Variant& result) override;
};

}  // namespace purchase_client
