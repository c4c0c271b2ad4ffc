// Base-data providers: the rows of a base-data table and their code tree.

#include <cctype>
#include <cstdlib>

#include <fmt/format.h>

#include "data/tableinfo.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/data/codelevels.h"

namespace platform {

namespace {

// These are column IDs, not positions; each use maps them to an index first, and a negative index
// means the table lacks that column.
constexpr int16_t kCodeColumn = 6;
constexpr int16_t kLevelColumn = 9;

std::string CodeOf(const TQELCacheItem& row) {
    const int i = row.IndexOfColumnID(kCodeColumn);
    return i < 0 ? std::string() : row.GetValue(i).AsString();
}

}  // namespace

TBaseDataProvider::TBaseDataProvider(TSqlConnection& connection, const TQELDBTableLabel& label,
                                     std::string codeStructure)
    : conn_(&connection), label_(&label) {
    // label_ must already be set, since a bad structure names the table in its error. Checking the
    // structure before Reload also means a bad one fails without running a query.
    SetCodeStructure(codeStructure);
    Reload();
}

void TBaseDataProvider::ResetDataVersion() {
    // The version rises only after a successful reload, because an exception from Reload skips the
    // increment.
    Reload();
    ++version_;
}

void TBaseDataProvider::Reload() {
    rows_.Clear();
    byRwID_.clear();
    std::string sql = BuildSelectAllSql(*label_, "A", "");
    // The "A." prefix must match the alias passed to BuildSelectAllSql. Row order matters later:
    // the column searches return the first match, and child lists keep this order.
    if (const auto* code = label_->FindColumnLabel(kCodeColumn))
        sql += fmt::format(" order by A.{}", code->Name());
    else if (const auto* id = label_->FindColumnLabel(1))
        sql += fmt::format(" order by A.{}", id->Name());
    IQELRecordSet rs = conn_->Database().Query(sql);
    label_->LoadCacheItems(*rs, rows_);
    const int idColumn = label_->Info().IndexOfColumnID(1);
    // The map stores row positions, and emplace keeps the first row when an ID repeats. Without an
    // ID column it stays empty and FindByRwID finds nothing.
    if (idColumn >= 0)
        for (int r = 0; r < rows_.Count(); ++r) byRwID_.emplace(Items(r).GetValue(idColumn).AsInt64(), r);
}

TK8CacheItem* TBaseDataProvider::FindByRwID(int64_t rwID) const {
    auto it = byRwID_.find(rwID);
    return it == byRwID_.end() ? nullptr : &Items(it->second);
}

// Converts the key once to the column's own type and compares in that type, so the text "12" finds
// 12 in an integer column. An unknown column ID throws, while a Null key returns nullptr, and Null
// cells never match.
TK8CacheItem* TBaseDataProvider::FindByColumn(int16_t columnID, const Variant& value) const {
    const int col = label_->Info().IndexOfColumnID(columnID);
    if (col < 0) throw EQELException(fmt::format("表 {} 没有字段ID为 {} 的字段。", label_->TableName(), columnID));
    if (value.IsNull()) return nullptr;
    const TQELDataType type = label_->Columns(col).DataType();
    try {
        switch (type) {
            case dtBoolean:
            case dtSmallInt:
            case dtInteger:
            case dtLargeInt: {
                const int64_t key = value.AsInt64();
                // Column 1 is the one indexed by byRwID_, so this lookup avoids the scan.
                if (columnID == 1) return FindByRwID(key);
                for (int r = 0; r < Count(); ++r)
                    if (!Items(r).IsNull(col) && Items(r).GetValue(col).AsInt64() == key) return &Items(r);
                return nullptr;
            }
            case dtFloat:
            case dtDateTime: {
                const double key = type == dtFloat ? value.AsDouble() : value.AsDateTime();
                // Equality is exact, with no tolerance, so a key that differs in the last bit
                // finds nothing.
                for (int r = 0; r < Count(); ++r)
                    if (!Items(r).IsNull(col) && Items(r).GetValue(col).AsDouble() == key) return &Items(r);
                return nullptr;
            }
            case dtCurrency: {
                const Currency key = value.AsCurrency();
                for (int r = 0; r < Count(); ++r)
                    if (!Items(r).IsNull(col) && Items(r).GetValue(col).AsCurrency() == key) return &Items(r);
                return nullptr;
            }
            default: {
                const std::string key = value.AsString();
                for (int r = 0; r < Count(); ++r)
                    if (!Items(r).IsNull(col) && Items(r).GetValue(col).AsString() == key) return &Items(r);
                return nullptr;
            }
        }
    } catch (const EConvertError&) {
        return nullptr;  // a key that is not of the column's kind matches no row
    }
}

TK8CacheItem* TBaseDataProvider::FindByCode(std::string_view code) const {
    // FindByColumn would throw for a missing column; this check turns that case into nullptr.
    if (!label_->FindColumnLabel(kCodeColumn)) return nullptr;
    return FindByColumn(kCodeColumn, Variant(code));
}

// A stored level wins over the code length, and its sign is dropped: -3 means level 3. Otherwise
// the code structure decides, with 0 for a code that fits no level.
int TBaseDataProvider::LevelOf(const TQELCacheItem& row) const {
    const int col = row.IndexOfColumnID(kLevelColumn);
    if (col >= 0 && !row.IsNull(col)) return std::abs(row.GetValue(col).AsInteger());
    return CodeLevelOf(CodeOf(row));
}

// Needs both a positive stored level and at least one child. Unlike LevelOf, it doesn't fall back
// on the code length when the level is missing.
bool TBaseDataProvider::IsCategory(const TQELCacheItem& row) const {
    const int col = row.IndexOfColumnID(kLevelColumn);
    if (col < 0 || row.IsNull(col) || row.GetValue(col).AsInteger() <= 0) return false;
    return !GetChildren(row).empty();
}

std::vector<TK8CacheItem*> TBaseDataProvider::GetRowsBelow(const TQELCacheItem& row) const {
    std::vector<TK8CacheItem*> out;
    const std::string code = CodeOf(row);
    // An empty code is a prefix of every code, so without this return all coded rows would count
    // as below it.
    if (code.empty()) return out;
    for (int r = 0; r < Count(); ++r) {
        TK8CacheItem& item = Items(r);
        if (&item == &row) continue;
        const std::string c = CodeOf(item);
        // Requiring a longer code leaves out other rows that share the same code. Below "01" come
        // "0101" and "010101", at any depth.
        if (c.size() > code.size() && c.compare(0, code.size(), code) == 0) out.push_back(&item);
    }
    return out;
}

std::vector<TK8CacheItem*> TBaseDataProvider::GetChildren(const TQELCacheItem& row) const {
    const std::vector<TK8CacheItem*> below = GetRowsBelow(row);
    std::vector<TK8CacheItem*> out;
    const int level = LevelOf(row);
    if (level > 0) {
        for (TK8CacheItem* item : below)
            if (LevelOf(*item) == level + 1) out.push_back(item);
        return out;
    }
    // No levels known: a child is a row below with no other row below in between.
    for (TK8CacheItem* item : below) {
        const std::string c = CodeOf(*item);
        bool direct = true;
        // With "12", "123" and "13" below "1", "123" is dropped because "12" is a shorter prefix
        // of it, leaving "12" and "13".
        for (TK8CacheItem* other : below) {
            const std::string o = CodeOf(*other);
            if (other != item && o.size() < c.size() && c.compare(0, o.size(), o) == 0) {
                direct = false;
                break;
            }
        }
        if (direct) out.push_back(item);
    }
    return out;
}

// The widths are collected in a local vector and moved in at the end, so a bad part throws and
// leaves the former structure in place. Blank text clears the structure, after which every code
// has level 0.
void TBaseDataProvider::SetCodeStructure(std::string_view structure) {
    std::vector<int> parts;
    const std::string text = Trim(structure);
    if (!text.empty()) {
        for (const std::string& part : SplitString(text, '|')) {
            int n = 0;
            if (!TryStrToInt(Trim(part), n) || n < 1)
                throw EQELException(fmt::format("表 {} 的编码结构 '{}' 无效。", label_->TableName(), text));
            parts.push_back(n);
        }
    }
    structure_ = std::move(parts);
}

// Only the length counts. With widths 2|2|3 the valid lengths are 2, 4 and 7 for levels 1, 2 and
// 3; a length of 5 gives 0.
int TBaseDataProvider::CodeLevelOf(std::string_view code) const {
    size_t length = 0;
    for (size_t level = 0; level < structure_.size(); ++level) {
        length += size_t(structure_[level]);
        if (code.size() == length) return int(level) + 1;
    }
    return 0;
}

std::string TBaseDataProvider::ParentCodeOf(std::string_view code) const {
    const int level = CodeLevelOf(code);
    if (level == 0) {
        std::string s;
        for (int n : structure_) s += (s.empty() ? "" : "|") + std::to_string(n);
        throw EQELException(fmt::format("代码 {} 不符合表 {} 的编码结构 {}。", code, label_->TableName(), s));
    }
    size_t length = 0;
    // Adds up the widths above the code's own level: under 2|2|3, "0102003" is level 3, so 2 + 2
    // characters remain and the parent is "0102". A level 1 code gives an empty parent.
    for (int i = 0; i < level - 1; ++i) length += size_t(structure_[size_t(i)]);
    return std::string(code.substr(0, length));
}

// ---- code levels (codelevels.h) ----------------------------------------------------------------
std::string CodeStructureText(const TBaseDataProvider& provider) {
    std::string text;
    for (int width : provider.CodeStructure()) text += (text.empty() ? "" : "|") + std::to_string(width);
    return text;
}

// Works from the structure text alone and never throws for a bad structure or code. An empty
// result can therefore mean a malformed structure, a length that fits no level, or a top-level
// code. For "0102" with "2|2" it returns "01".
std::string GetPrntStdCodeByCurCode(std::string_view code, std::string_view levels) {
    std::vector<size_t> widths;
    for (const std::string& part : SplitString(Trim(levels), '|')) {
        int n = 0;
        if (!TryStrToInt(Trim(part), n) || n < 1) return {};
        widths.push_back(size_t(n));
    }
    size_t length = 0, parent = 0;
    for (size_t width : widths) {
        parent = length;
        length += width;
        if (code.size() == length) return std::string(code.substr(0, parent));
    }
    return {};
}

// Empty text passes. The cast is needed because isalnum is undefined for negative char values,
// which bytes of UTF-8 text can be.
bool IsLettersAndDigits(std::string_view text) {
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace platform
