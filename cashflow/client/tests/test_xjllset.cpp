// The account cash-flow settings: the tree and grid of the loaded accounts,
// an attribute change emptying the items, saving with pass-down to exactly
// the accounts of the branch (and into the account cache), the check report,
// and a load answer without its accounts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "K8_Frame_XJLLSET.h"
#include "cashflow_fixture.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace test_xjllset {

using namespace cashflow_client;
using cashflow_test::TCashFlowSession;
using platform::cashflow_jobs::TK8_XJLLKMSET_Job;

namespace {

// Drives the settings frame as a user would, against a service replaced by two answers: a load
// returns the rows of JC_KM, and a save only records what the frame sent, changing nothing in the
// database. A test builds the fixture, hands Open a lambda that acts while the frame is modal, and
// checks the recorded lines once the frame has closed. Grid and tree are therefore checked inside
// the lambda, and what was saved after it. The failed load is the exception: it bypasses Open,
// because there the frame never reaches the user.
struct SettingsFixture {
    TCashFlowSession f;
    std::vector<std::string> saved;  // "RwID|XJLLSX|JF|DF|TS|Remark|PassToSub|year" per saved row
    SettingsFixture(bool answerRows = true) {
        f.SeedLedger();
        // These five rows replace the seeded accounts, and the tests rely on their contrasts: 1122
        // has both directions and a special item, 112201 only a debit item, 6001 only a credit
        // item, 1001 and 112202 neither.
        f.Db().ExecScript(R"SQL(
delete from JC_KM;
insert into JC_KM (RwID, StdCode, StdName, "Level", ObjID, PrntCode, XJLLSX, JFXJXMID, DFXJXMID, TSXJXMID, Remark) values
  (1, '1001', '库存现金', -1, 101, '', 0, 0, 0, 0, ''),
  (3, '1122', '应收账款', 1, 103, '', 1, 7, 9, 31, ''),
  (31, '112201', '甲公司', -2, 131, '1122', 1, 7, 0, 0, ''),
  (32, '112202', '乙公司', -2, 132, '1122', 1, 0, 0, 0, ''),
  (4, '6001', '主营业务收入', -1, 104, '', 5, 0, 9, 0, '');
)SQL");
        auto& service = f.session.Service(platform::cashflow_jobs::XJLLServiceID);
        // The query runs at each load, not here, so a test may still change JC_KM between building
        // the fixture and opening the frame. Both answers capture this, so the fixture must stay
        // in place while the session can call them.
        service.Answer<TK8_XJLLKMSET_Job>(platform::cashflow_jobs::jm_XJLLKMSET_Load, [this, answerRows](TK8_XJLLKMSET_Job& job) {
            if (answerRows) job.AddRecordSet(f.Db().Query("select * from JC_KM order by StdCode"));
        });
        service.Answer<TK8_XJLLKMSET_Job>(platform::cashflow_jobs::jm_XJLLKMSET_Save, [this](TK8_XJLLKMSET_Job& job) {
            for (int i = 0; i < job.Count(); ++i) {
                auto& row = job.ItemAs<platform::TK8CacheItem>(i);
                std::string line;
                // Every field is followed by a bar, even an empty one, so an empty remark shows as
                // two bars in a row, as in "3|0|0|0|0||0|2026".
                for (const char* name : {"RwID", "XJLLSX", "JFXJXMID", "DFXJXMID", "TSXJXMID", "Remark"})
                    line += row.FieldByName(name).AsString() + "|";
                saved.push_back(line + (job.Data.PassToSub ? "1" : "0") + "|" + std::to_string(job.Data.ZTYear));
            }
        });
    }
    // The expectation has to be registered before ShowModalFrame, which runs act on the opened
    // frame. A failing ASSERT inside act leaves only the lambda, so the modal result is still set
    // and the frame still closes.
    void Open(std::function<void(TK8_Xjllset_Frame&)> act) {
        f.session.User().ExpectModalFrame(TK8_Xjllset_Frame::K8ClassID, [act](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<TK8_Xjllset_Frame&>(frame));
            frame.SetModalResult(1);
        });
        platform::GetFrameMgr().ShowModalFrame(nullptr, TK8_Xjllset_Frame::K8ClassID);
        f.session.User().Verify();
    }
};

// Accounts are searched from row 2 on, by the code in column 2. An unknown code gives -1, which
// callers pass on unchecked, so use only codes that the loaded rows contain.
int GridRowOf(TK8_Xjllset_Frame& frame, const std::string& code) {
    for (int r = 2; r < frame.K8GridView1.RowCount(); ++r)
        if (frame.K8GridView1.Cells(2, r) == code) return r;
    return -1;
}

}  // namespace

TEST(AccountSettings, TreeAndGridOfTheLoadedAccounts) {
    SettingsFixture s;
    s.Open([](TK8_Xjllset_Frame& frame) {
        EXPECT_EQ(frame.Caption(), "现金流量表-科目信息设置");
        EXPECT_TRUE(frame.TreePanel.Visible());
        EXPECT_EQ(frame.ActShowTree.Caption(), "隐藏");
        platform::TTreeNode* root = frame.K8TreeView1.GetFirstNode();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Text, "科目");
        // The three top nodes are 1001, 1122 and 6001; 112201 and 112202 hang below 1122 through
        // their PrntCode.
        ASSERT_EQ(root->Count(), 3);
        EXPECT_EQ(root->Item(1)->Text, "1122 应收账款");
        EXPECT_EQ(root->Item(1)->Count(), 2);
        EXPECT_EQ(frame.CountLabel.Caption(), "当前共显示5个科目");
        // Columns 4 and 5 show texts where the row holds numbers: attribute 5 of account 6001
        // appears as "表外", and debit item 7 of account 1122 by its name.
        EXPECT_EQ(frame.K8GridView1.Cells(4, GridRowOf(frame, "6001")), "表外");
        EXPECT_EQ(frame.K8GridView1.Cells(5, GridRowOf(frame, "1122")), "销售商品、提供劳务收到的现金");
        // Selecting a node narrows the grid to that account and those below it, so the count falls
        // from 5 to 3: 1122, 112201 and 112202.
        frame.K8TreeView1.SetSelected(root->Item(1));
        EXPECT_EQ(frame.CountLabel.Caption(), "当前共显示3个科目");
        EXPECT_EQ(frame.EdtCode.Text(), "1122");
    });
}

// Account 1122 starts with items 7, 9 and 31. The change to investing empties the first two, and
// the change to cash also empties the third, so the order of the two selections matters: each step
// shows a different part being cleared.
TEST(AccountSettings, CashAttributeEmptiesTheItemsAndSavesThemAsNotSet) {
    SettingsFixture s;
    s.Open([](TK8_Xjllset_Frame& frame) {
        frame.K8GridView1.UserSelect("2," + std::to_string(GridRowOf(frame, "1122")));
        EXPECT_EQ(frame.BueTSXM.Text(), "经营性应收项目的减少");
        frame.CbbXJSX.UserSelect("投资活动");  // operating -> investing keeps the special item
        EXPECT_EQ(frame.BueJFXM.Text(), "");
        EXPECT_EQ(frame.BueDFXM.Text(), "");
        EXPECT_EQ(frame.BueTSXM.Text(), "经营性应收项目的减少");
        frame.CbbXJSX.UserSelect("现金科目");
        EXPECT_EQ(frame.BueTSXM.Text(), "");
        EXPECT_FALSE(frame.BueJFXM.Enabled());
        // Without this the save would carry PassToSub, since the box is ticked when the frame
        // opens; the pass-down test relies on that default.
        frame.K8CheckBox1.SetChecked(false);
        frame.SaveButton.UserClick();
    });
    ASSERT_EQ(s.saved.size(), 1u);
    EXPECT_EQ(s.saved[0], "3|0|0|0|0||0|2026");
}

TEST(AccountSettings, PassDownChangesExactlyTheBranch) {
    SettingsFixture s;
    s.Open([](TK8_Xjllset_Frame& frame) {
        frame.K8GridView1.UserSelect("2," + std::to_string(GridRowOf(frame, "1122")));
        frame.CbbXJSX.UserSelect("投资活动");
        frame.EdtRemark.SetText("往来");
        frame.SaveButton.UserClick();
        // The frame shows the new attribute on the whole branch straight after the save, without a
        // reload: the save answer does not touch JC_KM.
        for (const char* code : {"1122", "112201", "112202"})
            EXPECT_EQ(frame.K8GridView1.Cells(4, GridRowOf(frame, code)), "投资") << code;
        for (const char* code : {"1001", "6001"})
            EXPECT_NE(frame.K8GridView1.Cells(4, GridRowOf(frame, code)), "投资") << code;
        EXPECT_EQ(frame.K8GridView1.Cells(8, GridRowOf(frame, "112202")), "往来");
    });
    // One row is sent for the whole branch, with the flag 1 asking for the pass-down. The items 7
    // and 9 went to 0 with the new attribute, while special item 31 stayed.
    ASSERT_EQ(s.saved.size(), 1u);
    EXPECT_EQ(s.saved[0], "3|2|0|0|31|往来|1|2026");
    // Row 32 is the child 112202, which was never sent as a row of its own, so its value 2 shows
    // that the cache follows the pass-down too. Row 1 lies outside the branch and keeps 0.
    auto& provider = s.f.session.Context().GetBaseDataProvider(platform::tbl_Account);
    EXPECT_EQ(provider.FindByRwID(32)->FieldByName("XJLLSX").AsInteger(), 2);
    EXPECT_EQ(provider.FindByRwID(1)->FieldByName("XJLLSX").AsInteger(), 0);
}

TEST(AccountSettings, AccountsKeptWithoutObjectIdentifiersAreToldApartByTheirRows) {
    // Accounts kept in the base-data maintenance carry no object identifier.
    SettingsFixture s;
    // With every ObjID at 0, matching rows by that field would spread the change of 6001 over all
    // the accounts, which the loop below would catch.
    s.f.Db().ExecScript("update JC_KM set ObjID = 0");
    s.Open([](TK8_Xjllset_Frame& frame) {
        frame.K8GridView1.UserSelect("2," + std::to_string(GridRowOf(frame, "6001")));
        frame.CbbXJSX.UserSelect("投资活动");
        frame.SaveButton.UserClick();
        EXPECT_EQ(frame.K8GridView1.Cells(4, GridRowOf(frame, "6001")), "投资");
        for (const char* code : {"1001", "1122", "112201"})
            EXPECT_NE(frame.K8GridView1.Cells(4, GridRowOf(frame, code)), "投资") << code;
        EXPECT_NE(frame.K8TreeView1.FindNode("1122 应收账款"), nullptr);
    });
}

TEST(AccountSettings, FlowItemChoiceOffersTheKindsOfTheAttribute) {
    SettingsFixture s;
    s.Open([&s](TK8_Xjllset_Frame& frame) {
        frame.K8GridView1.UserSelect("2," + std::to_string(GridRowOf(frame, "112202")));
        EXPECT_EQ(frame.BueJFXM.Text(), "");
        // A pick must be queued before the click that uses it. After the exception the edit must
        // still be empty, so a refused item leaves no trace.
        s.f.picker.QueuePick({"22"});  // an investing item, not offered to an operating account
        EXPECT_THROW(frame.BueJFXM.ButtonClick(), platform::EQELException);
        EXPECT_EQ(frame.BueJFXM.Text(), "");
        s.f.picker.QueuePick({"03"});
        frame.BueJFXM.ButtonClick();
        EXPECT_EQ(frame.BueJFXM.Text(), "收到的其他与经营活动有关的现金");
        s.f.picker.QueuePick({"01"});  // an operating item, not a supplementary one
        EXPECT_THROW(frame.BueTSXM.ButtonClick(), platform::EQELException);
        s.f.picker.QueuePick({"61"});
        frame.BueTSXM.ButtonClick();
        EXPECT_EQ(frame.BueTSXM.Text(), "经营性应收项目的减少");
        frame.CbbXJSX.UserSelect("投资活动");
        s.f.picker.QueuePick({"22"});
        frame.BueDFXM.ButtonClick();
        EXPECT_EQ(frame.BueDFXM.Text(), "购建固定资产支付的现金");
        frame.K8CheckBox1.SetChecked(false);
        frame.SaveButton.UserClick();
    });
    ASSERT_EQ(s.saved.size(), 1u);
    // The picker works with codes but the row stores identifiers: "22" is saved as 12 and "61" as
    // 31. The debit item picked as "03" was emptied by the change to investing, hence the 0.
    EXPECT_EQ(s.saved[0], "32|2|0|12|31||0|2026");
}

TEST(AccountSettings, ADoubleClickOrEnterOnAnItemEditChoosesAsItsButtonDoes) {
    SettingsFixture s;
    s.Open([&s](TK8_Xjllset_Frame& frame) {
        frame.K8GridView1.UserSelect("2," + std::to_string(GridRowOf(frame, "112202")));
        s.f.picker.QueuePick({"03"});
        frame.BueJFXM.UserDblClick();
        EXPECT_EQ(frame.BueJFXM.Text(), "收到的其他与经营活动有关的现金");
        s.f.picker.QueuePick({"61"});
        uint16_t enter = 13;
        // Key 13 is Enter, handed directly to the handler.
        frame.BueTSXM.OnKeyDown(frame.BueTSXM, enter, {});
        EXPECT_EQ(frame.BueTSXM.Text(), "经营性应收项目的减少");
    });
}

TEST(AccountSettings, CheckReportListsIncompleteAccounts) {
    SettingsFixture s;
    s.Open([](TK8_Xjllset_Frame& frame) {
        const std::vector<std::string> lines = frame.CheckXjllReprot();
        // Guards the indexing and the begin() + 2 below. The first line holds the time, so only
        // its fixed parts are compared, and the second is not checked at all.
        ASSERT_GT(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind("时间：", 0), 0u);
        EXPECT_NE(lines[0].find("\t 操作员：admin"), std::string::npos);
        const std::vector<std::string> rest(lines.begin() + 2, lines.end());
        // An account may appear under several headings: 6001 is listed for its attribute 5 and
        // again for its missing debit item. 1122 has both directions and appears nowhere.
        const std::vector<std::string> expected = {
            "1.下列科目的流量属性为：\"表外其他\"", "", "    6001\t主营业务收入",
            "2.下列科目只设置了借方流向，没有设置贷方流向", "", "    112201\t甲公司",
            "3.下列科目只设置了贷方流向，没有设置借方流向", "", "    6001\t主营业务收入",
            "4.下列科目既未设置借方流向，又未设置贷方流向", "", "    1001\t库存现金", "    112202\t乙公司",
        };
        EXPECT_EQ(rest, expected);
    });
}

TEST(AccountSettings, ALoadAnswerWithoutAccountsIsToldAndShowsNothing) {
    SettingsFixture s(false);
    s.f.session.User().ExpectError("错误 1587：读取科目信息时出错,详细信息:服务没有返回科目数据。");
    // Called directly because Open would expect a modal frame, whereas here only the error message
    // is expected and the call returns 0.
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, TK8_Xjllset_Frame::K8ClassID), 0);
    s.f.session.User().Verify();
    EXPECT_TRUE(s.saved.empty());
}

}  // namespace test_xjllset
