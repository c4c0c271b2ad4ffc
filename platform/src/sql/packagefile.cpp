/*
 * Reads and writes data packages: SQLite files, and for reading also Jet databases, which are
 * first copied into an in-memory SQLite database. A new package is built in a temporary file next
 * to its target, inside one transaction; Commit closes it and renames it into place, while
 * destroying the object without Commit discards it. An existing file is recognised by its first
 * bytes and measured against the value and package limits before the caller gets the object. Jet
 * files are parsed in a child process, so a crash there does not end this one. Prepared inserts
 * point to the package's database and must be gone before it is committed or destroyed.
 */
#include "platform/sql/packagefile.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <utility>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/core/errors.h"
#include "platform/core/sysfile.h"
#include "platform/core/text.h"
#include "sql/sql_internal.h"

#ifdef K8_HAVE_MDBTOOLS
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mdbtools.h>
#endif

namespace platform {

namespace fs = std::filesystem;

namespace {

// A missing or short file gives a shorter text, down to an empty one, so callers must check the
// length before they index into it.
std::string FileHead(const std::string& path, size_t size) {
    std::ifstream in(path, std::ios::binary);
    std::string head(size, '\0');
    in.read(head.data(), std::streamsize(size));
    head.resize(size_t(in.gcount()));
    return head;
}

// Appends eight random hex digits, as in name.0012ab34.tmp. The name stays in the folder of path,
// which lets Commit rename within one file system.
std::string TempNameFor(const std::string& path) {
    std::random_device rd;
    return fmt::format("{}.{:08x}.tmp", path, rd());
}

int MegaBytes(int64_t bytes) { return int(bytes >> 20); }

[[noreturn]] void RaiseValueTooLarge(const std::string& path) {
    throw EQELException(fmt::format("数据包文件“{}”中有超过 {} MB 的值，未读取。", path,
                                    MegaBytes(TPackageFile::ValueLimit)));
}

[[noreturn]] void RaisePackageTooLarge(const std::string& path) {
    throw EQELException(
        fmt::format("数据包文件“{}”的数据超过 {} MB，未读取。", path, MegaBytes(TPackageFile::DataLimit)));
}

// No value larger than the limit is made or read on this connection.
void LimitValues(TSqlDatabase& db) { sqlite3_limit(db.Handle(), SQLITE_LIMIT_LENGTH, int(TPackageFile::ValueLimit)); }

// The low byte of an extended code is the primary code. SQLite keeps only the latest error of a
// connection, so this must be asked before another call is made on it.
bool TooBig(TSqlDatabase& db) { return (sqlite3_extended_errcode(db.Handle()) & 0xff) == SQLITE_TOOBIG; }

// The size of the file at path and of the write-ahead log beside it (the
// rows a reader sees are in one or the other).
int64_t StoredBytes(const std::string& path) {
    int64_t bytes = 0;
    for (const char* suffix : {"", "-wal"}) {
        std::error_code ec;
        const uintmax_t size = fs::file_size(path + suffix, ec);
        // A file without a log beside it is a normal case; the missing one simply adds nothing.
        if (!ec) bytes += int64_t(size);
    }
    return bytes;
}

// Every value of every table, generated columns too, measured: a value
// beyond the value limit or a sum beyond the package limit refuses the file.
// A number counts the 8 bytes it takes (written out as text first it would
// cost a conversion per value and measure the same within a few bytes).
// storedBytes, when known, is what the file holding the values takes: a
// stored value takes at least its bytes there (a number at least one, a
// text in another encoding than UTF-8 at least two thirds of them), so a
// small file of stored columns only cannot pass the limits and is not read
// through. Tables of a module and generated columns compute their values:
// theirs are always measured.
void CheckPackageHolds(TSqlDatabase& db, const std::string& path, std::optional<int64_t> storedBytes = {}) {
    std::vector<std::string> tables;
    bool computed = false;
    {
        auto rs = db.Query("select name, sql from sqlite_master where type = 'table' and name not like 'sqlite_%'");
        for (rs->First(); !rs->Eof(); rs->Next()) {
            tables.push_back(rs->Fields(0).AsString());
            // A module's table is recognised by its stored CREATE statement; its rows need not lie
            // in this file, so the file's size says nothing about them.
            if (UpperCase(TrimLeft(rs->Fields(1).AsString())).starts_with("CREATE VIRTUAL")) computed = true;
        }
    }
    std::vector<std::string> sums;
    for (const std::string& table : tables) {
        std::string lengths;
        {
            // table_xinfo also lists generated and hidden columns, which table_info leaves out; a
            // non-zero hidden marks them.
            auto rs = db.Query("select name, hidden from pragma_table_xinfo(?) order by cid", {Variant(table)});
            for (rs->First(); !rs->Eof(); rs->Next()) {
                if (rs->Fields(1).AsInteger() != 0) computed = true;
                // Builds one sum per row: a row of 7, 'abc' and null counts 8 + 3 + 0 = 11. The
                // cast to blob makes length count bytes; on text it would count characters.
                lengths += (lengths.empty() ? "" : "+") +
                           fmt::format("(case typeof(\"{0}\") when 'integer' then 8 when 'real' then 8"
                                       " else coalesce(length(cast(\"{0}\" as blob)),0) end)",
                                       StringReplace(rs->Fields(0).AsString(), "\"", "\"\"", rfReplaceAll));
            }
        }
        sums.push_back(lengths.empty() ? std::string()
                                       : fmt::format("select {} from \"{}\"", lengths,
                                                     StringReplace(table, "\"", "\"\"", rfReplaceAll)));
    }
    if (storedBytes && !computed) {
        // A number counts 8 bytes but may take a single byte in the file, so n stored bytes can
        // count as 8n. Only a file of at most an eighth of the limit is sure to stay below it.
        int64_t bound = TPackageFile::DataLimit / 8;
        if (!SameText(db.QueryValue("PRAGMA encoding").AsString(), "UTF-8"))
            bound = std::min(bound, TPackageFile::ValueLimit * 2 / 3);
        else
            bound = std::min(bound, TPackageFile::ValueLimit);
        if (*storedBytes <= bound) return;
    }
    int64_t total = 0;
    for (const std::string& sql : sums) {
        if (sql.empty()) continue;
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db.Handle(), sql.c_str(), int(sql.size()), &stmt, nullptr);
        // Finalizing is harmless when nothing was prepared, as SQLite ignores a null statement.
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            if (rc == SQLITE_TOOBIG) RaiseValueTooLarge(path);
            throw EQELException(fmt::format("数据包文件“{}”无法读取：{}", path, sqlite3_errmsg(db.Handle())));
        }
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // The total is tested after each row, so the scan of an oversized file stops at the
            // row that passes the limit.
            total += sqlite3_column_int64(stmt, 0);
            if (total > TPackageFile::DataLimit) {
                sqlite3_finalize(stmt);
                RaisePackageTooLarge(path);
            }
        }
        // Copied into a string because the engine's message buffer may be overwritten by later
        // calls.
        const std::string error = sqlite3_errmsg(db.Handle());
        sqlite3_finalize(stmt);
        // The length limit set on the connection makes the engine itself refuse an oversized
        // value; here that becomes the message for the user.
        if (rc == SQLITE_TOOBIG) RaiseValueTooLarge(path);
        if (rc != SQLITE_DONE) throw EQELException(fmt::format("数据包文件“{}”无法读取：{}", path, error));
    }
}

#ifdef K8_HAVE_MDBTOOLS
// The declared type of a Jet column in the copy held in memory.
std::string DeclaredTypeOfJet(const MdbColumn& col) {
    switch (col.col_type) {
        case MDB_BOOL: return "BIT";
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
        case MDB_COMPLEX: return "INTEGER";
        case MDB_MONEY: return "CURRENCY";
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_NUMERIC: return "FLOAT";
        case MDB_DATETIME: return "DATETIME";
        // 32 hex digits, 4 hyphens and 2 braces make the 38 characters of a written GUID.
        case MDB_REPID: return "Char(38)";
        case MDB_MEMO: return "TEXT";
        case MDB_OLE:
        case MDB_BINARY: return "IMAGE";
        // A column that gives no size gets 255.
        default: return fmt::format("varchar({})", col.col_size > 0 ? int(col.col_size) : 255);
    }
}

struct TMdbCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};

// The first page of a Jet file: its version tells the page size, and the
// file holds whole pages, at least the header page and the catalogue's.
bool JetStructureFits(const std::string& path) {
    const std::string head = FileHead(path, 0x20);
    if (head.size() < 0x20) return false;
    const unsigned char version = static_cast<unsigned char>(head[0x14]);
    // With version 0 a file needs at least 3 x 2048 = 6144 bytes: 6144 and 8192 pass, while 4096
    // is too short and 7000 is not a whole number of pages.
    const uintmax_t page = version == 0 ? 2048 : 4096;
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    return !ec && size >= 3 * page && size % page == 0;
}

// Every user table of the Jet file, copied into db.
void CopyJetTables(const std::string& path, TSqlDatabase& db) {
    std::unique_ptr<MdbHandle, TMdbCloser> mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!mdb) throw EQELException(fmt::format("数据包文件“{}”无法读取。", path));
    // Values arrive as text, so the library is told to write dates in ISO order and booleans as
    // digits, which suits the declared DATETIME and BIT columns.
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(mdb.get());
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) throw EQELException(fmt::format("数据包文件“{}”无法读取。", path));
    // One transaction spans the tables, so a failure part way commits none of them, and the rows
    // are not committed one by one.
    TSqlDatabase::Transaction tx(db);
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) continue;
        MdbTableDef* table = mdb_read_table(entry);
        if (!table) continue;
        std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> tableGuard(table, mdb_free_tabledef);
        // A damaged table definition gives no columns, or fewer than it counts.
        if (!mdb_read_columns(table) || !table->columns || table->columns->len < table->num_cols)
            throw EQELException(fmt::format("数据包文件“{}”已损坏（表 {} 的列无法读取），未读取。", path,
                                            entry->object_name));
        const unsigned n = table->num_cols;
        if (n == 0) continue;
        std::string create = fmt::format("CREATE TABLE [{}](", entry->object_name);
        std::string marks;
        for (unsigned c = 0; c < n; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            create += fmt::format("{}[{}] {}", c ? "," : "", col->name, DeclaredTypeOfJet(*col));
            marks += c ? ",?" : "?";
        }
        db.ExecScript(create + ")");
        // mdb_bind_column keeps these addresses and mdb_fetch_row writes into them. Neither vector
        // nor its strings may be resized while rows are being read.
        std::vector<std::string> bound(n, std::string(MDB_BIND_SIZE, '\0'));
        std::vector<int> lengths(n, 0);
        for (unsigned c = 0; c < n; ++c) mdb_bind_column(table, int(c + 1), bound[c].data(), &lengths[c]);
        // Prepared only now because SQLite resolves the table name while preparing, so the table
        // must already exist.
        TPackageInsert insert(db, fmt::format("insert into [{}] values ({})", entry->object_name, marks));
        mdb_rewind_table(table);
        while (mdb_fetch_row(table)) {
            for (unsigned c = 0; c < n; ++c) {
                auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
                TSqlValueRef value;
                void* ole = nullptr;
                // An OLE value is fetched separately and in full, into memory the library
                // allocates. Bind copies the bytes, which is why they can be freed right after it.
                if (col->col_type == MDB_OLE) {
                    size_t size = 0;
                    ole = mdb_ole_read_full(mdb.get(), col, &size);
                    if (ole && size) value = {TSqlValueKind::Blob, 0, 0, {static_cast<char*>(ole), size}};
                } else if (lengths[c] > 0) {
                    value = {TSqlValueKind::Text, 0, 0, {bound[c].data(), size_t(lengths[c])}};
                }
                insert.Bind(int(c + 1), value);
                g_free(ole);
            }
            insert.Run();
        }
    }
    tx.Commit();
}

// The reader library does not survive every damaged file: the tables are
// copied in a child process into a scratch database, which the caller then
// reads. A child that dies, or runs longer than kJetReadSeconds, refuses
// the file; the child's own refusal comes back through a pipe.
constexpr int kJetReadSeconds = 60;

// A pipe may take only part of the text, so the rest is offered again. An error other than an
// interruption drops it silently; the parent then finds an empty message and reports a damaged
// file.
void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return;
        }
        text.remove_prefix(size_t(n));
    }
}

// Runs in the forked child and never returns. It ends with _exit, which skips the destructors and
// exit handlers inherited from the parent, among them the one that removes the scratch file. Exit
// code 0 means copied, 2 that a message was written to out, 3 an unknown exception.
[[noreturn]] void CopyJetTablesInChild(const std::string& path, const std::string& scratch, int out) {
    // A fault of the library ends this process only, as the default does.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(sig, SIG_DFL);
    // A crash on a damaged file is expected here and should not leave a core file behind.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    int code = 0;
    try {
        // Declared inside the try block so that the scratch database is closed before the process
        // ends, as _exit would not do it.
        auto db = TSqlDatabase::Open(scratch, {.RunSchemaContributors = false});
        LimitValues(*db);
        // Without write-ahead logging the committed data lies in the one scratch file, which the
        // parent opens read-only.
        db->QueryValue("PRAGMA journal_mode=DELETE");
        try {
            CopyJetTables(path, *db);
        } catch (const ESqlError&) {
            if (TooBig(*db)) RaiseValueTooLarge(path);
            throw;
        }
    } catch (const std::exception& e) {
        WriteAll(out, e.what());
        code = 2;
    } catch (...) {
        code = 3;
    }
    ::_exit(code);
}

// Checks the page structure, lets a child copy the tables to a scratch file, waits for it under a
// deadline and loads that file into memory. The returned database is independent of both files.
std::shared_ptr<TSqlDatabase> ReadJetFile(const std::string& path) {
    const std::string damaged = fmt::format("数据包文件“{}”已损坏，无法读取。", path);
    if (!JetStructureFits(path)) throw EQELException(damaged);
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    if (ec) throw EQELException(fmt::format("数据包文件“{}”无法读取：没有临时文件夹。", path));
    const std::string scratch = TempNameFor((folder / "k8jet").string());
    // Removes the scratch file and its companions on every way out of the function, exceptions
    // included. It holds a reference, so scratch must be declared before it.
    struct TScratch {
        const std::string& Path;
        ~TScratch() {
            std::error_code e;
            for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(Path + suffix, e);
        }
    } dropScratch{scratch};
    int fds[2];
    // O_CLOEXEC keeps the pipe out of programs started elsewhere in the process, which could
    // otherwise hold its writing end open.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw EQELException(fmt::format("数据包文件“{}”无法读取：{}", path, SystemErrorText(errno)));
    const pid_t child = ::fork();
    if (child < 0) {
        // Saved because close may change errno.
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        throw EQELException(fmt::format("数据包文件“{}”无法读取：{}", path, SystemErrorText(error)));
    }
    if (child == 0) {
        ::close(fds[0]);
        CopyJetTablesInChild(path, scratch, fds[1]);
    }
    ::close(fds[1]);
    std::string said;
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kJetReadSeconds);
    // The parent has closed its own copy of the writing end, so read returns 0 as soon as the
    // child has ended. With that copy open the loop would run until the deadline.
    for (;;) {
        // The remaining time is worked out afresh on each pass, so neither interruptions nor small
        // pieces of output extend the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd in{fds[0], POLLIN, 0};
        const int ready = ::poll(&in, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char chunk[512];
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Reading goes on once enough text is kept, since a child blocked on a full pipe would
        // never finish. The last piece can take the text to at most 4095 + 512 = 4607 bytes.
        if (said.size() < 4096) said.append(chunk, size_t(n));
    }
    ::close(fds[0]);
    // A killed child still has to be waited for below, or it would remain as a zombie process.
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        throw EQELException(fmt::format("数据包文件“{}”在 {} 秒内没有读完，可能已损坏，未读取。", path, kJetReadSeconds));
    // Only exit code 2 with a text carries a refusal worded by the child. A signal, another code
    // or a lost message falls to the general one on the next line.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2 && !said.empty()) throw EQELException(said);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw EQELException(damaged);
    // The copy, read into memory: nothing stays in the temporary folder.
    auto db = TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false});
    LimitValues(*db);
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(scratch.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(db->Handle(), "main", source, "main");
        // -1 copies the pages in a single step. Success is reported as SQLITE_DONE, which is
        // mapped to SQLITE_OK for the common test below.
        rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
        if (backup) sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Needed even after a failed open, because SQLite usually returns a handle then too.
    sqlite3_close_v2(source);
    if (rc != SQLITE_OK) throw EQELException(damaged);
    return db;
}
#endif

}  // namespace

// Keeps its own copy of the SQL so that errors from later Bind and Run calls can name the
// statement.
TPackageInsert::TPackageInsert(TSqlDatabase& db, std::string_view sql) : db_(&db), stmt_(nullptr), sql_(sql) {
    const int rc = sqlite3_prepare_v2(db.Handle(), sql_.c_str(), int(sql_.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) db.RaiseError(rc, sql_);
}

TPackageInsert::~TPackageInsert() { sqlite3_finalize(stmt_); }

// The source gives up its statement, so only one of the two objects finalizes it. A moved-from
// insert can only be destroyed or left unused.
TPackageInsert::TPackageInsert(TPackageInsert&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), sql_(std::move(other.sql_)) {}

int TPackageInsert::ParameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

void TPackageInsert::Bind(int index, const TSqlValueRef& value) {
    // Starting from SQLITE_RANGE makes an index outside 1 to ParameterCount fail like the engine's
    // own range error.
    int rc = SQLITE_RANGE;
    if (index >= 1 && index <= ParameterCount()) switch (value.Kind) {
            case TSqlValueKind::Null: rc = sqlite3_bind_null(stmt_, index); break;
            case TSqlValueKind::Integer: rc = sqlite3_bind_int64(stmt_, index, value.Int); break;
            case TSqlValueKind::Float: rc = sqlite3_bind_double(stmt_, index, value.Float); break;
            case TSqlValueKind::Text:
                // SQLITE_TRANSIENT has SQLite copy the bytes before the call returns, so the
                // caller may reuse or free its buffer at once.
                rc = sqlite3_bind_text64(stmt_, index, value.Bytes.data(), value.Bytes.size(), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
                break;
            case TSqlValueKind::Blob:
                rc = sqlite3_bind_blob64(stmt_, index, value.Bytes.data(), value.Bytes.size(), SQLITE_TRANSIENT);
                break;
        }
    if (rc != SQLITE_OK) db_->RaiseError(rc, sql_);
}

// The reset makes the statement ready for the next row, even after a failure. It does not clear
// bindings: a parameter not bound again keeps the value of the previous row. SQLITE_ROW is
// accepted for an insert that returns rows.
void TPackageInsert::Run() {
    const int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) db_->RaiseError(rc, sql_);
}

TPackageFile::TPackageFile(std::string path, std::string tempPath, std::shared_ptr<TSqlDatabase> db,
                           TPackageFormat format)
    : path_(std::move(path)), tempPath_(std::move(tempPath)), db_(std::move(db)), format_(format) {}

// The order matters: the transaction refers to the database and must end first, and the database
// must be closed before its file is removed.
TPackageFile::~TPackageFile() {
    tx_.reset();
    db_.reset();
    dropTemp();
}

// Clearing the path makes a second call do nothing. A package opened for reading has no temporary
// path, so its file is never touched here.
void TPackageFile::dropTemp() noexcept {
    if (tempPath_.empty()) return;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(tempPath_ + suffix, ec);
    tempPath_.clear();
}

bool TPackageFile::IsSQLiteFile(const std::string& path) {
    // The length is given explicitly because the header ends in a zero byte that belongs to the
    // comparison.
    static constexpr std::string_view kHead("SQLite format 3\0", 16);
    return FileHead(path, kHead.size()) == kHead;
}

bool TPackageFile::IsJetFile(const std::string& path) {
    // 4 leading bytes and the 15 characters of the format name make 19; a shorter file is rejected
    // by the length test.
    const std::string head = FileHead(path, 19);
    return head.size() == 19 && head.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 &&
           (head.compare(4, 15, "Standard Jet DB") == 0 || head.compare(4, 15, "Standard ACE DB") == 0);
}

bool TPackageFile::CanReadJet() {
#ifdef K8_HAVE_MDBTOOLS
    return true;
#else
    return false;
#endif
}

// The file at path stays untouched until Commit. A failure here is reported at once, with the
// temporary files already removed.
std::unique_ptr<TPackageFile> TPackageFile::Create(const std::string& path) {
    const std::string temp = TempNameFor(path);
    std::shared_ptr<TSqlDatabase> db;
    try {
        db = TSqlDatabase::Open(temp, {.RunSchemaContributors = false});
        // One self-contained file: no journal beside it once written.
        db->QueryValue("PRAGMA journal_mode=DELETE");
    } catch (const std::exception&) {
        // Closed first, so that the files are no longer in use when they are removed.
        db.reset();
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(temp + suffix, ec);
        throw EQELException(fmt::format("数据包文件“{}”无法创建，请检查文件夹是否存在并可以写入。", path));
    }
    std::unique_ptr<TPackageFile> file(new TPackageFile(path, temp, db, TPackageFormat::SQLite));
    // Begun after the journal mode is set, since SQLite does not change that mode inside a
    // transaction.
    file->tx_ = std::make_unique<TSqlDatabase::Transaction>(*db);
    return file;
}

// The tests go from cheap to costly: existence, size, leading bytes, then the contents. The
// returned object has no temporary path and no transaction, so Commit does nothing on it.
std::unique_ptr<TPackageFile> TPackageFile::Open(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw EQELException(fmt::format("数据包文件“{}”不存在。", path));
    const uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > uintmax_t(DataLimit)) RaisePackageTooLarge(path);
    if (IsSQLiteFile(path)) {
        std::shared_ptr<TSqlDatabase> db;
        try {
            db = TSqlDatabase::Open(path, {.RunSchemaContributors = false, .ReadOnly = true});
            LimitValues(*db);
            // SQLite reads the file only when first asked for something; this query brings a
            // damaged header or schema to light here, not at the caller's first use.
            db->QueryValue("select count(*) from sqlite_master");
        } catch (const std::exception& e) {
            throw EQELException(fmt::format("数据包文件“{}”无法读取：{}", path, e.what()));
        }
        CheckPackageHolds(*db, path, StoredBytes(path));
        return std::unique_ptr<TPackageFile>(new TPackageFile(path, {}, db, TPackageFormat::SQLite));
    }
    if (IsJetFile(path)) {
#ifdef K8_HAVE_MDBTOOLS
        auto db = ReadJetFile(path);
        // No stored size is passed: the Jet file's size does not bound what the SQLite copy holds,
        // so the values are always measured.
        CheckPackageHolds(*db, path);
        return std::unique_ptr<TPackageFile>(new TPackageFile(path, {}, db, TPackageFormat::Jet));
#else
        throw EQELException(fmt::format("数据包文件“{}”是 Jet 数据库，本系统不能读取。", path));
#endif
    }
    throw EQELException(fmt::format("文件“{}”不是数据包文件。", path));
}

void TPackageFile::ExecScript(std::string_view sql) { db_->ExecScript(sql); }

TPackageInsert TPackageFile::PrepareInsert(std::string_view sql) { return TPackageInsert(*db_, sql); }

IQELRecordSet TPackageFile::Query(std::string_view sql) {
    try {
        return db_->Query(sql);
    } catch (const ESqlError&) {
        // Only a too-large value met while reading gets the package message. Other errors, and
        // those raised while writing, pass on unchanged.
        if (Writing() || !TooBig(*db_)) throw;
        RaiseValueTooLarge(path_);
    }
}

// Steps through the result without building a record set. SQLite keeps a column's text and blob
// bytes only until the next step, so the callback must copy what it wants to keep.
void TPackageFile::ForEachRow(std::string_view sql,
                              const std::function<void(const std::vector<TSqlValueRef>&)>& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_->Handle(), sql.data(), int(sql.size()), &stmt, nullptr);
    // Finalizes the statement on every way out, including an exception thrown by the callback.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(stmt, sqlite3_finalize);
    const auto raise = [&](int code) {
        if (!Writing() && (code & 0xff) == SQLITE_TOOBIG) RaiseValueTooLarge(path_);
        sqlimpl::RaiseEngineError(db_->Handle(), code, sql);
    };
    if (rc != SQLITE_OK) raise(rc);
    // An empty text or a mere comment prepares without error but yields no statement; it counts as
    // a result without rows.
    if (!stmt) return;
    std::vector<TSqlValueRef> values(size_t(sqlite3_column_count(stmt)));
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (size_t col = 0; col < values.size(); ++col) values[col] = sqlimpl::ColumnRef(stmt, int(col));
        row(values);
    }
    // The loop also ends on an error, so anything but SQLITE_DONE means the rows were not read to
    // the end.
    if (rc != SQLITE_DONE) raise(rc);
}

Variant TPackageFile::QueryValue(std::string_view sql) {
    try {
        return db_->QueryValue(sql);
    } catch (const ESqlError&) {
        if (Writing() || !TooBig(*db_)) throw;
        RaiseValueTooLarge(path_);
    }
}

std::vector<std::string> TPackageFile::TableNames() {
    std::vector<std::string> names;
    auto rs = db_->Query("select name from sqlite_master where type = 'table' and name not like 'sqlite_%' order by rowid");
    for (rs->First(); !rs->Eof(); rs->Next()) names.push_back(rs->Fields(0).AsString());
    return names;
}

// The table name is a bound value and needs no quoting. An unknown table gives an empty list, and
// generated columns are left out.
std::vector<std::string> TPackageFile::ColumnNames(const std::string& table) {
    std::vector<std::string> names;
    auto rs = db_->Query("select name from pragma_table_info(?) order by cid", {Variant(table)});
    for (rs->First(); !rs->Eof(); rs->Next()) names.push_back(rs->Fields(0).AsString());
    return names;
}

// The database has to be closed before the rename, so the package cannot be queried after a
// successful Commit. A second call finds no temporary path and returns.
void TPackageFile::Commit() {
    if (tempPath_.empty()) return;
    try {
        tx_->Commit();
        tx_.reset();
        db_.reset();
        // Replaces an existing file of that name in one step. Clearing the path afterwards tells
        // the destructor that nothing is left to remove.
        fs::rename(tempPath_, path_);
        tempPath_.clear();
    } catch (const std::exception& e) {
        // Whichever step failed, the transaction and the database are released before the
        // temporary file is dropped, and path_ keeps what it held before.
        tx_.reset();
        db_.reset();
        dropTemp();
        throw EQELException(fmt::format("数据包文件“{}”无法写入：{}", path_, e.what()));
    }
}

}  // namespace platform
