#include <gtest/gtest.h>

#include <sstream>

#include "K8Shell.h"
#include "platform/core/errors.h"
#include "platform/screens/frames.h"
#include "platform/screens/mainform.h"
#include "platform/screens/progress.h"
#include "platform/data/uicontext.h"
#include "platform/maintenance/diagnose.h"

namespace test_shell {

using namespace k8shell;

TEST(ShellWords, SplitsQuotesAndEscapes) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", {}},
        {"  help  ", {"help"}},
        {"set edtName \"张 三\"", {"set", "edtName", "张 三"}},
        {"exec '保存'", {"exec", "保存"}},
        {"echo \"a \\\"b\\\" c\"", {"echo", "a \"b\" c"}},
        {"echo \"\"", {"echo", ""}},
        {"a'b c'd", {"ab cd"}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::SplitCommandLine(c.line), c.words) << c.line;
    EXPECT_THROW(platform::SplitCommandLine("echo \"open"), platform::EQELException);
}

TEST(ShellTable, AlignsWideCharacters) {
    EXPECT_EQ(DisplayWidth("abc"), 3);
    EXPECT_EQ(DisplayWidth("本单位"), 6);
    EXPECT_EQ(DisplayWidth("A本"), 3);
    const std::string t = FormatTextTable({"代码", "名称"}, {{"001", "本单位"}, {"00101", "x"}});
    EXPECT_EQ(t, "代码   名称\n-----  ------\n001    本单位\n00101  x\n");
}

class ShellSession : public ::testing::Test {
protected:
    std::ostringstream out;
    TK8Shell shell{out};
    void SetUp() override {
        shell.OpenDatabase(":memory:");
        shell.Login("2026-03-31", "");
    }
    void TearDown() override { platform::SetCurrentUIContext(nullptr); }
};

class TShellDemoDgns : public platform::TDiagnoseBaseItem {
public:
    int DgnsID() const override { return 6057; }
    std::string DgnsCaption() const override { return "采购传凭证"; }
    std::string DgnsDescription() const override { return "1.第一步是否正确。\r\n2.第二步是否正确。"; }
    uint32_t DgnsOnwerSvcID() const override { return 0x12010000; }
    bool DgnsSupRepair() const override { return true; }
};

TEST_F(ShellSession, DiagnoseListsTheRegisteredItemsWithTheirDescriptionLines) {
    shell.Execute("diagnose");
    EXPECT_EQ(out.str(), "没有登记的数据诊断项。\n");
    out.str("");
    const platform::TDiagnoseItemsRegistrar<TShellDemoDgns> registrar;
    shell.Execute("diagnose");
    EXPECT_EQ(out.str(),
              "标识  名称        所属服务    修复    说明\n"
              "----  ----------  ----------  ------  ------------------\n"
              "6057  采购传凭证  0x12010000  可修复  1.第一步是否正确。\n"
              "                                      2.第二步是否正确。\n");
}

TEST_F(ShellSession, LogsInToTheDefaultUnitOfAFreshDatabase) {
    shell.Execute("status");
    EXPECT_NE(out.str().find("2026-03-31，001 本单位"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("2026 年 3 期"), std::string::npos);
}

TEST_F(ShellSession, SqlKeepsQuotesAndExpectChecksTheOutput) {
    shell.Execute("sql select nvl(null, 'it''s') as v from dual");
    EXPECT_NE(out.str().find("it's"), std::string::npos) << out.str();
    shell.Execute("expect it's");
    EXPECT_THROW(shell.Execute("expect nothing-like-this"), platform::EQELException);
}

TEST_F(ShellSession, ScriptStopsAtTheFirstFailingLine) {
    std::istringstream script("echo one\nno-such-command\necho three\n");
    EXPECT_EQ(shell.Run(script, false, "t.k8s"), 1);
    EXPECT_NE(out.str().find("t.k8s 第2 行失败：未知命令"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("three"), std::string::npos);
}

TEST(ShellSettings, SetItemsReachTheContextAndBadOnesAreRefused) {
    std::ostringstream out;
    TK8Shell shell{out};
    shell.OpenDatabase(":memory:", 2, {"AppVer_QVJZZF=1", " AppMode_FilterOrg = 0 "});
    EXPECT_TRUE(platform::CurrentUIContext().Settings().GetBool("AppVer_QVJZZF"));
    shell.Execute("setting appmode_filterorg");
    EXPECT_EQ(out.str(), "appmode_filterorg=0\n");
    shell.Execute("setting SQLType");
    EXPECT_NE(out.str().find("SQLType=2"), std::string::npos);
    platform::SetCurrentUIContext(nullptr);
    for (const char* bad : {"AppVer_QVJZZF", "=1", "SQLType=2"})
        EXPECT_THROW(shell.OpenDatabase(":memory:", 1, {bad}), platform::EQELException) << bad;
}

TEST_F(ShellSession, LoginToAnUnknownUnitFails) {
    EXPECT_THROW(shell.Login("2026-01-01", "999"), platform::EQELException);
    EXPECT_THROW(shell.Execute("login 2026-13-45"), platform::EQELException);
}

// The console's progress display: a cancel armed by the shell stops the
// step it names, once; the texts shown are listed for a script to check.
TEST_F(ShellSession, ProgressCancelStopsTheNamedStepOnce) {
    shell.Execute("progress cancel 第[2]");
    int copies = 0;
    platform::K8Progress("开始复制...", platform::ppaOpen);
    for (int i = 1; i < 5; ++i) {
        if (platform::K8Progress("正在复制第[" + std::to_string(i) + "]...", platform::ppaStep) == 1) break;
        ++copies;
    }
    platform::K8Progress("结束复制...", platform::ppaClose);
    EXPECT_EQ(copies, 1);
    shell.Execute("progress");
    shell.Execute("expect 正在复制第[2]...（已取消）");
    EXPECT_THROW(shell.Execute("expect 第[3]"), platform::EQELException);
    shell.Execute("expect 结束复制...");
    // Disarmed after one cancel: a second run goes through.
    EXPECT_EQ(platform::K8Progress("正在复制第[2]...", platform::ppaStep), 0);
    shell.Execute("progress");
    shell.Execute("expectnot 已取消");
}

TEST_F(ShellSession, DesksSwitchByNameAndAnUnknownDeskIsRefused) {
    shell.Execute("desk 首页(行政)");
    shell.Execute("expect * 首页(行政)");
    EXPECT_TRUE(platform::ShowConsoleDesk("首页(事业)"));  // what a module asks
    shell.Execute("desk");
    shell.Execute("expect * 首页(事业)");
    EXPECT_THROW(shell.Execute("desk 首页(企业)"), platform::EQELException);
}

// A notice to the module owning a service's entries: a service no module
// registers entries for, or a word the command does not know, is refused
// before anything is sent.
TEST_F(ShellSession, NoticeToAnOwnerNeedsAModuleOfThatService) {
    const std::pair<const char*, const char*> cases[] = {
        {"notice 0 0 0x7E620001 0 0 组 项 0x7E620002 owner", "没有数据模块登记服务 0x7E620002 的入口。"},
        {"notice 0 0 0x7E620001 0 0 组 项 0x7E620002 owners", "用法：notice"},
        {"notice 0 0 0x7E620001 0 0 组 项 0x7E620002 flag=1", "用法：notice"},
        {"notice 0 0 0x7E620001 0 0 组 项", "用法：notice"},
    };
    for (const auto& [line, message] : cases) {
        try {
            shell.Execute(line);
            ADD_FAILURE() << line;
        } catch (const platform::EQELException& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << line << ": " << e.what();
        }
    }
}

TEST_F(ShellSession, BillLookupIsRefusedWithAReason) {
    auto refusal = [&](const char* line) {
        try {
            shell.Execute(line);
        } catch (const platform::EQELException& e) {
            return e.Message();
        }
        return std::string("(accepted)");
    };
    EXPECT_EQ(refusal("bill lookup 1 KMCode"), "当前窗口不是单据；bill open 打开单据。");
    shell.Execute("bill sample");
    shell.Execute("bill open 9901");
    EXPECT_EQ(refusal("bill lookup NoSuchField"), "表 BD_SampleHead 没有字段 NoSuchField。");
    EXPECT_EQ(refusal("bill lookup Remark"), "字段 Remark 不参照基础数据。");
    EXPECT_EQ(refusal("bill lookup"), refusal("bill"));
    // The bill window stays open: the shell closes it when it ends.
}

}  // namespace test_shell
