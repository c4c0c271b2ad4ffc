/*
 * Turns each condition record into the pieces of a platform query: MakeAddition writes the where
 * fragments, SpecificToCurrency the column relations, and BuildExtraWhereSql the supplier-code
 * bounds. A constructor with a context presets the dates from its period, and Context gives period
 * and year again when the fragments are written. The MakeAddition and SpecificToCurrency overrides
 * call the base first and then clear the list, so what the base put there is gone. Cond.BillType
 * and Data.State select the tests, so they must be set before the pieces are built.
 */
#include "K8_Util_Payable_QueryAnalyzeData.h"

#include <cctype>

#include <fmt/format.h>

#include "K8_Job_PayableBill.h"
#include "K8_Util_Payable_BaseData.h"
#include "platform/core/text.h"

namespace payables_jobs {

using platform::cvkDateTime;
using platform::cvkFloat;
using platform::cvkInteger;
using platform::Variant;

namespace {

// The first and the last day of the context's period (none for a context
// without a period).
std::pair<platform::TDateTime, platform::TDateTime> PeriodRange(const platform::TK8ContextData& c) {
    // A year outside 1 to 9999 or a period outside 1 to 12 gives two zero dates, so a period such
    // as 13 does not reach EncodeDate as a month.
    if (c.Year < 1 || c.Year > 9999 || c.Period < 1 || c.Period > 12) return {0, 0};
    // February 2024 gives 1 and 29 February, since the month's length depends on the year.
    return {platform::EncodeDate(c.Year, c.Period, 1),
            platform::EncodeDate(c.Year, c.Period, platform::DaysInAMonth(c.Year, c.Period))};
}

// "(1=1)", then the supplier-code bounds that are given, quoted.
std::string SupplierCodeRange(const std::string& from, const std::string& to) {
    // The opening term holds for every row, so either bound can be appended with " and " whether
    // or not the other is given: a lower bound A01 alone gives (1=1) and GysCode>='A01'.
    std::string text = "(1=1)";
    if (!from.empty()) text += " and GysCode>=" + platform::QuotedStr(from);
    if (!to.empty()) text += " and GysCode<=" + platform::QuotedStr(to);
    return text;
}

// Joins two fragments; a blank goes between them where the first would
// otherwise end in a number that the second touches ("=0" + "And").
std::string JoinFragments(const std::string& first, const std::string& second) {
    // After a closing bracket no blank is needed, so "(IsAudit=1)" and "And (CAVLabel=2)" are
    // joined directly, while "RedBlueBillFlag=0" gets one. The empty tests come first because
    // back() and front() need a character, and the casts keep bytes above 127 valid for the ctype
    // calls.
    if (!first.empty() && !second.empty() && std::isdigit(static_cast<unsigned char>(first.back())) &&
        !std::isspace(static_cast<unsigned char>(second.front())))
        return first + " " + second;
    return first + second;
}

bool IsPayableType(int32_t type) { return type == pbtPayableBill || type == pbtOtherPayableBill; }
bool IsPaymentType(int32_t type) { return type == pbtPaymentBill || type == pbtPrepPaymentBill; }

}  // namespace

// ---- the bill condition

TPybBillQueryCondition::TPybBillQueryCondition() = default;

TPybBillQueryCondition::TPybBillQueryCondition(const platform::TK8ContextData& context)
    : TBillHeadQueryCondition(context) {
    std::tie(Data.DateFrom, Data.DateTo) = PeriodRange(context);
}

void TPybBillQueryCondition::MakeAddition() {
    TBillHeadQueryCondition::MakeAddition();
    Cond.Additions.clear();
    const int32_t type = Cond.BillType;
    // Here a full audit is required whatever the state, and State chooses by IsCreatePz instead.
    // In the other branch State chooses by the audit flags.
    if (Cond.IsCreatePz) {
        std::string text = IsPayableType(type)              ? "(IsAudit=1) And (T1.IsInit=0)"
                           : IsPaymentType(type)            ? "(KJIsAudit=1 And CNIsAudit=1) And (T1.IsInit=0)"
                           : type == pbtPrePayWithPayableBill ? "(KJIsAudit=1) And (T1.IsInit=0)"
                                                            : "(1=1)";
        if (Data.State == 0) text += " And (IsCreatePz=1)";
        if (Data.State == 1) text += " And (IsCreatePz=0)";
        AddAdditionByString(text);
        // The settlement type narrows payment bills only, and a value of 0 adds no test.
        if (type == pbtPaymentBill && Data.BalanceType > 0)
            AddAdditionByString(" T1.BalanceTypeID=" + std::to_string(Data.BalanceType));
    } else {
        std::string text = "(1=1)";
        // A payment counts as unaudited when either of its two audit flags is 0, hence the Or
        // inside one bracket. A payables bill with State 1 gives "(1=1) And (IsAudit=0) And
        // (T1.IsInit=0)"; State 2 skips the IsInit test as well.
        if (Data.State <= 1) {
            const bool audited = Data.State == 0;
            if (IsPayableType(type))
                text += audited ? " And (IsAudit=1) And (T1.IsInit=0)" : " And (IsAudit=0) And (T1.IsInit=0)";
            else if (IsPaymentType(type))
                text += audited ? " And (KJIsAudit=1 And CNIsAudit=1) And (T1.IsInit=0)"
                                : " And (KJIsAudit=0 Or CNIsAudit=0) And (T1.IsInit=0)";
            else if (type == pbtPrePayWithPayableBill)
                text += audited ? " And (KJIsAudit=1) And (T1.IsInit=0)" : " And (KJIsAudit=0) And (T1.IsInit=0)";
        }
        AddAdditionByString(text);
    }
    // Goes in for every state and type: period 5 of 2024 asks for exactly that period, not for
    // earlier ones.
    AddAdditionByString(fmt::format("(T1.AccPeriod={}) And  (T1.ZtYear={})", Context.Period, Context.Year));
}

void TPybBillQueryCondition::SpecificToCurrency() {
    TBillHeadQueryCondition::SpecificToCurrency();
    Cond.Relations.clear();
    AddRelation("T1.DeptID", cvkInteger, 0, Data.DeptFrom, 0);
    AddRelation("T1.ManID", cvkInteger, 0, Data.ManFrom, 0);
    AddRelation("T1.CurrencyID", cvkInteger, 0, Data.CurrencyID, 0);
    AddRange("T1.BillDate", cvkDateTime, 4, 3, Data.DateFrom, Data.DateTo, 0.0);
    AddRelation("T1.BillType", cvkInteger, 0, Cond.BillType, 0);
    Cond.OrderList = "BillDate,BillCode,GysCode";
}

std::string TPybBillQueryCondition::BuildExtraWhereSql() { return SupplierCodeRange(Data.GysCodeFrom, Data.GysCodeTo); }

// ---- the matching condition

TPybBillQueryForCAVCondition::TPybBillQueryForCAVCondition() = default;

TPybBillQueryForCAVCondition::TPybBillQueryForCAVCondition(const platform::TK8ContextData& context)
    : TBillHeadQueryCondition(context) {
    // Only the period's last day is taken, so open bills from earlier periods stay within reach.
    Data.DateLimit = PeriodRange(context).second;
}

void TPybBillQueryForCAVCondition::MakeAddition() {
    TBillHeadQueryCondition::MakeAddition();
    Cond.Additions.clear();
    std::string text = "RedBlueBillFlag=0";
    if (IsPayableType(Cond.BillType)) text += " And (IsAudit=1)";
    if (IsPaymentType(Cond.BillType)) text += " And (CNIsAudit=1 And KjIsAudit=1)";
    if (Data.State == 0) text = JoinFragments(text, "And (CAVLabel=2)");
    // Not fully verified means label 0 or 1, so partly verified bills are listed too.
    if (Data.State == 1) text = JoinFragments(text, "And (CAVLabel<>2)");
    AddAdditionByString(text);
    // Bills from an earlier accounting year pass whatever their period: in period 3 of 2024, a
    // bill with AccYear 2023, AccPeriod 11 and ZtYear 2024 is found although 11 is greater than 3.
    AddAdditionByString(fmt::format("((T1.AccPeriod<={}) Or (T1.AccYear<T1.ZTYear)) And  (T1.ZtYear={})", Context.Period,
                                    Context.Year));
}

void TPybBillQueryForCAVCondition::SpecificToCurrency() {
    TBillHeadQueryCondition::SpecificToCurrency();
    Cond.Relations.clear();
    AddRelation("T1.DeptID", cvkInteger, 0, Data.DeptID, 0);
    AddRelation("T1.ManID", cvkInteger, 0, Data.ManID, 0);
    AddRelation("T1.CurrencyID", cvkInteger, 0, Data.CurrencyID, 0);
    AddRelation("T1.BillDate", cvkDateTime, 3, Data.DateLimit, 0.0);
    AddRelation("T1.CreateMode", cvkInteger, 5, int32_t(1), 0);
    Cond.OrderList = "GysCode,BillDate,BillCode";
}

std::string TPybBillQueryForCAVCondition::BuildExtraWhereSql() {
    return SupplierCodeRange(Data.GysCodeFrom, Data.GysCodeTo);
}

// ---- the middle-voucher condition

TPybMiddlePzQueryCondition::TPybMiddlePzQueryCondition() { ModuleID = PayablesServiceID; }

TPybMiddlePzQueryCondition::TPybMiddlePzQueryCondition(const platform::TK8ContextData& context)
    : TMiddlePzQueryCondition(context) {
    // Both constructors set the module, because it is a query relation and is also streamed with
    // the condition.
    ModuleID = PayablesServiceID;
    std::tie(Data.DateFrom, Data.DateTo) = PeriodRange(context);
}

void TPybMiddlePzQueryCondition::MakeAddition() {
    TMiddlePzQueryCondition::MakeAddition();
    Cond.Additions.clear();
    // Takes earlier periods of the year as well, unlike the bill condition, which asks for one
    // period.
    AddAdditionByString(fmt::format("(T1.AccPeriod<={}) And  (T1.ZtYear={})", Context.Period, Context.Year));
}

void TPybMiddlePzQueryCondition::SpecificToCurrency() {
    TMiddlePzQueryCondition::SpecificToCurrency();
    Cond.Relations.clear();
    // The stored choice runs opposite to the column: State 0 (transferred) becomes 1 and State 1
    // becomes 0. Any other state becomes -1, the same value the relation gets as its last
    // argument.
    const int32_t transfer = Data.State == 0 ? 1 : Data.State == 1 ? 0 : -1;
    AddRelation("IsTransfer", cvkInteger, 0, transfer, -1);
    AddRange("OrgnMoney", cvkFloat, 4, 3, Data.MoneyFrom, Data.MoneyTo, 0.0);
    AddRange("PzDate", cvkDateTime, 4, 3, Data.DateFrom, Data.DateTo, 0.0);
    AddRelation("ModuleID", cvkInteger, 0, int32_t(ModuleID));
}

K8_REGISTER_CLASSES(TPybBillQueryCondition, TPybBillQueryForCAVCondition, TPybMiddlePzQueryCondition,
                    TPybZlAnalyzeCondition);

// TPybMiddlePzQueryBlock is not listed because it is streamed as raw bytes, not as a record.
K8_RECORDS_DEFINE(TPybBillQueryConditionData, TPybBillQueryForCAVConditionData, TPybZlAnalyzeConditionData);

}  // namespace payables_jobs
