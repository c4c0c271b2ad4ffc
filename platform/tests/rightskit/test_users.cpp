// Users and passwords: a password is kept only as its slow salted hash,
// never as its text; a wrong password, an unknown name and a disabled user
// are refused; repeated failures of a name or an address make the next try
// wait, doubling; a user holds the rights given to it or its role, an
// administrator every right.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/rightskit/users.h"
#include "platform/sql/sqldb.h"

namespace test_users {

using namespace platform;
using namespace platform::rightskit;

namespace {

struct TUsersFixture : ::testing::Test {
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    std::shared_ptr<TSqlDatabase> db = TSqlDatabase::Open(":memory:");
    TUserStore users{db, [this] { return now; }};

    std::string Refusal(const std::string& name, const std::string& password, const std::string& address = "10.0.0.1") {
        try {
            users.Authenticate(name, password, address);
        } catch (const EQELException& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(TUsersFixture, PasswordIsKeptOnlyAsASaltedHash) {
    users.AddUser("zhang", "correct horse 1");
    users.AddUser("li", "correct horse 1");
    const std::string a = db->QueryValue("select PwdHash from Sys_User where UserName = 'zhang'").AsString();
    const std::string b = db->QueryValue("select PwdHash from Sys_User where UserName = 'li'").AsString();
    EXPECT_EQ(a.rfind("$argon2id$", 0), 0u) << a;
    EXPECT_NE(a, b);  // salted
    EXPECT_EQ(a.find("correct horse"), std::string::npos);
    EXPECT_TRUE(VerifyPassword(a, "correct horse 1"));
    EXPECT_FALSE(VerifyPassword(a, "correct horse 2"));
    EXPECT_FALSE(VerifyPassword("not a hash", "correct horse 1"));
    EXPECT_EQ(users.Authenticate("zhang", "correct horse 1").Name, "zhang");
}

TEST_F(TUsersFixture, PasswordNeverReachesTheDatabaseFile) {
    const auto path = std::filesystem::temp_directory_path() / ("k8_users_" + std::to_string(::getpid()) + ".db");
    {
        auto file = TSqlDatabase::Open(path.string());
        TUserStore store(file);
        store.AddUser("wang", "Sesame-Open-4711");
        store.ResetPassword("wang", "Sesame-Open-4712");
        EXPECT_THROW(store.Authenticate("wang", "Sesame-Open-4711"), EQELException);
    }
    std::string bytes;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        std::ifstream in(path.string() + suffix, std::ios::binary);
        bytes.append(std::istreambuf_iterator<char>(in), {});
        std::filesystem::remove(path.string() + suffix);
    }
    std::filesystem::remove(path.string() + "-shm");
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("Sesame-Open"), std::string::npos);
}

TEST_F(TUsersFixture, RefusalsAreTold) {
    users.AddUser("zhang", "correct horse 1");
    users.AddUser("li", "correct horse 1");
    users.SetDisabled("li", true);
    struct Case {
        const char* Name;
        const char* Password;
        const char* Words;
    };
    for (const Case& c : {Case{"zhang", "correct horse 2", "用户名或密码不正确。"},
                          Case{"zhao", "correct horse 1", "用户名或密码不正确。"},
                          Case{"li", "correct horse 1", "用户“li”已被停用，不能登录。"}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Refusal(c.Name, c.Password, c.Name), c.Words);
    }
    users.SetDisabled("li", false);
    EXPECT_EQ(Refusal("li", "correct horse 1"), "");
    for (const char* bad : {"", "a b", "it's", "tab\tname"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(users.AddUser(bad, "correct horse 1"), EQELException);
    }
    EXPECT_THROW(users.AddUser("zhao", "short"), EQELException);
    EXPECT_THROW(users.AddUser("zhang", "correct horse 1"), EQELException);  // taken
}

TEST_F(TUsersFixture, RepeatedFailuresSlowDownByNameAndByAddress) {
    users.AddUser("zhang", "correct horse 1");
    for (int i = 0; i < kFreeFailures; ++i) EXPECT_EQ(Refusal("zhang", "wrong one", "10.0.0.1"), "用户名或密码不正确。");
    // Now even the right password waits, from any address.
    EXPECT_EQ(Refusal("zhang", "correct horse 1", "10.0.0.2"), "登录失败次数过多，请 1 秒后再试。");
    now += std::chrono::seconds(1);
    EXPECT_EQ(Refusal("zhang", "wrong again", "10.0.0.2"), "用户名或密码不正确。");
    EXPECT_EQ(users.WaitSeconds("zhang"), 2);  // doubled
    now += std::chrono::seconds(2);
    EXPECT_EQ(Refusal("zhang", "correct horse 1", "10.0.0.3"), "");
    EXPECT_EQ(users.WaitSeconds("zhang"), 0);  // a success forgets the failures

    // An address that tries many names waits too.
    for (int i = 0; i < kFreeFailures; ++i) Refusal("nobody" + std::to_string(i), "x-x-x-x-x", "10.9.9.9");
    EXPECT_EQ(Refusal("zhang", "correct horse 1", "10.9.9.9"), "登录失败次数过多，请 1 秒后再试。");
    EXPECT_EQ(Refusal("zhang", "correct horse 1", "10.0.0.4"), "");
    // The wait has a ceiling.
    for (int i = 0; i < 40; ++i) {
        now += std::chrono::seconds(kMaxWaitSeconds);
        Refusal("zhang", "wrong", "10.0.0.5");
    }
    EXPECT_EQ(users.WaitSeconds("zhang"), kMaxWaitSeconds);
}

TEST_F(TUsersFixture, RightsComeFromTheUserAndItsRole) {
    users.AddUser("admin", "correct horse 1", {}, true);
    users.AddUser("zhang", "correct horse 1", "会计");
    users.Grant("会计", 18437);
    users.Grant("zhang", 20483);
    const TUserInfo zhang = users.Find("zhang");
    EXPECT_TRUE(zhang.HasRight(18437));
    EXPECT_TRUE(zhang.HasRight(20483));
    EXPECT_FALSE(zhang.HasRight(1));
    EXPECT_TRUE(users.Find("admin").HasRight(1));

    TK8UIContext ctx(db);
    ApplyUserRights(ctx, zhang);
    EXPECT_TRUE(ctx.HasResourceRight(18437));
    EXPECT_FALSE(ctx.HasResourceRight(1));
    ApplyUserRights(ctx, users.Find("admin"));
    EXPECT_TRUE(ctx.HasResourceRight(1));
    // The roles: a user's, and a name granted a right that is no user's
    // (zhang's own grant makes no role).
    EXPECT_EQ(users.Roles(), (std::vector<std::string>{"会计"}));
    users.Grant("出纳", 1);
    EXPECT_EQ(users.Roles(), (std::vector<std::string>{"会计", "出纳"}));
    users.Revoke("会计", 18437);
    EXPECT_FALSE(users.Find("zhang").HasRight(18437));
    EXPECT_EQ(users.Roles(), (std::vector<std::string>{"会计", "出纳"}));  // still zhang's role
    EXPECT_THROW(users.SetAdministrator("admin", false), EQELException);  // the only administrator
}

}  // namespace test_users
