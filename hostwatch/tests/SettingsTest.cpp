/*
 * Checks how the text of a settings file becomes the state of a host: its fields, its restart
 * schedule, its mark of change and the environment its process is given. Sections go in as vectors
 * of "key=value" lines, and the results are read from the host's fields or from the strings it
 * builds. The restart tests first parse a schedule, then work out dates from the time a host began
 * working, with dates given in the test so that the real clock plays no part. The environment
 * tests do change the variables of the test process, which stand for those of the service, and
 * must take them away again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "HostWatchTestSupport.h"
#include "QEL_IniFile.h"
#include "Qel_Util_Process.h"

namespace test_SettingsTest {

using namespace hostwatch;
using namespace hostwatch::test;

namespace {

std::vector<std::string> Lines(std::initializer_list<const char*> lines) { return {lines.begin(), lines.end()}; }

// The section goes in by address and is often a temporary of the calling statement, so it is gone
// once that statement ends. The tests therefore look at the host's own fields afterwards. The
// watcher is null: these hosts are parsed and compared, not run.
std::unique_ptr<TQELYVHostInfo> NewHost(const std::vector<std::string>& section, const std::string& name = "HostA") {
    return std::make_unique<TQELYVHostInfo>(nullptr, &section, name, GuidOf(name));
}

}  // namespace

TEST(HostSettings, DefaultsOfAnEmptySection) {
    auto host = NewHost({});
    EXPECT_EQ(host->DisplayName, "");
    // Milliseconds, so half an hour. The same number is the floor for a value that is set.
    EXPECT_EQ(host->StartTimeOut, 1800000u);
    EXPECT_EQ(host->CurrentDirectory, GetAppPath());
    EXPECT_EQ(host->ApplicationName, GetAppPath() + "YVSvcHost.yve");
    // 7200 seconds after midnight with no days and no weeks, which means 02:00 daily.
    EXPECT_EQ(host->Restart, (TRestartSchedule{7200, 0, 0}));
    EXPECT_FALSE(host->Enabled);
    EXPECT_TRUE(host->Environments.empty());
    EXPECT_EQ(host->Label, "HostA");
    EXPECT_TRUE(host->Changed);  // a new host has a program and a directory
}

// The YVS_ keys are found in whatever case they are written and are taken out of the section; what
// is left over becomes the variables of the host. A new setting that is not taken out would show
// up in Environments here.
TEST(HostSettings, KeysIgnoreCaseAndAreNotVariables) {
    auto host = NewHost(Lines({"yvs_name=甲", "YVS_STARTTIMEOUT=2000000", "Yvs_Enabled=true", "YVS_RestartTime=03:30",
                               "YVS_WorkingPath=/srv", "YVS_HostFile=bin/host.yve", "FOO=1"}));
    EXPECT_EQ(host->DisplayName, "甲");
    EXPECT_EQ(host->StartTimeOut, 2000000u);
    EXPECT_TRUE(host->Enabled);
    // 03:30 is 3 * 3600 + 30 * 60 = 12600 seconds after midnight.
    EXPECT_EQ(host->Restart.Seconds, 12600);
    EXPECT_EQ(host->CurrentDirectory, "/srv/");
    EXPECT_EQ(host->ApplicationName, "/srv/bin/host.yve");
    EXPECT_EQ(host->Environments, Lines({"FOO=1"}));
}

TEST(HostSettings, StartTimeOutHasAFloor) {
    // Too small, not a number, negative and too big for 32 bits all end at the floor of 1800000.
    // One above the floor is kept as written, and both hexadecimal forms are read: 1E8480 is
    // 2000000.
    const std::pair<const char*, uint32_t> cases[] = {
        {"600000", 1800000}, {"abc", 1800000}, {"-5", 1800000},        {"99999999999", 1800000},
        {"1800001", 1800001}, {"$1E8480", 2000000}, {"0x1E8480", 2000000},
    };
    for (auto& [value, expected] : cases) {
        auto host = NewHost({std::string("YVS_StartTimeOut=") + value});
        EXPECT_EQ(host->StartTimeOut, expected) << value;
    }
}

// A working path that already ends in "/" does not get a second one, and the default program name
// is also put below the path that was set, not below the program's own directory.
TEST(HostSettings, WorkingPathGetsItsDelimiterAndHostFileIsRelativeToIt) {
    auto host = NewHost(Lines({"YVS_WorkingPath=/srv/", "YVS_HostFile=host.yve"}));
    EXPECT_EQ(host->CurrentDirectory, "/srv/");
    EXPECT_EQ(host->ApplicationName, "/srv/host.yve");
    auto plain = NewHost(Lines({"YVS_WorkingPath=/srv"}));
    EXPECT_EQ(plain->ApplicationName, "/srv/YVSvcHost.yve");
}

// The program file is always taken below the working path, also when its
// value begins with "/"; such a value is told with the file that is run.
TEST(HostSettings, HostFileBeginningWithASlashIsStillBelowTheWorkingPathAndTold) {
    // One section, the path expected from it and the notice expected for it. The host and
    // HostSettingProblems read the same lines, so the path named in the notice has to be the one
    // the host really runs.
    struct Case {
        std::vector<std::string> lines;
        std::string program;  // what the host runs
        std::string problem;  // what is told ("" nothing)
    };
    // The path and the value are simply joined: "/srv/yv" gets its delimiter, then
    // "/opt/yv/host.yve" follows, which gives the double slash in "/srv/yv//opt/yv/host.yve".
    // Without a working path the program's own directory takes its place.
    const Case cases[] = {
        {{"YVS_WorkingPath=/srv/yv", "YVS_HostFile=/opt/yv/host.yve"}, "/srv/yv//opt/yv/host.yve",
         "第 2 行“YVS_HostFile=/opt/yv/host.yve”：程序文件总在工作目录下，以“/”开头也一样，实际运行 \"/srv/yv//opt/yv/host.yve\""},
        {{"YVS_HostFile=/host.yve"}, GetAppPath() + "/host.yve",
         "第 1 行“YVS_HostFile=/host.yve”：程序文件总在工作目录下，以“/”开头也一样，实际运行 \"" + GetAppPath() + "/host.yve\""},
        {{"YVS_WorkingPath=/srv", "YVS_HostFile=bin/host.yve"}, "/srv/bin/host.yve", ""},
        // A second line of the key is not the setting: it is not told.
        {{"YVS_WorkingPath=/srv", "YVS_HostFile=host.yve", "YVS_HostFile=/x"}, "/srv/host.yve", ""},
    };
    for (const auto& c : cases) {
        auto host = NewHost(c.lines);
        EXPECT_EQ(host->ApplicationName, c.program);
        std::vector<int> numbers;
        for (size_t i = 0; i < c.lines.size(); ++i) numbers.push_back(int(i) + 1);
        const auto problems = HostSettingProblems(c.lines, numbers);
        EXPECT_EQ(problems, c.problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.problem});
    }
}

TEST(HostSettings, EnabledReadsBooleanText) {
    // The words true and false count in either case, and a number is true unless it is zero, so
    // "-1" and "1.5" are true and "0.0" is false. Other words, "yes" and "on" among them, and an
    // empty value are false.
    const std::pair<const char*, bool> cases[] = {
        {"true", true},  {"TRUE", true},  {"False", false}, {"0", false}, {"1", true},  {"2", true},
        {"-1", true},    {"0.0", false},  {"1.5", true},    {"yes", false}, {"", false}, {"on", false},
    };
    for (auto& [value, expected] : cases) {
        auto host = NewHost({std::string("YVS_Enabled=") + value});
        EXPECT_EQ(host->Enabled, expected) << value;
    }
}

// The GUID makes a host the default one, not the name of its section. YVS_Enabled=0 has no effect
// on it, and its label stays empty although a name is passed in.
TEST(HostSettings, DefaultHostIsAlwaysEnabled) {
    std::vector<std::string> section = Lines({"YVS_Enabled=0", "YVS_WorkingPath=/srv"});
    TQELYVHostInfo host(nullptr, &section, "6AC38416-F835-4A6A-87F1-549EB036D318", TQELYVHostInfo::DefaultHostGUID);
    EXPECT_TRUE(host.Enabled);
    EXPECT_TRUE(host.Label.empty());
    EXPECT_TRUE(host.Environments.empty());
    // A new host starts out changed, so the mark has to be cleared before ApplySettings can show
    // whether it sets the mark itself.
    host.Changed = false;
    host.ApplySettings(&section);
    EXPECT_FALSE(host.Changed);
    // Only the working path changes: the default host is restarted there.
    std::vector<std::string> moved = Lines({"YVS_WorkingPath=/opt"});
    // The new section has no YVS_Enabled line either, but that alone could not mark this host,
    // which was enabled before and still is.
    host.ApplySettings(&moved);
    EXPECT_TRUE(host.Changed);
    EXPECT_EQ(host.ApplicationName, "/opt/YVSvcHost.yve");
}

TEST(HostSettings, VariablesOfTheSection) {
    auto host = NewHost(Lines({"PATH=/custom", "EMPTY=", "NOEQUALS", "=nameless", "FOO=1", "FOO=2"}));
    // Three lines give no variable: one with an empty value, one without "=" and one without a
    // name. For a name given twice the later value stands and there is one entry, so FOO=2 is
    // left.
    EXPECT_EQ(host->Environments, Lines({"PATH=/custom", "FOO=2"}));
}

// One edit of the section and whether the host must be restarted for it; what names the case when
// it fails.
struct ChangeCase {
    const char* what;
    std::vector<std::string> after;
    bool changed;
};

// Changed is the mark that makes the watcher restart a running host, so it may be set just for
// what the process itself depends on: program, directory, enabled state and variables. Names,
// restart times and time-outs are read by the watcher and take effect without a restart.
TEST(HostSettings, WhatMarksTheHostChanged) {
    // The cases differ from this section in the point they name. Some also leave out YVS_Name,
    // which does not count as a change.
    const std::vector<std::string> before = {"YVS_Enabled=1", "YVS_WorkingPath=/srv", "YVS_Name=a", "A=1", "B=2"};
    // Variables are compared as a set, so their order does not matter. "B=" counts as removing B,
    // since an empty value gives no variable. Paths are compared with regard to case: /SRV is
    // another directory than /srv.
    const ChangeCase cases[] = {
        {"same again", before, false},
        {"other order of variables", {"YVS_Enabled=1", "YVS_WorkingPath=/srv", "YVS_Name=a", "B=2", "A=1"}, false},
        {"display name", {"YVS_Enabled=1", "YVS_WorkingPath=/srv", "YVS_Name=b", "A=1", "B=2"}, false},
        {"restart time", {"YVS_Enabled=1", "YVS_WorkingPath=/srv", "YVS_RestartTime=03:00", "A=1", "B=2"}, false},
        {"start time-out", {"YVS_Enabled=1", "YVS_WorkingPath=/srv", "YVS_StartTimeOut=9999999", "A=1", "B=2"}, false},
        {"working path", {"YVS_Enabled=1", "YVS_WorkingPath=/opt", "A=1", "B=2"}, true},
        {"working path case", {"YVS_Enabled=1", "YVS_WorkingPath=/SRV", "A=1", "B=2"}, true},
        {"host file", {"YVS_Enabled=1", "YVS_WorkingPath=/srv", "YVS_HostFile=x.yve", "A=1", "B=2"}, true},
        {"disabled", {"YVS_Enabled=0", "YVS_WorkingPath=/srv", "A=1", "B=2"}, true},
        {"variable removed", {"YVS_Enabled=1", "YVS_WorkingPath=/srv", "A=1"}, true},
        {"variable emptied", {"YVS_Enabled=1", "YVS_WorkingPath=/srv", "A=1", "B="}, true},
        {"variable added", {"YVS_Enabled=1", "YVS_WorkingPath=/srv", "A=1", "B=2", "C=3"}, true},
        {"variable value", {"YVS_Enabled=1", "YVS_WorkingPath=/srv", "A=1", "B=3"}, true},
    };
    for (const auto& c : cases) {
        auto host = NewHost(before);
        host->Changed = false;
        host->ApplySettings(&c.after);
        EXPECT_EQ(host->Changed, c.changed) << c.what;
    }
}

// The default host exists even when the file has no section for it, and is then given a null
// section. That must clear what an earlier section set, here A=1, and mark the host so that its
// process loses the variable too.
TEST(HostSettings, DefaultHostWithoutSectionDropsItsVariables) {
    std::vector<std::string> section = Lines({"A=1"});
    TQELYVHostInfo host(nullptr, &section, "x", TQELYVHostInfo::DefaultHostGUID);
    host.Changed = false;
    host.ApplySettings(nullptr);
    EXPECT_TRUE(host.Changed);
    EXPECT_TRUE(host.Environments.empty());
}

TEST(TimeOfDay, Parses) {
    // Hours and minutes are required, seconds may follow and fractions are dropped: 12:30:45.999
    // is 45000 + 45 = 45045. Single digits and outer spaces are accepted. Whatever is out of range
    // or has the wrong number of parts falls back to 7200, which is 02:00, so a wrong value cannot
    // be told from 02:00 by the result alone.
    const std::pair<const char*, int> cases[] = {
        {"0:00", 0},       {"23:59:59", 86399}, {"7:5", 25500},   {"03:30", 12600}, {"12:30:45.999", 45045},
        {" 01:00 ", 3600}, {"24:00", 7200},     {"12:60", 7200}, {"12", 7200},     {"noon", 7200},
        {"", 7200},        {"1:2:3:4", 7200},   {"-1:00", 7200},
    };
    for (auto& [text, seconds] : cases) EXPECT_EQ(ParseTimeOfDay(text), seconds) << text;
}

struct RestartCase {
    const char* value;
    int seconds;
    // In the day form the number of days to skip, in the week form the weekday from 1 for Monday
    // to 7 for Sunday.
    int dayOrWeekday;
    // 0 is the day form, -1 the week form without a count before the W, and a positive number the
    // weeks to skip.
    int weeks;
};

TEST(RestartTime, Grammar) {
    // The parts fail one by one. A bad weekday becomes 7, a bad week count -1, a bad or negative
    // day count 0 and a bad time 02:00, while the other part keeps its value: "1 x" is still one
    // day. "0W5" has the week count 0 and so turns into the day form with 5 days.
    const RestartCase cases[] = {
        {"", 7200, 0, 0},           {"03:30", 12600, 0, 0},      {"2 01:00", 3600, 2, 0},
        {"W1 04:00", 14400, 1, -1}, {"2W6 03:00", 10800, 6, 2},  {"0W5 03:00", 10800, 5, 0},
        {"w9 01:00", 3600, 7, -1},  {"W0 01:00", 3600, 7, -1},   {"xW3 01:00", 3600, 3, -1},
        {"3Wx 01:00", 3600, 7, 3},  {"-3 01:00", 3600, 0, 0},    {"abc 01:00", 3600, 0, 0},
        {"1 x", 7200, 1, 0},        {"25:00", 7200, 0, 0},       {"2  01:00", 3600, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseRestartTime(c.value), (TRestartSchedule{c.seconds, c.dayOrWeekday, c.weeks})) << c.value;
}

struct NextRestartCase {
    const char* what;
    const char* schedule;
    // The date is counted from here, not from the moment of asking.
    TDateTime workingSince;
    TDateTime expected;
};

// Counts beyond a century are cut to it (a week count near 2^31 once
// overflowed the restart period) and told as not read as written.
TEST(RestartTime, HugeCountsAreCutAndReported) {
    struct Case {
        const char* value;
        TRestartSchedule expected;
        // Whether the text was read as written. A value that was cut or replaced by a default
        // gives false, but an empty one gives true, as it asks for the default.
        bool wellFormed;
    } cases[] = {
        {"2147483647W1 02:00", {7200, 1, kMaxRestartWeeks}, false},
        {"99999999999W1 02:00", {7200, 1, kMaxRestartWeeks}, false},
        {"5200W1 02:00", {7200, 1, 5200}, true},
        {"2147483647 02:00", {7200, kMaxRestartDays, 0}, false},
        {"2W6 03:00", {10800, 6, 2}, true},
        {"W1 04:00", {14400, 1, -1}, true},
        {"03:30", {12600, 0, 0}, true},
        {"25:99", {7200, 0, 0}, false},
        {"w9 01:00", {3600, 7, -1}, false},
        {"", {7200, 0, 0}, true},
    };
    for (const auto& c : cases) {
        // Set to the opposite of what is expected, so that a parser that leaves the flag alone
        // fails the case.
        bool wellFormed = !c.wellFormed;
        EXPECT_EQ(ParseRestartTime(c.value, &wellFormed), c.expected) << c.value;
        EXPECT_EQ(wellFormed, c.wellFormed) << c.value;
    }
    std::vector<std::string> section = {"YVS_RestartTime=2147483647W1 02:00"};
    TQELYVHostInfo host(nullptr, &section, "HostA", GuidOf("HostA"));
    host.WorkingSince = EncodeDateTime(2024, 3, 6, 10, 0);
    const TDateTime next = host.NextRestartTime(host.WorkingSince + 1);
    // 6 March 2024 is a Wednesday, so W1 comes first on Monday 11 March at 02:00. The weeks to
    // skip are then added, after they were cut, as doubles.
    EXPECT_NEAR(next, EncodeDateTime(2024, 3, 11, 2, 0) + 7.0 * kMaxRestartWeeks, 1e-6);
    // Text and schedule go both ways. Seconds are written when they are not zero, and a week count
    // of -1 is written as nothing before the W.
    EXPECT_EQ(RestartTimeText(ParseRestartTime("2W6 03:00")), "2W6 03:00");
    EXPECT_EQ(RestartTimeText(ParseRestartTime("3 01:02:03")), "3 01:02:03");
    EXPECT_EQ(RestartTimeText(ParseRestartTime("W7 00:00")), "W7 00:00");
}

TEST(RestartTime, NextRestartTime) {
    // Counting begins on the day after the host began working, then the days or weeks to skip are
    // added. "2 01:00" from 6 March gives 7 + 2 = 9 March. "2W6" gives Saturday 9 March plus two
    // weeks, the 23rd. An occurrence ten minutes away is passed over, one forty minutes away is
    // not. In "2 00:00" the computed date is already two days off, so nothing is passed over.
    const NextRestartCase cases[] = {
        {"weekly from a Wednesday", "W1 04:00", EncodeDateTime(2024, 3, 6, 10, 0), EncodeDateTime(2024, 3, 11, 4, 0)},
        {"weekly from a Monday", "W1 04:00", EncodeDateTime(2024, 3, 11, 10, 0), EncodeDateTime(2024, 3, 18, 4, 0)},
        {"weekly from a Sunday", "W1 04:00", EncodeDateTime(2024, 3, 10, 10, 0), EncodeDateTime(2024, 3, 11, 4, 0)},
        {"every third Saturday", "2W6 03:00", EncodeDateTime(2024, 3, 6, 10, 0), EncodeDateTime(2024, 3, 23, 3, 0)},
        {"empty value", "", EncodeDateTime(2024, 3, 6, 10, 0), EncodeDateTime(2024, 3, 7, 2, 0)},
        {"every third day", "2 01:00", EncodeDateTime(2024, 3, 6, 10, 0), EncodeDateTime(2024, 3, 9, 1, 0)},
        {"week count 0 is the day form", "0W5 03:00", EncodeDateTime(2024, 3, 6, 10, 0),
         EncodeDateTime(2024, 3, 12, 3, 0)},
        {"working at 01:45", "02:00", EncodeDateTime(2024, 3, 6, 1, 45), EncodeDateTime(2024, 3, 7, 2, 0)},
        // Ten minutes before the computed time: the following occurrence.
        {"working at 23:50, daily 00:00", "00:00", EncodeDateTime(2024, 3, 6, 23, 50),
         EncodeDateTime(2024, 3, 8, 0, 0)},
        {"every third day from 23:50", "2 00:00", EncodeDateTime(2024, 3, 6, 23, 50),
         EncodeDateTime(2024, 3, 9, 0, 0)},
        {"working Wednesday 23:50, weekly Thursday", "W4 00:00", EncodeDateTime(2024, 3, 6, 23, 50),
         EncodeDateTime(2024, 3, 14, 0, 0)},
        {"working at 23:20, daily 00:00", "00:00", EncodeDateTime(2024, 3, 6, 23, 20),
         EncodeDateTime(2024, 3, 7, 0, 0)},
    };
    for (const auto& c : cases) {
        std::vector<std::string> section = {std::string("YVS_RestartTime=") + c.schedule};
        TQELYVHostInfo host(nullptr, &section, "HostA", GuidOf("HostA"));
        host.WorkingSince = c.workingSince;
        // Asked a day after work began, when some of the expected times have already passed. They
        // are still returned as they are and not moved on, which is how a restart is found to be
        // due. The tolerance of 1e-6 days is under a tenth of a second.
        EXPECT_NEAR(host.NextRestartTime(c.workingSince + 1), c.expected, 1e-6) << c.what;
    }
}

// When the clock is set back, the time work began can lie ahead of now. Counting from it would put
// the restart off, so it is replaced by now, and the date kept in NextRestart is worked out
// afresh: 7 March, not 10 March.
TEST(RestartTime, WorkingSinceInTheFutureBecomesNow) {
    std::vector<std::string> section;
    TQELYVHostInfo host(nullptr, &section, "HostA", GuidOf("HostA"));
    host.WorkingSince = EncodeDateTime(2024, 3, 9, 10, 0);
    host.NextRestart = EncodeDateTime(2024, 3, 10, 2, 0);
    const TDateTime now = EncodeDateTime(2024, 3, 6, 10, 0);
    EXPECT_NEAR(host.NextRestartTime(now), EncodeDateTime(2024, 3, 7, 2, 0), 1e-6);
    EXPECT_EQ(host.WorkingSince, now);
    // A zero here means the host is not working, and then there is no restart time.
    host.WorkingSince = 0;
    host.NextRestart = 0;
    EXPECT_EQ(host.NextRestartTime(now), 0);
}

TEST(DateTime, WeekdaysAreIso) {
    EXPECT_EQ(DayOfTheWeek(EncodeDateTime(2024, 3, 11)), 1);  // Monday
    EXPECT_EQ(DayOfTheWeek(EncodeDateTime(2024, 3, 6, 23, 59)), 3);
    EXPECT_EQ(DayOfTheWeek(EncodeDateTime(2024, 3, 10)), 7);
    EXPECT_EQ(EncodeDateTime(1899, 12, 30), 0);
    // Days are counted from 30 December 1899 and the fraction is the time of day, so noon is .5.
    EXPECT_EQ(EncodeDateTime(2000, 1, 1, 12, 0), 36526.5);
}

TEST(IniFile, LinesThatCannotBeReadAreNamed) {
    std::vector<std::string> problems;
    TQELMemIniFile ini("top=1\n[A]\nx=1\n\n[B\ny=2\n[a]\nz=3\n[C]\nw=4\n", &problems);
    // One notice for the stray line and one for each section that is dropped, not for the lines
    // inside it. Section names are compared without regard to case, so [a] repeats [A], and the
    // earlier one stays.
    EXPECT_EQ(problems, Lines({"第 1 行“top=1”：不在任何节内，已忽略", "第 5 行“[B”：节名没有结束的“]”，这一节已忽略",
                               "第 7 行“[a]”：节名重复，按前面的节，这一节已忽略"}));
    ASSERT_EQ(ini.Sections().size(), 2u);
    EXPECT_EQ(*ini.ReadSectionValues("A"), Lines({"x=1"}));  // y=2 belongs to the broken section
    // The numbers count from 1 in the whole file, blank and broken lines included, so that a
    // notice on a setting can name its place.
    EXPECT_EQ(ini.Sections()[0].LineNumbers, std::vector<int>{3});
    EXPECT_EQ(ini.Sections()[1].Line, 9);
    EXPECT_EQ(ini.Sections()[1].LineNumbers, std::vector<int>{10});
}

// CRLF, LF and a lone CR all end a line. Spaces around section names, keys and values are cut off,
// a line without "=" is kept, and "[]" is a section whose name is empty. The lines of the repeated
// [hosta] do not reach the first one.
TEST(IniFile, SectionsLinesAndComments) {
    TQELMemIniFile ini(
        "top=ignored\r\n; comment\r\n[ HostA ]\r\n key = value \r\n\r\nflag\n[hosta]\nlost=1\n[Host B]\rX=1\r[]\n");
    ASSERT_EQ(ini.Sections().size(), 3u);
    EXPECT_EQ(ini.Sections()[0].Name, "HostA");
    EXPECT_EQ(ini.Sections()[1].Name, "Host B");
    EXPECT_EQ(ini.Sections()[2].Name, "");
    EXPECT_EQ(*ini.ReadSectionValues("HOSTA"), Lines({"key=value", "flag"}));
    EXPECT_EQ(*ini.ReadSectionValues("Host B"), Lines({"X=1"}));
    // A section that is missing gives null, which a caller can tell from a section without lines.
    EXPECT_EQ(ini.ReadSectionValues("none"), nullptr);
}

// ------------------------------------------------------- environment block

namespace {

// Takes an environment block apart: strings that each end in a NUL, and one more NUL after the
// last. "A=1", NUL, "B=2", NUL, NUL gives two lines.
std::vector<std::string> BlockLines(const std::string& block) {
    std::vector<std::string> lines;
    EXPECT_GE(block.size(), 1u);
    EXPECT_EQ(block.back(), '\0');
    // Stops before the last byte, as the closing NUL would otherwise be read as an empty line.
    for (size_t at = 0; at + 1 < block.size();) {
        size_t end = block.find('\0', at);
        lines.push_back(block.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Compares the name alone. To show that a variable is absent, Has is not enough, since it misses
// the name with another value.
bool HasName(const std::vector<std::string>& lines, const std::string& name) {
    return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return NameOfLine(l) == name; });
}

}  // namespace

class EnvironmentBlock : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("HOSTWATCH_SERVICE_VAR", "service", 1);
        // An empty variable of the service is left out of the block.
        setenv("HOSTWATCH_EMPTY_VAR", "", 1);
        // Begins with the same letters as PATH. A host that sets PATH must not push this one out,
        // as it would if just the start of the name were compared.
        setenv("PATH_SHADOW", "keep", 1);
    }
    // The environment belongs to the whole test program, so what is set here would otherwise reach
    // the tests that run later.
    void TearDown() override {
        unsetenv("HOSTWATCH_SERVICE_VAR");
        unsetenv("HOSTWATCH_EMPTY_VAR");
        unsetenv("PATH_SHADOW");
    }
    FakeSystem system;
    // Declared after system, which it refers to, so it is destroyed first. The path names no file:
    // the hosts come from the sections in the tests.
    TQELYVHostInfos watcher{system, true, "/nonexistent/yvhosts.cfg"};
};

// Shows the order of precedence: the watcher's own two variables win over those of the host, and
// the host's win over those of the service.
TEST_F(EnvironmentBlock, HostVariablesWinAndWatcherVariablesAreAdded) {
    std::vector<std::string> section = {"PATH=/custom", "YV_WatcherHWnd=1", "YV_SvrAppID=mine"};
    auto& host = TQELYVHostInfo::Create(watcher, &section, "HostA", GuidOf("HostA"));
    auto lines = BlockLines(host.BuildEnvironmentBlock(true));
    EXPECT_EQ(lines[0], "PATH=/custom");
    EXPECT_TRUE(Has(lines, "YV_WatcherHWnd=" + std::to_string(watcher.Handle())));
    EXPECT_TRUE(Has(lines, "YV_SvrAppID=" + GUIDToText(GuidOf("HostA"))));
    // The service's PATH has to be left out, not just put later, since a program may find either
    // of two entries.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return NameOfLine(l) == "PATH"; }), 1);
    EXPECT_TRUE(Has(lines, "HOSTWATCH_SERVICE_VAR=service"));
    EXPECT_TRUE(Has(lines, "PATH_SHADOW=keep"));
    EXPECT_FALSE(HasName(lines, "HOSTWATCH_EMPTY_VAR"));  // "=" as the last character
}

TEST_F(EnvironmentBlock, DefaultHostGetsNoAppId) {
    // An id set in the section is dropped for the default host, though an ordinary variable there
    // would be passed on.
    std::vector<std::string> section = {"YV_SvrAppID=mine"};
    auto& host = TQELYVHostInfo::Create(watcher, &section, "x", TQELYVHostInfo::DefaultHostGUID);
    auto lines = BlockLines(host.BuildEnvironmentBlock(true));
    EXPECT_TRUE(Has(lines, "YV_WatcherHWnd=" + std::to_string(watcher.Handle())));
    EXPECT_FALSE(HasName(lines, "YV_SvrAppID"));
}

// The watcher's two variables are the watcher's to give: the same names in
// the service's own environment (the service started by another watcher)
// reach no host; the default host has no id, which is how it knows itself.
TEST_F(EnvironmentBlock, TheServicesOwnWatcherVariablesDoNotComeThrough) {
    setenv("YV_SvrAppID", "11111111-2222-3333-4444-555555555555", 1);
    setenv("YV_WatcherHWnd", "4242", 1);
    struct Case {
        std::vector<std::string> section;
        TGUID guid;
        std::string id;  // "" none
    };
    // "YV_SvrAppID=" is an empty value and gives no variable of the host. It must not open the way
    // for the service's value instead, so each kind of host is tried with and without it.
    const Case cases[] = {
        {{}, TQELYVHostInfo::DefaultHostGUID, ""},
        {{"YV_SvrAppID="}, TQELYVHostInfo::DefaultHostGUID, ""},
        {{}, GuidOf("HostA"), GUIDToText(GuidOf("HostA"))},
        {{"YV_SvrAppID="}, GuidOf("HostA"), GUIDToText(GuidOf("HostA"))},
    };
    for (const auto& c : cases) {
        TQELYVHostInfo host(&watcher, &c.section, "x", c.guid);
        auto lines = BlockLines(host.BuildEnvironmentBlock(true));
        EXPECT_TRUE(Has(lines, "YV_WatcherHWnd=" + std::to_string(watcher.Handle())));
        EXPECT_FALSE(Has(lines, "YV_WatcherHWnd=4242"));
        if (c.id.empty())
            EXPECT_FALSE(HasName(lines, "YV_SvrAppID")) << GUIDToText(c.guid);
        else
            EXPECT_TRUE(Has(lines, "YV_SvrAppID=" + c.id));
        // A count is needed here because a second entry with the service's value would escape the
        // check for the right line.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return NameOfLine(l) == "YV_SvrAppID"; }),
                  c.id.empty() ? 0 : 1);
        EXPECT_TRUE(Has(lines, "HOSTWATCH_SERVICE_VAR=service"));  // the rest still comes through
    }
    // A process without a watcher window gets no window handle at all.
    TQELYVHostInfo alone(nullptr, nullptr, "x", GuidOf("HostA"));
    EXPECT_FALSE(HasName(BlockLines(alone.BuildEnvironmentBlock(true)), "YV_WatcherHWnd"));
    // SetUp did not set these two, so TearDown does not remove them.
    unsetenv("YV_SvrAppID");
    unsetenv("YV_WatcherHWnd");
}

TEST_F(EnvironmentBlock, WithoutOwnVariablesTheChildInherits) {
    TQELYVHostInfo host(nullptr, nullptr, "x", TQELYVHostInfo::DefaultHostGUID);
    // With no watcher, no variables and no id there is nothing to add. Given true, the answer is
    // then an empty string and the child inherits the environment; given false, the block is
    // written out in full all the same.
    EXPECT_EQ(host.BuildEnvironmentBlock(true), "");
    auto lines = BlockLines(host.BuildEnvironmentBlock(false));
    EXPECT_TRUE(Has(lines, "HOSTWATCH_SERVICE_VAR=service"));
}

}  // namespace test_SettingsTest
