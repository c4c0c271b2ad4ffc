// The scripted user of the tests (the console user of the shell is in
// platform/screens/consoleuser.h).
//
// The scripted user answers what the system shows from a queue of
// expectations, in the order things appear, and fails loudly
// (EUIScriptFailure naming what appeared and what was expected) on
// anything else. It installs itself as the current user while it lives.
//
//     platform::TScriptedUser user;
//     user.ExpectAsk("确实要删除当前用款计划吗？", true)
//         .ExpectHint("用款计划删除成功。");
//     frame.Execute("删除");
//     user.ExpectModalFrame(0x13220004, [](platform::TQELClientBaseFrame& dlg) {
//         dlg.SetValue("edName", "二〇二六");
//         dlg.Execute("确定");                     // the dialog closes with 1
//     });
//     frame.Execute("新增");
//     user.Verify();                             // nothing left over, nothing unexpected
//
// Texts are compared exactly. A modal window's action must close it (press
// OK or Cancel, or UserClose for the close box); what it shows while
// acting (boxes, further modal windows) is answered from the same queue.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"

namespace platform {

class TScriptedUser : public IK8UserInteraction {
public:
    using FrameAction = std::function<void(TQELClientBaseFrame& frame)>;
    using FormAction = std::function<void(TForm& form)>;

    TScriptedUser();
    ~TScriptedUser() override;
    TScriptedUser(const TScriptedUser&) = delete;
    TScriptedUser& operator=(const TScriptedUser&) = delete;

    // ---- message boxes
    // Any box with the text, answered with its default button / with answer.
    TScriptedUser& ExpectMessage(std::string text);
    TScriptedUser& ExpectMessage(std::string text, int answer);
    // An information box (K8MsgHint, ShowMessage), answered OK.
    TScriptedUser& ExpectHint(std::string text);
    // A yes/no question (K8MsgAsk).
    TScriptedUser& ExpectAsk(std::string text, bool yes);
    // A yes/no/cancel question (K8MsgQuery): mrYes, mrNo or mrCancel.
    TScriptedUser& ExpectQuery(std::string text, int answer);
    // A warning question (K8MsgWarn).
    TScriptedUser& ExpectWarn(std::string text, bool yes);
    // A warning with OK (K8MsgWarnEx).
    TScriptedUser& ExpectWarning(std::string text);
    // An error box: an exception's text shown by the run time.
    TScriptedUser& ExpectError(std::string text);

    // ---- input, files, folders
    TScriptedUser& ExpectInput(std::string prompt, std::string value);
    TScriptedUser& ExpectInputCancel(std::string prompt);
    // A chooser answered with path; filterIndex 0 keeps the dialog's.
    TScriptedUser& ExpectOpenFile(std::string path, int filterIndex = 0);
    TScriptedUser& ExpectSaveFile(std::string path, int filterIndex = 0);
    // A multi-select open chooser answered with several files (the first
    // is also its FileName).
    TScriptedUser& ExpectOpenFiles(std::vector<std::string> paths);
    TScriptedUser& ExpectFileDialogCancel(bool save);
    TScriptedUser& ExpectFolder(std::string path);
    TScriptedUser& ExpectFolderCancel();

    // ---- modal windows
    // A modal frame window of the class; act must close it.
    TScriptedUser& ExpectModalFrame(ClassID classID, FrameAction act);
    // A plain modal window with that name or caption; act must close it.
    TScriptedUser& ExpectModalForm(std::string nameOrCaption, FormAction act);

    // ---- long loops: hook(n) runs at the n-th ProcessMessages call (from 1)
    void OnProcessMessages(std::function<void(int call)> hook) { processHook_ = std::move(hook); }
    int ProcessMessagesCalls() const { return processCalls_; }

    // ---- the progress display: each text shown is kept (Progresses()); the
    // first text containing `text` shown with a step is cancelled.
    TScriptedUser& CancelProgress(std::string text) {
        cancelProgress_ = std::move(text);
        return *this;
    }
    const std::vector<std::string>& Progresses() const { return progresses_; }

    // ---- what happened
    // One line per thing shown, in order: "K8MsgHint: 保存成功。", "frame 0x13220004", ...
    const std::vector<std::string>& History() const { return history_; }
    const std::vector<TMessageBoxInfo>& Messages() const { return messages_; }
    size_t Pending() const { return queue_.size(); }
    // The first failure met ("" when none).
    const std::string& Failure() const { return failure_; }
    // Raises EUIScriptFailure when an expectation is left or a failure was met.
    void Verify() const;
    // Forgets the expectations left, the failure and the history.
    void Reset();

    // IK8UserInteraction
    int MessageBox(const TMessageBoxInfo& box) override;
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    bool FileDialog(TFileDialogInfo& dialog) override;
    bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) override;
    void ActOnModalForm(TForm& form) override;
    void ProcessMessages() override;
    bool Progress(const std::string& text, int action) override;

private:
    enum class K : uint8_t { AnyBox, Hint, Ask, Query, Warn, Warning, Error, Input, OpenFile, SaveFile, Folder, Frame, Form };
    struct Expectation {
        K Kind = K::AnyBox;
        std::string Text;      // box text, prompt, path, window name
        std::string Value;     // input answer
        int Answer = -1;       // box answer (-1: the default button)
        bool Cancel = false;   // input, chooser, folder cancelled
        int FilterIndex = 0;
        std::vector<std::string> More;  // further files of a multi-select chooser
        ClassID Class = 0;
        FrameAction OnFrame;
        FormAction OnForm;
    };
    static Expectation Of(K kind, std::string text);
    TScriptedUser& Push(Expectation e);
    // The next expectation when it is of a kind in accepted; else fails.
    Expectation Take(const std::string& shown, std::initializer_list<K> accepted);
    [[noreturn]] void Fail(const std::string& text);
    static std::string Describe(const Expectation& e);

    IK8UserInteraction* previous_;
    std::deque<Expectation> queue_;
    std::vector<std::string> progresses_;
    std::optional<std::string> cancelProgress_;
    std::vector<std::string> history_;
    std::vector<TMessageBoxInfo> messages_;
    std::string failure_;
    std::function<void(int)> processHook_;
    int processCalls_ = 0;
};

}  // namespace platform
