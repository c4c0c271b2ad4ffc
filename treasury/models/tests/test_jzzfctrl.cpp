// Module functions: option readers, organisation authority, operation codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_JZZFCtrl.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/testing/fixture.h"

namespace test_jzzfctrl {

using namespace platform;
using namespace treasury_models;

namespace {

// Pins how option rows, the login unit and the login year turn into the answers of the module
// functions. Tests write the rows, call the function with the session's context and compare; the
// authority cases also log in anew, since the unit comes from the login. The readers differ in
// strictness: some fall back to a default on a missing row or a failed query, others throw. Cases
// looping over option values delete the old rows first so that one row decides. The last two tests
// need no database and check codes, names and filter copying.
struct Unit {
    int id;
    const char* code;
    // The sign marks a detail unit and the absolute value is the depth: -2 is a detail unit on the
    // second level.
    int level;
};

// Units of every level the authority table distinguishes.
const Unit kUnits[] = {{1, "001", 1}, {2, "001001", 2}, {3, "001001001", 3}, {4, "001001001001", 4},
                       {5, "001001001001001", -5}, {6, "001002", -2}};

class JZZFCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& db = *session.Database();
        // The tables are created from the treasury table definitions. A name listed here must be
        // found there, because the result is dereferenced at once.
        for (const char* t : {"JC_XTPZ", "JC_JEDWPZ"})
            db.ExecScript(CreateTableSql(*treasury_jobs::FindTreasuryTableByName(t)));
        for (const Unit& u : kUnits)
            db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (?, ?, ?, ?)",
                       {u.id, std::string(u.code), std::string("单位") + u.code, u.level});
        // The login date fixes the year 2026 that the money unit test relies on.
        session.Login(EncodeDate(2026, 3, 15), 1);
    }
    // A null pointer becomes a database null while "" stays an empty text, so tests can tell an
    // unset column from an empty one.
    void Option(const std::string& key, const char* qy, const char* pzcs) {
        session.Database()->Execute("insert into jc_xtpz (RwID, StdCode, StdName, QY_BZ, PZCS) values (?, ?, ?, ?, ?)",
                                    {++rows, key, key, qy ? Variant(std::string(qy)) : Variant(),
                                     pzcs ? Variant(std::string(pzcs)) : Variant()});
    }
    void MoneyUnit(const char* year, const char* mkbs, const char* jedw) {
        session.Database()->Execute("insert into jc_jedwpz (RwID, StdName, ND, MKBS, JEDW_BZ) values (?, ?, ?, ?, ?)",
                                    {++rows, std::string("金额"), std::string(year), std::string(mkbs), std::string(jedw)});
    }
    TK8UIContext& Ctx() { return session.Context(); }

    platform::testing::TTestSession session;
    // Shared by both insert helpers and never set back, so row ids stay unique even after rows
    // have been deleted.
    int rows = 0;
};

// Everything but Y or y means off, including an empty text, a missing row and a query that fails.
TEST_F(JZZFCtrlTest, ReviewStepFlagIsOnlyAYIgnoringCase) {
    EXPECT_FALSE(GetFSQYZT(Ctx()));  // no row
    struct Case { const char* qy; bool on; } cases[] = {{"y", true}, {"Y", true}, {"N", false}, {"", false}};
    for (const auto& c : cases) {
        session.Database()->Execute("delete from jc_xtpz");
        Option("fsqyzt", c.qy, nullptr);  // the key compares without case
        EXPECT_EQ(GetFSQYZT(Ctx()), c.on) << "QY_BZ [" << c.qy << "]";
    }
    // A failing query is swallowed.
    session.Database()->Execute("drop table jc_xtpz");
    EXPECT_FALSE(GetFSQYZT(Ctx()));
}

// Only a whole number is taken. "3.5" gives 12, not 3, so the value is neither cut nor rounded,
// and a dropped table gives 12 as well.
TEST_F(JZZFCtrlTest, BalancingMonthsFallBackToTwelve) {
    EXPECT_EQ(GetJHYF(Ctx()), 12);  // no row
    struct Case { const char* pzcs; int months; } cases[] = {{"6", 6}, {"abc", 12}, {"", 12}, {"3.5", 12}};
    for (const auto& c : cases) {
        session.Database()->Execute("delete from jc_xtpz");
        Option("JHYF", nullptr, c.pzcs);
        EXPECT_EQ(GetJHYF(Ctx()), c.months) << "PZCS [" << c.pzcs << "]";
    }
    session.Database()->Execute("drop table jc_xtpz");
    EXPECT_EQ(GetJHYF(Ctx()), 12);
}

// Each fund nature reads its own option: 11 finds "3", while 12 finds "x" and lets the conversion
// error through. A nature without an option is refused with a message of its own.
TEST_F(JZZFCtrlTest, StartingLevelIsStrict) {
    Option("YBYSORGLEVEL", nullptr, "3");
    Option("jjorglevel", nullptr, "x");
    EXPECT_EQ(GetFWHFOrgLevel(Ctx(), "11"), 3);
    EXPECT_THROW(GetFWHFOrgLevel(Ctx(), "12"), EConvertError);  // not a whole number
    // Written with try and catch because the text matters as well as the type; an exception of
    // another type would leave the test and fail it.
    try {
        GetFWHFOrgLevel(Ctx(), "13");
        FAIL() << "unknown fund nature accepted";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "未知资金性质，无法获取发起单位级次！");
    }
    session.Database()->Execute("delete from jc_xtpz");
    try {  // missing row: no default, the setting is named
        GetFWHFOrgLevel(Ctx(), "11");
        FAIL() << "missing setting accepted";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "没有设置一般预算发起单位级次（系统配置 YBYSORGLEVEL），请先在“系统配置”中设置。");
    }
    // The authority needs the starting level and passes this error on instead of answering
    // athNone.
    EXPECT_THROW(GetJZZFOrgAthrztn(Ctx(), "11"), EQELException);
}

// With S as the starting level and L as the unit's, depth is judged first: abs(L) > S gives no
// authority, even to the top unit when S is 0. Within the start, a detail unit enters data at any
// level, so L = -2 under S = 3 is entry, while L = 2 under the same start only summarises.
TEST_F(JZZFCtrlTest, AuthorityTable) {
    struct Case { const char* start; int unit; uint8_t athr; } cases[] = {
        {"3", 4, athNone},     // level 4 below the start
        {"3", 3, athEntry},    // at the start
        {"3", 5, athNone},     // detail unit deeper than the start (-5)
        {"3", 6, athEntry},    // detail unit above the start (-2)
        {"3", 2, athSummary},  // between top and start
        {"3", 1, athTop},
        {"0", 1, athNone},     // S = 0: abs(L) = 1 > 0
        {"0", 2, athNone},
        {"0", 6, athNone},
    };
    for (const auto& c : cases) {
        session.Database()->Execute("delete from jc_xtpz");
        Option("YBYSORGLEVEL", nullptr, c.start);
        // The function takes no unit, so each case logs in as the one it tests.
        session.Login(EncodeDate(2026, 3, 15), c.unit);
        EXPECT_EQ(GetJZZFOrgAthrztn(Ctx(), "11"), c.athr) << "S=" << c.start << " unit " << c.unit;
    }
}

// A detail unit is known by its negative level and the top unit by level 1. An id without a row
// answers false to both questions and raises nothing.
TEST_F(JZZFCtrlTest, DetailAndTopUnits) {
    EXPECT_TRUE(IsMxOrgUnit(Ctx(), 5));
    EXPECT_TRUE(IsMxOrgUnit(Ctx(), 6));
    EXPECT_FALSE(IsMxOrgUnit(Ctx(), 3));
    EXPECT_FALSE(IsMxOrgUnit(Ctx(), 99));
    EXPECT_TRUE(IsZJOrgUnit(Ctx(), 1));
    EXPECT_FALSE(IsZJOrgUnit(Ctx(), 2));
    EXPECT_FALSE(IsZJOrgUnit(Ctx(), 99));
}

TEST_F(JZZFCtrlTest, MoneyUnitNameByLoginYear) {
    EXPECT_EQ(GetJEDWMC(Ctx()), "元");  // no row
    MoneyUnit("2025", "ykjhglCen", "02");  // another year
    MoneyUnit("2026", "zjzfglCen", "02");  // another module
    EXPECT_EQ(GetJEDWMC(Ctx()), "元");
    // Only now do year and module both match the login, and code 02 gives the larger unit.
    MoneyUnit("2026", "ykjhglCen", "02");
    EXPECT_EQ(GetJEDWMC(Ctx()), "万元");
    // An empty code is not treated like a missing row: it yields 万元, whereas no row at all yields
    // 元.
    session.Database()->Execute("update jc_jedwpz set JEDW_BZ = '' where ND = '2026' and MKBS = 'ykjhglCen'");
    EXPECT_EQ(GetJEDWMC(Ctx()), "万元");
    session.Database()->Execute("update jc_jedwpz set JEDW_BZ = '01' where ND = '2026' and MKBS = 'ykjhglCen'");
    EXPECT_EQ(GetJEDWMC(Ctx()), "元");
    // Errors of its query are not caught.
    session.Database()->Execute("drop table jc_jedwpz");
    EXPECT_ANY_THROW(GetJEDWMC(Ctx()));
}

TEST(JZZFCtrl, YearKeyAndOperationCodes) {
    EXPECT_EQ(GetJZZFCurrYear(EncodeDate(2026, 12, 31)), "2026");
    // The year is not padded, so a three-digit year makes a three-character key.
    EXPECT_EQ(GetJZZFCurrYear(EncodeDate(999, 1, 1)), "999");
    // Samples spread over the range: a value inserted or removed in the middle shifts the later
    // ones and breaks these pairs. The name of 33 has no prefix, unlike its neighbours here.
    const std::vector<std::pair<int, const char*>> marks = {
        {0, "motNew"}, {5, "motQuery"}, {18, "motGetGridView"}, {19, "motQueryBillSate"},
        {25, "motFSSave"}, {33, "CheckDataM"}, {34, "motZJZFCXSBCZ"}, {39, "motZJZFFZXZ"}};
    for (auto [code, name] : marks) EXPECT_STREQ(ModelOpTypeName(TModelOpType(code)), name);
    // Codes run from 0 without gaps, so the last one, 39, makes the count 40. A value added at the
    // end needs the count and a name as well.
    EXPECT_EQ(int(TModelOpType::motZJZFFZXZ), ModelOpTypeCount - 1);
    for (int i = 0; i < ModelOpTypeCount; ++i) EXPECT_STRNE(ModelOpTypeName(TModelOpType(i)), "") << i;
    // The first code past the end gives an empty text, not a null pointer, which is what the loop
    // above compares against.
    EXPECT_STREQ(ModelOpTypeName(TModelOpType(40)), "");
    EXPECT_EQ(sizeof(TModelOpType), 1u);
}

TEST(JZZFCtrl, FiltersCopyEveryField) {
    TZJZFSQModelOpNotifyFilter a;
    a.OpType = TModelOpType::motZJZFOpen;
    a.BillID = 42;
    a.StateLevel = 999999;
    a.ToSummaryFlag = "Y";
    a.ScreenKind = "ZJZFHDBZ";
    TZJZFSQModelOpNotifyFilter b;
    b.Assign(a);
    EXPECT_EQ(b.OpType, TModelOpType::motZJZFOpen);
    EXPECT_EQ(b.BillID, 42);
    EXPECT_EQ(b.StateLevel, 999999);
    EXPECT_EQ(b.ToSummaryFlag, "Y");
    EXPECT_EQ(b.ScreenKind, "ZJZFHDBZ");

    TCZDZModelOpNotifyFilter c;
    c.PrintInfo.Title = "对账单";
    c.OpResult = true;
    TCZDZModelOpNotifyFilter d;
    d.Assign(c);
    EXPECT_EQ(d.PrintInfo.Title, "对账单");
    EXPECT_TRUE(d.OpResult);
    // The source is a different filter class, and the title set by the earlier Assign must survive
    // it.
    d.Assign(a);  // another class: nothing changes
    EXPECT_EQ(d.PrintInfo.Title, "对账单");

    TCZDZBHYYFilter e;
    e.ShowType = TCZDZBHYYShowType::fbEdit;
    e.Reason = "金额不符";
    TCZDZBHYYFilter f;
    f.Assign(e);
    EXPECT_EQ(f.ShowType, TCZDZBHYYShowType::fbEdit);
    EXPECT_EQ(f.Reason, "金额不符");
}

}  // namespace

}  // namespace test_jzzfctrl
