/*
 * Fills in and checks receivables bills as they are added, edited, saved, audited and reversed. A
 * change of amount or rate in the head updates the local amount, and for the receivables bill a
 * change of amount or customer also updates its single plan row. A save runs the base steps,
 * writes year, period and balances, and then checks the customer's credit. The opening variants
 * wrap that save and overwrite year and period after it. A save sets the open balance equal to the
 * amount, and later steps take that equality to mean the bill is still wholly open.
 */
#include "K8_Util_ReceInvoiceBusinessModel.h"

#include <cmath>

#include "K8_Util_Receivables_Interface.h"
#include "platform/core/format.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace receivables_models {

using namespace platform::receivables_jobs;
using platform::Currency;

K8_REGISTER_BILLMODELS(TReceAffirmBusinessModel, TReceInitAffirmBusinessModel);

namespace {

// Customer columns: the credit limit (0: none) and the credit period in days (0: none).
constexpr int16_t kCustomerCreditLimit = 33;
constexpr int16_t kCustomerCreditDays = 34;

// A number as the messages write it: up to 15 significant digits, no
// separators, no trailing zeros.
std::string RcvNumberText(double value) { return platform::FloatToStr(value); }

}  // namespace

// ---- TReceInvoiceBusinessModel

bool TReceInvoiceBusinessModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_YS_ReceAcco1;
    detail = tbl_YS_ReceAcco3;
    assist = 0;
    return true;
}

void TReceInvoiceBusinessModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TReceivablesBusinessModel::DefineObjFilter(definer);
    BindRedAction(raRedReceivables);
    BindAuditAction();
}

void TReceInvoiceBusinessModel::Notify(int code) {
    TReceivablesBusinessModel::Notify(code);
    FindRedFlagColumnSet(rcRedBlueFlag);
}

void TReceInvoiceBusinessModel::AfterAdd() {
    TReceivablesBusinessModel::AfterAdd();
    FillLoginDates({platform::bcBillDate, rcBusinessDate});
}

void TReceInvoiceBusinessModel::FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets,
                                                       platform::TK8CtrlColumnSet& field) {
    TReceivablesBusinessModel::FieldValueChangedEvent(sets, field);
    // Column identifiers are numbered per table: 32 is the red flag in the head but the plan date
    // in a plan row. The table index must therefore be checked before any column is compared.
    if (Reinited() || sets.TableIndex() != 0) return;
    if (field.ColumnID() == rcMoney || field.ColumnID() == rcRate) KeepLocalAmount(rcMoney, rcRate, rcLocalMoney);
}

bool TReceInvoiceBusinessModel::BeforeSave() {
    CheckHistoricalYear("历史年度不能进行单据录入！");
    if (!TReceivablesBusinessModel::BeforeSave()) return false;
    // In the idle state the save goes on with the head left as it is, so existing balances are not
    // reset.
    if (GetState() == platform::bmsIdle) return true;
    platform::TK8CacheItem& head = Head();
    // The year is the login year, while the period comes from the business date.
    const int year = GetK8Context().GetCurrYear();
    head.FieldByColumnID(4).SetAsInteger(year);
    head.FieldByColumnID(rcYear).SetAsInteger(year);
    head.FieldByColumnID(rcPeriod).SetAsInteger(GetPeriodByYwDate(rcBusinessDate));
    // Both pairs of balances restart at the full amount. A bill of 1000 with a local amount of
    // 7000 gets 1000 in the two balances and 7000 in the two local ones. CheckIsCanCancelAudit and
    // CheckIsCanRed depend on this starting point.
    const Currency money = head.FieldByColumnID(rcMoney).AsCurrency();
    head.FieldByColumnID(rcBalance).SetAsCurrency(money);
    head.FieldByColumnID(rcOpenBalance).SetAsCurrency(money);
    const Currency local = head.FieldByColumnID(rcLocalMoney).AsCurrency();
    head.FieldByColumnID(rcLocalBalance).SetAsCurrency(local);
    head.FieldByColumnID(rcLocalOpenBalance).SetAsCurrency(local);
    RefreshCtrlColumnSets();
    return true;
}

bool TReceInvoiceBusinessModel::CheckIsAudit(bool) { return HeadField(rcAudited).AsBoolean(); }

bool TReceInvoiceBusinessModel::CheckIsCanCancelAudit() {
    // An open balance of 400 on a bill of 1000 means part of it is used up, so the audit has to
    // stay. A set lock or a CAV state other than 0 also keeps it.
    if (HeadField(rcOpenBalance).AsCurrency() != HeadField(rcMoney).AsCurrency()) return false;
    if (HeadField(rcCancelLocked).AsBoolean()) return false;
    return HeadField(rcCAVState).AsInteger() == 0;
}

bool TReceInvoiceBusinessModel::CheckIsRedColumn(uint32_t table, int16_t column) {
    // Columns 84 to 89, both ends included, are matched by number. They have no names in
    // TReceAccoColumn, so a renumbering has to be carried over here by hand.
    if (table == tbl_YS_ReceAcco1)
        return column == rcMoney || column == rcBalance || column == rcLocalBalance || column == rcLocalMoney ||
               column == rcOpenBalance || (column >= 84 && column <= 89);
    if (table == tbl_YS_ReceAcco3) return column == rpMoney;
    return false;
}

// A bill that has itself been reversed carries 2 and does not count as red.
bool TReceInvoiceBusinessModel::CheckIsRed() { return HeadField(rcRedBlueFlag).AsInteger() == 1; }

bool TReceInvoiceBusinessModel::CheckIsCanRed() {
    return HeadField(rcOpenBalance).AsCurrency() == HeadField(rcMoney).AsCurrency();
}

// Makes the head that of a red bill: it points to the bill it reverses, belongs to the current
// user and has no audit marks, so it needs an audit of its own. Year and period follow the same
// rule as in BeforeSave.
void TReceInvoiceBusinessModel::BeforeRedLiquidte() {
    TReceivablesBusinessModel::BeforeRedLiquidte();
    platform::TK8CacheItem& head = Head();
    head.FieldByColumnID(rcRedSource).SetAsInteger(RedSourceID());
    head.FieldByColumnID(rcRedBlueFlag).SetAsInteger(1);
    head.FieldByColumnID(rcAudited).SetAsBoolean(false);
    head.FieldByColumnID(rcAuditMan).Clear();
    head.FieldByColumnID(rcAuditDate).Clear();
    head.FieldByColumnID(rcOperator).SetAsString(GetK8Context().GetCurrUser());
    const int year = GetK8Context().GetCurrYear();
    head.FieldByColumnID(4).SetAsInteger(year);
    head.FieldByColumnID(rcYear).SetAsInteger(year);
    head.FieldByColumnID(rcPeriod).SetAsInteger(GetPeriodByYwDate(rcBusinessDate));
    RefreshCtrlColumnSets();
}

// Tests the credit limit first, then the credit period. An alarm option asks the person and a
// restrict option refuses; with both on, restrict wins. Once any credit option is on, a customer
// that cannot be found stops the save.
bool TReceInvoiceBusinessModel::CheckCredit() {
    TRCVSystemInfo& options = receivables_client::FetchSystemInfo(RcvContext());
    if (!options.AnyCreditOption()) return true;
    const Currency local = HeadField(rcLocalMoney).AsCurrency();
    const int32_t customerID = HeadField(rcCustomer).AsInteger();
    platform::TK8CtrlColumnSet* customerSet = GetMasterCtrlColumnSets().FindColumnSet(rcCustomerText);
    const std::string customer = customerSet ? customerSet->DisplayText() : HeadField(rcCustomerText).AsString();
    platform::TK8CacheItem* row =
        GetK8Context().LookUpBaseData(platform::tbl_Customer, 1, platform::Variant(int64_t(customerID)));
    if (!row) {
        platform::K8MsgHint("无法定位客户[" + customer + "]基础数据！");
        return false;
    }
    const double limit = row->FieldByColumnID(kCustomerCreditLimit).AsFloat();
    if ((options.Data.OverLimitAlarm || options.Data.OverLimitRestrict) && limit != 0) {
        platform::IQELRequest request(RcvServiceID);
        auto& job = request.Add<TYSDetailsQueryJob>(jm_YSDetails_Balance);
        job.Data.KHID = customerID;
        job.Data.Year = RcvContext().GetCurrYear();
        job.Data.Period = RcvContext().GetCurrPeriod();
        request.Execute();
        // An empty answer passes the limit test, but a first item that is not a balance row, or
        // whose balance is null, refuses the save.
        if (job.Count() > 0) {
            auto* balance = dynamic_cast<platform::TK8CacheItem*>(job.Items(0));
            platform::TQELPrmtrObjFld field;
            if (balance && balance->TableLabel().TableID() == tbl_YS_ReceivablesBalance)
                field = balance->FindFieldByColumnID(col_Balance_NtrlBqBalance);
            if (!field.Item() || field.IsNull()) {
                platform::K8MsgHint("无法读取客户(" + customer + ")的应收余额，不能检查信用额度！");
                return false;
            }
            // The limit is compared in local currency. A balance of 8000 plus a bill of 3000
            // against a limit of 10000 gives an excess of 1000; reaching the limit exactly gives 0
            // and passes.
            const Currency excess = field.AsCurrency() + local - Currency::FromDouble(limit);
            if (excess > Currency()) {
                const std::string text = "应收金额超出客户(" + customer + ")的信用额度(" + RcvNumberText(limit) +
                                         ")，超出" + RcvNumberText(excess.ToDouble());
                if (options.Data.OverLimitRestrict) {
                    platform::K8MsgHint(text + "！");
                    return false;
                }
                if (!platform::K8MsgAsk(text + "，继续吗？")) return false;
            }
        }
    }
    const int32_t days = row->FieldByColumnID(kCustomerCreditDays).AsInteger();
    if ((options.Data.OverdueAlarm || options.Data.OverdueRestrict) && days != 0) {
        const platform::TDateTime billDate = HeadField(platform::bcBillDate).AsDateTime();
        for (int i = 0; i < BillDataObj().DetailCount(); ++i) {
            platform::TK8CacheItem& plan = BillDataObj().DetailItem(i);
            if (plan.TableLabel().TableID() != tbl_YS_ReceAcco3) continue;
            // Whole days from bill date to planned date, beyond the credit period; a part of a day
            // is dropped. From 1 March to 11 April is 41 days, so 30 credit days leave 11 over,
            // while a plan on day 30 gives 0 and passes.
            const int64_t over =
                int64_t(std::trunc(plan.FieldByColumnID(rpDate).AsDateTime() - billDate)) - days;
            if (over <= 0) continue;
            const std::string text = "收款计划第" + std::to_string(i + 1) + "行的计划收款日期超过客户(" + customer +
                                     ")的信用期(" + std::to_string(days) + "天)，超出" + std::to_string(over) + "天";
            if (options.Data.OverdueRestrict) {
                platform::K8MsgHint(text + "！");
                return false;
            }
            // Each late row asks its own question, and the first refusal ends the save.
            if (!platform::K8MsgAsk(text + "，继续吗？")) return false;
        }
    }
    return true;
}

// ---- TReceAffirmBusinessModel

bool TReceAffirmBusinessModel::AffirmBeforeSave() {
    // The credit check runs only when the base steps succeed, and also for an idle bill. If it
    // refuses, year, period and balances are already in the head; the next save writes them again.
    return TReceInvoiceBusinessModel::BeforeSave() && CheckCredit();
}

bool TReceAffirmBusinessModel::BeforeSave() { return AffirmBeforeSave(); }

void TReceAffirmBusinessModel::FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets,
                                                      platform::TK8CtrlColumnSet& field) {
    TReceInvoiceBusinessModel::FieldValueChangedEvent(sets, field);
    if (Reinited() || sets.TableIndex() != 0) return;
    const int16_t column = field.ColumnID();
    if (column != rcMoney && column != rcCustomer) return;
    // With two or more rows the plan has been split, and copying the whole amount into the first
    // would spoil the split.
    if (BillDataObj().DetailCount() > 1) return;
    if (BillDataObj().DetailCount() == 0) InsertItem(0, 0);
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    details.LocateIndex(0);
    platform::TK8CacheItem& plan = BillDataObj().DetailItem(0);
    // A date already present survives a change of amount. A change of customer always recomputes
    // it, since the credit days belong to the customer.
    if (plan.FieldByColumnID(rpDate).IsNull() || plan.FieldByColumnID(rpDate).AsDateTime() == 0 ||
        column == rcCustomer) {
        // The planned date is the bill date plus the credit days: 1 March with 30 days gives 31
        // March. Without a customer, or with one that is not found, it stays the bill date.
        platform::TDateTime date = HeadField(platform::bcBillDate).AsDateTime();
        const int32_t customerID = HeadField(rcCustomer).AsInteger();
        if (customerID != 0)
            if (platform::TK8CacheItem* customer =
                    GetK8Context().LookUpBaseData(platform::tbl_Customer, 1, platform::Variant(int64_t(customerID))))
                date += customer->FieldByColumnID(kCustomerCreditDays).AsInteger();
        plan.FieldByColumnID(rpDate).SetAsDateTime(date);
    }
    plan.FieldByColumnID(rpMoney).SetAsCurrency(HeadField(rcMoney).AsCurrency());
    details.Refresh();
}

// ---- opening variants

template <class Base>
bool TReceInitRules<Base>::BeforeSave() {
    // The base save must come first, because it writes the login year into rcYear. Afterwards
    // column 4 holds the login year, while rcYear and rcPeriod are taken from the business date:
    // 15 November 2023 entered under login year 2024 gives 2024, 2023 and 11.
    if (!Base::BeforeSave()) return false;
    platform::TK8CacheItem& head = this->Head();
    const platform::DateParts date = platform::DecodeDate(head.FieldByColumnID(rcBusinessDate).AsDateTime());
    head.FieldByColumnID(rcInit).SetAsBoolean(true);
    head.FieldByColumnID(4).SetAsInteger(this->GetK8Context().GetCurrYear());
    head.FieldByColumnID(rcYear).SetAsInteger(date.Year);
    head.FieldByColumnID(rcPeriod).SetAsInteger(date.Month);
    this->RefreshCtrlColumnSets();
    return true;
}

// BeforeSave of the template is defined in this source file, so each base in use has to be
// instantiated here; a new opening variant on another base needs its own line or fails to link.
template class TReceInitRules<TReceAffirmBusinessModel>;
template class TReceInitRules<TReceOtherBusinessModel>;

bool TReceInitAffirmBusinessModel::BeforeAdd() {
    if (RefusedAfterStartOfUse("应收系统已经启用，不允许录入期初单据！")) return false;
    return TReceInitRules<TReceAffirmBusinessModel>::BeforeAdd();
}

std::string TReceInitAffirmBusinessModel::GetBrowseBillFilter(const std::string&, bool& flag, std::string& filter) {
    // The condition goes out twice, through the parameter and as the result.
    filter = " IsInit=1";
    flag = true;
    return filter;
}

}  // namespace receivables_models
