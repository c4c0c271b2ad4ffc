// Interfaces by identifier: the one way an object offers services that
// callers look up by interface GUID (the login context offers the rights
// interface, a bill tracer its function registry).
//
//     context.Interfaces().Register<TAuthCert>(IID_AuthCert(), cert);
//     if (auto* cert = context.Interfaces().Find<TAuthCert>(IID_AuthCert())) ...
//
// An interface is registered as a shared pointer of its own type and found
// as that type; asking for another type raises EQELException.
#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/core/guid.h"

namespace platform {

class TInterfaceTable {
public:
    // Replaces an interface registered under the same identifier.
    template <class I>
    void Register(const TGUID& iid, std::shared_ptr<I> object) {
        RegisterRaw(iid, std::static_pointer_cast<void>(std::move(object)), typeid(I));
    }
    // Answers whether an interface was registered under iid.
    bool Unregister(const TGUID& iid);
    // nullptr when none is registered under iid.
    template <class I>
    I* Find(const TGUID& iid) const { return static_cast<I*>(FindRaw(iid, typeid(I))); }
    bool Supports(const TGUID& iid) const;

private:
    struct Entry {
        TGUID IID;
        std::shared_ptr<void> Object;
        const std::type_info* Type;
    };
    void RegisterRaw(const TGUID& iid, std::shared_ptr<void> object, const std::type_info& type);
    void* FindRaw(const TGUID& iid, const std::type_info& type) const;
    std::vector<Entry> entries_;
};

}  // namespace platform
