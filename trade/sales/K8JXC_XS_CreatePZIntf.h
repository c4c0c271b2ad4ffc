// What sales tells voucher creation: one bill kind, "销售数据表" (kind 2),
// whose data are the voucher middle rows (table 0x1170e) the voucher
// screens store before they ask for the vouchers.
//
//     TXSCreatePzDataProvider provider(nullptr, context);
//     const auto& objects = provider.GetCreatePzObjects();        // one object: 2 "销售数据表"
//     auto& packs = provider.GetCreatePzMetadata(2).Packs;         // table 0x1170e, role 0
#pragma once

#include <cstdint>

#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/createpz.h"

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
class TXSBillMetadataProvider {
public:
    const platform::TBillTypeList& GetSystemBillTypeList();
    const platform::TBillTypeList& GetUserBillTypeList() const { return userTypes_; }
    void CreateSystemBillMetadataList();
    // nullptr for a user kind and for a kind without metadata.
    platform::TBillMetaData* FindBillMetadata(const platform::TBillType& billType);

private:
    platform::TBillTypeList systemTypes_, userTypes_;
    platform::TBillMetadataList system_;
};

class TXSCreatePzDataProvider : public platform::TCreatePzObjectProvider {
public:
    K8_CLASS(TXSCreatePzDataProvider, 0x12320012);
    TXSCreatePzDataProvider() = default;
    TXSCreatePzDataProvider(platform::TComponent* owner, platform::TK8UIContext* context);

    platform::TCreatePzRegister DefineRegister() const override { return CR_CgRegister_JXC_XS; }
    platform::TBillMetaData* GetBillMetadata(const platform::TBillType& billType) {
        return bills_.FindBillMetadata(billType);
    }
    // The tables of the object's kind by its table structure.
    platform::TCreatePzMetaData& GetCreatePzMetadata(int32_t objectID) override;
    uint32_t GetTableLabelIDByObjectID(int32_t) override { return 0; }
    // The voucher objects, one per kind of the system list, then of the user list.
    const platform::TCreatePzObjectList& GetCreatePzObjects();
    TXSBillMetadataProvider& Metadata() { return bills_; }

protected:
    void GetCreatePzObjectList(platform::TCreatePzObjectList& list) override;

private:
    TXSBillMetadataProvider bills_;
    platform::TCreatePzObjectList objects_;
};

}  // namespace sales_client
