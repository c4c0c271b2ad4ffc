/*
 * Keeps the one client session a process may have and records on it what other code asks of the
 * client: service restarts, a restart or end of the client, documents to open. The constructor
 * stores the session in a function-local static pointer and the destructor clears it; the request
 * functions fetch it through Required, which throws when there is none. Opening a document may
 * also start a desktop program as a separate process. The data folder functions work without a
 * session.
 */
#include "platform/screens/clientsession.h"

#include <fmt/format.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/core/errors.h"
#include "platform/data/uicontext.h"

namespace platform {

namespace {

TClientSession*& Current() {
    static TClientSession* session = nullptr;
    return session;
}

TClientSession& Required(const char* what) {
    if (!Current()) throw EQELException(fmt::format("没有客户端会话，无法{}。", what));
    return *Current();
}

}  // namespace

// A throw here skips the destructor, so the session already registered stays the current one.
TClientSession::TClientSession() {
    if (Current()) throw EQELException("已经有一个客户端会话。");
    Current() = this;
}

TClientSession::~TClientSession() {
    if (Current() == this) Current() = nullptr;
}

TClientSession* CurrentClientSession() { return Current(); }

void RequestServiceRestart(const TGUID& instance) {
    auto& s = Required("重启服务");
    s.restarted_.push_back(instance);
    s.Report("请求重启服务实例 " + GUIDToString(instance));
}

void NotifyClientNeedsRestart(const std::string& text) {
    auto& s = Required("提示重启客户端");
    s.restartNeeded_ = true;
    s.notice_ = text;
    s.Report("客户端需要重新启动：" + text);
}

void RequestClientEnd(int exitCode) {
    auto& s = Required("结束客户端");
    s.endRequested_ = true;
    s.exitCode_ = exitCode;
    s.Report(fmt::format("请求结束客户端（退出码 {}）", exitCode));
}

void RequestOpenDocument(const std::filesystem::path& path) {
    auto& s = Required("打开文件");
    std::string program;
    if (s.OpenWithDesktop) {
        // An empty program means nothing is started and the request is only recorded. The setting
        // replaces xdg-open, so an empty setting has that effect too.
        program = "xdg-open";
        if (const auto* ctx = FindCurrentUIContext())
            if (auto set = ctx->Settings().Find("OpenDocumentCommand")) program = *set;
    }
    if (!program.empty()) StartDetachedProgram(program, {path.string()});
    // Recorded after the start, so a program that fails to start throws first and leaves no entry.
    s.opened_.push_back(path);
    s.Report(program.empty() ? "请求打开文件 " + path.string() : "已用 " + program + " 打开文件 " + path.string());
}

void StartDetachedProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps only descriptors 0 to 2; files and sockets open in the client are not
    // inherited.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Group 0 makes the child lead its own process group, so a Ctrl+C in the client's terminal
    // does not reach it.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        const std::string why = rc == ENOENT   ? "找不到这个程序"
                                : rc == EACCES ? "没有执行它的权限"
                                               : std::strerror(rc);
        throw EQELException(fmt::format("无法启动程序“{}”：{}。", program, why));
    }
    // Waiting in a detached thread reaps the child when it ends, without blocking the caller or
    // leaving a zombie.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

// The first non-empty source wins: the setting, then XDG_DATA_HOME/k8, then HOME. With only
// HOME=/home/u set the result is /home/u/.local/share/k8.
std::filesystem::path ClientDataFolder(const TAppSettings& settings) {
    if (auto set = settings.Find("ClientDataFolder"); set && !set->empty()) return *set;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "k8";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "k8";
}

std::filesystem::path ClientDataPath(const std::string& sub) {
    const TAppSettings none;
    const auto* ctx = FindCurrentUIContext();
    std::filesystem::path folder = ClientDataFolder(ctx ? ctx->Settings() : none);
    if (!sub.empty()) folder /= sub;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
        throw EQELException(fmt::format("无法创建客户端数据文件夹 {}：{}", folder.string(),
                                        ec ? ec.message() : "同名的文件已存在"));
    return folder;
}

}  // namespace platform
