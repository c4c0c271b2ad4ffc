// A text prepared on the product's schema: what the registered tables keep
// prepares, a table or column they lack fails with the engine's message and
// the statement, a table made by the text is there for the statements after
// it, and nothing of it stays.
#include <gtest/gtest.h>

#include "platform/testing/schemacheck.h"

namespace test_schemacheck {

using platform::testing::PrepareOnProductSchema;

TEST(SchemaCheck, TextsAgainstTheRegisteredTables) {
    struct Case {
        const char* Sql;
        int SqlType;
        const char* Problem;  // a part of the message; "" when the text prepares
    };
    const Case cases[] = {
        {"select StdCode, StdName from Sys_OrgUnit where RwID = :OrgID", 1, ""},
        {"select nvl(StdName, '') from JC_BM where RwID = ?", 1, ""},
        {"select isnull(StdName, '') from JC_BM", 2, ""},
        {"select NoSuchColumn from Sys_OrgUnit", 1, "NoSuchColumn"},
        {"select 1 from NoSuchTable", 2, "NoSuchTable"},
        // The engine runs no SQL Server temporary tables: such a text says so.
        {"create table #T (a int); select a from #T", 2, "临时表"},
        // A table the text makes itself is there for the statements after it.
        {"create table T_Scratch (a int); insert into T_Scratch select RwID from JC_BM; select a from T_Scratch", 1, ""},
        {"create table T_Scratch (a int); select b from T_Scratch", 1, "b"},
    };
    for (const Case& c : cases) {
        const std::string problem = PrepareOnProductSchema(c.Sql, c.SqlType);
        if (*c.Problem == 0) EXPECT_EQ(problem, "") << c.Sql;
        else EXPECT_NE(problem.find(c.Problem), std::string::npos) << c.Sql << " -> " << problem;
    }
    // What a text made is gone afterwards.
    EXPECT_NE(PrepareOnProductSchema("select a from T_Scratch", 1), "");
}

// Texts for the server's engine are told by a rule: temporary tables and
// procedural openings; a '#' inside quoted text or a name is none of them.
TEST(SchemaCheck, ServerScriptsAreToldByRule) {
    using platform::testing::IsServerScript;
    const std::pair<const char*, bool> cases[] = {
        {"select * into #T from JC_BM", true},
        {"insert into ##Work select 1", true},
        {"declare @n int\nselect @n = 1", true},
        {"begin\n update JC_BM set StdName = '' ; end;", true},
        {"If exists (select 1 from JC_BM) delete from JC_BM", true},
        {"exec sp_who", true},
        {"SET NOCOUNT ON select 1", true},
        {"create procedure P as select 1", true},
        {"select e.a, d.b from T e, D d where e.x *= d.y", true},
        {"select count(*) from JC_BM where RwID=2", false},
        {"select StdName from JC_BM where StdCode = '#1'", false},
        {"select StdCode from JC_BM", false},
        {"  Select Isnull(Max(RwID),0) from JC_BM", false},
        {"update JC_BM set StdName = 'x'", false},
        {"select * from JC_BM where StdName = 'a''#b'", false},
    };
    for (const auto& [sql, server] : cases) EXPECT_EQ(IsServerScript(sql), server) << sql;
    // The check skips a server script and prepares anything else.
    EXPECT_FALSE(platform::testing::ExpectOnProductSchema("select * into #T from JC_BM", 2));
    EXPECT_TRUE(platform::testing::ExpectOnProductSchema("select StdCode from JC_BM", 1));
}

}  // namespace test_schemacheck
