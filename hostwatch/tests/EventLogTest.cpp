// Where the watch service's events go: the journal, syslog, and standard
// error in the foreground or wherever neither of the others is reachable.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "QEL_EventLog.h"

namespace test_EventLogTest {

using namespace hostwatch;

namespace {

std::string Contents(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    return text;
}

TQELEvent Event(TEventType type, std::string message) {
    TQELEvent e;
    e.Type = type;
    e.Message = std::move(message);
    return e;
}

}  // namespace

TEST(EventLog, EveryEventReachesSomeoneWhereverItRuns) {
    struct Case {
        const char* what;
        bool console;      // the program runs in the foreground
        bool journal;      // the journal takes the entry
        bool syslog;       // a syslog daemon listens
        bool onConsole;    // the line shows on the console given
        int journalSends;  // attempts to reach the journal
    } cases[] = {
        {"service under the journal", false, true, true, false, 1},
        {"service, no journal, syslog", false, false, true, false, 1},
        {"foreground with a journal", true, true, true, true, 1},
        {"foreground, nothing reachable", true, false, false, true, 1},
    };
    for (const auto& c : cases) {
        std::FILE* console = std::tmpfile();
        ASSERT_NE(console, nullptr);
        TQELJournalEventLog log("YVSvrWatcher", c.console ? console : nullptr);
        int sends = 0;
        log.JournalSend = [&](const TQELEvent&, const std::string&) { return ++sends, c.journal ? 0 : -2; };
        log.SyslogReachable = [&] { return c.syslog; };
        log.Write(Event(TEventType::Warning, "宿主已重启\r\n名称: \"财务\"\r\n"));
        const std::string shown = Contents(console);
        EXPECT_EQ(sends, c.journalSends) << c.what;
        if (c.onConsole) {
            EXPECT_NE(shown.find("YVSvrWatcher["), std::string::npos) << c.what;
            EXPECT_NE(shown.find("] warning: 宿主已重启\n"), std::string::npos) << c.what << shown;
            EXPECT_NE(shown.find("] warning: 名称: \"财务\"\n"), std::string::npos) << c.what << shown;
        } else {
            EXPECT_EQ(shown, "") << c.what;
        }
        std::fclose(console);
    }
}

// Lines on the console carry the local time they were written at.
TEST(EventLog, ConsoleLinesStartWithTheirTime) {
    std::FILE* console = std::tmpfile();
    ASSERT_NE(console, nullptr);
    TQELJournalEventLog log("YVSvrWatcher", console);
    log.JournalSend = [](const TQELEvent&, const std::string&) { return 0; };
    log.Write(Event(TEventType::Information, "服务已启动\r\n第二行\r\n"));
    const std::string shown = Contents(console);
    std::fclose(console);
    const std::regex line(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} YVSvrWatcher\[\d+\] information: .*)");
    std::istringstream in(shown);
    int lines = 0;
    for (std::string l; std::getline(in, l); ++lines) EXPECT_TRUE(std::regex_match(l, line)) << l;
    EXPECT_EQ(lines, 2) << shown;
}

TEST(EventLog, WithoutJournalOrSyslogABackgroundServiceWritesToStandardError) {
    TQELJournalEventLog log("YVSvrWatcher");
    log.JournalSend = [](const TQELEvent&, const std::string&) { return -2; };
    log.SyslogReachable = [] { return false; };
    ::testing::internal::CaptureStderr();
    log.Write(Event(TEventType::Error, "无法启动"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("] error: 无法启动\n"), std::string::npos) << err;
}

// Started by the service manager where no journal runs (no socket) and no
// syslog listens: the journal's library drops the entry and says it took it,
// so the log must notice the missing socket and write each event to
// standard error, once.
TEST(EventLog, AServiceWithoutAJournalSocketWritesEachEventToStandardErrorOnce) {
    TQELJournalEventLog log("YVSvrWatcher");
    log.JournalSocket = (std::filesystem::temp_directory_path() / "k8-no-journal" / "socket").string();
    log.SyslogReachable = [] { return false; };
    ::testing::internal::CaptureStderr();
    log.Write(Event(TEventType::Warning, "宿主已重启"));
    log.Write(Event(TEventType::Error, "无法启动"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (const char* line : {"] warning: 宿主已重启\n", "] error: 无法启动\n"}) {
        const size_t at = err.find(line);
        EXPECT_NE(at, std::string::npos) << err;
        EXPECT_EQ(err.find(line, at + 1), std::string::npos) << "written twice: " << err;
    }
}

// The probe module carries exported functions only the tests call; the
// shell loads every library in the package folder, so it must not be there.
TEST(Exports, ProbeModuleIsNotInThePackageFolder) {
    namespace fs = std::filesystem;
    const fs::path probe = fs::weakly_canonical(HOSTWATCH_EXPORTS_PROBE);
    const fs::path packages = fs::weakly_canonical(K8_PACKAGE_DIR);
    EXPECT_NE(probe.parent_path(), packages);
    for (const auto& entry : fs::directory_iterator(packages))
        EXPECT_EQ(entry.path().filename().string().find("probe"), std::string::npos) << entry.path();
}

}  // namespace test_EventLogTest
