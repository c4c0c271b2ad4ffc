/*
 * Copies, clears, compares, streams and looks up fields of objects from one source: what each
 * object declares to a filter in DefineRecord or DefineNamedFields. DeclarationList collects those
 * declarations as pointers into the object, and the member functions of TQELParameterObj walk the
 * list. For streaming, a TQELArchive is the filter instead and writes or reads each item as it is
 * declared, so the order of declaration is the stream format. A streamed object travels as a frame
 * of class ID, version, byte length and data, which may hold further frames. A blob or hex string
 * holds exactly one such frame.
 */
#include "platform/core/persist.h"

#include <cstring>
#include <limits>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "platform/core/collection.h"

namespace platform {

// ---- TQELBase ------------------------------------------------------------------

TQELBase::~TQELBase() {
    // An object still in a collection takes itself out, so the collection is not left with a
    // pointer to it. The derived parts are already destroyed here, so Detach sees a plain
    // TQELBase.
    if (collection_) collection_->Detach(this);
}

const char* TQELBase::ClassName() const {
    // Demangled once per type and kept: the names of the process's classes.
    static std::mutex mutex;
    // Entries are not erased or changed once filled, so the returned c_str() stays valid after the
    // lock is released.
    static std::unordered_map<std::type_index, std::unique_ptr<std::string>> names;
    std::lock_guard lock(mutex);
    // The key is the dynamic type, so a derived object gets its own name. The lookup inserts a
    // null entry first; if building the name throws, the next call finds the null and tries again.
    auto& name = names[std::type_index(typeid(*this))];
    if (!name) name = std::make_unique<std::string>(DemangledTypeName(typeid(*this)));
    return name->c_str();
}

void TQELBase::Assign(const TQELBase&) {}

void TQELBase::SaveOrLoad(TQELArchive&) {}

// Asks the object for a blank instance first and the class registry second, then fills the copy
// through AssignSelfAndSub. The caller owns the result.
std::unique_ptr<TQELBase> TQELBase::Clone() const {
    std::unique_ptr<TQELBase> copy = NewInstance();
    if (!copy && DefineClassID() != 0) {
        auto info = BaseRegistry().Find(DefineClassID());
        // The registered type must be exactly this object's type. A subclass that kept its
        // parent's class ID would otherwise be cloned as the parent and lose its own data.
        if (info && *info->Type == typeid(*this)) copy = BaseRegistry().TryCreate(DefineClassID());
    }
    if (!copy) throw EQELException(fmt::format("类 {} 不能创建副本。", ClassName()));
    copy->AssignSelfAndSub(*this);
    return copy;
}

// ---- declaration walkers -------------------------------------------------------

namespace {

// One declared item. Value uses Ptr, Type and Size, Data uses Ptr and Size, and Object uses Obj
// alone, so What must be tested before Type or Obj is followed. The pointers lead into the
// declaring object and are good only while it lives.
struct Declaration {
    enum Kind : uint8_t { Value, Data, Object } What;
    void* Ptr = nullptr;
    const TypeOps* Type = nullptr;
    size_t Size = 0;
    TQELBase* Obj = nullptr;
};

// Collects the declarations of one object.
class DeclarationList final : public IQELFilter {
public:
    // The cast is needed because declaring hands out non-const pointers. Collecting them changes
    // nothing by itself, so code that started from a const object must only read through them.
    explicit DeclarationList(const TQELParameterObj& obj, bool named = false) : version_(obj.ClassVersion()) {
        if (named)
            const_cast<TQELParameterObj&>(obj).DefineNamedFields(*this);
        else
            const_cast<TQELParameterObj&>(obj).DefineRecord(*this);
    }
    // Gives the object's own current version, so a DefineRecord that branches on the stored
    // version declares its present layout.
    int32_t StoredVersion() const override { return version_; }
    void DefineValue(void* value, const TypeOps& type) override {
        items.push_back(Declaration{Declaration::Value, value, &type, type.Size, nullptr});
    }
    void DefineData(void* data, size_t size) override {
        items.push_back(Declaration{Declaration::Data, data, nullptr, size, nullptr});
    }
    void DefineObject(TQELBase& object) override {
        items.push_back(Declaration{Declaration::Object, nullptr, nullptr, 0, &object});
    }
    std::vector<Declaration> items;

private:
    int32_t version_;
};

// Values must share the same TypeOps instance, raw data the same size, and nested objects the same
// dynamic type. The kinds are compared first because Type and Obj are null for the other kinds.
bool SameShape(const Declaration& a, const Declaration& b) {
    if (a.What != b.What) return false;
    switch (a.What) {
        case Declaration::Value: return a.Type == b.Type;
        case Declaration::Data: return a.Size == b.Size;
        case Declaration::Object: return typeid(*a.Obj) == typeid(*b.Obj);
    }
    return false;
}

// Finds a field of the declared records.
const std::pair<const FieldDesc*, void*> FindDeclaredField(const TQELParameterObj& obj, std::string_view name) {
    // Searches the named declarations in order, and the first record that has the field wins. The
    // pair holds the field and the start of its record, so callers add Offset themselves. Both
    // pointers outlive this local list, since they do not point into it.
    DeclarationList list(obj, true);
    for (const auto& d : list.items) {
        if (d.What != Declaration::Value || d.Type->Kind != FieldKind::Record) continue;
        if (const FieldDesc* f = d.Type->Record().FindField(name)) return {f, static_cast<char*>(d.Ptr)};
    }
    return {nullptr, nullptr};
}

}  // namespace

// ---- TQELParameterObj ----------------------------------------------------------

void TQELParameterObj::DefineRecord(IQELFilter&) {}

// A source of another dynamic type copies no declared data and raises nothing. The exact type
// match is what makes the static_cast valid.
void TQELParameterObj::Assign(const TQELBase& source) {
    TQELBase::Assign(source);
    if (typeid(source) == typeid(*this)) AssignDeclared(static_cast<const TQELParameterObj&>(source));
}

// Pairs the two objects' declarations by position. Counts are checked before anything is copied,
// but shapes are checked item by item, so a mismatch at item 2 raises after items 0 and 1 have
// been copied.
void TQELParameterObj::AssignDeclared(const TQELParameterObj& source) {
    if (&source == this) return;
    DeclarationList from(source);
    DeclarationList to(*this);
    if (from.items.size() != to.items.size())
        throw EQELException(fmt::format("{}：两个对象声明的数据不一致，不能复制。", ClassName()));
    for (size_t i = 0; i < to.items.size(); ++i) {
        const Declaration& s = from.items[i];
        const Declaration& d = to.items[i];
        if (!SameShape(s, d))
            throw EQELException(fmt::format("{}：两个对象声明的数据不一致，不能复制。", ClassName()));
        switch (d.What) {
            case Declaration::Value: CopyValue(d.Ptr, s.Ptr, *d.Type); break;
            case Declaration::Data: std::memmove(d.Ptr, s.Ptr, d.Size); break;
            case Declaration::Object: d.Obj->AssignSelfAndSub(*s.Obj); break;
        }
    }
}

// The same declaration serves both directions; whether the archive holds a writer or a reader
// decides which.
void TQELParameterObj::SaveOrLoad(TQELArchive& archive) { DefineRecord(archive); }

void TQELParameterObj::ClearData() {
    DeclarationList list(*this);
    for (const auto& d : list.items) {
        switch (d.What) {
            case Declaration::Value: ResetValue(d.Ptr, *d.Type); break;
            case Declaration::Data: std::memset(d.Ptr, 0, d.Size); break;
            case Declaration::Object:
                // A nested object that is not a TQELParameterObj has no ClearData and keeps its
                // contents.
                if (auto* p = dynamic_cast<TQELParameterObj*>(d.Obj)) p->ClearData();
                break;
        }
    }
}

// Objects of different dynamic types are unequal, even when one derives from the other. Raw data
// compares byte by byte.
bool TQELParameterObj::SameData(const TQELParameterObj& other) const {
    if (typeid(other) != typeid(*this)) return false;
    if (&other == this) return true;
    DeclarationList a(*this);
    DeclarationList b(other);
    if (a.items.size() != b.items.size()) return false;
    for (size_t i = 0; i < a.items.size(); ++i) {
        const Declaration& x = a.items[i];
        const Declaration& y = b.items[i];
        if (!SameShape(x, y)) return false;
        switch (x.What) {
            case Declaration::Value:
                if (!ValuesEqual(x.Ptr, y.Ptr, *x.Type)) return false;
                break;
            case Declaration::Data:
                if (std::memcmp(x.Ptr, y.Ptr, x.Size) != 0) return false;
                break;
            case Declaration::Object:
                // Nested objects compare by their complete frames, so class ID and version count
                // as well as the data.
                if (SaveObjectToBlob(*x.Obj) != SaveObjectToBlob(*y.Obj)) return false;
                break;
        }
    }
    return true;
}

bool TQELParameterObj::HasField(std::string_view name) const { return FindDeclaredField(*this, name).first; }

Variant TQELParameterObj::GetFieldValue(std::string_view name) const {
    auto [field, base] = FindDeclaredField(*this, name);
    if (!field) throw EQELException(fmt::format("{} 没有字段 {}。", ClassName(), name));
    return ValueToVariant(static_cast<char*>(base) + field->Offset, *field->Type);
}

void TQELParameterObj::SetFieldValue(std::string_view name, const Variant& value) {
    auto [field, base] = FindDeclaredField(*this, name);
    if (!field) throw EQELException(fmt::format("{} 没有字段 {}。", ClassName(), name));
    VariantToValue(static_cast<char*>(base) + field->Offset, *field->Type, value);
}

void TQELParameterObj::SetFieldValues(std::string_view name, const std::vector<Variant>& values) {
    auto [field, base] = FindDeclaredField(*this, name);
    if (!field) throw EQELException(fmt::format("{} 没有字段 {}。", ClassName(), name));
    const TypeOps& type = *field->Type;
    if (type.Kind != FieldKind::Array) throw EQELException(fmt::format("{} 的字段 {} 不是数组。", ClassName(), name));
    void* array = static_cast<char*>(base) + field->Offset;
    // The length is set before the values are converted. If values[2] cannot be converted, the
    // array already has its new length and elements 0 and 1 their new values.
    type.SetLength(array, values.size());
    for (size_t i = 0; i < values.size(); ++i) VariantToValue(type.At(array, i), *type.Element, values[i]);
}

// ---- archive -------------------------------------------------------------------

TQELWriter& TQELArchive::Writer() const {
    if (!writer_) throw EQELException("数据流正在读取，不能写入。");
    return *writer_;
}

TQELReader& TQELArchive::Reader() const {
    if (!reader_) throw EQELException("数据流正在写入，不能读取。");
    return *reader_;
}

// A set writer_ means saving; without one, reader_ must be set. The two functions below choose in
// the same way.
void TQELArchive::DefineValue(void* value, const TypeOps& type) {
    if (writer_)
        WriteValue(*writer_, value, type);
    else
        ReadValue(*reader_, value, type);
}

void TQELArchive::DefineData(void* data, size_t size) {
    if (writer_)
        writer_->WriteBuffer(data, size);
    else
        reader_->ReadBuffer(data, size);
}

void TQELArchive::DefineObject(TQELBase& object) {
    if (writer_)
        WriteObjectFrame(*writer_, object);
    else
        ReadObjectFrame(*reader_, object);
}

void TQELArchive::WriteOptional(const TQELBase* object) {
    // The flag lets ReadOptional tell a null object, which is just this Boolean, from one whose
    // frame follows.
    writer_->WriteBoolean(object != nullptr);
    if (object) WriteObjectFrame(*writer_, *object);
}

void TQELArchive::ReadOptional(std::unique_ptr<TQELBase>& object, const std::type_info& required) {
    if (!reader_->ReadBoolean()) {
        object.reset();
        return;
    }
    ReadObjectFrameWith(*reader_, [&](const TQELObjectHeader& h) -> TQELBase* {
        // The present object is read into in place when its class matches and the stored version
        // is no newer than its own, so pointers to it stay valid.
        if (object && object->DefineClassID() == h.ID && h.Version <= object->ClassVersion()) return object.get();
        object.reset();
        auto info = BaseRegistry().Find(h.ID);
        // Returning null skips the frame and leaves the object null. For example, a stored version
        // 3 against a registered version 2 ends here, as does an unknown class or one not derived
        // from the required type.
        if (!info || h.Version > info->Version || !TypeInheritsFrom(*info->Type, required)) return nullptr;
        object = BaseRegistry().TryCreate(h.ID);
        return object.get();
    });
}

// ---- frames --------------------------------------------------------------------

namespace {

// Limits the reader to one frame; leaves it at the frame's end however the
// reading of the frame ends.
class FrameScope {
public:
    // The value from PushLimit is handed back to PopLimit, so the scopes of nested frames end in
    // reverse order, each restoring what it replaced.
    FrameScope(TQELReader& r, size_t size) : reader_(r), limit_(r.PushLimit(size)) {}
    ~FrameScope() { reader_.PopLimit(limit_); }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    TQELReader& reader_;
    TQELReader::Limit limit_;
};

std::string DescribeClass(ClassID id) {
    std::string name = BaseRegistry().NameOf(id);
    return name.empty() ? ClassIDToStr(id) : fmt::format("{}（{}）", name, ClassIDToStr(id));
}

}  // namespace

void WriteObjectFrame(TQELWriter& writer, const TQELBase& object) {
    writer.WriteCardinal(object.DefineClassID());
    writer.WriteInteger(object.ClassVersion());
    // The length is not known until the data is written, so its place is reserved and patched
    // afterwards. Position is taken after the reservation, so that 40 bytes of data give a length
    // of 40 without the header.
    size_t at = writer.ReserveCardinal();
    size_t start = writer.Position();
    TQELArchive archive(writer, object.ClassVersion());
    // Writing only reads the declared data.
    const_cast<TQELBase&>(object).SaveOrLoad(archive);
    size_t length = writer.Position() - start;
    // The length field has 32 bits; without this check the cast below would wrap and the reader
    // would find the wrong frame end.
    if (length > std::numeric_limits<uint32_t>::max())
        throw EStreamError(fmt::format("对象 {} 的数据超过 4 GB，不能写入数据流。", object.ClassName()));
    writer.PatchCardinal(at, uint32_t(length));
}

// The resolver sees the header and picks the object to fill, or returns null to skip the data. The
// version from the stream, not the target's, goes to the archive, so that declarations can follow
// the older layout.
void ReadObjectFrame(TQELReader& reader, FrameResolver resolve, void* context) {
    TQELObjectHeader h;
    h.ID = reader.ReadCardinal();
    h.Version = reader.ReadInteger();
    size_t at = reader.Position();
    h.Length = reader.ReadCardinal();
    // Checked before the limit is set: a length of 100 with 60 bytes left raises here, before the
    // resolver can create or replace an object.
    if (h.Length > reader.Remaining())
        throw EStreamError(fmt::format("数据流不完整：位置 {} 的对象 {} 长 {} 字节，只剩 {} 字节。", at,
                                       ClassIDToStr(h.ID), h.Length, reader.Remaining()));
    FrameScope scope(reader, h.Length);
    TQELBase* target = resolve(context, h);
    if (!target) return;  // skipped
    TQELArchive archive(reader, h.Version);
    target->SaveOrLoad(archive);
}

// A class ID of 0 on either side matches anything. A stream of a derived class may be read into an
// object of its base class; what the base does not read is passed over at the frame's end.
bool CanReadClassInto(const TQELBase& object, ClassID streamID) {
    ClassID own = object.DefineClassID();
    return streamID == own || streamID == 0 || own == 0 || BaseRegistry().InheritsFrom(streamID, typeid(object));
}

void ReadObjectFrame(TQELReader& reader, TQELBase& into) {
    ReadObjectFrameWith(reader, [&](const TQELObjectHeader& h) -> TQELBase* {
        if (!CanReadClassInto(into, h.ID))
            throw EStreamError(fmt::format("数据流中的对象类 {} 与目标对象 {}（{}）不符。", DescribeClass(h.ID),
                                           into.ClassName(), ClassIDToStr(into.DefineClassID())));
        return &into;
    });
}

std::unique_ptr<TQELBase> ReadNewObjectFrame(TQELReader& reader) {
    std::unique_ptr<TQELBase> object;
    ReadObjectFrameWith(reader, [&](const TQELObjectHeader& h) -> TQELBase* {
        // The unique_ptr outside the lambda owns the object while the frame is read into the raw
        // pointer, so an exception during reading frees it.
        object = BaseRegistry().TryCreate(h.ID);
        if (!object) throw EStreamError(fmt::format("数据流中的对象类 {} 没有注册，无法创建。", ClassIDToStr(h.ID)));
        return object.get();
    });
    return object;
}

void RaiseStreamClassMismatch(const char* expected, ClassID got) {
    throw EStreamError(fmt::format("数据流中的对象类 {} 不是所需的 {}。", DescribeClass(got), expected));
}

// ---- blobs ---------------------------------------------------------------------

namespace {
void CheckAtEnd(const TQELReader& reader) {
    // Bytes left after the frame count as corruption, because a blob holds one object and nothing
    // more.
    if (!reader.AtEnd()) reader.Corrupt(fmt::format("对象之后还有 {} 字节多余数据", reader.Remaining()));
}
}  // namespace

TQELBlob SaveObjectToBlob(const TQELBase& object) {
    TQELBlob blob;
    {
        TQELWriter writer(blob);
        WriteObjectFrame(writer, object);
    }
    return blob;
}

void LoadObjectFromBlob(std::string_view blob, TQELBase& into) {
    // A trial read into a blank object of the same class first, so that a
    // corrupt blob raises before the target is touched.
    if (auto probe = into.NewInstance()) {
        TQELReader reader(blob);
        ReadObjectFrame(reader, *probe);
        CheckAtEnd(reader);
    }
    // Starts again from the first byte, since the trial had its own reader. Without a blank
    // instance there was no trial, and an error here can leave the target partly read.
    TQELReader reader(blob);
    ReadObjectFrame(reader, into);
    CheckAtEnd(reader);
}

std::unique_ptr<TQELBase> LoadObjectFromBlob(std::string_view blob) {
    TQELReader reader(blob);
    auto object = ReadNewObjectFrame(reader);
    CheckAtEnd(reader);
    return object;
}

std::string SaveObjectToHexStr(const TQELBase& object) { return BlobToHexStr(SaveObjectToBlob(object)); }

// The decoded blob is a temporary that lives until the end of the full expression, so it outlasts
// both reads.
void LoadObjectFromHexStr(std::string_view hex, TQELBase& into) { LoadObjectFromBlob(HexStrToBlob(hex), into); }

}  // namespace platform
