// Persistent objects: TQELBase, TQELParameterObj, the record definer
// (IQELFilter), the symmetric stream archive (TQELArchive) and the
// object <-> blob conversions.
//
// A persistent class declares its identity with K8_CLASS and its data with
// DefineRecord:
//
//     class TYKJHJobItem : public platform::TQELCollectionItem {
//     public:
//         K8_CLASS(TYKJHJobItem, 0x13200001);
//         TYKJHItemData Data;                       // a K8_RECORD struct
//         void DefineRecord(platform::IQELFilter& f) override {
//             TQELCollectionItem::DefineRecord(f);  // the base's data first
//             f.DefineRecordData(Data);
//         }
//     };
//
// (TQELRecordObj<TQELCollectionItem, TYKJHItemData> gives the Data member and
// that DefineRecord in one line; an item class made so and adding nothing
// is a bare record item, which collections may keep for reuse once freed,
// see collection.h.) The unit's .cpp registers its classes once:
//
//     K8_REGISTER_CLASSES(TYKJHJobItem, TYKJHJob);
//
// From DefineRecord come streaming (SaveOrLoad), Assign, SameData, ClearData
// and field access by name. A class with a hand-written wire order overrides
// SaveOrLoad; the one method serves writing and reading, so both use the
// same order:
//
//     void TZFXMJob::SaveOrLoad(platform::TQELArchive& s) {
//         TQELJob::SaveOrLoad(s);
//         s(ND, IsDB, DBDW, DWBH, DWID, JHXZ, JHLX, SBLX, JHXZName);   // each by its C++ type
//         s.Object(Condition);                                          // a nested object
//     }
//
// Assign rule (TQELParameterObj::Assign): the inherited part first (TQELBase
// copies nothing); then, when the source is of exactly the same class, every
// declaration is copied: records and values by assignment, raw blocks byte
// for byte, nested objects deeply (AssignSelfAndSub). A source of another
// class copies nothing more. A class whose own part must also be copied from
// related classes overrides Assign, calls the inherited Assign and copies
// its part when dynamic_cast to its class succeeds. Fields a class streams
// by hand in SaveOrLoad are not declarations: such a class copies them in
// its own Assign override.
//
// Stream form of an object (the "frame"): Cardinal class identifier,
// Integer class version, Cardinal byte length of the rest, then the object's
// own stream (SaveOrLoad). Reading a frame into an existing object accepts
// the object's own class, a class registered as deriving from it (the reader
// then takes the leading part it knows) and class identifier 0 on either
// side; the bytes of the frame the object did not read are skipped. The
// class version in the frame is the writer's ClassVersion(); while reading,
// IQELFilter::StoredVersion() answers it, so declarations can depend on the
// stored version:
//
//     if (f.StoredVersion() >= 2) f.DefineRecordData(Data1);
//
// Nested frames bound every read: a reader that catches EStreamError from a
// nested object (s.Object) goes on after that object's frame, so a class can
// read a part under a guard and keep the rest.
//
// Objects need not be registered to travel: reading into an existing object
// uses no registry, and NewInstance() creates a blank object of the same
// class. The registry is needed only to create an object from a class
// identifier alone (LoadObjectFromBlob without a target, collection items of
// classes other than the collection's own item class).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/errors.h"
#include "platform/core/record.h"
#include "platform/core/registry.h"
#include "platform/core/stream.h"
#include "platform/core/variant.h"

namespace platform {

class TQELArchive;
class TQELBase;
class TQELCollection;
class TQELCollectionItem;
class IQELFilter;

namespace detail {
// The blocks of persistent objects (src/core/objpool.cpp): per-thread free
// lists by size, fed from slabs, so that the items of a collection read in
// are taken from a block rather than one allocation each.
void* AllocObjectBlock(size_t size);
void FreeObjectBlock(void* p, size_t size) noexcept;
// Items a collection frees (src/core/keptitems.cpp). FreeItem deletes item,
// which must be in no collection, or, while freed items are kept
// (KeepFreedItems in heap.h) and it is a bare record item
// (TQELBase::ReusableSize), keeps it as it is, texts and their buffers
// included, on the thread's shelf for its class. TakeKeptItem answers the
// latest kept item of class id and version, or nullptr.
void FreeItem(TQELBase* item) noexcept;
TQELBase* TakeKeptItem(ClassID id, int32_t version) noexcept;
// Makes every thread drop its kept items without deleting them: called
// before a package is closed, whose item classes' code goes with it.
void ForgetKeptItems() noexcept;
}  // namespace detail

class TQELBase {
public:
    TQELBase() = default;
    virtual ~TQELBase();  // leaves its collection when still in one
    TQELBase(const TQELBase&) = delete;
    TQELBase& operator=(const TQELBase&) = delete;

    // Objects made with new come from the objects' pooled blocks.
    static void* operator new(size_t size) { return detail::AllocObjectBlock(size); }
    static void operator delete(void* p, size_t size) noexcept { detail::FreeObjectBlock(p, size); }
    static void* operator new(size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

    // Identity. K8_CLASS overrides all four.
    virtual ClassID DefineClassID() const { return 0; }
    virtual int32_t ClassVersion() const { return 0; }
    virtual const char* ClassName() const;  // default: the C++ type name
    // A new default object of the same class; nullptr when the class has no
    // default constructor.
    virtual std::unique_ptr<TQELBase> NewInstance() const { return nullptr; }

    // Copies the data of source (see the Assign rule above). TQELBase copies nothing.
    virtual void Assign(const TQELBase& source);
    // Assign plus owned sub-objects (collections copy their items deeply).
    virtual void AssignSelfAndSub(const TQELBase& source) { Assign(source); }
    // Writes or reads the object's own stream. TQELBase streams nothing.
    virtual void SaveOrLoad(TQELArchive& archive);

    // A new object of the same class holding a deep copy (AssignSelfAndSub).
    // Raises EQELException when the class can be created neither by
    // NewInstance nor through the base registry.
    std::unique_ptr<TQELBase> Clone() const;

    // The collection that owns this object; nullptr when none.
    TQELCollection* Collection() const { return collection_; }

    // Bytes of this object when it is a bare record item (a class of its own
    // K8_CLASS, deriving from TQELRecordObj over TQELCollectionItem or
    // TQELParameterObj and adding no member): a collection that frees such an
    // item may keep it to read the next item of its class into
    // (collection.h). 0 for every other object.
    virtual size_t ReusableSize() const { return 0; }

private:
    friend class TQELCollection;
    TQELCollection* collection_ = nullptr;
};

namespace detail {
template <class T>
std::unique_ptr<TQELBase> NewDefault() {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        return std::unique_ptr<TQELBase>(new T());
    else
        return nullptr;
}
}  // namespace detail

// Receives the declarations of an object's data, in order (DefineRecord).
// Implemented by the stream archive and by the platform's copy, compare,
// clear and field-access walkers.
class IQELFilter {
public:
    // Writing, copying, comparing: the object's ClassVersion(). Reading: the
    // class version stored in the stream.
    virtual int32_t StoredVersion() const = 0;
    // True while the declarations are being read from a stream.
    virtual bool IsReading() const { return false; }

    // Any value of a supported field type (record.h).
    virtual void DefineValue(void* value, const TypeOps& type) = 0;
    // A raw block of size bytes.
    virtual void DefineData(void* data, size_t size) = 0;
    // A nested object that is always present (owned by the declaring object).
    virtual void DefineObject(TQELBase& object) = 0;

    // A typed record (a K8_RECORD struct).
    template <K8Record R>
    void DefineRecordData(R& record) { DefineValue(&record, TypeOpsOf<R>()); }
    // A single value of a supported type (integer, text, array, ...).
    template <class T>
    void DefineField(T& value) { DefineValue(&value, TypeOpsOf<T>()); }

protected:
    ~IQELFilter() = default;
};

class TQELParameterObj : public TQELBase {
public:
    // Declares the persisted data in order: call the inherited DefineRecord
    // first, then declare the own records, values, blocks and nested objects.
    // It is called for streaming, copying, comparing, clearing and field
    // access, so it must only declare (no other side effects).
    virtual void DefineRecord(IQELFilter& filter);
    // The records whose fields are reached by name (HasField, GetFieldValue,
    // SetFieldValue, request logs): the declared ones here. A class whose
    // fields travel in a hand-written order declares them here as a record
    // so that they are reached by name without being streamed twice.
    virtual void DefineNamedFields(IQELFilter& filter) { DefineRecord(filter); }

    void Assign(const TQELBase& source) override;
    // The declarations, in order (DefineRecord with the archive).
    void SaveOrLoad(TQELArchive& archive) override;

    // Every declared value back to its initial value (T{}), raw blocks to
    // zero, nested objects cleared (ClearData on parameter objects).
    virtual void ClearData();
    // Same class and equal declarations (nested objects compared by their
    // streams).
    bool SameData(const TQELParameterObj& other) const;

    // Fields of the declared records by name (the first declared record
    // holding the name; ASCII case-insensitive). Raise EQELException when no
    // record has the field.
    bool HasField(std::string_view name) const;
    Variant GetFieldValue(std::string_view name) const;
    void SetFieldValue(std::string_view name, const Variant& value);
    // An array field (std::vector of single values) takes the values in order.
    void SetFieldValues(std::string_view name, const std::vector<Variant>& values);

protected:
    // Copies every declaration of source, which must be of the same class
    // (raises EQELException when the declarations do not match).
    void AssignDeclared(const TQELParameterObj& source);
};

// A persistent class holding one declared record, Data, after its base's
// declarations: the common shape of jobs, job items and messages.
//
//     class TYKJHJobItem : public platform::TQELRecordObj<platform::TQELCollectionItem, TYKJHItemData> {
//     public:
//         K8_CLASS(TYKJHJobItem, 0x13200001);
//     };
template <class Base, K8Record R>
class TQELRecordObj : public Base {
    static_assert(std::is_base_of_v<TQELParameterObj, Base>);

public:
    using Base::Base;
    using K8RecordObjType = TQELRecordObj;
    using K8RecordType = R;
    // The base declares nothing of its own and holds nothing but its collection.
    static constexpr bool K8BareBase =
        std::is_same_v<Base, TQELCollectionItem> || std::is_same_v<Base, TQELParameterObj>;
    R Data{};
    void DefineRecord(IQELFilter& filter) override {
        Base::DefineRecord(filter);
        filter.DefineRecordData(Data);
    }
};

namespace detail {
// TQELBase::ReusableSize of a T declared with K8_CLASS: sizeof(T) when T is
// a bare record item (nothing beyond TQELRecordObj's Data, and no tail
// padding after Data that a member of T could have taken) and self is of
// exactly that class, else 0.
template <class T>
size_t ReusableSizeOf(const T& self) {
    if constexpr (requires { typename T::K8RecordObjType; }) {
        using O = typename T::K8RecordObjType;
        if constexpr (O::K8BareBase && sizeof(T) == sizeof(O) &&
                      sizeof(typename O::K8RecordType) % alignof(O) == 0)
            return typeid(self) == typeid(T) ? sizeof(T) : 0;
    }
    return 0;
}
}  // namespace detail

// Header of an object frame.
struct TQELObjectHeader {
    ClassID ID = 0;
    int32_t Version = 0;
    uint32_t Length = 0;  // bytes of the object's own stream
};

// The stream of one object, writing or reading; passed to SaveOrLoad.
class TQELArchive final : public IQELFilter {
public:
    TQELArchive(TQELWriter& writer, int32_t version) : writer_(&writer), version_(version) {}
    TQELArchive(TQELReader& reader, int32_t storedVersion) : reader_(&reader), version_(storedVersion) {}

    bool IsWriting() const { return writer_ != nullptr; }
    bool IsReading() const override { return reader_ != nullptr; }
    // The underlying writer or reader; raise EQELException in the other direction.
    TQELWriter& Writer() const;
    TQELReader& Reader() const;

    int32_t StoredVersion() const override { return version_; }
    void DefineValue(void* value, const TypeOps& type) override;
    void DefineData(void* data, size_t size) override;
    void DefineObject(TQELBase& object) override;

    // Writes or reads the values in order, each by its C++ type:
    // s(ND, IsDB, DWBH) streams an int32_t, a bool and a std::string.
    template <class... T>
    TQELArchive& operator()(T&... values) {
        (DefineValue(static_cast<void*>(&values), TypeOpsOf<std::remove_cv_t<T>>()), ...);
        return *this;
    }
    void Data(void* data, size_t size) { DefineData(data, size); }
    // A nested object that is always present.
    void Object(TQELBase& object) { DefineObject(object); }

    // An optional owned object of class T or a class derived from it: a
    // Boolean (present), then its frame. Reading keeps the present object
    // when the stream holds the same class, else creates the stream's class
    // through the base registry; when that class is unknown, not a T, or of
    // a newer version than the reader's class, the frame is skipped and the
    // pointer left empty.
    template <class T>
    void Object(std::unique_ptr<T>& object) {
        static_assert(std::is_base_of_v<TQELBase, T>);
        if (IsWriting()) {
            WriteOptional(object.get());
            return;
        }
        std::unique_ptr<TQELBase> current(object.release());
        ReadOptional(current, typeid(T));
        object.reset(static_cast<T*>(current.release()));  // ReadOptional checked the type
    }

private:
    void WriteOptional(const TQELBase* object);
    void ReadOptional(std::unique_ptr<TQELBase>& object, const std::type_info& required);

    TQELWriter* writer_ = nullptr;
    TQELReader* reader_ = nullptr;
    int32_t version_ = 0;
};

// ---- frames ----------------------------------------------------------------

// Writes the frame of object (class identifier, version, length, own stream).
void WriteObjectFrame(TQELWriter& writer, const TQELBase& object);
// Reads a frame into an existing object (class compatibility as above;
// raises EStreamError otherwise).
void ReadObjectFrame(TQELReader& reader, TQELBase& into);
// Reads a frame into an object chosen by resolve(header): it answers the
// object to read into, or nullptr to skip the frame.
using FrameResolver = TQELBase* (*)(void* context, const TQELObjectHeader& header);
void ReadObjectFrame(TQELReader& reader, FrameResolver resolve, void* context);
template <class F>
void ReadObjectFrameWith(TQELReader& reader, F&& resolve) {
    ReadObjectFrame(
        reader,
        [](void* ctx, const TQELObjectHeader& h) -> TQELBase* { return (*static_cast<std::remove_reference_t<F>*>(ctx))(h); },
        static_cast<void*>(&resolve));
}
// Reads a frame into a new object created through the base registry;
// raises EStreamError when the class is not registered.
std::unique_ptr<TQELBase> ReadNewObjectFrame(TQELReader& reader);
// Whether a frame of class streamID may be read into object.
bool CanReadClassInto(const TQELBase& object, ClassID streamID);

// ---- blobs -----------------------------------------------------------------

// The object's frame as bytes.
TQELBlob SaveObjectToBlob(const TQELBase& object);
// Reads blob (one frame, nothing after it) into an existing object. When
// the class can make a blank object (NewInstance), the blob is read into
// that first, so a corrupt blob raises EStreamError before the target is
// touched.
void LoadObjectFromBlob(std::string_view blob, TQELBase& into);
// A new object of the class named in the blob, through the base registry.
std::unique_ptr<TQELBase> LoadObjectFromBlob(std::string_view blob);
template <class T>
std::unique_ptr<T> LoadObjectFromBlobAs(std::string_view blob);
// The persisted text form: hex text of the blob.
std::string SaveObjectToHexStr(const TQELBase& object);
void LoadObjectFromHexStr(std::string_view hex, TQELBase& into);

[[noreturn]] void RaiseStreamClassMismatch(const char* expected, ClassID got);

template <class T>
std::unique_ptr<T> LoadObjectFromBlobAs(std::string_view blob) {
    auto object = LoadObjectFromBlob(blob);
    if (auto* t = dynamic_cast<T*>(object.get())) {
        object.release();
        return std::unique_ptr<T>(t);
    }
    RaiseStreamClassMismatch(typeid(T).name(), object ? object->DefineClassID() : 0);
}

}  // namespace platform

// Identity of a persistent class, inside its class body (leaves the access
// at public): class identifier, class version, class name, NewInstance.
#define K8_CLASS_VERSION(T, ID, VERSION)                                                   \
public:                                                                                    \
    using K8Self = T;                                                                      \
    static constexpr ::platform::ClassID K8ClassID = (ID);                                 \
    static constexpr int32_t K8ClassVersion = (VERSION);                                   \
    static constexpr const char* K8ClassName = #T;                                         \
    ::platform::ClassID DefineClassID() const override { return K8ClassID; }               \
    int32_t ClassVersion() const override { return K8ClassVersion; }                       \
    const char* ClassName() const override { return K8ClassName; }                         \
    std::unique_ptr<::platform::TQELBase> NewInstance() const override {                   \
        return ::platform::detail::NewDefault<T>();                                        \
    }                                                                                      \
    size_t ReusableSize() const override { return ::platform::detail::ReusableSizeOf<T>(*this); } \
    static_assert(true, "K8_CLASS")

#define K8_CLASS(T, ID) K8_CLASS_VERSION(T, ID, 0)
