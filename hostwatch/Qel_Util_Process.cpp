/*
 * Keeps a set of host processes running as a configuration file describes them. A timer reloads
 * the file when it has changed and then ticks the hosts; a tick works out a host's state and
 * starts, restarts or stops its process. Messages from the hosts' windows report their progress,
 * and a watched descriptor can tell the end of a process sooner than the timer. The list owns its
 * hosts, marks the wanted ones with a generation number and frees the others after a tick. Failed
 * and short-lived starts are repeated after growing waits.
 */
#include "Qel_Util_Process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "QEL_IniFile.h"
#include "QEL_TextUtil.h"

extern char** environ;

namespace hostwatch {

namespace {

constexpr double kThirtyMinutes = 30.0 / (24 * 60);

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the end and lets one formula give
    // the days of the months. For 1970-01-01 y is 1969, doy 306 and doe 135080, and 4 * 146097 +
    // 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

constexpr int64_t kUnixEpochDays = 25569;  // 1970-01-01 as TDateTime

// The first match wins, and names are compared with case. A line without "=" has the empty name,
// so that name should not be looked for.
int FindName(const std::vector<std::string>& list, std::string_view name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (NameOfLine(list[i]) == name) return int(i);
    return -1;
}

void SetVariable(std::vector<std::string>& list, const std::string& name, const std::string& value) {
    // The line is replaced in place, so a repeated name stays once in the list with the value set
    // last.
    int i = FindName(list, name);
    std::string line = name + "=" + value;
    if (i < 0)
        list.push_back(std::move(line));
    else
        list[size_t(i)] = std::move(line);
}

void RemoveVariable(std::vector<std::string>& list, const std::string& name) {
    int i = FindName(list, name);
    if (i >= 0) list.erase(list.begin() + i);
}

void PutLE32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
}

// Needs four bytes from at on; WMCopyData checks the size of its block before it reads.
uint32_t GetLE32(std::string_view s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + size_t(i)]);
    return v;
}

// Command line -> arguments: blanks separate, double quotes group.
std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> args;
    std::string cur;
    // have tells an empty argument from none, since a pair of quotes alone sets it. Quotes may
    // open inside a word and there is no escape: -p "a b"c "" gives -p, then a bc, then an empty
    // argument.
    bool quoted = false, have = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            have = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (have) args.push_back(std::move(cur));
            // A moved-from string has no promised content, so it is cleared before it is filled
            // again.
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) args.push_back(std::move(cur));
    return args;
}

}  // namespace

// ------------------------------------------------------------ date and time

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
    // Whole days count from 1899-12-30 and the time of day is the fraction: 1970-01-01 12:00 gives
    // 25569.5. The fields are not checked.
    return double(DaysFromCivil(year, unsigned(month), unsigned(day)) + kUnixEpochDays) +
           (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

int DayOfTheWeek(TDateTime value) {
    int64_t d = int64_t(std::floor(value));
    // Monday is 1 and Sunday 7: day 25569 gives (25569 + 5) % 7 + 1 = 4, a Thursday. Adding 7
    // before the second remainder keeps days before the base date in range.
    return int(((d + 5) % 7 + 7) % 7) + 1;  // 1899-12-30 was a Saturday
}

// -------------------------------------------------------------------- paths

const std::string& GetAppFileName() {
    static const std::string name = [] {
        char buf[PATH_MAX];
        // readlink writes no closing zero, so the string is built from the returned length. The
        // result is kept for the life of the process, and so is a failure, as the empty name.
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        return n > 0 ? std::string(buf, size_t(n)) : std::string();
    }();
    return name;
}

const std::string& GetAppPath() {
    static const std::string path = [] {
        const std::string& file = GetAppFileName();
        size_t slash = file.rfind('/');
        return slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
    }();
    return path;
}

std::string IncludeTrailingPathDelimiter(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// ----------------------------------------------------------------- settings

int StrToIntDef(std::string_view text, int def) {
    // Reads a sign, then "$" or "0x" for base 16, then the digits: "-$10" gives -16. Blanks are
    // not skipped, and text that does not fit gives def.
    std::string_view t = text;
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (!t.empty() && t[0] == '$') {
        base = 16;
        t.remove_prefix(1);
    } else if (t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    if (t.empty()) return def;
    int64_t v = 0;
    for (char c : t) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return def;
        v = v * base + digit;
        // The limit lies one above INT32_MAX so that "-2147483648" still passes; the same number
        // without the sign is refused below. Stopping here also keeps v from overflowing on a long
        // row of digits.
        if (v > int64_t(INT32_MAX) + 1) return def;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return def;
    return int(v);
}

bool StrToBoolDef(std::string_view text, bool def) {
    if (SameText(text, "true")) return true;
    if (SameText(text, "false")) return false;
    // From here the text counts as a number, and any value but 0 is true, "0.5" included. The two
    // words were matched before trimming.
    std::string t(Trim(text));
    if (t.empty()) return def;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(t.c_str(), &end);
    // The whole text must be used up, so "1x" gives def, as do nan and numbers out of range.
    if (end != t.c_str() + t.size() || errno == ERANGE || std::isnan(v)) return def;
    return v != 0;
}

bool TryParseTimeOfDay(std::string_view text, int& seconds) {
    std::string_view t = Trim(text);
    int parts[3] = {0, 0, 0};
    int count = 0;
    size_t i = 0;
    while (count < 3) {
        size_t start = i;
        // A part reads at most six digits, so v fits an int. A seventh digit stays unread and
        // makes the whole text fail further down.
        int64_t v = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - start < 6) v = v * 10 + (t[i++] - '0');
        // An empty part fails, as in ":30" or after the last colon of "7:30:".
        if (i == start) return false;
        parts[count++] = int(v);
        if (i < t.size() && t[i] == ':' && count < 3) {
            ++i;
            continue;
        }
        break;
    }
    if (count == 3 && i < t.size() && t[i] == '.') {  // milliseconds: truncated away
        size_t start = ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        if (i == start) return false;
    }
    // Hours and minutes are the least that is needed: "7" is refused, "7:30" gives 27000. seconds
    // is not touched unless the whole text passes.
    if (i != t.size() || count < 2) return false;
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
    seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
    return true;
}

int ParseTimeOfDay(std::string_view text) {
    int seconds = kDefaultRestartSeconds;
    return TryParseTimeOfDay(text, seconds) ? seconds : kDefaultRestartSeconds;
}

namespace {

// A count of plain decimal digits, cut to max; false when it is none.
bool TryCount(std::string_view text, int max, int& value, bool& cut) {
    if (text.empty()) return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // Held at INT32_MAX so that many digits cannot overflow. The loop goes on all the same,
        // because a later character that is no digit still makes the text no count.
        v = std::min<int64_t>(v * 10 + (c - '0'), int64_t(INT32_MAX));
    }
    cut = v > max;
    value = int(std::min<int64_t>(v, max));
    return true;
}

}  // namespace

// Accepts "time", "days time" and "weeksWday time". "2 4:30" gives DayOrWeekday 2 with Weeks 0,
// "W3 4:30" day 3 with Weeks -1, and "1W3 4:30" day 3 with Weeks 1, each with Seconds 16200. A
// faulty part is replaced by a usable value, so the schedule returned can be used even when
// wellFormed, which may be null, says false.
TRestartSchedule ParseRestartTime(std::string_view value, bool* wellFormed) {
    TRestartSchedule r;
    bool ok = true;
    auto done = [&] {
        if (wellFormed) *wellFormed = ok;
        return r;
    };
    if (value.empty()) return done();
    size_t blank = value.find(' ');
    // A time alone: day and weeks keep the values a new TRestartSchedule has.
    if (blank == std::string_view::npos) {
        ok = TryParseTimeOfDay(value, r.Seconds);
        if (!ok) r.Seconds = kDefaultRestartSeconds;
        return done();
    }
    if (!TryParseTimeOfDay(value.substr(blank + 1), r.Seconds)) {
        r.Seconds = kDefaultRestartSeconds;
        ok = false;
    }
    const std::string p = UpperCase(value.substr(0, blank));
    bool cut = false;
    size_t w = p.find('W');
    if (w == std::string::npos) {
        int days = 0;
        if (TryCount(p, kMaxRestartDays, days, cut)) {
            r.DayOrWeekday = days;
            ok = ok && !cut;
        } else {
            // Not plain digits. StrToIntDef still makes something of forms such as "+2" or "$A",
            // and the result is brought into range, but the value counts as malformed.
            r.DayOrWeekday = std::max(StrToIntDef(p, 0), 0);
            r.DayOrWeekday = std::min(r.DayOrWeekday, kMaxRestartDays);
            ok = false;
        }
        r.Weeks = 0;
        return done();
    }
    const std::string_view day = std::string_view(p).substr(w + 1), weeks = std::string_view(p).substr(0, w);
    r.DayOrWeekday = StrToIntDef(day, 7);
    // The day must be one character from 1 to 7: "W03" keeps day 3 but is reported, while "W9" is
    // reported and becomes 7.
    if (r.DayOrWeekday > 7 || r.DayOrWeekday < 1 || day.size() != 1) {
        if (r.DayOrWeekday > 7 || r.DayOrWeekday < 1) r.DayOrWeekday = 7;
        ok = false;
    }
    if (w == 0) {
        r.Weeks = -1;
    } else if (int n = 0; TryCount(weeks, kMaxRestartWeeks, n, cut)) {
        r.Weeks = n;
        ok = ok && !cut;
    } else {
        r.Weeks = StrToIntDef(weeks, -1);
        if (r.Weeks < -1) r.Weeks = -1;
        r.Weeks = std::min(r.Weeks, kMaxRestartWeeks);
        ok = false;
    }
    return done();
}

std::string RestartTimeText(const TRestartSchedule& schedule) {
    char time[16];
    // Seconds are written only when there are some: 16200 gives "04:30" and 16215 gives
    // "04:30:15". Weeks of -1 is written as a bare "W", the form ParseRestartTime reads for it.
    if (schedule.Seconds % 60)
        snprintf(time, sizeof time, "%02d:%02d:%02d", schedule.Seconds / 3600, schedule.Seconds / 60 % 60,
                 schedule.Seconds % 60);
    else
        snprintf(time, sizeof time, "%02d:%02d", schedule.Seconds / 3600, schedule.Seconds / 60 % 60);
    if (schedule.Weeks == 0)
        return schedule.DayOrWeekday == 0 ? std::string(time) : std::to_string(schedule.DayOrWeekday) + " " + time;
    return (schedule.Weeks > 0 ? std::to_string(schedule.Weeks) : std::string()) + "W" +
           std::to_string(schedule.DayOrWeekday) + " " + time;
}

std::string HostWorkingPath(std::string_view value) {
    return value.empty() ? GetAppPath() : IncludeTrailingPathDelimiter(std::string(value));
}

std::string HostProgramFile(const std::string& workingPath, std::string_view value) {
    // Plain joining, so workingPath must end in "/", which HostWorkingPath makes sure of.
    return workingPath + (value.empty() ? std::string(kDefaultHostFile) : std::string(value));
}

std::vector<std::string> HostSettingProblems(const std::vector<std::string>& lines,
                                             const std::vector<int>& lineNumbers) {
    // Only reports and changes nothing. The values go through the same parsing functions as in
    // ApplySettings, so a rule changed there needs the same change here. Each text begins with its
    // line number, on which the sort in ReloadIfChanged relies.
    std::vector<std::string> problems;
    // The setting the host takes is a key's first line.
    auto FirstValue = [&lines](std::string_view key) -> std::optional<size_t> {
        for (size_t i = 0; i < lines.size(); ++i)
            if (SameText(NameOfLine(lines[i]), key)) return i;
        return std::nullopt;
    };
    const std::optional<size_t> workingPathLine = FirstValue("YVS_WorkingPath");
    const std::optional<size_t> hostFileLine = FirstValue("YVS_HostFile");
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string name = NameOfLine(line), value = ValueOfLine(line);
        const std::string where =
            "第 " + std::to_string(i < lineNumbers.size() ? lineNumbers[i] : 0) + " 行“" + line + "”";
        if (name.empty()) {
            problems.push_back(where + "不是“名称=值”，已忽略");
        } else if (SameText(name, "YVS_StartTimeOut") && !value.empty()) {
            // Parsing with two different defaults reveals invalid text: "abc" gives INT32_MIN and
            // INT32_MAX, while "500" gives 500 both times. The test of YVS_Enabled below works the
            // same way.
            const int low = StrToIntDef(value, INT32_MIN), high = StrToIntDef(value, INT32_MAX);
            if (low != high)
                problems.push_back(where + "的值无效，使用 " + std::to_string(kMinStartTimeOut));
            else if (int64_t(low) < int64_t(kMinStartTimeOut))
                problems.push_back(where + "小于最小值，使用 " + std::to_string(kMinStartTimeOut));
        } else if (SameText(name, "YVS_Enabled") && !value.empty()) {
            if (StrToBoolDef(value, false) != StrToBoolDef(value, true))
                problems.push_back(where + "的值无效，使用 false");
        } else if (i == hostFileLine && !value.empty() && value.front() == '/') {
            // Taken below the working path all the same: say what is run.
            const std::string path = HostWorkingPath(workingPathLine ? ValueOfLine(lines[*workingPathLine]) : "");
            problems.push_back(where + "：程序文件总在工作目录下，以“/”开头也一样，实际运行 \"" +
                               HostProgramFile(path, value) + "\"");
        } else if (SameText(name, "YVS_RestartTime")) {
            bool wellFormed = true;
            const TRestartSchedule schedule = ParseRestartTime(value, &wellFormed);
            if (!wellFormed) problems.push_back(where + "的值无效，使用 " + RestartTimeText(schedule));
        }
    }
    return problems;
}

std::string NameOfLine(std::string_view line) {
    // Splitting at the first "=" lets a value hold more of them: "A=b=c" has the name A and, in
    // ValueOfLine, the value b=c.
    size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string() : std::string(line.substr(0, eq));
}

std::string ValueOfLine(std::string_view line) {
    size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1));
}

// ------------------------------------------------------ process environment

void TQELProcessEnvironments::AddVariables(std::vector<std::string>&) const {}

// The block is a row of "name=value" texts, each closed by a zero byte, with one more zero byte at
// the end. The constructor of TQELProcess walks this form.
std::string TQELProcessEnvironments::BuildEnvironmentBlock(bool merge) const {
    std::vector<std::string> list;
    for (const auto& line : Environments) {
        std::string name = NameOfLine(line);
        if (!name.empty()) SetVariable(list, name, ValueOfLine(line));
    }
    // Done before the merge, so that the names set here are already taken and the inherited
    // entries of the same names are not added.
    AddVariables(list);
    // Nothing of its own to add: the empty string tells the constructor to pass on this process's
    // environment as it is.
    if (merge && list.empty()) return {};
    MergeProcessEnvironment(list);
    // The variables the process is given are its own to have or not: one of
    // them in this process's environment (the service started by another
    // watcher, an exported shell variable) does not come through. So the
    // default host has no "YV_SvrAppID", whatever the service's environment.
    AddVariables(list);
    std::string block;
    for (const auto& line : list) {
        block += line;
        block += '\0';
    }
    block += '\0';
    return block;
}

// Variable names are compared as the system does here: with case.
void MergeProcessEnvironment(std::vector<std::string>& list) {
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        size_t eq = entry.find('=');
        // Entries with no "=", no name or an empty value are not carried over. For a name already
        // in the list, the list's own line wins.
        if (eq == std::string_view::npos || eq == 0 || eq == entry.size() - 1) continue;
        if (FindName(list, entry.substr(0, eq)) < 0) list.emplace_back(entry);
    }
}

// ------------------------------------------------------------------ process

TQELProcess::TQELProcess(const TQELProcessEnvironments* environments) {
    if (!environments) throw EQELProcess("TQELProcess.Create(Invalid Environments)");
    const std::string block = environments->BuildEnvironmentBlock(true);
    std::vector<char*> envp;
    if (block.empty()) {
        for (char** e = environ; e && *e; ++e) envp.push_back(*e);
    } else {
        // envp points into block, which must therefore stay unchanged until posix_spawn has
        // returned. The walk ends at the empty text that closes the block.
        for (size_t at = 0; at < block.size() && block[at]; at += std::strlen(block.data() + at) + 1)
            envp.push_back(const_cast<char*>(block.data() + at));
    }
    envp.push_back(nullptr);

    std::vector<std::string> args = SplitCommandLine(environments->CommandLine);
    // The program's name goes first, as argv[0]. The pointers are taken only after this insert,
    // because it may move the strings.
    args.insert(args.begin(), environments->ApplicationName);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!environments->CurrentDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, environments->CurrentDirectory.c_str());
    // Without inheritance the child keeps just descriptors 0, 1 and 2.
    if (!environments->InheritHandles) posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    // The child starts with no blocked signals and default handlers, in its
    // own process group (a terminal's interrupt reaches the service, which
    // stops its hosts itself).
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Group 0 means a new group numbered by the child's own pid; EndGroup depends on this when it
    // signals -FPid.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = 0;
    int rc = posix_spawn(&pid, environments->ApplicationName.c_str(), &actions, &attr, argv.data(), envp.data());
    // Both objects are freed before rc is looked at, since the throw would skip them. posix_spawn
    // returns its error number and does not report it through errno.
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw EQELProcess(SysErrorMessage(rc));
    FPid = pid;
    // This descriptor becomes readable when the process ends. If the kernel refuses it, the value
    // is negative and WaitEnded sleeps in short steps instead.
    FPidFd = int(syscall(SYS_pidfd_open, pid, 0));
}

TQELProcess::~TQELProcess() {
    if (FPid && !FExitCode) Collect();  // collects the status of a process that has ended
    if (FPidFd >= 0) close(FPidFd);
}

namespace {

// Whether some child of this process may have ended and not been collected.
// The watcher asks after every host's process on every tick; one waitid
// that collects nothing answers for all of them: when no child waits to be
// collected, every host process is still running. The answer holds for
// 20 ms (a tick's questions come within a millisecond). Where ended
// children are not kept for collecting (SIGCHLD ignored) or the kernel
// cannot say, each process is asked itself.
bool SomeChildMayHaveEnded() {
    static std::atomic<int64_t> quietUntil{0};
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const int64_t now = int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    // Within the quiet time the answer is no at once, so IsRunning can miss an end for up to 20
    // ms. Collect asks the kernel directly and gives a fresh answer.
    if (now < quietUntil.load(std::memory_order_relaxed)) return false;
    struct sigaction sa {};
    if (sigaction(SIGCHLD, nullptr, &sa) != 0 || sa.sa_handler == SIG_IGN || (sa.sa_flags & SA_NOCLDWAIT)) return true;
    siginfo_t info{};
    // WNOWAIT leaves the status in place for the later waitpid. With WNOHANG, si_pid stays 0 when
    // no child has ended; an error, such as having no children, sends the question to each process
    // itself.
    if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) return true;
    quietUntil.store(now + 20000000, std::memory_order_relaxed);
    return false;
}

}  // namespace

bool TQELProcess::IsRunning() {
    if (!FPid || FExitCode) return false;
    if (!SomeChildMayHaveEnded()) return true;
    return Collect();
}

bool TQELProcess::Collect() {
    // The result is true while the process runs. A status can be fetched only once, so it is kept
    // in FExitCode, and after that the pid is not asked again: its number may belong to another
    // process by then.
    if (!FPid || FExitCode) return false;
    int status = 0;
    pid_t r;
    do r = waitpid(FPid, &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0) return true;
    if (r == FPid) {
        // An end by signal becomes 128 plus the signal's number, so SIGKILL, which is 9, gives
        // 137. FWaitStatus keeps the full status for EndText.
        FExitCode = WIFEXITED(status) ? uint32_t(WEXITSTATUS(status)) : 128u + uint32_t(WTERMSIG(status));
        FWaitStatus = status;
    } else
        FExitCode = 0xFFFFFFFF;  // no longer ours to ask
    return false;
}

bool TQELProcess::WaitEnded(uint32_t ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (!Collect()) return true;
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return false;
        // Rounded up: with 0.4 ms left, 0 would make poll return at once and the loop spin until
        // the deadline.
        const int ms = int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
        if (FPidFd >= 0) {
            pollfd p{FPidFd, POLLIN, 0};
            poll(&p, 1, ms);
        } else {
            poll(nullptr, 0, std::min(ms, 10));
        }
    }
}

void TQELProcess::Stop(uint32_t ms) {
    // Asked first, because a child that has not been collected keeps its pid, and the signals
    // below then cannot reach a process that was given the number later.
    if (!Collect()) return;
    kill(FPid, SIGTERM);  // the quit request to the process
    if (WaitEnded(ms)) return;
    if (kill(FPid, SIGKILL) != 0) throw EQELProcess(SysErrorMessage(errno));
    WaitEnded(1000);
    // A forced stop has this exit code even if WaitEnded has just collected 137; EndText still
    // tells the signal when the status was collected.
    FExitCode = 0xFFFFFFFF;
}

std::vector<pid_t> ProcessGroupMembers(pid_t group) {
    std::vector<pid_t> members;
    if (group <= 0) return members;
    DIR* proc = opendir("/proc");
    if (!proc) return members;
    const pid_t self = getpid();
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end || pid == self) continue;
        char path[64];
        snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        int fd = open(path, O_RDONLY | O_CLOEXEC);
        // The process may have ended since readdir named it; it then simply does not count.
        if (fd < 0) continue;
        char buf[512];
        const ssize_t n = read(fd, buf, sizeof buf - 1);
        close(fd);
        if (n <= 0) continue;
        buf[n] = 0;
        // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses.
        const char* after = std::strrchr(buf, ')');
        char state = 0;
        long ppid = 0, pgrp = 0;
        if (!after || std::sscanf(after + 1, " %c %ld %ld", &state, &ppid, &pgrp) != 3) continue;
        // A zombie has ended and only waits to be collected. Counting it would make WaitGroupEmpty
        // use up its whole time for nothing.
        if (pgrp == group && state != 'Z' && state != 'X') members.push_back(pid_t(pid));
    }
    closedir(proc);
    return members;
}

namespace {

// Waits up to ms for the process group to have no living member.
bool WaitGroupEmpty(pid_t group, uint32_t ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Looked at before the clock, so the group is examined at least once even when ms is 0.
        if (ProcessGroupMembers(group).empty()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        poll(nullptr, 0, 20);
    }
}

}  // namespace

std::string TQELProcess::EndGroup(uint32_t ms) {
    // The process leads its group (it was started in a group of its own).
    // While the group has members its number is not given to another
    // process, so the signals reach only what the host left behind.
    if (!FPid || kill(-FPid, 0) != 0) return {};
    // kill with signal 0 also succeeds for a group of zombies alone. The count leaves them out, so
    // nothing is signalled or told on their account.
    const size_t left = ProcessGroupMembers(FPid).size();
    if (left == 0) return {};
    kill(-FPid, SIGTERM);
    size_t killed = 0;
    if (!WaitGroupEmpty(FPid, ms)) {
        // Counted before SIGKILL for the text below: with three processes left over, one of which
        // ignores SIGTERM, left is 3 and killed is 1.
        killed = ProcessGroupMembers(FPid).size();
        kill(-FPid, SIGKILL);
        WaitGroupEmpty(FPid, 1000);
    }
    const size_t remaining = ProcessGroupMembers(FPid).size();
    std::string text = "进程组 [" + std::to_string(FPid) + "] 中余下的 " + std::to_string(left) + " 个进程";
    if (remaining)
        return text + "有 " + std::to_string(remaining) + " 个未能结束";
    text += "已一并结束";
    if (killed) text += "（其中 " + std::to_string(killed) + " 个不理会结束请求，已强制结束）";
    return text;
}

std::string SignalText(int sig) {
    static const std::pair<int, const char*> kNames[] = {
        {SIGHUP, "挂断"},         {SIGINT, "中断"},         {SIGQUIT, "退出"},         {SIGILL, "非法指令"},
        {SIGTRAP, "断点"},        {SIGABRT, "异常中止"},    {SIGBUS, "总线错误"},      {SIGFPE, "算术错误"},
        {SIGKILL, "强制结束"},    {SIGUSR1, "用户信号一"},  {SIGSEGV, "非法访问内存"}, {SIGUSR2, "用户信号二"},
        {SIGPIPE, "管道已断开"},  {SIGALRM, "定时器"},      {SIGTERM, "终止请求"},     {SIGCHLD, "子进程状态改变"},
        {SIGCONT, "继续"},        {SIGSTOP, "暂停"},        {SIGTSTP, "终端暂停"},     {SIGXCPU, "超出处理器时间限制"},
        {SIGXFSZ, "超出文件大小限制"}, {SIGSYS, "非法系统调用"}};
    for (const auto& [number, name] : kNames)
        if (number == sig) return "信号 " + std::to_string(sig) + "（" + name + "）";
    return "信号 " + std::to_string(sig);
}

std::string WaitStatusText(int status) {
    if (WIFEXITED(status)) return "退出码 " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return SignalText(WTERMSIG(status));
    return "状态 " + std::to_string(status);
}

std::string TQELProcess::EndText() const { return FWaitStatus ? WaitStatusText(*FWaitStatus) : std::string(); }

// -------------------------------------------------------------------- host

const TGUID TQELYVHostInfo::DefaultHostGUID = {
    0x6AC38416, 0xF835, 0x4A6A, {0x87, 0xF1, 0x54, 0x9E, 0xB0, 0x36, 0xD3, 0x18}};

uint32_t StartBackOff(int startCount) {
    // A count outside 1 to 6, 0 included, gets the longest wait. This is why NeedStart and
    // ProcessEnded raise the count to at least 1 after a quick end.
    switch (startCount) {
        case 1: return 7000;
        case 2: return 15000;
        case 3: return 30000;
        case 4: return 60000;
        case 5: return 120000;
        case 6: return 240000;
        default: return 480000;
    }
}

TQELYVHostInfo& TQELYVHostInfo::Create(TQELYVHostInfos& owner, const std::vector<std::string>* section,
                                       const std::string& sectionName, const TGUID& guid) {
    // The host is built with its settings before the list takes it over. The reference stays valid
    // until Remove, since the list holds pointers and its growth moves no host.
    auto host = std::make_unique<TQELYVHostInfo>(&owner, section, sectionName, guid);
    TQELYVHostInfo& ref = *host;
    owner.Add(std::move(host));
    return ref;
}

TQELYVHostInfo::TQELYVHostInfo(TQELYVHostInfos* owner, const std::vector<std::string>* section,
                               const std::string& sectionName, const TGUID& guid)
    : Owner(owner), GUID(guid) {
    // A section named by the GUID itself gets no label.
    if (!SameText(sectionName, GUIDToText(guid))) Label = sectionName;
    ApplySettings(section);
}

TQELYVHostInfo::~TQELYVHostInfo() {
    // The state is set by hand, and the time 0 keeps Tick from working it out again, so Tick takes
    // its stopping branch. Exceptions are held here, because one that leaves a destructor ends the
    // program.
    State = hsStopped;
    try {
        Tick(0);
    } catch (...) {
    }
}

void TQELYVHostInfo::ApplySettings(const std::vector<std::string>* section) {
    // A change of the settings tries a host that failed to start again at
    // once (the new path may be the right one).
    struct ChangeWatch {
        TQELYVHostInfo& Host;
        bool Before;
        ~ChangeWatch() {
            if (Host.Changed) Host.StartFailed = false;
            Host.Changed = Host.Changed || Before;
        }
    } watch{*this, Changed};
    // Cleared so that watch can tell a change made by this call from one still waiting for a
    // restart. At each return the earlier flag is joined in again, so a waiting change is not
    // lost.
    Changed = false;
    std::vector<std::string> list = section ? *section : std::vector<std::string>{};
    // Takes the key's first line and removes it from the copy. The lines still there at the end
    // become the host's environment variables.
    auto ReadSetting = [&list](std::string_view key) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (SameText(NameOfLine(*it), key)) {
                std::string value = ValueOfLine(*it);
                list.erase(it);
                return value;
            }
        }
        return std::string();
    };

    DisplayName = ReadSetting("YVS_Name");
    // A missing or invalid value parses as 0 and rises to the minimum. Changed is not set: a
    // running host is not restarted for a new limit, which NeedStart applies from its next look.
    StartTimeOut = uint32_t(std::max<int64_t>(StrToIntDef(ReadSetting("YVS_StartTimeOut"), 0), kMinStartTimeOut));

    // Paths are compared with case: the file system tells them apart.
    const std::string path = HostWorkingPath(ReadSetting("YVS_WorkingPath"));
    if (path != CurrentDirectory) {
        CurrentDirectory = path;
        Changed = true;
    }
    const std::string file = HostProgramFile(path, ReadSetting("YVS_HostFile"));
    if (file != ApplicationName) {
        ApplicationName = file;
        Changed = true;
    }

    // A new schedule applies to the running host too: its next restart time
    // is computed again (from the same working-since time).
    const TRestartSchedule schedule = ParseRestartTime(ReadSetting("YVS_RestartTime"));
    if (!(schedule == Restart)) NextRestart = 0;
    Restart = schedule;

    std::string enabled = ReadSetting("YVS_Enabled");
    // The text is kept as written for HostsSummary, which shows it as the reason why a host does
    // not run.
    EnabledSetting = enabled;
    // The default host is enabled whatever its section says.
    if (IsDefault()) {
        if (!Enabled) {
            Enabled = true;
            Changed = true;
        }
    } else {
        bool value = StrToBoolDef(enabled, false);
        if (value != Enabled) {
            Enabled = value;
            Changed = true;
        }
    }

    if (!section) {
        if (!Environments.empty()) {
            Environments.clear();
            Changed = true;
        }
        return;
    }
    // Lines without a name or a value are dropped, and the last value of a repeated name counts.
    // Comparing name by name with this finished list means that a mere change in the order of
    // lines does not restart the host.
    std::vector<std::string> wanted;
    for (const auto& line : list) {
        std::string name = NameOfLine(line), value = ValueOfLine(line);
        if (!name.empty() && !value.empty()) SetVariable(wanted, name, value);
    }
    for (const auto& line : wanted) {
        int i = FindName(Environments, NameOfLine(line));
        if (i < 0) {
            Environments.push_back(line);
            Changed = true;
        } else if (Environments[size_t(i)] != line) {
            Environments[size_t(i)] = line;
            Changed = true;
        }
    }
    // Walks from the end, so that an erase does not shift entries still to be visited.
    for (size_t i = Environments.size(); i-- > 0;) {
        if (FindName(wanted, NameOfLine(Environments[i])) < 0) {
            Environments.erase(Environments.begin() + long(i));
            Changed = true;
        }
    }
}

void TQELYVHostInfo::AddVariables(std::vector<std::string>& list) const {
    // Runs twice for one block, before and after the merge, so repeating it must give the same
    // list. The removals take out values of these two names that the merge has brought in.
    THandle window = Owner ? Owner->Handle() : 0;
    if (window)
        SetVariable(list, "YV_WatcherHWnd", std::to_string(window));
    else
        RemoveVariable(list, "YV_WatcherHWnd");
    if (IsDefault())
        RemoveVariable(list, "YV_SvrAppID");
    else
        SetVariable(list, "YV_SvrAppID", GUIDToText(GUID));
}

TDateTime TQELYVHostInfo::NextRestartTime(TDateTime now) {
    // The clock was set back. A start that lies in the future would push the restart away, so the
    // host counts as working from now on and its restart time is worked out again.
    if (WorkingSince > now) {
        WorkingSince = now;
        NextRestart = 0;
    }
    if (NextRestart == 0 && WorkingSince != 0) {
        const double date = std::floor(WorkingSince);
        double next, period;
        if (Restart.Weeks != 0) {
            // Days until that weekday: from a Friday (5) to a Wednesday (3), (3 - 5) % 7 is -2 and
            // becomes 5. The same weekday gives 0 and is taken as a week later.
            int delta = ((Restart.DayOrWeekday - DayOfTheWeek(WorkingSince)) % 7 + 7) % 7;
            if (delta == 0) delta = 7;
            next = date + delta;
            // Weeks of 1 leaves out one week: the first restart comes 7 days after the next such
            // weekday, and the period is 14 days. Weeks of -1 takes the next such weekday, with a
            // period of 7.
            if (Restart.Weeks > 0) next += 7.0 * Restart.Weeks;
            period = Restart.Weeks > 0 ? 7.0 * (double(Restart.Weeks) + 1) : 7.0;
        } else {
            // DayOrWeekday counts the days left out: 0 means the day after work began, 2 the third
            // day after it.
            next = date + Restart.DayOrWeekday + 1;
            period = Restart.DayOrWeekday + 1.0;
        }
        // Seconds becomes a fraction of a day. With 0 days, a restart time of 00:10 and work begun
        // at 23:50, the first moment is 20 minutes away, inside the half hour below, and so moves
        // on by one day.
        next += Restart.Seconds / 86400.0;
        // A host that began working shortly before its restart time keeps
        // running until the following occurrence instead of never being
        // restarted (the time is not computed again while it works).
        if (next <= WorkingSince + kThirtyMinutes) next += period;
        NextRestart = next;
    }
    return NextRestart;
}

void TQELYVHostInfo::UpdateState(TDateTime now) {
    // The order is the priority: a host gone from the file is removed even if it is disabled, a
    // disabled one stops even if it has changed, and a restart time is looked at only for a host
    // that works.
    if (!Owner || Generation != Owner->CurrentGeneration())
        State = hsRemoved;
    else if (!Enabled)
        State = hsStopped;
    else if (Changed)
        State = hsReset;
    else if (WorkingSince == 0)
        State = hsRun;
    else {
        TDateTime r = NextRestartTime(now);
        State = r != 0 && r <= now && r > WorkingSince + kThirtyMinutes ? hsRestart : hsRun;
    }
}

int TQELYVHostInfo::GetStatus() const {
    // 0 stands for no running process, 1 for one without a window, 3 for one that works; otherwise
    // the last report decides. The process is asked first, so a window number left from an ended
    // one does not count.
    if (!Process || !Process->IsRunning()) return 0;
    if (!Owner || !Owner->System().IsWindow(HostWindow)) return 1;
    if (WorkingSince != 0) return 3;
    return LastReport;
}

bool TQELYVHostInfo::NeedStart() {
    // The moment of this decision. ReasonToRestart measures with the same value, and Tick stores
    // it as the start time.
    FTick = Owner->System().TickCount();
    // Unsigned subtraction stays right when the tick count wraps: 0x10 - 0xFFFFFFF0 gives 32 ms.
    const uint32_t elapsed = FTick - LastStartTick;
    // Must come before the test for hsReset. A failed start leaves Changed set, so the state is
    // hsReset again on the next tick, and without this line the start would be tried on every
    // tick.
    if (StartFailed) return elapsed > StartBackOff(StartCount);
    if (State == hsReset || State == hsRestart) return true;
    const int status = Process ? GetStatus() : 0;
    if (Process && status == 0) ProcessEnded();  // ended since the tick began
    // No process: never started, ended after working or after a while (at
    // once), or ended quickly (after the back-off the end told).
    if (!Process) return !QuickExit || FTick - EndTick >= StartBackOff(std::max(StartCount, 1));
    switch (status) {
        // The time allowed for making a window grows with each start that came to nothing: 7
        // seconds after the first, 15 after the second.
        case 1: return elapsed > StartBackOff(StartCount);
        case 2: return elapsed > StartTimeOut;
        case 3: return false;
        default: return true;  // fault, stopped working, reports 6 and 7
    }
}

std::string TQELYVHostInfo::ReasonToRestart() const {
    // Must run after NeedStart, which sets FTick, and before StopHost, which releases the process
    // asked here. A reset or a scheduled restart gives no reason text.
    if (!Process || State == hsReset || State == hsRestart) return {};
    const uint32_t elapsed = FTick - LastStartTick;
    switch (GetStatus()) {
        case 0: {
            const std::string end = Process->EndText();
            return "进程已结束" + (end.empty() ? std::string() : "，" + end);
        }
        case 1: return "进程在 " + std::to_string(elapsed) + " 毫秒内没有建立值守窗口";
        case 2: return "进程在启动时限 " + std::to_string(StartTimeOut) + " 毫秒内没有开始工作";
        default: return {};
    }
}

void TQELYVHostInfo::WatchProcess() {
    if (!Process || !Owner) return;
    const int fd = Process->EndFd();
    try {
        // The pid travels with the message, and HostEnded finds the host by it.
        if (fd >= 0) Owner->Window().WatchFd(fd, WM_HOSTENDED, Process->ProcessID());
    } catch (...) {
        // not watched: its end is seen on the next tick
    }
}

void TQELYVHostInfo::ReleaseProcess() {
    if (Process && Owner) {
        // Unwatched before the process object is destroyed, while the descriptor still belongs to
        // this process; a closed number can be given to another file.
        const int fd = Process->EndFd();
        if (fd >= 0) Owner->Window().UnwatchFd(fd);
    }
    Process.reset();
    SetReport(hrStopped, 0);
}

void TQELYVHostInfo::StopHost() {
    if (!Process) return;
    try {
        // The host's window is told first. Stop then sends SIGTERM, and SIGKILL if the process is
        // still there after kStopWaitMs.
        if (HostWindow && Owner) Owner->Window().Post(HostWindow, WM_HOSTNOTIFY, 1, 1);
        Process->Stop(kStopWaitMs);
    } catch (...) {
        // a host that cannot be stopped is forgotten all the same
    }
    try {
        ChildrenNote = Process->EndGroup(kGroupWaitMs);
    } catch (...) {
    }
    // Told while Process and ChildrenNote still hold their values, so that a handler can read
    // them. EndGroup has its own try above, so the children are dealt with even when Stop has
    // thrown.
    Notify(0, nullptr);
    ChildrenNote.clear();
    ReleaseProcess();
}

void TQELYVHostInfo::ProcessEnded() {
    if (!Process || !Owner) return;
    FTick = Owner->System().TickCount();
    const uint32_t ran = FTick - LastStartTick;  // LastStartTick is 0 once it worked
    // Read now, because ReleaseProcess destroys the object that knows it.
    const std::string end = Process->EndText();
    // Stays set after this call. At the next start Tick finds no process, leaves the text as it
    // is, and it is still there when the start is told.
    RestartReason = "进程已结束" + (end.empty() ? std::string() : "，" + end);
    try {
        ChildrenNote = Process->EndGroup(kGroupWaitMs);
    } catch (...) {
    }
    // Quick means ended before the host ever reported working and within kQuickExitMs. Such an end
    // makes NeedStart wait; after another end the host may start on the next tick.
    QuickExit = LastStartTick != 0 && ran < kQuickExitMs;
    if (QuickExit)
        EndTick = FTick;
    else
        StartCount = 0;  // it ran: the count of failed starts begins anew
    Notify(0, nullptr);
    ChildrenNote.clear();
    ReleaseProcess();
    if (QuickExit) {
        // Raised to 1 as in NeedStart, so the text names the wait that is really used.
        const int count = std::max(StartCount, 1);
        Owner->Log(TEventType::Warning,
                   "宿主 \"" + ApplicationName + "\"" + (Label.empty() ? std::string() : "（" + Label + "）") +
                       " 的进程启动后 " + std::to_string(std::max<uint32_t>(ran, 1)) + " 毫秒即结束" +
                       (end.empty() ? std::string() : "（" + end + "）") + "，已连续 " + std::to_string(count) +
                       " 次，" + std::to_string(StartBackOff(count) / 1000) + " 秒后再启动。");
    }
}

void TQELYVHostInfo::Notify(int kind, const std::string* error) {
    if (Owner) Owner->DoNotify(*this, kind, error);
}

void TQELYVHostInfo::Tick(TDateTime now) {
    if (!Owner) return;
    // An end is told when it is seen, not when the host is started again.
    if (Process && !Process->IsRunning()) ProcessEnded();
    if (now != 0) UpdateState(now);
    if (State == hsStopped || State == hsRemoved) {
        StopHost();
        // The memory of failed starts goes, so a host that is enabled again starts without a wait.
        StartCount = 0;
        StartFailed = false;
        QuickExit = false;
        LastStartTick = 0;
        RestartReason.clear();
    } else if ((State == hsReset || State == hsRestart || State == hsRun) && NeedStart()) {
        if (State == hsReset || State == hsRestart)
            RestartReason.clear();
        else if (Process)
            RestartReason = ReasonToRestart();
        // The old process must be gone before the new one starts; with none this does nothing. The
        // call blocks for as long as the stopping takes.
        StopHost();
        // Windows sets an error mode around process creation so that a
        // failing host shows no boxes; processes here show none anyway.
        try {
            Process = Owner->System().StartProcess(*this);
            StartFailed = false;
            QuickExit = false;
            // Also clears Changed, as the new process has the current settings. When StartProcess
            // throws, this line is skipped and Changed stays set.
            SetReport(hrStarted, 0);
            WatchProcess();
            Notify(1, nullptr);
        } catch (const std::exception& e) {
            StartFailed = true;
            QuickExit = false;
            const std::string error = e.what();
            Notify(1, &error);
        }
        RestartReason.clear();
        // A failed start comes here too: the next wait is counted from FTick, and StartCount
        // chooses its length until a report of working sets it back to 0.
        State = hsRun;
        LastStartTick = FTick;
        ++StartCount;
    }
}

void TQELYVHostInfo::SetReport(int code, THandle window) {
    switch (code) {
        case hrStopped:
        case hrFault:
        case hrReport6:
        case hrReport7:
            HostWindow = 0;
            WorkingSince = 0;
            break;
        case hrStarted:
            HostWindow = 0;
            WorkingSince = 0;
            Changed = false;
            break;
        case hrStarting:
            HostWindow = window;
            WorkingSince = 0;
            break;
        case hrWorking:
            HostWindow = window;
            WorkingSince = Owner ? Owner->System().Now() : 0;
            // A new spell of work needs a new restart time. The starts before it no longer count,
            // and LastStartTick of 0 tells ProcessEnded that this host has worked.
            NextRestart = 0;
            StartCount = 0;
            LastStartTick = 0;
            break;
        case hrStoppedWorking:
            HostWindow = window;
            break;
        default:
            break;
    }
    LastReport = code;
}

// ------------------------------------------------------------------ caller

void TQELCallReply::operator()(int32_t result, std::string_view data) {
    // A result of 0 without data is told by the value 2 alone. Anything else goes back as a
    // message of its own: call id and result in four bytes each, then the data.
    if (result != 0 || !data.empty()) {
        std::string block;
        PutLE32(block, FCallID);
        PutLE32(block, uint32_t(result));
        block.append(data);
        FCaller.SendCopyData(FSender, 2, block);
    } else {
        FResult = 2;
    }
}

TQELCaller::TQELCaller() {
    FWindow.SetProcedure([this](const TQELMessage& m) { return WndProc(m); });
}

// The procedure holds a pointer to this object, so it is taken away before the object is gone.
TQELCaller::~TQELCaller() { FWindow.SetProcedure(nullptr); }

bool TQELCaller::DoCall(THandle sender, int32_t code, TQELCallReply& reply, std::string_view data) {
    // false means that nobody took the call; WMCopyData then leaves its result at 0.
    if (!OnCall) return false;
    OnCall(sender, code, reply, data);
    return true;
}

int64_t TQELCaller::WndProc(const TQELMessage& message) {
    return message.Msg == WM_COPYDATA ? WMCopyData(message) : 0;
}

int64_t TQELCaller::WMCopyData(const TQELMessage& message) {
    int64_t result = 0;
    try {
        const std::string& block = message.Data;
        // Requests and replies both begin with two little-endian 32-bit words: the call id, then
        // the code or the result. A shorter block is refused with 0.
        if (block.size() < 8) return 0;
        const uint32_t callID = GetLE32(block, 0);
        if (message.LParam == 1) {
            // Replies go to the window the request came from, as the kernel
            // names it, not to a window the block claims.
            TQELCallReply reply(*this, message.SenderWindow, callID, result);
            // A call that was taken but left result at 0 returns -1, so that 0 keeps the meaning
            // of not taken.
            if (DoCall(message.SenderWindow, int32_t(GetLE32(block, 4)), reply,
                       std::string_view(block).substr(8)) &&
                result == 0)
                result = -1;
        } else if (message.LParam == 2) {
            // Call skips 0 when it gives out ids, so a reply with this id answers nothing of ours.
            if (callID == 0) return 0;
            // The call id is a key into our own table; an unknown one is ignored.
            auto it = std::find_if(FPending.begin(), FPending.end(), [&](auto& p) { return p.first == callID; });
            if (it == FPending.end()) return 0;
            TQELPendingCall& call = *it->second;
            call.Done = true;
            call.Result = int32_t(GetLE32(block, 4));
            const size_t n = block.size() - 8;
            if (n > 0) {
                // On entry Length says what the caller accepts: -1 or -2 means any size into an
                // empty Buffer, 0 or more is the largest size. With 16 allowed and 20 bytes
                // arriving, Buffer stays as it is and Length becomes 20.
                if (call.Buffer.empty() && (call.Length == -2 || call.Length == -1))
                    call.Buffer = block.substr(8);
                else if (call.Length >= 0 && size_t(call.Length) >= n)
                    call.Buffer = block.substr(8);
                call.Length = int32_t(n);
            }
            result = 2;
        }
    } catch (...) {
        result = 0;
    }
    return result;
}

std::optional<int64_t> TQELCaller::SendCopyData(THandle target, uint32_t dwData, std::string_view block) {
    return FWindow.Send(target, WM_COPYDATA, FWindow.Handle(), dwData, block, int(kCallTimeoutMs));
}

std::optional<int64_t> TQELCaller::Call(THandle target, int32_t code, std::string_view data, TQELPendingCall& call,
                                        uint32_t timeoutMs) {
    // Skips 0 when the 32-bit counter wraps.
    if (++FNextCallID == 0) ++FNextCallID;
    const uint32_t id = FNextCallID;
    std::string block;
    PutLE32(block, id);
    PutLE32(block, uint32_t(code));
    block.append(data);
    // Entered before sending, so that a reply arriving while Send still waits finds it. The entry
    // points to the caller's object and must not outlive this call.
    FPending.emplace_back(id, &call);
    std::optional<int64_t> result;
    try {
        result = FWindow.Send(target, WM_COPYDATA, FWindow.Handle(), 1, block, int(timeoutMs));
    } catch (...) {
        // Needed on this path too, or a late reply would be written into an object that may be
        // gone.
        std::erase_if(FPending, [id](auto& p) { return p.first == id; });
        throw;
    }
    std::erase_if(FPending, [id](auto& p) { return p.first == id; });
    return result;
}

// ----------------------------------------------------------------- watcher

TQELYVHostInfos::TQELYVHostInfos(IQELWatcherSystem& system, bool noWait, const std::string& configPath,
                                 std::string databaseService)
    : NoWait(noWait),
      FSystem(system),
      FConfigPath(configPath.empty() ? GetAppPath() + kConfigFileName : configPath),
      FDatabaseService(std::move(databaseService)) {
    // Timer 1 drives the reloads and the ticks, once in 1000 ms.
    Window().SetTimer(1, 1000);
}

TQELYVHostInfos::~TQELYVHostInfos() {
    Window().KillTimer(1);
    // The hosts go here, while this object can still pass on their notices, and are not left to
    // the destruction of the members.
    Clear();
}

TQELYVHostInfo* TQELYVHostInfos::FindByGUID(const TGUID& guid) const {
    for (const auto& h : FHosts)
        if (h->GUID == guid) return h.get();
    return nullptr;
}

TQELYVHostInfo* TQELYVHostInfos::FindByProcessID(pid_t pid) const {
    // WMHostNotify uses pid 0 for a report it cannot tie to its sender; it must match no host.
    if (pid <= 0) return nullptr;
    for (const auto& h : FHosts)
        if (h->Process && h->Process->ProcessID() == pid) return h.get();
    return nullptr;
}

void TQELYVHostInfos::Add(std::unique_ptr<TQELYVHostInfo> host) {
    host->Owner = this;
    // The current generation marks the host as wanted; with an older one the next tick would
    // remove it.
    host->Generation = FGeneration;
    FHosts.push_back(std::move(host));
}

void TQELYVHostInfos::Remove(TQELYVHostInfo* host) {
    auto it = std::find_if(FHosts.begin(), FHosts.end(), [host](auto& h) { return h.get() == host; });
    if (it == FHosts.end()) return;
    // Taken out of the list first, because stopping the host calls handlers, and a search of the
    // list must not give them a host that is being destroyed.
    std::unique_ptr<TQELYVHostInfo> owned = std::move(*it);
    FHosts.erase(it);
    owned.reset();  // stops its process while it can still notify us
}

void TQELYVHostInfos::Clear() {
    while (!FHosts.empty()) Remove(FHosts.back().get());
}

void TQELYVHostInfos::DoNotify(TQELYVHostInfo& host, int kind, const std::string* error) {
    if (!OnNotify) return;
    // An exception from a handler must not break off a start or a stop halfway.
    try {
        OnNotify(*this, host, error, kind);
    } catch (...) {
    }
}

void TQELYVHostInfos::Log(TEventType type, const std::string& text) {
    if (!OnLog) return;
    try {
        OnLog(type, text);
    } catch (...) {
    }
}

int64_t TQELYVHostInfos::WndProc(const TQELMessage& message) {
    if (message.Msg == WM_TIMER) {
        if (message.WParam == 1) WMTimer();
        return 0;
    }
    if (message.Msg == WM_HOSTENDED) {
        // Only from our own window (a host cannot send it: it would carry its process).
        if (message.SenderPid == 0) HostEnded(pid_t(message.LParam));
        return 0;
    }
    if (message.Msg == WM_HOSTNOTIFY) return WMHostNotify(message);
    if (message.Msg == WM_COPYDATA) {
        int64_t r = TQELCaller::WndProc(message);
        // Only counted here; WMTimer tells the sum, so a burst of bad blocks makes one log line.
        if (r == 0) ++FBadBlocks;
        return r;
    }
    return 0;
}

void TQELYVHostInfos::WMTimer() {
    try {
        // Comes first, so that the tick after it already acts on the new settings.
        ReloadIfChanged();
        TickHosts();
        // Not reached when a step above throws; FBadBlocks then keeps its count for the next tick.
        const uint64_t refused = Window().TakeRefused() + FBadBlocks;
        FBadBlocks = 0;
        if (refused) Log(TEventType::Warning, "已忽略 " + std::to_string(refused) + " 条无效的消息");
    } catch (const std::exception& e) {
        Log(TEventType::Error, std::string("值守定时处理出错: ") + e.what());
    } catch (...) {
    }
}

namespace {

// Well-formed UTF-8 (shortest forms, no surrogates).
bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // The smallest code point that needs n following bytes. A smaller one was written longer
        // than necessary: C0 80 gives 0, which is below 0x80, and is refused.
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

bool toGbkIfPossible(std::string_view utf8, std::string& gbk) {
    try {
        gbk = toGbk(utf8);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

void TQELYVHostInfos::ReloadIfChanged() {
    auto NoFile = [this](int error) {
        // Tells the trouble once: while the file stays unreadable, later ticks stop here. The
        // rebuild without a file leaves just the default host wanted.
        if (FFileState == TFileState::Absent) return;
        if (error != ENOENT)
            Log(TEventType::Warning,
                "无法读取配置文件: \"" + FConfigPath + "\"\r\n错误: \"" + SysErrorMessage(error) + "\"");
        else
            Log(TEventType::Information, "配置文件不存在: \"" + FConfigPath + "\"，只运行默认宿主");
        Rebuild(nullptr);
        FFileState = TFileState::Absent;
        if (TellHosts) Log(TEventType::Information, HostsSummary());
    };
    // O_NONBLOCK keeps the open from hanging on a pipe that stands in the file's place; the type
    // is checked below before anything is read.
    int fd = open(FConfigPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return NoFile(errno);
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0) return NoFile(errno);
    if (!S_ISREG(st.st_mode)) return NoFile(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    // The last-write time decides; the file's identity and size count too,
    // since two writes within one clock tick of the file system share a time.
    const TFileStamp stamp{int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec), uint64_t(st.st_ino),
                           int64_t(st.st_size)};
    if (FFileState == TFileState::Present && FFileStamp == stamp) return;

    std::string bytes;
    bool tooLarge = st.st_size > off_t(kMaxConfigSize);
    if (!tooLarge) {
        bytes.resize(size_t(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return NoFile(errno);
            // The file has become shorter since fstat. What was read is taken, and its changed
            // stamp makes a later tick load it again.
            if (n == 0) break;
            got += size_t(n);
        }
        bytes.resize(got);
    }
    // Noted before the content is judged, so a refused file is reported once and not read again
    // until its stamp changes.
    FFileState = TFileState::Present;
    FFileStamp = stamp;

    // A file that is no text of its code page is not taken: the hosts keep
    // their settings (the default host exists all the same).
    std::string text;
    const char* refusal = nullptr;
    // The order matters. UTF-8 has a strict form that GBK text seldom meets by chance, while many
    // UTF-8 texts would also pass as GBK and turn into other characters. A byte order mark, three
    // bytes long, is cut off.
    if (tooLarge)
        refusal = "配置文件过大，未重新加载: \"";
    else if (bytes.find('\0') != std::string::npos)
        refusal = "配置文件不是有效的文本，未重新加载: \"";
    else if (IsUtf8(bytes))  // written as UTF-8 (an editor's default): taken as it is
        text = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
    else if (!fromGbk(bytes, text))
        refusal = "配置文件不是有效的文本，未重新加载: \"";
    if (refusal) {
        Log(TEventType::Error, refusal + FConfigPath + "\"");
        // Rebuild(nullptr) would mark the other hosts for removal, so it runs only when there is
        // no default host yet, as on a first load.
        if (!FindByGUID(TQELYVHostInfo::DefaultHostGUID)) Rebuild(nullptr);
        return;
    }
    std::vector<std::string> problems;
    TQELMemIniFile ini(text, &problems);
    for (const auto& section : ini.Sections()) {
        TGUID guid;
        std::string nameBytes;
        // The identity comes from the GBK bytes of the name, so a file saved as UTF-8 names the
        // same hosts as one saved as GBK.
        if (!toGbkIfPossible(section.Name, nameBytes) || !TextToGUID(nameBytes, guid, -1)) {
            problems.push_back("第 " + std::to_string(section.Line) + " 行“[" + section.Name +
                               "]”：节名不能作为宿主标识，这一节已忽略");
            continue;
        }
        for (auto& p : HostSettingProblems(section.Lines, section.LineNumbers)) problems.push_back(std::move(p));
    }
    // The first character takes three bytes in UTF-8 and the blank one, so the number begins at
    // byte 4. The stable sort keeps several problems of one line in the order they were found.
    std::stable_sort(problems.begin(), problems.end(), [](const std::string& a, const std::string& b) {
        return std::atoi(a.c_str() + 4) < std::atoi(b.c_str() + 4);  // "第 N 行..."
    });
    for (const auto& p : problems) Log(TEventType::Warning, "配置文件 \"" + FConfigPath + "\" " + p);
    Rebuild(&ini);
    if (TellHosts) Log(TEventType::Information, HostsSummary());
}

std::string TQELYVHostInfos::HostsSummary() const {
    int running = 0;
    std::string lines;
    for (const auto& h : FHosts) {
        const std::string name = h->IsDefault()                ? std::string("<默认>")
                                 : !h->Label.empty()          ? h->Label
                                 : !h->DisplayName.empty()    ? h->DisplayName
                                                              : GUIDToText(h->GUID);
        lines += "\r\n  " + name + ": ";
        if (h->Enabled) {
            ++running;
            lines += "运行 \"" + h->ApplicationName + "\"";
            // Only told in the summary; the start is tried all the same. errno separates a missing
            // file from one that may not be executed.
            if (access(h->ApplicationName.c_str(), X_OK) != 0)
                lines += errno == ENOENT || errno == ENOTDIR ? "（程序文件不存在）" : "（程序文件不能执行）";
        } else if (h->EnabledSetting.empty()) {
            lines += "不运行：没有 YVS_Enabled（除默认宿主外，宿主写 YVS_Enabled=1 才运行）";
        } else {
            lines += "不运行：YVS_Enabled=" + h->EnabledSetting + "（1 或 true 才运行）";
        }
    }
    return "宿主 " + std::to_string(FHosts.size()) + " 个，运行 " + std::to_string(running) + " 个:" + lines;
}

void TQELYVHostInfos::Rebuild(const TQELMemIniFile* ini) {
    // Hosts not reached below keep the older number. UpdateState turns them into hsRemoved and
    // TickHosts frees them, so nothing is stopped here.
    ++FGeneration;
    // The default host is wanted with or without a section. It is there before the sections are
    // read, so a section with its GUID changes its settings and makes no second host.
    if (TQELYVHostInfo* def = FindByGUID(TQELYVHostInfo::DefaultHostGUID))
        def->Generation = FGeneration;
    else
        TQELYVHostInfo::Create(*this, nullptr, GUIDToText(TQELYVHostInfo::DefaultHostGUID),
                               TQELYVHostInfo::DefaultHostGUID);
    if (!ini) return;
    for (const auto& section : ini->Sections()) {
        TGUID guid;
        std::string nameBytes;
        try {
            nameBytes = toGbk(section.Name);
        } catch (...) {
            continue;  // read from GBK, so this does not happen
        }
        if (!TextToGUID(nameBytes, guid, -1)) continue;
        const std::vector<std::string>* lines = ini->ReadSectionValues(section.Name);
        // A known host keeps its running process here; ApplySettings sets Changed when the new
        // settings call for a restart.
        if (TQELYVHostInfo* host = FindByGUID(guid)) {
            host->ApplySettings(lines);
            host->Generation = FGeneration;
        } else {
            TQELYVHostInfo::Create(*this, lines, section.Name, guid);
        }
    }
}

void TQELYVHostInfos::TickHosts() {
    // Unless NoWait is set, no host is ticked until the database service has been seen in state 0
    // or 4. After that it is not asked again, except when Enabled has been off: SqlSeen is then
    // false and the question is put anew.
    const bool ready = Enabled && (NoWait || SqlSeen || [this] {
                           int state = FSystem.GetServiceState(FDatabaseService);
                           return state == 0 || state == 4;
                       }());
    SqlSeen = ready;
    if (!ready) return;
    const TDateTime now = FSystem.Now();
    bool removed = false;
    // Index walk: a host's tick may notify handlers, but never adds or frees hosts.
    for (size_t i = 0; i < FHosts.size(); ++i) {
        TQELYVHostInfo& host = *FHosts[i];
        // Caught for each host, so that one failure does not keep the hosts after it from their
        // tick.
        try {
            host.Tick(now);
        } catch (const std::exception& e) {
            Log(TEventType::Error, "宿主 [" + GUIDToText(host.GUID) + "] 处理出错: " + e.what());
        } catch (...) {
        }
        removed = removed || host.State == hsRemoved;
    }
    // Freed after the walk, since Remove shortens the list. The loop runs from the end, so the
    // indices still to come stay valid.
    if (!removed) return;
    for (size_t i = FHosts.size(); i-- > 0;)
        if (FHosts[i]->State == hsRemoved) Remove(FHosts[i].get());
}

void TQELYVHostInfos::HostEnded(pid_t pid) {
    TQELYVHostInfo* host = FindByProcessID(pid);
    // The process may have been released after the message was sent; its pid then finds no host.
    if (!host) return;
    try {
        // ProcessEnded records and tells the end but starts nothing. The new process comes with a
        // later tick, where NeedStart applies the wait.
        if (host->Process->HasEnded())
            host->ProcessEnded();
        else
            host->WatchProcess();  // not yet: watched again
    } catch (const std::exception& e) {
        Log(TEventType::Error, "宿主 [" + GUIDToText(host->GUID) + "] 处理出错: " + e.what());
    } catch (...) {
    }
}

int64_t TQELYVHostInfos::WMHostNotify(const TQELMessage& message) {
    int code;
    switch (message.WParam) {
        case 2: code = hrStarting; break;
        case 3: code = hrFault; break;
        case 4: code = hrWorking; break;
        case 5: code = hrStoppedWorking; break;
        case 6: code = hrReport6; break;
        case 7: code = hrReport7; break;
        default: return 0;
    }
    // The process of the window: the kernel names the sender's window and
    // process; a report about another window has no process we know.
    const THandle window = message.LParam > 0 && message.LParam <= 0x7FFFFFFF ? THandle(message.LParam) : 0;
    // A report counts only when the host's own process owns the window it names. One sent by a
    // child of that process has another pid and is dropped.
    const pid_t pid = window && window == message.SenderWindow ? message.SenderPid : 0;
    TQELYVHostInfo* host = FindByProcessID(pid);
    if (!host) return 0;
    // Recorded before the notice, so that a handler sees the host in its new state.
    host->SetReport(code, window);
    DoNotify(*host, code, nullptr);
    return 0;
}

bool TQELYVHostInfos::DoCall(THandle, int32_t code, TQELCallReply& reply, std::string_view data) {
    // Other codes are not taken, so the sender gets 0 and WndProc counts the block as refused.
    if (code != kCallHostWindow) return false;
    if (data.size() == 16) {
        uint8_t bytes[16];
        std::memcpy(bytes, data.data(), 16);
        // An unknown GUID, or data of another length, gets no reply but counts as taken, so the
        // sender sees -1. A HostWindow of 0 is told by the value 2, without a message of its own.
        if (TQELYVHostInfo* host = FindByGUID(GUIDFromBytes(bytes))) reply(int32_t(host->HostWindow));
    }
    return true;
}

}  // namespace hostwatch
