/*
 * Handles prepayments, payments, their opening variants and the bills that match prepayments with
 * payables, stored in YF_Fk1 and YF_Fk2. The prepayment save checks dates, account, currency and
 * rate, then derives local amounts, totals and balances; the payment save first sets the head from
 * its lines, runs that save, and converts the lines with the same rate and mode. The settle button
 * pulls a supplier's open bills into lines, fetches their discount terms and then computes
 * discounts, in that order, because the computation needs the terms. Deleting a matching bill may
 * first hand the matched amounts back through the payables service.
 */
#include "K8_Util_PayablePaymentBusinessModel.h"

#include <algorithm>
#include <vector>

#include "K8_Job_PayableBill.h"
#include "K8_Job_Payable_BillProcess.h"
#include "platform/core/money.h"
#include "platform/core/currency.h"
#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/recordset.h"
#include "platform/sql/sqldb.h"

namespace payables_models {

using namespace platform::payables_tables;
using platform::Currency;

K8_REGISTER_BILLMODELS(TAPPrepaymentBusinessModel, TAPPaymentBusinessModel, TAPPrepaymentInitBusinessModel,
                       TAPPaymentInitBusinessModel, TPayableWithPrePayBusinessModel, TPayableFundmentBusinessModel);

namespace {

// The three head amounts and their local amounts, in the order of the save.
constexpr int16_t kHeadAmounts[] = {fcPreMoney, fcMoney, fcDiscount};
// Paired by position with kHeadAmounts: the save walks both lists with one index, so an entry
// added to one needs its partner at the same place in the other.
constexpr int16_t kHeadLocals[] = {fcLocalPreMoney, fcLocalMoney, fcLocalDiscount};
// A payment row's four amounts; their local amounts follow in 41 to 44.
constexpr int16_t kRowAmounts[] = {fdPaid, fdDiscount, fdMlMoney, fdMatched};

// With a rate of 6.5 an amount of 100 becomes 650 by method 5 and 15.3846 by method 6.
Currency Convert(double amount, int method, double rate) {
    // the amount multiplied or divided by the rate exactly, in the money type's rounding
    if (method == 5)
        return platform::ConvertMoney(platform::MoneyOf(amount), rate, platform::TRateMode::Multiply, 4,
                                      platform::TMoneyRounding::HalfToEven);
    if (method == 6 && rate != 0)
        return platform::ConvertMoney(platform::MoneyOf(amount), rate, platform::TRateMode::Divide, 4,
                                      platform::TMoneyRounding::HalfToEven);
    // An unknown method or a division by zero yields a zero amount and not an error, so callers
    // have to rule both out first, as the prepayment save does.
    return Currency();
}


}  // namespace

// ---- prepayments

bool TAPPrepaymentBusinessModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_YF_Fk1;
    detail = tbl_YF_Fk2;
    assist = 0;
    return true;
}

// Serves the accountant's and the cashier's step alike; the flag column and audit type are
// captured by value, so each binding keeps its own pair.
void TAPPrepaymentBusinessModel::BindAuditStep(int actionID, int32_t auditType, int16_t flagColumn) {
    BindPybAction(actionID, [this, auditType, flagColumn](platform::TQELUIActionInfo& info, int mode) {
        const bool done = HeadField(flagColumn).AsBoolean();
        if (mode == 1) {
            // An open step can be taken while browsing. A finished one can be taken back whenever
            // CheckIsCanCancelAudit agrees, whatever state the bill is in.
            info.Enabled = (!done && GetBillState() == platform::bsBrowsing) || (done && CheckIsCanCancelAudit());
            info.Checked = done;
        } else if (mode == 2) {
            SpecialAuditBill(!done, auditType);
        }
    });
}

void TAPPrepaymentBusinessModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TPayableBusinessModel::DefineObjFilter(definer);
    BindAuditStep(paPrepayAccountant, kAuditPrepayAccountant, fcKJIsAudit);
    BindAuditStep(paPrepayCashier, kAuditPrepayCashier, fcCNIsAudit);
}

void TAPPrepaymentBusinessModel::AfterAdd() {
    TPayableBusinessModel::AfterAdd();
    // An opening prepayment gets no login date: its save refuses a bill date on or after the first
    // day of the current period, so a login in that period would prefill a date it rejects.
    if (dynamic_cast<TAPPrepaymentInitBusinessModel*>(this)) return;
    const platform::TK8UIContext& ctx = PybContext();
    const platform::TDateTime login = ctx.GetCurrLoginDate();
    // Without a login date neither the dates nor the accounting year and period are prefilled.
    if (login <= 0) return;
    platform::TK8CacheItem& head = Head();
    for (int16_t c : {fcBillDate, fcYwDate})
        if (head.FieldByColumnID(c).IsNull() || head.FieldByColumnID(c).AsDateTime() == 0)
            head.FieldByColumnID(c).SetAsDateTime(login);
    // Year and period are read from the business date, so they can be set once the loop above has
    // filled it.
    head.FieldByColumnID(fcAccYear).SetAsInteger(GetYearByYwDate(fcYwDate));
    head.FieldByColumnID(fcAccPeriod).SetAsInteger(GetPeriodByYwDate(fcYwDate));
    RefreshCtrlColumnSets();
}

// Stops at the first failed check with its message. Amounts are written after all checks have
// passed, but a refused bill may already carry the business date, year and period set on the way.
bool TAPPrepaymentBusinessModel::BeforeSave() {
    if (GetState() == platform::bmsIdle) return true;
    platform::TK8CacheItem& head = Head();
    // A bill without 业务日期 is booked on its 单据日期, never in 1899.
    auto empty = [&](int16_t c) { return head.FieldByColumnID(c).IsNull() || head.FieldByColumnID(c).AsDateTime() == 0; };
    if (empty(fcYwDate)) {
        if (empty(fcBillDate)) {
            platform::K8MsgHint("请输入业务日期！");
            return false;
        }
        head.FieldByColumnID(fcYwDate).SetAsDateTime(head.FieldByColumnID(fcBillDate).AsDateTime());
    }
    // Has to follow the fallback above, which may just have supplied the business date.
    head.FieldByColumnID(fcAccYear).SetAsInteger(GetYearByYwDate(fcYwDate));
    head.FieldByColumnID(fcAccPeriod).SetAsInteger(GetPeriodByYwDate(fcYwDate));
    if (head.FieldByColumnID(fcAccount).AsInteger() <= 0) {
        // The bill shows the account as 应付科目: say which field and which accounts it offers.
        platform::K8MsgHint(std::string("请选择预付科目！\r\n即单据上的“应付科目”：基础数据“会计科目”中科目用途为“") +
                            (ModelId() == 58 ? "预付科目" : "应付科目") + "”的科目。");
        return false;
    }
    const int32_t currency = head.FieldByColumnID(fcCurrency).AsInteger();
    if (currency <= 0) {
        platform::K8MsgHint("请选择币别！");
        return false;
    }
    // Reset before the lookup, so that a currency that is not found cannot pass with the mode left
    // from an earlier save.
    convertMode_ = -1;
    if (platform::TK8CacheItem* row =
            GetK8Context().LookUpBaseData(platform::tbl_HB, 1, platform::Variant(int64_t(currency))))
        convertMode_ = row->FieldByColumnID(platform::hbConvertMode).AsInteger();
    // Only multiplying (5) and dividing (6) convert: another method would
    // write 0 as the local amounts of non-zero amounts.
    if (convertMode_ != 5 && convertMode_ != 6) {
        convertMode_ = -1;
        platform::K8MsgHint("无法定位币别的折算方式！");
        return false;
    }
    // A zero rate converts nothing (and divides by nothing): it counts as none.
    if (head.FieldByColumnID(fcRate).IsNull() || head.FieldByColumnID(fcRate).AsFloat() == 0) {
        platform::K8MsgHint("请输入汇率！");
        return false;
    }
    // Kept in a member together with the mode, because a payment converts its lines with the same
    // pair after this method returns.
    rate_ = head.FieldByColumnID(fcRate).AsFloat();
    Currency sum, localSum;
    // At rate 6.5 with method 5, amounts of 100, 200 and 10 give 650, 1300 and 65, so the total is
    // 310 and the local total 2015. The local total adds up the rounded parts, and thus agrees
    // with the three amounts stored beside it.
    for (size_t i = 0; i < std::size(kHeadAmounts); ++i) {
        const double amount = head.FieldByColumnID(kHeadAmounts[i]).AsFloat();
        const Currency local = Convert(amount, convertMode_, rate_);
        head.FieldByColumnID(kHeadLocals[i]).SetAsCurrency(local);
        sum = sum + Currency::FromDouble(amount);
        localSum = localSum + local;
    }
    head.FieldByColumnID(fcTotal).SetAsCurrency(sum);
    // Both balances start at the full total; a payment with lines sets the second one to zero
    // afterwards.
    head.FieldByColumnID(fcSecondBalance).SetAsCurrency(sum);
    head.FieldByColumnID(fcBalance).SetAsCurrency(sum);
    head.FieldByColumnID(fcLocalTotal).SetAsCurrency(localSum);
    head.FieldByColumnID(fcHasDetail).SetAsBoolean(GetBillDetailCount() > 0);
    RefreshCtrlColumnSets();
    return true;
}

bool TAPPrepaymentBusinessModel::BillCanModify() {
    if (!TPayableBusinessModel::BillCanModify()) return false;
    // 2 marks a bill that was reversed; the red bill itself carries 1 and passes this test.
    if (HeadField(fcRedBlueFlag).AsInteger() != 2) return true;
    platform::K8MsgHint("单据已经被红冲,不能修改.");
    return false;
}

bool TAPPrepaymentBusinessModel::BillCanDelete() {
    if (!TPayableBusinessModel::BillCanDelete()) return false;
    if (HeadField(fcRedBlueFlag).AsInteger() != 2) return true;
    platform::K8MsgHint("单据已经被红冲,不能删除.");
    return false;
}

// With all true both steps must be done, otherwise one is enough: a bill passed by the accountant
// alone answers false to the first question and true to the second.
bool TAPPrepaymentBusinessModel::CheckIsAudit(bool all) {
    const bool accountant = HeadField(fcKJIsAudit).AsBoolean();
    const bool cashier = HeadField(fcCNIsAudit).AsBoolean();
    return all ? accountant && cashier : accountant || cashier;
}

// When CheckIsHaveDetail says no, the audit can be taken back as long as the second balance still
// equals the total. The save made the two equal, so a difference means part of the amount has been
// used since.
bool TAPPrepaymentBusinessModel::CheckIsCanCancelAudit() {
    if (CheckIsHaveDetail()) return true;
    return HeadField(fcSecondBalance).AsCurrency() == HeadField(fcTotal).AsCurrency();
}

// Answers for head columns alone. The range test relies on the numeric order of the column codes,
// so a new code between its ends would be negated as well.
bool TAPPrepaymentBusinessModel::CheckIsRedColumn(uint32_t table, int16_t column) {
    if (table != tbl_YF_Fk1) return false;
    return column == fcMoney || column == fcPreMoney || column == fcLocalPreMoney ||
           (column >= fcLocalMoney && column <= fcSecondBalance);
}

bool TAPPrepaymentBusinessModel::CheckIsCanRed() { return CanRedByColumns(fcIsCreatePz, fcRedBlueFlag); }

// Turns the copied head into a red bill dated by the login. The writes follow the inherited step
// so that they prevail.
void TAPPrepaymentBusinessModel::BeforeRedLiquidte() {
    // The red bill is already the copy here: code and row ID are the source's, taken before.
    const std::string code = redSourceCode_;
    const int32_t sourceID = redSourceID_;
    TPayableBusinessModel::BeforeRedLiquidte();
    platform::TK8CacheItem& head = Head();
    const platform::TK8UIContext& ctx = PybContext();
    const platform::TDateTime login = ctx.GetCurrLoginDate();
    head.FieldByColumnID(fcBlueBillRwID).SetAsInteger(sourceID);
    head.FieldByColumnID(fcRedBlueFlag).SetAsInteger(1);
    head.FieldByColumnID(fcBillDate).SetAsDateTime(login);
    head.FieldByColumnID(fcYwDate).SetAsDateTime(login);
    head.FieldByColumnID(fcAccYear).SetAsInteger(ctx.GetModuleYear());
    head.FieldByColumnID(fcOperator).SetAsString(ctx.GetCurrUser());
    // Relies on the column layout: the two columns after each flag belong to the same audit step
    // and are emptied with it, so the copy starts unaudited.
    for (int16_t flag : {fcKJIsAudit, fcCNIsAudit, fcZGIsAudit}) {
        head.FieldByColumnID(flag).SetAsBoolean(false);
        head.FieldByColumnID(flag + 1).Clear();
        head.FieldByColumnID(flag + 2).Clear();
    }
    head.FieldByColumnID(fcAccPeriod).SetAsInteger(ctx.PeriodOfDate(login));
    head.FieldByColumnID(fcRemark).SetAsString("红冲第\"" + code + "\"号单据");
    RefreshCtrlColumnSets();
}

void TAPPrepaymentBusinessModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TPayableBusinessModel::CCSValueChangeEvent(table, cs);
    if (Reinited() || table != tbl_YF_Fk1) return;
    const int16_t column = cs.ColumnID();
    // With two or more rows the amount is no longer carried over, so a split across rows stays as
    // entered.
    if (column == fcPreMoney && GetBillDetailCount() <= 1) {
        if (GetBillDetailCount() == 0) InsertItem(0, 0);
        platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
        details.LocateIndex(0);
        platform::TK8CacheItem& row = BillDataObj().DetailItem(0);
        // An existing row date is kept when the amount changes; an empty one takes the business
        // date.
        if (row.FieldByColumnID(fdDate).IsNull() || row.FieldByColumnID(fdDate).AsDateTime() == 0)
            row.FieldByColumnID(fdDate).SetAsDateTime(HeadField(fcYwDate).AsDateTime());
        row.FieldByColumnID(fdPaid).SetAsCurrency(HeadField(fcPreMoney).AsCurrency());
        details.Refresh();
    } else if (column == fcYwDate) {
        // A new business date, by contrast, is written to all rows, however many there are and
        // whatever they held.
        for (int i = 0; i < GetBillDetailCount(); ++i)
            BillDataObj().DetailItem(i).FieldByColumnID(fdDate).SetAsDateTime(HeadField(fcYwDate).AsDateTime());
        if (GetBillDetailCount() > 0) GetDetailCtrlColumnSets().Refresh();
    }
}

// ---- payments

TAPPaymentBusinessModel::~TAPPaymentBusinessModel() = default;

void TAPPaymentBusinessModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TAPPrepaymentBusinessModel::DefineObjFilter(definer);
    BindPybAction(paRedPayment, [this](platform::TQELUIActionInfo& info, int mode) {
        if (mode == 1) {
            info.Enabled = GetBillState() == platform::bsBrowsing;
            if (redFlagSet_) redFlagSet_->Checked = redFlagSet_->Value().AsInt64() == 1;
        } else if (mode == 2) {
            // Taken before RedLiquidate, since BeforeRedLiquidte later finds the copy in the head
            // and needs the source's ID and code.
            redSourceID_ = BillRowID();
            redSourceCode_ = HeadField(fcBillCode).AsString();
            RedLiquidate();
        }
    });
    // The inherited call has already bound the two prepayment steps. These add the payment's own
    // pair, which reads the same two flag columns but audits under other types.
    BindAuditStep(paPaymentAccountant, kAuditPaymentAccountant, fcKJIsAudit);
    BindAuditStep(paPaymentCashier, kAuditPaymentCashier, fcCNIsAudit);
    BindPybAction(platform::baLiquidate, [this](platform::TQELUIActionInfo& info, int mode) {
        if (mode == 1) {
            info.Enabled = HeadIsEditable() && HasDetail();
        } else if (mode == 2 && PullOpenPayables() > 0) {
            // Runs when at least one line was added. The terms have to come first, because
            // CalculateDiscount leaves the lines alone without them.
            GetDiscounts();
            CalculateDiscount(HeadField(fcBillDate).AsDateTime());
        }
    });
}

// Turns the supplier's audited bills with an open balance into payment lines, oldest business date
// first, and returns how many were added. On 0 a message has told the reason, except when
// inserting the very first line fails, which shares the message for a used-up amount.
int TAPPaymentBusinessModel::PullOpenPayables() {
    const auto supplierField = HeadField(fcSupplier);
    const int32_t supplier = supplierField.IsNull() ? 0 : supplierField.AsInteger();
    if (supplier <= 0) {
        platform::K8MsgHint("请先选择供应商，再引用该供应商的应付款单。");
        return 0;
    }
    // 0 stands for no currency chosen, and the query then takes bills in all currencies.
    const int32_t currency = HeadField(fcCurrency).IsNull() ? 0 : HeadField(fcCurrency).AsInteger();
    // Bills already on a line are remembered, so a second click does not pull them in twice.
    std::vector<int32_t> present;
    for (int i = 0; i < GetBillDetailCount(); ++i) {
        const auto bill = BillDataObj().DetailItem(i).FieldByColumnID(fdBill);
        if (!bill.IsNull() && bill.AsInteger() > 0) present.push_back(bill.AsInteger());
    }
    // The currency is passed twice because the condition has two placeholders for it: one tests
    // for 0, the other compares.
    auto rows = PybContext().Database().Query(
        "select RwID, BillType, BillCode, BillDate, AllYfMoney, VirYfYe from YF_Yfk1 where GysID = ? and IsAudit = 1"
        " and VirYfYe > 0 and (? = 0 or CurrencyID = ?) order by YwDate, RwID",
        {platform::Variant(supplier), platform::Variant(currency), platform::Variant(currency)});
    struct TOpen {
        int32_t ID, Type;
        std::string Code;
        platform::TDateTime Date;
        Currency Amount, Open;
    };
    std::vector<TOpen> open;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int32_t id = rows->FieldByName("RwID").AsInteger();
        if (std::find(present.begin(), present.end(), id) != present.end()) continue;
        // A missing date is carried as 0, and the line's own date is then left as it is.
        const bool undated = rows->FieldByName("BillDate").IsNull();
        open.push_back({id, rows->FieldByName("BillType").AsInteger(), rows->FieldByName("BillCode").AsString(),
                        undated ? 0.0 : rows->FieldByName("BillDate").AsDateTime(), rows->FieldByName("AllYfMoney").AsCurrency(),
                        rows->FieldByName("VirYfYe").AsCurrency()});
    }
    if (open.empty()) {
        platform::K8MsgHint(present.empty() ? "该供应商没有未付完的已审核应付款单，没有可引用的单据。"
                                            : "该供应商未付完的已审核应付款单都已经在明细中。");
        return 0;
    }
    // What the payment's amount leaves to settle; the whole open amounts
    // when no amount was typed.
    Currency typed = HeadField(fcMoney).IsNull() ? Currency() : HeadField(fcMoney).AsCurrency();
    // Fixed before the existing lines are taken off. A head of 500 with 500 on its lines still
    // counts as a typed amount and adds nothing; decided later, it would pull in all open bills in
    // full.
    const bool byAmount = typed > Currency();
    for (int i = 0; i < GetBillDetailCount(); ++i)
        typed = typed - BillDataObj().DetailItem(i).FieldByColumnID(fdPaid).AsCurrency();
    int added = 0;
    BeginUpdate(1);
    try {
        // A typed amount of 1000 against open bills of 600, 700 and 300 settles 600 in full, then
        // 400 of the 700, and stops before the third.
        for (const TOpen& bill : open) {
            Currency settle = bill.Open;
            if (byAmount) {
                if (typed <= Currency()) break;
                if (typed < settle) settle = typed;
                typed = typed - settle;
            }
            if (!InsertItem(0, GetBillDetailCount())) break;
            // The new row was inserted at the end, so it is the last one.
            platform::TK8CacheItem& line = BillDataObj().DetailItem(GetBillDetailCount() - 1);
            line.FieldByColumnID(fdBill).SetAsInteger(bill.ID);
            line.FieldByColumnID(fdSrcBillType).SetAsInteger(bill.Type);
            line.FieldByColumnID(fdSrcBillCode).SetAsString(bill.Code);
            // Settled and paid start out equal. They are separate columns because the discount is
            // computed from the settled amount, while the head follows the paid one.
            line.FieldByColumnID(fdSettled).SetAsCurrency(settle);
            line.FieldByColumnID(fdPaid).SetAsCurrency(settle);
            if (bill.Date > 0) line.FieldByColumnID(fdDate).SetAsDateTime(bill.Date);
            line.FieldByColumnID(fdSrcMoney).SetAsCurrency(bill.Amount);
            line.FieldByColumnID(fdSrcOpen).SetAsCurrency(bill.Open);
            ++added;
        }
        // Without a typed amount the head takes the sum of all lines, those present before
        // included.
        if (!byAmount && added > 0) {
            Currency sum;
            for (int i = 0; i < GetBillDetailCount(); ++i)
                sum = sum + BillDataObj().DetailItem(i).FieldByColumnID(fdPaid).AsCurrency();
            HeadField(fcMoney).SetAsCurrency(sum);
        }
    } catch (...) {
        // BeginUpdate has to be matched on this way out as well; the exception then goes on to the
        // caller.
        EndUpdate();
        throw;
    }
    EndUpdate();
    if (added == 0) {
        platform::K8MsgHint("付款金额已经全部分配到明细，没有可引用的余额。");
        return 0;
    }
    RefreshCtrlColumnSets();
    return added;
}

void TAPPaymentBusinessModel::Notify(int code) {
    TAPPrepaymentBusinessModel::Notify(code);
    // A model without a window (a console's, a service's) shows no flag.
    if (!GetOwnerFrame()) return;
    // Comes after the window test, because a model without a window has no flag to show and must
    // not fail below.
    redFlagSet_ = GetMasterCtrlColumnSets().FindColumnSet(fcRedBlueFlag);
    // A bill format that lacks the flag column, or binds it to another field, stops with an
    // exception, so the red button does not show a wrong mark.
    if (!redFlagSet_ || !platform::SameText(redFlagSet_->FieldName(), "RedBlueBillFlag"))
        throw platform::EQELException("红冲标志绑定错误，必须绑定红蓝单据标志字段，请重新设计单据格式！");
}

void TAPPaymentBusinessModel::InitModBill() {
    TAPPrepaymentBusinessModel::InitModBill();
    // With lines on the bill, the supplier and account codes are locked, since the lines refer to
    // that supplier's bills. The new bits are added to the options already set.
    if (!HeadField(fcHasDetail).AsBoolean()) return;
    for (int16_t column : {fcSupplierCode, fcAccountCode})
        if (platform::TK8CtrlColumnSet* cs = GetMasterCtrlColumnSets().FindColumnSet(column))
            cs->SetOptions(cs->Options() | platform::ccoReadOnly | platform::ccoMarker800);
}

// Lines of 600 and 400 with a head discount of 20 give a head amount of 980.
void TAPPaymentBusinessModel::HeadFollowsLines() {
    // Without lines the typed head amount stands; otherwise a payment entered on the head alone
    // would drop to zero.
    if (GetBillDetailCount() == 0) return;
    // The lines pay the whole amount settled; a cash discount on the head
    // is part of it, the rest is paid out.
    Currency sum;
    for (int i = 0; i < GetBillDetailCount(); ++i)
        sum = sum + BillDataObj().DetailItem(i).FieldByColumnID(fdPaid).AsCurrency();
    if (!HeadField(fcDiscount).IsNull()) sum = sum - HeadField(fcDiscount).AsCurrency();
    // An unchanged sum is not written again, which spares the change handling and the refresh.
    if (!HeadField(fcMoney).IsNull() && HeadField(fcMoney).AsCurrency() == sum) return;
    HeadField(fcMoney).SetAsCurrency(sum);
    GetMasterCtrlColumnSets().Refresh();
}

// Does not call the inherited handler, which would write the business date over the source dates
// PullOpenPayables put on the lines, and copy the prepaid amount into the first line.
void TAPPaymentBusinessModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    if (table == tbl_YF_Fk2 && cs.ColumnID() == fdPaid && HeadIsEditable()) HeadFollowsLines();
}

// Adding or removing lines changes their sum without a value event on the paid column, so the head
// is brought in step here too.
void TAPPaymentBusinessModel::DoItemsChanged() {
    TAPPrepaymentBusinessModel::DoItemsChanged();
    if (HeadIsEditable()) HeadFollowsLines();
}

bool TAPPaymentBusinessModel::BeforeSave() {
    if (!CheckHistoricalYear()) return false;
    // Comes before the inherited save, which converts the head amount and adds up the totals from
    // it.
    if (GetState() != platform::bmsIdle) HeadFollowsLines();
    const bool answer = TAPPrepaymentBusinessModel::BeforeSave();
    if (!answer || GetState() == platform::bmsIdle || GetBillDetailCount() == 0) return answer;
    // The inherited save has set this to the full total. A payment with lines is spread over them
    // and leaves nothing open; one without lines has returned above and keeps it.
    HeadField(fcSecondBalance).SetAsCurrency(Currency());
    if (Rate() > 0) {
        for (int i = 0; i < GetBillDetailCount(); ++i) {
            platform::TK8CacheItem& row = BillDataObj().DetailItem(i);
            bool zero = true;
            for (int16_t column : kRowAmounts) zero = zero && row.FieldByColumnID(column).AsCurrency() == Currency();
            // A row whose four amounts are all zero is passed over, so its local columns keep what
            // they held.
            if (zero) continue;
            // The local columns are adjacent and in the order of kRowAmounts, so index 1, the
            // discount, goes to fdLocalPaid + 1, column 42.
            for (size_t k = 0; k < std::size(kRowAmounts); ++k)
                row.FieldByColumnID(int16_t(fdLocalPaid + k))
                    .SetAsCurrency(Convert(row.FieldByColumnID(kRowAmounts[k]).AsFloat(), ConvertMode(), Rate()));
        }
    }
    RefreshCtrlColumnSets();
    return true;
}

bool TAPPaymentBusinessModel::CheckIsRedColumn(uint32_t table, int16_t column) {
    // The range runs from the paid amount through the last local amount, so amounts and local
    // amounts turn sign together.
    if (table == tbl_YF_Fk2) return column >= fdPaid && column <= 44;
    return TAPPrepaymentBusinessModel::CheckIsRedColumn(table, column);
}

// The inherited step dates the red bill by the login; these later writes move it to the first day
// of the current period and set year and period to match.
void TAPPaymentBusinessModel::BeforeRedLiquidte() {
    TAPPrepaymentBusinessModel::BeforeRedLiquidte();
    const platform::TK8UIContext& ctx = PybContext();
    const platform::TDateTime date = FirstDayOfPeriod(ctx.GetModuleYear(), ctx.GetCurrPeriod());
    platform::TK8CacheItem& head = Head();
    head.FieldByColumnID(fcBillDate).SetAsDateTime(date);
    head.FieldByColumnID(fcYwDate).SetAsDateTime(date);
    head.FieldByColumnID(fcAccYear).SetAsInteger(ctx.GetModuleYear());
    head.FieldByColumnID(fcAccPeriod).SetAsInteger(ctx.GetCurrPeriod());
    RefreshCtrlColumnSets();
}

void TAPPaymentBusinessModel::BillStateChange(uint8_t oldState, uint8_t newState) {
    TAPPrepaymentBusinessModel::BillStateChange(oldState, newState);
    // The terms are fetched once when editing starts, so a later change of the bill date can
    // recompute discounts without asking the service again.
    if (newState == platform::bsEditing) GetDiscounts();
}

// Guards the handlers that change amounts, lines or column locks, so a bill that is being browsed
// is left as it is stored.
bool TAPPaymentBusinessModel::HeadIsEditable() const {
    const uint8_t state = GetBillState();
    return (state == platform::bsNew || state == platform::bsEditing) && !Reinited();
}

void TAPPaymentBusinessModel::FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets,
                                                     platform::TK8CtrlColumnSet& field) {
    TAPPrepaymentBusinessModel::FieldValueChangedEvent(sets, field);
    // Table index 0 is the head; changes in the lines are dealt with elsewhere.
    if (!HeadIsEditable() || sets.TableIndex() != 0) return;
    // Discounts depend on the bill date, so they are computed again at once. A new supplier resets
    // the lines, which refer to bills of the old one.
    if (field.ColumnID() == fcBillDate)
        CalculateDiscount(field.Value().AsDateTime());
    else if (field.ColumnID() == fcSupplier && GetBillDetailCount() > 0)
        BillDataObj().ResetDetailData();
}

// Sets the locks for the row about to become current. They sit on columns that all rows share, so
// each move has to open as well as close them.
void TAPPaymentBusinessModel::CCSDataIndexChangingEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index,
                                                        int mode, bool& refuse) {
    TAPPrepaymentBusinessModel::CCSDataIndexChangingEvent(table, sets, index, mode, refuse);
    if (table != tbl_YF_Fk2 || !HeadIsEditable() || index < 0 || index >= GetBillDetailCount()) return;
    platform::TK8CacheItem& row = BillDataObj().DetailItem(index);
    // Touches the read-only bit alone, leaves the other options as they are, and skips a column
    // the bill format does not show.
    auto readOnly = [&sets](int16_t column, bool on) {
        if (platform::TK8CtrlColumnSet* cs = sets.FindColumnSet(column))
            cs->SetOptions(on ? cs->Options() | platform::ccoReadOnly : cs->Options() & ~platform::ccoReadOnly);
    };
    // A line without a source bill has nothing to settle, so its four entry columns are closed.
    if (row.FieldByColumnID(fdBill).AsInteger() == 0) {
        for (int16_t column : {fdPaid, fdDiscount, fdMl, fdMlMoney}) readOnly(column, true);
        return;
    }
    for (int16_t column : {fdPaid, fdDiscount, fdMl}) readOnly(column, false);
    // This amount can be entered when the row's fdMl flag is set, and is closed otherwise.
    readOnly(fdMlMoney, !row.FieldByColumnID(fdMl).AsBoolean());
}

void TAPPaymentBusinessModel::FinalModel() {
    discounts_.reset();
    TAPPrepaymentBusinessModel::FinalModel();
}

void TAPPaymentBusinessModel::GetDiscounts() {
    if (GetBillDetailCount() == 0) return;
    std::string bills;
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    for (int i = 0; i < GetBillDetailCount(); ++i) {
        details.SetIndexSilently(i);
        const int32_t bill = BillDataObj().DetailItem(i).FieldByColumnID(fdBill).AsInteger();
        // Lines without a source bill are left out: rows with bills 12, 0 and 15 ask for 12,15.
        if (bill == 0) continue;
        if (!bills.empty()) bills += ",";
        bills += std::to_string(bill);
    }
    platform::IQELRequest request(PayablesServiceID);
    auto& job = request.Add<payables_jobs::TDiscountRateFindJob>(payables_jobs::jm_drf_FindByYfRwIDs);
    job.YfRwIDs = bills;
    request.Execute();
    // The terms come as bill, base date, rate and days limit: an answer
    // without them keeps the terms fetched before.
    auto terms = std::make_unique<TDiscounts>();
    if (!platform::ReadDiscountTerms(job.RecordSet(), *terms)) {
        platform::K8MsgHint("无法读取应付单的现金折扣条件，折扣没有重新计算！");
        return;
    }
    discounts_ = std::move(terms);
}

// Works from the terms already fetched and makes no request. Before the first successful fetch the
// discounts on the lines stay as they are.
void TAPPaymentBusinessModel::CalculateDiscount(platform::TDateTime date) {
    const int count = GetBillDetailCount();
    if (count == 0) return;
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    for (int i = 0; i < count; ++i) {
        details.SetIndexSilently(i);
        if (!discounts_) continue;
        platform::TK8CacheItem& row = BillDataObj().DetailItem(i);
        // The rate is a percentage: 1000 settled at rate 2 gives a discount of 20. The base is the
        // settled amount, so repeating the calculation does not pile one discount on another.
        const double rate = discounts_->FindDisRate(row.FieldByColumnID(fdBill).AsInteger(), date);
        row.FieldByColumnID(fdDiscount).SetAsCurrency(
            platform::ConvertMoney(platform::MoneyOf(row.FieldByColumnID(fdSettled).AsFloat()), rate / 100,
                                   platform::TRateMode::Multiply, 4, platform::TMoneyRounding::HalfToEven));
    }
    details.Refresh();
}

// ---- opening prepayments and payments

bool TAPPrepaymentInitBusinessModel::CheckBill() {
    // The start-of-use refusal comes first and ends the check, so the inherited tests and their
    // messages are not reached. Adding, modifying and deleting below work the same way, each with
    // its own wording.
    return !RefusedWhenStarted("应付系统已经启用，不允许录入期初单据！") && TAPPrepaymentBusinessModel::CheckBill();
}

bool TAPPrepaymentInitBusinessModel::BeforeAdd() {
    return !RefusedWhenStarted("应付系统已经启用，不允许录入期初单据！") && TAPPrepaymentBusinessModel::BeforeAdd();
}

bool TAPPrepaymentInitBusinessModel::BillCanModify() {
    return !RefusedWhenStarted("应付系统已经启用，不允许修改期初单据！") &&
           TAPPrepaymentBusinessModel::BillCanModify();
}

bool TAPPrepaymentInitBusinessModel::BillCanDelete() {
    return !RefusedWhenStarted("应付系统已经启用，不允许删除期初单据！") &&
           TAPPrepaymentBusinessModel::BillCanDelete();
}

bool TAPPrepaymentInitBusinessModel::BeforeSave() {
    if (!TAPPrepaymentBusinessModel::BeforeSave()) return false;
    HeadField(fcInit).SetAsBoolean(true);
    const platform::TK8UIContext& ctx = PybContext();
    // The bill date is tested here, not the business date, and the limit itself is refused: with a
    // period starting on 1 May, 30 April passes and 1 May does not.
    if (HeadField(fcBillDate).AsDateTime() >= FirstDayOfPeriod(ctx.GetModuleYear(), ctx.GetCurrPeriod())) {
        platform::K8MsgHint("单据日期必须小于当前会计期.");
        return false;
    }
    return true;
}

// ---- prepay-with-payable bills

bool TPayableWithPrePayBusinessModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_YF_Fk1;
    detail = tbl_YF_Fk2;
    assist = 0;
    return true;
}

bool TPayableWithPrePayBusinessModel::BeforeSave() {
    if (!CheckHistoricalYear()) return false;
    // Calls the common payables save directly, so the currency, rate and local-amount steps of the
    // prepayment save do not run for these bills.
    if (!TPayableBusinessModel::BeforeSave()) return false;
    const int year = PybContext().GetCurrYear();
    // Both year columns take the context's current year; just the period is read from the business
    // date.
    HeadField(fcYear).SetAsInteger(year);
    HeadField(fcAccYear).SetAsInteger(year);
    HeadField(fcAccPeriod).SetAsInteger(GetPeriodByYwDate(fcYwDate));
    RefreshCtrlColumnSets();
    return true;
}

bool TPayableWithPrePayBusinessModel::BeforeDelete() {
    if (!TPayableBusinessModel::BeforeDelete()) return false;
    // Other bills have nothing to hand back and are deleted without a request.
    if (HeadField(fcUndoCAV).AsInteger() != 1) return true;
    try {
        platform::IQELRequest request(PayablesServiceID);
        auto& job = request.Add<payables_jobs::TCAVResultJob>(payables_jobs::jmcrDeletePre);
        // Collects one row per line, and all of them travel in a single request. A line of 300 on
        // payable bill 7 becomes RwID 7, BillType 56, VirYfYe 300.
        for (int i = 0; i < GetBillDetailCount(); ++i) {
            platform::TK8CacheItem& detail = BillDataObj().DetailItem(i);
            // Type 56 is a payables bill, kept in YF_Yfk1; any other source type is treated as a
            // prepayment in YF_Fk1 and sent as 58.
            const bool payable = detail.FieldByColumnID(fdSrcBillType).AsInteger() == 56;
            const platform::TQELDBTableLabel* label = platform::TableLabelOfID(payable ? tbl_YF_Yfk1 : tbl_YF_Fk1);
            if (!label) throw platform::EQELException("应付款单的表没有注册。");
            platform::TK8CacheItem& row = label->CreateEmptyCacheItem(job);
            row.FieldByName("RwID").SetAsInteger(detail.FieldByColumnID(fdBill).AsInteger());
            row.FieldByName("BillType").SetAsInteger(payable ? 56 : 58);
            // The amount the matching took from the bill's open balance goes back to it.
            row.FieldByName(payable ? "VirYfYe" : "VirFkYe").SetAsCurrency(detail.FieldByColumnID(fdSettled).AsCurrency());
        }
        request.Execute();
    } catch (const platform::EQELException& e) {
        // A failed hand-back cancels the delete: the bill stays, and with it the record of what it
        // matched.
        platform::K8MsgHint(e.Message());
        return false;
    }
    return true;
}

// The audit can be taken back once the accountant's step is done, and no longer after a voucher
// has been made from the bill.
bool TPayableWithPrePayBusinessModel::CheckIsCanCancelAudit() {
    return HeadField(fcKJIsAudit).AsBoolean() && !HeadField(fcIsCreatePz).AsBoolean();
}

}  // namespace payables_models
