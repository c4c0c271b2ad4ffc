// The treasury base frame, the sub-dialog base and the progress window.
#include <gtest/gtest.h>

#include <string>

#include "K8_Frame_JZZFBase.h"
#include "K8_Frame_JZZF_ProgressBar.h"
#include "K8_Frame_YKJHSubFrameBase.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/scripteduser.h"
#include "platform/data/uicontext.h"

namespace test_core_bases {

using namespace platform;
using namespace treasury_client;

namespace {

// A base screen whose exit can be refused.
class TRefusingFrame : public TK8FrmJZZFBase {
public:
    K8_CLASS(TRefusingFrame, 0x7F220001);
    // Shared by all instances and kept between tests, so a test must set it before relying on it.
    static inline bool AllowExit = false;
    bool CheckCanCloseParentForm() override { return AllowExit; }
};

// A fund-nature dialog: a code edit; OK needs a code.
class TFundDialog : public TK8YKJHSubFrameBase {
public:
    K8_CLASS(TFundDialog, 0x7F220002);
    TEdit edCode{&K8Panel_Client, "edCode"};
    // Counts write-backs, so that a test can tell a missing call from one that wrote an equal
    // value.
    int Feedbacks = 0;
    // A false result keeps the dialog open and prevents the write-back; the hint tells the user
    // why.
    bool CheckCanOk() override {
        if (!edCode.Text().empty()) return true;
        K8MsgHint("请输入资金性质。");
        return false;
    }
    void FillCtrlsValue() override {
        // The dialog can also be opened without a filter, as the broadcast test does; then the
        // edit stays empty.
        if (EditFilter()) edCode.SetText(EditFilter()->ZJXZDM);
    }
    // The target is passed in and need not be the filter the dialog was opened on: a broadcast
    // hands over the asker's object.
    void FeedBackFilter(TJZZFBaseFilter* filter) override {
        ++Feedbacks;
        if (filter) filter->ZJXZDM = edCode.Text();
    }
};

K8_REGISTER_FRAMES(TRefusingFrame, TFundDialog);

// Shared fixture under three names, so the tests are grouped by the class they cover. The scripted
// user stands in for the person at the screen.
class TreasuryClientTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The windows are closed before the script is checked, so messages shown while closing are
        // covered too. Verify reports leftovers by throwing, which is turned into a test failure.
        GetFrameMgr().CloseAll();
        EXPECT_NO_THROW(user.Verify());
    }
    TScriptedUser user;
};
using JZZFBase = TreasuryClientTest;
using YKJHSubFrameBase = TreasuryClientTest;
using JZZFProgressBar = TreasuryClientTest;

TEST_F(JZZFBase, RegisteredAndLaidOut) {
    auto* frame = dynamic_cast<TK8FrmJZZFBase*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x13220002));
    ASSERT_NE(frame, nullptr);
    auto& tabs = dynamic_cast<TTabSet&>(*frame->FindControl("tsYKJH"));
    auto& main = *frame->FindControl("plMain");
    // The tab set has to blend into the main panel, so its three colours are compared with the
    // panel's and not with fixed values.
    EXPECT_EQ(tabs.BackgroundColor, main.Color);
    EXPECT_EQ(tabs.SelectedColor, main.Color);
    EXPECT_EQ(tabs.UnselectedColor, main.Color);
    auto& splitter = *frame->FindControl("SplitterRpt");
    auto& button = *frame->FindControl("K8Btn_Splitter");
    // A left margin of 7 plus the panel width of 185.
    EXPECT_EQ(splitter.Left(), 7 + 185);
    EXPECT_EQ(button.Left(), splitter.Left());
    EXPECT_EQ(button.Caption(), "<<");
    EXPECT_EQ(frame->FindControl("ToolButton1")->Caption(), "退出");
}

TEST_F(JZZFBase, FoldingTheLeftPanelTwiceRestoresIt) {
    auto* frame = GetFrameMgr().ShowFrame(nullptr, nullptr, 0x13220002);
    auto& left = *frame->FindControl("plLeft");
    auto& splitter = *frame->FindControl("SplitterRpt");
    auto& button = *frame->FindControl("K8Btn_Splitter");

    // Execute finds the button by its control name here and by its caption further down. The
    // caption changes with the state, so >> works only while the panel is folded.
    frame->Execute("K8Btn_Splitter");
    EXPECT_FALSE(left.Visible());
    EXPECT_EQ(button.Caption(), ">>");
    EXPECT_EQ(button.Left(), 7);  // the splitter moved to the margin, the button with it
    EXPECT_EQ(button.Left(), splitter.Left());

    frame->Execute(">>");
    EXPECT_TRUE(left.Visible());
    EXPECT_EQ(button.Caption(), "<<");
    EXPECT_EQ(button.Left(), 7 + 185);
}

// Half of 101 is 50.5 and goes down to 50, half of 103 is 51.5 and goes up to 52. Rounding halves
// upwards would give 51 for the first, cutting them off 51 for the second.
TEST_F(JZZFBase, ButtonSitsHalfwayDownTheSplitterRoundingHalvesToEven) {
    auto* frame = GetFrameMgr().ShowFrame(nullptr, nullptr, 0x13220002);
    auto& window = *frame->ParentForm();
    auto& splitter = *frame->FindControl("SplitterRpt");
    auto& button = *frame->FindControl("K8Btn_Splitter");
    struct Case {
        int splitterHeight;
        int top;
    };
    // The splitter is as high as the client panel: the window less toolbar (29) and bevel (2).
    for (const Case c : {Case{100, 50}, Case{101, 50}, Case{103, 52}}) {
        // The window is 31 higher than the splitter, so 100 needs a window height of 131.
        window.SetHeight(c.splitterHeight + 31);
        ASSERT_EQ(splitter.Height(), c.splitterHeight);
        frame->SetValue("SplitterRpt", "200");  // a person drags it: OnMoved places the button
        EXPECT_EQ(button.Top(), c.top) << c.splitterHeight;
        EXPECT_EQ(button.Left(), 7 + 200);
    }
}

TEST_F(JZZFBase, ExitClosesUnlessTheScreenRefuses) {
    TRefusingFrame::AllowExit = false;
    auto* frame = GetFrameMgr().ShowFrame(nullptr, nullptr, TRefusingFrame::K8ClassID);
    frame->Execute("退出");
    EXPECT_EQ(GetFrameMgr().FrameWindows().size(), 1u);
    TRefusingFrame::AllowExit = true;
    frame->Execute("退出");
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
}

// One way of leaving the dialog, with the result, filter code and number of write-backs expected
// after it.
struct DialogCase {
    const char* name;
    std::function<void(TQELClientBaseFrame&)> act;
    int result;
    const char* code;  // the filter's code afterwards
    int feedbacks;
};

TEST_F(YKJHSubFrameBase, OkWritesBackCancelAndCloseBoxDoNot) {
    const DialogCase cases[] = {
        {"ok",
         [](TQELClientBaseFrame& d) {
             d.SetValue("edCode", "12");
             d.Execute("确定");
         },
         mrOk, "12", 1},
        {"cancel",
         [](TQELClientBaseFrame& d) {
             d.SetValue("edCode", "12");
             d.Execute("取消");
         },
         mrCancel, "11", 0},
        {"close box",
         [](TQELClientBaseFrame& d) {
             d.SetValue("edCode", "12");
             d.ParentForm()->UserClose();
         },
         mrNone, "11", 0},
    };
    for (const DialogCase& c : cases) {
        TJZZFBaseFilter filter;
        // Differs from the 12 typed in each case, so an unwanted write-back is visible.
        filter.ZJXZDM = "11";
        // Starts at -1, so steps that never ran are not mistaken for a dialog with 0 write-backs.
        int feedbacks = -1;
        user.ExpectModalFrame(TFundDialog::K8ClassID, [&](TQELClientBaseFrame& d) {
            EXPECT_EQ(d.FindControl("edCode")->ValueText(), "11") << "the dialog shows the filter";
            c.act(d);
            // Read inside the steps, while the dialog is certain to exist.
            feedbacks = dynamic_cast<TFundDialog&>(d).Feedbacks;
        });
        EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TFundDialog::K8ClassID, &filter), c.result) << c.name;
        EXPECT_EQ(filter.ZJXZDM, c.code) << c.name;
        EXPECT_EQ(feedbacks, c.feedbacks) << c.name;
    }
}

// The filter starts without a code, so the edit is empty and OK is refused. The dialog must then
// be closed by Cancel.
TEST_F(YKJHSubFrameBase, RefusedOkKeepsTheDialogOpenAndTheFilterUnchanged) {
    TJZZFBaseFilter filter;
    user.ExpectModalFrame(TFundDialog::K8ClassID, [&](TQELClientBaseFrame& d) {
        d.Execute("确定(&O)");
        EXPECT_TRUE(d.ParentForm()->IsOpen());
        EXPECT_EQ(d.GetModalResult(), mrNone);
        d.Execute("K8Button_Cancel");
    });
    user.ExpectHint("请输入资金性质。");  // shown while the dialog is open, so after it
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TFundDialog::K8ClassID, &filter), mrCancel);
    EXPECT_EQ(filter.ZJXZDM, "");
}

TEST_F(YKJHSubFrameBase, ModeZeroBroadcastWritesIntoTheAtom) {
    // Opened non-modally and without a filter, so the code can reach the asking object only
    // through the broadcast.
    auto* dialog = dynamic_cast<TFundDialog*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TFundDialog::K8ClassID));
    ASSERT_NE(dialog, nullptr);
    dialog->SetValue("edCode", "12");
    TJZZFBaseFilter asked;
    // Mode 0 asks an open dialog for its values; true means that someone answered. In mode 3 the
    // same dialog stays silent and the object remains empty.
    EXPECT_TRUE(DoFilterObject(asked, 0));
    EXPECT_EQ(asked.ZJXZDM, "12");
    TJZZFBaseFilter other;
    EXPECT_FALSE(DoFilterObject(other, 3));  // other modes are not its business
    EXPECT_EQ(other.ZJXZDM, "");
}

TEST(JZZFFilter, AssignCopiesContextAndCodeButNeverTheName) {
    // The database serves just to build a context whose address can be compared.
    TK8UIContext context(TSqlDatabase::Open(":memory:"));
    TJZZFBaseFilter a, b;
    a.ZJXZDM = "11";
    a.ZJXZMC = "一般预算";
    a.SetUIContext(&context);
    b.ZJXZMC = "原名";
    b.Assign(a);
    EXPECT_EQ(b.ZJXZDM, "11");
    EXPECT_EQ(b.ZJXZMC, "原名");
    EXPECT_EQ(b.UIContext(), &context);
    // An atom of the base class has no fund-nature code to copy. Assign accepts it and leaves the
    // code as it was.
    TQELFilterAtom plain;
    b.Assign(plain);
    EXPECT_EQ(b.ZJXZDM, "11");
}

TEST_F(JZZFProgressBar, RunsItsWorkAndLetsTheUserActWhileItMoves) {
    TFrm_JZZF_ProgressBar progress(nullptr);
    // Leftovers of an earlier run: Show must reset both the step count and the bar.
    progress.StepCount = 5;
    progress.ProgressBar.SetPosition(40);
    progress.Show();
    EXPECT_EQ(progress.StepCount, 0);
    EXPECT_EQ(progress.ProgressBar.Position(), 0);

    bool cancelled = false;
    int steps = 0;
    // Stands in for the message handling during the work. The fourth call falls into the fourth
    // SetPosition, so the loop ends before step 5, with 4 steps and the bar at 40.
    user.OnProcessMessages([&](int call) {
        if (call == 4) cancelled = true;  // the person presses Cancel meanwhile
    });
    progress.ExecuteProc = [&](TFrm_JZZF_ProgressBar& p) {
        p.SetTitleInfo("正在导出……");
        for (int i = 1; i <= 10 && !cancelled; ++i) {
            ++steps;
            p.SetPosition(i * 10);
        }
    };
    // Runs ExecuteProc and closes the window afterwards; title and position can still be read.
    progress.Excute();
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(progress.ProgressBar.Position(), 40);
    EXPECT_EQ(progress.InfoLabel.Caption(), "正在导出……");
    EXPECT_FALSE(progress.IsOpen());
    EXPECT_GE(progress.PaintCount(), 6);
    // Out of range on purpose: 150 is held at the maximum of 100.
    progress.SetPosition(150);
    EXPECT_EQ(progress.ProgressBar.Position(), 100);
}

}  // namespace

}  // namespace test_core_bases
