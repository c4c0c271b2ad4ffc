// The console user of the shell.
#include <istream>
#include <ostream>

#include "platform/screens/consoleuser.h"
#include "platform/screens/progress.h"
#include "platform/core/text.h"
#include "screens/screens_internal.h"

namespace platform {

namespace {

// Pairs a typed word with the modal result it stands for.
struct AnswerWord {
    const char* Word;
    int Result;
};

// The words are in lower case because MessageBox lowers the typed line before comparing.
const AnswerWord kAnswers[] = {
    {"y", mrYes}, {"yes", mrYes}, {"是", mrYes}, {"n", mrNo}, {"no", mrNo}, {"否", mrNo},
    {"c", mrCancel}, {"cancel", mrCancel}, {"取消", mrCancel}, {"ok", mrOk}, {"确定", mrOk},
    {"abort", mrAbort}, {"retry", mrRetry}, {"ignore", mrIgnore},
};

// Tests one button bit after the other up to mbIgnore and joins caption(number) with " / ",
// marking the default with a star. The number shown can be typed as the answer.
std::string ButtonsText(TMsgDlgButtons buttons, int defaultResult) {
    std::string s;
    for (TMsgDlgButtons b = 1; b <= mbIgnore; b = TMsgDlgButtons(b << 1)) {
        if (!(buttons & b)) continue;
        int r = ButtonResult(b);
        if (!s.empty()) s += " / ";
        s += ResultCaption(r) + "(" + std::to_string(r) + ")";
        if (r == defaultResult) s += "*";
    }
    return s;
}

}  // namespace

TConsoleUser::TConsoleUser(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

// Returns true to ask the caller to cancel. This happens once per trigger: the step whose text
// contains cancelProgress_ clears it, so later steps go on normally.
bool TConsoleUser::Progress(const std::string& text, int action) {
    const bool cancel = action == ppaStep && !cancelProgress_.empty() && text.find(cancelProgress_) != std::string::npos;
    const std::string shown = cancel ? text + "（已取消）" : text;
    if (cancel) cancelProgress_.clear();
    progresses_.push_back(shown);
    out_ << "进度：" << shown << "\n";
    return cancel;
}

std::vector<std::string> TConsoleUser::TakeProgresses() {
    std::vector<std::string> out;
    // The swap hands over the collected lines and leaves the list empty, so each line is taken
    // once.
    out.swap(progresses_);
    return out;
}

bool TConsoleUser::ReadLine(std::string& line) {
    if (!std::getline(in_, line)) return false;
    // Input with CRLF line ends reads the same as input with LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// Loops until a line yields a result that belongs to the box. A word from kAnswers for a button
// this box lacks is treated like any other wrong answer; end of input throws, since no answer can
// follow.
int TConsoleUser::MessageBox(const TMessageBoxInfo& box) {
    out_ << "[" << box.Caption << "] " << box.Text << "\n";
    if (box.Buttons == mbOK) {
        // Nothing to choose: the box is acknowledged.
        out_.flush();
        return mrOk;
    }
    for (;;) {
        out_ << "  " << ButtonsText(box.Buttons, box.DefaultResult) << "> ";
        out_.flush();
        std::string line;
        if (!ReadLine(line)) throw EUIScriptFailure("输入已结束，无法回答消息框“" + box.Text + "”。");
        std::string t = LowerCase(Trim(line));
        int result = -1;
        // An empty line takes the default. A number is tried only when neither the default nor a
        // word gave a result.
        if (t.empty()) result = box.DefaultResult;
        for (const AnswerWord& a : kAnswers)
            if (t == a.Word) result = a.Result;
        int n = 0;
        if (result < 0 && TryStrToInt(t, n)) result = n;
        if (ResultInButtons(result, box.Buttons)) return result;
        // Not an answer of this box: a line that only looks runs and the box
        // keeps waiting; a command that would act does nothing and the
        // question is asked again with its choices.
        const std::string typed = Trim(line);
        if ((!typed.empty() && typed[0] == '#') || LookWhileAsking(typed, box)) continue;
        // With strict answers a wrong line ends the script here instead of asking again.
        if (strictAnswers_)
            throw EUIScriptFailure("消息框“" + box.Text + "”等待回答（" + ButtonsText(box.Buttons, box.DefaultResult) +
                                   "），“" + typed + "”不是它的回答。");
        out_ << "  “" << typed << "”不是这个问题的回答，没有执行。请回答：" << box.Text << "\n";
    }
}

bool TConsoleUser::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    out_ << "[" << caption << "] " << prompt << " (当前：" << value << "；!cancel 取消)> ";
    out_.flush();
    std::string line;
    if (!ReadLine(line)) throw EUIScriptFailure("输入已结束，无法回答输入框“" + prompt + "”。");
    if (Trim(line) == "!cancel") return false;
    // Stored as typed, with its blanks. An empty line therefore sets an empty value; only !cancel
    // leaves the value alone.
    value = line;
    return true;
}

bool TConsoleUser::FileDialog(TFileDialogInfo& dialog) {
    out_ << "[" << (dialog.Title.empty() ? (dialog.Save ? "保存" : "打开") : dialog.Title) << "]";
    auto entries = dialog.FilterEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        out_ << " " << (i + 1) << "=" << entries[i].first << (int(i + 1) == dialog.FilterIndex ? "*" : "");
    out_ << "\n  文件名" << (dialog.FileName.empty() ? "" : "（" + dialog.FileName + "）")
         << "[|过滤器序号]，空行取消> ";
    out_.flush();
    std::string line;
    if (!ReadLine(line)) throw EUIScriptFailure("输入已结束，无法回答文件对话框。");
    line = Trim(line);
    if (line.empty()) return false;
    // The last bar splits off the filter number. With three filters "a.txt|2" gives file a.txt and
    // filter 2, while "a.txt|9" is out of range and stays whole as the file name.
    size_t bar = line.rfind('|');
    if (bar != std::string::npos) {
        int index = 0;
        if (TryStrToInt(Trim(line.substr(bar + 1)), index) && index >= 1 && index <= int(entries.size())) {
            dialog.FilterIndex = index;
            line = Trim(line.substr(0, bar));
        }
    }
    dialog.FileName = line;
    dialog.Files = {line};
    return true;
}

bool TConsoleUser::SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) {
    out_ << "[" << caption << "] 文件夹" << (root.empty() ? "" : "（" + root + " 之下）") << "，空行取消> ";
    out_.flush();
    std::string line;
    if (!ReadLine(line)) throw EUIScriptFailure("输入已结束，无法选择文件夹。");
    line = Trim(line);
    if (line.empty()) return false;
    directory = line;
    return true;
}

// A driver, when set, answers the form in place of the input stream. Otherwise each line is run as
// a command until one of them closes the window.
void TConsoleUser::ActOnModalForm(TForm& form) {
    if (driver_) {
        driver_(form);
        return;
    }
    out_ << form.Dump();
    while (form.IsOpen()) {
        out_ << "(" << screens::ControlTitle(form) << ")> ";
        out_.flush();
        std::string line;
        if (!ReadLine(line)) {
            form.UserClose();  // end of input: the close box
            if (form.IsOpen())
                throw EUIScriptFailure("输入已结束，窗口“" + screens::ControlTitle(form) + "”拒绝关闭。");
            return;
        }
        // A failed command is printed and the window keeps reading, so one mistake does not end
        // the dialog.
        try {
            ExecuteFormCommand(form, line, out_);
        } catch (const EQELException& e) {
            out_ << "错误：" << e.Message() << "\n";
        }
    }
}

}  // namespace platform
