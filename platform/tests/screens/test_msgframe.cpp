// The message frame shows a run's summary and its detail lines.
#include <gtest/gtest.h>

#include "platform/screens/framemgr.h"
#include "platform/screens/msgframe.h"
#include "platform/testing/fixture.h"

namespace test_msgframe {

using namespace platform;

// Opens the message frame modally and checks its contents from the expectation's callback, which
// runs before OpenFrame returns. Clicking the OK button there gives OpenFrame its mrOk, and the
// shown flag proves that the callback ran.
TEST(ProgressMsgFrame, ShowsTheSummaryAndEveryDetailLine) {
    platform::testing::TTestSession session;
    TQELProgressMsg msg;
    msg.Summary = "数据读取：2个成功，1个失败";
    msg.Details = {"  成功读取数据表【甲】", "  读取数据表【乙】失败，详细信息：断开"};
    bool shown = false;
    session.User().ExpectModalFrame(TK8ProgressMsgFrame::K8ClassID, [&](TQELClientBaseFrame& f) {
        // Casting to a reference throws if the class id opened another kind of frame.
        auto& frame = dynamic_cast<TK8ProgressMsgFrame&>(f);
        EXPECT_EQ(frame.SummaryLabel.Caption(), msg.Summary);
        EXPECT_EQ(frame.DetailMemo.Lines(), msg.Details);
        shown = true;
        frame.OkButton.UserClick();
    });
    EXPECT_EQ(GetUIMgr().OpenFrame(nullptr, omModal, TK8ProgressMsgFrame::K8ClassID, &msg), mrOk);
    session.User().Verify();
    EXPECT_TRUE(shown);
}

}  // namespace test_msgframe
