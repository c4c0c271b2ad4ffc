/*
 * Defines which columns the lists of payables and payment bills show by default, and how bill
 * types and matching states read as text. Each column is a number and a name, grouped as system,
 * necessary and common fields. The two view functions pick the groups by bill type and Fill passes
 * them to the view. For display, TPybUIFieldCreator maps a field name to a field class, whose
 * DisplayText translates the stored number and leaves unknown values to the base class.
 */
#include "K8_Util_Payable_DefaultView.h"

#include <exception>

#include "K8_Util_Payable_BaseData.h"
#include "platform/core/registry.h"

namespace payables_jobs {

using platform::TFieldData;

namespace {

// Numbers follow the bill's own table, so payables and payment lists cannot be mixed: 40 is
// ManName here but DeptName in the payment lists.
const TFieldData kSFPayable[] = {{1, "RwID"}, {53, "RedBlueBillFlag"}, {54, "BlueBillRwID"}, {3, "RwVrsn"}};
// Shared by every bill kind, since both columns have the same numbers in the payables and payment
// lists.
const TFieldData kNF[] = {{6, "BillCode"}, {14, "BillType"}};
const TFieldData kCFPayable[] = {
    {15, "BillDate"},   {34, "GysName"},       {37, "DeptName"},     {40, "ManName"},    {85, "Auditor"},
    {83, "Operator"},   {84, "IsAudit"},       {76, "IsCreatePz"},   {86, "ContactCode"}, {43, "CurrencyName"},
    {48, "AllYfMoney"}, {44, "ExchangeRate"},  {49, "BwbAllYfMoney"}, {52, "YFYE"},      {80, "YwDate"},
    {47, "DisTypeName"}, {51, "Remark"},       {94, "HangAccountStatus"}};
const TFieldData kSFOther[] = {{1, "RwID"}, {3, "RwVrsn"}};
// The payables columns without ContactCode and DisTypeName.
const TFieldData kCFOther[] = {
    {15, "BillDate"},  {34, "GysName"},      {37, "DeptName"},      {40, "ManName"}, {85, "Auditor"},
    {83, "Operator"},  {84, "IsAudit"},      {76, "IsCreatePz"},    {43, "CurrencyName"}, {48, "AllYfMoney"},
    {44, "ExchangeRate"}, {49, "BwbAllYfMoney"}, {52, "YFYE"},     {80, "YwDate"}, {51, "Remark"},
    {94, "HangAccountStatus"}};
const TFieldData kSFPayment[] = {{1, "RwID"}, {73, "RedBlueBillFlag"}, {74, "BlueBillRwID"}, {3, "RwVrsn"}};
const TFieldData kCFPayment[] = {
    {15, "BillDate"},    {34, "GysName"},     {40, "DeptName"},    {43, "ManName"},      {91, "Operator"},
    {82, "KJIsAudit"},   {83, "KJAuditor"},   {84, "KJAuditDate"}, {88, "CNIsAudit"},    {89, "CNAuditor"},
    {90, "CNAuditDate"}, {75, "IsCreatePz"},  {47, "CurrencyName"}, {59, "AllFkMoney"},  {48, "ExchangeRate"},
    {60, "BWBAllFkMoney"}, {61, "FkYe"},      {79, "YwDate"},      {51, "Remark"}};
const TFieldData kSFPrePay[] = {{1, "RwID"}, {74, "BlueBillRwID"}, {3, "RwVrsn"}};
// The payment columns without the three cashier audit columns and FkYe.
const TFieldData kCFPrePay[] = {
    {15, "BillDate"},   {34, "GysName"},    {40, "DeptName"},     {43, "ManName"},     {91, "Operator"},
    {82, "KJIsAudit"},  {83, "KJAuditor"},  {84, "KJAuditDate"},  {75, "IsCreatePz"},  {47, "CurrencyName"},
    {59, "AllFkMoney"}, {48, "ExchangeRate"}, {60, "BWBAllFkMoney"}, {79, "YwDate"},   {51, "Remark"}};
// For choosing bills to match: the audit and voucher columns give way to the account name and
// CAVLabel. CAVLabel is number 82 here and 80 in the payment list.
const TFieldData kCAVCFPayable[] = {
    {15, "BillDate"},     {34, "GysName"},    {57, "CreditKMName"}, {82, "CAVLabel"}, {86, "ContactCode"},
    {43, "CurrencyName"}, {48, "AllYfMoney"}, {52, "YFYE"},         {80, "YwDate"},   {47, "DisTypeName"},
    {51, "Remark"}};
const TFieldData kCAVCFPayment[] = {{15, "BillDate"},   {34, "GysName"},    {37, "DebitKmName"},
                                    {80, "CAVLabel"},   {47, "CurrencyName"}, {59, "AllFkMoney"},
                                    {61, "FkYe"},       {79, "YwDate"},     {51, "Remark"}};

// The three lists have the same type, so the compiler does not notice swapped arguments; keep the
// order system, necessary, common.
void Fill(platform::TBillViewData& view, std::span<const TFieldData> sf, std::span<const TFieldData> nf,
          std::span<const TFieldData> cf) {
    view.CreateSystemFields(sf);
    view.CreateNecessaryFields(nf);
    view.CreateCommonFields(cf);
}

}  // namespace

const std::span<const TFieldData> BPV_SF_PayableBill = kSFPayable, BPV_NF_PayableBill = kNF,
                                  BPV_CF_PayableBill = kCFPayable;
const std::span<const TFieldData> BPV_SF_OtherPayableBill = kSFOther, BPV_NF_OtherPayableBill = kNF,
                                  BPV_CF_OtherPayableBill = kCFOther;
const std::span<const TFieldData> BPV_SF_PaymentOrPrepPaymentBill = kSFPayment, BPV_NF_PaymentOrPrepPaymentBill = kNF,
                                  BPV_CF_PaymentOrPrepPaymentBill = kCFPayment;
const std::span<const TFieldData> BPV_SF_PrePayWithPayableBill = kSFPrePay, BPV_NF_PrePayWithPayableBill = kNF,
                                  BPV_CF_PrePayWithPayableBill = kCFPrePay;
// The matching views differ from the ordinary ones in their common fields only; an edit to a
// system or necessary list affects both.
const std::span<const TFieldData> BPV_CAV_SF_PayableBill = kSFPayable, BPV_CAV_NF_PayableBill = kNF,
                                  BPV_CAV_CF_PayableBill = kCAVCFPayable;
const std::span<const TFieldData> BPV_CAV_SF_PaymentOrPrepPaymentBill = kSFPayment,
                                  BPV_CAV_NF_PaymentOrPrepPaymentBill = kNF,
                                  BPV_CAV_CF_PaymentOrPrepPaymentBill = kCAVCFPayment;

// Other payables bills get the same columns as payables bills, and prepayments the same as
// payments. An unknown type leaves the view as it was passed in, without an error.
void CreateDefaultView(int32_t billType, platform::TBillViewData& view) {
    switch (billType) {
    case pbtPayableBill:
    case pbtOtherPayableBill: Fill(view, kSFPayable, kNF, kCFPayable); break;
    case pbtPaymentBill:
    case pbtPrepPaymentBill: Fill(view, kSFPayment, kNF, kCFPayment); break;
    case pbtPrePayWithPayableBill: Fill(view, kSFPrePay, kNF, kCFPrePay); break;
    default: break;
    }
}

void CreateDefaultView(const platform::TDefaultViewRecord& record, platform::TBillViewData& view) {
    view.CreateDefaultView(record);
}

// The transfer bill has no case here, so type 504 leaves the view unchanged; CreateBill already
// marks such a bill as fully matched.
void CreateCAVDefaultView(int32_t billType, platform::TBillViewData& view) {
    switch (billType) {
    case pbtPayableBill:
    case pbtOtherPayableBill: Fill(view, kSFPayable, kNF, kCAVCFPayable); break;
    case pbtPaymentBill:
    case pbtPrepPaymentBill: Fill(view, kSFPayment, kNF, kCAVCFPayment); break;
    default: break;
    }
}

namespace {
// Returns 0 both for a real zero and for a null or unconvertible value; ok is true only for the
// former, so callers to whom 0 means something must test it.
int32_t IntegerOf(const platform::Variant& value, bool& ok) {
    ok = false;
    if (value.IsNull()) return 0;
    try {
        const int32_t n = value.AsInteger();
        ok = true;
        return n;
    } catch (const std::exception&) {
        return 0;
    }
}
}  // namespace

// The ok flag can be ignored because no bill type is 0: a null value falls through to the default
// branch and the base class text.
std::string TPybBillTypeUIField::DisplayText(const platform::Variant& value) const {
    bool ok = false;
    switch (IntegerOf(value, ok)) {
    case pbtPayableBill: return "应付款单";
    case pbtPaymentBill: return "付款单";
    case pbtPrepPaymentBill: return "预付款单";
    case pbtOtherPayableBill: return "其他应付款单";
    case pbtPrePayWithPayableBill: return "预付冲应付款单";
    default: return TUIField::DisplayText(value);
    }
}

std::string TPybCAVLabelUIField::DisplayText(const platform::Variant& value) const {
    bool ok = false;
    const int32_t label = IntegerOf(value, ok);
    // Needed because 0 is a valid state: without this test a null value would be shown as
    // unmatched.
    if (!ok) return TUIField::DisplayText(value);
    switch (label) {
    case 0: return "未核销";
    case 1: return "部分核销";
    case 2: return "已核销";
    default: return TUIField::DisplayText(value);
    }
}

// Names are compared exactly, including case. Other fields keep the class the base creator
// chooses.
platform::ClassID TPybUIFieldCreator::ReturnUIFieldClass(const std::string& fieldName) const {
    if (fieldName == "BillType") return TPybBillTypeUIField::K8ClassID;
    if (fieldName == "CAVLabel") return TPybCAVLabelUIField::K8ClassID;
    return TUIFieldCreator::ReturnUIFieldClass(fieldName);
}

K8_REGISTER_CLASSES(TPybViewData);
// ReturnUIFieldClass hands out class IDs, not objects; register a field class added there here as
// well.
K8_REGISTER_UIFIELDS(TPybBillTypeUIField, TPybCAVLabelUIField);

}  // namespace payables_jobs
