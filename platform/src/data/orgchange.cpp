/*
 * Switches the login unit, finds out whether a unit or its subordinates hold business data, and
 * records restarted instances. Registrar objects add named checks; HasOperationData passes the
 * units from OrgUnitAndBelow to them until one returns true. Checks and restarts sit in separate
 * process-wide stores, each with its own mutex.
 */
#include "platform/data/orgchange.h"

#include <map>
#include <mutex>

#include "platform/core/errors.h"
#include "platform/data/uicontext.h"

namespace platform {

namespace {

struct TCheckRegistry {
    std::mutex lock;
    std::map<std::string, TOperationDataCheck> checks;
    static TCheckRegistry& Get() {
        static TCheckRegistry registry;
        return registry;
    }
};

}  // namespace

void SetNewOrgInfo(TK8UIContext& context, const TK8OrganizationInfo& info) {
    if (context.Database().QueryValue("select count(*) from Sys_OrgUnit where RwID = ?", {info.RwID}).AsInt64() == 0)
        throw EQELException("组织单位（行ID " + std::to_string(info.RwID) + "）不存在。");
    // Read before Login and set again after it, so the user's year and period carry over to the
    // new unit.
    const int year = context.GetCurrYear();
    const int period = context.GetCurrPeriod();
    context.Login(context.GetCurrLoginDate(), info.RwID, context.GetCurrUser(), context.GetCurrUserGUID());
    context.SetNewPeriod(year, period);
}

TOperationDataCheckRegistrar::TOperationDataCheckRegistrar(std::string name, TOperationDataCheck check)
    : name_(std::move(name)) {
    auto& r = TCheckRegistry::Get();
    std::lock_guard guard(r.lock);
    // emplace does not overwrite, so the earlier check stays registered when a duplicate name
    // throws.
    if (!r.checks.emplace(name_, std::move(check)).second)
        throw EQELException("业务数据检查 " + name_ + " 已登记。");
}

TOperationDataCheckRegistrar::~TOperationDataCheckRegistrar() {
    auto& r = TCheckRegistry::Get();
    std::lock_guard guard(r.lock);
    r.checks.erase(name_);
}

std::vector<int32_t> OrgUnitAndBelow(TK8UIContext& context, int32_t orgRwID) {
    std::vector<int32_t> ids{orgRwID};
    // The bars keep IDs whole: "|5|" is found in "|1|5|9|" but not in "|1|15|". The unit's own
    // path contains its ID too, hence the exclusion.
    auto rs = context.Database().Query(
        "select RwID from Sys_OrgUnit where RwID <> ? and PrntCode like ? order by RwID",
        {orgRwID, "%|" + std::to_string(orgRwID) + "|%"});
    for (rs->First(); !rs->Eof(); rs->Next()) ids.push_back(rs->FieldByName("RwID").AsInteger());
    return ids;
}

bool HasOperationData(TK8UIContext& context, int32_t orgRwID) {
    std::vector<TOperationDataCheck> checks;
    {
        auto& r = TCheckRegistry::Get();
        std::lock_guard guard(r.lock);
        // Copied so that the checks run without the lock; a check that registered another would
        // otherwise block on it.
        for (auto& [name, check] : r.checks) checks.push_back(check);
    }
    if (checks.empty()) return false;
    const std::vector<int32_t> ids = OrgUnitAndBelow(context, orgRwID);
    for (auto& check : checks)
        if (check(context, ids)) return true;
    return false;
}

namespace {

struct TRestarts {
    std::mutex lock;
    std::vector<TGUID> instances;
    static TRestarts& Get() {
        static TRestarts r;
        return r;
    }
};

}  // namespace

void RestartInstByID(const TGUID& instance) {
    auto& r = TRestarts::Get();
    std::lock_guard guard(r.lock);
    // Repeated requests are kept, in order of arrival.
    r.instances.push_back(instance);
}

std::vector<TGUID> RestartedInstances() {
    auto& r = TRestarts::Get();
    std::lock_guard guard(r.lock);
    return r.instances;
}

}  // namespace platform
