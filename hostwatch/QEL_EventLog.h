// The event log of the watch service: the system journal, or syslog where no
// journal runs. Tests put a recording sink in its place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace hostwatch {

enum class TEventType { Success, Information, Warning, Error };

struct TQELEvent {
    TEventType Type = TEventType::Information;
    uint32_t EventID = 0;
    std::string Message;  // the whole text, lines ended by CR LF
};

class IQELEventLog {
public:
    virtual ~IQELEventLog() = default;
    virtual void Write(const TQELEvent& event) = 0;
};

// Writes to the journal with the identifier given (priority from the event
// type, the event ID as field YV_EVENT_ID); falls back to syslog when the
// journal does not take the entry. With console set (a program run in the
// foreground), every event is also written to it as one line per event line;
// and wherever neither journal nor syslog is reachable, events go to console
// (or standard error) so that none is lost.
class TQELJournalEventLog : public IQELEventLog {
public:
    explicit TQELJournalEventLog(std::string identifier, std::FILE* console = nullptr);
    ~TQELJournalEventLog() override;
    void Write(const TQELEvent& event) override;

    // How an entry reaches the journal (negative errno on failure) and
    // whether a syslog daemon listens; tests put their own in place. The
    // journal's library reports success when its socket is missing (the
    // entry is dropped), so the default send answers -ENOENT itself when
    // JournalSocket is no socket.
    std::function<int(const TQELEvent& event, const std::string& message)> JournalSend;
    std::function<bool()> SyslogReachable;
    std::string JournalSocket = "/run/systemd/journal/socket";

private:
    void WriteConsole(std::FILE* out, const TQELEvent& event, const std::string& message) const;
    std::string FIdentifier;
    std::FILE* FConsole;
    bool FSyslogOpen = false;
};

// Whether the program runs in the foreground: not started by the service
// manager (which gives it INVOCATION_ID), or with a terminal on standard error.
bool RunsInForeground();

}  // namespace hostwatch
