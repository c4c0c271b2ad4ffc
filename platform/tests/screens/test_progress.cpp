// The progress display: texts reach the user, a step can be cancelled, the
// display closes.
#include <gtest/gtest.h>

#include "platform/screens/progress.h"
#include "platform/testing/scripteduser.h"

namespace test_progress {

using namespace platform;

namespace {

// A loop as the modules write it: copies until done or cancelled.
int CopyLoop(int n) {
    int copied = 0;
    K8Progress("开始复制...", ppaOpen);
    for (int i = 1; i < n; ++i) {
        if (K8Progress("正在复制第[" + std::to_string(i) + "]...", ppaStep) == 1) break;
        ++copied;
    }
    K8Progress("结束复制...", ppaClose);
    return copied;
}

TEST(Progress, TheScriptedUserCancelsAStepAndTheDisplayCloses) {
    TScriptedUser user;
    IK8UserInteraction* previous = SetCurrentUser(&user);
    user.CancelProgress("第[3]");
    EXPECT_EQ(CopyLoop(6), 2);
    EXPECT_FALSE(ProgressShowing());
    EXPECT_EQ(user.Progresses(),
              (std::vector<std::string>{"开始复制...", "正在复制第[1]...", "正在复制第[2]...", "正在复制第[3]...",
                                        "结束复制..."}));
    // Without a cancel every step runs; opening never cancels.
    user.Reset();
    user.CancelProgress("开始");
    EXPECT_EQ(CopyLoop(4), 3);
    user.Verify();
    SetCurrentUser(previous);
}

}  // namespace

}  // namespace test_progress
