// The program block of the watch service: "-install" and "-uninstall" (led by
// "-" or "/", any case) write and remove the service unit; without them the
// service runs in the foreground until SIGTERM or SIGINT.
#include <malloc.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "K8CliWords.h"
#include "QEL_EventLog.h"
#include "QEL_NTSvc_SvrWatch.h"
#include "QEL_ServiceControl.h"
#include "QEL_TextUtil.h"
#include "QEL_WatcherSystem.h"

using namespace hostwatch;

int main(int argc, char** argv) {
    // The service runs for months: keep what it frees in the process (raised
    // trim and mmap thresholds) rather than giving pages back to the kernel
    // and faulting them in again on the next reload of the hosts.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool install = FindCmdLineSwitch(args, "install");
    const bool uninstall = FindCmdLineSwitch(args, "uninstall");

    // The run time's switches are not options of the command line parser.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        bool isSwitch = false;
        for (const char* name : {"install", "uninstall", "ns"}) isSwitch = isSwitch || FindCmdLineSwitch({argv[i]}, name);
        if (!isSwitch) rest.push_back(argv[i]);
    }

    TYVSvrWatcherSettings settings;
    CLI::App app{std::string(kServiceDescription) + " (" + kServiceName + ")\n"
                 "  -install    安装服务\n  -uninstall  卸载服务\n  -ns         不等待数据库服务"};
    k8cli::Prepare(app, "hostwatch");
    app.add_option("--unit-dir", settings.UnitDirectory, "服务单元文件目录")->capture_default_str();
    app.add_option("--database-service", settings.DatabaseService, "数据库服务名")->capture_default_str();
    try {
        app.parse(int(rest.size()), rest.data());
    } catch (const CLI::ParseError& e) {
        return k8cli::Exit(app, e, std::cout, std::cerr, "hostwatch", [](const std::vector<std::string>&) {
            return std::string("服务只接受开关 -install、-uninstall、-ns 和下面列出的选项，如 hostwatch -install --unit-dir /etc/systemd/system。");
        });
    }

    TQELSystemdServiceControl services;
    // In the foreground the events are shown on standard error as well.
    TQELJournalEventLog log(kServiceName, RunsInForeground() ? stderr : nullptr);
    TQELWatcherSystem system(services);
    TYVSvrWatcher service(system, services, log, settings);

    if (install || uninstall) {
        try {
            if (install) {
                service.Install(args);
                std::cout << "服务 " << kServiceName << " 已安装: " << service.UnitFilePath() << "\n";
            } else {
                service.Uninstall();
                std::cout << "服务 " << kServiceName << " 已卸载\n";
            }
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
        return 0;
    }

    // The stop request: SIGTERM (systemd) or SIGINT (a terminal).
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    int signalFd = signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signalFd < 0) {
        std::cerr << "signalfd: " << SysErrorMessage(errno) << "\n";
        return 1;
    }
    try {
        service.ServiceExecute(args, signalFd);
    } catch (const std::exception& e) {
        log.Write(MakeEvent(TEventType::Error, e.what()));
        if (!RunsInForeground()) std::cerr << e.what() << "\n";
        close(signalFd);
        return 1;
    }
    close(signalFd);
    return 0;
}
