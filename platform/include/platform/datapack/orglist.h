// Organisation lists: the units a data package concerns, one entry per row
// of Sys_OrgUnit (identifier, GUID, code, name).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/collection.h"
#include "platform/data/cacheitem.h"

namespace platform {

struct TOrgInfoData {
    int32_t OrgID = 0;
    TGUID OrgGUID;
    std::string OrgCode;
    std::string OrgName;
};
K8_RECORD(TOrgInfoData, OrgID, OrgGUID, OrgCode, OrgName);

// The unit of a Sys_OrgUnit row (row ID, GUID, code, name).
TOrgInfoData OrgInfoOfRow(const TQELCacheItem& orgRow);

class TOrgInfo : public TQELRecordObj<TQELCollectionItem, TOrgInfoData> {
public:
    K8_CLASS(TOrgInfo, 0x11610004);
};

// The organisation units a package concerns, in order.
class TOrgUnitList : public TQELCollectionOf<TOrgInfo> {
public:
    K8_CLASS(TOrgUnitList, 0x11610003);

    TOrgInfo& AddOrg(int32_t orgID, std::string orgName, std::string orgCode, const TGUID& orgGUID = {});
    TOrgInfo& AddOrg(const TOrgInfoData& org);
    // nullptr when absent (an empty GUID finds nothing).
    TOrgInfo* FindByGUID(const TGUID& orgGUID) const;
    TOrgInfo* FindByCode(std::string_view orgCode) const;
};

}  // namespace platform
