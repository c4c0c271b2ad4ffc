// After an organisation unit changed: the login context takes the unit's new
// state, and whether a unit (with the units below it) holds business data.
//
// Business data lives in the modules' tables, so each module registers the
// check of its own tables; HasOperationData asks them all:
//
//     const platform::TOperationDataCheckRegistrar cards("assets.cards",
//         [](platform::TK8UIContext& ctx, const std::vector<int32_t>& orgIDs) {
//             return ctx.Database().QueryValue("select count(*) from GD_AssetCard_H where OrgID in (...)")...;
//         });
//     if (platform::HasOperationData(ctx, unitID)) refuse("本组织机构或其下属组织机构存在业务数据，不能删除！");
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/guid.h"

namespace platform {

class TK8UIContext;

// A unit's identity as the login context holds it.
struct TK8OrganizationInfo {
    int32_t RwID = 0;
    std::string StdCode;
    std::string StdName;
    std::string Text3;  // a further text of the unit, kept for the caller
    TGUID OrgGuid{};
};

// The login unit becomes info.RwID, read again from Sys_OrgUnit (its saved
// state); login date, user, accounting year and period stay. Raises
// EQELException when the unit is not in the table (the context unchanged).
void SetNewOrgInfo(TK8UIContext& context, const TK8OrganizationInfo& info);

// Restarts the server instance of the context's service (instance: its
// GUID) so that it serves the changed organisation; the next request starts
// afresh. No server runs in this system: the restart is recorded, and the
// count tells callers and tests that it happened.
void RestartInstByID(const TGUID& instance);
// The restarts recorded, oldest first.
std::vector<TGUID> RestartedInstances();

// Answers true when the units (the unit and every unit below it) hold
// business data of the module.
using TOperationDataCheck = std::function<bool(TK8UIContext& context, const std::vector<int32_t>& orgIDs)>;

class TOperationDataCheckRegistrar {
public:
    TOperationDataCheckRegistrar(std::string name, TOperationDataCheck check);
    ~TOperationDataCheckRegistrar();
    TOperationDataCheckRegistrar(const TOperationDataCheckRegistrar&) = delete;
    TOperationDataCheckRegistrar& operator=(const TOperationDataCheckRegistrar&) = delete;

private:
    std::string name_;
};

// The unit and the units below it (by the ancestor path PrntCode "|..|id|..|").
std::vector<int32_t> OrgUnitAndBelow(TK8UIContext& context, int32_t orgRwID);
// Whether any registered check finds business data of the unit or a unit below it.
bool HasOperationData(TK8UIContext& context, int32_t orgRwID);

}  // namespace platform
