// The browser console's sessions, each with a thread and a desk of its own.
//
// Each browser login is a session: a random token every request must
// carry, the user who logged in with a password, a login context of its
// own (user, date, unit, period), a desk of the screen kit of its own (its
// windows, its user steps, the messages its frames post), its own dialogs
// and a thread of its own on which all of that runs. A request of a session
// becomes a task on that session's thread; the screens are
// single-threaded, so a session thread runs only while it holds the
// screens' lock. A task that shows a message box, a chooser or a modal
// window waits for the person's answer on its own thread, giving the lock
// up meanwhile: the request that caused it is answered at once with the
// dialog to show, the session's later requests run inside the wait until
// the answer comes, and every other session goes on as before. A window
// belongs to the desk it was opened on, a dialog to the thread that asked,
// so nothing of one session reaches another; an abandoned dialog costs only
// its own session, which ends after its idle time.
//
// Events name windows, controls and actions by the numbers the renderer
// gave them, and arrive at the control as the shell's frame commands
// deliver them: the same user steps.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <sstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "K8Shell.h"
#include "platform/rightskit/users.h"

namespace platform {
class TForm;
class TControl;
class TComponent;
}

namespace k8shell::serve {

struct TReply {
    int Status = 200;
    std::string ContentType = "application/json; charset=utf-8";
    std::string Body;
    std::string FileName;  // a download: its name for the browser
};

struct TConsoleLimits {
    std::chrono::seconds IdleTimeout{30 * 60};
    size_t MaxUpload = size_t(20) << 20;
    // How long a request waits for the console's thread before it is told the console is busy.
    std::chrono::seconds RequestWait{120};
    // Sessions at once, in all and of one user.
    size_t MaxSessions = 64;
    size_t MaxSessionsPerUser = 8;
};

// Checks what a request body carries before anything uses it: every field
// the console reads has its type (a number an integer within its range, a
// text a text of bounded length, a flag true or false). Answers "" when the
// body may be used, else the refusal in the system's words.
std::string CheckRequestBody(const nlohmann::json& body);

class TSession;

class TWebConsole {
public:
    // shell: opened on its database (its process context is the one the
    // sessions' login contexts are made from).
    TWebConsole(TK8Shell& shell, std::ostringstream& shellOutput, TConsoleLimits limits = {});
    ~TWebConsole();
    TWebConsole(const TWebConsole&) = delete;
    TWebConsole& operator=(const TWebConsole&) = delete;

    // Starts the idle timer; Stop ends every session and waits for their threads.
    void Start();
    void Stop();

    // ---- requests (any thread; each waits for its answer)
    // The units a person may log in to: [{code, name}].
    TReply Units();
    // A new session of the user, whose password is checked (address: where
    // the request came from, for the slowing of repeated failures), logged
    // in at date ("" today) in the unit; answers its token.
    TReply Login(const std::string& user, const std::string& password, const std::string& date,
                 const std::string& orgCode, const std::string& address = {});
    // The operations of a session (op: "state", "menu", "open", "event",
    // "answer", "rows", "logout", "download"). A missing or unknown token is
    // refused (401).
    TReply Call(const std::string& token, const std::string& op, const nlohmann::json& body);
    // An upload answering the session's open-file chooser: the file's name
    // as the browser gives it (only its extension is kept) and its bytes.
    TReply Upload(const std::string& token, const std::string& name, const std::string& bytes);

    // Ends sessions idle longer than the limit (the timer runs it).
    void EndIdleSessions();
    size_t SessionCount() const;
    bool Stopping() const;
    platform::rightskit::TUserStore& Users() { return *users_; }

    class TSessionUser;
    struct TPending;  // a request waiting for its session's thread

private:
    using Task = std::function<void()>;
    TReply Submit(const std::string& token, std::function<void(TPending&)> work);
    std::shared_ptr<TSession> Find(const std::string& token) const;
    void SessionLoop(const std::shared_ptr<TSession>& s);
    void RunTask(TSession& s, Task& task);
    // Answers the request waiting for the session (renders its state).
    void Flush(TSession& s);
    // Runs the session's later requests until done() holds: a dialog or
    // modal window of the session waits for its answer, the screens' lock
    // given up while nothing of the session runs.
    void WaitUntil(TSession& s, const std::function<bool()>& done);
    void EndSession(const std::shared_ptr<TSession>& s);
    // Numbers the session's windows (those of its desk).
    void AdoptWindows(TSession& s);
    std::string StateJson(TSession& s, const std::string& error);

    // the operations (session thread)
    void SessionLogin(TPending& p);
    void OpMenu(TPending& p);
    void OpOpen(TPending& p, const nlohmann::json& body);
    void OpEvent(TPending& p, const nlohmann::json& body);
    // The frame command an event stands for ("exec ActAudit"); empty for events the shell does not judge.
    static std::string StepWords(platform::TForm& form, TSession& s, const nlohmann::json& body, std::string& title);
    void OpAnswer(TPending& p, const nlohmann::json& body);
    void OpRows(TPending& p, const nlohmann::json& body);
    void OpDownload(TPending& p, const nlohmann::json& body);
    void OpLogout(TPending& p, const nlohmann::json& body);
    // Runs the shell's "bill set <words>" on the window.
    void BillSet(platform::TForm& form, const std::string& words);

    TK8Shell& shell_;
    std::ostringstream& shellOutput_;
    TConsoleLimits limits_;
    std::unique_ptr<platform::rightskit::TUserStore> users_;

    // The screens' lock: the screen kit, the shell, the data modules and the
    // database connection are one thread's at a time.
    std::mutex screens_;

    mutable std::mutex mutex_;  // sessions_, stopping_, live_
    std::map<std::string, std::shared_ptr<TSession>> sessions_;
    // Sessions the idle timer ended, so that their next request is told why (bounded).
    std::map<std::string, std::chrono::steady_clock::time_point> idleEnded_;
    // The refusal of a request whose session is gone.
    TReply SessionGone(const std::string& token) const;
    bool stopping_ = false;
    int live_ = 0;  // session threads running
    std::condition_variable liveCv_;
    std::thread timer_;
    std::condition_variable timerCv_;
    friend class TSessionUser;
};

}  // namespace k8shell::serve
