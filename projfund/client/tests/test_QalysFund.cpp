// The fund-status queries: list conditions as IN or LIKE with every item
// quoted again, the login organisation's subtree, and the money arrival
// and use run on rolls of two batches and money-use bills.

#include <gtest/gtest.h>

#include "K8_Util_QalysFilter_XMZJ_Fund.h"
#include "XMZJQueryTables.h"

namespace test_QalysFund {

using namespace projfund_client;

TEST(QalysFundCond, ListOrTypedText) {
    struct Case {
        const char* value;
        bool contains;
        const char* cond;
    } cases[] = {
        {"", true, ""},
        {"'路一','路二'", true, " and P.StdName in ('路一','路二') "},
        {"Road", true, " and P.StdName like '%Road%' "},
        {"'Road'", false, " and P.StdName like 'Road%' "},
        // Every quote of a single value goes, a bracket matches itself.
        {"O'Br'ien", true, " and P.StdName like '%OBrien%' "},
        {"a[1]", false, " and P.StdName like 'a[[]1]%' "},
        // Typed text with a comma stays one quoted item: it cannot end the list.
        {"x') or 1=1 --,y", true, " and P.StdName in ('x'') or 1=1 --,y') "},
        {"'x'',y','z'", true, " and P.StdName in ('x'',y','z') "},
    };
    for (const Case& c : cases) EXPECT_EQ(TQalysUVFundBase::ListCond("P.StdName", c.value, c.contains), c.cond) << c.value;
}

// The fund-status conditions in their order, every list quoted again; the
// money-source kind of the plan report.
TEST(QalysFundCond, FundStatusConditionsAndKind) {
    TQalysUVFundBase b;
    EXPECT_EQ(b.FundStatusCond(), " and O.StdCode like (select StdCode from Sys_OrgUnit where RwID = 0)+'%' ");
    b.Data.StrYear = 2026;
    b.Data.ProjNames = "Road";
    b.Data.OrgCodes = "'001','002'";
    b.Data.MoneySrcCodes = "'02'";
    b.Data.PlanNumCodes = "P[1";
    EXPECT_EQ(b.FundStatusCond(), " and H.[year] = '2026'  and P.StdName like '%Road%'  and O.StdCode in "
                                  "('001','002')  and S.StdCode like '02%'  and N.StdCode like 'P[[]1%'  and "
                                  "O.StdCode like (select StdCode from Sys_OrgUnit where RwID = 0)+'%' ");
    const struct {
        const char* Codes;
        const char* Kind;
    } kinds[] = {{"", "nothing"}, {"01", "nothing"}, {"'03'", "ysnbk"}, {"'02'", "uvjj"},
                 {"'02','03'", "possession"}, {"'0301','02'", "possession"}};
    for (const auto& k : kinds) EXPECT_EQ(TQalysUVFundBase::MoneySrcKind(k.Codes), k.Kind) << k.Codes;
}

class QalysFundTest : public xmzjquerytest::TQueryTest {
protected:
    QalysFundTest() {
        auto& ctx = f.session.Context();
        ctx.ExecuteSQL("create table JJ_MoneySrcRoll (RwID int, nd int, ProjID int, MoneySrcID, PlanNoID, TotalMoney, PayMoney)");
        ctx.ExecuteSQL("create table JJ_MoneyUse_H (RwID int, ZTYear int, ProjID int, ConfirmFlag int)");
        ctx.ExecuteSQL("create table JJ_MoneyUse_I (RwID, MstrID, Money)");
        // Project 04 belongs to the outside unit 002.
        ctx.ExecuteSQL("insert into JC_Project (RwID, StdCode, PrntCode, StdName, Level, OrgID) values "
                       "(4, '04', '04', '外单位工程', 1, 4)");
        // Project 01 in 2026: two batches paid 90 in all, the later batch totals 150.
        ctx.ExecuteSQL("insert into JJ_MoneySrcRoll values (1, 2026, 1, 2, 1, 100, 60), (2, 2026, 1, 3, 1, 50, 20),"
                       " (3, 2026, 1, 2, 2, 150, 10), (4, 2026, 3, 2, 1, 40, 40), (5, 2026, 4, 2, 1, 70, 70),"
                       " (6, 2025, 1, 2, 1, 30, 30)");
        // Bill 2 is not confirmed.
        ctx.ExecuteSQL("insert into JJ_MoneyUse_H values (1, 2026, 1, 1), (2, 2026, 1, 0), (3, 2026, 3, 1)");
        ctx.ExecuteSQL("insert into JJ_MoneyUse_I values (1, 1, 25), (2, 1, 5), (3, 2, 99), (4, 3, 10)");
    }
    const std::vector<const char*> cols{"OrgCode", "ProjCode", "PayMoney", "UnPayMoney", "UseMoney", "UnUseMoney"};
};

TEST_F(QalysFundTest, MoneyArrivalAndUse) {
    auto b = Builder<TQalysUVMoneyUse>();
    EXPECT_EQ(b->Caption(), "资金到位及使用情况查询");
    const std::string sql = b->BuildSQL();
    EXPECT_EQ(sql.find(" select O.StdCode OrgCode,O.StdName OrgName,P.StdCode ProjCode,P.StdName ProjName,\r\n"
                       "        R.PayMoney,(select sum(TotalMoney) from JJ_MoneySrcRoll where nd=r.nd and "),
              0u);
    EXPECT_TRUE(EndsWith(sql, " inner join Sys_OrgUnit O on O.RwID = P.OrgID\r\n"
                              " where 1=1  and r.nd = '2026'  and O.StdCode like (select StdCode from Sys_OrgUnit "
                              "where RwID = 1)+'%' "));
    // The outside unit's project and the year 2025 stay out; unconfirmed use does not count.
    EXPECT_EQ(Run(*b, cols, "ProjCode"), (std::vector<std::string>{"001 01 90 60 30 60", "001 02 40 0 10 30"}));

    b->Data.ProjNames = "'主楼工程','无此项目'";
    b->Data.OrgCodes = "001";
    EXPECT_TRUE(EndsWith(b->BuildSQL(), " where 1=1  and r.nd = '2026'  and P.StdName in ('主楼工程','无此项目')  "
                                        "and O.StdCode like '001%'  and O.StdCode like (select StdCode from "
                                        "Sys_OrgUnit where RwID = 1)+'%' "));
    EXPECT_EQ(Run(*b, cols, "ProjCode"), std::vector<std::string>{"001 01 90 60 30 60"});
    b->Data.ProjNames = "附属";
    EXPECT_EQ(Run(*b, cols, "ProjCode"), std::vector<std::string>{"001 02 40 0 10 30"});
    b->Data.ProjNames = "附属'工程";
    EXPECT_EQ(Run(*b, cols, "ProjCode"), std::vector<std::string>{"001 02 40 0 10 30"});

    // Every year; the outside unit's own query would need its own login.
    b->Data.ProjNames.clear();
    b->Data.OrgCodes.clear();
    b->Data.StrYear = 0;
    EXPECT_EQ(Run(*b, {"ProjCode", "PayMoney"}, "ProjCode, PayMoney"),
              (std::vector<std::string>{"01 30", "01 90", "02 40"}));
}

// A login in the outside unit sees only its own projects.
TEST_F(QalysFundTest, LoginOrganisationSubtree) {
    f.session.Login(platform::EncodeDate(2026, 1, 15), 4);
    auto b = Builder<TQalysUVMoneyUse>();
    EXPECT_NE(b->BuildSQL().find("where RwID = 4)+'%' "), std::string::npos);
    EXPECT_EQ(Run(*b, {"OrgCode", "ProjCode", "PayMoney"}, "ProjCode"), std::vector<std::string>{"002 04 70"});
}

}  // namespace test_QalysFund
