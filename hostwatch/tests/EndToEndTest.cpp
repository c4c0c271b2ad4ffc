// The watch service with real processes: the test host program is started,
// crashes, hangs and floods through the real watcher loop.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <regex>
#include <thread>

#include "HostWatchTestSupport.h"
#include "QEL_IniFile.h"
#include "QEL_NTSvc_SvrWatch.h"
#include "QEL_TextUtil.h"
#include "QEL_WatcherSystem.h"

namespace test_EndToEndTest {

using namespace hostwatch;
using namespace hostwatch::test;
using namespace std::chrono_literals;

namespace {

// A wait for the next timer tick (1 s) and what a host does on it: a wait
// ends as soon as its condition holds, so the room is for a loaded machine.
constexpr auto kTick = 10000ms;

struct HostStart {
    pid_t Pid = 0;
    THandle Window = 0;
    THandle Watcher = 0;
};

// The service loop on a thread of its own, with real processes and windows.
class LiveWatcher : public ::testing::Test {
protected:
    LiveWatcher() { std::filesystem::create_symlink(HOSTWATCH_TESTHOST, dir / "host"); }
    ~LiveWatcher() override { StopService(); }

    void StartService() {
        TYVSvrWatcherSettings settings;
        settings.ConfigPath = dir / "yvhosts.cfg";
        service = std::make_unique<TYVSvrWatcher>(system, services, log, settings);
        thread = std::thread([this] { service->ServiceExecute({}); });
    }
    void StopService() {
        if (!thread.joinable()) return;
        service->RequestStop();
        thread.join();
    }

    std::string Section(const std::string& name, const std::string& extra = "", bool enabled = true) const {
        return "[" + name + "]\nYVS_Enabled=" + (enabled ? "1" : "0") + "\nYVS_WorkingPath=" + dir.Path() + "\nYVS_HostFile=host\nTH_LOG=" +
               dir / (name + ".log") + "\n" + extra;
    }
    // The default host runs the test host too, so that nothing fails around it.
    std::string DefaultSection() const {
        return "[6AC38416-F835-4A6A-87F1-549EB036D318]\nYVS_WorkingPath=" + dir.Path() +
               "\nYVS_HostFile=host\nTH_LOG=" + dir / "default.log" + "\n";
    }
    void Config(const std::string& text) { WriteFile(dir / "yvhosts.cfg", toGbk(text)); }

    std::vector<std::string> Log(const std::string& host) const { return ReadLines(dir / (host + ".log")); }
    std::vector<HostStart> Starts(const std::string& host) const {
        static const std::regex start(R"(start pid=(\d+) hwnd=(\d+) watcher=(\d+) .*)");
        std::vector<HostStart> out;
        for (auto& line : Log(host)) {
            std::smatch m;
            if (std::regex_match(line, m, start))
                out.push_back({pid_t(std::stol(m[1])), THandle(std::stoul(m[2])), THandle(std::stoul(m[3]))});
        }
        return out;
    }
    size_t Count(const std::string& host, const std::string& line) const {
        auto lines = Log(host);
        return size_t(std::count(lines.begin(), lines.end(), line));
    }
    bool WaitStarts(const std::string& host, size_t n, std::chrono::milliseconds timeout = 10s) {
        return WaitFor([&] { return Starts(host).size() >= n; }, timeout);
    }
    // Events with the caption about the named host (not the default one,
    // which a loaded machine may restart at any time).
    size_t Events(const std::string& caption, const std::string& host) const {
        const std::string said = host == "default" ? "SAID: <默认>" : "SAID: [" + GUIDToText(GuidOf(host)) + "]";
        size_t k = 0;
        for (auto& e : log.Matching(caption)) k += e.Message.find(said) != std::string::npos;
        return k;
    }
    bool WaitWorking(const std::string& host, size_t n = 1, std::chrono::milliseconds timeout = 10s) {
        return WaitFor([&] { return Events("YV服务器应用程序开始工作", host) >= n; }, timeout);
    }
    // The watcher's own record of starting the host (first start, a changed
    // section, a schedule, a failure), written as it starts the process: on a
    // loaded machine the host's own log says so seconds later.
    size_t StartEvents(const std::string& host) const {
        return Events("重置YV服务器应用程序", host) + Events("启动YV服务器应用程序", host) +
               Events("定时重起YV服务器应用程序", host);
    }
    bool WaitStartEvents(const std::string& host, size_t n, std::chrono::milliseconds timeout = 10s) {
        return WaitFor([&] { return StartEvents(host) >= n; }, timeout);
    }
    // The process of the host's last working report.
    pid_t WorkingPid(const std::string& host) const {
        static const std::regex process(R"(进程: \[(\d+)\])");
        const std::string said = host == "default" ? "SAID: <默认>" : "SAID: [" + GUIDToText(GuidOf(host)) + "]";
        pid_t pid = 0;
        for (auto& e : log.Matching("YV服务器应用程序开始工作")) {
            std::smatch m;
            if (e.Message.find(said) != std::string::npos && std::regex_search(e.Message, m, process))
                pid = pid_t(std::stol(m[1]));
        }
        return pid;
    }
    static bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

    TempDir dir;
    FakeServiceControl services;  // no service manager: nothing to wait for
    TQELWatcherSystem system{services};
    RecordingEventLog log;
    std::unique_ptr<TYVSvrWatcher> service;
    std::thread thread;
    TQELMessageWindow tester;  // the test's own window, to command hosts
};

}  // namespace

TEST_F(LiveWatcher, HostStartsWithItsVariablesAndReportsWorking) {
    setenv("HOSTWATCH_E2E_MARK", "from-service", 1);
    Config(DefaultSection() + "TH_ECHO=YV_SvrAppID\n" +
           Section("Alpha", "YVS_Name=甲\nPATH=/custom/bin\nTH_ECHO=PATH,YV_WatcherHWnd,YV_SvrAppID,HOSTWATCH_E2E_MARK\n"));
    StartService();
    ASSERT_TRUE(WaitWorking("Alpha"));
    unsetenv("HOSTWATCH_E2E_MARK");
    auto alpha = Starts("Alpha");
    ASSERT_EQ(alpha.size(), 1u);
    auto lines = Log("Alpha");
    EXPECT_NE(lines[0].find(" cwd=" + dir.Path()), std::string::npos);
    EXPECT_EQ(lines[1], "env PATH=/custom/bin");
    EXPECT_EQ(lines[2], "env YV_WatcherHWnd=" + std::to_string(alpha[0].Watcher));
    EXPECT_EQ(lines[3], "env YV_SvrAppID=" + GUIDToText(GuidOf("Alpha")));
    EXPECT_EQ(lines[4], "env HOSTWATCH_E2E_MARK=from-service");
    ASSERT_TRUE(WaitStarts("default", 1));
    EXPECT_TRUE(WaitFor([&] { return Log("default").size() >= 2; }, 5s));
    EXPECT_EQ(Log("default")[1], "env YV_SvrAppID unset");

    auto working = log.Matching("* YV服务器应用程序开始工作 *\r\n宿主: \"" + dir / "host" + "\"\r\n进程: [" +
                                std::to_string(alpha[0].Pid) + "]\r\n名称: \"甲\"\r\n标识: \"Alpha\"\r\nSAID: [");
    ASSERT_EQ(working.size(), 1u);
    EXPECT_EQ(working[0].Type, TEventType::Success);
    EXPECT_EQ(working[0].EventID, 0x00020100u);
    EXPECT_EQ(working[0].Message.rfind("成功: ", 0), 0u);

    StopService();  // leaving stops every host through its close request
    EXPECT_EQ(Count("Alpha", "close"), 1u);
    EXPECT_FALSE(Alive(alpha[0].Pid));
}

TEST_F(LiveWatcher, CrashedHostIsStartedAgainOnTheNextTick) {
    Config(DefaultSection() + Section("Alpha"));
    StartService();
    ASSERT_TRUE(WaitWorking("Alpha"));
    ASSERT_TRUE(WaitWorking("default"));  // a working host is not started again
    const size_t defaultStarts = Starts("default").size();
    auto first = Starts("Alpha")[0];
    ASSERT_TRUE(tester.Post(first.Window, WM_USER + 20, 0, 0));
    ASSERT_TRUE(WaitStarts("Alpha", 2, kTick));
    EXPECT_NE(Starts("Alpha")[1].Pid, first.Pid);
    EXPECT_FALSE(Alive(first.Pid));  // collected, no zombie left
    EXPECT_EQ(Starts("default").size(), defaultStarts);
}

TEST_F(LiveWatcher, HostIgnoringTheCloseRequestIsKilledAfterFiveSeconds) {
    Config(DefaultSection() + Section("Stubborn", "TH_IGNORE_CLOSE=1\n"));
    StartService();
    ASSERT_TRUE(WaitWorking("Stubborn"));
    // A loaded machine may have started it more than once before it worked.
    const size_t starts = Starts("Stubborn").size();
    const pid_t pid = Starts("Stubborn").back().Pid;
    const size_t ended = Events("结束YV服务器应用程序程序", "Stubborn");
    const size_t closes = Count("Stubborn", "close");
    Config(DefaultSection() + Section("Stubborn", "TH_IGNORE_CLOSE=1\n", false));
    ASSERT_TRUE(WaitFor([&] { return Count("Stubborn", "close") > closes; }, kTick));
    const auto closeSeen = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] { return Events("结束YV服务器应用程序程序", "Stubborn") > ended; }, 10s));
    const auto took = std::chrono::steady_clock::now() - closeSeen;
    EXPECT_GE(took, 4800ms);
    EXPECT_LT(took, 7000ms);
    EXPECT_FALSE(Alive(pid));
    // Disabled: not started again.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(Starts("Stubborn").size(), starts);
}

TEST_F(LiveWatcher, EditingTouchingAndDeletingTheConfiguration) {
    // Every step is read from the watcher's own events, written as it acts:
    // the hosts' logs lag by seconds on a loaded machine, where a host slow
    // to make its window is also started again ("启动") before it works. A
    // changed section stops and starts its host with a reset ("重置", two
    // events), a new one starts it with one.
    const auto resets = [this] { return Events("重置YV服务器应用程序", "Alpha"); };
    Config(DefaultSection() + Section("Alpha", "FOO=1\n"));
    StartService();
    ASSERT_TRUE(WaitWorking("Alpha"));
    ASSERT_TRUE(WaitWorking("default"));  // a working host is not started again
    const size_t defaultStarts = StartEvents("default");
    const pid_t defaultPid = WorkingPid("default");
    const size_t alphaResets = resets();
    const size_t alphaCloses = Count("Alpha", "close");

    // Edited: the changed host is stopped and started once.
    Config(DefaultSection() + Section("Alpha", "FOO=2\n"));
    ASSERT_TRUE(WaitWorking("Alpha", 2, 30s));
    EXPECT_EQ(resets(), alphaResets + 2);
    EXPECT_EQ(Count("Alpha", "close"), alphaCloses + 1);  // written before it ended, which the start waited for

    // Touched: reread, nothing restarted.
    timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 10, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "yvhosts.cfg").c_str(), later, 0), 0);
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(resets(), alphaResets + 2);

    // Deleted: every host but the default one stops.
    const pid_t alphaPid = WorkingPid("Alpha");
    const size_t alphaEnds = Events("结束YV服务器应用程序程序", "Alpha");
    std::filesystem::remove(dir / "yvhosts.cfg");
    ASSERT_TRUE(WaitFor([&] { return Events("结束YV服务器应用程序程序", "Alpha") > alphaEnds; }, 30s));
    EXPECT_EQ(Count("Alpha", "close"), alphaCloses + 2);
    EXPECT_FALSE(Alive(alphaPid));  // the watcher waited for it to end
    EXPECT_EQ(StartEvents("default"), defaultStarts);
    EXPECT_TRUE(Alive(defaultPid));

    // Recreated: started again.
    Config(DefaultSection() + Section("Alpha", "FOO=2\n"));
    ASSERT_TRUE(WaitFor([&] { return resets() == alphaResets + 3; }, 30s));
    EXPECT_EQ(StartEvents("default"), defaultStarts);
}

// Stopping the service stops its hosts with what they started.
TEST_F(LiveWatcher, StoppedHostLeavesNoChildAndTheEventSaysSo) {
    Config(DefaultSection() + Section("Parent", "TH_CHILD=" + dir / "child.pid\n"));
    StartService();
    ASSERT_TRUE(WaitWorking("Parent", 1, 30s));
    ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "child.pid").empty(); }, 30s));
    const pid_t child = pid_t(std::stol(ReadFile(dir / "child.pid")));
    const pid_t parent = WorkingPid("Parent");
    ASSERT_TRUE(Living(child));
    StopService();
    EXPECT_FALSE(Living(child));
    const std::string said = "SAID: [" + GUIDToText(GuidOf("Parent")) + "]";
    size_t told = 0;
    for (auto& e : log.Matching("* 结束YV服务器应用程序程序 *"))
        if (e.Message.find(said) != std::string::npos &&
            e.Message.find("进程: [" + std::to_string(parent) + "]") != std::string::npos) {
            EXPECT_NE(e.Message.find("\r\n子进程: 进程组 [" + std::to_string(parent) + "] 中余下的 1 个进程已一并结束"),
                      std::string::npos)
                << e.Message;
            ++told;
        }
    EXPECT_EQ(told, 1u);
}

TEST_F(LiveWatcher, CodeFiveRequestsAreAnswered) {
    Config(DefaultSection() + Section("Alpha") + Section("Quiet", "TH_REPORT=none\n"));
    StartService();
    ASSERT_TRUE(WaitWorking("Alpha"));
    ASSERT_TRUE(WaitStarts("Quiet", 1));
    const HostStart alpha = Starts("Alpha")[0];

    // The watcher answers between its ticks; on a loaded machine (a sanitizer
    // build beside other tests) that can take longer than a host's 2 s wait.
    constexpr uint32_t patient = 20000;
    TQELCaller caller;
    TQELPendingCall call;
    auto r = caller.Call(alpha.Watcher, 5, GuidBytes(GuidOf("Alpha")), call, patient);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, -1);
    EXPECT_TRUE(call.Done);
    EXPECT_EQ(THandle(call.Result), alpha.Window);

    TQELPendingCall shortData;
    r = caller.Call(alpha.Watcher, 5, GuidBytes(GuidOf("Alpha")).substr(0, 15), shortData, patient);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, -1);
    EXPECT_FALSE(shortData.Done);

    TQELPendingCall quiet;  // a host without window: the empty answer
    r = caller.Call(alpha.Watcher, 5, GuidBytes(GuidOf("Quiet")), quiet, patient);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, 2);
    EXPECT_FALSE(quiet.Done);

    // A host asks for itself while the watcher answers with a call back.
    ASSERT_TRUE(tester.Post(alpha.Window, WM_USER + 22, 0, 0, GuidBytes(GuidOf("Alpha"))));
    EXPECT_TRUE(WaitFor([&] { return Count("Alpha", "call result=-1 done=1 reply=" + std::to_string(alpha.Window)) == 1; },
                        5s));
}

TEST_F(LiveWatcher, FloodsAndMalformedMessagesLeaveTheWatcherWorking) {
    Config(DefaultSection() + Section("Flood"));
    StartService();
    ASSERT_TRUE(WaitWorking("Flood"));
    const HostStart flood = Starts("Flood")[0];

    ASSERT_TRUE(tester.Post(flood.Window, WM_USER + 23, 300, 0));  // 900 messages from a watched host
    // Garbage from elsewhere: short, wrong magic, oversized, and a lying length.
    int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string name = WindowAddress(flood.Watcher);
    std::memcpy(addr.sun_path, name.data(), name.size());
    const socklen_t len = socklen_t(offsetof(sockaddr_un, sun_path) + name.size());
    std::string head(40, '\0');
    head.replace(0, 4, "YVWM");
    head[4] = 2;
    head[32] = 50;
    for (const std::string& bytes : {std::string("x"), std::string(40, 'Z'), head + std::string(200000, 'o'), head})
        sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&addr), len);
    close(s);
    ASSERT_TRUE(WaitFor([&] { return Count("Flood", "flooded") == 1; }, 10s));

    ASSERT_TRUE(tester.Post(flood.Window, WM_USER + 20, 0, 0));  // and then it crashes
    ASSERT_TRUE(WaitStarts("Flood", 2, kTick));
    EXPECT_TRUE(WaitFor([&] { return !log.Matching("已忽略").empty(); }, kTick));
    EXPECT_EQ(log.Matching("已忽略")[0].Type, TEventType::Warning);

    // A binary configuration file is refused; the hosts keep running.
    WriteFile(dir / "yvhosts.cfg", std::string("\x7F" "ELF\0\0\x01\xFF\xFE", 9));
    ASSERT_TRUE(WaitFor([&] { return !log.Matching("配置文件不是有效的文本").empty(); }, kTick));
    EXPECT_TRUE(Alive(Starts("Flood")[1].Pid));
    EXPECT_EQ(Starts("Flood").size(), 2u);
}

// A host program that is not there is told at start and when its start
// fails, and then tried again only after the back-off (7 s), not every second.
TEST_F(LiveWatcher, MissingHostProgramIsAnErrorThenBacksOff) {
    Config("[6AC38416-F835-4A6A-87F1-549EB036D318]\nYVS_WorkingPath=" + dir.Path() + "\nYVS_HostFile=missing.yve\n");
    StartService();
    ASSERT_TRUE(WaitFor([&] { return log.Matching("错误: \"").size() >= 1; }, 6s));
    const auto summary = log.Matching("宿主 1 个，运行 1 个");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_NE(summary[0].Message.find("<默认>: 运行 \"" + dir / "missing.yve" + "\"（程序文件不存在）"),
              std::string::npos)
        << summary[0].Message;
    std::this_thread::sleep_for(4s);
    const auto errors = log.Matching("错误: \"");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Type, TEventType::Error);
    EXPECT_EQ(errors[0].EventID, 0xC0020101u);
    EXPECT_EQ(errors[0].Message, "错误: * 重置YV服务器应用程序 *\r\n宿主: \"" + dir / "missing.yve" +
                                     "\"\r\n进程: [0]\r\nSAID: <默认>\r\n错误: \"No such file or directory\"\r\n");
}

// The end of a host is told as it happens, by the process's own end, not on
// the next tick: here the watcher has no timer at all. What the host left
// in its process group is ended with it.
TEST(HostEnd, AnEndedHostIsToldAtOnceWithWhatItLeft) {
    TempDir dir;
    std::filesystem::create_symlink(HOSTWATCH_TESTHOST, dir / "host");
    FakeServiceControl services;
    TQELWatcherSystem system{services};
    std::vector<std::pair<int, std::string>> events;  // HostA's: kind, text
    TQELYVHostInfos watcher(system, true, dir / "yvhosts.cfg");
    watcher.Window().KillTimer(1);
    watcher.OnNotify = [&](TQELYVHostInfos&, TQELYVHostInfo& host, const std::string* error, int kind) {
        if (host.IsDefault()) return;
        auto event = HostEvent(host, kind, error);
        events.emplace_back(kind, event ? event->Message : "");
    };
    watcher.Enabled = true;
    TQELMemIniFile ini("[HostA]\nYVS_Enabled=1\nYVS_WorkingPath=" + dir.Path() + "\nYVS_HostFile=host\nTH_REPORT=none\n" +
                       "TH_LOG=" + dir / "HostA.log\nTH_CHILD=" + dir / "child.pid\n");
    watcher.Rebuild(&ini);
    watcher.TickHosts();
    TQELYVHostInfo* host = watcher.FindByGUID(GuidOf("HostA"));
    ASSERT_NE(host, nullptr);
    const pid_t pid = host->GetProcessID();
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "child.pid").empty(); }, 30s));
    const pid_t child = pid_t(std::stol(ReadFile(dir / "child.pid")));
    ASSERT_EQ(events.size(), 1u);  // started

    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_TRUE(WaitFor(
        [&] {
            watcher.Window().ProcessMessages(100);
            return events.size() >= 2;
        },
        30s));
    EXPECT_EQ(events[1].first, 0);
    // (A machine too loaded to let the child end within the wait adds that it was killed.)
    const std::string told = "信息: * 结束YV服务器应用程序程序 *\r\n宿主: \"" + dir / "host" + "\"\r\n进程: [" +
                             std::to_string(pid) + "]\r\n标识: \"HostA\"\r\nSAID: [" + GUIDToText(GuidOf("HostA")) +
                             "]\r\n原因: 进程已结束，信号 9（强制结束）\r\n子进程: 进程组 [" + std::to_string(pid) +
                             "] 中余下的 1 个进程已一并结束";
    EXPECT_EQ(events[1].second.rfind(told, 0), 0u) << events[1].second;
    EXPECT_EQ(host->Process, nullptr);
    EXPECT_FALSE(Living(child));
    EXPECT_EQ(events.size(), 2u);  // no start without a tick
}

// The program itself, copied so that its directory is ours: without a
// configuration file it runs "YVSvcHost.yve" beside itself, and SIGTERM stops
// it and its host.
TEST(Program, RunsTheDefaultHostBesideItselfUntilSigterm) {
    TempDir dir;
    std::filesystem::copy_file(HOSTWATCH_PROGRAM, dir / "hostwatch");
    std::filesystem::copy_file(HOSTWATCH_TESTHOST, dir / "YVSvcHost.yve");
    TQELProcessEnvironments e;
    e.ApplicationName = dir / "hostwatch";
    e.CommandLine = "-NS";
    e.CurrentDirectory = "/";
    e.Environments = {"TH_LOG=" + dir / "default.log", "TH_ECHO=YV_SvrAppID"};
    TQELProcess program(&e);
    ASSERT_TRUE(WaitFor([&] { return ReadLines(dir / "default.log").size() >= 3; }, 10s));
    auto lines = ReadLines(dir / "default.log");
    EXPECT_NE(lines[0].find(" cwd=" + dir.Path()), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "env YV_SvrAppID unset");
    EXPECT_EQ(lines[2].rfind("ready window=", 0), 0u);
    program.Stop(10000);
    EXPECT_EQ(program.ExitCode(), 0u);
    lines = ReadLines(dir / "default.log");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "close"), lines.end());
    EXPECT_EQ(lines.back().rfind("exit", 0), 0u);
}

TEST(Program, InstallsAndUninstallsItsUnit) {
    TempDir dir;
    auto run = [&](const std::string& args) {
        TQELProcessEnvironments e;
        e.ApplicationName = HOSTWATCH_PROGRAM;
        e.CommandLine = args + " --unit-dir \"" + dir.Path() + "\"";
        TQELProcess p(&e);
        EXPECT_TRUE(WaitFor([&] { return !p.IsRunning(); }, 10s));
        return p.ExitCode().value_or(99);
    };
    EXPECT_EQ(run("/INSTALL"), 0u);
    EXPECT_NE(ReadFile(dir / "YVSvrWatcher.service").find("ExecStart=\"" + std::string(HOSTWATCH_PROGRAM) + "\""),
              std::string::npos);
    EXPECT_EQ(run("-uninstall"), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "YVSvrWatcher.service"));
    EXPECT_EQ(run("-uninstall"), 1u);
    EXPECT_NE(run("--no-such-option"), 0u);
}

}  // namespace test_EndToEndTest
