// The receivables module's bills as the finance organizer and the voucher
// engine see them: bill types and bill models, the bills' metadata, the
// voucher provider and its register, and the module's options object.
//
//     auto& options = receivables_client::FetchSystemInfo(ctx);   // read afresh on every call
//     if (options.Data.OverLimitAlarm) ...
//     uint32_t model = receivables_client::BillModelIDOfBillType(39);   // 0x1183003a
#pragma once

#include <cstdint>

#include "platform/jobs/receivables_jobs.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/createpz.h"
#include "platform/ledgerops/views.h"

namespace platform {
class TK8UIContext;
}

namespace receivables_client {

using platform::receivables_jobs::RcvServiceID;
using platform::receivables_jobs::TRCVBillType;
using platform::receivables_jobs::TRCVSystemInfo;

// Bill models of the receivables bills.
inline constexpr uint32_t cls_ReceContactModel = 0x11830034;
inline constexpr uint32_t cls_ReceAffirmModel = 0x11830038;
inline constexpr uint32_t cls_ReceGatheringModel = 0x1183003a;
inline constexpr uint32_t cls_ReceRefundmentModel = 0x1183003c;
inline constexpr uint32_t cls_ReceNoteModel = 0x1183003d;
inline constexpr uint32_t cls_ReceInitAffirmModel = 0x1183003e;
inline constexpr uint32_t cls_ReceInitGatheringModel = 0x11830040;

// The bill model of a bill type: 36, 37, 39 and 41; 0 for any other.
uint32_t BillModelIDOfBillType(TRCVBillType billType);
uint32_t BillModelIDOfBillType(int32_t billType);

// The bill type whose system bills a bill model writes (37, 39, 41); 0 for
// a model the module's system bills do not list (the contract included).
int32_t SystemBillTypeOfModel(uint32_t modelClassID);

// The process's receivables options, read afresh from the option store
// (type 260, key "401"). Without a stored blob the object keeps what it
// held (its defaults, or the last load). A blob that cannot be read is
// told once per failed load and the defaults are used; the stored rows
// stay, and the options page's next save replaces the item.
TRCVSystemInfo& FetchSystemInfo(platform::TK8UIContext& context);
// Loads the stored options into info as FetchSystemInfo does; answers
// whether a stored blob was read.
bool LoadSystemInfo(platform::TK8UIContext& context, TRCVSystemInfo& info);

// The bill types and metadata of the module.
class TRCVBillMetadataProvider {
public:
    // 37, 39, 41 with their default names.
    const platform::TBillTypeList& GetSystemBillTypeList();
    // The bills the users defined for the module.
    const platform::TBillTypeList& GetUserBillTypeList();
    // The metadata of a bill type (user or system, by its user flag); nullptr when none.
    platform::TBillMetaData* FindBillMetadata(const platform::TBillType& billType);
    void CreateSystemBillMetadataList();
    void CreateUserBillMetadataList();
    const platform::TBillMetadataList& SystemList() const { return systemMeta_; }
    const platform::TBillMetadataList& UserList() const { return userMeta_; }

private:
    platform::TBillTypeList systemTypes_, userTypes_;
    platform::TBillMetadataList systemMeta_, userMeta_;
};

// The module's voucher-generation provider.
class TRCVCreatePzDataProvider : public platform::TCreatePzObjectProvider {
public:
    K8_CLASS(TRCVCreatePzDataProvider, 0x11820201);
    TRCVCreatePzDataProvider() = default;
    explicit TRCVCreatePzDataProvider(platform::TK8UIContext* context) { Context = context; }

    platform::TCreatePzRegister DefineRegister() const override;
    platform::TBillMetadataList& GetBillMetadata() override;
    platform::TCreatePzMetaData& GetCreatePzMetadata(int32_t objectID) override;
    uint32_t GetTableLabelIDByObjectID(int32_t objectID) override;
    // The metadata of a bill type, as the metadata provider finds it.
    platform::TBillMetaData* GetBillMetadata(const platform::TBillType& billType);
    // The default view of a voucher object's bills (37, 39, 41; any other
    // leaves the view empty).
    void GetDefaultViewByObjectID(int32_t objectID, platform::TDefaultViewRecord& view) const;
    // The voucher objects, rebuilt on every call: one per system bill type.
    const platform::TCreatePzObjectList& GetCreatePzObjects();

    static void TransformBillDataToCreatePzObject(const platform::TBillType& bill, platform::TCreatePzObject& object) {
        object.Data.ObjectID = bill.Data.Number;
    }
    static void TransformCreatePzObjectToBillData(const platform::TCreatePzObject& object, platform::TBillType& bill) {
        bill.Data.Number = object.Data.ObjectID;
    }
    TRCVBillMetadataProvider& Metadata() { return bills_; }

protected:
    void GetCreatePzObjectList(platform::TCreatePzObjectList& list) override;

private:
    TRCVBillMetadataProvider bills_;
    platform::TCreatePzObjectList objects_;
};

// What the module tells the voucher engine.
extern const platform::TCreatePzRegister CR_CPRegister_Receivables;

}  // namespace receivables_client
