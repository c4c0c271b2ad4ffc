// Table rows: value storage, typed field access, copy, streaming, visitors.

#include "platform/data/cacheitem.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "core/pooling.h"
#include "data/tableinfo.h"
#include "platform/data/rowprefetch.h"
#include "platform/data/tablelabel.h"
#include "platform/core/text.h"

namespace platform {

namespace {

// The presence marks follow the numeric words, one bit per column position, texts included. Column
// 70 is bit 6 of word NumCount + 1. A clear bit means null.
bool IsPresent(const uint64_t* num, const TQELTableInfo& t, int col) {
    return (num[t.NumCount + col / 64] >> (col % 64)) & 1u;
}
void SetPresent(uint64_t* num, const TQELTableInfo& t, int col, bool on) {
    uint64_t& w = num[t.NumCount + col / 64];
    const uint64_t bit = uint64_t(1) << (col % 64);
    w = on ? (w | bit) : (w & ~bit);
}

std::string CacheFieldWhere(const TQELTableInfo& info, int column) { return ColumnWhere(info, column); }
std::string CacheFieldExpects(const TQELTableInfo& info, int column) { return ColumnExpects(info, column); }

// Only the two narrower integer types are checked; other types pass unchanged. 40000 is accepted
// for an integer column but raises for a short integer, so a stored word can be narrowed again on
// reading without loss.
int64_t CheckedInt(const TQELTableInfo& t, int col, int64_t v) {
    const auto type = t.Columns[size_t(col)].DataType;
    if (type == dtInteger && (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()))
        throw EConvertError(fmt::format("{}：{} 超出整数的范围。", CacheFieldWhere(t, col), v));
    if (type == dtSmallInt && (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()))
        throw EConvertError(fmt::format("{}：{} 超出短整数的范围。", CacheFieldWhere(t, col), v));
    return v;
}

}  // namespace

// Names the column for error messages by its caption and table, falling back to the database names
// where a caption is missing or empty. SetValue also uses this text as a prefix to recognise
// messages that already name the field.
std::string ColumnWhere(const TQELTableInfo& info, int column) {
    const auto& c = info.Column(column);
    const char* caption = c.Caption && *c.Caption ? c.Caption : c.Name;
    const char* table = info.Def.Table->Caption && *info.Def.Table->Caption ? info.Def.Table->Caption : info.TableName();
    return fmt::format("字段“{}”（{}）", caption, table);
}

std::string ColumnExpects(const TQELTableInfo& info, int column) {
    const auto& c = info.Column(column);
    // Tested before the plain integer case, since a column that refers to another table holds an
    // ID and "enter an integer" would mislead the user.
    if (c.RefTableID != 0 && (c.DataType == dtInteger || c.DataType == dtSmallInt))
        return "应从列表中选择一项（不是输入名称）";
    switch (c.DataType) {
        case dtInteger:
        case dtSmallInt: return "应填整数";
        case dtFloat: return "应填数值";
        case dtCurrency: return "应填金额";
        case dtDateTime: return "应填日期（如 2026-03-31）";
        case dtBoolean: return "应填是或否";
        default: return {};
    }
}


// ---- value blocks -------------------------------------------------------------------
//
// A row keeps its values in one block: a header of its shape (the numeric
// and mark words, the texts), the words, then the texts. The shape in the
// block lets a row be freed without its table.
//
// While freed items are kept (KeepFreedItems, heap.h), the blocks of freed
// rows go on a shelf of the thread, by shape, texts and their buffers
// included, and new rows of that shape take them, cleared: a bill reloaded,
// copied or saved again then allocates nothing for its lines, nor for texts
// that fit in the buffers of the lines it freed. A block holds no trace of
// its table, so rows of every table of one shape share them. The shelf holds
// at most kKeptBlockBytes a thread (blocks and text buffers), of at most
// kBlockShapes shapes; beyond that blocks are freed as before. It lives in
// plain thread-locals, usable while its thread ends, and a thread that ends
// frees its kept blocks.
namespace {

// Sits directly in front of the words a row points to. Words and Texts must stay as they were at
// allocation, because the position of the texts and the number to destroy are computed from them.
struct TBlockHead {
    uint32_t Words;
    uint32_t Texts;
    uint64_t Kept;  // bytes it stands for while on the shelf
};
// The texts come after the header and a run of 8-byte words, so the header's size must not break
// their alignment.
static_assert(sizeof(TBlockHead) % alignof(std::string) == 0);

size_t BlockBytes(uint32_t words, uint32_t texts) {
    return sizeof(TBlockHead) + size_t(words) * sizeof(uint64_t) + size_t(texts) * sizeof(std::string);
}
// Steps back one header from the first word, which is how a row that stores only num_ gets to its
// block. Valid only for pointers that came from WordsOf.
TBlockHead* HeadOf(uint64_t* num) { return reinterpret_cast<TBlockHead*>(num) - 1; }
uint64_t* WordsOf(TBlockHead* head) { return reinterpret_cast<uint64_t*>(head + 1); }
std::string* TextsOf(TBlockHead* head) { return reinterpret_cast<std::string*>(WordsOf(head) + head->Words); }

// The texts are destroyed before the memory goes, as the block is raw storage and operator delete
// runs no destructors. The count comes from the header, not from the table.
void FreeBlock(TBlockHead* head) noexcept {
    std::destroy_n(TextsOf(head), head->Texts);
    ::operator delete(head);
}

#if K8_OBJECT_POOL

constexpr size_t kKeptBlockBytes = size_t(64) << 20;
constexpr size_t kBlockShapes = 32;

// Bytes a kept block stands for: itself and the buffers of its texts.
size_t KeptBytes(TBlockHead* head) {
    size_t bytes = BlockBytes(head->Words, head->Texts);
    const std::string* texts = TextsOf(head);
    // Short texts live inside the string object, which BlockBytes has counted already. Only a
    // capacity above that of an empty string means a separate buffer, and the 1 is for its
    // terminating zero.
    for (uint32_t i = 0; i < head->Texts; ++i)
        if (texts[i].capacity() > std::string().capacity()) bytes += texts[i].capacity() + 1;
    return bytes;
}

// A stack of blocks of one shape. The pointer array is released with std::free in Drop, so it must
// come from the malloc family.
struct TBlockList {
    uint32_t Words;
    uint32_t Texts;
    TBlockHead** Blocks;
    size_t Count;
    size_t Capacity;
};

// Bytes is the sum of Kept over the blocks on the shelf. Having no constructor or destructor of
// its own, the shelf starts as zeros and stays readable after the thread's other objects are gone.
struct TBlockShelf {
    TBlockList Lists[kBlockShapes];
    size_t Shapes;
    size_t Bytes;
    size_t Last;  // the list used last
    bool Ended;

    // Frees the blocks and the pointer arrays and resets the counts, leaving an empty shelf. Ended
    // is left as it is.
    void Drop() noexcept {
        for (size_t i = 0; i < Shapes; ++i) {
            for (size_t b = 0; b < Lists[i].Count; ++b) FreeBlock(Lists[i].Blocks[b]);
            std::free(Lists[i].Blocks);
            Lists[i] = TBlockList{};
        }
        Shapes = Bytes = Last = 0;
    }

    TBlockList* Find(uint32_t words, uint32_t texts) noexcept {
        // Rows of one table tend to be created and freed in runs, so the list used last is tried
        // before the search over all shapes.
        if (Last < Shapes && Lists[Last].Words == words && Lists[Last].Texts == texts) return &Lists[Last];
        for (size_t i = 0; i < Shapes; ++i)
            if (Lists[i].Words == words && Lists[i].Texts == texts) {
                Last = i;
                return &Lists[i];
            }
        return nullptr;
    }
};

thread_local TBlockShelf tBlocks;

// Its destructor empties the shelf when the thread ends. Ended is set first, so a row destroyed
// later on the same thread is refused by KeepBlock and freed directly instead of landing on a
// shelf nobody empties again.
struct TBlockShelfEnd {
    ~TBlockShelfEnd() {
        tBlocks.Ended = true;
        tBlocks.Drop();
    }
};

[[gnu::noinline]] void DropBlocksAtThreadEnd() {
    // The object is constructed the first time control passes here, and that registers its
    // destructor for this thread. Later calls do nothing.
    static thread_local TBlockShelfEnd end;
    (void)end;
}

// Puts a freed row's block on this thread's shelf. False means the block was not taken and the
// caller still owns it and must free it. A row freed on another thread than the one that made it
// goes to the shelf of the freeing thread.
bool KeepBlock(TBlockHead* head) noexcept {
    TBlockShelf& shelf = tBlocks;
    if (shelf.Ended || !detail::FreedItemsKept()) return false;
    const size_t bytes = KeptBytes(head);
    // Written as a subtraction so that no sum can overflow. It cannot wrap, because this same test
    // keeps Bytes at or below the limit.
    if (bytes > kKeptBlockBytes - shelf.Bytes) return false;
    // TakeBlock subtracts this stored number, so the total stays balanced without measuring the
    // text buffers again.
    head->Kept = bytes;
    TBlockList* l = shelf.Find(head->Words, head->Texts);
    if (!l) {
        if (shelf.Shapes == kBlockShapes) return false;
        // Must run before the first block is shelved; otherwise a thread could end with kept
        // blocks and nothing to free them. Opening a new list is the one way to a first block.
        DropBlocksAtThreadEnd();
        shelf.Last = shelf.Shapes++;
        l = &shelf.Lists[shelf.Last];
        *l = TBlockList{head->Words, head->Texts, nullptr, 0, 0};
    }
    // If the pointer array cannot take another entry, the block is refused. The list just opened
    // may then stay empty, which TakeBlock allows for.
    if (!detail::RoomForOneMore(l->Blocks, l->Count, l->Capacity)) return false;
    l->Blocks[l->Count++] = head;
    shelf.Bytes += bytes;
    return true;
}

// Returns the block of this shape that was shelved last, or nullptr when there is none. Its
// strings are still constructed and still hold the old row's texts, and its words hold old values,
// so the caller must reset both.
TBlockHead* TakeBlock(uint32_t words, uint32_t texts) noexcept {
    TBlockShelf& shelf = tBlocks;
    if (shelf.Shapes == 0) return nullptr;
    TBlockList* l = shelf.Find(words, texts);
    if (!l || l->Count == 0) return nullptr;
    TBlockHead* head = l->Blocks[--l->Count];
    shelf.Bytes -= head->Kept;
    return head;
}

#else

bool KeepBlock(TBlockHead*) noexcept { return false; }
TBlockHead* TakeBlock(uint32_t, uint32_t) noexcept { return nullptr; }

#endif

}  // namespace

// ---- TQELCacheItem -------------------------------------------------------------

TQELCacheItem::TQELCacheItem(const TQELTableInfo& table) : table_(&table) {
    // Numeric words plus mark words. Together with the number of texts this is the whole shape, so
    // a block left by another table of the same shape fits here.
    const uint32_t words = uint32_t(table.NumCount) + table.MaskWords;
    const uint32_t texts = table.StrCount;
    TBlockHead* head = TakeBlock(words, texts);
    if (head) {
        std::string* kept = TextsOf(head);
        // clear() empties the text but leaves its buffer in place, which is what makes reuse free
        // of allocation.
        for (uint32_t i = 0; i < texts; ++i) kept[i].clear();
    } else {
        // Raw memory: the header is written first, because TextsOf reads Words from it to find
        // where the strings are to be constructed.
        head = static_cast<TBlockHead*>(::operator new(BlockBytes(words, texts)));
        *head = TBlockHead{words, texts, 0};
        std::uninitialized_default_construct_n(TextsOf(head), texts);
    }
    num_ = WordsOf(head);
    str_ = TextsOf(head);
    // Needed for both kinds of block, since a reused one still holds old values and a new one
    // holds garbage. Zero marks mean null, so a new row starts with every column null.
    std::memset(num_, 0, size_t(words) * sizeof(uint64_t));
}

TQELCacheItem::~TQELCacheItem() {
    TBlockHead* head = HeadOf(num_);
    if (!KeepBlock(head)) FreeBlock(head);
}

const TQELDBTableLabel& TQELCacheItem::TableLabel() const { return LabelOfInfo(*table_); }

int TQELCacheItem::ColumnCount() const { return int(table_->Columns.size()); }

ClassID TQELCacheItem::DefineClassID() const { return table_->Def.RowClassID(); }

const char* TQELCacheItem::ClassName() const { return table_->RowClassName.c_str(); }

// A row cannot exist without a table, so the new one is bound to the same table. It starts with
// null values; nothing is copied.
std::unique_ptr<TQELBase> TQELCacheItem::NewInstance() const { return std::make_unique<TK8CacheItem>(*table_); }

void TQELCacheItem::Assign(const TQELBase& source) {
    // The platform part of a row holds nothing beyond the values, which only
    // a row of the same table copies (TK8CacheItem); the parameter-object
    // rule (same C++ class copies the declarations) must not apply, since
    // rows of every table share one C++ class.
    TQELBase::Assign(source);
}

void TQELCacheItem::DefineRecord(IQELFilter& filter) {
    TQELCollection::DefineRecord(filter);
    const size_t words = size_t(table_->NumCount) + table_->MaskWords;
    // Numbers and presence marks go in as one run of bytes, so nulls travel with the values. The
    // texts cannot be treated as bytes and follow one by one.
    if (words) filter.DefineData(num_, words * sizeof(uint64_t));
    for (uint16_t i = 0; i < table_->StrCount; ++i) filter.DefineValue(&str_[i], TypeOpsOf<std::string>());
}

void TQELCacheItem::SaveOrLoad(TQELArchive& archive) {
    uint32_t tableID = table_->TableID();
    // The table ID comes ahead of the values. On reading it is compared before anything else,
    // since the words of another table would be laid out differently and be taken for the wrong
    // columns.
    archive(tableID);
    if (archive.IsReading() && tableID != table_->TableID())
        archive.Reader().Corrupt(fmt::format("表 {} 的行中是表 0x{:X} 的数据", table_->TableName(), tableID));
    TQELCollection::SaveOrLoad(archive);
}

// The collection of a row accepts rows of any table but no other kind of object.
bool TQELCacheItem::ValidateItem(const TQELBase& item) const { return AsCacheItem(&item) != nullptr; }

bool TQELCacheItem::IsNull(int column) const {
    // A position outside the row is an error here, not a null, so a wrong index does not pass for
    // missing data.
    if (column < 0 || column >= ColumnCount()) raiseNoColumn(fmt::format("位置 {}", column));
    return !IsPresent(num_, *table_, column);
}

Variant TQELCacheItem::GetValue(int column) const {
    if (IsNull(column)) return Variant();
    const TQELColumnSlot& c = table_->Columns[size_t(column)];
    if (c.Text) return Variant(str_[c.Slot]);
    // Each number occupies a full 64-bit word: integers sign-extended, floats and dates as the
    // bits of a double, currency as its raw scaled integer. An integer -1 is stored as all ones
    // and comes back as -1 through the two casts.
    const uint64_t raw = num_[c.Slot];
    switch (c.DataType) {
        case dtBoolean: return Variant(raw != 0);
        case dtSmallInt:
        case dtInteger: return Variant(int32_t(int64_t(raw)));
        case dtLargeInt: return Variant(int64_t(raw));
        case dtDateTime: return Variant::FromDateTime(std::bit_cast<double>(raw));
        case dtFloat: return Variant(std::bit_cast<double>(raw));
        case dtCurrency: return Variant(Currency::FromRaw(int64_t(raw)));
        default: return Variant(int64_t(raw));
    }
}

// Gives loops over many rows the place of a column once: the word of the value, the word of its
// mark and the bit in it. With NumCount 5, column 70 has its mark in word 5 + 1 = 6, bit value 64.
// An unknown position, a text, another type than asked for, or a type other than float, integer
// and Boolean gives the empty slot.
TQELNumericSlot TQELCacheItem::NumericSlot(int column, TQELDataType type) const {
    if (column < 0 || column >= ColumnCount()) return {};
    const TQELColumnSlot& c = table_->Columns[size_t(column)];
    if (c.Text || c.DataType != type || (type != dtFloat && type != dtInteger && type != dtBoolean)) return {};
    return {c.Slot, uint32_t(table_->NumCount + column / 64), uint64_t(1) << (column % 64)};
}

void TQELCacheItem::SetNull(int column) {
    if (column < 0 || column >= ColumnCount()) raiseNoColumn(fmt::format("位置 {}", column));
    const TQELColumnSlot& c = table_->Columns[size_t(column)];
    // The value is reset along with the mark. SameValues and ValuesZero look at the stored words
    // directly, so an old number left under a null would make two null columns differ.
    if (c.Text)
        str_[c.Slot].clear();
    else
        num_[c.Slot] = 0;
    SetPresent(num_, *table_, column, false);
}

void TQELCacheItem::SetValue(int column, const Variant& value) {
    if (column < 0 || column >= ColumnCount()) raiseNoColumn(fmt::format("位置 {}", column));
    // Null is handled before any conversion, so it clears a column of any type.
    if (value.IsNull()) {
        SetNull(column);
        return;
    }
    const TQELColumnSlot& c = table_->Columns[size_t(column)];
    // The value is converted in full before it is stored, so a failed conversion leaves the old
    // value and its mark untouched.
    try {
        if (c.Text) {
            str_[c.Slot] = value.AsString();
        } else {
            uint64_t raw = 0;
            switch (c.DataType) {
                case dtBoolean: raw = value.AsBoolean() ? 1 : 0; break;
                case dtDateTime: raw = std::bit_cast<uint64_t>(value.AsDateTime()); break;
                case dtFloat: raw = std::bit_cast<uint64_t>(value.AsDouble()); break;
                case dtCurrency: raw = uint64_t(value.AsCurrency().Value); break;
                default: raw = uint64_t(CheckedInt(*table_, column, value.AsInt64())); break;
            }
            num_[c.Slot] = raw;
        }
    } catch (const EConvertError& e) {
        const std::string where = CacheFieldWhere(*table_, column);
        // Messages from CheckedInt already begin with the field's name and go on unchanged. Others
        // tell only what failed to convert, so the field and what it expects are put in front.
        if (std::string_view(e.what()).starts_with(where)) throw;
        const std::string expects = CacheFieldExpects(*table_, column);
        throw EConvertError(fmt::format("{}{}：{}", where, expects.empty() ? "" : expects, e.what()));
    }
    // Set last, after the value is in place. An empty text counts as present, unlike null.
    SetPresent(num_, *table_, column, true);
}

int TQELCacheItem::IndexOfColumnID(int16_t columnID) const { return table_->IndexOfColumnID(columnID); }
int TQELCacheItem::IndexOfName(std::string_view name) const { return table_->IndexOfName(name); }

void TQELCacheItem::raiseNoColumn(std::string_view what) const {
    throw EQELException(fmt::format("表 {} 没有字段 {}。", table_->TableName(), what));
}

// The FieldBy methods raise for an unknown column. The Find methods return a field without a row
// instead; test Item() before reading it, because its accessors raise.
TQELPrmtrObjFld TQELCacheItem::FieldByColumnID(int16_t columnID) {
    const int i = IndexOfColumnID(columnID);
    if (i < 0) raiseNoColumn(fmt::format("（字段ID {}）", columnID));
    return TQELPrmtrObjFld(this, i);
}

TQELPrmtrObjFld TQELCacheItem::FieldByName(std::string_view name) {
    const int i = IndexOfName(name);
    if (i < 0) raiseNoColumn(name);
    return TQELPrmtrObjFld(this, i);
}

TQELPrmtrObjFld TQELCacheItem::FindFieldByColumnID(int16_t columnID) {
    const int i = IndexOfColumnID(columnID);
    return i < 0 ? TQELPrmtrObjFld() : TQELPrmtrObjFld(this, i);
}

TQELPrmtrObjFld TQELCacheItem::FindField(std::string_view name) {
    const int i = IndexOfName(name);
    return i < 0 ? TQELPrmtrObjFld() : TQELPrmtrObjFld(this, i);
}

TQELCacheItemVisitor TQELCacheItem::CreateCacheItemVisitor() { return TQELCacheItemVisitor(*table_, this); }

// Looks at the raw words and texts of all columns, row ID included, and ignores the presence
// marks: a column set to 0 and a null one are alike here. A negative zero has a bit set and so
// does not count as zero.
bool TQELCacheItem::ValuesZero() const {
    for (uint16_t i = 0; i < table_->NumCount; ++i)
        if (num_[i] != 0) return false;
    for (uint16_t i = 0; i < table_->StrCount; ++i)
        if (!str_[i].empty()) return false;
    return true;
}

bool TQELCacheItem::GetValuesZero() const {
    const int masterLink = table_->HasMaster ? table_->IndexOfColumnID(2) : -1;
    for (int column = 0; column < ColumnCount(); ++column) {
        // The row's own ID and its link to the master are filled in even on a line without
        // content, so they do not count.
        if (column == table_->RowIDColumn || column == masterLink) continue;
        if (!IsPresent(num_, *table_, column)) continue;
        const TQELColumnSlot& c = table_->Columns[size_t(column)];
        if (c.Text) {
            if (!str_[c.Slot].empty()) return false;
            continue;
        }
        const uint64_t raw = num_[c.Slot];
        // Floats and dates are compared as numbers, which lets negative zero count as zero; the
        // other types are zero exactly when their word is.
        const bool zero = c.DataType == dtFloat || c.DataType == dtDateTime ? std::bit_cast<double>(raw) == 0 : raw == 0;
        if (!zero) return false;
    }
    return true;
}

void TQELCacheItem::ClearValues() {
    std::memset(num_, 0, (size_t(table_->NumCount) + table_->MaskWords) * sizeof(uint64_t));
    // Swapping with a temporary releases the text's buffer, where clear() would keep it.
    for (uint16_t i = 0; i < table_->StrCount; ++i) std::string().swap(str_[i]);
}

// Compares the stored bits, marks included. Null and 0 therefore differ, as do 0.0 and -0.0, while
// two identical NaNs are the same. Rows of different tables are never the same, even with equal
// layouts.
bool TQELCacheItem::SameValues(const TQELCacheItem& other) const {
    if (other.table_ != table_) return false;
    const size_t words = size_t(table_->NumCount) + table_->MaskWords;
    if (std::memcmp(num_, other.num_, words * sizeof(uint64_t)) != 0) return false;
    for (uint16_t i = 0; i < table_->StrCount; ++i)
        if (str_[i] != other.str_[i]) return false;
    return true;
}

// The source must be a row of the same table, as the counts of this table are used for both;
// Assign checks that before calling. The marks are copied with the numbers, so nulls carry over.
void TQELCacheItem::copyValuesFrom(const TQELCacheItem& source) {
    if (&source == this) return;
    std::memcpy(num_, source.num_, (size_t(table_->NumCount) + table_->MaskWords) * sizeof(uint64_t));
    for (uint16_t i = 0; i < table_->StrCount; ++i) str_[i] = source.str_[i];
}

// ---- prefetching ------------------------------------------------------------------

void PrefetchRowColumns(const TQELCacheItem& row, std::span<const int> columns, bool forWrite) {
    const TQELTableInfo& t = row.TableInfo();
    const uint64_t* num = TQELRowAccess::Num(row);
    const std::string* str = TQELRowAccess::Str(row);
    for (const int column : columns) {
        // Unknown positions are skipped, so a caller may pass the -1 of a failed column lookup.
        if (column < 0 || size_t(column) >= t.Columns.size()) continue;
        const TQELColumnSlot& c = t.Columns[size_t(column)];
        const void* mark = num + t.NumCount + column / 64;
        const void* value = c.Text ? static_cast<const void*>(str + c.Slot) : static_cast<const void*>(num + c.Slot);
        // A text slot may straddle two lines: its last byte too.
        const void* end = static_cast<const char*>(value) + (c.Text ? sizeof(std::string) : sizeof(uint64_t)) - 1;
        // The read or write argument of __builtin_prefetch has to be a compile-time constant,
        // hence two branches instead of passing forWrite.
        if (forWrite) {
            __builtin_prefetch(mark, 1, 3);
            __builtin_prefetch(value, 1, 3);
            __builtin_prefetch(end, 1, 3);
        } else {
            __builtin_prefetch(mark, 0, 3);
            __builtin_prefetch(value, 0, 3);
            __builtin_prefetch(end, 0, 3);
        }
    }
}

// ---- TK8CacheItem ---------------------------------------------------------------

void TK8CacheItem::Assign(const TQELBase& source) {
    // The tables are compared by address. A row of another table passes without an error, but none
    // of its values are copied.
    if (const auto* row = AsCacheItem(&source); row && &row->TableInfo() == &TableInfo())
        TQELCacheItem::copyValuesFrom(*row);
    TQELCacheItem::Assign(source);
}

std::span<const TQELFieldOATEntry> TK8CacheItem::GetFieldOATTable() const { return TableInfo().FieldTable; }

uint32_t TK8CacheItem::GetTableID() const { return TableInfo().TableID(); }

TK8CacheItem* TK8CacheItem::GetMasterCacheItem() const {
    // HasMaster is set when column ID 2 refers to another table. Even then the result is nullptr
    // while the row is not held by another row.
    if (!TableInfo().HasMaster) return nullptr;
    return dynamic_cast<TK8CacheItem*>(Collection());
}

// ---- TQELPrmtrObjFld -------------------------------------------------------------

TQELCacheItem& TQELPrmtrObjFld::row() const {
    // The Find methods of a row return fields without a row, and this is where using one of them
    // is stopped.
    if (!item_) throw EQELException("字段没有对应的数据行。");
    return *item_;
}

int16_t TQELPrmtrObjFld::ColumnID() const { return Descriptor().ColumnID; }
const char* TQELPrmtrObjFld::FieldName() const { return Descriptor().Name; }
TQELDataType TQELPrmtrObjFld::DataType() const { return TQELDataType(Descriptor().DataType); }
const TQELColumnLabelData& TQELPrmtrObjFld::Descriptor() const { return row().TableInfo().Column(column_); }
const TQELDBColumnLabel& TQELPrmtrObjFld::ColumnLabel() const { return row().TableLabel().Columns(column_); }

bool TQELPrmtrObjFld::IsNull() const { return row().IsNull(column_); }
void TQELPrmtrObjFld::Clear() { row().SetNull(column_); }

// The readers and writers that calculations call most take the value
// straight from its slot when the column holds that very type (a float read
// as a float, an integer as an integer); they give what the way through
// Variant gives, which every other case still takes.
namespace {

// The field's row, in line for the typed accessors below; raises as row()
// does when there is none.
[[noreturn, gnu::noinline]] void RaiseNoRow() { throw EQELException("字段没有对应的数据行。"); }
[[gnu::always_inline]] inline const TQELCacheItem& Row(const TQELCacheItem* item) {
    if (!item) RaiseNoRow();
    return *item;
}

// The numeric slot of column when it is of type, present or not; nullptr
// for another type or a position outside the row.
// In line: the typed accessors are called per value in loops over many rows.
[[gnu::always_inline]] inline const uint64_t* SlotOf(const TQELCacheItem& row, int column, TQELDataType type,
                                                     bool& present) {
    const TQELTableInfo& t = row.TableInfo();
    if (column < 0 || size_t(column) >= t.Columns.size()) return nullptr;
    const TQELColumnSlot& c = t.Columns[size_t(column)];
    if (c.Text || c.DataType != type) return nullptr;
    const uint64_t* num = TQELRowAccess::Num(row);
    // present is set only when a slot is returned; on nullptr the caller must not read it. For a
    // null column the slot still points at its word, so callers test present as well.
    present = IsPresent(num, t, column);
    return num + c.Slot;
}

}  // namespace

// Null reads as false here, and as 0 in the integer and float readers below. A column of another
// type, such as an integer read as a Boolean, is converted through Variant.
bool TQELPrmtrObjFld::AsBoolean() const {
    bool present;
    if (const uint64_t* slot = SlotOf(Row(item_), column_, dtBoolean, present)) return present && *slot != 0;
    return row().GetValue(column_).AsBoolean();
}
int32_t TQELPrmtrObjFld::AsInteger() const {
    bool present;
    if (const uint64_t* slot = SlotOf(Row(item_), column_, dtInteger, present)) return present ? int32_t(int64_t(*slot)) : 0;
    return row().GetValue(column_).AsInteger();
}
int64_t TQELPrmtrObjFld::AsInt64() const { return row().GetValue(column_).AsInt64(); }
double TQELPrmtrObjFld::AsFloat() const {
    bool present;
    if (const uint64_t* slot = SlotOf(Row(item_), column_, dtFloat, present)) return present ? std::bit_cast<double>(*slot) : 0;
    return row().GetValue(column_).AsDouble();
}
Currency TQELPrmtrObjFld::AsCurrency() const { return row().GetValue(column_).AsCurrency(); }
TDateTime TQELPrmtrObjFld::AsDateTime() const { return row().GetValue(column_).AsDateTime(); }
std::string TQELPrmtrObjFld::AsString() const { return row().GetValue(column_).AsString(); }
Variant TQELPrmtrObjFld::AsVariant() const { return row().GetValue(column_); }

TGUID TQELPrmtrObjFld::AsGUID() const {
    // Surrounding blanks are ignored, and a null or blank text gives the zero GUID, not an error.
    // After that the usual notation is tried before the bare form of 32 digits, and text in
    // neither form raises with the field's name.
    const std::string text = Trim(AsString());
    if (text.empty()) return TGUID{};
    TGUID g;
    if (TryStringToGUID(text, g)) return g;
    if (text.size() == 32) return Hex32ToGUID(text);
    throw EConvertError(fmt::format("{}：'{}' 不是有效的 GUID。", CacheFieldWhere(row().TableInfo(), column_), text));
}

void TQELPrmtrObjFld::SetAsBoolean(bool v) { row().SetValue(column_, Variant(v)); }
void TQELPrmtrObjFld::SetAsInteger(int32_t v) {
    bool present;
    // An int32_t always fits an integer column, so the range check of SetValue is not needed. A
    // short integer column is not matched by SlotOf and takes the checked way below.
    if (const uint64_t* slot = SlotOf(Row(item_), column_, dtInteger, present)) {
        *const_cast<uint64_t*>(slot) = uint64_t(int64_t(v));
        // Writing the word alone would leave a column that was null still null.
        SetPresent(TQELRowAccess::Num(*item_), item_->TableInfo(), column_, true);
        return;
    }
    row().SetValue(column_, Variant(v));
}
void TQELPrmtrObjFld::SetAsInt64(int64_t v) { row().SetValue(column_, Variant(v)); }
void TQELPrmtrObjFld::SetAsFloat(double v) {
    bool present;
    if (const uint64_t* slot = SlotOf(Row(item_), column_, dtFloat, present)) {
        *const_cast<uint64_t*>(slot) = std::bit_cast<uint64_t>(v);
        SetPresent(TQELRowAccess::Num(*item_), item_->TableInfo(), column_, true);
        return;
    }
    row().SetValue(column_, Variant(v));
}
void TQELPrmtrObjFld::SetAsCurrency(Currency v) { row().SetValue(column_, Variant(v)); }
void TQELPrmtrObjFld::SetAsDateTime(TDateTime v) { row().SetValue(column_, Variant::FromDateTime(v)); }
void TQELPrmtrObjFld::SetAsString(std::string_view v) { row().SetValue(column_, Variant(v)); }
// The GUID is stored as text, which AsGUID reads back.
void TQELPrmtrObjFld::SetAsGUID(const TGUID& v) { row().SetValue(column_, Variant(GUIDToString(v))); }
void TQELPrmtrObjFld::SetAsVariant(const Variant& v) { row().SetValue(column_, v); }

// ---- TQELCacheItemVisitor -----------------------------------------------------------

TQELCacheItemVisitor::TQELCacheItemVisitor(const TQELTableInfo& table, TQELCacheItem* item) : table_(&table) {
    // One field for each column, at the column's own position, so an index from the table can be
    // used directly. The fields start without a row and SetOrgItem attaches them.
    fields_.reserve(table.Columns.size());
    for (size_t i = 0; i < table.Columns.size(); ++i) fields_.emplace_back(nullptr, int(i));
    SetOrgItem(item);
}

// Points all fields at another row of the same table, so one visitor can walk many rows without
// looking up columns again. nullptr detaches it, and its fields then raise when read. The table is
// checked before anything changes, so a refused row leaves the visitor on its old one.
void TQELCacheItemVisitor::SetOrgItem(TQELCacheItem* item) {
    if (item && &item->TableInfo() != table_)
        throw EQELException(fmt::format("表 {} 的访问器不能访问表 {} 的数据行。", table_->TableName(),
                                        item->TableInfo().TableName()));
    item_ = item;
    for (auto& f : fields_) f.item_ = item;
}

const TQELDBTableLabel& TQELCacheItemVisitor::TableLabel() const { return LabelOfInfo(*table_); }

TQELPrmtrObjFld& TQELCacheItemVisitor::Fields(int index) {
    if (index < 0 || index >= FieldCount())
        throw EQELException(fmt::format("表 {} 没有位置为 {} 的字段。", table_->TableName(), index));
    return fields_[size_t(index)];
}

TQELPrmtrObjFld& TQELCacheItemVisitor::FieldByColumnID(int16_t columnID) {
    if (auto* f = FindFieldByColumnID(columnID)) return *f;
    throw EQELException(fmt::format("表 {} 没有字段 （字段ID {}）。", table_->TableName(), columnID));
}

TQELPrmtrObjFld* TQELCacheItemVisitor::FindFieldByColumnID(int16_t columnID) {
    const int i = table_->IndexOfColumnID(columnID);
    return i < 0 ? nullptr : &fields_[size_t(i)];
}

TQELPrmtrObjFld* TQELCacheItemVisitor::FindField(std::string_view name) {
    const int i = table_->IndexOfName(name);
    return i < 0 ? nullptr : &fields_[size_t(i)];
}

TQELPrmtrObjFld& TQELCacheItemVisitor::GetField(std::string_view name) {
    if (auto* f = FindField(name)) return *f;
    throw EQELException(fmt::format("表 {} 没有字段 {}。", table_->TableName(), name));
}

}  // namespace platform
