// The dunning-letter template: loaded when the thing starts, stored whole by
// the save command, the same sheet on every start; a text that is no grid
// data leaves the sheet as it was.
#include <gtest/gtest.h>

#include "K8_Frame_Receivables_DunLetterTemplate.h"
#include "RcvFixture.h"
#include "platform/screens/framemgr.h"

namespace test_DunLetterTemplate {

using namespace receivables_client;
namespace rj = platform::receivables_jobs;

class RcvDunLetterTemplateTest : public ::testing::Test {
protected:
    RcvDunLetterTemplateTest() {
        f.SetStarted(true);
        f.rcv.Answer<rj::TDunLetterTemplateJob>(rj::jm_DunLetterTemplate_Load,
                                                 [this](rj::TDunLetterTemplateJob& j) { j.Data.Text = stored; });
        f.rcv.Answer<rj::TDunLetterTemplateJob>(rj::jm_DunLetterTemplate_Save,
                                                 [this](rj::TDunLetterTemplateJob& j) { stored = j.Data.Text; });
    }
    ~RcvDunLetterTemplateTest() override {
        console.reset();
        platform::GetFrameMgr().CloseAll();
    }
    TDunLetterTemplateManager& Start() {
        if (!console) console = std::make_unique<TClientManager>();
        auto* m = dynamic_cast<TDunLetterTemplateManager*>(console->Login(0, CR_Receivables_Thing_DunLetterTemplateOfCommon));
        EXPECT_NE(m, nullptr);
        EXPECT_NE(m->Frame(), nullptr);
        return *m;
    }
    receivables_testkit::TRcvFixture f;
    std::unique_ptr<TClientManager> console;
    std::string stored;
};

TEST_F(RcvDunLetterTemplateTest, ASavedSheetComesBackOnEveryStart) {
    TDunLetterTemplateManager& m = Start();
    EXPECT_EQ(m.Frame()->cbTables.Count(), 2);
    EXPECT_EQ(m.Frame()->gvParams.Cells(0, 0), "字段标题");
    EXPECT_EQ(m.Frame()->gvFields.Cells(1, 1), "RwID");
    // No template stored: an empty sheet, saved as such.
    console->ExecuteCommand(platform::CR_CommandData_Common_Save);
    EXPECT_FALSE(stored.empty());
    const std::string empty = stored;

    m.Frame()->gvMain.SetCells(2, 3, "尊敬的客户：");
    console->ExecuteCommand(platform::CR_CommandData_Common_Save);
    EXPECT_NE(stored, empty);
    const std::string saved = stored;

    // Started again (and once more in the same manager's life): the same sheet.
    console->EndCurrent();
    TDunLetterTemplateManager& again = Start();
    EXPECT_EQ(again.Frame()->gvMain.Cells(2, 3), "尊敬的客户：");
    again.StepChange(1);
    EXPECT_EQ(again.Frame()->gvMain.Cells(2, 3), "尊敬的客户：");
    console->ExecuteCommand(platform::CR_CommandData_Common_Save);
    EXPECT_EQ(stored, saved);   // not the first load with the second after it
    EXPECT_EQ(f.rcv.Calls<rj::TDunLetterTemplateJob>(rj::jm_DunLetterTemplate_Save), 3);
}

TEST_F(RcvDunLetterTemplateTest, ATextThatIsNoGridDataLeavesTheSheet) {
    stored = "这不是表格数据";
    TDunLetterTemplateManager& m = Start();
    EXPECT_EQ(m.Frame()->gvMain.Cells(2, 3), "");
    platform::TGridEditorFrame& editor = *m.Frame()->Editor();
    m.Frame()->gvMain.SetCells(1, 1, "甲");
    EXPECT_FALSE(editor.LoadGridData(std::string("\x05\x00\x00", 3)));
    EXPECT_FALSE(editor.LoadGridData(""));
    EXPECT_EQ(m.Frame()->gvMain.Cells(1, 1), "甲");
    const std::string good = editor.SaveGridData();
    m.Frame()->gvMain.SetCells(1, 1, "乙");
    EXPECT_TRUE(editor.LoadGridData(good));
    EXPECT_EQ(m.Frame()->gvMain.Cells(1, 1), "甲");
}

}  // namespace test_DunLetterTemplate
