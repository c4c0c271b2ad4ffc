// The UI context: login, periods, SQL, base data, the log, rights and settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace test_uicontext {

using namespace platform;

namespace {

// Only unit 2 gets this fixed GUID; the other units get a fresh one per run, so GUID checks in the
// tests can only be made on unit 2.
const TGUID kUnit2Guid = StringToGUID("{11223344-5566-7788-99AA-BBCCDDEEFF00}");

// An organisation tree by code: 001 (1) > 001001 (2) > 001001001 (4);
// 001 > 001002 (3, no subordinates); 002 (5) on its own.
void InsertUnits(TSqlDatabase& db) {
    // The absolute value of level is the depth and a minus sign marks a unit without subordinates:
    // unit 4 has -3, so it is a leaf at depth 3. The path lists the RwIDs from the root down to
    // the unit itself, between bars, so unit 4 holds |1|2|4|. A unit added here must keep code,
    // level and path in agreement.
    struct Unit {
        int id;
        const char* code;
        const char* name;
        int level;
        const char* path;
    };
    const Unit units[] = {{1, "001", "总局", 1, "|1|"},
                          {2, "001001", "一处", 2, "|1|2|"},
                          {3, "001002", "二处", -2, "|1|3|"},
                          {4, "001001001", "一科", -3, "|1|2|4|"},
                          {5, "002", "外单位", -1, "|5|"}};
    for (const Unit& u : units) {
        const TGUID g = u.id == 2 ? kUnit2Guid : CreateGUID();
        // The path goes into PrntCode. The GUID is written in the Oracle form because contexts
        // without a SQLType setting use that dialect, and the tests read it back and search for it
        // in that form.
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", PrntCode, OrgGuid) values (?, ?, ?, ?, ?, ?)",
                   {u.id, u.code, u.name, u.level, u.path, ChangeGuidToStr(stOracle, g)});
    }
}

// Each test gets its own in-memory database, filled with the five units before any context exists.
// A test logs in itself, so it can choose the settings and the unit.
class UIContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = TSqlDatabase::Open(":memory:");
        InsertUnits(*db_);
    }
    // The current context is global, so it is cleared here; otherwise the next test would start
    // with one, and the login test expects none at its start.
    void TearDown() override { SetCurrentUIContext(nullptr); }

    // The context is made current first and logged in second. Ownership goes to the global slot,
    // so the returned reference must not be used once another context is set or TearDown has run.
    TK8UIContext& LogIn(TAppSettings settings = {}, int32_t org = 2) {
        TK8UIContext* ctx = SetCurrentUIContext(std::make_unique<TK8UIContext>(db_, std::move(settings)));
        ctx->Login(EncodeDate(2026, 3, 15), org, "张三");
        return *ctx;
    }

    // The identifiers are sorted so that a comparison depends on which units came back and not on
    // their order.
    static std::vector<int> Ids(const std::vector<TK8CacheItem*>& rows) {
        std::vector<int> ids;
        for (auto* r : rows) ids.push_back(r->FieldByColumnID(1).AsInteger());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::shared_ptr<TSqlDatabase> db_;
};

}  // namespace

TEST_F(UIContextTest, LoginTakesTheUnitDateYearAndPeriod) {
    EXPECT_EQ(FindCurrentUIContext(), nullptr);
    // Without a context the find function returns null, while this one throws.
    EXPECT_THROW(CurrentUIContext(), EQELException);
    auto& ctx = LogIn();
    EXPECT_EQ(&CurrentUIContext(), &ctx);
    EXPECT_EQ(ctx.GetOrgRwID(), 2);
    EXPECT_EQ(ctx.GetOrgCode(), "001001");
    EXPECT_EQ(ctx.GetOrgName(), "一处");
    EXPECT_EQ(ctx.GetOrgLevel(), 2);
    EXPECT_EQ(ctx.GetOrgGUID(), kUnit2Guid);  // stored as Oracle's 32 hex digits
    EXPECT_EQ(ctx.GetCurrUser(), "张三");
    EXPECT_EQ(ctx.GetCurrLoginDate(), EncodeDate(2026, 3, 15));
    EXPECT_EQ(ctx.GetCurrYear(), 2026);
    // The period follows from the login date: 15 March 2026 gives period 3.
    EXPECT_EQ(ctx.GetCurrPeriod(), 3);
    EXPECT_EQ(ctx.GetCurrMonth(), 3);
    EXPECT_EQ(ctx.GetSqlType(), stOracle);

    TK8UIContext other(db_);
    EXPECT_FALSE(other.IsLoggedIn());
    EXPECT_THROW(other.GetOrgRwID(), EQELException);
    // Unit 99 does not exist. The refused login must leave the context logged out, not half
    // filled.
    EXPECT_THROW(other.Login(EncodeDate(2026, 1, 1), 99), EQELException);
    EXPECT_FALSE(other.IsLoggedIn());
}

TEST_F(UIContextTest, PeriodHelpers) {
    auto& ctx = LogIn();
    ctx.SetNewPeriod(2024, 2);
    EXPECT_EQ(ctx.GetCurrYear(), 2024);
    EXPECT_EQ(ctx.GetCurrPeriod(), 2);
    EXPECT_EQ(ctx.GetCurrYearByLoginDate(), 2026);  // the login date stays
    const auto [first, last] = ctx.DateRangeOfPeriod(2024, 2);
    EXPECT_EQ(first, EncodeDate(2024, 2, 1));
    // 2024 is a leap year, so period 2 ends on the 29th.
    EXPECT_EQ(last, EncodeDate(2024, 2, 29));
    EXPECT_EQ(ctx.DateRangeOfPeriod(2023, 12).second, EncodeDate(2023, 12, 31));
    EXPECT_EQ(ctx.PeriodOfDate(EncodeDate(2025, 11, 30)), 11);
    for (auto [y, p] : {std::pair{2024, 0}, std::pair{2024, 13}, std::pair{0, 5}}) {
        EXPECT_THROW(ctx.SetNewPeriod(y, p), EQELException) << y << "/" << p;
        EXPECT_THROW(ctx.DateRangeOfPeriod(y, p), EQELException) << y << "/" << p;
    }
    // The refused periods above changed nothing: the period is still the 2 set at the start.
    EXPECT_EQ(ctx.GetCurrPeriod(), 2);
}

TEST_F(UIContextTest, SqlRunsInTheConnectionsDialect) {
    auto& ctx = LogIn();
    // nvl is Oracle's null replacement, so OrgTel becomes '123'; the result 1 is the number of
    // rows updated.
    EXPECT_EQ(ctx.ExecuteSQL("update Sys_OrgUnit set OrgTel = nvl(null, '123') where RwID = 3"), 1);
    auto rs = ctx.OpenRecordSet("select StdCode, OrgTel from sys_orgunit where RwID = ?", {3});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->FieldByName("OrgTel").AsString(), "123");
    EXPECT_EQ(ctx.OpenValue("select count(*) from Sys_OrgUnit where \"LEVEL\" < 0").AsInteger(), 3);
    // A query that finds no row gives a null value instead of throwing.
    EXPECT_TRUE(ctx.OpenValue("select StdName from Sys_OrgUnit where RwID = 99").IsNull());
    EXPECT_EQ(ctx.GUIDToSqlStr(kUnit2Guid), "HEXTORAW('" + GUIDToHex32(kUnit2Guid) + "')");
    // The plain digits match here because InsertUnits stored the GUID through the same conversion;
    // the HEXTORAW form above is an SQL expression.
    EXPECT_EQ(ctx.OpenValue("select RwID from Sys_OrgUnit where OrgGuid = '" + ctx.ChangeGuidToStr(kUnit2Guid) + "'")
                  .AsInteger(),
              2);

    EXPECT_EQ(ctx.TableLabelOfID(tbl_OrgUnit), TableLabelOfID(tbl_OrgUnit));
    EXPECT_EQ(ctx.TableLabelOfID(0x7EEEE), nullptr);
    EXPECT_THROW(ctx.TableLabelOfID(0x7EEEE, true), EQELException);
    // Row identifiers through the current context.
    EXPECT_EQ(TableLabelByID(tbl_OrgUnit).NewRowID(), 6);
    // Units 1 to 5 exist, so the call above gave 6. This one asks for two identifiers and returns
    // the first of them, 7.
    EXPECT_EQ(ctx.NewRowID(TableLabelByID(tbl_OrgUnit), 2), 7);
}

TEST_F(UIContextTest, LookUpBaseDataByKeyColumn) {
    auto& ctx = LogIn();
    TK8CacheItem* unit = ctx.LookUpBaseData(tbl_OrgUnit, 1, Variant(int32_t(3)));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->FieldByColumnID(8).AsString(), "二处");
    TK8CacheItem* byCode = ctx.LookUpBaseData(tbl_OrgUnit, 6, Variant("001001001"));
    ASSERT_NE(byCode, nullptr);
    EXPECT_EQ(byCode->FieldByColumnID(9).AsInteger(), -3);
    EXPECT_EQ(ctx.LookUpBaseData(tbl_OrgUnit, 1, Variant("3")), unit);  // a key converts to the column's type
    EXPECT_EQ(ctx.LookUpBaseData(tbl_OrgUnit, 1, Variant(int32_t(99))), nullptr);
    // A key that cannot be converted to the column's type is simply not found, and so is a null
    // key; an unknown column or table throws.
    EXPECT_EQ(ctx.LookUpBaseData(tbl_OrgUnit, 1, Variant("abc")), nullptr);
    EXPECT_EQ(ctx.LookUpBaseData(tbl_OrgUnit, 1, Variant()), nullptr);
    EXPECT_THROW(ctx.LookUpBaseData(tbl_OrgUnit, 999, Variant(int32_t(1))), EQELException);
    EXPECT_THROW(ctx.LookUpBaseData(0x7EEEE, 1, Variant(int32_t(1))), EQELException);

    // Rows read once; a reset reads them again.
    ctx.ExecuteSQL("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (6, '003', '新单位', -1)");
    // The insert went through SQL and the provider still holds the rows it read earlier, so unit 6
    // stays unknown until the reset.
    EXPECT_EQ(ctx.LookUpBaseData(tbl_OrgUnit, 1, Variant(int32_t(6))), nullptr);
    ctx.ResetBaseData(tbl_OrgUnit);
    EXPECT_NE(ctx.LookUpBaseData(tbl_OrgUnit, 1, Variant(int32_t(6))), nullptr);
}

TEST_F(UIContextTest, OrganisationUnitsBelowAndDirectSubordinates) {
    auto& ctx = LogIn({}, 1);
    // All depths count, but not the unit itself: 2, 3 and 4 carry |1| in their paths, while unit 5
    // has a root of its own.
    EXPECT_EQ(Ids(ctx.GetOrgUnitsBelow(1)), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Ids(ctx.GetChildOrgUnits(1)), (std::vector<int>{2, 3}));  // |LEVEL| = 2
    EXPECT_EQ(Ids(ctx.GetChildOrgUnits(2)), (std::vector<int>{4}));
    EXPECT_TRUE(ctx.GetChildOrgUnits(3).empty());
    EXPECT_TRUE(ctx.GetChildOrgUnits(99).empty());
    // The provider keeps code order.
    auto& p = ctx.GetBaseDataProvider(tbl_OrgUnit);
    ASSERT_EQ(p.Count(), 5);
    EXPECT_EQ(p.Items(1).FieldByColumnID(6).AsString(), "001001");
    EXPECT_EQ(p.FindByCode("002"), p.FindByRwID(5));
}

TEST_F(UIContextTest, CodeStructureGivesLevelsAndParentCodes) {
    // The setting's name carries the table ID in hex, and its value gives the number of characters
    // each code level adds.
    auto& ctx = LogIn({{"CodeStructure.0x10227", "3|3|3"}});
    auto& p = ctx.GetBaseDataProvider(tbl_OrgUnit);
    EXPECT_EQ(p.CodeStructure(), (std::vector<int>{3, 3, 3}));
    struct Case {
        const char* code;
        int level;
        const char* parent;
    };
    // With 3|3|3 a nine-character code fills three levels, and its parent is the code without the
    // last three characters. A code of the first level has an empty parent.
    for (const Case& c : {Case{"001", 1, ""}, Case{"001002", 2, "001"}, Case{"001002003", 3, "001002"}}) {
        EXPECT_EQ(p.CodeLevelOf(c.code), c.level) << c.code;
        EXPECT_EQ(p.ParentCodeOf(c.code), c.parent) << c.code;
    }
    // Four characters end between the boundaries at 3 and 6, so the code has no level and asking
    // for its parent throws.
    EXPECT_EQ(p.CodeLevelOf("0010"), 0);
    EXPECT_THROW(p.ParentCodeOf("0010"), EQELException);
    EXPECT_THROW(p.SetCodeStructure("2|x"), EQELException);
    EXPECT_THROW(p.SetCodeStructure("2|0"), EQELException);
}

TEST_F(UIContextTest, LogMsgWritesTheOperationLog) {
    auto& ctx = LogIn();
    ctx.LogMsg("编制预算", "编制预算【一处】的预算成功。");
    auto rs = db_->Query("select UserName, OrgID, Caption, LogText, LogTime from Sys_OperationLog");
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->FieldByName("UserName").AsString(), "张三");
    // LogMsg receives only a caption and a text; the user and the unit come from the login.
    EXPECT_EQ(rs->FieldByName("OrgID").AsInteger(), 2);
    EXPECT_EQ(rs->FieldByName("Caption").AsString(), "编制预算");
    EXPECT_EQ(rs->FieldByName("LogText").AsString(), "编制预算【一处】的预算成功。");
    // The time varies from run to run, so only its length is checked: 19 characters, as in
    // 2026-03-15 08:00:00.
    EXPECT_EQ(rs->FieldByName("LogTime").AsString().size(), 19u);
}

TEST_F(UIContextTest, RightsAndFlagsComeFromTheSettings) {
    auto& ctx = LogIn({{"AppVer_QVJZZF", "1"}, {"AppMode_FilterOrg", "no"}, {"Rights.Deny", "18437, 20483"}});
    EXPECT_TRUE(ctx.GetAppFlag("AppVer_QVJZZF"));
    EXPECT_TRUE(ctx.GetAppFlag("appver_qvjzzf"));
    EXPECT_FALSE(ctx.GetAppFlag("AppMode_FilterOrg"));
    // A flag missing from the settings reads as false, like one set to "no".
    EXPECT_FALSE(ctx.GetAppFlag("AppVer_ZCGL"));
    EXPECT_FALSE(ctx.HasResourceRight(18437));
    EXPECT_FALSE(ctx.HasResourceRight(20483));
    // Rights not listed under Rights.Deny are granted unless Rights.Default says deny.
    EXPECT_TRUE(ctx.HasResourceRight(18438));
    // A right allowed at run time overrides the denial from the settings.
    ctx.GetAthrztnProvider().Allow(18437);
    EXPECT_TRUE(ctx.HasResourceRight(18437));

    auto denyAll = TQELAthrztnProvider::FromSettings(TAppSettings{{"Rights.Default", "deny"}, {"Rights.Allow", "7"}});
    EXPECT_TRUE(denyAll.HasRight(7));
    EXPECT_FALSE(denyAll.HasRight(8));

    // Settings that cannot be read are refused with their name.
    EXPECT_THROW(TK8UIContext(db_, TAppSettings{{"SQLType", "3"}}), EQELException);
    EXPECT_THROW(TK8UIContext(db_, TAppSettings{{"Rights.Deny", "x1"}}), EQELException);
    // Here the settings object itself accepts the text; the exception comes when the value is read
    // as a boolean. The two contexts above refuse bad settings while being constructed.
    EXPECT_THROW(TAppSettings({{"AppVer_X", "maybe"}}).GetBool("AppVer_X"), EQELException);
    TK8UIContext sqlServer(db_, TAppSettings{{"SQLType", "2"}});
    EXPECT_EQ(sqlServer.GetSqlType(), stSQLServer);
}

TEST(UIContextSettings, ParseNameValueLines) {
    // The input mixes both comment signs, a blank line, spaces around the equals sign and CRLF
    // line ends.
    const auto s = TAppSettings::Parse("# edition\nAppVer_QVJZZF = 1\n\n; mode\r\nSQLType=2\r\nCodeStructure.0x10227=3|3\n");
    EXPECT_EQ(s.Get("AppVer_QVJZZF"), "1");
    EXPECT_EQ(s.GetInt("sqltype"), 2);
    EXPECT_EQ(s.Get("CodeStructure.0x10227"), "3|3");
    EXPECT_EQ(s.Get("Missing", "dflt"), "dflt");
    // One line without an equals sign refuses the whole text, even after a good line; an empty
    // name is refused too.
    EXPECT_THROW(TAppSettings::Parse("ok=1\nbroken line\n"), EQELException);
    EXPECT_THROW(TAppSettings::Parse("=1\n"), EQELException);
    EXPECT_THROW(TAppSettings::LoadFromFile("/nonexistent/k8.ini"), EQELException);
    EXPECT_THROW(TAppSettings({{"SQLType", "two"}}).GetInt("SQLType"), EQELException);
}

}  // namespace test_uicontext
