// The payables bills as the finance organizer, the voucher engine and the
// audit console see them: bill types and bill models, the bills' metadata,
// the voucher provider with its register, and the audit objects.
//
//     uint32_t model = payables_client::BillModelIDOfBillType(57);   // 0x11c30013
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8_Util_Payable_BaseData.h"
#include "platform/jobs/payables_tables.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/createpz.h"
#include "platform/ledgerops/views.h"

namespace platform {
class TK8UIContext;
}

namespace payables_client {

using platform::payables_tables::PayablesServiceID;

// Bill models of the payables bills.
inline constexpr uint32_t cls_PayableInvoiceModel = 0x11c30011;
inline constexpr uint32_t cls_PayableInitInvoiceModel = 0x11c30012;
inline constexpr uint32_t cls_PaymentModel = 0x11c30013;
inline constexpr uint32_t cls_PrepaymentModel = 0x11c30016;
inline constexpr uint32_t cls_OtherPayableModel = 0x11c30018;
inline constexpr uint32_t cls_PrePayWithPayableModel = 0x11c30019;

// The bill model of a bill type (56, 57, 58, 503, 504); -1 for any other.
int64_t BillModelIDOfBillType(int32_t billType);
// The bill type of a system bill model; -1 for any other.
int32_t BillTypeOfModel(uint32_t modelClassID);
// The name of a bill type ("应付款单", ...); "" for another.
std::string PybBillTypeName(int32_t billType);

// The payables module's own context (its service's).
platform::TK8UIContext& PybModuleContext();

// The bill types and metadata of the module.
class TPybBillMetadataProvider {
public:
    // 56, 57, 58, 503, 504 with their names and models.
    const platform::TBillTypeList& GetSystemBillTypeList();
    // The user lists stay empty.
    const platform::TBillTypeList& GetUserBillTypeList() { return userTypes_; }
    void CreateSystemBillMetadataList();
    void CreateUserBillMetadataList() {}
    // The metadata of a system bill type; nullptr when none.
    platform::TBillMetaData* FindBillMetadata(const platform::TBillType& billType);
    const platform::TBillMetadataList& SystemList() const { return systemMeta_; }

private:
    platform::TBillTypeList systemTypes_, userTypes_;
    platform::TBillMetadataList systemMeta_;
};

// The default view of a payables bill type's bills (56, 57, 58, 503, 504;
// any other leaves the view empty).
void PybDefaultViewByObjectID(int32_t objectID, platform::TDefaultViewRecord& view);

// The module's voucher-generation provider.
class TPybCreatePzDataProvider : public platform::TCreatePzObjectProvider {
public:
    K8_CLASS(TPybCreatePzDataProvider, 0x11c20204);
    TPybCreatePzDataProvider() = default;
    explicit TPybCreatePzDataProvider(platform::TK8UIContext* context) { Context = context; }

    platform::TCreatePzRegister DefineRegister() const override;
    platform::TBillMetadataList& GetBillMetadata() override;
    uint32_t GetTableLabelIDByObjectID(int32_t objectID) override;
    void GetDefaultViewByObjectID(int32_t objectID, platform::TDefaultViewRecord& view) const {
        PybDefaultViewByObjectID(objectID, view);
    }
    TPybBillMetadataProvider& Metadata() { return bills_; }
    // Whether the object list was built (it is, once, on the first ask).
    bool Built() const { return built_; }

protected:
    void GetCreatePzObjectList(platform::TCreatePzObjectList& list) override;

private:
    TPybBillMetadataProvider bills_;
    bool built_ = false;
};

// What the module tells the voucher engine.
extern const platform::TCreatePzRegister CR_CPRegister_Payable;

// An object of the audit console: a bill type and its name.
struct TAuditObject {
    int32_t ID = 0;
    std::string Name;
};

// The audit objects of the module: the system bill types, then the user
// ones; each call appends to the list.
class TPybAuditMetaDataProvider {
public:
    explicit TPybAuditMetaDataProvider(platform::TK8UIContext* context = nullptr) : context_(context) {}
    void CreateAuditObjectList();
    const std::vector<TAuditObject>& AuditObjects() const { return objects_; }
    platform::TBillMetaData* FindAuditMetadata(int32_t) { return nullptr; }
    void GetDefaultViewByObjectID(int32_t objectID, platform::TDefaultViewRecord& view) const {
        PybDefaultViewByObjectID(objectID, view);
    }
    // The head table of the object's bills; 0 when unknown.
    uint32_t GetTableLabelIDByObjectID(int32_t objectID);
    // The bill type of an audit object.
    static int32_t TransformAuditObjectToBillData(const TAuditObject& object) { return object.ID; }

private:
    [[maybe_unused]] platform::TK8UIContext* context_;
    TPybBillMetadataProvider bills_;
    std::vector<TAuditObject> objects_;
};

}  // namespace payables_client
