// Interfaces by identifier.
#include "platform/core/interfaces.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/registry.h"

namespace platform {

// Keeps objects by interface identifier, each with the type it was registered as. Registering an
// identifier again replaces its object and type in place, so the table gains no second entry and
// Unregister needs to erase just one. The recorded type is what lets FindRaw check a request
// before it hands out an untyped pointer.
void TInterfaceTable::RegisterRaw(const TGUID& iid, std::shared_ptr<void> object, const std::type_info& type) {
    CheckObjNotNil(object.get(), "接口" + GUIDToString(iid));
    for (auto& e : entries_)
        if (e.IID == iid) {
            e.Object = std::move(object);
            e.Type = &type;
            return;
        }
    entries_.push_back({iid, std::move(object), &type});
}

bool TInterfaceTable::Unregister(const TGUID& iid) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.IID == iid; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

bool TInterfaceTable::Supports(const TGUID& iid) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.IID == iid; });
}

// Null means the identifier is not registered; a different type throws instead. The pointer
// carries no ownership: it is good only while the entry or another owner holds the object.
void* TInterfaceTable::FindRaw(const TGUID& iid, const std::type_info& type) const {
    for (const auto& e : entries_)
        if (e.IID == iid) {
            if (*e.Type != type)
                throw EQELException("接口" + GUIDToString(iid) + "的类型是" + DemangledTypeName(*e.Type) + "，不是" +
                                    DemangledTypeName(type) + "。");
            return e.Object.get();
        }
    return nullptr;
}

}  // namespace platform
