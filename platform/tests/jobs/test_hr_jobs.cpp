// The personnel jobs: the row-identifier placeholder, and the jobs streamed
// to and answered by a fake personnel service.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/data/cacheitem.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/local/sqlanswer.h"
#include "platform/data/platformtables.h"
#include "platform/remote/request.h"
#include "platform/sql/sqldb.h"
#include "platform/data/tablelabel.h"
#include "platform/testing/testkit.h"

namespace test_hr_jobs {

using namespace platform;
using namespace platform::hr_jobs;

namespace {

// One statement with the answers expected from both placeholder functions. Where Has is false,
// Filled repeats Sql unchanged, so a new case has to keep the two fields consistent.
struct PlaceholderCase {
    const char* Sql;
    bool Has;
    const char* Filled;  // with row ID 42
};

// A single quote opens or closes a literal, and a doubled quote inside one does not end it: in
// 'it''s %d' the %d is still text. A percent sign followed by something other than d is left
// alone, as in %x. A literal that is not closed reaches to the end of the statement, so the %d in
// 'open %d is not a placeholder.
const PlaceholderCase kPlaceholderCases[] = {
    {"insert into Hr_Exp(RwID,EmpGuid) values(%d,'{A}')", true, "insert into Hr_Exp(RwID,EmpGuid) values(42,'{A}')"},
    {"insert into T values (%d, 'rate 50%d', 'it''s %d')", true, "insert into T values (42, 'rate 50%d', 'it''s %d')"},
    {"insert into T values (1, 'no placeholder')", false, "insert into T values (1, 'no placeholder')"},
    {"update T set A = 'x%' where B like '01%'", false, "update T set A = 'x%' where B like '01%'"},
    {"%d%d", true, "4242"},
    {"insert into T values ('a%', %d, '%d''%d', %d)", true, "insert into T values ('a%', 42, '%d''%d', 42)"},
    {"% %x'%'%d", true, "% %x'%'42"},
    {"select 'open %d", false, "select 'open %d"},
    {"", false, ""},
};

}  // namespace

// Both functions run over the same cases because callers combine them: the fake service below
// first asks whether a placeholder exists and then fills it, which works as long as the two agree
// on what counts as one.
TEST(HrJobsPlaceholder, OnlyPlaceholdersOutsideTextLiteralsAreFilled) {
    for (const auto& c : kPlaceholderCases) {
        EXPECT_EQ(HasRwIDPlaceholder(c.Sql), c.Has) << c.Sql;
        EXPECT_EQ(ReplaceRwIDPlaceholder(c.Sql, 42), c.Filled) << c.Sql;
    }
}

// A personnel service that runs the inserts of TExcuteSqlJob method 2 in a
// database, giving each statement a new row identifier of its table.
class HrJobsService : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so each starts with a new in-memory database holding
    // just row 7. The handler captures the fixture and reads db when a job arrives, not when it is
    // registered.
    void SetUp() override {
        db = TSqlDatabase::Open(":memory:");
        db->ExecScript("create table Hr_EmpWorkExp (RwID integer primary key, EmpGuid varchar(38), Note varchar(60));"
                       "insert into Hr_EmpWorkExp values (7, '{OLD}', 'kept');");
        service.Answer<TExcuteSqlJob>(jm_ExcuteSql_Insert, [this](TExcuteSqlJob& job) {
            // The highest identifier is read once, before the loop, and then counted up in memory.
            // With the seeded row it starts at 7, so two statements get 8 and 9. On an empty table
            // max() is null, ifnull turns it into 0, and the first row would get 1.
            int32_t next = int32_t(db->QueryValue("select ifnull(max(RwID), 0) from " + job.Data.TableName).AsInteger());
            for (int i = 0; i < job.Count(); ++i) {
                const std::string& sql = job.ItemAs<TSqlsJobItem>(i).Sql();
                // Without this check a statement with a fixed identifier would pass through the
                // replacement unchanged and be inserted under a number the service did not assign.
                if (!HasRwIDPlaceholder(sql)) throw EQELException("插入语句缺少行ID占位符：" + sql);
                // The increment comes before the use, since next still holds an identifier that is
                // already taken.
                db->Execute(ReplaceRwIDPlaceholder(sql, ++next));
            }
            // Reached after the last statement has run; an exception in the loop skips it, and the
            // caller gets the error instead of a success flag.
            job.Data.Success = true;
        });
    }

    std::shared_ptr<TSqlDatabase> db;
    // Declared after db and therefore destroyed before it, so the database pointer the handler
    // reaches through the fixture outlasts the service.
    TFakeService service{HrServiceID};
};

TEST_F(HrJobsService, InsertJobGetsNewRowIdentifiersFromTheService) {
    IQELRequest request(HrServiceID);
    auto& job = request.Add<TExcuteSqlJob>(jm_ExcuteSql_Insert);
    job.Data.TableName = "Hr_EmpWorkExp";
    // The second %d stands inside the note's literal and has to arrive in the table as it is,
    // while the first becomes 8.
    job.AddSql("insert into Hr_EmpWorkExp (RwID, EmpGuid, Note) values (%d, '{E1}', 'up 5%d')");
    job.AddSql("insert into Hr_EmpWorkExp (RwID, EmpGuid, Note) values (%d, '{E2}', 'second')");
    request.Execute();

    // The service keeps the job as it was sent. Its texts still show %d although the rows are
    // already stored, because the identifiers are filled in on a copy while the handler runs.
    const auto& sent = service.LastSent<TExcuteSqlJob>(jm_ExcuteSql_Insert);
    ASSERT_EQ(sent.Count(), 2);
    EXPECT_EQ(sent.ItemAs<TSqlsJobItem>(1).Sql(), "insert into Hr_EmpWorkExp (RwID, EmpGuid, Note) values (%d, '{E2}', 'second')");
    auto rows = db->Query("select RwID, EmpGuid, Note from Hr_EmpWorkExp order by RwID");
    ASSERT_EQ(rows->RecordCount(), 3);
    // Positions count from 0 and the rows are ordered by identifier, so position 0 is the seeded
    // row 7 and position 1 the first inserted one.
    rows->MoveTo(1);
    EXPECT_EQ(rows->Fields(0).AsInteger(), 8);
    EXPECT_EQ(rows->Fields(1).AsString(), "{E1}");
    EXPECT_EQ(rows->Fields(2).AsString(), "up 5%d");
    rows->MoveTo(2);
    EXPECT_EQ(rows->Fields(0).AsInteger(), 9);

    // A statement without the placeholder fails the job with the service's message.
    request.Reset();
    // The request is reused after its reset, so the answer of the first job has to be checked
    // before this point. The new job needs its table name again; nothing is carried over from the
    // previous one.
    auto& bad = request.Add<TExcuteSqlJob>(jm_ExcuteSql_Insert);
    bad.Data.TableName = "Hr_EmpWorkExp";
    bad.AddSql("insert into Hr_EmpWorkExp (RwID) values (1)");
    // A try block is used instead of EXPECT_THROW because the message itself is examined. The
    // search looks for its fixed beginning, as the service appends the offending statement. FAIL()
    // covers the case in which Execute returns normally.
    try {
        request.Execute();
        FAIL() << "the job should fail";
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("插入语句缺少行ID占位符"), std::string::npos) << e.what();
    }
}

TEST_F(HrJobsService, SelectAnswersSuccessAndItsRecordSet) {
    // Adds a second handler beside the insert handler from SetUp; the method identifier decides
    // which of them answers a TExcuteSqlJob.
    service.Answer<TExcuteSqlJob>(jm_ExcuteSql_Open, [this](TExcuteSqlJob& job) {
        job.AddRecordSet(db->Query(job.Data.SqlText));
        job.Data.Success = true;
    });
    IQELRequest request(HrServiceID);
    auto& job = request.Add<TExcuteSqlJob>(jm_ExcuteSql_Open);
    job.Data.SqlText = "select RwID, Note from Hr_EmpWorkExp";
    request.Execute();
    EXPECT_TRUE(job.Data.Success);
    // The pointer is asserted first because the following lines dereference it. The note is then
    // read without a move, which relies on the received record set standing on its first row.
    ASSERT_TRUE(job.RecordSet());
    EXPECT_EQ(job.RecordSet()->RecordCount(), 1);
    EXPECT_EQ(job.RecordSet()->FieldByName("Note").AsString(), "kept");
}

TEST(HrJobs, OrganisationJobsTravelWithTheirRecords) {
    TFakeService service(HrServiceID);
    // The result is true just for the code 0103, so a true answer also shows that the code reached
    // the service.
    service.Answer<TSetOrgDataJob>(jm_SetOrgData_New, [](TSetOrgDataJob& job) { job.Data.Result = job.Data.StdCode == "0103"; });
    IQELRequest request(HrServiceID);
    auto& job = request.Add<TSetOrgDataJob>(jm_SetOrgData_New);
    EXPECT_EQ(job.Data.AreaId, -1) << "code rows start as none";
    EXPECT_EQ(job.Data.WorkEfficiencyId, -1);
    job.Data.NodeTypeId = NodeTypeCorp;
    job.Data.StdCode = "0103";
    job.Data.StdName = "分公司";
    job.Data.Level = -2;
    job.Data.OrgParent = "{00000000-0000-0000-0000-000000000001}";
    job.Data.TaxAreaId = 12;
    job.Data.FoundYear = "1998";
    request.Execute();
    EXPECT_TRUE(job.Data.Result);
    const auto& sent = service.LastSent<TSetOrgDataJob>(jm_SetOrgData_New);
    // The handler has set Result to true in the caller's job since it was sent, so comparing the
    // two records directly would fail. The lambda compares against a copy with that one field put
    // back to false.
    EXPECT_TRUE(RecordEquals(sent.Data, [&] {
        TSetOrgDataJobData d = job.Data;
        d.Result = false;  // as it was sent
        return d;
    }()));

    // An empty handler is enough to let Execute succeed; the checks below look at what was sent
    // and not at an answer.
    service.Answer<TInsertEmpWorkExpJob>(jm_InsertEmpWorkExp_Redeploy, [](TInsertEmpWorkExpJob&) {});
    request.Reset();
    auto& exp = request.Add<TInsertEmpWorkExpJob>(jm_InsertEmpWorkExp_Redeploy);
    EXPECT_EQ(exp.Data.OldStateId, -1);
    exp.Data.EmpGuid = "{E1}";
    exp.Data.OldDeptGuid = "{D1}";
    // The date is a day number and 0.5 adds half a day, that is noon. A stream that kept whole
    // days would lose it and fail the comparison below.
    exp.Data.ChangeTime = EncodeDate(2026, 3, 15) + 0.5;
    request.Execute();
    const auto& expSent = service.LastSent<TInsertEmpWorkExpJob>(jm_InsertEmpWorkExp_Redeploy);
    EXPECT_EQ(expSent.Data.OldDeptGuid, "{D1}");
    EXPECT_DOUBLE_EQ(expSent.Data.ChangeTime, EncodeDate(2026, 3, 15) + 0.5);
}

TEST(HrJobs, BatchJobCarriesRowsFieldInfosAndNewRowIdentifiers) {
    TFakeService service(HrServiceID);
    const TQELDBTableLabel& units = TableLabelByID(tbl_OrgUnit);
    // Answers with one row for each of the identifiers 3 and 5 and copies the received condition
    // into the name column, so the caller can tell from the rows that its SqlText arrived.
    service.Answer<TBatchThingJob>(jm_BatchThing_Fetch, [&](TBatchThingJob& job) {
        for (int id : {3, 5}) {
            // Passing the job makes the new row one of its items; no separate Add is needed, and
            // the caller counts two items afterwards.
            TK8CacheItem& row = units.CreateEmptyCacheItem(job);
            row.FieldByColumnID(orgRwID).SetAsInteger(id);
            row.FieldByColumnID(orgStdName).SetAsString(job.Data.SqlText);
        }
    });
    service.Answer<TBatchThingJob>(jm_BatchThing_Add, [](TBatchThingJob& job) { job.Data.RwIDs = "11,12"; });
    service.Answer<TBatchThingJob>(jm_BatchThing_Update, [](TBatchThingJob&) {});

    IQELRequest request(HrServiceID);
    auto& fetch = request.Add<TBatchThingJob>(jm_BatchThing_Fetch);
    fetch.Data.TableId = int32_t(tbl_OrgUnit);
    fetch.Data.SqlText = " EmpGUID in('{A}')";
    request.Execute();
    ASSERT_EQ(fetch.Count(), 2);
    // Index 1 is the second row, the one with identifier 5. The leading space of the condition has
    // to survive the trip both ways.
    auto& second = fetch.ItemAs<TK8CacheItem>(1);
    EXPECT_EQ(second.FieldByColumnID(orgRwID).AsInteger(), 5);
    EXPECT_EQ(second.FieldByColumnID(orgStdName).AsString(), " EmpGUID in('{A}')");

    request.Reset();
    auto& add = request.Add<TBatchThingJob>(jm_BatchThing_Add);
    add.Data.EmpGuids = "'{A}','{B}'";
    request.Execute();
    EXPECT_EQ(add.Data.RwIDs, "11,12");

    request.Reset();
    auto& update = request.Add<TBatchThingJob>(jm_BatchThing_Update);
    update.Data.SqlText = "Update Hr_EmpBaseInfo Set DeptGuid='{D}' Where RwID in( 11,12)";
    update.Data.RelatedUpdate = true;
    // Field infos are appended in order and read back by index. The two differ in type, text and
    // integer, so the value has to travel together with its type: the second must come back equal
    // to an integer 4.
    update.AppendFieldArr(TFieldInfo{83, "DeptGuid", dtGuidText, Variant("{D}")});
    update.AppendFieldArr(TFieldInfo{109, "PositionId", dtInteger, Variant(int32_t(4))});
    request.Execute();
    const auto& sent = service.LastSent<TBatchThingJob>(jm_BatchThing_Update);
    ASSERT_EQ(sent.GetFieldInfoArrLength(), 2);
    EXPECT_EQ(sent.Data.FieldInfos[0].ColumnName, "DeptGuid");
    EXPECT_EQ(sent.Data.FieldInfos[1].Value, Variant(int32_t(4)));
    EXPECT_TRUE(sent.Data.RelatedUpdate);
}

TEST(HrJobs, TypedCallsOfThePersonnelService) {
    TFakeService service(HrServiceID);
    // This handler answers through the record itself. It returns 31 for the identifier including
    // its single quotes, and 0 for anything else, so the caller has to send the quotes as part of
    // the value.
    service.AnswerCall<TGetBaseEmplInfoBillRwIDByEmplGuidRec>([](TGetBaseEmplInfoBillRwIDByEmplGuidRec& rec) {
        rec.RwID = rec.EmpGuid == "'{E1}'" ? 31 : 0;
    });
    // A handler that also answers rows takes the call context as a second parameter and adds its
    // record sets there. The row is appended only for the expected model list, so a lost parameter
    // would show as an empty set.
    service.AnswerCall<TGetEmplInfoBillList>([](TGetEmplInfoBillList& rec, TQELSimpleCallContext& call) {
        TQELRecordSet& rs = call.AddRecordSet();
        rs.AddField("RwID", dtInteger);
        rs.AddField("BillName", dtString, 60);
        if (rec.BillModels == "(71680,71681)") rs.AppendRow({Variant(int32_t(1)), Variant("人事基本信息表")});
    });

    TGetBaseEmplInfoBillRwIDByEmplGuidRec rec;
    rec.EmpGuid = "'{E1}'";
    // The answer is written back into the same record that carried the question, which is why rec
    // is not const and is read after the call.
    SimpleCall(rec, 0, HrServiceID, {}, {0, 1, 3});
    EXPECT_EQ(rec.RwID, 31);

    TGetEmplInfoBillList list;
    list.BillModels = "(71680,71681)";
    // Record sets come back as the return value, apart from the record's own fields. Their number
    // is asserted before the first one is indexed.
    auto sets = SimpleCall(list, 0, HrServiceID, {}, {0, 1, 3});
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->RecordCount(), 1);
    EXPECT_EQ(sets[0]->FieldByName("BillName").AsString(), "人事基本信息表");
}

TEST(HrJobs, EveryJobIsRegisteredAndRoundTripsThroughItsStream) {
    TQueryEmpJob emp;
    emp.SetMethod(jm_QueryEmp_Load);
    emp.Data.DeptGuids = "'{D1}','{D2}'";
    emp.Data.EmpCondition = "Hr_EmpType.StdCode Like '01%'";
    emp.Data.OrderField = "EmpOrderInDept";
    emp.Data.SortField = "EmpName";
    emp.Data.DeptFlag = true;
    // The job is written to a blob and read into a new object. The method is compared separately
    // from the data, because both must survive for the receiver to know what is asked.
    auto back = LoadObjectFromBlobAs<TQueryEmpJob>(SaveObjectToBlob(emp));
    EXPECT_TRUE(back->SameData(emp));
    EXPECT_EQ(back->Method(), jm_QueryEmp_Load);

    // These classes are checked for registration alone; the round trip above covers TQueryEmpJob.
    // The list is kept by hand, so a new job or item class has to be added here to be checked.
    for (ClassID id : {TSqlsJobItem::K8ClassID, TExcuteSqlJob::K8ClassID, TQueryOrgJob::K8ClassID,
                       TQueryEmpJob::K8ClassID, TSetOrgDataJob::K8ClassID, TInsertEmpWorkExpJob::K8ClassID,
                       TBatchThingJob::K8ClassID})
        EXPECT_TRUE(BaseRegistry().Contains(id)) << ClassIDToStr(id);
}

}  // namespace test_hr_jobs
