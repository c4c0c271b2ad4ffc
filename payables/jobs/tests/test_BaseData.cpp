// The payables module's constant knowledge: the options' two bytes, the
// default and matching views per bill type, the UI fields and their
// case-sensitive creator, the rule tables and the messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Util_Payable_BaseData.h"
#include "K8_Util_Payable_DefaultView.h"
#include "K8_Util_Payable_Message.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/payables_tables.h"
#include "platform/testing/jobwire.h"

namespace test_BaseData {

using namespace payables_jobs;

// Gives the fields of one role as "column ID, blank, name", such as "6 BillCode", in the view's
// order, so a test compares IDs, names and order in one step.
std::vector<std::string> Names(const platform::TBillViewData& view, uint8_t role) {
    std::vector<std::string> out;
    for (const auto& f : view.Fields)
        if (f.Role == role) out.push_back(std::to_string(f.ColumnID) + " " + f.FieldName);
    return out;
}

TEST(PayablesBaseData, TheAuditTypeCarriesTheBillTypeInItsHighHalf) {
    // The type is the value shifted right by 16 bits: 0x39 is 57 whatever the low half holds, even
    // 0xffff, and 0x1f8 is 504.
    EXPECT_EQ(GetBillTypeOfAuditType(0x390000), 57);
    EXPECT_EQ(GetBillTypeOfAuditType(0x39ffff), 57);
    EXPECT_EQ(GetBillTypeOfAuditType(0x1f80002), 504);
}

TEST(PayablesBaseData, TheOptionsAreTwoBytesInOneBlock) {
    TPayableSystemInfo info;
    EXPECT_TRUE(info.MonthEndCheckPz());
    EXPECT_EQ(info.ApportionRule(), pparFIFO);
    // The first byte is the month-end check and the second the apportion rule. The defaults, true
    // and FIFO, stream as 01 00; the opposite choices below give 00 01, so swapped bytes would
    // show.
    EXPECT_EQ(platform::testing::Hex(platform::testing::OwnStream(info)), "0100");
    info.SetMonthEndCheckPz(false);
    info.SetApportionRule(pparLIFO);
    EXPECT_EQ(platform::testing::Hex(platform::testing::OwnStream(info)), "0001");
    TPayableSystemInfo copy;
    // The copy starts with the defaults, so both values below can only have come through Assign.
    copy.Assign(info);
    EXPECT_FALSE(copy.MonthEndCheckPz());
    EXPECT_EQ(copy.ApportionRule(), pparLIFO);
    EXPECT_FALSE(platform::BaseRegistry().Contains(TPayableSystemInfo::K8ClassID));
    // An assertion and not an expectation, because the next line indexes the list.
    ASSERT_EQ(CA_Payable_PCMDescription.size(), 1u);
    EXPECT_STREQ(CA_Payable_PCMDescription[pybcmDirectlyFromBill], "单据直接生成");
}

TEST(PayablesBaseData, DefaultViewsPerBillType) {
    struct Case {
        int32_t BillType;
        std::string FirstSystem, LastCommon;
        size_t Common;
    };
    // The last common field and the count tell the lists apart: 57 and 504 both end in Remark but
    // have 19 and 15 common fields.
    const Case cases[] = {
        {56, "1 RwID", "94 HangAccountStatus", 18},
        {503, "1 RwID", "94 HangAccountStatus", 18},   // the payables bill's lists, not the other payables'
        {57, "1 RwID", "51 Remark", 19},
        {58, "1 RwID", "51 Remark", 19},
        {504, "1 RwID", "51 Remark", 15},
    };
    // Each case gets a fresh view, because CreateDefaultView adds to the fields already there and
    // the counts would grow from case to case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.BillType);
        TPybViewData view;
        CreateDefaultView(c.BillType, view);
        EXPECT_EQ(Names(view, platform::vfSystem).front(), c.FirstSystem);
        EXPECT_EQ(Names(view, platform::vfNecessary), (std::vector<std::string>{"6 BillCode", "14 BillType"}));
        EXPECT_EQ(Names(view, platform::vfCommon).size(), c.Common);
        EXPECT_EQ(Names(view, platform::vfCommon).back(), c.LastCommon);
    }
    TPybViewData view;
    CreateDefaultView(56, view);
    EXPECT_EQ(Names(view, platform::vfSystem),
              (std::vector<std::string>{"1 RwID", "53 RedBlueBillFlag", "54 BlueBillRwID", "3 RwVrsn"}));
    CreateDefaultView(504, view);  // appends: the caller clears
    TPybViewData transfer;
    CreateDefaultView(504, transfer);
    EXPECT_EQ(Names(transfer, platform::vfSystem), (std::vector<std::string>{"1 RwID", "74 BlueBillRwID", "3 RwVrsn"}));
    // Any other type leaves the view untouched.
    const size_t before = transfer.Fields.size();
    // 37 has no default view. 504 has one, but no matching view, so the second call must add
    // nothing either.
    CreateDefaultView(37, transfer);
    CreateCAVDefaultView(504, transfer);
    EXPECT_EQ(transfer.Fields.size(), before);

    TPybViewData cav;
    // 58 stands for the payment's matching view, which 57 shares.
    CreateCAVDefaultView(58, cav);
    EXPECT_EQ(Names(cav, platform::vfCommon),
              (std::vector<std::string>{"15 BillDate", "34 GysName", "37 DebitKmName", "80 CAVLabel", "47 CurrencyName",
                                        "59 AllFkMoney", "61 FkYe", "79 YwDate", "51 Remark"}));
    TPybViewData cav503;
    CreateCAVDefaultView(503, cav503);
    // The third common column is the account: the payables bill shows the credit account where the
    // payment above shows the debit account.
    EXPECT_EQ(Names(cav503, platform::vfCommon)[2], "57 CreditKMName");
    // The other payables lists are kept for the providers.
    EXPECT_EQ(BPV_SF_OtherPayableBill.size(), 2u);
    EXPECT_EQ(BPV_CF_OtherPayableBill.size(), 16u);
}

TEST(PayablesBaseData, TheViewShowsBillTypesAndVerifyLabelsAsWordsByExactName) {
    TPybViewData view;
    auto creator = view.GetFieldCreator();
    EXPECT_EQ(creator->ReturnUIFieldClass("BillType"), TPybBillTypeUIField::K8ClassID);
    EXPECT_EQ(creator->ReturnUIFieldClass("CAVLabel"), TPybCAVLabelUIField::K8ClassID);
    // The class ID 0 means that no special field is registered for the name. A caller still gets a
    // field, as the last check shows: the plain one prints 56 as it is.
    EXPECT_EQ(creator->ReturnUIFieldClass("billtype"), 0u);
    EXPECT_EQ(creator->ReturnUIFieldClass("CavLabel"), 0u);
    EXPECT_EQ(creator->CreateUIField("BillType")->DisplayText(platform::Variant(int32_t(504))), "预付冲应付款单");
    EXPECT_EQ(creator->CreateUIField("BillType")->DisplayText(platform::Variant(int32_t(56))), "应付款单");
    // A type without a name falls back to its number, so an unexpected bill still shows something
    // readable.
    EXPECT_EQ(creator->CreateUIField("BillType")->DisplayText(platform::Variant(int32_t(7))), "7");
    EXPECT_EQ(creator->CreateUIField("CAVLabel")->DisplayText(platform::Variant(int32_t(2))), "已核销");
    // An empty value shows as nothing and is not taken for label 0, which would read 未核销.
    EXPECT_EQ(creator->CreateUIField("CAVLabel")->DisplayText(platform::Variant()), "");
    EXPECT_EQ(creator->CreateUIField("billtype")->DisplayText(platform::Variant(int32_t(56))), "56");
}

TEST(PayablesBaseData, RuleTablesAsGiven) {
    EXPECT_EQ(CR_BAFI_AuditForPaymentBillWithCN.AuditFlag, "CNIsAudit");
    EXPECT_EQ(CR_BAFI_AuditForPrePayWithPayableBill.Auditor, "KjAuditor");
    // The checks below index up to 3, so a shorter list must stop the test here.
    ASSERT_EQ(CA_BAPC_UnAuditForPayableBill.size(), 4u);
    // And binds tighter than Or, so the balance test applies only to bills with flag 0. With
    // VirYfYe 60 and AllYfMoney 100, a bill with flag 0 fails and one with flag 1 passes.
    EXPECT_EQ(CA_BAPC_UnAuditForPayableBill[0].Condition,
              "(VirYfYe=AllYfMoney) And (RedBlueBillFlag=0) Or (RedBlueBillFlag=1)");
    EXPECT_EQ(CA_BAPC_UnAuditForPayableBill[3].Message, "自动生成的单据不能反审核");
    EXPECT_EQ(CA_BAPC_AuditForPaymentBillWithCN[0].Message, "付款科目不能为空");
    EXPECT_EQ(CA_BAPC_AuditForPrepPaymentBillWithKj[0].Message, "结算科目不能为空");
    EXPECT_EQ(CA_BAPC_UnAuditForPrepPaymentBillWithKj[0].Condition,
              "(CAVLabel=0 and IsHasBody=0) or (IsHasBody=1) Or (RedBlueBillFlag=1)");
    ASSERT_EQ(CA_BAPC_AuditForPrepPaymentBillWithCN.size(), 1u);
    // This condition holds for every bill, so its message can stay empty.
    EXPECT_EQ(CA_BAPC_AuditForPrepPaymentBillWithCN[0].Condition, "1=1");
    EXPECT_EQ(CA_BAPC_AuditForPrepPaymentBillWithCN[0].Message, "");

    EXPECT_EQ(CR_BalanceTable_Payable.NtrlColumns.size(), 7u);
    EXPECT_EQ(CR_BalanceTable_Payable.OrgnColumns.back(), "OrgnLjCredit");
    EXPECT_TRUE(CR_BalanceTable_Payable.Dimensions.empty());
    EXPECT_EQ(CA_BTI_Payable, (std::vector<std::string>{"KMID", "UnitID", "DeptID", "PersonID"}));

    struct Posting {
        const platform::TBillKeepAccountsFieldInformation* Entry;
        std::string Account;
        int32_t First;
        uint8_t S1, S2, S3;
    };
    // The first value separates entries that share an account column: payments and prepayments
    // both post to DebitKmID, with 0 and 1. The transfer bill has two entries, one on DebitKmID
    // and one on FkKmID, which also differ in their switches.
    const Posting postings[] = {
        {&CR_KA_PayableBill, "CreditKmID", 0, 1, 0, 0},     {&CR_KA_PaymentBill, "DebitKmID", 0, 0, 0, 1},
        {&CR_KA_PrepPaymentBill, "DebitKmID", 1, 0, 0, 1},  {&CR_KA_PrepPayWithPayableBill_YF, "DebitKmID", 1, 0, 0, 1},
        {&CR_KA_PrepPayWithPayableBill_Yuf, "FkKmID", 1, 0, 1, 0},
    };
    for (const Posting& p : postings) {
        SCOPED_TRACE(p.Account + std::to_string(p.First));
        EXPECT_EQ(p.Entry->BalanceTable, "YF_PayableBalance");
        EXPECT_EQ(p.Entry->FirstValue, p.First);
        EXPECT_EQ(p.Entry->Switch1, p.S1);
        EXPECT_EQ(p.Entry->Switch2, p.S2);
        EXPECT_EQ(p.Entry->Switch3, p.S3);
        ASSERT_EQ(p.Entry->MoneyColumns.size(), 5u);
        // Slot 0 is left blank, so the named money columns start at index 1. The later column
        // check skips blank names for this reason.
        EXPECT_EQ(p.Entry->MoneyColumns[0], "");
        ASSERT_EQ(p.Entry->Dimensions.size(), 4u);
        EXPECT_EQ(p.Entry->Dimensions[0].BalanceColumn, "KMID");
        EXPECT_EQ(p.Entry->Dimensions[0].BillColumn, p.Account);
        EXPECT_EQ(p.Entry->Dimensions[1].BillColumn, "GysID");
    }
    EXPECT_EQ(CR_KAM_PayableBill[3], "AllYfMoney");
    EXPECT_EQ(CR_KAM_PaymentBill[4], "BwbAllFkMoney");
    EXPECT_EQ(CA_KAC_PaymentBill[1].Message, "出纳必须审核");
    EXPECT_EQ(CA_UnKAC_PrepPayWithPayableBill_Yuf[0].Condition, "(KjIsAudit=0)");

    EXPECT_EQ(CR_BCFI_PayableBill.VirBalance2, "VirYfYe");
    EXPECT_EQ(CR_BCFI_PaymentBill.Balance, "FkYe");
    EXPECT_EQ(CR_BCFI_PaymentBillSlaveTable.Amount, "ZFKMoney");
    // The detail table's entry names no verify label, so this blank is intended and not a
    // forgotten column.
    EXPECT_EQ(CR_BCFI_PaymentBillSlaveTable.CAVLabel, "");
    EXPECT_EQ(CA_BCPC_UnCAVForPaymentBill[0].Message, "");

    // Copies the entries into standard pairs, so that a whole list, order included, is compared in
    // one expectation.
    auto pairs = [](std::span<const TPybCAVColumnPair> list) {
        std::vector<std::pair<int, int>> out;
        for (const auto& p : list) out.emplace_back(p.First, p.Second);
        return out;
    };
    using P = std::vector<std::pair<int, int>>;
    // Automatic matching pairs one column more than matching by hand: 55 with 35. The first two
    // pairs must stay the same in both lists.
    EXPECT_EQ(pairs(CR_AutoCAV_Payable), (P{{32, 32}, {41, 45}, {55, 35}}));
    EXPECT_EQ(pairs(CR_HandCAV_Payable), (P{{32, 32}, {41, 45}}));
    EXPECT_EQ(pairs(CR_Sort_Payable), (P{{80, 79}}));
    EXPECT_EQ(pairs(CR_Money_Payable), (P{{52, 61}, {50, 62}, {44, 48}}));
}

TEST(PayablesBaseData, MessagesJoinTheirLinesByCrLf) {
    EXPECT_EQ(CR_Err_Payable_CAV_Negative.Number, 6);
    EXPECT_EQ(CR_Err_Payable_CAV_Negative.Lines.size(), 5u);
    // The record's fifth line is empty. CR LF stands between lines and not after each, so it is
    // this empty line that puts one at the end.
    EXPECT_EQ(CR_Err_Payable_CAV_Negative.Text().substr(CR_Err_Payable_CAV_Negative.Text().size() - 2), "\r\n");
    EXPECT_EQ(CR_Err_Payable_CAV_KmNoSame.Number, 7);
    // Three lines give two separators, the second of them before the empty last line.
    EXPECT_EQ(CR_Err_Payable_UnCAV_HaveCreatePz.Text(),
              "    你选择的单据在核销时自动生成了其它单据,\r\n这些自动生成的单据已经生成了凭证,所以不能反核销。\r\n");
    EXPECT_EQ(CR_Ask_Payable_CAV_KmNoSame.Number, 1);
    EXPECT_EQ(CR_Ask_Payable_CAV_KmNoSame.Lines.back(), "是否继续?");
}

// Every column the balance, posting and matching entries name is a column
// of the table the finance engine reads it from, so no posting or match
// breaks on a missing column.
TEST(PayablesRuleTables, NameOnlyColumnsOfTheirTables) {
    using namespace platform::payables_tables;
    const platform::TQELDBTableLabel* balance = platform::TableLabelOfName(CR_KA_PayableBill.BalanceTable);
    // The label is dereferenced from here on, so a table name that is not found must end the test.
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->TableID(), tbl_YF_PayableBalance);
    const platform::TQELDBTableLabel& payables = *platform::TableLabelOfID(tbl_YF_Yfk1);
    const platform::TQELDBTableLabel& payments = *platform::TableLabelOfID(tbl_YF_Fk1);
    const platform::TQELDBTableLabel& paymentDetail = *platform::TableLabelOfID(tbl_YF_Fk2);
    // Looks up each name in the table and passes over blanks, which entries use for columns they
    // do not have. The message gives table and column, so one run lists each missing column.
    auto expectColumns = [](const platform::TQELDBTableLabel& table, const std::vector<std::string>& names) {
        for (const std::string& name : names)
            if (!name.empty()) {
                EXPECT_NE(table.FindColumnLabelByName(name), nullptr) << table.TableName() << "." << name;
            }
    };
    // These members hold column names and not values, so a renamed balance column shows up here.
    const auto& b = CR_BalanceTable_Payable;
    expectColumns(*balance, {b.DataType, b.AccYear, b.Period, b.CurrencyID});
    expectColumns(*balance, b.NtrlColumns);
    expectColumns(*balance, b.OrgnColumns);
    expectColumns(*balance, CA_BTI_Payable);
    // Pairs each posting with the table its bill columns are looked up in. Both transfer entries
    // belong to the payments table, although one of them concerns payables.
    const std::pair<const platform::TBillKeepAccountsFieldInformation*, const platform::TQELDBTableLabel*> postings[] = {
        {&CR_KA_PayableBill, &payables},
        {&CR_KA_PaymentBill, &payments},
        {&CR_KA_PrepPaymentBill, &payments},
        {&CR_KA_PrepPayWithPayableBill_YF, &payments},
        {&CR_KA_PrepPayWithPayableBill_Yuf, &payments},
    };
    for (const auto& [entry, bills] : postings) {
        // Compares addresses: each posting must lead to the very label object found above, not
        // just to a table with like columns.
        EXPECT_EQ(platform::TableLabelOfName(entry->BalanceTable), balance);
        expectColumns(*bills, entry->MoneyColumns);
        // A dimension links two tables, so each side is looked up in its own: KMID in the balance
        // table, for example, and CreditKmID in the payables table.
        for (const auto& d : entry->Dimensions) {
            expectColumns(*balance, {d.BalanceColumn});
            expectColumns(*bills, {d.BillColumn});
        }
    }
    // The names are listed by hand, so a column name added to the matching entry is checked only
    // once it is added here too.
    auto cavColumns = [](const platform::TBillCAVFieldInformation& f) {
        return std::vector<std::string>{f.Amount,   f.BaseAmount, f.ExchangeRate, f.Balance,
                                        f.Balance2, f.VirBalance, f.VirBalance2,  f.CAVLabel};
    };
    expectColumns(payables, cavColumns(CR_BCFI_PayableBill));
    expectColumns(payments, cavColumns(CR_BCFI_PaymentBill));
    // The detail rows are checked against their own table, since their amount column, ZFKMoney, is
    // named for the detail and not for the bill head.
    expectColumns(paymentDetail, cavColumns(CR_BCFI_PaymentBillSlaveTable));
}

}  // namespace test_BaseData
