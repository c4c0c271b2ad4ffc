// The watcher's configuration file, its call answers, and the service shell.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "HostWatchTestSupport.h"
#include "QEL_NTSvc_SvrWatch.h"
#include "QEL_TextUtil.h"

namespace test_WatcherTest {

using namespace hostwatch;
using namespace hostwatch::test;

namespace {

// The using declaration republishes WndProc as public, so a test can hand the watcher a built
// message and check the number it returns.
class TestWatcher : public TQELYVHostInfos {
public:
    using TQELYVHostInfos::TQELYVHostInfos;
    using TQELYVHostInfos::WndProc;
};

class ConfigFile : public ::testing::Test {
protected:
    // The log handler captures this and appends to logged, so a test can check the order, the
    // count and the level of what the watcher told.
    ConfigFile() {
        watcher.Enabled = true;
        watcher.OnLog = [this](TEventType type, const std::string& text) { logged.emplace_back(type, text); };
    }
    void Write(const std::string& text) { WriteFile(path, text); }
    void Timer() {
        // Moves the fake clock by 1000 and then calls the timer handler by hand. One call is one
        // tick, so a test can run several ticks without waiting for them.
        system.Advance(1000);
        watcher.WMTimer();
    }
    // The lookup goes through the GUID derived from the section name, not through the text of the
    // name. The result is null when the last reading made no such host.
    TQELYVHostInfo* Find(const std::string& name) { return watcher.FindByGUID(GuidOf(name)); }
    TQELYVHostInfo* Default() { return watcher.FindByGUID(TQELYVHostInfo::DefaultHostGUID); }

    // The order of these members matters. The path is built from dir, and the watcher takes system
    // and path, so it has to come last. Destruction runs backwards, so the watcher is gone before
    // the log list its handler writes to and the system it works with.
    TempDir dir;
    std::string path = dir / "yvhosts.cfg";
    FakeSystem system;
    std::vector<std::pair<TEventType, std::string>> logged;
    TestWatcher watcher{system, true, path};
};

// Together with the default host, which needs no section, this file gives three hosts. That is
// where the counts of 3 in the tests come from.
const char kTwoHosts[] = "[HostA]\nYVS_Enabled=1\n[HostB]\nYVS_Enabled=1\n";

}  // namespace

TEST_F(ConfigFile, WithoutFileOnlyTheDefaultHostRuns) {
    Timer();
    ASSERT_EQ(watcher.Hosts().size(), 1u);
    auto* def = Default();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->ApplicationName, GetAppPath() + "YVSvcHost.yve");
    EXPECT_EQ(system.Started, std::vector<std::string>{GetAppPath() + "YVSvcHost.yve"});
    // The generation number rises when the host list is rebuilt, so an equal number after the next
    // tick shows that no rebuild took place.
    const uint32_t generation = watcher.CurrentGeneration();
    Timer();
    EXPECT_EQ(watcher.CurrentGeneration(), generation);  // no file, nothing to reread
    // The missing file is told once, not every second.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, TEventType::Information);
    EXPECT_EQ(logged[0].second, "配置文件不存在: \"" + path + "\"，只运行默认宿主");
}

// Told after each reading of the file: which hosts run and why the others do not.
TEST_F(ConfigFile, EachReadingTellsWhichHostsRunAndWhyOthersDoNot) {
    // The summary of hosts has to be asked for. Tests that leave this unset count their log lines
    // without it.
    watcher.TellHosts = true;
    WriteFile(dir / "ok.yve", "");
    // The file exists and may be executed, so HostC's line carries no remark. YVSvcHost.yve is not
    // created in this directory, which gives the default host its "程序文件不存在" note.
    chmod((dir / "ok.yve").c_str(), 0755);
    // The section named by a GUID configures the default host, so it runs without YVS_Enabled. The
    // other three cover a missing key, a refusing value and "true", which leaves 2 of 4 running. A
    // host with YVS_Name is listed by that name, the others by their section.
    Write("[6AC38416-F835-4A6A-87F1-549EB036D318]\nYVS_WorkingPath=" + dir.Path() + "\n"
          "[财务]\nYVS_Name=财务服务\nYVS_WorkingPath=" + dir.Path() + "\n"
          "[HostB]\nYVS_Enabled=0\n"
          "[HostC]\nYVS_Enabled=true\nYVS_WorkingPath=" + dir.Path() + "\nYVS_HostFile=ok.yve\n");
    Timer();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, TEventType::Information);
    EXPECT_EQ(logged[0].second,
              "宿主 4 个，运行 2 个:\r\n"
              "  <默认>: 运行 \"" + dir / "YVSvcHost.yve" + "\"（程序文件不存在）\r\n"
              "  财务: 不运行：没有 YVS_Enabled（除默认宿主外，宿主写 YVS_Enabled=1 才运行）\r\n"
              "  HostB: 不运行：YVS_Enabled=0（1 或 true 才运行）\r\n"
              "  HostC: 运行 \"" + dir / "ok.yve" + "\"");
    Timer();
    EXPECT_EQ(logged.size(), 1u);  // nothing read again, nothing told again
}

TEST_F(ConfigFile, DefaultPathIsBesideTheProgram) {
    TQELYVHostInfos plain(system, true);
    EXPECT_EQ(plain.ConfigPath(), GetAppPath() + "yvhosts.cfg");
}

TEST_F(ConfigFile, TouchingRebuildsButRestartsNothing) {
    Write(kTwoHosts);
    Timer();
    ASSERT_EQ(system.Started.size(), 3u);
    const uint32_t generation = watcher.CurrentGeneration();
    // UTIME_OMIT leaves the access time alone. The modification time is put five seconds ahead, so
    // that it surely differs from the one Write left a moment ago, however coarse the file
    // system's clock is.
    timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 5, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    Timer();
    EXPECT_EQ(watcher.CurrentGeneration(), generation + 1);
    // Three more ticks give a wrongly planned restart the chance to show up. The count must stay
    // at the first three starts: the default host, HostA and HostB.
    for (int i = 0; i < 3; ++i) Timer();
    EXPECT_EQ(system.Started.size(), 3u);
}

TEST_F(ConfigFile, DeletingStopsAllButTheDefaultHostAndRecreatingStartsThemAgain) {
    Write(kTwoHosts);
    Timer();
    // Both process ids are taken before the file goes. The default host must keep its id through
    // deletion and return, while HostA's old id is the key to look up how often that process was
    // stopped.
    const pid_t defaultPid = Default()->GetProcessID();
    const pid_t a = Find("HostA")->GetProcessID();
    std::filesystem::remove(path);
    Timer();
    EXPECT_EQ(watcher.Hosts().size(), 1u);
    EXPECT_EQ(Default()->GetProcessID(), defaultPid);
    EXPECT_EQ(system.Processes[a].Stops, 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].second, "配置文件不存在: \"" + path + "\"，只运行默认宿主");
    Write(kTwoHosts);
    Timer();
    EXPECT_EQ(watcher.Hosts().size(), 3u);
    EXPECT_NE(Find("HostA")->GetProcessID(), 0);
    EXPECT_EQ(Default()->GetProcessID(), defaultPid);
}

TEST_F(ConfigFile, SectionsThatAreNoHostsAreSkipped) {
    // The refused names are one with a space, an empty one, and 36 hex digits, which is as long as
    // a dashed GUID but has no dashes. What remains is HostA and the default host.
    Write("[Host A]\nYVS_Enabled=1\n[]\n[0123456789ABCDEF0123456789ABCDEF0123]\n[HostA]\nYVS_Enabled=1\n"
          "[6AC38416-F835-4A6A-87F1-549EB036D318]\nYVS_WorkingPath=/srv\n");
    Timer();
    EXPECT_EQ(watcher.Hosts().size(), 2u);
    EXPECT_NE(Find("HostA"), nullptr);
    // The section with the default GUID changes the existing default host instead of adding one.
    // Its working path also gains a closing slash.
    EXPECT_EQ(Default()->CurrentDirectory, "/srv/");
}

TEST_F(ConfigFile, ReadAsGbk) {
    const std::string gbk = toGbk("[主机]\nYVS_Enabled=1\nYVS_Name=财务宿主\nTITLE=总账\n");
    Write(gbk);
    Timer();
    TGUID digest;
    // The GUID comes from the GBK bytes of the name, two for each character, hence the length 4.
    // The label itself is handed out as UTF-8.
    DigestToGUID("\xD6\xF7\xBB\xFA", 4, digest);  // "主机" in GBK
    auto* host = watcher.FindByGUID(digest);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->Label, "主机");
    EXPECT_EQ(host->DisplayName, "财务宿主");
    // TITLE has no YVS_ prefix, so it becomes an environment entry, while the two YVS_ lines do
    // not appear in that list.
    EXPECT_EQ(host->Environments, std::vector<std::string>{"TITLE=总账"});
}

TEST_F(ConfigFile, BinaryFileKeepsTheHostsAndIsLogged) {
    Write(kTwoHosts);
    Timer();
    const size_t started = system.Started.size();
    // The literal is split after \x7F because the E that follows is a hex digit and would be taken
    // into the escape. The explicit length is needed since the zero bytes would otherwise end the
    // string.
    Write(std::string("\x7F" "ELF\x02\x01\x01\0\0\0[HostA]\n\xFF\xFF\x80", 20));
    Timer();
    Timer();
    EXPECT_EQ(watcher.Hosts().size(), 3u);
    EXPECT_EQ(system.Started.size(), started);
    ASSERT_EQ(logged.size(), 1u);  // once, not every second
    EXPECT_EQ(logged[0].first, TEventType::Error);
    EXPECT_EQ(logged[0].second, "配置文件不是有效的文本，未重新加载: \"" + path + "\"");
}

TEST_F(ConfigFile, BadFileAtFirstStillGivesTheDefaultHost) {
    // The length is given because the text contains zero bytes. Here no earlier hosts exist to be
    // kept, so the watcher must still build the default one.
    Write(std::string("\xFF\xFE\0\0", 4));
    Timer();
    EXPECT_EQ(watcher.Hosts().size(), 1u);
    EXPECT_NE(Default(), nullptr);
}

TEST_F(ConfigFile, UnreadableFileCountsAsNoFileAndIsLogged) {
    Write(kTwoHosts);
    Timer();
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);  // opens, but cannot be read, even by root
    Timer();
    Timer();
    // An unreadable file is treated differently from one with invalid text: there the three hosts
    // stay, here the list falls back to the default host. The level differs too, a warning instead
    // of an error.
    EXPECT_EQ(watcher.Hosts().size(), 1u);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, TEventType::Warning);
    EXPECT_NE(logged[0].second.find("无法读取配置文件: \"" + path + "\""), std::string::npos);
}

TEST_F(ConfigFile, MalformedTextIsReadAsFarAsItGoes) {
    Write("garbage\n[HostA\nYVS_Enabled=1\n[HostB]]\n=\n==\n[HostC]\nYVS_Enabled=1\nYVS_RestartTime=9W9 99:99\n");
    Timer();
    ASSERT_NE(Find("HostC"), nullptr);
    // The fields are time in seconds, day and weeks. From "9W9 99:99" the 9 weeks are kept, day 9
    // is cut to 7, and the impossible time becomes 02:00, which is 2 * 3600 = 7200.
    EXPECT_EQ(Find("HostC")->Restart, (TRestartSchedule{7200, 7, 9}));
    // The name runs up to the last bracket, so "[HostB]]" gives "HostB]". With the default host
    // and HostC that makes three, which leaves no room for the unclosed "[HostA".
    EXPECT_NE(Find("HostB]"), nullptr);
    EXPECT_EQ(watcher.Hosts().size(), 3u);
}

// Each line that cannot be used is told once per reload: its number, the
// line, and what is used in its place.
TEST_F(ConfigFile, MalformedLinesAndValuesAreLoggedOncePerReload) {
    const std::string text =
        "stray=1\n"                          // 1
        "[HostA]\n"                          // 2
        "YVS_Enabled=maybe\n"                // 3
        "YVS_StartTimeOut=abc\n"             // 4
        "YVS_RestartTime=25:99\n"            // 5
        "flag\n"                             // 6
        "[HostB\n"                           // 7
        "YVS_Enabled=1\n"                    // 8
        "[HostC]\n"                          // 9
        "YVS_RestartTime=2147483647W1 02:00\n"  // 10
        "YVS_StartTimeOut=600000\n"          // 11
        "YVS_Enabled=true\n"                 // 12
        "[Host D]\n";                        // 13
    Write(text);
    Timer();
    // The second tick finds the file unchanged and must add no messages to those of the first.
    Timer();
    const std::string file = "配置文件 \"" + path + "\" ";
    const std::vector<std::string> expected = {
        file + "第 1 行“stray=1”：不在任何节内，已忽略",
        file + "第 3 行“YVS_Enabled=maybe”的值无效，使用 false",
        file + "第 4 行“YVS_StartTimeOut=abc”的值无效，使用 1800000",
        file + "第 5 行“YVS_RestartTime=25:99”的值无效，使用 02:00",
        file + "第 6 行“flag”不是“名称=值”，已忽略",
        file + "第 7 行“[HostB”：节名没有结束的“]”，这一节已忽略",
        file + "第 10 行“YVS_RestartTime=2147483647W1 02:00”的值无效，使用 5200W1 02:00",
        file + "第 11 行“YVS_StartTimeOut=600000”小于最小值，使用 1800000",
        file + "第 13 行“[Host D]”：节名不能作为宿主标识，这一节已忽略",
    };
    std::vector<std::string> texts;
    for (const auto& [type, line] : logged) {
        EXPECT_EQ(type, TEventType::Warning) << line;
        texts.push_back(line);
    }
    EXPECT_EQ(texts, expected);
    ASSERT_NE(Find("HostC"), nullptr);
    // The week count 2147483647 is limited to kMaxRestartWeeks, shown as 5200 in the message,
    // while day 1 and 02:00 are taken as written.
    EXPECT_EQ(Find("HostC")->Restart, (TRestartSchedule{7200, 1, kMaxRestartWeeks}));
    EXPECT_FALSE(Find("HostA")->Enabled);
    EXPECT_EQ(Find("HostB"), nullptr);

    // Written again (a new reload): told again.
    logged.clear();
    // The added newline stands at the end, so no line number moves and the new reading finds the
    // same nine faults.
    Write(text + "\n");
    Timer();
    EXPECT_EQ(logged.size(), expected.size());
}

TEST_F(ConfigFile, Utf8FileKeepsItsNames) {
    // The file starts with the UTF-8 byte order mark directly before the bracket. If it were not
    // removed, the first line would not begin with "[" and the section would be lost.
    Write("\xEF\xBB\xBF[主机]\nYVS_Enabled=1\nYVS_Name=财务宿主\nTITLE=总账\n");
    Timer();
    TGUID digest;
    DigestToGUID("\xD6\xF7\xBB\xFA", 4, digest);  // the same host as "主机" written in GBK
    auto* host = watcher.FindByGUID(digest);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->Label, "主机");
    EXPECT_EQ(host->DisplayName, "财务宿主");
    EXPECT_EQ(host->Environments, std::vector<std::string>{"TITLE=总账"});
    EXPECT_TRUE(logged.empty());
}

// -------------------------------------------------------------- code 5 calls

namespace {

// Builds the header of a call: id, then code, each as four bytes with the lowest first, followed
// by the data. Id 7 and code 5 give 07 00 00 00 05 00 00 00, so a whole header has 8 bytes.
std::string CallBlock(uint32_t id, uint32_t code, const std::string& data) {
    std::string b;
    for (uint32_t v : {id, code})
        for (int i = 0; i < 4; ++i) b += char(v >> (8 * i));
    return b + data;
}

// The number in LParam tells the kind of block: 1 is a call, 2 is a reply, and 3 serves as an
// unknown kind. No window sends these messages, so the sender is 0.
TQELMessage CopyData(int64_t dwData, const std::string& block) {
    TQELMessage m;
    m.Msg = WM_COPYDATA;
    m.LParam = dwData;
    m.Data = block;
    m.SenderWindow = 0;
    return m;
}

}  // namespace

TEST_F(ConfigFile, CallsWithCodeFive) {
    Write(kTwoHosts);
    Timer();
    // The data of a code 5 call is the host's GUID as 16 raw bytes. The return values tell the
    // outcomes apart: 2 for the empty answer, -1 for handled, 0 for not handled.
    const std::string a = GuidBytes(GuidOf("HostA"));
    // A host without window gives the empty answer.
    EXPECT_EQ(watcher.WndProc(CopyData(1, CallBlock(7, 5, a))), 2);
    // 15 bytes: handled, nothing sent.
    EXPECT_EQ(watcher.WndProc(CopyData(1, CallBlock(7, 5, a.substr(0, 15)))), -1);
    // Unknown host: handled, nothing sent.
    EXPECT_EQ(watcher.WndProc(CopyData(1, CallBlock(7, 5, GuidBytes(GuidOf("Nobody"))))), -1);
    // Other codes are not handled; short blocks and unknown kinds neither.
    EXPECT_EQ(watcher.WndProc(CopyData(1, CallBlock(7, 6, a))), 0);
    // Three bytes cannot hold the 8-byte header, so neither id nor code can be read.
    EXPECT_EQ(watcher.WndProc(CopyData(1, "abc")), 0);
    EXPECT_EQ(watcher.WndProc(CopyData(3, CallBlock(7, 5, a))), 0);
    // Replies: id 0 and ids nobody waits for are ignored.
    EXPECT_EQ(watcher.WndProc(CopyData(2, CallBlock(0, 5, ""))), 0);
    EXPECT_EQ(watcher.WndProc(CopyData(2, CallBlock(0x12345678, 5, "data"))), 0);
    // The refused blocks are reported once at the next tick.
    Timer();
    ASSERT_EQ(logged.size(), 1u);
    // Five is also the number of calls above that returned 0: code 6, the short block, kind 3 and
    // the two replies. They share one line instead of filling the log one by one.
    EXPECT_EQ(logged[0].second, "已忽略 5 条无效的消息");
}

// A caller and a watcher on two threads, over real windows.
TEST(CallProtocol, ReplyFillsThePendingCall) {
    FakeSystem system;
    std::atomic<THandle> watcherWindow{0};
    std::atomic<bool> stop{false};
    std::thread service([&] {
        // The watcher is created on the thread that later processes its messages, because a
        // window's messages are handled where its loop runs.
        TQELYVHostInfos watcher(system, true, "/nonexistent/yvhosts.cfg");
        std::vector<std::string> section;
        auto& host = TQELYVHostInfo::Create(watcher, &section, "HostA", GuidOf("HostA"));
        host.HostWindow = 4711;
        // The handle is published last. Once the main thread sees a value other than 0, the host
        // and its window number are already in place.
        watcherWindow = watcher.Handle();
        while (!stop) watcher.Window().ProcessMessages(20);
    });
    ASSERT_TRUE(WaitFor([&] { return watcherWindow != 0; }, std::chrono::seconds(5)));

    TQELCaller caller;
    TQELPendingCall call;
    auto result = caller.Call(watcherWindow, 5, GuidBytes(GuidOf("HostA")), call);
    ASSERT_TRUE(result);
    // The -1 is the watcher's return value for the message, not the answer. The answer travels in
    // a separate reply that fills the pending call, here with the host's window 4711.
    EXPECT_EQ(*result, -1);
    EXPECT_TRUE(call.Done);
    EXPECT_EQ(call.Result, 4711);

    TQELPendingCall missing;
    result = caller.Call(watcherWindow, 5, GuidBytes(GuidOf("HostA")).substr(0, 15), missing);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, -1);
    // A call with 15 bytes also returns -1, so the result alone does not show whether an answer
    // came. Callers have to look at Done.
    EXPECT_FALSE(missing.Done);

    stop = true;
    service.join();
}

TEST(CallProtocol, ReplyDataFillsTheBufferAsItsLengthSays) {
    std::atomic<THandle> serverWindow{0};
    std::atomic<bool> stop{false};
    std::thread server([&] {
        TQELCaller callee;
        // The reply's result repeats the code and its data is the request plus "!", so "hello"
        // with code 9 must come back as 9 and six bytes. The handler is set before the handle is
        // published, so no call can arrive without it.
        callee.OnCall = [](THandle, int32_t code, TQELCallReply& reply, std::string_view data) {
            reply(code, std::string(data) + "!");
            return true;
        };
        serverWindow = callee.Handle();
        while (!stop) callee.Window().ProcessMessages(20);
    });
    ASSERT_TRUE(WaitFor([&] { return serverWindow != 0; }, std::chrono::seconds(5)));
    TQELCaller caller;
    struct Case {
        int32_t length;
        std::string buffer;
        std::string expectBuffer;
        int32_t expectLength;
    };
    // Length works in both directions. Going in, it asks for a new string, a new byte array or
    // names the room in the buffer; coming back, it holds the full length of the data. With room
    // for 3, the six bytes are not cut to fit.
    const Case cases[] = {
        {-2, "", "hello!", 6},         // a string is made
        {-1, "", "hello!", 6},         // a byte array is made
        {16, "", "hello!", 6},         // fits
        {3, "abc", "abc", 6},          // too small: untouched, the needed length comes back
    };
    for (const auto& c : cases) {
        TQELPendingCall call;
        call.Length = c.length;
        call.Buffer = c.buffer;
        auto r = caller.Call(serverWindow, 9, "hello", call);
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, -1);
        EXPECT_TRUE(call.Done);
        EXPECT_EQ(call.Result, 9);
        EXPECT_EQ(call.Buffer, c.expectBuffer) << c.length;
        EXPECT_EQ(call.Length, c.expectLength) << c.length;
    }
    stop = true;
    server.join();
}

// ---------------------------------------------------------- service shell

TEST(ServiceShell, Switches) {
    // A switch needs exactly one leading "-" or "/", must match the whole word in either case, and
    // may stand at any position. "--ns" fails because a dash is left after the first one is
    // removed.
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{"-ns"}, true},   {{"/NS"}, true},  {{"-Ns", "x"}, true}, {{"--ns"}, false},
        {{"ns"}, false},   {{"-nsx"}, false}, {{}, false},          {{"-install", "/ns"}, true},
    };
    for (auto& [args, expected] : cases) EXPECT_EQ(HasNoWaitSwitch(args), expected);
    EXPECT_TRUE(FindCmdLineSwitch({"/INSTALL"}, "install"));
    // A lone dash leaves an empty name, which must not count as a match even when an empty name is
    // looked for.
    EXPECT_FALSE(FindCmdLineSwitch({"-"}, ""));
}

TEST(ServiceShell, DependencyList) {
    const std::string db = "mssql-server.service";
    EXPECT_TRUE(DependsOnSQLServer({"network.target", db}, db));
    // An entry may carry a leading "+" and still match, but the comparison heeds case, as the next
    // check shows.
    EXPECT_TRUE(DependsOnSQLServer({"+" + db}, db));
    EXPECT_FALSE(DependsOnSQLServer({"MSSQL-SERVER.service"}, db));
    EXPECT_FALSE(DependsOnSQLServer({}, db));
    // MSSQLSERVER is mapped to a unit with a different spelling. Other names get ".service" added,
    // unless they already end in a unit suffix like ".target".
    EXPECT_EQ(ServiceUnitName("MSSQLSERVER"), db);
    EXPECT_EQ(ServiceUnitName("postgresql"), "postgresql.service");
    EXPECT_EQ(ServiceUnitName("my.target"), "my.target");
}

struct InstallCase {
    const char* what;
    int dbState;          // 0: no such service
    int dbStartType;      // 2 automatic, 3 on demand
    bool noWaitSwitch;
    bool depends;
};

TEST(ServiceShell, InstalledUnitDependsOnTheDatabaseExactlyWhenItStartsAutomatically) {
    const InstallCase cases[] = {
        {"automatic", 1, 2, false, true},
        {"manual", 4, 3, false, false},
        {"no database service", 0, 2, false, false},
        {"switch ns", 1, 2, true, false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        FakeSystem system;
        FakeServiceControl services;
        RecordingEventLog log;
        // With state 0 neither map gets an entry, so the start type 2 in that row does not reach
        // the service. The row tests a database that is not there at all.
        if (c.dbState) {
            services.States["mssql-server.service"] = c.dbState;
            services.StartTypes["mssql-server.service"] = c.dbStartType;
        }
        TYVSvrWatcherSettings settings;
        settings.UnitDirectory = dir.Path();
        TYVSvrWatcher service(system, services, log, settings);
        std::vector<std::string> args = {"-install"};
        if (c.noWaitSwitch) args.push_back("/ns");
        service.Install(args);
        const std::string unit = ReadFile(dir / "YVSvrWatcher.service");
        EXPECT_NE(unit.find("Description=砚舟YV服务器值守服务\n"), std::string::npos) << c.what;
        EXPECT_NE(unit.find("X-DisplayName=YVSvrW\n"), std::string::npos) << c.what;
        EXPECT_NE(unit.find("ExecStart=\"" + GetAppFileName() + "\"\n"), std::string::npos) << c.what;
        // Both lines must stand together. For systemd, Requires alone pulls the database in but
        // sets no order; After makes this service wait for its start. Comparing with depends also
        // checks that the pair is absent in the other rows.
        EXPECT_EQ(unit.find("Requires=mssql-server.service\nAfter=mssql-server.service\n") != std::string::npos,
                  c.depends)
            << c.what;
        // The link in the target's wants directory is what makes systemd start the unit at boot,
        // so Install has to enable the unit as well as write it.
        EXPECT_EQ(std::filesystem::read_symlink(dir / "multi-user.target.wants/YVSvrWatcher.service"),
                  dir / "YVSvrWatcher.service");
        EXPECT_EQ(services.Reloads, 1);

        service.Uninstall();
        EXPECT_FALSE(std::filesystem::exists(dir / "YVSvrWatcher.service"));
        EXPECT_FALSE(std::filesystem::is_symlink(dir / "multi-user.target.wants/YVSvrWatcher.service"));
        EXPECT_EQ(services.Reloads, 2);
        // The first Uninstall removed the unit file, so a second one has nothing to remove and
        // must report that by throwing.
        EXPECT_THROW(service.Uninstall(), std::runtime_error);
    }
}

TEST(ServiceShell, AfterInstallEnablesTheWrittenUnitAndAfterUninstallOnlyReloads) {
    TempDir dir;
    FakeSystem system;
    FakeServiceControl services;
    RecordingEventLog log;
    TYVSvrWatcherSettings settings;
    settings.UnitDirectory = dir.Path();
    TYVSvrWatcher service(system, services, log, settings);
    // The unit is written by hand with a minimal text, so the later comparison shows that neither
    // step rewrites or deletes it.
    WriteFile(dir / "YVSvrWatcher.service", "[Unit]\n");
    service.ServiceAfterInstall();
    EXPECT_EQ(std::filesystem::read_symlink(dir / "multi-user.target.wants/YVSvrWatcher.service"),
              dir / "YVSvrWatcher.service");
    EXPECT_EQ(services.Reloads, 1);
    service.ServiceAfterInstall();  // again: the link is replaced, not refused
    EXPECT_EQ(services.Reloads, 2);
    // This step reloads and leaves both the file and the link in place; removing them is the work
    // of Uninstall.
    service.ServiceAfterUninstall();
    EXPECT_EQ(services.Reloads, 3);
    EXPECT_EQ(ReadFile(dir / "YVSvrWatcher.service"), "[Unit]\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "multi-user.target.wants/YVSvrWatcher.service"));
    EXPECT_TRUE(log.Events().empty());
}

TEST(ServiceShell, UpdateKeepsOrDropsAnExistingDependency) {
    FakeSystem system;
    FakeServiceControl services;
    RecordingEventLog log;
    TYVSvrWatcher service(system, services, log);
    services.States["mssql-server.service"] = 1;
    services.StartTypes["mssql-server.service"] = 2;
    std::vector<std::string> deps = {"network.target", "MSSQL-Server.service"};
    // The empty second argument is the command line, so no "-ns" is present and the database's
    // start type decides.
    service.UpdateSQLDependency(deps, {});
    EXPECT_EQ(deps.size(), 2u);  // found ignoring case, not added twice
    services.StartTypes["mssql-server.service"] = 3;
    service.UpdateSQLDependency(deps, {});
    // With start type 3 the dependency is taken out again, found despite its different case, and
    // the unrelated entry stays.
    EXPECT_EQ(deps, std::vector<std::string>{"network.target"});
}

TEST(ServiceShell, InstallIntoAMissingDirectoryFailsWithTheSystemsMessage) {
    FakeSystem system;
    FakeServiceControl services;
    RecordingEventLog log;
    TYVSvrWatcherSettings settings;
    settings.UnitDirectory = "/nonexistent/units";
    TYVSvrWatcher service(system, services, log, settings);
    try {
        service.Install({});
        FAIL() << "installed";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
    }
}

// Without the switch, a service that depends on a stopped database waits;
// with "-NS" it starts its hosts at once.
TEST(ServiceShell, NoWaitSwitchStartsHostsDespiteAStoppedDatabase) {
    for (bool noWait : {false, true}) {
        FakeSystem system;
        system.Services["MSSQLSERVER"] = 1;
        FakeServiceControl services;
        // The dependency is present in both rounds, so the switch is the one thing that can change
        // the outcome.
        services.Dependencies["YVSvrWatcher.service"] = {"mssql-server.service"};
        RecordingEventLog log;
        TYVSvrWatcherSettings settings;
        settings.ConfigPath = "/nonexistent/yvhosts.cfg";
        TYVSvrWatcher service(system, services, log, settings);
        EXPECT_TRUE(service.HasSQLDependency());
        // ServiceExecute runs until a stop is requested, so it needs its own thread while the test
        // watches from outside.
        std::thread run([&] { service.ServiceExecute(noWait ? std::vector<std::string>{"-NS"} : std::vector<std::string>{}); });
        if (noWait) {
            EXPECT_TRUE(WaitFor([&] { return !log.Matching("重置YV服务器应用程序").empty(); }, std::chrono::seconds(10)));
        } else {
            // Two ticks asked for the database and left the hosts alone.
            EXPECT_TRUE(WaitFor([&] { return system.ServiceQueries >= 2; }, std::chrono::seconds(10)));
        }
        service.RequestStop();
        // The join comes before the checks below because the service thread writes to system while
        // it runs. Without a configuration file the default host is the one host to start, hence 1
        // with the switch and 0 without.
        run.join();
        EXPECT_EQ(system.Started.size(), noWait ? 1u : 0u) << noWait;
        if (noWait) {
            // started, then stopped when the service left
            EXPECT_EQ(log.Matching("重置YV服务器应用程序").size(), 1u);
            EXPECT_EQ(log.Matching("结束YV服务器应用程序程序").size(), 1u);
            EXPECT_EQ(system.Processes.begin()->second.Stops, 1);
        }
    }
}

// The service tells when it starts and, after its hosts are stopped, that it stopped.
TEST(ServiceShell, StartAndStopLinesFrameTheHostEvents) {
    FakeSystem system;
    FakeServiceControl services;
    RecordingEventLog log;
    TYVSvrWatcherSettings settings;
    settings.ConfigPath = "/nonexistent/yvhosts.cfg";
    TYVSvrWatcher service(system, services, log, settings);
    std::thread run([&] { service.ServiceExecute({"-NS"}); });
    // The stop is requested after the host has started; otherwise the service could leave with no
    // host event between its two lines.
    EXPECT_TRUE(WaitFor([&] { return !log.Matching("重置YV服务器应用程序").empty(); }, std::chrono::seconds(10)));
    service.RequestStop();
    run.join();
    const auto events = log.Events();
    // At least three events are needed for the index size() - 2 below, which is unsigned and would
    // wrap around on an empty list.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().Message, "信息: 服务 YVSvrWatcher 已启动，配置文件: \"/nonexistent/yvhosts.cfg\"\r\n");
    // The host's end stands directly before the last line, which shows that the hosts are stopped
    // before the service reports its own stop.
    EXPECT_NE(events[events.size() - 2].Message.find("结束YV服务器应用程序程序"), std::string::npos);
    EXPECT_EQ(events.back().Message, "信息: 服务 YVSvrWatcher 已停止（停止请求）\r\n");
}

}  // namespace test_WatcherTest
