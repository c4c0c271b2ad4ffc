// Blocks of the persistent objects (TQELBase::operator new / delete).
//
// Jobs, collections and record caches create and free their items by the
// thousand: a job of 100,000 items read afresh makes 100,000 objects of the
// same few sizes, and frees them all together. The C library's allocator
// serves blocks of an item's size (around a kilobyte) from its sorted bins,
// merging free neighbours as it goes, which made the allocator the larger
// part of such a read. Here every size class (16-byte steps up to
// kMaxPooled) has a free list per thread: a block is taken from its list
// or, when the list is empty, from a fresh slab carved into blocks laid one
// after the other, so that the items of one read also lie one after the
// other in memory. Freed blocks go back to the list of the thread that
// frees them and are kept for the next objects of that size (as the long-
// running processes keep freed memory anyway, see heap.h): the memory the
// objects took at their peak stays with the process. A thread that ends
// hands its lists to a shared depot, where the next thread short of blocks
// takes them. Larger objects, and every object in a build with the address
// sanitizer (so that it still sees each object's own block), go to the
// global operator new.
#include "platform/core/persist.h"

#include <cstdlib>
#include <mutex>
#include <new>

#include "pooling.h"

namespace platform::detail {

bool ObjectPoolOn() noexcept { return K8_OBJECT_POOL; }

#if K8_OBJECT_POOL

namespace {

constexpr size_t kStep = 16;
constexpr size_t kMaxPooled = 4096;
constexpr size_t kClasses = kMaxPooled / kStep;
constexpr size_t kSlabBytes = 256 * 1024;

struct FreeBlock {
    FreeBlock* Next;
};

// Lists that threads left behind when they ended.
struct Depot {
    std::mutex Mutex;
    FreeBlock* Lists[kClasses] = {};
};

Depot& TheDepot() {
    static Depot* depot = new Depot;  // never destroyed: threads may end after the statics
    return *depot;
}

// The thread's free lists: a plain array, so that it stays usable while the
// thread ends (objects freed by destructors that run after tEnd's).
thread_local FreeBlock* tLists[kClasses];

// Hands the thread's lists to the depot when the thread ends.
struct ThreadEnd {
    ~ThreadEnd() {
        Depot& depot = TheDepot();
        std::lock_guard lock(depot.Mutex);
        for (size_t c = 0; c < kClasses; ++c) {
            FreeBlock* head = tLists[c];
            if (!head) continue;
            FreeBlock* last = head;
            while (last->Next) last = last->Next;
            last->Next = depot.Lists[c];
            depot.Lists[c] = head;
            tLists[c] = nullptr;
        }
    }
};
thread_local ThreadEnd tEnd;

// Makes sure the thread's lists go to the depot when it ends; called on the
// slow paths (a list found empty), which every thread takes before its
// lists hold anything.
[[gnu::noinline]] void EnsureHandedOnAtEnd() {
    [[maybe_unused]] static thread_local ThreadEnd* end = &tEnd;
}

// Refills the empty list of class c: the depot's blocks, else a new slab.
[[gnu::noinline]] FreeBlock* Refill(size_t c) {
    EnsureHandedOnAtEnd();
    {
        Depot& depot = TheDepot();
        std::lock_guard lock(depot.Mutex);
        if (FreeBlock* head = depot.Lists[c]) {
            depot.Lists[c] = nullptr;
            return head;
        }
    }
    const size_t size = (c + 1) * kStep;
    const size_t count = kSlabBytes / size;
    // Slabs are never freed: their blocks live on in the free lists.
    char* slab = static_cast<char*>(::operator new(count * size));
    // Linked in address order, so consecutive objects lie side by side.
    for (size_t i = 0; i + 1 < count; ++i)
        reinterpret_cast<FreeBlock*>(slab + i * size)->Next = reinterpret_cast<FreeBlock*>(slab + (i + 1) * size);
    reinterpret_cast<FreeBlock*>(slab + (count - 1) * size)->Next = nullptr;
    return reinterpret_cast<FreeBlock*>(slab);
}

}  // namespace

void* AllocObjectBlock(size_t size) {
    if (size == 0 || size > kMaxPooled) return ::operator new(size);
    const size_t c = (size - 1) / kStep;
    FreeBlock*& head = tLists[c];
    FreeBlock* block = head;
    if (!block) block = Refill(c);
    head = block->Next;
    return block;
}

void FreeObjectBlock(void* p, size_t size) noexcept {
    if (!p) return;
    if (size == 0 || size > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    const size_t c = (size - 1) / kStep;
    FreeBlock* block = static_cast<FreeBlock*>(p);
    FreeBlock*& head = tLists[c];
    if (!head) EnsureHandedOnAtEnd();
    block->Next = head;
    head = block;
}

#else

void* AllocObjectBlock(size_t size) { return ::operator new(size); }
void FreeObjectBlock(void* p, size_t) noexcept { ::operator delete(p); }

#endif

}  // namespace platform::detail
