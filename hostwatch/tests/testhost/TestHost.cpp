// A small host for the end-to-end tests of the watch service. It reads the
// watcher's variables, makes its window, reports starting and working, and
// closes on the watcher's close request or SIGTERM. Its environment and
// messages from the tests make it misbehave:
//   TH_LOG=file           lines about what it does are appended there
//   TH_REPORT=work|starting|none   which reports it sends (default work;
//                         "ready" is logged once the watcher has taken them)
//   TH_IGNORE_CLOSE=1     ignores close requests and SIGTERM
//   TH_ECHO=A,B           logs the values of these variables
//   TH_CHILD=file         starts a child process that waits for ever (in
//                         the host's process group) and writes its pid there
//   TH_CHILD_IGNORE_TERM=1  that child ignores SIGTERM
// Messages (posted to its window): WM_USER+20 crash, WM_USER+21 hang,
// WM_USER+22 call the watcher with code 5 and the message data,
// WM_USER+23 flood the watcher with wParam messages.
// "TestHost --chfs module" loads a module and prints its _chfs_ and _vri_.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Qel_Util_Process.h"

using namespace hostwatch;

namespace {

volatile std::sig_atomic_t gTerm = 0;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

void Log(const std::string& line) {
    std::string path = Env("TH_LOG");
    if (path.empty()) return;
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::string text = line + "\n";
    ssize_t n = write(fd, text.data(), text.size());
    (void)n;
    close(fd);
}

class TTestHost : public TQELCaller {
public:
    THandle Watcher = 0;
    bool IgnoreClose = false;
    bool Quit = false;

protected:
    int64_t WndProc(const TQELMessage& m) override {
        switch (m.Msg) {
            case WM_HOSTNOTIFY:
                if (m.WParam == 1 && m.LParam == 1) {
                    Log("close");
                    if (!IgnoreClose) Quit = true;
                }
                return 0;
            case WM_USER + 20:
                Log("crash");
                _exit(3);
            case WM_USER + 21: {
                Log("hang");
                signal(SIGTERM, SIG_IGN);
                for (;;) pause();
            }
            case WM_USER + 22: {
                TQELPendingCall call;
                auto r = Call(Watcher, kCallHostWindow, m.Data, call);
                Log("call result=" + (r ? std::to_string(*r) : std::string("none")) +
                    " done=" + std::to_string(call.Done) + " reply=" + std::to_string(call.Result));
                return 0;
            }
            case WM_USER + 23: {
                for (int64_t i = 0; i < m.WParam; ++i) {
                    Window().Post(Watcher, WM_HOSTNOTIFY, 99, Handle());       // no report code
                    Window().Post(Watcher, WM_COPYDATA, Handle(), 1, "abc");  // short call block
                    Window().Post(Watcher, WM_COPYDATA, Handle(), 9, std::string(16, 'x'));
                }
                Log("flooded");
                return 0;
            }
            default:
                return TQELCaller::WndProc(m);
        }
    }
};

int ProbeExports(const char* module) {
    void* h = dlopen(module, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto chfs = reinterpret_cast<int32_t (*)()>(dlsym(h, "_chfs_"));
    auto vri = reinterpret_cast<int32_t (*)()>(dlsym(h, "_vri_"));
    if (!chfs || !vri) return 2;
    std::printf("%d %d\n", chfs(), vri());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--chfs") == 0) return ProbeExports(argv[2]);

    // The child is made before the window, so that it holds no copy of it;
    // it writes its pid once it is set up.
    if (const std::string childFile = Env("TH_CHILD"); !childFile.empty() && fork() == 0) {
        if (Env("TH_CHILD_IGNORE_TERM") == "1") signal(SIGTERM, SIG_IGN);
        const std::string part = childFile + ".part";
        int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const std::string text = std::to_string(getpid()) + "\n";
            ssize_t n = write(fd, text.data(), text.size());
            (void)n;
            close(fd);
            rename(part.c_str(), childFile.c_str());
        }
        for (;;) pause();
    }

    TTestHost host;
    host.Watcher = THandle(std::strtoul(Env("YV_WatcherHWnd").c_str(), nullptr, 10));
    host.IgnoreClose = Env("TH_IGNORE_CLOSE") == "1";
    if (host.IgnoreClose)
        signal(SIGTERM, SIG_IGN);
    else
        signal(SIGTERM, [](int) { gTerm = 1; });

    char cwd[4096] = "";
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
    Log("start pid=" + std::to_string(getpid()) + " hwnd=" + std::to_string(host.Handle()) +
        " watcher=" + std::to_string(host.Watcher) + " cwd=" + cwd);
    std::string echo = Env("TH_ECHO");
    for (size_t at = 0; at < echo.size();) {
        size_t comma = echo.find(',', at);
        if (comma == std::string::npos) comma = echo.size();
        std::string name = echo.substr(at, comma - at);
        const char* v = std::getenv(name.c_str());
        Log("env " + name + (v ? "=" + std::string(v) : std::string(" unset")));
        at = comma + 1;
    }

    const std::string report = Env("TH_REPORT");
    if (report != "none") host.Window().Post(host.Watcher, WM_HOSTNOTIFY, 2, host.Handle());
    if (report.empty() || report == "work") {
        host.Window().Post(host.Watcher, WM_HOSTNOTIFY, 4, host.Handle());
        // The watcher answers calls in order: once it tells our window back,
        // it has taken the reports.
        TGUID self = TQELYVHostInfo::DefaultHostGUID;
        if (!Env("YV_SvrAppID").empty()) TextToGUID(Env("YV_SvrAppID"), self);
        uint8_t bytes[16];
        GUIDToBytes(self, bytes);
        TQELPendingCall call;
        host.Call(host.Watcher, kCallHostWindow, std::string(reinterpret_cast<char*>(bytes), 16), call);
        Log("ready window=" + std::to_string(call.Result));
    }

    while (!host.Quit && !gTerm) host.Window().ProcessMessages(50);
    // The watcher posts its close request before the quit signal: take it.
    if (gTerm && !host.Quit) host.Window().ProcessMessages(0);
    Log(gTerm ? "exit term" : "exit close");
    return 0;
}
