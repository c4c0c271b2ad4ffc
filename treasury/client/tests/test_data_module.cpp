// The treasury data module: batch, organisation and child-unit answers, the
// console navigation and the dialogs it opens.
#include <gtest/gtest.h>

#include "platform/core/setuphint.h"
#include "platform/core/text.h"

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "K8_DM_JZZF.h"
#include "K8_TBLB_JZZF.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/sqlcompat.h"
#include "platform/testing/fixture.h"
#include "platform/testing/schemacheck.h"

namespace test_data_module {

using namespace platform;
using namespace treasury_client;

namespace {

// A screen the console can name.
class TNavTarget : public TK8ClientBaseFrame {
public:
    K8_CLASS(TNavTarget, 0x7F220101);
};
// Navigation opens screens by class identifier, so the target must be registered.
K8_REGISTER_FRAMES(TNavTarget);

// Catches the base-data maintenance request.
class TMaintainListener : public TQELBase, public TQELFilterParticipant {
public:
    // Leaves the broadcast before the object goes, so that no later request reaches a destroyed
    // listener.
    ~TMaintainListener() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        // Notes mode and table of each request in step, so equal positions in the two lists belong
        // together. It does not mark the event as handled.
        d.Define<TBaseDataMaintainAtom>([this](TQELFilterEvent& e, TBaseDataMaintainAtom& a) {
            Modes.push_back(e.Mode);
            Tables.push_back(a.Data.TableID);
        });
    }
    std::vector<int> Modes;
    std::vector<uint32_t> Tables;
};

// Builds a request event. Mode 1 is the one the data module's batch, unit and dialog filters
// answer; tests pass 0 to check that other modes are ignored.
TQELFilterEvent Ask(int mode = 1) {
    TQELFilterEvent e;
    e.Mode = mode;
    return e;
}

struct Unit {
    int id;
    const char* code;
    const char* name;
    int level;
};
// Codes nest in steps of three digits: 001001001 lies under 001001, which lies under 001, while
// 002 starts a tree of its own. The size of the level is the depth and a negative sign marks a
// detail unit, so 二处 with -2 is a detail unit at depth 2.
const Unit kUnits[] = {{2, "001001", "一处", 2},    {3, "001002", "二处", -2},
                       {4, "001001001", "一科", -3}, {5, "002", "外单位", 1}};

class DataModuleTest : public ::testing::Test {
protected:
    // The setting picks the SQL form the module uses: 1 for Oracle, 2 for SQL Server. It is handed
    // to the session's constructor, which is why the derived fixture passes it through its own.
    explicit DataModuleTest(const char* sqlType = "1") : session(TAppSettings{{"SQLType", sqlType}}) {}
    void SetUp() override {
        auto& db = *session.Database();
        // JC_DQYSPC is created but left empty; a test that needs a current batch adds it itself.
        for (const char* t : {"JC_DQYSPC", "JC_YSPC"})
            db.ExecScript(CreateTableSql(*treasury_jobs::FindTreasuryTableByName(t)));
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '本单位', 1)");
        for (const Unit& u : kUnits)
            db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (?, ?, ?, ?)",
                       {u.id, std::string(u.code), std::string(u.name), u.level});
        // The id order is the reverse of the code order (7 has code 02, 8 has 01), so a mix-up of
        // id and code or of the two batches shows in the results.
        db.Execute("insert into jc_yspc (RwID, StdCode, StdName) values (7, '02', '二下')");
        db.Execute("insert into jc_yspc (RwID, StdCode, StdName) values (8, '01', '一下')");
    }
    void TearDown() override { GetFrameMgr().CloseAll(); }
    // Inserts the current batch. The arguments are the values the tests care about; SBPCID and
    // FWHFPCID are fixed at 8, both remaining confirmations at 1 and JYND at 2025, which
    // ExpectBatch counts on.
    void Batch(int ysnd, int zjnd, int yspcid, int pcqr, int tzcount) {
        session.Database()->Execute(
            "insert into jc_dqyspc (RwID, StdCode, StdName, YSND, YSPCID, SBPCID, PCQR, ZJND, TZCount, TZQR, "
            "FWHFPCID, JYND, JYQR) values (1, '01', '批次', ?, ?, 8, ?, ?, ?, 1, 8, 2025, 1)",
            {ysnd, yspcid, pcqr, zjnd, tzcount});
    }
    platform::testing::TTestSession session;
};

class DataModuleSqlServerTest : public DataModuleTest {
protected:
    DataModuleSqlServerTest() : DataModuleTest("2") {}
};

// Compares the Oracle text exactly, with its blanks and line breaks, so a change of layout fails
// here too.
TEST(DataModule, BatchQueryTexts) {
    EXPECT_EQ(TJZZFDataModule::BatchSql(stOracle),
              "Select \r\n"
              "    pc.ysnd, pc.yspcid,  ys.stdname yspcname,   ys.stdcode yspccode,   pc.sbpcid,      pc.pcqr,\r\n"
              "    pc.zjnd, pc.fwhfpcid,fw.stdname fwhfpcname, fw.stdcode fwhfpccode, pc.fwhftzcount, pc.tzcount, "
              "pc.tzqr,pc.jynd,pc.jyqr \r\n"
              "From JC_DQYSPC pc \r\n"
              "    left join jc_yspc ys on ys.rwid = pc.yspcid\r\n"
              "    left join jc_yspc fw on fw.rwid = pc.fwhfpcid \r\n"
              "Where  ROWNUM = 1");
    const std::string ss = TJZZFDataModule::BatchSql(stSQLServer);
    // A search limited to position 0 is a test for the beginning. SQL Server limits the rows with
    // Top 1 at the front, while Oracle needs the ROWNUM condition at the end, so this form must
    // have no Where at all.
    EXPECT_EQ(ss.rfind("Select Top 1 \r\n    pc.ysnd,", 0), 0u);
    EXPECT_EQ(ss.find("Where"), std::string::npos);
    EXPECT_TRUE(ss.ends_with("left join jc_yspc fw on fw.rwid = pc.fwhfpcid "));
    // The comparison above proves the wording; here both forms are also checked against the
    // product's tables and columns.
    platform::testing::ExpectOnProductSchema(TJZZFDataModule::BatchSql(stOracle), stOracle);
    platform::testing::ExpectOnProductSchema(ss, stSQLServer);
}

// Two ways lead to a count. With equal years the batch must be 二下 and confirmed. With the budget
// year one above the fund year neither matters: 2026 and 2025 with an unconfirmed 一下 still give 3.
// In other cases, and for counts not above 0, the result is 0.
TEST(DataModule, AdjustmentCountRule) {
    struct Case { int ysnd, zjnd; const char* name; bool confirmed; int tz, expected; } cases[] = {
        {2026, 2026, "二下", true, 2, 2},    // same year, second batch confirmed
        {2026, 2026, "二下", false, 2, 0},   // not confirmed
        {2026, 2026, "一下", true, 2, 0},    // first batch
        {2026, 2025, "一下", false, 3, 3},   // budget year = fund year + 1
        {2026, 2024, "二下", true, 3, 0},    // two years apart
        {2026, 2025, "二下", true, -1, 0},   // not above 0
        {2026, 2026, "二下", true, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TJZZFDataModule::AdjustmentCount(c.ysnd, c.zjnd, c.name, c.confirmed, c.tz), c.expected)
            << c.ysnd << "/" << c.zjnd << " " << c.name << " " << c.confirmed << " " << c.tz;
}

// Asks a new module for the batch and compares it with the row from Batch(2026, 2026, 7, 1, 2).
// Name and code come through the join: id 7 leads to 二下 and 02. Shared by both fixtures, since the
// answer must not depend on the SQL form.
void ExpectBatch(platform::testing::TTestSession& session) {
    TJZZFDataModule dm;
    TYSPCInfoFilter info;
    auto e = Ask();
    dm.FilterYSPCInfoFilter(e, info);
    EXPECT_TRUE(e.Handled);
    EXPECT_EQ(info.Data.YSND, 2026);
    EXPECT_EQ(info.Data.YSPCID, 7);
    EXPECT_EQ(info.Data.YSPCName, "二下");
    EXPECT_EQ(info.Data.YSPCCode, "02");
    EXPECT_EQ(info.Data.SBPCID, 8);
    EXPECT_TRUE(info.Data.PCQR);
    EXPECT_EQ(info.Data.ZJND, 2026);
    EXPECT_EQ(info.Data.TZCount, 2);
    EXPECT_TRUE(info.Data.TZQR);
    EXPECT_EQ(info.Data.JYND, 2025);
    EXPECT_TRUE(info.Data.JYQR);
    (void)session;
}

TEST_F(DataModuleTest, BatchRowInOracleForm) {
    Batch(2026, 2026, 7, 1, 2);
    ExpectBatch(session);
}

TEST_F(DataModuleSqlServerTest, BatchRowInSqlServerForm) {
    Batch(2026, 2026, 7, 1, 2);
    ExpectBatch(session);
}

TEST_F(DataModuleTest, NoBatchRowRaisesAndOtherModesAreIgnored) {
    TJZZFDataModule dm;
    TYSPCInfoFilter info;
    // In mode 0 the empty table must not raise an error, which shows that the module does not even
    // look.
    auto ignored = Ask(0);
    dm.FilterYSPCInfoFilter(ignored, info);  // no query in another mode
    EXPECT_FALSE(ignored.Handled);
    auto e = Ask();
    try {
        dm.FilterYSPCInfoFilter(e, info);
        FAIL() << "no batch accepted";
    } catch (const EQELException& ex) {
        EXPECT_STREQ(ex.what(), "获取预算批次信息时出错");
    }
    // The error comes before the event is marked, so a failed request does not pass for an
    // answered one.
    EXPECT_FALSE(e.Handled);
}

// The batch a fresh database is set up with has no year: the first login
// that reads it gives it its year (funds the same year, balances the year
// before), and it keeps that year for a later login of another year.
TEST_F(DataModuleTest, BatchWithoutAYearTakesTheLoginYearOnce) {
    // The three years are null, while the batch id is set to 8, which is 一下.
    session.Database()->Execute(
        "insert into jc_dqyspc (RwID, StdCode, StdName, YSND, YSPCID, SBPCID, PCQR, ZJND, TZCount, TZQR, FWHFPCID, "
        "JYND, JYQR) values (1, '01', '当前批次', null, 8, 8, 0, null, 0, 0, 0, null, 0)");
    // The second argument is the RwID of the login unit, the date gives the year to be filled in.
    session.Login(EncodeDate(2026, 12, 17), 1);
    {
        TJZZFDataModule dm;
        TYSPCInfoFilter info;
        auto e = Ask();
        dm.FilterYSPCInfoFilter(e, info);
        EXPECT_TRUE(e.Handled);
        EXPECT_EQ(info.Data.YSND, 2026);
        EXPECT_EQ(info.Data.ZJND, 2026);
        EXPECT_EQ(info.Data.JYND, 2025);
        EXPECT_EQ(info.Data.YSPCName, "一下");
    }
    // Read from the table itself: the years were saved, not merely put into the answer.
    auto rs = session.Context().OpenRecordSet("select YSND, ZJND, JYND from jc_dqyspc");
    EXPECT_EQ(rs->FieldByName("YSND").AsInteger(), 2026);
    EXPECT_EQ(rs->FieldByName("ZJND").AsInteger(), 2026);
    EXPECT_EQ(rs->FieldByName("JYND").AsInteger(), 2025);
    // A login of the following year with a new module. The stored 2026 must win, since the year is
    // filled in only where it is missing.
    session.Login(EncodeDate(2027, 1, 5), 1);
    TJZZFDataModule dm;
    TYSPCInfoFilter info;
    auto e = Ask();
    dm.FilterYSPCInfoFilter(e, info);
    EXPECT_EQ(info.Data.YSND, 2026);
}

// Where a console knows the setup files, the missing batch names the
// command that installs it.
TEST_F(DataModuleTest, NoBatchRowNamesTheSetupThatInstallsIt) {
    // The finder is set for the whole process, not for this module. It knows one table, so the
    // hint also proves that the module asks with the name of the batch table.
    SetSetupHintFinder([](std::string_view table, std::string_view, const std::string&) {
        return SameText(table, "JC_DQYSPC") ? std::string("setup budget") : std::string();
    });
    TJZZFDataModule dm;
    TYSPCInfoFilter info;
    auto e = Ask();
    std::string error;
    try {
        dm.FilterYSPCInfoFilter(e, info);
    } catch (const EQELException& ex) {
        error = ex.what();
    }
    // Cleared before the check, so that tests running later get the short message without a
    // command.
    SetSetupHintFinder({});
    EXPECT_EQ(error, "获取预算批次信息时出错：没有当前预算批次。可用命令“setup budget”安装。");
}

TEST_F(DataModuleTest, OrganisationIsReadOnceForTheLifeOfTheModule) {
    // Logs in as unit 2, which is neither a detail unit nor the top one, so both flags must be
    // false.
    session.Login(EncodeDate(2026, 3, 15), 2);
    TJZZFDataModule dm;
    treasury_jobs::TOrgInfoFilter first;
    auto e = Ask();
    dm.FilterOrgInfoFilter(e, first);
    EXPECT_TRUE(e.Handled);
    EXPECT_EQ(first.OrgID, 2);
    EXPECT_EQ(first.OrgName, "一处");
    EXPECT_EQ(first.OrgCode, "001001");
    EXPECT_EQ(first.OrgLevel, 2);
    EXPECT_FALSE(first.IsDetailOrg);
    EXPECT_FALSE(first.IsTopOrg);

    // With the units table gone and the cache of base data dropped, any
    // read would fail: the second answer comes from the module's copy.
    session.Context().ResetBaseData(tbl_OrgUnit);
    session.Database()->Execute("alter table Sys_OrgUnit rename to Sys_OrgUnit_gone");
    treasury_jobs::TOrgInfoFilter second;
    auto e2 = Ask();
    dm.FilterOrgInfoFilter(e2, second);
    EXPECT_EQ(second.OrgName, "一处");
    EXPECT_EQ(second.OrgLevel, 2);
    session.Database()->Execute("alter table Sys_OrgUnit_gone rename to Sys_OrgUnit");
}

// Logging in again as another unit: the module answers for the new unit,
// not the one it first read (the budget screens of a detail unit showed the
// unit logged in before it).
TEST_F(DataModuleTest, ALoginAsAnotherUnitReadsTheOrganisationAgain) {
    // One module across both logins; a new one for the second login would have no old copy and
    // prove nothing.
    TJZZFDataModule dm;
    session.Login(EncodeDate(2026, 3, 15), 1);
    treasury_jobs::TOrgInfoFilter top;
    auto e = Ask();
    dm.FilterOrgInfoFilter(e, top);
    EXPECT_TRUE(top.IsTopOrg);
    // Asked before the second login so that the module has read the children of unit 1 as well.
    // They must not turn up for unit 3, which has none.
    treasury_jobs::TChildOrgInfoFilter topChildren;
    auto c = Ask();
    dm.FilterChildOrgInfoFilter(c, topChildren);
    session.Login(EncodeDate(2026, 3, 15), 3);
    treasury_jobs::TOrgInfoFilter detail;
    auto e2 = Ask();
    dm.FilterOrgInfoFilter(e2, detail);
    EXPECT_EQ(detail.OrgID, 3);
    EXPECT_EQ(detail.OrgCode, "001002");
    EXPECT_TRUE(detail.IsDetailOrg);
    EXPECT_FALSE(detail.IsTopOrg);
    treasury_jobs::TChildOrgInfoFilter detailChildren;
    auto c2 = Ask();
    dm.FilterChildOrgInfoFilter(c2, detailChildren);
    EXPECT_TRUE(detailChildren.ChildOrgs.empty());
}

TEST_F(DataModuleTest, OrganisationFlagsAndAMissingUnit) {
    session.Login(EncodeDate(2026, 3, 15), 3);
    TJZZFDataModule dm;
    treasury_jobs::TOrgInfoFilter org;
    auto e = Ask();
    dm.FilterOrgInfoFilter(e, org);
    EXPECT_TRUE(org.IsDetailOrg);
    EXPECT_FALSE(org.IsTopOrg);

    // The row goes, then the cached base data. The module above has already read the unit, so a
    // new one is needed to bring about a read that fails.
    session.Database()->Execute("delete from Sys_OrgUnit where RwID = 3");
    session.Context().ResetBaseData(tbl_OrgUnit);
    TJZZFDataModule fresh;
    auto e2 = Ask();
    EXPECT_THROW(fresh.FilterOrgInfoFilter(e2, org), EQELException);
    try {
        // A second call with the same module, this time for the text: the failed first attempt
        // must not be remembered as an answer.
        fresh.FilterOrgInfoFilter(e2, org);
    } catch (const EQELException& ex) {
        EXPECT_STREQ(ex.what(), "获取组织机构信息时出错");
    }
}

TEST_F(DataModuleTest, DirectSubordinatesOnly) {
    // Unit 1 has code 001, so its children have six digits and start with 001: units 2 and 3.
    struct Case { int login; std::vector<int32_t> children; } cases[] = {
        {1, {2, 3}},  // not 4 (two levels down), not 5 (another tree)
        {2, {4}},
        {3, {}},      // a detail unit has none
    };
    for (const auto& c : cases) {
        session.Login(EncodeDate(2026, 3, 15), c.login);
        // A new module for each login, so a case cannot depend on what an earlier one read.
        TJZZFDataModule dm;
        treasury_jobs::TChildOrgInfoFilter children;
        children.AddChildOrg(99);  // replaced by the answer
        auto e = Ask();
        dm.FilterChildOrgInfoFilter(e, children);
        EXPECT_TRUE(e.Handled);
        EXPECT_EQ(children.ChildOrgs, c.children) << "login " << c.login;
    }
}

TEST_F(DataModuleTest, ChildUnitsWithoutTheLoginUnitRaise) {
    // The login comes before the deletion, so the session names a unit that no longer exists. An
    // error is expected, not an empty list, which would look like a detail unit.
    session.Login(EncodeDate(2026, 3, 15), 2);
    session.Database()->Execute("delete from Sys_OrgUnit where RwID = 2");
    session.Context().ResetBaseData(tbl_OrgUnit);
    TJZZFDataModule dm;
    treasury_jobs::TChildOrgInfoFilter children;
    auto e = Ask();
    try {
        dm.FilterChildOrgInfoFilter(e, children);
        FAIL() << "answered without the login unit";
    } catch (const EQELException& ex) {
        EXPECT_STREQ(ex.what(), "获取下级单位信息时出错");
    }
}

TEST_F(DataModuleTest, NavigationOpensOwnEntriesOnlyAndPassesBaseDataRequests) {
    session.Login(EncodeDate(2026, 3, 15), 1);
    TJZZFDataModule dm;
    // Until they are registered, neither the module nor the listener takes part in the broadcasts
    // below.
    dm.RegisterObjFilter();
    TMaintainListener listener;
    listener.RegisterObjFilter();

    TQELUINvgtNotifyFilterAtom own;
    own.Kind = TQELUINvgtNotifyFilterAtom::nkEntry;
    own.OpenMode = omNonModal;
    own.ClassID = TNavTarget::K8ClassID;
    // The owner decides who reacts: the module opens entries that name it and leaves those of
    // other owners alone.
    own.Owner = &dm;
    EXPECT_TRUE(DoFilterObject(own, 5));
    EXPECT_EQ(GetFrameMgr().FrameWindows().size(), 1u);

    own.Owner = &listener;  // aimed at another module's data module
    EXPECT_FALSE(DoFilterObject(own, 5));
    own.Owner = &dm;
    EXPECT_FALSE(DoFilterObject(own, 1));  // not the navigation mode
    EXPECT_EQ(GetFrameMgr().FrameWindows().size(), 1u);

    TQELUINvgtNotifyFilterAtom baseData;
    baseData.Kind = TQELUINvgtNotifyFilterAtom::nkBaseData;
    baseData.RequestCode = TQELUINvgtNotifyFilterAtom::rcBaseDataMaintain;
    baseData.ClassID = 0x1200c;
    // The module turns this navigation request into a maintenance request of mode 1, with the
    // class identifier as the table. It opens no window itself, so the window count stays at 1.
    DoFilterObject(baseData, 5);
    baseData.RequestCode = 1999;  // another request: nothing
    DoFilterObject(baseData, 5);
    // A single entry in each list: the request with code 1999 was not passed on.
    EXPECT_EQ(listener.Modes, std::vector<int>{1});
    EXPECT_EQ(listener.Tables, std::vector<uint32_t>{0x1200c});
    EXPECT_EQ(GetFrameMgr().FrameWindows().size(), 1u);
}

TEST_F(DataModuleTest, DialogsAreOpenedByClassIdentifier) {
    TJZZFDataModule dm;
    treasury_jobs::TSelectRowBaseFilter select;
    TFieldSortBaseFilter sort;
    TFWHFCondiFilter scope;
    // The select-rows and sort dialogs open modally on their filter.
    struct Dialog { std::function<void(TQELFilterEvent&)> ask; ClassID id; TQELBase* filter; } dialogs[] = {
        {[&](TQELFilterEvent& e) { dm.FilterSelectRowBaseFilter(e, select); }, SelectRowFrameID, &select},
        {[&](TQELFilterEvent& e) { dm.FilterFieldSortBaseFilter(e, sort); }, FieldSortFrameID, &sort},
    };
    // The same course for both dialogs: mode 0 comes first with no window scripted, then mode 1
    // with the window that is to be opened.
    for (const auto& d : dialogs) {
        auto other = Ask(0);
        d.ask(other);  // other modes open nothing (an unexpected window would fail)
        // Cancel ends the modal dialog; without it the request would not return.
        session.User().ExpectModalFrame(d.id, [](TQELClientBaseFrame& f) { f.Execute("取消"); });
        auto e = Ask();
        d.ask(e);
        session.User().Verify();
    }
    // The scope-division screen opens on the condition; one without a fund
    // nature is refused by the screen itself.
    auto other = Ask(0);
    EXPECT_NO_THROW(dm.FilterFWHFCondiFilter(other, scope));
    // The scope condition is still empty. That this particular message appears shows that the
    // request got as far as the screen.
    session.User().ExpectError("未知资金性质，无法获取发起单位级次！");
    auto e = Ask();
    dm.FilterFWHFCondiFilter(e, scope);
    session.User().Verify();
}

TEST(DataModule, RegisteredAtLevelThree) {
    // Level and class identifier are fixed values that other code may refer to, so a change to
    // either should be deliberate.
    TJZZFDataModule dm;
    EXPECT_EQ(dm.GetFilterLevel(), 3);
    EXPECT_EQ(TJZZFDataModule::K8ClassID, 0x13220008u);
}

}  // namespace

}  // namespace test_data_module
