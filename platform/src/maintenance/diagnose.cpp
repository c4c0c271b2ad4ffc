/*
 * Keeps a process-wide, lock-guarded list of diagnose items, one per item type and in order of
 * registration, which DgnsItemRegSelf changes and DiagnoseItems reads out.
 */
#include "platform/maintenance/diagnose.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

#include "platform/core/errors.h"

namespace platform {

namespace {

struct TDiagnoseEntry {
    std::type_index Type;
    std::unique_ptr<TDiagnoseBaseItem> Item;
};

struct TDiagnoseList {
    std::mutex Lock;
    std::vector<TDiagnoseEntry> Entries;
};

TDiagnoseList& diagnoseList() {
    static TDiagnoseList list;
    return list;
}

}  // namespace

// Registering a type again, or removing one that is not listed, does nothing. A different type
// whose DgnsID is already taken raises, and the list stays as it was.
void DgnsItemRegSelf(const TDiagnoseItemClass& itemClass, bool doRegister) {
    auto& list = diagnoseList();
    std::lock_guard lock(list.Lock);
    auto same = std::find_if(list.Entries.begin(), list.Entries.end(),
                             [&](const TDiagnoseEntry& e) { return e.Type == itemClass.Type; });
    if (!doRegister) {
        if (same != list.Entries.end()) list.Entries.erase(same);
        return;
    }
    if (same != list.Entries.end()) return;
    auto item = itemClass.Make();
    for (const auto& e : list.Entries)
        if (e.Item->DgnsID() == item->DgnsID())
            throw EQELException(fmt::format("数据诊断项标识 {} 已由“{}”使用，“{}”不能登记。", item->DgnsID(),
                                            e.Item->DgnsCaption(), item->DgnsCaption()));
    list.Entries.push_back({itemClass.Type, std::move(item)});
}

// The list keeps ownership. The pointers survive later registrations, because growth moves the
// unique_ptrs and not the items, but one dangles once its item is unregistered.
std::vector<const TDiagnoseBaseItem*> DiagnoseItems() {
    auto& list = diagnoseList();
    std::lock_guard lock(list.Lock);
    std::vector<const TDiagnoseBaseItem*> items;
    for (const auto& e : list.Entries) items.push_back(e.Item.get());
    return items;
}

}  // namespace platform
