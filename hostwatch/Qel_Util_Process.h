// Host processes and their watcher: the description of a process to start,
// the started process, one watched host with its settings and state machine,
// the message caller with its call protocol, and the watcher that owns the
// hosts, rereads the configuration file and ticks every host once a second.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "QEL_EventLog.h"
#include "QEL_MessageWindow.h"
#include "Qel_Util_Crypt.h"

namespace hostwatch {

class TQELMemIniFile;
class TQELYVHostInfos;

// Days since 1899-12-30 in local time; the fraction is the time of day.
using TDateTime = double;

TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// Monday 1 ... Sunday 7.
int DayOfTheWeek(TDateTime value);

// The program's full file name and its directory with a trailing "/".
const std::string& GetAppFileName();
const std::string& GetAppPath();
std::string IncludeTrailingPathDelimiter(std::string path);

// ---------------------------------------------------------------- settings

constexpr uint32_t kMinStartTimeOut = 1800000;
constexpr int kDefaultRestartSeconds = 7200;
constexpr char kDefaultHostFile[] = "YVSvcHost.yve";

// Integer as the run time reads it (sign, decimal, or hex led by "$" or
// "0x"); def when the text is no 32-bit integer.
int StrToIntDef(std::string_view text, int def);
// "true"/"false" in any case, or a number (0 false, other true); def otherwise.
bool StrToBoolDef(std::string_view text, bool def);
// hours:minutes[:seconds[.ms]] -> seconds since midnight (truncated); 7200 when no time.
int ParseTimeOfDay(std::string_view text);
bool TryParseTimeOfDay(std::string_view text, int& seconds);  // false when no time

struct TRestartSchedule {
    int Seconds = kDefaultRestartSeconds;  // time of day
    int DayOrWeekday = 0;                  // day count, or weekday 1..7 when weekly
    int Weeks = 0;                         // 0 day form; -1 next weekday; > 0 weeks to skip
    bool operator==(const TRestartSchedule&) const = default;
};
// Day and week counts beyond a century are cut to it.
constexpr int kMaxRestartDays = 36500;
constexpr int kMaxRestartWeeks = 5200;
// wellFormed (when given) tells whether the value was read as written;
// else the schedule holds what is used in its place.
TRestartSchedule ParseRestartTime(std::string_view value, bool* wellFormed = nullptr);
// The schedule as a setting writes it: "02:00", "2 01:00", "W1 04:00", "2W6 03:00".
std::string RestartTimeText(const TRestartSchedule& schedule);
// What is wrong with the host settings of a section, one text per line:
// the line number, the line and the value used in its place.
std::vector<std::string> HostSettingProblems(const std::vector<std::string>& lines, const std::vector<int>& lineNumbers);

// The working path of a host's YVS_WorkingPath value (with its delimiter;
// empty: hostwatch's directory) and its program file of a YVS_HostFile value:
// always below the working path, even when the value begins with "/".
std::string HostWorkingPath(std::string_view value);
std::string HostProgramFile(const std::string& workingPath, std::string_view value);

// name=value lines
std::string NameOfLine(std::string_view line);
std::string ValueOfLine(std::string_view line);

// ----------------------------------------------------------------- process

class EQELProcess : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a process to start is made of. (The Windows creation flags and
// options - default error mode, suspended start - have no form here; hosts
// never set them.)
class TQELProcessEnvironments {
public:
    virtual ~TQELProcessEnvironments() = default;

    std::string ApplicationName;            // full path of the program
    std::string CommandLine;                // arguments after the program; empty for hosts
    std::vector<std::string> Environments;  // name=value
    std::string CurrentDirectory;
    bool InheritHandles = false;            // false: the child gets no descriptor beyond 0-2

    // NUL-terminated name=value lines and one more NUL; empty when merge is
    // true and nothing of its own is set (the child then inherits ours).
    std::string BuildEnvironmentBlock(bool merge) const;

protected:
    virtual void AddVariables(std::vector<std::string>& list) const;
};

// Appends the variables of this process whose names the list lacks.
void MergeProcessEnvironment(std::vector<std::string>& list);

class IQELProcess {
public:
    virtual ~IQELProcess() = default;
    virtual pid_t ProcessID() const = 0;
    virtual bool IsRunning() = 0;
    // Asks the process to end, waits up to ms, then kills it.
    virtual void Stop(uint32_t ms) = 0;
    // How an ended process ended ("退出码 3", "信号 9 (KILL)"); empty while
    // it runs or when that cannot be known.
    virtual std::string EndText() const { return {}; }
    // A descriptor that becomes readable when the process ends; -1 when there
    // is none (its end is then seen on the watcher's tick).
    virtual int EndFd() const { return -1; }
    // Whether the process has ended, asked of the process itself.
    virtual bool HasEnded() { return !IsRunning(); }
    // Once the process has ended: ends what is left of its process group
    // (the quit request, up to ms, then killing) and says what it did; empty
    // when nothing was left.
    virtual std::string EndGroup(uint32_t) { return {}; }
};

class TQELProcess : public IQELProcess {
public:
    // Starts the process; EQELProcess with the system's message on failure.
    explicit TQELProcess(const TQELProcessEnvironments* environments);
    ~TQELProcess() override;

    pid_t ProcessID() const override { return FPid; }
    bool IsRunning() override;
    // The process alone: what it started is left to EndGroup.
    void Stop(uint32_t ms) override;
    int EndFd() const override { return FPidFd; }
    bool HasEnded() override { return !Collect(); }
    std::string EndGroup(uint32_t ms) override;
    // Once ended: the exit status (128 + signal when a signal ended it,
    // 0xFFFFFFFF when Stop had to kill it).
    std::optional<uint32_t> ExitCode() const { return FExitCode; }
    std::string EndText() const override;

private:
    bool WaitEnded(uint32_t ms);
    bool Collect();  // asks the kernel about this process itself (waitpid)
    pid_t FPid = 0;
    int FPidFd = -1;
    std::optional<uint32_t> FExitCode;
    std::optional<int> FWaitStatus;  // as waitpid told it
};

// The words for a wait status: the exit code, or the signal that ended it.
std::string WaitStatusText(int status);
// A signal by its number and what it means ("信号 15（终止请求）").
std::string SignalText(int sig);
// The living processes of a process group (not those that have ended and
// wait to be collected).
std::vector<pid_t> ProcessGroupMembers(pid_t group);

// What the watcher needs of the machine; tests put fakes in its place.
class IQELWatcherSystem {
public:
    virtual ~IQELWatcherSystem() = default;
    virtual TDateTime Now() = 0;
    virtual uint32_t TickCount() = 0;  // milliseconds, wrapping
    virtual std::unique_ptr<IQELProcess> StartProcess(const TQELProcessEnvironments& environments) = 0;
    virtual bool IsWindow(THandle window) = 0;
    // 0 no such service, 1 stopped, 2 start pending, 3 stop pending, 4 running,
    // 5 continue pending, 6 pause pending, 7 paused.
    virtual int GetServiceState(const std::string& serviceName) = 0;
};

// ------------------------------------------------------------------- hosts

enum THostState : int { hsStopped = 0, hsRemoved = 1, hsReset = 2, hsRestart = 3, hsRun = 4 };

// Report codes of a host.
enum THostReport : int {
    hrStopped = 0, hrStarted = 1, hrStarting = 2, hrWorking = 3, hrFault = 4, hrStoppedWorking = 5,
    hrReport6 = 6, hrReport7 = 7
};

constexpr uint32_t WM_HOSTNOTIFY = WM_USER + 10;
// The watcher's own message that a host's process has ended (never sent by hosts).
constexpr uint32_t WM_HOSTENDED = WM_USER + 0x100;
constexpr uint32_t kStopWaitMs = 5000;
// How long what is left of a host's process group may take to end on the
// quit request before it is killed.
constexpr uint32_t kGroupWaitMs = 2000;

class TQELYVHostInfo : public TQELProcessEnvironments {
public:
    static const TGUID DefaultHostGUID;  // {6AC38416-F835-4A6A-87F1-549EB036D318}

    // Applies the settings; with an owner the host is added to it and stamped.
    static TQELYVHostInfo& Create(TQELYVHostInfos& owner, const std::vector<std::string>* section,
                                  const std::string& sectionName, const TGUID& guid);
    TQELYVHostInfo(TQELYVHostInfos* owner, const std::vector<std::string>* section, const std::string& sectionName,
                   const TGUID& guid);
    ~TQELYVHostInfo() override;  // stops a running process

    void ApplySettings(const std::vector<std::string>* section);
    void Tick(TDateTime now);  // now 0: do not decide anew
    void SetReport(int code, THandle window);
    int GetStatus() const;
    bool IsDefault() const { return GUID == DefaultHostGUID; }
    pid_t GetProcessID() const { return Process ? Process->ProcessID() : 0; }
    TDateTime NextRestartTime(TDateTime now);

    TQELYVHostInfos* Owner = nullptr;
    THandle HostWindow = 0;
    std::unique_ptr<IQELProcess> Process;
    TGUID GUID;
    int StartCount = 0;
    uint32_t LastStartTick = 0;
    TDateTime WorkingSince = 0;
    uint32_t Generation = 0;
    bool Enabled = false;
    bool Changed = false;
    // The last start failed (no process): the next one waits the back-off
    // of StartCount, until a start succeeds or the settings change.
    bool StartFailed = false;
    // The last process ended within kQuickExitMs of its start without having
    // worked: the next start waits the back-off of StartCount, counted from
    // EndTick, the tick count when the end was seen (and told).
    bool QuickExit = false;
    uint32_t EndTick = 0;
    std::string EnabledSetting;  // YVS_Enabled as written ("" when absent)
    int State = -1;  // undecided until the first tick
    int LastReport = 0;
    TDateTime NextRestart = 0;
    uint32_t StartTimeOut = kMinStartTimeOut;
    // Why the running process is being replaced, or how the last one ended,
    // for the end and start events; empty for a first start, a reset and a
    // scheduled restart (their captions say it).
    std::string RestartReason;
    // What was left of the process group of a host that ended or was stopped
    // and was ended with it, for the end event.
    std::string ChildrenNote;

    std::string DisplayName;  // YVS_Name
    std::string Label;        // section name when it is not the GUID's text
    TRestartSchedule Restart;

protected:
    void AddVariables(std::vector<std::string>& list) const override;

private:
    friend class TQELYVHostInfos;
    void UpdateState(TDateTime now);
    bool NeedStart();
    std::string ReasonToRestart() const;
    void StopHost();
    // The process ended: told at once; a quick end backs off, it is said how long.
    void ProcessEnded();
    void WatchProcess();
    void ReleaseProcess();
    void Notify(int kind, const std::string* error);
    uint32_t FTick = 0;  // tick count read by NeedStart
};

// Back-off before a host without a window, or whose start failed, is
// started again (counted from its start); and one that ended quickly
// (counted from its end).
uint32_t StartBackOff(int startCount);

// A process that ends this soon after its start, before it has reported
// working, is a start that failed.
constexpr uint32_t kQuickExitMs = 10000;

// ------------------------------------------------------------------ caller

// A call waiting for its reply. Length: in, the capacity of Buffer, or -2 to
// have a string made, or -1 to have a byte array made; out, the length of the
// reply data (also when it did not fit).
struct TQELPendingCall {
    int32_t Result = 0;
    int32_t Length = -1;
    std::string Buffer;
    bool Done = false;
};

class TQELCaller;

// Handed to DoCall: answers the caller of the request being handled.
class TQELCallReply {
public:
    void operator()(int32_t result, std::string_view data = {});

private:
    friend class TQELCaller;
    TQELCallReply(TQELCaller& caller, THandle sender, uint32_t callID, int64_t& messageResult)
        : FCaller(caller), FSender(sender), FCallID(callID), FResult(messageResult) {}
    TQELCaller& FCaller;
    THandle FSender;
    uint32_t FCallID;
    int64_t& FResult;
};

constexpr uint32_t kCallTimeoutMs = 2000;

class TQELCaller {
public:
    using TCallEvent = std::function<bool(THandle sender, int32_t code, TQELCallReply& reply, std::string_view data)>;

    TQELCaller();
    virtual ~TQELCaller();
    TQELCaller(const TQELCaller&) = delete;
    TQELCaller& operator=(const TQELCaller&) = delete;

    THandle Handle() const { return FWindow.Handle(); }
    TQELMessageWindow& Window() { return FWindow; }

    // Requests code with data of target and waits for the message result;
    // a reply fills call. Nothing when the target did not answer in time.
    std::optional<int64_t> Call(THandle target, int32_t code, std::string_view data, TQELPendingCall& call,
                                uint32_t timeoutMs = kCallTimeoutMs);

    TCallEvent OnCall;

protected:
    virtual bool DoCall(THandle sender, int32_t code, TQELCallReply& reply, std::string_view data);
    virtual int64_t WndProc(const TQELMessage& message);
    int64_t WMCopyData(const TQELMessage& message);
    std::optional<int64_t> SendCopyData(THandle target, uint32_t dwData, std::string_view block);

private:
    friend class TQELCallReply;
    TQELMessageWindow FWindow;
    std::vector<std::pair<uint32_t, TQELPendingCall*>> FPending;
    uint32_t FNextCallID = 0;
};

// ----------------------------------------------------------------- watcher

constexpr char kConfigFileName[] = "yvhosts.cfg";
constexpr char kDefaultDatabaseService[] = "MSSQLSERVER";
constexpr int32_t kCallHostWindow = 5;
constexpr size_t kMaxConfigSize = 16 * 1024 * 1024;

class TQELYVHostInfos : public TQELCaller {
public:
    using TNotifyEvent =
        std::function<void(TQELYVHostInfos& watcher, TQELYVHostInfo& host, const std::string* error, int kind)>;
    // Trouble of the watcher itself (unreadable file, refused messages).
    using TLogEvent = std::function<void(TEventType type, const std::string& text)>;

    TQELYVHostInfos(IQELWatcherSystem& system, bool noWait, const std::string& configPath = {},
                    std::string databaseService = kDefaultDatabaseService);
    ~TQELYVHostInfos() override;

    TQELYVHostInfo* FindByGUID(const TGUID& guid) const;
    TQELYVHostInfo* FindByProcessID(pid_t pid) const;
    void Add(std::unique_ptr<TQELYVHostInfo> host);
    void Remove(TQELYVHostInfo* host);  // frees it (which stops its process)
    void Clear();
    void DoNotify(TQELYVHostInfo& host, int kind, const std::string* error);

    void WMTimer();
    int64_t WMHostNotify(const TQELMessage& message);
    void Rebuild(const TQELMemIniFile* ini);
    void ReloadIfChanged();
    void TickHosts();
    // The process of a watched host has ended (its end descriptor is readable).
    void HostEnded(pid_t pid);

    IQELWatcherSystem& System() { return FSystem; }
    const std::vector<std::unique_ptr<TQELYVHostInfo>>& Hosts() const { return FHosts; }
    uint32_t CurrentGeneration() const { return FGeneration; }
    const std::string& ConfigPath() const { return FConfigPath; }
    // The hosts as the file gives them, one a line: which run (with their
    // program, and when it is not there, so), which do not and why.
    std::string HostsSummary() const;

    TNotifyEvent OnNotify;
    TLogEvent OnLog;
    // Log HostsSummary after each reading of the file (the service does).
    bool TellHosts = false;
    bool Enabled = false;
    bool SqlSeen = false;
    bool NoWait = false;

protected:
    bool DoCall(THandle sender, int32_t code, TQELCallReply& reply, std::string_view data) override;
    int64_t WndProc(const TQELMessage& message) override;

private:
    friend class TQELYVHostInfo;
    enum class TFileState { Unknown, Absent, Present };
    void Log(TEventType type, const std::string& text);

    IQELWatcherSystem& FSystem;
    std::string FConfigPath;
    std::string FDatabaseService;
    std::vector<std::unique_ptr<TQELYVHostInfo>> FHosts;
    uint32_t FGeneration = 0;
    struct TFileStamp {
        int64_t Sec = -1, NSec = -1;
        uint64_t Inode = 0;
        int64_t Size = -1;
        bool operator==(const TFileStamp&) const = default;
    };
    TFileState FFileState = TFileState::Unknown;
    TFileStamp FFileStamp;
    uint64_t FBadBlocks = 0;  // call blocks refused since the last tick
};

}  // namespace hostwatch
