/*
 * Spells out, as constant data, when a payables bill may be audited, posted and matched, and which
 * columns each step touches. Conditions are pairs of an expression on the bill's columns and the
 * message for a bill that does not meet it. The posting entries combine money columns, dimensions
 * and the balance table, so those lists are defined above them. Several tables are copies of
 * earlier ones; within a source file such objects are initialised from top to bottom, so a source
 * must stay above its copy.
 */
#include "K8_Util_Payable_BaseData.h"

namespace payables_jobs {

using platform::TBillAuditFieldInformation;
using platform::TBillCAVFieldInformation;
using platform::TBillKeepAccountsFieldInformation;
using platform::TKeepAccountsDimension;
using platform::TProcessConditions;

namespace {
// Indexed by TPybPzCreateMode: pybcmDirectlyFromBill is 0 and picks the first text, so a new mode
// needs its text at the matching position.
constexpr const char* kPzCreateModes[] = {"单据直接生成"};
}  // namespace

const std::span<const char* const> CA_Payable_PCMDescription = kPzCreateModes;

// ---- audit rules

const TBillAuditFieldInformation CR_BAFI_AuditForPayableBill{"IsAudit", "AuditDate", "Auditor"};
const TBillAuditFieldInformation CR_BAFI_AuditForOtherPayableBill{"IsAudit", "AuditDate", "Auditor"};
// Payment bills carry two audits, the accountant's in the Kj columns and the cashier's in the CN
// columns. Separate columns let one be set or undone without touching the other.
const TBillAuditFieldInformation CR_BAFI_AuditForPaymentBillWithKj{"KjIsAudit", "KjAuditDate", "KjAuditor"};
const TBillAuditFieldInformation CR_BAFI_AuditForPaymentBillWithCN{"CNIsAudit", "CNAuditDate", "CNAuditor"};
const TBillAuditFieldInformation CR_BAFI_AuditForPrepPaymentBillWithKJ{"KjIsAudit", "KjAuditDate", "KjAuditor"};
const TBillAuditFieldInformation CR_BAFI_AuditForPrepPaymentBillWithCN{"CNIsAudit", "CNAuditDate", "CNAuditor"};
// The transfer bill has an accountant's rule only, which is why its posting conditions further
// down test KjIsAudit alone.
const TBillAuditFieldInformation CR_BAFI_AuditForPrePayWithPayableBill{"KjIsAudit", "KjAuditDate", "KjAuditor"};

// The expression states what must hold and the message says what is wrong when it does not:
// CreditKmID = 0 fails "CreditKmID>0" and yields the text about the empty payables account.
const TProcessConditions CA_BAPC_AuditForPayableBill{{"CreditKmID>0", "应付科目不能为空"},
                                                     {"CostKMID>0", "中间科目不能为空"}};
// With And binding before Or, a bill with RedBlueBillFlag 1 passes the first two conditions
// whatever its balance or label. With flag 0 the bill must be untouched: for AllYfMoney 1000, a
// VirYfYe of 800 fails the first condition. The voucher and CreateMode conditions apply to both
// flags.
const TProcessConditions CA_BAPC_UnAuditForPayableBill{
    {"(VirYfYe=AllYfMoney) And (RedBlueBillFlag=0) Or (RedBlueBillFlag=1)", "应付款已被引用"},
    {"(CAVLabel=0 And RedBlueBillFlag=0) Or (RedBlueBillFlag=1)", "单据已经核销"},
    {"IsCreatePz=0", "单据已经生成凭证"},
    {"CreateMode=0", "自动生成的单据不能反审核"}};
const TProcessConditions CA_BAPC_AuditForOtherPayableBill{{"CreditKmID>0", "应付科目不能为空"}};
// There is no RedBlueBillFlag alternative here, so the full balance and CAVLabel 0 are required of
// every bill of this kind.
const TProcessConditions CA_BAPC_UnAuditForOtherPayableBill{{"(VirYfYe=AllYfMoney)", "应付款已被引用"},
                                                            {"(CAVLabel=0)", "单据已经核销"},
                                                            {"IsCreatePz=0", "单据已经生成凭证"},
                                                            {"CreateMode=0", "自动生成的单据不能反审核"}};
const TProcessConditions CA_BAPC_AuditForPaymentBillWithKj{{"FKKmID>0", "付款科目不能为空"},
                                                           {"DebitKmID>0", "应付科目不能为空"}};
// CAVLabel blocks the undo only for a bill with IsHasBody 0 and RedBlueBillFlag other than 1; a
// bill with a body passes this condition even when it is matched.
const TProcessConditions CA_BAPC_UnAuditForPaymentBillWithKj{
    {"(CAVLabel=0 and IsHasBody=0) or (IsHasBody=1) or (RedBlueBillFlag=1)", "单据已经核销"},
    {"IsCreatePz=0", "单据已经生成凭证"},
    {"CreateMode=0", "自动生成的单据不能反审核"}};
// The cashier's audit takes the accountant's conditions as they stand, so an edit to the Kj lists
// changes both audits.
const TProcessConditions CA_BAPC_AuditForPaymentBillWithCN = CA_BAPC_AuditForPaymentBillWithKj;
const TProcessConditions CA_BAPC_UnAuditForPaymentBillWithCN = CA_BAPC_UnAuditForPaymentBillWithKj;
const TProcessConditions CA_BAPC_AuditForPrepPaymentBillWithKj{{"FKKmID>0", "结算科目不能为空"},
                                                               {"DebitKmID>0", "应付科目不能为空"}};
const TProcessConditions CA_BAPC_UnAuditForPrepPaymentBillWithKj{
    {"(CAVLabel=0 and IsHasBody=0) or (IsHasBody=1) Or (RedBlueBillFlag=1)", "单据已经核销"},
    {"IsCreatePz=0", "单据已经生成凭证"}};
// The condition holds for every bill, so the cashier's audit of a prepayment asks for nothing and
// its message stays empty.
const TProcessConditions CA_BAPC_AuditForPrepPaymentBillWithCN{{"1=1", ""}};
const TProcessConditions CA_BAPC_UnAuditForPrepPaymentBillWithCN{
    {"(CAVLabel=0 and IsHasBody=0) or (IsHasBody=1) or (RedBlueBillFlag=1)", "单据已经核销"},
    {"IsCreatePz=0", "单据已经生成凭证"}};
const TProcessConditions CA_BAPC_AuditForPrePayWithPayableBill{{"FKKmID>0", "预付科目不能为空"},
                                                               {"DebitKmID>0", "应付科目不能为空"}};
const TProcessConditions CA_BAPC_UnAuditForPrePayWithPayableBill{{"IsCreatePz=0", "单据已经生成凭证"}};

// ---- balances and posting

const platform::TBalanceTableFieldInformation CR_BalanceTable_Payable{
    "DataType", "AccYear", "Period", "CurrencyID", {},
    {"NtrlNcBalance", "NtrlQcBalance", "NtrlBqDebit", "NtrlBqCredit", "NtrlBqBalance", "NtrlLjDebit", "NtrlLjCredit"},
    {"OrgnNcBalance", "OrgnQcBalance", "OrgnBqDebit", "OrgnBqCredit", "OrgnBqBalance", "OrgnLjDebit", "OrgnLjCredit"}};
// The same four balance columns, in the same order, are the left-hand sides in DimensionsOn;
// change the two together.
const std::vector<std::string> CA_BTI_Payable{"KMID", "UnitID", "DeptID", "PersonID"};

namespace {
constexpr const char* kBalanceTable = "YF_PayableBalance";

// Only the account column differs between bill kinds. DimensionsOn("CreditKmID") fills KMID from
// CreditKmID, UnitID from GysID, DeptID from DeptID and PersonID from ManID.
std::vector<TKeepAccountsDimension> DimensionsOn(const char* account) {
    return {{"KMID", account}, {"UnitID", "GysID"}, {"DeptID", "DeptID"}, {"PersonID", "ManID"}};
}
}  // namespace

// The empty entries hold their places, which keeps the two amounts at indexes 3 and 4.
const std::vector<std::string> CR_KAM_PayableBill{"", "", "", "AllYfMoney", "BwbAllYfMoney"};
const std::vector<std::string> CR_KAM_PaymentBill{"", "", "", "AllFKMoney", "BwbAllFkMoney"};
const std::vector<std::string> CR_KAM_PrepPaymentBill = CR_KAM_PaymentBill;
const std::vector<std::string> CR_KAM_PrepPayWithPayableBill_YF = CR_KAM_PaymentBill;
const std::vector<std::string> CR_KAM_PrepPayWithPayableBill_Yuf = CR_KAM_PaymentBill;

const std::vector<TKeepAccountsDimension> CA_KAF_PayableBill = DimensionsOn("CreditKmID");
const std::vector<TKeepAccountsDimension> CA_KAF_PaymentBill = DimensionsOn("DebitKmID");
const std::vector<TKeepAccountsDimension> CA_KAF_PrepPaymentBill = CA_KAF_PaymentBill;
const std::vector<TKeepAccountsDimension> CA_KAF_PrepPayWithPayableBill_YF = DimensionsOn("DebitKmID");
// The transfer bill is described twice with the same money columns: the _YF dimensions take the
// account from DebitKmID, these take it from FkKmID. One bill can thus be posted on two accounts.
const std::vector<TKeepAccountsDimension> CA_KAF_PrepPayWithPayableBill_Yuf = DimensionsOn("FkKmID");

const TProcessConditions CA_KAC_PayableBill{{"IsAudit=1", "单据没有审核"}};
// Requires the audit flag to be off, so unposting is refused while the bill still counts as
// audited.
const TProcessConditions CA_UnKAC_PayableBill{{"IsAudit=0", "单据已审核"}};
const TProcessConditions CA_KAC_PaymentBill{{"KjIsAudit=1", "会计必须审核"}, {"CNIsAudit=1", "出纳必须审核"}};
// True when exactly one of the two audits is set. Flags 1 and 1 fail because the bill is still
// fully audited; 0 and 0 fail as well, so of the two undo steps only the state after the first one
// qualifies.
const TProcessConditions CA_UnKAC_PaymentBill{
    {"(KjIsAudit=1 And CnIsAudit=0) or (KjIsAudit=0 And CnIsAudit=1)", ""}};
const TProcessConditions CA_KAC_PrepPaymentBill = CA_KAC_PaymentBill;
const TProcessConditions CA_UnKAC_PrepPaymentBill = CA_UnKAC_PaymentBill;
const TProcessConditions CA_KAC_PrepPayWithPayableBill_YF{{"KjIsAudit=1", "单据必须审核!"}};
const TProcessConditions CA_UnKAC_PrepPayWithPayableBill_YF{{"(KjIsAudit=0)", ""}};
const TProcessConditions CA_KAC_PrepPayWithPayableBill_Yuf = CA_KAC_PrepPayWithPayableBill_YF;
const TProcessConditions CA_UnKAC_PrepPayWithPayableBill_Yuf = CA_UnKAC_PrepPayWithPayableBill_YF;

const TBillKeepAccountsFieldInformation CR_KA_PayableBill{CR_KAM_PayableBill, CA_KAF_PayableBill, kBalanceTable, 0, 1, 0, 0};
const TBillKeepAccountsFieldInformation CR_KA_PaymentBill{CR_KAM_PaymentBill, CA_KAF_PaymentBill, kBalanceTable, 0, 0, 0, 1};
const TBillKeepAccountsFieldInformation CR_KA_PrepPaymentBill{CR_KAM_PrepPaymentBill, CA_KAF_PrepPaymentBill,
                                                              kBalanceTable, 1, 0, 0, 1};
const TBillKeepAccountsFieldInformation CR_KA_PrepPayWithPayableBill_YF{
    CR_KAM_PrepPayWithPayableBill_YF, CA_KAF_PrepPayWithPayableBill_YF, kBalanceTable, 1, 0, 0, 1};
// Compared with the _YF entry, the account column differs and the last two switches are exchanged:
// 0, 1 there and 1, 0 here.
const TBillKeepAccountsFieldInformation CR_KA_PrepPayWithPayableBill_Yuf{
    CR_KAM_PrepPayWithPayableBill_Yuf, CA_KAF_PrepPayWithPayableBill_Yuf, kBalanceTable, 1, 0, 1, 0};

// ---- matching

const TBillCAVFieldInformation CR_BCFI_PayableBill{"AllYfMoney", "BwbAllYfMoney", "ExchangeRate", "YfYe",
                                                   "YfYe",       "VirYfYe",       "VirYfYe",      "CAVLabel"};
const TBillCAVFieldInformation CR_BCFI_PaymentBill{"AllFkMoney", "BwbAllFkMoney", "ExchangeRate", "FkYe",
                                                   "FkYe",       "VirFkYe",       "VirFkYe",      "CAVLabel"};
// Detail rows supply just the matched amount, the column AddDetailRow fills for the transfer bill;
// the other seven places stay empty.
const TBillCAVFieldInformation CR_BCFI_PaymentBillSlaveTable{"ZFKMoney", "", "", "", "", "", "", ""};

const TProcessConditions CA_BCPC_CAVForPayableBill{{"IsAudit=1", "单据没有审核"}};
const TProcessConditions CA_BCPC_UnCAVForPayableBill{{"IsAudit=1", "单据没有审核"}};
const TProcessConditions CA_BCPC_CAVForPaymentBill{{"KjIsAudit=1", "会计必须审核"}, {"CNIsAudit=1", "出纳必须审核"}};
const TProcessConditions CA_BCPC_UnCAVForPaymentBill{
    {"(KjIsAudit=1 And CnIsAudit=0) or (KjIsAudit=0 And CnIsAudit=1)", ""}};

namespace {
// The numbers are column positions in two different tables, so a pair cannot be reversed. The
// account pair {55, 35} is what keeps automatic runs to bills on the same account; the list for
// matching by hand lacks it, so accounts may differ there.
constexpr TPybCAVColumnPair kAutoCAV[] = {{32, 32}, {41, 45}, {55, 35}};  // supplier, currency, account
constexpr TPybCAVColumnPair kHandCAV[] = {{32, 32}, {41, 45}};            // supplier, currency
// The default views number YwDate the same way: 80 for payables bills and 79 for payments.
constexpr TPybCAVColumnPair kSort[] = {{80, 79}};                         // business dates
constexpr TPybCAVColumnPair kMoney[] = {{52, 61}, {50, 62}, {44, 48}};    // balances, amounts, exchange rates
}  // namespace

// These spans only point at the arrays above, which live as long as the program, so handing them
// out is cheap and needs no ownership.
const std::span<const TPybCAVColumnPair> CR_AutoCAV_Payable = kAutoCAV;
const std::span<const TPybCAVColumnPair> CR_HandCAV_Payable = kHandCAV;
const std::span<const TPybCAVColumnPair> CR_Sort_Payable = kSort;
const std::span<const TPybCAVColumnPair> CR_Money_Payable = kMoney;

}  // namespace payables_jobs
