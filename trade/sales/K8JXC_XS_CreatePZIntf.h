// What sales tells voucher creation: one bill kind, "销售数据表" (kind 2),
// whose data are the voucher middle rows (table 0x1170e) the voucher
// screens store before they ask for the vouchers.
//
//     TXSCreatePzDataProvider provider(nullptr, context);
//     const auto& objects = provider.GetCreatePzObjects();        // one object: 2 "销售数据表"
//     auto& packs = provider.GetCreatePzMetadata(2).Packs;         // table 0x1170e, role 0
#pragma once

#include <cstdint>

#include "K8JXC_Util_PzProvider.h"

namespace platform {
class TComponent;
}

namespace sales_client {

// The registration every sales voucher thing carries: the sales service
// and the provider class, then 0, -1, 0, 0, -1, 0, 0, 0, 0.
extern const platform::TCreatePzRegister CR_CgRegister_JXC_XS;

// The bill kind sales offers.
inline constexpr int32_t XSPzBillType = 2;

// The bill kinds and their metadata: the one system kind; the user list
// stays empty.
class TXSBillMetadataProvider : public trade_common_client::TJXCBillMetadataProvider {
public:
    TXSBillMetadataProvider();
};

class TXSCreatePzDataProvider : public trade_common_client::TJXCCreatePzDataProvider {
public:
    K8_CLASS(TXSCreatePzDataProvider, 0x12320012);
    TXSCreatePzDataProvider();
    TXSCreatePzDataProvider(platform::TComponent* owner, platform::TK8UIContext* context);

    platform::TCreatePzRegister DefineRegister() const override { return CR_CgRegister_JXC_XS; }
};

}  // namespace sales_client
