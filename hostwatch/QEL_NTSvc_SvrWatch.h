// The watch service "YVSvrWatcher": runs the watcher until it is told to
// stop, writes every host event to the event log, and installs itself as a
// systemd unit that depends on the database service exactly when that starts
// automatically.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QEL_EventLog.h"
#include "Qel_Util_Process.h"

namespace hostwatch {

class IQELServiceControl;

constexpr char kServiceName[] = "YVSvrWatcher";
constexpr char kServiceDisplayName[] = "YVSvrW";
constexpr char kServiceDescription[] = "砚舟YV服务器值守服务";

constexpr uint32_t kEventSuccess = 0x00020100;
constexpr uint32_t kEventInformation = 0x40020102;
constexpr uint32_t kEventWarning = 0x80020103;
constexpr uint32_t kEventError = 0xC0020101;

// A switch led by "-" or "/", matched ignoring case ("-NS", "/ns").
bool FindCmdLineSwitch(const std::vector<std::string>& args, std::string_view name);
bool HasNoWaitSwitch(const std::vector<std::string>& args);
// Whether a dependency list names the database unit (a leading "+" marks a
// group and is skipped; compared with case).
bool DependsOnSQLServer(const std::vector<std::string>& dependencies, const std::string& databaseUnit);

// Caption of a host event by notification kind and host state; null for the
// kinds that are not logged.
const char* HostEventCaption(int kind, int state);
// The %1 text of a host event.
std::string HostEventText(const TQELYVHostInfo& host, const char* caption, const std::string* error);
// The event as the message table words it ("成功: %1\r\n", ...).
TQELEvent MakeEvent(TEventType type, const std::string& text);
std::optional<TQELEvent> HostEvent(const TQELYVHostInfo& host, int kind, const std::string* error);

struct TYVSvrWatcherSettings {
    std::string UnitDirectory = "/etc/systemd/system";
    std::string DatabaseService = kDefaultDatabaseService;
    std::string ConfigPath;  // empty: yvhosts.cfg beside the program
};

class TYVSvrWatcher {
public:
    TYVSvrWatcher(IQELWatcherSystem& system, IQELServiceControl& services, IQELEventLog& log,
                  TYVSvrWatcherSettings settings = {});
    ~TYVSvrWatcher();
    TYVSvrWatcher(const TYVSvrWatcher&) = delete;
    TYVSvrWatcher& operator=(const TYVSvrWatcher&) = delete;

    // Runs the watcher until RequestStop is called or a signal arrives on
    // signalFd; leaving frees the watcher, which stops every host.
    void ServiceExecute(const std::vector<std::string>& args, int signalFd = -1);
    // Any thread may ask the service to stop.
    void RequestStop();

    bool HasSQLDependency();
    void UpdateSQLDependency(std::vector<std::string>& dependencies, const std::vector<std::string>& args);
    void HostNotify(TQELYVHostInfos& watcher, TQELYVHostInfo& host, const std::string* error, int kind);

    // Installing writes the unit file (dependencies from ServiceBeforeInstall),
    // then ServiceAfterInstall; uninstalling removes the unit and its link,
    // then ServiceAfterUninstall. Errors arrive as std::runtime_error with
    // the system's message.
    void Install(const std::vector<std::string>& args);
    void Uninstall();
    // After the unit is written: its link for automatic start, and the
    // service manager reloads.
    void ServiceAfterInstall();
    // After the unit is gone: the service manager reloads; nothing else.
    void ServiceAfterUninstall();
    std::string UnitFilePath() const;
    std::string UnitFileText(const std::vector<std::string>& dependencies) const;

private:
    void ServiceBeforeInstall(std::vector<std::string>& dependencies, const std::vector<std::string>& args);
    void WriteHostEvent(const TQELEvent& event);
    std::string DatabaseUnit() const;

    IQELWatcherSystem& FSystem;
    IQELServiceControl& FServices;
    IQELEventLog& FLog;
    TYVSvrWatcherSettings FSettings;
    int FStopEvent = -1;
};

}  // namespace hostwatch
