// The employee query's result screen: the condition object's select over
// one and over three personnel tables, run through the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Frame_EmpQuery.h"
#include "K8_Util_HrComm.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace test_EmpQuery {

using namespace hr_client;

namespace {

// Runs the employee query's result screen on a condition object and compares the rows it delivers.
// The fixture seeds employees so that only {E1} has a row in all three tables: {E2} lacks an
// education row and {E3} lacks a work row. Run announces the unit question, opens the screen,
// executes the query and joins each record's fields with "|". The destructor closes the screens
// while the session and the query service still exist.
struct EmpQueryFixture {
    EmpQueryFixture() {
        auto& db = session.Context().Database();
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
        db.Execute("insert into Hr_EmpBaseInfo (RwID, EmpGuid, EmpName) values (1, '{E1}', '张三'), (2, '{E2}', '李四'), "
                   "(3, '{E3}', '王五')");
        db.Execute("insert into Hr_EmpWorkExperience (RwID, EmpGuid, CompanyName) values (1, '{E1}', '甲厂'), "
                   "(2, '{E2}', '乙厂')");
        db.Execute("insert into Hr_Empenducation (RwID, EmpGuid, GraduateSchool) values (1, '{E1}', '北大'), "
                   "(2, '{E3}', '清华')");
        // The unit and the people are in the database before the login.
        session.Login(platform::EncodeDate(2024, 3, 1), 1);
    }
    ~EmpQueryFixture() { platform::GetFrameMgr().CloseAll(); }
    // The screen run on the condition; the result's rows as "a|b".
    std::vector<std::string> Run(TEmpQueryFields& condition) {
        // Without a condition screen the query asks for the unit first.
        session.User().ExpectInput("单位编号：", "001");
        platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, TFrmQMpQueryQr::K8ClassID, &condition);
        // The window opened last stands at the end of the list.
        auto* q = dynamic_cast<TFrmQMpQueryQr*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
        EXPECT_NE(q, nullptr);
        std::vector<std::string> rows;
        session.User().Verify();
        // EXPECT_NE records a failure but goes on, so the null case has to leave here.
        if (!q) return rows;
        q->ExecuteQuery();
        const auto& rs = q->DataSet();
        for (rs->First(); !rs->Eof(); rs->Next()) {
            std::string line;
            for (int c = 0; c < rs->FieldCount(); ++c) line += (c ? "|" : "") + rs->Fields(c).AsString();
            rows.push_back(line);
        }
        return rows;
    }
    platform::testing::TTestSession session;
    platform::TQELSqlQueryService sqlService;
};

}  // namespace

TEST(EmpQueryScreen, OneTableAndThreeTablesJoinedByTheEmployee) {
    EmpQueryFixture f;
    TEmpQueryFields one;
    one.Data.Tables = {"Hr_EmpBaseInfo"};
    one.Data.Columns = {"EmpName"};
    // The set is finished SQL text with its brackets and quotes. {E2} is left out, so 李四 must not
    // appear.
    one.Data.EmpSet = "('{E1}','{E3}')";
    EXPECT_EQ(f.Run(one), (std::vector<std::string>{"张三", "王五"}));

    TEmpQueryFields three;
    three.Data.Tables = {"Hr_EmpBaseInfo", "Hr_EmpWorkExperience", "Hr_Empenducation"};
    three.Data.Columns = {"EmpName", "CompanyName", "GraduateSchool"};
    three.Data.EmpSet = "('{E1}','{E2}','{E3}')";
    // The set names three employees, yet the inner join keeps one, as the other two each lack a
    // row in one table.
    EXPECT_EQ(f.Run(three), (std::vector<std::string>{"张三|甲厂|北大"})) << "only employees in all three tables";
}

}  // namespace test_EmpQuery
