// The step guide base frame: moves, refusals, redirections, finish and cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/screens/framemgr.h"
#include "platform/screens/guideframe.h"
#include "platform/testing/fixture.h"

namespace test_guideframe {

using namespace platform;

namespace {

// How the next test wizard behaves.
struct TGuideScript {
    // Read only in the wizard's constructor, so it must be set before the frame is made; changing
    // it later leaves the page count as it is.
    bool MiddlePage = true;   // three pages, else two
    int RefuseOn = -1;        // DoBeforeNextPage refuses on this page
    // The three Redirect fields work together: a proposal is changed only when both the page shown
    // and the proposed page match. -1 stands for no page.
    int RedirectOn = -1;      // AdjPgCtlNewPageIndex on this page: a proposal of ...
    int RedirectFrom = -1;    // ... this page ...
    int RedirectTo = -1;      // ... leads here
    bool FinishAnswer = true;
    std::vector<std::string> Log;
};
// One script for the whole process: tests write the settings, the wizard's hooks read them and
// append to Log. It outlives each test, so whatever one test sets stays until it is assigned
// afresh.
TGuideScript& Script() {
    static TGuideScript s;
    return s;
}

// The middle page is declared after the base's finish page on purpose.
class TTestGuide : public TGuideBaseFrame {
public:
    K8_CLASS(TTestGuide, 0x7F100301);
    TTabSheet K8TabSheet1{&K8PageControl_Guide, "K8TabSheet1", "选择"};

    // The base and the sheet are already built here, so taking the sheet off its page control
    // leaves the two pages of the base.
    TTestGuide() {
        if (!Script().MiddlePage) K8TabSheet1.SetParent(nullptr);
    }

protected:
    // Noted before the refusal, so a refused move still shows in the log: refused on page 1, it
    // leaves "before1" with no "after" behind it.
    void DoBeforeNextPage(TPageControl& pc, bool& allowed) override {
        Note("before" + std::to_string(pc.ActivePageIndex()));
        if (pc.ActivePageIndex() == Script().RefuseOn) allowed = false;
    }
    // The active page has already changed when this runs, so the number is that of the page
    // reached.
    void DoAfterNextPage(TPageControl& pc) override { Note("after" + std::to_string(pc.ActivePageIndex())); }
    void DoFinish(TPageControl&, bool& finished) override {
        Note("finish");
        finished = Script().FinishAnswer;
    }
    // The index comes in as the proposed page and goes out as the page to show. With On 0, From 1
    // and To 2, Next on page 0 proposes 1 and lands on 2. Previous passes through here too.
    void AdjPgCtlNewPageIndex(int& index) override {
        if (K8PageControl_Guide.ActivePageIndex() == Script().RedirectOn && index == Script().RedirectFrom)
            index = Script().RedirectTo;
    }
    // The base does its own work first, then the page is noted. It runs after moves in both
    // directions, so a step back logs "props" alone.
    void CustomChgPgCtlsProp() override {
        TGuideBaseFrame::CustomChgPgCtlsProp();
        Note("props" + std::to_string(K8PageControl_Guide.ActivePageIndex()));
    }

private:
    static void Note(std::string s) { Script().Log.push_back(std::move(s)); }
};

K8_REGISTER_FRAMES(TTestGuide);

// The script is reset before each test, and frames are closed in TearDown, while the session
// member still exists.
struct GuideFrame : ::testing::Test {
    platform::testing::TTestSession session;
    void SetUp() override { Script() = {}; }
    // Settings that the constructor reads must be in the script before this call.
    TTestGuide& Open() {
        auto* frame = GetFrameMgr().ShowFrame(nullptr, nullptr, TTestGuide::K8ClassID);
        EXPECT_NE(frame, nullptr);
        Script().Log.clear();  // what opening did is not the moves' business
        return dynamic_cast<TTestGuide&>(*frame);
    }
    void TearDown() override { GetFrameMgr().CloseAll(); }
};

// The middle sheet joins the page control after the base's sheets, yet must come out at index 1,
// with the finish page behind it.
TEST_F(GuideFrame, FinishPageIsLastAndTheExplanationFirst) {
    auto& g = Open();
    ASSERT_EQ(g.K8PageControl_Guide.PageCount(), 3);
    EXPECT_EQ(g.K8PageControl_Guide.Pages(0), &g.TabSheet_OptExplain);
    EXPECT_EQ(g.K8PageControl_Guide.Pages(1), &g.K8TabSheet1);
    EXPECT_EQ(g.K8PageControl_Guide.Pages(2), &g.TabSheet_FinishStatus);
    EXPECT_EQ(g.K8PageControl_Guide.ActivePage(), &g.TabSheet_OptExplain);
    EXPECT_FALSE(g.Button_Pre.Enabled());
}

// Buttons pressed in order: N Next, P Previous.
struct MoveCase {
    const char* name;
    bool middle;
    int refuseOn, redirectOn, redirectFrom, redirectTo;
    const char* presses;
    int page;  // shown at the end
    // The complete expected log, in order, without what opening the frame wrote.
    std::vector<std::string> log;
};

TEST_F(GuideFrame, MovesFollowTheHooks) {
    // In "redirected to the page shown", Next on page 0 proposes 1, which becomes 0, the page
    // already there: only "before0" is logged, with no "after" or "props".
    const MoveCase cases[] = {
        {"two pages", false, -1, -1, -1, -1, "N", 1, {"before0", "after1", "props1"}},
        {"three pages", true, -1, -1, -1, -1, "NN", 2, {"before0", "after1", "props1", "before1", "after2", "props2"}},
        {"refused", true, 1, -1, -1, -1, "NN", 1, {"before0", "after1", "props1", "before1"}},
        {"redirected past a page", true, -1, 0, 1, 2, "N", 2, {"before0", "after2", "props2"}},
        {"redirected to the page shown", true, -1, 0, 1, 0, "N", 0, {"before0"}},
        {"previous one back", true, -1, -1, -1, -1, "NNP", 1,
         {"before0", "after1", "props1", "before1", "after2", "props2", "props1"}},
        {"previous from the finish page redirected", true, -1, 2, 1, 0, "NNP", 0,
         {"before0", "after1", "props1", "before1", "after2", "props2", "props0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, not for each case, so the loop resets the script
        // itself.
        Script() = {};
        Script().MiddlePage = c.middle;
        Script().RefuseOn = c.refuseOn;
        Script().RedirectOn = c.redirectOn;
        Script().RedirectFrom = c.redirectFrom;
        Script().RedirectTo = c.redirectTo;
        auto& g = Open();
        for (const char* p = c.presses; *p; ++p) g.Execute(*p == 'N' ? "Button_Next" : "Button_Pre");
        EXPECT_EQ(g.K8PageControl_Guide.ActivePageIndex(), c.page);
        EXPECT_EQ(Script().Log, c.log);
        GetFrameMgr().CloseAll();
    }
}

TEST_F(GuideFrame, FinishRunsOnceAndClosesWithOk) {
    Script().MiddlePage = false;
    // The handler is set up first because ShowModalFrame returns only when the wizard has closed;
    // the steps inside run while it is open.
    session.User().ExpectModalFrame(TTestGuide::K8ClassID, [](TQELClientBaseFrame& f) {
        auto& g = dynamic_cast<TTestGuide&>(f);
        g.SetFinishStatus("检查完毕\r\n请点击【完成】");
        f.Execute("下一步");
        EXPECT_TRUE(g.IsFinishPage());
        EXPECT_EQ(g.K8Memo_FinishStatus.Text(), "检查完毕\r\n请点击【完成】");
        EXPECT_EQ(g.Button_Next.Caption(), "完成(&F)");
        EXPECT_TRUE(g.Button_Pre.Enabled());
        Script().FinishAnswer = false;  // the wizard keeps itself open once
        f.Execute("完成");
        EXPECT_TRUE(f.ParentForm()->IsOpen());
        Script().FinishAnswer = true;
        f.Execute("完成");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TTestGuide::K8ClassID), mrOk);
    // Two calls: the first answered false and left the wizard open, the second answered true and
    // closed it with mrOk.
    EXPECT_EQ(std::count(Script().Log.begin(), Script().Log.end(), "finish"), 2);
    session.User().Verify();
}

TEST_F(GuideFrame, FinishedWizardIgnoresFurtherPresses) {
    // A wizard in no window stays where it is after its finish.
    TTestGuide g;
    // No frame manager opens this wizard, so the test makes the setup calls itself, and Finalize
    // at the end.
    g.InitFrame();
    g.CustomizeFrame();
    g.GoNext();
    g.GoNext();
    // With three pages, two calls reach page 2 and this third one finishes, as FinishAnswer is
    // true by default.
    g.GoNext();
    ASSERT_TRUE(g.IsFinishPage());
    g.GoNext();
    g.GoNext();
    g.GoPrevious();
    EXPECT_TRUE(g.Finished());
    EXPECT_TRUE(g.IsFinishPage());
    // Counts only "finish" entries, since the log also holds those of the moves and is not cleared
    // here.
    EXPECT_EQ(std::count(Script().Log.begin(), Script().Log.end(), "finish"), 1);
    EXPECT_EQ(g.GetModalResult(), mrOk);
    g.Finalize();
}

TEST_F(GuideFrame, CancelClosesWithCancelAndRunsNoHook) {
    session.User().ExpectModalFrame(TTestGuide::K8ClassID, [](TQELClientBaseFrame& f) {
        // This test does not go through Open, so entries made while opening are dropped here,
        // before the press.
        Script().Log.clear();
        f.Execute("取消");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TTestGuide::K8ClassID), mrCancel);
    EXPECT_TRUE(Script().Log.empty());
    session.User().Verify();
}

TEST_F(GuideFrame, HintTextAndHiddenStepButtons) {
    auto& g = Open();
    g.SetHintText("单击下一步自动结转");
    g.SetStepButtonsVisible(false);
    EXPECT_EQ(g.HintText(), "单击下一步自动结转");
    EXPECT_NE(g.Dump().find("单击下一步自动结转"), std::string::npos);
    EXPECT_THROW(g.Execute("下一步"), EQELException);  // a hidden button cannot be pressed
    // Hiding the step buttons must still leave a way out of the wizard.
    EXPECT_TRUE(g.Button_Cancel.IsUsable());
}

}  // namespace

}  // namespace test_guideframe
