// The organisation-unit jobs on the built-in service: finding units by a
// condition, adding and modifying units with the tree kept in step with the
// codes, the synchronisation job, and the refusals that write nothing.
#include <gtest/gtest.h>

#include "platform/data/orgchange.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/local/basedataservice.h"
#include "platform/local/orgunitservice.h"
#include "platform/remote/request.h"
#include "platform/testing/fixture.h"
#include "test_util.h"

namespace test_orgunitservice {

using namespace platform;
using platform::testing::ErrorOf;

namespace {

// Each test starts with a new session whose only unit is 001 with row ID 1, a top unit without
// subordinates.
class OrgUnitServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        session_.Local().Install<TOrgUnitService>();
        // PrntCode lists the row IDs from the top unit down to the unit itself, between bars.
        // LEVEL is the depth, negative while the unit has no subordinates, so -1 is a top unit
        // with nothing below it. A top unit's OrgParent repeats its own OrgGuid.
        session_.Database()->ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid, OrgParent) values "
            "(1, '001', '本单位', '|1|', -1, '{6F9619FF-8B86-D011-B42D-00C04FC964FF}',"
            " '{6F9619FF-8B86-D011-B42D-00C04FC964FF}');");
        session_.Login(EncodeDate(2026, 3, 31), 1);
    }

    // An id of 0 leaves the row ID to the service; any other value names a particular row, which
    // Add refuses if it exists and Modify refuses if it does not. PrntCode and the GUID columns
    // are left unset, and LEVEL -1 is only a start value: the service works them out from the
    // code.
    std::unique_ptr<TK8CacheItem> NewUnit(const std::string& code, const std::string& name, int64_t id = 0) {
        auto row = TableLabelByID(tbl_OrgUnit).CreateEmptyCacheItem();
        row->FieldByColumnID(orgRwID).SetAsInt64(id);
        row->FieldByColumnID(orgStdCode).SetAsString(code);
        row->FieldByColumnID(orgStdName).SetAsString(name);
        row->FieldByColumnID(orgLevel).SetAsInteger(-1);
        return row;
    }
    // Runs one job of the method on the rows; answers the stored rows' IDs.
    std::vector<int64_t> Store(TJobMethodOrgUnit method, std::vector<std::unique_ptr<TK8CacheItem>> rows) {
        auto request = NewRequestFor(PlatformOrgUnitServiceID, 6);
        auto& job = request.Add<TBaseDataOrgUnitJob>(method);
        // The job receives clones, so the caller's rows do not change and the assigned IDs have to
        // be read from the job's own items.
        for (auto& r : rows) job.Add(r->Clone());
        request.Execute();
        std::vector<int64_t> ids;
        for (int i = 0; i < job.Count(); ++i)
            ids.push_back(dynamic_cast<TK8CacheItem&>(*job.Items(i)).FieldByColumnID(orgRwID).AsInt64());
        return ids;
    }
    // The condition is a piece of SQL that begins with " and ", or an empty string to get every
    // unit. The codes come back in the order of the answer, which the tests compare exactly.
    std::vector<std::string> Find(const std::string& condition) {
        auto request = NewRequestFor(PlatformOrgUnitServiceID, 6);
        auto& job = request.Add<TBaseDataOrgUnitJob>(jm_OrgUnit_Query);
        job.Data.Condition = condition;
        request.Execute();
        std::vector<std::string> codes;
        for (int i = 0; i < job.Count(); ++i)
            codes.push_back(dynamic_cast<TK8CacheItem&>(*job.Items(i)).FieldByColumnID(orgStdCode).AsString());
        return codes;
    }
    // "PrntCode LEVEL" of the unit with the code.
    std::string Tree(const std::string& code) {
        // Reads the table directly instead of asking the service, so the tests see what was really
        // written.
        auto rs = session_.Database()->Query("select PrntCode, LEVEL from Sys_OrgUnit where StdCode = ?", {Variant(code)});
        rs->First();
        return rs->Eof() ? "none" : rs->FieldByName("PrntCode").AsString() + " " + rs->FieldByName("LEVEL").AsString();
    }
    std::string Value(const std::string& sql) { return session_.Database()->QueryValue(sql).AsString(); }

    platform::testing::TTestSession session_;
};

TEST_F(OrgUnitServiceTest, FindsUnitsByTheConditionWithOrWithoutTheAlias) {
    // The vector is built in a lambda called on the spot because an initializer list would have to
    // copy its elements, and unique_ptr cannot be copied.
    Store(jm_OrgUnit_Add, [&] {
        std::vector<std::unique_ptr<TK8CacheItem>> v;
        v.push_back(NewUnit("002", "外单位"));
        return v;
    }());
    EXPECT_EQ(Find(" and T1.RwID = 1"), (std::vector<std::string>{"001"}));
    EXPECT_EQ(Find(" and RwID = 1"), (std::vector<std::string>{"001"}));
    EXPECT_EQ(Find(""), (std::vector<std::string>{"001", "002"}));
    EXPECT_TRUE(Find(" and T1.RwID = 99").empty());
    // A condition is one condition: a second statement is refused, not run.
    EXPECT_NE(ErrorOf([&] { Find(" and 1 = 1; delete from Sys_OrgUnit") ; }), "(no error)");
    // Both rows, the fixture's 001 and the added 002, are still there, so the delete did not run.
    EXPECT_EQ(Value("select count(*) from Sys_OrgUnit"), "2");
}

TEST_F(OrgUnitServiceTest, AddedUnitsJoinTheTreeByTheirCodes) {
    const auto& provider = session_.Context().GetBaseDataProvider(tbl_OrgUnit);
    // Kept as a number, because the provider is fetched again after the job to compare against it.
    const int before = provider.Count();
    std::vector<std::unique_ptr<TK8CacheItem>> rows;
    rows.push_back(NewUnit("001001", "一处"));
    // Its superior 001001 is added by the same job and has no row ID yet, so the two can be linked
    // only through their codes.
    rows.push_back(NewUnit("001001001", "一科"));
    const auto ids = Store(jm_OrgUnit_Add, std::move(rows));
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_GT(ids[0], 1);
    const std::string one = std::to_string(ids[0]), two = std::to_string(ids[1]);
    EXPECT_EQ(Tree("001"), "|1| 1");  // gained a subordinate: no longer a detail unit
    EXPECT_EQ(Tree("001001"), "|1|" + one + "| 2");
    // Three steps down and nothing below it, hence -3; the path holds the IDs of 001, 001001 and
    // the unit itself.
    EXPECT_EQ(Tree("001001001"), "|1|" + one + "|" + two + "| -3");
    // OrgParent holds the GUID of the unit directly above, not its row ID or code.
    EXPECT_EQ(Value("select OrgParent from Sys_OrgUnit where StdCode = '001001'"),
              Value("select OrgGuid from Sys_OrgUnit where StdCode = '001'"));
    EXPECT_FALSE(Value("select OrgGuid from Sys_OrgUnit where StdCode = '001001001'").empty());
    EXPECT_EQ(session_.Context().GetBaseDataProvider(tbl_OrgUnit).Count(), before + 2);  // read again

    // The new units count as units below for the business-data check.
    session_.Database()->ExecScript("create table GD_Card (OrgID INTEGER); insert into GD_Card values (" + two + ");");
    // Answers true as soon as one of the given units has a card.
    const TOperationDataCheckRegistrar cards("test.orgjobs.cards", [](TK8UIContext& c, const std::vector<int32_t>& ids) {
        for (int32_t id : ids)
            if (c.Database().QueryValue("select count(*) from GD_Card where OrgID = ?", {id}).AsInt64() > 0) return true;
        return false;
    });
    // The only card belongs to the third-level unit, so true for unit 1 and for 001001 means that
    // the IDs handed to the check include the units below the one asked about.
    EXPECT_TRUE(HasOperationData(session_.Context(), 1));
    EXPECT_TRUE(HasOperationData(session_.Context(), int32_t(ids[0])));
}

TEST_F(OrgUnitServiceTest, ModifyingACodeMovesTheUnitAndTheContextTakesItsNewState) {
    std::vector<std::unique_ptr<TK8CacheItem>> rows;
    rows.push_back(NewUnit("002", "外单位"));
    rows.push_back(NewUnit("001001", "一处"));
    const auto ids = Store(jm_OrgUnit_Add, std::move(rows));
    std::vector<std::unique_ptr<TK8CacheItem>> moved;
    // The row ID says which unit is meant and the code is its new value, so 001001 becomes 002001
    // and passes from 001 to 002.
    moved.push_back(NewUnit("002001", "一处（划转）", ids[1]));
    Store(jm_OrgUnit_Modify, std::move(moved));
    // 001 has lost its only subordinate, so its LEVEL turns from 1 back to -1, while 002 turns
    // from -1 to 1.
    EXPECT_EQ(Tree("001"), "|1| -1");
    EXPECT_EQ(Tree("002"), "|" + std::to_string(ids[0]) + "| 1");
    EXPECT_EQ(Tree("002001"), "|" + std::to_string(ids[0]) + "|" + std::to_string(ids[1]) + "| -2");

    std::vector<std::unique_ptr<TK8CacheItem>> renamed;
    // The code 001 is already stored, but on this very row, so keeping it is not refused as a
    // duplicate.
    renamed.push_back(NewUnit("001", "本单位（新）", 1));
    Store(jm_OrgUnit_Modify, std::move(renamed));
    // Hands the unit's new state to the session's context, from which GetOrgName then answers.
    SetNewOrgInfo(session_.Context(), {1, "001", "本单位（新）", "", {}});
    EXPECT_EQ(session_.Context().GetOrgName(), "本单位（新）");
}

TEST_F(OrgUnitServiceTest, RefusedJobsWriteNothing) {
    const std::string count = "select count(*) from Sys_OrgUnit";
    const std::string before = Value(count);
    struct Case {
        TJobMethodOrgUnit Method;
        std::vector<std::pair<std::string, int64_t>> Units;  // code, row ID
        std::string Error;
    };
    // Each case breaks one rule. In the second, 004 is not stored beforehand, so the clash is
    // between two rows of one job. In the fourth the code 005 is free but row ID 1 is taken, and
    // in the last no row 77 exists to modify.
    const Case cases[] = {
        {jm_OrgUnit_Add, {{"003", 0}, {"001", 0}}, "编码“001”已经存在。"},  // the first row is not kept either
        {jm_OrgUnit_Add, {{"004", 0}, {"004", 0}}, "编码“004”已经存在。"},
        {jm_OrgUnit_Add, {{"", 0}}, "组织机构编码不能为空。"},
        {jm_OrgUnit_Add, {{"005", 1}}, "组织机构（行ID 1）已经存在。"},
        {jm_OrgUnit_Modify, {{"006", 77}}, "组织机构（行ID 77）不存在。"},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<TK8CacheItem>> rows;
        for (const auto& [code, id] : c.Units) rows.push_back(NewUnit(code, "单位", id));
        // ErrorOf gives the message of the exception, or "(no error)" if there was none; comparing
        // the whole text makes a refusal for another reason fail as well.
        EXPECT_EQ(ErrorOf([&] { Store(c.Method, std::move(rows)); }), c.Error);
        // Checked after every case, so a row left behind by a half-finished job shows up at the
        // case that caused it.
        EXPECT_EQ(Value(count), before);
    }
    // The refused jobs have not touched the tree columns of the existing unit either.
    EXPECT_EQ(Tree("001"), "|1| -1");
}

TEST_F(OrgUnitServiceTest, SynchronisationMendsTheDerivedColumnsOnce) {
    // These rows bypass the service, so nothing has derived their columns: 20 has them blank, and
    // 21 has a wrong path, a wrong level and a malformed GUID.
    session_.Database()->ExecScript(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid) values "
        "(20, '001002', '二处', '', -1, ''), (21, '001002003', '二处一科', '|x|', 5, 'bad');"
        // A unit in step, its GUID in the 32-digit form: left as it is.
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid, OrgParent) values "
        "(22, '002', '外单位', '|22|', -1, '5F26DCC33C627A4B9C9D985640E17ECA', '5F26DCC33C627A4B9C9D985640E17ECA');");
    auto request = NewRequestFor(PlatformOrgUnitServiceID, 6);
    auto& sync = request.Add<TK8UpdateSysOrgJob>(jm_UpdateSysOrg_Sync);
    request.Execute();
    // Changed counts units, not columns: several columns are mended in 20 and 21, yet each adds
    // one.
    EXPECT_EQ(sync.Data.Changed, 3);  // 001 gains a subordinate; both new units mended
    EXPECT_EQ(Tree("001"), "|1| 1");
    EXPECT_EQ(Tree("001002"), "|1|20| 2");
    EXPECT_EQ(Tree("001002003"), "|1|20|21| -3");
    EXPECT_EQ(Value("select OrgGuid from Sys_OrgUnit where RwID = 22"), "5F26DCC33C627A4B9C9D985640E17ECA");
    // 21 must point to the GUID that the same run stored for its superior 20, which began with a
    // blank one.
    EXPECT_EQ(Value("select OrgParent from Sys_OrgUnit where RwID = 21"),
              Value("select OrgGuid from Sys_OrgUnit where RwID = 20"));
    // A second run over the mended table finds nothing to write, so the job can be repeated
    // without effect.
    auto again = NewRequestFor(PlatformOrgUnitServiceID, 6);
    auto& second = again.Add<TK8UpdateSysOrgJob>(jm_UpdateSysOrg_Sync);
    again.Execute();
    EXPECT_EQ(second.Data.Changed, 0);
}

// A unit kept in the base-data maintenance list (saved by the base-data
// service) takes its place in the tree too.
TEST_F(OrgUnitServiceTest, AUnitSavedAsBaseDataJoinsTheTree) {
    // A request finds its service by identifier, so this object has to exist before Execute and
    // until it returns.
    TBaseDataService baseData;
    auto request = NewRequestFor(PlatformBaseDataServiceID);
    auto& job = request.Add<TBaseDataSaveJob>(jm_BaseData_Save);
    // The save job is not tied to one table; this tells it that the rows are organisation units.
    job.Data.TableID = tbl_OrgUnit;
    job.Add(NewUnit("001003", "三处")->Clone());
    request.Execute();
    // The row was sent without an ID, so the assigned one is read from the job's item; the
    // expected path needs it.
    const std::string id = std::to_string(dynamic_cast<TK8CacheItem&>(*job.Items(0)).FieldByColumnID(orgRwID).AsInt64());
    EXPECT_EQ(Tree("001003"), "|1|" + id + "| -2");
    // The superior is updated as well: 001 now has a subordinate, so its LEVEL goes from -1 to 1.
    EXPECT_EQ(Tree("001"), "|1| 1");
}

}  // namespace

}  // namespace test_orgunitservice
