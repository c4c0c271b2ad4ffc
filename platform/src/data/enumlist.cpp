/*
 * Keeps two process-wide dictionaries under one mutex: enumeration items by ID and coded item
 * lists by kind. Registrar objects add entries when constructed and withdraw them when destroyed,
 * so an entry lasts as long as its registrar. The lookups copy their results out under the lock,
 * so callers hold no references into the registry. K8EnumList lays the rows of JC_EnumDict over
 * the registered items, and K8EnumItems filters that merged list by kind.
 */
#include "platform/data/enumlist.h"

#include <map>
#include <mutex>

#include "platform/core/errors.h"
#include "platform/data/uicontext.h"

namespace platform {

namespace {

struct TEnumRegistry {
    std::mutex lock;
    std::map<int32_t, TK8EnumItem> items;
    // Coded dictionaries by kind, with the number of registrars holding each.
    std::map<int32_t, std::pair<std::vector<TK8CodedEnumItem>, int>> coded;
    static TEnumRegistry& Get() {
        // Built on first use, so registrars that are static objects elsewhere can reach it during
        // start-up; it also outlives them, because it is complete before their constructors
        // finish.
        static TEnumRegistry registry;
        return registry;
    }
};

}  // namespace

TEnumItemsRegistrar::TEnumItemsRegistrar(std::initializer_list<TK8EnumItem> items) {
    auto& r = TEnumRegistry::Get();
    std::lock_guard guard(r.lock);
    // The whole batch is checked before anything is inserted: a throwing constructor gets no
    // destructor call, so nothing would remove a half-registered batch.
    for (const auto& item : items)
        if (r.items.count(item.ID)) throw EQELException("枚举项 " + std::to_string(item.ID) + " 已登记。");
    for (const auto& item : items) {
        r.items.emplace(item.ID, item);
        ids_.push_back(item.ID);
    }
}

TEnumItemsRegistrar::~TEnumItemsRegistrar() {
    auto& r = TEnumRegistry::Get();
    std::lock_guard guard(r.lock);
    for (int32_t id : ids_) r.items.erase(id);
}

TCodedEnumItemsRegistrar::TCodedEnumItemsRegistrar(int32_t kind, std::vector<TK8CodedEnumItem> items) : kind_(kind) {
    auto& r = TEnumRegistry::Get();
    std::lock_guard guard(r.lock);
    auto at = r.coded.find(kind);
    // The first registrar stores the list; later ones must bring an equal list and only raise the
    // count. A differing list throws before the count changes.
    if (at == r.coded.end())
        at = r.coded.emplace(kind, std::make_pair(std::move(items), 0)).first;
    else if (at->second.first != items)
        throw EQELException("字典类别 " + std::to_string(kind) + " 已登记了不同的项。");
    ++at->second.second;
}

TCodedEnumItemsRegistrar::~TCodedEnumItemsRegistrar() {
    auto& r = TEnumRegistry::Get();
    std::lock_guard guard(r.lock);
    // With two holders the count drops from 2 to 1 and the list stays; the second destructor
    // reaches 0 and erases it.
    if (auto at = r.coded.find(kind_); at != r.coded.end() && --at->second.second <= 0) r.coded.erase(at);
}

std::vector<TK8CodedEnumItem> DefaultCodedEnumItems(int32_t kind) {
    auto& r = TEnumRegistry::Get();
    std::lock_guard guard(r.lock);
    const auto at = r.coded.find(kind);
    return at == r.coded.end() ? std::vector<TK8CodedEnumItem>{} : at->second.first;
}

std::optional<TK8EnumItem> GetDefaultEnumItemByID(int32_t id) {
    auto& r = TEnumRegistry::Get();
    std::lock_guard guard(r.lock);
    const auto it = r.items.find(id);
    if (it == r.items.end()) return std::nullopt;
    return it->second;
}

std::string GetDefaultEnumNameByID(int32_t id) {
    // This call takes the lock itself; std::mutex is not recursive, so it must not be held here
    // already.
    const auto item = GetDefaultEnumItemByID(id);
    return item ? item->Caption : std::string();
}

int32_t GetDefaultEnumIDByName(const std::string& caption) {
    auto& r = TEnumRegistry::Get();
    std::lock_guard guard(r.lock);
    // The registry is ordered by ID: the first match is the lowest.
    for (const auto& [id, item] : r.items)
        if (item.Caption == caption) return id;
    return 0;
}

int32_t GetDefaultEnumFamilyByID(int32_t id) {
    const auto item = GetDefaultEnumItemByID(id);
    return item ? item->Kind : 0;
}

std::vector<TK8EnumItem> DefaultEnumItems(int32_t kind) {
    auto& r = TEnumRegistry::Get();
    std::lock_guard guard(r.lock);
    std::vector<TK8EnumItem> list;
    for (const auto& [id, item] : r.items)
        if (item.Kind == kind) list.push_back(item);
    return list;
}

std::vector<TK8EnumItem> K8EnumList(TK8UIContext& context) {
    std::map<int32_t, TK8EnumItem> merged;
    {
        // The items are copied and the lock released before the query, so other threads are not
        // kept waiting on the database.
        auto& r = TEnumRegistry::Get();
        std::lock_guard guard(r.lock);
        merged = r.items;
    }
    auto rs = context.Database().Query("select EnumID, EnumValue, EnumFamily from JC_EnumDict");
    for (rs->First(); !rs->Eof(); rs->Next()) {
        TK8EnumItem item{rs->FieldByName("EnumValue").AsString(), rs->FieldByName("EnumID").AsInteger(),
                         rs->FieldByName("EnumFamily").AsInteger()};
        // A table row replaces the registered item with the same ID. std::move is only a cast, so
        // item.ID is still readable as the key.
        merged[item.ID] = std::move(item);
    }
    std::vector<TK8EnumItem> list;
    list.reserve(merged.size());
    for (auto& [id, item] : merged) list.push_back(std::move(item));
    return list;
}

std::vector<TK8EnumItem> K8EnumItems(TK8UIContext& context, int32_t kind) {
    std::vector<TK8EnumItem> list;
    // The kind is tested after merging: if item 7 is registered under kind 1 and its table row
    // says family 2, it is listed under kind 2 only.
    for (auto& item : K8EnumList(context))
        if (item.Kind == kind) list.push_back(std::move(item));
    return list;
}

}  // namespace platform
