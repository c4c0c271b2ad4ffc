// What purchasing tells voucher creation: one bill type, "采购数据表"
// (bill type 1), whose data are the purchase voucher data rows (table
// 0x10F15) the voucher screens write before they ask for the vouchers.
//
//     TCgCreatePzDataProvider provider(nullptr, context);
//     const auto& objects = provider.CreatePzObjectList();        // one object: 1 "采购数据表"
//     auto& packs = provider.GetCreatePzMetadata(1).Packs;         // table 0x10F15, role 0
#pragma once

#include <cstdint>

#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/createpz.h"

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
class TCgBillMetadataProvider {
public:
    // Emptied and filled with the one bill type.
    const platform::TBillTypeList& GetSystemBillTypeList();
    const platform::TBillTypeList& GetUserBillTypeList() const { return userTypes_; }
    // Emptied and filled with the one metadata (table kind 0, table 0x10F15).
    void CreateSystemBillMetadataList();
    // nullptr for a user-defined bill type (the lists are not touched) and
    // for a type without metadata.
    platform::TBillMetaData* FindBillMetadata(const platform::TBillType& billType);

private:
    platform::TBillTypeList systemTypes_, userTypes_;
    platform::TBillMetadataList system_;
};

class TCgCreatePzDataProvider : public platform::TCreatePzObjectProvider {
public:
    K8_CLASS(TCgCreatePzDataProvider, 0x12020090);
    TCgCreatePzDataProvider() = default;
    TCgCreatePzDataProvider(platform::TComponent* owner, platform::TK8UIContext* context);

    platform::TCreatePzRegister DefineRegister() const override { return CR_CgRegister_JXC_CG; }
    // The metadata of the bill type; nullptr when it has none.
    platform::TBillMetaData* GetBillMetadata(const platform::TBillType& billType) {
        return bills_.FindBillMetadata(billType);
    }
    // The tables of the object's bill type by its table kind (kind 0 the
    // first table, role 0; kind 1 also the second, role 1; kind 2 also the
    // third, role 1); no packs when the type has no metadata. The same
    // object on every call.
    platform::TCreatePzMetaData& GetCreatePzMetadata(int32_t objectID) override;
    uint32_t GetTableLabelIDByObjectID(int32_t) override { return 0; }
    // No default view.
    void GetDefaultViewByObjectID(int32_t) const {}
    static void TransformBillDataToCreatePzObject(const platform::TBillType& billType, platform::TCreatePzObject& object) {
        object.Data.ObjectID = billType.Data.Number;
    }
    static void TransformCreatePzObjectToBillData(platform::TBillType& billType, const platform::TCreatePzObject& object) {
        billType.Data.Number = object.Data.ObjectID;
    }
    TCgBillMetadataProvider& Metadata() { return bills_; }
    // The voucher objects, rebuilt on every call: one per bill type of the
    // system list, then of the user list.
    const platform::TCreatePzObjectList& GetCreatePzObjects();

protected:
    void GetCreatePzObjectList(platform::TCreatePzObjectList& list) override;

private:
    TCgBillMetadataProvider bills_;
    platform::TCreatePzObjectList objects_;
};

}  // namespace purchase_client
