// The user: one interface through which every message box, input box,
// file and folder chooser and modal window reaches a person (or a script).
//
// The platform holds one current user per process: the shell installs a
// console user (TConsoleUser, screens/consoleuser.h), tests a scripted user
// (TScriptedUser, the test kit's testing/scripteduser.h). Without one, any
// box raises EUIScriptFailure naming it:
// nothing is ever answered silently.
//
//     if (!platform::K8MsgAsk("确实要删除当前用款计划吗？", false)) return;
//     platform::K8MsgHint("用款计划删除成功。");
//     switch (platform::K8MsgQuery("当前用款计划未保存，是否需要保存？")) {
//         case platform::mrYes: ...; case platform::mrNo: ...; default: return;   // mrCancel
//     }
//     platform::TSaveDialog dlg;
//     dlg.Filter = "Excel 文件(*.xls)|*.xls|文本文件(*.txt)|*.txt";
//     dlg.DefaultExt = "xls";
//     if (dlg.Execute()) save(dlg.FileName, dlg.FilterIndex);
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/errors.h"

namespace platform {

class TForm;

// Modal results and message-box answers, as the run time numbers them.
enum : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
};

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of a box (bits).
using TMsgDlgButtons = uint16_t;
enum : TMsgDlgButtons {
    mbYes = 0x01, mbNo = 0x02, mbOK = 0x04, mbCancel = 0x08, mbAbort = 0x10, mbRetry = 0x20, mbIgnore = 0x40,
};
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// The answer a button gives (mbYes -> mrYes, ...).
int ButtonResult(TMsgDlgButtons button);
// Whether the answer belongs to one of the buttons.
bool ResultInButtons(int result, TMsgDlgButtons buttons);
// "是", "否", "确定", "取消", ... for an answer.
std::string ResultCaption(int result);

struct TMessageBoxInfo {
    TMsgDlgType Type = mtInformation;
    std::string Caption;
    std::string Text;
    TMsgDlgButtons Buttons = mbOK;
    int DefaultResult = mrOk;   // the answer of the default button
    std::string Function;       // the call that showed it: "K8MsgAsk", ...
};

// A file chooser. Filter is the run time's list "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*";
// FilterIndex counts its entries from 1.
struct TFileDialogInfo {
    bool Save = false;
    std::string Title;
    std::string Filter;
    int FilterIndex = 1;
    std::string DefaultExt;      // without the dot; added to a chosen name without extension
    std::string InitialDir;
    std::string FileName;        // proposed, then chosen
    std::vector<std::string> Files;  // chosen files (several with MultiSelect)
    bool MultiSelect = false;
    bool OverwritePrompt = false;
    bool PathMustExist = false;
    bool FileMustExist = false;

    // The filter's entries as (description, patterns).
    std::vector<std::pair<std::string, std::string>> FilterEntries() const;
};

// What a person does with what the system shows.
class IK8UserInteraction {
public:
    virtual ~IK8UserInteraction() = default;
    // Shows a box; answers the chosen button's result (mrOk, mrYes, ...).
    virtual int MessageBox(const TMessageBoxInfo& box) = 0;
    // An input box; false when cancelled (value then unchanged).
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    // An open or save chooser; fills FileName, Files and FilterIndex; false when cancelled.
    virtual bool FileDialog(TFileDialogInfo& dialog) = 0;
    // A folder chooser; false when cancelled.
    virtual bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) = 0;
    // A modal window is showing: act on it until it closes (its modal
    // result set, or closed). Returning with the window open is a failure.
    virtual void ActOnModalForm(TForm& form) = 0;
    // A long loop lets the user interface breathe: the user may act here.
    virtual void ProcessMessages() {}
    // The progress display shows text (progress.h gives the actions);
    // answers true when the user cancels.
    virtual bool Progress(const std::string& text, int action) {
        (void)text;
        (void)action;
        return false;
    }
};

// Raised when the user (script) meets something it did not expect or
// cannot answer. It is not a message exception: no handler of the system
// shows or swallows it, so it ends the test or the shell script.
class EUIScriptFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An error with the number a screen gives it: its message is "错误 1587：text", shown as any error.
class EK8NumberedError : public EQELException {
public:
    EK8NumberedError(int number, const std::string& text)
        : EQELException("错误 " + std::to_string(number) + "：" + text), number_(number), text_(text) {}
    int Number() const { return number_; }
    const std::string& Text() const { return text_; }

private:
    int number_;
    std::string text_;
};

// The silent stop: the operation ends and nothing is shown.
class EAbort : public EQELException {
public:
    EAbort() : EQELException("Operation aborted") {}
};
[[noreturn]] void Abort();

// The current user; without one installed a user that fails on everything.
IK8UserInteraction& CurrentUser();
// Installs user (not owned; nullptr: none); answers the previous one.
IK8UserInteraction* SetCurrentUser(IK8UserInteraction* user);

// ---- message boxes ----------------------------------------------------------------------
// Information with OK.
void K8MsgHint(const std::string& text);
// Question with Yes / No: true for yes. defaultYes makes Yes the default button.
bool K8MsgAsk(const std::string& text, bool defaultYes = false);
// Question with Yes / No / Cancel: mrYes (6), mrNo (7) or mrCancel (2).
int K8MsgQuery(const std::string& text);
// Warning question with Yes / No: true for yes.
bool K8MsgWarn(const std::string& text);
// Warning with OK.
void K8MsgWarnEx(const std::string& text);
// Plain information box.
void ShowMessage(const std::string& text);
// Any box: answers the chosen result.
int K8MessageBox(const std::string& text, const std::string& caption, TMsgDlgType type, TMsgDlgButtons buttons,
                 int defaultResult);
// The run time's display of an exception that ended an operation: an error
// box with its text (EAbort shows nothing; EUIScriptFailure is raised again).
void ShowException(const std::exception& e);

// ---- input, files, folders ----------------------------------------------------------------
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);
bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory);

enum : uint32_t {
    ofOverwritePrompt = 0x01,
    ofAllowMultiSelect = 0x02,
    ofPathMustExist = 0x04,
    ofFileMustExist = 0x08,
};

class TOpenDialog {
public:
    virtual ~TOpenDialog() = default;
    std::string Title;
    std::string Filter;
    int FilterIndex = 1;
    std::string DefaultExt;
    std::string InitialDir;
    std::string FileName;
    std::vector<std::string> Files;
    uint32_t Options = 0;
    // Asks the user; true when a file was chosen (FileName, Files and
    // FilterIndex then hold the choice).
    bool Execute();

protected:
    virtual bool IsSave() const { return false; }
};

class TSaveDialog : public TOpenDialog {
public:
    ~TSaveDialog() override;
protected:
    bool IsSave() const override { return true; }
};

// Lets the user act during a long loop, then finishes windows closed meanwhile.
void ProcessMessages();

}  // namespace platform
