// Benchmarks of the watch service with real processes:
//  - BM_RestartAfterExit: the time from a host's exit (killed at a random
//    moment) to its new process running (the watcher starts an ended host on
//    its next one-second tick);
//  - BM_IdleWatcherCpu: the CPU time the watcher's thread uses over a minute
//    (HW_BENCH_SECONDS to change it) while 50 hosts work and stay idle.
// The hosts are this program itself, started with HW_BENCH_HOST=1: it makes
// its window, reports working and waits for the close request.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "QEL_EventLog.h"
#include "QEL_NTSvc_SvrWatch.h"
#include "QEL_ServiceControl.h"
#include "QEL_TextUtil.h"
#include "QEL_WatcherSystem.h"

using namespace hostwatch;
using Clock = std::chrono::steady_clock;

namespace {

// Written by the SIGTERM handler and read by the message loop, which the signal may interrupt at
// any point, hence sig_atomic_t and volatile.
volatile std::sig_atomic_t gTerm = 0;

// The child's side of the benchmark. It posts notifications 2 and 4 to the watcher, each carrying
// its own handle so the watcher knows the sender, then handles messages until a close request or
// SIGTERM ends the loop.
int RunIdleHost() {
    signal(SIGTERM, [](int) { gTerm = 1; });
    struct Host : TQELCaller {
        bool Quit = false;
        // The close request is WM_HOSTNOTIFY with both parameters 1. It only raises a flag, so the
        // message still reaches the base class and the loop ends after the current round of
        // messages.
        int64_t WndProc(const TQELMessage& m) override {
            if (m.Msg == WM_HOSTNOTIFY && m.WParam == 1 && m.LParam == 1) Quit = true;
            return TQELCaller::WndProc(m);
        }
    } host;
    // main() comes here only when YV_WatcherHWnd is set, so getenv does not return null. The
    // handle is passed as decimal text.
    const THandle watcher = THandle(std::strtoul(std::getenv("YV_WatcherHWnd"), nullptr, 10));
    host.Window().Post(watcher, WM_HOSTNOTIFY, 2, host.Handle());
    host.Window().Post(watcher, WM_HOSTNOTIFY, 4, host.Handle());
    while (!host.Quit && !gTerm) host.Window().ProcessMessages(-1);
    return 0;
}

struct TimedEvent {
    Clock::time_point At;
    std::string Message;
};

// Collects the service's log with arrival times, which the benchmarks use as their clock marks.
// The service writes while the benchmark thread reads, so each access to FEvents holds FLock.
class TimedLog : public IQELEventLog {
public:
    void Write(const TQELEvent& e) override {
        std::lock_guard<std::mutex> lock(FLock);
        // The time is taken under the lock, so events are stored in time order.
        FEvents.push_back({Clock::now(), e.Message});
    }
    // Returns a copy, so callers can walk the events without holding up the service's next write.
    std::vector<TimedEvent> Events() {
        std::lock_guard<std::mutex> lock(FLock);
        return FEvents;
    }
    // Counts events, not occurrences: a message holding the text twice adds one. It takes no lock
    // itself because Events() does, and std::mutex cannot be locked twice by one thread.
    size_t Count(const std::string& text) {
        size_t n = 0;
        for (auto& e : Events()) n += e.Message.find(text) != std::string::npos;
        return n;
    }

private:
    std::mutex FLock;
    std::vector<TimedEvent> FEvents;
};

// The service on its own thread, with hosts that are this program.
class Bench {
public:
    explicit Bench(const std::vector<std::string>& hosts) {
        char templ[] = "/tmp/hostwatch_bench.XXXXXX";
        // mkdtemp fills in the X's of the local array and returns that same array; the string
        // keeps a copy beyond the constructor.
        FDir = mkdtemp(templ);
        const std::string exe = GetAppFileName();
        const std::string dir = exe.substr(0, exe.rfind('/'));
        const std::string file = exe.substr(exe.rfind('/') + 1);
        auto section = [&](const std::string& name) {
            return "[" + name + "]\nYVS_Enabled=1\nYVS_WorkingPath=" + dir + "\nYVS_HostFile=" + file +
                   "\nHW_BENCH_HOST=1\n";
        };
        // This fixed section comes on top of the named hosts, so one name gives 2 hosts and 50
        // names give 51. The benchmarks' start conditions count on it.
        std::string config = section("6AC38416-F835-4A6A-87F1-549EB036D318");
        for (auto& h : hosts) config += section(h);
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the service is given its path.
        std::ofstream(FDir + "/yvhosts.cfg") << toGbk(config);
        TYVSvrWatcherSettings settings;
        settings.ConfigPath = FDir + "/yvhosts.cfg";
        FService = std::make_unique<TYVSvrWatcher>(FSystem, FServices, Log, settings);
        // Started last, since the thread uses FService and everything it refers to.
        FThread = std::thread([this] { FService->ServiceExecute({"-ns"}); });
    }
    // The thread must be joined before the members go, because destroying a joinable std::thread
    // ends the process. The directory is removed only once the service has finished with it.
    ~Bench() {
        FService->RequestStop();
        FThread.join();
        std::filesystem::remove_all(FDir);
    }
    // Tests the condition before looking at the clock, so one that already holds succeeds at once.
    // The 2 ms polling does not blur the restart times, which come from the logged events.
    bool WaitFor(const std::function<bool()>& pred, std::chrono::seconds timeout) {
        auto deadline = Clock::now() + timeout;
        while (!pred()) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Reads the CPU clock of the service thread alone, leaving out the hosts and this process's
    // other threads. 1 s and 250,000,000 ns give 1.25. The thread must still be running.
    double ThreadCpuSeconds() {
        clockid_t id;
        pthread_getcpuclockid(FThread.native_handle(), &id);
        timespec ts{};
        clock_gettime(id, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    }
    // Declared before FService, which is handed it, so it is destroyed after the service.
    TimedLog Log;

private:
    std::string FDir;
    TQELSystemdServiceControl FServices;
    TQELWatcherSystem FSystem{FServices};
    std::unique_ptr<TYVSvrWatcher> FService;
    std::thread FThread;
};

const char kWorking[] = "YV服务器应用程序开始工作";

// Runs through all events without stopping at a match, so after a restart the newest process ID
// wins. Returns 0 when no event has both texts and an ID.
pid_t LastPid(TimedLog& log, const std::string& said, const std::string& caption) {
    static const std::regex pid(R"(进程: \[(\d+)\])");
    pid_t result = 0;
    for (auto& e : log.Events()) {
        std::smatch m;
        if (e.Message.find(caption) != std::string::npos && e.Message.find(said) != std::string::npos &&
            std::regex_search(e.Message, m, pid))
            result = pid_t(std::stol(m[1]));
    }
    return result;
}

void BM_RestartAfterExit(benchmark::State& state) {
    Bench bench({"Crashy"});
    TGUID guid;
    TextToGUID("Crashy", guid);
    const std::string said = "SAID: [" + GUIDToText(guid) + "]";
    // Two working messages cover the fixed host and Crashy; the ID check makes sure that one of
    // them is Crashy's.
    auto working = [&] { return bench.Log.Count(kWorking) >= 2 && LastPid(bench.Log, said, kWorking) != 0; };
    if (!bench.WaitFor(working, std::chrono::seconds(20))) {
        state.SkipWithError("host did not start");
        return;
    }
    // The fixed seed gives the same series of delays in each run.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> phase(0, 999);
    for (auto _ : state) {
        // Hosts end at any moment of the tick, not just after it.
        std::this_thread::sleep_for(std::chrono::milliseconds(phase(random)));
        const pid_t pid = LastPid(bench.Log, said, kWorking);
        // Taken before the kill, so the search below skips earlier starts of this host and cannot
        // miss the new one.
        const size_t starts = bench.Log.Events().size();
        const auto exited = Clock::now();
        kill(pid, SIGKILL);
        Clock::time_point started;
        bool ok = bench.WaitFor(
            [&] {
                auto events = bench.Log.Events();
                for (size_t i = starts; i < events.size(); ++i)
                    if (events[i].Message.find("启动YV服务器应用程序") != std::string::npos &&
                        events[i].Message.find(said) != std::string::npos) {
                        started = events[i].At;
                        return true;
                    }
                return false;
            },
            std::chrono::seconds(10));
        if (!ok) {
            state.SkipWithError("host was not started again");
            return;
        }
        // Only the span from kill to logged start is reported; the random delay and the wait for
        // the host to work again stay out of it.
        state.SetIterationTime(std::chrono::duration<double>(started - exited).count());
        // Back to working before the next round.
        bench.WaitFor([&] { return LastPid(bench.Log, said, kWorking) != pid; }, std::chrono::seconds(10));
    }
}
BENCHMARK(BM_RestartAfterExit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_IdleWatcherCpu(benchmark::State& state) {
    const char* secondsText = std::getenv("HW_BENCH_SECONDS");
    const int seconds = secondsText ? std::atoi(secondsText) : 60;
    std::vector<std::string> names;
    for (int i = 1; i <= 50; ++i) names.push_back("Idle" + std::to_string(i));
    for (auto _ : state) {
        Bench bench(names);
        // 51 is the 50 named hosts and the fixed one.
        if (!bench.WaitFor([&] { return bench.Log.Count(kWorking) >= 51; }, std::chrono::seconds(60))) {
            state.SkipWithError("hosts did not all start");
            return;
        }
        // Read once all hosts work, so the cost of starting them is not counted.
        const double before = bench.ThreadCpuSeconds();
        const auto begin = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double cpu = bench.ThreadCpuSeconds() - before;
        const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
        state.SetIterationTime(wall);
        state.counters["watcher_cpu_ms"] = cpu * 1000;
        state.counters["cpu_percent"] = 100 * cpu / wall;
        state.counters["restarts"] = double(bench.Log.Count("启动YV服务器应用程序"));
    }
}
BENCHMARK(BM_IdleWatcherCpu)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the benchmark library sees the arguments, or each child would run the
    // benchmarks itself. Both variables are needed, so HW_BENCH_HOST alone in a user's shell still
    // runs the benchmarks.
    if (std::getenv("HW_BENCH_HOST") && std::getenv("YV_WatcherHWnd")) return RunIdleHost();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
