// The shell as a person uses it: the menu grouped by module with captions,
// opening by caption, what help shows, the nearest command for a typo, the
// commands that work inside a modal window, and the line an action that
// succeeds prints.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "K8Shell.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/platscreens.h"
#include "platform/screens/datamodule.h"
#include "platform/screens/navatoms.h"
#include "platform/billdesign/billview.h"
#include "platform/sheet/workbook.h"

namespace test_shell_talk {

using namespace k8shell;
using namespace platform;

namespace {

// A small window with a name, an action that prints nothing and a close.
class TTalkFrame : public TK8ClientBaseFrame {
public:
    // The scripts below open the window by this number written as text, so the two must stay the
    // same.
    K8_CLASS(TTalkFrame, 0x7F1E0101);
    TPanel plClient{this, "plClient"};
    TEdit edName{&plClient, "edName"};
    TActionList ActionList1{this, "ActionList1"};
    TAction ActSave{&ActionList1, "ActSave", "保存"};
    TAction ActClose{&ActionList1, "ActClose", "退出"};
    TEdit edSaved{this, "edSaved"};  // what a save shows
    int Saved = 0;
    TTalkFrame() {
        SetCaption("谈话窗口");
        edSaved.ReadOnly = true;
        // The result goes into a field of the window and nothing is printed, so any line the shell
        // prints after "exec 保存" is the shell's own. The first save shows "已保存 1 次".
        ActSave.OnExecute = [this](TComponent&) { edSaved.SetText("已保存 " + std::to_string(++Saved) + " 次"); };
        // This is how a script leaves the modal window: "exec 退出" closes the form, and the lines
        // after it run outside again.
        ActClose.OnExecute = [this](TComponent&) { CloseParentForm(); };
    }
};

// A module's data module with two menu entries of its own.
class TTalkDataModule : public TK8ClientDataModule {
public:
    K8_CLASS(TTalkDataModule, 0x7F1E0110);
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        // The base class defines its filters first; leaving this call out would drop them for this
        // module.
        TK8ClientDataModule::DefineObjFilter(d);
        d.Define<TQELUINvgtRegFilterAtom>([this](TQELFilterEvent& e, TQELUINvgtRegFilterAtom& atom) {
            // The entries are registered in this mode alone, so a call with another mode does not
            // add them a second time.
            if (e.Mode != 3) return;
            TQELUINvgtInfoRec rec;
            rec.Group = "日常业务";
            rec.Caption = "谈话录入";
            rec.FrameClassID = int32_t(TTalkFrame::K8ClassID);
            atom.RegNvgtInfo(rec, this, 1);
            // The record is used again: the second entry keeps the group and the frame class and
            // changes only the caption and the open mode, so both entries lead to TTalkFrame.
            rec.Caption = "谈话审核";
            rec.OpenMode = omModal;
            atom.RegNvgtInfo(rec, this, 1);
        });
        d.Define<TQELUINvgtNotifyFilterAtom>([this](TQELFilterEvent& e, TQELUINvgtNotifyFilterAtom& atom) {
            // Entries of other modules are left to their owners. The event is marked handled only
            // after OpenFrame has returned, so an exception leaves it unmarked.
            if (e.Mode != 5 || atom.Owner != this) return;
            GetUIMgr().OpenFrame(this, atom.OpenMode, ClassID(atom.ClassID));
            e.Result = e.Handled = true;
        });
    }
};

}  // namespace

K8_REGISTER_FRAMES(TTalkFrame);
K8_REGISTER_DATAMODULES(TTalkDataModule);

namespace {

class ShellTalk : public ::testing::Test {
protected:
    std::ostringstream out;
    // The shell writes to the stream by reference, so it is declared after it: members are
    // destroyed in reverse order and the stream outlives the shell.
    TK8Shell shell{out};
    void SetUp() override {
        CreateDataModules();
        shell.OpenDatabase(":memory:");
        shell.Login("2026-03-31", "");
    }
    void TearDown() override {
        // Windows go first and pending messages are worked off next, while the context and the
        // data modules they may need still exist; only then are those taken away.
        for (auto* f : OpenForms()) f->Close(true);
        ProcessMessages();
        SetCurrentUIContext(nullptr);
        DestroyDataModules();
    }
    // Runs the text as a script named t.k8s, the name that error lines quote. A script that is not
    // interactive stops at its first failure and gives 1; an interactive one reports the error and
    // goes on.
    int Run(const std::string& text, bool interactive = false) {
        std::istringstream in(text);
        return shell.Run(in, interactive, "t.k8s");
    }
    // Gives the output of this one line only, since the stream is emptied first. An exception is
    // not caught here and fails the test; lines meant to fail go through ErrorOf.
    std::string Said(const std::string& line) {
        out.str("");
        shell.Execute(line);
        return out.str();
    }
    static std::string ErrorOf(TK8Shell& shell, const std::string& line) {
        try {
            shell.Execute(line);
        } catch (const EQELException& e) {
            return e.what();
        }
        // A line that unexpectedly succeeds yields this text, so the comparison fails with a
        // readable message.
        return "(no error)";
    }
};

}  // namespace

TEST_F(ShellTalk, MenuShowsTheModulesEntriesWithCaptionsAndOpensByCaption) {
    const std::string menu = Said("menu");
    EXPECT_NE(menu.find("【TTalkDataModule】"), std::string::npos) << menu;
    // Each entry with the words that open it; no number or class identifier.
    EXPECT_NE(menu.find("日常业务  谈话录入  navigate 谈话录入"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("0x"), std::string::npos) << menu;
    // A word after "menu" filters by part of the caption: "审核" occurs in "谈话审核" and not in "谈话录入".
    EXPECT_NE(Said("menu 审核").find("谈话审核"), std::string::npos);
    EXPECT_EQ(Said("menu 审核").find("谈话录入"), std::string::npos);
    EXPECT_EQ(Said("menu 没有这一项"), "没有含“没有这一项”的导航项。\n");

    EXPECT_EQ(Said("open 谈话录入"), "已打开“谈话录入”：谈话窗口\n");
    EXPECT_EQ(OpenForms().size(), 1u);
    EXPECT_EQ(ErrorOf(shell, "open 没有的标题"),
              "没有标题为“没有的标题”的导航项、单据格式或单据模型；menu 列出导航项，classes billmodels 列出单据模型和单据格式。");
    // The word "modal" goes with a class identifier, not with a caption: a menu entry brings its
    // own open mode.
    EXPECT_NE(ErrorOf(shell, "open 谈话录入 modal").find("按标题打开"), std::string::npos);

    // The frame's row carries the caption of its menu entry.
    EXPECT_NE(Said("classes frames TTalk").find("0x7f1e0101  TTalkFrame  谈话录入"), std::string::npos) << out.str();
    EXPECT_NE(Said("classes frames 谈话录入").find("TTalkFrame"), std::string::npos);
}

TEST_F(ShellTalk, BillModelNumbersArePrintedAsBillOpenReadsThem) {
    shell.Execute("bill sample");
    const std::string listed = Said("classes billmodels");
    EXPECT_NE(listed.find("\n9901 "), std::string::npos) << listed;
    // 0x26ad is 9901 in hexadecimal, a form that would not match the number one types after "bill
    // open".
    EXPECT_EQ(listed.find("0x26ad"), std::string::npos) << listed;
    // Read as decimal: a leading zero is no octal number.
    EXPECT_NO_THROW(shell.Execute("bill open 09901"));
    EXPECT_EQ(ActiveForm()->HostedFrame()->DefineClassID(), TBillViewFrame::K8ClassID);
}

TEST_F(ShellTalk, AnAmountBeyondTheRangeIsSaidToBeTooLarge) {
    // The lines before the last only prepare a new sample bill, and the result 1 comes from the
    // amount, which is a proper number but too large.
    EXPECT_EQ(shell.RunCommands({"bill sample", "bill open 9901", "exec 新增", "bill set Total 99999999999999999"}), 1);
    EXPECT_NE(out.str().find("失败：字段“合计”（示例单据表头）应填金额：'99999999999999999' 超出金额的范围"), std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("不是有效的浮点数值"), std::string::npos) << out.str();
}

TEST_F(ShellTalk, HelpFitsEightyColumnsAndEveryCommandHasUsageAndExample) {
    const std::string all = Said("help");
    std::vector<std::string> names;
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);) {
        // The width is counted in screen columns, not bytes: a Chinese character takes three bytes
        // in UTF-8 but two columns.
        EXPECT_LE(DisplayWidth(line), 80) << line;
        // A command's row has exactly two leading blanks; deeper rows are continuations and are
        // skipped. In "  open  …" the next blank is at 6, so four characters from position 2 give
        // "open".
        if (line.size() > 2 && line[0] == ' ' && line[1] == ' ' && line[2] != ' ')
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    // Guards the loop below, which would pass without checking anything if no name had been picked
    // out.
    EXPECT_GT(names.size(), 20u) << all;
    for (const auto& name : names) {
        const std::string one = Said("help " + name);
        EXPECT_EQ(one.rfind("用法：\n", 0), 0u) << name;
        EXPECT_NE(one.find("\n例：\n  " + name), std::string::npos) << name << "\n" << one;
        std::istringstream rows(one);
        for (std::string row; std::getline(rows, row);) EXPECT_LE(DisplayWidth(row), 80) << name << ": " << row;
    }
}

TEST(ShellWrap, BreaksAtBlanksOrBetweenWideCharacters) {
    struct Case {
        const char* text;
        int width;
        // The indent applies from the second line on and counts towards the width. "open 预算" takes
        // 9 columns and the next character would make 11, so the break falls there; "  录入 now"
        // then fills exactly 10.
        int indent;
        // A word is cut only if it is wider than a whole line: twelve letters at width 5 give 5, 5
        // and 2. The blank at a break is dropped, and empty text gives one empty line, not none.
        std::vector<std::string> lines;
    } cases[] = {
        {"short", 10, 0, {"short"}},
        {"one two three", 8, 0, {"one two", "three"}},
        {"列出命令或显示一个命令的用法", 10, 0, {"列出命令或", "显示一个命", "令的用法"}},
        {"open 预算录入 now", 10, 2, {"open 预算", "  录入 now"}},
        {"用 pick 回答", 6, 0, {"用", "pick", "回答"}},
        {"abcdefghijkl", 5, 0, {"abcde", "fghij", "kl"}},
        {"", 10, 0, {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width, c.indent), c.lines) << c.text;
}

TEST_F(ShellTalk, AnUnknownCommandNamesTheNearestOne) {
    // A fixed list keeps these cases independent of the commands the shell really has; the shell's
    // own list is tried at the end.
    const std::vector<std::string> names = {"print", "quit", "menu", "window", "windows", "navigate", "sql"};
    struct Case {
        const char* typed;
        // An empty string means that no name is close enough. Case is ignored, and a beginning
        // such as "nav" or "sq" finds its command, but the single letter "q" is too little even
        // though "quit" starts with it.
        const char* nearest;
    } cases[] = {
        {"prnt", "print"}, {"qiut", "quit"},  {"MENU", "menu"}, {"windws", "windows"},
        {"nav", "navigate"}, {"xyzzy", ""}, {"q", ""},       {"sq", "sql"},
    };
    for (const auto& c : cases) EXPECT_EQ(NearestName(c.typed, names), c.nearest) << c.typed;

    EXPECT_EQ(ErrorOf(shell, "prnt"), "未知命令 \"prnt\"；是否要用 print？help 列出命令。");
    EXPECT_EQ(ErrorOf(shell, "xyzzy"), "未知命令 \"xyzzy\"；help 列出命令。");
    EXPECT_EQ(ErrorOf(shell, "help opne"), "未知命令 \"opne\"；是否要用 open？help 列出命令。");
}

TEST_F(ShellTalk, QuitSqlRequestsAndHelpWorkInsideAModalWindow) {
    // quit closes the modal window and ends the script; nothing after it runs.
    EXPECT_EQ(Run("open 0x7F1E0101 modal\n"
                  "sql select 'inside' as v from dual\n"
                  "help sql\n"
                  "set edName 张三\n"
                  "quit\n"
                  "echo after\n"),
              0)
        << out.str();
    EXPECT_NE(out.str().find("inside"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("例：\n  sql"), std::string::npos);
    EXPECT_EQ(out.str().find("after"), std::string::npos);
    EXPECT_TRUE(OpenForms().empty());
    EXPECT_TRUE(shell.QuitRequested());
}

TEST_F(ShellTalk, ShellCommandsInAModalWindowFailAsOtherLinesDo) {
    // requests without a fixture: the shell's own message, not an unknown command.
    EXPECT_EQ(Run("open 0x7F1E0101 modal\nrequests\nexec 退出\necho after\n"), 1);
    EXPECT_NE(out.str().find("t.k8s 第2 行失败：夹具服务还没有收到请求。"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("after"), std::string::npos);
}

TEST_F(ShellTalk, AtTheTerminalAModalWindowGoesOnAfterAnError) {
    // With the interactive flag set the unknown action prints an error and the window stays open;
    // the query, the closing action and the echo still run, and the result is 0.
    EXPECT_EQ(Run("open 0x7F1E0101 modal\nexec 没有的动作\nsql select 'still here' as v from dual\nexec 退出\necho after\n",
                  true),
              0)
        << out.str();
    EXPECT_NE(out.str().find("错误："), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("still here"), std::string::npos);
    EXPECT_NE(out.str().find("after"), std::string::npos);
}

TEST_F(ShellTalk, QuitClosesTheWindowsFirst) {
    shell.Execute("open 0x7F1E0101");
    // One window is opened by class and one by caption, neither of them modal, which makes the 2
    // in the message.
    shell.Execute("open 谈话录入");
    EXPECT_EQ(Said("quit"), "已关闭 2 个窗口，退出。\n");
    EXPECT_TRUE(OpenForms().empty());
    EXPECT_TRUE(shell.QuitRequested());
}

TEST_F(ShellTalk, ActionsThatSucceedSaySo) {
    shell.Execute("open 0x7F1E0101");
    // The pointer lets the test read the window's own fields beside the printed text. It must not
    // be used after the "close" below, which ends the window.
    auto* frame = dynamic_cast<TTalkFrame*>(ActiveForm()->HostedFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Said("exec 保存"), "已执行“保存”。\n");
    EXPECT_EQ(frame->Saved, 1);
    // Everything after the control's name is the value, inner blanks included.
    EXPECT_EQ(Said("set edName 张 三"), "已设置“edName”：张 三\n");
    EXPECT_EQ(frame->edName.Text(), "张 三");
    EXPECT_EQ(Said("close"), "窗口“谈话窗口”已关闭。\n");
    // In a modal window too.
    EXPECT_EQ(Run("open 0x7F1E0101 modal\nexec 保存\nexec 退出\n"), 0);
    EXPECT_NE(out.str().find("已执行“保存”。"), std::string::npos) << out.str();
}

TEST_F(ShellTalk, AFolderGivenAsFixtureIsSaidToBeAFolder) {
    TScriptTempFolder folder;
    EXPECT_EQ(ErrorOf(shell, "service " + folder.Path()),
              "夹具“" + folder.Path() + "”是一个文件夹，不是夹具文件（JSON）。");
}

// A window's title is its frame's caption, or the menu entry's; a bill
// format's name opens a new bill of that format in a window of that title.
TEST_F(ShellTalk, WindowsCarryTheirTitlesAndABillOpensByItsFormatsName) {
    shell.Execute("open 谈话录入");
    // A window by its title and what it is, never by its class.
    const std::string talk = Said("windows");
    // Returns the whole line around the first occurrence of a word, or an empty string if it is
    // missing. A line at the very start or end of the text has no line break on that side, hence
    // the npos cases.
    const auto lineOf = [](const std::string& text, const std::string& word) {
        const size_t at = text.find(word);
        if (at == std::string::npos) return std::string();
        const size_t from = text.rfind('\n', at), to = text.find('\n', at);
        return text.substr(from == std::string::npos ? 0 : from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
    };
    const std::string talkLine = platform::Trim(lineOf(talk, "谈话窗口"));
    // The ending compared next is 8 bytes long: two blanks and two Chinese characters of three
    // bytes each. The size is unsigned, so without this check a shorter line would wrap around in
    // the subtraction.
    ASSERT_GT(talkLine.size(), 8u) << talk;
    EXPECT_EQ(talkLine.substr(talkLine.size() - 8), "  窗口") << talk;
    EXPECT_EQ(talk.find("TTalkFrame"), std::string::npos) << talk;
    EXPECT_EQ(talk.find("0x"), std::string::npos) << talk;
    // Unlike "windows", "print" does name the frame's class, so the two outputs are held to
    // different rules.
    EXPECT_EQ(Said("print").rfind("Form TTalkFrame \"谈话窗口\"", 0), 0u) << out.str();

    shell.Execute("bill sample");
    const std::string opened = Said("open 示例单据");
    EXPECT_EQ(opened.rfind("已打开单据“示例单据”\n单据：示例单据", 0), 0u) << opened;
    const std::string windows = Said("windows");
    EXPECT_NE(windows.find("*     示例单据"), std::string::npos) << windows;
    const std::string billLine = platform::Trim(lineOf(windows, "示例单据"));
    ASSERT_GT(billLine.size(), 8u) << windows;
    EXPECT_EQ(billLine.substr(billLine.size() - 8), "  单据") << windows;
    EXPECT_EQ(windows.find("0x"), std::string::npos) << windows;
    shell.Execute("exec 新增");
    EXPECT_NE(Said("bill show").find("状态=新增"), std::string::npos) << out.str();
}

// "file" shows what a screen wrote: a CSV's text with its byte-order mark
// and line ends, a workbook's numbers with their formats.
TEST_F(ShellTalk, FileShowsATextAndAWorkbooksNumberFormats) {
    TScriptTempFolder folder;
    TSheetData sheet("预算");
    sheet.Captions = {"科目", "金额"};
    sheet.ColFormats = {"", "#,##0.00"};
    sheet.SetText(0, 0, "人大事务");
    // The column comes first and the row second, so both values land in the same data row, under
    // "科目" and "金额".
    sheet.SetNumber(1, 0, 2000.5);
    WriteWorkbook(folder.Path() + "/b.xlsx", {sheet});
    WriteCsvFile(sheet, folder.Path() + "/b.csv");

    const std::string book = Said("file " + folder.Path() + "/b.xlsx");
    // The caption row is counted, so one row of data gives two rows.
    EXPECT_NE(book.find("工作表“预算”：2 行 2 列"), std::string::npos) << book;
    EXPECT_NE(book.find("人大事务  2000.5 [#,##0.00]"), std::string::npos) << book;
    EXPECT_EQ(book.find("科目 ["), std::string::npos) << book;  // texts carry no format

    const std::string csv = Said("file " + folder.Path() + "/b.csv");
    // The CSV takes the two decimals from the column's format but not its thousands separator,
    // whose comma is also the field separator: 2000.5 becomes 2000.50, while the workbook above
    // shows the bare number beside its format.
    EXPECT_NE(csv.find("UTF-8 字节顺序标记，行尾 CR LF\n科目,金额\n人大事务,2000.50\n"), std::string::npos) << csv;

    EXPECT_EQ(ErrorOf(shell, "file " + folder.Path()), "“" + folder.Path() + "”是一个文件夹，不是文件。");
    EXPECT_NE(ErrorOf(shell, "file " + folder.Path() + "/none.csv").find("无法读取文件"), std::string::npos);
}

}  // namespace test_shell_talk
