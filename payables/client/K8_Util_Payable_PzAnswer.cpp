// Where the voucher server's stand-in takes the vouchers of payables bills
// from (local/voucheranswer.h): the accounts each bill names, in the home
// currency.
//   应付款单、其他应付款单: debit the middle (cost) account, credit the
//                           payables account.
//   付款单、预付款单:       debit the payables (prepayment) account, credit
//                           the payment account.

#include "K8_Util_Payable_Interface.h"
#include "platform/local/voucheranswer.h"

namespace payables_client {

namespace {

// The home-currency amount of a column pair: the home column when it holds
// a value, else the amount at the bill's rate.
#define PYB_HOME(home, orgn) \
    "(case when coalesce(" home ", 0) <> 0 then " home " else coalesce(" orgn ", 0) * coalesce(nullif(ExchangeRate, 0), 1) end)"

#define PYB_PAYABLE_LINES                                                                                          \
    "select CostKMID as KMID, coalesce(nullif(Remark, ''), BillCode) as Digest, " PYB_HOME("BwbAllYfMoney",      \
                                                                                           "AllYfMoney")         \
    " as Debit, 0 as Credit, '中间科目' as Field from YF_Yfk1 where RwID = :RowID "                               \
    "union all select CreditKmID, coalesce(nullif(Remark, ''), BillCode), 0, " PYB_HOME("BwbAllYfMoney",          \
                                                                                        "AllYfMoney")            \
    ", '应付科目' from YF_Yfk1 where RwID = :RowID"

#define PYB_PAYMENT_LINES                                                                                          \
    "select DebitKmID as KMID, coalesce(nullif(Remark, ''), BillCode) as Digest, " PYB_HOME("BWBAllFkMoney",     \
                                                                                           "AllFkMoney")         \
    " as Debit, 0 as Credit, '应付科目' as Field from YF_Fk1 where RwID = :RowID "                                 \
    "union all select FkKmID, coalesce(nullif(Remark, ''), BillCode), 0, " PYB_HOME("BWBAllFkMoney", "AllFkMoney") \
    ", '付款科目' from YF_Fk1 where RwID = :RowID"

const platform::TStandInVoucherSourceRegistrar kPayableVoucher{{PayablesServiceID, 56, "YF_Yfk1", PYB_PAYABLE_LINES}};
const platform::TStandInVoucherSourceRegistrar kOtherPayableVoucher{
    {PayablesServiceID, 503, "YF_Yfk1", PYB_PAYABLE_LINES}};
const platform::TStandInVoucherSourceRegistrar kPaymentVoucher{{PayablesServiceID, 57, "YF_Fk1", PYB_PAYMENT_LINES}};
const platform::TStandInVoucherSourceRegistrar kPrepaymentVoucher{
    {PayablesServiceID, 58, "YF_Fk1", PYB_PAYMENT_LINES}};

#undef PYB_PAYMENT_LINES
#undef PYB_PAYABLE_LINES
#undef PYB_HOME

}  // namespace

}  // namespace payables_client
