// The browser console's sessions and thread (see WebConsole.h).
#include "WebConsole.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "WebEvents.h"
#include "WebRender.h"
#include "platform/billdesign/billdata.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/threadcontext.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"
#include "platform/screens/consoleatoms.h"
#include "platform/rightskit/rightnames.h"
#include "platform/rightskit/users.h"
#include "platform/screens/gridview.h"
#include "platform/screens/menus.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/screendesk.h"

namespace k8shell::serve {

using json = nlohmann::json;
using platform::EQELException;

namespace {

// Builds a session token of 64 hex digits. The loop draws 32 values from the random device and
// uses the low byte of each as two digits, low half first, so a draw ending in 0x3a adds "a3".
std::string NewToken() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string t;
    for (int i = 0; i < 32; ++i) {
        const unsigned v = rd();
        t += hex[v & 15];
        t += hex[(v >> 4) & 15];
    }
    return t;
}

TReply JsonReply(int status, const json& j) {
    // Serialises with the replacing error handler: bytes that are not valid UTF-8 become the
    // replacement character. With the library's default handler dump would throw, and the request
    // would lose its answer over one bad caption or message.
    TReply r;
    r.Status = status;
    r.Body = j.dump(-1, ' ', false, json::error_handler_t::replace);
    return r;
}

TReply Refused(int status, const std::string& message) { return JsonReply(status, json{{"error", message}}); }

// The extension of a browser's file name ("" when it has none or an odd
// one): the only part of the name the console keeps.
std::string SafeExtension(const std::string& name) {
    // The part after the last dot counts if it has 1 to 10 ASCII letters or digits, and comes back
    // in lower case: "a.tar.GZ" gives "gz", while "a.", "a" and "a.x-y" give "". Upload adds the
    // dot itself.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 >= name.size() || name.size() - dot - 1 > 10) return {};
    std::string ext = name.substr(dot + 1);
    for (char c : ext)
        if (!std::isalnum(static_cast<unsigned char>(c))) return {};
    return platform::LowerCase(ext);
}

// A file name an export proposes, made safe to put in the session's folder:
// its last part only, without control characters.
std::string SafeFileName(const std::string& proposed, const std::string& defaultExt) {
    // The steps depend on their order. The folder part goes first, then forbidden characters, then
    // leading dots and spaces, so "a/.." shrinks to nothing and becomes "导出". The extension comes
    // last, and only when no dot is left: "C:\tmp\报表" with "xls" gives "报表.xls". The unsigned
    // comparison lets the bytes of Chinese characters through.
    std::string name = proposed;
    const size_t cut = name.find_last_of("/\\");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    std::string clean;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != ':' && c != '*' && c != '?' && c != '"' && c != '<' &&
            c != '>' && c != '|')
            clean += c;
    while (!clean.empty() && (clean[0] == '.' || clean[0] == ' ')) clean.erase(0, 1);
    if (clean.empty()) clean = "导出";
    // StateJson takes names starting with "upload-" for files the person sent and does not offer
    // them as downloads. An export of that name gets a prefix, or it would be written and not
    // reach the page.
    if (clean.rfind("upload-", 0) == 0) clean = "导出-" + clean;
    if (clean.find('.') == std::string::npos && !defaultExt.empty()) clean += "." + defaultExt;
    return clean;
}

}  // namespace

// ---------------------------------------------------------------- request bodies

std::string CheckRequestBody(const json& body) {
    // Answers "" for an acceptable body, else the sentence to show. A field named in one of the
    // three sets must have that set's type; other names pass unchecked, so a new field that
    // handlers read as a number, text or flag has to be added here.
    if (!body.is_object()) return "请求内容不是 JSON 对象。";
    static const std::set<std::string> numbers = {"win", "ctl", "act", "entry", "dialog", "result", "top", "key",
                                                  "shift", "col", "row", "toCol", "toRow", "button", "id"};
    static const std::set<std::string> texts = {"ev", "value", "item", "field", "cell", "caption",
                                                "text", "user", "password", "date", "org"};
    static const std::set<std::string> flags = {"ok", "discard"};
    // The bounds include both ends: -1 and 1000000000 pass, -2 and 1000000001 are refused. They
    // also keep the numbers within int, which is what the handlers read them as.
    constexpr int64_t kLeast = -1, kMost = 1000000000;
    for (const auto& [name, v] : body.items()) {
        if (numbers.count(name)) {
            bool whole = v.is_number_integer();
            int64_t n = 0;
            // The unsigned case has to come first, since the JSON library also calls an unsigned
            // value an integer. It is compared as uint64_t before the cast, because a value above
            // the int64_t range could turn negative there and be judged wrongly.
            if (v.is_number_unsigned()) {
                whole = v.get<uint64_t>() <= uint64_t(kMost);
                if (!whole) return "请求中“" + name + "”的值超出范围（" + std::to_string(kLeast) + " 到 " + std::to_string(kMost) + "）。";
                n = int64_t(v.get<uint64_t>());
            } else if (v.is_number_integer()) {
                n = v.get<int64_t>();
            } else if (v.is_number_float()) {
                // A number written with a fraction part passes when it is whole: 3.0 is taken as
                // 3, 3.5 is refused. Finiteness and range are tested before the cast, as
                // converting a double that does not fit int64_t is undefined.
                const double d = v.get<double>();
                if (!std::isfinite(d) || d != std::floor(d)) return "请求中“" + name + "”应为整数。";
                if (d < double(kLeast) || d > double(kMost))
                    return "请求中“" + name + "”的值超出范围（" + std::to_string(kLeast) + " 到 " + std::to_string(kMost) + "）。";
                n = int64_t(d);
                whole = true;
            }
            if (!v.is_number()) return "请求中“" + name + "”应为整数。";
            if (whole && (n < kLeast || n > kMost))
                return "请求中“" + name + "”的值超出范围（" + std::to_string(kLeast) + " 到 " + std::to_string(kMost) + "）。";
        } else if (texts.count(name)) {
            if (!v.is_string()) return "请求中“" + name + "”应为文字。";
        } else if (flags.count(name)) {
            if (!v.is_boolean()) return "请求中“" + name + "”应为 true 或 false。";
        }
    }
    return {};
}

// ---------------------------------------------------------------- sessions

struct TDialog {
    // Numbered from 1 by TSessionUser::Open. OpAnswer reads a missing "dialog" field as 0, so a
    // request that names no dialog matches none.
    int Id = 0;
    std::string Kind;  // "box", "input", "open", "save"
    platform::TMessageBoxInfo Box;
    std::string Caption, Prompt, Text, Filter;
    // The flag the waiting screen code watches. OpAnswer and Upload set it once the other fields
    // hold a valid answer; a refused answer leaves it false and the dialog stays on the page.
    bool Answered = false;
    bool Ok = false;
    int Result = 0;
    std::string Path;
};

// One login and the thread that serves it. Request threads reach it through the locked methods,
// mostly by queueing tasks; the session's own thread runs those tasks and alone uses the windows,
// the dialog and the downloads, which therefore need no lock. Login fills the token, user, context
// and interaction before that thread starts. Shared pointers keep the session alive after it has
// left the console's map.
class TSession : public TControlIds {
public:
    using Task = std::function<void()>;
    std::string Token;
    platform::rightskit::TUserInfo User;
    std::string Date, Org;
    std::unique_ptr<platform::TK8UIContext> Context;  // the session's own login
    platform::TScreenDesk Desk;                       // its windows, steps and posted messages
    std::unique_ptr<TWebConsole::TSessionUser> Interaction;

    // ---- shared with the requests' threads (under lock_)
    // Queues a task; false when the session ended.
    bool Push(Task task) {
        {
            // The ended flag is tested under the same lock that guards the queue, so nothing can
            // be queued after End. A caller that gets false must answer its request itself, as
            // Submit does.
            std::lock_guard lock(lock_);
            if (ended_) return false;
            queue_.push_back(std::move(task));
        }
        wake_.notify_all();
        return true;
    }
    // The next task (waiting for one); false when the session ended and
    // nothing is queued.
    bool Pop(Task& task) {
        std::unique_lock lock(lock_);
        wake_.wait(lock, [this] { return ended_ || !queue_.empty(); });
        // An empty queue after the wait means the session ended. Tasks queued before End are still
        // handed out first, so the requests behind them get their answers.
        if (queue_.empty()) return false;
        task = std::move(queue_.front());
        queue_.pop_front();
        return true;
    }
    // Marks the session and wakes its thread; it neither waits for the thread nor drops queued
    // tasks. Calling it twice does no harm.
    void End() {
        {
            std::lock_guard lock(lock_);
            ended_ = true;
        }
        wake_.notify_all();
    }
    bool Ended() const {
        std::lock_guard lock(lock_);
        return ended_;
    }
    void Touch() {
        std::lock_guard lock(lock_);
        lastUse_ = std::chrono::steady_clock::now();
    }
    std::chrono::steady_clock::time_point LastUse() const {
        std::lock_guard lock(lock_);
        return lastUse_;
    }

    // ---- the session's thread only
    std::unique_lock<std::mutex>* Screens = nullptr;  // the screens' lock while held
    // The request that still has to be answered: set when its task starts, taken away by Flush.
    // Null while no request is owed an answer.
    std::shared_ptr<TWebConsole::TPending> Responder;
    // The forms are not owned here, and a pointer may be stale between two calls of AdoptWindows.
    // Go through Window(), which checks that the form is still open.
    std::map<int, platform::TForm*> Windows;  // by number
    int NextWindow = 0;
    int ActiveWindow = 0;
    std::unique_ptr<TDialog> Dialog;
    int Dialogs = 0;
    // Only counts up. OpEvent compares the value before and after a step to learn whether the step
    // showed the person something.
    int Shown = 0;  // boxes, questions and modal windows shown so far
    TScriptTempFolder Folder;
    std::map<std::string, std::pair<int64_t, uintmax_t>> Seen;  // exports: time and size last offered
    std::map<int, std::string> Downloads;                       // number -> path
    std::vector<int> NewDownloads;
    std::map<int, int> GridTops;
    std::vector<std::string> Notices;  // what navigating printed
    int Uploads = 0;
    std::map<std::string, std::string> UploadNames;  // path in the folder -> the name the browser gave

    // A text for the page: the session's folder is the server's business,
    // so an uploaded file is named as the person named it, anything else
    // there by its file name alone; a text of a library in English only
    // becomes the system's words.
    std::string ForPage(std::string text) {
        // Whole upload paths are replaced before the folder, since removing the folder first would
        // leave "upload-1.xls" instead of the person's name for it. The loop ends because Upload
        // refuses names with a slash, so a replacement cannot contain the path again.
        for (const auto& [path, name] : UploadNames)
            for (size_t at; (at = text.find(path)) != std::string::npos;) text.replace(at, path.size(), name);
        if (Folder.Made()) {
            const std::string folder = Folder.Path() + "/";
            for (size_t at; (at = text.find(folder)) != std::string::npos;) text.erase(at, folder.size());
            for (size_t at; (at = text.find(Folder.Path())) != std::string::npos;) text.replace(at, Folder.Path().size(), "会话文件夹");
        }
        // Texts written for people here are in Chinese, so one made purely of ASCII with at least
        // one letter counts as a library's message and is replaced as a whole. "12:30" and an
        // empty text stay as they are.
        const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        const bool words = std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        if (ascii && words) return "操作没有完成：系统内部错误。";
        return text;
    }

    // Answers -1 when the page has not yet asked for rows of this control; OpRows records the
    // first row it served.
    int GridTop(const platform::TComponent& gridOrList) override {
        auto it = GridTops.find(Id(gridOrList));
        return it == GridTops.end() ? -1 : it->second;
    }
    // The stored pointer is only compared with the open forms until it is found among them, so a
    // form that was closed and destroyed is not touched. Answers null for an unknown number as
    // well as for a closed window.
    platform::TForm* Window(int number) {
        auto it = Windows.find(number);
        if (it == Windows.end()) return nullptr;
        const auto open = platform::OpenForms();
        return std::find(open.begin(), open.end(), it->second) != open.end() ? it->second : nullptr;
    }

private:
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    bool ended_ = false;
    std::chrono::steady_clock::time_point lastUse_ = std::chrono::steady_clock::now();
};

// One request on its way through the session. The request's thread waits on the future while the
// session's thread fills in the rest. Both share ownership, because the requester may give up
// waiting before the task has run.
struct TWebConsole::TPending {
    std::promise<TReply> Promise;
    TSession* Session = nullptr;
    TReply Reply;
    // A handler that only changes something leaves this false, and Flush then answers with the
    // session's full state. Handlers that refuse or return other data call Answer.
    bool Replied = false;  // Reply holds the answer (not the session's state)
    std::string Error;
    void Answer(TReply r) {
        Reply = std::move(r);
        Replied = true;
    }
};

// ---------------------------------------------------------------- the user

// What the screens of a session show reaches that session's page; its
// answer comes back as a later request of the session, which the wait runs.
class TWebConsole::TSessionUser : public platform::IK8UserInteraction {
public:
    TSessionUser(TWebConsole& console, TSession& session) : console_(console), s_(session) {}

    int MessageBox(const platform::TMessageBoxInfo& box) override {
        // Once the session has ended or the console is stopping, no answer can come, so the call
        // returns at once. The closing of windows at the end of SessionLoop relies on this: no
        // screens' lock is registered there for WaitUntil to release.
        if (Gone()) return Fallback(box);
        auto& d = Open("box");
        d.Box = box;
        d.Box.Text = platform::rightskit::NameRefusedRight(box.Text);  // a missing right by its name
        Wait();
        // The wait also ends when the session does, so its return alone does not mean there is an
        // answer. The result is read before the dialog is dropped.
        const bool answered = s_.Dialog && s_.Dialog->Answered;
        const int result = answered ? s_.Dialog->Result : Fallback(box);
        s_.Dialog.reset();
        return result;
    }
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
        if (Gone()) return false;
        auto& d = Open("input");
        d.Caption = caption;
        d.Prompt = prompt;
        d.Text = value;
        Wait();
        const bool ok = s_.Dialog && s_.Dialog->Answered && s_.Dialog->Ok;
        if (ok) value = s_.Dialog->Text;
        s_.Dialog.reset();
        return ok;
    }
    bool FileDialog(platform::TFileDialogInfo& dialog) override {
        if (Gone()) return false;
        if (dialog.Save) {
            // The person names the file (a name, no folder); it is written
            // into the session's folder and the page downloads it.
            auto& d = Open("save");
            d.Caption = dialog.Title.empty() ? "另存为" : dialog.Title;
            d.Text = SafeFileName(dialog.FileName, dialog.DefaultExt);
            d.Filter = dialog.Filter;
            Wait();
            const bool ok = s_.Dialog && s_.Dialog->Answered && s_.Dialog->Ok;
            if (ok) {
                // The typed name is cleaned a second time, because the person may have changed the
                // proposal: "月报" with the default extension "xlsx" becomes "月报.xlsx". The screen
                // code writes to this path, and the next StateJson finds the file in the folder
                // and offers it.
                const std::string path = s_.Folder.Path() + "/" + SafeFileName(s_.Dialog->Text, dialog.DefaultExt);
                dialog.FileName = path;
                dialog.Files = {path};
            }
            s_.Dialog.reset();
            return ok;
        }
        auto& d = Open("open");
        d.Caption = dialog.Title.empty() ? "打开" : dialog.Title;
        d.Filter = dialog.Filter;
        Wait();
        const bool ok = s_.Dialog && s_.Dialog->Answered && s_.Dialog->Ok;
        if (ok) {
            // The path was set by Upload, which is the one way an "open" dialog can end with Ok;
            // OpAnswer accepts nothing but a cancel for it.
            dialog.FileName = s_.Dialog->Path;
            dialog.Files = {s_.Dialog->Path};
        }
        s_.Dialog.reset();
        return ok;
    }
    bool SelectDirectory(const std::string&, const std::string&, std::string& directory) override {
        if (Gone()) return false;
        directory = s_.Folder.Path();  // what is written there downloads
        return true;
    }
    void ActOnModalForm(platform::TForm& form) override {
        if (Gone()) {
            form.Close(true);
            return;
        }
        // A modal window counts as something shown. It is adopted first so that it has a number,
        // then made active even if it had been numbered earlier. The call returns when the window
        // is closed by later requests; if the session ends instead, the window is closed here so
        // that the caller's modal loop can finish.
        ++s_.Shown;
        console_.AdoptWindows(s_);
        for (auto& [number, f] : s_.Windows)
            if (f == &form) s_.ActiveWindow = number;
        console_.WaitUntil(s_, [&] { return !form.IsOpen() || Gone(); });
        if (form.IsOpen()) form.Close(true);
    }

private:
    bool Gone() const { return s_.Ended() || console_.Stopping(); }
    TDialog& Open(const char* kind) {
        s_.Dialog = std::make_unique<TDialog>();
        s_.Dialog->Id = ++s_.Dialogs;
        ++s_.Shown;
        s_.Dialog->Kind = kind;
        return *s_.Dialog;
    }
    void Wait() {
        // The pointer stays valid through the wait because the dialog is reset by the caller after
        // Wait returns, and Call turns away the operations "open" and "event" while a dialog is
        // unanswered.
        TDialog* d = s_.Dialog.get();
        console_.WaitUntil(s_, [&] { return d->Answered || Gone(); });
    }
    // The answer when nobody can give one: cancel where the box has it, else its default.
    static int Fallback(const platform::TMessageBoxInfo& box) {
        // Yes/No/Cancel gives cancel, Yes/No gives no, and a box with only OK gives its default
        // result. Nothing is confirmed on behalf of a person who has left, unless the box offers
        // neither cancel nor no.
        if (platform::ResultInButtons(platform::mrCancel, box.Buttons)) return platform::mrCancel;
        if (platform::ResultInButtons(platform::mrNo, box.Buttons)) return platform::mrNo;
        return box.DefaultResult;
    }
    TWebConsole& console_;
    TSession& s_;
};

// ---------------------------------------------------------------- the console

TWebConsole::TWebConsole(TK8Shell& shell, std::ostringstream& shellOutput, TConsoleLimits limits)
    : shell_(shell), shellOutput_(shellOutput), limits_(limits) {
    shell_.SetInBrowser(true);
    std::lock_guard gil(screens_);
    users_ = std::make_unique<platform::rightskit::TUserStore>(platform::CurrentUIContext().Database().shared_from_this());
}

// The session threads are detached and use this object, so it must not go before Stop has seen the
// last of them leave.
TWebConsole::~TWebConsole() { Stop(); }

void TWebConsole::Start() {
    timer_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        // The period is a quarter of the idle limit, held between 200 ms and 5 s: a limit of 10 s
        // is checked every 2.5 s, one of 30 minutes every 5 s. A session can therefore outlive its
        // limit by about one period.
        while (!stopping_) {
            // Idle sessions are looked for a few times within their limit.
            const auto period = std::clamp<std::chrono::milliseconds>(
                std::chrono::duration_cast<std::chrono::milliseconds>(limits_.IdleTimeout) / 4,
                std::chrono::milliseconds(200), std::chrono::milliseconds(5000));
            timerCv_.wait_for(lock, period);
            if (stopping_) break;
            // EndIdleSessions takes this mutex itself, so it has to be free during the call.
            lock.unlock();
            EndIdleSessions();
            lock.lock();
        }
    });
}

void TWebConsole::Stop() {
    std::vector<std::shared_ptr<TSession>> all;
    {
        std::lock_guard lock(mutex_);
        // Set under the same lock under which Login admits a session. A login either gets in
        // before this and is among those ended below, or sees the flag and is refused.
        stopping_ = true;
        for (auto& [token, s] : sessions_) all.push_back(s);
        sessions_.clear();
    }
    timerCv_.notify_all();
    // The timer thread needs the mutex to wake up and leave, so it is joined while the mutex is
    // free.
    if (timer_.joinable()) timer_.join();
    for (auto& s : all) s->End();
    std::unique_lock lock(mutex_);
    // Sessions leave the map at once, but their threads may still be closing windows. The count
    // follows the threads, and the wait ends when the last of them has left SessionLoop's work.
    liveCv_.wait(lock, [this] { return live_ == 0; });
}

bool TWebConsole::Stopping() const {
    // Session threads ask this while they hold the screens' lock, so the order is screens first,
    // then this mutex. Taking the screens while holding this mutex could lock both sides up, which
    // is why Login uses the two in separate blocks.
    std::lock_guard lock(mutex_);
    return stopping_;
}

size_t TWebConsole::SessionCount() const {
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

std::shared_ptr<TSession> TWebConsole::Find(const std::string& token) const {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(token);
    return it == sessions_.end() ? nullptr : it->second;
}

void TWebConsole::SessionLoop(const std::shared_ptr<TSession>& s) {
    // Everything of the session runs here: its login context, its user and
    // its desk are this thread's.
    platform::SetThreadUIContext(s->Context.get());
    // Context and interaction are set per thread, so screen code running here finds this session's
    // login and sends its questions to this session's page.
    platform::SetThreadUser(s->Interaction.get());
    {
        platform::TUseScreenDesk desk(s->Desk);
        TSession::Task task;
        while (s->Pop(task)) {
            // Taken after Pop, so an idle session does not hold up the others. Screen work of
            // different sessions runs one at a time under this lock.
            std::unique_lock gil(screens_);
            s->Screens = &gil;
            RunTask(*s, task);
            // Sends the answer of the request still waiting. When the task stopped at a dialog on
            // the way, its own request was answered in WaitUntil, and this answers the later
            // request that let it go on.
            Flush(*s);
            s->Screens = nullptr;
        }
        // The session ended: its windows close without questions, and its
        // login goes.
        std::lock_guard gil(screens_);
        // An exception leaving a thread's function would end the whole process, and the steps
        // below must run in any case: Stop waits for the count that is lowered there.
        try {
            for (platform::TForm* f : platform::OpenForms())
                platform::RunUserStep([f] {
                    if (f->IsOpen()) f->Close(true);
                });
            platform::RunUserStep([] { platform::GetFrameMgr().CloseAll(); });
        } catch (const std::exception&) {
            // (a window that cannot close goes with the desk)
        }
        s->Windows.clear();
        // The thread's pointer to the context is cleared before the context is destroyed, so
        // nothing on this thread can find a dead one.
        platform::SetThreadUIContext(nullptr);
        s->Context.reset();
    }
    platform::SetThreadUser(nullptr);
    {
        std::lock_guard lock(mutex_);
        --live_;
    }
    liveCv_.notify_all();
}

void TWebConsole::RunTask(TSession& s, Task& task) {
    try {
        task();
    } catch (const std::exception& e) {
        // Submit catches what its work throws, so this is the last net. The text is kept for the
        // request being answered, if it has no answer yet.
        if (s.Responder && !s.Responder->Replied) s.Responder->Error = e.what();
    }
}

// Lets blocking screen code wait for a person. The current request is answered first, with a state
// that shows the dialog or window; then the thread runs later tasks from inside the blocked call
// until the condition holds. Must be called on the session's thread with the screens held, and
// returns with them held again.
void TWebConsole::WaitUntil(TSession& s, const std::function<bool()>& done) {
    AdoptWindows(s);
    Flush(s);
    TSession::Task task;
    while (!done()) {
        // Released only while waiting for a task, so other sessions can work meanwhile. What the
        // screens share may have changed once the lock is back.
        s.Screens->unlock();
        const bool got = s.Pop(task);
        s.Screens->lock();
        if (!got) break;
        RunTask(s, task);
        AdoptWindows(s);
        // No Flush once the condition holds: the request that brought the answer gets its reply
        // after the resumed code has run on, and so shows what that code did. Flushing here would
        // send a state from before it.
        if (done()) break;
        Flush(s);
    }
}

void TWebConsole::AdoptWindows(TSession& s) {
    const auto open = platform::OpenForms();
    const std::set<platform::TForm*> isOpen(open.begin(), open.end());
    std::set<platform::TForm*> owned;
    for (auto it = s.Windows.begin(); it != s.Windows.end();)
        if (!isOpen.count(it->second)) it = s.Windows.erase(it);
        else owned.insert(it->second), ++it;
    // When the active window has closed, the one with the highest number takes over. With windows
    // 1, 2 and 3, closing 3 makes 2 active; the next new window becomes 4, since numbers are not
    // used again.
    if (!s.Windows.count(s.ActiveWindow)) s.ActiveWindow = s.Windows.empty() ? 0 : s.Windows.rbegin()->first;
    for (platform::TForm* f : open)
        if (!owned.count(f)) {
            const int number = ++s.NextWindow;
            s.Windows[number] = f;
            s.ActiveWindow = number;
        }
}

void TWebConsole::Flush(TSession& s) {
    if (!s.Responder) return;
    // Moved out before anything else, so that each request is answered once: a second set_value on
    // the same promise would throw. A call with no request waiting does nothing.
    auto p = std::move(s.Responder);
    s.Responder.reset();
    if (!p->Replied) {
        AdoptWindows(s);
        TReply r;
        r.Body = StateJson(s, p->Error);
        p->Answer(std::move(r));
    }
    p->Promise.set_value(std::move(p->Reply));
}

TReply TWebConsole::SessionGone(const std::string& token) const {
    {
        std::lock_guard lock(mutex_);
        if (idleEnded_.count(token)) {
            // An idle limit under a minute, say 45 seconds, casts down to 0, and the sentence then
            // leaves the number out.
            const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(limits_.IdleTimeout).count();
            return Refused(401, minutes > 0 ? "会话空闲超过 " + std::to_string(minutes) + " 分钟，已经结束，未保存的修改没有保存；请重新登录。"
                                            : std::string("会话空闲过久，已经结束，未保存的修改没有保存；请重新登录。"));
        }
    }
    return Refused(401, "会话不存在或已结束，请重新登录。");
}

TReply TWebConsole::Submit(const std::string& token, std::function<void(TPending&)> work) {
    auto s = Find(token);
    if (!s) return SessionGone(token);
    // Shared with the task, which may run long after this call has given up; the promise must
    // still exist then.
    auto p = std::make_shared<TPending>();
    auto answer = p->Promise.get_future();
    const bool queued = s->Push([this, p, session = s.get(), work = std::move(work)] {
        TSession& s = *session;
        s.Responder = p;
        p->Session = &s;
        // Checked when the task starts and not just when it is queued, because the console may
        // have begun to stop in between.
        if (Stopping()) {
            p->Answer(Refused(503, "主控台正在结束。"));
            return;
        }
        // Each request that reaches the session counts as use, also one that merely fetches the
        // state, so a page that keeps asking keeps its session alive.
        s.Touch();
        try {
            work(*p);
        } catch (const std::exception& e) {
            // Told with this request's answer, or with the session's next
            // one when a dialog answered this request meanwhile.
            if (s.Responder == p) p->Error = e.what();
            else s.Notices.push_back(e.what());
        }
    });
    if (!queued) return SessionGone(token);
    // Running out of time does not cancel the task: it stays queued or goes on running, and its
    // effect shows in a later state. Only its answer is lost.
    if (answer.wait_for(limits_.RequestWait) != std::future_status::ready)
        return Refused(503, "会话正忙（上一个请求还没有做完），请稍后再试。");
    return answer.get();
}

// ---------------------------------------------------------------- requests

TReply TWebConsole::Units() {
    std::lock_guard gil(screens_);
    try {
        json units = json::array();
        auto& ctx = platform::CurrentUIContext();
        // The same order by which SessionLogin picks a unit when none is given, so the first entry
        // of this list is also the default.
        auto rs = ctx.Database().Query("select StdCode, StdName from Sys_OrgUnit order by abs(LEVEL), StdCode");
        for (rs->First(); !rs->Eof(); rs->Next())
            units.push_back({{"code", rs->Fields(0).AsString()}, {"name", rs->Fields(1).AsString()}});
        return JsonReply(200, json{{"units", units}, {"today", platform::DateToStr(platform::Date())}});
    } catch (const std::exception& e) {
        return Refused(500, e.what());
    }
}

TReply TWebConsole::Login(const std::string& user, const std::string& password, const std::string& date,
                          const std::string& orgCode, const std::string& address) {
    // Reads the session map and the stopping flag, so the caller must hold the mutex. Answers ""
    // when there is room, else the sentence to show.
    auto capReached = [&]() -> std::string {
        if (stopping_) return "主控台正在结束。";
        if (sessions_.size() >= limits_.MaxSessions)
            return "同时登录的会话已达上限（" + std::to_string(limits_.MaxSessions) + " 个），请稍后再试。";
        size_t mine = 0;
        for (auto& [token, s] : sessions_)
            if (s->User.Name == user) ++mine;
        if (mine >= limits_.MaxSessionsPerUser)
            return "用户“" + user + "”同时登录的会话已达上限（" + std::to_string(limits_.MaxSessionsPerUser) +
                   " 个），请先退出其他会话。";
        return {};
    };
    {
        std::lock_guard lock(mutex_);
        // An early refusal that spares the password check. It reserves nothing, so the same test
        // is made again below.
        if (const std::string why = capReached(); !why.empty()) return Refused(503, why);
    }
    auto s = std::make_shared<TSession>();
    {
        std::lock_guard gil(screens_);
        try {
            if (user.empty()) throw EQELException("请输入用户名。");
            s->User = users_->Authenticate(user, password, address);
        } catch (const std::exception& e) {
            return Refused(401, std::string("登录失败：") + e.what());
        }
        s->Context = platform::NewLoginContext(platform::CurrentUIContext());
    }
    s->Token = NewToken();
    s->Date = date;
    s->Org = orgCode;
    s->Interaction = std::make_unique<TSessionUser>(*this, *s);
    {
        std::lock_guard lock(mutex_);
        // Tested again in the same locked block that adds the session. With one place left, two
        // logins may both pass the first test while passwords are checked; here the second of them
        // is refused.
        if (const std::string why = capReached(); !why.empty()) return Refused(503, why);
        s->Touch();  // idle from now: checking the password may have taken a while
        sessions_[s->Token] = s;
        // Raised together with the insertion and before the thread exists, so Stop cannot see zero
        // while a thread is about to start. SessionLoop lowers it.
        ++live_;
    }
    std::thread([this, s] { SessionLoop(s); }).detach();
    // The login proper is the session's first task, because the context it fills belongs to the
    // session's thread. Anything but 200, a timeout included, ends the session again.
    TReply r = Submit(s->Token, [this](TPending& p) { SessionLogin(p); });
    if (r.Status != 200) EndSession(s);
    else s->Touch();  // the person holds the answer from now
    return r;
}

void TWebConsole::SessionLogin(TPending& p) {
    TSession& s = *p.Session;
    auto& ctx = platform::CurrentUIContext();  // the session's own
    try {
        const platform::TDateTime when = s.Date.empty() ? platform::Date() : platform::StrToDate(s.Date);
        const platform::Variant id =
            s.Org.empty() ? ctx.Database().QueryValue("select RwID from Sys_OrgUnit order by abs(LEVEL), StdCode limit 1")
                          : ctx.Database().QueryValue("select RwID from Sys_OrgUnit where StdCode = ?", {platform::Variant(s.Org)});
        if (id.IsNull()) throw EQELException("组织单位 \"" + s.Org + "\" 不存在。");
        // The rights are applied to a context that is already logged in. If either step throws,
        // the answer is a 400 and Login ends the session.
        ctx.Login(when, int32_t(id.AsInt64()), s.User.Name, s.User.Guid);
        platform::rightskit::ApplyUserRights(ctx, s.User);
    } catch (const std::exception& e) {
        p.Answer(Refused(400, std::string("登录失败：") + e.what()));
        return;
    }
    p.Answer(JsonReply(200, json{{"token", s.Token},
                                 {"idleSeconds", std::chrono::duration_cast<std::chrono::seconds>(limits_.IdleTimeout).count()},
                                 {"login",
                                  {{"date", platform::DateToStr(ctx.GetCurrLoginDate())},
                                   {"org", ctx.GetOrgCode()},
                                   {"orgName", ctx.GetOrgName()},
                                   {"user", ctx.GetCurrUser()}}}}));
    // The data modules' after-login work; a window it shows waits in the
    // session's first state (the login is answered already).
    platform::NotifyAfterLogin();
}

TReply TWebConsole::Call(const std::string& token, const std::string& op, const json& body) {
    if (token.empty()) return Refused(401, "请求没有会话令牌，请先登录。");
    // A logout reads nothing but its "discard" flag: whatever else its body
    // holds, the session ends (or is asked about its unsaved bills).
    if (op != "logout")
        if (const std::string why = CheckRequestBody(body); !why.empty()) return Refused(400, why);
    // The body is copied into the task, which can outlive this call when the wait runs out. An
    // operation that returns without Answer, such as "state", is answered with the session's
    // state.
    return Submit(token, [this, op, body](TPending& p) {
        if (op == "state") return;
        // A question or a modal window waits: the session's other windows
        // take nothing until it is answered or closed (as behind a modal
        // window), so that nothing its waiting code holds goes away.
        if (op == "open" || op == "event") {
            TSession& s = *p.Session;
            if (s.Dialog && !s.Dialog->Answered) {
                p.Answer(Refused(409, "请先回答对话框“" + (s.Dialog->Caption.empty() ? s.Dialog->Box.Caption : s.Dialog->Caption) + "”。"));
                return;
            }
            // The windows are visited by rising number, so the modal window opened last wins.
            // "open" is refused while there is one, and "event" is let through just for that
            // window.
            int modal = 0;
            for (auto& [number, f] : s.Windows)
                if (platform::TForm* form = s.Window(number); form && form->IsModal()) modal = number;
            if (modal && (op == "open" || body.value("win", 0) != modal)) {
                p.Answer(Refused(409, "请先关闭模式窗口“" + s.Windows[modal]->Caption() + "”。"));
                return;
            }
        }
        if (op == "menu") return OpMenu(p);
        if (op == "open") return OpOpen(p, body);
        if (op == "event") return OpEvent(p, body);
        if (op == "answer") return OpAnswer(p, body);
        if (op == "rows") return OpRows(p, body);
        if (op == "download") return OpDownload(p, body);
        if (op == "logout") return OpLogout(p, body);
        p.Answer(Refused(404, "没有操作“" + op + "”。"));
    });
}

TReply TWebConsole::Upload(const std::string& token, const std::string& name, const std::string& bytes) {
    if (token.empty()) return Refused(401, "请求没有会话令牌，请先登录。");
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos ||
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return Refused(400, "上传的文件名含有路径或不允许的字符，未接收。");
    // The shift turns bytes into megabytes for the message: 33554432 >> 20 is 32.
    if (bytes.size() > limits_.MaxUpload)
        return Refused(413, "上传的文件超过 " + std::to_string(limits_.MaxUpload >> 20) + " MB，未接收。");
    return Submit(token, [name, bytes](TPending& p) {
        TSession& s = *p.Session;
        // A file is taken only while an "open" dialog waits; otherwise no screen code would
        // receive it and it would just lie in the folder.
        if (!s.Dialog || s.Dialog->Kind != "open" || s.Dialog->Answered) {
            p.Answer(Refused(409, "现在没有等待选择文件的对话框，上传的文件未接收。"));
            return;
        }
        // The browser's name never becomes a path: the file is numbered in
        // the session's folder and keeps only its extension.
        const std::string ext = SafeExtension(name);
        const std::string path = s.Folder.Path() + "/upload-" + std::to_string(++s.Uploads) + (ext.empty() ? "" : "." + ext);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(bytes.size()));
            if (!out) {
                std::error_code ec;
                std::filesystem::remove(path, ec);
                p.Answer(Refused(500, "上传的文件无法保存到会话的临时文件夹。"));
                return;
            }
        }
        // Kept so that texts for the page can show the person's name for the file instead of the
        // numbered path. The write above has its own scope, so the file is closed before the
        // dialog counts as answered.
        s.UploadNames[path] = name;
        s.Dialog->Path = path;
        s.Dialog->Ok = true;
        s.Dialog->Answered = true;
    });
}

void TWebConsole::OpLogout(TPending& p, const json& body) {
    TSession& s = *p.Session;
    // Unsaved bills are asked about in the page before the session ends.
    const bool discard = body.is_object() && body.contains("discard") && body["discard"].is_boolean() &&
                         body["discard"].get<bool>();
    // Only a true boolean in "discard" skips the question. Call lets a logout body through
    // unchecked, so a missing, misspelt or wrongly typed flag counts as not given. With unsaved
    // bills the answer is 409 with their captions and the session goes on.
    if (!discard) {
        json unsaved = json::array();
        for (auto& [number, f] : s.Windows)
            if (platform::TForm* form = s.Window(number); form && TK8Shell::HasUnsavedBills(*form))
                unsaved.push_back(form->Caption());
        if (!unsaved.empty()) {
            p.Answer(JsonReply(409, json{{"error", "有未保存的单据，退出登录将放弃这些修改。"}, {"unsaved", unsaved}}));
            return;
        }
    }
    // This only marks the session as ended. The running task still finishes and the reply set
    // below is sent by the Flush after it; the windows close after that.
    EndSession(Find(s.Token));
    p.Answer(JsonReply(200, json{{"ended", true}}));
}

void TWebConsole::EndSession(const std::shared_ptr<TSession>& s) {
    if (!s) return;
    {
        std::lock_guard lock(mutex_);
        // Takes away the token first, so new requests find no session, and leaves the rest to the
        // session's thread. End follows outside the mutex; a second call for the same session
        // changes nothing.
        sessions_.erase(s->Token);
    }
    // Its thread closes its windows when the task running ends (a waiting
    // dialog or modal window of the session gives up first).
    s->End();
}

void TWebConsole::EndIdleSessions() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<TSession>> idle;
    {
        std::lock_guard lock(mutex_);
        for (auto& [token, s] : sessions_)
            if (now - s->LastUse() > limits_.IdleTimeout) idle.push_back(s);
        // Noted before the sessions are ended, so that a request arriving just afterwards is told
        // about the idle time and not merely that the session is unknown. The list is held to 1000
        // tokens.
        for (auto& s : idle) idleEnded_[s->Token] = now;
        // The oldest are forgotten first.
        while (idleEnded_.size() > 1000)
            idleEnded_.erase(std::min_element(idleEnded_.begin(), idleEnded_.end(),
                                              [](const auto& x, const auto& y) { return x.second < y.second; }));
    }
    for (auto& s : idle) EndSession(s);
}

void TWebConsole::OpMenu(TPending& p) {
    json modules = json::array();
    // Maps a module to its index in the array, so entries gather under their module in order of
    // first appearance, even when its lines are not adjacent: lines of A, B, A give A with two
    // entries, then B with one. An index also stays right when the array grows.
    std::map<std::string, size_t> at;
    for (const auto& line : shell_.MenuLines()) {
        auto it = at.find(line.Module);
        if (it == at.end()) {
            it = at.emplace(line.Module, modules.size()).first;
            modules.push_back({{"title", line.Module}, {"entries", json::array()}});
        }
        modules[it->second]["entries"].push_back(
            {{"number", line.Number}, {"group", line.Group}, {"caption", line.Caption}});
    }
    p.Answer(JsonReply(200, json{{"modules", modules}}));
}

void TWebConsole::BillSet(platform::TForm& form, const std::string& words) {
    // The shell's "bill set" on this window: a code looked up as the field's
    // lookup does, a value the field refuses told in its words.
    const auto open = platform::OpenForms();
    const auto at = std::find(open.begin(), open.end(), &form);
    if (at == open.end()) throw EQELException("窗口已关闭。");
    // The shell counts open windows from 1 in the order of OpenForms, which is not the session's
    // own numbering, so the number is worked out from the position: the first open form is window
    // 1.
    shell_.Execute("window " + std::to_string(at - open.begin() + 1));
    shellOutput_.str("");
    shell_.Execute("bill set " + words);
    shellOutput_.str("");
}

void TWebConsole::OpOpen(TPending& p, const json& body) {
    // A menu entry by its number, or anything the shell's "open" takes by
    // caption (a menu entry, a bill format), as one word.
    const int number = body.value("entry", 0);
    const std::string caption = platform::Trim(body.value("caption", ""));
    // A positive entry number wins over a caption. With neither, the exception becomes the error
    // text in the state sent back.
    if (number <= 0 && caption.empty()) throw EQELException("没有指定要打开的导航项或标题。");
    shellOutput_.str("");
    shell_.Execute(number > 0 ? "navigate " + std::to_string(number) : "open " + QuoteWord(caption));
    // What the shell printed is its text view of the window; the page shows
    // the window itself.
    std::string said = shellOutput_.str();
    shellOutput_.str("");
    for (const auto& line : platform::SplitString(said, '\n'))
        if (line.rfind("（", 0) == 0) p.Session->Notices.push_back(line);  // which of several entries opened
}

void TWebConsole::OpEvent(TPending& p, const json& body) {
    TSession& s = *p.Session;
    const int win = body.value("win", 0);
    platform::TForm* form = s.Window(win);
    if (!form) {
        p.Answer(Refused(403, "窗口 " + std::to_string(win) + " 不存在或不属于本会话。"));
        return;
    }
    const std::string ev = body.value("ev", "");
    // Changes which window the state shows and touches nothing in the form itself.
    if (ev == "activate") {
        s.ActiveWindow = win;
        return;
    }
    std::string title;
    const std::string line = StepWords(*form, s, body, title);
    // The close box, or a 关闭 of a window with unsaved bills, asks what to
    // do with them first, as the shell does.
    if ((ev == "close" || (!line.empty() && StepLeavesWindow(*form, line))) && TK8Shell::HasUnsavedBills(*form) &&
        !shell_.AskToKeepBills(*form))
        return;
    // A step that ran and changed nothing is told as the shell tells it
    // ("窗口…没有关闭。", "没有处理任何数据…"): a notice on the page.
    const auto judge = line.empty() ? std::function<std::string(bool)>() : shell_.JudgeStep(*form, line, title);
    // Taken after the question about unsaved bills and before the event is applied, so the judge
    // hears only whether the event itself showed a box or window. A step that already told the
    // person something can then be judged differently from a silent one.
    const int shown = s.Shown;
    const TEventOutcome outcome = ApplyEvent(*form, s, body, [&](const std::string& words) { BillSet(*form, words); });
    if (outcome.Status != 200) return p.Answer(Refused(outcome.Status, outcome.Refusal));
    if (judge)
        if (const std::string failure = judge(s.Shown != shown); !failure.empty()) s.Notices.push_back(failure);
}

std::string TWebConsole::StepWords(platform::TForm& form, TSession& s, const json& body, std::string& title) {
    // The frame command a person's event stands for, naming the action or
    // control by its name (title: the caption a person reads): an action, a
    // button's click, a value or a choice.
    if (body.contains("act")) {
        // An unknown or nameless action gives an empty line, and OpEvent then skips the judging
        // but still applies the event. The line built here is used to judge the step, not to run
        // it: a "set" with value "12" on a control named Qty gives the words set, Qty and 12.
        auto* a = body["act"].is_number_integer() ? s.ActionOf(form, body["act"].get<int>()) : nullptr;
        if (!a || a->Name.empty()) return {};
        title = PlainCaption(a->Caption());
        return "exec " + QuoteWord(a->Name);
    }
    const std::string ev = body.value("ev", "");
    if (!body.contains("ctl") || !body["ctl"].is_number_integer()) return {};
    const platform::TControl* c = s.ControlOf(form, body["ctl"].get<int>());
    if (!c || c->Name.empty()) return {};
    auto text = [&](const char* key) {
        return body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : std::string();
    };
    if (ev == "click" && dynamic_cast<const platform::TButton*>(c)) {
        title = PlainCaption(c->Caption());
        return "exec " + QuoteWord(c->Name);
    }
    if (ev == "set") return "set " + QuoteWord(c->Name) + " " + QuoteWord(text("value"));
    if (ev == "select" || ev == "check") return ev + " " + QuoteWord(c->Name) + " " + QuoteWord(text("item"));
    return {};
}

void TWebConsole::OpAnswer(TPending& p, const json& body) {
    TSession& s = *p.Session;
    // The number must match the dialog now waiting, so a late click on an earlier dialog, or a
    // second click on the same one, cannot answer a question the person has not seen.
    if (!s.Dialog || s.Dialog->Answered || s.Dialog->Id != body.value("dialog", 0)) {
        p.Answer(Refused(409, "没有等待回答的这个对话框。"));
        return;
    }
    TDialog& d = *s.Dialog;
    if (d.Kind == "box") {
        const int result = body.value("result", 0);
        if (!platform::ResultInButtons(result, d.Box.Buttons)) {
            p.Answer(Refused(400, "对话框没有这个按钮。"));
            return;
        }
        d.Result = result;
    } else {
        d.Ok = body.value("ok", false);
        // Ok for an "open" dialog has to come with a file, and Upload does both at once. What
        // remains here is the cancel.
        if (d.Kind == "open" && d.Ok) {
            p.Answer(Refused(400, "请上传文件，或取消。"));
            return;
        }
        d.Text = body.value("text", "");
        if (d.Kind == "save" && d.Ok &&
            (d.Text.find_first_of("/\\") != std::string::npos || d.Text.find("..") != std::string::npos ||
             platform::Trim(d.Text).empty())) {
            p.Answer(Refused(400, "文件名“" + d.Text + "”不能为空，也不能含有路径。"));
            return;
        }
    }
    // Reached only by an accepted answer. The code that opened the dialog resumes after this task
    // returns, and the reply shows the state it leaves behind.
    d.Answered = true;
}

void TWebConsole::OpRows(TPending& p, const json& body) {
    TSession& s = *p.Session;
    platform::TForm* form = s.Window(body.value("win", 0));
    if (!form) return p.Answer(Refused(403, "窗口不存在或不属于本会话。"));
    platform::TControl* control = s.ControlOf(*form, body.value("ctl", 0));
    // A grid's visible scrolling rows, or a list's items, from the row asked for.
    auto* g = dynamic_cast<platform::TK8GridView*>(control);
    // A grid counts its scrolling rows and another control its list rows; -1 stands for no such
    // control, and a negative total is refused below.
    const int total = g ? int(GridScrollRows(*g).size()) : control ? ListRowCount(*control) : -1;
    if (total < 0) return p.Answer(Refused(403, "窗口中没有这个表格或列表。"));
    // Keeps the first row inside the list: with 50 rows a request for 80 starts at 49. An empty
    // list gives 0, because the upper bound is not allowed below 0.
    const int top = std::clamp(body.value("top", 0), 0, std::max(0, total - 1));
    s.GridTops[s.Id(*control)] = top;
    p.Answer(JsonReply(200, json{{"top", top},
                                 {"rows", total},
                                 {"html", g ? RenderGridRows(*g, top, kGridPageRows) : RenderListRows(*control, top, kGridPageRows)}}));
}

void TWebConsole::OpDownload(TPending& p, const json& body) {
    TSession& s = *p.Session;
    // The page names a download by number, looked up in this session's own list, so a request
    // cannot name a path. The file may have gone since it was offered, hence the second test.
    auto it = s.Downloads.find(body.value("id", 0));
    if (it == s.Downloads.end()) return p.Answer(Refused(404, "没有这个下载文件。"));
    std::ifstream in(it->second, std::ios::binary);
    if (!in) return p.Answer(Refused(404, "下载文件已不存在。"));
    TReply r;
    r.ContentType = "application/octet-stream";
    r.Body.assign(std::istreambuf_iterator<char>(in), {});
    r.FileName = std::filesystem::path(it->second).filename().string();
    p.Answer(std::move(r));
}

std::string TWebConsole::StateJson(TSession& s, const std::string& error) {
    // Exports written into the session's folder since the last look.
    std::error_code ec;
    if (s.Folder.Made())
        for (const auto& entry : std::filesystem::directory_iterator(s.Folder.Path(), ec)) {
            if (!entry.is_regular_file(ec)) continue;
            const std::string name = entry.path().filename().string();
            if (name.rfind("upload-", 0) == 0) continue;
            struct stat st{};
            if (::stat(entry.path().c_str(), &st) != 0) continue;
            // Time in nanoseconds paired with size, so 5 s and 7 ns gives 5000000007. A file
            // written again differs in one of the two and is offered anew under a new number; an
            // unchanged one is passed over.
            const auto mark = std::make_pair(int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, uintmax_t(st.st_size));
            auto& seen = s.Seen[entry.path().string()];
            if (seen == mark) continue;
            seen = mark;
            // Entries are not removed from the list, so its size plus one is a number not yet
            // used.
            const int number = int(s.Downloads.size()) + 1;
            s.Downloads[number] = entry.path().string();
            s.NewDownloads.push_back(number);
        }
    s.TrimIds();
    json j;
    j["windows"] = json::array();
    platform::TForm* modal = nullptr;
    int modalNumber = 0;
    for (auto& [number, f] : s.Windows) {
        platform::TForm* form = s.Window(number);
        if (!form) continue;
        j["windows"].push_back({{"id", number}, {"caption", form->Caption()}, {"modal", form->IsModal()}});
        if (form->IsModal()) modal = form, modalNumber = number;
    }
    // The page gets an ordinary window and, separately, the modal one over it. If the active
    // window is modal or gone, the ordinary window with the highest number is taken: with 1, 2 and
    // an active modal 3, the base is 2. 0 means there is none.
    int base = s.ActiveWindow;
    if (platform::TForm* f = s.Window(base); !f || f->IsModal()) {
        base = 0;
        for (auto& [number, f2] : s.Windows)
            if (s.Window(number) && !f2->IsModal()) base = number;
    }
    auto windowJson = [&](int number, platform::TForm& form) {
        TRendered r = RenderForm(form, s);
        if (!s.UploadNames.empty() || s.Folder.Made()) {
            // (a file name field shows the uploaded file by its own name)
            for (const auto& [path, name] : s.UploadNames)
                for (size_t at; (at = r.Html.find(path)) != std::string::npos;) r.Html.replace(at, path.size(), name);
        }
        return json{{"id", number}, {"caption", form.Caption()}, {"html", r.Html}, {"placeholders", r.Placeholders}};
    };
    if (auto* ctx = platform::FindCurrentUIContext(); ctx && ctx->IsLoggedIn())
        j["login"] = {{"user", ctx->GetCurrUser()},
                      {"date", platform::DateToStr(ctx->GetCurrLoginDate())},
                      {"org", ctx->GetOrgCode()}};
    j["active"] = base;
    // What the page warns of before the session ends idle: the time, and
    // the windows whose bills would be given up.
    j["idleSeconds"] = std::chrono::duration_cast<std::chrono::seconds>(limits_.IdleTimeout).count();
    json unsaved = json::array();
    for (auto& [number, f] : s.Windows)
        if (platform::TForm* form = s.Window(number); form && TK8Shell::HasUnsavedBills(*form)) unsaved.push_back(form->Caption());
    j["unsaved"] = unsaved;
    j["window"] = base ? windowJson(base, *s.Window(base)) : json(nullptr);
    j["modal"] = modal ? windowJson(modalNumber, *modal) : json(nullptr);
    if (s.Dialog && !s.Dialog->Answered) {
        const TDialog& d = *s.Dialog;
        json dj{{"id", d.Id}, {"kind", d.Kind}};
        if (d.Kind == "box") {
            const char* types[] = {"warning", "error", "information", "confirmation", "custom"};
            // The cast and limit keep the index within the five names; a larger type is shown as
            // "custom".
            dj["type"] = types[std::min<int>(d.Box.Type, 4)];
            dj["caption"] = d.Box.Caption;
            dj["text"] = s.ForPage(d.Box.Text);
            json buttons = json::array();
            for (platform::TMsgDlgButtons b : {platform::mbYes, platform::mbNo, platform::mbOK, platform::mbCancel,
                                               platform::mbAbort, platform::mbRetry, platform::mbIgnore})
                if (d.Box.Buttons & b) {
                    const int result = platform::ButtonResult(b);
                    buttons.push_back({{"result", result},
                                       {"caption", platform::ResultCaption(result)},
                                       {"default", result == d.Box.DefaultResult}});
                }
            dj["buttons"] = buttons;
        } else {
            dj["caption"] = d.Caption;
            dj["prompt"] = d.Prompt;
            dj["text"] = d.Text;
            dj["filter"] = d.Filter;
        }
        j["dialog"] = dj;
    } else {
        j["dialog"] = nullptr;
    }
    json downloads = json::array();
    for (int number : s.NewDownloads)
        downloads.push_back({{"id", number},
                             {"name", std::filesystem::path(s.Downloads[number]).filename().string()}});
    // Emptied once told, so a file is announced in one state only. It can still be fetched by its
    // number afterwards.
    s.NewDownloads.clear();
    j["downloads"] = downloads;
    if (!error.empty()) j["error"] = s.ForPage(error);
    if (!s.Notices.empty()) {
        json notices = json::array();
        for (const auto& n : s.Notices) notices.push_back(s.ForPage(n));
        j["notices"] = notices;
        // Notices gather from several steps, including errors of requests that a dialog had
        // already answered, and go out with the next state built. Without the clearing they would
        // appear again each time.
        s.Notices.clear();
    }
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace k8shell::serve
