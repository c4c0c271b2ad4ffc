// Stored procedures supplied in C++: the call forms of both dialects, the
// IF EXISTS guard, arguments bound from literals and parameters.
#include <gtest/gtest.h>

#include "platform/sql/sqldb.h"
#include "platform/sql/storedproc.h"
#include "test_util.h"

namespace test_storedproc {

using namespace platform;
using platform::testing::ErrorOf;

namespace {

class StoredProcTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = TSqlDatabase::Open(":memory:");
        db_->ExecScript(
            "create table GD_Card (OrgCode TEXT, CardName TEXT, Price REAL);"
            "insert into GD_Card values ('001', '轿车', 320000), ('001', '电脑', 6000), ('002', '轿车', 280000);");
    }
    std::shared_ptr<TSqlDatabase> db_;
    std::vector<std::vector<Variant>> calls_;
};

// The over-standard warning text as the data module writes it.
constexpr const char* kWarnSql =
    " IF EXISTS (SELECT 1 FROM sysobjects WHERE ID = OBJECT_ID('Proc_AssetWarn')) exec Proc_AssetWarn '001' else "
    "select null";

TEST_F(StoredProcTest, GuardedCallRunsTheProcedureOrTheElseStatement) {
    TSqlConnection conn(db_, stSQLServer);
    {
        // Without a procedure: the statement after "else".
        auto rs = conn.OpenRecordSet(kWarnSql);
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_TRUE(conn.OpenValue(kWarnSql).IsNull());
    }
    const TStoredProcedureRegistrar warn("Proc_AssetWarn", [&](TSqlConnection& c, const std::vector<Variant>& args) {
        calls_.push_back(args);
        return c.OpenRecordSet("select CardName, Price from GD_Card where OrgCode = ? and Price > 100000",
                               {args.at(0)});
    });
    auto rs = conn.OpenRecordSet(kWarnSql);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->FieldByName("CardName").AsString(), "轿车");
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].at(0).AsString(), "001");
}

TEST_F(StoredProcTest, CallFormsAndArguments) {
    const TStoredProcedureRegistrar echo("p_echo", [&](TSqlConnection&, const std::vector<Variant>& args) {
        calls_.push_back(args);
        return IQELRecordSet();
    });
    TSqlConnection conn(db_);
    struct Case {
        const char* sql;
        TSqlParams params;
        std::vector<Variant> args;
    } cases[] = {
        {"exec P_ECHO 'it''s', 12, 001, null, -2.5", {}, {"it's", int64_t(12), "001", Variant(), -2.5}},
        {"execute dbo.p_echo ?, :code", {7, "x"}, {7, "x"}},
        {"call p_echo('a, b', ?)", {int64_t(3)}, {"a, b", int64_t(3)}},
        {"begin p_echo('甲'); end;", {}, {"甲"}},
        {"exec p_echo", {}, {}},
    };
    for (const auto& c : cases) {
        calls_.clear();
        conn.ExecuteSQL(c.sql, c.params);
        ASSERT_EQ(calls_.size(), 1u) << c.sql;
        EXPECT_EQ(calls_[0], c.args) << c.sql;
    }
    // A procedure that selects nothing cannot answer rows.
    EXPECT_NE(ErrorOf([&] { conn.OpenRecordSet("exec p_echo 1"); }).find("没有返回记录"), std::string::npos);
}

TEST_F(StoredProcTest, RefusalsNameTheCause) {
    const TStoredProcedureRegistrar echo("p_echo", [](TSqlConnection&, const std::vector<Variant>&) {
        return IQELRecordSet();
    });
    TSqlConnection conn(db_);
    struct Case {
        const char* sql;
        TSqlParams params;
        const char* says;
    } cases[] = {
        {"exec p_missing 1", {}, "存储过程 p_missing 在嵌入式数据库中不存在"},
        {"exec p_echo ?, ?", {1}, "参数比给出的值多"},
        {"exec p_echo 1", {1}, "给出的参数比存储过程调用需要的多"},
        {"exec p_echo 1; drop table GD_Card", {}, "无法识别"},
        {"exec p_echo @code = 1", {}, "无法识别"},
    };
    for (const auto& c : cases)
        EXPECT_NE(ErrorOf([&] { conn.ExecuteSQL(c.sql, c.params); }).find(c.says), std::string::npos) << c.sql;
    EXPECT_EQ(db_->QueryValue("select count(*) from GD_Card").AsInteger(), 3);
    EXPECT_THROW(TStoredProcedureRegistrar("P_ECHO", nullptr), EQELException);
    // An ordinary block is not taken for a call.
    EXPECT_EQ(conn.ExecuteSQL("begin delete from GD_Card where OrgCode = '002'; end;"), 1);
}

}  // namespace

}  // namespace test_storedproc
