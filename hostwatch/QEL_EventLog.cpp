#include "QEL_EventLog.h"

#include <syslog.h>
#include <systemd/sd-journal.h>

namespace hostwatch {

namespace {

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
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

TQELJournalEventLog::TQELJournalEventLog(std::string identifier) : FIdentifier(std::move(identifier)) {}

TQELJournalEventLog::~TQELJournalEventLog() {
    if (FSyslogOpen) closelog();
}

void TQELJournalEventLog::Write(const TQELEvent& event) {
    const std::string message = UnixLines(event.Message);
    int rc = sd_journal_send("MESSAGE=%s", message.c_str(), "PRIORITY=%d", Priority(event.Type),
                             "SYSLOG_IDENTIFIER=%s", FIdentifier.c_str(), "YV_EVENT_ID=0x%08X", unsigned(event.EventID),
                             "YV_EVENT_TYPE=%s", TypeName(event.Type), nullptr);
    if (rc >= 0) return;
    if (!FSyslogOpen) {
        openlog(FIdentifier.c_str(), LOG_PID, LOG_DAEMON);
        FSyslogOpen = true;
    }
    syslog(Priority(event.Type), "%s", message.c_str());
}

}  // namespace hostwatch
