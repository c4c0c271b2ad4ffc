#include "K8JXC_XS_CreatePZIntf.h"

#include "platform/data/tablelabel.h"
#include "platform/jobs/sales_jobs.h"

namespace sales_client {

K8_REGISTER_CREATEPZ_PROVIDERS(TXSCreatePzDataProvider);

const platform::TCreatePzRegister CR_CgRegister_JXC_XS = {
    platform::sales_jobs::SalesServiceID, int32_t(TXSCreatePzDataProvider::K8ClassID), 0, -1, 0, 0, -1, 0, 0, 0, 0};

const platform::TBillTypeList& TXSBillMetadataProvider::GetSystemBillTypeList() {
    systemTypes_.Clear();
    auto& type = systemTypes_.Add();
    type.Data.Number = XSPzBillType;
    type.Data.Name = "销售数据表";
    type.Data.UserFlag = 0;
    return systemTypes_;
}

void TXSBillMetadataProvider::CreateSystemBillMetadataList() {
    system_.Clear();
    auto& meta = system_.Add();
    meta.BillTypeData.BillType = XSPzBillType;
    meta.BillTableData.Structure = 0;
    meta.BillTableData.HeadTableID = platform::sales_jobs::tbl_XS_XS2PZ;
}

platform::TBillMetaData* TXSBillMetadataProvider::FindBillMetadata(const platform::TBillType& billType) {
    if (billType.Data.UserFlag) return nullptr;
    CreateSystemBillMetadataList();
    return system_.FindBillMetadata(billType.Data.Number);
}

TXSCreatePzDataProvider::TXSCreatePzDataProvider(platform::TComponent* owner, platform::TK8UIContext* context) {
    (void)owner;
    Context = context;
}

void TXSCreatePzDataProvider::GetCreatePzObjectList(platform::TCreatePzObjectList& list) {
    const platform::TBillTypeList& system = bills_.GetSystemBillTypeList();
    for (const platform::TBillTypeList* types : {&system, &bills_.GetUserBillTypeList()})
        for (int i = 0; i < types->Count(); ++i) {
            auto& object = list.Add();
            object.Data.ObjectID = types->Items(i).Data.Number;
            object.Data.Name = types->Items(i).Data.Name;
            object.Data.Value3 = 0;
        }
}

const platform::TCreatePzObjectList& TXSCreatePzDataProvider::GetCreatePzObjects() {
    objects_.Clear();
    GetCreatePzObjectList(objects_);
    return objects_;
}

platform::TCreatePzMetaData& TXSCreatePzDataProvider::GetCreatePzMetadata(int32_t objectID) {
    createPzMeta_.Packs.clear();
    platform::TBillType billType;
    billType.Data.Number = objectID;
    const platform::TBillMetaData* meta = bills_.FindBillMetadata(billType);
    if (!meta) return createPzMeta_;
    const auto& t = meta->BillTableData;
    auto add = [this](int32_t role, uint32_t table) {
        createPzMeta_.Packs.push_back({role, &platform::TableLabelByID(table)});
    };
    add(0, t.HeadTableID);
    if (t.Structure >= 1) add(1, t.DetailTableID);
    if (t.Structure >= 2) add(1, t.SecondTableID);
    return createPzMeta_;
}

}  // namespace sales_client
