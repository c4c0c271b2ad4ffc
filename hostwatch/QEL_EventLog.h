// The event log of the watch service: the system journal, or syslog where no
// journal runs. Tests put a recording sink in its place.
#pragma once

#include <cstdint>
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
// journal does not take the entry.
class TQELJournalEventLog : public IQELEventLog {
public:
    explicit TQELJournalEventLog(std::string identifier);
    ~TQELJournalEventLog() override;
    void Write(const TQELEvent& event) override;

private:
    std::string FIdentifier;
    bool FSyslogOpen = false;
};

}  // namespace hostwatch
