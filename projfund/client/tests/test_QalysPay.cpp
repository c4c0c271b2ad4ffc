// The payment, receipt and ledger query builders: the conditions each one
// writes (a table of condition sets per builder) and each text run on the
// embedded database against a small set of bills and rolls.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>

#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "XMZJFixture.h"
#include "XMZJQueryTables.h"

namespace test_QalysPay {

using namespace projfund_client;
using projfund_jobs::testkit::TXMZJFixture;

using QalysPayTest = xmzjquerytest::TQueryTest;

// One set of conditions for a builder and the text it must produce. Set may be null, which means
// the builder is tested with its defaults; Name appears in the failure message.
struct TCase {
    const char* Name;
    std::function<void(TQlysXMSFKBase&)> Set;
    std::string Expected;  // the text ends with / contains this
};

// Builds the text of each case on a new B, so nothing set by an earlier case or on base leaks into
// it. The only setup before Set is the UI context, so values such as the default dates come from
// the builder itself. atEnd chooses between matching the end of the text and finding Expected
// anywhere in it.
template <class B>
void ExpectConditions(TQlysXMSFKBase& base, const std::vector<TCase>& cases, bool atEnd,
                      platform::TK8UIContext& ctx) {
    for (const TCase& c : cases) {
        B b;
        b.SetUIContext(&ctx);
        (void)base;
        if (c.Set) c.Set(b);
        const std::string sql = b.BuildSQL();
        if (atEnd) {
            const std::string want = c.Expected;
            // Without this check a text shorter than Expected would make the unsigned difference
            // below wrap round, and substr would throw. A failure here leaves the function, so the
            // remaining cases are not run.
            ASSERT_GE(sql.size(), want.size()) << c.Name;
            EXPECT_EQ(sql.substr(sql.size() - want.size()), want) << c.Name << "\n" << sql;
        } else {
            EXPECT_NE(sql.find(c.Expected), std::string::npos) << c.Name << "\n" << sql;
        }
    }
}

TEST_F(QalysPayTest, ReceiptStatistics) {
    auto b = Builder<TQalysXMSFKMCZ>();
    EXPECT_EQ(b->Caption(), "项目收款统计");
    // The grouping closes the text whatever is set, so both cases expect their conditions in front
    // of it.
    const std::string tail =
        "\r\n group by P.RwID, P.StdCode, P.StdName, FCPrnt.StdCode, space((abs(FCPrnt.level)-1)*2)+FCPrnt.StdName";
    // CodeLevel is 1 by default, which the second case shows as abs(FCPrnt.Level) <= 1, so the
    // empty case has to set it to 0 to lose that condition. The quoted list '0101','02' is split
    // into one prefix test per code, joined by or inside brackets.
    ExpectConditions<TQalysXMSFKMCZ>(
        *b,
        {{"empty", [](TQlysXMSFKBase& q) { q.Data.CodeLevel = 0; }, " where 1=1 " + tail},
         {"all", [](TQlysXMSFKBase& q) {
              q.Data.ProjCodes = "01";
              q.Data.MoneySrcCodes = "'0101','02'";
              q.SetOrgID(1);
          },
          std::string(" where 1=1  and P.StdCode like '01%' and (FCPrnt.StdCode like '0101%' or FCPrnt.StdCode like"
                      " '02%') and abs(FCPrnt.Level) <= 1 and SR.OrgID = 1") + tail}},
        true, f.session.Context());
    // Level 0 lifts the depth limit, so 0101 is listed beside its parent.
    b->Data.CodeLevel = 0;
    b->Data.ProjCodes = "01";
    // The 60 received under 0101 is counted again in the row of its parent 01, so these rows must
    // not be added up.
    EXPECT_EQ(Run(*b, {"ProjCode", "FCCode", "RcvMoney"}, "ProjCode, FCCode"),
              (std::vector<std::string>{"01 01 60", "01 0101 60", "01 02 5"}));
}

// Receipts and payments in one union; prepayments only when asked for; a
// given object lists confirmed bills of any date.
TEST_F(QalysPayTest, ConstructionLedger) {
    auto b = Builder<TQalysZJGCTZ>();
    EXPECT_EQ(b->Data.SFKType, sfktFK);
    EXPECT_FALSE(b->IcldPrePay);
    // The first case shows the default date range. In the second, the given object replaces both
    // dates with ConfirmFlag=1, and the other fields are matched as prefixes except the contract
    // ID, which must be equal.
    ExpectConditions<TQalysZJGCTZ>(
        *b,
        {{"dates", nullptr, " where 1=1  And GCTZ.BillDate >= '2026-01-01' And GCTZ.BillDate <='2026-01-31' "},
         {"fields", [](TQlysXMSFKBase& q) {
              q.Data.ProjCodes = "01";
              q.Data.TicketNo = "S";
              q.Data.BillTypeCode = "T1";
              q.Data.MstrPactID = 7;
              q.SetGivenObject(true);
              q.SetOrgID(2);
          },
          " where 1=1  And GCTZ.XMID like '01%' And GCTZ.SGCode like 'S%' And GCTZ.BillTypeID like 'T1%'"
          " And GCTZ.MstrPactID=7 and GCTZ.ConfirmFlag=1 and GCTZ.OrgID = 2"}},
        true, f.session.Context());
    // Prepayments are excluded inside the union, before it gets the alias GCTZ, and not in the
    // outer where clause.
    EXPECT_NE(b->BuildSQL().find("where 1=1 and H.IsPrePay<>1) GCTZ"), std::string::npos);

    const std::vector<const char*> cols{"BillCode", "SFKType"};
    // In the second column 2 is a payment and 1 a receipt. The default type is payments, so SK1 is
    // missing until all types are asked for.
    EXPECT_EQ(Run(*b, cols, "BillCode"), (std::vector<std::string>{"FK1 2", "FK4 2"}));
    b->Data.SFKType = sfktAll;
    EXPECT_EQ(Run(*b, cols, "BillCode"), (std::vector<std::string>{"FK1 2", "FK4 2", "SK1 1"}));
    b->IcldPrePay = true;
    // FK2 is the prepayment and appears only while IcldPrePay is set.
    EXPECT_EQ(Run(*b, cols, "BillCode"), (std::vector<std::string>{"FK1 2", "FK2 2", "FK4 2", "SK1 1"}));
    b->IcldPrePay = false;
    b->SetGivenObject(true);
    // Without the date range FK3 comes in, and the confirmed-only condition takes FK4 out.
    EXPECT_EQ(Run(*b, cols, "BillCode"), (std::vector<std::string>{"FK1 2", "FK3 2", "SK1 1"}));
    b->Data.SFKType = sfktSK;
    EXPECT_EQ(Run(*b, cols, "BillCode"), std::vector<std::string>{"SK1 1"});
    // Streamed with the prepayment flag.
    b->IcldPrePay = true;
    TQalysZJGCTZ copy;
    // Assign must carry IcldPrePay too, although it is a member of the builder and not of Data.
    copy.Assign(*b);
    EXPECT_TRUE(copy.IcldPrePay);
}

TEST_F(QalysPayTest, ConstructionDetails) {
    auto b = Builder<TQalysZJGCDetail>();
    // The order clause ends the text, so any new condition has to be written in front of it.
    const std::string order = " Order By JC_Project.StartDate,JC_Project.EndDate,JC_Project.StdCode ";
    ExpectConditions<TQalysZJGCDetail>(
        *b,
        {{"empty", nullptr, "Where  1=1 " + order},
         {"fields", [](TQlysXMSFKBase& q) {
              q.Data.ProjCodes = "01";
              q.Data.JSDWCode = "J1";
              q.Data.JSZTCode = "Z";
              q.SetOrgID(1);
          },
          std::string("Where  1=1  And JC_Project.StdCode like '01%'  And JC_BuildUnit.StdCode like 'J1%'  And "
                      "JC_BuildState.StdCode like 'Z%'  and JC_Project.OrgID = 1") + order}},
        true, f.session.Context());
    // The unit code is a prefix match and leaves one project. The names in the result come from
    // joined tables.
    b->Data.JSDWCode = "J1";
    EXPECT_EQ(Run(*b, {"StdCode", "BuildUnitName", "ProjWayName"}, "StdCode"),
              std::vector<std::string>{"01 基建处 教育"});
}

// Contract rolls filtered by R.OrgID, payments by H.OrgID; only confirmed
// ordinary payments count as paid.
TEST_F(QalysPayTest, ConstructionAccounts) {
    // The same project and unit conditions must appear in both halves of the query, contracts and
    // payments. If one half missed them, the balance would mix filtered with unfiltered amounts.
    auto b = Builder<TQalysJJWLK>();
    b->Data.ProjCodes = "01";
    b->Data.WLDWCode = "W1";
    b->SetOrgID(1);
    const std::string sql = b->BuildSQL();
    EXPECT_NE(sql.find("where  1=1  and P.StdCode like '01%' and U.StdCode like 'W1%' and R.OrgID = 1\r\n"),
              std::string::npos);
    EXPECT_NE(sql.find("H.ConfirmFlag = 1  and P.StdCode like '01%' and U.StdCode like 'W1%' and H.OrgID = 1\r\n"),
              std::string::npos);
    // The outer level groups the two halves and adds no condition of its own.
    EXPECT_NE(sql.find(" where 1=1 \r\n group by ProjCode,ProjName,UnitCode,UnitName"), std::string::npos);
    auto all = Builder<TQalysJJWLK>();
    // Unpaid is contract total less payments: 500 - 50 = 450 for project 01 and 300 - 70 = 230 for
    // project 02.
    EXPECT_EQ(Run(*all, {"ProjCode", "UnitCode", "TotalMoney", "PayMoney", "UnPayMoney"}, "ProjCode"),
              (std::vector<std::string>{"01 W1 500 50 450", "02 W2 300 70 230"}));
}

// The date range is always there; the contract number is found anywhere.
TEST_F(QalysPayTest, PaymentRequests) {
    auto b = Builder<TQalysXMQK>();
    // The apostrophe in 0'1 must come out doubled, or it would end the SQL literal early. Project,
    // unit, department and employee codes match as prefixes, unlike the contract number.
    ExpectConditions<TQalysXMQK>(
        *b,
        {{"empty", nullptr, " where 1=1 and H.BillDate>='2026-01-01' and H.BillDate <= '2026-01-31'"},
         {"fields", [](TQlysXMSFKBase& q) {
              q.Data.ProjCodes = "01";
              q.Data.WLDWCode = "W1";
              q.Data.DeptCode = "B1";
              q.Data.EmpCode = "Z1";
              q.Data.PactMark = "0'1";
              q.SetOrgID(1);
          },
          " and H.BillDate <= '2026-01-31' and PJ.StdCode like '01%' and GYS.StdCode like 'W1%' and BM.StdCode like"
          " 'B1%' and ZY.StdCode like 'Z1%' and HT.StdCode like '%0''1%' and H.OrgID = 1"}},
        true, f.session.Context());
    EXPECT_EQ(Run(*b, {"BillCode", "HTCode"}, "BillCode"), std::vector<std::string>{"SQ1 HT-01"});
    // SQ2 lies outside the default January range, so the end date is moved to the end of February
    // before looking for it. The mark 02 then finds HT-02 in the middle of the number and leaves
    // SQ1 out.
    b->Data.TilDate = platform::EncodeDate(2026, 2, 28);
    b->Data.PactMark = "02";
    EXPECT_EQ(Run(*b, {"BillCode", "HTCode"}, "BillCode"), std::vector<std::string>{"SQ2 HT-02"});
}

TEST_F(QalysPayTest, PurchaseAccounts) {
    auto b = Builder<TQalysStockWLK>();
    // The bounds are written with two decimals, 1234.5 as 1234.50. An unset bound adds no
    // condition, while the unit test is always written and is true for an empty code.
    ExpectConditions<TQalysStockWLK>(
        *b,
        {{"empty", nullptr, "and I.WPID=WP.RwID and (''='' or WLDW.StdCode like '%') and H.BillDate>='2026-01-01' and "
                            "H.BillDate <= '2026-01-31'"},
         {"bounds", [](TQlysXMSFKBase& q) {
              q.Data.WLDWCode = "W1";
              q.Data.MoneyFrom = 1234.5;
              q.Data.MoneyTo = 2000;
              q.SetOrgID(1);
          },
          "('W1'='' or WLDW.StdCode like 'W1%') and H.BillDate>='2026-01-01' and H.BillDate <= '2026-01-31' and "
          "I.Money>=1234.50 and I.Money<=2000.00 and H.OrgID = 1"}},
        true, f.session.Context());
    EXPECT_EQ(Run(*b, {"BillCode", "WLDWCode", "Money"}, "BillCode"),
              (std::vector<std::string>{"CG1 W1 1000", "CG2 W2 1234.5"}));
    // The lower bound is inclusive: CG2 at exactly 1234.5 stays and CG1 at 1000 goes.
    b->Data.MoneyFrom = 1234.5;
    EXPECT_EQ(Run(*b, {"BillCode"}, "BillCode"), std::vector<std::string>{"CG2"});
}

// Receipts and payments of each source in rows of their own.
TEST_F(QalysPayTest, MoneySourceBalances) {
    auto b = Builder<TQalysMoneySrc>();
    // ProjCodes filters the receiving project and EndProjCode the paying one, so the two fields
    // are not a from-to range here.
    ExpectConditions<TQalysMoneySrc>(
        *b,
        {{"empty", nullptr, ") RcvOrPay on Src.RwID=RcvOrPay.MoneySrcID where 1=1 "},
         {"fields", [](TQlysXMSFKBase& q) {
              q.Data.ProjCodes = "01";
              q.Data.EndProjCode = "02";
              q.Data.MoneySrcCodes = "'0101'";
              q.Data.WLDWCode = "W2";
              q.SetOrgID(1);
          },
          " where 1=1  and RcvOrPay.RcvProjCode like '01%' and RcvOrPay.PayProjCode like '02%' and Src.StdCode like "
          "'0101%' and RcvOrPay.WLUnitCode like 'W2%' and SRC.OrgID = 1"}},
        true, f.session.Context());
    // Source 01 has no movement of its own and is still listed, with empty cells. A receipt leaves
    // the paying columns empty, and a payment the receiving ones.
    EXPECT_EQ(Run(*b, {"SrcCode", "RcvProjCode", "RcvMoney", "PayProjCode", "PayMoney"}, "SrcCode"),
              (std::vector<std::string>{"01    ", "0101 01 80  ", "02   02 25"}));
    // A single code is accepted without quotes as well, where the case above passed it quoted.
    b->Data.MoneySrcCodes = "0101";
    EXPECT_EQ(Run(*b, {"SrcCode", "RcvMoney"}, "SrcCode"), std::vector<std::string>{"0101 80"});
}

TEST_F(QalysPayTest, PrepaymentOffsets) {
    auto b = Builder<TQalysOffset>();
    // The brackets around the two amounts matter: and binds tighter than or, so without them the
    // added conditions would apply only to the second amount.
    ExpectConditions<TQalysOffset>(
        *b,
        {{"empty", nullptr, " where (R.PreMoney > 0 or R.OffRepMoney > 0)"},
         {"fields", [](TQlysXMSFKBase& q) {
              q.Data.ProjCodes = "01";
              q.Data.WLDWCode = "W1";
              q.Data.PactMark = "HT";
              q.SetOrgID(1);
          },
          " where (R.PreMoney > 0 or R.OffRepMoney > 0) and P.StdCode like '01%' and U.StdCode like 'W1%' and "
          "H.StdCode like '%HT%' and R.OrgID = 1"}},
        true, f.session.Context());
    // Each contract qualifies through a different amount: HT-01 by its PreMoney of 40, HT-02 by
    // its OffRepMoney of 5.
    EXPECT_EQ(Run(*b, {"HTBH", "PreMoney", "OffRepMoney"}, "HTBH"),
              (std::vector<std::string>{"HT-01 40 0", "HT-02 0 5"}));
    // The number is searched anywhere in the code, so 02 is enough to find HT-02.
    b->Data.PactMark = "02";
    EXPECT_EQ(Run(*b, {"HTBH"}, "HTBH"), std::vector<std::string>{"HT-02"});
}

}  // namespace test_QalysPay
