// Where the voucher server's stand-in takes the vouchers of receivables
// bills from (local/voucheranswer.h): the accounts each bill names, in the
// home currency.
//   应收款单: debit the receivables account, credit the income account.
//   收款单:   debit the bank account (and the discount account), credit the
//             receivables account with what the receipt settles.
//   退款单:   debit the receivables account, credit the bank account.

#include "K8_Util_Receivables_Interface.h"
#include "platform/local/voucheranswer.h"

namespace receivables_client {

using platform::receivables_jobs::rbtGathering;
using platform::receivables_jobs::rbtReceivables;
using platform::receivables_jobs::rbtRefundment;

namespace {

// The home-currency amount of a column pair: the home column when it holds
// a value, else the amount at the bill's rate.
#define RCV_HOME(home, orgn) "(case when coalesce(" home ", 0) <> 0 then " home " else coalesce(" orgn ", 0) * coalesce(nullif(ExchangeRate, 0), 1) end)"

const platform::TStandInVoucherSourceRegistrar kReceivablesVoucher{{
    RcvServiceID, rbtReceivables, "YS_ReceAcco1",
    "select DebitKMID as KMID, coalesce(nullif(Remark, ''), BillCode) as Digest, " RCV_HOME("BWBYSMoney", "YSMoney")
    " as Debit, 0 as Credit, '应收科目' as Field from YS_ReceAcco1 where RwID = :RowID "
    "union all select IncomeKMID, coalesce(nullif(Remark, ''), BillCode), 0, " RCV_HOME("BWBYSMoney", "YSMoney")
    ", '收入科目' from YS_ReceAcco1 where RwID = :RowID"}};

const platform::TStandInVoucherSourceRegistrar kGatheringVoucher{{
    RcvServiceID, rbtGathering, "YS_GatheringBill1",
    "select BankKMID as KMID, coalesce(nullif(Remark, ''), BillCode) as Digest, " RCV_HOME("BWBSKMoney", "SKMoney")
    " as Debit, 0 as Credit, '银行科目' as Field from YS_GatheringBill1 where RwID = :RowID "
    "union all select DisKMID, coalesce(nullif(Remark, ''), BillCode), " RCV_HOME("BWBDisMoney", "DisMoney")
    ", 0, '折扣科目' from YS_GatheringBill1 where RwID = :RowID "
    "union all select CreditKMID, coalesce(nullif(Remark, ''), BillCode), 0, " RCV_HOME("BWBSKMoney", "SKMoney") " + "
    RCV_HOME("BWBDisMoney", "DisMoney") ", '应收科目' from YS_GatheringBill1 where RwID = :RowID"}};

const platform::TStandInVoucherSourceRegistrar kRefundmentVoucher{{
    RcvServiceID, rbtRefundment, "YS_TK1",
    "select DebitKMID as KMID, coalesce(nullif(Remark, ''), BillCode) as Digest, " RCV_HOME("BWBTKMoney", "TKMoney")
    " as Debit, 0 as Credit, '应收科目' as Field from YS_TK1 where RwID = :RowID "
    "union all select BankKMID, coalesce(nullif(Remark, ''), BillCode), 0, " RCV_HOME("BWBTKMoney", "TKMoney")
    ", '银行科目' from YS_TK1 where RwID = :RowID"}};

#undef RCV_HOME

}  // namespace

}  // namespace receivables_client
