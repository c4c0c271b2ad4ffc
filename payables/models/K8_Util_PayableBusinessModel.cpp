/*
 * Gives the payables bill windows their common behaviour, from filling a new bill's head to
 * saving, auditing and looking up accounts. Most methods work on the master cache item of the bill
 * data, and years and login dates come from the payables service's context. On saving, CanSave
 * gives a missing number and CheckSavedBill tests it afterwards, both under one number scope. The
 * action lists are put together from small helpers, so a change to a helper reaches each list that
 * calls it. A window once seen read-only stays so through viewOnly_, and actions bound by
 * BindPybAction follow that state.
 */
#include "K8_Util_PayableBusinessModel.h"

#include "platform/billdesign/billnumber.h"
#include "platform/billdesign/headcurrency.h"
#include "platform/local/billcheck.h"

#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/core/text.h"
#include "platform/ledgerops/audit.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace payables_models {

using namespace platform::payables_tables;
using platform::TActionItemDefiner;

K8_REGISTER_BILLMODELS(TPayableBusinessModel);

// A namespace-level const is local to its source file by default. The extern declaration in the
// header is what lets other sources link to this array.
const uint8_t AuditDirection[2] = {1, 0};

namespace {

// Holds only numbers and a pointer to a literal, so the action tables below can be constexpr and
// need no construction at start-up.
struct TPybItem {
    int ID;
    const char* Caption;
    int Image;
};

// The vocabulary of the payables lists: no shortcuts.
constexpr TPybItem kPybSave = {1028, "保存", 13};
constexpr TPybItem kPybAdd = {1025, "增加", 45};
constexpr TPybItem kPybModify = {1026, "修改", 42};
constexpr TPybItem kPybDelete = {1027, "删除", 33};
// The array order is the order on the toolbar, since AddPybTail adds the items from first to last.
constexpr TPybItem kPybRows[] = {{1035, "增行", 66}, {1036, "插行", 62}, {1037, "删行", 61}};
constexpr TPybItem kPybNavigation[] = {{1038, "首张", 57}, {1039, "上张", 56}, {1040, "下张", 58},
                                       {1041, "末张", 55}, {1042, "定位", 22}, {1043, "刷新", 37}};

void AddPybItem(TActionItemDefiner& d, const TPybItem& item) { d.AddItem(item.ID, item.Caption, item.Image); }

// Save and print.
void AddPybHead(TActionItemDefiner& d) {
    AddPybItem(d, kPybSave);
    d.RegPrintActionData(2);
}

// Separator, add, settlement, modify, delete.
void AddPybEdit(TActionItemDefiner& d) {
    d.AddSeparator();
    AddPybItem(d, kPybAdd);
    d.RegLiquidateActionData(1);
    AddPybItem(d, kPybModify);
    AddPybItem(d, kPybDelete);
}

// [separator, the row actions], separator, navigation, separator, close.
void AddPybTail(TActionItemDefiner& d, bool rows) {
    // Only the opening payment's list passes false here and so goes without the row actions. The
    // leading separator goes with them, which avoids two in a row.
    if (rows) {
        d.AddSeparator();
        for (const TPybItem& item : kPybRows) AddPybItem(d, item);
    }
    d.AddSeparator();
    for (const TPybItem& item : kPybNavigation) AddPybItem(d, item);
    d.AddSeparator();
    d.AddItem(1044, "关闭", 52);
}

void AddPybAuditButton(TActionItemDefiner& d) { d.AddItem(1030, "审核", 35, "", true, platform::aisCheck); }
void AddPybHangButton(TActionItemDefiner& d) { d.AddItem(paHangAccount, "挂账", 45, "", true, platform::aisCheck); }

// The caller supplies the IDs of the two choices, so payments raise 3075 and 3077 while
// prepayments raise 3078 and 3080 under the same captions.
void AddPybAuditDropDown(TActionItemDefiner& d, int accountant, int cashier) {
    d.AddItem(paAuditDropDown, "审核", 35, "", true, platform::aisDropDown, 2);
    d.AddItem(accountant, "会计审核", -1, "", true, platform::aisButton, 2);
    d.AddItem(cashier, "出纳审核", -1, "", true, platform::aisButton, 2);
}

}  // namespace

platform::TK8UIContext& TPayableBusinessModel::PybContext() const {
    return GetK8Context().GetSvcContext(PayablesServiceID);
}

// Answers 0 when no bill is loaded, where Head would throw.
int32_t TPayableBusinessModel::BillRowID() {
    platform::TK8CacheItem* head = BillDataObj().GetMasterCacheItem();
    return head ? head->FieldByColumnID(1).AsInteger() : 0;
}

// HeadField goes through here, so the period, red reversal and audit methods stop with this
// message when there is no head and never read a null item.
platform::TK8CacheItem& TPayableBusinessModel::Head() {
    platform::TK8CacheItem* head = BillDataObj().GetMasterCacheItem();
    if (!head) throw platform::EQELException("单据没有表头。");
    return *head;
}

// The base runs first, and each value below is written only where the field exists and is still
// empty or zero. Whatever the base or a derived table layout has already filled in is therefore
// kept.
void TPayableBusinessModel::AfterAdd() {
    platform::TAllFunctionBillBusinessModel::AfterAdd();
    platform::TK8CacheItem* head = BillDataObj().GetMasterCacheItem();
    if (!head) return;
    if (auto type = head->FindField("BillType"); type.Item() && type.AsInteger() == 0) type.SetAsInteger(ModelId());
    if (auto year = head->FindField("ZtYear"); year.Item() && year.AsInteger() == 0)
        year.SetAsInteger(PybContext().GetCurrYear());
    // Dated, and of business on, the login date until the person says otherwise.
    for (const char* name : {"BillDate", "YwDate"})
        if (auto date = head->FindField(name); date.Item() && (date.IsNull() || date.AsDateTime() == 0))
            date.SetAsDateTime(PybContext().GetCurrLoginDate());
    // Made by the person who enters it.
    if (auto maker = head->FindField("Operator"); maker.Item() && platform::Trim(maker.AsString()).empty())
        maker.SetAsString(PybContext().GetCurrUser());
    // The controls are refreshed only when the helper reports a change to the head, because it
    // writes to the cache item and not to the controls.
    if (platform::FillHomeCurrency(*head)) RefreshCtrlColumnSets();
}

void TPayableBusinessModel::FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets,
                                                   platform::TK8CtrlColumnSet& field) {
    platform::TAllFunctionBillBusinessModel::FieldValueChangedEvent(sets, field);
    // Only a currency column of the head, table index 0, brings a new rate. Edits in detail rows
    // and other head columns stop here.
    if (Reinited() || sets.TableIndex() != 0 || !platform::IsCurrencyReference(field.ColumnLabel())) return;
    if (platform::TK8CacheItem* head = BillDataObj().GetMasterCacheItem()) {
        platform::FollowCurrencyRate(*head);
        RefreshCtrlColumnSets();
    }
}

bool TPayableBusinessModel::CheckHistoricalYear() {
    const platform::TK8UIContext& ctx = PybContext();
    // A login to 2025 while the module stands in 2026 is refused. Only equal years pass, so a
    // login year ahead of the module is refused as well.
    if (ctx.GetCurrYear() == ctx.GetModuleYear()) return true;
    platform::K8MsgHint("历史年度登录不能进行单据录入或修改操作！");
    return false;
}

bool TPayableBusinessModel::RefusedWhenStarted(const std::string& message) {
    if (!PybContext().IsSvcStarted()) return false;
    platform::K8MsgHint(message);
    return true;
}

bool TPayableBusinessModel::CanRedByColumns(int16_t voucherColumn, int16_t flagColumn) {
    // Both columns are read before any message, and the voucher is judged first. A bill with no
    // voucher and flag 2 therefore shows only the voucher message.
    const bool voucher = HeadField(voucherColumn).AsBoolean();
    const int32_t flag = HeadField(flagColumn).AsInteger();
    if (!voucher) platform::K8MsgHint("单据未生成凭证,不符合红冲条件.");
    else if (flag == 2) platform::K8MsgHint("单据已经被红冲.");
    return voucher && flag == 0;
}

void TPayableBusinessModel::DoStateChanged() {
    TAllFunctionBillBusinessModel::DoStateChanged();
    // The first read-only state sets the flag, and nothing in this class clears it. A later change
    // to browsing, as after a refresh, is turned back to read-only at once.
    if (GetState() == platform::bmsReadOnly) viewOnly_ = true;
    else if (viewOnly_ && GetState() == platform::bmsBrowsing) SetState(platform::bmsReadOnly);
}

// A payables bill's number is used once a year by the bills of its type.
const platform::TBillNumberScope& TPayableBusinessModel::NumberScope() {
    // Built once, on the first call, and shared by all models of this class. The bill type is part
    // of the scope, so types 56 and 503 may both use the same number in one year.
    static const platform::TBillNumberScope scope{"BillCode", "ZtYear", {"BillType"}};
    return scope;
}

bool TPayableBusinessModel::CanSave() {
    // The base's checks come first, so a bill they refuse is not given a number.
    if (!TAllFunctionBillBusinessModel::CanSave()) return false;
    // Saved without a number, the bill takes the next one of its format.
    platform::GiveBillNumber(*this, NumberScope());
    return true;
}

bool TPayableBusinessModel::CheckSavedBill() {
    // The number is looked at only after the base's check has passed. It has to use the same scope
    // as CanSave, or a number given as free there could be refused here.
    return TAllFunctionBillBusinessModel::CheckSavedBill() && platform::CheckBillNumberFree(*this, NumberScope());
}

void TPayableBusinessModel::BindPybAction(int actionID, std::function<void(platform::TQELUIActionInfo&, int)> handler) {
    // The handler is moved into the closure, which also holds this, so the binding must not
    // outlive the model. The state is read at each call and not when binding, so an action bound
    // while the bill was editable still goes grey later.
    BindAction(actionID, [this, handler = std::move(handler)](platform::TBizModel&, platform::TQELUIActionInfo& info,
                                                              int mode) {
        if (GetState() == platform::bmsReadOnly) {
            info.Enabled = false;
            return;
        }
        handler(info, mode);
    });
}

// ---- action lists

void TPayableBusinessModel::DefineYfkActionData(TActionItemDefiner& d) {
    AddPybHead(d);
    AddPybAuditButton(d);
    AddPybHangButton(d);
    AddPybEdit(d);
    d.AddItem(paRedPayable, "红冲", 31);
    // Offered only where the instance has the purchasing service, so the list can differ between
    // installations.
    if (PybContext().HasSvcNode(PurchaseServiceID)) d.AddItem(paBillOrigin, "验货单", 21);
    AddPybTail(d, true);
}

// Opening payables get neither the audit button nor 红冲, but keep 挂账 and the row actions.
void TPayableBusinessModel::DefineInitYfkActionData(TActionItemDefiner& d) {
    AddPybHead(d);
    AddPybHangButton(d);
    AddPybEdit(d);
    AddPybTail(d, true);
}

void TPayableBusinessModel::DefineOtherYfkActionData(TActionItemDefiner& d) {
    AddPybHead(d);
    AddPybAuditButton(d);
    AddPybHangButton(d);
    AddPybEdit(d);
    d.AddItem(paRedPayable, "红冲", 31);
    AddPybTail(d, true);
}

void TPayableBusinessModel::DefineFkdActionData(TActionItemDefiner& d) {
    AddPybHead(d);
    AddPybAuditDropDown(d, paPaymentAccountant, paPaymentCashier);
    AddPybEdit(d);
    d.AddItem(paRedPayment, "红冲", 31);
    AddPybTail(d, true);
}

void TPayableBusinessModel::DefineYufkdActionData(TActionItemDefiner& d) {
    AddPybHead(d);
    AddPybAuditDropDown(d, paPrepayAccountant, paPrepayCashier);
    AddPybEdit(d);
    AddPybTail(d, true);
}

void TPayableBusinessModel::DefineInitFkdActionData(TActionItemDefiner& d) {
    AddPybHead(d);
    AddPybEdit(d);
    AddPybTail(d, false);
}

// The edit group is spelled out here because AddPybEdit would also bring the add and settlement
// actions, which this list leaves out.
void TPayableBusinessModel::DefinePrePayWithPayableActionData(TActionItemDefiner& d) {
    AddPybHead(d);
    AddPybAuditButton(d);
    d.AddSeparator();
    AddPybItem(d, kPybModify);
    AddPybItem(d, kPybDelete);
    AddPybTail(d, true);
}

// ---- audit

bool TPayableBusinessModel::SpecialAuditBill(bool audit, int32_t auditType) {
    platform::TK8CacheItem& head = Head();
    // Kept in a local because the bill is reloaded by this ID once the audit is through.
    const int32_t rowID = head.FieldByColumnID(1).AsInteger();
    const platform::TK8UIContext& ctx = GetK8Context();
    platform::IQELRequest request(PayablesServiceID);
    // The request owns the nesting: the audit job goes into the request and the bill's symbol into
    // the job. The symbol must be filled before ExecuteBillAudit sends it.
    auto& job = request.Add<platform::TAuditBillJob>(platform::abmAudit);
    auto& symbol = job.Add<platform::TBillSymbolForAudit>();
    symbol.Data.Service = PayablesServiceID;
    symbol.Data.BillType = ModelId();
    symbol.Data.RowID = rowID;
    symbol.Data.BillCode = head.FieldByColumnID(6).AsString();
    // Goes through the virtual AuditRedFlag, so a derived model can send another flag without
    // repeating this method.
    symbol.Data.RedBlue = AuditRedFlag() ? 1 : 0;
    symbol.Data.HasDetail = CheckIsHaveDetail();
    symbol.Data.RowVersion = head.FieldByColumnID(3).AsInteger();
    // The bill as this person read it (number and row version by name).
    platform::NoteBillAsRead(symbol.Data, head);
    symbol.Operation.UserName = ctx.GetCurrUser();
    symbol.Operation.LoginDate = ctx.GetCurrLoginDate();
    // With audit true the index is 1 and the direction 0; with false it is 1. The next line copies
    // the result, so the operation and the symbol can't disagree.
    symbol.Operation.Direction = AuditDirection[audit ? 1 : 0];
    symbol.Data.Direction = symbol.Operation.Direction;  // the symbol's own audit direction
    symbol.AuditType = auditType;
    // A failed audit leaves the loaded bill as it is. After a successful one the answer is that of
    // FindBill, which loads the bill again.
    if (!platform::ExecuteBillAudit(*this, request)) return false;
    return FindBill(rowID);
}

// ---- periods and years

int TPayableBusinessModel::GetPeriodByYwDate(int16_t columnID) {
    const platform::TK8UIContext& ctx = PybContext();
    platform::TDateTime date = HeadField(columnID).AsDateTime();
    const platform::DateParts parts = platform::DecodeDate(date);
    const int current = ctx.GetCurrYear();
    // With a start year of 2025 and a current year of 2026, a date in 2025 keeps its year, while
    // 29 February 2024 is moved. 2026 has no such day, so it becomes 28 February 2026 before the
    // period is looked up.
    if (parts.Year < ctx.GetStartYear() || parts.Year > current) {
        // The countdown always ends, because the month comes from a decoded date and every month
        // has a day 28.
        int day = parts.Day;
        platform::TDateTime moved = 0;
        while (!platform::TryEncodeDate(current, parts.Month, day, moved)) --day;  // 29 February
        date = moved;
    }
    return ctx.PeriodOfDate(date);
}

// Takes the year as it stands in the date, without the move that GetPeriodByYwDate makes, so a
// date in 2024 answers 2024.
int TPayableBusinessModel::GetYearByYwDate(int16_t columnID) {
    return platform::DecodeDate(HeadField(columnID).AsDateTime()).Year;
}

// ---- the bill browser's year

std::string TPayableBusinessModel::GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) {
    // With a bill loaded, the table label comes from its head. Before that the format's master
    // table is used, so the browser can be filtered with no bill open.
    platform::TK8CacheItem* head = BillDataObj().GetMasterCacheItem();
    const platform::TQELDBTableLabel* label =
        head ? &head->TableLabel() : GetK8Context().TableLabelOfID(Format().MasterTableID);
    const platform::TQELDBColumnLabel* year = label ? label->FindColumnLabel(4) : nullptr;
    if (!year) return filter;
    TAllFunctionBillBusinessModel::GetBrowseBillFilter(alias, flag, filter);
    const std::string condition =
        alias + "." + year->Name() + "=" + std::to_string(PybContext().GetCurrYear());
    // Runs after the base has put its own conditions into the filter, so the year is joined to
    // them and does not replace them. For alias T1 and a column named ZtYear, an empty filter
    // becomes T1.ZtYear=2026 with a leading space.
    filter = filter.empty() ? " " + condition : filter + " And " + condition;
    return filter;
}

// ---- reference data

// GCC 12 takes the text alternative of the filter's variant, which an
// integer filter never holds, for read uninitialised when it inlines the copy.
#if defined(__GNUC__) && !defined(__clang__)  // a warning of GCC only
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

// Table and Column name the bill field being looked up, while BaseColumn is the column of the
// accounts that the values are compared with.
struct TPybRefFilter {
    uint32_t Table;
    int16_t Column;
    int16_t BaseColumn;  // 68 account use, 52 account kind
    std::vector<int32_t> Values;
};

const TPybRefFilter kPybRefFilters[] = {
    {tbl_YF_Yfk1, 56, 68, {59}}, {tbl_YF_Yfk1, 62, 68, {229}}, {tbl_YF_Yfk1, 65, 68, {45}},
    {tbl_YF_Yfk1, 68, 68, {48}}, {tbl_YF_Fk1, 67, 68, {49}},   {tbl_YF_Fk1, 70, 68, {46}},
};

void AddRefFilters(platform::TBaseDataVisualAtom& atom, int16_t baseColumn, std::initializer_list<int32_t> values) {
    // Several values mean that any one of them will do: 12 and 13 together offer accounts of
    // either kind. The flag belongs to the whole atom and is not set back here.
    if (values.size() > 1) atom.FiltersAreAlternatives = true;
    for (int32_t value : values) {
        platform::TBaseDataFixedFilterRec filter;
        filter.ColumnID = baseColumn;
        filter.Value = platform::Variant(value);
        atom.AddNewFilter(filter);
    }
}

}  // namespace

void TPayableBusinessModel::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                  platform::TBaseDataVisualAtom& atom, bool& accept) {
    TAllFunctionBillBusinessModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    const int16_t column = cs.ColumnID();
    // Model 58 looks for account use 60, and models 57 and 504 for 59. Any other model stops with
    // the exception, so a new model on this table must be added here first.
    if (table == tbl_YF_Fk1 && column == 36) {
        const int32_t model = ModelId();
        if (model != 57 && model != 58 && model != 504)
            throw platform::EQELException("TPayableBusinessModel.CCSBeforeQueryRefData非法的ModelId！");
        AddRefFilters(atom, 68, {model == 58 ? 60 : 59});
        return;
    }
    // Here the model also picks the column: 57 and 58 filter by account kind, 504 by account use.
    // Other models get no extra filter and no exception.
    if (table == tbl_YF_Fk1 && column == 64) {
        const int32_t model = ModelId();
        if (model == 57 || model == 58) AddRefFilters(atom, 52, {12, 13});
        else if (model == 504) AddRefFilters(atom, 68, {60});
        return;
    }
    // The first row matching table and column ends the search, so a second row for the same pair
    // would not be reached. A field without a row keeps the filters the base gave it.
    for (const TPybRefFilter& f : kPybRefFilters) {
        if (f.Table != table || f.Column != column) continue;
        // Values are added one at a time, so AddRefFilters does not mark them as alternatives.
        // Each row holds a single value today, and a row meant as a choice between two would need
        // them passed together.
        for (int32_t value : f.Values) AddRefFilters(atom, f.BaseColumn, {value});
        return;
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace payables_models
