// Customer merge: the console thing shows the merge frame, controls only.
#include <gtest/gtest.h>

#include "K8_Frame_Receivables_ClientConsolidate.h"
#include "K8_Util_Receivables_Organize.h"
#include "RcvFixture.h"
#include "platform/screens/framemgr.h"

namespace test_Consolidate {

using namespace receivables_client;

// Logs the console manager in to the customer merge, checks the frame it hosts, and uses the
// fixture's call counter to show that neither opening the frame nor clicking its merge button
// sends a job.
TEST(RcvConsolidateTest, TheThingShowsTheMergeFrameInTheConsole) {
    receivables_testkit::TRcvFixture f;
    // TClientManager's Login can return nullptr before the start of use, as the data module tests
    // show for CR_Receivables_Thing_ZlAnalyze.
    f.SetStarted(true);
    {
        // The inner scope destroys the console before CloseAll runs.
        TClientManager console;
        auto* m = dynamic_cast<TConsolidateClientManager*>(console.Login(0, CR_Receivables_Thing_ConsolidateClient));
        ASSERT_NE(m, nullptr);
        auto* frame = dynamic_cast<TFrmClientConsolidate*>(m->Frame());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->lbNote.Caption(),
                  "        注意：进行该操作后原单位所有数据都合并到目的单位中，\r\n并且不再能返回到合并前状态。请先备份数据。");
        EXPECT_EQ(frame->btnMerge.Caption(), "合并(&M)");
        EXPECT_EQ(f.rcv.TotalCalls(), 0);
        frame->btnMerge.UserClick();   // no behaviour: nothing is sent
        EXPECT_EQ(f.rcv.TotalCalls(), 0);
        EXPECT_NE(console.CommandAction(platform::CR_CommandData_Common_Close), nullptr);
        console.EndCurrent();
        EXPECT_EQ(console.CurrentManager(), nullptr);
    }
    platform::GetFrameMgr().CloseAll();
}

}  // namespace test_Consolidate
