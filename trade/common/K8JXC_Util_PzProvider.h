// What a trade module tells voucher creation when it offers one system bill
// type whose data are one table of voucher data rows (purchasing: 1
// "采购数据表" on table 0x10F15; sales: 2 "销售数据表" on table 0x1170e).
// A module derives its registered provider from TJXCCreatePzDataProvider,
// naming the bill type, its caption and the table:
//
//     class TCgCreatePzDataProvider : public TJXCCreatePzDataProvider {
//         K8_CLASS(TCgCreatePzDataProvider, 0x12020090);
//         TCgCreatePzDataProvider() : TJXCCreatePzDataProvider({1, "采购数据表", tbl_JXC_CG2PZ}) {}
//         ...
//     };
#pragma once

#include <cstdint>
#include <string>

#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/createpz.h"

namespace trade_common_client {

// The one system bill type of a module: its number, caption and data table.
struct TJXCPzBillType {
    int32_t Number = 0;
    std::string Name;
    uint32_t HeadTableID = 0;
};

// The bill types and their metadata: the one system bill type; the user
// list stays empty.
class TJXCBillMetadataProvider {
public:
    explicit TJXCBillMetadataProvider(TJXCPzBillType type) : type_(std::move(type)) {}
    // Emptied and filled with the one bill type.
    const platform::TBillTypeList& GetSystemBillTypeList();
    const platform::TBillTypeList& GetUserBillTypeList() const { return userTypes_; }
    // Emptied and filled with the one metadata (table kind 0, the data table).
    void CreateSystemBillMetadataList();
    // nullptr for a user-defined bill type (the lists are not touched) and
    // for a type without metadata.
    platform::TBillMetaData* FindBillMetadata(const platform::TBillType& billType);

private:
    TJXCPzBillType type_;
    platform::TBillTypeList systemTypes_, userTypes_;
    platform::TBillMetadataList system_;
};

// The provider's work; the module's class adds its identity and register.
class TJXCCreatePzDataProvider : public platform::TCreatePzObjectProvider {
public:
    explicit TJXCCreatePzDataProvider(TJXCPzBillType type) : bills_(std::move(type)) {}

    using platform::TCreatePzObjectProvider::GetBillMetadata;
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
    TJXCBillMetadataProvider& Metadata() { return bills_; }
    // The voucher objects, rebuilt on every call: one per bill type of the
    // system list, then of the user list.
    const platform::TCreatePzObjectList& GetCreatePzObjects();

protected:
    void GetCreatePzObjectList(platform::TCreatePzObjectList& list) override;

private:
    TJXCBillMetadataProvider bills_;
    platform::TCreatePzObjectList objects_;
};

}  // namespace trade_common_client
