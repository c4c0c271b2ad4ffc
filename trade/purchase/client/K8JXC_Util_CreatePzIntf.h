// What purchasing tells voucher creation: one bill type, "采购数据表"
// (bill type 1), whose data are the purchase voucher data rows (table
// 0x10F15) the voucher screens write before they ask for the vouchers.
//
//     TCgCreatePzDataProvider provider(nullptr, context);
//     const auto& objects = provider.CreatePzObjectList();        // one object: 1 "采购数据表"
//     auto& packs = provider.GetCreatePzMetadata(1).Packs;         // table 0x10F15, role 0
#pragma once

#include <cstdint>

#include "K8JXC_Util_PzProvider.h"

namespace platform {
class TComponent;
}

namespace purchase_client {

// The registration every purchasing voucher thing and request carries:
// the purchasing service and the provider class, then 0, -1, 0, 0, -1, 0, 0, 0, 0.
extern const platform::TCreatePzRegister CR_CgRegister_JXC_CG;

// The bill type purchasing offers.
inline constexpr int32_t CgPzBillType = 1;

// The bill types and their metadata: the one system bill type; the user
// list stays empty.
class TCgBillMetadataProvider : public trade_common_client::TJXCBillMetadataProvider {
public:
    TCgBillMetadataProvider();
};

class TCgCreatePzDataProvider : public trade_common_client::TJXCCreatePzDataProvider {
public:
    K8_CLASS(TCgCreatePzDataProvider, 0x12020090);
    TCgCreatePzDataProvider();
    TCgCreatePzDataProvider(platform::TComponent* owner, platform::TK8UIContext* context);

    platform::TCreatePzRegister DefineRegister() const override { return CR_CgRegister_JXC_CG; }
};

}  // namespace purchase_client
