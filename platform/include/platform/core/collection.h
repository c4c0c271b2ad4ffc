// Owning collections of persistent objects.
//
// A TQELCollection owns its items (any TQELBase objects its ValidateItem
// accepts) and frees them with itself. A collection is itself a collection
// item, so collections nest (detail rows held by their head row). An item
// knows its collection (TQELBase::Collection()); destroying an item that is
// still in a collection takes it out of the collection first.
//
// Declaring the item class of a collection (the items of a job, say):
//
//     class TYKJHJobItems : public platform::TQELCollection {
//     public:
//         K8_CLASS(TYKJHJobItems, 0x13200030);   // optional
//         K8_ITEM_CLASS(TYKJHJobItem);          // ValidateItem + CreateItem
//     };
//  or simply platform::TQELCollectionOf<TYKJHJobItem>, which also gives typed access.
//
// Stream form (SaveOrLoad): the collection's own declarations (DefineRecord),
// then Count, then every item as an object frame (class identifier first).
// Reading replaces the items: each is created by CreateItemOfClass from the
// frame's class identifier (the collection's own item class when it has that
// identifier, else through the base registry) and must pass ValidateItem. A
// present item of the frame's class and version at the same place is read
// into again instead (its declared values are all overwritten), so that a
// collection read into repeatedly keeps its items and their text buffers.
//
// Items the collection frees (Delete, Remove, Clear, its destructor, a read
// that replaces them) are deleted, or kept for reuse where the process keeps
// freed items (KeepFreedItems in heap.h): a bare record item, whose whole
// state is its declared record, goes to the thread's shelf for its class as
// it is, and the next frame of that class and version read into a new place
// of any collection takes it back (NewItemForFrame) and overwrites every
// value it holds; its texts reuse their buffers. A read that fails within
// a kept item drops that item, so that nothing of its last use stays. A
// bare record item must therefore do nothing in its constructor or
// destructor that the rest of the program relies on.
//
// Assign copies the collection's own data only; AssignSelfAndSub also
// replaces the items by deep copies of the source's items.
#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/persist.h"

namespace platform {

class TQELCollectionItem : public TQELParameterObj {
public:
    // Position in its collection; -1 when in none.
    int Index() const;
    // Moves this item, which must be in a collection, to the end of target
    // (the ownership moves with it). Raises EQELException when the item is
    // in no collection or target refuses it (ValidateItem).
    void SetCollection(TQELCollection& target);
};

class TQELCollection : public TQELCollectionItem {
public:
    using Items_t = std::vector<TQELBase*>;

    TQELCollection() = default;
    ~TQELCollection() override;  // frees the items

    int Count() const { return int(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    // Raises EQELException when index is out of range.
    TQELBase* Items(int index) const;
    // Item index as T; raises EQELException when out of range or not a T.
    template <class T>
    T& ItemAs(int index) const;
    int IndexOf(const TQELBase* item) const;  // -1 when absent

    // A new item of the collection's item class (CreateItem), at the end.
    // Raises EQELException when the collection has no item class.
    TQELBase& Add();
    // Takes item over, at the end / at index (0..Count). Raises
    // EQELException when item is null, already in a collection, or refused
    // by ValidateItem (the item is then freed with the unique_ptr).
    TQELBase& Add(std::unique_ptr<TQELBase> item);
    TQELBase& Insert(int index, std::unique_ptr<TQELBase> item);
    // A new default T (constructed with args), at the end.
    template <class T, class... A>
    T& Add(A&&... args) {
        auto item = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *item;
        Add(std::unique_ptr<TQELBase>(item.release()));
        return ref;
    }
    // Room for count items in all, so that adding up to that many does not
    // move the list again.
    void Reserve(int count) {
        if (count > 0) items_.reserve(size_t(count));
    }
    // Frees the item at index; raises EQELException when out of range.
    void Delete(int index);
    // Frees item when it belongs to this collection; answers whether it did.
    bool Remove(TQELBase* item);
    // Takes the item at index out without freeing it.
    std::unique_ptr<TQELBase> Extract(int index);
    // Takes every item out without freeing them.
    std::vector<std::unique_ptr<TQELBase>> ReleaseAll();
    // Frees every item.
    void Clear();
    // Moves the item at index from to index to.
    void Move(int from, int to);

    // Whether item may be held; every object by default.
    virtual bool ValidateItem(const TQELBase& item) const;
    // A new item of the collection's item class; nullptr by default (no item class).
    virtual std::unique_ptr<TQELBase> CreateItem() const;
    // The item to read from a frame of class id: CreateItem() when it has
    // that identifier, else a new object through the base registry; raises
    // EStreamError when neither gives an object ValidateItem accepts.
    virtual std::unique_ptr<TQELBase> CreateItemOfClass(ClassID id) const;
    // The item to read the frame h into: while freed items are kept
    // (KeepFreedItems, heap.h), a kept item of the frame's class and version
    // that ValidateItem accepts; else CreateItemOfClass(h.ID). *wasKept
    // tells which.
    std::unique_ptr<TQELBase> NewItemForFrame(const TQELObjectHeader& h, bool* wasKept = nullptr) const;

    void AssignSelfAndSub(const TQELBase& source) override;
    // Own declarations, then the items.
    void SaveOrLoad(TQELArchive& archive) override;
    // Count, then each item's frame (reading reuses or frees the present items).
    void SaveOrLoadItems(TQELArchive& archive);
    // Own data and the items (freed).
    void ClearData() override;

    Items_t::const_iterator begin() const { return items_.begin(); }
    Items_t::const_iterator end() const { return items_.end(); }

private:
    friend class TQELBase;
    friend class TQELCollectionItem;
    void Detach(TQELBase* item);  // take out without freeing (item destructor, moves)
    void Adopt(TQELBase* item);   // append an item already taken out of its collection
    void CheckIndex(int index, bool allowEnd) const;
    [[noreturn]] void RaiseNotItemOf(int index, const std::type_info& wanted) const;

    Items_t items_;
};

template <class T>
T& TQELCollection::ItemAs(int index) const {
    TQELBase* item = Items(index);
    // An item of exactly the class asked for (the common case) needs no
    // run-time cast.
    if (typeid(*item) == typeid(T)) return static_cast<T&>(*item);
    if (auto* t = dynamic_cast<T*>(item)) return *t;
    RaiseNotItemOf(index, typeid(T));
}

// A collection of T items with typed access.
template <class T>
class TQELCollectionOf : public TQELCollection {
    static_assert(std::is_base_of_v<TQELBase, T>);

public:
    bool ValidateItem(const TQELBase& item) const override {
        return typeid(item) == typeid(T) || dynamic_cast<const T*>(&item) != nullptr;
    }
    std::unique_ptr<TQELBase> CreateItem() const override { return detail::NewDefault<T>(); }
    std::unique_ptr<TQELBase> NewInstance() const override { return detail::NewDefault<TQELCollectionOf>(); }

    T& Items(int index) const { return ItemAs<T>(index); }
    T& operator[](int index) const { return ItemAs<T>(index); }
    T& Add() { return TQELCollection::Add<T>(); }
    using TQELCollection::Add;
};

}  // namespace platform

// The item class of a collection, inside its class body: ValidateItem
// accepts T and classes derived from it, CreateItem makes a T.
#define K8_ITEM_CLASS(T)                                                                \
    bool ValidateItem(const ::platform::TQELBase& item) const override {                \
        return typeid(item) == typeid(T) || dynamic_cast<const T*>(&item) != nullptr;   \
    }                                                                                   \
    std::unique_ptr<::platform::TQELBase> CreateItem() const override {                 \
        return ::platform::detail::NewDefault<T>();                                     \
    }                                                                                   \
    static_assert(true, "K8_ITEM_CLASS")
