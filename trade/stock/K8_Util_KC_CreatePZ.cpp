/*
 * Creates, merges or removes the vouchers of inventory bills through the voucher service's
 * controls, and describes the inventory bill kinds to that service. The provider derives
 * everything from one list of kinds: it goes through the model descriptors, makes each suitable
 * model briefly to learn its tables, and records number, caption and table labels. The voucher
 * objects and the bill metadata are then built from that list. All three results are kept in the
 * provider after first use, so a provider goes on answering from the state it first read.
 */
#include "K8_Util_KC_CreatePZ.h"

#include "K8_BillModel_JXC_KC.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/stock_jobs.h"
#include "platform/ledgerops/createpz.h"

namespace stock_client {

platform::TCreatePzRegister KCCreatePzRegister() {
    platform::TCreatePzRegister r;
    r.Service = platform::stock_jobs::StockServiceID;
    // The class ID 0x121200a1 lies below 0x80000000, so the cast to a signed number keeps its
    // value.
    r.ProviderClass = int32_t(TKcCreatePzDataProvider::K8ClassID);
    r.BillQueryConditionClass = 0;
    r.ConditionFrameID = -1;
    r.ViewDataClass = 0;
    r.MiddlePzConditionClass = 0;
    r.MiddlePzFrameID = -1;
    return r;
}

// Turns the bills into symbols and takes one of three paths: merged creation, creation per bill,
// or removal. Merging matters only while creating, so a removal with merged set takes the same
// path as one without it.
void JXC_UI_CreatePZ(platform::TComponent* owner, int32_t modelID,
                     const platform::trade_common_jobs::TBillIDPairDArray& bills, bool merged, bool create,
                     const std::string& user) {
    (void)owner;
    platform::TBillSymbolList symbols;
    for (const auto& b : bills) {
        auto& s = symbols.AddSymbol(platform::stock_jobs::StockServiceID, modelID, b.BillID);
        s.Data.BillTag = b.BillTag;
        s.Data.UserName = user;
        // Cancel is the inverse of create and is set on each symbol, so one call never mixes
        // creations and removals.
        s.Data.Cancel = !create;
    }
    // An empty selection ends here quietly, before a control is made, and raises no error.
    if (symbols.Count() == 0) return;
    platform::TThingRecord thing;
    thing.Service = platform::stock_jobs::StockServiceID;
    thing.BillType = modelID;
    thing.Register = KCCreatePzRegister();
    if (merged && create) {
        platform::TCreatePzCtrl2 ctrl;
        ctrl.SetThing(thing);
        ctrl.SmplCrtandMreVchr(symbols, nullptr);
        return;
    }
    platform::TCreatePzCtrl ctrl;
    ctrl.SetThing(thing);
    // A declined request is no success: the processor keeps the bills.
    if (create && !ctrl.CreatePz(symbols, true, false, false, false))
        throw platform::EQELException("凭证生成未完成。");
    // The test of create comes first, so the short circuit keeps a creation from also running the
    // removal.
    if (!create && !ctrl.UnCreatePz(symbols)) throw platform::EQELException("取消凭证未完成。");
}

}  // namespace stock_client

// ---- bill types and voucher objects -----------------------------------------------------------

namespace stock_client {

namespace {

// Both constructors call this, which is why later code reads Master and Detail without a null
// test. Third is optional and passes unchecked. Default-constructed tables raise "TblbMaster".
void CheckTables(const TK8KCBillTblbs& tables) {
    if (!tables.Master) throw platform::EQELException("TblbMaster");
    if (!tables.Detail) throw platform::EQELException("TblbDetail");
}

}  // namespace

// The labels are kept as plain pointers and not owned, so they must outlive this object.
TK8KCBillType::TK8KCBillType(const TK8KCBillTblbs& tables) : tables_(tables) { CheckTables(tables_); }

// Number and caption are copied in at the first call, so Data has to be filled before it. The
// result is stored only once it is complete: if filling it raises, the next call starts again.
platform::TBillMetaData& TK8KCBillType::GetBillMetadata() {
    if (!metadata_) {
        auto metadata = std::make_unique<platform::TBillMetaData>();
        InitBillMetadata(*metadata);
        metadata_ = std::move(metadata);
    }
    return *metadata_;
}

void TK8KCBillType::InitBillMetadata(platform::TBillMetaData& metadata) {
    metadata.BillTypeData.BillType = Data.Number;
    metadata.BillTypeData.BillName = Data.Name;
    auto& t = metadata.BillTableData;
    // The constructor insists on a detail table, so the structure is 2 with a third table and 1
    // without.
    t.Structure = tables_.Third ? 2 : 1;
    t.HeadTableID = tables_.Master->TableID();
    t.HeadTableName = tables_.Master->TableName();
    t.HeadCaption = tables_.Master->Caption();
    t.DetailTableID = tables_.Detail->TableID();
    t.DetailTableName = tables_.Detail->TableName();
    t.DetailCaption = tables_.Detail->Caption();
    if (tables_.Third) {
        t.SecondTableID = tables_.Third->TableID();
        t.SecondTableName = tables_.Third->TableName();
        t.SecondCaption = tables_.Third->Caption();
    }
    std::string keys;
    // The comma is added even when a column has no label, so each key keeps its position. With
    // labels A, B and D for columns 1, 6 and 3 and none for 14, the result is "A,B,,D".
    for (int16_t column : {1, 6, 14, 3}) {
        if (column != 1) keys += ",";
        if (const auto* label = tables_.Master->FindColumnLabel(column)) keys += label->Name();
    }
    t.MasterKeyColumns = keys;
}

// The ID is not checked for duplicates; a search by ID finds the kind added first. The caller sets
// ModelClassID on the returned reference.
TK8KCBillType& TK8KCBillTypeList::AddBillType(const TK8KCBillTblbs& tables, int32_t id, const std::string& caption) {
    auto& type = Add<TK8KCBillType>(tables);
    type.Data.Number = id;
    type.Data.Name = caption;
    return type;
}

TK8KCBillType* TK8KCBillTypeList::FindBillTypeByID(int32_t id) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i).Data.Number == id) return &Items(i);
    return nullptr;
}

TK8KCBillType& TK8KCBillTypeList::GetBillTypeByID(int32_t id) const {
    if (auto* type = FindBillTypeByID(id)) return *type;
    throw platform::EQELException("GetBillTypeByID(ID Invalid)");
}

TK8KCCreatePzObject::TK8KCCreatePzObject(const TK8KCBillTblbs& tables) : tables_(tables) { CheckTables(tables_); }

platform::TCreatePzMetaData& TK8KCCreatePzObject::GetCreatePzMetaData() {
    if (!metadata_) {
        auto metadata = std::make_unique<platform::TCreatePzMetaData>();
        InitCreatePzMetaData(*metadata);
        metadata_ = std::move(metadata);
    }
    return *metadata_;
}

// Clearing first keeps a repeated call from adding the packs twice.
void TK8KCCreatePzObject::InitCreatePzMetaData(platform::TCreatePzMetaData& metadata) {
    metadata.Packs.clear();
    if (tables_.Master) metadata.Packs.push_back({0, tables_.Master});
    if (tables_.Detail) metadata.Packs.push_back({1, tables_.Detail});
    if (tables_.Third) metadata.Packs.push_back({1, tables_.Third});
}

// Copies the kind's data as it stands now, so ModelClassID must already be set on the kind.
TK8KCCreatePzObject& TK8KCCreatePzObjectList::AddObjByBillType(const TK8KCBillType& billType) {
    auto& object = Add<TK8KCCreatePzObject>(billType.Tables());
    object.Data.ObjectID = billType.Data.Number;
    object.Data.Name = billType.Data.Name;
    object.Data.ModelClassID = billType.Data.ModelClassID;
    return object;
}

TK8KCCreatePzObject* TK8KCCreatePzObjectList::FindCreatePzObjectByID(int32_t id) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i).Data.ObjectID == id) return &Items(i);
    return nullptr;
}

TK8KCCreatePzObject& TK8KCCreatePzObjectList::GetCreatePzObjectByID(int32_t id) const {
    if (auto* object = FindCreatePzObjectByID(id)) return *object;
    throw platform::EQELException("GetCreatePzObjectByID(ID Invalid)");
}

// ---- the provider ----------------------------------------------------------------------------

TK8KCBillTypeList& TKcCreatePzDataProvider::GetBillTypeList() {
    // Whether the module is used on its own is also read just once, so a change of it needs a new
    // provider.
    if (types_) return *types_;
    auto types = std::make_unique<TK8KCBillTypeList>();
    platform::TK8UIContext& context = Context ? *Context : platform::CurrentUIContext();
    const bool single = KCSingleUse(context);
    for (const auto& row : platform::stock_jobs::K8_JXC_KC_ModelDec_List) {
        if (!(row.Flags & platform::stock_jobs::kmdVoucher)) continue;
        if ((row.Flags & platform::stock_jobs::kmdVoucherSingleUse) && !single) continue;
        // The class is checked before a model is made, so a descriptor of another family costs no
        // instance.
        if (!platform::ModelRegistry().InheritsFrom<TK8JXCKCBillModel>(row.ClassID)) continue;
        auto model = platform::ModelRegistry().TryCreateAs<TK8JXCKCBillModel>(row.ClassID);
        if (!model) continue;
        uint32_t ids[3] = {0, 0, 0};
        if (!model->DefDefTable(ids[0], ids[1], ids[2])) continue;
        TK8KCBillTblbs tables;
        // A table ID of 0 means the kind has no such table and is not looked up.
        tables.Master = ids[0] ? context.TableLabelOfID(ids[0]) : nullptr;
        tables.Detail = ids[1] ? context.TableLabelOfID(ids[1]) : nullptr;
        tables.Third = ids[2] ? context.TableLabelOfID(ids[2]) : nullptr;
        // Skipping the kind here keeps the constructor's exception from ending the whole list over
        // one missing label.
        if (!tables.Master || !tables.Detail) continue;
        // The number comes from the model itself, not from the descriptor row; it is what callers
        // later pass as bill type or object ID.
        auto& type = types->AddBillType(tables, model->ModelId(), model->ModelDescription());
        type.Data.ModelClassID = row.ClassID;
    }
    // Assigned after the loop, so an exception on the way leaves no half-built list behind.
    types_ = std::move(types);
    return *types_;
}

TK8KCCreatePzObjectList& TKcCreatePzDataProvider::GetObjectList() {
    if (objects_) return *objects_;
    auto objects = std::make_unique<TK8KCCreatePzObjectList>();
    const auto& types = GetBillTypeList();
    for (int i = 0; i < types.Count(); ++i) objects->AddObjByBillType(types.Items(i));
    objects_ = std::move(objects);
    return *objects_;
}

platform::TBillMetadataList& TKcCreatePzDataProvider::GetBillMetadata() {
    if (!metadataBuilt_) {
        // The flag is set only after the loop, so a run that raised may have left entries here;
        // they are dropped before the retry.
        metadata_.Clear();
        const auto& types = GetBillTypeList();
        for (int i = 0; i < types.Count(); ++i) {
            auto& item = metadata_.Add<platform::TBillMetaData>();
            const auto& source = types.Items(i).GetBillMetadata();
            item.BillTypeData = source.BillTypeData;
            item.BillTableData = source.BillTableData;
        }
        metadataBuilt_ = true;
    }
    return metadata_;
}

// An unknown object ID raises in the lookup; there is no empty answer.
platform::TCreatePzMetaData& TKcCreatePzDataProvider::GetCreatePzMetadata(int32_t objectID) {
    return GetObjectList().GetCreatePzObjectByID(objectID).GetCreatePzMetaData();
}

uint32_t TKcCreatePzDataProvider::GetTableLabelIDByObjectID(int32_t objectID) {
    return GetObjectList().GetCreatePzObjectByID(objectID).Tables().Master->TableID();
}

void TKcCreatePzDataProvider::GetDefaultViewByObjectID(int32_t objectID, platform::TDefaultViewRecord& view) const {
    (void)objectID;
    view = {};
}

void TKcCreatePzDataProvider::GetCreatePzObjectList(platform::TCreatePzObjectList& list) {
    list.Clear();
    const auto& objects = GetObjectList();
    for (int i = 0; i < objects.Count(); ++i) {
        auto& o = list.Add<platform::TCreatePzObject>();
        // Only the descriptive data is handed over. The tables stay with the provider's own
        // objects and are reached by object ID.
        o.Data = objects.Items(i).Data;
    }
}

}  // namespace stock_client

// Registers the class whose ID KCCreatePzRegister puts into ProviderClass.
K8_REGISTER_CREATEPZ_PROVIDERS(stock_client::TKcCreatePzDataProvider);
