// The embedded engine: opening, prepared statements, binding, transactions,
// schema contributors (sqldb.h).
#include "platform/sql/sqldb.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/core/text.h"
#include "sql/pg_internal.h"
#include "sql/rowids.h"
#include "sql/sql_internal.h"

namespace platform {

namespace sqlimpl {

// Shared by RaiseEngineError and ExecScript for SQLITE_BUSY and SQLITE_LOCKED. It carries neither
// the SQL nor the engine's own message, unlike the other errors raised here.
const char* const kBusyWriterText =
    "数据库正被另一个用户或程序写入，等待超时；本次操作没有完成，所做的修改已全部撤销，请稍后再试。";

// What the file or the disk under it answered, in the system's words: the
// statement's work (its transaction's, when it ends in it) is taken back.
const char* FileConditionText(int rc) {
    // The connection reports extended codes, so only the low byte names the condition:
    // SQLITE_IOERR_WRITE is 778 (0x30A), and 778 & 0xff is 10, SQLITE_IOERR. A null answer means
    // the code says nothing about the file, and the callers then use their general message.
    switch (rc & 0xff) {
        case SQLITE_FULL: return "磁盘空间已满，数据库文件不能再写入，本次修改未保存";
        case SQLITE_READONLY: return "数据库文件是只读的，不能写入，本次修改未保存";
        case SQLITE_IOERR: return "读写数据库文件时出错（磁盘故障或文件被移走），本次修改未保存";
        case SQLITE_CORRUPT: return "数据库文件已损坏";
        case SQLITE_NOTADB: return "文件不是数据库文件";
        case SQLITE_CANTOPEN: return "数据库文件无法打开";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "数据库文件正被其他程序使用，请稍后再试";
        default: return nullptr;
    }
}

// An error of reading or writing told by the system's own code: a full
// disk, or a file system or file that cannot be written.
int FileCondition(sqlite3* db, int rc) {
    // Only I/O errors are refined; other codes, or a missing connection, pass through unchanged.
    // The system code belongs to the connection's latest I/O failure, so this has to run before
    // the connection is used again. With ENOSPC a failed write becomes SQLITE_FULL, and the user
    // reads of a full disk and not of a damaged one.
    if (!db || (rc & 0xff) != SQLITE_IOERR) return rc;
    switch (sqlite3_system_errno(db)) {
        case ENOSPC:
        case EDQUOT: return SQLITE_FULL;
        case EROFS:
        case EACCES:
        case EPERM: return SQLITE_READONLY;
        default: return rc;
    }
}

// Every path throws, which callers rely on: TSqlStatement::Step ends in such a call without
// returning a value. The engine's message is copied at once because its buffer is reused by later
// calls on the connection.
void RaiseEngineError(sqlite3* db, int rc, std::string_view sql) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // "not an error" is SQLite's text for SQLITE_OK: the connection has recorded nothing, so the
    // message is taken from rc instead.
    if (msg.empty() || msg == "not an error") msg = sqlite3_errstr(rc);
    // Another writer held the file longer than the busy timeout: the
    // transaction this statement belongs to is taken back whole by its owner.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throw ESqlError(std::string(kBusyWriterText));
    if (const char* condition = FileConditionText(FileCondition(db, rc)))
        throw ESqlError(fmt::format("数据库操作失败：{}（{}）\nSQL: {}", condition, msg, SqlForMessage(sql)));
    throw ESqlError(fmt::format("数据库操作失败：{}\nSQL: {}", msg, SqlForMessage(sql)));
}

// Values bind by kind: dates as ISO text, Booleans as 1/0, amounts as floats.
void BindOne(sqlite3_stmt* stmt, int index, const Variant& v, std::string_view sql) {
    // The index counts from 1, as SQLite counts parameters. Each branch only sets rc, so one check
    // at the end serves all kinds, and the connection for the message is found from the statement
    // itself.
    int rc = SQLITE_OK;
    switch (v.Type()) {
        case VarType::Null: rc = sqlite3_bind_null(stmt, index); break;
        case VarType::Boolean: rc = sqlite3_bind_int(stmt, index, v.AsBoolean() ? 1 : 0); break;
        case VarType::Integer:
        case VarType::Int64: rc = sqlite3_bind_int64(stmt, index, v.AsInt64()); break;
        case VarType::Double:
        case VarType::Currency: rc = sqlite3_bind_double(stmt, index, v.AsDouble()); break;
        case VarType::DateTime:
        case VarType::Text: {
            std::string text = v.Type() == VarType::DateTime ? DateTimeToIso(v.AsDateTime()) : v.AsString();
            // The text is a local that dies with this case, so SQLITE_TRANSIENT makes SQLite take
            // its own copy before the bind returns.
            rc = sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
    }
    if (rc != SQLITE_OK) RaiseEngineError(sqlite3_db_handle(stmt), rc, sql);
}

// Binds a run of the values starting at first and returns how many it used, so that a caller with
// several statements over one list can move on by that number. With 5 values, first = 2 and two
// parameters, values[2] and values[3] are bound and 2 is returned. Values left over are no error
// here; CheckParameterCount is the exact test.
size_t BindFrom(sqlite3_stmt* stmt, const std::vector<Variant>& values, size_t first, std::string_view sql) {
    const size_t n = static_cast<size_t>(sqlite3_bind_parameter_count(stmt));
    if (first + n > values.size())
        throw ESqlError(fmt::format("SQL 语句需要的参数比给出的多（给出 {} 个）。\nSQL: {}", values.size(), sql));
    for (size_t i = 0; i < n; ++i) BindOne(stmt, static_cast<int>(i) + 1, values[first + i], sql);
    return n;
}

void CheckParameterCount(sqlite3_stmt* stmt, size_t given, std::string_view sql) {
    const int wanted = sqlite3_bind_parameter_count(stmt);
    if (static_cast<size_t>(wanted) != given)
        throw ESqlError(fmt::format("SQL 语句需要 {} 个参数，给出了 {} 个。\nSQL: {}", wanted, given, SqlForMessage(sql)));
}

namespace {

// The value of a column of the current row. The column's value is taken
// once and read through the value functions: each column function would look
// the column up (and check the statement) again.
inline TSqlValueRef ColumnValueRef(sqlite3_stmt* stmt, int col) {
    // Text and blob results are views into the statement's memory. They end with the next step,
    // reset or finalize of the statement, so a caller that needs them longer must copy them.
    sqlite3_value* value = sqlite3_column_value(stmt, col);
    TSqlValueRef v;
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            v.Kind = TSqlValueKind::Integer;
            v.Int = sqlite3_value_int64(value);
            break;
        case SQLITE_FLOAT:
            v.Kind = TSqlValueKind::Float;
            v.Float = sqlite3_value_double(value);
            break;
        case SQLITE_TEXT: {
            // The text is asked for before its length: fetching it may convert the value to UTF-8,
            // and sqlite3_value_bytes then gives the length of the converted form.
            auto p = reinterpret_cast<const char*>(sqlite3_value_text(value));
            v.Kind = TSqlValueKind::Text;
            v.Bytes = std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(value)));
            break;
        }
        case SQLITE_BLOB: {
            auto p = static_cast<const char*>(sqlite3_value_blob(value));
            v.Kind = TSqlValueKind::Blob;
            // SQLite returns a null pointer for a blob of length zero; the view still gets a valid
            // pointer.
            v.Bytes = std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(value)));
            break;
        }
        // SQL NULL leaves v as it was constructed.
        default: break;
    }
    return v;
}

}  // namespace

TSqlValueRef ColumnRef(sqlite3_stmt* stmt, int col) { return ColumnValueRef(stmt, col); }

// Rows that come up are passed over, so a statement that returns rows still does all its work.
// Stopping at the first row would leave the statement unfinished.
void StepToEnd(sqlite3* db, sqlite3_stmt* stmt, std::string_view sql) {
    for (;;) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) return;
        if (rc != SQLITE_ROW) RaiseEngineError(db, rc, sql);
    }
}

IQELRecordSet ReadRows(sqlite3* db, sqlite3_stmt* stmt, std::string_view sql, int maxRows) {
    auto rs = TQELRecordSet::Create();
    const int cols = sqlite3_column_count(stmt);
    std::vector<TSqlValueRef> row(static_cast<size_t>(cols));
    // The fields are added only once the first row has been fetched, because a column without a
    // declared type, such as count(*), takes its type from the value in that row: an integer gives
    // dtLargeInt. Without a row such a column becomes dtString. A declared type is used whenever
    // there is one.
    bool shaped = false;
    auto shape = [&](bool haveRow) {
        for (int c = 0; c < cols; ++c) {
            const char* decl = sqlite3_column_decltype(stmt, c);
            int size = 0;
            TQELDataType type = dtString;
            if (decl && *decl) {
                type = DataTypeOfDecl(decl, &size);
            } else if (haveRow) {
                switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_INTEGER: type = dtLargeInt; break;
                    case SQLITE_FLOAT: type = dtFloat; break;
                    case SQLITE_BLOB: type = dtBytes; break;
                    default: type = dtString; break;
                }
            }
            const char* name = sqlite3_column_name(stmt, c);
            rs->AddField(name ? name : "", type, size);
        }
        shaped = true;
    };
    int count = 0;
    for (;;) {
        // A negative maxRows means no limit. The test stands before the step, so with maxRows = 1
        // a second row is never computed, and with 0 the statement is not stepped at all. A
        // statement stopped this way is still in mid-run and has to be reset by its holder.
        if (maxRows >= 0 && count >= maxRows) break;
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) RaiseEngineError(db, rc, sql);
        if (!shaped) shape(true);
        // These references die with the next sqlite3_step, so the row is handed to the record set
        // before the loop goes round.
        for (int c = 0; c < cols; ++c) row[static_cast<size_t>(c)] = ColumnValueRef(stmt, c);
        rs->AppendRow(std::span<const TSqlValueRef>(row));
        ++count;
    }
    // An empty result still gets its fields, so callers can read the column names and count.
    if (!shaped) shape(false);
    return rs;
}

}  // namespace sqlimpl

using namespace sqlimpl;

// ---- statement cache -----------------------------------------------------------------
//
// Statements run through Execute / Query / the connection are prepared once
// and kept, idle, keyed by their text. A statement in use is taken out of the
// cache, so running the same text again while it runs prepares a second one.

namespace {

// Text keys looked up without making a string of the text first. The maps
// keep each key's hash beside it (the standard library keeps it for a hash
// that may throw, hence no noexcept): walking a bucket then compares stored
// hashes, where it would hash every key it passes again, a kept statement
// of a few hundred kilobytes (a long IN list) on every lookup.
struct TextHash {
    using is_transparent = void;
    // A lookup by string_view needs both a transparent hash and a transparent comparison, hence
    // std::equal_to<> in the maps. It works because the standard hashes a string and a string_view
    // of the same characters alike.
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace

// A statement is in one of three places: in idle and order together, in hot, or with the caller
// that acquired it. idle and order must hold the same statements, or eviction would miss one or
// finalize one in use. idle is a multimap because two statements of the same text may come back.
// hotText means something only while hot is set.
struct TSqlDatabase::StatementCache {
    static constexpr size_t kMaxIdle = 64;
    static constexpr size_t kMaxRendered = 256;
    std::unordered_multimap<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> idle;
    std::deque<sqlite3_stmt*> order;  // oldest first
    // Entries taken out of idle by acquire, kept to hold the next statement
    // put back: its text is copied into a key already allocated.
    std::vector<decltype(idle)::node_type> spare;
    // The statement released last, outside idle: the next run of the same
    // text (the next row) takes it back by one comparison of texts.
    std::string hotText;
    sqlite3_stmt* hot = nullptr;
    // The rendered texts, one map per SQL type (1 and 2).
    std::unordered_map<std::string, std::shared_ptr<const std::vector<std::string>>, TextHash, std::equal_to<>>
        rendered[2];

    // Finalizing a null hot does nothing, so no test is needed.
    ~StatementCache() {
        for (auto& [sql, stmt] : idle) sqlite3_finalize(stmt);
        sqlite3_finalize(hot);
    }

    // Keeps an idle statement, the oldest finalized beyond kMaxIdle.
    void keep(std::string_view sql, sqlite3_stmt* stmt) {
        // If anything in here throws, stmt is in neither idle nor order and still belongs to the
        // caller, which is what release counts on when it finalizes the statement in its catch
        // block.
        if (spare.empty()) {
            idle.emplace(std::string(sql), stmt);
        } else {
            auto node = std::move(spare.back());
            spare.pop_back();
            node.key().assign(sql);
            node.mapped() = stmt;
            idle.insert(std::move(node));
        }
        try {
            order.push_back(stmt);
        } catch (...) {
            forget(stmt);  // kept nowhere then: the caller still holds it
            throw;
        }
        // The front of order is the statement put back longest ago, not the one prepared first.
        // With 64 kept, adding one makes 65 and finalizes one. The hot statement is not counted
        // here.
        while (order.size() > kMaxIdle) {
            sqlite3_stmt* old = order.front();
            order.pop_front();
            forget(old);
            sqlite3_finalize(old);
        }
    }

    // Takes an idle statement out of the map (not out of order).
    void forget(sqlite3_stmt* stmt) noexcept {
        // order holds no texts, so the entry is searched by its pointer. The walk is short, since
        // idle holds at most one entry more than kMaxIdle.
        for (auto it = idle.begin(); it != idle.end(); ++it)
            if (it->second == stmt) {
                idle.erase(it);
                return;
            }
    }
};

// Looks in hot, then among the idle statements, and prepares a new one last. The statement
// returned has left the cache: the caller owns it and must either release it under the same text
// or finalize it.
sqlite3_stmt* TSqlDatabase::acquire(std::string_view sql) {
    if (cache_->hot && cache_->hotText == sql) return std::exchange(cache_->hot, nullptr);
    auto it = cache_->idle.find(sql);
    if (it != cache_->idle.end()) {
        // The pointer is read before the entry is extracted and its node handed on. The node is
        // then saved, up to four of them, so that keep can reuse both it and the memory of its
        // key.
        sqlite3_stmt* stmt = it->second;
        auto node = cache_->idle.extract(it);
        if (cache_->spare.size() < 4) cache_->spare.push_back(std::move(node));
        // The statement has to leave order as well; otherwise a later eviction would finalize it
        // while the caller is running it.
        cache_->order.erase(std::find(cache_->order.begin(), cache_->order.end(), stmt));
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept for long. The length
    // is passed because a string_view need not end in a zero byte.
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) RaiseEngineError(db_, rc, sql);
    // An empty text, or one of comments alone, compiles without an error but yields no statement.
    if (!stmt) throw ESqlError(fmt::format("SQL 文本中没有语句。\nSQL: {}", sql));
    // Only comments and blanks may follow the statement.
    const char* end = sql.data() + sql.size();
    // What follows the first statement is compiled as a test. After "select 1; -- end" the rest
    // gives no statement and is accepted; after "select 1; select 2" it gives one, and the call is
    // refused. A rest that does not compile is refused too.
    if (tail && tail < end) {
        sqlite3_stmt* more = nullptr;
        rc = sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), &more, nullptr);
        sqlite3_finalize(more);
        if (rc != SQLITE_OK || more) {
            sqlite3_finalize(stmt);
            throw ESqlError(fmt::format("一次只能执行一条语句（脚本请用 ExecScript）。\nSQL: {}", sql));
        }
    }
    return stmt;
}

void TSqlDatabase::release(std::string_view sql, sqlite3_stmt* stmt) {
    // An unfinished statement holds its read transaction open and takes no new values, so it is
    // reset before it is kept. The result of the reset only repeats the failure of the last step
    // and is ignored. Clearing the bindings also drops pointers to caller memory set by
    // BindKeptText.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // The statement released before goes among the idle ones; should that
    // or the text fail, no statement is held twice: the caller finalizes
    // stmt, and the one before is in one place or finalized.
    if (sqlite3_stmt* before = std::exchange(cache_->hot, nullptr)) {
        try {
            cache_->keep(cache_->hotText, before);
        } catch (...) {
            sqlite3_finalize(before);
            throw;
        }
    }
    // The text is copied before hot is set: if the copy throws, hot is still null and stmt stays
    // with the caller. Releasing A and then B leaves B in hot and A among the idle ones.
    cache_->hotText.assign(sql);
    cache_->hot = stmt;
}

std::shared_ptr<const std::vector<std::string>> TSqlDatabase::rendered(std::string_view sql, int sqlType) {
    // The type is checked first because it selects the map: index 0 for stOracle, 1 for
    // stSQLServer. The target engine need not be part of the key, since a database object keeps to
    // one engine.
    if (sqlType != stOracle && sqlType != stSQLServer) RaiseUnknownSqlType(sqlType);
    auto& kept = cache_->rendered[sqlType == stOracle ? 0 : 1];
    auto it = kept.find(sql);
    if (it != kept.end()) return it->second;
    auto texts = std::make_shared<const std::vector<std::string>>(pg_ ? SqlToPostgreSQL(sql, sqlType)
                                                                      : SqlToSQLite(sql, sqlType));
    // A full map is emptied whole instead of entry by entry. Lists handed out earlier stay valid,
    // because their holders share ownership of them.
    if (kept.size() >= StatementCache::kMaxRendered) kept.clear();
    kept.emplace(std::string(sql), texts);
    return texts;
}

// ---- what the connection knows of row-identifier counters --------------------------------
//
// The engine tells of every commit and every rollback of a whole
// transaction; a savepoint rolled back through Transaction says so itself.
// Each ends what is known of the counters' values.

struct TSqlDatabase::RowIDCounters {
    // Transaction is the number under which Counter was last handed out. It starts at 0 while the
    // running number starts at 1, so a new entry never passes for a current one.
    struct Kept {
        TRowIDCounter Counter;
        uint64_t Transaction = 0;
    };
    std::unordered_map<std::string, Kept, TextHash, std::equal_to<>> counters;
    uint64_t transaction = 1;

    // SQLite calls this just before the commit takes effect, with the pointer given at
    // registration. A result other than 0 would turn the commit into a rollback.
    static int OnCommit(void* self) {
        ++static_cast<RowIDCounters*>(self)->transaction;
        return 0;  // the commit goes ahead
    }
    static void OnRollback(void* self) { ++static_cast<RowIDCounters*>(self)->transaction; }
};

// A counter's value is trusted only within the transaction that set it. If an entry was stamped 7
// and the commit has moved the number to 8, the next call sets the value to -1 and stamps 8.
// Outside a transaction the value is -1 at every call. The reference stays valid when the map
// grows, as unordered_map does not move its elements.
TSqlDatabase::TRowIDCounter& TSqlDatabase::RowIDCounter(std::string_view key) {
    auto it = rowIDs_->counters.find(key);
    if (it == rowIDs_->counters.end()) it = rowIDs_->counters.emplace(std::string(key), RowIDCounters::Kept{}).first;
    RowIDCounters::Kept& kept = it->second;
    if (kept.Transaction != rowIDs_->transaction || !InTransaction()) {
        kept.Counter.Value = -1;
        kept.Transaction = rowIDs_->transaction;
    }
    return kept.Counter;
}

// One step of the number makes the values of all keys outdated at once, without walking the map.
// It is called where no SQLite hook reports: for server transactions and for savepoints rolled
// back.
void TSqlDatabase::endRowIDTransaction() { ++rowIDs_->transaction; }

// ---- TSqlStatement --------------------------------------------------------------------

TSqlStatement::TSqlStatement(TSqlDatabase& db, sqlite3_stmt* stmt, std::string sql)
    : db_(&db), stmt_(stmt), sql_(std::move(sql)) {}

TSqlStatement::TSqlStatement(TSqlDatabase& db, std::unique_ptr<PgState> pg, std::string sql)
    : db_(&db), stmt_(nullptr), sql_(std::move(sql)), pg_(std::move(pg)) {}

TSqlStatement::TSqlStatement(TSqlStatement&& o) noexcept
    : db_(o.db_), home_(std::move(o.home_)), stmt_(o.stmt_), sql_(std::move(o.sql_)), pg_(std::move(o.pg_)) {
    // The pointer is cleared so that the destructor of the moved-from statement does not release
    // or finalize a statement it no longer owns.
    o.stmt_ = nullptr;
}

// The statement let go: a kept one back among the database's kept
// statements (reset, values unbound), so that the next PrepareKept of its
// text takes it again; any other, or one whose database is gone, finalized.
void TSqlStatement::letGo() noexcept {
    pg_.reset();  // the server keeps the prepared statement for the next one of its text
    if (!stmt_) return;
    // home_ is set by PrepareKept alone; for a statement from Prepare the lock gives null and the
    // statement is finalized. If release throws, the cache has not taken the statement, so falling
    // through to the finalize is right.
    if (const auto db = home_.lock()) {
        try {
            db->release(sql_, stmt_);
            stmt_ = nullptr;
            return;
        } catch (...) {
        }
    }
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

TSqlStatement& TSqlStatement::operator=(TSqlStatement&& o) noexcept {
    if (this != &o) {
        // This must come first: letGo needs the old home_ and the old sql_, which is the key its
        // statement is kept under.
        letGo();
        db_ = o.db_;
        home_ = std::move(o.home_);
        stmt_ = o.stmt_;
        sql_ = std::move(o.sql_);
        pg_ = std::move(o.pg_);
        o.stmt_ = nullptr;
    }
    return *this;
}

TSqlStatement::~TSqlStatement() { letGo(); }

void TSqlStatement::raise(int rc) const { RaiseEngineError(db_->Handle(), rc, sql_); }

int TSqlStatement::ParameterCount() const {
    if (pg_) return int(pg_->Prepared->ParamNames.size());
    return sqlite3_bind_parameter_count(stmt_);
}

std::string TSqlStatement::ParameterName(int index) const {
    // Indexes count from 1 on both engines. An index out of range gives an empty name, as does a
    // plain ? on the embedded engine, for which SQLite returns null.
    if (pg_) return index >= 1 && index <= ParameterCount() ? pg_->Prepared->ParamNames[size_t(index) - 1] : "";
    const char* name = sqlite3_bind_parameter_name(stmt_, index);
    return name ? name : "";
}

void TSqlStatement::BindAll(const TSqlParams& params) {
    // SQLite refuses to bind to a statement in mid-run, and on the server the reset drops the old
    // result so that the next Step runs with the new values.
    Reset();
    if (pg_) {
        if (params.size() != size_t(ParameterCount()))
            throw ESqlError(fmt::format("SQL 语句需要 {} 个参数，给出了 {} 个。\nSQL: {}", ParameterCount(), params.size(),
                                        SqlForMessage(sql_)));
        for (size_t i = 0; i < params.size(); ++i) PgBindValue(pg_->Bound, i, params[i]);
        return;
    }
    CheckParameterCount(stmt_, params.size(), sql_);
    BindFrom(stmt_, params, 0, sql_);
}

// Unlike BindAll this does not reset. A statement already stepped has to be Reset first: SQLite
// would refuse the value, and on the server Step would go on reading the result it already holds.
void TSqlStatement::Bind(int index, const Variant& value) {
    if (index < 1 || index > ParameterCount())
        throw ESqlError(fmt::format("SQL 语句没有第 {} 个参数。\nSQL: {}", index, sql_));
    if (pg_) return PgBindValue(pg_->Bound, size_t(index) - 1, value);
    BindOne(stmt_, index, value, sql_);
}

// Lets the typed binds skip counting the parameters beforehand: SQLite's own range error is turned
// into the same message that Bind gives.
void TSqlStatement::checkBound(int index, int rc) const {
    if (rc == SQLITE_OK) return;
    if (rc == SQLITE_RANGE) throw ESqlError(fmt::format("SQL 语句没有第 {} 个参数。\nSQL: {}", index, sql_));
    raise(rc);
}

// On the embedded engine SQLITE_STATIC means the text is not copied. The caller must keep it alive
// and unchanged until the parameter is bound again or the statement is let go.
void TSqlStatement::BindKeptText(int index, std::string_view text) {
    if (pg_) return Bind(index, Variant(std::string(text)));
    checkBound(index, sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
}

void TSqlStatement::BindInteger(int index, int64_t value) {
    if (pg_) return Bind(index, Variant(value));
    checkBound(index, sqlite3_bind_int64(stmt_, index, value));
}

void TSqlStatement::BindFloat(int index, double value) {
    if (pg_) return Bind(index, Variant(value));
    checkBound(index, sqlite3_bind_double(stmt_, index, value)); }

bool TSqlStatement::Step() {
    if (pg_) {
        // The server's statement runs once, on the first Step, and its whole result is held; later
        // steps only move Row through it.
        if (!pg_->Ran) {
            pg_->Result = PgRun(*db_->pg_, *pg_->Prepared, pg_->Bound);
            pg_->Ran = true;
            pg_->Row = -1;
            pg_->Scratch.assign(size_t(PQnfields(pg_->Result.get())), std::string());
        }
        const int rows = PQntuples(pg_->Result.get());
        // Row starts at -1 and stops at the number of rows. With two rows the steps give 0 (true),
        // 1 (true) and 2 (false), and further steps stay at 2 and return false until Reset.
        if (pg_->Row < rows) ++pg_->Row;
        return pg_->Row < rows;
    }
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    raise(rc);
}

int TSqlStatement::ColumnCount() const {
    if (pg_) {
        // After a run the result itself tells the number of columns; before it the prepared
        // statement's description is asked for.
        if (pg_->Ran) return PQnfields(pg_->Result.get());
        return PgDescribedColumns(*db_->pg_, *pg_->Prepared, nullptr);
    }
    return sqlite3_column_count(stmt_);
}

bool TSqlStatement::IsReadOnly() const {
    if (pg_) {
        // On the server the first significant word decides. A statement that begins with WITH
        // therefore counts as writing, even if it only selects; a text without any significant
        // token counts as read-only.
        const std::vector<Token> tokens = Tokenize(sql_);
        for (const Token& tok : tokens)
            if (tok.Significant()) return tok.IsWord("SELECT") || tok.IsWord("VALUES") || tok.IsWord("SHOW");
        return true;
    }
    return sqlite3_stmt_readonly(stmt_) != 0;
}

std::string TSqlStatement::ColumnName(int col) const {
    if (pg_) {
        if (!pg_->Ran) {
            std::vector<std::string> names;
            PgDescribedColumns(*db_->pg_, *pg_->Prepared, &names);
            return col >= 0 && size_t(col) < names.size() ? names[size_t(col)] : "";
        }
        const char* name = col >= 0 && col < PQnfields(pg_->Result.get()) ? PQfname(pg_->Result.get(), col) : nullptr;
        return name ? name : "";
    }
    const char* name = sqlite3_column_name(stmt_, col);
    return name ? name : "";
}

TSqlValueRef TSqlStatement::Column(int col) const {
    if (pg_) {
        // Before the first Step, after the last row or for a column outside the result, an empty
        // value is returned. Every column has its own Scratch string, so reading one cell does not
        // disturb that of another column.
        if (!pg_->Ran || pg_->Row < 0 || pg_->Row >= PQntuples(pg_->Result.get()) || col < 0 ||
            col >= PQnfields(pg_->Result.get()))
            return TSqlValueRef();
        return PgCell(pg_->Result.get(), pg_->Row, col, pg_->Scratch[size_t(col)]);
    }
    return ColumnRef(stmt_, col);
}

// The bound values survive on both engines, so a Step after Reset runs the statement again with
// the same values.
void TSqlStatement::Reset() {
    if (pg_) {
        pg_->Result.reset();
        pg_->Ran = false;
        pg_->Row = -1;
        return;
    }
    sqlite3_reset(stmt_);
}

int64_t TSqlStatement::Execute(const TSqlParams& params) {
    BindAll(params);
    if (pg_) {
        PgResult result = PgRun(*db_->pg_, *pg_->Prepared, pg_->Bound);
        return PgChanges(result.get());
    }
    // The engine's running total is compared, which also counts rows changed by triggers. If it
    // stood at 100 and reaches 103, the answer is 3; a statement that changes nothing gives 0.
    const int64_t before = sqlite3_total_changes64(db_->Handle());
    StepToEnd(db_->Handle(), stmt_, sql_);
    return sqlite3_total_changes64(db_->Handle()) - before;
}

IQELRecordSet TSqlStatement::Query(const TSqlParams& params) {
    BindAll(params);
    if (pg_) {
        PgResult result = PgRun(*db_->pg_, *pg_->Prepared, pg_->Bound);
        return PgRows(result.get());
    }
    return ReadRows(db_->Handle(), stmt_, sql_);
}

// ---- TSqlDatabase ---------------------------------------------------------------------

TSqlDatabase::TSqlDatabase(std::string path, sqlite3* db)
    : path_(std::move(path)), db_(db), cache_(std::make_unique<StatementCache>()),
      rowIDs_(std::make_unique<RowIDCounters>()) {
    if (!db_) return;  // a server's database: its transactions tell of themselves
    // The hooks keep a bare pointer to the RowIDCounters object, so it must live until they are
    // taken off in the destructor.
    sqlite3_commit_hook(db_, &RowIDCounters::OnCommit, rowIDs_.get());
    sqlite3_rollback_hook(db_, &RowIDCounters::OnRollback, rowIDs_.get());
}

TSqlDatabase::~TSqlDatabase() {
    cache_.reset();  // finalizes the kept statements first
    if (pg_) {
        pg_.reset();
        return;
    }
    // The connection can outlive this object when statements from Prepare are still open, so the
    // hooks are removed before rowIDs_ is destroyed; a later rollback would otherwise write to
    // freed memory.
    sqlite3_commit_hook(db_, nullptr, nullptr);
    sqlite3_rollback_hook(db_, nullptr, nullptr);
    // sqlite3_close_v2 puts off the real closing until the last statement is finalized, which lets
    // a TSqlStatement finalize its statement after the database object is gone.
    sqlite3_close_v2(db_);
}

bool TSqlDatabase::IsMemory() const { return path_ == ":memory:" || path_.empty(); }

void TSqlDatabase::RaiseError(int rc, std::string_view sql) const { RaiseEngineError(db_, rc, sql); }

std::shared_ptr<TSqlDatabase> TSqlDatabase::Open(const std::string& path, const TSqlOpenOptions& options) {
    if (path.empty()) throw ESqlError("打开数据库失败：没有给出文件名。");
    if (IsPostgresUrl(path)) return openServer(path, options);
    const bool memory = path == ":memory:";
    std::error_code ec;
    // Remembered before the engine can create the file: only a file that this call made is removed
    // after a failure. A memory database counts as existing, so nothing is removed for it.
    const bool existed = memory || std::filesystem::exists(path, ec);
    sqlite3* handle = nullptr;
    int rc;
    if (options.ReadOnly && !memory) {
        // A WAL file needs its shared-memory file beside it; where the folder
        // cannot be written the file is taken as immutable.
        const bool folderWritable =
            ::access(std::filesystem::absolute(path, ec).parent_path().c_str(), W_OK) == 0;
        std::string uri = "file:";
        // Characters with a meaning in a URI are percent-encoded, or a ? in the file name would
        // start the query part. "a b?.db" becomes "a%20b%3F.db". Bytes from 0x80 up, the parts of
        // UTF-8 characters, pass unchanged.
        for (const unsigned char c : std::filesystem::absolute(path, ec).string()) {
            if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c >= 0x80) uri += char(c);
            else uri += fmt::format("%{:02X}", unsigned(c));
        }
        // With immutable=1 SQLite takes no locks and looks for no changes, so it is used only
        // where the side files cannot be made. mode=ro never creates a missing file.
        uri += folderWritable ? "?mode=ro" : "?mode=ro&immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    } else {
        // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so two threads
        // must not use one database object at the same time.
        rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    }
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. The message is read from
        // it first, and then it has to be closed all the same.
        std::string msg = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        sqlite3_close_v2(handle);
        throw ESqlError(fmt::format("打开数据库 '{}' 失败：{}", path, msg));
    }
    // From here on codes carry detail in their upper bits, which is why the error functions
    // compare rc & 0xff.
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, options.BusyTimeoutMs);
    // The object owns the handle from here, so a failure below closes it through the destructor.
    // It has to be held by a shared_ptr because PrepareKept calls weak_from_this.
    std::shared_ptr<TSqlDatabase> db(new TSqlDatabase(path, handle));
    try {
        if (options.ReadOnly) {
            // Opening does not read the file's content, so a file that is no database is found out
            // only by a first query.
            db->QueryValue("select count(*) from sqlite_master");  // is it a database at all
            InstallCompatibility(handle);
            return db;
        }
        if (!memory) {
            Variant mode = db->QueryValue("PRAGMA journal_mode=WAL");
            if (!SameText(mode.AsString(), "wal"))
                throw ESqlError(fmt::format("数据库 '{}' 不能使用 WAL 日志（当前为 {}）。", path, mode.AsString()));
        }
        InstallCompatibility(handle);
        if (options.RunSchemaContributors) db->EnsureSchema();
    } catch (const EQELException& e) {
        // The connection is closed before the files are removed, since an open one still uses the
        // -wal and -shm files.
        db.reset();
        if (!existed) {  // leave no half-made database behind
            std::filesystem::remove(path, ec);
            std::filesystem::remove(path + "-wal", ec);
            std::filesystem::remove(path + "-shm", ec);
        }
        throw ESqlError(fmt::format("打开数据库 '{}' 失败：{}", path, e.what()));
    }
    return db;
}

// Runs any number of statements, without parameters, and drops any rows. No transaction is opened
// here: a caller that needs all or nothing must hold a Transaction around the call.
void TSqlDatabase::ExecScript(std::string_view sql) {
    if (pg_) {
        for (const std::string& statement : PgScriptStatements(sql)) PgExecSchemaStatement(*pg_, statement);
        return;
    }
    // sqlite3_exec wants a terminated text.
    std::string text(sql);
    char* err = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // sqlite3_exec allocates the message and leaves its release to the caller, so it is copied
        // and freed before anything is thrown.
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) throw ESqlError(std::string(kBusyWriterText));
        if (const char* condition = FileConditionText(FileCondition(db_, rc)))
            throw ESqlError(fmt::format("数据库操作失败：{}（{}）\nSQL: {}", condition, msg, text));
        throw ESqlError(fmt::format("数据库操作失败：{}\nSQL: {}", msg, text));
    }
}

int64_t TSqlDatabase::Execute(std::string_view sql, const TSqlParams& params) {
    if (pg_) return pgExecute(sql, params);
    Lease lease(*this, sql);
    // BindFrom alone would let surplus values pass, so the exact count is checked first.
    CheckParameterCount(lease.get(), params.size(), sql);
    BindFrom(lease.get(), params, 0, sql);
    const int64_t before = sqlite3_total_changes64(db_);
    StepToEnd(db_, lease.get(), sql);
    return sqlite3_total_changes64(db_) - before;
}

IQELRecordSet TSqlDatabase::Query(std::string_view sql, const TSqlParams& params) {
    if (pg_) return pgQuery(sql, params, -1);
    Lease lease(*this, sql);
    CheckParameterCount(lease.get(), params.size(), sql);
    BindFrom(lease.get(), params, 0, sql);
    return ReadRows(db_, lease.get(), sql);
}

// Only the first row is read. No row and a first cell holding SQL NULL both come back as a null
// Variant; the existence tests select the constant 1 so that null can only mean no row.
Variant TSqlDatabase::QueryValue(std::string_view sql, const TSqlParams& params) {
    IQELRecordSet rs;
    if (pg_) {
        rs = pgQuery(sql, params, 1);
    } else {
        Lease lease(*this, sql);
        CheckParameterCount(lease.get(), params.size(), sql);
        BindFrom(lease.get(), params, 0, sql);
        rs = ReadRows(db_, lease.get(), sql, 1);
    }
    if (rs->RecordCount() == 0 || rs->FieldCount() == 0) return Variant();
    return sqlvalue::AsVariant(rs->Cell(0, 0), rs->FieldType(0));
}

TSqlStatement TSqlDatabase::Prepare(std::string_view sql) {
    if (pg_) return pgPrepare(sql);
    sqlite3_stmt* stmt = acquire(sql);
    const char* text = sqlite3_sql(stmt);
    // home_ stays empty, so this statement is finalized when let go and does not return to the
    // cache.
    return TSqlStatement(*this, stmt, text ? text : std::string(sql));
}

TSqlStatement TSqlDatabase::PrepareKept(std::string_view sql) {
    if (pg_) return pgPrepare(sql);
    // The caller's own text is stored because letGo releases the statement under it, and the next
    // acquire must find exactly that text.
    TSqlStatement statement(*this, acquire(sql), std::string(sql));
    // The reference is weak: a statement still held does not keep the database open, and letGo can
    // tell whether it is gone.
    statement.home_ = weak_from_this();
    return statement;
}

bool TSqlDatabase::TableExists(std::string_view name) {
    // A table is found in the schema the engine holds, of any attached
    // database, the name compared without regard to ASCII case, without
    // compiling a statement; anything else (a view) by the list of tables.
    const std::string table(name);
    if (pg_)
        return !QueryValue("SELECT 1 FROM information_schema.tables WHERE lower(table_name) = lower(?) AND "
                           "table_schema = ANY (current_schemas(false))",
                           {table})
                    .IsNull();
    if (sqlite3_table_column_metadata(db_, nullptr, table.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr) == SQLITE_OK)
        return true;
    return !QueryValue("SELECT 1 FROM pragma_table_list WHERE name = ? COLLATE NOCASE", {table}).IsNull();
}

bool TSqlDatabase::ColumnExists(std::string_view table, std::string_view column) {
    if (pg_)
        return !QueryValue("SELECT 1 FROM information_schema.columns WHERE lower(table_name) = lower(?) AND "
                           "lower(column_name) = lower(?) AND table_schema = ANY (current_schemas(false))",
                           {std::string(table), std::string(column)})
                    .IsNull();
    // table_xinfo also lists generated and hidden columns, which table_info leaves out. An unknown
    // table gives no rows, and so false.
    return !QueryValue("SELECT 1 FROM pragma_table_xinfo(?) WHERE name = ? COLLATE NOCASE",
                       {std::string(table), std::string(column)})
                .IsNull();
}

int64_t TSqlDatabase::LastInsertRowID() const {
    if (pg_) {
        // The value the server numbered last in this session (0: none).
        PgResult r(PQexec(pg_->Conn, "SELECT k8_lastval()"));
        if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) RaisePg(pg_->Conn, r.get(), "SELECT k8_lastval()");
        return std::strtoll(PQgetvalue(r.get(), 0, 0), nullptr, 10);
    }
    // SQLite keeps this per connection: inserts made through other connections do not change it,
    // and it is 0 before the first insert.
    return sqlite3_last_insert_rowid(db_);
}

bool TSqlDatabase::InTransaction() const {
    // A transaction in which a statement failed is not idle and still counts as open, so Rollback
    // can end it. On the embedded engine the answer turns false as soon as SQLite has rolled back
    // by itself.
    if (pg_) return PQtransactionStatus(pg_->Conn) != PQTRANS_IDLE;
    return sqlite3_get_autocommit(db_) == 0;
}

// ---- transactions --------------------------------------------------------------------

TSqlDatabase::Transaction::Transaction(TSqlDatabase& db) : db_(db) {
    // Inside an open transaction a savepoint takes the place of BEGIN, which cannot be nested. The
    // counter gives every level its own name (k8_sp1, k8_sp2), so an inner one never hides an
    // outer one.
    if (db.InTransaction()) {
        savepoint_ = fmt::format("k8_sp{}", ++db.savepointSeq_);
        db.ExecScript("SAVEPOINT " + savepoint_);
    } else {
        // BEGIN IMMEDIATE takes the write lock at once, so waiting for another writer happens
        // here, under the busy timeout, and not at the first write after reads have been done.
        db.ExecScript(db.IsServer() ? "BEGIN" : "BEGIN IMMEDIATE");
    }
}

TSqlDatabase::Transaction::~Transaction() {
    if (!open_) return;
    try {
        Rollback();
    } catch (...) {
        // The engine may have ended the transaction itself after a failure.
    }
}

void TSqlDatabase::Transaction::Commit() {
    if (!open_) throw ESqlError("事务已经结束。");
    if (db_.pg_) {
        // The server calls no hook, so the counters are ended by hand, and only for the outermost
        // transaction: releasing a savepoint does not end it.
        if (savepoint_.empty()) db_.endRowIDTransaction();
        // A statement failed inside: the server has undone the transaction's
        // work and takes no more; it ends here, rolled back.
        if (PQtransactionStatus(db_.pg_->Conn) == PQTRANS_INERROR) {
            // PostgreSQL answers COMMIT in a failed transaction with a rollback but reports no
            // error, so the state is tested beforehand and the caller gets an exception.
            Rollback();
            throw ESqlError("事务中有语句执行失败，事务已全部撤销。");
        }
    }
    db_.ExecScript(savepoint_.empty() ? std::string("COMMIT") : "RELEASE " + savepoint_);
    // Cleared only after the commit went through. If it throws, for instance because the file is
    // busy, open_ stays true and the destructor rolls back.
    open_ = false;
}

void TSqlDatabase::Transaction::Rollback() {
    if (!open_) return;
    // Cleared first, so that a rollback that fails is not tried a second time by the destructor.
    open_ = false;
    // SQLite ends a transaction by itself after some failures, a full disk among them; a ROLLBACK
    // would then fail for want of a transaction.
    if (!db_.InTransaction()) return;
    if (savepoint_.empty()) {
        if (db_.pg_) db_.endRowIDTransaction();
        db_.ExecScript("ROLLBACK");
    } else {
        db_.endRowIDTransaction();  // the engine tells of no savepoint rolled back
        // ROLLBACK TO undoes the work but leaves the savepoint standing, so RELEASE has to follow
        // to take it away. The outer transaction stays open.
        db_.ExecScript(fmt::format("ROLLBACK TO {0}; RELEASE {0}", savepoint_));
    }
}

// ---- schema contributors ----------------------------------------------------------------

namespace {

// Contributors are kept in the order of registration, and EnsureSchema runs them in that order.
// lock guards items.
struct ContributorRegistry {
    std::mutex lock;
    std::vector<std::pair<std::string, TSchemaContributor>> items;

    // A static inside the function is built at first use, so a registrar that is itself a static
    // object finds it ready whatever the order of initialization. Being complete before that
    // registrar is, it is also destroyed after it, and the registrar's destructor can still
    // unregister.
    static ContributorRegistry& Get() {
        static ContributorRegistry registry;
        return registry;
    }
};

}  // namespace

void RegisterSchemaContributor(const std::string& name, TSchemaContributor contributor) {
    if (!contributor) throw EQELException(fmt::format("数据库结构 '{}' 没有建立函数。", name));
    auto& r = ContributorRegistry::Get();
    std::lock_guard guard(r.lock);
    // Looking for the name and adding it happen under one lock, so two threads cannot both
    // register the same name.
    for (const auto& item : r.items)
        if (item.first == name) throw EQELException(fmt::format("数据库结构 '{}' 已经登记过。", name));
    r.items.emplace_back(name, std::move(contributor));
}

void UnregisterSchemaContributor(const std::string& name) {
    auto& r = ContributorRegistry::Get();
    std::lock_guard guard(r.lock);
    std::erase_if(r.items, [&](const auto& item) { return item.first == name; });
}

std::vector<std::string> SchemaContributorNames() {
    auto& r = ContributorRegistry::Get();
    std::lock_guard guard(r.lock);
    std::vector<std::string> names;
    for (const auto& item : r.items) names.push_back(item.first);
    return names;
}

TSchemaContributorRegistrar::TSchemaContributorRegistrar(std::string name, TSchemaContributor contributor)
    : name_(std::move(name)) {
    // If the name is taken this throws and the object never comes to be, so its destructor does
    // not run and cannot remove the earlier registration of that name.
    RegisterSchemaContributor(name_, std::move(contributor));
}

TSchemaContributorRegistrar::~TSchemaContributorRegistrar() { UnregisterSchemaContributor(name_); }

void TSqlDatabase::EnsureSchema() {
    std::vector<std::pair<std::string, TSchemaContributor>> items;
    {
        auto& r = ContributorRegistry::Get();
        std::lock_guard guard(r.lock);
        // The list is copied and the lock let go before any contributor runs: one that registers
        // or lists contributors would otherwise wait for a mutex its own thread holds.
        items = r.items;
    }
    if (items.empty()) return;
    // All contributors share one transaction, so a failure in any of them undoes the work of those
    // before it. A Transaction opened by a contributor becomes a savepoint inside this one.
    Transaction tx(*this);
    // Two processes setting up one server database at once: one after the other.
    if (pg_) PgExecText(*pg_, "SELECT pg_advisory_xact_lock(80808081)");
    // Nothing here records what has been done before: the contributors run at each call, so they
    // must cope with a schema that is already in place.
    for (const auto& [name, contribute] : items) {
        try {
            contribute(*this);
        } catch (const std::exception& e) {
            throw ESqlError(fmt::format("建立数据库结构 '{}' 失败：{}", name, e.what()));
        }
    }
    if (pg_) {
        try {
            // The views are made after the last contributor, when the tables of all of them exist,
            // and still inside the transaction.
            PgMakePendingViews(*pg_);
        } catch (const std::exception& e) {
            // The list is emptied so that views from a setup that was rolled back are not tried
            // again on this link.
            pg_->PendingViews.clear();
            throw ESqlError(fmt::format("建立数据库结构的视图失败：{}", e.what()));
        }
    }
    tx.Commit();
}

// ---- the server engine -------------------------------------------------------------------

bool IsServerDatabase(std::string_view name) { return IsPostgresUrl(name); }

std::shared_ptr<TSqlDatabase> TSqlDatabase::openServer(const std::string& url, const TSqlOpenOptions& options) {
    std::unique_ptr<PgLink> link = PgConnect(url);
    // The handle is null, so the constructor sets no hooks. pg_ is assigned directly afterwards,
    // since the other methods, the destructor included, choose the engine by it.
    std::shared_ptr<TSqlDatabase> db(new TSqlDatabase(url, nullptr));
    db->pg_ = std::move(link);
    try {
        if (options.ReadOnly) {
            // Holds for all later transactions of this session. The return comes before the
            // compatibility and schema steps, so a read-only open runs neither.
            PgExecText(*db->pg_, "SET default_transaction_read_only = on");
            return db;
        }
        PgInstallCompatibility(*db->pg_);
        if (options.RunSchemaContributors) db->EnsureSchema();
    } catch (const EQELException& e) {
        throw ESqlError(fmt::format("打开数据库 '{}' 失败：{}", PgUrlForMessage(url), e.what()));
    }
    return db;
}

TSqlStatement TSqlDatabase::pgPrepare(std::string_view sql) {
    auto state = std::make_unique<TSqlStatement::PgState>();
    state->Prepared = PgPrepare(*pg_, sql);
    // One place per parameter is made here. The values belong to this statement's own state, not
    // to the Prepared object.
    state->Bound.Resize(state->Prepared->ParamNames.size());
    return TSqlStatement(*this, std::move(state), std::string(sql));
}

IQELRecordSet TSqlDatabase::pgQuery(std::string_view sql, const TSqlParams& params, int maxRows) {
    // Row identifiers come from a short transaction of their own.
    PgLink& link = sql == kServerTakeRowIDs ? (pg_->Side ? *pg_->Side : *(pg_->Side = PgConnect(pg_->Url))) : *pg_;
    // link is the side connection only when the text equals kServerTakeRowIDs exactly; it is
    // opened on first use and kept. What runs there is outside the caller's transaction, so
    // rolling that back does not take it back.
    const std::shared_ptr<PgPrepared> prepared = PgPrepare(link, sql);
    if (prepared->ParamNames.size() != params.size())
        throw ESqlError(fmt::format("SQL 语句需要 {} 个参数，给出了 {} 个。\nSQL: {}", prepared->ParamNames.size(),
                                    params.size(), SqlForMessage(sql)));
    PgBound bound;
    bound.Resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) PgBindValue(bound, i, params[i]);
    // The limit is not passed to the server: the query runs in full, and maxRows applies to the
    // finished result.
    PgResult result = PgRun(link, *prepared, bound);
    return PgRows(result.get(), maxRows);
}

int64_t TSqlDatabase::pgExecute(std::string_view sql, const TSqlParams& params) {
    const std::shared_ptr<PgPrepared> prepared = PgPrepare(*pg_, sql);
    if (prepared->ParamNames.size() != params.size())
        throw ESqlError(fmt::format("SQL 语句需要 {} 个参数，给出了 {} 个。\nSQL: {}", prepared->ParamNames.size(),
                                    params.size(), SqlForMessage(sql)));
    PgBound bound;
    bound.Resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) PgBindValue(bound, i, params[i]);
    PgResult result = PgRun(*pg_, *prepared, bound);
    return PgChanges(result.get());
}

// ---- TSqlBatch ----------------------------------------------------------------------------

struct TSqlBatch::TWaiting {
    // A bare pointer: a statement added with a callback must stay alive and must not be moved
    // until Run has called it.
    TSqlStatement* Statement;
    sqlimpl::PgQueued Queued;
    std::function<void(TSqlStatement&)> Then;
};

TSqlBatch::TSqlBatch(TSqlDatabase& db) : db_(db) {}

// Destroying the batch does not run what is still waiting; Run has to be called before. The
// destructor is defined here because TWaiting is complete only in this source file.
TSqlBatch::~TSqlBatch() = default;

size_t TSqlBatch::Waiting() const { return waiting_.size(); }

void TSqlBatch::Add(TSqlStatement& statement, std::function<void(TSqlStatement&)> then) {
    if (statement.db_ != &db_) throw ESqlError("语句不属于这个数据库，不能与它的语句一起执行。");
    // Outside a transaction the server would take the statements sent
    // together as one: each runs alone, as on the embedded engine.
    if (!statement.pg_ || !db_.InTransaction()) {
        // Whatever is already queued goes first, so the statements keep the order in which they
        // were added.
        Run();
        if (then) {
            // The callback gets the statement bound but not yet run, and its first Step runs it.
            // Without a callback the statement is stepped to its end here.
            then(statement);
        } else {
            while (statement.Step()) {
            }
        }
        return;
    }
    waiting_.push_back(TWaiting{&statement, {statement.pg_->Prepared, statement.pg_->Bound}, std::move(then)});
}

void TSqlBatch::Run() {
    if (waiting_.empty()) return;
    // The queue is emptied before anything is sent. A callback may therefore Add to this batch
    // without disturbing the loop, and after a failure the same statements are not sent again.
    std::vector<TWaiting> waiting = std::move(waiting_);
    waiting_.clear();
    std::vector<sqlimpl::PgQueued> queued;
    queued.reserve(waiting.size());
    for (TWaiting& w : waiting) queued.push_back(std::move(w.Queued));
    // results[i] answers queued[i]. All statements have run before the first callback is called,
    // so a callback cannot influence those queued behind it.
    std::vector<sqlimpl::PgResult> results = sqlimpl::PgRunPipelined(*db_.pg_, queued);
    for (size_t i = 0; i < waiting.size(); ++i) {
        if (!waiting[i].Then) continue;
        TSqlStatement::PgState& state = *waiting[i].Statement->pg_;
        // The statement is put in the state Step leaves after running: Ran is set and Row is -1,
        // so the callback's first Step moves to row 0 without running it again. As this is done
        // just before each callback, a statement queued twice shows each callback its own result.
        state.Result = std::move(results[i]);
        state.Ran = true;
        state.Row = -1;
        state.Scratch.assign(size_t(PQnfields(state.Result.get())), std::string());
        waiting[i].Then(*waiting[i].Statement);
    }
}

}  // namespace platform
