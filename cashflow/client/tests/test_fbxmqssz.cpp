// The fetch settings of the supplementary items: the tree of kinds and
// items, the formula of an item without rules, adding rules with the
// duplicate refusal, the counter-account checks, and deleting the last rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "K8_FBXMQSSZ_Edit.h"
#include "K8_Frame_FBXMQSSZ.h"
#include "cashflow_fixture.h"
#include "platform/screens/framemgr.h"

namespace test_fbxmqssz {

using namespace cashflow_client;
using cashflow_test::TCashFlowSession;

namespace {

// One seeded session for each test. Open runs a test's steps inside the modal frame, and Choose
// queues the answer of the account picker; checks on the stored rows come after Open returns.
struct FetchFixture {
    TCashFlowSession f;
    FetchFixture() { f.SeedLedger(); }
    void Open(std::function<void(TK8_FBXMQSSZ_Frame&)> act) {
        // The expectation is registered before the frame is shown, because the steps run while
        // ShowModalFrame is still waiting. The cast to a reference throws if another kind of frame
        // comes up.
        f.session.User().ExpectModalFrame(TK8_FBXMQSSZ_Frame::K8ClassID, [act](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<TK8_FBXMQSSZ_Frame&>(frame));
            // Set after the steps, so that the modal frame ends and ShowModalFrame can return.
            frame.SetModalResult(1);
        });
        platform::GetFrameMgr().ShowModalFrame(nullptr, TK8_FBXMQSSZ_Frame::K8ClassID);
        f.session.User().Verify();
    }
    // The picker of the base-data selection chooses the row with the code.
    void Choose(const std::string& code) { f.picker.QueuePick({code}); }
};

}  // namespace

TEST(FetchSettings, AnItemWithoutRulesReadsZero) {
    FetchFixture x;
    x.Open([](TK8_FBXMQSSZ_Frame& frame) {
        EXPECT_EQ(frame.Caption(), "附表项目取数设置");
        ASSERT_EQ(frame.ItemTree.RootCount(), 3);
        EXPECT_EQ(frame.ItemTree.Root(0)->Text, "将净利润调节为经营活动的现金流量");
        // The frame opens with an item already selected, so the formula below can be read without
        // any click.
        ASSERT_NE(frame.ItemTree.Selected(), nullptr);
        EXPECT_EQ(frame.ItemTree.Selected()->Text, "61\t经营性应收项目的减少");
        EXPECT_EQ(frame.FormulaLabel.Caption(), "\t公式描述：");
        EXPECT_EQ(frame.FormulaMemo.Text(), "\t经营性应收项目的减少＝0");
        // A root node is a kind, not an item: it has no rule list at all and an empty formula,
        // while an item without rules has a list and reads ＝0.
        frame.ItemTree.SetSelected(frame.ItemTree.Root(1));
        EXPECT_EQ(frame.CurrentRules(), nullptr);
        EXPECT_EQ(frame.FormulaMemo.Text(), "");
    });
}

TEST(FetchSettings, DuplicateAccountAndTypeIsRefusedAnotherTypeIsAccepted) {
    FetchFixture x;
    x.Open([&x](TK8_FBXMQSSZ_Frame& frame) {
        x.f.session.User().ExpectModalForm("FBXMQSSZEditForm", [&x](platform::TForm& form) {
            auto& dlg = dynamic_cast<TFBXMQSSZEditForm&>(form);
            // Each hint is announced before the click that raises it. This first click comes with
            // no account chosen.
            x.f.session.User().ExpectHint("请选择科目。");
            dlg.OkButton.UserClick();
            // The code is queued first, since the button click opens the picker that takes it.
            x.Choose("1122");
            dlg.KMCodeEdit.ButtonClick();
            EXPECT_EQ(dlg.KMNameEdit.Text(), "应收账款");
            dlg.OkButton.UserClick();          // 1122 期初余额 stored; the dialog stays
            // The emptied code field shows that the rule was taken and the dialog is ready for
            // another.
            EXPECT_EQ(dlg.KMCodeEdit.Text(), "");
            x.Choose("1122");
            dlg.KMCodeEdit.ButtonClick();
            x.f.session.User().ExpectHint("应收账款的期初余额与当前附表项目已存在对应关系。");
            dlg.OkButton.UserClick();
            // The refusal leaves account 1122 in the dialog, so only the type and the sign are
            // changed before the next OK.
            dlg.TypeComboBox.UserSelect("期末余额");
            dlg.DireComboBox.UserSelect("－");
            dlg.OkButton.UserClick();
            dlg.CancelButton.UserClick();
        });
        frame.ActAdd.Execute();
        ASSERT_EQ(frame.CurrentRules()->GetCount(), 2);
        // Cells takes the column, then the row. Rules start in row 1, so the second one is in row
        // 2.
        EXPECT_EQ(frame.RuleGrid.Cells(4, 2), "期末余额");
        EXPECT_EQ(frame.FormulaLabel.Caption(), "\t这2条取数公式描述如下：");
        EXPECT_EQ(frame.FormulaMemo.Text(), "\t经营性应收项目的减少＝\n\t\t＋应收账款的期初余额\n\t\t－应收账款的期末余额");
    });
    // The stored form of the two rules: item 31, account 3 (code 1122), types 0 and 3 for the
    // opening and closing balance, and 1 or -1 for the sign.
    EXPECT_EQ(x.f.Rows("select FBXJXMID, KMID, PriceType, JZOrient from XJLL_FBXMQSSZ order by PriceType"),
              "31|3|0|1;31|3|3|-1");
}

TEST(FetchSettings, CounterAccountIsRequiredAndMustDiffer) {
    FetchFixture x;
    x.Open([&x](TK8_FBXMQSSZ_Frame& frame) {
        x.f.session.User().ExpectModalForm("FBXMQSSZEditForm", [&x](platform::TForm& form) {
            auto& dlg = dynamic_cast<TFBXMQSSZEditForm&>(form);
            x.Choose("6001");
            dlg.KMCodeEdit.ButtonClick();
            // The counter account opens only for a type that needs one; the type the dialog starts
            // with does not.
            EXPECT_FALSE(dlg.DFKMCodeEdit.Enabled());
            dlg.TypeComboBox.UserSelect("损益类借方发生额");
            EXPECT_TRUE(dlg.DFKMCodeEdit.Enabled());
            x.f.session.User().ExpectHint("请选择对方科目。");
            dlg.OkButton.UserClick();
            x.Choose("6001");
            dlg.DFKMCodeEdit.ButtonClick();
            x.f.session.User().ExpectHint("对方科目不能和项目的取数科目一样。");
            dlg.OkButton.UserClick();
            // The refused counter account is cleared, while the dialog stays open.
            EXPECT_EQ(dlg.DFKMCodeEdit.Text(), "");
            dlg.CancelButton.UserClick();
        });
        frame.ActAdd.Execute();
        EXPECT_EQ(frame.CurrentRules()->GetCount(), 0);
    });
    // The table is checked as well as the frame's list, so neither refused OK may have stored a
    // row.
    EXPECT_EQ(x.f.Count("XJLL_FBXMQSSZ"), 0);
}

TEST(FetchSettings, DeletingTheLastRuleLeavesZero) {
    FetchFixture x;
    // The rule is stored before the frame opens, so the frame has to load it. Item 31 is the item
    // selected at the start; type 1 shows as 借方发生额 and sign 1 as ＋.
    x.f.Db().ExecScript("insert into XJLL_FBXMQSSZ (ZTYear, OrgID, FBXJXMID, KMID, PriceType, JZOrient, DFKMID, RwID) "
                        "values (2026, 0, 31, 3, '1', 1, 0, 7)");
    x.Open([&x](TK8_FBXMQSSZ_Frame& frame) {
        EXPECT_EQ(frame.RuleGrid.Cells(1, 1), "1122");
        EXPECT_EQ(frame.RuleGrid.Cells(3, 1), "＋");
        EXPECT_EQ(frame.RuleGrid.Cells(4, 1), "借方发生额");
        // The confirmation is answered yes in advance; the delete asks it while it runs.
        x.f.session.User().ExpectAsk("确定要删除所选择的取数设置项吗？", true);
        frame.ActDelete.Execute();
        EXPECT_EQ(frame.FormulaMemo.Text(), "\t经营性应收项目的减少＝0");
        // The row of the deleted rule must be blanked, not left with its old text.
        EXPECT_EQ(frame.RuleGrid.Cells(1, 1), "");
    });
    EXPECT_EQ(x.f.Count("XJLL_FBXMQSSZ"), 0);
}

}  // namespace test_fbxmqssz
