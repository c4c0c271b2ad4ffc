// The balance audit: each of the six checks finds its one row on a small
// fixture, the audit needs imported approval data, tabs turn red only after
// the start.
#include <gtest/gtest.h>

#include "test_coder_path.h"
#include "K8_Frame_JYSH.h"
#include "K8_TBLB_JZZF.h"
#include "platform/screens/framemgr.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"

namespace test_balance_audit {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;

namespace {

// The rows are chosen so that each check has exactly one hit. A new row can easily add a second
// hit to another check, so look at all six before extending the data.
struct AuditFixture {
    platform::testing::TTestSession session{platform::TAppSettings{{"BMYSCoderLibrary", K8_TEST_CODER}}};
    TK8FrmJYSH* frame = nullptr;

    // Without approvals the tables are still created but stay empty, so the audit finds no data
    // rather than no table.
    explicit AuditFixture(bool withApprovals = true) {
        auto& db = *session.Database();
        for (const char* t : {"JYLR_ZY", "JYLR01_JBZC", "JYLR02_XMZC", "JYLR03_SNZC", "JY_HDQC", "JY_YSHDData",
                              "JC_HDXM", "JC_JYXM", "JC_YSKM", "JC_ZCJJFL", "JC_DQYSPC"})
            db.ExecScript(CreateTableSql(*FindTreasuryTableByName(t)));
        // Unit 140001 is an institution at LEVEL -2 and 140002 sits at level 2. The jc_dqyspc row
        // pairs budget year 2010 with balance year 2009, and the amounts below are stored under
        // 2009.
        db.ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '140', '部门', 1), "
            "(2, '140001', '一中', -2), (3, '140002', '二局', 2);"
            "insert into jc_dqyspc (RwID, YSND, YSPCID, JYND) values (1, 2010, 5, 2009);"
            "insert into jc_yskm (RwID, StdCode, StdName) values (31, '2050201', '学前教育');"
            "insert into jc_jyxm (RwID, StdCode, StdName) values (71, 'XM1', '校舍'), (72, 'XM2', '食堂');"
            "insert into jc_zcjjfl (RwID, StdCode, StdName) values (41, '30101', '工资');"
            "insert into Jc_IndustryType (RwID, StdCode, StdName) values (51, '02', '事业单位');"
            "insert into jylr_zy (RwID, OrgID, JYYear) values (100, 2, 2009), (101, 3, 2009);"
            // no balance type (check 1); XM2's budget 20 against the approved 25 (check 5)
            "insert into jylr02_xmzc (RwID, MstrID, JYYear, XMID, KMID, JYLXID, BNYS, JZSNJY) values "
            "(200, 100, 2009, 71, 31, null, 10, 0), (201, 100, 2009, 72, 31, 1, 20, 0);"
            // an institution's prior-year balance (check 4)
            "insert into jylr01_jbzc (RwID, MstrID, KMID, ZCJJFLID, DWXZID, JZSNJY) values (300, 100, 31, 41, 51, 3);"
            // a negative special balance (check 3) and a level-2 unit without approved total (check 6)
            "insert into jylr03_snzc (RwID, MstrID, JZBNJY_ZX, JZBNJY_JJY) values (400, 100, -5, 0), (401, 101, 7, 0);");
        // XM1 is approved at 10, just like its balance row, and so does not show up as a
        // difference. XM2 differs with 25 against 20, and XM9 has no balance row. The total of -5
        // covers unit 140001 and leaves 140002 without one.
        if (withApprovals)
            db.ExecScript(
                "insert into jc_hdxm (RwID, ND, XMCode, KMCode, OrgCode, XMName) values "
                "(1, 2009, 'XM1', '2050201', '140001', '校舍'), (2, 2009, 'XM2', '2050201', '140001', '食堂'), "
                "(3, 2009, 'XM9', '2050201', '140001', '操场');"  // approved, no balance (check 2)
                "insert into JY_YSHDData (RwID, JYND, OrgCode, KMCode, XMCode, FZXJY) values "
                "(1, 2009, '140001', '2050201', 'XM1', 10), (2, 2009, '140001', '2050201', 'XM2', 25);"
                "insert into JY_HDQC (RwID, JYND, OrgCode, JZSNJY) values (1, 2009, '140001', -5);");
        session.Login(EncodeDate(2010, 3, 1), 1);
        EXPECT_EQ(GetUIMgr().OpenFrame(nullptr, omNonModal, TK8FrmJYSH::K8ClassID), 1);
        // The screen just opened is the last window in the list. Casting to a reference throws if
        // it is of another class; the pointer is good until the screens are closed.
        frame = &dynamic_cast<TK8FrmJYSH&>(*GetFrameMgr().FrameWindows().back()->HostedFrame());
    }
    // Closes the screen while the database and the session it works on are still alive.
    ~AuditFixture() { GetFrameMgr().CloseAll(); }
};

// Runs the audit once and then walks through the tabs, each of which must show the one row planted
// for it.
TEST(BalanceAudit, EachCheckFindsItsOneRow) {
    AuditFixture f;
    auto& grid = f.frame->K8GridView_JYSH;
    // The login is in 2010, so the year expected here is the balance year and not the login year.
    EXPECT_EQ(f.frame->CurrND(), 2009);
    f.frame->ChecktAction.Execute();
    // Tab counts from 0, so check 1 is tab 0. Columns is the index of the last column that this
    // check shows.
    struct Case {
        int Tab;
        int Col;
        const char* Value;
        int Columns;
    } cases[] = {{0, 3, "XM1", 5}, {1, 1, "XM9", 5}, {2, 1, "140001", 4},
                 {3, 5, "30101", 6}, {4, 1, "XM2", 10}, {5, 1, "140002", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tab);
        f.frame->TabSet1.SetTabIndex(c.Tab);
        // Row 0 is the header, so two rows mean one finding. The assertion stops the test here
        // because the next line reads row 1.
        ASSERT_EQ(grid.RowCount(), 2);
        EXPECT_EQ(grid.Cells(c.Col, 1), c.Value);
        EXPECT_TRUE(grid.Columns(c.Columns).Visible);
        // The next column must be hidden, which shows that a wider check does not leave its
        // columns behind. The check with column 10 is left out, having no further column to look
        // at.
        if (c.Columns < 10) {
            EXPECT_FALSE(grid.Columns(c.Columns + 1).Visible);
        }
        EXPECT_EQ(f.frame->TabSet1.Tabs(c.Tab).FontColor, clRed);
    }
    // The headings carry different years: the prior-year check speaks of the end of 2009, the
    // comparison with the approved amounts of the end of 2008.
    f.frame->TabSet1.SetTabIndex(3);
    EXPECT_EQ(grid.Cells(6, 0), "截止2009年底累计结余");
    EXPECT_EQ(grid.Cells(2, 1), "140001");
    f.frame->TabSet1.SetTabIndex(4);
    EXPECT_EQ(grid.Cells(8, 0), "截止2008年底累计结余");
    // The approved amount stands before the entered one: 25 against 20.
    EXPECT_EQ(grid.Cells(5, 1), "25");
    EXPECT_EQ(grid.Cells(6, 1), "20");
}

// Covers the tabs before and after the start, then a check whose only finding has been removed.
TEST(BalanceAudit, TabsTurnRedOnlyAfterTheStartAndAnEmptyCheckLeavesOneEmptyRow) {
    AuditFixture f;
    auto& tabs = f.frame->TabSet1;
    EXPECT_FALSE(tabs.Enabled());
    // Draws the tabs by hand before any audit has run; the findings are already in the database,
    // yet no tab may be coloured.
    f.frame->TabSet1DrawTab();
    for (int i = 0; i < tabs.TabCount(); ++i) EXPECT_EQ(tabs.Tabs(i).FontColor, clDefault) << i;
    // Gives the one row without a balance type its type, so check 1 has nothing left to find. The
    // screen is already open, so the audit must read the data when it starts.
    f.session.Database()->ExecScript("update jylr02_xmzc set JYLXID = 1 where RwID = 200;");
    f.frame->ChecktAction.Execute();
    EXPECT_TRUE(tabs.Enabled());
    EXPECT_EQ(tabs.TabIndex(), 0);
    EXPECT_EQ(tabs.Tabs(0).FontColor, clDefault);
    EXPECT_TRUE(tabs.Tabs(0).Bold);
    EXPECT_EQ(tabs.Tabs(1).FontColor, clRed);
    // An empty result keeps one blank row under the header. The row count is therefore 2 with or
    // without a finding, and only the empty cell tells the two apart.
    EXPECT_EQ(f.frame->K8GridView_JYSH.RowCount(), 2);
    EXPECT_EQ(f.frame->K8GridView_JYSH.Cells(1, 1), "");
    EXPECT_EQ(f.frame->K8GridView_JYSH.Cells(1, 0), "单位代码");
}

// The refusal has to leave the screen as it was before the start: no check flag set and the tabs
// still disabled.
TEST(BalanceAudit, WithoutImportedDataTheAuditIsRefused) {
    AuditFixture f(false);
    // The script must be in place before the action runs, since the hint appears during Execute.
    f.session.User().ExpectHint("请先导入审核文件!");
    f.frame->ChecktAction.Execute();
    f.session.User().Verify();
    EXPECT_FALSE(f.frame->CheckFlag());
    EXPECT_FALSE(f.frame->TabSet1.Enabled());
}

}  // namespace

namespace {

// The file dialog proves that the import screen was reached; it is cancelled, so nothing is
// imported.
TEST(BalanceAudit, ImportOpensTheBalanceImportScreen) {
    AuditFixture f;
    f.session.User().ExpectFileDialogCancel(false);  // the import screen asks for the folder's dBASE file
    f.frame->ImportAction.Execute();
    f.session.User().Verify();
    // One entry in the history means the file dialog was the sole exchange with the user, with no
    // message after the cancel.
    EXPECT_EQ(f.session.User().History().size(), 1u);
}

}  // namespace

}  // namespace test_balance_audit
