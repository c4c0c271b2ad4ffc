/*
 * Answers the jobs and simple calls of a service from a JSON text in place of a server. The text
 * is parsed, the line of each value is recorded for messages, and the content becomes a list of
 * entries that are checked while they are read; installing then registers the service under its
 * identifier. A request is logged as it was sent, matched to an entry, and answered with listed
 * values or with SQL run in one transaction on the login context's database. That transaction is
 * committed as the last step, so a failure earlier in the answer leaves the database as it was.
 */
#include "platform/local/fixtureservice.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <filesystem>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/sysfile.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/local/billcheck.h"
#include "platform/sql/sqldb.h"
#include "platform/sql/sqlrender.h"
#include "platform/remote/builtinanswer.h"
#include "platform/remote/nestedrows.h"
#include "platform/remote/request.h"
#include "core/jsonvariant.h"

namespace platform {

using nlohmann::json;

// ---------------------------------------------------------------- table rows

namespace {

// The fixture's file as a person names it in a message: its name, not the
// folder it was installed in.
std::string FixtureFileName(const std::string& source) {
    return std::filesystem::path(source).filename().string();
}

// A table row keeps its values by column, not in a declared record: a
// fixture sets, lists and reads its fields by column name.
bool SetFixtureRowFields(TQELBase& object, const std::vector<std::pair<std::string, Variant>>& fields,
                         const std::string& where) {
    auto* row = dynamic_cast<TQELCacheItem*>(&object);
    // False tells SetObjectFields that the object is no table row and that its declared fields are
    // to be tried. A column the row lacks throws instead, with the fields before it already set.
    if (!row) return false;
    for (const auto& [name, value] : fields) {
        if (row->IndexOfName(name) < 0)
            throw EQELException(fmt::format("{}：表行 {} 没有列“{}”。", where, row->ClassName(), name));
        row->FieldByName(name).SetAsVariant(value);
    }
    return true;
}

// Writes one "column=value" line for a column that holds a value; a null column leaves no line at
// all. When the object is no table row, out stays untouched and the false result sends
// DescribeDeclaredFields on to the declared fields.
bool DescribeFixtureRow(TQELBase& object, const std::string& indent, std::string& out) {
    auto* row = dynamic_cast<TQELCacheItem*>(&object);
    if (!row) return false;
    for (int c = 0; c < row->ColumnCount(); ++c)
        if (!row->IsNull(c))
            out += indent + TQELPrmtrObjFld(row, c).FieldName() + "=" + row->GetValue(c).AsString() + "\n";
    return true;
}

// Answers false both for an object that is no table row and for a row without the column, so that
// FixtureObjectField can go on looking elsewhere. A null column still counts as found.
bool GetFixtureRowField(TQELBase& object, const std::string& name, Variant& value) {
    auto* row = dynamic_cast<TQELCacheItem*>(&object);
    if (!row) return false;
    const int column = row->IndexOfName(name);
    if (column < 0) return false;
    value = row->GetValue(column);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- reading with lines

namespace {

// Where each value of the document starts: JSON pointer -> line.
using LineMap = std::map<std::string, int>;

int LineAt(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

// An input iterator that publishes how far the parser has read.
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    const char* p = nullptr;
    // Points to a variable shared with LineSax. The parser takes its iterators by value and
    // advances its own copy, so the position has to leave through this pointer. The end iterator
    // carries null and moves no cursor.
    const char** cursor = nullptr;
    const char& operator*() const { return *p; }
    CountingIterator& operator++() {
        ++p;
        if (cursor) *cursor = p;
        return *this;
    }
    // Goes through the prefix form, so that this way of advancing publishes the position too.
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const CountingIterator& o) const { return p == o.p; }
    bool operator!=(const CountingIterator& o) const { return p != o.p; }
};

// Records the line of every value by its pointer.
class LineSax : public nlohmann::json_sax<json> {
public:
    // The cursor must point into the buffer of text, because Value() subtracts the two to get an
    // offset. Text, cursor and line map are held by reference or view and must outlive the walk.
    LineSax(std::string_view text, const char** cursor, LineMap& lines) : text_(text), cursor_(cursor), lines_(lines) {}

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        // The path is taken before Value(), which raises the index of an enclosing array. The
        // second object in "/jobs" is thereby framed as "/jobs/1"; taken afterwards, it would be
        // "/jobs/2" and the pointers of its members would be wrong.
        std::string path = Path();
        Value();
        stack_.push_back({false, 0, {}, std::move(path)});
        return true;
    }
    bool key(string_t& k) override {
        // The key stays in the object's frame until the next one replaces it, so Path() can name
        // the member's value when the parser reports it.
        stack_.back().Key = k;
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        // As with an object, the path comes before Value(). The new frame starts at index 0, and
        // the elements reported inside it count that index up.
        std::string path = Path();
        Value();
        stack_.push_back({true, 0, {}, std::move(path)});
        return true;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    // The same text has already gone through json::parse, where errors are reported with their
    // line, so a false here just ends the walk without a message.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // One open array or object. Path is the pointer of the container itself; Index is the position
    // of the next element of an array, Key the member being read in an object.
    struct Frame {
        bool Array;
        int Index;
        std::string Key;
        std::string Path;
    };
    // Pointer of the value about to be recorded: "" for the root, "/jobs/0/class" for the class of
    // the first job. Keys go in as they stand, without the escapes of a JSON pointer; the readers
    // below build their pointers the same way, so that lookups match.
    std::string Path() const {
        if (stack_.empty()) return "";
        const Frame& f = stack_.back();
        return f.Path + "/" + (f.Array ? std::to_string(f.Index) : f.Key);
    }
    bool Value() {
        const size_t at = size_t(*cursor_ - text_.data());
        lines_.emplace(Path(), LineAt(text_, at == 0 ? 0 : at - 1));
        // The index rises after the pointer is recorded, ready for the next element. Closing a
        // nested container does not raise it, since its start has done so.
        if (!stack_.empty() && stack_.back().Array) ++stack_.back().Index;
        return true;
    }
    std::string_view text_;
    const char** cursor_;
    // Belongs to the Document being built and outlives this handler; LineOf reads it later.
    LineMap& lines_;
    std::vector<Frame> stack_;
};

// The document and where its values are, for messages.
struct Document {
    std::string Source;
    json Root;
    LineMap Lines;

    // The line of the value, or of the nearest object holding it (a field
    // that is missing is named at its entry).
    int LineOf(std::string pointer) const {
        // Cuts the last segment off until a recorded pointer is left: a missing "/jobs/2/class" is
        // answered with the line of "/jobs/2". The walk records the root as "", where the search
        // ends at the latest; 0 is returned when even that is not recorded.
        for (;;) {
            if (auto it = Lines.find(pointer); it != Lines.end()) return it->second;
            const size_t cut = pointer.rfind('/');
            if (cut == std::string::npos) return 0;
            pointer.erase(cut);
        }
    }
    [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const {
        // The last segment is what the message calls the field, so "/jobs/0/method" is reported as
        // "method". Since this function does not return, the readers may use a value right after
        // the check that would have failed it.
        const size_t cut = pointer.rfind('/');
        const std::string field = cut == std::string::npos ? pointer : pointer.substr(cut + 1);
        throw EQELException(fmt::format("夹具文件 {} 第 {} 行，字段“{}”：{}", Source, LineOf(pointer),
                                        field.empty() ? "(根)" : field, what));
    }
};

// How deep arrays and objects may nest in a fixture: far beyond any answer a
// service gives, and low enough that reading a hostile file stays cheap.
constexpr int kFixtureMaxDepth = 64;
// The largest fixture file read.
constexpr size_t kFixtureMaxBytes = size_t(64) << 20;

// Refuses a document nested deeper than kFixtureMaxDepth before it is parsed
// (strings are skipped, so brackets inside texts do not count).
void CheckFixtureDepth(std::string_view text, const std::string& source) {
    // Counts the open brackets without building a value. With the limit at 64, the 64th level is
    // accepted and the 65th is refused with its line. The limit also bounds the recursion of
    // ReadItems, which goes one level down for each "items" inside an item.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, or an escaped quote would be taken for the
            // end of the string and the brackets after it would be counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kFixtureMaxDepth)
                throw EQELException(fmt::format("夹具文件 {} 第 {} 行：数组和对象嵌套超过 {} 层。", source,
                                                LineAt(text, i), kFixtureMaxDepth));
        } else if (c == ']' || c == '}') {
            // A closing bracket too many is left for json::parse to report. The count must not go
            // below zero meanwhile, or later brackets would be allowed to nest deeper than the
            // limit.
            if (depth > 0) --depth;
        }
    }
}

// Goes over the text three times: the depth check first, then json::parse, which builds the values
// and reports errors, and last a SAX walk that records the lines. The walk relies on the text
// having parsed, so it has to stay last.
Document ParseDocument(std::string_view text, const std::string& source) {
    CheckFixtureDepth(text, source);
    Document doc;
    doc.Source = source;
    try {
        doc.Root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        const size_t at = e.byte == 0 ? 0 : e.byte - 1;
        std::string what = e.what();
        // The library's message begins with its own tag and position. Just the part after the last
        // ": " is kept, because the line is already named.
        const size_t colon = what.rfind(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
        throw EQELException(fmt::format("夹具文件 {} 第 {} 行不是有效的 JSON：{}", source, LineAt(text, at), what));
    } catch (const json::exception& e) {
        // A number beyond what a double holds ("1E400") is refused as a value.
        std::string what = e.what();
        // These messages begin with a tag in square brackets; the text after it is the part a
        // person can use.
        const size_t cut = what.find("] ");
        if (cut != std::string::npos) what = what.substr(cut + 2);
        throw EQELException(fmt::format("夹具文件 {} 不是有效的 JSON：{}", source, what));
    }
    // Iterator and handler share this local: the iterator moves it while the parser reads, the
    // handler looks at it when a value is reported. Both are done with it when the walk ends; what
    // stays is doc.Lines.
    const char* cursor = text.data();
    LineSax sax(text, &cursor, doc.Lines);
    CountingIterator first{text.data(), &cursor};
    CountingIterator last{text.data() + text.size(), nullptr};
    json::sax_parse(first, last, &sax);
    return doc;
}

Variant JsonToVariant(const json& v) { return JsonScalarToVariant(v); }

// An integer of the document within [low, high], or a failure naming the
// entry's field and the range.
int64_t IntegerIn(const Document& doc, const json& v, const std::string& at, int64_t low, int64_t high,
                  const char* what) {
    // The test holds for signed and unsigned numbers alike, while 3.0 is read as a float and
    // refused. The range check below expects high not to be negative, as in the calls here:
    // 18446744073709551615 is then refused as too large instead of turning into -1 by the cast.
    if (!v.is_number_integer()) doc.Fail(at, fmt::format("{}应为整数。", what));
    // Non-negative numbers are read as unsigned: compare them so, beyond
    // the range of int64_t too.
    const bool inRange = v.is_number_unsigned()
                             ? v.get<uint64_t>() <= uint64_t(high) && int64_t(v.get<uint64_t>()) >= low
                             : v.get<int64_t>() >= low && v.get<int64_t>() <= high;
    if (!inRange) doc.Fail(at, fmt::format("{} {} 超出范围（{}～{}）。", what, v.dump(), low, high));
    return v.get<int64_t>();
}

// A 32-bit identifier written as a number or as text ("0x13210001", decimal
// or hexadecimal); 0 when the text is no identifier, a failure naming the
// entry's field when it does not fit in 32 bits.
uint32_t IdentifierOf(const Document& doc, const json& v, const std::string& at, const char* what) {
    const std::string text = v.is_string() ? v.get<std::string>() : v.dump();
    uint64_t id = 0;
    // A negative or fractional number matches neither branch and stays 0, that is, no identifier.
    // Text must begin with a hexadecimal digit, which keeps out the sign and the blanks that
    // std::stoull would accept: "-1" would otherwise wrap around to a huge number.
    if (v.is_number_unsigned()) {
        id = v.get<uint64_t>();
    } else if (v.is_string() && !text.empty() && std::isxdigit(static_cast<unsigned char>(text[0]))) {
        try {
            size_t used = 0;
            // Base 0 lets the text choose its own notation: "0x10" and "16" both give 16. A
            // leading zero without the x is read as octal, so "010" gives 8.
            id = std::stoull(text, &used, 0);
            // Conversion stops at the first character that does not fit; a tail such as in "12zz"
            // makes the whole text no identifier.
            if (used != text.size()) id = 0;
        } catch (const std::out_of_range&) {
            // Too many digits even for 64 bits: the largest value makes the check below report the
            // text as out of range rather than as no identifier.
            id = UINT64_MAX;
        } catch (const std::exception&) {
            id = 0;
        }
    }
    if (id > UINT32_MAX) doc.Fail(at, fmt::format("{}“{}”超出范围（最大 0xFFFFFFFF）。", what, text));
    return uint32_t(id);
}

bool IsScalar(const json& v) { return v.is_null() || v.is_boolean() || v.is_number() || v.is_string(); }

// The name is compared in lower case, so "Integer" and "integer" are the same. An unknown name
// returns dtString like "string" does; ok is what tells the two apart.
TQELDataType DataTypeOfName(const std::string& name, bool& ok) {
    static const std::pair<const char*, TQELDataType> kinds[] = {
        {"string", dtString}, {"text", dtString}, {"integer", dtInteger}, {"int", dtInteger},
        {"largeint", dtLargeInt}, {"float", dtFloat}, {"currency", dtCurrency}, {"boolean", dtBoolean},
        {"bool", dtBoolean}, {"datetime", dtDateTime}, {"date", dtDateTime}, {"memo", dtWideMemo},
    };
    for (const auto& [n, t] : kinds)
        if (LowerCase(name) == n) {
            ok = true;
            return t;
        }
    ok = false;
    return dtString;
}

// Serves columns given by name alone. The integer test comes before the float test: 5 gives
// dtInteger and 5.0 gives dtFloat. Null and text both end as dtString.
TQELDataType DataTypeOfValue(const json& v) {
    if (v.is_boolean()) return dtBoolean;
    if (v.is_number_integer()) return dtInteger;
    if (v.is_number_float()) return dtFloat;
    return dtString;
}

}  // namespace

// ---------------------------------------------------------------- entries

struct TFixtureService::Entry {
    std::string ClassName;  // job class or record type
    ClassID Class = 0;      // jobs: 0 when given by name only
    // Stays true until the entry gives "method". Such an entry is the fallback for methods that no
    // other entry of the job's class names.
    bool AnyMethod = true;
    int32_t Method = 0;
    // A failing entry throws Message before any SQL runs or a field is set.
    bool Fails = false;
    std::string Message;
    std::vector<std::pair<std::string, Variant>> Fields;
    std::vector<std::pair<std::string, std::vector<Variant>>> ArrayFields;  // job fields that are arrays
    // Call-record fields that are arrays of records: one field list per element.
    std::vector<std::pair<std::string, std::vector<std::vector<std::pair<std::string, Variant>>>>> RecordArrayFields;
    struct Item {
        std::string ClassName;
        std::vector<std::pair<std::string, Variant>> Fields;
        // Rows the item carries by name (INestedRows) and their fields.
        std::vector<std::pair<std::string, std::vector<std::pair<std::string, Variant>>>> Nested;
        // The item's own items ("items" inside an item).
        bool HasChildren = false;
        std::vector<Item> Children;
    };
    // Set by the presence of "items", not by its content: an empty list clears the items the job
    // was sent with, while an entry without the key leaves them alone.
    bool HasItems = false;
    std::vector<Item> Items;
    // Record sets answered as listed; a null one is answered by its query
    // (RecordSetSql, by position).
    std::vector<IQELRecordSet> RecordSets;
    // The server's stand-in: SQL on the login context's database.
    struct Sql {
        std::string Text;
        bool ForEachItem = false;  // effects: once per item the job was sent with
        std::string ForEachElement;  // effects: once per element of this array-of-records field of the job
        bool ForEachSubItem = false;  // effects: once per sub-item (detail row) of each item sent
        int Line = 0;
    };
    std::string StandIn;
    // The server's refusals: a query whose first row names what is wrong
    // refuses the job with that text before any effect runs.
    std::vector<Sql> Refusals;
    std::vector<Sql> Effects;
    std::optional<Sql> FieldsSql;
    std::optional<Sql> ItemsSql;
    uint32_t ItemClass = 0;  // the class of the items itemsSql answers (0: the job's own)
    std::optional<Sql> SubItemsSql;  // per item itemsSql answers: its detail rows
    uint32_t SubItemClass = 0;       // their class
    std::vector<std::pair<size_t, Sql>> RecordSetSql;
    // Arrays of records answered by a query: each row one element.
    std::vector<std::pair<std::string, Sql>> ElementsSql;
    // The head table of each bill type the job's bill symbols may name:
    // each bill is checked unchanged since it was read before anything runs.
    std::map<int32_t, std::string> Bills;
    // A job whose record names one bill: the head table and the record's
    // fields of its row ID, row version as read and number.
    struct BillInRecord {
        std::string Table, RowID, RowVersion, Code;
    };
    std::optional<BillInRecord> Bill;
    // Decides whether a transaction is opened for the entry, and whether ReadEntry insists on
    // standIn. Further SQL members have to be added here, or an entry that has nothing else would
    // be answered without running them.
    bool UsesSql() const {
        return !Bills.empty() || Bill || !Refusals.empty() || !Effects.empty() || FieldsSql || ItemsSql || SubItemsSql || !RecordSetSql.empty() || !ElementsSql.empty();
    }
    int Line = 0;
    int Times = 0;         // > 0: answers that many jobs, then gives way to the next entry
    // Counted when the entry is chosen. It is mutable because FindJobEntry hands out const
    // entries.
    mutable int Used = 0;
};

namespace {

using Entry = TFixtureService::Entry;

// A refusal the server's stand-in gives in the server's words: it reaches
// the person as it is, not as a fault of the fixture file.
class EStandInRefusal : public EQELException {
public:
    using EQELException::EQELException;
};

std::vector<std::pair<std::string, Variant>> ReadFields(const Document& doc, const json& fields,
                                                        const std::string& at) {
    // Accepts single values and refuses an array or object at its own pointer. The JSON library
    // keeps the members of an object sorted by key, so the fields come out in the order of their
    // names, not as they stand in the text; an answer cannot rely on one field being set after
    // another.
    if (!fields.is_object()) doc.Fail(at, "应为对象（字段名: 值）。");
    std::vector<std::pair<std::string, Variant>> out;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!IsScalar(it.value())) doc.Fail(at + "/" + it.key(), "字段值应为文本、数字、布尔值或 null。");
        out.emplace_back(it.key(), JsonToVariant(it.value()));
    }
    return out;
}

IQELRecordSet ReadRecordSetOf(const Document& doc, const json& rs, const std::string& at) {
    if (!rs.is_object()) doc.Fail(at, "记录集应为对象（columns、rows）。");
    auto set = TQELRecordSet::Create();
    const auto cols = rs.find("columns");
    if (cols == rs.end() || !cols->is_array() || cols->empty()) doc.Fail(at, "记录集缺少列（columns）。");
    // Leaving "rows" out gives a record set with columns and no rows, which is a valid empty
    // answer.
    const json rows = rs.value("rows", json::array());
    if (!rows.is_array()) doc.Fail(at + "/rows", "行应为数组。");
    for (size_t c = 0; c < cols->size(); ++c) {
        const json& col = (*cols)[c];
        const std::string cat = at + "/columns/" + std::to_string(c);
        std::string name;
        TQELDataType type = dtString;
        int size = 0;
        if (col.is_string()) {
            name = col.get<std::string>();
            // The type of a column named alone follows its first non-null value.
            for (const auto& r : rows)
                if (r.is_array() && c < r.size() && !r[c].is_null()) {
                    // The first value that is not null settles the type for the whole column: with
                    // 1 in the first row and 2.5 in the second, the column is an integer one. A
                    // column given as an object with "type" is not guessed this way.
                    type = DataTypeOfValue(r[c]);
                    break;
                }
        } else if (col.is_object() && col.contains("name") && col["name"].is_string()) {
            name = col["name"].get<std::string>();
            if (col.contains("type")) {
                bool ok = false;
                if (!col["type"].is_string()) doc.Fail(cat + "/type", "类型应为文本。");
                type = DataTypeOfName(col["type"].get<std::string>(), ok);
                if (!ok) doc.Fail(cat + "/type", "未知的列类型“" + col["type"].get<std::string>() + "”。");
            }
            if (col.contains("size")) size = int(IntegerIn(doc, col["size"], cat + "/size", 0, INT32_MAX, "列宽"));
        } else {
            doc.Fail(cat, "列应为列名，或含 name 的对象。");
        }
        set->AddField(name, type, size);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string rat = at + "/rows/" + std::to_string(r);
        // A row has to match the columns one by one: with three columns, a row of two values is
        // refused rather than filled up. This keeps the position of a value equal to that of its
        // column.
        if (!rows[r].is_array() || rows[r].size() != cols->size())
            doc.Fail(rat, fmt::format("每行应为 {} 个值的数组。", cols->size()));
        std::vector<Variant> values;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (!IsScalar(rows[r][c])) doc.Fail(rat + "/" + std::to_string(c), "单元格应为简单值。");
            values.push_back(JsonToVariant(rows[r][c]));
        }
        set->AppendRow(values);
    }
    return set;
}

// A SQL text of a stand-in entry: "text", or {"sql": "text"} (with
// "forEachItem": true where the entry allows it).
Entry::Sql FixtureSqlOf(const Document& doc, const json& v, const std::string& at, bool allowForEach) {
    // The repeat flags are allowed for the refusals and effects of a job. Elsewhere allowForEach
    // is false, and a flag falls through to the failure for unknown fields, since there are no
    // sent items to repeat over.
    Entry::Sql sql;
    sql.Line = doc.LineOf(at);
    if (v.is_string()) {
        sql.Text = v.get<std::string>();
    } else if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string kat = at + "/" + it.key();
            if (it.key() == "sql") {
                if (!it.value().is_string()) doc.Fail(kat, "SQL 应为文本。");
                sql.Text = it.value().get<std::string>();
            } else if (it.key() == "forEachItem" && allowForEach) {
                if (!it.value().is_boolean()) doc.Fail(kat, "应为 true 或 false。");
                sql.ForEachItem = it.value().get<bool>();
            } else if (it.key() == "forEachSubItem" && allowForEach) {
                if (!it.value().is_boolean()) doc.Fail(kat, "应为 true 或 false。");
                sql.ForEachSubItem = it.value().get<bool>();
            } else if (it.key() == "forEachElement" && allowForEach) {
                if (!it.value().is_string() || Trim(it.value().get<std::string>()).empty())
                    doc.Fail(kat, "应为作业中记录数组字段的名称。");
                sql.ForEachElement = it.value().get<std::string>();
            } else {
                doc.Fail(kat, "未知的字段。");
            }
        }
        if (!v.contains("sql")) doc.Fail(at + "/sql", "缺少 SQL（sql）。");
        // RunFixtureStandIn repeats a statement over one kind of row, so two flags together are
        // refused. A flag written as false counts as not given.
        if (int(sql.ForEachItem) + int(sql.ForEachSubItem) + int(!sql.ForEachElement.empty()) > 1)
            doc.Fail(at, "forEachItem、forEachSubItem 和 forEachElement 只能给出一个。");
    } else {
        doc.Fail(at, allowForEach ? "应为 SQL 文本，或含 sql（和 forEachItem）的对象。" : "应为 SQL 文本。");
    }
    if (Trim(sql.Text).empty()) doc.Fail(v.is_object() ? at + "/sql" : at, "SQL 不能为空。");
    return sql;
}

}  // namespace

// Stand-in tables of a fixture ("tables"), registered while it is installed.
struct TFixtureService::StandInTables {
    // The label data holds bare pointers from c_str(). A deque leaves its elements in place when
    // it grows; a vector would move them, and a short string kept inside its own object would take
    // its characters to a new address.
    std::deque<std::string> Texts;
    std::deque<TQELTableLabelData> Tables;
    std::deque<std::vector<TQELColumnLabelData>> Columns;
    // Points into Tables and Columns, so it is filled once both are complete and neither may
    // change afterwards.
    std::vector<TQELTableDef> Defs;
    // Declared last and so destroyed first: the registration ends while the texts and labels it
    // was made from still exist. Holds a value from Install() until Uninstall().
    std::unique_ptr<TTableCatalogueRegistrar> Registrar;
    // Stores the text and returns a pointer that holds as long as this object does.
    const char* Text(std::string text) { return Texts.emplace_back(std::move(text)).c_str(); }
};

namespace {

// Row classes of stand-in tables: odd identifiers from here on, one a table.
std::atomic<uint32_t> g_standInRowClass{0x7E710001};

std::string TextIn(const Document& doc, const json& object, const std::string& key, const std::string& at,
                   bool required) {
    // Empty text comes back in one case, when an optional key is absent. A key that is present
    // must hold non-empty text even if it is optional, so callers can take an empty result as "not
    // given" and fall back, as a caption does to the name.
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) doc.Fail(at + "/" + key, "缺少这个字段。");
        return {};
    }
    if (!it->is_string() || it->get<std::string>().empty()) doc.Fail(at + "/" + key, "应为非空文本。");
    return it->get<std::string>();
}

void ReadStandInTables(const Document& doc, const json& tables, const std::string& at,
                       TFixtureService::StandInTables& out) {
    if (!tables.is_array()) doc.Fail(at, "应为数组。");
    for (size_t t = 0; t < tables.size(); ++t) {
        const json& table = tables[t];
        const std::string tat = at + "/" + std::to_string(t);
        if (!table.is_object()) doc.Fail(tat, "应为对象（id、name、columns）。");
        // Unknown keys are refused: a misspelt optional key such as "captoin" would otherwise be
        // dropped without a word, and the table would show its name instead.
        for (auto k = table.begin(); k != table.end(); ++k)
            if (k.key() != "id" && k.key() != "name" && k.key() != "caption" && k.key() != "columns")
                doc.Fail(tat + "/" + k.key(), "未知的字段。");
        if (!table.contains("id")) doc.Fail(tat + "/id", "缺少表标识。");
        TQELTableLabelData label{};
        label.TableID = IdentifierOf(doc, table["id"], tat + "/id", "表标识");
        if (label.TableID == 0) doc.Fail(tat + "/id", "表标识无效。");
        label.TableName = out.Text(TextIn(doc, table, "name", tat, true));
        const std::string caption = TextIn(doc, table, "caption", tat, false);
        label.Caption = out.Text(caption.empty() ? label.TableName : caption);
        // The counter belongs to the process and is atomic, so the tables of several fixtures get
        // different row classes: the first is 0x7E710001, the next 0x7E710003.
        label.RowClassID = g_standInRowClass.fetch_add(2);
        label.Kind = tkOther;
        const auto cols = table.find("columns");
        if (cols == table.end() || !cols->is_array() || cols->empty()) doc.Fail(tat + "/columns", "缺少列（columns）。");
        std::vector<TQELColumnLabelData> columns;
        for (size_t c = 0; c < cols->size(); ++c) {
            const json& col = (*cols)[c];
            const std::string cat = tat + "/columns/" + std::to_string(c);
            if (!col.is_object()) doc.Fail(cat, "列应为对象（id、name、type）。");
            for (auto k = col.begin(); k != col.end(); ++k)
                if (k.key() != "id" && k.key() != "name" && k.key() != "caption" && k.key() != "type")
                    doc.Fail(cat + "/" + k.key(), "未知的字段。");
            if (!col.contains("id")) doc.Fail(cat + "/id", "缺少列标识。");
            TQELColumnLabelData column{};
            // The range check comes before the cast, so 40000 is refused instead of becoming a
            // negative identifier.
            column.ColumnID = int16_t(IntegerIn(doc, col["id"], cat + "/id", 1, INT16_MAX, "列标识"));
            column.Name = out.Text(TextIn(doc, col, "name", cat, true));
            const std::string colCaption = TextIn(doc, col, "caption", cat, false);
            column.Caption = out.Text(colCaption.empty() ? column.Name : colCaption);
            column.DefaultValue = "";
            column.Text4 = "";
            // A column that gives no type is an integer column.
            TQELDataType type = dtInteger;
            if (const std::string name = TextIn(doc, col, "type", cat, false); !name.empty()) {
                bool ok = false;
                type = DataTypeOfName(name, ok);
                if (!ok) doc.Fail(cat + "/type", "未知的列类型“" + name + "”。");
            }
            column.DataType = uint8_t(type);
            column.Length = type == dtString ? 200 : 8;
            column.Decimals = type == dtFloat || type == dtCurrency ? 2 : 0;
            // The column with identifier 1 becomes the row ID and key of the table, whatever its
            // name or place in the list. A table that declares no column 1 gets neither flag on
            // its columns.
            column.Flags = uint8_t(cfStored | (column.ColumnID == 1 ? cfRowID | cfKey : 0));
            columns.push_back(column);
        }
        out.Tables.push_back(label);
        out.Columns.push_back(std::move(columns));
    }
    // Made in a loop of its own after all tables are read, because a definition keeps the address
    // of its label and a span over its columns. Nothing is added to either list from here on.
    for (size_t i = 0; i < out.Tables.size(); ++i)
        out.Defs.push_back(TQELTableDef{&out.Tables[i], std::span<const TQELColumnLabelData>(out.Columns[i])});
}

// The items of a job or of an item: class, fields, the rows they carry by
// name ("nested": {"BankRoll": {...}}) and their own items.
// (How deep they nest is bounded by the document's depth.)
std::vector<Entry::Item> ReadItems(const Document& doc, const json& items, const std::string& at) {
    // Calls itself for the items inside an item, and gives the longer pointer along so that a
    // failure deep down still names its own line.
    if (!items.is_array()) doc.Fail(at, "明细应为数组。");
    std::vector<Entry::Item> out;
    for (size_t i = 0; i < items.size(); ++i) {
        const json& item = items[i];
        const std::string iat = at + "/" + std::to_string(i);
        if (!item.is_object()) doc.Fail(iat, "明细应为对象（class、fields、nested、items）。");
        Entry::Item one;
        for (auto f = item.begin(); f != item.end(); ++f) {
            const std::string fat = iat + "/" + f.key();
            if (f.key() == "class" && f.value().is_string()) {
                // The name is kept as written and not looked up here. AddFixtureItem resolves it,
                // so a class that is not registered, or a field the class lacks, shows when the
                // entry answers a job and not when the fixture is read.
                one.ClassName = f.value().get<std::string>();
            } else if (f.key() == "fields") {
                one.Fields = ReadFields(doc, f.value(), fat);
            } else if (f.key() == "nested") {
                if (!f.value().is_object()) doc.Fail(fat, "应为对象（行名: 字段）。");
                for (auto n = f.value().begin(); n != f.value().end(); ++n)
                    one.Nested.emplace_back(n.key(), ReadFields(doc, n.value(), fat + "/" + n.key()));
            } else if (f.key() == "items") {
                // Set for an empty list too: the item is then left without items of its own, even
                // if its class creates some.
                one.HasChildren = true;
                one.Children = ReadItems(doc, f.value(), fat);
            } else {
                doc.Fail(fat, "明细中未知的字段。");
            }
        }
        out.push_back(std::move(one));
    }
    return out;
}

// Resolves the name first, then takes the keys one by one, and last makes the checks that involve
// several keys. Those cannot be made earlier, since the keys arrive sorted by name and not in an
// order the checks could rely on.
std::unique_ptr<Entry> ReadEntry(const Document& doc, const json& e, const std::string& at, bool job) {
    if (!e.is_object()) doc.Fail(at, "应为对象。");
    auto entry = std::make_unique<Entry>();
    entry->Line = doc.LineOf(at);
    const char* nameKey = job ? "class" : "record";
    const auto name = e.find(nameKey);
    if (name == e.end() || !name->is_string() || name->get<std::string>().empty())
        doc.Fail(at, fmt::format("缺少{}（{}）。", job ? "作业类" : "调用记录类型", nameKey));
    entry->ClassName = name->get<std::string>();
    if (job) {
        // Text that begins with 0x is taken as a class identifier, other text as a registered
        // name. A name that is not found leaves Class at 0, which the checks below judge.
        if (entry->ClassName.rfind("0x", 0) == 0 || entry->ClassName.rfind("0X", 0) == 0) {
            entry->Class = IdentifierOf(doc, *name, at + "/class", "类标识");
            if (entry->Class == 0) doc.Fail(at + "/class", "类标识“" + entry->ClassName + "”无效。");
        } else if (auto info = BaseRegistry().FindByName(entry->ClassName)) {
            entry->Class = info->ID;
        }
        // A job class that is never created by class identifier (a common
        // base of jobs, not registered) is answered by its name when the
        // entry says so ("unregistered": true).
        const auto unregistered = e.find("unregistered");
        const bool byName = unregistered != e.end() && unregistered->is_boolean() && unregistered->get<bool>();
        if (byName) {
            // FindJobEntry compares class names when Class is 0. An entry marked as unregistered
            // must therefore not have found a class, or it would be matched by identifier after
            // all.
            if (entry->Class != 0) doc.Fail(at + "/unregistered", "作业类“" + entry->ClassName + "”已注册。");
        } else {
            if (entry->Class == 0) doc.Fail(at + "/class", "作业类“" + entry->ClassName + "”没有注册。");
            if (!BaseRegistry().InheritsFrom(entry->Class, typeid(TQELJob)))
                doc.Fail(at + "/class", "类“" + entry->ClassName + "”不是作业。");
            // An entry given by identifier takes the registered name here, so that messages show
            // the name in place of the number.
            entry->ClassName = BaseRegistry().NameOf(entry->Class);
        }
    }
    for (auto it = e.begin(); it != e.end(); ++it) {
        const std::string& key = it.key();
        const std::string kat = at + "/" + key;
        if (key == nameKey || (key == "unregistered" && job)) continue;
        if (key == "method" && job) {
            entry->AnyMethod = false;
            entry->Method = int32_t(IntegerIn(doc, it.value(), kat, INT32_MIN, INT32_MAX, "方法"));
        } else if (key == "times") {
            // The smallest accepted value is 1; 0 is what an entry without the key keeps, and it
            // means that the entry is not used up.
            entry->Times = int(IntegerIn(doc, it.value(), kat, 1, INT32_MAX, "次数"));
        } else if (key == "fail") {
            if (!it.value().is_string()) doc.Fail(kat, "失败信息应为文本。");
            entry->Fails = true;
            entry->Message = it.value().get<std::string>();
        } else if (key == "fields") {
            // Arrays of single values answer array fields of the record.
            json scalars = json::object();
            // Sorts the fields into three lists by their shape: {"A": 1, "B": [1, 2], "C": [{"D":
            // 3}]} gives the single value A, the list of values B and the list of records C. They
            // are kept apart because each is written to the record in a different way.
            if (it.value().is_object()) {
                for (auto f = it.value().begin(); f != it.value().end(); ++f) {
                    if (!f.value().is_array()) {
                        scalars[f.key()] = f.value();
                        continue;
                    }
                    // An array of objects answers an array of records (of a
                    // call record, or of a job's record).
                    if (!f.value().empty() && f.value()[0].is_object()) {
                        // The first element decides what the list is. A plain value among the
                        // records is refused by ReadFields, and a record among plain values by the
                        // check in the loop further down.
                        std::vector<std::vector<std::pair<std::string, Variant>>> elements;
                        for (size_t i = 0; i < f.value().size(); ++i)
                            elements.push_back(ReadFields(doc, f.value()[i], kat + "/" + f.key() + "/" + std::to_string(i)));
                        entry->RecordArrayFields.emplace_back(f.key(), std::move(elements));
                        continue;
                    }
                    // An empty list arrives here as well, as there is no first element to tell its
                    // kind. ExecuteSimpleCall allows for this and lets it empty an array of
                    // records too.
                    std::vector<Variant> values;
                    for (size_t i = 0; i < f.value().size(); ++i) {
                        if (!IsScalar(f.value()[i]))
                            doc.Fail(kat + "/" + f.key() + "/" + std::to_string(i), "数组元素应为简单值。");
                        values.push_back(JsonToVariant(f.value()[i]));
                    }
                    entry->ArrayFields.emplace_back(f.key(), std::move(values));
                }
            }
            // A value that is no object is handed on unchanged, so that ReadFields refuses it with
            // the right message; otherwise the empty scalars would pass for it.
            entry->Fields = ReadFields(doc, it.value().is_object() ? scalars : it.value(), kat);
        } else if (key == "items" && job) {
            if (!it.value().is_array()) doc.Fail(kat, "明细应为数组。");
            entry->HasItems = true;
            entry->Items = ReadItems(doc, it.value(), kat);
        } else if (key == "recordSets") {
            if (!it.value().is_array()) doc.Fail(kat, "记录集应为数组。");
            for (size_t i = 0; i < it.value().size(); ++i) {
                const json& rs = it.value()[i];
                const std::string rat = kat + "/" + std::to_string(i);
                if (rs.is_object() && rs.contains("sql")) {
                    // A record set answered by a query: {"sql": "select ..."}.
                    entry->RecordSetSql.emplace_back(entry->RecordSets.size(), FixtureSqlOf(doc, rs, rat, false));
                    // The null keeps the place of the query's result. With a listed set, a query
                    // and a listed set, the query is noted for position 1 and the third set stays
                    // at 2. The position has to be noted before this push.
                    entry->RecordSets.push_back(nullptr);
                } else {
                    entry->RecordSets.push_back(ReadRecordSetOf(doc, rs, rat));
                }
            }
        } else if (key == "standIn") {
            if (!it.value().is_string() || Trim(it.value().get<std::string>()).empty())
                doc.Fail(kat, "应为非空文本（说明这里代替服务器做什么）。");
            entry->StandIn = it.value().get<std::string>();
        } else if (key == "refuse") {
            if (!it.value().is_array() || it.value().empty()) doc.Fail(kat, "应为 SQL 查询的非空数组。");
            for (size_t i = 0; i < it.value().size(); ++i)
                entry->Refusals.push_back(FixtureSqlOf(doc, it.value()[i], kat + "/" + std::to_string(i), job));
        } else if (key == "effect") {
            if (!it.value().is_array() || it.value().empty()) doc.Fail(kat, "应为 SQL 语句的非空数组。");
            for (size_t i = 0; i < it.value().size(); ++i)
                entry->Effects.push_back(FixtureSqlOf(doc, it.value()[i], kat + "/" + std::to_string(i), job));
        } else if (key == "bills" && job) {
            // {"37": "YS_ReceAcco1", ...}: bill type -> head table.
            if (!it.value().is_object() || it.value().empty()) doc.Fail(kat, "应为对象（单据类型: 表头表名）。");
            for (auto b = it.value().begin(); b != it.value().end(); ++b) {
                int32_t type = 0;
                try {
                    size_t used = 0;
                    type = std::stoi(b.key(), &used);
                    // std::stoi stops at the first character that is no digit, so "37x" would pass
                    // as 37. The throw ends in the handler just below, which reports the key.
                    if (used != b.key().size()) throw std::invalid_argument(b.key());
                } catch (const std::exception&) {
                    doc.Fail(kat + "/" + b.key(), "单据类型应为整数。");
                }
                if (!b.value().is_string() || b.value().get<std::string>().empty())
                    doc.Fail(kat + "/" + b.key(), "应为表头的表名。");
                entry->Bills[type] = b.value().get<std::string>();
            }
        } else if (key == "bill" && job) {
            // {"table": "JZZF_ZJZFSQ", "rowID": "BillRwID", "rowVersion": "RwVrsn", "code": "SQBH"}
            if (!it.value().is_object()) doc.Fail(kat, "应为对象（table、rowID、rowVersion、code）。");
            Entry::BillInRecord bill;
            for (auto [name, target] : {std::pair{"table", &bill.Table}, std::pair{"rowID", &bill.RowID},
                                        std::pair{"rowVersion", &bill.RowVersion}, std::pair{"code", &bill.Code}}) {
                // The four names are required one by one; the loop after this one refuses whatever
                // else the object holds.
                const auto f = it.value().find(name);
                if (f == it.value().end() || !f->is_string() || f->get<std::string>().empty())
                    doc.Fail(kat + "/" + name, "应为非空文本。");
                *target = f->get<std::string>();
            }
            for (auto b = it.value().begin(); b != it.value().end(); ++b)
                if (b.key() != "table" && b.key() != "rowID" && b.key() != "rowVersion" && b.key() != "code")
                    doc.Fail(kat + "/" + b.key(), "未知的字段。");
            entry->Bill = std::move(bill);
        } else if (key == "fieldsSql") {
            entry->FieldsSql = FixtureSqlOf(doc, it.value(), kat, false);
        } else if (key == "itemsSql" && job) {
            entry->ItemsSql = FixtureSqlOf(doc, it.value(), kat, false);
        } else if (key == "elementsSql") {
            // {"Field": "select ..."}: the rows fill the array of records Field.
            if (!it.value().is_object() || it.value().empty()) doc.Fail(kat, "应为对象（记录数组字段名: SQL）。");
            for (auto f = it.value().begin(); f != it.value().end(); ++f)
                entry->ElementsSql.emplace_back(f.key(), FixtureSqlOf(doc, f.value(), kat + "/" + f.key(), false));
        } else if (key == "subItemsSql" && job) {
            entry->SubItemsSql = FixtureSqlOf(doc, it.value(), kat, false);
        } else if ((key == "itemClass" || key == "subItemClass") && job) {
            // Both keys are resolved alike, into the member that belongs to them. A registered
            // name is tried first, and text that is none is then read as an identifier.
            uint32_t& itemClass = key == "itemClass" ? entry->ItemClass : entry->SubItemClass;
            // The rows of itemsSql as items of this class (a table's row
            // class, by name or identifier), for jobs whose items are rows
            // of several tables.
            if (it.value().is_string())
                if (auto info = BaseRegistry().FindByName(it.value().get<std::string>())) itemClass = info->ID;
            if (!itemClass) itemClass = IdentifierOf(doc, it.value(), kat, "明细类");
            // Creates one object on trial. The answer later hands what TryCreate returns straight
            // to Add for each row, so a class that cannot be created has to be refused here.
            if (!itemClass || !BaseRegistry().TryCreate(itemClass))
                doc.Fail(kat, "明细类“" + (it.value().is_string() ? it.value().get<std::string>() : it.value().dump()) +
                                  "”没有注册。");
        } else {
            doc.Fail(kat, "未知的字段。");
        }
    }
    // Can be tested only now, because keys such as "effect" are read before "standIn". The standIn
    // of the document as a whole does not take the place of the entry's own.
    if (entry->UsesSql() && entry->StandIn.empty())
        doc.Fail(at + "/standIn", "带 SQL（effect、fieldsSql、itemsSql 或 sql 记录集）的条目必须用 standIn 说明它代替服务器做什么。");
    if (entry->HasItems && entry->ItemsSql) doc.Fail(at + "/itemsSql", "items 和 itemsSql 只能给出一个。");
    if (entry->SubItemsSql && (!entry->ItemsSql || !entry->SubItemClass))
        doc.Fail(at + "/subItemsSql", "subItemsSql 要与 itemsSql 和 subItemClass 一起给出。");
    if (job) {
        // The fields must be fields of the job's record.
        auto sample = BaseRegistry().TryCreateAs<TQELJob>(entry->Class);
        // A class that cannot be created on trial gives no sample and skips these checks; a wrong
        // field is then reported by SetObjectFields when the entry answers. The lists among the
        // fields are not checked here either but when they are written.
        if (sample)
            for (const auto& [field, value] : entry->Fields)
                if (!sample->HasField(field))
                    doc.Fail(at + "/fields/" + field, "作业 " + entry->ClassName + " 没有这个字段。");
        if (!entry->RecordSets.empty() && sample && !dynamic_cast<TQELRecordSetJob*>(sample.get()))
            doc.Fail(at + "/recordSets", "作业 " + entry->ClassName + " 不带记录集。");
    }
    return entry;
}

void SetObjectFields(TQELBase& object, const std::vector<std::pair<std::string, Variant>>& fields,
                     const std::string& where) {
    // Table rows are set by column name, other objects through their declared fields. The first
    // unknown name throws and the fields set before it stay set, so callers have to treat the
    // object as half answered.
    if (SetFixtureRowFields(object, fields, where)) return;
    auto* obj = dynamic_cast<TQELParameterObj*>(&object);
    if (!obj) throw EQELException(fmt::format("{}：{} 没有可设置的字段。", where, object.ClassName()));
    for (const auto& [name, value] : fields) {
        if (!obj->HasField(name))
            throw EQELException(fmt::format("{}：{} 没有字段“{}”。", where, object.ClassName(), name));
        obj->SetFieldValue(name, value);
    }
}

// Lines "name=value" of the scalar fields of a record, nested records by
// "outer.inner", arrays by their length.
// Finds an array-of-records field of a job's declared records by name.
class RecordArrayFinder final : public IQELFilter {
public:
    explicit RecordArrayFinder(std::string_view name) : name_(name) {}
    int32_t StoredVersion() const override { return 0; }
    void DefineValue(void* value, const TypeOps& type) override {
        // Keeps the first record that has an array of records under this name and ignores the ones
        // after it. A field of that name with another type is passed over, not reported; the
        // caller sees that Array is still null and says so.
        if (Array || type.Kind != FieldKind::Record) return;
        const FieldDesc* f = type.Record().FindField(name_);
        if (!f || f->Type->Kind != FieldKind::Array || f->Type->Element->Kind != FieldKind::Record) return;
        // The address of the array inside the live object, not of a copy: writing through it
        // changes the job itself, and it holds no longer than that object.
        Array = static_cast<char*>(value) + f->Offset;
        Type = f->Type;
    }
    void DefineData(void*, size_t) override {}
    void DefineObject(TQELBase&) override {}
    void* Array = nullptr;
    const TypeOps* Type = nullptr;

private:
    // A view, so the text it was made from must outlive the finder.
    std::string_view name_;
};

// Receives the values an object declares and writes them as text. Record fields lead back into
// List() with a longer prefix, so nesting of any depth ends up as flat lines, and the limit is
// tested before each of them.
class FieldLister final : public IQELFilter {
public:
    // limit: the length of out after which no more is written (Cut tells).
    FieldLister(std::string indent, std::string& out, size_t limit = std::string::npos)
        : indent_(std::move(indent)), out_(out), limit_(limit) {}
    int32_t StoredVersion() const override { return 0; }
    void DefineValue(void* value, const TypeOps& type) override { List("", value, type); }
    void DefineData(void*, size_t) override {}
    void DefineObject(TQELBase&) override {}
    bool Cut() const { return cut_; }

private:
    void List(const std::string& prefix, void* value, const TypeOps& type) {
        if (type.Kind == FieldKind::Record) {
            // The fields of a record "Outer" are written as "Outer.Inner". A value that stands
            // outside a record has no name of its own and is written as "value".
            const RecordDesc& desc = type.Record();
            for (const FieldDesc& f : desc.Fields())
                Field(prefix + f.Name, static_cast<char*>(value) + f.Offset, *f.Type);
        } else {
            Field(prefix.empty() ? "value" : prefix, value, type);
        }
    }
    void Field(const std::string& name, void* value, const TypeOps& type) {
        // Tested before a field is written, so the text may run past the limit by the field that
        // was begun below it.
        if (out_.size() >= limit_) {
            cut_ = true;
            return;
        }
        if (type.Kind == FieldKind::Record) {
            List(name + ".", value, type);
        } else if (type.Kind == FieldKind::Array) {
            // A list of single values is written out, as in "Ids=[1,2]"; a list of records or
            // lists is given by its count, and an empty list as "[]".
            const size_t n = type.Length(value);
            std::string text;
            for (size_t i = 0; i < n; ++i) {
                const TypeOps& el = *type.Element;
                if (!IsScalarKind(el.Kind)) {
                    text = fmt::format("[{} 项]", n);
                    break;
                }
                // One long list could exceed the limit on its own, so it is also tested between
                // elements. The note gives the full number of elements, since the ones shown no
                // longer tell it.
                if (limit_ != std::string::npos && out_.size() + text.size() >= limit_) {
                    text += fmt::format(",…（共 {} 项）", n);
                    cut_ = true;
                    break;
                }
                text += (i ? "," : "") + ValueToVariant(type.At(value, i), el).AsString();
            }
            out_ += indent_ + name + "=[" + text + "]\n";
        } else if (IsScalarKind(type.Kind)) {
            // A kind that is neither record, array nor single value leaves no line.
            out_ += indent_ + name + "=" + ValueToVariant(value, type).AsString() + "\n";
        }
    }
    std::string indent_;
    std::string& out_;
    size_t limit_;
    bool cut_ = false;
};

}  // namespace

std::string DescribeDeclaredFields(TQELParameterObj& object, const std::string& indent) {
    std::string out;
    // A table row is described by its columns, and its declared fields are then left out. No limit
    // applies here, unlike for the fields of the job itself.
    if (DescribeFixtureRow(object, indent, out)) return out;
    FieldLister lister(indent, out);
    object.DefineNamedFields(lister);
    return out;
}

namespace {

// An item as logged: its fields, the rows it carries by name, then its own
// items numbered after its number ("明细 1.2：").
std::string DescribeItem(TQELParameterObj& item, const std::string& indent, const std::string& number) {
    std::string out = DescribeDeclaredFields(item, indent);
    // An object that carries no named rows skips this step, as does a row that is null or has no
    // fields to describe.
    if (auto* nested = dynamic_cast<INestedRows*>(&item))
        for (const auto& [name, row] : nested->NestedRows())
            if (auto* obj = dynamic_cast<TQELParameterObj*>(row))
                out += indent + name + "：\n" + DescribeDeclaredFields(*obj, indent + "  ");
    if (auto* children = dynamic_cast<TQELCollection*>(&item))
        for (int i = 0; i < children->Count(); ++i)
            if (auto* child = dynamic_cast<TQELParameterObj*>(children->Items(i))) {
                // The number grows with the depth: the second sub-item of item 1 is 1.2, and the
                // first one under that is 1.2.1.
                const std::string n = number + "." + std::to_string(i + 1);
                out += indent + "明细 " + n + "：\n" + DescribeItem(*child, indent + "  ", n);
            }
    return out;
}

// What a job brought, as the log keeps it: its fields, its items and the
// record sets sent with it, cut after about kSentBytes with a note.
std::string DescribeSentJob(TQELJob& job) {
    constexpr size_t limit = TFixtureService::kSentBytes;
    std::string out;
    FieldLister lister("  ", out, limit);
    job.DefineNamedFields(lister);
    // Once something was cut, the record sets are skipped altogether; items are still tried, but
    // the length test stops them at the first.
    bool cut = lister.Cut();
    for (int i = 0; i < job.Count(); ++i) {
        if (out.size() >= limit) {
            cut = true;
            break;
        }
        if (auto* item = dynamic_cast<TQELParameterObj*>(job.Items(i)))
            out += fmt::format("  明细 {}：\n", i + 1) + DescribeItem(*item, "    ", std::to_string(i + 1));
    }
    if (auto* rsJob = dynamic_cast<TQELRecordSetJob*>(&job))
        for (int i = 0; i < rsJob->RecordSetCount() && !cut; ++i) {
            const IQELRecordSet& rs = rsJob->RecordSets(i);
            if (!rs) continue;
            out += fmt::format("  记录集 {}（{} 行）：\n    ", i + 1, rs->RecordCount());
            for (int c = 0; c < rs->FieldCount(); ++c) out += (c ? "|" : "") + rs->FieldName(c);
            out += "\n";
            // The length is tested between rows, as it is between items above, so a row or an item
            // that was begun is written to its end.
            for (int r = 0; r < rs->RecordCount(); ++r) {
                if (out.size() >= limit) {
                    cut = true;
                    break;
                }
                out += "    ";
                for (int c = 0; c < rs->FieldCount(); ++c) out += (c ? "|" : "") + sqlvalue::AsString(rs->Cell(r, c));
                out += "\n";
            }
        }
    if (cut) out += "  ……（请求较长，其余部分没有记下）\n";
    return out;
}

// Adds an item of the fixture to owner (a job or an item), with its nested
// rows and its own items.
void AddFixtureItem(TQELCollection& owner, const Entry::Item& item, const std::string& where) {
    TQELBase* added = nullptr;
    if (item.ClassName.empty()) {
        // Without a class the owner creates the kind of item it holds by itself.
        added = &owner.Add();
    } else {
        auto info = BaseRegistry().FindByName(item.ClassName);
        auto created = info ? BaseRegistry().TryCreate(info->ID) : nullptr;
        if (!created) throw EQELException(where + "：明细类“" + item.ClassName + "”没有注册。");
        added = &owner.Add(std::move(created));
    }
    SetObjectFields(*added, item.Fields, where);
    if (!item.Nested.empty()) {
        auto* nested = dynamic_cast<INestedRows*>(added);
        // An item that carries no named rows gives an empty list here, so the first name the
        // fixture wants is reported as missing by the search below.
        const auto rows = nested ? nested->NestedRows() : std::vector<std::pair<std::string, TQELBase*>>{};
        for (const auto& [name, fields] : item.Nested) {
            const std::string& rowName = name;  // a lambda takes a variable, not a structured binding
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == rowName; });
            if (row == rows.end() || !row->second)
                throw EQELException(fmt::format("{}：{} 没有名为“{}”的行。", where, added->ClassName(), name));
            SetObjectFields(*row->second, fields, where);
        }
    }
    if (item.HasChildren) {
        auto* children = dynamic_cast<TQELCollection*>(added);
        if (!children) throw EQELException(fmt::format("{}：{} 没有明细。", where, added->ClassName()));
        // The new item may have brought items along; they go first, so that it holds just the
        // listed ones.
        children->Clear();
        for (const auto& child : item.Children) AddFixtureItem(*children, child, where);
    }
}

}  // namespace

// ---------------------------------------------------------------- the server's stand-in

namespace {

// Where a named parameter of a stand-in's SQL finds its value: answers false
// when the name is none of its.
using FixtureParamSource = std::function<bool(const std::string& name, Variant& value)>;

// A field of a job, an item or a table row by name. An audit symbol streams
// its audit type without a name; a stand-in reads it as "AuditType" (the
// payables' cashier and accountant steps differ by it alone), and its
// operation's "LoginDate" as the date it is, not as a day count.
bool FixtureObjectField(TQELBase& object, const std::string& name, Variant& value) {
    // The columns of a table row come first, then the two special names of an audit symbol, then
    // declared fields. The special names must stay ahead of the declared ones, or "LoginDate"
    // would be found there as the day count. False passes the name on to the next source.
    if (GetFixtureRowField(object, name, value)) return true;
    if (auto* audit = dynamic_cast<TBillSymbolForAudit*>(&object)) {
        if (name == "AuditType") {
            value = Variant(int32_t(audit->AuditType));
            return true;
        }
        if (name == "LoginDate") {
            value = Variant::FromDateTime(audit->Operation.LoginDate);
            return true;
        }
    }
    auto* obj = dynamic_cast<TQELParameterObj*>(&object);
    if (!obj || !obj->HasField(name)) return false;
    value = obj->GetFieldValue(name);
    return true;
}

// The login's values: LoginYear, LoginPeriod, LoginDate, LoginOrgID,
// LoginOrgCode, LoginUser.
bool FixtureLoginValue(const TK8UIContext& ctx, const std::string& name, Variant& value) {
    static const char* const kNames[] = {"LoginYear", "LoginPeriod", "LoginDate",
                                         "LoginOrgID", "LoginOrgCode", "LoginUser"};
    if (std::find_if(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; }) ==
        std::end(kNames))
        return false;
    // Reached by the listed names alone. Testing the name first means that an unknown parameter
    // gets false even without a login, and is then reported as having no value instead of as a
    // missing login.
    if (!ctx.IsLoggedIn()) throw EQELException("参数 :" + name + " 取登录的值，但还没有登录。");
    // The last branch of this chain stands for LoginUser, the one listed name left over. A name
    // added to the list needs its own branch, or it would be answered with the user.
    if (name == "LoginYear") value = Variant(int32_t(ctx.GetCurrYear()));
    else if (name == "LoginPeriod") value = Variant(int32_t(ctx.GetCurrPeriod()));
    else if (name == "LoginDate") value = Variant(DateToStr(ctx.GetCurrLoginDate()));
    else if (name == "LoginOrgID") value = Variant(int32_t(ctx.GetOrgRwID()));
    else if (name == "LoginOrgCode") value = Variant(ctx.GetOrgCode());
    else value = Variant(ctx.GetCurrUser());
    return true;
}

// The SQL of one entry, run on the login context's database in one
// transaction, committed only when the whole answer is given.
class FixtureStandInRun {
public:
    // The transaction opens with the object, so whatever runs through it afterwards belongs to the
    // same transaction. It is kept when Commit() is called; an object that goes away before that
    // leaves no changes.
    explicit FixtureStandInRun(TK8UIContext& ctx) : ctx_(ctx), tx_(ctx.Database()) {}

    // Runs the text's statements in the connection's dialect, each
    // parameter (":Name") bound from the first source that knows it; the
    // rows of the last statement when wantRows.
    IQELRecordSet Run(const Entry::Sql& sql, const std::vector<FixtureParamSource>& sources, bool wantRows) {
        const std::vector<std::string> statements = SqlForDatabase(ctx_.Database(), sql.Text, ctx_.GetSqlType());
        if (statements.empty()) throw ESqlError("SQL 文本中没有语句。\nSQL: " + sql.Text);
        IQELRecordSet rows;
        for (size_t i = 0; i < statements.size(); ++i) {
            // Prepared when its turn comes and not all at once: a statement may use a table that
            // the one before it creates.
            TSqlStatement statement = ctx_.Database().Prepare(statements[i]);
            TSqlParams params;
            for (int p = 1; p <= statement.ParameterCount(); ++p) {
                const std::string written = statement.ParameterName(p);
                // A parameter needs a colon and at least one more character. One written as a bare
                // question mark has no name to look for and is refused here.
                if (written.size() < 2 || written[0] != ':')
                    throw EQELException(fmt::format("SQL 的参数应写作 :名称（第 {} 个参数是“{}”）。\nSQL: {}", p,
                                                    written.empty() ? "?" : written, sql.Text));
                params.push_back(Value(written.substr(1), sources, sql.Text));
            }
            // Rows are taken from the last statement, and the ones before it run for their effect.
            // A text that should answer rows but ends in a statement without columns is refused
            // instead of giving an empty set.
            if (wantRows && i + 1 == statements.size()) {
                if (statement.ColumnCount() == 0)
                    throw ESqlError("SQL 文本的最后一条语句不返回记录。\nSQL: " + sql.Text);
                rows = statement.Query(params);
            } else {
                statement.Execute(params);
            }
        }
        return rows;
    }
    void Commit() { tx_.Commit(); }

private:
    Variant Value(const std::string& name, const std::vector<FixtureParamSource>& sources, const std::string& text) {
        Variant value;
        // The sources are asked in the order given, and the first that knows the name wins: a
        // field of an item hides a field of the job with the same name. The login's values come
        // last, so a request that has its own "LoginYear" keeps it.
        for (const auto& source : sources)
            if (source(name, value)) return value;
        if (FixtureLoginValue(ctx_, name, value)) return value;
        throw EQELException(fmt::format("参数 :{} 没有值：请求中没有这个字段。\nSQL: {}", name, text));
    }

    TK8UIContext& ctx_;
    TSqlDatabase::Transaction tx_;
};

TK8UIContext& FixtureStandInContext() {
    // The transaction of an entry and the check of its bills both get their database through this
    // function, which is how the check reads within that transaction.
    TK8UIContext* ctx = FindCurrentUIContext();
    if (!ctx) throw EQELException("没有打开的数据库，代替服务器的 SQL 不能执行。");
    return ctx->LoginContext();
}

// The columns of a row as field values.
std::vector<std::pair<std::string, Variant>> FixtureRowValues(const IQELRecordSet& rows, int row) {
    std::vector<std::pair<std::string, Variant>> out;
    for (int c = 0; c < rows->FieldCount(); ++c)
        out.emplace_back(rows->FieldName(c), sqlvalue::AsVariant(rows->Cell(row, c), rows->FieldType(c)));
    return out;
}

// What an entry's SQL answers: the fields of the first row of fieldsSql,
// the rows of itemsSql, the record sets by query (by position).
struct FixtureStandInAnswer {
    // Empty when the entry has no fieldsSql and also when its query finds no row; the fields of
    // the request are then left as they are.
    std::optional<std::vector<std::pair<std::string, Variant>>> Fields;
    IQELRecordSet Items;
    // By the position of the null entry in RecordSets. RunFixtureStandIn fills one for each query
    // noted in the entry, so the answer can look it up with at().
    std::map<size_t, IQELRecordSet> RecordSets;
    std::vector<std::pair<std::string, IQELRecordSet>> Elements;
};

// Runs the effects (once, or once per item sent), then the reads.
FixtureStandInAnswer RunFixtureStandIn(FixtureStandInRun& run, const Entry& e, const FixtureParamSource& record,
                                       const std::vector<TQELBase*>& itemsSent, TQELBase* job = nullptr) {
    FixtureStandInAnswer answer;
    // The refusals go through first, for all items, so that a bill refused last still stops the
    // effects for the first. The reads come at the end and see what the effects have changed.
    for (const Entry::Sql& refusal : e.Refusals) {
        auto refuseWhenNamed = [&](const std::vector<FixtureParamSource>& sources) {
            IQELRecordSet rows = run.Run(refusal, sources, true);
            // No row means no objection, and so does a first cell that is null or blank. Just this
            // one cell is looked at; a query may name its reason conditionally and return an empty
            // text otherwise.
            if (!rows || rows->RecordCount() == 0 || rows->FieldCount() == 0) return;
            const std::string why = Trim(sqlvalue::AsVariant(rows->Cell(0, 0), rows->FieldType(0)).AsString());
            if (!why.empty()) throw EStandInRefusal(why);
        };
        if (!refusal.ForEachItem) {
            refuseWhenNamed({record});
            continue;
        }
        for (TQELBase* item : itemsSent)
            refuseWhenNamed(
                {[item](const std::string& name, Variant& value) { return FixtureObjectField(*item, name, value); },
                 record});
    }
    for (const Entry::Sql& effect : e.Effects) {
        if (!effect.ForEachElement.empty()) {
            // Once per element of an array of records the job was sent
            // with: the element's fields first, then the job's.
            RecordArrayFinder finder(effect.ForEachElement);
            if (auto* obj = dynamic_cast<TQELParameterObj*>(job)) obj->DefineNamedFields(finder);
            // An array that is there but empty is found and runs the statement zero times; a
            // missing field is the error.
            if (!finder.Array)
                throw EQELException(fmt::format("作业没有记录数组字段“{}”。", effect.ForEachElement));
            const RecordDesc& element = finder.Type->Element->Record();
            for (size_t i = 0; i < finder.Type->Length(finder.Array); ++i) {
                const void* at = finder.Type->At(finder.Array, i);
                run.Run(effect,
                        {[&element, at](const std::string& name, Variant& value) {
                             // Asks for the field before reading it, so that a name the element
                             // lacks goes on to the job's fields.
                             if (!element.FindField(name)) return false;
                             value = element.GetValue(at, name);
                             return true;
                         },
                         record},
                        false);
            }
            continue;
        }
        if (effect.ForEachSubItem) {
            // Once per detail row an item sent carries as its own items:
            // the row's fields first, then its item's, then the job's.
            for (TQELBase* item : itemsSent) {
                auto* rows = dynamic_cast<TQELCollection*>(item);
                // An item that cannot hold items of its own is passed over, not refused, so a job
                // may mix both kinds.
                if (!rows) continue;
                const FixtureParamSource parent = [item](const std::string& name, Variant& value) {
                    return FixtureObjectField(*item, name, value);
                };
                for (int i = 0; i < rows->Count(); ++i) {
                    TQELBase* row = rows->Items(i);
                    run.Run(effect,
                            {[row](const std::string& name, Variant& value) {
                                 return FixtureObjectField(*row, name, value);
                             },
                             parent, record},
                            false);
                }
            }
            continue;
        }
        // Without a flag the statement runs once, even for a job that was sent without items; with
        // forEachItem such a job would not run it at all.
        if (!effect.ForEachItem) {
            run.Run(effect, {record}, false);
            continue;
        }
        for (TQELBase* item : itemsSent)
            run.Run(effect,
                    {[item](const std::string& name, Variant& value) { return FixtureObjectField(*item, name, value); },
                     record},
                    false);
    }
    // The reads see the job's fields, then those of the first item it was
    // sent with (the bill a submit hands over).
    std::vector<FixtureParamSource> readSources{record};
    // Simple calls pass no items, so their reads see the fields of the record and the login's
    // values.
    if (!itemsSent.empty() && itemsSent.front())
        readSources.push_back([first = itemsSent.front()](const std::string& name, Variant& value) {
            return FixtureObjectField(*first, name, value);
        });
    if (e.FieldsSql) {
        IQELRecordSet rows = run.Run(*e.FieldsSql, readSources, true);
        if (rows && rows->RecordCount() > 0) answer.Fields = FixtureRowValues(rows, 0);
    }
    if (e.ItemsSql) answer.Items = run.Run(*e.ItemsSql, readSources, true);
    for (const auto& [at, sql] : e.RecordSetSql) answer.RecordSets[at] = run.Run(sql, readSources, true);
    for (const auto& [name, sql] : e.ElementsSql) answer.Elements.emplace_back(name, run.Run(sql, readSources, true));
    return answer;
}

// The entry as named in messages.
std::string FixtureEntryName(const Entry& e, bool job) {
    if (!job) return "调用 " + e.ClassName;
    return e.AnyMethod ? "作业 " + e.ClassName : fmt::format("作业 {} 方法 {}", e.ClassName, e.Method);
}

}  // namespace

// ---------------------------------------------------------------- the service

TFixtureService::TFixtureService() = default;

// The registry was given a reference to this object, which must be gone from it before the object
// is.
TFixtureService::~TFixtureService() { Uninstall(); }

std::unique_ptr<TFixtureService> TFixtureService::FromText(std::string_view text, const std::string& sourceName,
                                                           uint32_t serviceID) {
    // Reading registers nothing: when a check fails, the exception leaves no service and no table
    // behind. That is left to Install().
    const Document doc = ParseDocument(text, sourceName);
    if (!doc.Root.is_object()) doc.Fail("", "夹具应为 JSON 对象。");
    std::unique_ptr<TFixtureService> s(new TFixtureService());
    s->source_ = sourceName;
    s->id_ = serviceID;
    for (auto it = doc.Root.begin(); it != doc.Root.end(); ++it) {
        const std::string at = "/" + it.key();
        if (it.key() == "service") {
            const uint32_t id = IdentifierOf(doc, it.value(), at, "服务标识");
            if (id == 0) doc.Fail(at, "服务标识无效。");
            // An identifier passed by the caller wins over the one in the text, which must be
            // valid all the same.
            if (serviceID == 0) s->id_ = id;
        } else if (it.key() == "default") {
            // The answer of the jobs no entry lists: back as sent, or a failure.
            if (!it.value().is_object()) doc.Fail(at, "应为对象（可有 fail）。");
            // An empty object is a default as well. Its presence alone makes ExecuteJob send
            // unlisted jobs back as they came, before strictness is considered.
            s->defaultJob_ = std::make_unique<Entry>();
            s->defaultJob_->Line = doc.LineOf(at);
            for (auto d = it.value().begin(); d != it.value().end(); ++d) {
                if (d.key() != "fail") doc.Fail(at + "/" + d.key(), "未知的字段。");
                if (!d.value().is_string()) doc.Fail(at + "/fail", "失败信息应为文本。");
                s->defaultJob_->Fails = true;
                s->defaultJob_->Message = d.value().get<std::string>();
            }
        } else if (it.key() == "standIn") {
            // The file as a whole says that it stands for the server.
            if (!it.value().is_string() || Trim(it.value().get<std::string>()).empty())
                doc.Fail(at, "应为非空文本（说明这个文件代替哪个服务器）。");
            s->standIn_ = it.value().get<std::string>();
        } else if (it.key() == "tables") {
            s->standIns_ = std::make_shared<StandInTables>();
            ReadStandInTables(doc, it.value(), at, *s->standIns_);
        } else if (it.key() == "jobs" || it.key() == "calls") {
            if (!it.value().is_array()) doc.Fail(at, "应为数组。");
            const bool job = it.key() == "jobs";
            for (size_t i = 0; i < it.value().size(); ++i)
                (job ? s->jobs_ : s->calls_)
                    .push_back(ReadEntry(doc, it.value()[i], at + "/" + std::to_string(i), job));
        } else {
            doc.Fail(at, "未知的字段。");
        }
    }
    // Tested after the loop, since the key may be missing when the caller has passed an
    // identifier.
    if (s->id_ == 0) doc.Fail("/service", "缺少服务标识（service）。");
    return s;
}

std::unique_ptr<TFixtureService> TFixtureService::FromFile(const std::string& path, uint32_t serviceID) {
    std::string text;
    const int error = ReadFileAtMost(path, kFixtureMaxBytes, text);
    // The size limit is reported apart from other read errors. Shifting the limit right by 20 bits
    // turns it back into megabytes: 67108864 bytes give 64.
    if (error == EFBIG)
        throw EQELException(fmt::format("夹具文件 {} 超过 {} MB，未读取。", path, kFixtureMaxBytes >> 20));
    if (error != 0) throw EQELException("无法读取夹具文件 " + path + "：" + SystemErrorText(error) + "。");
    return FromText(text, path, serviceID);
}

void TFixtureService::Install() {
    if (installed_) return;
    // Tested before the tables are registered, so a refused installation has changed nothing.
    if (FindService(id_))
        throw EQELException(fmt::format("服务 {} 已经存在，夹具 {} 不能替换它。", ServiceIDToStr(id_), source_));
    // The tables are registered before the service, so they are known by the time the first
    // request can arrive.
    if (standIns_ && !standIns_->Defs.empty())
        standIns_->Registrar = std::make_unique<TTableCatalogueRegistrar>(standIns_->Defs, 1, id_);
    RegisterService(id_, *this);
    installed_ = true;
}

void TFixtureService::Uninstall() {
    if (installed_) UnregisterService(id_, *this);
    // Done whatever installed_ says: Install() registers the tables first, and if registering the
    // service then throws, they have to go although the service was never in. Calling this twice
    // does no harm, as the second call finds nothing left.
    if (standIns_) standIns_->Registrar.reset();
    installed_ = false;
}

std::string TFixtureService::LastRequestText() const {
    if (log_.empty()) return {};
    const TRequestLog& r = log_.back();
    // A call has no method, so its heading names the record type alone. The kind is the text that
    // ExecuteJob or ExecuteSimpleCall put into the log.
    std::string s = r.Kind == "job" ? fmt::format("作业 {} 方法 {}\n", r.Class, r.Method)
                                    : fmt::format("调用 {}\n", r.Class);
    s += r.Sent;
    s += r.Failed ? "结果：失败：" + r.Message + "\n" : std::string("结果：成功\n");
    return s;
}

void TFixtureService::Log(TRequestLog log) {
    // Drops the oldest request when the log is full, so that it does not grow beyond kKeptRequests
    // and the newest is always at the back.
    if (log_.size() >= kKeptRequests) log_.pop_front();
    log_.push_back(std::move(log));
}

void TFixtureService::RunLogged(const std::function<void()>& answer) {
    try {
        answer();
    } catch (const std::exception& ex) {
        // The failure is written to the newest request in the log, so the request must have been
        // logged before its answer runs. The exception then goes on to the caller; the log takes a
        // note of it but does not swallow it.
        log_.back().Failed = true;
        log_.back().Message = ex.what();
        throw;
    }
}

const TFixtureService::Entry* TFixtureService::FindJobEntry(const TQELJob& job) const {
    const Entry* any = nullptr;
    for (const auto& e : jobs_) {
        // An entry with a class identifier is compared by it, one without by name. The match is
        // exact: a job of a derived class, which has its own identifier, is not answered by the
        // entry of its base.
        if (e->Class != 0 ? e->Class != job.DefineClassID() : e->ClassName != job.ClassName()) continue;
        if (e->Times > 0 && e->Used >= e->Times) continue;
        // An entry that names the method wins wherever it stands. With a general entry first and
        // one for method 2 second, a job with method 2 gets the second and one with method 3 the
        // first. Among general entries the earliest that is not used up is taken.
        if (!e->AnyMethod && e->Method == job.Method()) return e.get();
        if (e->AnyMethod && !any) any = e.get();
    }
    return any;
}

void TFixtureService::ExecuteJob(TQELJob& job, const TQELRequestInfo& request) {
    TRequestLog log;
    log.Kind = "job";
    log.Class = job.ClassName();
    log.Method = job.Method();
    // Described before anything is answered, because the answer overwrites the fields and items of
    // the same job object.
    log.Sent = DescribeSentJob(job);
    Log(log);
    const Entry* e = FindJobEntry(job);
    if (!e) {
        RunLogged([&] {
            // Without an entry the built-in answers are asked first, then the fixture's default.
            // Strictness comes last: with it the job fails, without it the job goes back as it was
            // sent and counts as a success.
            if (AnswerBuiltIn(job, request)) return;
            if (defaultJob_) {
                if (defaultJob_->Fails) throw EQELException(defaultJob_->Message);
                return;
            }
            if (strict_)
                throw EQELException(
                    fmt::format("夹具文件 {} 中没有作业 {} 方法 {} 的回答。", FixtureFileName(source_), log_.back().Class, job.Method()));
        });
        return;
    }
    // Counted before the answer, so a failure uses up a turn as well: an entry with "times": 1 and
    // "fail" refuses the first job and lets the second one reach the next entry.
    ++e->Used;
    const std::string where = fmt::format("夹具文件 {} 第 {} 行", FixtureFileName(source_), e->Line);
    RunLogged([&] {
        if (e->Fails) throw EQELException(e->Message);
        // The server's stand-in: its SQL reads the job as sent, and all of
        // it is undone when any part of the answer fails.
        std::optional<FixtureStandInRun> standIn;
        FixtureStandInAnswer fromSql;
        if (e->UsesSql()) {
            try {
                // The transaction is opened before the bills are checked, so that the check, the
                // refusals, the effects and the reads all belong to it.
                standIn.emplace(FixtureStandInContext());
                // Bare pointers to the items of the job. They hold until job.Clear() further down,
                // and the SQL that uses them has finished by then.
                std::vector<TQELBase*> sent;
                for (int i = 0; i < job.Count(); ++i) sent.push_back(job.Items(i));
                if (!e->Bills.empty()) {
                    std::vector<const TBillSymbolData*> bills;
                    for (TQELBase* item : sent)
                        if (auto* symbol = dynamic_cast<TBillSymbol*>(item)) bills.push_back(&symbol->Data);
                    RefuseBillsChangedSinceRead(FixtureStandInContext().Database(), bills, [e](int32_t type) {
                        const auto it = e->Bills.find(type);
                        // An empty name makes the check pass the bill over, so a type that the
                        // entry does not list is not checked.
                        return it == e->Bills.end() ? std::string() : it->second;
                    });
                }
                if (e->Bill) {
                    // The record's fields are gathered in a symbol so that the same check can
                    // serve both forms. A null field leaves the symbol's own starting value, and a
                    // bill without a positive row ID is passed over by the check.
                    TBillSymbolData bill;
                    Variant v;
                    auto field = [&](const std::string& name) {
                        if (!FixtureObjectField(job, name, v))
                            throw EQELException(fmt::format("{} 没有字段“{}”。", job.ClassName(), name));
                        return v;
                    };
                    if (const Variant id = field(e->Bill->RowID); !id.IsNull()) bill.RowID = id.AsInteger();
                    if (const Variant version = field(e->Bill->RowVersion); !version.IsNull())
                        bill.RowVersion = version.AsInteger();
                    if (const Variant code = field(e->Bill->Code); !code.IsNull()) bill.BillCode = code.AsString();
                    RefuseBillsChangedSinceRead(FixtureStandInContext().Database(), {&bill},
                                                [e](int32_t) { return e->Bill->Table; });
                }
                fromSql = RunFixtureStandIn(
                    *standIn, *e,
                    [&job](const std::string& name, Variant& value) { return FixtureObjectField(job, name, value); },
                    sent, &job);
            } catch (const EBillChangedByOther&) {
                // This refusal and the one below are meant for the person and go on unchanged.
                // Other errors get the fixture's line and the entry's name added, since they point
                // to its SQL.
                throw;
            } catch (const EStandInRefusal&) {
                throw;
            } catch (const std::exception& ex) {
                throw EQELException(fmt::format("{}（{}）：{}", where, FixtureEntryName(*e, true), ex.what()));
            }
        }
        // The SQL above has read the job as it was sent; from here on the answer overwrites it.
        // Values from fieldsSql are set after the listed ones and win where both name the same
        // field.
        SetObjectFields(job, e->Fields, where);
        if (fromSql.Fields) SetObjectFields(job, *fromSql.Fields, where);
        for (const auto& [name, values] : e->ArrayFields) {
            auto* obj = dynamic_cast<TQELParameterObj*>(&job);
            if (!obj || !obj->HasField(name))
                throw EQELException(fmt::format("{}：{} 没有字段“{}”。", where, job.ClassName(), name));
            obj->SetFieldValues(name, values);
        }
        // Listed and queried elements are brought into one form, so that a single loop writes
        // both. A queried array comes later and replaces a listed one of the same name.
        std::vector<std::pair<std::string, std::vector<std::vector<std::pair<std::string, Variant>>>>> arrays =
            e->RecordArrayFields;
        for (const auto& [name, rows] : fromSql.Elements) {
            std::vector<std::vector<std::pair<std::string, Variant>>> elements;
            for (int r = 0; r < rows->RecordCount(); ++r) elements.push_back(FixtureRowValues(rows, r));
            arrays.emplace_back(name, std::move(elements));
        }
        for (const auto& [name, elements] : arrays) {
            auto* obj = dynamic_cast<TQELParameterObj*>(&job);
            RecordArrayFinder finder(name);
            if (obj) obj->DefineNamedFields(finder);
            if (!finder.Array)
                throw EQELException(fmt::format("{}：{} 没有记录数组字段“{}”。", where, job.ClassName(), name));
            const RecordDesc& element = finder.Type->Element->Record();
            // The length is set first, and the address of an element is asked for afterwards each
            // time, since resizing may move the elements. The old length does not matter: with two
            // rows the array ends up with two elements.
            finder.Type->SetLength(finder.Array, elements.size());
            for (size_t i = 0; i < elements.size(); ++i)
                for (const auto& [fieldName, value] : elements[i]) {
                    if (!element.FindField(fieldName))
                        throw EQELException(where + "：" + element.Name() + " 没有字段“" + fieldName + "”。");
                    element.SetValue(finder.Type->At(finder.Array, i), fieldName, value);
                }
        }
        if (e->HasItems) {
            // The items sent are dropped just when the entry answers items. An entry with neither
            // "items" nor "itemsSql" returns the job with the items it came with.
            job.Clear();
            for (const auto& item : e->Items) AddFixtureItem(job, item, where);
        } else if (fromSql.Items) {
            job.Clear();
            for (int r = 0; r < fromSql.Items->RecordCount(); ++r) {
                TQELBase& item = e->ItemClass ? job.Add(BaseRegistry().TryCreate(e->ItemClass)) : job.Add();
                SetObjectFields(item, FixtureRowValues(fromSql.Items, r), where);
                // The item's detail rows, read with its fields bound first.
                auto* rows = dynamic_cast<TQELCollection*>(&item);
                // An item whose class holds no items of its own gets no detail rows, and the query
                // is not run for it.
                if (!e->SubItemsSql || !rows) continue;
                IQELRecordSet details;
                try {
                    // Runs in the same transaction as the rest. The new item's fields are asked
                    // first, then the job's, which by now hold the answered values and no longer
                    // the ones sent.
                    details = standIn->Run(
                        *e->SubItemsSql,
                        {[&item](const std::string& name, Variant& value) { return FixtureObjectField(item, name, value); },
                         [&job](const std::string& name, Variant& value) { return FixtureObjectField(job, name, value); }},
                        true);
                } catch (const std::exception& ex) {
                    throw EQELException(fmt::format("{}（{}）：{}", where, FixtureEntryName(*e, true), ex.what()));
                }
                for (int d = 0; d < details->RecordCount(); ++d)
                    SetObjectFields(rows->Add(BaseRegistry().TryCreate(e->SubItemClass)), FixtureRowValues(details, d),
                                    where);
            }
        }
        if (!e->RecordSets.empty()) {
            auto* rsJob = dynamic_cast<TQELRecordSetJob*>(&job);
            if (!rsJob) throw EQELException(where + "：作业 " + log.Class + " 不带记录集。");
            // The sets that came with the job go, so that the caller finds the answer's sets at
            // the positions the entry lists.
            rsJob->ClearRecordSets();
            // A listed set is copied, because the entry keeps its own for the next job it answers.
            // A null takes the result of its query, found by the same position.
            for (size_t i = 0; i < e->RecordSets.size(); ++i)
                rsJob->AddRecordSet(e->RecordSets[i] ? std::make_shared<TQELRecordSet>(*e->RecordSets[i])
                                                     : fromSql.RecordSets.at(i));
        }
        // Comes last on purpose of the rule above: an exception in any earlier step skips it, and
        // the effects are undone.
        if (standIn) standIn->Commit();
    });
}

void TFixtureService::ExecuteSimpleCall(TQELSimpleCallContext& call) {
    TRequestLog log;
    log.Kind = "call";
    log.Class = call.RecordType();
    const TCallRecordType* type = FindCallRecordType(call.RecordType());
    std::shared_ptr<void> rec;
    // A record type that is not known leaves rec empty and nothing is logged of its content. Such
    // a call can still be answered, as long as the answer sets no fields.
    if (type) {
        rec = type->Make();
        call.ReadRecordBytes(rec.get(), *type->Type, type->Desc->Name());
        std::string sent;
        // The log shows single values and lists of them; a nested record or a list of records
        // leaves no line here.
        for (const FieldDesc& f : type->Desc->Fields()) {
            void* value = static_cast<char*>(rec.get()) + f.Offset;
            if (IsScalarKind(f.Type->Kind)) {
                sent += "  " + std::string(f.Name) + "=" + ValueToVariant(value, *f.Type).AsString() + "\n";
            } else if (f.Type->Kind == FieldKind::Array && IsScalarKind(f.Type->Element->Kind)) {
                // Lists of values (row identifiers, ...) as "[1,2]".
                std::string text;
                for (size_t i = 0; i < f.Type->Length(value); ++i)
                    text += (i ? "," : "") + ValueToVariant(f.Type->At(value, i), *f.Type->Element).AsString();
                sent += "  " + std::string(f.Name) + "=[" + text + "]\n";
            }
        }
        log.Sent = sent;
    }
    Log(log);
    // Like jobs, a call entry with "times" gives way to the next one when used up.
    const auto it = std::find_if(calls_.begin(), calls_.end(), [&](const auto& e) {
        // Takes the first entry of this record type that is not used up. Calls have no method, so
        // there is no choice between a specific and a general entry as with jobs.
        return e->ClassName == call.RecordType() && (e->Times == 0 || e->Used < e->Times);
    });
    if (it == calls_.end()) {
        // The fixture's default and strictness apply to jobs; a call that no entry lists is
        // offered to the built-in answers alone.
        RunLogged([&] { AnswerBuiltIn(call); });
        return;
    }
    const Entry& e = **it;
    ++e.Used;
    const std::string where = fmt::format("夹具文件 {} 第 {} 行", FixtureFileName(source_), e.Line);
    RunLogged([&] {
        if (e.Fails) throw EQELException(e.Message);
        std::optional<FixtureStandInRun> standIn;
        FixtureStandInAnswer fromSql;
        if (e.UsesSql()) {
            try {
                standIn.emplace(FixtureStandInContext());
                fromSql = RunFixtureStandIn(
                    *standIn, e,
                    [&](const std::string& name, Variant& value) {
                        // The values come from rec, the decoded copy of the call's record. For an
                        // unknown type this source knows no name, and the parameters are left to
                        // the login's values.
                        const FieldDesc* f = type ? type->Desc->FindField(name) : nullptr;
                        if (!f) return false;
                        void* at = static_cast<char*>(rec.get()) + f->Offset;
                        // A list of values (the row IDs of the bills) binds as
                        // their text joined by commas: "1,2".
                        if (f->Type->Kind == FieldKind::Array && IsScalarKind(f->Type->Element->Kind)) {
                            std::string text;
                            for (size_t i = 0; i < f->Type->Length(at); ++i)
                                text += (i ? "," : "") + ValueToVariant(f->Type->At(at, i), *f->Type->Element).AsString();
                            value = Variant(text);
                            return true;
                        }
                        // A record or a list of records has no single value to bind. False sends
                        // the name on, and it fails as having no value unless the login knows it.
                        if (!IsScalarKind(f->Type->Kind)) return false;
                        value = ValueToVariant(at, *f->Type);
                        return true;
                    },
                    {});
            } catch (const EStandInRefusal&) {
                throw;
            } catch (const std::exception& ex) {
                throw EQELException(fmt::format("{}（{}）：{}", where, FixtureEntryName(e, false), ex.what()));
            }
        }
        std::vector<std::pair<std::string, std::vector<std::vector<std::pair<std::string, Variant>>>>> recordArrays =
            e.RecordArrayFields;
        for (const auto& [name, rows] : fromSql.Elements) {
            std::vector<std::vector<std::pair<std::string, Variant>>> elements;
            for (int r = 0; r < rows->RecordCount(); ++r) elements.push_back(FixtureRowValues(rows, r));
            recordArrays.emplace_back(name, std::move(elements));
        }
        // The record is written back when the answer sets something in it. A call that is answered
        // by record sets or effects alone gets by without a known record type.
        if (!e.Fields.empty() || !e.ArrayFields.empty() || !recordArrays.empty() || fromSql.Fields) {
            if (!type) throw EQELException(where + "：调用记录类型 " + call.RecordType() + " 未知。");
            auto field = [&](const std::string& name) -> const FieldDesc& {
                const FieldDesc* f = type->Desc->FindField(name);
                if (!f) throw EQELException(where + "：调用记录 " + call.RecordType() + " 没有字段“" + name + "”。");
                return *f;
            };
            for (const auto& [name, value] : e.Fields) {
                // Called for its check alone, so that a wrong name is reported with the line of
                // the fixture.
                field(name);
                type->Desc->SetValue(rec.get(), name, value);
            }
            // Array fields: the array takes the listed values (or records), in order.
            // An empty list ("Bills": []) empties an array of either kind.
            auto arrayOf = [&](const std::string& name, bool ofRecords,
                               bool empty = false) -> std::pair<void*, const TypeOps*> {
                const FieldDesc& f = field(name);
                // For an empty list the kind of element is not tested, because ReadEntry cannot
                // tell a list of records from one of values when nothing is in it.
                const bool fits = f.Type->Kind == FieldKind::Array &&
                                  (empty || (ofRecords ? f.Type->Element->Kind == FieldKind::Record
                                                       : IsScalarKind(f.Type->Element->Kind)));
                if (!fits) throw EQELException(where + "：调用记录 " + call.RecordType() + " 的字段“" + name + "”不是这样的数组。");
                return {static_cast<char*>(rec.get()) + f.Offset, f.Type};
            };
            for (const auto& [name, values] : e.ArrayFields) {
                auto [array, arrayType] = arrayOf(name, false, values.empty());
                arrayType->SetLength(array, values.size());
                for (size_t i = 0; i < values.size(); ++i)
                    VariantToValue(arrayType->At(array, i), *arrayType->Element, values[i]);
            }
            for (const auto& [name, elements] : recordArrays) {
                auto [array, arrayType] = arrayOf(name, true, elements.empty());
                const RecordDesc& element = arrayType->Element->Record();
                arrayType->SetLength(array, elements.size());
                for (size_t i = 0; i < elements.size(); ++i)
                    for (const auto& [fieldName, value] : elements[i]) {
                        if (!element.FindField(fieldName))
                            throw EQELException(where + "：" + element.Name() + " 没有字段“" + fieldName + "”。");
                        element.SetValue(arrayType->At(array, i), fieldName, value);
                    }
            }
            // Set after the listed fields, so the queried value wins when both name the same
            // field, as it does for jobs.
            if (fromSql.Fields)
                for (const auto& [name, value] : *fromSql.Fields) {
                    field(name);
                    type->Desc->SetValue(rec.get(), name, value);
                }
            // The changes so far were made in the decoded copy. Writing it back in one step means
            // that a wrong name above leaves the call's own record as it was sent.
            call.WriteRecordBytes(rec.get(), *type->Type);
        }
        for (size_t i = 0; i < e.RecordSets.size(); ++i)
            call.AddRecordSet(e.RecordSets[i] ? std::make_shared<TQELRecordSet>(*e.RecordSets[i])
                                              : fromSql.RecordSets.at(i));
        // As with jobs the commit is the last step, after the record and the record sets have been
        // handed over.
        if (standIn) standIn->Commit();
    });
}

}  // namespace platform
