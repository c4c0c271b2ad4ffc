#include "platform/core/heap.h"

#include <malloc.h>

namespace platform {

void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    KeepFreedItems(true);
}

}  // namespace platform
