// Fixture entries standing for the server: effects on the logged-in
// database in one transaction with the answer read from it, parameters
// bound from the request and the login, and the keys refused when malformed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/local/fixtureservice.h"
#include "platform/remote/request.h"
#include "platform/testing/fixture.h"
#include "test_util.h"

namespace test_fixture_standin {

using namespace platform;
using platform::testing::ErrorOf;
using platform::testing::TTestSession;

namespace {

// The request is addressed to this number and the fixture texts spell the same value as
// "0x7FEE2210". Change both together, since the entries are held as strings that the compiler
// cannot compare with the constant.
constexpr uint32_t kService = 0x7FEE2210;

// The numbers matter as well as the names: an entry may carry "method": 1, which is jm_SiSave
// here. Entries without that key answer both load and save requests in the cases below.
enum TSiMethod : uint8_t { jm_SiLoad = 0, jm_SiSave = 1 };

// The field names are a contract with the SQL in the entries. :Number and :Text bind from them,
// and a column written "as Year" or "as Text" is put back into the field of that name, so a rename
// here has to be followed in the SQL strings.
struct TSiData {
    std::string Number;
    int32_t Year = 0;
    std::string Text;
};
K8_RECORD(TSiData, Number, Year, Text);
K8_RECORDS_DEFINE(TSiData);

// itemsSql fills these fields by column alias, as in "Caption as Code, OrgID + 4 as Amount".
struct TSiItemData {
    std::string Code;
    double Amount = 0;
};
K8_RECORD(TSiItemData, Code, Amount);
K8_RECORDS_DEFINE(TSiItemData);

// Serves in two places: as the item class of TSiJob and as the line held by a TSiHead.
class TSiItem : public TQELRecordObj<TQELCollectionItem, TSiItemData> {
public:
    K8_CLASS(TSiItem, 0x7FEE2201);
};

// Based on TQELRecordSetJob because one case has the answer carry record sets, which the test
// reads through RecordSetCount and RecordSets. TSiItem in the K8_JOB line is the row class for
// itemsSql, so the entries for this job get by without an itemClass key.
class TSiJob : public TQELRecordSetJob {
public:
    K8_JOB(TSiJob, 0x7FEE2202, TSiMethod, TSiItem);
    TSiData Data;
    // The base describes its part first and Data follows. Passing Data to the filter makes its
    // fields part of the job itself, which is how SQL can bind :Number directly and fieldsSql can
    // write Year.
    void DefineRecord(IQELFilter& f) override {
        TQELRecordSetJob::DefineRecord(f);
        f.DefineRecordData(Data);
    }
};

// Used in two roles: as the record passed to SimpleCall, and as the element type of
// TSiLinesData::Lines.
struct TSiCall {
    std::string Code;
    int32_t Count = 0;
};
K8_RECORD(TSiCall, Code, Count);
K8_RECORDS_DEFINE(TSiCall);

// Rows of another kind that a job of the same class may answer.
struct TSiOtherData {
    std::string Name;
};
K8_RECORD(TSiOtherData, Name);
K8_RECORDS_DEFINE(TSiOtherData);

class TSiOtherItem : public TQELRecordObj<TQELCollectionItem, TSiOtherData> {
public:
    // The test for named item classes also selects this class by its number, written as the text
    // "0x7FEE2203", so the two must stay equal.
    K8_CLASS(TSiOtherItem, 0x7FEE2203);
};

// A job whose items are rows of several kinds declares no item class.
class TSiRowsJob : public TQELJob {
public:
    K8_JOB(TSiRowsJob, 0x7FEE2204, TSiMethod);
};

// A job that sends its lines as an array of records in its own record.
struct TSiLinesData {
    std::string Number;
    // forEachElement and elementsSql refer to this array by its field name, "Lines". The tests use
    // "Nope" for a name that the job does not have.
    std::vector<TSiCall> Lines;
};
K8_RECORD(TSiLinesData, Number, Lines);
K8_RECORDS_DEFINE(TSiLinesData);

class TSiLinesJob : public TQELJob {
public:
    K8_JOB(TSiLinesJob, 0x7FEE2205, TSiMethod);
    TSiLinesData Data;
    void DefineRecord(IQELFilter& f) override {
        TQELJob::DefineRecord(f);
        f.DefineRecordData(Data);
    }
};

// A bill head sent as an item, its lines as the head's own items.
class TSiHead : public TQELRecordObj<TQELCollection, TSiData> {
public:
    // Derived from TQELCollection so that a head can hold lines of its own. No line class is given
    // here, so the entry that reads lines back names it in subItemClass.
    K8_CLASS(TSiHead, 0x7FEE2206);
};

// The job's record and its heads' records are both TSiData, so Number and Text exist at two
// levels. The test of lines sent relies on this overlap to show which level a parameter binds
// from.
class TSiHeadsJob : public TQELJob {
public:
    K8_JOB(TSiHeadsJob, 0x7FEE2207, TSiMethod, TSiHead);
    TSiData Data;
    void DefineRecord(IQELFilter& f) override {
        TQELJob::DefineRecord(f);
        f.DefineRecordData(Data);
    }
};

// The fixture texts name classes by string, and a class name that is not registered is refused
// when the text is parsed, as "TNoSuchRow" shows. A new job or item class used in an entry
// therefore has to be added to this list.
K8_REGISTER_CLASSES(TSiItem, TSiJob, TSiOtherItem, TSiRowsJob, TSiLinesJob, TSiHead, TSiHeadsJob);

// Flattens the operation log to one string, with "|" between columns and ";" between rows, so that
// a single comparison covers row count, order and content. Ordering by RwID gives insertion order.
// Where an insert leaves columns out, UserName reads as empty text and OrgID as 0, giving for
// example "01|P2||0|2026-03-15".
std::string Log(TK8UIContext& ctx) {
    std::string out;
    auto rs = ctx.Database().Query("select Caption, LogText, UserName, OrgID, LogTime from Sys_OperationLog order by RwID");
    for (int r = 0; r < rs->RecordCount(); ++r) {
        rs->MoveTo(r);
        if (r) out += ";";
        for (int c = 0; c < rs->FieldCount(); ++c) out += (c ? "|" : "") + rs->Fields(c).AsString();
    }
    return out;
}

std::string Items(TSiJob& job) {
    std::string out;
    for (int i = 0; i < job.Count(); ++i)
        out += (i ? ";" : "") + job.ItemAs<TSiItem>(i).Data.Code + "=" +
               std::to_string(int(job.ItemAs<TSiItem>(i).Data.Amount));
    return out;
}

// One row of the table test. Error decides which members count: when it is set, only the message
// and LogAfter are compared, so such rows leave Fields, ItemsAfter and RecordSet empty. LogAfter
// is compared in both outcomes.
struct StandInCase {
    const char* Name;
    const char* Entry;          // the job entry
    TSiMethod Method;
    std::string Number, Text;   // the job as sent
    // One TSiItem is sent for each code, with Amount left at 0. That is why items which come back
    // untouched read "01=0;02=0".
    std::vector<std::string> ItemCodes;
    const char* Error;          // part of the failure; nullptr: answered
    std::string Fields;         // Year|Text afterwards
    std::string ItemsAfter;
    // Compared with the record set at index 1, and only when this text is not empty. An empty
    // string skips the check; it does not assert that there are no rows.
    std::string RecordSet;      // first record set's rows
    std::string LogAfter;       // Sys_OperationLog afterwards
};

// The log row that the test inserts before each case, in the format of Log. It has to be defined
// above kCases, whose initialisers copy it: objects in one source file are initialised in order of
// definition.
const std::string kSeed = "old|before|u|0|2026-01-01";

// In the first case the effect stores OrgID 1 from the login, and itemsSql then finds that row by
// its text and computes 1 + 4, hence "P1=5". In the second, two items give two rows with LogText
// P2, so the count puts 2 into Year. In the fourth, the update succeeds and the insert then
// collides with the seed row's RwID 1; the expected seed still says "before", which proves that
// the update was rolled back too.
const StandInCase kCases[] = {
    {"the effect writes and the items read it back",
     R"J({"class": "TSiJob", "method": 1, "standIn": "服务器记下保存",
         "effect": ["insert into Sys_OperationLog (LogTime, Caption, LogText, UserName, OrgID) values (:LoginDate, :Number, :Text, :LoginUser, :LoginOrgID)"],
         "itemsSql": "select Caption as Code, OrgID + 4 as Amount from Sys_OperationLog where LogText = :Text"})J",
     jm_SiSave, "P1", "计划一", {}, nullptr, "0|计划一", "P1=5", "",
     kSeed + ";P1|计划一|admin|1|2026-03-15"},
    {"an effect per item sent, counted back into a field",
     R"J({"class": "TSiJob", "standIn": "服务器逐行记下明细",
         "effect": [{"sql": "insert into Sys_OperationLog (LogTime, Caption, LogText) values (:LoginDate, :Code, :Number)", "forEachItem": true}],
         "fieldsSql": "select count(*) as Year from Sys_OperationLog where LogText = :Number"})J",
     jm_SiSave, "P2", "", {"01", "02"}, nullptr, "2|", "01=0;02=0", "",
     kSeed + ";01|P2||0|2026-03-15;02|P2||0|2026-03-15"},
    {"a failing second effect leaves nothing written",
     R"J({"class": "TSiJob", "standIn": "服务器记下保存",
         "effect": ["insert into Sys_OperationLog (LogTime, Caption) values (:LoginDate, :Number)",
                    "insert into Sys_OperationLog (LogTime, Caption) values (:LoginDate, :Nope)"]})J",
     jm_SiSave, "P3", "", {}, "夹具文件 standin.json 第 1 行（作业 TSiJob）：参数 :Nope 没有值", "", "", "", kSeed},
    {"a statement the engine refuses leaves nothing written",
     R"J({"class": "TSiJob", "standIn": "服务器记下保存",
         "effect": ["update Sys_OperationLog set LogText = :Number",
                    "insert into Sys_OperationLog (RwID, LogTime) values (1, :LoginDate)"]})J",
     jm_SiSave, "P3", "", {}, "UNIQUE constraint failed", "", "", "", kSeed},
    {"a quote or SQL in a value is data",
     R"J({"class": "TSiJob", "standIn": "服务器记下保存",
         "effect": ["insert into Sys_OperationLog (LogTime, Caption, LogText) values (:LoginDate, :Number, :Text)"],
         "fieldsSql": "select LogText as Text from Sys_OperationLog where Caption = :Number"})J",
     jm_SiSave, "O'Neil", "x'); delete from Sys_OperationLog; --", {}, nullptr,
     "0|x'); delete from Sys_OperationLog; --", "", "",
     kSeed + ";O'Neil|x'); delete from Sys_OperationLog; --||0|2026-03-15"},
    {"the login's values",
     R"J({"class": "TSiJob", "standIn": "服务器读登录",
         "fieldsSql": "select :LoginYear as Year, :LoginUser || '/' || :LoginOrgCode || '/' || :LoginDate || '/' || :LoginPeriod || '/' || :LoginOrgID as Text from dual"})J",
     jm_SiLoad, "", "", {}, nullptr, "2026|admin/001/2026-03-15/3/1", "", "", kSeed},
    {"a record set from a query, in the Oracle form",
     R"J({"class": "TSiJob", "standIn": "服务器列出日志",
         "recordSets": [{"columns": ["A"], "rows": [[1]]}, {"sql": "select Caption, nvl(UserName, '-') as U from Sys_OperationLog where Caption = :Number"}]})J",
     jm_SiLoad, "old", "", {}, nullptr, "0|", "", "old|u", kSeed},
    {"no row leaves the fields as they are",
     R"J({"class": "TSiJob", "standIn": "服务器读计划",
         "fieldsSql": "select 7 as Year from Sys_OperationLog where Caption = :Number"})J",
     jm_SiLoad, "none", "sent", {}, nullptr, "0|sent", "", "", kSeed},
    {"a column the answer lacks is named and nothing stays",
     R"J({"class": "TSiJob", "standIn": "服务器记下保存",
         "effect": ["insert into Sys_OperationLog (LogTime, Caption) values (:LoginDate, :Number)"],
         "fieldsSql": "select 1 as Nope from dual"})J",
     jm_SiSave, "P4", "", {}, "没有字段“Nope”", "", "", "", kSeed},
    {"a refusal the server names stops the job before any effect",
     R"J({"class": "TSiJob", "standIn": "服务器检查后记下保存",
         "refuse": ["select '计划名称不能为空' from dual where coalesce(:Text, '') = ''"],
         "effect": ["insert into Sys_OperationLog (LogTime, Caption) values (:LoginDate, :Number)"]})J",
     jm_SiSave, "P5", "", {}, "计划名称不能为空", "", "", "", kSeed},
    {"a refusal query without a row lets the effects run",
     R"J({"class": "TSiJob", "standIn": "服务器检查后记下保存",
         "refuse": ["select '计划名称不能为空' from dual where coalesce(:Text, '') = ''"],
         "effect": ["insert into Sys_OperationLog (LogTime, Caption, LogText) values (:LoginDate, :Number, :Text)"]})J",
     jm_SiSave, "P6", "计划六", {}, nullptr, "0|计划六", "", "", kSeed + ";P6|计划六||0|2026-03-15"},
    {"a refusal per item names the item that fails, and no item is written",
     R"J({"class": "TSiJob", "standIn": "服务器逐行检查后记下明细",
         "refuse": [{"sql": "select '明细 ' || :Code || ' 已经存在' from Sys_OperationLog where Caption = :Code", "forEachItem": true}],
         "effect": [{"sql": "insert into Sys_OperationLog (LogTime, Caption, LogText) values (:LoginDate, :Code, :Number)", "forEachItem": true}]})J",
     jm_SiSave, "P7", "", {"new", "old"}, "明细 old 已经存在", "", "", "", kSeed},
};

}  // namespace

// Runs each case from login to log check. The fixture must be installed before Execute, and the
// answers are read from the same job object that was sent, because Execute fills it in place.
TEST(FixtureStandIn, EntriesAnswerFromTheDatabaseAndWriteInOneTransaction) {
    for (const StandInCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        // Made inside the loop because the expected logs start with the seed row alone, and
        // because one case counts on that row having RwID 1. Rows left from an earlier case would
        // break both.
        TTestSession session;
        // The organisation has to exist before the login. Its code and id are what :LoginOrgCode
        // and :LoginOrgID return, seen in the expected text "admin/001/2026-03-15/3/1".
        session.Database()->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL) values (1, '001', '本单位', 1)");
        // This date is the source of three parameters: :LoginDate gives 2026-03-15, :LoginYear
        // 2026 and :LoginPeriod 3. A change here means changing the expected logs as well.
        session.Login(EncodeDate(2026, 3, 15));
        TK8UIContext& ctx = session.Context();
        ctx.Database().Execute(
            "insert into Sys_OperationLog (LogTime, Caption, LogText, UserName) values ('2026-01-01', 'old', 'before', 'u')");
        auto fixture = TFixtureService::FromText(
            std::string(R"J({"service": "0x7FEE2210", "standIn": "测试服务器", "jobs": [)J") + c.Entry + "]}",
            "standin.json");
        fixture->Install();
        IQELRequest request(kService);
        auto& job = request.Add<TSiJob>(c.Method);
        job.Data.Number = c.Number;
        job.Data.Text = c.Text;
        for (const auto& code : c.ItemCodes) job.Add<TSiItem>().Data.Code = code;
        if (c.Error) {
            // Only a part of the message is searched for, since some texts come from the database
            // engine, such as "UNIQUE constraint failed", and carry more detail around them.
            const std::string error = ErrorOf([&] { request.Execute(); });
            EXPECT_NE(error.find(c.Error), std::string::npos) << error;
        } else {
            // A failed ASSERT leaves the whole test function, so the cases after it do not run,
            // whereas a failed EXPECT lets the loop go on.
            ASSERT_NO_THROW(request.Execute());
            // When fieldsSql finds no row, the values sent remain: Text "sent" and Year 0 come
            // back as "0|sent".
            EXPECT_EQ(std::to_string(job.Data.Year) + "|" + job.Data.Text, c.Fields);
            EXPECT_EQ(Items(job), c.ItemsAfter);
            if (!c.RecordSet.empty()) {
                // The entry lists two sets, one with fixed rows and one from a query. The count is
                // asserted first because the set at index 1, the query's, is read next.
                ASSERT_EQ(job.RecordSetCount(), 2);
                auto rs = job.RecordSets(1);
                std::string rows;
                for (int r = 0; r < rs->RecordCount(); ++r) {
                    rs->MoveTo(r);
                    rows += (r ? ";" : "") + rs->Fields(0).AsString() + "|" + rs->Fields(1).AsString();
                }
                EXPECT_EQ(rows, c.RecordSet);
            }
        }
        // Checked after success and failure alike: a job that fails must not leave its transaction
        // open on the login's database.
        EXPECT_FALSE(ctx.Database().InTransaction());
        // Failures expect the seed alone. In the refusal per item, "new" passes the check and
        // "old" matches the seed's Caption; since "new" is missing from the log as well, the
        // refusals for all the items must come before the first effect.
        EXPECT_EQ(Log(ctx), c.LogAfter);
    }
}

// The server's refusal reaches the person in the server's words alone, not
// as a fault of the fixture file.
TEST(FixtureStandIn, ARefusalIsTheServersOwnMessage) {
    TTestSession session;
    session.Database()->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL) values (1, '001', '本单位', 1)");
    session.Login(EncodeDate(2026, 3, 15));
    auto fixture = TFixtureService::FromText(
        R"J({"service": "0x7FEE2210", "standIn": "测试服务器", "jobs": [
            {"class": "TSiJob", "standIn": "服务器检查", "refuse": ["select '应付科目不能为空' from dual"]}]})J",
        "standin.json");
    fixture->Install();
    IQELRequest request(kService);
    // No data is filled in, because the refusal query binds no parameter and has no condition: it
    // returns its one row whatever is sent.
    request.Add<TSiJob>(jm_SiSave);
    // Compared for equality, not searched, so a prefix with the file name and line, as the :Nope
    // failure has, would fail the test.
    EXPECT_EQ(ErrorOf([&] { request.Execute(); }), "应付科目不能为空");
    EXPECT_FALSE(session.Context().Database().InTransaction());
}

// A job whose answers are rows of several kinds names the items' class.
TEST(FixtureStandIn, ItemsOfANamedClass) {
    TTestSession session;
    session.Database()->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL) values (1, '001', '本单位', 1)");
    session.Login(EncodeDate(2026, 3, 15));
    session.Context().Database().Execute(
        "insert into Sys_OperationLog (LogTime, Caption) values ('2026-01-01', '甲'), ('2026-01-02', '乙')");
    // The class may be given by its name or by its number as text. The strings bring their own
    // quotes because they are pasted into the JSON as they stand.
    for (const char* itemClass : {"\"TSiOtherItem\"", "\"0x7FEE2203\""}) {
        SCOPED_TRACE(itemClass);
        auto fixture = TFixtureService::FromText(
            std::string(R"J({"service": "0x7FEE2210", "jobs": [{"class": "TSiRowsJob", "standIn": "服务器列出名称",
                "itemsSql": "select Caption as Name from Sys_OperationLog order by RwID", "itemClass": )J") +
                itemClass + "}]}",
            "other.json");
        fixture->Install();
        IQELRequest request(kService);
        auto& job = request.Add<TSiRowsJob>(jm_SiLoad);
        ASSERT_NO_THROW(request.Execute());
        // An ASSERT, because the next lines read items 0 and 1 and must not run when fewer came
        // back.
        ASSERT_EQ(job.Count(), 2);
        EXPECT_EQ(job.ItemAs<TSiOtherItem>(0).Data.Name, "甲");
        EXPECT_EQ(job.ItemAs<TSiOtherItem>(1).Data.Name, "乙");
    }
    // No request is executed here: FromText itself throws, so an unknown item class is found when
    // the fixture is read and not when a job first needs it.
    const std::string error = ErrorOf([] {
        TFixtureService::FromText(R"J({"service": "0x7FEE2210", "jobs": [{"class": "TSiJob", "standIn": "x",
            "itemsSql": "select 1 from dual", "itemClass": "TNoSuchRow"}]})J",
                                  "bad.json");
    });
    EXPECT_NE(error.find("字段“itemClass”：明细类“TNoSuchRow”没有注册。"), std::string::npos) << error;
}

// The effect runs before fieldsSql, as it does for jobs. Two rows with Caption A exist and the
// effect adds one, so Count becomes 3; a result of 2 would mean that the query ran first. Code
// keeps "A" because the query has no column of that name.
TEST(FixtureStandIn, CallRecordsTakeFieldsFromAQuery) {
    TTestSession session;
    session.Database()->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL) values (1, '001', '本单位', 1)");
    session.Login(EncodeDate(2026, 3, 15));
    session.Context().Database().Execute(
        "insert into Sys_OperationLog (LogTime, Caption) values ('2026-01-01', 'A'), ('2026-01-02', 'A')");
    auto fixture = TFixtureService::FromText(R"J({"service": "0x7FEE2210", "calls": [
        {"record": "TSiCall", "standIn": "服务器数日志",
         "effect": ["insert into Sys_OperationLog (LogTime, Caption) values (:LoginDate, :Code)"],
         "fieldsSql": "select count(*) as Count from Sys_OperationLog where Caption = :Code"}]})J",
                                             "calls.json");
    fixture->Install();
    TSiCall call{"A", 0};
    SimpleCall(call, 0, kService);
    EXPECT_EQ(call.Count, 3);
    EXPECT_EQ(call.Code, "A");
}

// Each entry has one mistake and must fail in FromText with the line and the key at fault. Keys
// inside a nested object are named by the inner key, and an array element by its index, so a blank
// statement in "effect" is reported as field "0".
TEST(FixtureStandIn, MalformedKeysAreRefusedNamingTheLineAndField) {
    struct Bad {
        const char* Entry;
        const char* Message;
    };
    // The table also shows that bills requires standIn just as the SQL keys do, and that a
    // statement made of spaces counts as empty.
    const Bad cases[] = {
        {R"J({"class": "TSiJob", "effect": ["delete from Sys_OperationLog"]})J", "字段“standIn”：带 SQL"},
        {R"J({"class": "TSiJob", "recordSets": [{"sql": "select 1 from dual"}]})J", "字段“standIn”"},
        {R"J({"class": "TSiJob", "standIn": "", "fieldsSql": "select 1 from dual"})J", "字段“standIn”：应为非空文本"},
        {R"J({"class": "TSiJob", "standIn": "x", "effect": "delete from Sys_OperationLog"})J", "字段“effect”：应为 SQL 语句的非空数组"},
        {R"J({"class": "TSiJob", "standIn": "x", "effect": [{"sql": "delete from T", "each": true}]})J", "字段“each”：未知的字段"},
        {R"J({"class": "TSiJob", "standIn": "x", "effect": [" "]})J", "字段“0”：SQL 不能为空"},
        {R"J({"class": "TSiJob", "standIn": "x", "itemsSql": "select 1 from dual", "items": []})J", "字段“itemsSql”：items 和 itemsSql"},
        {R"J({"class": "TSiJob", "standIn": "x", "fieldsSql": 3})J", "字段“fieldsSql”：应为 SQL 文本"},
        {R"J({"class": "TSiJob", "bills": {"37": "YS_ReceAcco1"}})J", "字段“standIn”：带 SQL"},
        {R"J({"class": "TSiJob", "standIn": "x", "bills": {"3x": "YS_ReceAcco1"}})J", "字段“3x”：单据类型应为整数"},
        {R"J({"class": "TSiJob", "standIn": "x", "bills": {"37": ""}})J", "字段“37”：应为表头的表名"},
        {R"J({"class": "TSiJob", "standIn": "x", "bills": []})J", "字段“bills”：应为对象"},
        {R"J({"class": "TSiJob", "standIn": "x", "bill": {"table": "T", "rowID": "A", "rowVersion": "B"}})J", "字段“code”：应为非空文本"},
        {R"J({"class": "TSiJob", "standIn": "x", "bill": {"table": "T", "rowID": "A", "rowVersion": "B", "code": "C", "id": 1}})J", "字段“id”：未知的字段"},
        {R"J({"class": "TSiJob", "standIn": "x", "bill": "T"})J", "字段“bill”：应为对象"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.Entry);
        const std::string error = ErrorOf([&] {
            TFixtureService::FromText(std::string("{\"service\": \"0x7FEE2210\",\n\"jobs\": [\n") + c.Entry + "]}",
                                      "bad.json");
        });
        EXPECT_NE(error.find("夹具文件 bad.json 第 3 行"), std::string::npos) << error;
        EXPECT_NE(error.find(c.Message), std::string::npos) << error;
    }
    // A call has no items sent: an effect per item is refused there.
    const std::string error = ErrorOf([] {
        // For a call the key is reported as an unknown field, the same answer a misspelt key gets,
        // and not as a known key in the wrong place.
        TFixtureService::FromText(R"J({"service": "0x7FEE2210", "calls": [{"record": "TSiCall", "standIn": "x",
            "effect": [{"sql": "delete from T", "forEachItem": true}]}]})J",
                                  "bad.json");
    });
    EXPECT_NE(error.find("字段“forEachItem”：未知的字段"), std::string::npos) << error;
}

// An effect runs once per element of an array of records the job was sent
// with, the element's fields binding before the job's; an array the job
// lacks fails the job and writes nothing.
TEST(FixtureStandIn, EffectPerElementOfARecordArray) {
    struct Case {
        const char* Field;
        const char* Error;
        // Two columns a row, Caption and LogText, as the query at the end of this test reads them;
        // the format of Log with its five columns does not apply here.
        std::string LogAfter;
    } const cases[] = {
        {"Lines", nullptr, "old|before;a|P9;b|P9"},
        {"Nope", "没有记录数组字段“Nope”", "old|before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        TTestSession session;
        session.Database()->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL) values (1, '001', '本单位', 1)");
        session.Login(EncodeDate(2026, 3, 15));
        TK8UIContext& ctx = session.Context();
        ctx.Database().Execute("insert into Sys_OperationLog (LogTime, Caption, LogText) values ('2026-01-01', 'old', 'before')");
        // The field name is pasted into forEachElement, so both cases run the same SQL and differ
        // only in the array they ask for.
        auto fixture = TFixtureService::FromText(
            std::string(R"J({"service": "0x7FEE2210", "jobs": [{"class": "TSiLinesJob", "standIn": "服务器逐行记下",
                "effect": [{"sql": "insert into Sys_OperationLog (LogTime, Caption, LogText) values (:LoginDate, :Code, :Number)", "forEachElement": ")J") +
                c.Field + R"J("}]}]})J",
            "lines.json");
        fixture->Install();
        IQELRequest request(kService);
        auto& job = request.Add<TSiLinesJob>(jm_SiSave);
        job.Data.Number = "P9";
        // Code comes from the element and :Number from the job, so these two elements become
        // "a|P9" and "b|P9". The counts 1 and 2 are not used by the statement.
        job.Data.Lines = {{"a", 1}, {"b", 2}};
        if (c.Error) {
            const std::string error = ErrorOf([&] { request.Execute(); });
            EXPECT_NE(error.find(c.Error), std::string::npos) << error;
        } else {
            ASSERT_NO_THROW(request.Execute());
        }
        EXPECT_FALSE(ctx.Database().InTransaction());
        std::string log;
        auto rs = ctx.Database().Query("select Caption, LogText from Sys_OperationLog order by RwID");
        for (int r = 0; r < rs->RecordCount(); ++r) {
            rs->MoveTo(r);
            log += (r ? ";" : "") + rs->Fields(0).AsString() + "|" + rs->Fields(1).AsString();
        }
        EXPECT_EQ(log, c.LogAfter);
    }
}

// An array of records of the job is answered by a query, one element a
// row (the suppliers with lines to order); no row empties the array; a
// field the job does not have is refused naming it.
TEST(FixtureStandIn, ArrayOfRecordsAnsweredByAQuery) {
    struct Case {
        const char* Field;
        const char* Number;
        const char* Error;
        // Compared after a failure too: "x=0" in the last case states that a refused query leaves
        // the array as it was sent.
        std::string Lines;
    } const cases[] = {
        {"Lines", "P9", nullptr, "a=1;b=3"},
        {"Lines", "none", nullptr, ""},
        {"Nope", "P9", "没有记录数组字段“Nope”", "x=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " " + c.Number);
        TTestSession session;
        session.Database()->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL) values (1, '001', '本单位', 1)");
        session.Login(EncodeDate(2026, 3, 15));
        TK8UIContext& ctx = session.Context();
        // The row c carries P8 and must be filtered out by :Number. The OrgID values 1 and 3 of
        // the other two rows come back as Count, giving "a=1;b=3".
        ctx.Database().Execute(
            "insert into Sys_OperationLog (LogTime, Caption, LogText, OrgID) values "
            "('2026-01-01', 'a', 'P9', 1), ('2026-01-01', 'c', 'P8', 2), ('2026-01-02', 'b', 'P9', 3)");
        auto fixture = TFixtureService::FromText(
            std::string(R"J({"service": "0x7FEE2210", "jobs": [{"class": "TSiLinesJob", "standIn": "服务器列出",
                "elementsSql": {")J") +
                c.Field + R"J(": "select Caption as Code, OrgID as Count from Sys_OperationLog where LogText = :Number order by RwID"}}]})J",
            "lines.json");
        fixture->Install();
        IQELRequest request(kService);
        auto& job = request.Add<TSiLinesJob>(jm_SiLoad);
        job.Data.Number = c.Number;
        // An element is sent on purpose: x is absent from both successful results, which shows
        // that the query's rows replace the array and are not appended to it.
        job.Data.Lines = {{"x", 0}};
        if (c.Error) {
            const std::string error = ErrorOf([&] { request.Execute(); });
            EXPECT_NE(error.find(c.Error), std::string::npos) << error;
        } else {
            ASSERT_NO_THROW(request.Execute());
        }
        std::string lines;
        for (const TSiCall& line : job.Data.Lines) lines += (lines.empty() ? "" : ";") + line.Code + "=" + std::to_string(line.Count);
        EXPECT_EQ(lines, c.Lines);
    }
}

// An effect runs once per line each head sent carries: the line's fields
// bind first, then its head's, then the job's; a head without lines runs
// it never. The key goes with effects only, and with no other "forEach".
TEST(FixtureStandIn, EffectPerLineOfTheItemsSent) {
    TTestSession session;
    session.Database()->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL) values (1, '001', '本单位', 1)");
    session.Login(EncodeDate(2026, 3, 15));
    TK8UIContext& ctx = session.Context();
    auto fixture = TFixtureService::FromText(
        R"J({"service": "0x7FEE2210", "jobs": [{"class": "TSiHeadsJob", "standIn": "服务器逐行记下单据明细",
            "effect": [{"sql": "insert into Sys_OperationLog (LogTime, Caption, LogText, UserName) values (:LoginDate, :Code, :Number, :Text)", "forEachSubItem": true}]}]})J",
        "heads.json");
    fixture->Install();
    IQELRequest request(kService);
    auto& job = request.Add<TSiHeadsJob>(jm_SiSave);
    // This text must not turn up in the log. Each head has a Text field of its own, and that one
    // binds first.
    job.Data.Text = "整单";
    auto& first = job.Add<TSiHead>();
    first.Data.Number = "H1";
    first.Data.Text = "头一";
    first.Add<TSiItem>().Data.Code = "a";
    first.Add<TSiItem>().Data.Code = "b";
    job.Add<TSiHead>().Data.Number = "H2";  // no lines
    // This head has a line but no Text. Its empty value still wins over the job's, so the UserName
    // column of the row for c is empty and does not show the job's text.
    auto& third = job.Add<TSiHead>();
    third.Data.Number = "H3";
    third.Add<TSiItem>().Data.Code = "c";
    ASSERT_NO_THROW(request.Execute());
    // Three lines give three rows, in the order in which the heads and their lines were added. H2
    // has no lines and leaves no row.
    EXPECT_EQ(Log(ctx), "a|H1|头一|0|2026-03-15;b|H1|头一|0|2026-03-15;c|H3||0|2026-03-15");

    // The first text combines two forEach keys in one effect; the second gives a number where true
    // is expected. Both must fail in FromText, and the check asks only that the message names the
    // file.
    for (const char* bad : {R"J("forEachSubItem": true, "forEachItem": true)J", R"J("forEachSubItem": 1)J"}) {
        const std::string error = ErrorOf([&] {
            TFixtureService::FromText(std::string(R"J({"service": "0x7FEE2210", "jobs": [{"class": "TSiHeadsJob", "standIn": "x",
                "effect": [{"sql": "delete from T", )J") + bad + "}]}]}",
                                      "bad.json");
        });
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    }
}

// The items read back carry their detail rows: the rows of subItemsSql,
// run once per item with the item's fields bound, as the item's own items.
TEST(FixtureStandIn, ItemsReadBackWithTheirLines) {
    TTestSession session;
    session.Database()->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL) values (1, '001', '本单位', 1)");
    session.Login(EncodeDate(2026, 3, 15));
    // The organisation inserted above has RwID 1, so itemsSql builds the head number H1 from it
    // and takes H3 from the second select. These rows supply the lines: a and b for H1, c for H3.
    session.Database()->Execute("insert into Sys_OperationLog (LogTime, Caption, LogText) values "
                                "('2026-01-01', 'a', 'H1'), ('2026-01-01', 'b', 'H1'), ('2026-01-01', 'c', 'H3')");
    auto fixture = TFixtureService::FromText(
        R"J({"service": "0x7FEE2210", "jobs": [{"class": "TSiHeadsJob", "standIn": "服务器列出单据及其明细",
            "itemsSql": "select 'H' || RwID as Number from Sys_OrgUnit union all select 'H3' from dual order by 1",
            "subItemClass": "TSiItem",
            "subItemsSql": "select Caption as Code from Sys_OperationLog where LogText = :Number order by RwID"}]})J",
        "heads.json");
    fixture->Install();
    IQELRequest request(kService);
    auto& job = request.Add<TSiHeadsJob>(jm_SiLoad);
    ASSERT_NO_THROW(request.Execute());
    std::string got;
    // Writes each head as its number, a colon and the codes of its lines, so a line placed under
    // the wrong head changes the string.
    for (int i = 0; i < job.Count(); ++i) {
        auto& head = job.ItemAs<TSiHead>(i);
        got += (i ? ";" : "") + head.Data.Number + ":";
        for (int l = 0; l < head.Count(); ++l) got += head.ItemAs<TSiItem>(l).Data.Code;
    }
    EXPECT_EQ(got, "H1:ab;H3:c");
    // subItemsSql stands here without itemsSql and without subItemClass. The entry must be refused
    // while the text is read, with a message that names the key.
    EXPECT_NE(ErrorOf([] {
                  TFixtureService::FromText(R"J({"service": "0x7FEE2210", "jobs": [{"class": "TSiHeadsJob", "standIn": "x",
                      "subItemsSql": "select 1 from dual"}]})J",
                                            "bad.json");
              }).find("subItemsSql"),
              std::string::npos);
}

}  // namespace test_fixture_standin
