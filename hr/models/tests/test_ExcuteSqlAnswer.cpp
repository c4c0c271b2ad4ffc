// The personnel SQL job answered on the embedded database: inserts with new
// row identifiers, selects with the old outer joins, and a failing statement
// that leaves the tables as they were.
#include <gtest/gtest.h>

#include <string>

#include "K8_Util_HrFilter.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/jobs/hr_tables.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/remote/request.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace test_ExcuteSqlAnswer {

using namespace platform::hr_jobs;

namespace {

// Flattens a record set into one string, cells joined by "|" and rows closed by ";", so a single
// comparison checks values, column order and row order together. A missing value leaves its place
// empty, as in "李四 50%d|;", and a set without rows gives an empty string.
std::string HrRows(const platform::IQELRecordSet& rs) {
    std::string out;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        for (int c = 0; c < rs->FieldCount(); ++c) out += (c ? "|" : "") + rs->Fields(c).AsString();
        out += ";";
    }
    return out;
}

// The session is declared before the service, so it is constructed first and destroyed last. Each
// test builds its request after the fixture for the same reason.
struct HrSqlFixture {
    platform::testing::TTestSession session{platform::TAppSettings{{"SQLType", "2"}}};
    platform::TFakeService service{HrServiceID};
    // Reads the table straight from the session's database instead of through a job, so what a job
    // reports is checked by a second path. The table name is joined into the statement as it is;
    // pass plain table names.
    int64_t Count(const std::string& table) {
        return session.Context().Database().Query("select count(*) from " + table)->Fields(0).AsInt64();
    }
};

}  // namespace

TEST(HrSqlAnswer, InsertsGetDistinctRowIdsAndSelectsKeepEmployeesWithoutDetails) {
    HrSqlFixture f;
    platform::IQELRequest request(HrServiceID);
    auto& insert = request.Add<TExcuteSqlJob>(jm_ExcuteSql_Insert);
    insert.Data.TableName = "Hr_EmpBaseInfo";
    insert.AddSql("insert into Hr_EmpBaseInfo (RwID, EmpGuid, EmpName) values (%d, '{E1}', '张三')");
    // The second %d stands inside a text value. Just the first one is replaced by a row
    // identifier, so the name is stored as "李四 50%d" and the select further down has to return it
    // unchanged.
    insert.AddSql("insert into Hr_EmpBaseInfo (RwID, EmpGuid, EmpName) values (%d, '{E2}', '李四 50%d')");
    insert.AddSql("insert into Hr_Empenducation (RwID, EmpGuid, GraduateSchool) values (%d, '{E1}', '北大')");
    request.Execute();
    EXPECT_TRUE(insert.Data.Success);
    EXPECT_EQ(f.Count("Hr_EmpBaseInfo"), 2);
    EXPECT_EQ(insert.Count(), 0);  // the statements run are not sent back

    request.Reset();
    auto& open = request.Add<TExcuteSqlJob>(jm_ExcuteSql_Open);
    // The old join sign =* keeps all rows of the table on its right, here e. 李四 has no education
    // row and still appears, with an empty school; an inner join would return 张三 alone.
    open.Data.SqlText =
        "select e.EmpName, edu.GraduateSchool from Hr_EmpBaseInfo e, Hr_Empenducation edu "
        "where edu.EmpGuid =* e.EmpGuid order by e.EmpGuid";
    request.Execute();
    ASSERT_TRUE(open.Data.Success);
    EXPECT_EQ(HrRows(open.RecordSet()), "张三|北大;李四 50%d|;");

    request.Reset();
    auto& ids = request.Add<TExcuteSqlJob>(jm_ExcuteSql_Open);
    // Counting distinct values is what proves the identifiers differ: with two rows sharing one
    // RwID this would give 1, while a plain count would still give 2.
    ids.Data.SqlText = "select count(distinct RwID) from Hr_EmpBaseInfo";
    request.Execute();
    EXPECT_EQ(HrRows(ids.RecordSet()), "2;");
}

TEST(HrSqlAnswer, AFailingStatementFailsTheJobAndLeavesNothing) {
    HrSqlFixture f;
    platform::IQELRequest request(HrServiceID);
    auto& exec = request.Add<TExcuteSqlJob>(jm_ExcuteSql_Exec);
    // Two statements in one text, parted by a space alone. The first is valid and the second names
    // a column that does not exist, so the count of 0 below shows that the first insert was undone
    // as well.
    exec.Data.SqlText =
        "insert into Hr_EmpType (RwID, StdCode, StdName) values (1, '01', '在职') "
        "insert into Hr_EmpType (RwID, Nope) values (2, 'x')";
    EXPECT_THROW(request.Execute(), platform::EQELException);
    // The exception does not take the job away: its record can still be read afterwards and shows
    // the failure.
    EXPECT_FALSE(exec.Data.Success);
    EXPECT_EQ(f.Count("Hr_EmpType"), 0);

    // An insert job failing half-way leaves nothing and comes back as it was sent.
    request.Reset();
    auto& insert = request.Add<TExcuteSqlJob>(jm_ExcuteSql_Insert);
    insert.AddSql("insert into Hr_EmpType (RwID, StdCode, StdName) values (%d, '01', '在职')");
    insert.AddSql("insert into Hr_EmpType (RwID, Nope) values (%d, 'x')");
    EXPECT_THROW(request.Execute(), platform::EQELException);
    EXPECT_FALSE(insert.Data.Success);
    EXPECT_EQ(f.Count("Hr_EmpType"), 0);
    // A job that succeeds comes back with its list emptied, as the first test checks; one that
    // fails keeps both statements. Index 1 is the second of them, and its %d is still unreplaced,
    // so the caller could correct and send the job again.
    ASSERT_EQ(insert.Count(), 2);
    EXPECT_EQ(insert.ItemAs<TSqlsJobItem>(1).Sql(), "insert into Hr_EmpType (RwID, Nope) values (%d, 'x')");
}

TEST(HrBillCfgFilter, IsTheBillDesignersFilterAndFindsMasterLabelsFirst) {
    static_assert(std::is_same_v<hr_models::TK8BillCfgFilter, platform::TK8BillCfgFilter>);
    hr_models::TK8BillCfgFilter filter;
    const auto* base = platform::TableLabelOfID(tbl_Hr_EmpBaseInfo);
    const auto* edu = platform::TableLabelOfID(tbl_Hr_Empenducation);
    ASSERT_TRUE(base && edu);
    filter.MasterLabels = {base};
    // The base table stands in both lists, the education table among the details alone, and the
    // type table in neither. An identifier found in neither list gives nullptr, not an exception.
    filter.DetailLabels = {edu, base};
    EXPECT_EQ(filter.TableLabelByID(tbl_Hr_EmpBaseInfo), base);
    EXPECT_EQ(filter.TableLabelByID(tbl_Hr_Empenducation), edu);
    EXPECT_EQ(filter.TableLabelByID(tbl_Hr_EmpType), nullptr);
}

TEST(HrSqlAnswer, TheBillListNamesTheFormatsOfTheModelsInTheOrderAsked) {
    HrSqlFixture f;
    // Saved in the order 71681, 71682, 71681, which differs from the order asked for below, so the
    // result cannot come out right by following the saved rows.
    for (auto [model, name] : {std::pair{71681, "工作经历"}, {71682, "教育情况"}, {71681, "工作经历二"}}) {
        platform::TBillFormat format;
        format.StdCode = name;
        format.BillName = name;
        format.ModelID = model;
        format.MasterTableID = uint32_t(model);
        platform::SaveBillFormat(format);
    }
    TGetEmplInfoBillList list;
    // Model 71682 is asked for first, so 教育情况 leads; the two formats of 71681 follow in the order
    // they were saved.
    list.BillModels = "(71682,71681)";
    const auto sets = platform::SimpleCall(list, 0, HrServiceID, {}, {0, 1, 3});
    ASSERT_EQ(sets.size(), 1u);
    std::string names;
    for (sets[0]->First(); !sets[0]->Eof(); sets[0]->Next()) names += sets[0]->FieldByName("BillName").AsString() + ";";
    EXPECT_EQ(names, "教育情况;工作经历;工作经历二;");
    // Text after the closing bracket makes the call throw; it does not widen the selection.
    list.BillModels = "(1) or 1=1";
    EXPECT_THROW(platform::SimpleCall(list, 0, HrServiceID, {}, {0, 1, 3}), platform::EQELException);
}

}  // namespace test_ExcuteSqlAnswer
