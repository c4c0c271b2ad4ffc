// The table catalogue registry: registered tables, their row layout, their
// label and row classes in the base registry, and the schema contributor that
// creates every registered table in a database.

#include <algorithm>
#include <cctype>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "data/tableinfo.h"
#include "platform/sql/sqldb.h"
#include "platform/data/tablelabel.h"
#include "platform/core/text.h"

namespace platform {

namespace {

// ---- layout of a row --------------------------------------------------------
//
// The row record orders values by type, then column order: currency, float,
// date-time, integer, text, long text, Boolean; the rarer types follow. The
// field table's offsets are those of that record with the widths the types
// take there (8 bytes for currency, float, date-time and 64-bit integers, 4 for
// integers and text references, 2 for short integers, 1 for Booleans).

constexpr std::array<uint8_t, 13> kRecordOrder = {dtCurrency, dtFloat,    dtDateTime,  dtInteger, dtString,
                                                  dtMemo,     dtBoolean,  dtLargeInt,  dtSmallInt, dtFixedString,
                                                  dtGuidText, dtWideMemo, dtBytes};

// Decides whether a column gets a string or a numeric word in a row, and must agree with the way
// cacheitem.cpp reads TQELColumnSlot::Text.
bool IsTextType(uint8_t type) {
    return type == dtString || type == dtMemo || type == dtFixedString || type == dtGuidText || type == dtWideMemo ||
           type == dtBytes;
}

// Used only for the offsets of the field table. The row block itself gives every number a full
// 64-bit word, so these widths are not distances in it.
uint16_t RecordWidth(uint8_t type) {
    switch (type) {
        case dtBoolean: return 1;
        case dtSmallInt: return 2;
        case dtInteger:
        case dtString:
        case dtMemo:
        case dtFixedString:
        case dtGuidText:
        case dtWideMemo:
        case dtBytes: return 4;
        default: return 8;
    }
}

bool IsIdentifier(const char* s) {
    if (!s || !*s) return false;
    for (const char* p = s; *p; ++p) {
        // The character tests take an unsigned value: passing a negative char, such as a byte of a
        // UTF-8 name, is undefined behaviour.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!(std::isalnum(c) || c == '_' || c == '$' || c == '#')) return false;
    }
    return !std::isdigit(static_cast<unsigned char>(s[0]));
}

// A default literal the DDL can take as it is: a signed number, a quoted
// text ('' inside), or NULL.
bool IsDefaultLiteral(std::string_view s) {
    // An empty default means the column has none, which is valid.
    if (s.empty() || SameText(s, "null")) return true;
    if (s.front() == '\'') {
        if (s.size() < 2 || s.back() != '\'') return false;
        // Walks the text between the outer quotes, where a quote must be followed by another one.
        // The bound on i + 2 keeps a pair from using up the closing quote: 'it''s' passes, while
        // 'a'' fails because its second quote has only the closing one after it.
        for (size_t i = 1; i + 1 < s.size(); ++i) {
            if (s[i] != '\'') continue;
            if (i + 2 >= s.size() || s[i + 1] != '\'') return false;
            ++i;
        }
        return true;
    }
    // One sign, digits and at most one point: -1.5 passes, while 1e3, a lone sign and a lone point
    // do not.
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    bool digits = false, dot = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i])))
            digits = true;
        else if (s[i] == '.' && !dot)
            dot = true;
        else
            return false;
    }
    return digits;
}

[[noreturn]] void RaiseBadTable(const TQELTableDef& def, const std::string& what) {
    const char* name = def.Table && def.Table->TableName ? def.Table->TableName : "?";
    throw EQELException(fmt::format("表目录中的表 {}（0x{:X}）描述有误：{}", name, def.Table ? def.Table->TableID : 0, what));
}

// Raises on the first fault it finds. BuildInfo and the lookups rely on what is checked here: a
// table that is present, at least one column, and names and IDs that are unique within the table.
void CheckDescriptor(const TQELTableDef& def) {
    if (!def.Table) RaiseBadTable(def, "缺少表描述。");
    const TQELTableLabelData& t = *def.Table;
    if (!IsIdentifier(t.TableName)) RaiseBadTable(def, "表名不是有效的标识符。");
    if (t.TableID == 0) RaiseBadTable(def, "表ID为 0。");
    if (t.RowClassID < 2) RaiseBadTable(def, "行类ID无效。");
    if (def.Columns.empty()) RaiseBadTable(def, "没有字段。");
    std::set<std::string> names;
    std::set<int16_t> ids;
    for (const auto& c : def.Columns) {
        if (!IsIdentifier(c.Name)) RaiseBadTable(def, fmt::format("字段名 '{}' 不是有效的标识符。", c.Name ? c.Name : ""));
        // Names are compared in upper case, as IndexOfName searches that way; two names differing
        // only in case could not be told apart.
        if (!names.insert(UpperCase(c.Name)).second) RaiseBadTable(def, fmt::format("字段名 {} 重复。", c.Name));
        if (!ids.insert(c.ColumnID).second) RaiseBadTable(def, fmt::format("字段ID {} 重复（{}）。", c.ColumnID, c.Name));
        if (c.DataType > dtMemo) RaiseBadTable(def, fmt::format("字段 {} 的数据类型 {} 无效。", c.Name, c.DataType));
        if (!IsDefaultLiteral(c.DefaultValue ? c.DefaultValue : ""))
            RaiseBadTable(def, fmt::format("字段 {} 的缺省值 {} 不是数据库常量。", c.Name, c.DefaultValue));
    }
}

// Works out the row layout and the indexes of one table, without registering it. For an integer, a
// text and a float column in that order, the float gets numeric word 0 and offset 0, the integer
// word 1 and offset 8, and the text string 0 and offset 12. NumCount is then 2, StrCount 1 and
// MaskWords 1.
std::unique_ptr<TQELTableInfo> BuildInfo(const TQELTableDef& def, ClassID serviceID) {
    auto info = std::make_unique<TQELTableInfo>();
    info->Def = def;
    info->ServiceID = serviceID;
    info->LabelClassName = std::string("TK8_DBtblb_") + def.Table->TableName;
    info->RowClassName = std::string("TK8CacheItem") + def.Table->TableName;

    const size_t n = def.Columns.size();
    info->Columns.resize(n);
    info->FieldTable.resize(n);
    uint16_t num = 0, str = 0, offset = 0;
    // Going through the types outside and the columns inside gives slots by type and, within a
    // type, by column order. Columns and FieldTable still stay indexed by column position.
    for (uint8_t type : kRecordOrder) {
        for (size_t i = 0; i < n; ++i) {
            const auto& c = def.Columns[i];
            if (c.DataType != type) continue;
            const bool text = IsTextType(type);
            info->Columns[i] = TQELColumnSlot{type, text, text ? str++ : num++};
            info->FieldTable[i] = TQELFieldOATEntry{c.ColumnID, offset, 0, type, c.Name};
            offset = uint16_t(offset + RecordWidth(type));
        }
    }
    info->NumCount = num;
    info->StrCount = str;
    // One mark bit per column, rounded up to whole words: 64 columns need 1 word, 65 need 2.
    info->MaskWords = uint16_t((n + 63) / 64);

    for (size_t i = 0; i < n; ++i) {
        const auto& c = def.Columns[i];
        info->NameIndex.emplace_back(UpperCase(c.Name), int(i));
        info->IDIndex.emplace_back(c.ColumnID, int(i));
        // Column IDs 1 and 2 have fixed roles: the row ID, and the link to a master row. The
        // second counts as a link only when it refers to a table.
        if (c.ColumnID == 1) info->RowIDColumn = int(i);
        if (c.ColumnID == 2 && c.RefTableID != 0) info->HasMaster = true;
    }
    // Both lookups are binary searches, which need these indexes sorted.
    std::sort(info->NameIndex.begin(), info->NameIndex.end());
    std::sort(info->IDIndex.begin(), info->IDIndex.end());
    return info;
}

// ---- class factories --------------------------------------------------------
//
// The base registry creates objects through plain factory functions. Labels
// and rows of every table share one C++ class each, so each registered table
// takes one numbered factory of a fixed pool, bound to its table.

constexpr size_t kFactorySlots = 2048;

struct FactoryPool {
    // Atomic because the factories read their slot without taking the catalogue lock, possibly
    // while another thread registers a table.
    std::array<std::atomic<const TQELTableInfo*>, kFactorySlots> Tables{};
    std::vector<int> Free;  // guarded by the catalogue lock
    FactoryPool() {
        Free.reserve(kFactorySlots);
        // Filled from high to low, since slots are taken from the back: the first table gets slot
        // 0. A slot given back is the next one used.
        for (int i = int(kFactorySlots) - 1; i >= 0; --i) Free.push_back(i);
    }
};

FactoryPool& LabelPool() {
    static FactoryPool pool;
    return pool;
}
FactoryPool& RowPool() {
    static FactoryPool pool;
    return pool;
}

// The work of a factory, done once out of line: each numbered factory below
// is then a jump with its number, not its own copy of the constructors.
[[gnu::noinline]] void* CreateLabelAt(size_t slot) {
    // A slot without a table yields nullptr, so a factory called after its table was removed
    // creates nothing.
    const TQELTableInfo* info = LabelPool().Tables[slot].load();
    if (!info) return nullptr;
    // Converted to TQELBase before becoming void*, because the receiver can only cast back to the
    // type that was converted. The order of the two casts matters if the base is not at the start
    // of the object.
    return static_cast<void*>(static_cast<TQELBase*>(new TQELDBTableLabel(*info)));
}
[[gnu::noinline]] void* CreateRowAt(size_t slot) {
    const TQELTableInfo* info = RowPool().Tables[slot].load();
    if (!info) return nullptr;
    return static_cast<void*>(static_cast<TQELBase*>(new TK8CacheItem(*info)));
}
// A plain function pointer carries no data, so the slot number is built into the function: each N
// gives a separate address that knows its table's slot.
template <size_t N>
void* CreateLabelN() {
    return CreateLabelAt(N);
}
template <size_t N>
void* CreateRowN() {
    return CreateRowAt(N);
}

using Factory = void* (*)();
template <size_t... I>
constexpr std::array<Factory, sizeof...(I)> LabelFactories(std::index_sequence<I...>) {
    return {&CreateLabelN<I>...};
}
template <size_t... I>
constexpr std::array<Factory, sizeof...(I)> RowFactories(std::index_sequence<I...>) {
    return {&CreateRowN<I>...};
}
// Built at compile time; entry i creates objects for the table in slot i. Their length must match
// the pools, which kFactorySlots ensures.
constexpr auto kLabelFactories = LabelFactories(std::make_index_sequence<kFactorySlots>());
constexpr auto kRowFactories = RowFactories(std::make_index_sequence<kFactorySlots>());

// ---- the registry -------------------------------------------------------------

struct Catalogue {
    // Recursive, because lookups such as TableLabelOfID call LabelOfInfo, which locks again on the
    // same thread.
    std::recursive_mutex Mutex;
    std::vector<std::unique_ptr<TQELTableInfo>> Tables;  // registration order
    std::map<uint32_t, TQELTableInfo*> ByID;
    std::map<ClassID, TQELTableInfo*> ByClass;  // label and row class IDs
    uint32_t StructVersion = 0;

    // The caller holds the lock. The search is linear and ignores case; lookups by ID use the map
    // instead.
    TQELTableInfo* FindByName(std::string_view name) {
        for (auto& t : Tables)
            if (SameText(t->TableName(), name)) return t.get();
        return nullptr;
    }
};

Catalogue& TheCatalogue() {
    static Catalogue c;
    return c;
}

// The table's slots must be assigned before this is called, since they select the factory.
RegistryEntry EntryFor(const TQELTableInfo& info, bool label) {
    ClassInfo ci;
    ci.ID = label ? info.Def.LabelClassID() : info.Def.RowClassID();
    ci.Version = 0;
    ci.Name = label ? info.LabelClassName.c_str() : info.RowClassName.c_str();
    ci.Type = label ? &typeid(TQELDBTableLabel) : &typeid(TK8CacheItem);
    ci.Create = label ? kLabelFactories[size_t(info.LabelSlot)] : kRowFactories[size_t(info.RowSlot)];
    // The same C++ class is registered once per table under different class IDs, so the type alone
    // does not identify an entry.
    ci.SharedType = true;
    return RegistryEntry{ci.ID, ci};
}

// Reverses a registration, with the lock held. The classes leave the registry before their slots
// are emptied, and the slots are emptied before they return to the free lists, so a reused slot
// does not still point at this table.
void RemoveTable(Catalogue& c, TQELTableInfo* info) {
    BaseRegistry().Unregister(info->Def.RowClassID(), typeid(TK8CacheItem));
    BaseRegistry().Unregister(info->Def.LabelClassID(), typeid(TQELDBTableLabel));
    LabelPool().Tables[size_t(info->LabelSlot)].store(nullptr);
    RowPool().Tables[size_t(info->RowSlot)].store(nullptr);
    LabelPool().Free.push_back(info->LabelSlot);
    RowPool().Free.push_back(info->RowSlot);
    c.ByID.erase(info->TableID());
    c.ByClass.erase(info->Def.LabelClassID());
    c.ByClass.erase(info->Def.RowClassID());
    // Comes last because it destroys info, which the lines above read. Labels handed out for this
    // table end with it.
    std::erase_if(c.Tables, [&](const auto& p) { return p.get() == info; });
}

// Every registered table is created in every database opened (or set up
// again with EnsureSchema).
const TSchemaContributorRegistrar kCatalogueSchema("platform.catalogue", [](TSqlDatabase& db) {
    // Works on a copy of the definitions, so the catalogue lock is not held while the scripts run.
    for (const TQELTableDef& def : RegisteredTables()) db.ExecScript(CreateTableSql(def));
});

}  // namespace

// ---- TQELTableInfo ------------------------------------------------------------------

int TQELTableInfo::IndexOfColumnID(int16_t id) const {
    // Positions are never negative, so searching for the pair (id, -1) lands on the entry with
    // this ID if there is one, and on the next higher ID otherwise.
    auto it = std::lower_bound(IDIndex.begin(), IDIndex.end(), std::pair<int16_t, int>(id, -1));
    return (it != IDIndex.end() && it->first == id) ? it->second : -1;
}

int TQELTableInfo::IndexOfName(std::string_view name) const {
    // Column names are ASCII; compare upper-case without allocating for short names.
    char buf[128];
    // Names of 128 characters or more do not fit the buffer and take the allocating way; the
    // result is the same.
    if (name.size() >= sizeof(buf)) {
        const std::string up = UpperCase(name);
        auto it = std::lower_bound(NameIndex.begin(), NameIndex.end(), up,
                                   [](const auto& e, const std::string& k) { return e.first < k; });
        return (it != NameIndex.end() && it->first == up) ? it->second : -1;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        const char ch = name[i];
        buf[i] = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
    }
    const std::string_view up(buf, name.size());
    auto it = std::lower_bound(NameIndex.begin(), NameIndex.end(), up,
                               [](const auto& e, std::string_view k) { return std::string_view(e.first) < k; });
    return (it != NameIndex.end() && it->first == up) ? it->second : -1;
}

namespace {
std::unique_ptr<TQELDBTableLabel> NewLoadedLabel(const TQELTableInfo& info) {
    auto label = std::make_unique<TQELDBTableLabel>(info);
    label->LoadDefaultInfo(
        [](TQELDBColumnLabel& column, const TQELColumnLabelData& d) { column.AssignColumnData(d); });
    return label;
}
}  // namespace

// Builds the label on first use and keeps it in the table's info. Creation happens under the lock,
// so two threads asking at once get the same label. The reference is good until the table is
// unregistered.
const TQELDBTableLabel& LabelOfInfo(const TQELTableInfo& info) {
    Catalogue& c = TheCatalogue();
    std::lock_guard lock(c.Mutex);
    auto& mut = const_cast<TQELTableInfo&>(info);
    if (!mut.Label) mut.Label = NewLoadedLabel(info);
    return *mut.Label;
}

std::shared_ptr<const TQELDBTableLabel> CreateStandaloneTableLabel(const TQELTableDef& table) {
    CheckDescriptor(table);
    std::shared_ptr<TQELTableInfo> info = BuildInfo(table, 0);
    info->Label = NewLoadedLabel(*info);
    // Shares ownership of the info while pointing at its label, so the table's data lives as long
    // as the caller keeps the label. Nothing enters the catalogue, and the service ID stays 0.
    return std::shared_ptr<const TQELDBTableLabel>(info, info->Label.get());
}

// ---- registration -----------------------------------------------------------------

void SetTblbStructVrsnMax(uint32_t version) {
    Catalogue& c = TheCatalogue();
    std::lock_guard lock(c.Mutex);
    // The highest version registered so far wins, whatever the order of the calls; it does not go
    // down when tables are removed.
    c.StructVersion = std::max(c.StructVersion, version);
}

uint32_t GetTblbStructVrsnMax() {
    Catalogue& c = TheCatalogue();
    std::lock_guard lock(c.Mutex);
    return c.StructVersion;
}

void RegisterTableCatalogue(std::span<const TQELTableDef> tables, uint32_t structureVersion, ClassID serviceID) {
    // The descriptors are checked before the lock is taken, as this looks only at the caller's
    // data. The code below can then use def.Table without testing it.
    for (const auto& def : tables) CheckDescriptor(def);

    Catalogue& c = TheCatalogue();
    std::lock_guard lock(c.Mutex);

    // Check the whole catalogue against what is registered and against itself
    // before registering anything.
    std::map<uint32_t, const TQELTableDef*> newIDs;
    std::map<ClassID, const TQELTableDef*> newClasses;
    for (const auto& def : tables) {
        auto known = c.ByID.find(def.Table->TableID);
        if (known != c.ByID.end()) {
            // Registering the same definition again is allowed and only counted below. Sameness is
            // judged by address, so an equal copy of the table under the same ID is refused.
            if (known->second->Def.Table != def.Table || known->second->Def.Columns.data() != def.Columns.data())
                RaiseBadTable(def, fmt::format("表ID 0x{:X} 已由表 {} 使用。", def.Table->TableID,
                                               known->second->TableName()));
            continue;
        }
        if (!newIDs.emplace(def.Table->TableID, &def).second)
            RaiseBadTable(def, fmt::format("表ID 0x{:X} 在目录中重复。", def.Table->TableID));
        for (ClassID id : {def.LabelClassID(), def.RowClassID()}) {
            // Class IDs must be new in three places: among the registered tables, within this
            // call, and in the base registry, where classes that are not tables live too. A table
            // whose label and row share an ID fails at the second emplace.
            if (c.ByClass.contains(id) || !newClasses.emplace(id, &def).second)
                RaiseBadTable(def, fmt::format("类ID {} 已被使用。", ClassIDToStr(id)));
            if (auto other = BaseRegistry().Find(id))
                RaiseBadTable(def, fmt::format("类ID {} 已由类 {} 注册。", ClassIDToStr(id), other->Name));
        }
    }
    // Label and row slots are taken and returned in pairs, so checking one pool covers both.
    // Tables already registered are not in newIDs and need no slot.
    if (newIDs.size() > LabelPool().Free.size())
        throw EQELException(fmt::format("表目录中的表过多：最多可注册 {} 个表。", kFactorySlots));

    c.StructVersion = std::max(c.StructVersion, structureVersion);
    for (const auto& def : tables) {
        auto known = c.ByID.find(def.Table->TableID);
        if (known != c.ByID.end()) {
            // Each further registration needs its own UnregisterTableCatalogue before the table
            // goes.
            ++known->second->RegCount;
            continue;
        }
        auto info = BuildInfo(def, serviceID);
        info->LabelSlot = LabelPool().Free.back();
        LabelPool().Free.pop_back();
        info->RowSlot = RowPool().Free.back();
        RowPool().Free.pop_back();
        // The factories are bound to the table before its classes are registered, so whoever finds
        // a class in the registry can create objects with it.
        LabelPool().Tables[size_t(info->LabelSlot)].store(info.get());
        RowPool().Tables[size_t(info->RowSlot)].store(info.get());
        info->RegCount = 1;
        // Kept because info is empty after the move; the object itself does not move, so this
        // pointer and those in the maps stay valid.
        TQELTableInfo* p = info.get();
        c.Tables.push_back(std::move(info));
        c.ByID[p->TableID()] = p;
        c.ByClass[p->Def.LabelClassID()] = p;
        c.ByClass[p->Def.RowClassID()] = p;
        // Label class first, then the row class.
        BaseRegistry().Register(EntryFor(*p, true));
        BaseRegistry().Register(EntryFor(*p, false));
    }
}

void UnregisterTableCatalogue(std::span<const TQELTableDef> tables) {
    Catalogue& c = TheCatalogue();
    std::lock_guard lock(c.Mutex);
    for (const auto& def : tables) {
        if (!def.Table) continue;
        auto it = c.ByID.find(def.Table->TableID);
        // Skips tables that are not registered, and those whose ID belongs to another definition,
        // so a registration that was refused cannot remove someone else's table.
        if (it == c.ByID.end() || it->second->Def.Table != def.Table) continue;
        // The table is removed when the last registration is given back; until then only the count
        // drops.
        if (--it->second->RegCount <= 0) RemoveTable(c, it->second);
    }
}

TTableCatalogueRegistrar::TTableCatalogueRegistrar(std::span<const TQELTableDef> tables, uint32_t structureVersion,
                                                   ClassID serviceID)
    : tables_(tables) {
    RegisterTableCatalogue(tables, structureVersion, serviceID);
}

// Gives back the registration made by the constructor, so the tables stay in the catalogue as long
// as some registrar for them lives.
TTableCatalogueRegistrar::~TTableCatalogueRegistrar() { UnregisterTableCatalogue(tables_); }

// ---- lookups ------------------------------------------------------------------------

const TQELDBTableLabel* TableLabelOfID(uint32_t tableID) {
    Catalogue& c = TheCatalogue();
    std::lock_guard lock(c.Mutex);
    auto it = c.ByID.find(tableID);
    // nullptr means the table is unknown; TableLabelByID raises instead. The first request for a
    // table also builds its label.
    return it == c.ByID.end() ? nullptr : &LabelOfInfo(*it->second);
}

const TQELDBTableLabel* TableLabelOfName(std::string_view tableName) {
    Catalogue& c = TheCatalogue();
    std::lock_guard lock(c.Mutex);
    auto* info = c.FindByName(tableName);
    return info ? &LabelOfInfo(*info) : nullptr;
}

const TQELDBTableLabel& TableLabelByID(uint32_t tableID) {
    if (const auto* label = TableLabelOfID(tableID)) return *label;
    throw EQELException(fmt::format("表 0x{:X} 不存在。", tableID));
}

// The labels come in the order the tables were registered; an unknown service gives an empty list.
std::vector<const TQELDBTableLabel*> TableLabelsOfService(ClassID serviceID) {
    Catalogue& c = TheCatalogue();
    std::lock_guard lock(c.Mutex);
    std::vector<const TQELDBTableLabel*> out;
    for (auto& t : c.Tables)
        if (t->ServiceID == serviceID) out.push_back(&LabelOfInfo(*t));
    return out;
}

// Returns copies made under the lock, so the caller can go through them while other threads
// register or remove tables.
std::vector<TQELTableDef> RegisteredTables() {
    Catalogue& c = TheCatalogue();
    std::lock_guard lock(c.Mutex);
    std::vector<TQELTableDef> out;
    out.reserve(c.Tables.size());
    for (auto& t : c.Tables) out.push_back(t->Def);
    return out;
}

}  // namespace platform
