// Whether freed objects are pooled and kept for reuse (objpool.cpp,
// keptitems.cpp): not under the address sanitizer, so that it still sees
// each object's own block and lifetime. Test code built without the
// sanitizer for a sanitized product is told so with K8_OBJECT_POOL=0.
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
