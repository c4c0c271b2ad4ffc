// The console's soak run (not a test; run by hand): sessions at once on one
// database file through the console's HTTP interface for a while, each
// saving new bills, reopening and changing the latest bill (two people on
// one bill: the later save is refused by the row-version check), looking at
// its state and leaving questions open for a moment at random. Prints the
// saves, the refusals, the errors, the lost or crossed windows and the
// 95th-percentile time of a save and of an open.
//
//     build/bin/k8shell_serve_soak [--sessions 20] [--minutes 10] [--seed 1] [--seeds DIR]
//
// --seeds DIR keeps the request bodies the run sent (up to 200), each as a
// file of the console fuzz target's input: the door's byte, then the body.
#include <httplib.h>

#include "kept_client.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "K8Shell.h"
#include "K8ShellScript.h"
#include "WebConsole.h"
#include "WebHttp.h"
#include "platform/screens/msgbox.h"

using namespace k8shell;
using namespace k8shell::serve;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// One password serves every soak user: main gives it to AddUser and LogIn sends it, so the two
// must agree.
constexpr const char* kPassword = "soak-password-1";

// Totals shared by all the session threads. The counters are atomic; the vectors are guarded by
// Lock while the threads run, and main reads them without it only after joining those threads.
struct TFigures {
    std::mutex Lock;
    std::vector<double> SaveSeconds, OpenSeconds;
    std::atomic<int> Saves{0}, Refusals{0}, Errors{0}, Crossed{0}, Lost{0}, Dialogs{0}, Resent{0};
    std::vector<std::string> ErrorTexts;
    std::string SeedFolder;
    std::atomic<int> SeedsKept{0};
    // Writes one request as a seed file, if a folder was given and the path is in the table. A
    // path's place in the table is its door byte, so the two empty entries must stay: they put
    // /api/state at 3, and its file starts with byte 3 followed by the JSON text. The folder must
    // already exist, since ofstream creates none.
    void Keep(const std::string& path, const json& body) {
        static const std::vector<std::string> doors = {"/api/login", "", "", "/api/state", "/api/menu", "/api/open",
                                                       "/api/event", "/api/answer", "/api/rows", "/api/download", "/api/logout"};
        if (SeedFolder.empty() || SeedsKept >= 200) return;
        const auto at = std::find(doors.begin(), doors.end(), path);
        if (at == doors.end()) return;
        // Doors 3.. are the operations in the fuzz target's order from "state" (3 % 8).
        const int door = at == doors.begin() ? 0 : int(at - doors.begin());
        // The atomic post-increment gives each thread its own number, so two sessions never write
        // the same seed file.
        std::ofstream out(SeedFolder + "/seed-" + std::to_string(SeedsKept++), std::ios::binary);
        out << char(door) << body.dump();
    }
    // Counts every error but keeps only the first 20 texts, so a run that fails throughout doesn't
    // pile up memory or flood the report. It takes Lock itself, so it must not be called with Lock
    // held.
    void Error(const std::string& text) {
        ++Errors;
        std::lock_guard lock(Lock);
        if (ErrorTexts.size() < 20) ErrorTexts.push_back(text);
    }
};

// Returns the number caught by the pattern's first group, or 0 when nothing matches. Callers read
// 0 as "not found", and the group must match digits only for stoi.
int FindNumber(const std::string& html, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(html, m, std::regex(pattern))) return 0;
    return std::stoi(m[1]);
}

// One logged-in session with its own connection, used by a single thread. Each action goes through
// Call, which posts the request and checks the answer for foreign logins and windows; only login
// and logout use Post directly. Everything shared with other sessions is in f_, which must outlive
// this object.
class TPerson {
public:
    TPerson(int port, TFigures& figures, std::string user, std::string date)
        : cli_(std::make_unique<k8shell::serve::testing::TKeptClient>("127.0.0.1", port)), f_(figures), user_(std::move(user)), date_(std::move(date)) {
        // With ten minutes allowed for an answer, a slow save shows up in the measured times
        // instead of as a request without an answer.
        cli_->SetReadTimeout(600);
    }

    // Must succeed before the other steps: Post sends the token header only once token_ is filled
    // here.
    bool LogIn() {
        json st;
        if (!Post("/api/login", json{{"user", user_}, {"password", kPassword}, {"date", date_}, {"org", "001"}}, st)) return false;
        token_ = st.value("token", "");
        return !token_.empty();
    }
    void LogOut() { json st; Post("/api/logout", json{{"discard", true}}, st); }

    // A new bill saved, then closed.
    void NewBill(const std::string& code) {
        int win = 0;
        json st;
        if (!Open(win, st)) return;
        if (!Act(win, "新增", st) || !Set(win, "BillCode", code, st) || !Set(win, "Remark", "新建", st)) return;
        Save(win);
        Close(win);
    }
    // The latest bill reopened, changed and saved (refused when another
    // person saved it meanwhile).
    void ChangeLatest(const std::string& remark) {
        int win = 0;
        json st;
        if (!Open(win, st)) return;
        if (!Act(win, "末张", st)) return;
        // The latest bill is shown but can't be edited, so the window is closed at once and
        // nothing is saved.
        if (!Act(win, "修改", st)) return Close(win);
        if (!Set(win, "Remark", remark, st)) return Close(win);
        Save(win);
        Close(win);
    }
    // A question left open for a moment, then answered.
    void HoldQuestion(const std::string& code, std::chrono::milliseconds hold) {
        int win = 0;
        json st;
        if (!Open(win, st)) return;
        if (!Act(win, "新增", st) || !Set(win, "BillCode", code, st)) return;
        if (!Call("event", json{{"win", win}, {"ev", "close"}}, st)) return;
        // Closing a new bill that has a code but was not saved must raise a question; an answer
        // without one is counted as an error.
        if (st["dialog"].is_null()) return f_.Error("关闭未保存的单据没有提问");
        ++f_.Dialogs;
        // Only this session's thread sleeps. The others go on working while the question stays
        // open on the server.
        std::this_thread::sleep_for(hold);
        // The body is built from st before Call overwrites st with the new answer.
        Call("answer", json{{"dialog", st["dialog"].value("id", 0)}, {"result", platform::mrNo}}, st);
        Expect(st);
    }
    void Look() {
        json st;
        Call("menu", json::object(), st);
        Call("state", json::object(), st);
    }

private:
    // Sends one request and returns true only for status 200. Without an answer, out keeps its old
    // content; with another status it holds whatever body came back.
    bool Post(const std::string& path, const json& body, json& out) {
        httplib::Headers headers;
        if (!token_.empty()) headers.emplace("X-K8-Token", token_);
        f_.Keep(path, body);
        auto r = cli_->Post(path, headers, body.dump(), "application/json");
        // The client's count runs over its whole life, so only the increase since the last request
        // is added to the shared total. Going from 2 to 3 adds 1.
        f_.Resent += cli_->Resent() - resentSeen_;
        resentSeen_ = cli_->Resent();
        if (!r) {
            f_.Error(path + " 没有回答（" + httplib::to_string(r.error()) + "）");
            return false;
        }
        // Parsing with exceptions off lets a body that isn't JSON, such as a plain error page,
        // reach the status check below instead of throwing.
        out = json::parse(r->body, nullptr, false);
        if (r->status != 200) {
            f_.Error(path + " " + std::to_string(r->status) + " " + r->body.substr(0, 200));
            return false;
        }
        return true;
    }
    // Checks each answer for another session's data: the login must have this user and date, and
    // each listed window must be in mine_. An "error" member is counted but still returns true,
    // because the request was answered.
    bool Call(const std::string& op, const json& body, json& st) {
        if (!Post("/api/" + op, body, st)) return false;
        // Only this person's login and windows.
        if (st.contains("login") && (st["login"].value("user", "") != user_ || st["login"].value("date", "") != date_)) ++f_.Crossed;
        if (st.contains("windows") && op != "open")  // (an open's new window is looked at by Open)
            for (const auto& w : st["windows"])
                if (std::find(mine_.begin(), mine_.end(), w.value("id", 0)) == mine_.end()) ++f_.Crossed;
        if (st.contains("error")) f_.Error(op + "：" + st.value("error", ""));
        return true;
    }
    // Opens the sample bill and returns its window id in win. The time is recorded even when the
    // call fails.
    bool Open(int& win, json& st) {
        const auto start = Clock::now();
        const bool ok = Call("open", json{{"caption", "示例单据"}}, st);
        Took(f_.OpenSeconds, start);
        if (!ok) return false;
        // The window the open made is this session's newest.
        win = st.value("active", 0);
        // Ids stay in mine_ after their window is closed, so an answer that names an earlier
        // window again, or none, counts as lost.
        const bool fresh = win > 0 && std::find(mine_.begin(), mine_.end(), win) == mine_.end();
        if (!fresh) {
            ++f_.Lost;
            return false;
        }
        mine_.push_back(win);
        for (const auto& w : st["windows"])
            if (w.value("id", 0) != win && std::find(mine_.begin(), mine_.end(), w.value("id", 0)) == mine_.end()) ++f_.Crossed;
        return true;
    }
    // Presses a button by its caption. The action number is read from a freshly fetched state, not
    // remembered from an earlier page. The caption must be the button's whole text: data-act="12"
    // on a button reading 新增 gives 12.
    bool Act(int win, const std::string& caption, json& st) {
        json now;
        if (!Call("state", json::object(), now)) return false;
        const int act = FindNumber(now["window"].is_null() ? "" : now["window"].value("html", ""),
                                   "data-act=\"(\\d+)\"[^>]*>" + caption + "</button>");
        if (!act) {
            f_.Error("没有操作 " + caption);
            return false;
        }
        return Call("event", json{{"win", win}, {"act", act}}, st) && Expect(st);
    }
    // Sets one field through the bill view, whose control id is looked up in the current page. The
    // pattern needs data-id to come before class within the same tag.
    bool Set(int win, const std::string& field, const std::string& value, json& st) {
        json now;
        if (!Call("state", json::object(), now)) return false;
        const int view = FindNumber(now["window"].is_null() ? "" : now["window"].value("html", ""),
                                    "data-id=\"(\\d+)\"[^>]*class=\"k8-box k8-billview\"");
        return Call("event", json{{"win", win}, {"ctl", view}, {"ev", "billset"}, {"field", field}, {"value", value}}, st) &&
               Expect(st);
    }
    void Save(int win) {
        json now;
        if (!Call("state", json::object(), now)) return;
        const int act = FindNumber(now["window"].value("html", ""), "data-act=\"(\\d+)\"[^>]*>保存</button>");
        json st;
        // The clock starts after the state request that finds the button, so the figure covers the
        // save event alone. Refused saves are timed as well.
        const auto start = Clock::now();
        const bool ok = Call("event", json{{"win", win}, {"act", act}}, st);
        Took(f_.SaveSeconds, start);
        if (!ok) return;
        if (!st["dialog"].is_null()) {
            const std::string text = st["dialog"].value("text", "");
            // A refusal is recognised only by this piece of the message. If the wording changes in
            // the system, refusals will be counted as errors and the run will fail.
            if (text.find("已被其他用户") != std::string::npos) ++f_.Refusals;
            else f_.Error("保存时：" + text);
            Call("answer", json{{"dialog", st["dialog"].value("id", 0)}, {"result", st["dialog"]["buttons"][0].value("result", 1)}}, st);
            return;
        }
        ++f_.Saves;
    }
    void Close(int win) {
        json st;
        if (!Call("event", json{{"win", win}, {"ev", "close"}}, st)) return;
        // A bill whose save was refused may still ask on closing; mrNo answers it so that no
        // question is left open for the next step.
        if (!st["dialog"].is_null()) Call("answer", json{{"dialog", st["dialog"].value("id", 0)}, {"result", platform::mrNo}}, st);
    }
    // A step that should not have asked: its box is an error, answered.
    bool Expect(json& st) {
        // Indexing a non-const json object adds a missing key as null, so an answer with no
        // "dialog" member passes as no question.
        if (st["dialog"].is_null()) return true;
        f_.Error("意外的对话框：" + st["dialog"].value("text", ""));
        Call("answer", json{{"dialog", st["dialog"].value("id", 0)}, {"result", st["dialog"]["buttons"][0].value("result", 1)}}, st);
        return false;
    }
    void Took(std::vector<double>& list, Clock::time_point start) {
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        std::lock_guard lock(f_.Lock);
        list.push_back(s);
    }

    std::unique_ptr<k8shell::serve::testing::TKeptClient> cli_;
    int resentSeen_ = 0;
    TFigures& f_;
    std::string user_, date_, token_;
    std::vector<int> mine_;
};

// Takes a copy, so sorting leaves the caller's list alone. With 100 values and p = 0.95 it returns
// index 95, the 96th smallest; the min keeps p = 1 inside the list.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    int sessions = 20, seed = 1;
    std::string seedFolder;
    double minutes = 10;
    const char* usage = "用法：k8shell_serve_soak [--sessions 20] [--minutes 10] [--seed 1] [--seeds 目录]\n";
    // Options come in pairs of name and value, hence the step of 2. Help is therefore recognised
    // only where a name is expected.
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        }
        const bool known = a == "--sessions" || a == "--minutes" || a == "--seed" || a == "--seeds";
        if (!known || i + 1 >= argc) {
            std::cerr << (known ? "选项 " + a + " 缺少取值。\n" : "不认识的选项：" + a + "\n") << usage;
            return 2;
        }
        if (a == "--sessions") sessions = std::atoi(argv[i + 1]);
        else if (a == "--minutes") minutes = std::atof(argv[i + 1]);
        else if (a == "--seed") seed = std::atoi(argv[i + 1]);
        else seedFolder = argv[i + 1];
    }
    // atoi and atof give 0 for text that isn't a number, so such values for sessions and minutes
    // are turned away here too.
    if (sessions < 1 || minutes <= 0) {
        std::cerr << "会话数应至少为 1，分钟数应大于 0。\n" << usage;
        return 2;
    }
    // Declared before the shell, so it is destroyed after the shell that has the database in this
    // folder open.
    TScriptTempFolder folder;
    const std::string db = folder.Path() + "/soak.db";
    std::ostringstream said;
    TK8Shell shell(said);
    shell.OpenDatabase(db);
    shell.Login("2025-03-01", "");
    shell.Execute("bill sample");
    TConsoleLimits limits;
    limits.MaxSessions = size_t(sessions) + 4;
    TWebConsole console(shell, said, limits);
    // About four sessions share each user: 20 sessions give 5 users, and 3 sessions still give 1.
    const int users = std::max(1, sessions / 4);
    for (int u = 0; u < users; ++u) console.Users().AddUser("soak" + std::to_string(u), kPassword);
    console.Start();
    TConsoleHttp http(console, "127.0.0.1", 0, size_t(1) << 20);
    std::thread server([&] { http.Run(); });
    while (!http.Running()) std::this_thread::yield();

    TFigures figures;
    figures.SeedFolder = seedFolder;
    {
        // Saves one bill before the others start, so that a session whose first step is to change
        // the latest bill finds one.
        TPerson first(http.Port(), figures, "soak0", "2025-01-10");
        if (first.LogIn()) {
            first.NewBill("K-first");
            first.LogOut();
        }
    }
    // Fractions of a minute work: 0.5 gives 30000 milliseconds.
    const auto end = Clock::now() + std::chrono::milliseconds(int64_t(minutes * 60000));
    std::vector<std::thread> people;
    for (int i = 0; i < sessions; ++i)
        people.emplace_back([&, i] {
            // Each session has its own repeatable series of choices: seed 1 and session 3 start
            // from 1003. The interleaving of the threads still varies between runs.
            std::mt19937 rng(unsigned(seed * 1000 + i));
            // Sessions of one user get different dates, so Call can tell their logins apart.
            // Session 0 gets 2025-01-10 and session 5, the same user among 20 sessions, gets
            // 2025-06-15. The date pattern repeats after 36 sessions.
            const std::string date = "2025-" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "-1" + std::to_string(i % 9);
            TPerson p(http.Port(), figures, "soak" + std::to_string(i % users), date);
            if (!p.LogIn()) return;
            // The time is checked only between steps, so a step begun before the end is finished.
            // The code joins session and step, as in K3-12, which keeps codes distinct across
            // sessions.
            for (int n = 0; Clock::now() < end; ++n) {
                const std::string code = "K" + std::to_string(i) + "-" + std::to_string(n);
                // Out of ten rolls, 0 to 3 make a new bill, 4 to 6 change the latest, 7 and 8 only
                // look, and 9 holds a question for 200 to 2999 milliseconds.
                const unsigned roll = rng() % 10;
                if (roll < 4) p.NewBill(code);
                else if (roll < 7) p.ChangeLatest("改" + code);
                else if (roll < 9) p.Look();
                else p.HoldQuestion(code, std::chrono::milliseconds(200 + rng() % 2800));
            }
            p.LogOut();
        });
    // The sessions must end first, as they still log out over HTTP. Then the HTTP server is
    // stopped and its thread joined, and the console goes last.
    for (auto& t : people) t.join();
    http.Stop();
    server.join();
    console.Stop();
    std::cout << "会话 " << sessions << " 个，" << minutes << " 分钟，一个数据库文件\n"
              << "保存成功 " << figures.Saves << " 次；行版本检查拒绝 " << figures.Refusals << " 次；其他错误 "
              << figures.Errors << " 个；丢失的窗口 " << figures.Lost << " 个；串到别的会话的窗口或登录 "
              << figures.Crossed << " 个；留着不答的提问 " << figures.Dialogs << " 个；连接刚被关闭而重发的请求 " << figures.Resent << " 个\n"
              << "保存 " << figures.SaveSeconds.size() << " 次，95% 用时 " << Percentile(figures.SaveSeconds, 0.95)
              << " 秒（目标 0.5 秒）；打开 " << figures.OpenSeconds.size() << " 次，95% 用时 "
              << Percentile(figures.OpenSeconds, 0.95) << " 秒（目标 1 秒）\n";
    for (const auto& e : figures.ErrorTexts) std::cout << "  错误：" << e << "\n";
    // Refused saves and resent requests are expected and don't fail the run; errors, crossed data
    // and lost windows do.
    return figures.Errors == 0 && figures.Crossed == 0 && figures.Lost == 0 ? 0 : 1;
}
