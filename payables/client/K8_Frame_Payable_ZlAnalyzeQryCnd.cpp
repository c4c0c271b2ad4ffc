#include "K8_Frame_Payable_ZlAnalyzeQryCnd.h"

#include <any>

#include "K8_Util_Payable_Interface.h"
#include "platform/billdesign/billdata.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace payables_client {

namespace pj = payables_jobs;

K8_REGISTER_FRAMES(TFrmZlAnalyzeQryCnd);

namespace {

// Use category of the payables accounts (column 68 of the account table).
constexpr int32_t kPayablesAccountUse = 59;
constexpr int16_t kAccountUseColumn = 68;

// The rows of a base-data table (those the filter passes) into a list, by name.
void FillCombo(platform::TComboBox& list, uint32_t table, platform::TBaseDataAtom::TRowFilter filter = {}) {
    platform::TBaseDataGetGivenDataFilterAtom atom(table);
    if (filter) atom.SetUserDynamicFilter(std::move(filter));
    platform::DoFilterObject(atom, 1);
    list.Clear();
    for (platform::TK8CacheItem* row : atom.Rows())
        list.AddItem(row->FieldByColumnID(8).AsString(), row->FieldByColumnID(1).AsInteger());
}

void SelectByID(platform::TComboBox& list, int32_t id) {
    int index = list.Count() > 0 ? 0 : -1;
    for (int i = 0; i < list.Count(); ++i)
        if (const auto* v = std::any_cast<int32_t>(&list.Items(i).Object); v && *v == id) index = i;
    list.SetItemIndex(index);
}

int32_t IDOf(const platform::TComboBox& list) {
    const auto* id = list.ItemIndex() >= 0 ? std::any_cast<int32_t>(&list.SelectedObject()) : nullptr;
    return id ? *id : 0;
}

}  // namespace

TFrmZlAnalyzeQryCnd::TFrmZlAnalyzeQryCnd() {
    cbbKm.Style = platform::csDropDownList;
    cbbCurrency.Style = platform::csDropDownList;
    cbbZlInterval.Style = platform::csDropDownList;
    // Unaudited bills are not a choice of the payables analysis.
    chkUnAudit.SetVisible(false);
    btnOK.SetAction(&acOK);
    btnOK.SetCaption("确定(&O)");
    btnCancel.SetAction(&acCancel);
    btnCancel.SetCaption("取消(&C)");
}

TFrmZlAnalyzeQryCnd::~TFrmZlAnalyzeQryCnd() { FreeSuppliers(); }

void TFrmZlAnalyzeQryCnd::CreateNotify(platform::TQELBase* object, int code) {
    TConditionFrame::CreateNotify(object, code);
    Object = object;
    condition_ = dynamic_cast<pj::TPybZlAnalyzeCondition*>(object);
}

void TFrmZlAnalyzeQryCnd::InitFrame() {
    TConditionFrame::InitFrame();
    SetCaption("账龄分析－查询条件");
    FillCombo(cbbKm, platform::tbl_Account, [](platform::TBaseDataAtom&, platform::TK8CacheItem& row) {
        return row.FieldByColumnID(kAccountUseColumn).AsInteger() == kPayablesAccountUse;
    });
    cbbKm.AddItem("[所有应付科目]", int32_t(0));
    cbbKm.SetItemIndex(0);
    FillCombo(cbbCurrency, platform::tbl_HB);
    cbbCurrency.AddItem(platform::CR_AllCurrency.Name, int32_t(platform::CR_AllCurrency.ID));
    cbbCurrency.SetItemIndex(0);
    FillCombo(cbbZlInterval, platform::tbl_ZlInterval);
    if (cbbZlInterval.Count() > 0) cbbZlInterval.SetItemIndex(0);
    BindSupplier(from_, beGysBegin);
    BindSupplier(to_, beGysEnd);
}

void TFrmZlAnalyzeQryCnd::CustomizeFrame() { Display(); }

void TFrmZlAnalyzeQryCnd::FinalFrame() {
    FreeSuppliers();
    TConditionFrame::FinalFrame();
}

void TFrmZlAnalyzeQryCnd::FreeSuppliers() {
    for (TSupplierRef* ref : {&from_, &to_}) {
        if (ref->Sets) ref->Sets->Bind(nullptr, nullptr);
        ref->Sets.reset();
        ref->Label.reset();
    }
}

void TFrmZlAnalyzeQryCnd::BindSupplier(TSupplierRef& ref, platform::TButtonEdit& edit) {
    if (ref.Sets) return;
    ref.Label = std::make_unique<platform::TK8RefTableLabel>(platform::tbl_Supplier);
    ref.Sets = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, ref.Label->Label());
    ref.Sets->Bind(nullptr, &ref.Label->AddOrGetRefItem(1));
    ref.Sets->BindColumnSet(edit, platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
}

void TFrmZlAnalyzeQryCnd::ShowSupplier(TSupplierRef& ref, int32_t rowID) {
    if (!ref.Label) return;
    platform::TK8CacheItem& item = ref.Label->AddOrGetRefItem(1);
    if (rowID == 0 || !ref.Label->LocateRefItem(item, rowID)) platform::TK8RefTableLabel::ClearRefItem(item);
    if (ref.Sets) ref.Sets->LoadBoundControls();
}

void TFrmZlAnalyzeQryCnd::ReadSupplier(const TSupplierRef& ref, int32_t& rowID, std::string& code, std::string& name) {
    rowID = 0;
    code.clear();
    name.clear();
    platform::TK8CacheItem* item = ref.Label ? ref.Label->FindRefItem(1) : nullptr;
    if (!item || item->FieldByColumnID(platform::ricRwID).IsNull()) return;
    rowID = item->FieldByColumnID(platform::ricRwID).AsInteger();
    if (rowID == 0) return;
    code = item->FieldByColumnID(platform::ricCode).AsString();
    name = item->FieldByColumnID(platform::ricName).AsString();
}

void TFrmZlAnalyzeQryCnd::BufferToCtrls() {
    if (!condition_) return;
    const auto& d = condition_->Data;
    SelectByID(cbbKm, d.Account);
    SelectByID(cbbCurrency, d.Currency);
    SelectByID(cbbZlInterval, d.Interval);
    ShowSupplier(from_, d.GysFrom);
    ShowSupplier(to_, d.GysTo);
    dtpTo.SetDate(d.CutOffDate);
}

void TFrmZlAnalyzeQryCnd::CtrlsToBuffer() {
    if (!condition_) return;
    pj::TPybZlAnalyzeConditionData d;
    d.Account = IDOf(cbbKm);
    d.Currency = IDOf(cbbCurrency);
    d.Interval = IDOf(cbbZlInterval);
    d.CutOffDate = dtpTo.Date();
    ReadSupplier(from_, d.GysFrom, d.GysCodeFrom, d.GysNameFrom);
    ReadSupplier(to_, d.GysTo, d.GysCodeTo, d.GysNameTo);
    condition_->SetData(d);
}

bool TFrmZlAnalyzeQryCnd::Finish() {
    CtrlsToBuffer();
    return true;
}

}  // namespace payables_client
