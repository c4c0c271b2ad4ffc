/*
 * Copies rows between server tables and a package file, in both directions, with the table list
 * given at construction steering the work. Export reads each listed table through the shared
 * request and writes it to a newly created package, committed at the end. Import goes the other
 * way: package rows become DELETE and INSERT texts, which are sent to the server together as one
 * job. The Condition of a table entry is a clause appended to the SELECT on export, but the name
 * of the key column on import. The request is reset before each job, so a new job may be filled
 * only once the previous one is finished with.
 */
#include "K8_Util_DataTransfer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/sql/recordset.h"

namespace hr_client {

namespace hj = platform::hr_jobs;
using platform::TSqlValueKind;

namespace {

std::string Bracketed(const std::string& name) { return "[" + name + "]"; }

// The text without the blanks (control characters and spaces) at its ends.
std::string_view TrimmedView(std::string_view text) {
    // b and e bound a half-open range, so a text of blanks alone ends with b equal to e and gives
    // an empty view. The cast to unsigned char keeps bytes from 0x80 up, as in Chinese text, from
    // counting as negative and being cut off as blanks. The result points into the caller's bytes
    // and lives no longer than they do.
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    return text.substr(b, e - b);
}

bool IsGuidView(std::string_view text) {
    // 38 characters: braces around hexadecimal digits in the groups 8-4-4-4-12.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    // Positions 1 to 36 lie between the braces. Eight digits fill 1 to 8, so the first dash is at
    // 9, and the groups of four put the others at 14, 19 and 24. The cast is needed because
    // isxdigit is undefined for negative values.
    for (size_t i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// text in single quotes, a quote inside doubled (QuotedStr), appended to out.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '\'';
    // Each round copies up to and including the next quote, then adds a second one: a'b comes out
    // as 'a''b'. The rest after the last quote is copied in one piece, which for an empty text is
    // nothing and leaves ''.
    for (size_t done = 0;;) {
        const size_t quote = text.find('\'', done);
        if (quote == std::string_view::npos) {
            out.append(text.substr(done));
            break;
        }
        out.append(text.substr(done, quote + 1 - done));
        out += '\'';
        done = quote + 1;
    }
    out += '\'';
}

// Grows out once to the final length and writes the digits in place. The bytes 0A FF give 0x0AFF;
// no bytes give the bare prefix 0x, so the caller handles an empty blob beforehand.
void AppendHex(std::string& out, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const size_t at = out.size();
    out.resize(at + 2 + bytes.size() * 2);
    char* d = out.data() + at;
    *d++ = '0';
    *d++ = 'x';
    for (unsigned char c : bytes) {
        *d++ = kDigits[c >> 4];
        *d++ = kDigits[c & 15];
    }
}

// A value as the engine's grouping tells values apart, written into key:
// every NULL alike, numbers by their value (an integral float is the
// integer), texts and blobs by their bytes.
void KeyOfValue(const platform::TSqlValueRef& cell, std::string& key) {
    // Assigning the tag drops the previous contents, so one key string can be reused for row after
    // row. The tag keeps kinds apart whose bytes happen to agree.
    const auto putBits = [&key](char tag, const void* bits) {
        key = tag;
        key.append(static_cast<const char*>(bits), 8);
    };
    switch (cell.Kind) {
        case TSqlValueKind::Null: key = "N"; break;
        case TSqlValueKind::Integer: putBits('I', &cell.Int); break;
        case TSqlValueKind::Float:
            // The limits lie just inside the int64_t range, beyond which the conversion would be
            // undefined; NaN fails the comparisons and takes the other branch. So 3.0 gets the key
            // of the integer 3, while 2.5 is keyed by its own bits under R.
            if (cell.Float >= -9.2e18 && cell.Float <= 9.2e18 && std::trunc(cell.Float) == cell.Float) {
                const int64_t whole = int64_t(cell.Float);
                putBits('I', &whole);
            } else {
                putBits('R', &cell.Float);
            }
            break;
        case TSqlValueKind::Text: key = 'T'; key.append(cell.Bytes); break;
        case TSqlValueKind::Blob: key = 'B'; key.append(cell.Bytes); break;
    }
}

// The keys seen so far, their bytes kept one after another in one text.
class TSeenKeys {
public:
    // Only saves regrowth; the set works the same when more keys or longer ones arrive.
    void Reserve(size_t keys, size_t bytes) {
        set_.reserve(keys);
        bytes_.reserve(bytes);
    }
    // Whether key was not seen before (it is kept then).
    bool Insert(std::string_view key) {
        // The key is appended before the lookup because hashing and comparing read it from bytes_.
        // If an equal key is there already, the appended copy is cut off again: adding Tab twice
        // puts the second at offset 3, finds the one at 0 and shrinks bytes_ back to 3.
        const size_t at = bytes_.size();
        bytes_.append(key);
        if (set_.insert({at, key.size()}).second) return true;
        bytes_.resize(at);
        return false;
    }

private:
    // An offset and a length rather than a pointer, since bytes_ may move its storage when it
    // grows.
    struct TSpan {
        size_t At, Size;
    };
    struct THash {
        const std::string* Bytes;
        size_t operator()(TSpan s) const { return std::hash<std::string_view>{}(std::string_view(*Bytes).substr(s.At, s.Size)); }
    };
    struct TSame {
        const std::string* Bytes;
        bool operator()(TSpan a, TSpan b) const {
            const std::string_view all(*Bytes);
            return all.substr(a.At, a.Size) == all.substr(b.At, b.Size);
        }
    };
    std::string bytes_;
    // The hash and the comparison hold the address of this object's bytes_, so an object must be
    // used where it was built: in a copy they would still read the source's text. bytes_ is
    // declared first so that it outlives the set.
    std::unordered_set<TSpan, THash, TSame> set_{16, THash{&bytes_}, TSame{&bytes_}};
};

// The last argument names the kind of value that was expected. Being noreturn, it lets the callers
// go on after the check without a return of their own.
[[noreturn]] void RaiseBadValue(const std::string& table, const std::string& column, std::string_view value,
                                const char* what) {
    throw platform::EQELException("数据包表" + table + "中" + column + "的值“" + std::string(value) + "”不是" +
                                  what + "。");
}

// Appends a whole number's digits to out.
void AppendDigits(std::string& out, int64_t value) {
    // The longest int64_t, the smallest negative one, takes 20 characters, so 24 suffice and
    // to_chars cannot fail. It writes no terminating zero, hence the append by end pointer.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Appends the SQL value of one package cell for a server column of type
// dataType to out. A text cell is read where it lies; a whole number is
// written as its digits straight away (all of them, so that one of more than
// 15 digits reads back as the same number); other cells are written as their
// text first.
void AppendInsertValue(std::string& out, const std::string& table, const std::string& column, int dataType,
                       const platform::TSqlValueRef& cell) {
    const bool isText = cell.Kind == TSqlValueKind::Text || cell.Kind == TSqlValueKind::Blob;
    // Declared outside the lambda because textOf may return a view of it; the view has to stay
    // valid until the text is appended.
    std::string converted;
    const auto textOf = [&]() -> std::string_view {
        if (isText) return cell.Bytes;
        converted = platform::sqlvalue::AsString(cell);
        return converted;
    };
    // The server column's type decides the form, whatever kind the package cell has. dataType must
    // come without its high bit, as ImportStatements passes it, or no case would match and the
    // value would be quoted as text.
    switch (dataType) {
        case platform::dtInteger:
        case platform::dtFloat:
        case platform::dtCurrency: {
            if (cell.Kind == TSqlValueKind::Integer) {
                AppendDigits(out, cell.Int);
                return;
            }
            // Whole numbers may come back from the package as floats, as PackageColumnType stores
            // integers in FLOAT columns. Writing them as digits avoids an exponent or rounding in
            // the text form; the range test keeps the conversion to int64_t defined.
            if (cell.Kind == TSqlValueKind::Float && cell.Float >= -9.2e18 && cell.Float <= 9.2e18 &&
                std::trunc(cell.Float) == cell.Float) {
                AppendDigits(out, int64_t(cell.Float));
                return;
            }
            const std::string_view text = TrimmedView(textOf());
            // A blank value in a numeric column is written as -1, neither NULL nor 0.
            if (text.empty()) {
                out += "-1";
                return;
            }
            // Anything else is read as a number first.
            double number = 0;
            // The parse is a check alone. The trimmed text itself goes into the statement, so 1.50
            // stays 1.50, and since it is not quoted this check is what keeps other text out of
            // the SQL.
            if (!platform::TryStrToFloat(std::string(text), number))
                RaiseBadValue(table, column, text, "数值");
            out.append(text);
            return;
        }
        case platform::dtMemo:  // a blob: its bytes as a hexadecimal literal; none stays empty
            if (cell.Kind == TSqlValueKind::Null || cell.Bytes.empty()) {
                out += "NULL";
                return;
            }
            AppendHex(out, textOf());
            return;
        case platform::dtGuidText: {
            const std::string_view text = TrimmedView(textOf());
            // A blank GUID becomes the empty GUID constant, so the column gets a well-formed value
            // instead of an empty string.
            if (text.empty()) {
                AppendQuoted(out, hj::EmptyGuidStr);
                return;
            }
            if (!IsGuidView(text)) RaiseBadValue(table, column, text, "GUID");
            AppendQuoted(out, text);
            return;
        }
        // True is written as -1 and both false and NULL as 0.
        case platform::dtBoolean:
            if (cell.Kind == TSqlValueKind::Null) out += "0";
            else out += platform::sqlvalue::AsBoolean(cell) ? "-1" : "0";
            return;
        // Strings, dates and the remaining types go out as quoted text.
        default: AppendQuoted(out, textOf()); return;
    }
}

}  // namespace

bool IsGuidText(const std::string& text) { return IsGuidView(text); }

// Keeps the service's table labels of kind tkBill, in the order the label list gives them.
std::vector<std::string> HrPersonnelTables() {
    std::vector<std::string> names;
    for (const auto* label : platform::TableLabelsOfService(hj::HrServiceID))
        if (label->Kind() == platform::tkBill) names.push_back(label->TableName());
    return names;
}

std::string WithPackageExtension(const std::string& fileName) {
    // The length test comes first because size() - 4 would wrap around for a shorter name. "a"
    // becomes "a.mdb", and "a.mdb" stays as it is.
    if (fileName.size() >= 4 && fileName.compare(fileName.size() - 4, 4, ".mdb") == 0) return fileName;
    return fileName + ".mdb";
}

// Accepts items with or without quotes, so an already quoted list can be passed again. Blank items
// are dropped, and one malformed item throws and yields no list at all. A list without items gives
// an empty text, which a caller has to test before building an IN clause from it.
std::string QuotedGuidList(const std::string& list) {
    std::string quoted;
    for (std::string item : platform::SplitString(list, ',')) {
        item = platform::Trim(item);
        if (item.empty()) continue;
        // The size test keeps a single quote character from being taken as both the opening and
        // the closing one.
        if (item.size() >= 2 && item.front() == '\'' && item.back() == '\'') item = item.substr(1, item.size() - 2);
        if (!IsGuidText(item)) throw platform::EQELException("GUID“" + item + "”无效。");
        quoted += (quoted.empty() ? "" : ",") + platform::QuotedStr(item);
    }
    return quoted;
}

// The mask removes the high bit of the type before the comparison, as ImportStatements does for
// the server's types. An empty result means that the package cannot hold the column, and the
// export then leaves it out; blobs are left out this way unless withBlobs is set.
std::string PackageColumnType(int dataType, bool withBlobs) {
    switch (dataType & 0x7f) {
        case platform::dtBoolean: return "BIT";
        case platform::dtInteger:
        case platform::dtFloat:
        case platform::dtCurrency: return "FLOAT";
        case platform::dtDateTime: return "DATETIME";
        case platform::dtGuidText: return "Char(38)";
        case platform::dtString: return "varchar(200)";
        case platform::dtWideMemo: return "TEXT";
        case platform::dtMemo: return withBlobs ? "IMAGE" : "";
        default: return "";
    }
}

// Touches neither the file nor the server: the package is opened at the first call of Package() or
// created by ExcuteExport.
TDataTransfer::TDataTransfer(platform::IQELRequest& request, std::string fileName, const TTransferTables& tables,
                             bool withBlobs)
    : fileName_(std::move(fileName)), tables_(tables), request_(request), withBlobs_(withBlobs) {}

TDataTransfer::~TDataTransfer() = default;

// Resets the shared request, so whatever job it held is gone. A platform exception, an
// unsuccessful job and a missing record set count alike as failure: they throw with raiseOnFailure
// and otherwise give nullptr, which the caller must test.
platform::IQELRecordSet TDataTransfer::OpenServer(const std::string& sql, bool raiseOnFailure) {
    request_.Reset();
    auto& job = request_.Add<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Open);
    job.Data.SqlText = sql;
    try {
        request_.Execute();
    } catch (const platform::EQELException&) {
        if (raiseOnFailure) throw;
        return nullptr;
    }
    if (!job.Data.Success || !job.RecordSet()) {
        if (raiseOnFailure) throw platform::EQELException("读取数据失败：" + sql);
        return nullptr;
    }
    return job.RecordSet();
}

// Opens the file at first use and reads the table names once, so later checks need no further
// access to it.
platform::TPackageFile& TDataTransfer::Package() {
    if (!package_) {
        package_ = platform::TPackageFile::Open(fileName_);
        packageTables_ = package_->TableNames();
    }
    return *package_;
}

bool TDataTransfer::PackageHasTable(const std::string& table) {
    // Called for its effect: it fills packageTables_, which is searched next.
    Package();
    return std::any_of(packageTables_.begin(), packageTables_.end(),
                       [&](const std::string& n) { return platform::SameText(n, table); });
}

// ---- export -----------------------------------------------------------------------------------------

void TDataTransfer::ExcuteExport() {
    // Forgets a package opened earlier, together with its table names, since the file is about to
    // be created anew; a later Package() then reads the new contents.
    package_.reset();
    packageTables_.clear();
    auto pkg = platform::TPackageFile::Create(fileName_);
    // The tables, each with the server's columns that a package can hold.
    for (const auto& entry : tables_) {
        // This query serves for the names and types of the columns; the rows are read in the
        // second loop.
        auto rs = OpenServer(entry.Data.FieldList.empty()
                                 ? "SELECT TOP 1 * FROM " + entry.Name
                                 : " select Top 1 " + entry.Data.FieldList + " From " + entry.Name,
                             true);
        std::string columns;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const std::string type = PackageColumnType(rs->FieldType(i), withBlobs_);
            if (type.empty()) continue;
            columns += (columns.empty() ? "" : ",") + Bracketed(rs->FieldName(i)) + " " + type;
        }
        pkg->ExecScript("CREATE TABLE " + Bracketed(entry.Name) + "(" + columns + ")");
    }
    // The rows, value by value in column order.
    for (const auto& entry : tables_) {
        std::string columns = entry.Data.FieldList;
        const auto names = pkg->ColumnNames(entry.Name);
        // Without a field list the server is asked for just the columns the package table
        // received, in its order, so that values and parameters match by position and columns left
        // out above are not fetched.
        if (columns.empty())
            for (const auto& n : names) columns += (columns.empty() ? "" : ",") + Bracketed(n);
        std::string sql = "SELECT " + columns + " From " + entry.Name;
        if (!entry.Data.Condition.empty()) sql += " " + entry.Data.Condition;
        auto rs = OpenServer(sql, true);
        std::string marks;
        for (size_t i = 0; i < names.size(); ++i) marks += i ? ",?" : "?";
        auto insert = pkg->PrepareInsert("insert into " + Bracketed(entry.Name) + " values (" + marks + ")");
        const int n = std::min(rs->FieldCount(), int(names.size()));
        for (int row = 0; row < rs->RecordCount(); ++row) {
            // Parameters are numbered from 1, record set columns from 0.
            for (int col = 0; col < n; ++col) insert.Bind(col + 1, rs->Cell(row, col));
            // Parameters beyond the columns the server returned get an empty value, so none keeps
            // the value of an earlier row.
            for (int col = n; col < int(names.size()); ++col) insert.Bind(col + 1, {});
            insert.Run();
        }
    }
    // Reached only after each table has been read and written; a failed read throws before it, and
    // the package is then not committed.
    pkg->Commit();
}

// ---- import -----------------------------------------------------------------------------------------

std::string TDataTransfer::GetCondition(const std::string& table, const std::string& keyColumn) {
    // An empty result tells the caller that there is nothing to delete. For the keys A, B, A in
    // column K the result is " where K in ('A','B')".
    if (keyColumn.empty() || !PackageHasTable(table)) return {};
    // Each key once, in the order the package first holds it: the rows are
    // read in their order and a key already seen is left out (what grouping
    // by the key in the order of each group's first row gives, without the
    // engine sorting the rows twice).
    TSeenKeys seen;
    std::string key;
    std::string condition = " where " + keyColumn + " in (";
    // The length of the fixed head. The list has an entry as soon as the text is longer than this,
    // which decides about the comma.
    const size_t listAt = condition.size();
    bool any = false;
    const size_t rows = size_t(Package().QueryValue("select count(*) from " + Bracketed(table)).AsInt64());
    Package().ForEachRow("select " + Bracketed(keyColumn) + " from " + Bracketed(table) + " order by rowid",
                         [&](const std::vector<platform::TSqlValueRef>& row) {
                             const platform::TSqlValueRef& cell = row[0];
                             KeyOfValue(cell, key);
                             if (!any) {
                                 // Room for as many keys as long as the first (keys are mostly alike).
                                 seen.Reserve(rows, rows * key.size());
                                 // The key's tag byte plus 2 covers two quotes and a comma: a GUID
                                 // of 38 characters has a key of 39 bytes and takes 41 in the
                                 // list. The final 1 is the closing bracket. Longer keys merely
                                 // make the text grow.
                                 condition.reserve(listAt + rows * (key.size() + 2) + 1);
                                 any = true;
                             }
                             if (!seen.Insert(key)) return;
                             if (condition.size() > listAt) condition += ',';
                             if (cell.Kind == TSqlValueKind::Text) AppendQuoted(condition, cell.Bytes);
                             else AppendQuoted(condition, platform::sqlvalue::AsString(cell));
                         });
    // A table without rows gives no condition, since an empty IN list is not valid SQL.
    if (!any) return {};
    condition += ')';
    return condition;
}

// Returns the first row's value as text, or an empty text when the table or a matching row is
// absent. column and extra go into the SELECT as they stand, so extra has to be a complete clause
// such as a where or order by.
std::string TDataTransfer::GetField(const std::string& table, const std::string& column, const std::string& extra) {
    if (!PackageHasTable(table)) return {};
    auto rs = Package().Query("SELECT " + column + " FROM " + Bracketed(table) + " " + extra);
    if (rs->Eof() || rs->FieldCount() == 0) return {};
    rs->First();
    return rs->Fields(0).AsString();
}

std::string TDataTransfer::GetAccessFieldList(const std::string& table) {
    std::string list;
    for (const auto& n : Package().ColumnNames(table)) list += (list.empty() ? "" : ",") + Bracketed(n);
    return list;
}

void TDataTransfer::DeleteOldData(const std::string& table, const std::string& condition) {
    // Without a condition the statement would empty the whole table, so nothing is sent. condition
    // must bring its own where, as the result of GetCondition does.
    if (condition.empty()) return;
    request_.Reset();
    auto& job = request_.Add<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Exec);
    job.Data.SqlText = "DELETE FROM " + table + " " + condition;
    request_.Execute();
}

// Changes nothing on the server; it reads the column types there and returns the texts for
// ExcuteImport to send. For each table the DELETE of the keys found in the package stands before
// its INSERTs, so the rows being brought in replace the old ones and are not deleted themselves.
std::vector<std::string> TDataTransfer::ImportStatements() {
    std::vector<std::string> statements;
    for (const auto& entry : tables_) {
        if (!PackageHasTable(entry.Name)) continue;
        // Here Condition is the name of the key column. When it is empty no DELETE is made and the
        // rows are added to those present.
        const std::string condition = GetCondition(entry.Name, entry.Data.Condition);
        if (!condition.empty()) statements.push_back("DELETE FROM " + entry.Name + " " + condition);
        // The server's columns and their types; the package's columns among them are copied.
        auto server = OpenServer("select Top 1 " + (entry.Data.FieldList.empty() ? " * " : entry.Data.FieldList) +
                                     " from " + entry.Name,
                                 false);
        // A field list the server does not accept is not an error yet: all columns are tried
        // instead, and only a failure of that throws.
        if (!server) server = OpenServer("select Top 1 * from " + entry.Name, true);
        const auto packageColumns = Package().ColumnNames(entry.Name);
        std::vector<std::string> names;
        std::vector<int> types;
        for (int i = 0; i < server->FieldCount(); ++i)
            if (std::any_of(packageColumns.begin(), packageColumns.end(),
                            [&](const std::string& c) { return platform::SameText(c, server->FieldName(i)); })) {
                // names and types grow together and share one index. The SELECT on the package
                // below uses the same order, so row[col] belongs to names[col] and types[col].
                names.push_back(server->FieldName(i));
                types.push_back(server->FieldType(i) & 0x7f);
            }
        if (names.empty()) continue;
        std::string columns;
        for (const auto& n : names) columns += (columns.empty() ? "" : ",") + Bracketed(n);
        const std::string head = "Insert into " + entry.Name + "(" + columns + ")" + "Values" + "(";
        std::vector<bool> rowID(names.size());
        // Worked out once per table rather than for each row. A column of this name gets the text
        // %d in the statement, and the package's own value for it is not carried over.
        for (size_t col = 0; col < names.size(); ++col) rowID[col] = platform::UpperCase(names[col]) == "RWID";
        // The rows are read one at a time as their statements are written;
        // each statement is written into one buffer and kept at its exact size.
        // Grown by doubling across the tables, so the texts of the earlier
        // tables are not moved once for every table after them.
        const size_t count = size_t(Package().QueryValue("select count(*) from " + Bracketed(entry.Name)).AsInt64());
        // With 1000 statements held at capacity 1000 and 10 more to come, room is made for 2000
        // instead of 1010.
        if (statements.capacity() < statements.size() + count)
            statements.reserve(std::max(statements.size() + count, statements.capacity() * 2));
        std::string sql;
        Package().ForEachRow("SELECT " + columns + " FROM " + Bracketed(entry.Name),
                             [&](const std::vector<platform::TSqlValueRef>& row) {
                                 sql.assign(head);
                                 for (size_t col = 0; col < names.size(); ++col) {
                                     if (col) sql += ',';
                                     if (rowID[col]) sql += "%d";
                                     else AppendInsertValue(sql, entry.Name, names[col], types[col], row[col]);
                                 }
                                 sql += ')';
                                 statements.emplace_back(sql);
                             });
    }
    return statements;
}

void TDataTransfer::ExcuteImport(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    if (fileName_.empty()) return;
    // Has to come before the request is set up for the insert job, because it resets and uses the
    // same request to read the server's columns.
    std::vector<std::string> statements = ImportStatements();
    if (before.empty() && after.empty() && statements.empty()) return;
    request_.Reset();
    auto& job = request_.Add<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Insert);
    // The job carries the name of the first table alone, though its statements may concern
    // several.
    job.Data.TableName = tables_.empty() ? std::string() : tables_.front().Name;
    // The order matters: the caller's preparing statements, then the deletes and inserts of the
    // package, then the statements that rely on the imported rows.
    for (const auto& s : before) job.AddSql(s);
    for (auto& s : statements) job.AddSql(std::move(s));
    for (const auto& s : after) job.AddSql(s);
    request_.Execute();
    // Execute can return normally although the job did not succeed, so the job's own result is
    // tested as well.
    if (!job.Data.Success) throw platform::EQELException("数据包“" + fileName_ + "”导入失败。");
}

}  // namespace hr_client
