/*
 * Answers questions about systemd units by blocking calls on the system bus and turns the replies
 * into numeric states and start types. Each query resolves the unit name to an object path with
 * UnitPath, then reads one property of that object. The methods share one connection, opened on
 * first use by Bus and given up by Drop after a failed manager call, so the next query connects
 * anew. There is no lock around it. Bus failures reach callers as 0 or nothing, not as exceptions.
 */
#include "QEL_ServiceControl.h"

#include <systemd/sd-bus.h>

#include <cstdlib>

namespace hostwatch {

namespace {

constexpr char kDestination[] = "org.freedesktop.systemd1";
constexpr char kManagerPath[] = "/org/freedesktop/systemd1";
constexpr char kManager[] = "org.freedesktop.systemd1.Manager";
constexpr char kUnit[] = "org.freedesktop.systemd1.Unit";
// In microseconds, so two seconds for each call; one query can make three calls.
constexpr uint64_t kCallTimeoutUsec = 2000000;

// Frees the error's strings on each return path, so the methods can leave early.
struct TBusError {
    sd_bus_error e = SD_BUS_ERROR_NULL;
    ~TBusError() { sd_bus_error_free(&e); }
};

bool HasUnitSuffix(const std::string& name) {
    for (const char* suffix : {".service", ".socket", ".target", ".mount", ".timer", ".path", ".scope", ".slice"}) {
        std::string s(suffix);
        // The name must be longer than the suffix: "a.timer" passes, a bare ".timer" does not.
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) return true;
    }
    return false;
}

}  // namespace

std::string ServiceUnitName(const std::string& serviceName) {
    if (HasUnitSuffix(serviceName)) return serviceName;
    // Matched with case: "mssqlserver" becomes "mssqlserver.service".
    if (serviceName == "MSSQLSERVER") return "mssql-server.service";
    return serviceName + ".service";
}

TQELSystemdServiceControl::~TQELSystemdServiceControl() { Drop(); }

void TQELSystemdServiceControl::Drop() {
    if (FBus) sd_bus_flush_close_unref(FBus);
    // Cleared so that Bus opens a new connection instead of using the closed one.
    FBus = nullptr;
}

sd_bus* TQELSystemdServiceControl::Bus() {
    if (FBus) return FBus;
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0) return nullptr;
    sd_bus_set_method_call_timeout(bus, kCallTimeoutUsec);
    FBus = bus;
    return FBus;
}

std::optional<std::string> TQELSystemdServiceControl::UnitPath(const std::string& unit) {
    sd_bus* bus = Bus();
    if (!bus) return std::nullopt;
    TBusError error;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(bus, kDestination, kManagerPath, kManager, "LoadUnit", &error.e, &reply, "s",
                           unit.c_str()) < 0) {
        // NoSuchUnit is an answer from a working manager; other errors may mean a dead connection,
        // which is dropped.
        if (!sd_bus_error_has_name(&error.e, "org.freedesktop.systemd1.NoSuchUnit")) Drop();
        return std::nullopt;
    }
    const char* path = nullptr;
    std::optional<std::string> result;
    // path points into the reply, so it is copied before the reply is released.
    if (sd_bus_message_read(reply, "o", &path) >= 0 && path) result = path;
    sd_bus_message_unref(reply);
    if (!result) return std::nullopt;
    // LoadUnit also returns a path for names that have no unit file; only LoadState tells them
    // apart.
    auto load = UnitProperty(*result, "LoadState");
    if (!load || *load == "not-found") return std::nullopt;
    return result;
}

std::optional<std::string> TQELSystemdServiceControl::UnitProperty(const std::string& path, const char* name) {
    sd_bus* bus = Bus();
    if (!bus) return std::nullopt;
    TBusError error;
    char* value = nullptr;
    if (sd_bus_get_property_string(bus, kDestination, path.c_str(), kUnit, name, &error.e, &value) < 0)
        return std::nullopt;
    std::string result = value ? value : "";
    // sd-bus hands over the string, so it is freed here after copying.
    std::free(value);
    return result;
}

int TQELSystemdServiceControl::GetServiceState(const std::string& unit) {
    auto path = UnitPath(unit);
    if (!path) return 0;
    auto active = UnitProperty(*path, "ActiveState");
    if (!active) return 0;
    if (*active == "active" || *active == "reloading" || *active == "refreshing") return 4;
    if (*active == "activating") return 2;
    if (*active == "deactivating") return 3;
    return 1;  // inactive, failed, maintenance
}

std::optional<int> TQELSystemdServiceControl::GetStartType(const std::string& unit) {
    auto path = UnitPath(unit);
    if (!path) return std::nullopt;
    auto state = UnitProperty(*path, "UnitFileState");
    if (!state) return std::nullopt;
    if (*state == "enabled" || *state == "enabled-runtime" || *state == "alias") return 2;
    if (*state == "masked" || *state == "masked-runtime" || *state == "disabled") return 4;
    // Other unit file states, such as "static", count as on demand.
    return 3;
}

std::optional<std::vector<std::string>> TQELSystemdServiceControl::GetDependencies(const std::string& unit) {
    auto path = UnitPath(unit);
    if (!path) return std::nullopt;
    TBusError error;
    char** list = nullptr;
    if (sd_bus_get_property_strv(Bus(), kDestination, path->c_str(), kUnit, "Requires", &error.e, &list) < 0)
        return std::nullopt;
    std::vector<std::string> result;
    // The list may be null when nothing is required; that gives an empty vector, not "cannot be
    // asked". The strings and the array are both ours to free.
    for (char** p = list; p && *p; ++p) {
        result.emplace_back(*p);
        std::free(*p);
    }
    std::free(list);
    return result;
}

void TQELSystemdServiceControl::ReloadConfiguration() {
    sd_bus* bus = Bus();
    if (!bus) return;
    TBusError error;
    // A failed reload is not reported, so installing does not fail over it.
    if (sd_bus_call_method(bus, kDestination, kManagerPath, kManager, "Reload", &error.e, nullptr, "") < 0) Drop();
}

}  // namespace hostwatch
