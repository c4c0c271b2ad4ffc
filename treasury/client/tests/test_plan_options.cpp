// The options the plan screens read when they open.
#include <gtest/gtest.h>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_YKJHOptions.h"
#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"

namespace test_plan_options {

using namespace platform;
using namespace treasury_client;

namespace {

// Checks what three option readers return to the plan screens: the month setup, the deadline day
// and the money unit. SetUp creates their tables empty, adds unit 1 and logs in to it on 15 March
// 2026; the login year later decides which money-unit row counts. Each test then inserts its own
// rows and passes the session's context to a reader. gtest builds a new fixture object, with its
// own session and row counter, for each test.
class PlanOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& db = *session.Database();
        for (const char* t : {"JC_XTPZ", "JC_JEDWPZ", "JC_JHSBSJPZ"})
            db.ExecScript(CreateTableSql(*treasury_jobs::FindTreasuryTableByName(t)));
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '本单位', 1)");
        session.Login(EncodeDate(2026, 3, 15), 1);
    }
    void Months(int count) {
        // Writes two rows per month, kind 01 with state 01 and kind 02 with state 03, so
        // Months(12) inserts 24 rows that the reader folds into 12 entries.
        for (int m = 1; m <= count; ++m)
            for (const char* xz : {"01", "02"})
                session.Database()->Execute(
                    "insert into jc_jhsbsjpz (RwID, StdCode, StdName, JHXZ_DM, YF, KZZT_DM) values (?, ?, ?, ?, ?, ?)",
                    {++rows, std::to_string(rows), std::string("月"), std::string(xz), std::to_string(m),
                     std::string(std::string(xz) == "01" ? "01" : "03")});
    }
    platform::testing::TTestSession session;
    int rows = 0;
};

TEST_F(PlanOptionsTest, MonthSetupMustHaveTwelveRows) {
    for (int count : {11, 13}) {
        // Clears the previous round; otherwise the second count would add to the first. The
        // counter runs on, so RwID values are not reused.
        session.Database()->Execute("delete from jc_jhsbsjpz");
        Months(count);
        try {
            QueryYFSBSetup(session.Context());
            // Reached when no exception came, which fails the test for that count.
            FAIL() << count;
        } catch (const EQELException& e) {
            EXPECT_STREQ(e.what(), "月份设置表(jc_jhsbsjpz)记录条数不正确。");
        }
    }
    session.Database()->Execute("delete from jc_jhsbsjpz");
    Months(12);
    auto setup = QueryYFSBSetup(session.Context());
    // Stops here on a wrong size, before element 0 is read.
    ASSERT_EQ(setup.size(), 12u);
    EXPECT_EQ(setup[0].ZJHState, "01");
    EXPECT_EQ(setup[0].FJHState, "03");
}

TEST_F(PlanOptionsTest, DeadlineDay) {
    EXPECT_EQ(QuerySBJZDay(session.Context()), "");
    session.Database()->Execute("insert into jc_xtpz (RwID, StdCode, StdName, PZCS) values (1, 'JHZHSBSJ', 'd', '16')");
    EXPECT_EQ(QuerySBJZDay(session.Context()), "16");
}

TEST_F(PlanOptionsTest, MoneyUnitOfTheLoginYear) {
    auto none = LoadJedwpz(session.Context());
    // With no row stored, the defaults are code 01, 元 and no decimals.
    EXPECT_EQ(none.Code, "01");
    EXPECT_EQ(none.Name, "元");
    EXPECT_EQ(none.Decimals, 0);
    auto& db = *session.Database();
    db.Execute("insert into jc_jedwpz (RwID, StdName, ND, MKBS, JEDW_BZ, XSWCD) values (1, 'a', '2025', 'ykjhglCen', '01', '2')");
    EXPECT_EQ(LoadJedwpz(session.Context()).Code, "01");  // another year's row is not this year's
    // The key differs in letter case from the 2025 row's, and this row must still be found.
    db.Execute("insert into jc_jedwpz (RwID, StdName, ND, MKBS, JEDW_BZ, XSWCD) values (2, 'b', '2026', 'YKJHGLCEN', '02', '4')");
    auto w = LoadJedwpz(session.Context());
    EXPECT_EQ(w.Code, "02");
    EXPECT_EQ(w.Name, "万元");
    EXPECT_EQ(w.Decimals, 4);
}

}  // namespace

}  // namespace test_plan_options
