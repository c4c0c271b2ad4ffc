// The machine as the watcher meets it: the local clock, the millisecond tick
// count, real processes, message windows and the service manager.
#pragma once

#include <string>

#include "Qel_Util_Process.h"

namespace hostwatch {

class IQELServiceControl;

// Local date-time of a moment given in nanoseconds since 1970.
TDateTime LocalDateTime(int64_t unixNanoseconds);

class TQELWatcherSystem : public IQELWatcherSystem {
public:
    explicit TQELWatcherSystem(IQELServiceControl& services) : FServices(services) {}

    TDateTime Now() override;
    uint32_t TickCount() override;
    std::unique_ptr<IQELProcess> StartProcess(const TQELProcessEnvironments& environments) override;
    bool IsWindow(THandle window) override;
    int GetServiceState(const std::string& serviceName) override;

private:
    IQELServiceControl& FServices;
};

}  // namespace hostwatch
