/*
 * Answers the watcher's questions from the system clocks, real processes, message windows and the
 * service manager; wall time serves the dates and the monotonic clock the elapsed times.
 */
#include "QEL_WatcherSystem.h"

#include <time.h>

#include "QEL_ServiceControl.h"

namespace hostwatch {

TDateTime LocalDateTime(int64_t unixNanoseconds) {
    time_t seconds = time_t(unixNanoseconds / 1000000000);
    int64_t nanos = unixNanoseconds % 1000000000;
    // Division rounds toward zero, so a moment before 1970 leaves a negative rest: -1 ns becomes
    // second -1 and 999999999 ns.
    if (nanos < 0) {
        nanos += 1000000000;
        --seconds;
    }
    tm local{};
    localtime_r(&seconds, &local);
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec) +
           double(nanos) / 86400e9;
}

TDateTime TQELWatcherSystem::Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return LocalDateTime(int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec);
}

uint32_t TQELWatcherSystem::TickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The cut to 32 bits wraps after about 49.7 days; differences taken in uint32_t stay right
    // across one wrap.
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

std::unique_ptr<IQELProcess> TQELWatcherSystem::StartProcess(const TQELProcessEnvironments& environments) {
    return std::make_unique<TQELProcess>(&environments);
}

bool TQELWatcherSystem::IsWindow(THandle window) { return TQELMessageWindow::IsWindow(window); }

int TQELWatcherSystem::GetServiceState(const std::string& serviceName) {
    return FServices.GetServiceState(ServiceUnitName(serviceName));
}

}  // namespace hostwatch
