/*
 * Shared behaviour of the receivables bill models: numbering, currency defaults, action lists,
 * audits, periods and account filters. Derived models bind their buttons through the Bind methods,
 * whose handlers are called with mode 1 for the button's state and mode 2 for the click. An audit
 * click ends in SendAudit, which sends the bill to the receivables service and then loads it
 * again, so the flags on screen come from the saved bill. The virtual checks for audited,
 * cancellable, red and has-detail let each kind of bill steer this common path. Head values are
 * read afresh on each call, and a missing head mostly reads as zero or false.
 */
#include "K8_Util_ReceivablesBusinessModel.h"

#include "platform/billdesign/billnumber.h"
#include "platform/billdesign/headcurrency.h"
#include "platform/local/billcheck.h"

#include "platform/core/money.h"
#include "platform/core/currency.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/core/text.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace receivables_models {

using namespace platform::receivables_jobs;
using platform::TActionItemDefiner;

K8_REGISTER_BILLMODELS(TReceivablesBusinessModel);

namespace {

// One button of an action list; an empty ShortCut means it has none.
struct TRcvItem {
    int ID;
    const char* Caption;
    int Image;
    const char* ShortCut;
};

// The vocabulary of the receivables lists.
constexpr TRcvItem kRcvSave = {1028, "保存", 13, "Ctrl+S"};
constexpr TRcvItem kRcvAdd = {1025, "增加", 45, "Ctrl+N"};
constexpr TRcvItem kRcvModify = {1026, "修改", 42, "Ctrl+E"};
constexpr TRcvItem kRcvDelete = {1027, "删除", 33, "Ctrl+D"};
// The order matters: the refund list takes the delete-row entry by its index, 2.
constexpr TRcvItem kRcvRows[] = {{1035, "增行", 66, ""}, {1036, "插行", 61, ""}, {1037, "删行", 62, ""}};
constexpr TRcvItem kRcvNavigation[] = {{1038, "首张", 57, "Ctrl+F11"}, {1039, "上张", 56, "F11"},
                                       {1040, "下张", 58, "F12"},       {1041, "末张", 55, "Ctrl+F12"},
                                       {1042, "定位", 22, "Ctrl+F"},    {1043, "刷新", 37, "F5"}};

void AddRcvItem(TActionItemDefiner& d, const TRcvItem& item, int image) {
    d.AddItem(item.ID, item.Caption, image, item.ShortCut);
}
void AddRcvItem(TActionItemDefiner& d, const TRcvItem& item) { AddRcvItem(d, item, item.Image); }

// The opening-bill lists pass image 21 instead of the default.
void AddRcvClose(TActionItemDefiner& d, int image = 52) { d.AddItem(1044, "关闭", image, "ESC"); }

// The drop-down "审核" with its entries.
void AddRcvAuditDropDown(TActionItemDefiner& d, std::initializer_list<std::pair<int, const char*>> entries) {
    d.AddItem(raAuditDropDown, "审核", 35, "", true, platform::aisDropDown, 1);
    // The entries must carry the same IDs that BindAuditStepAction is given, or a click finds no
    // handler.
    for (const auto& [id, caption] : entries) d.AddItem(id, caption, -1, "", true, platform::aisButton, 1);
}

}  // namespace

// The years and the start of use are read from the service's own context, while user and login
// date come from the general one.
platform::TK8UIContext& TReceivablesBusinessModel::RcvContext() const {
    return GetK8Context().GetSvcContext(RcvServiceID);
}

// Decides both whether the edit buttons are listed and whether CheckHistoricalYear lets a save go
// on.
bool TReceivablesBusinessModel::InWorkingYear() const {
    const platform::TK8UIContext& ctx = RcvContext();
    return ctx.GetCurrYear() == ctx.GetModuleYear();
}

// Gives 0 when no bill is loaded; the audit button relies on this and asks for an ID above 0.
int32_t TReceivablesBusinessModel::BillRowID() {
    platform::TK8CacheItem* head = BillDataObj().GetMasterCacheItem();
    return head ? head->FieldByColumnID(1).AsInteger() : 0;
}

// A missing head reads as false, so button states can be asked for on an empty form; Head() throws
// in the same case.
bool TReceivablesBusinessModel::HeadFlag(int16_t columnID) {
    platform::TK8CacheItem* head = BillDataObj().GetMasterCacheItem();
    return head && head->FieldByColumnID(columnID).AsBoolean();
}

platform::TK8CacheItem& TReceivablesBusinessModel::Head() {
    platform::TK8CacheItem* head = BillDataObj().GetMasterCacheItem();
    if (!head) throw platform::EQELException("单据没有表头。");
    return *head;
}

// True means refused, and the user has already been told; before the start of use it stays silent
// and gives false.
bool TReceivablesBusinessModel::RefusedAfterStartOfUse(const std::string& message) {
    if (!RcvContext().IsSvcStarted()) return false;
    platform::K8MsgHint(message);
    return true;
}

namespace {
// A receivables bill's number is used once a year within its table.
const platform::TBillNumberScope kRcvNumberScope{"BillCode", "ZTYear", {}};
}  // namespace

bool TReceivablesBusinessModel::CanSave() {
    if (!TAllFunctionBillBusinessModel::CanSave()) return false;
    // The number is given only after the base model agrees to the save, so a refused save takes
    // none.
    platform::GiveBillNumber(*this, kRcvNumberScope);
    return true;
}

bool TReceivablesBusinessModel::CheckSavedBill() {
    // The number is checked in the same scope it was given in; the two must stay alike, or a
    // number could be given by one rule and refused by another.
    return TAllFunctionBillBusinessModel::CheckSavedBill() && platform::CheckBillNumberFree(*this, kRcvNumberScope);
}

void TReceivablesBusinessModel::AfterAdd() {
    platform::TAllFunctionBillBusinessModel::AfterAdd();
    platform::TK8CacheItem* head = BillDataObj().GetMasterCacheItem();
    // Without a head there is nothing to fill in.
    if (!head) return;
    // Made by the person who enters it.
    if (auto maker = head->FindField("Operator"); maker.Item() && platform::Trim(maker.AsString()).empty())
        maker.SetAsString(GetK8Context().GetCurrUser());
    // The controls are refreshed only when the currency filling reports a change.
    if (platform::FillHomeCurrency(*head)) RefreshCtrlColumnSets();
}

void TReceivablesBusinessModel::FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets,
                                                       platform::TK8CtrlColumnSet& field) {
    platform::TAllFunctionBillBusinessModel::FieldValueChangedEvent(sets, field);
    // Only a currency column of the head, table index 0, pulls a new rate; changes in detail rows
    // or during a reinitialisation do not.
    if (Reinited() || sets.TableIndex() != 0 || !platform::IsCurrencyReference(field.ColumnLabel())) return;
    if (platform::TK8CacheItem* head = BillDataObj().GetMasterCacheItem()) {
        platform::FollowCurrencyRate(*head);
        RefreshCtrlColumnSets();
    }
}

void TReceivablesBusinessModel::FillLoginDates(std::initializer_list<int16_t> columns) {
    const platform::TDateTime login = GetK8Context().GetCurrLoginDate();
    // A date of zero counts as empty, like null; a date already entered is kept.
    for (int16_t c : columns)
        if (HeadField(c).IsNull() || HeadField(c).AsDateTime() == 0) HeadField(c).SetAsDateTime(login);
    RefreshCtrlColumnSets();
}

void TReceivablesBusinessModel::KeepLocalAmount(int16_t money, int16_t rate, int16_t local) {
    // A rate of zero or below counts as 1: an amount of 100 gives 712.34 at rate 7.1234, and 100
    // at rate 0.
    const double r = HeadField(rate).AsFloat();
    // the base amount: the amount times the rate, exactly, in the money type's rounding
    HeadField(local).SetAsCurrency(platform::ConvertMoney(platform::MoneyOf(HeadField(money).AsFloat()), r > 0 ? r : 1,
                                                          platform::TRateMode::Multiply, 4,
                                                          platform::TMoneyRounding::HalfToEven));
    RefreshCtrlColumnSets();
}

bool TReceivablesBusinessModel::CheckAccountsCurrency(std::initializer_list<int16_t> columns) {
    // Only filled accounts are compared. With none filled the last index becomes -1, the
    // comparison runs over nothing and the check passes.
    std::vector<int32_t> ids;
    for (int16_t column : columns)
        if (const int32_t id = HeadField(column).AsInteger(); id > 0) ids.push_back(id);
    if (IsKmHBSame(GetK8Context(), ids, int(ids.size()) - 1)) return true;
    platform::K8MsgHint("科目的币别必须相同!");
    return false;
}

void TReceivablesBusinessModel::FindRedFlagColumnSet(int16_t columnID) {
    // A form without this column leaves the pointer null, which BindRedAction allows for; a column
    // bound to another field is refused below.
    redFlagSet_ = GetMasterCtrlColumnSets().FindColumnSet(columnID);
    if (redFlagSet_ && !platform::SameText(redFlagSet_->FieldName(), "RedBlueBillFlag"))
        throw platform::EQELException("红冲标志绑定错误，必须绑定红蓝单据标志字段，请重新设计单据格式！");
}

// The row position is taken off the grid before the data is reset, so that it does not point at a
// row that is gone, and is set to the first row again only if the refreshed grid has one.
void TReceivablesBusinessModel::ClearDetailRows() {
    EmptyGridExternalData();
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    details.LocateIndex(-1);
    BillDataObj().ResetDetailData();
    RefreshCtrlColumnSets();
    if (details.RowCount() > 0) details.LocateIndex(0);
}

// The message is shown first and the exception then leaves the caller too, so callers need no
// result to test and must call this before they write to the bill.
void TReceivablesBusinessModel::CheckHistoricalYear(const std::string& message) {
    if (InWorkingYear()) return;
    platform::K8MsgHint(message);
    throw platform::EAbort();
}

// ---- action lists

void TReceivablesBusinessModel::AddRcvNavigation(TActionItemDefiner& d) {
    for (const TRcvItem& item : kRcvNavigation) AddRcvItem(d, item);
}

// Save, print, [the plain audit button], separator, add, settlement, modify, delete.
void TReceivablesBusinessModel::AddRcvEditItems(TActionItemDefiner& d, int print, bool auditButton) {
    AddRcvItem(d, kRcvSave);
    d.RegPrintActionData(print);
    // The opening lists pass false here, so opening bills get no audit button.
    if (auditButton) d.AddItem(1030, "审核", 35, "");
    d.AddSeparator();
    AddRcvItem(d, kRcvAdd);
    d.RegLiquidateActionData(1);
    AddRcvItem(d, kRcvModify);
    AddRcvItem(d, kRcvDelete);
}

// Opening balances can be edited only while the current year is both the year the module was
// started in and its working year. With a start in 2023 and a current year of 2024, the row,
// navigation and close buttons are still listed but save, add, modify and delete are not.
void TReceivablesBusinessModel::InitYskDefineActionData(TActionItemDefiner& d) {
    const platform::TK8UIContext& ctx = RcvContext();
    if (ctx.GetCurrYear() == ctx.GetStartYear() && InWorkingYear()) AddRcvEditItems(d, 2, false);
    d.AddSeparator();
    for (const TRcvItem& item : kRcvRows) AddRcvItem(d, item);
    d.AddSeparator();
    AddRcvNavigation(d);
    d.AddSeparator();
    AddRcvClose(d, 21);
}

void TReceivablesBusinessModel::ReceAffirmDefineActionData(TActionItemDefiner& d) {
    // In another year the bill can still be browsed, but the save, audit and reversal buttons are
    // missing.
    if (InWorkingYear()) {
        AddRcvEditItems(d, 2, true);
        d.AddItem(raRedReceivables, "红冲", 31, "");
    }
    d.AddSeparator();
    for (const TRcvItem& item : kRcvRows) AddRcvItem(d, item);
    d.AddSeparator();
    AddRcvNavigation(d);
    d.AddSeparator();
    AddRcvClose(d);
}

// Save, print, the receipt's audit drop-down, separator, add, settlement,
// modify, delete, red reversal.
void TReceivablesBusinessModel::AddGatherEditItems(TActionItemDefiner& d, int print, int redImage) {
    AddRcvItem(d, kRcvSave);
    d.RegPrintActionData(print);
    AddRcvAuditDropDown(d, {{raGatherAccountant, "会计审核"}, {raGatherCashier, "出纳审核"}});
    d.AddSeparator();
    AddRcvItem(d, kRcvAdd);
    d.RegLiquidateActionData(1);
    AddRcvItem(d, kRcvModify);
    AddRcvItem(d, kRcvDelete);
    d.AddItem(raRedGathering, "红冲", redImage, "");
}

void TReceivablesBusinessModel::GatheringDefineActionData(TActionItemDefiner& d) {
    // Receipts follow the same year rule as receivables, with two audit steps in a drop-down
    // instead of one button.
    if (InWorkingYear()) {
        AddGatherEditItems(d, 3, 31);
    }
    d.AddSeparator();
    for (const TRcvItem& item : kRcvRows) AddRcvItem(d, item);
    d.AddSeparator();
    AddRcvNavigation(d);
    d.AddSeparator();
    AddRcvClose(d);
}

// Unlike the receipt list, this one does not look at the working year and has no row buttons.
void TReceivablesBusinessModel::PrepGatheringDefineActionData(TActionItemDefiner& d) {
    AddGatherEditItems(d, 2, -1);
    d.AddSeparator();
    AddRcvNavigation(d);
    d.AddSeparator();
    AddRcvClose(d);
}

void TReceivablesBusinessModel::InitGatheringDefineActionData(TActionItemDefiner& d) {
    AddRcvEditItems(d, 2, false);
    d.AddSeparator();
    AddRcvNavigation(d);
    d.AddSeparator();
    AddRcvClose(d, 21);
}

void TReceivablesBusinessModel::ReceRefundmentDefineActionData(TActionItemDefiner& d) {
    // Outside the working year only delete-row, navigation and close remain.
    if (InWorkingYear()) {
        AddRcvItem(d, kRcvSave);
        d.RegPrintActionData(2);
        AddRcvAuditDropDown(d, {{raRefundAccountant, "会计审核"}, {raRefundCashier, "出纳审核"},
                                {raRefundSupervisor, "主管审核"}});
        d.AddSeparator();
        AddRcvItem(d, kRcvAdd);
        d.RegLiquidateActionData(1);
        AddRcvItem(d, kRcvModify);
        AddRcvItem(d, kRcvDelete);
    }
    d.AddSeparator();
    // A refund's rows can be deleted but not added or inserted from this list.
    AddRcvItem(d, kRcvRows[2]);
    d.AddSeparator();
    AddRcvNavigation(d);
    d.AddSeparator();
    AddRcvClose(d);
}

void TReceivablesBusinessModel::PreGatherDefineActionData(TActionItemDefiner& d) {
    AddGatherEditItems(d, 3, 31);
    d.AddSeparator();
    d.AddSeparator();
    AddRcvNavigation(d);
    d.AddSeparator();
    AddRcvClose(d);
}

// The note's list carries no shortcuts.
void TReceivablesBusinessModel::NoteDefineActionData(TActionItemDefiner& d) {
    auto item = [&d](const TRcvItem& i) { d.AddItem(i.ID, i.Caption, i.Image, ""); };
    item(kRcvSave);
    d.RegPrintActionData(3);
    d.AddItem(1030, "审核", 35, "");
    d.AddSeparator();
    item(kRcvAdd);
    d.RegLiquidateActionData(1);
    item(kRcvModify);
    item(kRcvDelete);
    d.AddSeparator();
    d.AddItem(1031, "重做", 50, "");
    d.AddItem(1032, "撤销", 15, "");
    d.AddSeparator();
    d.AddItem(1033, "拷贝", 3, "");
    d.AddItem(1034, "粘贴", 0, "");
    d.AddSeparator();
    d.AddItem(raNoteEndorse, "背书", -1, "");
    d.AddItem(raNoteDiscount, "贴现", -1, "");
    d.AddItem(raNoteCollect, "收款", -1, "");
    d.AddItem(raNoteInterest, "计息", -1, "");
    d.AddSeparator();
    // The locate entry, 1042, gets image -1 here instead of its usual one.
    for (const TRcvItem& i : kRcvNavigation) d.AddItem(i.ID, i.Caption, i.ID == 1042 ? -1 : i.Image, "");
    d.AddSeparator();
    d.AddItem(1044, "关闭", 52, "");
}

// ---- audits

bool TReceivablesBusinessModel::AuditBill(bool audit) {
    // Bill types outside the range from contract to bad-debt cancellation are left to the base
    // model; those inside it, both ends included, go to the receivables service as an ordinary
    // audit.
    const int32_t type = RcvBillType();
    if (type < rbtContract || type > rbtBadDebtCancel) return TAllFunctionBillBusinessModel::AuditBill(audit);
    return SendAudit(audit, rakOrdinary);
}

// The single audit steps take the same road as the ordinary audit and differ only in the kind
// sent.
bool TReceivablesBusinessModel::SpecialAuditBill(bool audit, uint8_t auditKind) { return SendAudit(audit, auditKind); }

// Audits or cancels, by the direction 0 or 1, which is written to both the bill's symbol and the
// job and must be the same in both. The row ID is taken first because it serves the request and,
// afterwards, the reload.
bool TReceivablesBusinessModel::SendAudit(bool audit, uint8_t auditKind) {
    const int32_t rowID = BillRowID();
    platform::IQELRequest request(RcvServiceID);
    auto& job = request.Add<TBillAuditJob>(jm_BillAudit_Audit);
    auto& symbol = job.AddSymbol(RcvServiceID, RcvBillType(), rowID);
    // These two answers come from the derived model, so overriding CheckIsRed or CheckIsHaveDetail
    // changes what the service is told.
    symbol.Data.RedBlue = CheckIsRed() ? 1 : 0;
    symbol.Data.HasDetail = CheckIsHaveDetail();
    symbol.Data.Direction = audit ? 0 : 1;
    // The bill as this person read it: one changed or deleted by someone
    // else meanwhile is refused by the service.
    if (platform::TK8CacheItem* head = BillDataObj().GetMasterCacheItem()) platform::NoteBillAsRead(symbol.Data, *head);
    job.Data.AuditKind = auditKind;
    job.Data.Direction = audit ? 0 : 1;
    job.Data.Operation.UserName = GetK8Context().GetCurrUser();
    job.Data.Operation.LoginDate = GetK8Context().GetCurrLoginDate();
    // After a failed audit the bill is not loaded again.
    if (!platform::ExecuteBillAudit(*this, request)) return false;
    // The result is that of the reload, so false can also mean that the audit went through but the
    // bill was not found again.
    return FindBill(rowID);
}

// Makes one button a switch for one audit step: the flag column tells whether the step is done,
// and a click asks for the opposite. The flag is read at each call, not when the button is bound,
// so one binding serves whichever bill is loaded.
void TReceivablesBusinessModel::BindAuditStepAction(int actionID, uint8_t auditKind, int16_t flagColumn) {
    BindAction(actionID, [this, auditKind, flagColumn](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        const bool done = HeadFlag(flagColumn);
        if (mode == 1) {
            // A step not yet done needs bill state 3; a done step needs only the permission to
            // cancel, whatever the state.
            info.Enabled = (!done && GetBillState() == 3) || (done && CheckIsCanCancelAudit());
            info.Checked = done;
        } else if (mode == 2) {
            SpecialAuditBill(!done, auditKind);
        }
    });
}

void TReceivablesBusinessModel::BindAuditAction() {
    BindAction(platform::baAudit, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        const bool audited = CheckIsAudit(true);
        if (mode == 1) {
            // Unlike the single steps, cancelling here also needs state 3, and the bill must have
            // a row ID.
            info.Enabled = GetBillState() == 3 && BillRowID() > 0 && (!audited || CheckIsCanCancelAudit());
            info.Checked = audited;
        } else if (mode == 2) {
            // The click reverses what was just read: an audited bill is cancelled, another one
            // audited.
            AuditBill(!audited);
        }
    });
}

void TReceivablesBusinessModel::BindRedAction(int actionID) {
    BindAction(actionID, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        if (mode == 1) {
            info.Enabled = CheckIsAudit(true) && CheckIsCanRed();
            // Asking for the button's state also ticks the red flag control on the form, when the
            // form has one and its value is 2.
            if (redFlagSet_) redFlagSet_->Checked = redFlagSet_->Value().AsInt64() == 2;
        } else if (mode == 2) {
            // The source bill's ID is kept before the reversal starts, while the head is still
            // that of the bill being reversed.
            redSourceID_ = BillRowID();
            RedLiquidate();
        }
    });
}

// ---- periods

int TReceivablesBusinessModel::GetPeriodByBillDate() { return GetPeriodByYwDate(15); }

// Gives 0 without a head, so a caller must not take 0 for a real period.
int TReceivablesBusinessModel::GetPeriodByYwDate(int16_t columnID) {
    platform::TK8CacheItem* head = BillDataObj().GetMasterCacheItem();
    return head ? GetK8Context().PeriodOfDate(head->FieldByColumnID(columnID).AsDateTime()) : 0;
}

// This is the calendar year of the date, not one looked up in the context: 31 December 2024 gives
// 2024.
int TReceivablesBusinessModel::GetAccYearByYwDate(int16_t columnID) {
    platform::TK8CacheItem* head = BillDataObj().GetMasterCacheItem();
    if (!head) return 0;
    return platform::DecodeDate(head->FieldByColumnID(columnID).AsDateTime()).Year;
}

// ---- reference data

namespace {

// Names a reference column of a bill table and the values that the accounts offered for it must
// have in BaseColumn.
struct TRcvRefFilter {
    uint32_t Table;
    int16_t Column;
    int16_t BaseColumn;          // 68 account use, 52 account kind
    std::vector<int32_t> Values; // two values on column 52 set the alternatives flag
};

// A table and column pair may stand here once only, since the search stops at the first match.
const TRcvRefFilter kRcvRefFilters[] = {
    {tbl_YS_ReceAcco1, 80, 68, {44}},          {tbl_YS_ReceAcco1, 92, 68, {47}},
    {tbl_YS_ReceAcco1, 95, 68, {45}},          {tbl_YS_ReceAcco1, 98, 68, {48}},
    {tbl_YS_GatheringBill1, 39, 68, {44}},     {tbl_YS_GatheringBill1, 102, 52, {12, 13}},
    {tbl_YS_GatheringBill1, 105, 68, {49}},    {tbl_YS_GatheringBill1, 108, 68, {46}},
    {tbl_YS_TK1, 54, 68, {44}},                {tbl_YS_TK1, 76, 52, {12, 13}},
    {tbl_YS_PreGatheringBill, 41, 68, {566}},  {tbl_YS_PreGatheringBill, 97, 52, {12, 13}},
};

}  // namespace

// GCC 12 takes the text alternative of the filter's variant, which an
// integer filter never holds, for read uninitialised when it inlines the copy.
#if defined(__GNUC__) && !defined(__clang__)  // a warning of GCC only
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void TReceivablesBusinessModel::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                      platform::TBaseDataVisualAtom& atom, bool& accept) {
    TAllFunctionBillBusinessModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    for (const TRcvRefFilter& f : kRcvRefFilters) {
        if (f.Table != table || f.Column != cs.ColumnID()) continue;
        // With the values 12 and 13 an account of either kind is offered; taken together instead
        // of as alternatives, the two filters on one column could not both hold.
        if (f.Values.size() > 1) atom.FiltersAreAlternatives = true;
        for (int32_t value : f.Values) {
            platform::TBaseDataFixedFilterRec filter;
            filter.ColumnID = f.BaseColumn;
            filter.Value = platform::Variant(value);
            atom.AddNewFilter(filter);
        }
        // A column that matches no entry keeps just the filters the base model gave it.
        return;
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Compares the accounts up to and including index high, which is also held within the list's size.
// The first account found sets the currency and the first different one ends the search:
// currencies 1, 1, 2 fail at the third.
bool TReceivablesBusinessModel::IsKmHBSame(platform::TK8UIContext& context, const std::vector<int32_t>& accountIDs,
                                           int high) {
    bool found = false;
    int32_t currency = 0;
    for (int i = 0; i <= high && i < int(accountIDs.size()); ++i) {
        platform::TK8CacheItem* account = context.LookUpBaseData(0x10205, 1, platform::Variant(int64_t(accountIDs[i])));
        // An ID that finds no account is skipped and does not make the check fail.
        if (!account) continue;
        const int32_t own = account->FieldByColumnID(kRcvAccountCurrencyColumn).AsInteger();
        if (!found) {
            found = true;
            currency = own;
        } else if (own != currency) {
            return false;
        }
    }
    // Also reached when no account was found at all, so an empty list counts as the same currency.
    return true;
}

}  // namespace receivables_models
