// The rights kit over the table Sys_AccessEntry.
#include "platform/rightskit/authcert.h"

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqldb.h"

namespace platform::rightskit {

namespace {

// The table has no unique key; AddAccessEntry keeps one row per user, object and right by deleting
// before it inserts.
constexpr const char* kCreateTable =
    "create table if not exists Sys_AccessEntry ("
    " UserGuid varchar(38) not null, ObjKind integer not null, ObjKey varchar(80) not null,"
    " AccessRight integer not null, Allowed integer not null, EntryOption integer not null default 0)";

std::string userKey(const TGUID& user) { return GUIDToString(user); }

}  // namespace

TGUID IID_AuthCert() {
    static const TGUID iid = StringToGUID("{339F85BA-5450-45C9-8074-87B2AE6867DF}");
    return iid;
}

TAuthObject OrgUnitObject(const std::string& orgGuid) {
    TAuthObject o;
    o.Kind = aok_OrgUnit;
    // Keys are compared as text in SQL, so trimming and upper-casing make differently typed forms
    // of one GUID the same object.
    o.Key = UpperCase(Trim(orgGuid));
    return o;
}

TAuthObject TableRowObject(uint32_t tableID, int64_t rwID, int64_t mask) {
    TAuthObject o;
    o.Kind = aok_TableRow;
    o.TableID = tableID;
    o.RwID = rwID;
    o.Mask = mask;
    // Table, row and mask, the outer two in hex: table 0x1A2, row 57 and mask 255 give
    // "1A2:57:FF".
    o.Key = fmt::format("{:X}:{}:{:X}", tableID, rwID, mask);
    return o;
}

TAuthObject CriterionObject(std::string_view criterion, int64_t value) {
    TAuthObject o;
    o.Kind = aok_Criterion;
    // Criterion "dept" with value 7 gives "DEPT:7"; case is levelled, but spaces are kept.
    o.Key = fmt::format("{}:{}", UpperCase(criterion), value);
    return o;
}

TAuthCert::TAuthCert(std::shared_ptr<TSqlDatabase> db) : db_(std::move(db)) {
    CheckObjNotNil(db_.get(), "数据库");
    // Runs for each new object, and does nothing when the table is already there.
    db_->ExecScript(kCreateTable);
}

// Rights on a table row are held by the organisation unit in its OrgGuid, so rows of one unit
// share their entries, and a grant on one row reaches the others. Other kinds pass through
// unchanged.
TAuthObject TAuthCert::resolve(const TAuthObject& object) const {
    if (object.Kind != aok_TableRow) return object;
    const TQELDBTableLabel* label = TableLabelOfID(object.TableID);
    if (!label) throw EQELException(fmt::format("授权对象的表{:#x}不存在。", object.TableID));
    // A table name cannot be a bound parameter, so it comes from the label found by the numeric
    // ID; the row ID is bound.
    const Variant guid = db_->QueryValue(fmt::format("select OrgGuid from {} where RwID = ?", label->TableName()),
                                         {Variant(object.RwID)});
    // Without a unit there is nothing to hold the rights. Throwing avoids an empty key that all
    // such rows would share.
    if (guid.IsNull() || Trim(guid.AsString()).empty())
        throw EQELException(fmt::format("授权对象不存在：表{}中没有RwID为{}的记录。", label->TableName(), object.RwID));
    return OrgUnitObject(guid.AsString());
}

void TAuthCert::AddAccessEntry(const TGUID& user, int32_t right, bool allowed, const TAuthObject& object,
                               int32_t option) {
    // Resolved before the transaction opens, since it queries and may throw.
    const TAuthObject o = resolve(object);
    TSqlDatabase::Transaction t(*db_);
    // A new entry replaces the old one, so allowing a right after denying it leaves only the
    // allowance. Delete and insert share a transaction so that a failed insert does not lose the
    // old entry.
    db_->Execute("delete from Sys_AccessEntry where UserGuid = ? and ObjKind = ? and ObjKey = ? and AccessRight = ?",
                 {Variant(userKey(user)), Variant(o.Kind), Variant(o.Key), Variant(right)});
    db_->Execute("insert into Sys_AccessEntry (UserGuid, ObjKind, ObjKey, AccessRight, Allowed, EntryOption)"
                 " values (?, ?, ?, ?, ?, ?)",
                 {Variant(userKey(user)), Variant(o.Kind), Variant(o.Key), Variant(right), Variant(allowed ? 1 : 0),
                  Variant(option)});
    t.Commit();
}

void TAuthCert::RemoveAccessEntries(const TGUID& user, const TAuthObject& object) {
    const TAuthObject o = resolve(object);
    // Takes away every right the user has on the object, allowances and denials alike.
    db_->Execute("delete from Sys_AccessEntry where UserGuid = ? and ObjKind = ? and ObjKey = ?",
                 {Variant(userKey(user)), Variant(o.Kind), Variant(o.Key)});
}

bool TAuthCert::HasRight(const TGUID& user, const TAuthObject& object, int32_t right) const {
    // Comes before resolve, so an administrator passes even for a row whose unit cannot be found.
    if (admins_.count(user)) return true;
    const TAuthObject o = resolve(object);
    // Entries for the right itself and for full control are weighed together, and a denial wins:
    // the right allowed but full control denied gives 1 and 1, hence false. With no matching entry
    // the aggregate still yields one row, with both columns null.
    auto rs = db_->Query(
        "select max(case when Allowed = 0 then 1 else 0 end), max(case when Allowed <> 0 then 1 else 0 end)"
        " from Sys_AccessEntry where UserGuid = ? and ObjKind = ? and ObjKey = ? and AccessRight in (?, ?)",
        {Variant(userKey(user)), Variant(o.Kind), Variant(o.Key), Variant(right), Variant(ar_FullControl)});
    if (rs->Eof()) return false;
    const Variant denied = rs->Fields(0).Value();
    const Variant allowed = rs->Fields(1).Value();
    return !(denied.AsInteger() == 1) && allowed.AsInteger() == 1;
}

bool TAuthCert::CheckRight(const std::string& key, const TGUID& user, int32_t kind, int32_t right) const {
    // Only organisation keys are normalised here; for other kinds the caller must pass the key
    // exactly as stored, such as "DEPT:7".
    TAuthObject o = kind == aok_OrgUnit ? OrgUnitObject(key) : TAuthObject{kind, key};
    return HasRight(user, o, right);
}

bool TAuthCert::HasAnyRight(const TGUID& user, const TAuthObject& object, std::initializer_list<int32_t> rights) const {
    // Each right is judged alone, so a denied read does not hide an allowed change. An empty list
    // gives false.
    for (int32_t r : rights)
        if (HasRight(user, object, r)) return true;
    return false;
}

std::vector<int32_t> TAuthCert::GetAccessOrgRwID(const TGUID& user, std::string_view prntCode) const {
    std::vector<int32_t> ids;
    // Finds the units whose code starts with prntCode. Wildcards in it are escaped to match
    // literally: "10_" becomes "10\_%". Backslashes must be doubled first, or those added for %
    // and _ would be doubled too.
    auto rs = db_->Query("select OrgGuid, RwID from Sys_OrgUnit where PrntCode like ? escape '\\' order by RwID",
                         {Variant(StringReplace(StringReplace(StringReplace(prntCode, "\\", "\\\\", rfReplaceAll),
                                                              "%", "\\%", rfReplaceAll),
                                                "_", "\\_", rfReplaceAll) +
                                  "%")});
    for (; !rs->Eof(); rs->Next()) {
        const std::string guid = rs->Fields(0).Value().AsString();
        // Either reading or changing is enough for a unit to be listed.
        if (HasAnyRight(user, OrgUnitObject(guid), {ar_Read, ar_Change})) ids.push_back(rs->Fields(1).Value().AsInteger());
    }
    return ids;
}

TAuthCert* FindAuthCert(TK8UIContext& context) {
    return context.Interfaces().Find<TAuthCert>(IID_AuthCert());
}

TAuthCert* FindServiceAuthCert(uint32_t serviceID) {
    // Null for any other service, and also when there is no current context or it holds no
    // certificate.
    if (serviceID != RightsServiceID) return nullptr;
    auto* context = FindCurrentUIContext();
    return context ? FindAuthCert(*context) : nullptr;
}

TAuthCert& GetAuthCert(TK8UIContext& context) {
    auto* cert = FindAuthCert(context);
    // RaiseMsgToUI must not return here, since cert is dereferenced next.
    if (!cert) RaiseMsgToUI(kAuthCertMissing);
    return *cert;
}

}  // namespace platform::rightskit
