// Whether freed objects are pooled and kept for reuse (objpool.cpp,
// keptitems.cpp): not under the address sanitizer, so that it still sees
// each object's own block and lifetime. Test code built without the
// sanitizer for a sanitized product asks ObjectPoolOn(), which answers
// for the product as it was built.
#pragma once

#if defined(K8_OBJECT_POOL)
#elif defined(__SANITIZE_ADDRESS__)
#define K8_OBJECT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define K8_OBJECT_POOL 0
#endif
#endif
#ifndef K8_OBJECT_POOL
#define K8_OBJECT_POOL 1
#endif

#include <algorithm>
#include <cstdlib>

namespace platform::detail {

// Room for one more in a list of kept things held with realloc (the
// shelves live in plain thread-locals, usable while their thread ends):
// doubled, from 64, when full; false when memory is short.
template <class T>
bool RoomForOneMore(T**& items, size_t count, size_t& capacity) noexcept {
    if (count < capacity) return true;
    const size_t grown = std::max<size_t>(64, capacity * 2);
    auto* larger = static_cast<T**>(std::realloc(items, grown * sizeof(T*)));
    if (!larger) return false;
    items = larger;
    capacity = grown;
    return true;
}

// Whether the product pools freed objects (K8_OBJECT_POOL as the product
// was compiled).
bool ObjectPoolOn() noexcept;
// Whether freed items are kept for reuse (KeepFreedItems, heap.h).
bool FreedItemsKept() noexcept;
}  // namespace platform::detail
