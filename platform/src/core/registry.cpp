/*
 * Keeps tables that map a 32-bit key to the classes registered under it and answers lookups by
 * key, name or type. A ClassRegistrar puts its entries in when constructed and takes them out when
 * destroyed, so registration follows the life of that object. Lookups take a shared lock and
 * changes an exclusive one; results are copies, so callers hold no reference into the table.
 * CreateRaw builds an object through the registered Create function. Five accessor functions at
 * the end own the registries, and ClassDefinitionConflicts compares the entries across them.
 */
#include "platform/core/registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <shared_mutex>

#include <fmt/format.h>

#include "platform/core/text.h"

namespace platform {

// Pads to eight digits, so 0x1A2 prints as 0x000001A2.
std::string ClassIDToStr(ClassID id) { return fmt::format("0x{:08X}", id); }

// Walks up the base classes depth first. A type counts as inheriting from itself, which is also
// where a successful search ends.
bool TypeInheritsFrom(const std::type_info& derived, const std::type_info& base) {
    if (derived == base) return true;
    // The Itanium C++ ABI records the direct bases of a class in its type_info.
    if (auto* si = dynamic_cast<const abi::__si_class_type_info*>(&derived))
        return TypeInheritsFrom(*si->__base_type, base);
    // Classes with several bases, or with a virtual or non-public one, carry this record. The
    // flags of a base are not looked at, so a private base counts too.
    if (auto* vmi = dynamic_cast<const abi::__vmi_class_type_info*>(&derived)) {
        for (unsigned i = 0; i < vmi->__base_count; ++i)
            if (TypeInheritsFrom(*vmi->__base_info[i].__base_type, base)) return true;
    }
    // A class without bases matches neither record, which ends the recursion.
    return false;
}

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'ed buffer that must go back through free. On failure it
    // returns null, which free accepts, and the mangled name is used instead.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = (status == 0 && name) ? name : type.name();
    std::free(name);
    return result;
}

// ---- registry core -----------------------------------------------------------

struct ClassRegistryCore::Impl {
    // One class under one key. Count is the number of Register calls not yet undone, so a class
    // registered twice stays until the second Unregister.
    struct Slot {
        ClassInfo Info;
        int Count = 0;
    };
    // Mutable because the const lookups lock it as well.
    mutable std::shared_mutex Mutex;
    // Per key the classes in registration order (one unless keys are shared).
    std::map<uint32_t, std::vector<Slot>> Slots;
    // Set in the constructor and not changed afterwards, so SharedKeys() reads it without the
    // lock.
    bool SharedKeys = false;
};

ClassRegistryCore::ClassRegistryCore(const char* title, bool sharedKeys)
    : title_(title), impl_(std::make_unique<Impl>()) {
    impl_->SharedKeys = sharedKeys;
}
ClassRegistryCore::~ClassRegistryCore() = default;

bool ClassRegistryCore::SharedKeys() const { return impl_->SharedKeys; }

// Adds a class, or counts one more registration when the same class is already under the key.
void ClassRegistryCore::Register(const RegistryEntry& entry) {
    // The code below and the lookups dereference Type, so an entry without it must not get into
    // the table.
    if (!entry.Info.Type) throw EQELException(fmt::format("{}：类 {} 缺少类型信息。", title_, entry.Info.Name));
    std::unique_lock lock(impl_->Mutex);
    // This creates an empty list for a new key. Both throws below need a non-empty list, so a
    // refused entry leaves no empty key behind.
    auto& slots = impl_->Slots[entry.Key];
    for (auto& slot : slots)
        if (*slot.Info.Type == *entry.Info.Type) {
            // The type_info objects are compared by value, as one class may have several of them
            // in a process. The same type with another ID, version or size means two parts of the
            // program were built with different definitions.
            const ClassInfo& kept = slot.Info;
            if (kept.ID != entry.Info.ID || kept.Version != entry.Info.Version || kept.Size != entry.Info.Size)
                throw EQELException(fmt::format("{}：类 {} 有两个不同的定义（类标识 {} 与 {}，版本 {} 与 {}，大小 {} 与 {}）。",
                                                title_, DemangledTypeName(*entry.Info.Type), ClassIDToStr(kept.ID),
                                                ClassIDToStr(entry.Info.ID), kept.Version, entry.Info.Version,
                                                kept.Size, entry.Info.Size));
            ++slot.Count;
            return;
        }
    // A different class under a taken key is accepted only where keys are shared; it then goes
    // behind the earlier ones.
    if (!slots.empty() && !impl_->SharedKeys) {
        throw EQELException(fmt::format("{}：{} 已由类 {} 注册，不能再注册类 {}。", title_, ClassIDToStr(entry.Key),
                                        slots.front().Info.Name, entry.Info.Name));
    }
    slots.push_back(Impl::Slot{entry.Info, 1});
}

// Undoes one Register call; false means that the type was not registered under this key.
bool ClassRegistryCore::Unregister(uint32_t key, const std::type_info& type) {
    std::unique_lock lock(impl_->Mutex);
    auto it = impl_->Slots.find(key);
    if (it == impl_->Slots.end()) return false;
    auto& slots = it->second;
    for (auto s = slots.begin(); s != slots.end(); ++s) {
        if (*s->Info.Type != type) continue;
        // Erasing invalidates the iterator, so the method returns right after instead of going on
        // with the loop.
        if (--s->Count <= 0) slots.erase(s);
        if (slots.empty()) impl_->Slots.erase(it);
        return true;
    }
    return false;
}

// With shared keys this answers the earliest registered class still present; FindAll gives the
// others too.
std::optional<ClassInfo> ClassRegistryCore::Find(uint32_t key) const {
    std::shared_lock lock(impl_->Mutex);
    auto it = impl_->Slots.find(key);
    if (it == impl_->Slots.end() || it->second.empty()) return std::nullopt;
    return it->second.front().Info;
}

std::vector<ClassInfo> ClassRegistryCore::FindAll(uint32_t key) const {
    std::shared_lock lock(impl_->Mutex);
    std::vector<ClassInfo> all;
    if (auto it = impl_->Slots.find(key); it != impl_->Slots.end())
        for (const auto& slot : it->second) all.push_back(slot.Info);
    return all;
}

// Tests just the class that Find(key) answers, so a registered key with another version gives
// nullopt as well.
std::optional<ClassInfo> ClassRegistryCore::Find(uint32_t key, int32_t version) const {
    auto info = Find(key);
    if (info && info->Version != version) return std::nullopt;
    return info;
}

// Scans in ascending key order and ignores ASCII case. If two classes have the same name, the one
// with the lower key is answered.
std::optional<ClassInfo> ClassRegistryCore::FindByName(std::string_view name) const {
    std::shared_lock lock(impl_->Mutex);
    for (const auto& [key, slots] : impl_->Slots)
        for (const auto& slot : slots)
            if (SameText(slot.Info.Name, name)) return slot.Info;
    return std::nullopt;
}

// A class registered under several keys gives the lowest of them.
std::optional<uint32_t> ClassRegistryCore::KeyOf(const std::type_info& type) const {
    std::shared_lock lock(impl_->Mutex);
    for (const auto& [key, slots] : impl_->Slots)
        for (const auto& slot : slots)
            if (*slot.Info.Type == type) return key;
    return std::nullopt;
}

std::string ClassRegistryCore::NameOf(uint32_t key) const {
    auto info = Find(key);
    return info ? info->Name : "";
}

bool ClassRegistryCore::InheritsFrom(uint32_t key, const std::type_info& base) const {
    auto info = Find(key);
    return info && TypeInheritsFrom(*info->Type, base);
}

// The two lookups lock separately, so the registry may change between them; the test works on the
// copies. An unknown key on either side gives false.
bool ClassRegistryCore::InheritsFrom(uint32_t key, uint32_t baseKey) const {
    auto info = Find(key);
    auto base = Find(baseKey);
    return info && base && TypeInheritsFrom(*info->Type, *base->Type);
}

// Ordered by key, then by registration. The copy lets a caller loop over the entries without
// holding the lock.
std::vector<RegistryEntry> ClassRegistryCore::Entries() const {
    std::shared_lock lock(impl_->Mutex);
    std::vector<RegistryEntry> all;
    for (const auto& [key, slots] : impl_->Slots)
        for (const auto& slot : slots) all.push_back(RegistryEntry{key, slot.Info});
    return all;
}

// Counts classes, not keys, and a class registered repeatedly under one key counts once.
size_t ClassRegistryCore::Count() const {
    std::shared_lock lock(impl_->Mutex);
    size_t n = 0;
    for (const auto& [key, slots] : impl_->Slots) n += slots.size();
    return n;
}

// Null can mean an unknown key or a class without a Create function. info is filled in the second
// case and left alone in the first.
void* ClassRegistryCore::CreateRaw(uint32_t key, ClassInfo* info) const {
    auto found = Find(key);
    if (!found) return nullptr;
    if (info) *info = *found;
    // Outside the lock: a constructor may use the registry itself.
    return found->Create ? found->Create() : nullptr;
}

// Looks the key up again to tell the two failures apart, and throws in both cases.
void RaiseClassNotCreatable(const ClassRegistryCore& registry, uint32_t key) {
    if (auto info = registry.Find(key))
        throw EQELException(fmt::format("{}：类 {}（{}）没有缺省构造，不能按类标识创建。", registry.Title(),
                                        info->Name, ClassIDToStr(key)));
    throw EQELException(fmt::format("{}：{} 没有注册。", registry.Title(), ClassIDToStr(key)));
}

// ---- one definition per class ------------------------------------------------

std::vector<std::string> ClassDefinitionConflicts(std::initializer_list<const ClassRegistryCore*> registries) {
    struct Seen {
        const ClassRegistryCore* Registry;
        ClassInfo Info;
    };
    auto describe = [](const Seen& s) {
        return fmt::format("{} {} {} 版本 {} 大小 {}", s.Registry->Title(), ClassIDToStr(s.Info.ID), s.Info.Name,
                           s.Info.Version, s.Info.Size);
    };
    // The same entries are indexed twice: by type name to find one class described differently,
    // and by ID to find different classes with one ID.
    std::map<std::string, std::vector<Seen>> byType;
    std::map<ClassID, std::vector<std::pair<std::string, Seen>>> byID;
    for (const ClassRegistryCore* registry : registries)
        for (const RegistryEntry& e : registry->Entries()) {
            const std::string type = DemangledTypeName(*e.Info.Type);
            // Entries marked SharedType are left out of the comparison per class but still take
            // part in the one per ID.
            if (!e.Info.SharedType) byType[type].push_back({registry, e.Info});
            byID[e.Info.ID].push_back({type, Seen{registry, e.Info}});
        }
    std::vector<std::string> conflicts;
    for (const auto& [type, seen] : byType) {
        // Comparing with the first entry is enough: if all equal it, they equal each other. The
        // list has at least one element, since a key is made only together with its first
        // push_back.
        const ClassInfo& first = seen.front().Info;
        bool differs = false;
        for (const Seen& s : seen)
            differs = differs || s.Info.ID != first.ID || s.Info.Version != first.Version ||
                      s.Info.Size != first.Size || std::string_view(s.Info.Name) != first.Name;
        if (!differs) continue;
        std::string line = type + "：";
        for (size_t i = 0; i < seen.size(); ++i) line += (i ? "；" : "") + describe(seen[i]);
        conflicts.push_back(line);
    }
    for (const auto& [id, seen] : byID) {
        bool differs = false;
        // One ID held by class A in two registries is no conflict; held by A and B it gives one
        // line naming both.
        for (const auto& s : seen) differs = differs || s.first != seen.front().first;
        if (!differs) continue;
        std::string line = ClassIDToStr(id) + "：";
        for (size_t i = 0; i < seen.size(); ++i) line += (i ? "；" : "") + seen[i].first + "（" + describe(seen[i].second) + "）";
        conflicts.push_back(line);
    }
    return conflicts;
}

std::vector<std::string> ClassDefinitionConflicts() {
    return ClassDefinitionConflicts(
        {&BaseRegistry(), &FrameRegistry(), &DataModuleRegistry(), &ModelRegistry(), &BillModelRegistry()});
}

// ---- registrar ---------------------------------------------------------------

ClassRegistrar::ClassRegistrar(ClassRegistryCore& registry, std::initializer_list<RegistryEntry> entries)
    : registry_(registry) {
    // Room is taken beforehand so that push_back need not allocate after Register has succeeded; a
    // failure there would leave an entry registered but not noted for removal.
    entries_.reserve(entries.size());
    try {
        for (const auto& e : entries) {
            registry_.Register(e);
            entries_.push_back(e);
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the undoing
        // happens here. If the third entry is refused, the second and then the first are removed.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) registry_.Unregister(it->Key, *it->Info.Type);
        throw;
    }
}

// Removes in reverse order of registration. The registry is held by reference and must outlive
// this object.
ClassRegistrar::~ClassRegistrar() {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) registry_.Unregister(it->Key, *it->Info.Type);
}

// ---- the registries ----------------------------------------------------------

ClassRegistry<TQELBase>& BaseRegistry() {
    // Created on the first call, so registrars in other source files can use it during static
    // initialization whatever the order. A static registrar that gets the registry through this
    // function is destroyed before it.
    static ClassRegistry<TQELBase> registry("类注册表");
    return registry;
}
ClassRegistry<TQELClientBaseFrame>& FrameRegistry() {
    static ClassRegistry<TQELClientBaseFrame> registry("框架注册表");
    return registry;
}
ClassRegistry<TQELClientDataModule>& DataModuleRegistry() {
    static ClassRegistry<TQELClientDataModule> registry("数据模块注册表");
    return registry;
}
ClassRegistry<TQELBaseModel>& ModelRegistry() {
    static ClassRegistry<TQELBaseModel> registry("模型注册表");
    return registry;
}
ClassRegistry<TAbstractBusinessModel>& BillModelRegistry() {
    // Passes true for shared keys, so several classes may be registered under one key here.
    static ClassRegistry<TAbstractBusinessModel> registry("单据模型注册表", true);
    return registry;
}

}  // namespace platform
