/*
 * Carries an ageing condition into the controls and back. CreateNotify keeps the condition object,
 * InitFrame fills the lists, and CustomizeFrame binds the two customer edits and then displays the
 * condition. Finish checks the customer range before CtrlsToBuffer writes anything. Each customer
 * edit works through a reference row of its own, which is filled from a code and read back as code
 * and name.
 */
#include "K8_Frame_Receivables_ZlAnalyzeQryCnd.h"

#include <any>

#include "platform/billdesign/billdata.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace receivables_client {

namespace rj = platform::receivables_jobs;

K8_REGISTER_FRAMES(TFrmRCVZlAnalyzeQryCnd);

namespace {

// Use category of the receivables accounts (column 68 of the account table).
constexpr int32_t kReceivablesAccountUse = 44;
constexpr int16_t kAccountUseColumn = 68;

// The rows of a base-data table (those the filter passes) into a list, by name.
void FillCombo(platform::TComboBox& list, uint32_t table, platform::TBaseDataAtom::TRowFilter filter = {}) {
    platform::TBaseDataGetGivenDataFilterAtom atom(table);
    if (filter) atom.SetUserDynamicFilter(std::move(filter));
    platform::DoFilterObject(atom, 1);
    list.Clear();
    // The row ID travels as the entry's object; SelectByID and IDOf later look for exactly an
    // int32_t there.
    for (platform::TK8CacheItem* row : atom.Rows())
        list.AddItem(row->FieldByColumnID(8).AsString(), row->FieldByColumnID(1).AsInteger());
    if (list.Count() > 0) list.SetItemIndex(0);
}

// Falls back to the first entry when the ID is not listed, and to -1 for an empty list. With IDs 4
// and 9, asking for 9 selects index 1 and asking for 5 selects index 0.
void SelectByID(platform::TComboBox& list, int32_t id) {
    int index = list.Count() > 0 ? 0 : -1;
    for (int i = 0; i < list.Count(); ++i)
        if (const auto* v = std::any_cast<int32_t>(&list.Items(i).Object); v && *v == id) index = i;
    list.SetItemIndex(index);
}

// Gives 0 when nothing is selected or the entry holds no int32_t, as with the entry of cbbUnit.
int32_t IDOf(const platform::TComboBox& list) {
    const auto* id = list.ItemIndex() >= 0 ? std::any_cast<int32_t>(&list.SelectedObject()) : nullptr;
    return id ? *id : 0;
}

}  // namespace

TFrmRCVZlAnalyzeQryCnd::TFrmRCVZlAnalyzeQryCnd() {
    cbbKm.Style = platform::csDropDownList;
    cbbCurrency.Style = platform::csDropDownList;
    cbbZlInterval.Style = platform::csDropDownList;
    cbbUnit.Style = platform::csDropDownList;
    BindConditionButtons(*this, btnOK, btnCancel);
}

TFrmRCVZlAnalyzeQryCnd::~TFrmRCVZlAnalyzeQryCnd() { FreeCustomers(); }

void TFrmRCVZlAnalyzeQryCnd::CreateNotify(platform::TQELBase* object, int code) {
    TConditionFrame::CreateNotify(object, code);
    Object = object;
    // An object of another type leaves this null, and both copy methods then do nothing.
    condition_ = dynamic_cast<rj::TRcvZlAnalyzeCondition*>(object);
}

void TFrmRCVZlAnalyzeQryCnd::InitFrame() {
    TConditionFrame::InitFrame();
    SetCaption("账龄分析－查询条件");
    FillCombo(cbbKm, platform::tbl_Account, [](platform::TBaseDataAtom&, platform::TK8CacheItem& row) {
        return row.FieldByColumnID(kAccountUseColumn).AsInteger() == kReceivablesAccountUse;
    });
    FillCombo(cbbCurrency, platform::tbl_HB);
    // Added after FillCombo, which clears the list. The cast matters because std::any_cast matches
    // the exact type only.
    cbbCurrency.AddItem(platform::CR_AllCurrency.Name, int32_t(platform::CR_AllCurrency.ID));
    // Selects again because FillCombo selects nothing when the currency table gave no rows, while
    // the list now has at least this entry.
    if (cbbCurrency.Count() > 0) cbbCurrency.SetItemIndex(0);
    FillCombo(cbbZlInterval, platform::tbl_ZlInterval);
    cbbUnit.Clear();
    cbbUnit.AddItem("元");
    cbbUnit.SetItemIndex(0);
}

void TFrmRCVZlAnalyzeQryCnd::CustomizeFrame() {
    BindCustomer(from_, CbbStatKHCode);
    BindCustomer(to_, CbbEndKHCode);
    Display();
}

void TFrmRCVZlAnalyzeQryCnd::FinalFrame() {
    FreeCustomers();
    TConditionFrame::FinalFrame();
}

// Both FinalFrame and the destructor come here, so a second call must find nothing to do. The
// column sets are unbound and freed before the label, whose reference row they point to.
void TFrmRCVZlAnalyzeQryCnd::FreeCustomers() {
    for (TCustomerRef* ref : {&from_, &to_}) {
        if (ref->Sets) ref->Sets->Bind(nullptr, nullptr);
        ref->Sets.reset();
        ref->Label.reset();
    }
}

void TFrmRCVZlAnalyzeQryCnd::BindCustomer(TCustomerRef& ref, platform::TButtonEdit& edit) {
    // An edit that is already bound keeps its label and column sets.
    if (ref.Sets) return;
    ref.Label = std::make_unique<platform::TK8RefTableLabel>(platform::tbl_Customer);
    ref.Sets = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, ref.Label->Label());
    // Row 1 is the reference row that ShowCustomer fills and ReadCustomer reads; the three must
    // use the same number.
    ref.Sets->Bind(nullptr, &ref.Label->AddOrGetRefItem(1));
    ref.Sets->BindColumnSet(edit, platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
}

void TFrmRCVZlAnalyzeQryCnd::ShowCustomer(TCustomerRef& ref, const std::string& code) {
    if (!ref.Label) return;
    platform::TK8CacheItem& item = ref.Label->AddOrGetRefItem(1);
    // Cleared before the lookup, so an empty or unknown code leaves no earlier customer behind.
    platform::TK8RefTableLabel::ClearRefItem(item);
    if (code.empty()) return;
    auto rows = RcvModuleContext().Database().Query("select RwID from JC_KH where StdCode = ?", {code});
    if (rows && rows->RecordCount() > 0) ref.Label->LocateRefItem(item, rows->Fields(0).AsInteger());
}

void TFrmRCVZlAnalyzeQryCnd::ReadCustomer(const TCustomerRef& ref, std::string& code, std::string& name) {
    code.clear();
    name.clear();
    platform::TK8CacheItem* item = ref.Label ? ref.Label->FindRefItem(1) : nullptr;
    // A missing, null or zero row ID counts as no customer, and both texts stay empty as cleared
    // above.
    if (!item || item->FieldByColumnID(platform::ricRwID).IsNull() || item->FieldByColumnID(platform::ricRwID).AsInteger() == 0)
        return;
    code = item->FieldByColumnID(platform::ricCode).AsString();
    name = item->FieldByColumnID(platform::ricName).AsString();
}

void TFrmRCVZlAnalyzeQryCnd::BufferToCtrls() {
    if (!condition_) return;
    const auto& d = condition_->Data();
    SelectByID(cbbKm, d.Account);
    SelectByID(cbbCurrency, d.Currency);
    SelectByID(cbbZlInterval, d.Interval);
    chkUnAudit.SetChecked(d.IncludeUnaudited);
    ShowCustomer(from_, d.KHCodeFrom);
    ShowCustomer(to_, d.KHCodeTo);
    // ShowCustomer changes only the reference rows; this step brings their values into the edits.
    for (TCustomerRef* ref : {&from_, &to_})
        if (ref->Sets) ref->Sets->LoadBoundControls();
    dtpTo.SetDate(d.CutOffDate);
}

void TFrmRCVZlAnalyzeQryCnd::CtrlsToBuffer() {
    if (!condition_) return;
    // Starts from a fresh structure, so nothing of the previous condition survives in a field that
    // is not set below.
    rj::TRcvZlAnalyzeConditionData d;
    d.Account = IDOf(cbbKm);
    d.Currency = IDOf(cbbCurrency);
    d.Interval = IDOf(cbbZlInterval);
    d.CutOffDate = dtpTo.Date();
    d.IncludeUnaudited = chkUnAudit.Checked();
    ReadCustomer(from_, d.KHCodeFrom, d.KHNameFrom);
    ReadCustomer(to_, d.KHCodeTo, d.KHNameTo);
    condition_->Interval = d.Interval != 0 ? platform::LoadZlInterval(RcvModuleContext().Database(), d.Interval) : nullptr;
    // No interval chosen or none loaded: the ID is zeroed so that it agrees with the null
    // definition.
    if (!condition_->Interval) d.Interval = 0;
    condition_->SetData(d);
}

bool TFrmRCVZlAnalyzeQryCnd::Finish() {
    // The codes are compared as text, so "C10" comes before "C9". With either end empty the
    // comparison is skipped, and a refused range leaves the condition as it was.
    std::string fromCode, fromName, toCode, toName;
    ReadCustomer(from_, fromCode, fromName);
    ReadCustomer(to_, toCode, toName);
    // An inverted customer range would find nothing: the user is told instead.
    if (!fromCode.empty() && !toCode.empty() && fromCode > toCode) {
        platform::K8MsgHint("起始客户不能大于终止客户！");
        return false;
    }
    CtrlsToBuffer();
    return true;
}

}  // namespace receivables_client
