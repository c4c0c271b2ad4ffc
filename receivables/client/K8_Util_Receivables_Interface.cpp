/*
 * Describes the receivables bills to the platform: their types, tables and models, the default
 * voucher fields, and the stored module options. TRCVBillMetadataProvider asks for bill properties
 * through filter atoms and rebuilds its lists on request; TRCVCreatePzDataProvider holds such a
 * provider in bills_ and answers from it. Lists and metadata are returned as references or
 * pointers into members, so they last only until a later call rebuilds the same member.
 * FetchSystemInfo works apart from both and fills one options object shared by the process.
 */
#include "K8_Util_Receivables_Interface.h"

#include "platform/billdesign/billviewset.h"
#include "platform/core/filter.h"
#include "platform/data/enumlist.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

using namespace platform::receivables_jobs;

K8_REGISTER_CREATEPZ_PROVIDERS(TRCVCreatePzDataProvider);

// The initializer is positional, so each value must keep its place in TCreatePzRegister.
const platform::TCreatePzRegister CR_CPRegister_Receivables = {
    RcvServiceID,
    int32_t(TRCVCreatePzDataProvider::K8ClassID),
    int32_t(TRcvBillQueryBillCondition::K8ClassID),
    0x1182006a,
    int32_t(TReceivalbesViewData::K8ClassID),
    int32_t(TRcvMiddlePzQueryCondition::K8ClassID),
    0x1182006b,
    0, 0, 0, 0};

namespace {

// The default names of the receivables bill types; the bills with details
// (receivables bills, receipts, refunds) are of kind 12, the kind the
// detail ledger lists and opens.
const platform::TEnumItemsRegistrar kRcvBillTypeNames{
    {"应收合同", rbtContract, 0},      {"应收款单", rbtReceivables, 12}, {"其他应收款单", rbtOtherReceivables, 0},
    {"收款单", rbtGathering, 12},      {"预收款单", rbtPreGathering, 0}, {"退款单", rbtRefundment, 12},
    {"应收票据", rbtNote, 0},          {"坏账核销单", rbtBadDebtCancel, 0}, {"坏账收回单", rbtBadDebtRecover, 0}};

// The system bill types in the order the module lists them.
constexpr int32_t kRcvSystemBillTypes[] = {rbtReceivables, rbtGathering, rbtRefundment};

// The process's options object (the unit's lifetime).
TRCVSystemInfo& RcvOptionsObject() {
    // Created on the first call and shared from then on, so a later FetchSystemInfo can change
    // what earlier callers see through their reference.
    static TRCVSystemInfo info;
    return info;
}

void AddRcvMetadata(platform::TBillMetadataList& list, const platform::TBillPropData& bill, int32_t billType,
                    std::string name) {
    auto& meta = list.Add();
    meta.BillTypeData.BillType = billType;
    meta.BillTypeData.BillName = std::move(name);
    // The three table IDs are taken over whatever the structure; GetCreatePzMetadata later decides
    // by Structure which of them count.
    meta.BillTableData.Structure = platform::TranslateBillStructure(bill.BillStructure);
    meta.BillTableData.HeadTableID = bill.MasterTableID;
    meta.BillTableData.DetailTableID = bill.DetailTableID;
    meta.BillTableData.SecondTableID = bill.AssistTableID;
}

platform::TBillMetaData* FirstRcvMetadataOf(const platform::TBillMetadataList& list, int32_t number) {
    // The first match wins, and the pointer refers into the list, so clearing the list invalidates
    // it.
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i).BillTypeData.BillType == number) return &list.Items(i);
    return nullptr;
}

}  // namespace

// The cast selects the int32_t overload; without it this function would call itself.
uint32_t BillModelIDOfBillType(TRCVBillType billType) { return BillModelIDOfBillType(int32_t(billType)); }

uint32_t BillModelIDOfBillType(int32_t billType) {
    switch (billType) {
    case rbtContract: return cls_ReceContactModel;
    case rbtReceivables: return cls_ReceAffirmModel;
    case rbtGathering: return cls_ReceGatheringModel;
    case rbtRefundment: return cls_ReceRefundmentModel;
    default: return 0;
    }
}

// Reverses BillModelIDOfBillType for the three system bills only: rbtContract maps to
// cls_ReceContactModel, but that model gives 0 here, which makes CreateSystemBillMetadataList skip
// it.
int32_t SystemBillTypeOfModel(uint32_t modelClassID) {
    switch (modelClassID) {
    case cls_ReceAffirmModel: return rbtReceivables;
    case cls_ReceGatheringModel: return rbtGathering;
    case cls_ReceRefundmentModel: return rbtRefundment;
    default: return 0;
    }
}

TRCVSystemInfo& FetchSystemInfo(platform::TK8UIContext& context) {
    TRCVSystemInfo& info = RcvOptionsObject();
    LoadSystemInfo(context, info);
    return info;
}

bool LoadSystemInfo(platform::TK8UIContext& context, TRCVSystemInfo& info) {
    // No stored item gives false with info unchanged. A failed read also gives false, but
    // info.Data then holds the defaults, so nothing half loaded remains.
    auto item = context.GetAppOptInfoProvider().FindItem(RcvOptInfoType, RcvOptKey);
    if (!item || !item->HasObject()) return false;
    try {
        item->LoadObject(info);
        return true;
    } catch (const std::exception&) {
        // The rows stay as they are (the column selections of the module's
        // consoles share the type); the options page's next save replaces
        // this item.
        info.Data = TRCVSystemInfoData{};
        platform::K8MsgHint("应收系统选项无法读取，本次使用默认选项。请在选项中重新保存应收系统选项。");
        return false;
    }
}

// ---- metadata

const platform::TBillTypeList& TRCVBillMetadataProvider::GetSystemBillTypeList() {
    systemTypes_.Clear();
    for (int32_t type : kRcvSystemBillTypes) {
        auto& t = systemTypes_.Add();
        t.Data.Number = type;
        // A type without an enum item is still listed, only without a name set here.
        if (auto item = platform::GetDefaultEnumItemByID(type)) t.Data.Name = item->Caption;
        t.Data.UserFlag = 0;
        t.Data.ModelClassID = BillModelIDOfBillType(type);
    }
    return systemTypes_;
}

const platform::TBillTypeList& TRCVBillMetadataProvider::GetUserBillTypeList() {
    // The types are derived from the metadata, so that is rebuilt first. ModelClassID is not set
    // for user bills, unlike for system bills.
    CreateUserBillMetadataList();
    userTypes_.Clear();
    for (int i = 0; i < userMeta_.Count(); ++i) {
        auto& t = userTypes_.Add();
        t.Data.Number = userMeta_.Items(i).BillTypeData.BillType;
        t.Data.Name = userMeta_.Items(i).BillTypeData.BillName;
        t.Data.UserFlag = 1;
    }
    return userTypes_;
}

// The bills of the module's own models. A property item of a model the
// module's system bills do not list (the contract, the opening variants,
// another module's model answering for the service) adds no metadata, so
// that it never answers for a system bill type.
void TRCVBillMetadataProvider::CreateSystemBillMetadataList() {
    systemMeta_.Clear();
    platform::TAcquireDefaultBillFilterAtom atom;
    atom.Data.SvcID = RcvServiceID;
    platform::DoFilterObject(atom, 0);
    for (int i = 0; i < atom.Items.Count(); ++i) {
        const platform::TBillPropData& bill = atom.Items.Items(i).Data;
        // The system type number comes from the model class, not from the item's BillType, and the
        // name from the enum.
        const int32_t type = SystemBillTypeOfModel(bill.ModelClassID);
        if (type == 0) continue;
        AddRcvMetadata(systemMeta_, bill, type, platform::GetDefaultEnumNameByID(type));
    }
}

void TRCVBillMetadataProvider::CreateUserBillMetadataList() {
    userMeta_.Clear();
    platform::TAcquireDefineBillFilterAtom atom;
    atom.Data.SvcID = RcvServiceID;
    platform::DoFilterObject(atom, 0);
    for (int i = 0; i < atom.Items.Count(); ++i) {
        const platform::TBillPropData& bill = atom.Items.Items(i).Data;
        // User-defined bills bring their own number and name, and none is filtered out by model.
        AddRcvMetadata(userMeta_, bill, bill.BillType, bill.BillName);
    }
}

platform::TBillMetaData* TRCVBillMetadataProvider::FindBillMetadata(const platform::TBillType& billType) {
    // UserFlag decides which list is searched, so a number present in both is not mixed up. Each
    // lookup rebuilds that list first, which ends the life of pointers returned from it earlier.
    if (billType.Data.UserFlag != 0) {
        CreateUserBillMetadataList();
        return FirstRcvMetadataOf(userMeta_, billType.Data.Number);
    }
    CreateSystemBillMetadataList();
    return FirstRcvMetadataOf(systemMeta_, billType.Data.Number);
}

// ---- the voucher provider

platform::TCreatePzRegister TRCVCreatePzDataProvider::DefineRegister() const { return CR_CPRegister_Receivables; }

platform::TBillMetadataList& TRCVCreatePzDataProvider::GetBillMetadata() {
    // Entries are assigned into metadata_, a list of this class's own, so rebuilding the lists in
    // bills_ does not clear it. The overload for one bill type returns a pointer into bills_
    // instead.
    bills_.CreateSystemBillMetadataList();
    metadata_.Clear();
    for (int i = 0; i < bills_.SystemList().Count(); ++i) {
        auto& copy = metadata_.Add();
        copy.Assign(bills_.SystemList().Items(i));
    }
    return metadata_;
}

platform::TBillMetaData* TRCVCreatePzDataProvider::GetBillMetadata(const platform::TBillType& billType) {
    return bills_.FindBillMetadata(billType);
}

void TRCVCreatePzDataProvider::GetCreatePzObjectList(platform::TCreatePzObjectList& list) {
    list.Clear();
    const platform::TBillTypeList& types = bills_.GetSystemBillTypeList();
    for (int i = 0; i < types.Count(); ++i) {
        auto& object = list.Add();
        // The object ID is the bill type number, which is why the methods below can put objectID
        // straight into a TBillType.
        object.Data.ObjectID = types.Items(i).Data.Number;
        object.Data.Name = types.Items(i).Data.Name;
        object.Data.Value3 = 0;
        object.Data.ModelClassID = types.Items(i).Data.ModelClassID;
    }
}

const platform::TCreatePzObjectList& TRCVCreatePzDataProvider::GetCreatePzObjects() {
    GetCreatePzObjectList(objects_);
    return objects_;
}

platform::TCreatePzMetaData& TRCVCreatePzDataProvider::GetCreatePzMetadata(int32_t objectID) {
    // Cleared before the lookup, so an unknown objectID yields metadata without packs.
    createPzMeta_.Packs.clear();
    platform::TBillType type;
    type.Data.Number = objectID;
    platform::TBillMetaData* meta = bills_.FindBillMetadata(type);
    if (!meta) return createPzMeta_;
    const auto& t = meta->BillTableData;
    auto add = [this](int32_t role, uint32_t table) {
        // A set Context supplies the label; otherwise the lookup goes through the global
        // TableLabelByID.
        createPzMeta_.Packs.push_back({role, Context ? Context->TableLabelOfID(table, true)
                                                     : &platform::TableLabelByID(table)});
    };
    add(0, t.HeadTableID);
    // Structure 0 gives the head pack alone, 1 adds the detail table, and 2 adds the second table
    // as well; both of those share role 1.
    if (t.Structure >= 1) add(1, t.DetailTableID);
    if (t.Structure >= 2) add(1, t.SecondTableID);
    return createPzMeta_;
}

uint32_t TRCVCreatePzDataProvider::GetTableLabelIDByObjectID(int32_t objectID) {
    platform::TBillType type;
    type.Data.Number = objectID;
    platform::TBillMetaData* meta = bills_.FindBillMetadata(type);
    return meta ? meta->BillTableData.HeadTableID : 0;
}

void TRCVCreatePzDataProvider::GetDefaultViewByObjectID(int32_t objectID, platform::TDefaultViewRecord& view) const {
    struct Lists {
        std::span<const platform::TFieldData> System, Necessary, Common;
    };
    Lists lists;
    switch (objectID) {
    case rbtReceivables: lists = {BPV_SF_ReceivablesBill, BPV_NF_ReceivablesBill, BPV_CF_ReceivablesBill}; break;
    case rbtGathering: lists = {BPV_SF_ReceivedBill, BPV_NF_ReceivedBill, BPV_CF_ReceivedBill}; break;
    case rbtRefundment: lists = {BPV_SF_RefundmentBill, BPV_NF_RefundmentBill, BPV_CF_RefundmentBill}; break;
    // The three spans stay empty for another type, so the assigns below clear whatever lists the
    // view held.
    default: break;
    }
    view.SystemFields.assign(lists.System.begin(), lists.System.end());
    view.NecessaryFields.assign(lists.Necessary.begin(), lists.Necessary.end());
    view.CommonFields.assign(lists.Common.begin(), lists.Common.end());
}

}  // namespace receivables_client
