// The dunning-letter list: both things open the list with the columns of
// bill type 44 and no rows, the letter-generation frame is registered, and
// closing the console frees the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Util_Receivables_DunLetterManageCtrls.h"
#include "RcvFixture.h"
#include "platform/screens/framemgr.h"

namespace test_DunLetterList {

using namespace receivables_client;

class RcvDunLetterListTest : public ::testing::Test {
protected:
    RcvDunLetterListTest() { f.SetStarted(true); }
    // The order matters: the console goes first and takes its managers and their browsers along,
    // then the remaining frames are closed. The fixture f is destroyed after this body, so the
    // session is still there for both steps.
    ~RcvDunLetterListTest() override {
        console.reset();
        platform::GetFrameMgr().CloseAll();
    }
    receivables_testkit::TRcvFixture f;
    std::unique_ptr<TClientManager> console;
};

TEST_F(RcvDunLetterListTest, BothThingsShowTheColumnsOfTheLettersAndNoRows) {
    console = std::make_unique<TClientManager>();
    // One console serves both things in turn. EndCurrent at the end of each round leaves no
    // current manager behind, so the second login starts from the same state as the first.
    for (const auto* thing : {&CR_Receivables_Thing_CreateDunLetter, &CR_Receivables_Thing_DunLetterManage}) {
        SCOPED_TRACE(thing->Caption);
        auto* m = dynamic_cast<TDunLetterManager*>(console->Login(0, *thing));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(console->Setting.Caption, "客户管理");
        ASSERT_NE(m->Browser(), nullptr);
        auto& grid = m->Browser()->Grid();
        std::vector<std::string> shown;
        // Column 0 is passed over and hidden columns are skipped, so the list below fixes the
        // visible captions and their order.
        for (int c = 1; c < grid.ColCount(); ++c)
            if (grid.Columns(c).Visible) shown.push_back(grid.Columns(c).Caption);
        EXPECT_EQ(shown, (std::vector<std::string>{"单据编号", "客户", "单据日期", "业务日期", "部门", "业务员", "币别",
                                                   "汇率", "应收金额", "本位币金额", "余额", "本位币余额", "摘要",
                                                   "已审核", "审核人", "审核日期", "制单人", "应收科目", "会计年度",
                                                   "会计期间", "已生成凭证", "红蓝字标志"}));
        EXPECT_EQ(m->Logic().Cache.Count(), 0);
        EXPECT_TRUE(m->Browser()->SelectedRows().empty());
        EXPECT_EQ(grid.Cell(0, 1).Text, "");
        EXPECT_TRUE(console->CommandAction(platform::CR_CommandData_Common_Close)->Visible());
        console->EndCurrent();  // frees the manager with its browser
        EXPECT_EQ(console->CurrentManager(), nullptr);
    }
}

TEST_F(RcvDunLetterListTest, TheGenerationFrameIsRegistered) {
    // The frame is asked for by its class ID alone, which works only if it is registered; the cast
    // then shows that the ID belongs to this very class.
    auto* frame = platform::GetFrameMgr().ShowFrame(nullptr, nullptr, cls_FrmCreateDunLetter, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(dynamic_cast<TFrmCreateDunLetter*>(frame), nullptr);
}

}  // namespace test_DunLetterList
