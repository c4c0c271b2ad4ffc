// Fakes and helpers shared by the watch service's tests.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QEL_EventLog.h"
#include "QEL_ServiceControl.h"
#include "Qel_Util_Process.h"

namespace hostwatch::test {

// A directory of its own in the temporary folder (TMPDIR), removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return FPath; }
    std::string operator/(const std::string& name) const { return FPath + "/" + name; }

private:
    std::string FPath;
};

void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
std::vector<std::string> ReadLines(const std::string& path);

// Whether a process lives (one that has ended and waits to be collected does not).
bool Living(pid_t pid);

// Polls pred every 10 ms until it holds or the time is up.
bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout);

struct FakeProcessState {
    bool Running = true;
    int Stops = 0;
    uint32_t StopMs = 0;
    std::string End;  // how it ended, once it no longer runs
    std::string Group;  // what ending the rest of its group tells (once)
    int GroupEnds = 0;
};

// Clock, tick count, processes, windows and services the tests set by hand.
class FakeSystem : public IQELWatcherSystem {
public:
    TDateTime Clock = EncodeDateTime(2024, 3, 6, 10, 0, 0);  // a Wednesday
    uint32_t Ticks = 100000000;                                // far past every back-off
    std::map<pid_t, FakeProcessState> Processes;
    pid_t NextPid = 1000;
    std::string StartError;  // when set, starting fails with it
    std::set<THandle> LiveWindows;
    std::map<std::string, int> Services;
    std::vector<std::string> Started;  // program of every start
    std::atomic<int> ServiceQueries{0};

    TDateTime Now() override { return Clock; }
    uint32_t TickCount() override { return Ticks; }
    std::unique_ptr<IQELProcess> StartProcess(const TQELProcessEnvironments& environments) override;
    bool IsWindow(THandle window) override { return LiveWindows.count(window) > 0; }
    int GetServiceState(const std::string& name) override;

    void Advance(uint32_t ms) {
        Ticks += ms;
        Clock += ms / 86400000.0;
    }
};

class FakeServiceControl : public IQELServiceControl {
public:
    std::map<std::string, int> States;
    std::map<std::string, int> StartTypes;
    std::map<std::string, std::vector<std::string>> Dependencies;
    int Reloads = 0;

    int GetServiceState(const std::string& unit) override;
    std::optional<int> GetStartType(const std::string& unit) override;
    std::optional<std::vector<std::string>> GetDependencies(const std::string& unit) override;
    void ReloadConfiguration() override { ++Reloads; }
};

// Keeps what is written; safe to read while another thread writes.
class RecordingEventLog : public IQELEventLog {
public:
    void Write(const TQELEvent& event) override;
    std::vector<TQELEvent> Events() const;
    // Events whose message contains the text.
    std::vector<TQELEvent> Matching(const std::string& text) const;

private:
    mutable std::mutex FLock;
    std::vector<TQELEvent> FEvents;
};

TGUID GuidOf(const std::string& sectionName);
std::string GuidBytes(const TGUID& guid);

}  // namespace hostwatch::test
