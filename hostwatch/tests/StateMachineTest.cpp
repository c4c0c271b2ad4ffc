// The watch state machine over a fake clock and fake processes.
#include <gtest/gtest.h>

#include "HostWatchTestSupport.h"
#include "QEL_IniFile.h"
#include "QEL_NTSvc_SvrWatch.h"

namespace test_StateMachineTest {

using namespace hostwatch;
using namespace hostwatch::test;

namespace {

// Ends with a line break, so a test can append more keys to the same section. The watcher adds the
// default host by itself, which is why one section gives two processes.
const char kOneHost[] = "[HostA]\nYVS_Enabled=1\nYVS_WorkingPath=/srv\n";

// A copy of the host at the moment it notifies. The fields have to be copied there, since the
// watcher goes on to change the state and to clear the reason and the note on children once they
// are told.
struct Note {
    std::string Host;  // label, or "default"
    // 0 is an end, 1 a start, 3 the begin of work, 4 a fault and 5 the end of work.
    int Kind;
    int State;
    std::string Error;
    pid_t Pid;
    std::string Reason;
    std::string Children;
};

// Drives a watcher by hand. Load puts new settings in, Tick moves the fake time and lets the
// watcher act on them, Report plays the part of a host process, and notes collects what the
// watcher tells. Nothing is started or stopped between ticks, so a test has to call Tick after
// Load before it looks for an effect.
class StateMachine : public ::testing::Test {
protected:
    StateMachine() {
        watcher.Enabled = true;
        watcher.OnNotify = [this](TQELYVHostInfos&, TQELYVHostInfo& host, const std::string* error, int kind) {
            // The error is null when there is none, and is kept as an empty string.
            notes.push_back({host.IsDefault() ? "default" : host.Label, kind, host.State, error ? *error : "",
                             host.GetProcessID(), host.RestartReason, host.ChildrenNote});
        };
    }

    void Load(const std::string& text) {
        TQELMemIniFile ini(text);
        watcher.Rebuild(&ini);
    }
    TQELYVHostInfo* Find(const std::string& name) { return watcher.FindByGUID(GuidOf(name)); }
    // Throws when the host is missing, so the test fails with its name and not on a null pointer.
    // Find is for tests that expect it to be gone.
    TQELYVHostInfo& Host(const std::string& name) {
        TQELYVHostInfo* h = Find(name);
        if (!h) throw std::runtime_error("no host " + name);
        return *h;
    }
    void Tick(uint32_t ms = 1000) {
        system.Advance(ms);
        watcher.TickHosts();
    }
    // A report as it arrives from the host's own window.
    void Report(TQELYVHostInfo& host, int wParam, THandle window) {
        TQELMessage m;
        m.Msg = WM_HOSTNOTIFY;
        m.WParam = wParam;
        m.LParam = window;
        m.SenderWindow = window;
        m.SenderPid = host.GetProcessID();
        system.LiveWindows.insert(window);
        watcher.WMHostNotify(m);
    }
    // HostA with the restart schedule given, working since the time given.
    TQELYVHostInfo& WorkingSince(TDateTime when, const std::string& schedule) {
        // One second early, because the Tick below moves the clock on by 1000 ms. The host is then
        // started, and its report of work arrives, exactly at the time given.
        system.Clock = when - 1000 / 86400000.0;
        Load(std::string(kOneHost) + "YVS_RestartTime=" + schedule + "\n");
        Tick();
        Report(Host("HostA"), 4, 777);
        return Host("HostA");
    }
    void TickAt(TDateTime when) {
        // Set back by the second that Tick adds, so the watcher sees the time asked for.
        system.Clock = when - 1000 / 86400000.0;
        Tick();
    }
    // Searches from the back, as notes of HostA and the default host are mixed.
    const Note& Last(const std::string& host) const {
        auto it = std::find_if(notes.rbegin(), notes.rend(), [&](auto& n) { return n.Host == host; });
        if (it == notes.rend()) throw std::runtime_error("no note of " + host);
        return *it;
    }
    int Count(const std::string& host, int kind) const {
        return int(std::count_if(notes.begin(), notes.end(), [&](auto& n) { return n.Host == host && n.Kind == kind; }));
    }

    FakeSystem system;
    std::vector<Note> notes;  // outlives the watcher, which notifies as it stops its hosts
    TQELYVHostInfos watcher{system, true, "/nonexistent/yvhosts.cfg"};
};

}  // namespace

TEST_F(StateMachine, FirstTickStartsEveryHost) {
    Load(kOneHost);
    Tick();
    // HostA and the default host.
    EXPECT_EQ(system.Started.size(), 2u);
    auto& a = Host("HostA");
    EXPECT_EQ(a.State, hsRun);
    EXPECT_EQ(a.StartCount, 1);
    EXPECT_EQ(a.LastReport, hrStarted);
    EXPECT_FALSE(a.Changed);
    EXPECT_EQ(a.GetStatus(), 1);  // running, no window yet
    ASSERT_EQ(Count("HostA", 1), 1);
    // The event is sent before the state moves on: the note still says hsReset while the host
    // itself is at hsRun by now.
    EXPECT_EQ(notes.back().State, hsReset);  // new hosts come in changed
}

// HostA does not report here, so it counts as a host without a window and is replaced again and
// again, with a longer wait after each start.
TEST_F(StateMachine, HostWithoutWindowBacksOff) {
    Load(kOneHost);
    std::vector<uint32_t> startTicks;
    uint32_t elapsed = 0;
    size_t seen = 0;
    while (startTicks.size() < 9) {
        Tick();
        elapsed += 1000;
        if (Count("HostA", 1) > int(seen)) {
            seen = size_t(Count("HostA", 1));
            startTicks.push_back(elapsed);
        }
    }
    std::vector<uint32_t> gaps;
    // Nine starts give eight gaps.
    for (size_t i = 1; i < startTicks.size(); ++i) gaps.push_back(startTicks[i] - startTicks[i - 1]);
    // From 16 seconds on each gap is twice the one before less a second, up to 481 seconds, where
    // it stays. Ticks come once a second, so the gaps are whole seconds.
    EXPECT_EQ(gaps, (std::vector<uint32_t>{8000, 16000, 31000, 61000, 121000, 241000, 481000, 481000}));
    // Each restart stopped the previous process with the 5 s wait.
    for (auto& [pid, p] : system.Processes)
        if (pid != Host("HostA").GetProcessID() && pid != watcher.FindByGUID(TQELYVHostInfo::DefaultHostGUID)->GetProcessID()) {
            EXPECT_EQ(p.Stops, 1);
            EXPECT_EQ(p.StopMs, 5000u);
        }
}

TEST_F(StateMachine, WindowWithoutWorkingReportIsRestartedAfterStartTimeOut) {
    // Above the floor of 1800000, so the value is used as it stands.
    Load(std::string(kOneHost) + "YVS_StartTimeOut=2000000\n");
    Tick();
    auto& a = Host("HostA");
    // With a window reported, the short waits for a host without one no longer apply and the start
    // time-out takes over.
    Report(a, 2, 777);
    EXPECT_EQ(a.GetStatus(), 2);
    const pid_t first = a.GetProcessID();
    Tick(2000000);  // 2,000,000 ms since the start: not yet above
    EXPECT_EQ(a.GetProcessID(), first);
    // One second more makes 2001000 ms, which is above the limit.
    Tick();
    EXPECT_NE(a.GetProcessID(), first);
    EXPECT_EQ(a.StartCount, 2);
}

TEST_F(StateMachine, WorkingHostIsLeftAloneAndCountersClear) {
    Load(kOneHost);
    Tick();
    auto& a = Host("HostA");
    Report(a, 4, 777);
    EXPECT_EQ(a.LastReport, hrWorking);
    EXPECT_EQ(a.WorkingSince, system.Clock);
    // Work wipes out the record of earlier starts, so that a later failure begins again with the
    // shortest wait.
    EXPECT_EQ(a.StartCount, 0);
    EXPECT_EQ(a.LastStartTick, 0u);
    const pid_t pid = a.GetProcessID();
    // Ten minutes, longer than the longest gap of 481 seconds between starts, so a back-off left
    // running would show.
    for (int i = 0; i < 600; ++i) Tick();
    EXPECT_EQ(a.GetProcessID(), pid);
    EXPECT_EQ(Count("HostA", 3), 1);
}

TEST_F(StateMachine, EndedOrFaultyHostIsStartedOnTheNextTick) {
    Load(kOneHost);
    Tick();
    auto& a = Host("HostA");
    Report(a, 4, 777);
    // The process ran for just one second, but it had reported work, so this does not count as a
    // failed start: its end and the new start come on the same tick.
    system.Processes[a.GetProcessID()].Running = false;  // the host crashed
    Tick();
    EXPECT_EQ(Count("HostA", 0), 1);
    EXPECT_EQ(Count("HostA", 1), 2);

    Report(a, 4, 778);
    // Unlike an end, a fault leaves the process there. Dropping the window is what the next tick
    // goes by, and it replaces the process.
    Report(a, 3, 778);  // fault: the window is dropped
    EXPECT_EQ(a.HostWindow, 0u);
    Tick();
    EXPECT_EQ(Count("HostA", 1), 3);
}

// Each start that replaces a process says why, in the start event.
TEST_F(StateMachine, EachRestartTellsItsReason) {
    // An end seen after the host ran longer than a quick exit is started
    // again on the same tick.
    struct Case {
        const char* what;
        std::function<void(TQELYVHostInfo&)> fail;  // what happens to the first process
        // Long enough for the one tick after it to see the failure and start again. For the two
        // that end, that means longer than a quick exit, or the start would be put off.
        uint32_t wait;                               // then this much time passes
        std::string reason;
    } cases[] = {
        {"ended with an exit code", [&](TQELYVHostInfo& a) {
             auto& p = system.Processes[a.GetProcessID()];
             p.Running = false;
             // A wait status as the system gives it has the exit code in the second byte, hence
             // the shift: 3 << 8 is exit code 3.
             p.End = WaitStatusText(3 << 8);
         }, kQuickExitMs + 1000, "进程已结束，退出码 3"},
        {"killed by a signal", [&](TQELYVHostInfo& a) {
             auto& p = system.Processes[a.GetProcessID()];
             p.Running = false;
             // The number of a signal stands in the low bits, without a shift.
             p.End = WaitStatusText(9);
         }, kQuickExitMs + 1000, "进程已结束，信号 9（强制结束）"},
        {"no window", [](TQELYVHostInfo&) {}, 8000, "进程在 8000 毫秒内没有建立值守窗口"},
        {"window but never working", [&](TQELYVHostInfo& a) { Report(a, 2, 777); }, 2001000,
         "进程在启动时限 2000000 毫秒内没有开始工作"},
    };
    for (const auto& c : cases) {
        notes.clear();
        Load(std::string(kOneHost) + "YVS_StartTimeOut=2000000\n");
        Tick();
        auto& a = Host("HostA");
        ASSERT_EQ(Count("HostA", 1), 1) << c.what;
        // Also shows that the reason from the case before has not stayed behind.
        EXPECT_EQ(Last("HostA").Reason, "") << c.what;  // a first start has no reason
        c.fail(a);
        Tick(c.wait);
        ASSERT_EQ(Count("HostA", 1), 2) << c.what;
        EXPECT_EQ(Last("HostA").Reason, c.reason) << c.what;
        EXPECT_EQ(a.RestartReason, "") << c.what;  // told once, with that start
        // Settings changed: the next case starts from a fresh start.
        Load("");
        // The tick stops and frees HostA, so the reference a must not be used after it; the next
        // round looks the host up again.
        Tick();
    }
}

TEST_F(StateMachine, ReportsChangeTheRecord) {
    Load(kOneHost);
    Tick();
    auto& a = Host("HostA");
    struct Case {
        int wParam, code;
        // A host without its window is replaced on the next tick, so a false here means that the
        // report asks for a restart.
        bool keepsWindow;
        // Whether WorkingSince is set afterwards. It is still set after "stopped working", but
        // cleared by a fault and by reports 6 and 7.
        bool working;
    };
    // The rows run on the same host one after another. The first one has to come before work is
    // reported, as its row expects WorkingSince to be zero.
    const Case cases[] = {{2, hrStarting, true, false},     {4, hrWorking, true, true}, {5, hrStoppedWorking, true, true},
                          {3, hrFault, false, false},       {6, hrReport6, false, false}, {7, hrReport7, false, false}};
    for (const auto& c : cases) {
        if (c.wParam == 5) Report(a, 4, 900);  // stopped working follows working
        Report(a, c.wParam, 900);
        EXPECT_EQ(a.LastReport, c.code) << c.wParam;
        EXPECT_EQ(a.HostWindow, c.keepsWindow ? 900u : 0u) << c.wParam;
        EXPECT_EQ(a.WorkingSince != 0, c.working) << c.wParam;
    }
}

// One message is sent again and again with one thing wrong each time: the window, the process,
// then the code. At the end the same message with nothing wrong is accepted, which shows that the
// earlier ones failed for that one reason.
TEST_F(StateMachine, ReportsFromStrangersAreIgnored) {
    Load(kOneHost);
    Tick();
    auto& a = Host("HostA");
    TQELMessage m;
    m.Msg = WM_HOSTNOTIFY;
    m.WParam = 4;
    m.LParam = 777;
    m.SenderWindow = 778;  // claims a window that is not its own
    m.SenderPid = a.GetProcessID();
    watcher.WMHostNotify(m);
    m.SenderWindow = 777;
    m.SenderPid = 4242;  // not a watched process
    watcher.WMHostNotify(m);
    m.SenderPid = a.GetProcessID();
    m.WParam = 1;  // no report code
    watcher.WMHostNotify(m);
    // The state from the start itself: none of the three left a trace.
    EXPECT_EQ(a.LastReport, hrStarted);
    m.WParam = 4;
    watcher.WMHostNotify(m);
    EXPECT_EQ(a.LastReport, hrWorking);
}

TEST_F(StateMachine, ChangedSettingsRestartOnce) {
    Load(std::string(kOneHost) + "A=1\n");
    Tick();
    auto& a = Host("HostA");
    Report(a, 4, 777);
    const pid_t first = a.GetProcessID();
    // A variable is part of what the process was started with, so another value marks the host as
    // changed.
    Load(std::string(kOneHost) + "A=2\n");
    Tick();
    EXPECT_NE(a.GetProcessID(), first);
    EXPECT_EQ(system.Processes[first].Stops, 1);
    ASSERT_EQ(Count("HostA", 0), 1);
    auto stop = std::find_if(notes.begin(), notes.end(), [](auto& n) { return n.Host == "HostA" && n.Kind == 0; });
    EXPECT_EQ(stop->State, hsReset);
    // The end is told while the record still has the old process, so the event names the process
    // that ended and not 0.
    EXPECT_EQ(stop->Pid, first);
    // The mark has to be cleared by the restart, or the host would be replaced on each of these
    // ticks.
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(Count("HostA", 1), 2);
    EXPECT_FALSE(a.Changed);
}

TEST_F(StateMachine, DisabledHostStopsOnceAndStaysStopped) {
    Load(kOneHost);
    Tick();
    auto& a = Host("HostA");
    Load("[HostA]\nYVS_Enabled=0\nYVS_WorkingPath=/srv\n");
    // Many ticks, so that an end told more than once, or a start after the first tick, would be
    // counted.
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_EQ(a.State, hsStopped);
    // The host itself stays in the list without a process, and so a is still good when it is
    // enabled again.
    EXPECT_EQ(a.Process, nullptr);
    EXPECT_EQ(Count("HostA", 0), 1);
    EXPECT_EQ(Count("HostA", 1), 1);
    EXPECT_EQ(Last("HostA").Kind, 0);
    Load(kOneHost);
    Tick();
    EXPECT_EQ(Count("HostA", 1), 2);
}

TEST_F(StateMachine, HostRemovedFromTheFileIsStoppedAndFreed) {
    Load(std::string(kOneHost) + "[HostB]\nYVS_Enabled=1\n");
    Tick();
    const pid_t pid = Host("HostA").GetProcessID();
    // Load alone stops nothing. The tick ends the process, tells the end and then drops the host,
    // so the event can still be sent for it.
    Load("[HostB]\nYVS_Enabled=1\n");
    Tick();
    EXPECT_EQ(Find("HostA"), nullptr);
    EXPECT_EQ(system.Processes[pid].Stops, 1);
    EXPECT_EQ(Count("HostA", 0), 1);
    EXPECT_NE(Find("HostB"), nullptr);
    // HostB and the default host.
    EXPECT_EQ(watcher.Hosts().size(), 2u);
}

TEST_F(StateMachine, ScheduledRestartAtItsTime) {
    auto& a = WorkingSince(EncodeDateTime(2024, 3, 6, 1, 45), "02:00");
    const pid_t first = a.GetProcessID();
    TickAt(EncodeDateTime(2024, 3, 6, 2, 0, 30));
    EXPECT_EQ(a.GetProcessID(), first);  // the day it began working: not today
    // One second too early. The plain Tick after it brings the clock to 02:00:00, and the restart
    // comes right at that time.
    TickAt(EncodeDateTime(2024, 3, 7, 1, 59, 59));
    EXPECT_EQ(a.GetProcessID(), first);
    Tick();
    EXPECT_NE(a.GetProcessID(), first);
    auto stop = std::find_if(notes.begin(), notes.end(), [](auto& n) { return n.Host == "HostA" && n.Kind == 0; });
    EXPECT_EQ(stop->State, hsRestart);
    EXPECT_EQ(Last("HostA").Kind, 1);
    // The end and the start of a scheduled restart both have this state, and it decides the
    // caption in the journal.
    EXPECT_EQ(Last("HostA").State, hsRestart);
}

// Midnight comes ten minutes after the host began working. It is passed over, or the host would be
// restarted when it had hardly begun, and the one after it on 8 March counts.
TEST_F(StateMachine, WorkingShortlyBeforeRestartTimeWaitsForTheNextOccurrence) {
    auto& a = WorkingSince(EncodeDateTime(2024, 3, 6, 23, 50), "00:00");
    const pid_t first = a.GetProcessID();
    TickAt(EncodeDateTime(2024, 3, 7, 0, 0, 30));
    EXPECT_EQ(a.GetProcessID(), first);
    TickAt(EncodeDateTime(2024, 3, 8, 0, 0, 30));
    EXPECT_NE(a.GetProcessID(), first);
    EXPECT_EQ(Last("HostA").State, hsRestart);
}

TEST_F(StateMachine, ChangedScheduleAppliesToTheRunningHost) {
    auto& a = WorkingSince(EncodeDateTime(2024, 3, 6, 10, 0), "02:00");
    const pid_t first = a.GetProcessID();
    // This tick works out the next restart from the old schedule, so there is a date that the new
    // settings have to replace.
    TickAt(EncodeDateTime(2024, 3, 6, 12, 0));
    EXPECT_NEAR(a.NextRestart, EncodeDateTime(2024, 3, 7, 2, 0), 1e-6);
    Load(std::string(kOneHost) + "YVS_RestartTime=04:00\n");
    // Past the old time of 02:00 and before the new one of 04:00, so a date left over from the old
    // schedule would restart the host here.
    TickAt(EncodeDateTime(2024, 3, 7, 2, 30));
    EXPECT_EQ(a.GetProcessID(), first);  // not restarted by the schedule that was
    EXPECT_NEAR(a.NextRestart, EncodeDateTime(2024, 3, 7, 4, 0), 1e-6);
    TickAt(EncodeDateTime(2024, 3, 7, 4, 0, 1));
    EXPECT_NE(a.GetProcessID(), first);
}

// A host whose program cannot be started is tried again after the back-off
// of a host without a window, not every second; a change of its settings
// tries it at once.
TEST_F(StateMachine, FailedStartIsLoggedWithTheErrorAndBacksOff) {
    system.StartError = "No such file or directory";
    Load(kOneHost);
    std::vector<uint32_t> attempts;
    uint32_t elapsed = 0;
    // With the gaps below, the attempts fall at 1, 9, 25, 56 and 117 seconds, which makes five
    // within 130. The sixth would come 121 seconds after the last.
    for (int i = 0; i < 130; ++i) {
        const int before = Count("HostA", 1);
        Tick();
        elapsed += 1000;
        if (Count("HostA", 1) > before) attempts.push_back(elapsed);
    }
    std::vector<uint32_t> gaps;
    for (size_t i = 1; i < attempts.size(); ++i) gaps.push_back(attempts[i] - attempts[i - 1]);
    EXPECT_EQ(gaps, (std::vector<uint32_t>{8000, 16000, 31000, 61000}));
    // Holds for the default host as well. As no process was ever there, no end is told either.
    for (auto& n : notes) {
        EXPECT_EQ(n.Error, "No such file or directory");
        EXPECT_EQ(n.Pid, 0);
    }
    // The mark stays until a start succeeds, yet it does not cause a new attempt on each tick. The
    // failure is kept apart from it in StartFailed, and new settings clear the way for an attempt
    // at once.
    EXPECT_TRUE(Host("HostA").Changed);
    EXPECT_EQ(Host("HostA").StartCount, 5);

    // The path put right: started on the next tick, and the failure forgotten.
    system.StartError.clear();
    Load(std::string(kOneHost) + "YVS_HostFile=other.yve\n");
    Tick();
    // The five failed attempts and this one, which came without waiting for the 121 seconds to
    // pass.
    EXPECT_EQ(Count("HostA", 1), 6);
    EXPECT_NE(Host("HostA").GetProcessID(), 0);
    EXPECT_FALSE(Host("HostA").StartFailed);
}

// A host program that ends as soon as it starts is a start that failed: it
// is started again after the same back-off, and the journal says so; one
// that ran a while is started again on the next tick.
TEST_F(StateMachine, QuickExitsBackOffAsFailedStartsDo) {
    std::vector<std::string> journal;
    // Just the warnings are collected: the notice of a quick exit is one, and other entries would
    // upset the count.
    watcher.OnLog = [&](TEventType type, const std::string& text) {
        if (type == TEventType::Warning) journal.push_back(text);
    };
    Load(kOneHost);
    std::vector<uint32_t> attempts;
    uint32_t elapsed = 0;
    for (int i = 0; i < 130; ++i) {
        const int before = Count("HostA", 1);
        Tick();
        elapsed += 1000;
        if (Count("HostA", 1) > before) {
            attempts.push_back(elapsed);
            // Ended in the same moment as it was started, so the next tick sees it after a run of
            // 1000 ms.
            auto& p = system.Processes[Host("HostA").GetProcessID()];
            p.Running = false;  // ends at once
            p.End = WaitStatusText(1 << 8);
        }
    }
    std::vector<uint32_t> gaps;
    for (size_t i = 1; i < attempts.size(); ++i) gaps.push_back(attempts[i] - attempts[i - 1]);
    // The same gaps as for a host without a window or a program that cannot be started.
    EXPECT_EQ(gaps, (std::vector<uint32_t>{8000, 16000, 31000, 61000}));
    ASSERT_EQ(journal.size(), 5u);
    // The wait named is what is left after the second the process ran: 1 + 7 makes the first gap
    // of 8 seconds, and 1 + 15 the second of 16.
    EXPECT_NE(journal[0].find("的进程启动后 1000 毫秒即结束（退出码 1），已连续 1 次，7 秒后再启动。"), std::string::npos)
        << journal[0];
    EXPECT_NE(journal[1].find("已连续 2 次，15 秒后再启动。"), std::string::npos) << journal[1];

    // One that ran longer than a quick exit: started on the next tick, the count begun anew.
    Load(std::string(kOneHost) + "YVS_HostFile=other.yve\n");
    // New settings start the host at once, although the wait after the fifth quick exit is not
    // over.
    Tick();
    const int starts = Count("HostA", 1);
    for (int i = 0; i < 11; ++i) Tick();
    system.Processes[Host("HostA").GetProcessID()].Running = false;
    // Twelve seconds after its start the process counts as one that ran a while. It is replaced on
    // the tick that sees its end, and the journal gets no sixth warning.
    Tick();
    EXPECT_EQ(Count("HostA", 1), starts + 1);
    EXPECT_EQ(Host("HostA").StartCount, 1);
    EXPECT_EQ(journal.size(), 5u);
}

// A process that ends soon after its start is told ended on the tick that
// sees it, not when it is started again; the journal's notice names the wait
// that then passes before the next start, however long the process ran.
TEST_F(StateMachine, QuickEndIsToldAtOnceAndTheNoticeNamesTheRealWait) {
    std::vector<std::string> journal;
    watcher.OnLog = [&](TEventType type, const std::string& text) {
        if (type == TEventType::Warning) journal.push_back(text);
    };
    // The wait has to be the same 7 seconds for all three. Were it counted from the start of the
    // process, the longer runs would shorten it and the notice would be wrong.
    const uint32_t runs[] = {0, 4000, 8000};  // ms the process runs before it ends
    for (size_t c = 0; c < std::size(runs); ++c) {
        SCOPED_TRACE(runs[c]);
        Load(kOneHost);
        Tick();
        auto& a = Host("HostA");
        const pid_t pid = a.GetProcessID();
        ASSERT_NE(pid, 0);
        Report(a, 2, 777);  // its window is there: no restart for the want of one
        // Counts go on over the cases, so each case compares with where it began.
        const size_t ends = size_t(Count("HostA", 0)), starts = size_t(Count("HostA", 1));
        journal.clear();
        uint32_t ran = 0;
        while (journal.empty() && ran < kQuickExitMs) {
            // The process is ended once it has run its time, and the tick below sees that a second
            // later: with 4000, four ticks pass, and the fifth finds it ended. The bound of
            // kQuickExitMs ends the loop if no notice comes.
            if (ran >= runs[c]) {
                system.Processes[pid].Running = false;
                system.Processes[pid].End = WaitStatusText(1 << 8);
            }
            Tick();
            ran += 1000;
        }
        // Told on the tick that saw the end, before any new start.
        ASSERT_EQ(journal.size(), 1u);
        ASSERT_EQ(size_t(Count("HostA", 0)), ends + 1);
        EXPECT_EQ(Last("HostA").Kind, 0);
        EXPECT_EQ(Last("HostA").Pid, pid);
        EXPECT_EQ(Last("HostA").Reason, "进程已结束，退出码 1");
        // The process is let go at once, so during the wait the host has none and the end cannot
        // be told again.
        EXPECT_EQ(a.Process, nullptr);
        EXPECT_EQ(size_t(Count("HostA", 1)), starts);
        const std::string said = "，已连续 1 次，7 秒后再启动。";
        ASSERT_NE(journal[0].find(said), std::string::npos) << journal[0];
        // Seven ticks of a second later, and not one sooner.
        int ticks = 0;
        // The limit of 100 keeps the test from running forever if the host is not started again.
        while (size_t(Count("HostA", 1)) == starts && ticks < 100) {
            Tick();
            ++ticks;
        }
        EXPECT_EQ(ticks, 7) << journal[0];
        EXPECT_EQ(size_t(Count("HostA", 0)), ends + 1);  // the end was told once
        Load("");  // the next case begins with a new host
        Tick();
    }
}

// Stopping a host, or its end, ends what is left of its process group, and
// the end event says so.
TEST_F(StateMachine, WhatAHostLeftBehindIsEndedWithItAndTold) {
    struct Case {
        const char* what;
        // Brings the end about. The tick after it does the rest, so changed settings, a crash and
        // removal all go through the same check.
        std::function<void(TQELYVHostInfo&)> end;
    } cases[] = {
        {"disabled", [&](TQELYVHostInfo&) { Load("[HostA]\nYVS_Enabled=0\nYVS_WorkingPath=/srv\n"); }},
        {"ended by itself", [&](TQELYVHostInfo& a) { system.Processes[a.GetProcessID()].Running = false; }},
        {"removed from the file", [&](TQELYVHostInfo&) { Load(""); }},
    };
    const std::string group = "进程组 [1234] 中余下的 2 个进程已一并结束";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(kOneHost);
        Tick();
        auto& a = Host("HostA");
        Report(a, 4, 777);
        const pid_t pid = a.GetProcessID();
        // The text the fake process gives back when its group is ended; the watcher passes it on
        // in the event as it is.
        system.Processes[pid].Group = group;
        const int ends = Count("HostA", 0);
        c.end(a);
        Tick();
        ASSERT_EQ(Count("HostA", 0), ends + 1);
        // From the back, since the ends of earlier cases are in the list too.
        auto stop = std::find_if(notes.rbegin(), notes.rend(), [](auto& n) { return n.Host == "HostA" && n.Kind == 0; });
        EXPECT_EQ(stop->Pid, pid);
        EXPECT_EQ(stop->Children, group);
        EXPECT_EQ(system.Processes[pid].GroupEnds, 1);
        // Told with that end only.
        if (Find("HostA")) {
            // The host that ended by itself has a new process by now, and its events must not
            // repeat the note. After removal from the file there is no host left to ask.
            EXPECT_EQ(Host("HostA").ChildrenNote, "");
        }
        Load("");
        Tick();
    }
    TQELYVHostInfo host(nullptr, nullptr, "x", GuidOf("HostA"));
    // Set by hand to see the text of the event alone, where the note makes one more line at the
    // end.
    host.ChildrenNote = group;
    EXPECT_EQ(HostEventText(host, "结束YV服务器应用程序程序", nullptr),
              "* 结束YV服务器应用程序程序 *\r\n宿主: \"" + GetAppPath() + "YVSvcHost.yve\"\r\n进程: [0]\r\n标识: \"x\"\r\nSAID: [" +
                  GUIDToText(GuidOf("HostA")) + "]\r\n子进程: " + group);
}

TEST_F(StateMachine, StopSendsTheCloseRequestToTheHostWindow) {
    // A real window, not just a number, as the test wants to see what is sent to it.
    TQELMessageWindow hostWindow;
    std::vector<TQELMessage> got;
    hostWindow.SetProcedure([&](const TQELMessage& m) {
        got.push_back(m);
        return 0;
    });
    Load(kOneHost);
    Tick();
    auto& a = Host("HostA");
    // The watcher learns the handle from this report, and has nowhere to send a request without
    // it.
    Report(a, 4, hostWindow.Handle());
    Load("[HostA]\nYVS_Enabled=0\n");
    Tick();
    // The request is queued until the window handles its messages, so got is empty before this
    // call.
    hostWindow.ProcessMessages(1000);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Msg, WM_HOSTNOTIFY);
    // Reports and the request share one message number. A report with 1 is ignored by the watcher,
    // so the value belongs to this direction.
    EXPECT_EQ(got[0].WParam, 1);
    EXPECT_EQ(got[0].LParam, 1);
    EXPECT_EQ(got[0].SenderWindow, watcher.Handle());
}

TEST_F(StateMachine, DestroyingTheWatcherStopsEveryHost) {
    std::vector<pid_t> pids;
    {
        FakeSystem& sys = system;
        // A second watcher on the same fake system. It goes at the end of the block while the
        // system stays, so the processes can be looked at afterwards.
        TQELYVHostInfos other(sys, true, "/nonexistent/yvhosts.cfg");
        other.Enabled = true;
        TQELMemIniFile ini(kOneHost);
        other.Rebuild(&ini);
        other.TickHosts();
        for (auto& h : other.Hosts()) pids.push_back(h->GetProcessID());
    }
    ASSERT_EQ(pids.size(), 2u);
    // Exactly one stop for each: the destructor must not stop a process twice.
    for (pid_t p : pids) EXPECT_EQ(system.Processes[p].Stops, 1);
}

TEST_F(StateMachine, DatabaseServiceHoldsHostsBackUntilItRuns) {
    // With false the watcher asks for the database service before it starts a host. The other
    // tests pass true and so need no service.
    TQELYVHostInfos waiting(system, false, "/nonexistent/yvhosts.cfg");
    waiting.Enabled = true;
    // Without settings there is just the default host, which makes the count of started processes
    // easy to follow.
    waiting.Rebuild(nullptr);
    system.Services["MSSQLSERVER"] = 1;  // installed, stopped
    waiting.TickHosts();
    EXPECT_TRUE(system.Started.empty());
    system.Services["MSSQLSERVER"] = 4;
    waiting.TickHosts();
    EXPECT_EQ(system.Started.size(), 1u);
    system.Services["MSSQLSERVER"] = 1;
    system.Advance(kQuickExitMs + 1000);  // it ran a while, then ended
    // The one process so far. Its end makes the watcher start another while the service is stopped
    // again.
    system.Processes.begin()->second.Running = false;
    waiting.TickHosts();
    EXPECT_EQ(system.Started.size(), 2u);  // seen once: not asked again

    TQELYVHostInfos noService(system, false, "/nonexistent/yvhosts.cfg");
    noService.Enabled = true;
    noService.Rebuild(nullptr);
    system.Services.clear();  // no such service: nothing to wait for
    noService.TickHosts();
    // The list of started processes belongs to the shared system: two from the first watcher and
    // one from this.
    EXPECT_EQ(system.Started.size(), 3u);
}

TEST_F(StateMachine, NothingHappensBeforeTheWatcherIsEnabled) {
    watcher.Enabled = false;
    Load(kOneHost);
    // The settings are in and the host is marked as changed, yet a tick does nothing while Enabled
    // is false.
    Tick();
    EXPECT_TRUE(system.Started.empty());
}

// ------------------------------------------------------------ event texts

struct CaptionCase {
    int kind;
    int state;
    const char* caption;  // null: not logged
    TEventType type;
    uint32_t id;
};

TEST(HostEvents, CaptionTypeAndIdByKindAndState) {
    // For an end or a start the state chooses the caption, so a reset and a scheduled restart can
    // be told from a plain one; for the other kinds it plays no part. The id goes with the type:
    // the same type has the same id throughout. Kinds 2, 6 and 7 give no event.
    const CaptionCase cases[] = {
        {0, hsReset, "重置YV服务器应用程序", TEventType::Information, 0x40020102},
        {0, hsRestart, "定时重起YV服务器应用程序", TEventType::Information, 0x40020102},
        {0, hsRun, "结束YV服务器应用程序程序", TEventType::Information, 0x40020102},
        {0, hsStopped, "结束YV服务器应用程序程序", TEventType::Information, 0x40020102},
        {1, hsReset, "重置YV服务器应用程序", TEventType::Information, 0x40020102},
        {1, hsRestart, "定时重起YV服务器应用程序", TEventType::Information, 0x40020102},
        {1, hsRun, "启动YV服务器应用程序", TEventType::Information, 0x40020102},
        {3, hsReset, "YV服务器应用程序开始工作", TEventType::Success, 0x00020100},
        {3, hsRun, "YV服务器应用程序开始工作", TEventType::Success, 0x00020100},
        {4, hsRestart, "YV服务器应用程序出现故障", TEventType::Warning, 0x80020103},
        {4, hsRun, "YV服务器应用程序出现故障", TEventType::Warning, 0x80020103},
        {5, hsRun, "YV服务器应用程序停止工作", TEventType::Information, 0x40020102},
        {2, hsRun, nullptr, TEventType::Information, 0},
        {6, hsRun, nullptr, TEventType::Warning, 0},
        {7, hsRun, nullptr, TEventType::Information, 0},
    };
    std::vector<std::string> section = {"YVS_WorkingPath=/srv"};
    TQELYVHostInfo host(nullptr, &section, "HostA", GuidOf("HostA"));
    for (const auto& c : cases) {
        host.State = c.state;
        auto event = HostEvent(host, c.kind, nullptr);
        if (!c.caption) {
            EXPECT_FALSE(event) << c.kind;
            continue;
        }
        ASSERT_TRUE(event) << c.kind;
        EXPECT_EQ(event->Type, c.type) << c.kind << "/" << c.state;
        EXPECT_EQ(event->EventID, c.id) << c.kind << "/" << c.state;
        // The text begins with the type, as in "错误: ". That is two characters of three bytes each
        // in UTF-8, a colon and a space, so the caption starts at byte 8.
        EXPECT_EQ(event->Message.find(std::string("* ") + c.caption + " *\r\n"), 8u) << c.kind << "/" << c.state;
    }
}

TEST(HostEvents, AnErrorMakesAnyKindAnErrorEvent) {
    std::vector<std::string> section = {"YVS_WorkingPath=/srv"};
    TQELYVHostInfo host(nullptr, &section, "HostA", GuidOf("HostA"));
    host.State = hsRun;
    const std::string error = "No such file or directory";
    auto event = HostEvent(host, 1, &error);
    ASSERT_TRUE(event);
    // A start is otherwise an Information event. The error changes the type and the id, but the
    // caption remains that of kind and state.
    EXPECT_EQ(event->Type, TEventType::Error);
    EXPECT_EQ(event->EventID, 0xC0020101u);
    EXPECT_EQ(event->Message, "错误: * 启动YV服务器应用程序 *\r\n宿主: \"/srv/YVSvcHost.yve\"\r\n进程: [0]\r\n标识: \"HostA\"\r\nSAID: [" +
                                  GUIDToText(GuidOf("HostA")) + "]\r\n错误: \"No such file or directory\"\r\n");
}

TEST(HostEvents, TextOfNamedAndDefaultHosts) {
    std::vector<std::string> named = {"YVS_WorkingPath=/srv", "YVS_Name=财务"};
    TQELYVHostInfo host(nullptr, &named, GUIDToText(GuidOf("HostA")), GuidOf("HostA"));
    // A host with YVS_Name is shown by that name; one without it is shown by its label, as the
    // section "HostA" above. Here the section is named by the GUID itself, which appears once, as
    // the SAID.
    EXPECT_EQ(HostEventText(host, "启动YV服务器应用程序", nullptr),
              "* 启动YV服务器应用程序 *\r\n宿主: \"/srv/YVSvcHost.yve\"\r\n进程: [0]\r\n名称: \"财务\"\r\nSAID: [" +
                  GUIDToText(GuidOf("HostA")) + "]");
    // The reason adds a line at the end. An empty one adds none, so the text above has no trace of
    // it.
    host.RestartReason = "进程已结束，退出码 3";
    EXPECT_EQ(HostEventText(host, "启动YV服务器应用程序", nullptr),
              "* 启动YV服务器应用程序 *\r\n宿主: \"/srv/YVSvcHost.yve\"\r\n进程: [0]\r\n名称: \"财务\"\r\nSAID: [" +
                  GUIDToText(GuidOf("HostA")) + "]\r\n原因: 进程已结束，退出码 3");
    std::vector<std::string> none;
    // The default host has neither a name nor a label line, and a fixed word takes the place of
    // its GUID.
    TQELYVHostInfo def(nullptr, &none, "6AC38416-F835-4A6A-87F1-549EB036D318", TQELYVHostInfo::DefaultHostGUID);
    EXPECT_EQ(HostEventText(def, "YV服务器应用程序开始工作", nullptr),
              "* YV服务器应用程序开始工作 *\r\n宿主: \"" + GetAppPath() + "YVSvcHost.yve\"\r\n进程: [0]\r\nSAID: <默认>");
}

}  // namespace test_StateMachineTest
