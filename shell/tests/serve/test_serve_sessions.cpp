// Several people at once through the console's own HTTP interface: each
// session opens windows, answers its questions and saves bills while
// another session holds a question open; every session sees only its own
// windows and its own login, and a question nobody answers delays no other
// session. Idle connections held open never keep a request waiting.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include "K8Shell.h"
#include "WebConsole.h"
#include "kept_client.h"
#include "WebHttp.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/platscreens.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace test_serve_sessions {

using namespace k8shell;
using namespace k8shell::serve;
using json = nlohmann::json;

namespace {

constexpr const char* kPassword = "a-long-pass-1";

// Why a request got no answer, in words that tell a refused connection
// from a reset or a timeout (errno as the failing call left it).
std::string NoAnswer(httplib::Error error, int err) {
    std::string kind = httplib::to_string(error);
    if (err == ECONNREFUSED) kind += " (connection refused)";
    else if (err == ECONNRESET || err == EPIPE) kind += " (connection reset)";
    else if (err == EAGAIN || err == ETIMEDOUT || error == httplib::Error::ConnectionTimeout) kind += " (timeout)";
    else if (err != 0) kind += std::string(" (") + std::strerror(err) + ")";
    return kind;
}

// One browser page: its connection, its session's token, the last state.
struct TPage {
    explicit TPage(int port) : Cli("127.0.0.1", port) { Cli.SetReadTimeout(300); }
    k8shell::serve::testing::TKeptClient Cli;
    std::string Token;
    json Login;

    std::pair<int, json> Post(const std::string& path, const json& body) {
        httplib::Headers headers;
        if (!Token.empty()) headers.emplace("X-K8-Token", Token);
        errno = 0;
        auto r = Cli.Post(path, headers, body.dump(), "application/json");
        if (!r) return {0, json{{"error", "no answer: " + NoAnswer(r.error(), errno)}}};
        return {r->status, json::parse(r->body, nullptr, false)};
    }
    bool LogIn(const std::string& user, const std::string& date) {
        auto [status, data] = Post("/api/login", json{{"user", user}, {"password", kPassword}, {"date", date}, {"org", "001"}});
        if (status != 200) {
            ADD_FAILURE() << user << ": " << data.dump();
            return false;
        }
        Token = data.value("token", "");
        Login = data["login"];
        return true;
    }
    // An operation that must succeed; answers the session's state.
    json Call(const std::string& op, const json& body = json::object()) {
        auto [status, data] = Post("/api/" + op, body);
        EXPECT_EQ(status, 200) << op << " " << body.dump() << ": " << data.dump();
        if (data.contains("error")) ADD_FAILURE() << op << " " << body.dump() << ": " << data.dump();
        return data;
    }
};

int FindNumber(const std::string& html, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(html, m, std::regex(pattern))) return 0;
    return std::stoi(m[1]);
}

int ActionId(const json& state, const std::string& caption) {
    return FindNumber(state["window"].value("html", ""), "data-act=\"(\\d+)\"[^>]*>" + caption + "</button>");
}

int BillViewId(const json& state) {
    return FindNumber(state["window"].value("html", ""), "data-id=\"(\\d+)\"[^>]*class=\"k8-box k8-billview\"");
}

// Opens a new sample bill and types its number; answers the window's number.
int NewBill(TPage& page, const std::string& code) {
    json st = page.Call("open", json{{"caption", "示例单据"}});
    const int win = st.value("active", 0);
    EXPECT_GT(win, 0) << st.dump();
    st = page.Call("event", json{{"win", win}, {"act", ActionId(st, "新增")}});
    page.Call("event", json{{"win", win}, {"ctl", BillViewId(st)}, {"ev", "billset"}, {"field", "BillCode"}, {"value", code}});
    return win;
}

// Every window the state shows holds only this session's bill numbers.
void ExpectOnlyOwn(const json& state, const std::string& own, const std::string& othersPrefix) {
    const std::string html = state["window"].is_null() ? "" : state["window"].value("html", "");
    std::smatch m;
    std::string rest = html;
    const std::regex codes(othersPrefix + "[0-9]+");
    while (std::regex_search(rest, m, codes)) {
        EXPECT_EQ(m.str(), own) << "a window of another session";
        rest = m.suffix();
    }
}

// A window whose 审核 has nothing to audit, whose 关闭 keeps it open and
// whose 完成 does its work where the window shows it.
class TIdleFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TIdleFrame, 0x7F1E0501);
    platform::TLabel lbState{this, "lbState", "未完成"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction ActAudit{&ActionList1, "ActAudit", "审核"};
    platform::TAction ActClose{&ActionList1, "ActClose", "关闭"};
    platform::TAction ActDone{&ActionList1, "ActDone", "完成"};
    platform::TButton btnAudit{this, "btnAudit", "审核"};
    TIdleFrame() {
        SetCaption("空闲窗口");
        ActAudit.OnExecute = [](platform::TComponent&) {};
        ActClose.OnExecute = [](platform::TComponent&) {};
        ActDone.OnExecute = [this](platform::TComponent&) { lbState.SetCaption("已完成"); };
        btnAudit.OnClick = [](platform::TComponent&) {};
    }
};

// What a window tells the windows of its kind: each counts what it heard.
class TNewsAtom : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TNewsAtom, "made and sent by the test's window alone");
};

// A window that sends the news (发送) and shows how many it heard.
class TNewsFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TNewsFrame, 0x7F1E0502);
    platform::TLabel lbHeard{this, "lbHeard", "收到0条"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction ActSend{&ActionList1, "ActSend", "发送"};
    int Heard = 0;
    TNewsFrame() {
        SetCaption("消息窗口");
        ActSend.OnExecute = [this](platform::TComponent&) {
            TNewsAtom news;
            DoFilterObject(news, 3);
        };
    }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        platform::TK8ClientBaseFrame::DefineObjFilter(d);
        d.Define<TNewsAtom>([this](platform::TQELFilterEvent&, TNewsAtom&) {
            lbHeard.SetCaption("收到" + std::to_string(++Heard) + "条");
        });
    }
};

struct TServed : ::testing::Test {
    std::ostringstream said;
    TK8Shell shell{said};
    std::unique_ptr<TWebConsole> console;
    std::unique_ptr<TConsoleHttp> http;
    std::thread runner;

    void Serve(std::vector<std::string> users) {
        shell.OpenDatabase(":memory:");
        shell.Login("2025-03-01", "");
        shell.Execute("bill sample");
        TConsoleLimits limits;
        limits.MaxSessions = 32;
        console = std::make_unique<TWebConsole>(shell, said, limits);
        for (const auto& u : users) console->Users().AddUser(u, kPassword);
        console->Start();
        http = std::make_unique<TConsoleHttp>(*console, "127.0.0.1", 0, size_t(1) << 20);
        runner = std::thread([this] { http->Run(); });
        while (!http->Running()) std::this_thread::yield();
    }
    void TearDown() override {
        if (http) http->Stop();
        if (runner.joinable()) runner.join();
        if (console) console->Stop();
    }
    std::vector<std::string> SavedCodes() {
        std::vector<std::string> codes;
        auto rs = platform::CurrentUIContext().Database().Query("select BillCode from BD_SampleHead order by BillCode");
        for (rs->First(); !rs->Eof(); rs->Next()) codes.push_back(rs->Fields(0).AsString());
        return codes;
    }
};

// A question held open by the page: the close box of an unsaved bill.
int HoldQuestion(TPage& page, int win) {
    auto [status, st] = page.Post("/api/event", json{{"win", win}, {"ev", "close"}});
    EXPECT_EQ(status, 200) << st.dump();
    EXPECT_FALSE(st["dialog"].is_null()) << st.dump();
    return st["dialog"].is_null() ? 0 : st["dialog"].value("id", 0);
}

}  // namespace

K8_REGISTER_FRAMES(TIdleFrame, TNewsFrame);

TEST_F(TServed, TwoSessionsNeverCrossWhileOneHoldsAQuestion) {
    Serve({"zhang", "li"});
    TPage a(http->Port()), b(http->Port());
    ASSERT_TRUE(a.LogIn("zhang", "2025-03-01"));
    ASSERT_TRUE(b.LogIn("li", "2025-06-30"));
    const int aWin = NewBill(a, "A1");
    const int question = HoldQuestion(a, aWin);

    // Meanwhile the other person opens, saves and closes a bill of its own.
    const int bWin = NewBill(b, "B1");
    json st = b.Call("state");
    st = b.Call("event", json{{"win", bWin}, {"act", ActionId(st, "保存")}});
    EXPECT_TRUE(st["dialog"].is_null()) << st.dump();
    ASSERT_EQ(st["windows"].size(), 1u) << st.dump();
    ExpectOnlyOwn(st, "B1", "[AB]");
    EXPECT_EQ(st["login"].value("user", ""), "li");
    EXPECT_EQ(st["login"].value("date", ""), "2025-06-30");
    b.Call("event", json{{"win", bWin}, {"ev", "close"}});
    EXPECT_TRUE(b.Call("state")["windows"].empty());

    // The first person's question still waits, with its own window only.
    st = a.Call("state");
    ASSERT_EQ(st["windows"].size(), 1u) << st.dump();
    EXPECT_EQ(st["dialog"].value("id", 0), question);
    ExpectOnlyOwn(st, "A1", "[AB]");
    EXPECT_EQ(st["login"].value("user", ""), "zhang");
    EXPECT_EQ(st["login"].value("date", ""), "2025-03-01");
    st = a.Call("answer", json{{"dialog", question}, {"result", platform::mrNo}});
    EXPECT_TRUE(st["dialog"].is_null()) << st.dump();
    EXPECT_TRUE(st["windows"].empty()) << st.dump();
    EXPECT_EQ(SavedCodes(), std::vector<std::string>{"B1"});
}

// What one person's window sends to the windows of its kind reaches that
// person's windows alone, never the same window another person has open.
TEST_F(TServed, WhatOnePersonsWindowSendsNeverReachesAnothersWindows) {
    Serve({"zhang", "li"});
    TPage a(http->Port()), b(http->Port());
    ASSERT_TRUE(a.LogIn("zhang", "2025-03-01"));
    ASSERT_TRUE(b.LogIn("li", "2025-03-01"));
    json st = b.Call("open", json{{"caption", "0x7F1E0502"}});
    const int bWin = st.value("active", 0);
    st = a.Call("open", json{{"caption", "0x7F1E0502"}});
    const int aWin = st.value("active", 0);
    ASSERT_GT(aWin, 0) << st.dump();
    st = a.Call("event", json{{"win", aWin}, {"act", ActionId(st, "发送")}});
    // The person's own window heard it.
    EXPECT_NE(st["window"].value("html", "").find("收到1条"), std::string::npos) << st.dump();
    st = b.Call("state");
    EXPECT_EQ(st.value("active", 0), bWin);
    EXPECT_NE(st["window"].value("html", "").find("收到0条"), std::string::npos) << st.dump();
}

TEST_F(TServed, TwentySessionsWorkWhileAQuestionIsAbandoned) {
    std::vector<std::string> users;
    for (int i = 0; i < 5; ++i) users.push_back("user" + std::to_string(i));
    Serve(users);
    // The first session leaves its question for ever.
    TPage holder(http->Port());
    ASSERT_TRUE(holder.LogIn("user0", "2025-01-31"));
    HoldQuestion(holder, NewBill(holder, "S99"));

    constexpr int kSessions = 20;
    std::atomic<int> done{0};
    std::vector<std::thread> people;
    std::vector<std::string> failures(kSessions);
    for (int i = 0; i < kSessions; ++i)
        people.emplace_back([&, i] {
            TPage page(http->Port());
            const std::string user = users[size_t(i % 5)];
            const std::string date = "2025-" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "-15";
            if (!page.LogIn(user, date)) return;
            const std::string code = "S" + std::to_string(i);
            // A bill saved, then a second one whose close asks and is answered.
            const int win = NewBill(page, code);
            json st = page.Call("state");
            st = page.Call("event", json{{"win", win}, {"act", ActionId(st, "保存")}});
            ExpectOnlyOwn(st, code, "S");
            page.Call("event", json{{"win", win}, {"ev", "close"}});
            const int second = NewBill(page, code);
            const int q = HoldQuestion(page, second);
            st = page.Call("answer", json{{"dialog", q}, {"result", platform::mrNo}});
            if (!st["windows"].empty()) failures[size_t(i)] = "window left: " + st.dump();
            if (st["login"].value("user", "") != user || st["login"].value("date", "") != date)
                failures[size_t(i)] = "another login: " + st["login"].dump();
            page.Call("logout");
            ++done;
        });
    for (auto& t : people) t.join();
    EXPECT_EQ(done.load(), kSessions);
    for (const auto& f : failures) EXPECT_EQ(f, "");
    // The abandoned question still waits in its own session.
    const json st = holder.Call("state");
    EXPECT_FALSE(st["dialog"].is_null());
    EXPECT_EQ(st["windows"].size(), 1u);
    std::vector<std::string> expected;
    for (int i = 0; i < kSessions; ++i) expected.push_back("S" + std::to_string(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SavedCodes(), expected);
    holder.Call("logout", json{{"discard", true}});
}

namespace {

// Opens the latest stored sample bill (末张); answers the window.
int OpenLatest(TPage& page) {
    json st = page.Call("open", json{{"caption", "示例单据"}});
    const int win = st.value("active", 0);
    page.Call("event", json{{"win", win}, {"act", ActionId(st, "末张")}});
    return win;
}

// Runs an action, answering its questions yes; answers the texts of the
// other boxes it showed (each answered with its default).
std::vector<std::string> Act(TPage& page, int win, const std::string& caption) {
    json st = page.Call("state");
    st = page.Call("event", json{{"win", win}, {"act", ActionId(st, caption)}});
    std::vector<std::string> told;
    for (int guard = 0; !st["dialog"].is_null() && guard < 5; ++guard) {
        const json& d = st["dialog"];
        int result = 0;
        for (const auto& b : d["buttons"])
            if (b.value("result", 0) == platform::mrYes || (result == 0 && b.value("default", false))) result = b.value("result", 0);
        if (result != platform::mrYes) told.push_back(d.value("text", ""));
        st = page.Call("answer", json{{"dialog", d.value("id", 0)}, {"result", result ? result : d["buttons"][0].value("result", 1)}});
    }
    return told;
}

// Changes the open bill's remark (修改 first).
void SetRemark(TPage& page, int win, const std::string& remark) {
    json st = page.Call("state");
    st = page.Call("event", json{{"win", win}, {"act", ActionId(st, "修改")}});
    page.Call("event", json{{"win", win}, {"ctl", BillViewId(st)}, {"ev", "billset"}, {"field", "Remark"}, {"value", remark}});
}

}  // namespace

TEST_F(TServed, TwoPeopleOneBillTheFirstChangeWins) {
    Serve({"zhang", "li"});
    TPage a(http->Port()), b(http->Port());
    ASSERT_TRUE(a.LogIn("zhang", "2025-03-01"));
    ASSERT_TRUE(b.LogIn("li", "2025-03-01"));
    auto& db = platform::CurrentUIContext().Database();
    struct Case {
        const char* Name;
        std::function<void(int)> First;  // the first person's change, on the bill's window
        const char* Second;              // the second person's action: 保存 or 删除
        const char* Refusal;
        const char* Stored;              // the bill's remark afterwards; "" when it is gone
    };
    const std::vector<Case> cases = {
        {"save/save", [&](int win) { SetRemark(a, win, "甲改的"); Act(a, win, "保存"); }, "保存",
         "单据“T0”已被其他用户修改，不能保存；请把修改记下，重新打开单据后再改。", "甲改的"},
        {"save/delete", [&](int win) { SetRemark(a, win, "甲改的"); Act(a, win, "保存"); }, "删除",
         "删除单据失败[单据“T1”已被其他用户修改，不能删除；请重新打开单据后再操作。]", "甲改的"},
        // An audit is its service's update of the stored row.
        {"audit/save", [&](int) { db.Execute("update BD_SampleHead set Remark = '已审核' where BillCode = 'T2'"); }, "保存",
         "单据“T2”已被其他用户修改，不能保存；请把修改记下，重新打开单据后再改。", "已审核"},
        {"audit/delete", [&](int) { db.Execute("update BD_SampleHead set Remark = '已审核' where BillCode = 'T3'"); }, "删除",
         "删除单据失败[单据“T3”已被其他用户修改，不能删除；请重新打开单据后再操作。]", "已审核"},
        {"delete/save", [&](int win) { Act(a, win, "删除"); }, "保存", "单据“T4”已被其他用户删除，不能保存。", ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Name);
        const std::string code = "T" + std::to_string(i);
        const int made = NewBill(a, code);
        Act(a, made, "保存");
        a.Call("event", json{{"win", made}, {"ev", "close"}});
        const int aWin = OpenLatest(a), bWin = OpenLatest(b);
        const bool saves = std::string(c.Second) == "保存";
        if (saves) SetRemark(b, bWin, "乙改的");
        c.First(aWin);
        const std::vector<std::string> told = Act(b, bWin, c.Second);
        EXPECT_EQ(told, std::vector<std::string>{c.Refusal});
        const platform::Variant stored = db.QueryValue("select Remark from BD_SampleHead where BillCode = ?", {platform::Variant(code)});
        EXPECT_EQ(stored.IsNull() ? "" : stored.AsString(), c.Stored);
        // The second person's edits stay on screen to copy or redo.
        if (saves) {
            EXPECT_NE(b.Call("state")["window"].value("html", "").find("乙改的"), std::string::npos);
        }
        for (TPage* p : {&a, &b}) {
            const json st = p->Call("state");
            for (const auto& w : st["windows"]) {
                const json after = p->Call("event", json{{"win", w.value("id", 0)}, {"ev", "close"}});
                if (!after["dialog"].is_null())
                    p->Call("answer", json{{"dialog", after["dialog"].value("id", 0)}, {"result", platform::mrNo}});
            }
        }
    }
}

TEST_F(TServed, IdleConnectionsHeldOpenKeepNoRequestWaiting) {
    Serve({"zhang"});
    std::vector<int> idle;
    for (int i = 0; i < 12; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(uint16_t(http->Port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        idle.push_back(fd);
    }
    TPage page(http->Port());
    auto [status, data] = page.Post("/api/login", json{{"user", "zhang"}, {"password", kPassword}, {"date", "2025-03-01"}});
    EXPECT_EQ(status, 200) << data.dump();
    // Answered while every idle connection is still open: the request did
    // not wait for the server to drop them.
    for (int fd : idle) {
        char byte = 0;
        const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        EXPECT_TRUE(got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) << "an idle connection was closed first";
    }
    for (int fd : idle) ::close(fd);
}

namespace {

// One request on a connection of its own, made when `go` turns true:
// answers "" when it was answered 200, else what went wrong (connection
// refused, reset, timed out, closed unanswered, another status).
std::string AskAlone(int port, const std::atomic<bool>& go) {
    while (!go.load()) std::this_thread::yield();
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return std::string("socket: ") + std::strerror(errno);
    timeval wait{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto failed = [fd](const std::string& when) {
        const int err = errno;
        ::close(fd);
        if (err == ECONNREFUSED) return when + ": connection refused";
        if (err == ECONNRESET || err == EPIPE) return when + ": connection reset";
        if (err == EAGAIN || err == EWOULDBLOCK || err == ETIMEDOUT || err == EINPROGRESS) return when + ": timeout";
        return when + ": " + std::strerror(err);
    };
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return failed("connect");
    const std::string request = "GET /api/units HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nConnection: close\r\n\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) return failed("send");
    std::string got;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0) return failed(got.empty() ? "recv" : "recv after " + std::to_string(got.size()) + " bytes");
        if (n == 0) break;
        got.append(buf, size_t(n));
    }
    ::close(fd);
    if (got.empty()) return "closed unanswered";
    return got.rfind("HTTP/1.1 200", 0) == 0 ? "" : got.substr(0, got.find('\r'));
}

}  // namespace

// Many people connecting in the same instant are all answered: none of
// their connections is turned away or reset while the server is busy.
TEST_F(TServed, AHundredPeopleConnectingAtOnceAreAllAnswered) {
    Serve({"zhang"});
    constexpr int kPeople = 300;
    std::atomic<bool> go{false};
    std::vector<std::string> outcome(kPeople);
    std::vector<std::thread> people;
    for (int i = 0; i < kPeople; ++i) people.emplace_back([&, i] { outcome[size_t(i)] = AskAlone(http->Port(), go); });
    go = true;
    for (auto& t : people) t.join();
    std::map<std::string, int> lost;
    for (const auto& o : outcome)
        if (!o.empty()) ++lost[o];
    std::ostringstream told;
    for (const auto& [why, n] : lost) told << n << " × " << why << "\n";
    EXPECT_TRUE(lost.empty()) << "unanswered of " << kPeople << ":\n" << told.str();
}

// A second console on a port another listens on is refused with the
// port named; the first console goes on answering.
TEST_F(TServed, AConsoleCannotListenOnAPortAnotherListensOn) {
    Serve({"zhang"});
    const int port = http->Port();
    const std::string refusal = "无法在 127.0.0.1:" + std::to_string(port) + " 上监听。";
    try {
        TConsoleHttp second(*console, "127.0.0.1", port, size_t(1) << 20);
        ADD_FAILURE() << "a second console listens on " << port;
    } catch (const platform::EQELException& e) {
        EXPECT_EQ(std::string(e.what()), refusal);
    }
    // And on a port some other program holds.
    const int other = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(other, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(other, reinterpret_cast<sockaddr*>(&addr), &len);
    const int held = ntohs(addr.sin_port);
    try {
        TConsoleHttp third(*console, "127.0.0.1", held, size_t(1) << 20);
        ADD_FAILURE() << "a console listens on a port another program holds";
    } catch (const platform::EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "无法在 127.0.0.1:" + std::to_string(held) + " 上监听。");
    }
    ::close(other);
    std::atomic<bool> go{true};
    EXPECT_EQ(AskAlone(port, go), "");
}

}  // namespace test_serve_sessions

namespace test_serve_sessions {

// An event whose action ran and changed nothing gets the shell's judgement
// as a notice; one that did its work gets none.
TEST_F(TServed, AnEventThatChangedNothingIsToldAsTheShellTellsIt) {
    Serve({"zhang"});
    TPage page(http->Port());
    ASSERT_TRUE(page.LogIn("zhang", "2025-03-01"));
    json st = page.Call("open", json{{"caption", "0x7F1E0501"}});
    const int win = st.value("active", 0);
    ASSERT_GT(win, 0) << st.dump();
    const int button = FindNumber(st["window"].value("html", ""), "data-id=\"(\\d+)\"[^>]*>审核</button>");
    struct Case {
        const char* what;
        json event;
        const char* notice;  // nullptr: none
    } cases[] = {
        {"audit", json{{"win", win}, {"act", ActionId(st, "审核")}}, "“审核”没有完成：没有处理任何数据"},
        {"button", json{{"win", win}, {"ctl", button}, {"ev", "click"}}, "“审核”没有完成：没有处理任何数据"},
        {"close", json{{"win", win}, {"act", ActionId(st, "关闭")}}, "“关闭”没有完成：窗口“空闲窗口”没有关闭。"},
        {"done", json{{"win", win}, {"act", ActionId(st, "完成")}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const json after = page.Call("event", c.event);
        std::string notices;
        for (const auto& n : after.value("notices", json::array())) notices += n.get<std::string>() + "\n";
        if (c.notice) EXPECT_NE(notices.find(c.notice), std::string::npos) << after.dump();
        else EXPECT_EQ(notices, "") << after.dump();
    }
}

// The bill's 关闭 on a page asks the bill's own question before the
// changes go, as the close box does: yes saves them.
TEST_F(TServed, ClosingAChangedBillOnThePageAsksWhetherToSave) {
    Serve({"zhang"});
    TPage a(http->Port());
    ASSERT_TRUE(a.LogIn("zhang", "2025-03-01"));
    const int win = NewBill(a, "Q1");
    json st = a.Call("state");
    st = a.Call("event", json{{"win", win}, {"act", ActionId(st, "关闭")}});
    ASSERT_FALSE(st["dialog"].is_null()) << st.dump();
    EXPECT_EQ(st["dialog"].value("text", ""), "单据数据已经改变，是否保存？");
    EXPECT_TRUE(SavedCodes().empty());
    a.Call("answer", json{{"dialog", st["dialog"].value("id", 0)}, {"result", platform::mrYes}});
    EXPECT_EQ(SavedCodes(), std::vector<std::string>{"Q1"});
}

}  // namespace test_serve_sessions

namespace test_serve_sessions {

namespace {

// A server that answers on sockets of its own: on its first connection it
// reads the second request and closes without a byte of answer (as a
// server closing an idle connection just as the request comes); on later
// connections it answers every request. Each answer names the connection
// and announces the given keep-alive time.
class TClosingServer {
public:
    explicit TClosingServer(int keepAliveSeconds) : keepAlive_(keepAliveSeconds) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(listen_, 8), 0);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~TClosingServer() {
        ::shutdown(listen_, SHUT_RDWR);
        thread_.join();
        ::close(listen_);
    }
    int Port() const { return port_; }

private:
    static bool ReadRequest(int fd) {
        std::string got;
        char buf[4096];
        size_t end = std::string::npos;
        while ((end = got.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            got.append(buf, size_t(n));
        }
        std::smatch m;
        const std::string head = got.substr(0, end);
        const size_t length = std::regex_search(head, m, std::regex("Content-Length: (\\d+)", std::regex::icase))
                                  ? std::stoul(m[1]) : 0;
        while (got.size() < end + 4 + length) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            got.append(buf, size_t(n));
        }
        return true;
    }
    void Run() {
        for (int conn = 0;; ++conn) {
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) return;
            for (int request = 0; ReadRequest(fd); ++request) {
                if (conn == 0 && request == 1) break;  // read, then closed unanswered
                const std::string body = "conn" + std::to_string(conn);
                const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nKeep-Alive: timeout=" +
                                           std::to_string(keepAlive_) + ", max=100\r\nContent-Length: " +
                                           std::to_string(body.size()) + "\r\n\r\n" + body;
                if (::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL) < 0) break;
            }
            ::close(fd);
        }
    }
    int keepAlive_;
    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

// A request on a kept-alive connection the server closes before any byte of
// its answer is sent again on a new connection, where it is answered; a
// connection idle for nearly the announced time is replaced before sending.
// A plain client loses the request (the fault the browser console's clients
// once met under load).
TEST(TKeptConnection, ARequestOnAConnectionClosedUnansweredIsSentAgain) {
    {
        TClosingServer server(5);
        httplib::Client plain("127.0.0.1", server.Port());
        plain.set_keep_alive(true);
        ASSERT_TRUE(plain.Post("/api/state", "{}", "application/json"));
        EXPECT_FALSE(plain.Post("/api/state", "{}", "application/json")) << "the fake server did not close";
    }
    struct TCase {
        int keepAlive;
        std::chrono::milliseconds pause;
        int resent;
    };
    for (const TCase& c : {TCase{5, std::chrono::milliseconds(0), 1}, TCase{1, std::chrono::milliseconds(600), 0}}) {
        SCOPED_TRACE("keep-alive " + std::to_string(c.keepAlive) + " s");
        TClosingServer server(c.keepAlive);
        k8shell::serve::testing::TKeptClient kept("127.0.0.1", server.Port());
        auto first = kept.Post("/api/state", {}, "{}", "application/json");
        ASSERT_TRUE(first);
        EXPECT_EQ(first->body, "conn0");
        std::this_thread::sleep_for(c.pause);
        auto second = kept.Post("/api/event", {}, "{}", "application/json");
        ASSERT_TRUE(second) << httplib::to_string(second.error());
        EXPECT_EQ(second->body, "conn1");
        EXPECT_EQ(kept.Resent(), c.resent);
        // The new connection is kept for the next request.
        auto third = kept.Post("/api/state", {}, "{}", "application/json");
        ASSERT_TRUE(third);
        EXPECT_EQ(third->body, "conn1");
    }
}

}  // namespace test_serve_sessions
