/*
 * Offers voucher creation one object per bill type and, for an object, the tables its vouchers
 * draw on. Objects and bill types are matched by number: a type's number becomes the object ID,
 * and GetCreatePzMetadata turns that ID back into a type to find its metadata. The system lists,
 * the objects and the packs are members rebuilt on request, so a returned reference shows the
 * latest call and not a snapshot.
 */
#include "K8JXC_Util_PzProvider.h"

#include "platform/data/tablelabel.h"

namespace trade_common_client {

const platform::TBillTypeList& TJXCBillMetadataProvider::GetSystemBillTypeList() {
    systemTypes_.Clear();
    auto& type = systemTypes_.Add();
    type.Data.Number = type_.Number;
    type.Data.Name = type_.Name;
    type.Data.UserFlag = 0;
    return systemTypes_;
}

void TJXCBillMetadataProvider::CreateSystemBillMetadataList() {
    system_.Clear();
    auto& meta = system_.Add();
    meta.BillTypeData.BillType = type_.Number;
    meta.BillTableData.Structure = 0;
    meta.BillTableData.HeadTableID = type_.HeadTableID;
}

platform::TBillMetaData* TJXCBillMetadataProvider::FindBillMetadata(const platform::TBillType& billType) {
    if (billType.Data.UserFlag) return nullptr;
    CreateSystemBillMetadataList();
    // The result points into system_, which the next lookup empties and refills; use it before
    // asking again.
    return system_.FindBillMetadata(billType.Data.Number);
}

void TJXCCreatePzDataProvider::GetCreatePzObjectList(platform::TCreatePzObjectList& list) {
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

const platform::TCreatePzObjectList& TJXCCreatePzDataProvider::GetCreatePzObjects() {
    GetCreatePzObjectList(objects_);
    return objects_;
}

platform::TCreatePzMetaData& TJXCCreatePzDataProvider::GetCreatePzMetadata(int32_t objectID) {
    // Emptied first, since the early return for a type without metadata hands back this same
    // object.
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
    // CreateSystemBillMetadataList sets Structure to 0, so its type yields the head table's pack
    // alone; the further tables need 1 or 2.
    if (t.Structure >= 1) add(1, t.DetailTableID);
    if (t.Structure >= 2) add(1, t.SecondTableID);
    return createPzMeta_;
}

}  // namespace trade_common_client
