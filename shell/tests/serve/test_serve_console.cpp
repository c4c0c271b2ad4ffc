// The browser console's sessions: a login with a user name and password
// answers a token every request must carry; a session ends on logout and
// after its idle time, and its token is refused from then on; a login with
// a wrong password, a disabled user, a date or unit that is none is refused
// in the system's words; sessions are capped in all and per user; a
// request body whose fields have the wrong type or a number out of range is
// refused in the system's words before anything uses it; a failed import
// names the uploaded file as the person named it, never the server's path,
// and a library's English text reaches the page as the system's words.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "K8Shell.h"
#include "WebConsole.h"
#include "platform/platscreens.h"
#include "platform/screens/msgbox.h"

namespace test_serve_console {

using namespace k8shell;
using namespace k8shell::serve;
using json = nlohmann::json;

namespace {

// An import that cannot read the file it was given, and a check whose
// library fails in English.
class TImportFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TImportFrame, 0x7F1E0511);
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction ActImport{&ActionList1, "ActImport", "导入"};
    platform::TAction ActCheck{&ActionList1, "ActCheck", "检查"};
    TImportFrame() {
        SetCaption("导入窗口");
        ActImport.OnExecute = [](platform::TComponent&) {
            platform::TOpenDialog dialog;
            dialog.Filter = "Excel文件 (*.xls)|*.xls";
            if (dialog.Execute()) platform::RaiseMsgToUI("文件“" + dialog.FileName + "”不是有效的工作簿。");
        };
        ActCheck.OnExecute = [](platform::TComponent&) { throw std::runtime_error("basic_ios::clear: iostream error"); };
    }
};

int ActionNumber(const json& state, const std::string& caption) {
    std::smatch m;
    const std::string html = state["window"].is_null() ? "" : state["window"].value("html", "");
    if (!std::regex_search(html, m, std::regex("data-act=\"(\\d+)\"[^>]*>" + caption + "</button>"))) return 0;
    return std::stoi(m[1]);
}

struct TConsoleFixture : ::testing::Test {
    std::ostringstream said;
    TK8Shell shell{said};
    std::unique_ptr<TWebConsole> console;

    void Open(std::chrono::seconds idle) {
        shell.OpenDatabase(":memory:");
        shell.Login("2025-03-01", "");
        TConsoleLimits limits;
        limits.IdleTimeout = idle;
        limits.MaxSessions = 4;
        limits.MaxSessionsPerUser = 3;
        console = std::make_unique<TWebConsole>(shell, said, limits);
        console->Users().AddUser("zhang", "zhang-secret-1");
        console->Start();
    }
    void TearDown() override {
        if (console) console->Stop();
    }
    std::string Token() {
        const TReply r = console->Login("zhang", "zhang-secret-1", "2025-03-01", "001");
        EXPECT_EQ(r.Status, 200) << r.Body;
        return json::parse(r.Body).value("token", "");
    }
};

}  // namespace

K8_REGISTER_FRAMES(TImportFrame);

TEST_F(TConsoleFixture, TokenIsCheckedOnEveryRequestAndEndsWithLogout) {
    Open(std::chrono::seconds(600));
    const std::string a = Token(), b = Token();
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(a, b);
    EXPECT_EQ(console->SessionCount(), 2u);
    EXPECT_EQ(console->Call(a, "state", json::object()).Status, 200);
    EXPECT_EQ(console->Call("", "state", json::object()).Status, 401);
    EXPECT_EQ(console->Call(std::string(64, '0'), "state", json::object()).Status, 401);
    EXPECT_EQ(console->Call(a, "steal", json::object()).Status, 404);
    EXPECT_EQ(console->Call(a, "logout", json::object()).Status, 200);
    const TReply after = console->Call(a, "state", json::object());
    EXPECT_EQ(after.Status, 401);
    EXPECT_NE(after.Body.find("会话不存在或已结束"), std::string::npos) << after.Body;
    EXPECT_EQ(console->Call(b, "state", json::object()).Status, 200);  // the other session goes on
    EXPECT_EQ(console->SessionCount(), 1u);
}

// Whatever a logout's body holds, the session ends, and the user's next
// logins are never refused for sessions that ended: three rounds of the
// per-user cap, each logged out with another body.
TEST_F(TConsoleFixture, LogoutEndsTheSessionWhateverItsBody) {
    Open(std::chrono::seconds(600));
    const json bodies[] = {json::object(), json{{"discard", "yes"}}, json{{"discard", 1}}, json{{"discard", nullptr}},
                           json::array(), json(nullptr), json("logout"), json{{"discard", false}, {"win", "x"}},
                           json{{"win", 1e10}}};
    for (int round = 0; round < 3; ++round)
        for (const json& body : bodies) {
            SCOPED_TRACE(body.dump());
            const std::string a = Token();
            ASSERT_FALSE(a.empty());
            const TReply r = console->Call(a, "logout", body);
            EXPECT_EQ(r.Status, 200) << r.Body;
            EXPECT_EQ(console->Call(a, "state", json::object()).Status, 401);
            EXPECT_EQ(console->SessionCount(), 0u);
        }
}

// A session idle past its limit ends; the page knows the limit beforehand
// (to ask in time), and the next request is told why the session is gone.
TEST_F(TConsoleFixture, IdleSessionEnds) {
    Open(std::chrono::seconds(2));
    const std::string a = Token();
    const TReply st = console->Call(a, "state", json::object());
    EXPECT_EQ(st.Status, 200);
    EXPECT_EQ(json::parse(st.Body).value("idleSeconds", 0), 2);
    EXPECT_TRUE(json::parse(st.Body)["unsaved"].empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    const TReply gone = console->Call(a, "state", json::object());
    EXPECT_EQ(gone.Status, 401);
    EXPECT_EQ(json::parse(gone.Body).value("error", ""), "会话空闲过久，已经结束，未保存的修改没有保存；请重新登录。");
    EXPECT_EQ(console->SessionCount(), 0u);
    EXPECT_EQ(json::parse(console->Call(std::string(64, '1'), "state", json::object()).Body).value("error", ""),
              "会话不存在或已结束，请重新登录。");
}

TEST_F(TConsoleFixture, LoginWithADateOrUnitThatIsNoneIsRefused) {
    Open(std::chrono::seconds(600));
    struct Case {
        const char* Date;
        const char* Org;
        const char* Words;
    };
    for (const Case& c : {Case{"2025-02-30", "001", "登录失败"}, Case{"2025-03-01", "999", "组织单位 \"999\" 不存在"}}) {
        SCOPED_TRACE(c.Date);
        const TReply r = console->Login("zhang", "zhang-secret-1", c.Date, c.Org);
        EXPECT_EQ(r.Status, 400);
        EXPECT_NE(json::parse(r.Body).value("error", "").find(c.Words), std::string::npos) << r.Body;
    }
    EXPECT_EQ(console->SessionCount(), 0u);
    const TReply units = console->Units();
    EXPECT_EQ(json::parse(units.Body)["units"][0].value("code", ""), "001");
}

TEST_F(TConsoleFixture, LoginIsRefusedForAWrongPasswordOrADisabledUser) {
    Open(std::chrono::seconds(600));
    console->Users().AddUser("li", "li-secret-22");
    console->Users().SetDisabled("li", true);
    struct Case {
        const char* User;
        const char* Password;
        const char* Words;
    };
    for (const Case& c : {Case{"zhang", "wrong-password", "登录失败：用户名或密码不正确。"},
                          Case{"nobody", "zhang-secret-1", "登录失败：用户名或密码不正确。"},
                          Case{"li", "li-secret-22", "登录失败：用户“li”已被停用，不能登录。"},
                          Case{"", "", "登录失败：请输入用户名。"}}) {
        SCOPED_TRACE(c.User);
        const TReply r = console->Login(c.User, c.Password, "2025-03-01", "001");
        EXPECT_EQ(r.Status, 401);
        EXPECT_EQ(json::parse(r.Body).value("error", ""), c.Words);
    }
    EXPECT_EQ(console->SessionCount(), 0u);
    const TReply ok = console->Login("zhang", "zhang-secret-1", "2025-03-01", "001");
    ASSERT_EQ(ok.Status, 200) << ok.Body;
    EXPECT_EQ(json::parse(ok.Body)["login"].value("user", ""), "zhang");
}

TEST_F(TConsoleFixture, SessionsAreCappedInAllAndPerUser) {
    Open(std::chrono::seconds(600));
    console->Users().AddUser("li", "li-secret-22");
    for (int i = 0; i < 3; ++i) Token();
    const TReply fourth = console->Login("zhang", "zhang-secret-1", "2025-03-01", "001");
    EXPECT_EQ(fourth.Status, 503);
    EXPECT_EQ(json::parse(fourth.Body).value("error", ""), "用户“zhang”同时登录的会话已达上限（3 个），请先退出其他会话。");
    ASSERT_EQ(console->Login("li", "li-secret-22", "2025-03-01", "001").Status, 200);
    const TReply fifth = console->Login("li", "li-secret-22", "2025-03-01", "001");
    EXPECT_EQ(fifth.Status, 503);
    EXPECT_EQ(json::parse(fifth.Body).value("error", ""), "同时登录的会话已达上限（4 个），请稍后再试。");
    EXPECT_EQ(console->SessionCount(), 4u);
}

TEST_F(TConsoleFixture, ABodyWithAWrongTypeOrANumberOutOfRangeIsRefusedInTheSystemsWords) {
    Open(std::chrono::seconds(600));
    const std::string a = Token();
    struct Case {
        const char* Body;
        const char* Words;
    };
    for (const Case& c : {Case{R"({"win":1e10})", "请求中“win”的值超出范围（-1 到 1000000000）。"},
                          Case{R"({"win":-5})", "请求中“win”的值超出范围（-1 到 1000000000）。"},
                          Case{R"({"win":18446744073709551615})", "请求中“win”的值超出范围（-1 到 1000000000）。"},
                          Case{R"({"win":"1"})", "请求中“win”应为整数。"},
                          Case{R"({"win":1.5})", "请求中“win”应为整数。"},
                          Case{R"({"ctl":[1]})", "请求中“ctl”应为整数。"},
                          Case{R"({"ev":3})", "请求中“ev”应为文字。"},
                          Case{R"({"ok":"yes"})", "请求中“ok”应为 true 或 false。"}}) {
        SCOPED_TRACE(c.Body);
        const TReply r = console->Call(a, "event", json::parse(c.Body));
        EXPECT_EQ(r.Status, 400);
        EXPECT_EQ(json::parse(r.Body).value("error", ""), c.Words);
    }
    EXPECT_EQ(console->Call(a, "event", json{{"win", 1e3}, {"ev", "activate"}}).Status, 403);  // a whole number: checked as such
    EXPECT_EQ(console->Call(a, "state", json::object()).Status, 200);
}

TEST_F(TConsoleFixture, AFailedImportNamesTheFileAsThePersonNamedItInTheSystemsWords) {
    Open(std::chrono::seconds(600));
    const std::string a = Token();
    json st = json::parse(console->Call(a, "open", json{{"caption", "0x7F1E0511"}}).Body);
    const int win = st.value("active", 0);
    ASSERT_GT(win, 0) << st.dump();
    st = json::parse(console->Call(a, "event", json{{"win", win}, {"act", ActionNumber(st, "导入")}}).Body);
    ASSERT_EQ(st["dialog"].value("kind", ""), "open") << st.dump();
    st = json::parse(console->Upload(a, "我的清单.xls", "not a workbook").Body);
    ASSERT_FALSE(st["dialog"].is_null()) << st.dump();
    EXPECT_EQ(st["dialog"].value("text", ""), "文件“我的清单.xls”不是有效的工作簿。");
    EXPECT_EQ(st.dump().find("upload-"), std::string::npos) << st.dump();
    EXPECT_EQ(st.dump().find("/tmp"), std::string::npos) << st.dump();
    st = json::parse(console->Call(a, "answer", json{{"dialog", st["dialog"].value("id", 0)}, {"result", 1}}).Body);
    st = json::parse(console->Call(a, "event", json{{"win", win}, {"act", ActionNumber(st, "检查")}}).Body);
    ASSERT_FALSE(st["dialog"].is_null()) << st.dump();
    EXPECT_EQ(st["dialog"].value("text", ""), "操作没有完成：系统内部错误。");
}

}  // namespace test_serve_console
