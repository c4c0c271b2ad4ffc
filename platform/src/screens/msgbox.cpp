// Message boxes, input boxes, choosers: all through the current user.
#include "platform/screens/msgbox.h"
#include "platform/screens/screendesk.h"

#include <filesystem>

#include "platform/core/text.h"

namespace platform {

namespace {

// Without an installed user nothing can be answered: fail naming it.
class TNoUser final : public IK8UserInteraction {
public:
    // Fail never returns, so these overrides need no return statement. The function name and text
    // go into the error, so that it tells which question went unanswered.
    int MessageBox(const TMessageBoxInfo& box) override { Fail(box.Function + "：“" + box.Text + "”"); }
    bool InputQuery(const std::string&, const std::string& prompt, std::string&) override {
        Fail("InputQuery：“" + prompt + "”");
    }
    bool FileDialog(TFileDialogInfo& dialog) override { Fail(dialog.Save ? "保存文件对话框" : "打开文件对话框"); }
    bool SelectDirectory(const std::string& caption, const std::string&, std::string&) override {
        Fail("选择文件夹：“" + caption + "”");
    }
    void ActOnModalForm(TForm&) override { Fail("模态窗口"); }

private:
    [[noreturn]] static void Fail(const std::string& what) {
        throw EUIScriptFailure("没有可以回答的用户（未安装用户交互）：" + what);
    }
};

// Built on first use, so CurrentUser has an object to return even while other statics are still
// being set up.
TNoUser& NoUser() {
    static TNoUser user;
    return user;
}

// Neither pointer owns its user: whoever installs one must keep it alive while it is set. The
// setters hand back the previous pointer so that a caller can restore it.
IK8UserInteraction* g_user = nullptr;
thread_local IK8UserInteraction* t_user = nullptr;

// The message boxes below end here. The function name travels in box.Function, so the user that
// answers, or the error from TNoUser, can tell which call asked.
int Ask(const std::string& function, const std::string& text, const std::string& caption, TMsgDlgType type,
        TMsgDlgButtons buttons, int defaultResult) {
    TMessageBoxInfo box;
    box.Type = type;
    box.Caption = caption;
    box.Text = text;
    box.Buttons = buttons;
    box.DefaultResult = defaultResult;
    box.Function = function;
    return CurrentUser().MessageBox(box);
}

}  // namespace

void Abort() { throw EAbort(); }

// The thread's own user wins over the process-wide one. TNoUser stands in when both are null, so
// callers need no null check.
IK8UserInteraction& CurrentUser() { return t_user ? *t_user : g_user ? *g_user : NoUser(); }

// Null removes the thread's user, and CurrentUser then falls back to g_user.
IK8UserInteraction* SetThreadUser(IK8UserInteraction* user) {
    IK8UserInteraction* previous = t_user;
    t_user = user;
    return previous;
}

IK8UserInteraction* SetCurrentUser(IK8UserInteraction* user) {
    IK8UserInteraction* previous = g_user;
    g_user = user;
    return previous;
}

// Expects a single button bit. A combination such as mbYesNo matches no case and gives mrNone.
int ButtonResult(TMsgDlgButtons button) {
    switch (button) {
        case mbYes: return mrYes;
        case mbNo: return mrNo;
        case mbOK: return mrOk;
        case mbCancel: return mrCancel;
        case mbAbort: return mrAbort;
        case mbRetry: return mrRetry;
        case mbIgnore: return mrIgnore;
        default: return mrNone;
    }
}

// Tries one bit at a time from 1 up to mbIgnore, so a button with a higher bit would not be seen.
// For mbYesNo, mrNo matches at the mbNo bit and gives true, while mrCancel matches no set bit and
// gives false.
bool ResultInButtons(int result, TMsgDlgButtons buttons) {
    for (TMsgDlgButtons b = 1; b <= mbIgnore; b = TMsgDlgButtons(b << 1))
        if ((buttons & b) && ButtonResult(b) == result) return true;
    return false;
}

std::string ResultCaption(int result) {
    switch (result) {
        case mrOk: return "确定";
        case mrCancel: return "取消";
        case mrAbort: return "终止";
        case mrRetry: return "重试";
        case mrIgnore: return "忽略";
        case mrYes: return "是";
        case mrNo: return "否";
        default: return "无";
    }
}

// The filter alternates captions and patterns, so parts are taken in pairs: "Text|*.txt|All" gives
// ("Text", "*.txt") and ("All", ""). A last caption without a pattern is kept with an empty one.
std::vector<std::pair<std::string, std::string>> TFileDialogInfo::FilterEntries() const {
    std::vector<std::pair<std::string, std::string>> out;
    if (Filter.empty()) return out;
    std::vector<std::string> parts = SplitString(Filter, '|');
    for (size_t i = 0; i < parts.size(); i += 2)
        out.emplace_back(parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string());
    return out;
}

void K8MsgHint(const std::string& text) { Ask("K8MsgHint", text, "提示信息", mtInformation, mbOK, mrOk); }

bool K8MsgAsk(const std::string& text, bool defaultYes) {
    return Ask("K8MsgAsk", text, "提示信息", mtConfirmation, mbYesNo, defaultYes ? mrYes : mrNo) == mrYes;
}

int K8MsgQuery(const std::string& text) {
    int r = Ask("K8MsgQuery", text, "提示信息", mtConfirmation, mbYesNoCancel, mrYes);
    // Any answer other than Yes or No counts as Cancel, so callers have three results to handle.
    return r == mrYes || r == mrNo ? r : mrCancel;
}

// The default answer is No, so going ahead despite the warning takes a deliberate Yes.
bool K8MsgWarn(const std::string& text) {
    return Ask("K8MsgWarn", text, "警告", mtWarning, mbYesNo, mrNo) == mrYes;
}

void K8MsgWarnEx(const std::string& text) { Ask("K8MsgWarnEx", text, "警告", mtWarning, mbOK, mrOk); }

void ShowMessage(const std::string& text) { Ask("ShowMessage", text, "提示", mtInformation, mbOK, mrOk); }

int K8MessageBox(const std::string& text, const std::string& caption, TMsgDlgType type, TMsgDlgButtons buttons,
                 int defaultResult) {
    return Ask("K8MessageBox", text, caption, type, buttons, defaultResult);
}

void ShowException(const std::exception& e) {
    // A script failure must reach the caller instead of becoming one more box that somebody has to
    // answer. A copy is thrown, which also works outside a catch block.
    if (auto* failure = dynamic_cast<const EUIScriptFailure*>(&e)) throw EUIScriptFailure(*failure);
    // EAbort is the silent exception thrown by Abort, so it ends here without a box.
    if (dynamic_cast<const EAbort*>(&e)) return;
    Ask("ShowException", e.what(), "错误", mtError, mbOK, mrOk);
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    return CurrentUser().InputQuery(caption, prompt, value);
}

bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) {
    return CurrentUser().SelectDirectory(caption, root, directory);
}

// Works on a copy of the settings. The dialog's own FileName, Files and FilterIndex change only
// after the user has chosen and each file has passed the checks, so a cancel or an exception
// leaves them as they were.
bool TOpenDialog::Execute() {
    TFileDialogInfo info;
    info.Save = IsSave();
    info.Title = Title;
    info.Filter = Filter;
    info.FilterIndex = FilterIndex;
    info.DefaultExt = DefaultExt;
    info.InitialDir = InitialDir;
    info.FileName = FileName;
    info.MultiSelect = (Options & ofAllowMultiSelect) != 0;
    info.OverwritePrompt = (Options & ofOverwritePrompt) != 0;
    info.PathMustExist = (Options & ofPathMustExist) != 0;
    info.FileMustExist = (Options & ofFileMustExist) != 0;
    if (!CurrentUser().FileDialog(info)) return false;
    // A user may answer with FileName alone; it then counts as a list of one file.
    if (info.Files.empty() && !info.FileName.empty()) info.Files.push_back(info.FileName);
    if (info.Files.empty()) return false;
    namespace fs = std::filesystem;
    for (std::string& f : info.Files) {
        fs::path p(f);
        // The chooser adds the default extension to a name without one.
        if (!DefaultExt.empty() && !p.has_extension()) {
            // With DefaultExt "xls", "report" becomes "report.xls", but "report.v2" already has an
            // extension and stays. The path is rebuilt because the checks below must look at the
            // final name.
            f += "." + DefaultExt;
            p = fs::path(f);
        }
        // With an error code the file system queries do not throw; a query that fails counts as
        // "not there".
        std::error_code ec;
        if (info.PathMustExist) {
            // A bare file name has an empty parent path and skips the directory check.
            fs::path dir = p.parent_path();
            if (!dir.empty() && !fs::is_directory(dir, ec)) throw EQELException("路径“" + dir.string() + "”不存在。");
        }
        if (info.FileMustExist && !fs::is_regular_file(p, ec)) throw EQELException("文件“" + f + "”不存在。");
        if (info.Save && info.OverwritePrompt && fs::exists(p, ec) &&
            K8MessageBox("文件“" + f + "”已经存在，是否替换？", info.Title.empty() ? "另存为" : info.Title, mtWarning,
                         mbYesNo, mrNo) != mrYes)
            return false;
    }
    // FileName repeats the first entry of Files, for callers that expect one file.
    FileName = info.Files.front();
    Files = info.Files;
    FilterIndex = info.FilterIndex;
    return true;
}

// Destroyed here, once, rather than in every unit that destroys one.
TSaveDialog::~TSaveDialog() = default;

}  // namespace platform
