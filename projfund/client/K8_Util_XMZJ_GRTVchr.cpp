/*
 * Loads the bills of one kind into a list and turns the ticked ones into vouchers. Choosing the
 * kind fixes the table label, which has to happen before a fetch. The fetch empties the list,
 * calls the service, caches the returned rows unticked and reports those fitting the chosen state
 * to the visitor. Voucher work collects the rows that are both ticked and visible, passes them to
 * the voucher control and fetches again, so the rows and their ticks live only until the next
 * fetch.
 */
#include "K8_Util_XMZJ_GRTVchr.h"

#include "K8_Const_XMZJ.h"
#include "K8_Util_XMZJ_Interface.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/filter.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace projfund_client {

namespace {

// The row-version column: the lists keep a row's tick there and never write it back.
constexpr int16_t kTickColumn = 3;

// A missing column raises instead of reading as 0, so a row without the flags can't pass as an
// unconfirmed bill.
bool FlagOf(platform::TK8CacheItem& row, const char* name) {
    platform::TQELPrmtrObjFld field = row.FindField(name);
    if (!field.Item()) platform::RaiseMsgToUI("当前选择单据不支持生成凭证");
    return field.AsInteger() != 0;
}

}  // namespace

const platform::TCreatePzRegister CR_CPRegister_XMZJ = {
    projfund_jobs::XMZJServiceID, int32_t(TXmZjCreatePzDataProvider::K8ClassID), 0, -1, 0, 0, -1, 0, 0, 0, 0};

TK8XMZJGRTVchrUtil::TK8XMZJGRTVchrUtil(platform::TQELCollection* owner, platform::TK8UIContext* context)
    : context_(context) {
    (void)owner;
    if (!context_) platform::RaiseMsgToUI("无效的空引用：TK8XMZJGRTVchrUtil.Create(AUIContext: TK8UIContext)");
    const auto [from, to] = context_->DateRangeOfPeriod(context_->GetCurrYear(), context_->GetCurrPeriod());
    StartDate = from;
    EndDate = to;
}

TK8XMZJGRTVchrUtil::~TK8XMZJGRTVchrUtil() = default;

void TK8XMZJGRTVchrUtil::SetGRTVchrType(TGRTVchrType kind) {
    kind_ = kind;
    // gvtNone has TableID 0 and so gets a null label, which makes ReGetDatas return false and
    // CreateNewItem throw. Rows already listed stay until the next fetch.
    label_ = TableLabelID() ? context_->TableLabelOfID(TableLabelID()) : nullptr;
}

projfund_jobs::TK8XMZJGRTVchrSPCData TK8XMZJGRTVchrUtil::BuildCallRecord() const {
    projfund_jobs::TK8XMZJGRTVchrSPCData rec;
    rec.TableID = int32_t(TableLabelID());
    rec.BillType = GetBillType();
    rec.StartDate = StartDate;
    rec.EndDate = EndDate;
    rec.Condition = Condition;
    return rec;
}

bool TK8XMZJGRTVchrUtil::ReGetDatas() {
    Clear();
    if (!label_) {
        VisitBillDatas();
        return false;
    }
    projfund_jobs::TK8XMZJGRTVchrSPCData rec = BuildCallRecord();
    auto sets = platform::SimpleCall(rec, 0, projfund_jobs::XMZJServiceID, {}, projfund_jobs::XMZJCallFlags);
    if (!rec.Message.empty()) {
        // The grid keeps no row of the emptied list.
        VisitBillDatas();
        platform::K8MsgHint(rec.Message);
        return false;
    }
    // An answer without a record set still counts as success: the list is simply empty and the
    // result is true.
    if (!sets.empty() && sets[0]) LoadBillDatas(*sets[0]);
    VisitBillDatas();
    return true;
}

void TK8XMZJGRTVchrUtil::LoadBillDatas(const platform::TQELRecordSet& rs) {
    if (!label_) return;
    // Only the rows appended by this load lose their tick. With 5 rows listed and 3 loaded, the
    // loop covers 5 to 7.
    const int first = Count();
    label_->LoadCacheItems(rs, *this);
    for (int i = first; i < Count(); ++i)
        if (GetItems(i).FindFieldByColumnID(kTickColumn).Item()) SelectedItem(GetItems(i), false);
}

// The index counts reported rows, not list positions: if rows 0 and 2 of three fit the state, the
// visitor gets 0 and 1.
void TK8XMZJGRTVchrUtil::VisitBillDatas() {
    if (OnVisit) OnVisit(nullptr, -1);
    int index = 0;
    for (int i = 0; i < Count(); ++i) {
        platform::TK8CacheItem& row = GetItems(i);
        if (CheckDataCanVisited(row) && OnVisit) OnVisit(&row, index++);
    }
}

// Both flags are read before the state is looked at, so a missing one raises in every state.
// gbsNone ignores the voucher flag and gbsGRTVchr ignores the confirm flag; only gbsConfirm
// combines the two.
bool TK8XMZJGRTVchrUtil::CheckDataCanVisited(platform::TK8CacheItem& row) const {
    const bool confirmed = FlagOf(row, "ConfirmFlag");
    const bool voucher = FlagOf(row, "IsCreatePZ");
    switch (state_) {
    case gbsNone: return !confirmed;
    case gbsConfirm: return confirmed && !voucher;
    case gbsGRTVchr: return voucher;
    }
    return false;
}

void TK8XMZJGRTVchrUtil::SelectedItem(platform::TK8CacheItem& row, bool tick) {
    row.FieldByColumnID(kTickColumn).SetAsBoolean(tick);
}

bool TK8XMZJGRTVchrUtil::IsSelected(platform::TK8CacheItem& row) {
    // A row without the tick column counts as unticked.
    platform::TQELPrmtrObjFld field = row.FindFieldByColumnID(kTickColumn);
    return field.Item() && field.AsBoolean();
}

void TK8XMZJGRTVchrUtil::ShowBill(platform::TQELFilterParticipant* owner, platform::TK8CacheItem& row) {
    platform::TBillReferenceFilterAtom atom;
    atom.Owner = owner;
    atom.Data.RefKind = 2;
    atom.Data.BillIDs = {row.FieldByColumnID(1).AsInteger()};
    // The bill type comes from the row itself, not from the kind currently chosen.
    atom.Data.BillType = row.FieldByColumnID(13).AsInteger();
    if (owner) owner->DoFilterObject(atom, 0);
    else platform::DoFilterObject(atom, 0);
}

platform::TK8CacheItem& TK8XMZJGRTVchrUtil::CreateNewItem() {
    if (!label_) throw platform::EQELException("当前选择单据不支持生成凭证");
    return label_->CreateEmptyCacheItem(*this);
}

platform::TK8CacheItem& TK8XMZJGRTVchrUtil::GetItems(int index) const { return ItemAs<platform::TK8CacheItem>(index); }

// ---- vouchers

TK8GRTVChrDispUtil::TK8GRTVChrDispUtil(platform::TComponent* owner, TK8XMZJGRTVchrUtil* list) : list_(list) {
    (void)owner;
    if (!list_) platform::RaiseMsgToUI("无效的空引用：TK8GRTVChrDispUtil.Create(AGRTVchrUtil: TK8XMZJGRTVchrUtil)");
}

void TK8GRTVChrDispUtil::FillBillList() {
    symbols_.Clear();
    for (int i = 0; i < list_->Count(); ++i) {
        platform::TK8CacheItem& row = list_->GetItems(i);
        // The state is tested as well as the tick, because a row ticked earlier may be hidden
        // after SetBillState.
        if (!list_->CheckDataCanVisited(row) || !TK8XMZJGRTVchrUtil::IsSelected(row)) continue;
        auto& s = symbols_.Add();
        s.Data.BillType = list_->GetBillType();
        s.Data.RowID = row.FieldByColumnID(1).AsInteger();
        s.Data.BillCode = row.FieldByColumnID(6).AsString();
        s.Data.IsCreatePz = row.FieldByName("IsCreatePZ").AsInteger() != 0;
    }
}

bool TK8GRTVChrDispUtil::GenerateVchr(bool create) {
    FillBillList();
    if (symbols_.Count() == 0) return false;
    thing_ = {};
    thing_.Service = projfund_jobs::XMZJServiceID;
    thing_.BillType = list_->GetBillType();
    thing_.Register = CR_CPRegister_XMZJ;
    ctrl_.SetThing(thing_);
    const bool done = create ? ctrl_.CreatePz(symbols_, true, false, false, false) : ctrl_.UnCreatePz(symbols_);
    // This discards the processed rows and their outdated flags. Its own result is ignored; the
    // caller gets that of the voucher control.
    list_->ReGetDatas();
    return done;
}

}  // namespace projfund_client
