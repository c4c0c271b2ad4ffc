/*
 * Describes the module's bills to the voucher service. Bill formats reach the code through a
 * record set or a filter broadcast, become metadata with a type number and table IDs, and are then
 * turned into table packs for voucher creation. The system type numbers 176 to 181 tie these steps
 * together, because the same number serves as bill type and as voucher object ID. The console's
 * thing list is built from the same provider, so a bill offered there can be resolved back to its
 * tables by that number.
 */
#include "K8_Util_ASSERT_Interface.h"

#include "K8_Util_ASSERT_Filter.h"
#include "platform/billdesign/billviewset.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/filter.h"
#include "platform/data/enumlist.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"

namespace assets_client {

K8_REGISTER_CREATEPZ_PROVIDERS(TASSERTCreatePzDataProvider);

// The record names the provider by its class ID. A const at namespace scope is local to its source
// unit by default; the extern declaration in the header is what lets others link to it.
const platform::TCreatePzRegister CR_CPRegister_ASSERT = {
    assets_jobs::AssetServiceID, int32_t(TASSERTCreatePzDataProvider::K8ClassID), 0, 0, 0, 0, 0, 0, 0, 0, -1};
const platform::TThingRecord CR_Thing_ASSERT_PzTemplate = {0, "凭证模板", 0, 0, 0, 2053, 0, 0, 0, 0, 0, 0, {}};
const platform::TThingRecord CR_CreatePz_Thing_KmAttributeOfBDT = {0, "科目属性", 0, 0, 0, 2049, 0, 0, 0, 0, 0, 1, {}};

// The default names of the six system bill types: the captions the bill
// list gives these kinds.
const platform::TEnumItemsRegistrar AssetBillTypeNames{{"资产卡片单", 176, 0}, {"资产变动单", 177, 0},
                                                        {"资产减少单", 178, 0}, {"资产折旧单", 179, 0},
                                                        {"卡片拆分单", 180, 0}, {"工作量单", 181, 0}};

int32_t BillTypeOfModelClass(uint32_t modelClassID) {
    // Both ends are inclusive and the offset is kept: 0x12640013 lies two above the first class,
    // so it gives 176 + 2 = 178. The class IDs and the type numbers must therefore stay in the
    // same order without gaps.
    if (modelClassID >= 0x12640011 && modelClassID <= 0x12640016) return int32_t(176 + (modelClassID - 0x12640011));
    return -1;
}

std::vector<TAssetBillProp> ModuleBillProps() {
    std::vector<TAssetBillProp> out;
    // Formats with service 0 are taken as well when their model class lies in the module's range,
    // whose upper bound is exclusive. The three parameters fill the question marks in order.
    auto rs = platform::CurrentUIContext().OpenRecordSet(
        "select RwID from JC_BillFormat where SvcID = ? or (SvcID = 0 and ModelClassID >= ? and ModelClassID < ?) "
        "order by RwID",
        {platform::Variant(int64_t(assets_jobs::AssetServiceID)), platform::Variant(int64_t(0x12640000)),
         platform::Variant(int64_t(0x12650000))});
    for (; !rs->Eof(); rs->Next()) {
        auto format = platform::FindBillFormat(rs->Fields(0).AsInteger());
        // An ID the format lookup does not know is skipped, so the result can be shorter than the
        // record set.
        if (!format) continue;
        TAssetBillProp p;
        p.BillType = format->RwID;
        p.BillName = format->BillName;
        p.Structure = format->TableRelation;
        p.HeadTableID = format->MasterTableID;
        p.DetailTableID = format->DetialTableID;
        p.SecondTableID = format->AssistTableID;
        p.ModelClassID = format->ModelClassID;
        p.ModelID = format->ModelID;
        out.push_back(p);
    }
    return out;
}

namespace {
void AddMetadata(platform::TBillMetadataList& list, const platform::TBillPropData& bill, int32_t billType,
                 std::string name) {
    auto& meta = list.Add();
    meta.BillTypeData.BillType = billType;
    meta.BillTypeData.BillName = std::move(name);
    // The structure is translated here because GetCreatePzMetadata compares it with 1 and 2.
    // ModuleBillProps, by contrast, hands on the stored TableRelation untranslated.
    meta.BillTableData.Structure = platform::TranslateBillStructure(bill.BillStructure);
    meta.BillTableData.HeadTableID = bill.MasterTableID;
    meta.BillTableData.DetailTableID = bill.DetailTableID;
    meta.BillTableData.SecondTableID = bill.AssistTableID;
}
}  // namespace

// The bills of the module's own models, as the bill designer lists them.
void TASSERTBillMetadataProvider::CreateSystemBillMetadataList() {
    system_.Clear();
    platform::TAcquireDefaultBillFilterAtom atom;
    // The atom carries both question and answer: the service must be set before the broadcast, and
    // the items are read after it.
    atom.Data.SvcID = assets_jobs::AssetServiceID;
    platform::DoFilterObject(atom, 0);
    for (int i = 0; i < atom.Items.Count(); ++i) {
        const platform::TBillPropData& bill = atom.Items.Items(i).Data;
        // A model class outside the six gets type -1 but still enters the list. The name stays
        // empty here; the captions come from GetSystemBillTypeList.
        AddMetadata(system_, bill, BillTypeOfModelClass(bill.ModelClassID), {});
    }
}

// The bills the users defined for the module, under their own type and name.
void TASSERTBillMetadataProvider::CreateUserBillMetadataList() {
    user_.Clear();
    platform::TAcquireDefineBillFilterAtom atom;
    atom.Data.SvcID = assets_jobs::AssetServiceID;
    platform::DoFilterObject(atom, 0);
    for (int i = 0; i < atom.Items.Count(); ++i) {
        const platform::TBillPropData& bill = atom.Items.Items(i).Data;
        AddMetadata(user_, bill, bill.BillType, bill.BillName);
    }
}

platform::TBillMetaData* TASSERTBillMetadataProvider::FindBillMetadata(int32_t billType) {
    for (int i = 0; i < userTypes_.Count(); ++i)
        if (userTypes_.Items(i).Data.Number == billType) {
            CreateUserBillMetadataList();
            return user_.FindBillMetadata(billType);
        }
    // Building anew on each lookup picks up changed formats at the price of a broadcast. The
    // answer points into the provider's own list, which the next lookup clears, so callers must
    // not keep it.
    CreateSystemBillMetadataList();
    return system_.FindBillMetadata(billType);
}

const platform::TBillTypeList& TASSERTBillMetadataProvider::GetSystemBillTypeList() {
    systemTypes_.Clear();
    for (int32_t type = 176; type <= 181; ++type) {
        auto& t = systemTypes_.Add();
        t.Data.Number = type;
        // A type without an enum item still takes its place in the list, only without a caption
        // from here.
        if (auto item = platform::GetDefaultEnumItemByID(type)) t.Data.Name = item->Caption;
        t.Data.UserFlag = 0;
    }
    return systemTypes_;
}

platform::TCreatePzRegister TASSERTCreatePzDataProvider::DefineRegister() const { return CR_CPRegister_ASSERT; }

void TASSERTCreatePzDataProvider::GetCreatePzObjectList(platform::TCreatePzObjectList& list) {
    list.Clear();
    // This call fills the system list as well as returning it, so it has to come before the loop.
    // System types are listed ahead of user types.
    const platform::TBillTypeList& system = bills_.GetSystemBillTypeList();
    for (const platform::TBillTypeList* types : {&system, &bills_.GetUserBillTypeList()})
        for (int i = 0; i < types->Count(); ++i) {
            auto& o = list.Add();
            o.Data.ObjectID = types->Items(i).Data.Number;
            o.Data.Name = types->Items(i).Data.Name;
            o.Data.Value3 = 0;
        }
}

platform::TCreatePzMetaData& TASSERTCreatePzDataProvider::GetCreatePzMetadata(int32_t objectID) {
    // One metadata member serves all calls: the returned reference shows the new object's packs
    // after the next call. Clearing first also means an unknown object yields no packs instead of
    // those of the previous one.
    createPzMeta_.Packs.clear();
    platform::TBillMetaData* meta = bills_.FindBillMetadata(objectID);
    if (!meta) return createPzMeta_;
    const auto& t = meta->BillTableData;
    auto add = [this](int32_t role, uint32_t table) {
        // The pack keeps only the label's address, so the label has to outlive it.
        createPzMeta_.Packs.push_back({role, &platform::TableLabelByID(table)});
    };
    add(0, t.HeadTableID);
    // The structure decides how many tables follow the head: 0 gives the head alone, 1 adds the
    // detail table, and 2 adds detail and second table, with roles 0, 1, 1.
    if (t.Structure >= 1) add(1, t.DetailTableID);
    if (t.Structure >= 2) add(1, t.SecondTableID);
    return createPzMeta_;
}

uint32_t TASSERTCreatePzDataProvider::GetTableLabelIDByObjectID(int32_t objectID) {
    platform::TBillMetaData* meta = bills_.FindBillMetadata(objectID);
    // Table 0 tells the caller that the object has no bill metadata.
    return meta ? meta->BillTableData.HeadTableID : 0;
}

TBaseSetupManager::TBaseSetupManager() { ConsoleFrameID = 0x11220067; }

void TBaseSetupManager::CreateThingList(std::vector<platform::TThingRecord>& list) {
    list.clear();
    list.push_back(CR_CreatePz_Thing_KmAttributeOfBDT);
    platform::AddKmGroupThings(list);
    list.push_back(CR_Thing_ASSERT_PzTemplate);
    TASSERTCreatePzDataProvider provider;
    provider.Context = platform::FindCurrentUIContext();
    // The list is reached by reference through the local provider, which must therefore live until
    // the loop is done.
    const platform::TCreatePzObjectList& objects = provider.CreatePzObjectList();
    for (int i = 0; i < objects.Count(); ++i) {
        const platform::TCreatePzObject* object = &objects.Items(i);
        platform::TThingRecord thing;
        thing.Service = assets_jobs::AssetServiceID;
        thing.ObjectID = object->Data.ObjectID;
        thing.TemplateID = 0;
        thing.Caption = object->Data.Name;
        thing.Level = 1;
        thing.Runnable = 1;
        thing.ManagerID = 2053;
        thing.Register = CR_CPRegister_ASSERT;
        list.push_back(thing);
    }
}

platform::TOperationManager* TBaseSetupManager::Login(int kind, const platform::TThingRecord& thing) {
    // The base login works on a copy, which stays intact even if the caller's record changes
    // during the call.
    const platform::TThingRecord copy = thing;
    return TConsoleManager::Login(kind, copy);
}

}  // namespace assets_client
