// Script publishing: object wrappers make operations of live objects
// callable by name.
//
// A package publishes the operations of one of its classes with a wrapper:
//
//     class TMyWrapper : public platform::scriptpack::TCustomObjectWrapper {
//     public:
//         const std::type_info& GetObjClass() const override { return typeid(TMyModel); }
//         void DefineClass(TScriptClass& cls) override {
//             TCustomObjectWrapper::DefineClass(cls);           // inherited declarations first
//             cls.AddMethod("function Confirm:Boolean");
//             cls.AddMethod("procedure SetPipeState(AState: Integer;ANodeID: Integer=0)");
//             cls.AddConst("PipeSate_Cancel", -1);
//         }
//         void CallMethod(const TScriptInstance& instance, const std::type_info& cls,
//                         const std::string& name, const TScriptArgs& args, Variant& result) override {
//             auto* model = instance.As<TMyModel>();
//             if (!model) { result = Variant::Null(); return; }
//             if (name == "CONFIRM") result = model->Confirm();
//         }
//     };
//     ObjectWrappers().RegisterObjectWrapper<TMyWrapper>();   // at package load
//     ObjectWrappers().UnRegisterObjectWrapper<TMyWrapper>(); // at unload
//
// The wrapper serves its class and every class derived from it. A class
// served by several wrappers is served by the one for the nearest class.
// Registering a wrapper class twice keeps one; unregistering removes it and
// with it its methods.
//
// TScriptHost::Call is the caller's side: it finds the wrapper of the
// instance's class, looks the method up in the declarations (without regard
// to case), fills missing arguments from the declared defaults, converts the
// arguments to the declared types, and calls CallMethod with the name in
// upper case and the result preset to Null. An instance no wrapper serves
// answers Null; a method the class does not declare, too many or missing
// arguments, or an argument that does not convert raise EQELException.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/persist.h"
#include "platform/core/registry.h"
#include "platform/core/variant.h"

namespace platform::scriptpack {

using TScriptArgs = std::vector<Variant>;

struct TScriptParam {
    std::string Name;
    std::string Type;          // as declared: "Integer", "string", ...
    bool HasDefault = false;
    std::string Default;       // the default as written ("0", "'abc'", "True")
};

struct TScriptMethod {
    std::string Name;
    bool IsFunction = false;   // function (with a result) or procedure
    std::vector<TScriptParam> Params;
    std::string ResultType;    // empty for procedures
    std::string Declaration;   // the text it was read from
};

// Reads a declaration such as "function Confirm:Boolean" or
// "procedure SetPipeState(AState: Integer;ANodeID: Integer=0)". Parameter
// groups ("A, B: Integer"), "const"/"var" markers and defaults are read;
// raises EQELException naming the declaration when it cannot be read.
TScriptMethod ParseScriptDeclaration(std::string_view declaration);

// The published face of one class: methods and integer constants.
class TScriptClass {
public:
    explicit TScriptClass(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

    // A later declaration of a name replaces the earlier one.
    void AddMethod(std::string_view declaration);
    void AddConst(std::string name, Variant value);

    // Without regard to case; nullptr when not declared.
    const TScriptMethod* FindMethod(std::string_view name) const;
    std::optional<Variant> FindConst(std::string_view name) const;

    const std::vector<TScriptMethod>& Methods() const { return methods_; }
    const std::vector<std::pair<std::string, Variant>>& Consts() const { return consts_; }

private:
    std::string name_;
    std::vector<TScriptMethod> methods_;
    std::vector<std::pair<std::string, Variant>> consts_;
};

// A live object handed to a wrapper: an object of the object model (frames,
// data modules, models, bill models). As<T>() answers the object as T when
// its class is T or derives from T, whatever class the caller held it as.
class TScriptInstance {
public:
    TScriptInstance() = default;
    TScriptInstance(TQELBase* object) : object_(object) {}  // NOLINT: implicit on purpose

    bool IsNil() const { return object_ == nullptr; }
    // The object's own class; nullptr for no object.
    const std::type_info* Type() const { return object_ ? &typeid(*object_) : nullptr; }
    TQELBase* Object() const { return object_; }

    template <class U>
    U* As() const { return dynamic_cast<U*>(object_); }

private:
    TQELBase* object_ = nullptr;
};

class TCustomObjectWrapper {
public:
    virtual ~TCustomObjectWrapper() = default;

    // The class the wrapper serves (and its descendants).
    virtual const std::type_info& GetObjClass() const = 0;
    // Declares the methods and constants. The base declares what every
    // wrapped class shares (nothing so far): call it first.
    virtual void DefineClass(TScriptClass& cls);
    // Runs method name (upper case) on instance; cls is the class the
    // wrapper was found for. Leave result unchanged (Null) for a foreign
    // instance or a name that is not the wrapper's.
    virtual void CallMethod(const TScriptInstance& instance, const std::type_info& cls, const std::string& name,
                            const TScriptArgs& args, Variant& result) = 0;
};

// The registry of wrappers.
class TScriptObjectWrappers {
public:
    TScriptObjectWrappers();
    ~TScriptObjectWrappers();
    TScriptObjectWrappers(const TScriptObjectWrappers&) = delete;
    TScriptObjectWrappers& operator=(const TScriptObjectWrappers&) = delete;

    template <class W>
    void RegisterObjectWrapper() {
        if (!Contains(typeid(W))) Add(std::make_unique<W>());
    }
    template <class W>
    bool UnRegisterObjectWrapper() { return Remove(typeid(W)); }

    // Adds a wrapper unless one of its class is registered already.
    void Add(std::unique_ptr<TCustomObjectWrapper> wrapper);
    bool Remove(const std::type_info& wrapperClass);
    bool Contains(const std::type_info& wrapperClass) const;
    size_t Count() const;

    // The wrapper for the nearest class of type (type itself, else its
    // bases); nullptr when none serves it.
    TCustomObjectWrapper* Find(const std::type_info& type) const;
    // The declarations of the wrapper (class name from GetObjClass).
    TScriptClass ScriptClass(TCustomObjectWrapper& wrapper) const;
    // Every wrapper's class, for listings.
    std::vector<std::string> ClassNames() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The process-wide wrapper list.
TScriptObjectWrappers& ObjectWrappers();

// The caller's side.
class TScriptHost {
public:
    explicit TScriptHost(const TScriptObjectWrappers& wrappers = ObjectWrappers()) : wrappers_(wrappers) {}

    Variant Call(const TScriptInstance& instance, std::string_view method, TScriptArgs args = {}) const;
    // A constant of the instance's published class; nullopt when none.
    std::optional<Variant> Constant(const TScriptInstance& instance, std::string_view name) const;
    // The published class of the instance; nullopt when no wrapper serves it.
    std::optional<TScriptClass> ClassOf(const TScriptInstance& instance) const;

private:
    const TScriptObjectWrappers& wrappers_;
};

}  // namespace platform::scriptpack
