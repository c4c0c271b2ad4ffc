// Vouchers of inventory bills: created one per bill, merged, or removed,
// through the voucher service's controls; and the provider that tells
// voucher creation which inventory bill kinds exist and where their data is.
//
//     TKcCreatePzDataProvider provider(&context);
//     for (auto* t : provider.GetBillTypeList()) ...            // the kinds offered
//     auto& packs = provider.GetCreatePzMetadata(0x1100).Packs;  // master role 0, detail role 1
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/jobs/trade_common_jobs.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/createpz.h"
#include "platform/ledgerops/views.h"

namespace platform {
class TComponent;
class TK8UIContext;
class TQELDBTableLabel;
}

namespace stock_client {

// The registration the inventory module's voucher things carry: the
// inventory service, the provider class, then the voucher service's own values.
platform::TCreatePzRegister KCCreatePzRegister();

// Creates (create) or removes the vouchers of the bills of the kind
// modelID: merged vouchers when merged and create, else one per bill. The
// errors of the voucher service come back as exceptions.
void JXC_UI_CreatePZ(platform::TComponent* owner, int32_t modelID,
                     const platform::trade_common_jobs::TBillIDPairDArray& bills, bool merged, bool create,
                     const std::string& user);

// ---- what the inventory module tells voucher creation

// The tables of a bill kind: master and detail are required, the third may be nullptr.
struct TK8KCBillTblbs {
    const platform::TQELDBTableLabel* Master = nullptr;
    const platform::TQELDBTableLabel* Detail = nullptr;
    const platform::TQELDBTableLabel* Third = nullptr;
};

// One inventory bill kind offered to voucher creation: its bill-model
// number (Data.Number), caption (Data.Name) and tables. Raises "TblbMaster"
// or "TblbDetail" when that table is missing.
class TK8KCBillType : public platform::TBillType {
public:
    explicit TK8KCBillType(const TK8KCBillTblbs& tables = {});
    const TK8KCBillTblbs& Tables() const { return tables_; }
    // Built on first use.
    platform::TBillMetaData& GetBillMetadata();

protected:
    // The kind's number and caption; structure 0 master only, 1 with
    // detail, 2 with a third table; each table's ID, name and caption; and
    // the master's columns 1, 6, 14 and 3 (row ID, code, bill type, row
    // version) as MasterKeyColumns, comma-joined, a column the master
    // lacks left empty.
    virtual void InitBillMetadata(platform::TBillMetaData& metadata);

private:
    TK8KCBillTblbs tables_;
    std::unique_ptr<platform::TBillMetaData> metadata_;
};

class TK8KCBillTypeList : public platform::TQELCollectionOf<TK8KCBillType> {
public:
    TK8KCBillType& AddBillType(const TK8KCBillTblbs& tables, int32_t id, const std::string& caption);
    TK8KCBillType* FindBillTypeByID(int32_t id) const;
    // Raises "GetBillTypeByID(ID Invalid)" when no kind has the ID.
    TK8KCBillType& GetBillTypeByID(int32_t id) const;
};

// One voucher object: a bill kind with its tables (ID and caption as the kind's).
class TK8KCCreatePzObject : public platform::TCreatePzObject {
public:
    explicit TK8KCCreatePzObject(const TK8KCBillTblbs& tables = {});
    const TK8KCBillTblbs& Tables() const { return tables_; }
    // Built on first use.
    platform::TCreatePzMetaData& GetCreatePzMetaData();

protected:
    // A pack per table: master role 0, detail and third role 1.
    virtual void InitCreatePzMetaData(platform::TCreatePzMetaData& metadata);

private:
    TK8KCBillTblbs tables_;
    std::unique_ptr<platform::TCreatePzMetaData> metadata_;
};

class TK8KCCreatePzObjectList : public platform::TQELCollectionOf<TK8KCCreatePzObject> {
public:
    TK8KCCreatePzObject& AddObjByBillType(const TK8KCBillType& billType);
    TK8KCCreatePzObject* FindCreatePzObjectByID(int32_t id) const;
    // Raises "GetCreatePzObjectByID(ID Invalid)" when no object has the ID.
    TK8KCCreatePzObject& GetCreatePzObjectByID(int32_t id) const;
};

// The inventory module's voucher provider: the kinds of the descriptor
// list offered for voucher work (those reserved to a module used on its
// own only when it is) whose registered model is an inventory bill model
// with master and detail tables.
class TKcCreatePzDataProvider : public platform::TCreatePzObjectProvider {
public:
    K8_CLASS(TKcCreatePzDataProvider, 0x121200a1);  // 0x12120090 is the start of use screen
    TKcCreatePzDataProvider() = default;
    explicit TKcCreatePzDataProvider(platform::TK8UIContext* context) { Context = context; }

    platform::TCreatePzRegister DefineRegister() const override { return KCCreatePzRegister(); }
    // The metadata of every kind, in kind order.
    platform::TBillMetadataList& GetBillMetadata() override;
    platform::TBillMetaData& GetBillMetadata(int32_t billType) { return GetBillTypeList().GetBillTypeByID(billType).GetBillMetadata(); }
    platform::TCreatePzMetaData& GetCreatePzMetadata(int32_t objectID) override;
    uint32_t GetTableLabelIDByObjectID(int32_t objectID) override;
    // No default view: the view stays empty.
    void GetDefaultViewByObjectID(int32_t objectID, platform::TDefaultViewRecord& view) const;
    // Built once per provider.
    TK8KCBillTypeList& GetBillTypeList();
    TK8KCCreatePzObjectList& GetObjectList();

protected:
    void GetCreatePzObjectList(platform::TCreatePzObjectList& list) override;

private:
    std::unique_ptr<TK8KCBillTypeList> types_;
    std::unique_ptr<TK8KCCreatePzObjectList> objects_;
    bool metadataBuilt_ = false;
};

}  // namespace stock_client
