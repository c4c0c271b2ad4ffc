// The module settings dialog and the organisation conversion settings.
#include <gtest/gtest.h>

#include <map>

#include "K8_Frame_JZZF_OrgConvSetting.h"
#include "K8_Frame_JZZF_SysSetting.h"
#include "payments_fixture.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"

namespace test_payment_settings {

using namespace platform;
using namespace treasury_client;

namespace {

// The conversion frame adds this to its messages. Yes drops the pending change and goes on; no
// stops the action and leaves the change in place.
const std::string Abandon = "\r\n是否放弃当前修改并继续操作？";

// The organisation units of the fixture plus a second supervising unit with
// one unit below it, and the fund natures.
struct SettingsFixture : paytest::PaymentsFixture {
    TBaseDataPicker picker;
    // The stored lists hold RwIDs, so the numbers matter: 3 is 001001001 and 4 is 001001002 from
    // the base fixture, 5 and 6 are the units added here. Fund nature 13 is there to prove that it
    // gets no tab, and the budget year 2026 is the key under which the lists are stored.
    SettingsFixture() : paytest::PaymentsFixture(1) {
        auto& db = Db();
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values "
                   "(5, '001002', '另一主管', 2), (6, '001002001', '另一基层', 3)");
        db.Execute("insert into JC_ZJXZ (RwID, StdCode, StdName) values (7, '11', '一般预算'), (8, '12', '基金预算'), "
                   "(9, '13', '其他')");
        db.Execute("insert into JC_DQYSPC (RwID, YSND) values (1, 2026)");
    }
    std::string Stored(const std::string& key) {
        auto v = session.Context().OpenValue("select pzcs from jc_xtpz where stdcode = ? and pzlx_dm = "
                                             "(select YSND from jc_dqyspc)", {key});
        return v.IsNull() ? "<none>" : v.AsString();
    }
};

// The conversion frame in a window of its own.
TK8OrgConvSettingFrame& OpenConv() {
    auto* f = GetFrameMgr().ShowFrame(nullptr, nullptr, OrgConvSettingFrameID);
    return dynamic_cast<TK8OrgConvSettingFrame&>(*f);
}

TTreeView& Tree(TControl& root, const char* name) { return dynamic_cast<TTreeView&>(*root.FindControl(name)); }
TTreeNode& Node(TControl& root, const char* tree, const char* text) { return *Tree(root, tree).FindNode(text); }

// ---- organisation conversion

TEST(OrgConvSettings, TreeFollowsCodeSegmentsAndTabsKeepTheTwoFundNatures) {
    // Parents come from the code, in steps of three digits: 001002001 lies below 001002, and that
    // below 001.
    SettingsFixture f;
    auto& frame = OpenConv();
    std::vector<std::string> paths;
    for (auto* n : Tree(frame, "TVOrgIn").AllNodes()) paths.push_back(n->Path());
    EXPECT_EQ(paths, (std::vector<std::string>{"001 总局", "001 总局/001001 中间单位",
                                               "001 总局/001001 中间单位/001001001 基层单位",
                                               "001 总局/001001 中间单位/001001002 明细单位",
                                               "001 总局/001002 另一主管", "001 总局/001002 另一主管/001002001 另一基层"}));
    auto& tabs = dynamic_cast<TTabSet&>(*frame.FindControl("tsZJXZ"));
    ASSERT_EQ(tabs.TabCount(), 2);
    EXPECT_EQ(tabs.Tabs(0).Caption, "11 一般预算");
    EXPECT_EQ(tabs.Tabs(1).Caption, "12 基金预算");
    EXPECT_EQ(frame.GetCurZJXZCode(), "11");
    EXPECT_EQ(frame.GetCurZJXZName(), "一般预算");
    // The target tree stays open.
    Tree(frame, "TVOrgIn").UserExpand("001 总局", false);
    EXPECT_TRUE(Node(frame, "TVOrgIn", "001 总局").Expanded());
    GetFrameMgr().CloseAll();
}

struct ApplyCase {
    const char* name;
    // Naming a unit twice switches it on and off again.
    std::vector<const char*> sources;  // toggled in the source tree, in order
    std::string message;                // "" when the relation is taken
};

// The target is 001001001 in each case. The cases also fix the order of the checks: 001 has
// another level too but gets the message for the top unit, and 001002 has another parent too (001
// instead of 001001) but gets the message for the level. A refused case runs twice, once keeping
// and once abandoning the change; the accepted one raises no question and runs once.
TEST(OrgConvSettings, ApplyModifyMessages) {
    const ApplyCase cases[] = {
        {"taken", {"001001002 明细单位"}, ""},
        {"other parent", {"001002001 另一基层"}, "所选单位应属于同一主管单位！"},
        {"other level", {"001002 另一主管"}, "所选单位应属于同一级次！"},
        {"top", {"001 总局"}, "总局不可参加设置！"},
        {"untoggled", {"001001002 明细单位", "001001002 明细单位"}, "转出单位未设置！"},
    };
    for (const auto& c : cases) {
        for (bool abandon : {false, true}) {
            if (c.message.empty() && abandon) continue;
            SettingsFixture f;
            auto& frame = OpenConv();
            frame.Select("TVOrgIn", "001001001 基层单位");
            // Mode 1 is a relation being newly made; a stored one gives 2, and none gives 0. In
            // the target tree image 3 marks a target and 1 is the plain state.
            EXPECT_EQ(frame.Mode(), 1) << c.name;
            EXPECT_EQ(Node(frame, "TVOrgIn", "001001001 基层单位").ImageIndex, 3);
            auto& out = Tree(frame, "TVOrgOut");
            for (const char* s : c.sources) {
                // The selection is cleared first so that picking the same node again counts as a
                // new selection, which the "untoggled" case needs.
                out.SetSelected(nullptr);
                frame.Select("TVOrgOut", s);
            }
            if (!c.message.empty()) f.User().ExpectAsk(c.message + Abandon, abandon);
            const bool saved = frame.SaveSettings();
            f.User().Verify();
            EXPECT_EQ(saved, c.message.empty() || abandon) << c.name;
            EXPECT_EQ(frame.GeneralList()->Text(), c.message.empty() ? "3 <- 4\r\n" : "") << c.name;
            // Abandoning a new target drops its mark.
            EXPECT_EQ(Node(frame, "TVOrgIn", "001001001 基层单位").ImageIndex, c.message.empty() || !abandon ? 3 : 1)
                << c.name;
            // After an abandoned change the save still goes through, so the row exists and holds
            // an empty list. After a refusal no row is written.
            EXPECT_EQ(f.Stored("YBYSOrgConv"), saved ? frame.GeneralList()->Text() : "<none>") << c.name;
            GetFrameMgr().CloseAll();
        }
    }
}

TEST(OrgConvSettings, SourceInAnotherRelationShowsTheListsError) {
    SettingsFixture f;
    f.Db().Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (7, '001001003', '第三单位', 3)");
    f.Db().Execute("insert into jc_xtpz (RwID, StdCode, pzlx_dm, pzcs) values (1, 'YBYSOrgConv', '2026', '7 <- 4')");
    auto& frame = OpenConv();
    EXPECT_EQ(Node(frame, "TVOrgIn", "001001003 第三单位").ImageIndex, 3);
    frame.Select("TVOrgIn", "001001001 基层单位");
    frame.Select("TVOrgOut", "001001002 明细单位");
    f.User().ExpectAsk("单位[明细单位]已经存在于别的关系中！" + Abandon, false);
    EXPECT_FALSE(frame.SaveSettings());
    f.User().Verify();
    EXPECT_EQ(frame.GeneralList()->Text(), "7 <- 4\r\n");
    // The stored text still lacks the CR LF that the list adds when it gives its text back, which
    // shows that the refused save did not rewrite the row.
    EXPECT_EQ(f.Stored("YBYSOrgConv"), "7 <- 4");
    GetFrameMgr().CloseAll();
}

// Leaving the current target applies the pending relation just as saving does. 001002001 has
// another parent than 001001001, so the question appears. Answering no has to keep the selection
// on the old unit, or the tree would show one unit while the change belongs to another.
TEST(OrgConvSettings, ChangingTargetAppliesAndRefusedChangeKeepsSelection) {
    SettingsFixture f;
    auto& frame = OpenConv();
    frame.Select("TVOrgIn", "001001001 基层单位");
    frame.Select("TVOrgOut", "001002001 另一基层");
    f.User().ExpectAsk("所选单位应属于同一主管单位！" + Abandon, false);
    frame.Select("TVOrgIn", "001001002 明细单位");
    f.User().Verify();
    EXPECT_EQ(Tree(frame, "TVOrgIn").Selected()->Text, "001001001 基层单位");
    // The tab cannot change either while the change is pending.
    f.User().ExpectAsk("所选单位应属于同一主管单位！" + Abandon, false);
    frame.Select("tsZJXZ", "12 基金预算");
    f.User().Verify();
    EXPECT_EQ(frame.GetCurZJXZCode(), "11");
    GetFrameMgr().CloseAll();
}

// A target picked without touching the source tree is dropped without a question, both when
// another target is picked and on saving. Switching a source on and off again differs: that does
// raise one. Saving still writes both rows, with empty lists.
TEST(OrgConvSettings, NewTargetWithoutSourcesIsDroppedAndNothingStored) {
    SettingsFixture f;
    auto& frame = OpenConv();
    frame.Select("TVOrgIn", "001001001 基层单位");
    frame.Select("TVOrgIn", "001001002 明细单位");
    EXPECT_EQ(Node(frame, "TVOrgIn", "001001001 基层单位").ImageIndex, 1);
    EXPECT_EQ(Node(frame, "TVOrgIn", "001001002 明细单位").ImageIndex, 3);
    EXPECT_TRUE(frame.SaveSettings());
    EXPECT_EQ(Node(frame, "TVOrgIn", "001001002 明细单位").ImageIndex, 1);
    EXPECT_EQ(f.Stored("YBYSOrgConv"), "");
    EXPECT_EQ(f.Stored("JJOrgConv"), "");
    GetFrameMgr().CloseAll();
}

// Unit 99 does not exist, so its line is left out while the good line before it stays. Verify
// right after opening proves that no message was shown. The general list relates units of level 3
// here and the fund list units of level 2, 001002 receiving from 001001.
TEST(OrgConvSettings, StoredRelationOfMissingUnitIsDroppedSilently) {
    SettingsFixture f;
    f.Db().Execute("insert into jc_xtpz (RwID, StdCode, pzlx_dm, pzcs) values (1, 'YBYSOrgConv', '2026', "
                   "'3 <- 4\r\n99 <- 6\r\n'), (2, 'JJOrgConv', '2026', '5 <- 2')");
    auto& frame = OpenConv();
    f.User().Verify();
    EXPECT_EQ(frame.GeneralList()->Text(), "3 <- 4\r\n");
    EXPECT_EQ(frame.FundList()->Text(), "5 <- 2\r\n");
    // Showing an existing relation marks its sources; the fund tab marks its own targets.
    frame.Select("TVOrgIn", "001001001 基层单位");
    EXPECT_EQ(frame.Mode(), 2);
    EXPECT_EQ(Node(frame, "TVOrgOut", "001001002 明细单位").ImageIndex, 2);
    frame.Select("tsZJXZ", "12 基金预算");
    EXPECT_EQ(Node(frame, "TVOrgIn", "001001001 基层单位").ImageIndex, 1);
    EXPECT_EQ(Node(frame, "TVOrgIn", "001002 另一主管").ImageIndex, 3);
    GetFrameMgr().CloseAll();
}

// Selecting the target first brings up its relation. After the yes the list is empty, the mode is
// back to 0, and target and source have both lost their marks.
TEST(OrgConvSettings, DeleteKeyRemovesTheShownRelation) {
    SettingsFixture f;
    f.Db().Execute("insert into jc_xtpz (RwID, StdCode, pzlx_dm, pzcs) values (1, 'YBYSOrgConv', '2026', '3 <- 4')");
    auto& frame = OpenConv();
    frame.Select("TVOrgIn", "001001001 基层单位");
    f.User().ExpectAsk("确定要删除单位[001001001 基层单位]的配置吗？", true);
    frame.PressKey("TVOrgIn", VK_DELETE);
    f.User().Verify();
    EXPECT_EQ(frame.GeneralList()->Count(), 0);
    EXPECT_EQ(frame.Mode(), 0);
    EXPECT_EQ(Node(frame, "TVOrgIn", "001001001 基层单位").ImageIndex, 1);
    EXPECT_EQ(Node(frame, "TVOrgOut", "001001002 明细单位").ImageIndex, 1);
    GetFrameMgr().CloseAll();
}

// Thirty sources, 10 to 39, give a text of 96 characters: 5 for "3 <- ", 60 digits, 29 commas and
// CR LF. Their codes, 001001110 to 001001139, and level 3 give them the same parent and level as
// target 3, so the relation is valid.
TEST(OrgConvSettings, ListsAreStoredPerBudgetYearAndNeverCut) {
    SettingsFixture f;
    std::string sources;
    for (int id = 10; id < 40; ++id) {
        f.Db().Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (?, ?, ?, 3)",
                       {id, "001001" + std::to_string(100 + id), "单位" + std::to_string(id)});
        sources += (sources.empty() ? "" : ",") + std::to_string(id);
    }
    const std::string text = "3 <- " + sources + "\r\n";
    ASSERT_GT(text.size(), 60u);
    {
        auto& frame = OpenConv();
        frame.GeneralList()->SetText(text);
        EXPECT_TRUE(frame.SaveSettings());
        GetFrameMgr().CloseAll();
    }
    EXPECT_EQ(f.Stored("YBYSOrgConv"), text);
    {
        auto& frame = OpenConv();
        EXPECT_EQ(frame.GeneralList()->Text(), text);
        GetFrameMgr().CloseAll();
    }
    // The lists belong to the year they were saved in. For 2027 there is no row, so the frame must
    // start empty.
    f.Db().Execute("update JC_DQYSPC set YSND = 2027");
    auto& frame = OpenConv();
    EXPECT_EQ(frame.GeneralList()->Count(), 0);
    GetFrameMgr().CloseAll();
}

// ---- module settings

struct Row { std::string code, name, flag, value, wybh; };

// The conversion lists carry the budget year in pzlx_dm, so the null condition leaves the module
// settings, in the order of their RwID.
std::vector<Row> XtpzRows(SettingsFixture& f) {
    std::vector<Row> rows;
    auto rs = f.session.Context().OpenRecordSet(
        "select StdCode, StdName, QY_BZ, PZCS, WYBH from jc_xtpz where pzlx_dm is null order by RwID");
    for (; !rs->Eof(); rs->Next())
        rows.push_back({rs->Fields(0).AsString(), rs->Fields(1).AsString(), rs->Fields(2).AsString(),
                        rs->Fields(3).AsString(), rs->Fields(4).AsString()});
    return rows;
}

// The comparison of two vectors finds this operator through the namespace of Row, so the two must
// stay together.
bool operator==(const Row& a, const Row& b) {
    return a.code == b.code && a.name == b.name && a.flag == b.flag && a.value == b.value && a.wybh == b.wybh;
}

// OK without a change writes the defaults as rows. Texts shown with a unit are stored bare, 16日 as
// 16, and the two switches keep their state in QY_BZ with an empty PZCS.
TEST(ModuleSettings, EmptyTableShowsDefaultsAndOkInsertsSixRows) {
    SettingsFixture f;
    f.User().ExpectModalFrame(SysSettingFrameID, [](TQELClientBaseFrame& d) {
        EXPECT_EQ(d.Caption(), "系统配置");
        EXPECT_EQ(d.FindControl("CBYDTBStartFlag")->ValueText(), "1");
        EXPECT_EQ(d.FindControl("CBFSZNStartFlag")->ValueText(), "1");
        EXPECT_EQ(d.FindControl("SEJHMonth")->ValueText(), "12");
        EXPECT_EQ(d.FindControl("CBJHSBJZSJ")->ValueText(), "16日");
        EXPECT_EQ(d.FindControl("speYBYSOrgLevel")->ValueText(), "3");
        EXPECT_EQ(d.FindControl("speJJOrgLevel")->ValueText(), "2");
        EXPECT_EQ(d.FindControl("CBGNMK")->ValueText(), "用款计划管理");
        EXPECT_EQ(d.FindControl("CBJEDW")->ValueText(), "万元");
        EXPECT_EQ(d.FindControl("CBXSWS")->ValueText(), "2位");
        d.Execute("K8Button_Ok");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, SysSettingFrameID), mrOk);
    f.User().Verify();
    EXPECT_EQ(XtpzRows(f), (std::vector<Row>{{"YKJHEDDB", "额度调拨", "Y", "", "YKJHEDDB"},
                                             {"FSQYZT", "复审职能启用状态", "Y", "", "FSQYZT"},
                                             {"JHYF", "均衡月份", "Y", "12", "JHYF"},
                                             {"JHZHSBSJ", "计划最后上报时间", "Y", "16", "JHZHSBSJ"},
                                             {"YBYSORGLEVEL", "一般预算发起单位级次", "Y", "3", "YBYSORGLEVEL"},
                                             {"JJORGLEVEL", "基金发起单位级次", "Y", "2", "JJORGLEVEL"}}));
}

// "6月" gives 6, the blanks around 9 are skipped, and "月" has no digit, so the default 12 appears.
// The lower-case codes must be found too: if jhzhsbsj were missed, the deadline would show its
// default 16日 instead of 20日.
TEST(ModuleSettings, NumbersReadTheirLeadingDigitsOrFallBack) {
    struct Case { const char* stored; const char* shown; };
    for (const Case& c : {Case{"6月", "6"}, Case{"月", "12"}, Case{" 9 ", "9"}}) {
        SettingsFixture f;
        f.Db().Execute("insert into jc_xtpz (RwID, StdCode, QY_BZ, PZCS) values (1, 'jhyf', 'Y', ?), "
                       "(2, 'FSQYZT', 'N', ''), (3, 'jhzhsbsj', 'Y', '20日')",
                       {std::string(c.stored)});
        f.User().ExpectModalFrame(SysSettingFrameID, [&](TQELClientBaseFrame& d) {
            EXPECT_EQ(d.FindControl("SEJHMonth")->ValueText(), c.shown) << c.stored;
            EXPECT_EQ(d.FindControl("CBFSZNStartFlag")->ValueText(), "0");
            EXPECT_EQ(d.FindControl("CBJHSBJZSJ")->ValueText(), "20日");
            d.Execute("K8Button_Cancel");
        });
        EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, SysSettingFrameID), mrCancel);
        f.User().Verify();
    }
}

// 40 is not among the days offered, so the box stays blank. OK must then keep the stored 40
// instead of overwriting it with nothing, and must not add a second row.
TEST(ModuleSettings, DeadlineOutsideTheMonthKeepsItsStoredDay) {
    SettingsFixture f;
    f.Db().Execute("insert into jc_xtpz (RwID, StdCode, StdName, QY_BZ, PZCS) values (1, 'JHZHSBSJ', '截止', 'Y', '40')");
    f.User().ExpectModalFrame(SysSettingFrameID, [](TQELClientBaseFrame& d) {
        EXPECT_EQ(d.FindControl("CBJHSBJZSJ")->ValueText(), "");
        d.Execute("K8Button_Ok");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, SysSettingFrameID), mrOk);
    f.User().Verify();
    EXPECT_EQ(f.session.Context().OpenValue("select PZCS from jc_xtpz where StdCode = 'JHZHSBSJ'").AsString(), "40");
    EXPECT_EQ(f.session.Context().OpenValue("select count(*) from jc_xtpz where StdCode = 'JHZHSBSJ'").AsInteger(), 1);
}

TEST(ModuleSettings, MoneyUnitRowCarriesModuleKeyInStdNameAndMkbs) {
    SettingsFixture f;
    // A delivered row keyed by MKBS only is updated in place.
    f.Db().Execute("insert into jc_jedwpz (RwID, StdCode, StdName, MKBS, ND, JEDW_BZ, XSWCD) values "
                   "(5, '1', '用款计划', 'ykjhglCen', '2026', '01', '1')");
    f.User().ExpectModalFrame(SysSettingFrameID, [](TQELClientBaseFrame& d) {
        EXPECT_EQ(d.FindControl("CBJEDW")->ValueText(), "元");
        EXPECT_EQ(d.FindControl("CBXSWS")->ValueText(), "1位");
        // The module has to be chosen before the two boxes, since it decides whose settings they
        // edit. The values of the module left behind are kept.
        d.Select("CBGNMK", "财政建议表");
        d.Select("CBJEDW", "万元");
        d.Select("CBXSWS", "3位");
        d.Execute("K8Button_Ok");
    });
    GetFrameMgr().ShowModalFrame(nullptr, SysSettingFrameID);
    f.User().Verify();
    std::vector<std::string> rows;
    auto rs = f.session.Context().OpenRecordSet("select RwID, StdName, MKBS, JEDW_BZ, XSWCD from jc_jedwpz order by RwID");
    for (; !rs->Eof(); rs->Next())
        rows.push_back(rs->Fields(0).AsString() + " " + rs->Fields(1).AsString() + " " + rs->Fields(2).AsString() + " " +
                       rs->Fields(3).AsString() + " " + rs->Fields(4).AsString());
    // Saving also covers zjzfglCen, which was not chosen here and gets the defaults 02 and 2. The
    // delivered row keeps RwID 5 and its own StdName; the new rows take the next numbers.
    EXPECT_EQ(rows, (std::vector<std::string>{"5 用款计划 ykjhglCen 01 1", "6 zjzfglCen zjzfglCen 02 2",
                                              "7 czjybCen czjybCen 02 3"}));
}

// Month m is column m + 1, so month 3 is column 4 and month 12 is column 13. Row 2 is JHXZ_DM 01
// and row 3 is 02. The codes read 01 允许, 02 禁止 and 03 强制. A cell without a stored row starts as 禁止
// and is saved as 02, and a row whose YF is 'x' fits no month.
TEST(ModuleSettings, MonthGridWritesTwentyFourRows) {
    SettingsFixture f;
    f.Db().Execute("insert into jc_jhsbsjpz (RwID, JHXZ_DM, YF, KZZT_DM) values (1, '01', '3', '01'), "
                   "(2, '02', 'x', '03')");
    f.User().ExpectModalFrame(SysSettingFrameID, [](TQELClientBaseFrame& d) {
        auto& grid = dynamic_cast<TK8GridView&>(*d.FindControl("GvMonthSet"));
        EXPECT_EQ(grid.Cells(1, 2), "正计划");
        EXPECT_EQ(grid.Cells(4, 1), "3月");
        EXPECT_EQ(grid.Cells(4, 2), "允许");
        EXPECT_EQ(grid.Cells(4, 3), "禁止");
        grid.UserEditCell(13, 3, "强制");
        d.Execute("K8Button_Ok");
    });
    GetFrameMgr().ShowModalFrame(nullptr, SysSettingFrameID);
    f.User().Verify();
    std::map<std::string, std::string> rows;
    auto rs = f.session.Context().OpenRecordSet("select JHXZ_DM, YF, KZZT_DM from jc_jhsbsjpz where YF <> 'x'");
    for (; !rs->Eof(); rs->Next()) rows[rs->Fields(0).AsString() + "/" + rs->Fields(1).AsString()] = rs->Fields(2).AsString();
    // The size is checked before the loop because rows[...] adds a key that is missing. Two plan
    // kinds by twelve months give 24.
    EXPECT_EQ(rows.size(), 24u);
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(rows["01/" + std::to_string(m)], m == 3 ? "01" : "02");
        EXPECT_EQ(rows["02/" + std::to_string(m)], m == 12 ? "03" : "02");
    }
}

// One refusal by the conversion page stops the whole save. The money unit and the month were
// changed as well, yet both tables must stay empty and the dialog must stay open until it is
// cancelled.
TEST(ModuleSettings, RefusingConversionFrameSavesNothingAndCancelLeavesNothingBehind) {
    SettingsFixture f;
    f.User().ExpectModalFrame(SysSettingFrameID, [&](TQELClientBaseFrame& d) {
        d.Select("CBGNMK", "直接支付管理");
        d.Select("CBJEDW", "元");
        d.SetValue("SEJHMonth", "3");
        d.Select("pcSetting", "单位配置");
        d.Select("TVOrgIn", "001001001 基层单位");
        d.Select("TVOrgOut", "001002001 另一基层");
        f.User().ExpectAsk("所选单位应属于同一主管单位！" + Abandon, false);
        d.Execute("K8Button_Ok");
        EXPECT_TRUE(d.ParentForm()->IsOpen());
        d.Execute("K8Button_Cancel");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, SysSettingFrameID), mrCancel);
    f.User().Verify();
    EXPECT_EQ(f.session.Context().OpenValue("select count(*) from jc_xtpz").AsInteger(), 0);
    EXPECT_EQ(f.session.Context().OpenValue("select count(*) from jc_jedwpz").AsInteger(), 0);
    // The next opening starts from the defaults again.
    f.User().ExpectModalFrame(SysSettingFrameID, [](TQELClientBaseFrame& d) {
        // 元 was chosen for this module in the cancelled run, so finding 万元 shows that the choice
        // did not survive the dialog. The module is selected again because the dialog opens on
        // another one.
        d.Select("CBGNMK", "直接支付管理");
        EXPECT_EQ(d.FindControl("CBJEDW")->ValueText(), "万元");
        d.Execute("K8Button_Cancel");
    });
    GetFrameMgr().ShowModalFrame(nullptr, SysSettingFrameID);
    f.User().Verify();
}

}  // namespace

}  // namespace test_payment_settings
