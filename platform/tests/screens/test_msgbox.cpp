// Message boxes, choosers and the users that answer them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <unistd.h>
#include <string>

#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/consoleuser.h"
#include "platform/testing/scripteduser.h"

namespace test_msgbox {

using namespace platform;

namespace {

// Drives message boxes, input boxes and file choosers through a user object that answers in place
// of a person. A scripted test queues expectations on a TScriptedUser, calls the dialog functions,
// and may end with Verify, which fails on leftovers and on failures that happened earlier.
// Expectations are used up in the order they were queued, so the Expect calls must mirror the
// calls that follow. The last two tests use TConsoleUser instead, which reads its answers from one
// stream and prints to another.
TEST(MsgBoxScripted, EachBoxGivesTheRunTimesAnswers) {
    TScriptedUser user;
    user.ExpectHint("保存成功。")
        .ExpectAsk("确实要删除吗？", true)
        .ExpectAsk("确实要删除吗？", false)
        .ExpectQuery("是否需要保存？", mrYes)
        .ExpectQuery("是否需要保存？", mrNo)
        .ExpectQuery("是否需要保存？", mrCancel)
        .ExpectWarn("是否忽略该警告？", true)
        .ExpectWarning("预算查询只支持单部门！")
        .ExpectMessage("任意", mrOk);
    K8MsgHint("保存成功。");
    EXPECT_TRUE(K8MsgAsk("确实要删除吗？"));
    // The script's false wins although the second argument makes Yes the default button; the
    // default counts only when an expectation gives no answer.
    EXPECT_FALSE(K8MsgAsk("确实要删除吗？", true));
    // The literals pin the numbers behind the constants: mrYes is 6, mrNo is 7 and mrCancel is 2.
    EXPECT_EQ(K8MsgQuery("是否需要保存？"), 6);
    EXPECT_EQ(K8MsgQuery("是否需要保存？"), 7);
    EXPECT_EQ(K8MsgQuery("是否需要保存？"), 2);
    EXPECT_TRUE(K8MsgWarn("是否忽略该警告？"));
    K8MsgWarnEx("预算查询只支持单部门！");
    // The default here is mrCancel, so mrOk can only have come from the script.
    EXPECT_EQ(K8MessageBox("任意", "提示", mtInformation, mbOKCancel, mrCancel), mrOk);
    user.Verify();
    ASSERT_EQ(user.History().size(), 9u);
    EXPECT_EQ(user.History()[0], "K8MsgHint: 保存成功。");
}

TEST(MsgBoxScripted, DefaultButtonAnswersWhenNoAnswerIsGiven) {
    TScriptedUser user;
    // No answer is given with either expectation, so each box falls back to its own default
    // button.
    user.ExpectMessage("继续吗？").ExpectMessage("继续吗？");
    EXPECT_TRUE(K8MsgAsk("继续吗？", true));
    EXPECT_FALSE(K8MsgAsk("继续吗？", false));
}

TEST(MsgBoxScripted, AnUnexpectedBoxFailsNamingItsText) {
    TScriptedUser user;
    // Caught by hand instead of with EXPECT_THROW because the message matters: it has to name the
    // box that appeared.
    try {
        K8MsgHint("负计划只能填报一个月，保存失败！");
        FAIL() << "an unexpected box must fail";
    } catch (const EUIScriptFailure& e) {
        EXPECT_NE(std::string(e.what()).find("负计划只能填报一个月，保存失败！"), std::string::npos) << e.what();
    }
    EXPECT_THROW(user.Verify(), EUIScriptFailure);  // remembered even if someone swallowed it
}

TEST(MsgBoxScripted, TheFailurePassesThroughAUserStep) {
    // The run time shows exceptions of a step as boxes; a script failure is
    // no message and must still end the test.
    TScriptedUser user;
    try {
        RunUserStep([] { K8MsgHint("出现了"); });
        FAIL();
    } catch (const EUIScriptFailure& e) {
        EXPECT_NE(std::string(e.what()).find("出现了"), std::string::npos);
    }
    user.Reset();
    try {
        // RaiseMsgToUI throws and the step tries to show the message as a box; nothing expects
        // that box, so it becomes a script failure carrying the text.
        RunUserStep([] { RaiseMsgToUI("服务（0x13210001）不存在或未启动。"); });
        FAIL();
    } catch (const EUIScriptFailure& e) {
        EXPECT_NE(std::string(e.what()).find("服务（0x13210001）不存在或未启动。"), std::string::npos);
    }
}

TEST(MsgBoxScripted, WrongTextKindOrAnswerFails) {
    struct Case {
        const char* what;
        std::function<void(TScriptedUser&)> expect;
        std::function<void()> show;
    };
    // Each row queues something the box after it does not fit. In the third, K8MsgAsk offers only
    // yes and no, so the scripted mrCancel is not one of its buttons.
    const Case cases[] = {
        {"other text", [](TScriptedUser& u) { u.ExpectHint("甲"); }, [] { K8MsgHint("乙"); }},
        {"other kind", [](TScriptedUser& u) { u.ExpectAsk("甲", true); }, [] { K8MsgHint("甲"); }},
        {"answer not a button", [](TScriptedUser& u) { u.ExpectMessage("甲", mrCancel); }, [] { K8MsgAsk("甲"); }},
        {"box instead of input", [](TScriptedUser& u) { u.ExpectInput("名称", "x"); }, [] { K8MsgHint("甲"); }},
    };
    for (const Case& c : cases) {
        // A new user for each row, because a failure stays with the user it happened on.
        TScriptedUser user;
        c.expect(user);
        EXPECT_THROW(c.show(), EUIScriptFailure) << c.what;
    }
}

TEST(MsgBoxScripted, LeftoverExpectationsAreReported) {
    TScriptedUser user;
    user.ExpectHint("甲").ExpectAsk("乙", true);
    K8MsgHint("甲");
    // Only 甲 was shown, so Verify has to name 乙, the expectation still waiting.
    try {
        user.Verify();
        FAIL();
    } catch (const EUIScriptFailure& e) {
        EXPECT_NE(std::string(e.what()).find("乙"), std::string::npos);
    }
}

TEST(MsgBoxScripted, NoUserInstalledFailsInsteadOfAnswering) {
    // Works only if the earlier tests' users are gone again; with none installed, a box must not
    // quietly take its default.
    EXPECT_THROW(K8MsgHint("无人回答"), EUIScriptFailure);
}

TEST(MsgBoxScripted, ExceptionsAreShownAsErrorBoxesButAbortIsSilent) {
    TScriptedUser user;
    user.ExpectError("数据库错误");
    ShowException(EQELException("数据库错误"));
    // EAbort must produce no box at all: the one expectation is used up by now, so a second box
    // would fail.
    ShowException(EAbort());
    user.Verify();
}

TEST(MsgBoxInput, InputQueryAndFolder) {
    TScriptedUser user;
    user.ExpectInput("方案名称：", "方案一").ExpectInputCancel("方案名称：").ExpectFolder("/data/exports").ExpectFolderCancel();
    std::string value = "旧";
    EXPECT_TRUE(InputQuery("保存方案", "方案名称：", value));
    EXPECT_EQ(value, "方案一");
    // Cancelling returns false and leaves the value from the first query in place.
    EXPECT_FALSE(InputQuery("保存方案", "方案名称：", value));
    EXPECT_EQ(value, "方案一");
    std::string dir;
    EXPECT_TRUE(SelectDirectory("选择目录", "", dir));
    EXPECT_EQ(dir, "/data/exports");
    EXPECT_FALSE(SelectDirectory("选择目录", "", dir));
}

// Gives the file dialog tests a real directory, removed afterwards with its contents. The process
// id in its name keeps runs in parallel apart.
class MsgBoxFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("k8_msgbox_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(MsgBoxFiles, SaveDialogTakesFilterIndexDefaultExtensionAndAsksBeforeReplacing) {
    TScriptedUser user;
    std::string base = (dir / "导出").string();
    {
        // The temporary stream closes at the end of this statement, so the file is on disk before
        // a dialog looks for it.
        std::ofstream(base + ".txt") << "old";
    }
    // Three runs of the dialog. The first name has no extension and gets DefaultExt, giving 导出.xls
    // even though filter 2 is the text filter; that file does not exist, so no question follows.
    // The second names the existing .txt and is asked about replacing it. The third lies in a
    // directory that does not exist.
    user.ExpectSaveFile(base, 2)
        .ExpectSaveFile(base + ".txt", 2)
        .ExpectWarn("文件“" + base + ".txt”已经存在，是否替换？", false)
        .ExpectSaveFile((dir / "无此目录" / "a.xls").string());
    TSaveDialog dlg;
    dlg.Filter = "Excel 文件(*.xls)|*.xls|文本文件(*.txt)|*.txt";
    dlg.DefaultExt = "xls";
    dlg.Options = ofOverwritePrompt | ofPathMustExist;
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName, base + ".xls");
    EXPECT_EQ(dlg.FilterIndex, 2);
    EXPECT_FALSE(dlg.Execute());  // "否" to replacing
    EXPECT_THROW(dlg.Execute(), EQELException);
    user.Verify();
}

TEST_F(MsgBoxFiles, OpenDialogChecksTheFileAndTheFilterIndex) {
    TScriptedUser user;
    user.ExpectOpenFile((dir / "缺失.xls").string()).ExpectOpenFile("x.xls", 5).ExpectFileDialogCancel(false);
    TOpenDialog dlg;
    dlg.Filter = "Excel 文件(*.xls)|*.xls";
    dlg.Options = ofFileMustExist;
    // A missing file is an ordinary error for the person, while the index 5 in the next run is a
    // mistake in the script; hence the two exception types.
    EXPECT_THROW(dlg.Execute(), EQELException);
    EXPECT_THROW(dlg.Execute(), EUIScriptFailure);  // the filter has one entry
    user.Reset();
    user.ExpectFileDialogCancel(false);
    EXPECT_FALSE(dlg.Execute());
}

TEST(MsgBoxConsole, ReadsAnswersAndStopsAtTheEndOfInput) {
    // Four lines serve three questions: "maybe" and "n" the first, the empty line the second and 是
    // the third. The last question then meets the end of the input.
    std::istringstream in("maybe\nn\n\n是\n");
    std::ostringstream out;
    TConsoleUser console(in, out);
    // The previous user is put back further down, since console and its streams are locals that
    // end with this test.
    IK8UserInteraction* previous = SetCurrentUser(&console);
    EXPECT_FALSE(K8MsgAsk("删除吗？", true));   // "maybe" is asked again, then "n"
    EXPECT_EQ(K8MsgQuery("保存吗？"), mrYes);    // empty line: the default button
    EXPECT_TRUE(K8MsgWarn("忽略吗？"));
    K8MsgHint("完成。");                          // OK boxes need no answer
    EXPECT_THROW(K8MsgAsk("还有吗？"), EUIScriptFailure);
    SetCurrentUser(previous);
    EXPECT_NE(out.str().find("[提示信息] 删除吗？"), std::string::npos);
    EXPECT_NE(out.str().find("请回答"), std::string::npos);
    EXPECT_NE(out.str().find("[提示信息] 完成。"), std::string::npos);
}

TEST(MsgBoxConsole, FileChooserTakesAPathAndFilterIndex) {
    // The part after the bar is the filter index, so out|2 sets the index to 2; the empty second
    // line cancels the chooser.
    std::istringstream in("/data/exports/out|2\n\n");
    std::ostringstream out;
    TConsoleUser console(in, out);
    TFileDialogInfo info;
    info.Save = true;
    info.Filter = "A(*.a)|*.a|B(*.b)|*.b";
    EXPECT_TRUE(console.FileDialog(info));
    EXPECT_EQ(info.FileName, "/data/exports/out");
    EXPECT_EQ(info.FilterIndex, 2);
    EXPECT_FALSE(console.FileDialog(info));
}

}  // namespace

}  // namespace test_msgbox
