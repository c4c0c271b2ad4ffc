// The browser console's sessions: a login answers a token every request
// must carry; a session ends on logout and after its idle time, and its
// token is refused from then on; a login with a date or unit that is none
// is refused in the system's words.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "K8Shell.h"
#include "WebConsole.h"

namespace test_serve_console {

using namespace k8shell;
using namespace k8shell::serve;
using json = nlohmann::json;

namespace {

struct TConsoleFixture : ::testing::Test {
    std::ostringstream said;
    TK8Shell shell{said};
    std::unique_ptr<TWebConsole> console;

    void Open(std::chrono::seconds idle) {
        shell.OpenDatabase(":memory:");
        shell.Login("2025-03-01", "");
        TConsoleLimits limits;
        limits.IdleTimeout = idle;
        console = std::make_unique<TWebConsole>(shell, said, limits);
        console->Start();
    }
    void TearDown() override {
        if (console) console->Stop();
    }
    std::string Token() {
        const TReply r = console->Login("2025-03-01", "001");
        EXPECT_EQ(r.Status, 200) << r.Body;
        return json::parse(r.Body).value("token", "");
    }
};

}  // namespace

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

TEST_F(TConsoleFixture, IdleSessionEnds) {
    Open(std::chrono::seconds(1));
    const std::string a = Token();
    EXPECT_EQ(console->Call(a, "state", json::object()).Status, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    EXPECT_EQ(console->Call(a, "state", json::object()).Status, 401);
    EXPECT_EQ(console->SessionCount(), 0u);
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
        const TReply r = console->Login(c.Date, c.Org);
        EXPECT_EQ(r.Status, 400);
        EXPECT_NE(json::parse(r.Body).value("error", "").find(c.Words), std::string::npos) << r.Body;
    }
    EXPECT_EQ(console->SessionCount(), 0u);
    const TReply units = console->Units();
    EXPECT_EQ(json::parse(units.Body)["units"][0].value("code", ""), "001");
}

}  // namespace test_serve_console
