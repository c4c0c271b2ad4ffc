/*
 * Runs a host watcher in an epoll loop until a stop request or signal arrives, logs what it
 * reports, and installs or removes the systemd unit that starts the program. A notification goes
 * through HostNotify to HostEvent, which picks caption and severity, then through HostEventText
 * and MakeEvent to WriteHostEvent and the log. Installing writes the database dependency into the
 * unit as Requires=; at run time HasSQLDependency reads it back through the service manager to
 * decide whether the watcher waits for the database. Failures while installing or uninstalling
 * leave as exceptions.
 */
#include "QEL_NTSvc_SvrWatch.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "QEL_ServiceControl.h"
#include "QEL_TextUtil.h"

namespace hostwatch {

namespace {

// Belongs to the target that UnitFileText names in WantedBy=; change both together, or the link
// made here no longer matches the unit file.
const char kWantsDirectory[] = "multi-user.target.wants";

// One argument of ExecStart=: quoted, with the characters systemd would
// otherwise expand escaped.
std::string QuoteExecArgument(const std::string& arg) {
    std::string out = "\"";
    for (char c : arg) {
        // systemd reads %% as a plain percent sign and $$ as a plain dollar, while quotes and
        // backslashes take a backslash: a"b%c becomes "a\"b%%c".
        if (c == '"' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        if (c == '$') out += '$';
        out += c;
    }
    return out + "\"";
}

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& path, int error) {
    throw std::runtime_error(what + ": \"" + path + "\": " + SysErrorMessage(error));
}

// Writes a file under a temporary name and renames it into place.
void WriteFileAtomically(const std::string& path, const std::string& content) {
    // The temporary file sits beside the target because rename replaces a file in one step only
    // within one file system. For x.service and process 42 it is x.service.tmp42.
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ThrowFileError("无法写入文件", temp, errno);
    size_t done = 0;
    while (done < content.size()) {
        // write may take fewer bytes than offered, so done advances by what was taken and the loop
        // offers the rest; an interrupted call is repeated.
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, since close and unlink may overwrite errno.
            int e = errno;
            close(fd);
            unlink(temp.c_str());
            ThrowFileError("无法写入文件", temp, e);
        }
        done += size_t(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        int e = errno;
        unlink(temp.c_str());
        ThrowFileError("无法写入文件", temp, e);
    }
    // Reached only after fsync succeeded, so the final name does not come to stand for content
    // that is not yet on disk.
    if (rename(temp.c_str(), path.c_str()) != 0) {
        int e = errno;
        unlink(temp.c_str());
        ThrowFileError("无法写入文件", path, e);
    }
}

}  // namespace

bool FindCmdLineSwitch(const std::vector<std::string>& args, std::string_view name) {
    // A lone "-" or "/" is too short to be a switch, and just one lead character is cut: "-NS"
    // matches "ns", while "--ns" is compared as "-ns" and does not.
    for (const auto& a : args)
        if (a.size() > 1 && (a[0] == '-' || a[0] == '/') && SameText(std::string_view(a).substr(1), name)) return true;
    return false;
}

bool HasNoWaitSwitch(const std::vector<std::string>& args) { return FindCmdLineSwitch(args, "ns"); }

bool DependsOnSQLServer(const std::vector<std::string>& dependencies, const std::string& databaseUnit) {
    for (const auto& d : dependencies) {
        std::string_view name(d);
        // The emptiness test must come first, as an empty entry has no name[0]. "+a.service" is
        // compared as "a.service".
        if (!name.empty() && name[0] == '+') name.remove_prefix(1);
        if (name == databaseUnit) return true;
    }
    return false;
}

const char* HostEventCaption(int kind, int state) {
    switch (kind) {
        // The state outranks the kind: under hsReset or hsRestart the end (0) and the start (1) of
        // a host share one caption, and only in other states do they differ.
        case 0:
        case 1:
            if (state == hsReset) return "重置YV服务器应用程序";
            if (state == hsRestart) return "定时重起YV服务器应用程序";
            return kind == 0 ? "结束YV服务器应用程序程序" : "启动YV服务器应用程序";
        case 3: return "YV服务器应用程序开始工作";
        case 4: return "YV服务器应用程序出现故障";
        case 5: return "YV服务器应用程序停止工作";
        default: return nullptr;
    }
}

std::string HostEventText(const TQELYVHostInfo& host, const char* caption, const std::string* error) {
    // Each later line brings its own leading line break, so an absent field leaves no blank line
    // and the text ends without a break, which MakeEvent adds.
    std::string text = std::string("* ") + caption + " *\r\n宿主: \"" + host.ApplicationName + "\"\r\n进程: [" +
                       std::to_string(host.GetProcessID()) + "]";
    if (!host.DisplayName.empty()) text += "\r\n名称: \"" + host.DisplayName + "\"";
    if (!host.Label.empty()) text += "\r\n标识: \"" + host.Label + "\"";
    text += host.IsDefault() ? std::string("\r\nSAID: <默认>") : "\r\nSAID: [" + GUIDToText(host.GUID) + "]";
    if (!host.RestartReason.empty()) text += "\r\n原因: " + host.RestartReason;
    if (!host.ChildrenNote.empty()) text += "\r\n子进程: " + host.ChildrenNote;
    if (error) text += "\r\n错误: \"" + *error + "\"";
    return text;
}

TQELEvent MakeEvent(TEventType type, const std::string& text) {
    TQELEvent e;
    e.Type = type;
    // Id and prefix are chosen together and must agree: a Warning with text t gets kEventWarning
    // and "警告: t\r\n".
    switch (type) {
        case TEventType::Success: e.EventID = kEventSuccess; e.Message = "成功: "; break;
        case TEventType::Information: e.EventID = kEventInformation; e.Message = "信息: "; break;
        case TEventType::Warning: e.EventID = kEventWarning; e.Message = "警告: "; break;
        case TEventType::Error: e.EventID = kEventError; e.Message = "错误: "; break;
    }
    e.Message += text + "\r\n";
    return e;
}

std::optional<TQELEvent> HostEvent(const TQELYVHostInfo& host, int kind, const std::string* error) {
    const char* caption = HostEventCaption(kind, host.State);
    if (!caption) return std::nullopt;
    // An error outranks the kind: a start (1) is Information, but with an error text it becomes an
    // Error event.
    TEventType type = error                       ? TEventType::Error
                      : (kind == 4 || kind == 6) ? TEventType::Warning
                      : kind == 3                ? TEventType::Success
                                                 : TEventType::Information;
    return MakeEvent(type, HostEventText(host, caption, error));
}

// The three interfaces are kept as references, so they must outlive this object.
TYVSvrWatcher::TYVSvrWatcher(IQELWatcherSystem& system, IQELServiceControl& services, IQELEventLog& log,
                             TYVSvrWatcherSettings settings)
    : FSystem(system), FServices(services), FLog(log), FSettings(std::move(settings)) {
    // Nonblocking, so neither RequestStop nor the read in the loop can hang on the counter.
    FStopEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FStopEvent < 0) throw std::runtime_error("eventfd: " + SysErrorMessage(errno));
}

TYVSvrWatcher::~TYVSvrWatcher() { close(FStopEvent); }

// Comparisons and queries need the unit name, not the configured one: MSSQLSERVER becomes
// mssql-server.service.
std::string TYVSvrWatcher::DatabaseUnit() const { return ServiceUnitName(FSettings.DatabaseService); }

void TYVSvrWatcher::RequestStop() {
    // The counter stays set until ServiceExecute reads it, so a request made before the loop
    // starts still ends it, and several requests made before that read act as one.
    uint64_t one = 1;
    ssize_t n = write(FStopEvent, &one, sizeof one);
    (void)n;
}

bool TYVSvrWatcher::HasSQLDependency() {
    // When the unit cannot be asked the answer is false, so ServiceExecute then runs without
    // waiting for the database.
    auto deps = FServices.GetDependencies(ServiceUnitName(kServiceName));
    return deps && DependsOnSQLServer(*deps, DatabaseUnit());
}

void TYVSvrWatcher::ServiceExecute(const std::vector<std::string>& args, int signalFd) {
    // With the switch given, the service manager is not asked at all.
    const bool noWait = HasNoWaitSwitch(args) || !HasSQLDependency();
    // The stop line comes last, after the watcher has stopped its hosts
    // (declared first, destroyed last), however the loop was left.
    std::string stopCause = "停止请求";
    struct TStopLine {
        TYVSvrWatcher& Service;
        const std::string& Cause;
        // Cause is a reference, so the line shows the cause as it stands at the end. Exceptions
        // are swallowed because one leaving a destructor would end the program.
        ~TStopLine() {
            try {
                Service.WriteHostEvent(MakeEvent(TEventType::Information,
                                                 std::string("服务 ") + kServiceName + " 已停止（" + Cause + "）"));
            } catch (...) {
            }
        }
    } stopLine{*this, stopCause};
    TQELYVHostInfos watcher(FSystem, noWait, FSettings.ConfigPath, FSettings.DatabaseService);
    watcher.OnNotify = [this](TQELYVHostInfos& w, TQELYVHostInfo& host, const std::string* error, int kind) {
        HostNotify(w, host, error, kind);
    };
    watcher.OnLog = [this](TEventType type, const std::string& text) { WriteHostEvent(MakeEvent(type, text)); };
    watcher.TellHosts = true;
    WriteHostEvent(MakeEvent(TEventType::Information, std::string("服务 ") + kServiceName + " 已启动，配置文件: \"" +
                                                          watcher.ConfigPath() + "\"" +
                                                          (noWait ? "" : "，等待数据库服务 " + DatabaseUnit())));
    // Set last, so whatever enabling triggers finds both handlers in place and is logged after the
    // start line.
    watcher.Enabled = true;

    int ep = epoll_create1(EPOLL_CLOEXEC);
    if (ep < 0) throw std::runtime_error("epoll: " + SysErrorMessage(errno));
    // The tags tell the sources apart in the loop: 0 the watcher's window, 1 a stop request, 2 a
    // signal. The watch is level-triggered, so input left unread wakes the loop again.
    auto watch = [ep](int fd, uint64_t tag) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = tag;
        epoll_ctl(ep, EPOLL_CTL_ADD, fd, &ev);
    };
    watch(watcher.Window().PollFd(), 0);
    watch(FStopEvent, 1);
    // signalfd reports only signals that are blocked, and blocking them is left to the caller.
    // With a negative signalFd only RequestStop asks the loop to end.
    if (signalFd >= 0) watch(signalFd, 2);

    bool stop = false;
    while (!stop) {
        epoll_event events[4];
        // Queued messages do not make PollFd readable, so while some wait the call only looks and
        // returns; with -1 they would lie there until another event came.
        int n = epoll_wait(ep, events, 4, watcher.Window().HasQueued() ? 0 : -1);
        if (n < 0 && errno != EINTR) {
            stopCause = "epoll: " + SysErrorMessage(errno);
            break;
        }
        for (int i = 0; i < n; ++i) {
            if (events[i].data.u64 == 1) {
                uint64_t count;
                ssize_t r = read(FStopEvent, &count, sizeof count);
                (void)r;
                stop = true;
            } else if (events[i].data.u64 == 2) {
                signalfd_siginfo info{};
                ssize_t r = read(signalFd, &info, sizeof info);
                // Only a whole record names the signal; after a short or failed read the service
                // still stops, with the cause it had before.
                if (r == ssize_t(sizeof info)) stopCause = SignalText(int(info.ssi_signo));
                stop = true;
            }
        }
        // Runs after each wake-up whatever its source, so tag 0 needs no branch above. Once a stop
        // is asked, waiting messages are no longer handled here.
        if (!stop) watcher.Window().ProcessMessages(0);
    }
    close(ep);
}

void TYVSvrWatcher::HostNotify(TQELYVHostInfos&, TQELYVHostInfo& host, const std::string* error, int kind) {
    // Kinds without a caption give no event and end here unlogged.
    if (auto event = HostEvent(host, kind, error)) WriteHostEvent(*event);
}

void TYVSvrWatcher::WriteHostEvent(const TQELEvent& event) { FLog.Write(event); }

// Adds the database unit when its start type is 2 and it is not yet listed, and removes it for
// another or unknown type. With the no-wait switch, or when the service does not exist (state 0),
// the list stays as given. An empty list gains one entry under type 2, a second run adds nothing,
// and type 3 then empties it.
void TYVSvrWatcher::UpdateSQLDependency(std::vector<std::string>& dependencies, const std::vector<std::string>& args) {
    if (HasNoWaitSwitch(args)) return;
    const std::string unit = DatabaseUnit();
    if (FServices.GetServiceState(unit) == 0) return;
    // end() stands for "not listed"; entries led by "+" name groups and do not count as the unit.
    auto found = dependencies.end();
    for (auto it = dependencies.begin(); it != dependencies.end(); ++it)
        if (!it->empty() && (*it)[0] != '+' && SameText(*it, unit)) found = it;
    auto startType = FServices.GetStartType(unit);
    if (startType && *startType == 2) {
        if (found == dependencies.end()) dependencies.push_back(unit);
    } else if (found != dependencies.end()) {
        dependencies.erase(found);
    }
}

void TYVSvrWatcher::ServiceBeforeInstall(std::vector<std::string>& dependencies,
                                         const std::vector<std::string>& args) {
    UpdateSQLDependency(dependencies, args);
}

std::string TYVSvrWatcher::UnitFilePath() const {
    return IncludeTrailingPathDelimiter(FSettings.UnitDirectory) + ServiceUnitName(kServiceName);
}

std::string TYVSvrWatcher::UnitFileText(const std::vector<std::string>& dependencies) const {
    std::string text = "[Unit]\n";
    text += std::string("Description=") + kServiceDescription + "\n";
    // systemd ignores keys that begin with X-, so the display name can be kept here.
    text += std::string("X-DisplayName=") + kServiceDisplayName + "\n";
    // Requires= alone sets no order; After= makes systemd start the dependency first.
    for (const auto& d : dependencies) text += "Requires=" + d + "\nAfter=" + d + "\n";
    text += "\n[Service]\nType=simple\nExecStart=" + QuoteExecArgument(GetAppFileName());
    // Passed on only when it differs from the default, as the started program would not assume
    // such a name by itself.
    if (FSettings.DatabaseService != kDefaultDatabaseService)
        text += " --database-service " + QuoteExecArgument(FSettings.DatabaseService);
    // The service stops its hosts itself: the stop signal goes to it alone,
    // and what is left after the time-out is killed.
    text += "\nKillMode=mixed\nTimeoutStopSec=120\n";
    text += "\n[Install]\nWantedBy=multi-user.target\n";
    return text;
}

void TYVSvrWatcher::Install(const std::vector<std::string>& args) {
    std::vector<std::string> dependencies;
    // The list starts empty, so with the no-wait switch the unit gets no database dependency. The
    // switch is not written to ExecStart=, yet ServiceExecute will not wait either, as it finds no
    // such dependency.
    ServiceBeforeInstall(dependencies, args);
    // The description and the display name live in the unit file; the journal
    // needs no event source to be registered.
    WriteFileAtomically(UnitFilePath(), UnitFileText(dependencies));
    ServiceAfterInstall();
}

void TYVSvrWatcher::ServiceAfterInstall() {
    // Started with the system: the unit's link in the target's wants folder.
    const std::string wants = IncludeTrailingPathDelimiter(FSettings.UnitDirectory) + kWantsDirectory;
    if (mkdir(wants.c_str(), 0755) != 0 && errno != EEXIST) ThrowFileError("无法创建目录", wants, errno);
    const std::string link = wants + "/" + ServiceUnitName(kServiceName);
    // symlink fails when the name exists, so an earlier link is removed to let a repeated install
    // succeed.
    unlink(link.c_str());
    const std::string unitPath = UnitFilePath();
    if (symlink(unitPath.c_str(), link.c_str()) != 0) ThrowFileError("无法创建链接", link, errno);
    FServices.ReloadConfiguration();
}

void TYVSvrWatcher::Uninstall() {
    const std::string unitPath = UnitFilePath();
    const std::string link =
        IncludeTrailingPathDelimiter(FSettings.UnitDirectory) + kWantsDirectory + "/" + ServiceUnitName(kServiceName);
    // A missing link is accepted, so a partly removed service can still be uninstalled.
    if (unlink(link.c_str()) != 0 && errno != ENOENT) ThrowFileError("无法删除链接", link, errno);
    // Without a unit file the service counts as not installed, and the error leaves before the
    // reload.
    if (unlink(unitPath.c_str()) != 0) {
        if (errno == ENOENT) throw std::runtime_error(std::string("服务 ") + kServiceName + " 未安装: \"" + unitPath + "\"");
        ThrowFileError("无法删除文件", unitPath, errno);
    }
    ServiceAfterUninstall();
}

void TYVSvrWatcher::ServiceAfterUninstall() {
    // Only the service manager learns the unit is gone; the journal keeps the
    // service's past events.
    FServices.ReloadConfiguration();
}

}  // namespace hostwatch
