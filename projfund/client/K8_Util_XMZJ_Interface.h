// The project-funds module's voucher side: which bills become vouchers (the
// bill metadata of the three system bill types and of the users' own bill
// types), the voucher-creation provider registered with the voucher package,
// and the console manager behind the voucher templates.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ledgerops/audit.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/console.h"
#include "platform/ledgerops/createpz.h"

namespace projfund_client {

// The bill type of a project-funds model class: 0x12600014 155,
// 0x12600016 237, 0x1260001D 240, 0x12600026 234; -1 for any other.
int32_t XMZJBillTypeOfModelClass(uint32_t modelClassID);

class TXmZjBillMetadataProvider {
public:
    void CreateSystemBillMetadataList();
    void CreateUserBillMetadataList();
    // Rebuilds the list of the bill type's kind and answers its first entry
    // of that type; nullptr when none.
    platform::TBillMetaData* FindBillMetadata(int32_t billType);
    // 155, 234 (240 under edition flag A), 237, named by their default
    // enumeration items.
    const platform::TBillTypeList& GetSystemBillTypeList();
    const platform::TBillTypeList& GetUserBillTypeList() const { return userTypes_; }
    const platform::TBillMetadataList& SystemList() const { return system_; }
    const platform::TBillMetadataList& UserList() const { return user_; }

private:
    platform::TBillTypeList systemTypes_, userTypes_;
    platform::TBillMetadataList system_, user_;
};

class TXmZjCreatePzDataProvider : public platform::TCreatePzObjectProvider {
public:
    K8_CLASS(TXmZjCreatePzDataProvider, 0x12590094);
    platform::TCreatePzRegister DefineRegister() const override;
    platform::TCreatePzMetaData& GetCreatePzMetadata(int32_t objectID) override;
    uint32_t GetTableLabelIDByObjectID(int32_t objectID) override;
    void GetDefaultViewByObjectID(int32_t objectID) { (void)objectID; }
    static int32_t TransformBillDataToCreatePzObject(int32_t billType) { return billType; }
    static int32_t TransformCreatePzObjectToBillData(int32_t objectID) { return objectID; }
    TXmZjBillMetadataProvider& Metadata() { return bills_; }

protected:
    void GetCreatePzObjectList(platform::TCreatePzObjectList& list) override;

private:
    TXmZjBillMetadataProvider bills_;
};

extern const platform::TThingRecord CR_Thing_XMZJ_PzTemplate;
extern const platform::TThingRecord CR_Thing_XMZJ_KmAttribute;

// The console of the voucher templates and account groups.
class TBaseSetupManager : public platform::TConsoleManager {
public:
    TBaseSetupManager();
    void CreateThingList(std::vector<platform::TThingRecord>& list) override;
    platform::TOperationManager* Login(int kind, const platform::TThingRecord& thing) override;
};

}  // namespace projfund_client
