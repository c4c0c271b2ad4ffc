// The application-option store on jc_sysoptinfo.

#include "platform/data/optstore.h"

#include <fmt/format.h>

#include "platform/core/persist.h"
#include "platform/sql/sqldb.h"

namespace platform {

namespace {

// The UserID column holds the plain GUID text; shared items the empty GUID.
std::string UserText(const TGUID& user) { return GUIDToPlainString(user); }

// ReadItem takes fields by position, so a change to this order must be made there too: RwID is
// field 0 and ModifyTime field 10.
constexpr const char* kColumns =
    "RwID, InfoType, StdCode, UserID, StdName, Remark, TextValue, IntValue, BlobValue, UserName, ModifyTime";

TQELAppOptInfoItem ReadItem(const TQELRecordSet& rs) {
    TQELAppOptInfoItem item;
    item.ID = rs.Fields(0).AsInt64();
    item.InfoType = rs.Fields(1).AsInteger();
    item.Key = rs.Fields(2).AsString();
    const std::string user = rs.Fields(3).AsString();
    // A user text that is not a GUID yields the empty GUID, the same owner that shared items have.
    if (!TryStringToGUID(user, item.UserID)) item.UserID = TGUID{};
    item.Caption = rs.Fields(4).AsString();
    item.Description = rs.Fields(5).AsString();
    item.Text = rs.Fields(6).AsString();
    item.IntValue = rs.Fields(7).AsInt64();
    item.BlobText = rs.Fields(8).AsString();
    item.UserName = rs.Fields(9).AsString();
    const std::string when = rs.Fields(10).AsString();
    // An empty or unreadable time becomes 0 instead of failing the whole read.
    if (!TryStrToDateTime(when, item.ModifyTime)) item.ModifyTime = 0;
    return item;
}

}  // namespace

void TQELAppOptInfoItem::SetObject(const TQELBase& object) { BlobText = SaveObjectToHexStr(object); }

void TQELAppOptInfoItem::LoadObject(TQELBase& object) const { LoadObjectFromHexStr(BlobText, object); }

TQELAppOptInfoProvider::TQELAppOptInfoProvider(std::shared_ptr<TSqlDatabase> db, std::string userName)
    : db_(std::move(db)), userName_(std::move(userName)) {
    // Checked once here because the other methods use db_ without testing it.
    if (!db_) throw EQELException("选项存储没有数据库。");
}

std::optional<TQELAppOptInfoItem> TQELAppOptInfoProvider::FindItem(int32_t infoType, std::string_view key,
                                                                   const TGUID& user) {
    IQELRecordSet rs =
        db_->Query(fmt::format("select {} from jc_sysoptinfo where InfoType = ? and StdCode = ? and UserID = ?", kColumns),
                   {infoType, std::string(key), UserText(user)});
    if (rs->RecordCount() == 0) return std::nullopt;
    return ReadItem(*rs);
}

TQELAppOptInfoItem TQELAppOptInfoProvider::GetOrCreateItem(int32_t infoType, std::string_view key, const TGUID& user) {
    // A newly made item exists only in memory; no row appears until SaveItem is called with it.
    if (auto found = FindItem(infoType, key, user)) return *found;
    TQELAppOptInfoItem item;
    item.InfoType = infoType;
    item.Key = std::string(key);
    item.UserID = user;
    return item;
}

// Writes the item under its ID if it has one, otherwise under a row with the same type, key and
// user, and inserts when neither can be updated. For example, an item with ID 12 whose row was
// deleted updates 0 rows, is inserted, and leaves with the new row's ID.
void TQELAppOptInfoProvider::SaveItem(TQELAppOptInfoItem& item) {
    item.UserName = userName_;
    item.ModifyTime = Now();
    const std::string user = UserText(item.UserID);
    // Opened before the lookup so that finding the row and writing it belong to one transaction.
    TSqlDatabase::Transaction tx(*db_);
    int64_t id = item.ID;
    if (id < 1) {
        // Stored meanwhile under the same type, key and user: overwrite that one.
        const Variant existing = db_->QueryValue(
            "select RwID from jc_sysoptinfo where InfoType = ? and StdCode = ? and UserID = ?",
            {item.InfoType, item.Key, user});
        // 0 means no such row and skips the update below; changed then stays 0 and leads to the
        // insert.
        id = existing.IsNull() ? 0 : existing.AsInt64();
    }
    // Ten values in the column order of both statements; State is a literal 1 in each, so saving
    // also puts an item back in force.
    const TSqlParams values = {item.InfoType,    item.Key,          user,
                               item.Caption,     item.Description,  item.Text,
                               item.IntValue,    item.BlobText,     item.UserName,
                               DateTimeToIso(item.ModifyTime)};
    int64_t changed = 0;
    if (id > 0) {
        TSqlParams params;
        params.reserve(values.size() + 1);
        params.insert(params.end(), values.begin(), values.end());
        // RwID is the eleventh value, matching the placeholder in the where clause.
        params.emplace_back(id);
        changed = db_->Execute(
            "update jc_sysoptinfo set InfoType = ?, StdCode = ?, UserID = ?, StdName = ?, Remark = ?, TextValue = ?, "
            "IntValue = ?, BlobValue = ?, UserName = ?, ModifyTime = ?, State = 1 where RwID = ?",
            params);
    }
    if (changed == 0) {
        // New, or deleted since it was read: insert (the key may meanwhile
        // belong to another row, which the key's uniqueness then refuses).
        db_->Execute(
            "insert into jc_sysoptinfo (InfoType, StdCode, UserID, StdName, Remark, TextValue, IntValue, BlobValue, "
            "UserName, ModifyTime, State) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
            values);
        id = db_->LastInsertRowID();
    }
    tx.Commit();
    // Set only after the commit, so a failed save leaves the ID as it was. UserName and ModifyTime
    // were already replaced above.
    item.ID = id;
}

bool TQELAppOptInfoProvider::DeleteItem(int32_t infoType, std::string_view key, const TGUID& user) {
    // True only if a row was deleted; a missing item is not an error.
    return db_->Execute("delete from jc_sysoptinfo where InfoType = ? and StdCode = ? and UserID = ?",
                        {infoType, std::string(key), UserText(user)}) > 0;
}

std::vector<TQELAppOptInfoItem> TQELAppOptInfoProvider::ItemsOfType(int32_t infoType) {
    IQELRecordSet rs = db_->Query(
        fmt::format("select {} from jc_sysoptinfo where InfoType = ? order by StdCode, UserID", kColumns), {infoType});
    std::vector<TQELAppOptInfoItem> out;
    // The order by StdCode and then UserID keeps the items of one key next to each other.
    for (rs->First(); !rs->Eof(); rs->Next()) out.push_back(ReadItem(*rs));
    return out;
}

}  // namespace platform
