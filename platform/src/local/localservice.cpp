/*
 * Keeps a process-wide map from service ID to factory, and lets a TLocalServices object own
 * services together with their registrations. AddLocalServiceFactory fills the map; InstallAll
 * later creates a service for each mapped ID that is not installed yet and hands it to Add.
 */
#include "platform/local/localservice.h"

#include <map>
#include <mutex>


#include "platform/core/errors.h"

namespace platform {

namespace {

struct TFactories {
    std::mutex Mutex;
    std::map<uint32_t, TLocalServiceFactory> ByID;
};

// The function-local static is built on first use, so a factory can be added during static
// initialisation, whatever the order.
TFactories& Factories() {
    static TFactories factories;
    return factories;
}

}  // namespace

bool AddLocalServiceFactory(uint32_t serviceID, TLocalServiceFactory factory) {
    auto& f = Factories();
    std::lock_guard lock(f.Mutex);
    f.ByID[serviceID] = std::move(factory);
    return true;
}

TLocalServices::~TLocalServices() {
    while (!entries_.empty()) entries_.pop_back();  // registration first, then the service
}

void TLocalServices::Add(uint32_t serviceID, std::unique_ptr<IQELService> service) {
    TEntry entry{serviceID, std::move(service), nullptr};
    entry.Registration = std::make_unique<TQELServiceRegistration>(serviceID, *entry.Service);
    entries_.push_back(std::move(entry));
}

void TLocalServices::InstallAll() {
    // Works on a copy, so factories run without holding the mutex, which is not recursive.
    std::map<uint32_t, TLocalServiceFactory> known;
    {
        auto& f = Factories();
        std::lock_guard lock(f.Mutex);
        known = f.ByID;
    }
    for (auto& [id, make] : known)
        if (!Installed(id)) Add(id, make(db_));
}

bool TLocalServices::Uninstall(uint32_t serviceID) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->ID == serviceID) {
            entries_.erase(it);
            return true;
        }
    return false;
}

bool TLocalServices::Installed(uint32_t serviceID) const {
    for (const TEntry& e : entries_)
        if (e.ID == serviceID) return true;
    return false;
}

}  // namespace platform
