#include <gtest/gtest.h>

#include <sstream>

#include "K8Shell.h"
#include "K8ShellBills.h"
#include "platform/core/errors.h"
#include "platform/screens/frames.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/mainform.h"
#include "platform/screens/progress.h"
#include "platform/data/uicontext.h"
#include "platform/maintenance/diagnose.h"
#include "platform/rightskit/users.h"
#include "platform/sql/sqldb.h"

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

// Raw SQL goes past every right the screens check: a user who is not an
// administrator is refused in the system's words and nothing runs; an
// administrator runs it.
TEST_F(ShellSession, RawSqlIsForAdministratorsOnly) {
    platform::rightskit::TUserStore users(platform::CurrentUIContext().Database().shared_from_this());
    users.AddUser("boss", "boss-secret-1", "", true);
    users.AddUser("clerk", "clerk-secret-1", "会计");
    users.Grant("会计", 0x30103);  // a right of its own does not make an administrator
    shell.SetUser(users.Find("clerk"));
    shell.Login("2026-03-31", "");
    const std::string refusal = "用户“clerk”没有“系统管理员”权限，不能直接执行 SQL 语句。";
    for (const char* line : {"sql delete from Sys_OrgUnit", "sql select PwdHash from Sys_User",
                             "sqlcall 0x11710010 delete from Sys_OrgUnit"}) {
        SCOPED_TRACE(line);
        try {
            shell.Execute(line);
            ADD_FAILURE() << "not refused";
        } catch (const platform::EQELException& e) {
            EXPECT_EQ(std::string(e.what()), refusal);
        }
        EXPECT_EQ(platform::CurrentUIContext().Database().QueryValue("select count(*) from Sys_OrgUnit").AsInt64(), 1);
    }
    EXPECT_EQ(out.str().find("argon2"), std::string::npos) << out.str();
    shell.SetUser(users.Find("boss"));
    shell.Login("2026-03-31", "");
    shell.Execute("sql select count(*) as n from Sys_User");
    EXPECT_NE(out.str().find("1 行"), std::string::npos) << out.str();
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
    EXPECT_EQ(refusal("bill lookup NoSuchField"),
              "“示例单据表头”没有字段“NoSuchField”（按字段标题；bill show 列出字段）。");
    EXPECT_EQ(refusal("bill lookup Remark"), "字段“摘要”不参照基础数据。");
    EXPECT_EQ(refusal("bill lookup 摘要"), "字段“摘要”不参照基础数据。");
    EXPECT_EQ(refusal("bill lookup"), refusal("bill"));
    // The bill window stays open: the shell closes it when it ends.
}

// A pick answers the selection of the next command only: one that command
// did not take is dropped with an error and never answers a later lookup.
TEST_F(ShellSession, APickNoCommandTookAnswersNoLaterLookup) {
    shell.Execute("sql insert into JC_KH (RwID, StdCode, StdName, LEVEL) values (1, '01', '甲公司', -1)");
    shell.Execute("pick 01");
    try {
        shell.Execute("status");
        ADD_FAILURE() << "a pick no command took was kept";
    } catch (const platform::EQELException& e) {
        EXPECT_EQ(e.Message(), "pick 给出的选择没有被用上（命令 status 没有打开基础数据选择），已丢弃。");
    }
    // A stale pick would sit before this cancel and answer the lookup.
    shell.Execute("pick cancel");
    out.str("");
    shell.Execute("lookup JC_KH");
    EXPECT_NE(out.str().find("没有选择。"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("已选择"), std::string::npos) << out.str();
    // Taken by the command that follows it, it answers that command.
    shell.Execute("pick 01");
    out.str("");
    shell.Execute("lookup JC_KH");
    EXPECT_NE(out.str().find("已选择"), std::string::npos) << out.str();
}

// A field is named by its caption as well as by its code; the bill shows
// the caption a person reads, not the code.
TEST_F(ShellSession, BillFieldsAreNamedByCaptionOrCode) {
    shell.Execute("bill sample");
    shell.Execute("bill open 9901");
    shell.Execute("exec 新增");
    for (const char* line : {"bill set 单据号 S-9", "bill set 摘要 出差", "exec 增行", "bill set 1 类别 差旅",
                             "bill set 1 金额 12.5", "bill set 1 Amount 13"})
        EXPECT_NO_THROW(shell.Execute(line)) << line;
    out.str("");
    shell.Execute("bill show");
    const std::string shown = out.str();
    for (const char* text : {"单据号 = S-9", "摘要 = 出差", "| 类别 ", "| 金额 ", "| 差旅 |", "13.00"})
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
    for (const char* code : {"BillCode", "Remark", "Kind", "Amount"}) EXPECT_EQ(shown.find(code), std::string::npos) << code << "\n" << shown;
    try {
        shell.Execute("bill set 1 数量 2");
        ADD_FAILURE() << "a caption no field has was taken";
    } catch (const platform::EQELException& e) {
        EXPECT_EQ(e.Message(), "“示例单据明细”没有字段“数量”（按字段标题；bill show 列出字段）。");
    }
}

// Bill models are found by their captions and their formats' names.
TEST_F(ShellSession, BillModelsAreListedWithCaptionsAndFormats) {
    shell.Execute("bill sample");
    out.str("");
    shell.Execute("classes billmodels 示例单据");
    EXPECT_NE(out.str().find("9901"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("TShellSampleBillModel  示例单据  示例单据"), std::string::npos) << out.str();
    out.str("");
    shell.Execute("classes billmodels 没有这种单据");
    EXPECT_NE(out.str().find("0 个类"), std::string::npos) << out.str();
}

TEST(ShellBillCaptions, ModelCaptionsMatchWithOrWithoutTheModulePrefix) {
    struct Case {
        const char* description;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"示例单据", "示例单据", true},          {"进销存采购-验收单", "验收单", true},
        {"项目资金管理－付款合同", "付款合同", true}, {"进销存采购-采购订单审批", "采购订单", false},
        {"进销存采购-验收单", "", false},         {"验收单", "进销存采购-验收单", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BillCaptionMatches(c.description, c.name), c.matches) << c.description << " / " << c.name;
}

// A shell of its own on a fresh database, logged in; the context goes with it.
struct TOwnShell {
    explicit TOwnShell(std::ostream& out) : Shell(out) {
        Shell.OpenDatabase(":memory:");
        Shell.Login("2026-03-31", "");
        Shell.Execute("bill sample");
    }
    ~TOwnShell() {
        platform::GetFrameMgr().CloseAll();
        platform::SetCurrentUIContext(nullptr);
    }
    TK8Shell Shell;
};

// A refused save reads as a failure only, and a script meeting it fails
// unless its next line looks at what the save said.
TEST(ShellRun, ARefusedSaveIsAFailureNotASuccess) {
    struct Case {
        const char* script;
        int code;
        const char* said;
    };
    const Case cases[] = {
        // Refused (no code): the script stops at the save, naming its line.
        {"bill sample\nbill open 9901\nexec 新增\nexec 保存\nbill show\n", 1, "第4 行失败：“保存”没有完成：单据号不能为空。"},
        // The next line looks at the refusal: the script goes on.
        {"bill sample\nbill open 9901\nexec 新增\nexec 保存\nexpect 单据号不能为空\nexec 关闭\n", 0, ""},
        // Saved: it says so.
        {"bill sample\nbill open 9901\nexec 新增\nbill set 单据号 S-1\nexec 保存\nexpect 已执行“保存”。\n", 0, ""},
    };
    for (const auto& c : cases) {
        std::ostringstream said;
        TOwnShell own(said);
        TK8Shell& script = own.Shell;
        std::istringstream in(c.script);
        EXPECT_EQ(script.Run(in, false), c.code) << c.script << said.str();
        EXPECT_NE(said.str().find(c.said), std::string::npos) << said.str();
        if (c.code) {
            EXPECT_EQ(said.str().find("已执行“保存”"), std::string::npos) << said.str();
        }
    }
}

// Unsaved changes are not thrown away unasked: a script that quits or ends
// with them fails naming the window, one that closes without answering the
// bill's question fails at it; none saves anything.
TEST(ShellRun, UnsavedBillsStopCloseQuitAndTheEndOfAScript) {
    const std::string fill = "bill sample\nbill open 9901\nexec 新增\nbill set 单据号 S-7\n";
    struct Case {
        std::string script;
        const char* said;
    };
    const Case cases[] = {
        {fill + "close\n", "无法回答消息框“单据数据已经改变，是否保存？”"},
        {fill + "quit\n", "第5 行失败：窗口“示例单据”有未保存的单据修改，没有退出"},
        {fill, "脚本已结束：窗口“示例单据”有未保存的单据修改，没有保存。"},
    };
    for (const auto& c : cases) {
        std::ostringstream said;
        TOwnShell own(said);
        TK8Shell& script = own.Shell;
        std::istringstream in(c.script);
        EXPECT_EQ(script.Run(in, false), 1) << c.script;
        EXPECT_NE(said.str().find(c.said), std::string::npos) << said.str();
        EXPECT_EQ(platform::CurrentUIContext().Database().QueryValue("select count(*) from BD_SampleHead").AsInt64(), 0);
    }
}

// Closing a changed bill (the close box or its 关闭) asks the bill's own
// question, at the terminal and in a script (its next line answers):
// cancel keeps the window, no drops the changes, yes saves them.
TEST(ShellRun, ClosingAChangedBillAsksWhatToDo) {
    struct Case {
        const char* close;
        const char* answer;
        int64_t saved;
        bool stillOpen;
    };
    const Case cases[] = {{"close", "取消", 0, true}, {"close", "否", 0, false}, {"close", "是", 1, false},
                          {"exec 关闭", "取消", 0, true}, {"exec 关闭", "否", 0, false}, {"exec 关闭", "是", 1, false}};
    for (const bool interactive : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.close) + " " + c.answer + (interactive ? " at the terminal" : " in a script"));
            std::ostringstream said;
            TOwnShell own(said);
            TK8Shell& person = own.Shell;
            std::istringstream in(std::string("bill sample\nbill open 9901\nexec 新增\nbill set 单据号 S-8\n") + c.close +
                                  "\n" + c.answer + "\nwindows\n");
            person.Run(in, interactive);
            EXPECT_NE(said.str().find("单据数据已经改变，是否保存？"), std::string::npos) << said.str();
            EXPECT_EQ(platform::CurrentUIContext().Database().QueryValue("select count(*) from BD_SampleHead").AsInt64(),
                      c.saved);
            EXPECT_EQ(said.str().find("没有关闭") != std::string::npos, c.stillOpen) << said.str();
            // The close box closes the window; the bill's 关闭 closes the bill in it.
            if (std::string(c.close) == "close") {
                EXPECT_EQ(platform::OpenForms().empty(), !c.stillOpen) << said.str();
            }
            platform::GetFrameMgr().CloseAll();
        }
}

// A window's bills are browsed by the actions on it and found by their
// number with 定位 (the number is the answer to its question): no row
// identifier is needed to reach a saved bill.
TEST(ShellRun, BillsAreBrowsedAndLocatedByTheirNumbers) {
    std::ostringstream said;
    TOwnShell own(said);
    std::string script = "bill sample\nbill open 9901\n";
    for (const char* number : {"S-1", "S-2", "S-3"})
        script += std::string("exec 新增\nbill set 单据号 ") + number + "\nexec 保存\n";
    struct Step {
        const char* lines;
        const char* shows;  // the bill's number after the step
    };
    const Step steps[] = {
        {"exec 首张\n", "S-1"}, {"exec 下张\n", "S-2"}, {"exec 末张\n", "S-3"},
        {"exec 上张\n", "S-2"}, {"exec 定位\nS-1\n", "S-1"}, {"exec 定位\nS-3\n", "S-3"},
    };
    for (const auto& step : steps) script += std::string(step.lines) + "bill show\nexpect 单据号 = " + step.shows + "\n";
    std::istringstream in(script);
    EXPECT_EQ(own.Shell.Run(in, false), 0) << said.str();
    EXPECT_NE(said.str().find("单据编号（S-1、S-2、S-3）"), std::string::npos) << said.str();
    // A number no bill has is refused, and the bill shown stays.
    said.str("");
    std::istringstream missing("exec 定位\nS-9\nbill show\n");
    EXPECT_EQ(own.Shell.Run(missing, false), 1) << said.str();
    EXPECT_NE(said.str().find("“定位”没有完成：没有编号为“S-9”的单据。"), std::string::npos) << said.str();
}

// Typed values are checked in the system's words: numbers and dates in
// Chinese, a text longer than its column by its length in bytes.
TEST_F(ShellSession, TypedValuesAreRefusedInTheSystemsWords) {
    std::string chinese;  // sixteen Chinese characters: 32 bytes as the database stores them
    for (int i = 0; i < 16; ++i) chinese += "票";
    struct Case {
        std::string line;
        const char* said;  // nullptr: taken
    };
    const Case cases[] = {
        {"bill set 1 金额 abc", "'abc' 不是有效的浮点数值"},
        {"bill set 单据号 " + std::string(31, 'A'), "“单据号”最多 30 个字节（一个汉字 2 个字节），输入的内容有 31 个字节。"},
        {"bill set 单据号 " + std::string(30, 'A'), nullptr},
        {"bill set 单据号 " + chinese, "“单据号”最多 30 个字节（一个汉字 2 个字节），输入的内容有 32 个字节。"},
    };
    shell.Execute("bill sample");
    for (const auto& c : cases) {
        out.str("");
        const int code = shell.RunCommands({"bill open 9901", "exec 新增", "exec 增行", c.line, "exec 关闭", "否"});
        EXPECT_EQ(code, c.said ? 1 : 0) << c.line << "\n" << out.str();
        if (c.said) {
            EXPECT_NE(out.str().find(c.said), std::string::npos) << out.str();
        }
        EXPECT_EQ(out.str().find("is not a valid"), std::string::npos) << out.str();
        platform::GetFrameMgr().CloseAll();
    }
}

}  // namespace test_shell
