/*
 * Turns the module's bill definitions into what voucher creation works with: a list of bill types
 * to choose from and, for a chosen one, the tables behind it. The bill type number is the key
 * throughout: it is handed out as the object ID and comes back in the lookups. Each lookup reads
 * the definitions again through a filter atom into lists held by the metadata provider, so a
 * result lasts only until the next lookup. The console manager uses a provider of its own to
 * append one template entry per bill type to its fixed entries.
 */
#include "K8_Util_XMZJ_Interface.h"

#include "K8_Const_XMZJ.h"
#include "K8_Util_XMZJ_GRTVchr.h"
#include "platform/billdesign/billviewset.h"
#include "platform/core/filter.h"
#include "platform/data/enumlist.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_CREATEPZ_PROVIDERS(TXmZjCreatePzDataProvider);

namespace {

constexpr int32_t kTemplateThingKind = 0x805;
constexpr int32_t kOperationThingKind = 0x801;

// The type and the name are passed in apart from the bill, because the two callers take them from
// different places. The structure is translated here, and GetCreatePzMetadata later compares the
// translated value with 1 and 2.
void AddMetadata(platform::TBillMetadataList& list, const platform::TBillPropData& bill, int32_t billType,
                 std::string name) {
    auto& meta = list.Add();
    meta.BillTypeData.BillType = billType;
    meta.BillTypeData.BillName = std::move(name);
    meta.BillTableData.Structure = platform::TranslateBillStructure(bill.BillStructure);
    meta.BillTableData.HeadTableID = bill.MasterTableID;
    meta.BillTableData.DetailTableID = bill.DetailTableID;
    meta.BillTableData.SecondTableID = bill.AssistTableID;
}

}  // namespace

const platform::TThingRecord CR_Thing_XMZJ_PzTemplate = {0, "凭证模板", 0, 0, 0, kTemplateThingKind, 0, 0, 0, 0, 0, 0, {}};
const platform::TThingRecord CR_Thing_XMZJ_KmAttribute = {0, "科目属性", 0, 0, 0, kOperationThingKind, 0, 0, 0, 0, 0, 1, {}};

// A bill of another model class still enters the system list, as type -1, so a lookup by one of
// the four numbers passes over it.
int32_t XMZJBillTypeOfModelClass(uint32_t modelClassID) {
    switch (modelClassID) {
    case 0x12600014: return 155;
    case 0x12600016: return 237;
    case 0x1260001D: return 240;
    case 0x12600026: return 234;
    default: return -1;
    }
}

// The type is derived from the model class, not read from the bill's own BillType: class
// 0x12600016 is entered as 237. The name stays empty here; captions for the system types come from
// GetSystemBillTypeList.
void TXmZjBillMetadataProvider::CreateSystemBillMetadataList() {
    system_.Clear();
    platform::TAcquireDefaultBillFilterAtom atom;
    atom.Data.SvcID = projfund_jobs::XMZJServiceID;
    platform::DoFilterObject(atom, 0);
    for (int i = 0; i < atom.Items.Count(); ++i) {
        const platform::TBillPropData& bill = atom.Items.Items(i).Data;
        AddMetadata(system_, bill, XMZJBillTypeOfModelClass(bill.ModelClassID), {});
    }
}

void TXmZjBillMetadataProvider::CreateUserBillMetadataList() {
    user_.Clear();
    platform::TAcquireDefineBillFilterAtom atom;
    atom.Data.SvcID = projfund_jobs::XMZJServiceID;
    platform::DoFilterObject(atom, 0);
    for (int i = 0; i < atom.Items.Count(); ++i) {
        const platform::TBillPropData& bill = atom.Items.Items(i).Data;
        AddMetadata(user_, bill, bill.BillType, bill.BillName);
    }
}

// A number found among the user types is looked up in the user bills, any other number in the
// system bills. Only the list concerned is rebuilt. The returned pointer leads into that list, so
// do not keep it across another lookup.
platform::TBillMetaData* TXmZjBillMetadataProvider::FindBillMetadata(int32_t billType) {
    for (int i = 0; i < userTypes_.Count(); ++i)
        if (userTypes_.Items(i).Data.Number == billType) {
            CreateUserBillMetadataList();
            return user_.FindBillMetadata(billType);
        }
    CreateSystemBillMetadataList();
    return system_.FindBillMetadata(billType);
}

const platform::TBillTypeList& TXmZjBillMetadataProvider::GetSystemBillTypeList() {
    systemTypes_.Clear();
    platform::TK8UIContext* ctx = platform::FindCurrentUIContext();
    const bool editionA = ctx && ctx->GetAppFlag(projfund_jobs::AppVer_XMZJA);
    // The order here is the order shown to the user: 155, 234, 237, or 155, 240, 237 under the
    // edition flag. Without a current context the flag counts as not set.
    for (int32_t type : {155, editionA ? 240 : 234, 237}) {
        auto& t = systemTypes_.Add();
        t.Data.Number = type;
        if (auto item = platform::GetDefaultEnumItemByID(type)) t.Data.Name = item->Caption;
        t.Data.UserFlag = 0;
    }
    return systemTypes_;
}

platform::TCreatePzRegister TXmZjCreatePzDataProvider::DefineRegister() const { return CR_CPRegister_XMZJ; }

// System types come first, then user types. ObjectID is the plain bill type number, which
// GetCreatePzMetadata and GetTableLabelIDByObjectID expect back unchanged.
void TXmZjCreatePzDataProvider::GetCreatePzObjectList(platform::TCreatePzObjectList& list) {
    list.Clear();
    const platform::TBillTypeList& system = bills_.GetSystemBillTypeList();
    for (const platform::TBillTypeList* types : {&system, &bills_.GetUserBillTypeList()})
        for (int i = 0; i < types->Count(); ++i) {
            auto& o = list.Add();
            o.Data.ObjectID = types->Items(i).Data.Number;
            o.Data.Name = types->Items(i).Data.Name;
            o.Data.Value3 = 0;
        }
}

// The answer is one member reused by each call, so a second call overwrites what the first one
// returned. An unknown object ID gives it back without packs.
platform::TCreatePzMetaData& TXmZjCreatePzDataProvider::GetCreatePzMetadata(int32_t objectID) {
    createPzMeta_.Packs.clear();
    platform::TBillMetaData* meta = bills_.FindBillMetadata(objectID);
    if (!meta) return createPzMeta_;
    const auto& t = meta->BillTableData;
    auto add = [this](int32_t role, uint32_t table) {
        createPzMeta_.Packs.push_back({role, &platform::TableLabelByID(table)});
    };
    add(0, t.HeadTableID);
    // Structure 0 yields the head table alone, 1 adds the detail table, 2 adds the second table as
    // well. Detail and second table share role 1, so only their order tells them apart.
    if (t.Structure >= 1) add(1, t.DetailTableID);
    if (t.Structure >= 2) add(1, t.SecondTableID);
    return createPzMeta_;
}

uint32_t TXmZjCreatePzDataProvider::GetTableLabelIDByObjectID(int32_t objectID) {
    platform::TBillMetaData* meta = bills_.FindBillMetadata(objectID);
    return meta ? meta->BillTableData.HeadTableID : 0;
}

TBaseSetupManager::TBaseSetupManager() { ConsoleFrameID = 0x11220067; }

void TBaseSetupManager::CreateThingList(std::vector<platform::TThingRecord>& list) {
    list.clear();
    list.push_back(CR_Thing_XMZJ_KmAttribute);
    list.push_back(platform::CR_CreatePz_Thing_BDTForKmGroup);
    list.push_back(platform::CR_CreatePz_Thing_KmGroup);
    list.push_back(platform::CR_CreatePz_Thing_KmOfKmGroup);
    list.push_back(CR_Thing_XMZJ_PzTemplate);
    TXmZjCreatePzDataProvider provider;
    // The context is set before the object list is asked for.
    provider.Context = platform::FindCurrentUIContext();
    const platform::TCreatePzObjectList& objects = provider.CreatePzObjectList();
    for (int i = 0; i < objects.Count(); ++i) {
        platform::TThingRecord thing;
        thing.Service = projfund_jobs::XMZJServiceID;
        thing.ObjectID = objects.Items(i).Data.ObjectID;
        thing.TemplateID = 0;
        thing.Caption = objects.Items(i).Data.Name;
        thing.Level = 1;
        thing.Runnable = 1;
        // Gives the entry the same kind number as the template entry pushed above, which ties each
        // bill type to the voucher templates.
        thing.ManagerID = kTemplateThingKind;
        thing.Register = CR_CPRegister_XMZJ;
        list.push_back(thing);
    }
}

platform::TOperationManager* TBaseSetupManager::Login(int kind, const platform::TThingRecord& thing) {
    return TConsoleManager::Login(kind, thing);
}

}  // namespace projfund_client
