/*
 * Copies, clones and stores the condition objects that fixed queries run on. Two routes carry a
 * filter whose class is known only at run time: an archive, where class ID and version precede the
 * filter's data, and a hex text, where the object frame's header supplies them. Both rebuild the
 * object through CreateFixFilter, which asks the class registry, so an unregistered class loads as
 * null. Copies and clones also take over the UI context pointer, which the context lookup prefers
 * to the current context.
 */
#include "platform/analysis/fixfilter.h"

#include "platform/core/stream.h"
#include "platform/data/uicontext.h"

namespace platform {

TK8UIContext& TAbsFixFilterBase::UIContext() const {
    return context_ ? *context_ : CurrentUIContext();
}

std::vector<std::unique_ptr<TQELBase>> TAbsFixFilterBase::ClearAll(bool freeItems) {
    auto items = items_.ReleaseAll();
    // With freeItems the objects are destroyed here and the caller gets an empty vector; otherwise
    // their ownership passes to the caller.
    if (freeItems) items.clear();
    return items;
}

void TAbsFixFilterBase::Assign(const TQELBase& source) {
    TQELCollectionItem::Assign(source);  // the whole declared record when the classes match
    if (auto* other = dynamic_cast<const TAbsFixFilterBase*>(&source)) {
        Base = other->Base;
        context_ = other->context_;
    }
}

void TAbsFixFilterBase::DefineRecord(IQELFilter& filter) {
    TQELCollectionItem::DefineRecord(filter);
    filter.DefineRecordData(Base);
}

std::unique_ptr<TAbsFixFilterBase> TAbsFixFilterBase::CreateSameClass() const {
    std::unique_ptr<TQELBase> blank = NewInstance();
    if (!blank) blank = BaseRegistry().TryCreate(DefineClassID());
    auto* typed = dynamic_cast<TAbsFixFilterBase*>(blank.get());
    if (!typed) RaiseMsgToUI("查询条件类（" + ClassIDToStr(DefineClassID()) + "）不能创建。");
    // Ownership leaves blank only after the cast has succeeded, so on the failure path blank still
    // holds the object.
    blank.release();
    std::unique_ptr<TAbsFixFilterBase> result(typed);
    result->context_ = context_;
    return result;
}

std::unique_ptr<TAbsFixFilterBase> CreateFixFilter(ClassID classID, int32_t version) {
    auto info = BaseRegistry().Find(classID, version);
    if (!info || !BaseRegistry().InheritsFrom(classID, typeid(TAbsFixFilterBase))) return nullptr;
    return BaseRegistry().TryCreateAs<TAbsFixFilterBase>(classID);
}

std::string SaveFixFilterToText(const TAbsFixFilterBase& filter) { return SaveObjectToHexStr(filter); }

void SaveOrLoadFixFilter(TQELArchive& archive, std::unique_ptr<TAbsFixFilterBase>& filter) {
    if (archive.IsWriting()) {
        TQELWriter& w = archive.Writer();
        // A missing filter is written as ID 0 and version 0, so the reader finds two numbers in
        // either case.
        w.WriteCardinal(filter ? filter->DefineClassID() : 0);
        w.WriteInteger(filter ? filter->ClassVersion() : 0);
        if (!filter) return;
        TQELArchive own(w, filter->ClassVersion());
        filter->SaveOrLoad(own);
        return;
    }
    TQELReader& r = archive.Reader();
    ClassID id = r.ReadCardinal();
    int32_t version = r.ReadInteger();
    // An existing object is reused only if class and version both match the stored ones.
    if (filter && (filter->DefineClassID() != id || filter->ClassVersion() != version)) filter.reset();
    if (id == 0) return;
    if (!filter) filter = CreateFixFilter(id, version);
    if (!filter) return;  // unknown class: the enclosing frame skips its bytes
    TQELArchive own(r, version);
    filter->SaveOrLoad(own);
}

std::unique_ptr<TAbsFixFilterBase> LoadFixFilterFromText(const std::string& text) {
    TQELBlob blob = HexStrToBlob(text);
    TQELReader reader(blob);
    std::unique_ptr<TAbsFixFilterBase> result;
    // The lambda keeps ownership in result and lends the frame reader a raw pointer, null for an
    // unknown class.
    ReadObjectFrameWith(reader, [&](const TQELObjectHeader& h) -> TQELBase* {
        result = CreateFixFilter(h.ID, h.Version);
        return result.get();
    });
    return result;
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TAbsFixFilterBaseData);

}  // namespace platform
