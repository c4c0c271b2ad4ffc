// The first administrator, the shell's login as a user and `k8shell users`.
#include "K8ShellUsers.h"

#include <CLI/CLI.hpp>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "K8Shell.h"
#include "cli/K8CliWords.h"
#include "K8ShellPackages.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/rightskit/rightnames.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqldb.h"

namespace k8shell {

using platform::EQELException;
using platform::rightskit::TUserInfo;
using platform::rightskit::TUserStore;

// Yields nullopt both when standard input is not a terminal and when input ends before a line is
// read, so callers treat the two alike. Pressing Enter at once gives an empty string, which is a
// value. The prompt goes to stderr, keeping it out of redirected output.
std::optional<std::string> ReadTerminalPassword(const std::string& prompt) {
    if (!isatty(STDIN_FILENO)) return std::nullopt;
    std::cerr << prompt << std::flush;
    termios old{};
    // The old settings are kept for restoring. If they cannot be read, the terminal is left
    // untouched and the line is read with echo as it stands.
    const bool quiet = tcgetattr(STDIN_FILENO, &old) == 0;
    if (quiet) {
        termios hidden = old;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also drops terminal input not yet read, so keys typed before the prompt do not
        // become part of the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    std::string line;
    const bool got = bool(std::getline(std::cin, line));
    // Restored before the result is looked at, so that end of input also leaves the terminal
    // echoing again.
    if (quiet) tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    // The user's Enter was not echoed, so the cursor is still on the prompt's line.
    std::cerr << "\n";
    if (!got) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Takes the password from the named environment variable or, failing that, from two matching
// entries at the terminal. A variable set to an empty string counts as not set. A password from
// the variable is not asked for again; both routes go through CheckNewPassword.
std::string NewPassword(const char* variable, const std::string& who) {
    if (const char* given = std::getenv(variable); given && *given) {
        platform::rightskit::CheckNewPassword(given);
        return given;
    }
    auto first = ReadTerminalPassword("用户“" + who + "”的新密码：");
    if (!first)
        throw EQELException(std::string("没有给出用户“") + who + "”的密码：请在终端上运行，或用环境变量 " + variable +
                            " 给出。");
    // Checked before the second prompt, so a password refused here need not be typed twice.
    platform::rightskit::CheckNewPassword(*first);
    auto second = ReadTerminalPassword("再输入一次：");
    // Input ending at the second prompt counts as a mismatch.
    if (!second || *second != *first) throw EQELException("两次输入的密码不一致，没有设置。");
    return *first;
}

// Returns the text that "setup all" appends to its report, empty when any user exists already.
// Having no source for a password is reported as text and not thrown, because the setup rows have
// been written by the time this is called.
std::string CreateFirstAdministrator(platform::TSqlDatabase& db) {
    TUserStore users(db.shared_from_this());
    if (users.HasUsers()) return {};
    const char* given = std::getenv(kAdminPasswordVariable);
    // Mirrors the two sources NewPassword tries, so the call below is reached only when one of
    // them is there.
    if ((!given || !*given) && !isatty(STDIN_FILENO))
        return std::string("没有建立系统管理员 admin：环境变量 ") + kAdminPasswordVariable +
               " 没有给出密码，也不在终端上。以后用 k8shell users add admin --admin 建立。\n";
    const std::string password = NewPassword(kAdminPasswordVariable, "admin");
    users.AddUser("admin", password, {}, true);
    return "已建立系统管理员 admin。\n";
}

TUserInfo AuthenticateShellUser(platform::TSqlDatabase& db, const std::string& name) {
    TUserStore users(db.shared_from_this());
    std::string password;
    // Unlike in NewPassword, a variable that is set but empty counts as given: the empty password
    // goes to Authenticate and no prompt appears.
    if (const char* given = std::getenv(kPasswordVariable); given) password = given;
    else if (auto typed = ReadTerminalPassword("用户“" + name + "”的密码：")) password = *typed;
    else
        throw EQELException(std::string("没有给出用户“") + name + "”的密码：请在终端上运行，或用环境变量 " +
                            kPasswordVariable + " 给出。");
    return users.Authenticate(name, password, "本机");
}

namespace {

std::string RightsText(const TUserInfo& u) {
    // An administrator's individually granted rights are not listed.
    if (u.Administrator) return "全部（系统管理员）";
    std::string s;
    for (int64_t r : u.Rights) s += (s.empty() ? "" : "，") + platform::rightskit::RightText(r);
    return s.empty() ? "无" : s;
}

bool IsRole(const TUserStore& users, const std::string& name) {
    const auto roles = users.Roles();
    return std::find(roles.begin(), roles.end(), name) != roles.end();
}

// Refuses a role no user has and no right was granted to: a mistyped name
// makes no role of its own; the refusal names the roles there are.
void RequireRole(const TUserStore& users, const std::string& name, const std::string& what = "角色") {
    if (IsRole(users, name)) return;
    std::string known;
    for (const auto& role : users.Roles()) known += (known.empty() ? "" : "、") + role;
    throw EQELException("没有名为“" + name + "”的" + what + "；" +
                        (known.empty() ? std::string("还没有角色") : "已有的角色：" + known) +
                        "。建立新角色：k8shell users grant --new-role " + name + " <权限>。");
}

}  // namespace

// Parses the command line, opens the database, checks who is asking, then runs the one subcommand.
// Returns 2 when the database or packages cannot be opened, 1 when the operation is refused or
// fails, 0 on success; parse results take their code from k8cli::Exit.
int UsersMain(int argc, char** argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"k8shell users：增加、停用、启用用户，重设密码，授予或收回权限"};
    k8cli::Prepare(app, "k8shell users");
    std::string database = "k8.db";
    std::string packageFolder = DefaultPackageFolder();
    std::string asUser;
    app.add_option("-d,--database", database, "数据库文件")->capture_default_str();
    app.add_option("--packages", packageFolder, "程序包所在目录")->capture_default_str();
    app.add_option("--user", asUser, "执行管理的用户（须为系统管理员；密码从终端或环境变量 K8_PASSWORD 读入）");
    // The if chain below relies on exactly one subcommand having been parsed.
    app.require_subcommand(1);
    // Subcommands share these variables; CLI11 writes into them by reference during parse, so they
    // must outlive it.
    std::string name, role, grantee;
    bool admin = false;
    std::string right;
    auto* list = app.add_subcommand("list", "列出用户");
    auto* rights = app.add_subcommand("rights", "列出可授予的权限（按界面和功能的名称）");
    auto* add = app.add_subcommand("add", "增加用户（密码从环境变量 K8_NEW_PASSWORD 或终端读入两次）");
    add->add_option("name", name, "用户名")->required();
    add->add_option("--role", role, "角色");
    add->add_flag("--admin", admin, "系统管理员");
    auto* disable = app.add_subcommand("disable", "停用用户");
    disable->add_option("name", name, "用户名")->required();
    auto* enable = app.add_subcommand("enable", "启用用户");
    enable->add_option("name", name, "用户名")->required();
    auto* reset = app.add_subcommand("reset", "重设用户的密码（从环境变量 K8_NEW_PASSWORD 或终端读入两次）");
    reset->add_option("name", name, "用户名")->required();
    bool newRole = false;
    auto* grant = app.add_subcommand("grant", "把权限授予用户或角色（权限按名称，如“组织机构·新增”，见 users rights）");
    grant->add_option("grantee", grantee, "用户名或角色")->required();
    grant->add_option("right", right, "权限的名称（或编号）")->required();
    grant->add_flag("--new-role", newRole, "建立新角色并授予它这项权限");
    auto* revoke = app.add_subcommand("revoke", "收回用户或角色的权限");
    revoke->add_option("grantee", grantee, "用户名或角色")->required();
    revoke->add_option("right", right, "权限的名称（或编号）")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return k8cli::Exit(app, e, out, err, "k8shell users", [](const std::vector<std::string>&) {
            return std::string("子命令之后只写它的参数，如 k8shell users --user 管理员 add 张三 --role 会计；"
                               "名称中有空格时加引号。");
        });
    }
    if (database != ":memory:" && !platform::IsServerDatabase(database) && !std::filesystem::exists(database)) {
        err << "k8shell：数据库文件“" << database << "”不存在。\n";
        return 2;
    }
    // Collects what the shell itself prints; it is not passed on, so out carries only this
    // command's lines.
    std::ostringstream said;
    TK8Shell shell(said);
    try {
        shell.SetPackages(LoadPackages(packageFolder));
        shell.OpenDatabase(database);
    } catch (const std::exception& e) {
        err << "k8shell：" << e.what() << "\n";
        return 2;
    }
    try {
        auto& db = platform::CurrentUIContext().Database();
        TUserStore users(db.shared_from_this());
        // Once a user exists, only an administrator manages users.
        if (users.HasUsers()) {
            if (asUser.empty())
                throw EQELException("管理用户须以系统管理员登录：请用 --user 指出执行管理的用户。");
            // The operator's password and the new one come from different variables, so "add" and
            // "reset" can run without a terminal.
            const TUserInfo who = AuthenticateShellUser(db, asUser);
            if (!who.Administrator)
                throw EQELException("用户“" + who.Name + "”没有“系统管理员”权限，不能管理用户。");
        }
        // The rights are named by the menu entries the modules register
        // once logged in (the login is the operator's, as without --user).
        if (rights->parsed() || grant->parsed() || revoke->parsed() || list->parsed()) try {
                // The other subcommands print no names of rights and skip this login.
                shell.Login("", "");
            } catch (const std::exception&) {
                // (without a unit the rights keep the names listed in the rights kit)
            }
        if (list->parsed()) {
            for (const auto& u : users.List())
                out << u.Name << "  " << (u.Disabled ? "停用" : "可用") << "  角色：" << (u.Role.empty() ? "无" : u.Role)
                    << "  权限：" << RightsText(u) << "\n";
        } else if (add->parsed()) {
            platform::rightskit::CheckUserName(name);
            if (users.Exists(name)) throw EQELException("用户“" + name + "”已经存在。");
            // Checked before NewPassword, so a mistyped role fails before any prompt. An empty
            // role is allowed.
            if (!role.empty()) RequireRole(users, role);
            // The first user becomes administrator even without --admin: with no users, false ||
            // !false gives true. Otherwise the check above would from then on demand an
            // administrator that does not exist.
            users.AddUser(name, NewPassword("K8_NEW_PASSWORD", name), role, admin || !users.HasUsers());
            out << "已增加用户“" << name << "”。\n";
        } else if (disable->parsed() || enable->parsed()) {
            const bool off = disable->parsed();
            if (off && users.Find(name).Administrator) {
                int others = 0;
                // Disabled administrators do not count. With A enabled and B disabled, disabling A
                // finds 0 others and is refused.
                for (const auto& u : users.List())
                    if (u.Administrator && !u.Disabled && u.Name != name) ++others;
                if (others == 0) throw EQELException("用户“" + name + "”是唯一可用的系统管理员，不能停用。");
            }
            users.SetDisabled(name, off);
            out << (off ? "已停用" : "已启用") << "用户“" << name << "”。\n";
        } else if (reset->parsed()) {
            // The result is dropped; the lookup runs first so that, if it throws for this name, no
            // password is asked for.
            users.Find(name);
            users.ResetPassword(name, NewPassword("K8_NEW_PASSWORD", name));
            out << "已重设用户“" << name << "”的密码。\n";
        } else if (rights->parsed()) {
            for (const auto& [id, named] : platform::rightskit::NamedRights()) out << named << "\n";
        } else if (grant->parsed()) {
            const int64_t id = platform::rightskit::FindRight(right);
            // Grant is reached only when exactly one of known and newRole holds. A known name with
            // --new-role is refused next; an unknown one without it goes to RequireRole, which
            // then always throws, since IsRole has just failed.
            const bool known = users.Exists(grantee) || IsRole(users, grantee);
            if (newRole && known)
                throw EQELException("“" + grantee + "”已经是" + (users.Exists(grantee) ? "用户" : "角色") +
                                    "，不能再建立为新角色；不加 --new-role 即授予它权限。");
            if (!newRole && !known) RequireRole(users, grantee, "用户或角色");
            // A new role takes no separate step: granting its first right under the new name is
            // all that is done here.
            users.Grant(grantee, id);
            out << "已把权限“" << platform::rightskit::RightText(id) << "”授予" << (newRole ? "新角色" : "") << "“"
                << grantee << "”。\n";
        } else if (revoke->parsed()) {
            const int64_t id = platform::rightskit::FindRight(right);
            users.Revoke(grantee, id);
            out << "已收回“" << grantee << "”的权限“" << platform::rightskit::RightText(id) << "”。\n";
        }
    } catch (const std::exception& e) {
        // Refusals from the administrator check and from the subcommands all end here.
        err << "k8shell：" << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace k8shell
