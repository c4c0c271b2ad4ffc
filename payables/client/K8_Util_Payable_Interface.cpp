/*
 * Connects the payables bills to the platform's voucher, metadata, default-view and audit
 * services. One constant table of bill types feeds the name and model lookups, the registered type
 * names and the system type list. The voucher and audit providers each draw on a metadata
 * provider, which reads the bill definitions through a filter query and matches them to the table
 * by model class. Several methods return references or pointers into member lists that the next
 * call rebuilds, so results should be used or copied before calling again.
 */
#include "K8_Util_Payable_Interface.h"

#include "K8_Util_Payable_DefaultView.h"
#include "K8_Util_Payable_QueryAnalyzeData.h"
#include "platform/billdesign/billviewset.h"
#include "platform/core/filter.h"
#include "platform/data/enumlist.h"
#include "platform/data/codeddicts.h"
#include "platform/data/uicontext.h"

namespace payables_client {

using namespace payables_jobs;

K8_REGISTER_CREATEPZ_PROVIDERS(TPybCreatePzDataProvider);

// The initializers are positional, so they must keep the field order of TCreatePzRegister.
// DefineRegister hands out a copy of this record.
const platform::TCreatePzRegister CR_CPRegister_Payable = {
    PayablesServiceID,
    int32_t(TPybCreatePzDataProvider::K8ClassID),
    int32_t(TPybBillQueryCondition::K8ClassID),
    0x11c20103,
    int32_t(TPybViewData::K8ClassID),
    int32_t(TPybMiddlePzQueryCondition::K8ClassID),
    0x11c20104,
    0, 0, 0, 6030200};

namespace {

// Ties a bill type number to its model class and display name. A new system type needs a row here,
// and also a case in PybDefaultViewByObjectID and in the audit provider's table lookup, which do
// not read this table.
struct TPybBillKind {
    int32_t Type;
    uint32_t Model;
    const char* Name;
};

// The system bill types in the order the module lists them.
constexpr TPybBillKind kPybBillKinds[] = {
    {pbtPayableBill, cls_PayableInvoiceModel, "应付款单"},
    {pbtPaymentBill, cls_PaymentModel, "付款单"},
    {pbtPrepPaymentBill, cls_PrepaymentModel, "预付款单"},
    {pbtOtherPayableBill, cls_OtherPayableModel, "其他应付款单"},
    {pbtPrePayWithPayableBill, cls_PrePayWithPayableModel, "预付冲应付款单"},
};

// Runs during static initialization for the registrar below. That works because kPybBillKinds is
// constexpr and so is ready before any dynamic initialization.
std::vector<platform::TK8CodedEnumItem> PybBillTypeEntries() {
    std::vector<platform::TK8CodedEnumItem> out;
    for (const TPybBillKind& k : kPybBillKinds) out.push_back({std::to_string(k.Type), k.Name});
    return out;
}

// The bill types by name wherever a list shows a payables bill's 单据类型.
const platform::TCodedEnumItemsRegistrar kPybBillTypeNames(platform::dictPybBillType, PybBillTypeEntries());

}  // namespace

// The 64-bit result leaves room for -1 beside every 32-bit model class ID.
int64_t BillModelIDOfBillType(int32_t billType) {
    for (const TPybBillKind& k : kPybBillKinds)
        if (k.Type == billType) return k.Model;
    return -1;
}

// The reverse lookup; -1 marks a model that belongs to no system type.
int32_t BillTypeOfModel(uint32_t modelClassID) {
    for (const TPybBillKind& k : kPybBillKinds)
        if (k.Model == modelClassID) return k.Type;
    return -1;
}

std::string PybBillTypeName(int32_t billType) {
    for (const TPybBillKind& k : kPybBillKinds)
        if (k.Type == billType) return k.Name;
    return {};
}

// Resolved from the current context on each call, so it follows a change of that context.
platform::TK8UIContext& PybModuleContext() { return platform::CurrentUIContext().GetSvcContext(PayablesServiceID); }

// ---- metadata

const platform::TBillTypeList& TPybBillMetadataProvider::GetSystemBillTypeList() {
    // The list is a member that is emptied and refilled on each call, so a reference from an
    // earlier call sees the new contents.
    systemTypes_.Clear();
    for (const TPybBillKind& k : kPybBillKinds) {
        auto& t = systemTypes_.Add();
        t.Data.Number = k.Type;
        t.Data.Name = k.Name;
        t.Data.UserFlag = 0;
        t.Data.ModelClassID = k.Model;
    }
    return systemTypes_;
}

// Rebuilds systemMeta_ from the bill definitions of the payables service. Every call runs the
// filter query again, which matters to callers that work in a loop.
void TPybBillMetadataProvider::CreateSystemBillMetadataList() {
    systemMeta_.Clear();
    platform::TAcquireDefaultBillFilterAtom atom;
    atom.Data.SvcID = PayablesServiceID;
    platform::DoFilterObject(atom, 0);
    for (int i = 0; i < atom.Items.Count(); ++i) {
        const platform::TBillPropData& bill = atom.Items.Items(i).Data;
        auto& meta = systemMeta_.Add();
        const int32_t type = BillTypeOfModel(bill.ModelClassID);
        meta.BillTypeData.BillType = type;
        // A definition whose model is not in the table keeps type -1 and shows its own bill name.
        meta.BillTypeData.BillName = type > 0 ? PybBillTypeName(type) : bill.BillName;
        meta.BillTableData.Structure = platform::TranslateBillStructure(bill.BillStructure);
        meta.BillTableData.HeadTableID = bill.MasterTableID;
        meta.BillTableData.DetailTableID = bill.DetailTableID;
        meta.BillTableData.SecondTableID = bill.AssistTableID;
    }
}

platform::TBillMetaData* TPybBillMetadataProvider::FindBillMetadata(const platform::TBillType& billType) {
    // User-defined types are turned away before the query runs, as only system bills are listed
    // here.
    if (billType.Data.UserFlag != 0) return nullptr;
    CreateSystemBillMetadataList();
    for (int i = 0; i < systemMeta_.Count(); ++i)
        if (systemMeta_.Items(i).BillTypeData.BillType == billType.Data.Number) return &systemMeta_.Items(i);
    return nullptr;
}

void PybDefaultViewByObjectID(int32_t objectID, platform::TDefaultViewRecord& view) {
    struct Lists {
        std::span<const platform::TFieldData> System, Necessary, Common;
    };
    // The spans start empty, so an unknown type clears all three field lists of the view instead
    // of leaving the old ones.
    Lists lists;
    switch (objectID) {
    case pbtPayableBill: lists = {BPV_SF_PayableBill, BPV_NF_PayableBill, BPV_CF_PayableBill}; break;
    case pbtPaymentBill:
    case pbtPrepPaymentBill:
        lists = {BPV_SF_PaymentOrPrepPaymentBill, BPV_NF_PaymentOrPrepPaymentBill, BPV_CF_PaymentOrPrepPaymentBill};
        break;
    case pbtOtherPayableBill:
        lists = {BPV_SF_OtherPayableBill, BPV_NF_OtherPayableBill, BPV_CF_OtherPayableBill};
        break;
    case pbtPrePayWithPayableBill:
        lists = {BPV_SF_PrePayWithPayableBill, BPV_NF_PrePayWithPayableBill, BPV_CF_PrePayWithPayableBill};
        break;
    default: break;
    }
    // Copies the fields, so the view does not depend on the constant arrays afterwards.
    view.SystemFields.assign(lists.System.begin(), lists.System.end());
    view.NecessaryFields.assign(lists.Necessary.begin(), lists.Necessary.end());
    view.CommonFields.assign(lists.Common.begin(), lists.Common.end());
}

// ---- the voucher provider

platform::TCreatePzRegister TPybCreatePzDataProvider::DefineRegister() const { return CR_CPRegister_Payable; }

platform::TBillMetadataList& TPybCreatePzDataProvider::GetBillMetadata() {
    // The system list has to be rebuilt first, because the loop below copies whatever it holds.
    bills_.CreateSystemBillMetadataList();
    metadata_.Clear();
    for (int i = 0; i < bills_.SystemList().Count(); ++i) metadata_.Add().Assign(bills_.SystemList().Items(i));
    return metadata_;
}

// Each call goes through FindBillMetadata and therefore runs the definition query. The result is 0
// for a type without metadata.
uint32_t TPybCreatePzDataProvider::GetTableLabelIDByObjectID(int32_t objectID) {
    platform::TBillType type;
    type.Data.Number = objectID;
    platform::TBillMetaData* meta = bills_.FindBillMetadata(type);
    return meta ? meta->BillTableData.HeadTableID : 0;
}

// Lists the system types in table order; the object ID is the bill type number, the same number
// that GetTableLabelIDByObjectID expects.
void TPybCreatePzDataProvider::GetCreatePzObjectList(platform::TCreatePzObjectList& list) {
    built_ = true;
    list.Clear();
    const platform::TBillTypeList& types = bills_.GetSystemBillTypeList();
    for (int i = 0; i < types.Count(); ++i) {
        auto& object = list.Add();
        object.Data.ObjectID = types.Items(i).Data.Number;
        object.Data.Name = types.Items(i).Data.Name;
        object.Data.Value3 = 0;
        object.Data.ModelClassID = types.Items(i).Data.ModelClassID;
    }
}

// ---- audit objects

void TPybAuditMetaDataProvider::CreateAuditObjectList() {
    // Appends to objects_ without emptying it, system types first and user-defined ones after
    // them.
    const platform::TBillTypeList& system = bills_.GetSystemBillTypeList();
    for (int i = 0; i < system.Count(); ++i) objects_.push_back({system.Items(i).Data.Number, system.Items(i).Data.Name});
    const platform::TBillTypeList& user = bills_.GetUserBillTypeList();
    for (int i = 0; i < user.Count(); ++i) objects_.push_back({user.Items(i).Data.Number, user.Items(i).Data.Name});
}

// Uses a fixed mapping and no query, unlike the voucher provider's method of the same name. Bills
// that set prepayments against payables sit in the payment table, not with the payables bills. Any
// number not listed gives 0.
uint32_t TPybAuditMetaDataProvider::GetTableLabelIDByObjectID(int32_t objectID) {
    switch (objectID) {
    case pbtPayableBill:
    case pbtOtherPayableBill: return platform::payables_tables::tbl_YF_Yfk1;
    case pbtPaymentBill:
    case pbtPrepPaymentBill:
    case pbtPrePayWithPayableBill: return platform::payables_tables::tbl_YF_Fk1;
    default: return 0;
    }
}

}  // namespace payables_client
