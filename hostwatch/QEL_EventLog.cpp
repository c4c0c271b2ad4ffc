/*
 * Sends an event down a chain of outputs: Write turns the message into LF lines, echoes it to the
 * console if one is set, and then offers it to the journal. Syslog is tried when the journal
 * answers with a negative value, and standard error when syslog is out of reach too and no console
 * was given. The journal and syslog steps are called through function members that the constructor
 * fills in, so they can be replaced without touching Write.
 */
#include "QEL_EventLog.h"

#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <systemd/sd-journal.h>

namespace hostwatch {

namespace {

// Success ranks as notice, one step above information, so a filter at notice level keeps successes
// and drops plain information.
int Priority(TEventType type) {
    switch (type) {
        case TEventType::Error: return LOG_ERR;
        case TEventType::Warning: return LOG_WARNING;
        case TEventType::Success: return LOG_NOTICE;
        default: return LOG_INFO;
    }
}

const char* TypeName(TEventType type) {
    switch (type) {
        case TEventType::Error: return "error";
        case TEventType::Warning: return "warning";
        case TEventType::Success: return "success";
        default: return "information";
    }
}

// Journal and syslog lines end in LF; a CR would make the journal keep the
// message as binary data.
std::string UnixLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // A CR is dropped when an LF follows it; line ends at the tail go afterwards, so "a\r\nb\r\n"
    // becomes "a\nb".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// stat follows symbolic links, so a link that leads to a socket counts as one; a path that cannot
// be examined counts as none.
bool IsSocket(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

TQELJournalEventLog::TQELJournalEventLog(std::string identifier, std::FILE* console)
    : FIdentifier(std::move(identifier)), FConsole(console) {
    // The closure keeps this and reads JournalSocket and FIdentifier at send time, so a path set
    // after construction takes effect. It must not outlive the object.
    JournalSend = [this](const TQELEvent& event, const std::string& message) {
        if (!IsSocket(JournalSocket)) return -ENOENT;
        return sd_journal_send("MESSAGE=%s", message.c_str(), "PRIORITY=%d", Priority(event.Type),
                               "SYSLOG_IDENTIFIER=%s", FIdentifier.c_str(), "YV_EVENT_ID=0x%08X",
                               unsigned(event.EventID), "YV_EVENT_TYPE=%s", TypeName(event.Type), nullptr);
    };
    SyslogReachable = [] { return IsSocket("/dev/log"); };
}

TQELJournalEventLog::~TQELJournalEventLog() {
    if (FSyslogOpen) closelog();
}

void TQELJournalEventLog::WriteConsole(std::FILE* out, const TQELEvent& event, const std::string& message) const {
    // Each line carries the local time it was written at, as the journal would show it.
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    size_t start = 0;
    // The test comes last so that an empty message still prints one stamped line.
    do {
        size_t end = message.find('\n', start);
        if (end == std::string::npos) end = message.size();
        std::fprintf(out, "%s %s[%d] %s: %.*s\n", stamp, FIdentifier.c_str(), int(getpid()), TypeName(event.Type),
                     int(end - start), message.data() + start);
        start = end + 1;
    } while (start < message.size());
    std::fflush(out);
}

void TQELJournalEventLog::Write(const TQELEvent& event) {
    const std::string message = UnixLines(event.Message);
    if (FConsole) WriteConsole(FConsole, event, message);
    if (JournalSend(event, message) >= 0) return;
    if (SyslogReachable()) {
        if (!FSyslogOpen) {
            // openlog keeps the pointer it is given, not a copy, so FIdentifier must stay
            // unchanged until the destructor calls closelog.
            openlog(FIdentifier.c_str(), LOG_PID, LOG_DAEMON);
            FSyslogOpen = true;
        }
        // The message goes in as an argument, so a percent sign in it is not read as a format.
        syslog(Priority(event.Type), "%s", message.c_str());
        return;
    }
    if (!FConsole) WriteConsole(stderr, event, message);  // nowhere else to go
}

bool RunsInForeground() {
    const char* invocation = std::getenv("INVOCATION_ID");
    return !invocation || !*invocation || isatty(STDERR_FILENO);
}

}  // namespace hostwatch
