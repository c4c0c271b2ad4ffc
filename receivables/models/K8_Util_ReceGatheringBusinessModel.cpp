/*
 * Carries the rules of the receipt bills. TRecePrepGatheringBusinessModel holds what they share:
 * the checks and amounts at saving, the two audit steps and the red bill.
 * TReceGatheringBusinessModel adds lines that settle receivable bills; it pulls open bills into
 * lines, fetches their cash discount terms and works out the discounts, while the head amount
 * follows the sum of the lines. TReceInitGatheringBusinessModel takes opening receipts and refuses
 * them once the system is in use. The overrides build on the base step, and whether they write
 * before or after it matters, above all in BeforeSave.
 */
#include "K8_Util_ReceGatheringBusinessModel.h"

#include <algorithm>
#include <vector>

#include "platform/core/money.h"
#include "platform/core/currency.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/recordset.h"
#include "platform/sql/sqldb.h"

namespace receivables_models {

using namespace platform::receivables_jobs;
using platform::Currency;

K8_REGISTER_BILLMODELS(TReceGatheringBusinessModel, TReceInitGatheringBusinessModel);

// ---- discount terms

double TDiscounts::FindDisRate(int32_t billID, platform::TDateTime date) const {
    // The first item whose DaysLimit is not exceeded wins, so the items must run from the shortest
    // limit to the longest. With limits 10 and 30 at rates 2 and 1, day 10 gives 2, day 11 gives 1
    // and day 31 gives 0. A bill without terms gives 0 too.
    for (int i = 0; i < Count(); ++i) {
        const TDiscount& terms = GetDiscounts(i);
        if (terms.BillID != billID) continue;
        // A difference of two date values can have a fraction: 10.5 days is already past a limit
        // of 10. A date before the base date gives a negative number and so meets the first limit
        // that is not negative.
        const double days = date - terms.BaseDate;
        for (int k = 0; k < terms.Count(); ++k)
            if (days <= terms.GetDisItems(k).DaysLimit) return terms.GetDisItems(k).Rate;
    }
    return 0;
}

// ---- TRecePrepGatheringBusinessModel

bool TRecePrepGatheringBusinessModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    // The zeros say that this bill has a head table and no tables for lines or assist rows.
    master = tbl_YS_PreGatheringBill;
    detail = 0;
    assist = 0;
    return true;
}

void TRecePrepGatheringBusinessModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TReceivablesBusinessModel::DefineObjFilter(definer);
    // The accountant and the cashier audit separately, each step with its own flag in the head;
    // CheckIsAudit puts the two flags together.
    BindRedAction(raRedGathering);
    BindAuditStepAction(raGatherAccountant, rakAccountant, gcAccountantAudited);
    BindAuditStepAction(raGatherCashier, rakCashier, gcCashierAudited);
}

void TRecePrepGatheringBusinessModel::Notify(int code) {
    TReceivablesBusinessModel::Notify(code);
    FindRedFlagColumnSet(gcRedBlueFlag);
}

// The guard for automatic changes to the bill: recalculations and line handling ask here first, so
// that a bill merely being viewed keeps its stored amounts.
bool TRecePrepGatheringBusinessModel::HeadIsEditable() const {
    const uint8_t state = GetBillState();
    return (state == platform::bsNew || state == platform::bsEditing) && !Reinited();
}

void TRecePrepGatheringBusinessModel::AfterAdd() {
    TReceivablesBusinessModel::AfterAdd();
    // The business date matters beyond display, because BeforeSave derives the period from it.
    FillLoginDates({platform::bcBillDate, gcBusinessDate});
}

// Checks first, amounts after: a false result from any check stops before the totals are written.
// The order also lets the conversion method and rate be known before the local amounts are worked
// out.
bool TRecePrepGatheringBusinessModel::BeforeSave() {
    CheckHistoricalYear("历史年度不能进行单据录入！");
    if (!TReceivablesBusinessModel::BeforeSave()) return false;
    if (!CheckAccountsCurrency({59, 101, 104, 107})) return false;
    // In the idle state the checks above are all that is done; the head keeps its values.
    if (GetState() == platform::bmsIdle) return true;
    platform::TK8CacheItem& head = Head();
    // The column may not be on the screen, in which case the hint is shown without moving the
    // focus.
    auto focus = [this](int16_t column) {
        if (platform::TK8CtrlColumnSet* cs = GetMasterCtrlColumnSets().FindColumnSet(column)) cs->SetFocus();
    };
    const int32_t currency = head.FieldByColumnID(gcCurrency).AsInteger();
    if (currency == 0) {
        platform::K8MsgHint("请选择币别！");
        focus(gcCurrencyText);
        return false;
    }
    // Reset before the lookup, so that a currency that is not found cannot go on with the method
    // of the currency before it.
    convertMode_ = -1;
    if (platform::TK8CacheItem* row =
            GetK8Context().LookUpBaseData(platform::tbl_HB, 1, platform::Variant(int64_t(currency))))
        convertMode_ = row->FieldByColumnID(platform::hbConvertMode).AsInteger();
    // Only multiplying (5) and dividing (6) convert: another method would
    // leave the local amounts undefined.
    if (convertMode_ != 5 && convertMode_ != 6) {
        convertMode_ = -1;
        platform::K8MsgHint("无法定位币别的折算方式！");
        return false;
    }
    rate_ = head.FieldByColumnID(gcRate).AsFloat();
    // A rate of 0 is refused like an empty one, since method 6 divides by it.
    if (head.FieldByColumnID(gcRate).IsNull() || rate_ == 0) {
        platform::K8MsgHint("请输入汇率！");
        focus(gcRate);
        return false;
    }
    head.FieldByColumnID(4).SetAsInteger(GetK8Context().GetCurrYear());
    head.FieldByColumnID(gcYear).SetAsInteger(GetK8Context().GetCurrYear());
    head.FieldByColumnID(gcPeriod).SetAsInteger(GetPeriodByYwDate(gcBusinessDate));
    // The two arrays are paired by position: a column added to one needs its local counterpart at
    // the same place in the other.
    const int16_t amounts[] = {gcMoney, gcDiscount, gcFee};
    const int16_t locals[] = {gcLocalMoney, gcLocalDiscount, gcLocalFee};
    Currency sum, localSum;
    for (int i = 0; i < 3; ++i) {
        const double amount = head.FieldByColumnID(amounts[i]).AsFloat();
        // With an amount of 100 and a rate of 8, method 5 gives 800 and method 6 gives 12.5. Each
        // result becomes a Currency before it is added, so the local total is the sum of the
        // stored local amounts and not a conversion of the total.
        const Currency local = Currency::FromDouble(convertMode_ == 5 ? amount * rate_ : amount / rate_);
        head.FieldByColumnID(locals[i]).SetAsCurrency(local);
        sum = sum + Currency::FromDouble(amount);
        localSum = localSum + local;
    }
    head.FieldByColumnID(gcTotal).SetAsCurrency(sum);
    head.FieldByColumnID(gcLocalTotal).SetAsCurrency(localSum);
    head.FieldByColumnID(gcTotalCopy).SetAsCurrency(sum);
    // The balance starts equal to the total. CheckIsCanCancelAudit and CheckIsCanRed compare the
    // two later to see whether some of the receipt has been used.
    head.FieldByColumnID(gcBalance).SetAsCurrency(sum);
    RefreshCtrlColumnSets();
    return true;
}

// With all set both audits are required, otherwise one is enough. A bill passed by the accountant
// alone gives false for all and true without it.
bool TRecePrepGatheringBusinessModel::CheckIsAudit(bool all) {
    const bool accountant = HeadField(gcAccountantAudited).AsBoolean();
    const bool cashier = HeadField(gcCashierAudited).AsBoolean();
    return all ? accountant && cashier : accountant || cashier;
}

bool TRecePrepGatheringBusinessModel::CheckIsCanCancelAudit() {
    // Without lines, a balance that differs from the total means part of the money is used: a
    // total of 100 with a balance of 60 keeps its audit. Receipts with lines are saved with a
    // balance of zero, so the comparison would say nothing about them.
    if (BillDataObj().DetailCount() == 0 && HeadField(gcBalance).AsCurrency() != HeadField(gcTotal).AsCurrency())
        return false;
    if (HeadField(gcCancelLocked).AsBoolean()) return false;
    return HeadField(gcCAVState).AsInteger() == 0;
}

bool TRecePrepGatheringBusinessModel::CheckIsRedColumn(uint32_t table, int16_t column) {
    if (table != tbl_YS_GatheringBill1) return false;
    return column == gcDiscount || column == gcMoney || (column >= 77 && column <= 81) ||
           (column >= 93 && column <= 97);
}

bool TRecePrepGatheringBusinessModel::CheckIsRed() { return HeadField(gcRedBlueFlag).AsInteger() == 1; }

bool TRecePrepGatheringBusinessModel::CheckIsCanRed() {
    // A receipt can be reversed while its balance is untouched, that is, still equal to its total.
    return HeadField(gcBalance).AsCurrency() == HeadField(gcTotal).AsCurrency();
}

// Turns the head into that of a red bill: it gets the link to its source, the flag CheckIsRed
// looks for, and the current user and year.
void TRecePrepGatheringBusinessModel::BeforeRedLiquidte() {
    TReceivablesBusinessModel::BeforeRedLiquidte();
    platform::TK8CacheItem& head = Head();
    head.FieldByColumnID(gcRedSource).SetAsInteger(RedSourceID());
    head.FieldByColumnID(gcRedBlueFlag).SetAsInteger(1);
    // Both audit flags are cleared together with their names and dates, so the red bill starts
    // unaudited and has to pass both steps itself.
    head.FieldByColumnID(gcAccountantAudited).SetAsBoolean(false);
    head.FieldByColumnID(gcAccountantMan).Clear();
    head.FieldByColumnID(gcAccountantDate).Clear();
    head.FieldByColumnID(gcCashierAudited).SetAsBoolean(false);
    head.FieldByColumnID(gcCashierMan).Clear();
    head.FieldByColumnID(gcCashierDate).Clear();
    head.FieldByColumnID(gcOperator).SetAsString(GetK8Context().GetCurrUser());
    head.FieldByColumnID(4).SetAsInteger(GetK8Context().GetCurrYear());
    head.FieldByColumnID(gcYear).SetAsInteger(GetK8Context().GetCurrYear());
    head.FieldByColumnID(gcPeriod).SetAsInteger(GetPeriodByYwDate(gcBusinessDate));
    RefreshCtrlColumnSets();
}

void TRecePrepGatheringBusinessModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TReceivablesBusinessModel::CCSValueChangeEvent(table, cs);
    if (!HeadIsEditable() || table != BillDataObj().MasterLabel()->TableID()) return;
    const int16_t column = cs.ColumnID();
    // Money, discount and fee make up the total. The total is not one of the three, so writing it
    // cannot start this calculation again. The local amounts are left to BeforeSave.
    if (column != gcDiscount && column != gcMoney && column != gcFee) return;
    platform::TK8CacheItem& head = Head();
    head.FieldByColumnID(gcTotal).SetAsFloat(platform::SumMoney({head.FieldByColumnID(gcFee).AsFloat(),
                                                                 head.FieldByColumnID(gcDiscount).AsFloat(),
                                                                 head.FieldByColumnID(gcMoney).AsFloat()})
                                                 .ToDouble());
}

// ---- TReceGatheringBusinessModel

TReceGatheringBusinessModel::~TReceGatheringBusinessModel() = default;

bool TReceGatheringBusinessModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_YS_GatheringBill1;
    detail = tbl_YS_GatheringBill2;
    assist = 0;
    return true;
}

void TReceGatheringBusinessModel::InitModBill() {
    // Applies to a receipt saved with lines; BeforeSave sets this flag. The new options are added
    // to those the columns already have.
    if (!HeadField(gcHasDetail).AsBoolean()) return;
    for (int16_t column : {34, 102, 39})
        if (platform::TK8CtrlColumnSet* cs = GetMasterCtrlColumnSets().FindColumnSet(column))
            cs->SetOptions(cs->Options() | platform::ccoReadOnly | platform::ccoMarker800);
}

// Makes the received amount in the head the sum of the lines. Without lines it returns at once and
// a typed amount stays. Lines of 60 and 40 give 100, and with a discount of 2 and a fee of 5 the
// total becomes 107.
void TReceGatheringBusinessModel::HeadFollowsLines() {
    if (GetBillDetailCount() == 0) return;
    Currency sum;
    for (int i = 0; i < GetBillDetailCount(); ++i)
        sum = sum + BillDataObj().DetailItem(i).FieldByColumnID(gdReceived).AsCurrency();
    // An equal amount ends here and saves the refresh. An empty field is still written, even when
    // the sum is zero.
    if (!HeadField(gcMoney).IsNull() && HeadField(gcMoney).AsCurrency() == sum) return;
    HeadField(gcMoney).SetAsCurrency(sum);
    platform::TK8CacheItem& head = Head();
    head.FieldByColumnID(gcTotal).SetAsFloat(platform::SumMoney({head.FieldByColumnID(gcFee).AsFloat(),
                                                                 head.FieldByColumnID(gcDiscount).AsFloat(),
                                                                 head.FieldByColumnID(gcMoney).AsFloat()})
                                                 .ToDouble());
    GetMasterCtrlColumnSets().Refresh();
}

void TReceGatheringBusinessModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TRecePrepGatheringBusinessModel::CCSValueChangeEvent(table, cs);
    if (table == tbl_YS_GatheringBill2 && cs.ColumnID() == gdReceived && HeadIsEditable()) HeadFollowsLines();
}

void TReceGatheringBusinessModel::DoItemsChanged() {
    TRecePrepGatheringBusinessModel::DoItemsChanged();
    // Adding or removing a line changes the sum without an edit of gdReceived, so
    // CCSValueChangeEvent alone would miss it.
    if (HeadIsEditable()) HeadFollowsLines();
}

bool TReceGatheringBusinessModel::BeforeSave() {
    // Has to come before the base call, which calculates the local amounts and the totals from the
    // amount in the head.
    if (GetState() != platform::bmsIdle) HeadFollowsLines();
    if (!TRecePrepGatheringBusinessModel::BeforeSave()) return false;
    if (GetState() == platform::bmsIdle) return true;
    const bool hasDetail = BillDataObj().DetailCount() > 0;
    HeadField(gcHasDetail).SetAsBoolean(hasDetail);
    // Has to come after the base call, which sets the balance to the full total. A receipt with
    // lines has its money assigned to bills, so no balance is left over.
    if (hasDetail) HeadField(gcBalance).SetAsCurrency(Currency());
    RefreshCtrlColumnSets();
    return true;
}

void TReceGatheringBusinessModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TRecePrepGatheringBusinessModel::DefineObjFilter(definer);
    BindAction(platform::baLiquidate, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        // Mode 1 asks whether the action can be used and mode 2 runs it. AfterLiquidate is skipped
        // when no line was added, as there are no new discounts to work out.
        if (mode == 1)
            info.Enabled = HeadIsEditable() && HasDetail();
        else if (mode == 2 && PullOpenReceivables() > 0)
            AfterLiquidate();
    });
}

// Adds a line for every open bill of the customer that is not in the receipt yet, as far as the
// typed amount reaches. Returns the number of lines added; each way to 0 shows a hint, so the
// caller needs none.
int TReceGatheringBusinessModel::PullOpenReceivables() {
    platform::TK8CacheItem& head = Head();
    const auto customerField = head.FindField("KHID");
    const int32_t customer = customerField.Item() && !customerField.IsNull() ? customerField.AsInteger() : 0;
    if (customer <= 0) {
        platform::K8MsgHint("请先选择客户，再引用该客户的应收款单。");
        return 0;
    }
    // Zero stands for no currency chosen and switches the currency test of the query off; that is
    // why the value is passed twice.
    const int32_t currency = HeadField(gcCurrency).IsNull() ? 0 : HeadField(gcCurrency).AsInteger();
    // Bills already in the lines are remembered here and passed over below, so running the action
    // twice does not settle a bill twice.
    std::vector<int32_t> present;
    for (int i = 0; i < BillDataObj().DetailCount(); ++i) {
        const auto bill = BillDataObj().DetailItem(i).FieldByColumnID(gdBill);
        if (!bill.IsNull() && bill.AsInteger() > 0) present.push_back(bill.AsInteger());
    }
    // Ordered by business date and then by id, so a typed amount goes to the oldest bills first.
    auto rows = GetK8Context().Database().Query(
        "select RwID, BillCode, VirYSYE from YS_ReceAcco1 where KHID = ? and IsAudit = 1 and VirYSYE > 0"
        " and (? = 0 or CurrencyID = ?) order by YWDate, RwID",
        {platform::Variant(customer), platform::Variant(currency), platform::Variant(currency)});
    struct TOpen {
        int32_t ID;
        std::string Code;
        Currency Open;
    };
    std::vector<TOpen> open;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int32_t id = rows->FieldByName("RwID").AsInteger();
        if (std::find(present.begin(), present.end(), id) != present.end()) continue;
        open.push_back({id, rows->FieldByName("BillCode").AsString(), rows->FieldByName("VirYSYE").AsCurrency()});
    }
    if (open.empty()) {
        platform::K8MsgHint(present.empty() ? "该客户没有未收完的已审核应收款单，没有可引用的单据。"
                                            : "该客户未收完的已审核应收款单都已经在明细中。");
        return 0;
    }
    // What the receipt's amount leaves to settle; the whole open amounts
    // when no amount was typed.
    Currency typed = HeadField(gcMoney).IsNull() ? Currency() : HeadField(gcMoney).AsCurrency();
    // Decided before the existing lines are deducted: a typed amount that is already used up must
    // still count as typed, or the whole open amounts would be pulled.
    const bool byAmount = typed > Currency();
    // With 500 typed and 200 in existing lines, 300 is left. Open bills of 200 and 250 then get
    // 200 and 100.
    for (int i = 0; i < BillDataObj().DetailCount(); ++i)
        typed = typed - BillDataObj().DetailItem(i).FieldByColumnID(gdReceived).AsCurrency();
    Currency total;
    int added = 0;
    BeginUpdate(1);
    // BeginUpdate needs its EndUpdate on both ways out, so an exception closes the update before
    // it is passed on.
    try {
        for (const TOpen& bill : open) {
            Currency settle = bill.Open;
            if (byAmount) {
                if (typed <= Currency()) break;
                if (typed < settle) settle = typed;
                typed = typed - settle;
            }
            // The line goes in at the end, which is why the last index is taken as the new line. A
            // refused insert stops the loop and keeps the lines added so far.
            if (!InsertItem(0, BillDataObj().DetailCount())) break;
            platform::TK8CacheItem& line = BillDataObj().DetailItem(BillDataObj().DetailCount() - 1);
            line.FieldByColumnID(gdBillCode).SetAsString(bill.Code);
            // The whole open amount of the bill is kept beside the part settled now.
            // CalculateDiscount takes the former as its base.
            line.FieldByColumnID(gdSettled).SetAsCurrency(bill.Open);
            line.FieldByColumnID(gdReceived).SetAsCurrency(settle);
            line.FieldByColumnID(gdBill).SetAsInteger(bill.ID);
            total = total + settle;
            ++added;
        }
        // With no typed amount the head takes the sum of all lines, including those that were
        // there before.
        if (!byAmount && added > 0) {
            Currency sum;
            for (int i = 0; i < BillDataObj().DetailCount(); ++i)
                sum = sum + BillDataObj().DetailItem(i).FieldByColumnID(gdReceived).AsCurrency();
            HeadField(gcMoney).SetAsCurrency(sum);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    if (added == 0) {
        platform::K8MsgHint("收款金额已经全部分配到明细，没有可引用的余额。");
        return 0;
    }
    RefreshCtrlColumnSets();
    return added;
}

void TReceGatheringBusinessModel::AfterLiquidate() {
    TRecePrepGatheringBusinessModel::AfterLiquidate();
    if (BillDataObj().DetailCount() == 0) return;
    // The terms must be fetched before the calculation, since CalculateDiscount reads them from
    // discounts_ and the new lines may bring bills not asked for yet.
    GetDiscounts();
    CalculateDiscount(HeadField(platform::bcBillDate).AsDateTime());
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    details.LocateIndex(0);
    if (platform::TK8CtrlColumnSet* cs = details.FindColumnSet(gdReceived)) cs->SetFocus();
}

void TReceGatheringBusinessModel::BillStateChange(uint8_t oldState, uint8_t newState) {
    TRecePrepGatheringBusinessModel::BillStateChange(oldState, newState);
    // Loads the terms when editing starts, so that a later change of the bill date has something
    // to calculate with.
    if (newState == platform::bsEditing) GetDiscounts();
}

void TReceGatheringBusinessModel::FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets,
                                                         platform::TK8CtrlColumnSet& field) {
    TRecePrepGatheringBusinessModel::FieldValueChangedEvent(sets, field);
    // Table index 0 is the head. A new bill date changes the days counted for the discount, and
    // the value comes from the edited field itself. A change of gcKind clears the lines.
    if (!HeadIsEditable() || sets.TableIndex() != 0) return;
    if (field.ColumnID() == platform::bcBillDate)
        CalculateDiscount(field.Value().AsDateTime());
    else if (field.ColumnID() == gcKind && BillDataObj().DetailCount() > 0)
        ClearDetailRows();
}

void TReceGatheringBusinessModel::CCSDataIndexChangingEvent(uint32_t table, platform::TK8CtrlColumnSets& sets,
                                                            int index, int mode, bool& refuse) {
    TRecePrepGatheringBusinessModel::CCSDataIndexChangingEvent(table, sets, index, mode, refuse);
    if (table != tbl_YS_GatheringBill2 || !HeadIsEditable()) return;
    if (index < 0 || index >= BillDataObj().DetailCount()) return;
    platform::TK8CacheItem& row = BillDataObj().DetailItem(index);
    // The options belong to the column, not to the row, so they are set again in both directions
    // each time the current line changes.
    auto readOnly = [&sets](int16_t column, bool on) {
        if (platform::TK8CtrlColumnSet* cs = sets.FindColumnSet(column))
            cs->SetOptions(on ? cs->Options() | platform::ccoReadOnly : cs->Options() & ~platform::ccoReadOnly);
    };
    // A line that points to no receivable bill has nothing to settle or discount, so its amount
    // fields are locked.
    if (row.FieldByColumnID(gdBill).AsInteger() == 0) {
        for (int16_t column : {gdReceived, gdDiscount, gdDiscountEdit, gdDiscountEdited}) readOnly(column, true);
        return;
    }
    for (int16_t column : {gdReceived, gdDiscount, gdDiscountEdit}) readOnly(column, false);
    // gdDiscountEdited opens for input when gdDiscountEdit is ticked in this line.
    const bool editable = sets.FindColumnSet(gdDiscountEdit) && row.FieldByColumnID(gdDiscountEdit).AsBoolean();
    readOnly(gdDiscountEdited, !editable);
}

void TReceGatheringBusinessModel::FinalModel() {
    discounts_.reset();
    TRecePrepGatheringBusinessModel::FinalModel();
}

void TReceGatheringBusinessModel::GetDiscounts() {
    if (BillDataObj().DetailCount() == 0) return;
    std::vector<int32_t> bills;
    for (int i = 0; i < BillDataObj().DetailCount(); ++i)
        if (const int32_t bill = BillDataObj().DetailItem(i).FieldByColumnID(gdBill).AsInteger(); bill != 0)
            bills.push_back(bill);
    // With no bill to ask about, no request is sent and the terms already held stay.
    if (bills.empty()) return;
    platform::IQELRequest request(RcvServiceID);
    auto& job = request.Add<TReceivablesBillHandleJob>(jm_BillHandle_Discounts);
    job.FillIdentifierDArray(bills);
    request.Execute();
    platform::IQELRecordSet rs = job.RecordSet();
    // The terms come as bill, base date, rate and days limit: an answer
    // without them keeps the terms fetched before.
    if (!rs || rs->FieldCount() < 4) {
        platform::K8MsgHint("无法读取应收单的现金折扣条件，折扣没有重新计算！");
        return;
    }
    // Built aside and moved into discounts_ at the end, so an error while reading leaves the
    // former terms whole.
    auto terms = std::make_unique<TDiscounts>();
    for (rs->First(); !rs->Eof(); rs->Next()) {
        const int32_t bill = rs->Fields(0).AsInteger();
        // A new group starts when the bill id changes, so the rows of one bill must follow each
        // other. Rows for bills 7, 7 and 8 give two groups, the first with two items. The items
        // keep the order of the answer, on which FindDisRate relies.
        if (terms->Count() == 0 || terms->GetDiscounts(terms->Count() - 1).BillID != bill) {
            TDiscount& discount = terms->Add<TDiscount>();
            discount.BillID = bill;
            discount.BaseDate = rs->Fields(1).AsDateTime();
        }
        TDiscountItem& item = terms->GetDiscounts(terms->Count() - 1).Add<TDiscountItem>();
        item.Rate = rs->Fields(2).AsFloat();
        item.DaysLimit = rs->Fields(3).AsInteger();
    }
    discounts_ = std::move(terms);
}

void TReceGatheringBusinessModel::CalculateDiscount(platform::TDateTime date) {
    const int count = BillDataObj().DetailCount();
    if (count == 0) return;
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    for (int i = 0; i < count; ++i) {
        details.SetIndexSilently(i);
        // While no terms have been fetched, the discounts in the lines are left as they are. Once
        // there are terms, a bill without a matching one gets rate 0 and its discount is
        // overwritten with zero.
        if (!discounts_) continue;
        platform::TK8CacheItem& row = BillDataObj().DetailItem(i);
        const double rate = discounts_->FindDisRate(row.FieldByColumnID(gdBill).AsInteger(), date);
        // The rate is a percentage: an amount of 1000 at rate 2 gives 20. The result is rounded to
        // four decimals, with halves going to the even digit.
        row.FieldByColumnID(gdDiscount).SetAsCurrency(
            platform::ConvertMoney(platform::MoneyOf(row.FieldByColumnID(gdSettled).AsFloat()), rate / 100,
                                   platform::TRateMode::Multiply, 4, platform::TMoneyRounding::HalfToEven));
    }
    details.Refresh();
}

// ---- TReceInitGatheringBusinessModel

bool TReceInitGatheringBusinessModel::CheckBill() {
    // The same test stands in front of adding, changing and deleting. It runs before the base
    // step, so an opening bill is turned away before other checks begin.
    if (RefusedAfterStartOfUse("应收系统已经启用，不允许录入期初单据！")) return false;
    return TRecePrepGatheringBusinessModel::CheckBill();
}

bool TReceInitGatheringBusinessModel::BeforeAdd() {
    if (RefusedAfterStartOfUse("应收系统已经启用，不允许录入期初单据！")) return false;
    return TRecePrepGatheringBusinessModel::BeforeAdd();
}

bool TReceInitGatheringBusinessModel::BillCanModify() {
    if (RefusedAfterStartOfUse("应收系统已经启用，此期初单据不允许修改！")) return false;
    return TRecePrepGatheringBusinessModel::BillCanModify();
}

bool TReceInitGatheringBusinessModel::BillCanDelete() {
    if (RefusedAfterStartOfUse("应收系统已经启用，此期初单据不允许删除！")) return false;
    return TRecePrepGatheringBusinessModel::BillCanDelete();
}

bool TReceInitGatheringBusinessModel::BeforeSave() {
    if (!TRecePrepGatheringBusinessModel::BeforeSave()) return false;
    // Runs after the base call on purpose, because that call writes the year and period of an
    // ordinary receipt. An opening date of 2025-12-31 replaces them with year 2025 and period 12,
    // while column 4 keeps the current year.
    const platform::DateParts date = platform::DecodeDate(HeadField(gcInitDate).AsDateTime());
    HeadField(gcInit).SetAsBoolean(true);
    HeadField(4).SetAsInteger(GetK8Context().GetCurrYear());
    HeadField(gcYear).SetAsInteger(date.Year);
    HeadField(gcPeriod).SetAsInteger(date.Month);
    RefreshCtrlColumnSets();
    return true;
}

}  // namespace receivables_models
