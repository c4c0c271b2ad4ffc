// The browser console's sessions and the one thread the screens run on.
//
// The screens are single-threaded, as the run time's message loop is: every
// request of every browser session becomes a task on the console's thread
// (Submit). A task that shows a message box, a chooser or a modal window
// waits there for the person's answer the way a modal loop does: the
// request that caused it is answered at once with the dialog to show, and
// later requests run inside the waiting loop until the answer comes (a
// later request of another session included).
//
// Each browser login is a session: a random token that every request must
// carry, its own login date and unit (the console logs in again when it
// changes sessions), the windows it opened (no other session reaches them),
// a private temporary folder for uploads and exports (removed with the
// session), and its idle time. Events name windows, controls and actions by
// the numbers the renderer gave them, and arrive at the control as the
// shell's frame commands deliver them: the same user steps.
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
};

class TSession;

class TWebConsole {
public:
    // shell: opened on its database (the console logs sessions in on it).
    TWebConsole(TK8Shell& shell, std::ostringstream& shellOutput, TConsoleLimits limits = {});
    ~TWebConsole();
    TWebConsole(const TWebConsole&) = delete;
    TWebConsole& operator=(const TWebConsole&) = delete;

    // Starts the console's thread; Stop ends every session and the thread.
    void Start();
    void Stop();

    // ---- requests (any thread; each waits for its task)
    // The units a person may log in to: [{code, name}].
    TReply Units();
    // A new session logged in at date ("" today) in the unit; answers its token.
    TReply Login(const std::string& date, const std::string& orgCode);
    // The operations of a session (op: "state", "menu", "open", "event",
    // "answer", "rows", "logout", "download", "upload"). A missing or unknown
    // token is refused (401).
    TReply Call(const std::string& token, const std::string& op, const nlohmann::json& body);
    // An upload answering the session's open-file chooser: the file's name
    // as the browser gives it (only its extension is kept) and its bytes.
    TReply Upload(const std::string& token, const std::string& name, const std::string& bytes);

    // Ends sessions idle longer than the limit (the console's thread runs it on a timer).
    void EndIdleSessions();
    size_t SessionCount() const;
    bool Stopping() const;

    // The user interaction the screens reach while the console runs (installed by Start).
    class TWebUser;

private:
    using Task = std::function<void()>;
    struct TPending;
    TReply Submit(const std::string& token, std::function<void(TPending&)> work);
    void Post(Task task);
    bool PopTask(Task& task, bool wait);
    void Loop();
    void RunTask(Task& task);
    // Answers the request waiting for the console (renders its session).
    void Flush();
    // Runs later requests until done() holds: a dialog or modal window
    // of the active session waits for its answer.
    void WaitUntil(const std::function<bool()>& done);
    void EnsureLogin(TSession& session);
    void EndSession(const std::shared_ptr<TSession>& session);
    // Windows opened since the last look belong to the active session;
    // closed ones leave their sessions.
    void AdoptWindows();
    std::string StateJson(TSession& session, const std::string& error);
    std::shared_ptr<TSession> Find(const std::string& token);

    // the operations (console thread)
    void OpMenu(TPending& p);
    void OpOpen(TPending& p, const nlohmann::json& body);
    void OpEvent(TPending& p, const nlohmann::json& body);
    void OpAnswer(TPending& p, const nlohmann::json& body);
    void OpRows(TPending& p, const nlohmann::json& body);
    void OpDownload(TPending& p, const nlohmann::json& body);
    // Runs the shell's "bill set <words>" on the window.
    void BillSet(platform::TForm& form, const std::string& words);

    TK8Shell& shell_;
    std::ostringstream& shellOutput_;
    TConsoleLimits limits_;
    std::unique_ptr<TWebUser> user_;

    mutable std::mutex mutex_;  // the queue, and the session count
    std::condition_variable cv_;
    std::deque<Task> queue_;
    bool stopping_ = false;
    std::thread thread_;
    std::thread timer_;
    std::condition_variable timerCv_;

    // console thread only
    std::map<std::string, std::shared_ptr<TSession>> sessions_;
    size_t sessionCount_ = 0;  // under mutex_
    std::shared_ptr<TPending> responder_;
    std::shared_ptr<TSession> active_;
    std::string loginKey_;  // the date and unit the console is logged in with
    int nextWindow_ = 0;
    friend class TWebUser;
};

}  // namespace k8shell::serve
