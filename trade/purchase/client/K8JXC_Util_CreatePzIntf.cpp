#include "K8JXC_Util_CreatePzIntf.h"

#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_tables.h"

namespace purchase_client {

K8_REGISTER_CREATEPZ_PROVIDERS(TCgCreatePzDataProvider);

const platform::TCreatePzRegister CR_CgRegister_JXC_CG = {
    platform::purchase_tables::PurchaseServiceID, int32_t(TCgCreatePzDataProvider::K8ClassID), 0, -1, 0, 0, -1, 0, 0, 0, 0};

const platform::TBillTypeList& TCgBillMetadataProvider::GetSystemBillTypeList() {
    systemTypes_.Clear();
    auto& type = systemTypes_.Add();
    type.Data.Number = CgPzBillType;
    type.Data.Name = "采购数据表";
    type.Data.UserFlag = 0;
    return systemTypes_;
}

void TCgBillMetadataProvider::CreateSystemBillMetadataList() {
    system_.Clear();
    auto& meta = system_.Add();
    meta.BillTypeData.BillType = CgPzBillType;
    meta.BillTableData.Structure = 0;
    meta.BillTableData.HeadTableID = platform::purchase_tables::tbl_JXC_CG2PZ;
}

platform::TBillMetaData* TCgBillMetadataProvider::FindBillMetadata(const platform::TBillType& billType) {
    if (billType.Data.UserFlag) return nullptr;
    CreateSystemBillMetadataList();
    return system_.FindBillMetadata(billType.Data.Number);
}

TCgCreatePzDataProvider::TCgCreatePzDataProvider(platform::TComponent* owner, platform::TK8UIContext* context) {
    (void)owner;
    Context = context;
}

void TCgCreatePzDataProvider::GetCreatePzObjectList(platform::TCreatePzObjectList& list) {
    list.Clear();
    const platform::TBillTypeList& system = bills_.GetSystemBillTypeList();
    for (const platform::TBillTypeList* types : {&system, &bills_.GetUserBillTypeList()})
        for (int i = 0; i < types->Count(); ++i) {
            auto& object = list.Add();
            TransformBillDataToCreatePzObject(types->Items(i), object);
            object.Data.Name = types->Items(i).Data.Name;
            object.Data.Value3 = 0;
        }
}

const platform::TCreatePzObjectList& TCgCreatePzDataProvider::GetCreatePzObjects() {
    GetCreatePzObjectList(objects_);
    return objects_;
}

platform::TCreatePzMetaData& TCgCreatePzDataProvider::GetCreatePzMetadata(int32_t objectID) {
    createPzMeta_.Packs.clear();
    platform::TCreatePzObject object;
    object.Data.ObjectID = objectID;
    platform::TBillType billType;
    TransformCreatePzObjectToBillData(billType, object);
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

}  // namespace purchase_client
