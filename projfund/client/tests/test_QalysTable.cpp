// What the query screens of the family share: the member table (screens,
// builders and captions, the organisation chooser, the toolbar), the
// drill-downs from a row (nothing from a head row, a blank key or the total
// row; otherwise the target screen opened at once with its builder filled
// as the table says) and the title hint's printout line.

#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Const_XMZJ.h"
#include "XMZJQueryTables.h"
#include "platform/analysis/fixqalys.h"
#include "platform/core/registry.h"
#include "platform/screens/framemgr.h"

namespace test_QalysTable {

using namespace projfund_client;
using platform::TQELClientBaseFrame;

// ---- the member table

TEST(QalysTable, MembersScreensBuildersAndCaptions) {
    // Each member contributes two screens and one builder. Result and condition screens go into
    // the same set, so a condition screen that reused the id of some result screen would fail as
    // well.
    const auto members = XMZJQalysMembers();
    ASSERT_EQ(members.size(), 39u);
    std::set<platform::ClassID> screens, builders;
    std::set<std::string> noOrgFrame;
    for (const TXMZJQalysMember& m : members) {
        EXPECT_TRUE(screens.insert(m.Result).second) << m.Member;
        EXPECT_TRUE(screens.insert(m.Condition).second) << m.Member;
        EXPECT_TRUE(builders.insert(m.Builder).second) << m.Member;
        // Addresses are compared, not contents: members has to refer to the same storage that the
        // lookup searches, so a table handed out as a copy would fail here.
        EXPECT_EQ(FindXMZJQalysMember(m.Result), &m);
        EXPECT_EQ(FindXMZJQalysMember(m.Condition), &m);
        EXPECT_EQ(FindXMZJQalysMember(std::string(m.Member)), &m);
        // Every builder is registered, is a condition object and carries the caption.
        auto b = platform::BaseRegistry().TryCreateAs<platform::TAbsFixFilterBase>(m.Builder);
        // Ends the test instead of going on to the next member, because the caption check below
        // dereferences b.
        ASSERT_NE(b, nullptr) << m.Member;
        // A member whose caption is empty in the table is excused from the comparison.
        if (*m.Caption) {
            EXPECT_EQ(b->Caption(), m.Caption) << m.Member;
        }
        // The exceptions are collected and compared as a whole set after the loop, so one member
        // too many is noticed as well as one missing.
        if (!m.NeedOrgFrame) noOrgFrame.insert(m.Member);
        EXPECT_NE(m.Actions & qaReQuery, 0u) << m.Member;
        EXPECT_NE(m.Actions & qaClose, 0u) << m.Member;
    }
    EXPECT_EQ(noOrgFrame, (std::set<std::string>{"UVZJFundStatus", "UVMoneyUse", "UVGLJFundStatus", "TZJHSB"}));
    EXPECT_EQ(FindXMZJQalysMember(0x12590000), nullptr);
    EXPECT_EQ(FindXMZJQalysMember(std::string("XMSFK")), nullptr);
    // A few toolbars as the table gives them.
    EXPECT_EQ(FindXMZJQalysMember(std::string("ZJGCTZ"))->Actions, qaAll & ~qaFixed);
    EXPECT_EQ(FindXMZJQalysMember(std::string("GS"))->Actions, qaAll & ~qaFixed & ~qaSort);
    EXPECT_EQ(FindXMZJQalysMember(std::string("Pact"))->Actions, qaAll & ~qaFixed & ~qaRefBill);
    // Both bits are masked out and compared with one of them: grouping has to be present and
    // sorting absent.
    EXPECT_EQ(FindXMZJQalysMember(std::string("YSBFJD"))->Actions & (qaGroup | qaSort), qaGroup);
    EXPECT_EQ(FindXMZJQalysMember(std::string("CYSXM"))->Actions & qaGroup, 0u);
    EXPECT_EQ(FindXMZJQalysMember(std::string("TZJHSB"))->Actions & (qaFixed | qaRefBill | qaFilter | qaGraph), qaFixed);
}

// ---- drill-downs

// The rows a source screen shows: the test's own text over its own columns.
std::string gSourceSQL;
// Globals, because the screen and its builder are created without arguments that could carry them.
// FromRows fills both before it opens the screen.
std::vector<std::string> gSourceFields;

// Replaces only the SQL; conditions and context come from the real base class, so the drill-downs
// meet an ordinary builder.
class TRowsBuilder : public TQlysXMSFKBase {
public:
    K8_CLASS(TRowsBuilder, 0x1259FF10);
    std::string BuildSQL() override { return gSourceSQL; }
};
// Derives from the real statistics, so the statistics drill-down finds a StatType, conditions and
// document numbers on the source screen's builder while the rows are still the test's own.
class TTgtStatRows : public TQalysProjTgtStat {
public:
    K8_CLASS(TTgtStatRows, 0x1259FF11);
    std::string BuildSQL() override { return gSourceSQL; }
};
K8_REGISTER_CLASSES(TRowsBuilder, TTgtStatRows);

class TSourceFrame : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TSourceFrame, 0x1259FF14);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TRowsBuilder>();
    }
    void DefineQuery(platform::TQELQueryDef& query) override {
        // Every column is text, so a contract id or a year reaches the drill-downs as a string and
        // they have to convert it themselves.
        for (const std::string& field : gSourceFields) query.CreateColumn(field, field, platform::qctString);
    }
    // Focuses the data row whose field reads text, or a head row for "".
    void Focus(const char* field, const std::string& text) {
        auto& grid = GetGridView();
        const int col = ColByColumnName(field);
        // In a helper this leaves only Focus, not the calling test: the caller goes on with the
        // focus where it was, so later failures in the same test may follow from this one.
        ASSERT_GE(col, 0) << field;
        if (text.empty()) {
            // Data rows start one below GetHeadRowCount(), as the search underneath shows, so this
            // index is the last row of the head.
            grid.FocusCell(col, GetHeadRowCount());
            return;
        }
        for (int r = GetHeadRowCount() + 1; r < grid.RowCount(); ++r)
            if (grid.Cells(col, r) == text) {
                grid.FocusCell(col, r);
                return;
            }
        FAIL() << "no row with " << field << " " << text;
    }
};
K8_REGISTER_FRAMES(TSourceFrame);

// Stand-ins for the target result screens the module does not register yet.
#define XMZJ_TARGET(Name, ID)                        \
    class Name : public platform::TK8AbsFixQAlysBaseFrame { \
    public:                                          \
        K8_CLASS(Name, ID);                          \
    }
XMZJ_TARGET(TLedgerTarget, 0x12590021);
XMZJ_TARGET(TPactTarget, 0x12590038);
XMZJ_TARGET(TPactOrginalTarget, 0x12590045);
XMZJ_TARGET(THTMXTarget, 0x1259003e);
XMZJ_TARGET(TProjTgtTarget, 0x1259005c);
XMZJ_TARGET(TIvstPlanTarget, 0x1259002f);
XMZJ_TARGET(TBudgtPayTarget, 0x12590031);
#undef XMZJ_TARGET

class QalysDrillTest : public xmzjquerytest::TQueryTest {
protected:
    explicit QalysDrillTest(platform::TAppSettings settings = {}) : TQueryTest(std::move(settings)) {
        StandIn<TLedgerTarget>();
        StandIn<TPactTarget>();
        StandIn<TPactOrginalTarget>();
        StandIn<THTMXTarget>();
        StandIn<TProjTgtTarget>();
        StandIn<TIvstPlanTarget>();
        StandIn<TBudgtPayTarget>();
    }
    // This body runs before standIns_ and the base fixture are destroyed, so leftover screens
    // close while their registrars and the session still exist.
    ~QalysDrillTest() override { platform::GetFrameMgr().CloseAll(); }

    template <class T>
    void StandIn() {
        if (platform::FrameRegistry().Contains(T::K8ClassID)) return;  // the module's own screen
        standIns_.push_back(std::make_unique<platform::ClassRegistrar>(
            platform::FrameRegistry(),
            std::initializer_list<platform::RegistryEntry>{
                platform::ClassRegistry<TQELClientBaseFrame>::EntryOf<T>()}));
    }

    // Shows the source screen over the rows of sql; act works on it.
    void FromRows(std::unique_ptr<platform::TAbsFixFilterBase> b, std::string sql, std::vector<std::string> fields,
                  const std::function<void(TSourceFrame&)>& act) {
        // Both globals have to be set before the screen opens, as BuildSQL and DefineQuery read
        // them from there.
        gSourceSQL = std::move(sql);
        gSourceFields = std::move(fields);
        // Announced before the screen is shown: it opens modally, so act has to run while
        // ShowFixQueryFrame below is still under way.
        f.session.User().ExpectModalFrame(TSourceFrame::K8ClassID, [&](TQELClientBaseFrame& base) {
            auto& fr = dynamic_cast<TSourceFrame&>(base);
            act(fr);
            // Ends the modal screen, so that ShowFixQueryFrame returns to the test.
            fr.SetModalResult(platform::mrCancel);
        });
        // Has to come before the move in the next call, after which b is empty. The statistics
        // test finds this same context again on the target's builder.
        b->SetUIContext(&f.session.Context());
        platform::ShowFixQueryFrame(nullptr, 4, TSourceFrame::K8ClassID, std::move(b));
        f.session.User().Verify();
    }
    // The next screen expected: the target, whose builder check reads.
    template <class B>
    void ExpectTarget(platform::ClassID target, std::function<void(B&)> check) {
        // check is captured by value because the handler runs after ExpectTarget has returned,
        // when the parameter is gone.
        f.session.User().ExpectModalFrame(target, [this, check](TQELClientBaseFrame& base) {
            auto& screen = dynamic_cast<platform::TK8AbsFixQAlysBaseFrame&>(base);
            auto* b = dynamic_cast<B*>(&screen.GetFilter());
            // A builder of another type leaves the handler here, before opened is raised, so the
            // count at the end of the test is wrong too.
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->GivenObject());
            check(*b);
            ++opened;
            screen.SetModalResult(platform::mrCancel);
        });
    }

    platform::TQELSqlQueryService sqlService;
    // Counts the target screens that came up with a builder of the expected type. The tests
    // compare it at the end, which shows that an announced screen was really reached.
    int opened = 0;

private:
    std::vector<std::unique_ptr<platform::ClassRegistrar>> standIns_;
};

// 预算执行情况 "明细": the ledger of the row's project for the row's year;
// nothing from a head row, a blank project or a year that is no year.
TEST_F(QalysDrillTest, LedgerOfTheRowsYear) {
    FromRows(std::make_unique<TRowsBuilder>(),
             "select '01' XMID, '2025' ND union all select '  ', '2026' union all select '02', 'x'", {"XMID", "ND"},
             [&](TSourceFrame& fr) {
                 fr.Focus("XMID", "");
                 EXPECT_FALSE(XMZJOpenLedgerOfRow(fr));
                 // The row with the blank project is found by its year, which is valid; the blank
                 // project alone must stop the drill-down.
                 fr.Focus("ND", "2026");
                 EXPECT_FALSE(XMZJOpenLedgerOfRow(fr));
                 // The opposite case: the project is filled and only the year 'x' is unusable.
                 fr.Focus("XMID", "02");
                 EXPECT_FALSE(XMZJOpenLedgerOfRow(fr));
                 ExpectTarget<TQalysZJGCTZ>(0x12590021, [](TQalysZJGCTZ& b) {
                     EXPECT_EQ(b.Data.ProjCodes, "01");
                     // The year 2025 of the row becomes a closed date range, from 1 January to 31
                     // December 2025.
                     EXPECT_EQ(b.Data.StrDate, platform::EncodeDate(2025, 1, 1));
                     EXPECT_EQ(b.Data.TilDate, platform::EncodeDate(2025, 12, 31));
                 });
                 fr.Focus("XMID", "01");
                 EXPECT_TRUE(XMZJOpenLedgerOfRow(fr));
             });
    EXPECT_EQ(opened, 1);
}

// A member's toolbar shows its actions only.
TEST_F(QalysDrillTest, ToolbarOfAMember) {
    FromRows(std::make_unique<TRowsBuilder>(), "select '01' XMID", {"XMID"}, [&](TSourceFrame& fr) {
        // The action set comes from the member table, so this checks the table's entry for
        // PactAudit together with the function that applies it.
        XMZJApplyToolbar(fr, FindXMZJQalysMember(std::string("PactAudit"))->Actions);
        for (platform::TAction* shown : {&fr.Action_ReQuery, &fr.Action_RefBill, &fr.Action_Filter, &fr.Action_SelCol,
                                         &fr.Action_Sort, &fr.Action_Group, &fr.Action_Graph, &fr.Action_ExportExcel,
                                         &fr.Action_PreView, &fr.Action_Print, &fr.Action_Close})
            EXPECT_TRUE(shown->Visible() && shown->Enabled());
        // Collapse and expand are hidden although grouping is shown. An action that is invisible
        // but still enabled, or the other way round, fails as well.
        for (platform::TAction* hidden : {&fr.Action_Collapase, &fr.Action_Expand, &fr.Action_Fixed})
            EXPECT_FALSE(hidden->Visible() || hidden->Enabled());
    });
}

// 基建往来款: the contracts of the row's project and contractor (an empty
// contractor filters by project only); 合同分析一览表 "付款明细": the row's
// contract payments in the ledger.
TEST_F(QalysDrillTest, ContractsAndPaymentsOfTheRow) {
    FromRows(std::make_unique<TRowsBuilder>(),
             "select '01' ProjCode, '主楼工程' ProjName, 'W1' UnitCode, '7' RwID"
             " union all select '02', '附属工程', '', '0'",
             {"ProjCode", "ProjName", "UnitCode", "RwID"}, [&](TSourceFrame& fr) {
                 fr.Focus("ProjCode", "");
                 EXPECT_FALSE(XMZJOpenPactOfRow(fr));
                 EXPECT_FALSE(XMZJOpenPaymentsOfRow(fr));
                 // Expected from the second row, whose contractor is empty: the screen still
                 // opens, and the empty contractor code leaves the project as the filter.
                 ExpectTarget<TQalysPact>(0x12590038, [](TQalysPact& b) {
                     EXPECT_EQ(b.Data.ProjCodes, "02");
                     EXPECT_EQ(b.Data.WLDWCode, "");
                 });
                 fr.Focus("ProjCode", "02");
                 EXPECT_TRUE(XMZJOpenPactOfRow(fr));
                 // The row's RwID '7' arrives as the number 7 in MstrPactID, and the ledger is
                 // limited to payments by sfktFK.
                 ExpectTarget<TQalysZJGCTZ>(0x12590021, [](TQalysZJGCTZ& b) {
                     EXPECT_EQ(b.Data.ProjCodes, "01");
                     EXPECT_EQ(b.Data.ProjNames, "主楼工程");
                     EXPECT_EQ(b.Data.MstrPactID, 7);
                     EXPECT_EQ(b.Data.SFKType, sfktFK);
                 });
                 fr.Focus("ProjCode", "01");
                 EXPECT_TRUE(XMZJOpenPaymentsOfRow(fr));
             });
    EXPECT_EQ(opened, 2);
}

// The signed contracts of the row's contract; a row without a contract
// opens nothing where the id is required (DQHT, PactPreView), and the
// contracts query opens it unchecked.
TEST_F(QalysDrillTest, SignedContractsOfTheRow) {
    FromRows(std::make_unique<TRowsBuilder>(), "select '01' XMID, 'W1' SKDWID, '7' RwID union all select '02', '', '0'",
             {"XMID", "SKDWID", "RwID"}, [&](TSourceFrame& fr) {
                 // With false no contract id is required, yet a head row still opens nothing.
                 fr.Focus("XMID", "");
                 EXPECT_FALSE(XMZJOpenContractOfRow(fr, false));
                 // RwID '0' counts as no contract. With true the id is required, so the call
                 // refuses this row.
                 fr.Focus("XMID", "02");
                 EXPECT_FALSE(XMZJOpenContractOfRow(fr, true));
                 ExpectTarget<TQalysPactOrginal>(
                     0x12590045, [](TQalysPactOrginal& b) { EXPECT_EQ(b.Data.MstrPactID, 0); });
                 // The focus is still on project 02. The row just refused now opens, with 0 as its
                 // contract id, because the flag is false.
                 EXPECT_TRUE(XMZJOpenContractOfRow(fr, false));
                 ExpectTarget<TQalysPactOrginal>(
                     0x12590045, [](TQalysPactOrginal& b) { EXPECT_EQ(b.Data.MstrPactID, 7); });
                 fr.Focus("XMID", "01");
                 EXPECT_TRUE(XMZJOpenContractOfRow(fr, true));
             });
    EXPECT_EQ(opened, 2);
}

class QalysDrillEditionA : public QalysDrillTest {
protected:
    // Static, because it is called to supply the argument of the base constructor, when the object
    // itself does not exist yet.
    static platform::TAppSettings Settings() {
        platform::TAppSettings s;
        s.Set(projfund_jobs::AppVer_XMZJA, "1");
        return s;
    }
    QalysDrillEditionA() : QalysDrillTest(Settings()) {}
};

// Under edition A the contract details open instead, for the row's project
// and contractor.
TEST_F(QalysDrillEditionA, ContractDetailsInstead) {
    // The row also has RwID '7', with which the test above opened the signed contracts. Here the
    // same call has to lead to 0x1259003e, so the edition flag alone changes the target.
    FromRows(std::make_unique<TRowsBuilder>(), "select '01' XMID, '主楼工程' XMMC, 'W1' SKDWID, '一建' SKDWMC, '7' RwID",
             {"XMID", "XMMC", "SKDWID", "SKDWMC", "RwID"}, [&](TSourceFrame& fr) {
                 ExpectTarget<TQalysHTMX>(0x1259003e, [](TQalysHTMX& b) {
                     EXPECT_EQ(b.Data.ProjCode, "01");
                     EXPECT_EQ(b.Data.ProjName, "主楼工程");
                     EXPECT_EQ(b.Data.UnitCode, "W1");
                     EXPECT_EQ(b.Data.UnitName, "一建");
                 });
                 fr.Focus("XMID", "01");
                 EXPECT_TRUE(XMZJOpenContractOfRow(fr, true));
             });
    EXPECT_EQ(opened, 1);
}

// The statistics: nothing from the total row or a blank code; the target
// query from a row of the target statistics with the row's key, the
// statistics' conditions and its context.
TEST_F(QalysDrillTest, StatisticsRowOpensItsDetail) {
    // The statistics are grouped by project, so the row's Code is a project code and ends up in
    // ProjCodes of the target.
    auto stat = std::make_unique<TTgtStatRows>();
    stat->StatType = stProject;
    stat->Data.MoneySrcCodes = "'0101'";
    // Differs on purpose from the row's 'F1': the target must read F-条件, which shows that a number
    // given in the conditions wins over the row's.
    stat->Files.FGWFileCode = "F-条件";
    FromRows(std::move(stat),
             "select 'T1' Code, '目标一' Name, 'Z1' ZIRFileCode, 'F1' FGWFileCode, 'C1' FileCode, '' CZJFileCode"
             " union all select '合    计', '', '', '', '', '' union all select ' ', '', '', '', '', ''",
             {"Code", "Name", "ZIRFileCode", "FGWFileCode", "FileCode", "CZJFileCode"}, [&](TSourceFrame& fr) {
                 fr.Focus("Code", "");
                 EXPECT_FALSE(XMZJOpenStatDetailOfRow(fr));
                 // The total row is found by its exact text, so the spaces between the two
                 // characters have to match those in the SQL above.
                 fr.Focus("Code", "合    计");
                 EXPECT_FALSE(XMZJOpenStatDetailOfRow(fr));
                 fr.Focus("Code", " ");
                 EXPECT_FALSE(XMZJOpenStatDetailOfRow(fr));
                 ExpectTarget<TQalysProjTgt>(0x1259005c, [&](TQalysProjTgt& b) {
                     EXPECT_EQ(b.GetUIContext(), &f.session.Context());
                     EXPECT_EQ(b.Data.ProjCodes, "T1");
                     EXPECT_EQ(b.Data.ProjNames, "目标一");
                     EXPECT_EQ(b.Data.MoneySrcCodes, "'0101'");
                     // The row's ZIRFileCode lands in a field of another name, DNVFileCode. No
                     // condition was set for it, so the row's value is used.
                     EXPECT_EQ(b.Files.DNVFileCode, "Z1");
                     EXPECT_EQ(b.Files.FGWFileCode, "F-条件");
                     EXPECT_EQ(b.Files.FileCode, "C1");
                     EXPECT_EQ(b.Files.CZJFileCode, "");
                 });
                 fr.Focus("Code", "T1");
                 EXPECT_TRUE(XMZJOpenStatDetailOfRow(fr));
             });
    EXPECT_EQ(opened, 1);
}

// The detail builders of the three statistics by kind: the key in the
// kind's field, the other fields from the conditions, the years, the
// document number and the investment plans' grouping.
TEST(QalysTable, StatisticsDetailByKind) {
    // The last four fields are the expected values. Lower-case k is the key of the row; P, W, S
    // and K are the conditions set below. By money source the key replaces S, which gives P, W, k,
    // K.
    struct Case {
        int stat;  // 0 targets, 1 investment, 2 disbursement
        TStatisticType kind;
        platform::ClassID target;
        const char* proj;
        const char* way;
        const char* src;
        const char* km;
    } cases[] = {
        {0, stProjWay, 0x1259005c, "P", "k", "S", "K"},    {0, stMoneySrc, 0x1259005c, "P", "W", "k", "K"},
        {0, stBudgetKM, 0x1259005c, "P", "W", "S", "k"},   {1, stProjWay, 0x1259002f, "P", "k", "S", "K"},
        {1, stProject, 0x1259002f, "k", "W", "S", "K"},    {1, stMoneySrc, 0x1259002f, "P", "W", "k", "K"},
        {1, stBudgetKM, 0x1259002f, "P", "W", "S", "k"},   {2, stProjWay, 0x12590031, "P", "k", "S", "K"},
        {2, stProject, 0x12590031, "k", "W", "S", "K"},    {2, stBudgetKM, 0x12590031, "P", "W", "S", "k"},
    };
    for (const Case& c : cases) {
        // One pointer type serves all three statistics, since the other two derive from the target
        // statistics; the conditions below are therefore set once for every kind.
        std::unique_ptr<TQalysProjTgtStat> stat;
        if (c.stat == 0) stat = std::make_unique<TQalysProjTgtStat>();
        else if (c.stat == 1) stat = std::make_unique<TQalysIvstPlanStat>();
        else stat = std::make_unique<TQalysBudgtPayStat>();
        stat->StatType = c.kind;
        stat->Data.ProjCodes = "P";
        stat->Data.ProjWayCode = "W";
        stat->Data.MoneySrcCodes = "S";
        stat->Data.BudgetKMCode = "K";
        stat->Data.NewBudgetKMCode = "N";
        stat->Data.StrYear = 2024;
        stat->Data.TilYear = 2026;
        stat->Files.FileCode = "D1";
        stat->Files.CZJFileCode = "D4";
        // R1 to R4 are the row's own document numbers. They differ from D1 and D4 of the
        // conditions, so a number taken from the wrong side shows up in the checks.
        TXMZJStatRow row{"k", "名", {"R1", "R2", "R3", "R4"}};
        // Filled by XMZJStatDetail. It starts as 0, which is not among the expected targets, so a
        // call that left it alone would fail.
        platform::ClassID target = 0;
        auto b = XMZJStatDetail(nullptr, *stat, row, target);
        // Names the case in a failure message as statistics/kind, since all cases run through the
        // same lines.
        const std::string at = std::to_string(c.stat) + "/" + std::to_string(c.kind);
        EXPECT_EQ(target, c.target) << at;
        auto* q = dynamic_cast<TQlysXMSFKBase*>(b.get());
        ASSERT_NE(q, nullptr) << at;
        EXPECT_EQ(q->Data.ProjCodes, c.proj) << at;
        EXPECT_EQ(q->Data.ProjWayCode, c.way) << at;
        EXPECT_EQ(q->Data.MoneySrcCodes, c.src) << at;
        EXPECT_EQ(q->Data.BudgetKMCode, c.km) << at;
        EXPECT_EQ(q->Data.StrYear, 2024) << at;
        EXPECT_EQ(q->Data.TilYear, 2026) << at;
        if (auto* plan = dynamic_cast<TQalysIvstPlan*>(b.get())) {
            // The investment plans carry the project code twice: EndProjCode has to follow
            // ProjCodes, which is k by project and P otherwise.
            EXPECT_EQ(plan->Data.EndProjCode, c.proj) << at;
            EXPECT_EQ(plan->Data.NewBudgetKMCode, "N") << at;
            EXPECT_EQ(plan->FileCode, "D1") << at;
            // Only project way and money source have a grouping of their own in the plans; by
            // project and by budget subject the plans open ungrouped.
            EXPECT_EQ(plan->IvstPlanType,
                      c.kind == stProjWay ? iptProjWay : c.kind == stMoneySrc ? iptMoneySrc : iptNone)
                << at;
        } else if (auto* pay = dynamic_cast<TQalysBudgtPay*>(b.get())) {
            EXPECT_EQ(pay->Data.NewBudgetKMCode, "N") << at;
            EXPECT_EQ(pay->PlanFileCode, "D1") << at;
        } else {
            // A reference cast throws when the type does not fit, so a detail that is none of the
            // three builders fails the test here.
            auto& tgt = dynamic_cast<TQalysProjTgt&>(*b);
            // Not by project: the finance department's number alone, from the conditions.
            EXPECT_EQ(tgt.Files.FileCode, "D1") << at;
            // D4 was set in the conditions, yet it must not be carried over for these kinds.
            EXPECT_EQ(tgt.Files.CZJFileCode, "") << at;
            // The row's name goes along only where its key became the project way; for the other
            // kinds it must not label a field it does not belong to.
            EXPECT_EQ(tgt.Data.ProjWayName, c.kind == stProjWay ? "名" : "") << at;
        }
    }
}

// ---- title hint and printout

TEST(QalysTable, HintAndItsPrintLine) {
    std::string hint;
    XMZJAppendHint(hint, "项目：%s %s  ", "01", "主楼工程");
    // The code is empty, so nothing is appended although the name is filled. The expected text
    // below goes straight from the project to the contract type.
    XMZJAppendHint(hint, "乙方单位：%s %s  ", "", "一建");
    XMZJAppendHint(hint, "合同类型：%s %s  ", "L1", "施工");
    EXPECT_EQ(hint, "项目：01 主楼工程  合同类型：L1 施工  ");
    platform::TK8QAlysPrinter printer;
    // The returned line is checked before the next one is added, so the test does not rely on the
    // reference outliving a change of the printer's list.
    const platform::TPrintTextLine& plain = XMZJPrintHint(printer, hint);
    EXPECT_EQ(plain.Text, hint);
    EXPECT_EQ(plain.Placement, 3);
    const platform::TPrintTextLine& font = XMZJPrintHint(printer, "条件", 12, "宋体");
    EXPECT_EQ(font.Placement, 3);
    EXPECT_EQ(font.FontSize, 12);
    EXPECT_EQ(font.FontName, "宋体");
    // Each call adds a line; the second hint does not replace the first.
    EXPECT_EQ(printer.AppendStrings().size(), 2u);
}

}  // namespace test_QalysTable
