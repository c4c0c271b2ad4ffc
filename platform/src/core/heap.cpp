#include "platform/core/heap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "pooling.h"

namespace platform {

namespace {

constexpr size_t kLargeBlockUnit = size_t(2) << 20;
constexpr size_t kLargeShelfBytes = size_t(1) << 30;

std::atomic<bool> gKeepBlocks{false};

size_t RoundToLargeBlocks(size_t size) { return (size + kLargeBlockUnit - 1) & ~(kLargeBlockUnit - 1); }

// Every live or shelved block with its size, and the shelved ones by size.
struct BlockShelf {
    struct Entry {
        size_t Size;
        bool Shelved;
    };
    std::mutex Lock;
    std::unordered_map<void*, Entry> Sizes;
    std::unordered_map<size_t, std::vector<void*>> Free;
    size_t FreeBytes = 0;
};

BlockShelf& LargeBlockShelf() {
    static BlockShelf* shelf = new BlockShelf;  // outlives every static that frees a block
    return *shelf;
}

#if K8_OBJECT_POOL

// A fresh mapping of size bytes on a 2 MB boundary.
void* MapLargeBlock(size_t size) {
    void* raw = mmap(nullptr, size + kLargeBlockUnit, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kLargeBlockUnit - 1) & ~(kLargeBlockUnit - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const uintptr_t end = start + size + kLargeBlockUnit;
    if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    void* p = reinterpret_cast<void*>(aligned);
    madvise(p, size, MADV_HUGEPAGE);  // a hint; fine when refused
    return p;
}

void UnmapLargeBlock(void* p, size_t size) noexcept { munmap(p, size); }

#else

// Under the address sanitizer every block is its own allocation and none is
// kept, so that reads past a block or after its release are still caught.
void* MapLargeBlock(size_t size) {
    void* p = std::aligned_alloc(kLargeBlockUnit, size);
    if (!p) throw std::bad_alloc();
    return p;
}

void UnmapLargeBlock(void* p, size_t) noexcept { std::free(p); }

#endif

}  // namespace

void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_MAX, 0);
    gKeepBlocks.store(true, std::memory_order_relaxed);
    KeepFreedItems(true);
}

void* AllocateLargeBlock(size_t size) {
    size = RoundToLargeBlocks(size == 0 ? 1 : size);
    BlockShelf& shelf = LargeBlockShelf();
    {
        std::lock_guard lock(shelf.Lock);
        auto it = shelf.Free.find(size);
        if (it != shelf.Free.end() && !it->second.empty()) {
            void* p = it->second.back();
            it->second.pop_back();
            shelf.FreeBytes -= size;
            shelf.Sizes[p].Shelved = false;
            return p;
        }
    }
    void* p = MapLargeBlock(size);
    try {
        std::lock_guard lock(shelf.Lock);
        shelf.Sizes.emplace(p, BlockShelf::Entry{size, false});
    } catch (...) {
        UnmapLargeBlock(p, size);
        throw;
    }
    return p;
}

bool FreeLargeBlock(void* block) noexcept {
    if (!block) return false;
    BlockShelf& shelf = LargeBlockShelf();
    size_t size = 0;
    {
        std::lock_guard lock(shelf.Lock);
        auto it = shelf.Sizes.find(block);
        if (it == shelf.Sizes.end()) return false;
        if (it->second.Shelved) return true;  // freed twice: it stays on the shelf once
        size = it->second.Size;
        if (K8_OBJECT_POOL && gKeepBlocks.load(std::memory_order_relaxed) && shelf.FreeBytes + size <= kLargeShelfBytes) {
            try {
                shelf.Free[size].push_back(block);
                shelf.FreeBytes += size;
                it->second.Shelved = true;
                return true;
            } catch (...) {
                // no room to note it: give it back below
            }
        }
        shelf.Sizes.erase(it);
    }
    UnmapLargeBlock(block, size);
    return true;
}

}  // namespace platform
