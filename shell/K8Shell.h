// The shell: the stand-in for the platform's main console.
//
// It opens the embedded database, logs in with a date and an organisation
// unit, and runs commands typed at the terminal or read from a script:
// listing packages, classes and tables, running SQL, opening frames by class
// identifier, printing them, executing their actions, filling their
// controls and answering their message boxes. `help` lists the commands.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <streambuf>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "K8ShellPackages.h"
#include "platform/local/localservice.h"
#include "platform/rightskit/users.h"
#include "platform/sheet/printjob.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/navatoms.h"

namespace platform {
class TAction;
class TControl;
class TForm;
class TSqlDatabase;
class TQELSqlQueryService;
class TFixtureService;
class TBaseDataPicker;
class TBaseDataService;
class TClientSession;
class TFrmK8Main;
}

namespace k8shell {

class TShellBills;

// An output that passes every character on to another stream's buffer at
// once and counts them, so that the shell knows what it printed after what.
class TCountingBuf : public std::streambuf {
public:
    explicit TCountingBuf(std::streambuf* target) : target_(target) {}
    uint64_t Count() const { return count_; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        ++count_;
        return target_->sputc(traits_type::to_char_type(c));
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        count_ += uint64_t(n);
        return target_->sputn(s, n);
    }
    int sync() override { return target_->pubsync(); }

private:
    std::streambuf* target_;
    uint64_t count_ = 0;
};

// Columns a text takes on a terminal: CJK and full-width characters take two.
int DisplayWidth(std::string_view utf8);

// Aligned text table with a header line and a rule under it.
std::string FormatTextTable(const std::vector<std::string>& header,
                            const std::vector<std::vector<std::string>>& rows);
// text broken into lines of at most width terminal columns (DisplayWidth);
// lines after the first start with indent blanks. Breaks at a blank where
// one is near, else between characters (Chinese text has no blanks).
std::vector<std::string> WrapText(const std::string& text, int width, int indent = 0);

// The name among names nearest to word (letters left out, added, changed or
// swapped: at most two; a name word begins also counts); empty when none
// is near enough.
std::string NearestName(const std::string& word, const std::vector<std::string>& names);

// A caption as a person reads it: "关闭(&C)" reads 关闭, "&Save" Save.
std::string PlainCaption(const std::string& caption);

// The rows of a record set as a text table followed by "n 行".
std::string FormatRecordSetText(platform::TQELRecordSet& rs);

// The text of a script file: UTF-8, a leading byte-order mark dropped.
// Raises platform::EQELException for a folder, a file that cannot be read
// (with the reason), one longer than kScriptMaxBytes (a device or pipe that
// never ends) or a text that is not UTF-8 (naming its line).
std::string ReadScript(const std::string& path);
inline constexpr size_t kScriptMaxBytes = size_t(16) << 20;

// The private folder of a script's files: ${K8_TEMP} in a script stands for
// it. It is made (mode 0700, under the system's temporary folder) the first
// time a script names it, and removed with everything in it with this object.
class TScriptTempFolder {
public:
    TScriptTempFolder() = default;
    ~TScriptTempFolder();
    TScriptTempFolder(const TScriptTempFolder&) = delete;
    TScriptTempFolder& operator=(const TScriptTempFolder&) = delete;
    // The folder, made on first use; raises platform::EQELException when it
    // cannot be made.
    const std::string& Path();
    bool Made() const { return !path_.empty(); }

private:
    std::string path_;
};

// What the "file" command shows of a file a screen wrote: a workbook's
// sheets cell by cell, a number with its format other than General in
// brackets; any other file as its text after a line with its size, its
// byte-order mark and its line ends. Raises platform::EQELException for a
// folder or a file that cannot be read (with the reason).
std::string FileText(const std::string& path);

// text with every ${K8_TEMP} replaced by the folder's path.
std::string ExpandScriptFolders(const std::string& text, TScriptTempFolder& folder);

// Why a person cannot press the action now: one the window does not show
// ("“送审”没有显示在窗口“…”上，不能执行。") or one not available now, with
// what the action's hint says; empty when it can be pressed.
std::string ActionRefusal(const platform::TForm& form, platform::TAction& action);
// The frame command line as a person can carry it out: an "exec" of an
// action the window does not show or does not offer now is refused
// (EQELException with ActionRefusal); a caption that a hidden action shares
// with a shown action or button names the shown one. Other lines are
// answered unchanged.
std::string PressableLine(platform::TForm& form, const std::string& line);
// Whether the frame command line leaves its window or its bill without
// saving: "close", or an action or button captioned 关闭, 退出 or 返回.
bool StepLeavesWindow(platform::TForm& form, const std::string& line);

// The control a command names in a window, by the rule select and set name
// it with (name, caption, the label beside it, 表格/树/列表 for the only one);
// a name that fits none is refused with the grids, trees and lists the
// window shows, by the names that reach them.
platform::TControl& NamedControl(platform::TForm& form, const std::string& name);

// A menu entry as "menu" lists it and "navigate" takes it: its number,
// stable while the same packages are loaded (each module numbers its
// entries in a block of its own: the module's place among the loaded
// packages times kMenuBlock, plus the entry's place in the module), and its
// module's title.
// The name of one of the platform's own services ("单据服务"); empty for others.
std::string PlatformServiceName(uint32_t id);

struct TMenuTitles;

struct TMenuLine {
    int Number = 0;
    std::string Module;  // the module's title
    std::string Group;
    std::string Caption;
    platform::TQELUINvgtRegFilterAtom::Entry Entry;
};
inline constexpr int kMenuBlock = 100;

class TK8Shell {
public:
    explicit TK8Shell(std::ostream& out);
    ~TK8Shell();
    TK8Shell(const TK8Shell&) = delete;
    TK8Shell& operator=(const TK8Shell&) = delete;

    // The packages loaded: the menu's modules in their order, named by them.
    void SetPackages(std::vector<TLoadedPackage> packages);

    // Opens (creating when absent) the database with every registered table
    // and makes it the current context's; a database without organisation
    // units gets the default unit "001" so that a login is possible. A new
    // file is announced; a file that is no database, or another program's
    // SQLite database (tables, none of this system's), is refused untouched;
    // a file or folder that cannot be written opens read-only with a notice.
    // The built-in services are installed on it (those of a database opened
    // before are uninstalled first).
    // settings: "NAME=VALUE" items (edition and mode flags, --set).
    void OpenDatabase(const std::string& path, int sqlType = 1, const std::vector<std::string>& settings = {});
    // Logs in at date ("YYYY-MM-DD"; empty: today) in the unit with that code
    // (empty: the first top unit), as the user set with SetUser (none: the
    // database's operator "admin", holding every right).
    void Login(const std::string& date, const std::string& orgCode);
    // The user the next logins are made as, with the user's rights.
    void SetUser(platform::rightskit::TUserInfo user) { loginUser_ = std::move(user); }
    // The shell runs behind the browser console: where a message points a
    // person to the next step, it names the page's navigation tree and its
    // 按标题打开 box instead of the shell's commands.
    void SetInBrowser(bool inBrowser) { inBrowser_ = inBrowser; }
    // Where to find what can be opened, in the words of the shell or the page.
    std::string OpenableHint() const;

    // The commands, by name.
    std::vector<std::string> CommandNames() const;
    // Runs one command line (blank lines and "#" comments do nothing).
    // What changes the system's settings, services or data outside the
    // modules' windows is the system administrator's alone.
    // Raises platform::EQELException when the command fails.
    void Execute(std::string_view line);
    // Installs the user that answers message boxes and acts in modal
    // windows: a console user reading from in (the script itself, or the
    // terminal) and writing to the shell's output.
    void UseConsoleUser(std::istream& in);

    // Runs the lines of in. Interactive: prompts and goes on after a failure.
    // Otherwise stops at the first failing line, printing where it failed;
    // an error shown by a step (a failed "set" or "select") and an error in
    // a modal window's lines count as failures too. Answers 0 when every
    // line succeeded, 1 otherwise.
    int Run(std::istream& in, bool interactive, const std::string& sourceName = "");
    // Runs command lines given one by one as the lines of a script: a
    // question or a modal window a command opens reads the commands after it.
    // Prints the first failure with its plain message and answers 1; 0 when
    // all succeeded.
    int RunCommands(const std::vector<std::string>& commands);
    // Runs the lines of in (Run); where(n) names the n-th line in a failure,
    // ended begins the line about unsaved bills left at the end.
    int RunLines(std::istream& in, bool interactive, const std::function<std::string(int)>& where,
                 const std::string& ended);
    bool QuitRequested() const { return quit_; }
    // The menu entries of the loaded modules after login, in menu order
    // (empty before a login).
    std::vector<TMenuLine> MenuLines() const;
    // Whether the window holds a bill with unsaved changes.
    static bool HasUnsavedBills(platform::TForm& form);
    // Asks the close question of each bill with unsaved changes in the
    // window (save, discard, cancel); answers false when one stays open.
    bool AskToKeepBills(platform::TForm& form);

private:
    using Args = std::vector<std::string>;
    struct Command {
        std::string Usage;
        std::string Help;
        std::function<void(const Args&)> Run;
        bool RawText = false;  // takes the rest of the line as typed
        int MaxArgs = -1;      // more words are an error (-1: any number)
    };
    void UseUser(std::istream& in, bool stopOnError);
    void Define(const std::string& name, std::string usage, std::string help, std::function<void(const Args&)> run,
                bool rawText = false);
    void DefineCommands();

    void CmdHelp(const Args& a);
    void CmdQuit();
    // Raises the error of an unknown command word, naming the nearest command.
    [[noreturn]] void RaiseUnknownCommand(const std::string& word) const;
    // Runs a modal window's line when it is one of the commands that work in
    // every window (quit, sql, requests, help); answers whether it was one.
    bool RunInModalWindow(const std::string& line);
    // Runs a line typed while a question waits when it only looks (expect,
    // print, help, a query...): the question keeps waiting and the command
    // that asked goes on with what it had. False for a line that would act:
    // it is not run.
    bool RunWhileAsking(const std::string& line);
    // The command a line names, its words (rest_ is its text after the word).
    const Command& ParseCommand(const std::string& trimmed, std::string& word, Args& args);
    void CmdPackages(const Args& a);
    void CmdClasses(const Args& a);
    // classes billmodels: the bill models with their captions and formats.
    void ListBillModels(const std::string& pattern);
    void CmdTables(const Args& a);
    void CmdColumns(const Args& a);
    void CmdSql(const Args& a);
    void CmdLogin(const Args& a);
    void CmdStatus(const Args& a);
    void CmdEcho(const Args& a);
    void CmdExpect(const Args& a);
    void CmdMenu(const Args& a);
    void CmdNavigate(const Args& a);
    void CmdOpen(const Args& a);
    // Opens the menu entry of that number or caption as the console does.
    void NavigateToEntry(const std::string& which);
    // The hint to run "setup all" before the first use of a module whose
    // setup file is not installed in the open database ("" when none).
    std::string SetupHintFor(const platform::TQELUINvgtRegFilterAtom::Entry& entry);
    std::set<std::string> hinted_;  // the modules hinted at
    void CmdOptions(const Args& a);
    void CmdWindows(const Args& a);
    void CmdWindow(const Args& a);
    void CmdFormCommand(const std::string& word);
    // Services, base data, menus, pointer and keys, session (K8ShellServices.cpp).
    void DefineClientCommands();
    // The console's desks, organisation synchronisation, progress (K8ShellConsole.cpp).
    void DefineConsoleCommands();
    // The modules' setup files (K8ShellSetup.cpp).
    void DefineSetupCommands();
    // Installs the fixtures that stand for the servers of the modules set up
    // on the open database (each once; one that fails is told, not raised).
    void InstallSetUpServices();
    // Installs a fixture service, strict; an installed fixture of the same
    // service gives way to it. Answers the notice of the replacement ("" when
    // it replaced none) (K8ShellServices.cpp).
    std::string InstallFixture(std::unique_ptr<platform::TFixtureService> fixture);
    // Whether the built-in service of this identifier stands for only part
    // of a server (the voucher templates) and gives way to a fixture.
    bool BuiltInGivesWay(uint32_t serviceID) const;
    // The window the frame commands act on; raises when none is open.
    platform::TForm& CurrentForm();
    // Prints text as the command's output (what "expect" looks at); a
    // command whose step showed a refusal prints nothing more.
    void Print(const std::string& text);
    // Whether a step of the running command showed a refusal (an error, a
    // warning with only OK, or a hint telling that it did not do its work).
    bool CommandRefused() const;
public:
    // A step a person takes in a window outside the shell's commands (the
    // browser console's events), judged as the dispatcher judges its frame
    // commands: line is the frame command it stands for ("exec ActAudit");
    // called before the step, the answer is called after it with whether
    // the step showed anything (a box, a question, a window) and tells what
    // did not happen ("“审核”没有完成：没有处理任何数据…", an action named by
    // title when given), empty when it did its work or said so itself.
    std::function<std::string(bool shown)> JudgeStep(platform::TForm& form, const std::string& line,
                                                     const std::string& title = {});
private:
    // Counts the modal windows shown (and run to their close) from here on;
    // answers how many were shown since the last call.
    int ModalWindowsShown();
    // A count that moves with every change of data and every request to a
    // fixture service.
    int64_t EffectCount() const;
    // The message boxes shown so far.
    int BoxesShown() const;
    // Bills (K8ShellBills.h): the bill reference handler of the
    // open database, the sample bill, and the "bill" command.
    void DefineBillCommands();
    void OpenBillServices(std::shared_ptr<platform::TSqlDatabase> db);
    void CmdBill(const Args& a);
    void CmdPreview(const Args& a);

    void RequireLogin() const;
    // Raw SQL goes past every right the screens check: refused (the
    // system's words, naming what was refused) unless the logged-in user is
    // an administrator; the shell's operator without --user is one.
    void RequireAdministrator(const std::string& doing) const;
    // A window the menu's entries open (those opens answers true for) asks
    // their right; one no entry opens is the administrator's (doing names it).
    void RequireMenuRightOf(const std::function<bool(const platform::TQELUINvgtInfoRec&)>& opens,
                            const std::string& doing) const;

    TCountingBuf counted_;
    std::ostream out_;  // the output given, counted
    std::unique_ptr<platform::IK8UserInteraction> user_;
    platform::TScopedPrintSink printed_;  // the jobs the session's screens printed
    std::optional<platform::rightskit::TUserInfo> loginUser_;  // the logged-in user (--user)
    std::unique_ptr<platform::TLocalServices> local_;  // the built-in services, on the open database
    // The built-in query service of fixed queries, installed with the database.
    std::unique_ptr<platform::TQELSqlQueryService> sqlQuery_;
    platform::TForm* current_ = nullptr;  // the window frame commands act on (nullptr: the active one)
    std::vector<TLoadedPackage> packages_;
    std::shared_ptr<const TMenuTitles> titles_;  // the menu's modules, named
    std::map<std::string, Command> commands_;
    std::string rest_;        // the current command's text after its word
    std::string lastOutput_;  // what the last command printed (for "expect")
    std::string shownBoxes_;  // the message boxes the running command showed (also for "expect")
    std::istringstream noInput_;  // what a user reads when no lines are left
    bool quit_ = false;
    bool interactive_ = false;  // a person at the terminal answers questions (Run)
    bool inBrowser_ = false;    // behind the browser console (SetInBrowser)
    // The failure of the last action a frame command ran (empty: none); a
    // script must look at it with "expect" on its next line.
    std::string failedAction_;
    // The first window holding a bill with unsaved changes; nullptr when none.
    platform::TForm* UnsavedWindow() const;
    std::unique_ptr<TShellBills> bills_;
    std::vector<std::unique_ptr<platform::TFixtureService>> fixtures_;
    std::string standIns_;  // the lines of the fixtures installed at the start (status shows them)
    std::unique_ptr<platform::TBaseDataPicker> picker_;
    std::unique_ptr<platform::TQELFilterParticipant> ledger_;  // the general ledger's voucher editor
    std::unique_ptr<platform::TBaseDataService> baseData_;
    std::unique_ptr<platform::TClientSession> session_;
    std::unique_ptr<platform::TFrmK8Main> mainForm_;  // the console's main form
};

}  // namespace k8shell
