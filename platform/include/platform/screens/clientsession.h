// What the client session is asked to do beyond its screens: restart a
// service instance, tell the person the client must restart, end the
// client; and the one client data folder every module keeps its exchange
// files, templates, logs and temporary files in.
//
// The requests go to the session installed (the shell, a test); without
// one they raise, so nothing is lost silently:
//
//     platform::TClientSession session;          // current while it lives
//     platform::RequestServiceRestart(instance);
//     EXPECT_EQ(session.RestartedInstances().size(), 1u);
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/guid.h"

namespace platform {

class TAppSettings;

class TClientSession {
public:
    TClientSession();
    ~TClientSession();
    TClientSession(const TClientSession&) = delete;
    TClientSession& operator=(const TClientSession&) = delete;

    const std::vector<TGUID>& RestartedInstances() const { return restarted_; }
    bool RestartNeeded() const { return restartNeeded_; }
    const std::string& RestartNotice() const { return notice_; }
    bool EndRequested() const { return endRequested_; }
    int ExitCode() const { return exitCode_; }
    // Called on every request with a line saying what was asked (the shell prints it).
    std::function<void(const std::string&)> OnRequest;

private:
    friend void RequestServiceRestart(const TGUID&);
    friend void NotifyClientNeedsRestart(const std::string&);
    friend void RequestClientEnd(int);
    void Report(const std::string& line) {
        if (OnRequest) OnRequest(line);
    }
    std::vector<TGUID> restarted_;
    bool restartNeeded_ = false;
    std::string notice_;
    bool endRequested_ = false;
    int exitCode_ = 0;
};

// The installed session; nullptr when none.
TClientSession* CurrentClientSession();
// Restarts the service instance with that GUID.
void RequestServiceRestart(const TGUID& instance);
// The client must restart (text: why, shown to the person).
void NotifyClientNeedsRestart(const std::string& text);
// Ends the client with the code.
void RequestClientEnd(int exitCode = 0);

// The client data folder: the setting "ClientDataFolder", else
// $XDG_DATA_HOME/k8, else ~/.local/share/k8. Not created.
std::filesystem::path ClientDataFolder(const TAppSettings& settings);
// A folder below the client data folder ("" for the folder itself; "logs",
// "templates", "exchange", "temp"), created on first use; raises
// EQELException naming the folder when it cannot be created. Takes the
// settings of the current UI context (defaults without one).
std::filesystem::path ClientDataPath(const std::string& sub = {});

}  // namespace platform
