// The scripted user of the tests.
#include "platform/testing/scripteduser.h"
#include "platform/screens/progress.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/screens/controls.h"

namespace platform {

// Takes the place of the current user and remembers the former one for the destructor. Nested
// objects must therefore end in the reverse order of their creation.
TScriptedUser::TScriptedUser() : previous_(SetCurrentUser(this)) {}

TScriptedUser::~TScriptedUser() { SetCurrentUser(previous_); }

TScriptedUser::Expectation TScriptedUser::Of(K kind, std::string text) {
    Expectation e;
    e.Kind = kind;
    e.Text = std::move(text);
    return e;
}

// Expectations are used up from the front, so the order of the chained calls is the order in which
// the dialogs must appear.
TScriptedUser& TScriptedUser::Push(Expectation e) {
    queue_.push_back(std::move(e));
    return *this;
}

// Fits a message box of whatever type and buttons, as long as the text is the same.
TScriptedUser& TScriptedUser::ExpectMessage(std::string text) { return Push(Of(K::AnyBox, std::move(text))); }

// The answer must be one of the buttons of the box that appears, which MessageBox checks only
// then.
TScriptedUser& TScriptedUser::ExpectMessage(std::string text, int answer) {
    Expectation e = Of(K::AnyBox, std::move(text));
    e.Answer = answer;
    return Push(std::move(e));
}

// Fits an information box whose only button is OK.
TScriptedUser& TScriptedUser::ExpectHint(std::string text) { return Push(Of(K::Hint, std::move(text))); }

// Fits a yes/no box that is neither a warning nor an error; ExpectWarn is the one for a warning
// with these buttons.
TScriptedUser& TScriptedUser::ExpectAsk(std::string text, bool yes) {
    Expectation e = Of(K::Ask, std::move(text));
    e.Answer = yes ? mrYes : mrNo;
    return Push(std::move(e));
}

TScriptedUser& TScriptedUser::ExpectQuery(std::string text, int answer) {
    Expectation e = Of(K::Query, std::move(text));
    e.Answer = answer;
    return Push(std::move(e));
}

TScriptedUser& TScriptedUser::ExpectWarn(std::string text, bool yes) {
    Expectation e = Of(K::Warn, std::move(text));
    e.Answer = yes ? mrYes : mrNo;
    return Push(std::move(e));
}

// For a warning with OK alone, unlike ExpectWarn, which needs yes and no.
TScriptedUser& TScriptedUser::ExpectWarning(std::string text) { return Push(Of(K::Warning, std::move(text))); }

TScriptedUser& TScriptedUser::ExpectError(std::string text) { return Push(Of(K::Error, std::move(text))); }

// The prompt is compared with the one shown; the caption appears only in failure messages.
TScriptedUser& TScriptedUser::ExpectInput(std::string prompt, std::string value) {
    Expectation e = Of(K::Input, std::move(prompt));
    e.Value = std::move(value);
    return Push(std::move(e));
}

TScriptedUser& TScriptedUser::ExpectInputCancel(std::string prompt) {
    Expectation e = Of(K::Input, std::move(prompt));
    e.Cancel = true;
    return Push(std::move(e));
}

// The path is the answer to the dialog and is not compared with anything. A filterIndex of 0 or
// less leaves the dialog's own filter in place.
TScriptedUser& TScriptedUser::ExpectOpenFile(std::string path, int filterIndex) {
    Expectation e = Of(K::OpenFile, std::move(path));
    e.FilterIndex = filterIndex;
    return Push(std::move(e));
}

TScriptedUser& TScriptedUser::ExpectSaveFile(std::string path, int filterIndex) {
    Expectation e = Of(K::SaveFile, std::move(path));
    e.FilterIndex = filterIndex;
    return Push(std::move(e));
}

TScriptedUser& TScriptedUser::ExpectOpenFiles(std::vector<std::string> paths) {
    // Fail throws, so front() below is not reached with an empty list.
    if (paths.empty()) Fail("多选打开文件对话框的回答至少要有一个文件。");
    Expectation e = Of(K::OpenFile, paths.front());
    // The paths a, b, c are kept as Text a and More b, c; FileDialog joins them again.
    e.More.assign(paths.begin() + 1, paths.end());
    return Push(std::move(e));
}

TScriptedUser& TScriptedUser::ExpectFileDialogCancel(bool save) {
    Expectation e = Of(save ? K::SaveFile : K::OpenFile, {});
    e.Cancel = true;
    return Push(std::move(e));
}

TScriptedUser& TScriptedUser::ExpectFolder(std::string path) { return Push(Of(K::Folder, std::move(path))); }

TScriptedUser& TScriptedUser::ExpectFolderCancel() {
    Expectation e = Of(K::Folder, {});
    e.Cancel = true;
    return Push(std::move(e));
}

// The action receives the frame and must get its form closed, or ActOnModalForm fails.
TScriptedUser& TScriptedUser::ExpectModalFrame(ClassID classID, FrameAction act) {
    Expectation e = Of(K::Frame, {});
    e.Class = classID;
    e.OnFrame = std::move(act);
    return Push(std::move(e));
}

// The text may be the form's name or its caption.
TScriptedUser& TScriptedUser::ExpectModalForm(std::string nameOrCaption, FormAction act) {
    Expectation e = Of(K::Form, std::move(nameOrCaption));
    e.OnForm = std::move(act);
    return Push(std::move(e));
}

std::string TScriptedUser::Describe(const Expectation& e) {
    switch (e.Kind) {
        case K::AnyBox: return "消息框“" + e.Text + "”";
        case K::Hint: return "提示框“" + e.Text + "”";
        case K::Ask: return "是/否询问“" + e.Text + "”";
        case K::Query: return "是/否/取消询问“" + e.Text + "”";
        case K::Warn: return "警告询问“" + e.Text + "”";
        case K::Warning: return "警告框“" + e.Text + "”";
        case K::Error: return "错误框“" + e.Text + "”";
        case K::Input: return "输入框“" + e.Text + "”";
        case K::OpenFile: return "打开文件对话框";
        case K::SaveFile: return "保存文件对话框";
        case K::Folder: return "选择文件夹对话框";
        case K::Frame: return "模态框架 " + ClassIDToStr(e.Class);
        case K::Form: return "模态窗口“" + e.Text + "”";
    }
    return {};
}

// Keeps the first failure and throws. If the tested code swallows the exception, Verify can still
// report it.
void TScriptedUser::Fail(const std::string& text) {
    if (failure_.empty()) failure_ = text;
    throw EUIScriptFailure(text);
}

// Checks the kind only; callers compare texts or classes on the returned copy. An expectation of
// the wrong kind stays in the queue, while one of the right kind is gone even if its text then
// differs.
TScriptedUser::Expectation TScriptedUser::Take(const std::string& shown, std::initializer_list<K> accepted) {
    if (queue_.empty()) Fail("意外出现" + shown + "（脚本没有更多期待）。");
    const Expectation& next = queue_.front();
    if (std::find(accepted.begin(), accepted.end(), next.Kind) == accepted.end())
        Fail("意外出现" + shown + "；脚本期待的是" + Describe(next) + "。");
    // Moved out before pop_front, which destroys the element and leaves the reference next
    // dangling.
    Expectation e = std::move(queue_.front());
    queue_.pop_front();
    return e;
}

int TScriptedUser::MessageBox(const TMessageBoxInfo& box) {
    std::string shown = box.Function + "：“" + box.Text + "”";
    // Recorded before matching, so a box the script did not expect appears in the history too.
    history_.push_back(box.Function + ": " + box.Text);
    messages_.push_back(box);
    // Derives the kind from type and buttons. An error is an Error with whatever buttons, whereas
    // a warning with yes, no and cancel has no kind of its own and stays AnyBox, which only
    // ExpectMessage can meet.
    K kind = K::AnyBox;
    if (box.Type == mtError)
        kind = K::Error;
    else if (box.Type == mtWarning)
        kind = box.Buttons == mbYesNo ? K::Warn : box.Buttons == mbOK ? K::Warning : K::AnyBox;
    else if (box.Buttons == mbYesNoCancel)
        kind = K::Query;
    else if (box.Buttons == mbYesNo)
        kind = K::Ask;
    else if (box.Buttons == mbOK && box.Type == mtInformation)
        kind = K::Hint;
    Expectation e = Take(shown, {K::AnyBox, kind});
    if (e.Text != box.Text) Fail("意外出现" + shown + "；脚本期待的是" + Describe(e) + "。");
    // A negative answer means that the script named none, so the box's default button is taken.
    int answer = e.Answer < 0 ? box.DefaultResult : e.Answer;
    // Stops a script from giving an answer that the box does not offer, such as yes to a box with
    // OK alone.
    if (!ResultInButtons(answer, box.Buttons))
        Fail("脚本对" + shown + "的回答“" + ResultCaption(answer) + "”不是它的按钮。");
    return answer;
}

bool TScriptedUser::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    std::string shown = "输入框“" + prompt + "”（" + caption + "）";
    history_.push_back("InputQuery: " + prompt);
    Expectation e = Take(shown, {K::Input});
    if (e.Text != prompt) Fail("意外出现" + shown + "；脚本期待的是" + Describe(e) + "。");
    // On cancel the caller's value keeps its old content.
    if (e.Cancel) return false;
    value = e.Value;
    return true;
}

bool TScriptedUser::FileDialog(TFileDialogInfo& dialog) {
    std::string shown = std::string(dialog.Save ? "保存文件对话框" : "打开文件对话框") + "（" + dialog.Filter + "）";
    history_.push_back(std::string(dialog.Save ? "SaveDialog: " : "OpenDialog: ") + dialog.Filter);
    Expectation e = Take(shown, {dialog.Save ? K::SaveFile : K::OpenFile});
    if (e.Cancel) return false;
    // Filters are counted from 1: with two entries 2 is the last valid choice and 3 fails.
    if (e.FilterIndex > 0) {
        int count = int(dialog.FilterEntries().size());
        if (e.FilterIndex > count)
            Fail("脚本为" + shown + "选择的过滤器 " + std::to_string(e.FilterIndex) + " 不存在（共 " +
                 std::to_string(count) + " 个）。");
        dialog.FilterIndex = e.FilterIndex;
    }
    // FileName carries the first path and Files the whole selection, so callers reading either one
    // get an answer.
    dialog.FileName = e.Text;
    dialog.Files = {e.Text};
    dialog.Files.insert(dialog.Files.end(), e.More.begin(), e.More.end());
    return true;
}

// Only the kind of dialog is matched; the caption goes into the history, and the second argument
// is not used.
bool TScriptedUser::SelectDirectory(const std::string& caption, const std::string&, std::string& directory) {
    history_.push_back("SelectDirectory: " + caption);
    Expectation e = Take("选择文件夹对话框“" + caption + "”", {K::Folder});
    if (e.Cancel) return false;
    directory = e.Text;
    return true;
}

void TScriptedUser::ActOnModalForm(TForm& form) {
    TQELClientBaseFrame* frame = form.HostedFrame();
    std::string shown = frame ? "模态框架 " + ClassIDToStr(frame->DefineClassID()) + "（" + frame->ClassName() + "）"
                              : "模态窗口“" + screens::ControlTitle(form) + "”";
    history_.push_back(frame ? "frame " + ClassIDToStr(frame->DefineClassID()) : "form " + form.Name);
    // Both kinds are accepted because a form that hosts a frame can be expected by the frame's
    // class or by the form's name or caption. The expectation decides which comparison follows.
    Expectation e = Take(shown, {K::Frame, K::Form});
    if (e.Kind == K::Frame) {
        if (!frame || frame->DefineClassID() != e.Class)
            Fail("意外出现" + shown + "；脚本期待的是" + Describe(e) + "。");
        // Calling an empty function would throw an error that does not say which dialog lacked its
        // action.
        if (!e.OnFrame) Fail("脚本没有为" + shown + "给出操作。");
        e.OnFrame(*frame);
    } else {
        if (!SameText(form.Name, e.Text) && !CaptionMatches(form.Caption(), e.Text))
            Fail("意外出现" + shown + "；脚本期待的是" + Describe(e) + "。");
        if (!e.OnForm) Fail("脚本没有为" + shown + "给出操作。");
        e.OnForm(form);
    }
    // The action may only have asked for the close, so a pending one is carried out before the
    // form is tested.
    form.ProcessPendingClose();
    // The expectation is used up and no second action would come for this form, so staying open
    // counts as a failure.
    if (form.IsOpen()) Fail(shown + "在脚本操作之后仍未关闭。");
}

void TScriptedUser::ProcessMessages() {
    // Counted before the hook runs, so the hook sees 1 on the first call, and counted without a
    // hook as well.
    ++processCalls_;
    if (processHook_) processHook_(processCalls_);
}

bool TScriptedUser::Progress(const std::string& text, int action) {
    progresses_.push_back(text);
    // Only a step can be cancelled: opening and closing have no button.
    if (action != ppaStep || !cancelProgress_ || text.find(*cancelProgress_) == std::string::npos) return false;
    history_.push_back("progress cancelled: " + text);
    // One request cancels one step. Until a step's text contains the wanted part, the request
    // stays in force.
    cancelProgress_.reset();
    return true;
}

// The destructor does not call this, so a test must do so at its end to learn of expectations that
// were never met. A failure recorded earlier is reported first, since leftovers may simply follow
// from it.
void TScriptedUser::Verify() const {
    if (!failure_.empty()) throw EUIScriptFailure(failure_);
    if (queue_.empty()) return;
    std::string text = "脚本还有 " + std::to_string(queue_.size()) + " 项期待没有出现：";
    for (size_t i = 0; i < queue_.size(); ++i) text += (i ? "；" : "") + Describe(queue_[i]);
    throw EUIScriptFailure(text);
}

}  // namespace platform

namespace platform {

// Drops the script and the records, including unmet expectations and a stored failure, without
// reporting them. The object remains the current user.
void TScriptedUser::Reset() {
    queue_.clear();
    history_.clear();
    messages_.clear();
    failure_.clear();
    processHook_ = nullptr;
    processCalls_ = 0;
    progresses_.clear();
    cancelProgress_.reset();
}

}  // namespace platform
