// The application-option store: items found by information type and key
// (and the owning user where one is named), kept in the table jc_sysoptinfo
// (key in StdCode, owning user in UserID, the empty GUID for items shared by
// all users).
//
//     auto& store = ctx.GetAppOptInfoProvider();
//     auto item = store.GetOrCreateItem(311, "1903" + ctx.GetCurrUser());
//     item.SetObject(layout);                   // hex text of SaveObjectToBlob
//     item.Description = "预算录入基类窗体系统设置";
//     store.SaveItem(item);
//     ...
//     if (auto found = store.FindItem(311, "1903" + user); found && found->HasObject())
//         found->LoadObject(layout);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/guid.h"

namespace platform {

class TQELBase;
class TSqlDatabase;

struct TQELAppOptInfoItem {
    int64_t ID = 0;            // row ID of the stored item; below 1 until saved
    int32_t InfoType = 0;      // information type
    std::string Key;           // StdCode
    TGUID UserID;              // owning user; empty for an item shared by all users
    std::string Caption;       // StdName
    std::string Description;   // Remark
    std::string Text;          // TextValue
    int64_t IntValue = 0;
    std::string BlobText;      // persisted option object: hex text of SaveObjectToBlob
    std::string UserName;      // who saved it last (set by SaveItem)
    TDateTime ModifyTime = 0;  // when (set by SaveItem)

    bool IsStored() const { return ID > 0; }
    bool HasObject() const { return !BlobText.empty(); }
    // BlobText = the object's persisted form.
    void SetObject(const TQELBase& object);
    // Reads BlobText into object; raises EStreamError when it is not a
    // persisted object of that class (the object may then be partly loaded).
    void LoadObject(TQELBase& object) const;
};

class IQELAppOptInfoProvider {
public:
    virtual ~IQELAppOptInfoProvider() = default;

    // The stored item; nothing when there is none.
    virtual std::optional<TQELAppOptInfoItem> FindItem(int32_t infoType, std::string_view key,
                                                       const TGUID& user = {}) = 0;
    // The stored item, or a new one (not stored until saved) with type, key and user set.
    virtual TQELAppOptInfoItem GetOrCreateItem(int32_t infoType, std::string_view key, const TGUID& user = {}) = 0;
    // Stores the item: a new item is inserted (or, when an item of the same
    // type, key and user was stored meanwhile, that one is overwritten) and
    // gets its ID; a stored item is overwritten. Sets UserName and ModifyTime.
    virtual void SaveItem(TQELAppOptInfoItem& item) = 0;
    // Removes the item; answers whether there was one.
    virtual bool DeleteItem(int32_t infoType, std::string_view key, const TGUID& user = {}) = 0;
    // Every stored item of a type (all users), ordered by key.
    virtual std::vector<TQELAppOptInfoItem> ItemsOfType(int32_t infoType) = 0;
};

// The store on the embedded database.
class TQELAppOptInfoProvider final : public IQELAppOptInfoProvider {
public:
    // userName is written into the items saved.
    TQELAppOptInfoProvider(std::shared_ptr<TSqlDatabase> db, std::string userName);

    void SetUserName(std::string userName) { userName_ = std::move(userName); }

    std::optional<TQELAppOptInfoItem> FindItem(int32_t infoType, std::string_view key, const TGUID& user = {}) override;
    TQELAppOptInfoItem GetOrCreateItem(int32_t infoType, std::string_view key, const TGUID& user = {}) override;
    void SaveItem(TQELAppOptInfoItem& item) override;
    bool DeleteItem(int32_t infoType, std::string_view key, const TGUID& user = {}) override;
    std::vector<TQELAppOptInfoItem> ItemsOfType(int32_t infoType) override;

private:
    std::shared_ptr<TSqlDatabase> db_;
    std::string userName_;
};

}  // namespace platform
