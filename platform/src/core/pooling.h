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

namespace platform::detail {
// Whether the product pools freed objects (K8_OBJECT_POOL as the product
// was compiled).
bool ObjectPoolOn() noexcept;
// Whether freed items are kept for reuse (KeepFreedItems, heap.h).
bool FreedItemsKept() noexcept;
}  // namespace platform::detail
