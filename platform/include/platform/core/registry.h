// Class identifiers and the process-wide class registries.
//
// Every persistent class answers a 32-bit class identifier (the package code
// in the high half) through K8_CLASS (persist.h). A registry maps a key (the
// class identifier, or the bill-model number in the bill-model registry) to
// the class's name, version, C++ type and factory. Each source unit
// registers its classes with one static registrar object; the registrar
// unregisters them when the unit is unloaded (the shared library closes or
// the program ends):
//
//     K8_REGISTER_CLASSES(TYKJHJobItem, TYKJHJob, TYKJHTreeJob);   // base registry
//
// Registering the same class again under the same key only counts up (a unit
// loaded twice registers nothing new; the last unregistration removes it).
// Registering another class under a key in use raises EQELException (from
// a static registrar this stops the program at load: an identifier was given
// to two classes).
//
// Registries: BaseRegistry() (persistent objects: jobs, items, atoms,
// conditions, rows), FrameRegistry() (client frames), DataModuleRegistry()
// (client data modules), ModelRegistry() (models by class identifier) and
// BillModelRegistry() (bill models by bill-model number; one number may
// list several classes, and bases share number 0). All are safe to use from
// several threads.
//
// Derivation questions use the C++ run-time type information of the
// registered classes: InheritsFrom(id, typeid(Base)) answers whether the
// class registered under id is Base or derives from it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/pp.h"

namespace platform {

// The one marking of a class that is deliberately not registered: it is
// made only by the code that owns it, never from a stream or by class
// identifier. Put in the class's public part with the reason; registering
// the class then fails to compile. Classes derived from it are not marked.
//
//     class TSplitableJob : public platform::TQELJob {
//     public:
//         K8_NOT_REGISTERED(TSplitableJob, "the base of the split jobs, never sent itself");
#define K8_NOT_REGISTERED(T, why)  \
    using K8NotRegisteredSelf = T; \
    static constexpr const char* K8NotRegisteredWhy = why

template <class T>
inline constexpr bool IsNotRegistered = [] {
    if constexpr (requires { typename T::K8NotRegisteredSelf; })
        return std::is_same_v<typename T::K8NotRegisteredSelf, T>;
    else
        return false;
}();


using ClassID = uint32_t;

// Text of a class identifier for messages: "0x13200002".
std::string ClassIDToStr(ClassID id);

// Whether class `derived` is class `base` or derives from it (public or not,
// directly or through any chain), from the run-time type information.
bool TypeInheritsFrom(const std::type_info& derived, const std::type_info& base);

// Readable C++ name of a type ("treasury_jobs::TYKJHJob").
std::string DemangledTypeName(const std::type_info& type);

// What a registry knows of one class. Trivially copyable; Name points at a
// string literal of the class.
struct ClassInfo {
    ClassID ID = 0;                  // the class identifier
    int32_t Version = 0;             // the class version
    const char* Name = "";           // class name, e.g. "TYKJHJob"
    const std::type_info* Type = nullptr;
    void* (*Create)() = nullptr;     // new object as a pointer to the registry's base type; may be null
    size_t Size = 0;                 // sizeof the class as the registering unit saw it
    bool SharedType = false;         // one C++ type under many identifiers (the catalogue's table rows and labels)
};

struct RegistryEntry {
    uint32_t Key = 0;  // class identifier, or bill-model number
    ClassInfo Info;
};

// The untyped core of a registry (registry.cpp).
class ClassRegistryCore {
public:
    // sharedKeys: several classes may be registered under one key (the
    // bill-model registry: one bill-model number, several model classes).
    explicit ClassRegistryCore(const char* title, bool sharedKeys = false);
    ~ClassRegistryCore();
    ClassRegistryCore(const ClassRegistryCore&) = delete;
    ClassRegistryCore& operator=(const ClassRegistryCore&) = delete;

    const char* Title() const { return title_; }
    bool SharedKeys() const;

    // Registers, or counts up when the same C++ type is already registered
    // under key; raises EQELException when another class holds the key
    // (unless keys are shared: the class is then added after the others),
    // and when the same C++ type comes again with another identifier,
    // version or size: two units saw two different definitions of it.
    void Register(const RegistryEntry& entry);
    // Counts down; removes the entry when the count reaches zero. Answers
    // false when key is not registered for that type.
    bool Unregister(uint32_t key, const std::type_info& type);

    // The class under key (the first registered when keys are shared).
    std::optional<ClassInfo> Find(uint32_t key) const;
    // Every class under key, in registration order.
    std::vector<ClassInfo> FindAll(uint32_t key) const;
    // The entry only when its class version equals version.
    std::optional<ClassInfo> Find(uint32_t key, int32_t version) const;
    // By class name, ASCII case-insensitive; the first of several.
    std::optional<ClassInfo> FindByName(std::string_view name) const;
    // The key under which the C++ type is registered.
    std::optional<uint32_t> KeyOf(const std::type_info& type) const;
    bool Contains(uint32_t key) const { return Find(key).has_value(); }
    // Class name registered under key; "" when none.
    std::string NameOf(uint32_t key) const;
    // Whether the class under key is `base` or derives from it; false when unknown.
    bool InheritsFrom(uint32_t key, const std::type_info& base) const;
    // Whether the class under `key` is the class under `baseKey` or derives from it.
    bool InheritsFrom(uint32_t key, uint32_t baseKey) const;
    // Every entry, ordered by key.
    std::vector<RegistryEntry> Entries() const;
    size_t Count() const;

protected:
    // Raw object from the factory of key; nullptr when key is unknown or has
    // no factory (abstract class).
    void* CreateRaw(uint32_t key, ClassInfo* info) const;

private:
    struct Impl;
    const char* title_;
    std::unique_ptr<Impl> impl_;
};

template <class Base>
class ClassRegistry : public ClassRegistryCore {
public:
    using ClassRegistryCore::ClassRegistryCore;

    // The registry entry of T (which carries K8_CLASS or a like declaration
    // giving K8ClassID, K8ClassVersion, K8ClassName and K8Self).
    template <class T>
    static RegistryEntry EntryOf() { return EntryOf<T>(T::K8ClassID); }
    template <class T>
    static RegistryEntry EntryOf(uint32_t key) {
        static_assert(std::is_same_v<typename T::K8Self, T>,
                      "the class lacks its own class declaration (K8_CLASS)");
        static_assert(!IsNotRegistered<T>, "the class is marked K8_NOT_REGISTERED");
        ClassInfo info;
        info.ID = T::K8ClassID;
        info.Version = T::K8ClassVersion;
        info.Name = T::K8ClassName;
        info.Type = &typeid(T);
        info.Size = sizeof(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.Create = []() -> void* { return static_cast<Base*>(new T()); };
        return RegistryEntry{key, info};
    }

    using ClassRegistryCore::Register;
    template <class T>
    void Register() { ClassRegistryCore::Register(EntryOf<T>()); }
    template <class T>
    void Register(uint32_t key) { ClassRegistryCore::Register(EntryOf<T>(key)); }
    template <class T>
    bool Unregister() { return ClassRegistryCore::Unregister(T::K8ClassID, typeid(T)); }
    template <class T>
    bool Unregister(uint32_t key) { return ClassRegistryCore::Unregister(key, typeid(T)); }
    using ClassRegistryCore::Unregister;

    // A new object of the class under key; nullptr when unknown or abstract.
    std::unique_ptr<Base> TryCreate(uint32_t key) const {
        return std::unique_ptr<Base>(static_cast<Base*>(CreateRaw(key, nullptr)));
    }
    // A new object of the class under key; raises EQELException naming the
    // key when the class is not registered or cannot be created.
    std::unique_ptr<Base> Create(uint32_t key) const {
        if (auto p = TryCreate(key)) return p;
        RaiseCannotCreate(key);
    }
    // A new object when the class under key is T or derives from it; nullptr otherwise.
    template <class T>
    std::unique_ptr<T> TryCreateAs(uint32_t key) const {
        if (!InheritsFrom(key, typeid(T))) return nullptr;
        auto p = TryCreate(key);
        if (auto* t = dynamic_cast<T*>(p.get())) {
            p.release();
            return std::unique_ptr<T>(t);
        }
        return nullptr;
    }
    template <class T>
    bool InheritsFrom(uint32_t key) const { return ClassRegistryCore::InheritsFrom(key, typeid(T)); }
    using ClassRegistryCore::InheritsFrom;

private:
    [[noreturn]] void RaiseCannotCreate(uint32_t key) const;
};

// Registers entries on construction and unregisters them on destruction:
// one static object per source unit (K8_REGISTER_CLASSES) is the unit's
// initialization and finalization.
class ClassRegistrar {
public:
    ClassRegistrar(ClassRegistryCore& registry, std::initializer_list<RegistryEntry> entries);
    ~ClassRegistrar();
    ClassRegistrar(const ClassRegistrar&) = delete;
    ClassRegistrar& operator=(const ClassRegistrar&) = delete;

private:
    ClassRegistryCore& registry_;
    std::vector<RegistryEntry> entries_;
};

// Bases of the registries that later layers fill.
class TQELBase;
class TQELClientBaseFrame;
class TQELClientDataModule;
class TQELBaseModel;
class TAbstractBusinessModel;

ClassRegistry<TQELBase>& BaseRegistry();
ClassRegistry<TQELClientBaseFrame>& FrameRegistry();
ClassRegistry<TQELClientDataModule>& DataModuleRegistry();
ClassRegistry<TQELBaseModel>& ModelRegistry();
ClassRegistry<TAbstractBusinessModel>& BillModelRegistry();  // keyed by bill-model number (shared keys)

// Registers T in the base registry (TQELBase.ModuleRegSelf) / removes it.
template <class T>
void ModuleRegSelf() { BaseRegistry().Register<T>(); }
template <class T>
void ModuleUnRegSelf() { BaseRegistry().Unregister<T>(); }

[[noreturn]] void RaiseClassNotCreatable(const ClassRegistryCore& registry, uint32_t key);

// One definition per class: over the given registries, every C++ class
// (by its qualified name) must carry one class identifier, version, class
// name and size wherever it is registered (a shared type excepted), and
// every class identifier must name one C++ class. Answers one line per
// breach, naming the class or identifier and what the registries hold;
// empty when all agree. Run over everything the loaded packages registered,
// it finds a class defined twice with other members (units that include
// different headers declaring one name).
std::vector<std::string> ClassDefinitionConflicts(std::initializer_list<const ClassRegistryCore*> registries);
// The same over the five registries of the process.
std::vector<std::string> ClassDefinitionConflicts();

template <class Base>
void ClassRegistry<Base>::RaiseCannotCreate(uint32_t key) const {
    RaiseClassNotCreatable(*this, key);
}

}  // namespace platform

#define K8_REGISTRY_ENTRY_(Base, T) ::platform::ClassRegistry<Base>::EntryOf<T>(),

// A static registrar for the given registry (an expression such as
// ::platform::FrameRegistry()) with its base type; registers the classes in
// the order given.
#define K8_REGISTER_CLASSES_IN(registry, Base, ...)                                \
    namespace {                                                                    \
    const ::platform::ClassRegistrar K8_PP_CAT(k8_registrar_, __COUNTER__){        \
        registry, {K8_PP_FOR_EACH(K8_REGISTRY_ENTRY_, Base, __VA_ARGS__)}};        \
    }                                                                              \
    static_assert(true, "K8_REGISTER_CLASSES")

// The unit's registration of persistent classes in the base registry.
#define K8_REGISTER_CLASSES(...) \
    K8_REGISTER_CLASSES_IN(::platform::BaseRegistry(), ::platform::TQELBase, __VA_ARGS__)
