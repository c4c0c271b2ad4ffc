/*
 * Turns rows of the organisation table into plain organisation records and keeps lists of them
 * that can be searched by GUID or code. OrgInfoOfRow extracts a record, and one form of AddOrg
 * puts such a record into a list.
 */
#include "platform/datapack/orglist.h"

#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"

namespace platform {

TOrgInfoData OrgInfoOfRow(const TQELCacheItem& orgRow) {
    // The field lookup needs a non-const row; the values are just read here.
    auto& row = const_cast<TQELCacheItem&>(orgRow);
    TOrgInfoData org;
    // A row may lack a column, and then the record keeps its default for it.
    if (auto f = row.FindFieldByColumnID(orgRwID); f.Item()) org.OrgID = f.AsInteger();
    if (auto f = row.FindFieldByColumnID(orgStdCode); f.Item()) org.OrgCode = f.AsString();
    if (auto f = row.FindFieldByColumnID(orgStdName); f.Item()) org.OrgName = f.AsString();
    if (auto f = row.FindFieldByColumnID(orgGuid); f.Item()) {
        const std::string text = Trim(f.AsString());
        // Text that is not in the usual GUID form is tried as 32 bare hexadecimal digits. If that
        // fails too, the GUID stays empty instead of the whole row being refused.
        if (!TryStringToGUID(text, org.OrgGUID) && text.size() == 32) {
            try {
                org.OrgGUID = Hex32ToGUID(text);
            } catch (const EConvertError&) {
                org.OrgGUID = TGUID{};
            }
        }
    }
    return org;
}

TOrgInfo& TOrgUnitList::AddOrg(int32_t orgID, std::string orgName, std::string orgCode, const TGUID& orgGUID) {
    TOrgInfo& org = Add();
    org.Data.OrgID = orgID;
    org.Data.OrgName = std::move(orgName);
    org.Data.OrgCode = std::move(orgCode);
    org.Data.OrgGUID = orgGUID;
    return org;
}

TOrgInfo& TOrgUnitList::AddOrg(const TOrgInfoData& data) {
    TOrgInfo& org = Add();
    org.Data = data;
    return org;
}

TOrgInfo* TOrgUnitList::FindByGUID(const TGUID& orgGUID) const {
    // Without this test, an empty GUID would match the first organisation that has none.
    if (orgGUID.IsEmpty()) return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (Items(i).Data.OrgGUID == orgGUID) return &Items(i);
    return nullptr;
}

TOrgInfo* TOrgUnitList::FindByCode(std::string_view orgCode) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i).Data.OrgCode == orgCode) return &Items(i);
    return nullptr;
}

K8_REGISTER_CLASSES(TOrgInfo, TOrgUnitList);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TOrgInfoData);

}  // namespace platform
