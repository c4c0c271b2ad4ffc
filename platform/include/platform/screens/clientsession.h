// What the client session is asked to do beyond its screens: restart a
// service instance, tell the person the client must restart, end the
// client, open a saved file with the desktop's application for its type;
// and the one client data folder every module keeps its exchange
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
    // The files asked to be opened, in order (a request whose program could
    // not be started is not among them).
    const std::vector<std::filesystem::path>& OpenedDocuments() const { return opened_; }
    // When set, an open-document request starts the program named by the
    // setting "OpenDocumentCommand" of the current UI context (absent:
    // "xdg-open"; empty: none, the request is only reported). The shell's
    // session sets it; a test's session leaves it unset and only records.
    bool OpenWithDesktop = false;
    // Called on every request with a line saying what was asked (the shell prints it).
    std::function<void(const std::string&)> OnRequest;

private:
    friend void RequestServiceRestart(const TGUID&);
    friend void NotifyClientNeedsRestart(const std::string&);
    friend void RequestClientEnd(int);
    friend void RequestOpenDocument(const std::filesystem::path&);
    void Report(const std::string& line) {
        if (OnRequest) OnRequest(line);
    }
    std::vector<TGUID> restarted_;
    bool restartNeeded_ = false;
    std::string notice_;
    bool endRequested_ = false;
    int exitCode_ = 0;
    std::vector<std::filesystem::path> opened_;
};

// The installed session; nullptr when none.
TClientSession* CurrentClientSession();
// Restarts the service instance with that GUID.
void RequestServiceRestart(const TGUID& instance);
// The client must restart (text: why, shown to the person).
void NotifyClientNeedsRestart(const std::string& text);
// Ends the client with the code.
void RequestClientEnd(int exitCode = 0);
// Opens a saved file (an attachment, a saved report) with the application
// the desktop has for its type. With a program to start (OpenWithDesktop)
// it starts it with the path as its one argument and does not wait for it;
// a program that cannot be started raises EQELException saying which and
// why, and nothing is recorded.
void RequestOpenDocument(const std::filesystem::path& path);

// Starts program (a path, or a name looked up in PATH) with these
// arguments as they are (an argument vector, no shell between), in a
// process group of its own and without the caller's open files beyond the
// standard three; returns at once and reaps the program in the background.
// Raises EQELException "无法启动程序“<program>”：<reason>。" when it cannot be
// started.
void StartDetachedProgram(const std::string& program, const std::vector<std::string>& args);

// The client data folder: the setting "ClientDataFolder", else
// $XDG_DATA_HOME/k8, else ~/.local/share/k8. Not created.
std::filesystem::path ClientDataFolder(const TAppSettings& settings);
// A folder below the client data folder ("" for the folder itself; "logs",
// "templates", "exchange", "temp"), created on first use; raises
// EQELException naming the folder when it cannot be created. Takes the
// settings of the current UI context (defaults without one).
std::filesystem::path ClientDataPath(const std::string& sub = {});

}  // namespace platform
