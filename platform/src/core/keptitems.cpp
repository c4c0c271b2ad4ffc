// Items collections free, kept for the next read (persist.h: FreeItem,
// TakeKeptItem; heap.h: KeepFreedItems).
//
// A fresh collection read in makes every item anew: each text longer than
// the string's inline buffer is one more allocation, and freeing the
// collection destroys them all again. Where freed items are kept (the
// long-running processes), a collection hands the bare record items it
// frees to the thread's shelf for their class, as they are, and takes them
// back for the next frames of that class and version: the read overwrites
// every value such an item holds, and its texts reuse their buffers. A bare
// record item has no state beyond its declared record (see
// TQELBase::ReusableSize), so one taken from the shelf and read into is what
// a new item read into would be.
//
// A class identifier names one class: the shelf keeps the items of an
// identifier of the class it first kept under it only, and a collection
// takes a kept item only when it accepts it (ValidateItem). The shelf holds
// at most kKeptBytes of items per thread, of at most kKeptClasses classes;
// beyond that items are deleted as before. It lives in
// plain thread-locals, so that it stays usable while its thread ends; a
// thread that ends deletes its kept items. Items of a package being closed
// must not outlive their code: ForgetKeptItems makes every thread drop its
// shelf, without touching the items, on its next use.
#include "platform/core/heap.h"
#include "platform/core/persist.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <typeinfo>

#include "pooling.h"

namespace platform {

#if K8_OBJECT_POOL

namespace {

constexpr size_t kKeptBytes = size_t(256) << 20;
constexpr size_t kKeptClasses = 16;

struct KeptList {
    ClassID ID;
    const std::type_info* Type;  // one class per identifier: items of another are not kept
    int32_t Version;
    uint32_t Size;
    TQELBase** Items;
    size_t Count;
    size_t Capacity;
};

std::atomic<bool> gKeepItems{false};
std::atomic<uint64_t> gKeptGeneration{0};

// The thread's shelf: one plain thread-local (one look-up of the thread's
// storage per call), usable while the thread ends.
struct Shelf {
    KeptList Lists[kKeptClasses];
    size_t Classes;
    size_t Bytes;
    size_t Last;  // the list used last
    uint64_t Generation;
    bool Ended;

    // Empties the shelf; deletes its items when their code may still run.
    void Drop(bool deleteItems) noexcept {
        for (size_t c = 0; c < Classes; ++c) {
            KeptList& l = Lists[c];
            if (deleteItems)
                for (size_t i = 0; i < l.Count; ++i) delete l.Items[i];
            std::free(l.Items);
            l = KeptList{};
        }
        Classes = 0;
        Bytes = 0;
        Last = 0;
    }

    // Whether the shelf is of the current generation; one from before a
    // package was closed is dropped.
    bool Current() noexcept {
        const uint64_t generation = gKeptGeneration.load(std::memory_order_acquire);
        if (Generation == generation) return true;
        Drop(false);
        Generation = generation;
        return false;
    }

    KeptList* Find(ClassID id) noexcept {
        if (Last < Classes && Lists[Last].ID == id) return &Lists[Last];
        for (size_t c = 0; c < Classes; ++c)
            if (Lists[c].ID == id) {
                Last = c;
                return &Lists[c];
            }
        return nullptr;
    }

    bool Keep(TQELBase* item, size_t size) noexcept;
};

thread_local Shelf tShelf;

// Empties the shelf when the thread ends.
struct ShelfEnd {
    ~ShelfEnd() {
        Shelf& shelf = tShelf;
        shelf.Ended = true;
        shelf.Drop(shelf.Current());
    }
};

[[gnu::noinline]] void EnsureShelfDroppedAtEnd() {
    static thread_local ShelfEnd end;
    (void)end;
}

bool Shelf::Keep(TQELBase* item, size_t size) noexcept {
    if (Ended || size > kKeptBytes - Bytes) return false;
    Current();
    const ClassID id = item->DefineClassID();
    if (id == 0) return false;
    KeptList* l = Find(id);
    if (!l) {
        if (Classes == kKeptClasses) return false;
        EnsureShelfDroppedAtEnd();
        Last = Classes++;
        l = &Lists[Last];
        *l = KeptList{id, &typeid(*item), item->ClassVersion(), uint32_t(size), nullptr, 0, 0};
    }
    if (*l->Type != typeid(*item) || l->Version != item->ClassVersion() || l->Size != size) return false;
    if (!detail::RoomForOneMore(l->Items, l->Count, l->Capacity)) return false;
    l->Items[l->Count++] = item;
    Bytes += size;
    return true;
}

}  // namespace

void KeepFreedItems(bool keep) noexcept {
    gKeepItems.store(keep, std::memory_order_relaxed);
    if (!keep) {
        Shelf& shelf = tShelf;
        shelf.Drop(shelf.Current());
    }
}

namespace detail {

void FreeItem(TQELBase* item) noexcept {
    if (!item) return;
    if (gKeepItems.load(std::memory_order_relaxed)) {
        const size_t size = item->ReusableSize();
        if (size && tShelf.Keep(item, size)) return;
    }
    delete item;
}

TQELBase* TakeKeptItem(ClassID id, int32_t version) noexcept {
    Shelf& shelf = tShelf;
    if (shelf.Classes == 0 || id == 0 || !shelf.Current()) return nullptr;
    KeptList* l = shelf.Find(id);
    if (!l || l->Count == 0 || l->Version != version) return nullptr;
    shelf.Bytes -= l->Size;
    return l->Items[--l->Count];
}

void ForgetKeptItems() noexcept { gKeptGeneration.fetch_add(1, std::memory_order_acq_rel); }

bool FreedItemsKept() noexcept { return gKeepItems.load(std::memory_order_relaxed); }

}  // namespace detail

#else

void KeepFreedItems(bool) noexcept {}

namespace detail {
void FreeItem(TQELBase* item) noexcept { delete item; }
TQELBase* TakeKeptItem(ClassID, int32_t) noexcept { return nullptr; }
void ForgetKeptItems() noexcept {}
bool FreedItemsKept() noexcept { return false; }
}  // namespace detail

#endif

}  // namespace platform
