// Real processes and message windows.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <thread>

#include "HostWatchTestSupport.h"
#include "QEL_Exports.h"
#include "QEL_TextUtil.h"

namespace test_ProcessTest {

using namespace hostwatch;
using namespace hostwatch::test;

namespace {

TQELProcessEnvironments TestHost(const TempDir& dir, std::vector<std::string> env) {
    TQELProcessEnvironments e;
    e.ApplicationName = HOSTWATCH_TESTHOST;
    e.CurrentDirectory = dir.Path() + "/";
    // The slash binds tighter than the plus, so the path is built first. The started program
    // writes its log here, where LogHas looks for it.
    env.push_back("TH_LOG=" + dir / "host.log");
    e.Environments = env;
    return e;
}

bool LogHas(const TempDir& dir, const std::string& prefix) {
    // A log that does not exist yet gives no lines and so false, which lets WaitFor poll from the
    // moment of the start. Prefixes match at the beginning of a line only.
    for (auto& l : ReadLines(dir / "host.log"))
        if (l.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

TEST(Process, EndsAndSignalsAreToldInTheSystemsWords) {
    // The statuses are raw values as waitpid delivers them: the exit code is in the second byte,
    // so 3 << 8 is exit code 3, and a bare signal number means death by that signal.
    struct Case {
        int status;
        const char* text;
    } cases[] = {
        {3 << 8, "退出码 3"},
        {SIGKILL, "信号 9（强制结束）"},
        {SIGTERM, "信号 15（终止请求）"},
        {SIGSEGV, "信号 11（非法访问内存）"},
        {SIGABRT, "信号 6（异常中止）"},
        {SIGRTMIN + 3, nullptr},  // no name of its own: the number alone
    };
    for (const auto& c : cases) {
        const std::string text = WaitStatusText(c.status);
        if (c.text) EXPECT_EQ(text, c.text);
        else EXPECT_EQ(text, "信号 " + std::to_string(SIGRTMIN + 3));
        // No abbreviation of the C library ("TERM", "KILL") in the words.
        for (char ch : text) EXPECT_FALSE(ch >= 'A' && ch <= 'Z') << text;
    }
    EXPECT_EQ(SignalText(SIGINT), "信号 2（中断）");
}

TEST(Process, CreationErrorsCarryTheSystemsMessage) {
    try {
        TQELProcess p(nullptr);
        FAIL();
    } catch (const EQELProcess& e) {
        EXPECT_STREQ(e.what(), "TQELProcess.Create(Invalid Environments)");
    }
    TempDir dir;
    WriteFile(dir / "script.txt", "not a program");
    // Without an execute bit the file exists but cannot be run, which gives EACCES rather than
    // ENOENT.
    chmod((dir / "script.txt").c_str(), 0644);
    struct Case {
        std::string program, directory;
        int error;
    };
    const Case cases[] = {
        {dir / "missing.yve", dir.Path(), ENOENT},
        {HOSTWATCH_TESTHOST, dir / "no-such-dir", ENOENT},
        {dir / "script.txt", dir.Path(), EACCES},
    };
    for (const auto& c : cases) {
        TQELProcessEnvironments e;
        e.ApplicationName = c.program;
        e.CurrentDirectory = c.directory;
        try {
            TQELProcess p(&e);
            // ADD_FAILURE records the failure and goes on to the remaining cases, where FAIL would
            // leave the test.
            ADD_FAILURE() << c.program << " started";
        } catch (const EQELProcess& err) {
            EXPECT_EQ(err.what(), SysErrorMessage(c.error)) << c.program;
        }
    }
}

TEST(Process, StartsWithItsEnvironmentAndDirectory) {
    TempDir dir;
    auto e = TestHost(dir, {"TH_REPORT=none", "TH_ECHO=FOO,YV_WatcherHWnd", "FOO=bar"});
    TQELProcess p(&e);
    EXPECT_GT(p.ProcessID(), 0);
    // This is the last of the three lines read below, so once it is there the indexes 0 to 2 are
    // valid.
    ASSERT_TRUE(WaitFor([&] { return LogHas(dir, "env YV_WatcherHWnd"); }, std::chrono::seconds(10)));
    auto lines = ReadLines(dir / "host.log");
    EXPECT_NE(lines[0].find(" cwd=" + dir.Path()), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "env FOO=bar");
    EXPECT_EQ(lines[2], "env YV_WatcherHWnd unset");
    EXPECT_TRUE(p.IsRunning());
    p.Stop(5000);
    EXPECT_FALSE(p.IsRunning());
    // Code 0 shows that the program ended by itself on the quit request; a killed one gives
    // 0xFFFFFFFF, as the next test expects.
    EXPECT_EQ(p.ExitCode(), 0u);
}

TEST(Process, StopKillsAProcessThatIgnoresTheQuitRequest) {
    TempDir dir;
    auto e = TestHost(dir, {"TH_REPORT=none", "TH_IGNORE_CLOSE=1"});
    TQELProcess p(&e);
    // Stopping before the program reports its start could reach it before it has set itself to
    // ignore the request.
    ASSERT_TRUE(WaitFor([&] { return LogHas(dir, "start"); }, std::chrono::seconds(10)));
    auto begin = std::chrono::steady_clock::now();
    p.Stop(300);
    auto took = std::chrono::steady_clock::now() - begin;
    // The lower bound proves that the full 300 ms were granted before the kill, the upper one that
    // the kill followed soon after.
    EXPECT_GE(took, std::chrono::milliseconds(300));
    EXPECT_LT(took, std::chrono::milliseconds(3000));
    EXPECT_FALSE(p.IsRunning());
    EXPECT_EQ(p.ExitCode(), 0xFFFFFFFFu);
}

// Stop ends the process itself; what it started in its group is ended by
// EndGroup, on the quit request or, when that is ignored, by killing.
TEST(Process, EndGroupEndsWhatTheProcessLeftBehind) {
    struct Case {
        const char* what;
        std::vector<std::string> env;
        uint32_t wait;     // for the quit request (ends as soon as the group is gone)
        std::string told;  // after "进程组 [pid] 中余下的 1 个进程"
    } cases[] = {
        {"child that obeys", {}, 20000, "已一并结束"},
        {"child that ignores the quit request", {"TH_CHILD_IGNORE_TERM=1"}, 300,
         "已一并结束（其中 1 个不理会结束请求，已强制结束）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto env = c.env;
        env.push_back("TH_REPORT=none");
        env.push_back("TH_CHILD=" + dir / "child.pid");
        auto e = TestHost(dir, env);
        TQELProcess p(&e);
        ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "child.pid").empty(); }, std::chrono::seconds(20)));
        // The pid file is written by the program under test, so it is read only after the wait
        // above has seen it filled.
        const pid_t child = pid_t(std::stol(ReadFile(dir / "child.pid")));
        // The process and its child. The group carries the pid of the process that leads it.
        EXPECT_EQ(ProcessGroupMembers(p.ProcessID()).size(), 2u);
        p.Stop(10000);
        EXPECT_FALSE(p.IsRunning());
        EXPECT_TRUE(Living(child));  // the process alone was stopped
        // A group lasts as long as it has a member, so the pid of the stopped process still names
        // it and finds the child.
        EXPECT_EQ(ProcessGroupMembers(p.ProcessID()), std::vector<pid_t>{child});
        EXPECT_EQ(p.EndGroup(c.wait), "进程组 [" + std::to_string(p.ProcessID()) + "] 中余下的 1 个进程" + c.told);
        // Polled, since the child's end may take a moment to show in /proc. Living already counts
        // a zombie as gone.
        EXPECT_TRUE(WaitFor([&] { return !Living(child); }, std::chrono::seconds(20)));
        EXPECT_EQ(p.EndGroup(300), "");  // nothing left to end
    }
}

TEST(Process, CommandLineAndNoInheritedDescriptors) {
    TempDir dir;
    int file = open((dir / "stray").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    const int stray = 57;  // not close-on-exec
    // dup2 clears close-on-exec on the copy, so descriptor 57 would reach the new program unless
    // starting it closes or marks it.
    ASSERT_EQ(dup2(file, stray), stray);
    close(file);
    TQELProcessEnvironments e;
    e.ApplicationName = "/bin/sh";
    // The double quotes make the whole script one argument for -c. Exit code 4 shows that the
    // shell ran it to its end, and ls lists the descriptors it inherited through the shell.
    e.CommandLine = "-c \"ls /proc/self/fd > fds; exit 4\"";
    e.CurrentDirectory = dir.Path();
    TQELProcess p(&e);
    ASSERT_TRUE(WaitFor([&] { return !p.IsRunning(); }, std::chrono::seconds(10)));
    close(stray);
    EXPECT_EQ(p.ExitCode(), 4u);
    auto fds = ReadLines(dir / "fds");
    EXPECT_EQ(std::count(fds.begin(), fds.end(), std::to_string(stray)), 0);
}

// -------------------------------------------------------------- windows

TEST(MessageWindow, LivesAsLongAsItsObject) {
    THandle handle;
    {
        // The inner block destroys the window while the handle's number is kept, so the number can
        // be checked afterwards.
        TQELMessageWindow w;
        handle = w.Handle();
        EXPECT_GT(handle, 0u);
        EXPECT_TRUE(TQELMessageWindow::IsWindow(handle));
    }
    EXPECT_FALSE(TQELMessageWindow::IsWindow(handle));
    EXPECT_FALSE(TQELMessageWindow::IsWindow(0));
}

TEST(MessageWindow, PostedAndSentMessages) {
    // Both are shared with the thread and outlive it because it is joined below. A peer of 0 means
    // the window is not ready, since no window has that handle.
    std::atomic<THandle> peer{0};
    std::atomic<bool> stop{false};
    std::thread t([&] {
        TQELMessageWindow w;
        w.SetProcedure([&](const TQELMessage& m) -> int64_t {
            if (m.Msg == WM_USER + 1) return m.WParam + m.LParam + int64_t(m.Data.size());
            return 0;
        });
        peer = w.Handle();
        while (!stop) w.ProcessMessages(20);
    });
    ASSERT_TRUE(WaitFor([&] { return peer != 0; }, std::chrono::seconds(5)));
    TQELMessageWindow me;
    auto r = me.Send(peer, WM_USER + 1, 40, 2, "abc", 2000);
    ASSERT_TRUE(r);
    // 40 + 2 + 3 bytes of "abc", added up by the procedure in the other thread.
    EXPECT_EQ(*r, 45);
    EXPECT_TRUE(me.Post(peer, WM_USER + 2, 0, 0));
    // One byte over the limit is refused on the sending side, although the peer still exists.
    EXPECT_FALSE(me.Post(peer, WM_USER + 2, 0, 0, std::string(kMaxMessageData + 1, 'x')));
    stop = true;
    // The join also destroys the thread's window, so the next Send goes to a handle that no longer
    // exists.
    t.join();
    // Gone, or not answering: no result.
    EXPECT_FALSE(me.Send(peer, WM_USER + 1, 0, 0, {}, 2000));
    // This window exists, but nothing calls its ProcessMessages, so Send has to wait out its whole
    // 200 ms.
    TQELMessageWindow deaf;
    auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(me.Send(deaf.Handle(), WM_USER + 1, 0, 0, {}, 200));
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(200));
}

TEST(MessageWindow, MalformedDatagramsAreRefusedAndCounted) {
    TQELMessageWindow w;
    int got = 0;
    w.SetProcedure([&](const TQELMessage&) {
        ++got;
        return 0;
    });
    // A plain socket goes around Post and its size check, so malformed bytes really arrive at the
    // window.
    int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(s, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string name = WindowAddress(w.Handle());
    std::memcpy(addr.sun_path, name.data(), name.size());
    // The length covers exactly the bytes of the name. Linux counts trailing zeros as part of an
    // abstract socket name, so passing the size of the whole structure could address a different
    // one.
    const socklen_t len = socklen_t(offsetof(sockaddr_un, sun_path) + name.size());
    auto send = [&](const std::string& bytes) {
        ASSERT_EQ(sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&addr), len),
                  ssize_t(bytes.size()));
    };
    // A valid message without data: 40 bytes of header, beginning with the magic, and a data
    // length of 0 at offset 32.
    std::string head(40, '\0');
    head.replace(0, 4, "YVWM");
    head[4] = 1;
    send("short");
    send(std::string("XXXX") + head.substr(4));  // bad magic
    std::string lying = head;
    lying[32] = 9;  // claims 9 bytes of data, carries none
    send(lying);
    std::string huge = head;
    // The data is really attached and matches the stated length, written low byte first, so the
    // limit is the only reason to refuse it.
    const uint32_t n = uint32_t(kMaxMessageData + 100);
    for (int i = 0; i < 4; ++i) huge[32 + i] = char(n >> (8 * i));
    send(huge + std::string(n, 'x'));
    send(head);  // a good one
    close(s);
    w.ProcessMessages(1000);
    // Takes up, without waiting, whatever the first call may have left in the queue.
    w.ProcessMessages(0);
    EXPECT_EQ(got, 1);
    // Too short, wrong magic, missing data and too much data. Reading the count resets it, hence 0
    // the next time.
    EXPECT_EQ(w.TakeRefused(), 4u);
    EXPECT_EQ(w.TakeRefused(), 0u);
}

// ------------------------------------------------------------------ exports

TEST(Exports, ProgramAnswersAndModulesForward) {
    EXPECT_EQ(_chfs_(), 3);
    EXPECT_EQ(_vri_(), 0);
    void* module = dlopen(HOSTWATCH_EXPORTS_PROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto chfs = reinterpret_cast<int32_t (*)()>(dlsym(module, "_chfs_"));
    auto vri = reinterpret_cast<int32_t (*)()>(dlsym(module, "_vri_"));
    ASSERT_TRUE(chfs && vri);
    // The module must have functions of its own; had dlsym returned the program's, the two checks
    // below would say nothing about forwarding.
    EXPECT_NE(reinterpret_cast<void*>(chfs), reinterpret_cast<void*>(&_chfs_));
    EXPECT_EQ(chfs(), 3);  // forwarded to this program
    EXPECT_EQ(vri(), 0);
    dlclose(module);

    // A program without the exports: the module answers 0.
    std::string command = std::string("\"") + HOSTWATCH_TESTHOST + "\" --chfs \"" + HOSTWATCH_EXPORTS_PROBE + "\"";
    // The paths are quoted for the shell that popen starts, so spaces in them do no harm. fgets
    // keeps the newline, which the expected text therefore includes.
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char buf[64] = {};
    ASSERT_NE(fgets(buf, sizeof buf, out), nullptr);
    EXPECT_EQ(pclose(out), 0);
    EXPECT_STREQ(buf, "0 0\n");
}

}  // namespace test_ProcessTest
