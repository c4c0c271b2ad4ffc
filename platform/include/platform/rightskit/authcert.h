// The rights kit: access entries of users on authorization objects, kept in
// the table Sys_AccessEntry of the embedded database.
//
// An authorization object is a kind and a key:
//   - an organisation unit (kind 14), keyed by its OrgGuid;
//   - a row of an organisation table (table ID, RwID, master-data mask):
//     resolved to the unit with the row's OrgGuid when granted, so the
//     kind-14 check finds it;
//   - a criterion value ("CGZXMGUID" with the wage item's RwID in the high
//     32 bits of the value).
// Rights are numbers (1 read, 2 change, 16 full control, 19, ...). A user
// holds a right on an object when an entry allows that right or full
// control and no entry denies it; the administrators hold every right.
//
// TAuthCert is reached as the interface {339F85BA-5450-45C9-8074-87B2AE6867DF}
// of the login context (FindAuthCert); a context without it makes the
// callers raise "找不到权限接口TAuthCert.".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/guid.h"

namespace platform {
class TSqlDatabase;
class TK8UIContext;
}  // namespace platform

namespace platform::rightskit {

// The interface identifier of TAuthCert.
TGUID IID_AuthCert();
inline constexpr const char* kAuthCertMissing = "找不到权限接口TAuthCert.";

inline constexpr int32_t ar_Read = 1;
inline constexpr int32_t ar_Change = 2;
inline constexpr int32_t ar_FullControl = 16;

inline constexpr int32_t aok_Criterion = 0;
inline constexpr int32_t aok_OrgUnit = 14;
inline constexpr int32_t aok_TableRow = 13;  // resolved to aok_OrgUnit when granted

// The master-data mask of table-row objects.
inline constexpr int64_t MasterDataMask = 0x40000000;

struct TAuthObject {
    int32_t Kind = aok_Criterion;
    std::string Key;
    uint32_t TableID = 0;  // table-row objects
    int64_t RwID = 0;
    int64_t Mask = 0;
};

TAuthObject OrgUnitObject(const std::string& orgGuid);
TAuthObject TableRowObject(uint32_t tableID, int64_t rwID, int64_t mask = MasterDataMask);
TAuthObject CriterionObject(std::string_view criterion, int64_t value);
// The criterion value of a wage item: its RwID in the high 32 bits.
inline int64_t WageItemCriterionValue(int32_t itemRwID) { return static_cast<int64_t>(itemRwID) << 32; }

class TAuthCert {
public:
    // Creates Sys_AccessEntry when absent.
    explicit TAuthCert(std::shared_ptr<TSqlDatabase> db);

    void SetAdministrator(const TGUID& user) { admins_.insert(user); }

    // One entry: user, right, allowed or denied, object; option is kept as given.
    // A table-row object is resolved through the table's label ("select
    // OrgGuid from <table> where RwID = ?"); raises EQELException when the
    // table is unknown or the row absent.
    void AddAccessEntry(const TGUID& user, int32_t right, bool allowed, const TAuthObject& object, int32_t option);
    // Removes the user's entries on the object.
    void RemoveAccessEntries(const TGUID& user, const TAuthObject& object);

    bool HasRight(const TGUID& user, const TAuthObject& object, int32_t right) const;
    // The check by key and kind: (OrgGuid, user, 14, 1 or 2).
    bool CheckRight(const std::string& key, const TGUID& user, int32_t kind, int32_t right) const;
    // Whether the user holds any of the rights on the object.
    bool HasAnyRight(const TGUID& user, const TAuthObject& object, std::initializer_list<int32_t> rights) const;

    // Row IDs of the units of Sys_OrgUnit whose PrntCode begins with
    // prntCode on which the user holds right 1 or 2, by RwID.
    std::vector<int32_t> GetAccessOrgRwID(const TGUID& user, std::string_view prntCode) const;

private:
    TAuthObject resolve(const TAuthObject& object) const;
    std::shared_ptr<TSqlDatabase> db_;
    std::set<TGUID> admins_;
};

// The platform's rights service; its context is the login context, so the
// TAuthCert reached through the service is the context's own.
inline constexpr uint32_t RightsServiceID = 0x11D10010;

// The context's TAuthCert; nullptr when the context offers none.
TAuthCert* FindAuthCert(TK8UIContext& context);
// The TAuthCert of the rights service's context (the current context);
// nullptr when there is no context or it offers none.
TAuthCert* FindServiceAuthCert(uint32_t serviceID = RightsServiceID);
// As FindAuthCert; raises "找不到权限接口TAuthCert." when absent.
TAuthCert& GetAuthCert(TK8UIContext& context);

}  // namespace platform::rightskit
