// Messages a frame posts to itself: delivered after the current handler, in
// posting order, dropped for a frame that closed.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

namespace test_framemessages {

using namespace platform;

namespace {

// Opens a frame that posts messages to itself and compares the order of entries in one shared log.
// Opening, clicks and message handlers all append to Log(), so an entry's position shows whether a
// message ran at once or waited. StepsLeft and FailFirstStep steer the frame through static
// members, which must be set before the action they influence; SetUp resets both. Messages are
// delivered at the end of a user step or by ProcessMessages.
constexpr uint32_t kMsgStep = 0x800A;
constexpr uint32_t kMsgOther = 0x0BD8;

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Posts kMsgStep (1, 2) while it opens; each step posts the next until
// StepsLeft is used up; kMsgOther logs its parameters.
class TPostingFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TPostingFrame, 0x7F100401);
    TLabel lbState{this, "lbState"};
    TButton btnPost{this, "btnPost", "发送"};
    TButton btnPostClose{this, "btnPostClose", "发送并关闭"};
    // Static because the frame manager builds the frame itself: a test has to set the count before
    // an object exists, and CustomizeFrame already reads it.
    static inline int StepsLeft = 0;
    static inline bool FailFirstStep = false;

    TPostingFrame() {
        SetFrameMessageHandler(kMsgStep, [this](TFrameMessage& m) {
            Log().push_back("step " + std::to_string(m.WParam) + "," + std::to_string(m.LParam));
            if (FailFirstStep) {
                // Cleared before the throw, so one step fails and later ones run. The throw also
                // skips the countdown below, which leaves StepsLeft unchanged.
                FailFirstStep = false;
                throw EQELException("第一步失败");
            }
            lbState.SetCaption("步骤已处理");
            // With StepsLeft at 4 the steps 1, 2, 3 and 4 run; the fourth brings the count to 0
            // and posts nothing. Follow-up steps carry 0 as second parameter, the opening one
            // carries 2.
            if (--StepsLeft > 0) PostFrameMessage(kMsgStep, m.WParam + 1, 0);
        });
        SetFrameMessageHandler(kMsgOther, [](TFrameMessage& m) {
            Log().push_back("other " + std::to_string(m.WParam) + "," + std::to_string(m.LParam));
        });
        btnPost.OnClick = [this](TComponent&) {
            PostFrameMessage(kMsgOther, 7, 8);
            PostFrameMessage(0x1234, 0, 0);  // no handler: ignored
            PostFrameMessage(kMsgStep, 5, 6);
            // Logged after the posts, yet expected ahead of their entries: posting must not run a
            // handler on the spot.
            Log().push_back("click");
        };
        btnPostClose.OnClick = [this](TComponent&) {
            // Posted before the close, so the message is still waiting when its frame goes away.
            PostFrameMessage(kMsgOther, 1, 1);
            CloseParentForm();
        };
    }
    void CustomizeFrame() override {
        TK8ClientBaseFrame::CustomizeFrame();
        if (StepsLeft > 0) PostFrameMessage(kMsgStep, 1, 2);
        Log().push_back("customize");
    }
};

K8_REGISTER_FRAMES(TPostingFrame);

struct FrameMessages : ::testing::Test {
    platform::testing::TTestSession session;
    void SetUp() override {
        Log().clear();
        TPostingFrame::StepsLeft = 0;
        TPostingFrame::FailFirstStep = false;
    }
    void TearDown() override {
        GetFrameMgr().CloseAll();
        // Checked after CloseAll, so a message left behind by a closed frame fails here instead of
        // leaking into the next test.
        EXPECT_EQ(PendingFrameMessages(), 0u);
    }
    TPostingFrame* OpenInStep() {
        TQELClientBaseFrame* frame = nullptr;
        // Opening inside a user step means that waiting messages have been handled by the time
        // this returns.
        RunUserStep([&] { frame = GetFrameMgr().ShowFrame(nullptr, nullptr, TPostingFrame::K8ClassID); });
        return dynamic_cast<TPostingFrame*>(frame);
    }
};

TEST_F(FrameMessages, PostedWhileOpeningIsHandledAfterTheOpening) {
    TPostingFrame::StepsLeft = 1;
    auto* frame = OpenInStep();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{"customize", "step 1,2"}));
    EXPECT_EQ(frame->lbState.Caption(), "步骤已处理");
}

TEST_F(FrameMessages, OpenedOutsideAStepWaitsForProcessMessages) {
    TPostingFrame::StepsLeft = 1;
    GetFrameMgr().ShowFrame(nullptr, nullptr, TPostingFrame::K8ClassID);
    EXPECT_EQ(PendingFrameMessages(), 1u);
    EXPECT_EQ(Log(), (std::vector<std::string>{"customize"}));
    ProcessMessages();
    EXPECT_EQ(Log(), (std::vector<std::string>{"customize", "step 1,2"}));
}

TEST_F(FrameMessages, DeliveredInPostingOrderAfterTheHandler) {
    auto* frame = OpenInStep();
    ASSERT_NE(frame, nullptr);
    // Set after the opening, so CustomizeFrame posted nothing; the count of 1 lets step 5 run
    // without a successor.
    TPostingFrame::StepsLeft = 1;
    frame->Execute("发送");
    EXPECT_EQ(Log(), (std::vector<std::string>{"customize", "click", "other 7,8", "step 5,6"}));
}

TEST_F(FrameMessages, AHandlerPostsTheNextUntilDone) {
    TPostingFrame::StepsLeft = 4;
    OpenInStep();
    EXPECT_EQ(Log(), (std::vector<std::string>{"customize", "step 1,2", "step 2,0", "step 3,0", "step 4,0"}));
}

TEST_F(FrameMessages, AMessageToAClosedFrameIsDropped) {
    auto* frame = OpenInStep();
    ASSERT_NE(frame, nullptr);
    frame->Execute("发送并关闭");
    EXPECT_EQ(Log(), (std::vector<std::string>{"customize"}));
    EXPECT_EQ(PendingFrameMessages(), 0u);
}

TEST_F(FrameMessages, AFailingHandlerIsShownAndTheNextStillRuns) {
    // Step 1 throws before counting down, so the count is still 2 at the click. Step 5 lowers it
    // to 1 and posts step 6, which ends at 0.
    TPostingFrame::StepsLeft = 2;
    TPostingFrame::FailFirstStep = true;
    session.User().ExpectError("第一步失败");
    auto* frame = OpenInStep();
    ASSERT_NE(frame, nullptr);
    frame->Execute("发送");
    EXPECT_EQ(Log(), (std::vector<std::string>{"customize", "step 1,2", "click", "other 7,8", "step 5,6", "step 6,0"}));
    session.User().Verify();
}

TEST_F(FrameMessages, AModalWindowGetsItsMessagesBeforeTheUserActs) {
    TPostingFrame::StepsLeft = 1;
    session.User().ExpectModalFrame(TPostingFrame::K8ClassID, [](TQELClientBaseFrame& f) {
        EXPECT_EQ(dynamic_cast<TPostingFrame&>(f).lbState.Caption(), "步骤已处理");
        f.ParentForm()->UserClose();
    });
    GetFrameMgr().ShowModalFrame(nullptr, TPostingFrame::K8ClassID);
    EXPECT_EQ(Log(), (std::vector<std::string>{"customize", "step 1,2"}));
    session.User().Verify();
}

}  // namespace

}  // namespace test_framemessages
