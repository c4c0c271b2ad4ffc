// Service control on systemd: the state, start type and dependencies of a
// service unit, asked over the system bus. Without a service manager every
// question answers "no such service". Tests use a fake.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct sd_bus;

namespace hostwatch {

class IQELServiceControl {
public:
    virtual ~IQELServiceControl() = default;
    // 0 no such service (or no service manager), 1 stopped, 2 start pending,
    // 3 stop pending, 4 running, 5 continue pending, 6 pause pending, 7 paused.
    virtual int GetServiceState(const std::string& unit) = 0;
    // Start type: 2 automatic, 3 on demand, 4 disabled; nothing when unknown.
    virtual std::optional<int> GetStartType(const std::string& unit) = 0;
    // The units the unit requires; nothing when it cannot be asked.
    virtual std::optional<std::vector<std::string>> GetDependencies(const std::string& unit) = 0;
    // Makes the manager read unit files again; nothing when none runs.
    virtual void ReloadConfiguration() = 0;
};

// Service name -> unit name: names with a unit suffix stay; the database
// service "MSSQLSERVER" is the unit its Linux package installs; others get
// ".service".
std::string ServiceUnitName(const std::string& serviceName);

class TQELSystemdServiceControl : public IQELServiceControl {
public:
    TQELSystemdServiceControl() = default;
    ~TQELSystemdServiceControl() override;
    TQELSystemdServiceControl(const TQELSystemdServiceControl&) = delete;
    TQELSystemdServiceControl& operator=(const TQELSystemdServiceControl&) = delete;

    int GetServiceState(const std::string& unit) override;
    std::optional<int> GetStartType(const std::string& unit) override;
    std::optional<std::vector<std::string>> GetDependencies(const std::string& unit) override;
    void ReloadConfiguration() override;

private:
    sd_bus* Bus();
    void Drop();
    // Object path of a unit that exists; nothing otherwise.
    std::optional<std::string> UnitPath(const std::string& unit);
    std::optional<std::string> UnitProperty(const std::string& path, const char* name);
    sd_bus* FBus = nullptr;
};

}  // namespace hostwatch
