// The asset module's voucher side: which bills become vouchers (bill
// metadata of the six system bill types and of user bill types), the
// voucher-creation provider registered with the voucher service, and the
// console manager through which the voucher-template console opens.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ledgerops/audit.h"
#include "platform/ledgerops/console.h"
#include "platform/ledgerops/createpz.h"

namespace assets_client {

// The system bill type of a bill model class: 176 to 181 for the card,
// change, decrease, depreciation, split and workload models; -1 otherwise.
int32_t BillTypeOfModelClass(uint32_t modelClassID);

// One bill of the module as the bill store lists it.
struct TAssetBillProp {
    int32_t BillType = 0;
    std::string BillName;
    int32_t Structure = 0;
    uint32_t HeadTableID = 0, DetailTableID = 0, SecondTableID = 0;
    uint32_t ModelClassID = 0;
    int32_t ModelID = 0;
};
// The stored bill formats of the module service (0x12620010), in format order.
std::vector<TAssetBillProp> ModuleBillProps();

class TASSERTBillMetadataProvider {
public:
    void CreateSystemBillMetadataList();
    void CreateUserBillMetadataList();
    // Rebuilds the list of the bill type's kind and answers its first item
    // of that type; nullptr when none.
    platform::TBillMetaData* FindBillMetadata(int32_t billType);
    // The six system types with their default names.
    const platform::TBillTypeList& GetSystemBillTypeList();
    const platform::TBillTypeList& GetUserBillTypeList() const { return userTypes_; }
    const platform::TBillMetadataList& SystemList() const { return system_; }
    const platform::TBillMetadataList& UserList() const { return user_; }

private:
    platform::TBillTypeList systemTypes_, userTypes_;
    platform::TBillMetadataList system_, user_;
};

class TASSERTCreatePzDataProvider : public platform::TCreatePzObjectProvider {
public:
    K8_CLASS(TASSERTCreatePzDataProvider, 0x12630080);
    platform::TCreatePzRegister DefineRegister() const override;
    platform::TCreatePzMetaData& GetCreatePzMetadata(int32_t objectID) override;
    uint32_t GetTableLabelIDByObjectID(int32_t objectID) override;
    static int32_t TransformBillDataToCreatePzObject(int32_t billType) { return billType; }
    static int32_t TransformCreatePzObjectToBillData(int32_t objectID) { return objectID; }
    TASSERTBillMetadataProvider& Metadata() { return bills_; }

protected:
    void GetCreatePzObjectList(platform::TCreatePzObjectList& list) override;

private:
    TASSERTBillMetadataProvider bills_;
};

extern const platform::TCreatePzRegister CR_CPRegister_ASSERT;
extern const platform::TThingRecord CR_Thing_ASSERT_PzTemplate;
extern const platform::TThingRecord CR_CreatePz_Thing_KmAttributeOfBDT;

// The console of the voucher templates and account groups.
class TBaseSetupManager : public platform::TConsoleManager {
public:
    TBaseSetupManager();
    void CreateThingList(std::vector<platform::TThingRecord>& list) override;
    platform::TOperationManager* Login(int kind, const platform::TThingRecord& thing) override;
};

}  // namespace assets_client
