#include "platform/core/collection.h"

#include <algorithm>

#include <fmt/format.h>

namespace platform {

// ---- TQELCollectionItem ----------------------------------------------------------

int TQELCollectionItem::Index() const { return Collection() ? Collection()->IndexOf(this) : -1; }

void TQELCollectionItem::SetCollection(TQELCollection& target) {
    TQELCollection* owner = Collection();
    if (!owner) throw EQELException(fmt::format("{} 不在任何集合中，不能移到另一个集合。", ClassName()));
    if (owner == &target) return;
    if (!target.ValidateItem(*this))
        throw EQELException(fmt::format("{} 不接受 {} 类的项目。", target.ClassName(), ClassName()));
    for (const TQELBase* p = &target; p; p = p->Collection())
        if (p == this) throw EQELException(fmt::format("{} 不能移到它自己的下级集合中。", ClassName()));
    owner->Detach(this);
    target.Adopt(this);
}

// ---- TQELCollection ----------------------------------------------------------------

TQELCollection::~TQELCollection() { Clear(); }

void TQELCollection::CheckIndex(int index, bool allowEnd) const {
    int limit = allowEnd ? Count() : Count() - 1;
    if (index < 0 || index > limit)
        throw EQELException(fmt::format("{}：索引 {} 越界（共 {} 项）。", ClassName(), index, Count()));
}

TQELBase* TQELCollection::Items(int index) const {
    CheckIndex(index, false);
    return items_[size_t(index)];
}

void TQELCollection::RaiseNotItemOf(int index, const std::type_info& wanted) const {
    throw EQELException(fmt::format("{}：第 {} 项是 {}，不是 {}。", ClassName(), index, items_[size_t(index)]->ClassName(),
                                    DemangledTypeName(wanted)));
}

int TQELCollection::IndexOf(const TQELBase* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

TQELBase& TQELCollection::Add() {
    auto item = CreateItem();
    if (!item) throw EQELException(fmt::format("{} 没有定义项目类，不能新增项目。", ClassName()));
    return Add(std::move(item));
}

TQELBase& TQELCollection::Add(std::unique_ptr<TQELBase> item) { return Insert(Count(), std::move(item)); }

TQELBase& TQELCollection::Insert(int index, std::unique_ptr<TQELBase> item) {
    if (!item) throw EQELException(fmt::format("{}：不能加入空的项目。", ClassName()));
    if (item->collection_) throw EQELException(fmt::format("{}：项目 {} 已属于另一个集合。", ClassName(), item->ClassName()));
    if (!ValidateItem(*item))
        throw EQELException(fmt::format("{} 不接受 {} 类的项目。", ClassName(), item->ClassName()));
    for (const TQELBase* p = this; p; p = p->Collection())
        if (p == item.get()) throw EQELException(fmt::format("{}：不能把集合加入它自己的下级。", ClassName()));
    CheckIndex(index, true);
    TQELBase* raw = item.release();
    items_.insert(items_.begin() + index, raw);
    raw->collection_ = this;
    return *raw;
}

void TQELCollection::Delete(int index) { detail::FreeItem(Extract(index).release()); }

bool TQELCollection::Remove(TQELBase* item) {
    int index = IndexOf(item);
    if (index < 0) return false;
    Delete(index);
    return true;
}

std::unique_ptr<TQELBase> TQELCollection::Extract(int index) {
    CheckIndex(index, false);
    TQELBase* item = items_[size_t(index)];
    items_.erase(items_.begin() + index);
    item->collection_ = nullptr;
    return std::unique_ptr<TQELBase>(item);
}

std::vector<std::unique_ptr<TQELBase>> TQELCollection::ReleaseAll() {
    std::vector<std::unique_ptr<TQELBase>> released;
    released.reserve(items_.size());
    for (TQELBase* item : items_) {
        item->collection_ = nullptr;
        released.emplace_back(item);
    }
    items_.clear();
    return released;
}

void TQELCollection::Clear() {
    // As ReleaseAll and freeing what it gave, without a vector made for it:
    // every item is out of the collection before the first is freed. Freed
    // from the last, so that items kept for reuse come back first to first.
    Items_t items;
    items.swap(items_);
    for (TQELBase* item : items) item->collection_ = nullptr;
    for (auto it = items.rbegin(); it != items.rend(); ++it) detail::FreeItem(*it);
}

void TQELCollection::Move(int from, int to) {
    CheckIndex(from, false);
    CheckIndex(to, false);
    if (from < to)
        std::rotate(items_.begin() + from, items_.begin() + from + 1, items_.begin() + to + 1);
    else if (from > to)
        std::rotate(items_.begin() + to, items_.begin() + from, items_.begin() + from + 1);
}

void TQELCollection::Detach(TQELBase* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
    item->collection_ = nullptr;
}

void TQELCollection::Adopt(TQELBase* item) {
    items_.push_back(item);
    item->collection_ = this;
}

bool TQELCollection::ValidateItem(const TQELBase&) const { return true; }

std::unique_ptr<TQELBase> TQELCollection::CreateItem() const { return nullptr; }

std::unique_ptr<TQELBase> TQELCollection::CreateItemOfClass(ClassID id) const {
    auto item = CreateItem();
    if (!item || item->DefineClassID() != id) item = BaseRegistry().TryCreate(id);
    if (!item)
        throw EStreamError(fmt::format("{}：数据流中的项目类 {} 没有注册，无法创建。", ClassName(), ClassIDToStr(id)));
    if (!ValidateItem(*item))
        throw EStreamError(fmt::format("{}：数据流中的项目类 {}（{}）不是本集合接受的项目。", ClassName(),
                                       item->ClassName(), ClassIDToStr(id)));
    return item;
}

std::unique_ptr<TQELBase> TQELCollection::NewItemForFrame(const TQELObjectHeader& h, bool* wasKept) const {
    if (wasKept) *wasKept = false;
    if (TQELBase* kept = detail::TakeKeptItem(h.ID, h.Version)) {
        if (ValidateItem(*kept)) {
            if (wasKept) *wasKept = true;
            return std::unique_ptr<TQELBase>(kept);
        }
        detail::FreeItem(kept);
    }
    return CreateItemOfClass(h.ID);
}

void TQELCollection::AssignSelfAndSub(const TQELBase& source) {
    Assign(source);
    // A source of this very class needs no run-time cast.
    auto* from = typeid(source) == typeid(*this) ? static_cast<const TQELCollection*>(&source)
                                                 : dynamic_cast<const TQELCollection*>(&source);
    if (!from || from == this) return;
    // Copies first, so that a failure leaves the items as they were.
    std::vector<std::unique_ptr<TQELBase>> copies;
    copies.reserve(from->items_.size());
    for (const TQELBase* item : from->items_) {
        auto copy = item->Clone();
        if (!ValidateItem(*copy))
            throw EQELException(fmt::format("{} 不接受 {} 类的项目。", ClassName(), copy->ClassName()));
        copies.push_back(std::move(copy));
    }
    Clear();
    for (auto& copy : copies) Add(std::move(copy));
}

void TQELCollection::SaveOrLoad(TQELArchive& archive) {
    TQELCollectionItem::SaveOrLoad(archive);
    SaveOrLoadItems(archive);
}

void TQELCollection::SaveOrLoadItems(TQELArchive& archive) {
    if (archive.IsWriting()) {
        TQELWriter& w = archive.Writer();
        w.WriteCount(items_.size());
        // After the first items the writer makes room for the rest at once,
        // reckoned by the smallest of them (an eighth more for longer texts):
        // one large item among the first (a long statement before many short
        // ones) must not make every later one count as large; items larger
        // than the reckoning grow the writer as usual.
        constexpr size_t kSampled = 8;
        size_t perItem = SIZE_MAX;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (i == kSampled) {
                const size_t rest = items_.size() - kSampled;
                if (perItem > 0 && rest <= (SIZE_MAX / 2) / perItem) w.Reserve(rest * perItem + rest * perItem / 8);
            }
            const size_t before = w.Position();
            WriteObjectFrame(w, *items_[i]);
            if (i < kSampled) perItem = std::min(perItem, w.Position() - before);
        }
        return;
    }
    TQELReader& r = archive.Reader();
    size_t n = r.ReadCount(12);  // a frame header takes 12 bytes
    // A collection read into again keeps its items where the stream holds
    // one of the same class and version at the same place: the read
    // overwrites every declared value of it, as it would of a new item, and
    // its texts keep their buffers. The rest is freed or created. Reading
    // into the same items again and again thus allocates nothing, and the
    // cost stays linear in the items read.
    const size_t kept = items_.size();
    if (n < kept) {
        for (size_t i = kept; i-- > n;) {
            items_[i]->collection_ = nullptr;
            detail::FreeItem(items_[i]);
        }
        items_.resize(n);
    }
    items_.reserve(n);
    size_t i = 0;
    bool lastKept = false;  // the item being read was a kept one
    try {
        for (; i < n; ++i) {
            ReadObjectFrameWith(r, [&](const TQELObjectHeader& h) -> TQELBase* {
                if (i < items_.size()) {
                    TQELBase* old = items_[i];
                    if (h.ID != 0 && old->DefineClassID() == h.ID && old->ClassVersion() == h.Version) return old;
                    old->collection_ = nullptr;
                    detail::FreeItem(old);
                    items_[i] = nullptr;
                    TQELBase* item = NewItemForFrame(h, &lastKept).release();
                    items_[i] = item;
                    item->collection_ = this;
                    return item;
                }
                TQELBase* item = NewItemForFrame(h, &lastKept).release();
                items_.push_back(item);
                item->collection_ = this;
                return item;
            });
        }
    } catch (...) {
        // As when the items are created afresh: the items read so far (the
        // last one as far as it was read) stay, nothing else does.
        for (size_t j = items_.size(); j-- > i + 1;) {
            TQELBase* item = items_[j];
            items_.pop_back();
            if (item) {
                item->collection_ = nullptr;
                detail::FreeItem(item);
            }
        }
        if (i < items_.size() && !items_[i]) items_.pop_back();
        // A kept item read in part still holds values of its last use past
        // the point of failure: it goes, where a new one would have stayed.
        if (lastKept && i + 1 == items_.size()) {
            items_[i]->collection_ = nullptr;
            delete items_[i];
            items_.pop_back();
        }
        throw;
    }
}

void TQELCollection::ClearData() {
    TQELCollectionItem::ClearData();
    Clear();
}

}  // namespace platform
