// The contract and payment-approval query builders: conditions as text and
// each text run on the embedded database (due terms, main and
// supplementary contracts, the analysis table's clause columns and rows,
// base contracts by date or master contract, the 80 % payable limit).

#include <gtest/gtest.h>

#include <functional>

#include "K8_Util_QalysFilter_XMZJ_Pact.h"
#include "XMZJFixture.h"
#include "XMZJQueryTables.h"

namespace test_QalysPact {

using namespace projfund_client;
using projfund_jobs::testkit::TXMZJFixture;

using QalysPactTest = xmzjquerytest::TQueryTest;

// Checks the due-term query first as text and then by its rows. EndsWith compares the tail
// exactly, so the order and spacing of the conditions are part of what is fixed here.
TEST_F(QalysPactTest, ContractsByPaymentTypeAndDueTerms) {
    auto b = Builder<TQalysDQHT>();
    EXPECT_EQ(b->Caption(), " 合同查询（按付款类型） ");
    // With nothing set, the money, contract, type and unit conditions are left out, while the
    // project condition stays as a bare '%'.
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "where R.Money<>R.OffsetMoney  And PJ.StdCode Like '%' "));
    b->Data.MoneyFrom = 1234.5;
    b->Data.MoneyTo = 100;
    b->Data.PactMark = "P";
    b->Data.PayTypeCode = "C1";
    b->Data.UnitCode = "W1";
    b->SetOrgID(1);
    b->Data.DueOnly = true;
    // DueOnly adds two things: the unpaid amount must not be zero, and the pay date must lie
    // within DueDays of today. DueDays was not set, so the 30 is its default. This text is only
    // compared, as no amount can be both >=1234.5 and <=100.
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "where R.Money<>R.OffsetMoney  and I.Money>=1234.5 and I.Money<=100 and "
                                        "H.PactMark like 'P%' and PT.StdCode Like 'C1%' and GYS.StdCode Like 'W1%' and "
                                        "R.OrgID = 1 And I.UnPayMoney <> 0  And PJ.StdCode Like '%'  And "
                                        "DateDiff([day],GetDate(),I.PayDate)<=30 "));
    // A fresh builder is used for the rows because b now holds money bounds that exclude each
    // other.
    auto due = Builder<TQalysDQHT>();
    const std::vector<const char*> cols{"HTBH", "FKLXID", "DQTS", "Ratio"};
    EXPECT_EQ(Run(*due, cols, "HTBH"), std::vector<std::string>{"P-1 C1 10 10"});
    due->Data.DueOnly = true;
    EXPECT_EQ(Run(*due, cols, "HTBH").size(), 1u);
    // The one term has DQTS 10. It passes the default limit, 10 <= 30, and drops out once the
    // limit is 5.
    due->Data.DueDays = 5;
    EXPECT_TRUE(Run(*due, cols, "HTBH").empty());
    TQalysDQHT copy;
    // Assign has to carry DueDays along, or a copied filter would fall back to its default limit.
    copy.Assign(*due);
    EXPECT_EQ(copy.Data.DueDays, 5);
}

TEST_F(QalysPactTest, ContractDetails) {
    auto b = Builder<TQalysHTMX>();
    // An empty code turns the first half of each pair into ''='', which is true, so a row passes
    // even where the joined code is null.
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "where  (''='' or PJ.StdCode like '%') And (''='' or GYS.StdCode like '%')"));
    const std::vector<const char*> cols{"DJBH", "PactType", "HTBH"};
    EXPECT_EQ(Run(*b, cols, "DJBH"), (std::vector<std::string>{"CG1 主合同 P-1", "CG2 补充合同 P-1"}));
    // The amount and audit conditions appear only once set, with the audit flag last. Together
    // with project 01 they leave the main contract CG1 and drop the supplementary CG2.
    b->Data.AuditState = 1;
    b->Data.ProjCode = "01";
    b->Data.MoneyFrom = 500;
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "('01'='' or PJ.StdCode like '01%') And (''='' or GYS.StdCode like '%') and "
                                        "H.TotalMoney>=500 And H.AuditFlag = 1 "));
    EXPECT_EQ(Run(*b, cols, "DJBH"), std::vector<std::string>{"CG1 主合同 P-1"});
}

// Project, unit, type and contract number are all matched as prefixes. The rows are read through a
// second builder without conditions, so both contracts show.
TEST_F(QalysPactTest, Contracts) {
    auto b = Builder<TQalysPact>();
    b->Data.ProjCodes = "01";
    b->Data.WLDWCode = "W1";
    b->Data.HTLXCode = "L1";
    b->Data.PactMark = "HT";
    b->SetOrgID(1);
    EXPECT_TRUE(EndsWith(b->BuildSQL(), "where 1=1 And PJ.StdCode Like '01%' And GYS.StdCode Like 'W1%' And "
                                        "PTT.StdCode Like 'L1%'  and H.StdCode like 'HT%' and R.OrgID = 1"));
    auto all = Builder<TQalysPact>();
    EXPECT_EQ(Run(*all, {"HTBH", "HTLXMC", "ActPayMoney"}, "HTBH"),
              (std::vector<std::string>{"HT-01 施工 60", "HT-02 施工 300"}));
}

// Clause columns per leaf clause, or clause rows under each contract; paid-off
// contracts only when asked for.
TEST_F(QalysPactTest, ContractAnalysisTable) {
    auto b = Builder<TQalysPactPreView>();
    // This is an ASSERT because the next line reads the item at index 1.
    ASSERT_EQ(b->PTItemCount(), 2);
    EXPECT_EQ(b->GetPTItems(1).Data.StdName, "质保金");
    // The number in a clause column's name is the clause's ItemID, not its position:
    // FKLX2UnPayMoney sums the rows with ItemID=2.
    EXPECT_NE(b->BuildSQL().find(" ,sum(case when RI.ItemID=2 then RI.UnPayMoney else 0 end) as FKLX2UnPayMoney\r\n"),
              std::string::npos);
    EXPECT_NE(b->BuildSQL().find("S.TableID=70452 and S.TableRwID=H.RwID"), std::string::npos);
    EXPECT_EQ(Run(*b, {"PactMark", "FKLX1Money", "FKLX2Money", "FKLX1PayMoney", "Acsris"}, "RwID"),
              std::vector<std::string>{"HT-01 300 200 50 无"});
    // HT-02 is paid off, so the count rises from one contract to two only while this flag is set.
    b->IcldPaidOff = true;
    EXPECT_EQ(Run(*b, {"PactMark"}, "RwID").size(), 2u);
    b->IcldPaidOff = false;
    // Setting ItemHorz gives the clauses as rows of their own; leaving it unset gives the FKLX
    // columns.
    b->Data.ItemHorz = true;
    const std::string sql = b->BuildSQL();
    // rfind with position 0 can match only at the start of the text, so this is a starts-with
    // check.
    EXPECT_EQ(sql.rfind(" select * from (", 0), 0u);
    EXPECT_TRUE(EndsWith(sql, ") tmp order by RwID, Sort"));
    // The text is opened as it stands, because its own order by RwID, Sort is being tested. Sort 0
    // is the contract with its total of 500, and its clauses follow as 1 and 2, 300 + 200.
    auto rs = f.session.Context().OpenRecordSet(sql);
    std::vector<std::string> rows;
    for (rs->First(); !rs->Eof(); rs->Next())
        rows.push_back(rs->FieldByName("DWName").AsString() + " " + rs->FieldByName("TotalMoney").AsString() + " " +
                       rs->FieldByName("Sort").AsString());
    EXPECT_EQ(rows, (std::vector<std::string>{"一建 500 0", "进度款 300 1", "质保金 200 2"}));
}

TEST_F(QalysPactTest, BaseContracts) {
    auto b = Builder<TQalysPactOrginal>();
    EXPECT_EQ(b->Caption(), " 原始合同查询 ");
    // Without a given object the query is limited by bill date, here to January 2026, which leaves
    // only HT-01.
    EXPECT_TRUE(EndsWith(b->BuildSQL(), " where 1=1 and H.BillDate >= cast('2026-01-01' as datetime) and "
                                        "H.BillDate<=cast('2026-01-31' as datetime) "));
    const std::vector<const char*> cols{"HTBH", "MstrHT"};
    EXPECT_EQ(Run(*b, cols, "HTBH"), std::vector<std::string>{"HT-01 HT-01-主楼合同"});
    // A given object drops both date conditions, so HT-02 appears as well.
    b->SetGivenObject(true);
    b->Data.MstrPactID = 1;
    b->Data.PactMark = "HT-01";
    EXPECT_TRUE(EndsWith(b->BuildSQL(), " where 1=1 And H.MstrID=1 and INCH.StdCode like 'HT-01%'"));
    // HT-02 is returned although the mark is HT-01: the mark is compared with INCH.StdCode, not
    // with the HTBH column shown.
    EXPECT_EQ(Run(*b, cols, "HTBH"), (std::vector<std::string>{"HT-01 HT-01-主楼合同", "HT-02 HT-01-主楼合同"}));
    // An amount followed by a code: the two are kept apart (no "5And" token).
    b->Data.MoneyFrom = 400;
    b->Data.ProjCodes = "01";
    EXPECT_NE(b->BuildSQL().find(" where 1=1 and H.TotalMoney>=400 And PJ.StdCode Like '01%' And H.MstrID=1"),
              std::string::npos);
    // The lower bound of 400 removes HT-02 and keeps HT-01.
    EXPECT_EQ(Run(*b, cols, "HTBH"), std::vector<std::string>{"HT-01 HT-01-主楼合同"});
}

// Runs five builders in turn. For the two review queries the fixture gives no rows, so running
// them shows only that the embedded database accepts the text.
TEST_F(QalysPactTest, ReviewsCompletionAndApprovals) {
    auto projAudit = Builder<TQalysProjAudit>();
    projAudit->Data.ProjCodes = "01";
    EXPECT_TRUE(EndsWith(projAudit->BuildSQL(), "on I.MoneySrcID = S.RwID where 1=1 and P.StdCode like '01%'"));
    EXPECT_TRUE(Run(*projAudit, {"ProjCode"}, "ProjCode").empty());

    auto pactAudit = Builder<TQalysPactAudit>();
    pactAudit->Data.ProjCodes = "01";
    pactAudit->Data.WLDWCode = "W1";
    pactAudit->Data.PactMark = "HT";
    pactAudit->SetOrgID(1);
    // The contract number is searched anywhere here ('%HT%'), while the TQalysPayAudit_YXR text
    // below matches it as a prefix ('P-%').
    EXPECT_TRUE(EndsWith(pactAudit->BuildSQL(), "Where 1=1 and P.StdCode Like '01%' and U.StdCode Like 'W1%' and "
                                                "PP.StdCode Like '%HT%' and PA.OrgID = 1"));
    EXPECT_TRUE(Run(*pactAudit, {"PactMark"}, "PactMark").empty());

    auto finished = Builder<TQalysPactFinished>();
    // For project 01 the unpaid part is 300 - 100 = 200. Projects 0105 and 02 are still listed,
    // with four empty amounts that leave only the separating spaces.
    EXPECT_EQ(Run(*finished, {"ProjCode", "PlanMoney", "PactMoney", "PayMoney", "UnPayMoney"}, "ProjCode"),
              (std::vector<std::string>{"01 300 300 100 200", "0105    ", "02    "}));

    auto payAudit = Builder<TQalysPayAudit>();
    payAudit->Data.ProjCodes = "01";
    EXPECT_TRUE(EndsWith(payAudit->BuildSQL(), "Where 1=1 and P.StdCode Like '01%'"));
    EXPECT_EQ(Run(*payAudit, {"BillCode", "UnitCode", "CurMoney"}, "BillCode"), std::vector<std::string>{"SP1 W1 30"});
    auto yxr = Builder<TQalysPayAudit_YXR>();
    yxr->Data.PactMark = "P-";
    EXPECT_TRUE(EndsWith(yxr->BuildSQL(), "Where 1=1 and PH.PactMark Like 'P-%'"));
    EXPECT_EQ(Run(*yxr, {"BillCode", "PactCode", "Context"}, "BillCode"), std::vector<std::string>{"SP1 P-1 一期"});
}

// The payable limit is 80 % of the contracts; the period's payments, all
// payments, unoffset prepayments and payments on another's behalf.
TEST_F(QalysPactTest, ProgressPayments) {
    // Checks the period's dates and the 0.8 factor in the text, then the amounts per project.
    auto b = Builder<TQalysProjPlanFund>();
    const std::string sql = b->BuildSQL();
    EXPECT_NE(sql.find("H.ConfirmFlag = 1  and H.BillDate >= '2026-01-01'  and H.BillDate <= '2026-01-31' \r\n"),
              std::string::npos);
    EXPECT_NE(sql.find("isnull(sum(H.TotalMoney),0)*0.8 TotalMoney"), std::string::npos);
    const std::vector<const char*> cols{"ProjCode", "TotalMoney", "PlanMoney", "TotalPlanMoney", "PreUnPayMoney",
                                        "RepUnPayMoney", "UnPayMoney"};
    // The payable rest is TotalMoney less TotalPlanMoney, PreUnPayMoney and RepUnPayMoney. For 01
    // that is 400 - 50 - 10 - 6 = 334, where 400 is 80 % of 500; for 02 it is 240 - 70 = 170.
    // PlanMoney counts the period only, so 02 shows 0 there and 70 in the total, and it is not
    // subtracted a second time.
    EXPECT_EQ(Run(*b, cols, "ProjCode"),
              (std::vector<std::string>{"01 400 50 50 10 6 334", "02 240 0 70 0 0 170"}));
    b->Data.ProjCodes = "02";
    EXPECT_EQ(Run(*b, {"ProjCode"}, "ProjCode"), std::vector<std::string>{"02"});
}

}  // namespace test_QalysPact
