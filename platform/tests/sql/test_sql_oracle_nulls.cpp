// Nulls in Oracle texts as the server treats them: sorted as the largest
// value (last ascending, first descending, in a window's order too), and
// joined with || as an empty text. SQL Server texts keep the engine's ways.
#include <gtest/gtest.h>

#include "platform/sql/sqlcompat.h"
#include "platform/sql/sqldb.h"

namespace test_sql_oracle_nulls {

using namespace platform;

namespace {

class SqlOracleNulls : public ::testing::Test {
protected:
    std::shared_ptr<TSqlDatabase> db = TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false});
    TSqlConnection ora{db, stOracle};
    TSqlConnection mss{db, stSQLServer};

    void SetUp() override {
        db->ExecScript(
            "create table units (Code varchar(10), Name varchar(20), Project varchar(10), Amount integer);"
            "insert into units values ('U1', '甲', 'P2', 3), ('U1', '甲', null, 1), ('U1', '甲', 'P1', 2),"
            " ('U2', null, null, null);");
    }

    static std::string Rows(const IQELRecordSet& rs) {
        std::string out;
        for (rs->First(); !rs->Eof(); rs->Next()) {
            for (int f = 0; f < rs->FieldCount(); ++f) {
                TQELRecordSetField field = rs->Fields(f);
                out += (f ? "|" : "") + (field.IsNull() ? std::string("-") : "[" + field.AsString() + "]");
            }
            out += "\n";
        }
        return out;
    }
};

struct NullCase {
    const char* Sql;
    const char* Oracle;     // rows as "[v]|-" lines
    const char* SqlServer;  // nullptr: not a SQL Server text
};

TEST_F(SqlOracleNulls, SortAndJoinAsTheServers) {
    const NullCase cases[] = {
        // ascending: Oracle last, SQL Server first; descending the other way round
        {"select Project from units where Code = 'U1' order by Project", "[P1]\n[P2]\n-\n", "-\n[P1]\n[P2]\n"},
        {"select Project from units where Code = 'U1' order by Project desc", "-\n[P2]\n[P1]\n",
         "[P2]\n[P1]\n-\n"},
        // a term's own NULLS is kept; several terms, positions, sub-queries
        {"select Project from units where Code = 'U1' order by Project nulls first", "-\n[P1]\n[P2]\n", nullptr},
        {"select Code, Project from units order by 1 desc, Project", "[U2]|-\n[U1]|[P1]\n[U1]|[P2]\n[U1]|-\n",
         "[U2]|-\n[U1]|-\n[U1]|[P1]\n[U1]|[P2]\n"},
        {"select count(*) from (select Project from units order by Project) v", "[4]\n", "[4]\n"},
        // a window's order: the first row of each unit is the one with the smallest project
        {"select Code, Project, row_number() over (partition by Code order by Project) rn from units "
         "where Amount is not null order by rn",
         "[U1]|[P1]|[1]\n[U1]|[P2]|[2]\n[U1]|-|[3]\n", nullptr},
        {"select Project, rank() over (order by Amount desc) r from units where Code = 'U1' or Amount is null "
         "order by r, Project",
         "-|[1]\n[P2]|[2]\n[P1]|[3]\n-|[4]\n", nullptr},
        // ||: a null side is an empty text, two nulls are null
        {"select Name || '合计', Project || ' ' || Name, Name || Project from units where Code = 'U2'",
         "[合计]|[ ]|-\n", nullptr},
        {"select trim(Project) || ' ' || trim(Name) from units where Amount = 2", "[P1 甲]\n", nullptr},
        // || binds as + and -: from the left, after * and /
        {"select 'a' || 2 * 3, Amount + 1 || 'x' from units where Amount = 1", "[a6]|[2x]\n", nullptr},
        {"select Code || '-' || (Amount + 1) from units where Amount = 3", "[U1-4]\n", nullptr},
        {"select (select max(Name) from units where Code = 'U9') || '合计' from dual", "[合计]\n", nullptr},
    };
    for (const NullCase& c : cases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(Rows(ora.OpenRecordSet(c.Sql)), c.Oracle);
        if (c.SqlServer) {
            EXPECT_EQ(Rows(mss.OpenRecordSet(c.Sql)), c.SqlServer);
        }
    }
}

TEST_F(SqlOracleNulls, RenderedTexts) {
    const struct {
        const char* Input;
        int SqlType;
        const char* Expected;
    } cases[] = {
        {"select a from t order by a, b desc, c nulls first", stOracle,
         "select a from t order by a NULLS LAST, b desc NULLS FIRST, c nulls first"},
        {"select row_number() over (partition by a order by b) from t", stOracle,
         "select row_number() over (partition by a order by b NULLS LAST) from t"},
        {"select a || b || c from t", stOracle, "select k8_concat(k8_concat(a, b), c) from t"},
        {"select a from t order by a", stSQLServer, "select a from t order by a"},
        {"select a || b from t", stSQLServer, "select a || b from t"},
        {"select 'x' || 'y'", stOracle, "select k8_concat('x', 'y')"},
        // a chain straight after a word keeps a blank between them
        {"select a from t where c like(select d from u)||'%'", stOracle,
         "select a from t where c GLOB k8_likeglob(k8_concat((select d from u), '%'))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input);
        std::vector<std::string> out = SqlToSQLite(c.Input, c.SqlType);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], c.Expected);
    }
}

}  // namespace

}  // namespace test_sql_oracle_nulls
