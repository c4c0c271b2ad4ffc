// Bringing a database file of an earlier build up to this build's schema
// (schemaupgrade.h).
#include "platform/sql/schemaupgrade.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "platform/core/sysfile.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "sql/sql_internal.h"

namespace platform {

// (a named namespace: the unity build puts other units' helpers beside these)
namespace upgradeimpl {

struct SchemaColumn {
    std::string Name;
    std::string Type;
    // True for a column that is part of the primary key; such a column cannot be added to an
    // existing table later.
    bool Key = false;
};

struct SchemaObject {
    std::string Type;   // table, index, view, trigger
    std::string Name;
    std::string Table;  // the table an index or trigger belongs to
    std::string Sql;
    std::vector<SchemaColumn> Columns;  // tables
};

// Objects by upper-cased name.
using SchemaObjects = std::map<std::string, SchemaObject>;

// Reads the definitions of a database, whether the reference one or a file to upgrade, into one
// comparable form.
SchemaObjects ReadSchemaObjects(TSqlDatabase& db) {
    SchemaObjects objects;
    // Rows without SQL are indexes the engine made for itself, so there is no text to run again.
    // The underscore is escaped because LIKE takes a bare one as any character.
    auto rs = db.Query(
        "select type, name, tbl_name, sql from sqlite_master where sql is not null and name not like 'sqlite\\_%' "
        "escape '\\' order by rowid");
    for (rs->First(); !rs->Eof(); rs->Next()) {
        SchemaObject o;
        o.Type = rs->Fields(0).AsString();
        o.Name = rs->Fields(1).AsString();
        o.Table = rs->Fields(2).AsString();
        o.Sql = rs->Fields(3).AsString();
        if (o.Type == "table") {
            // hidden = 0 leaves out generated and hidden columns, so these are not compared.
            auto cols = db.Query("select name, type, pk from pragma_table_xinfo(?) where hidden = 0 order by cid",
                                 {Variant(o.Name)});
            for (cols->First(); !cols->Eof(); cols->Next())
                o.Columns.push_back({cols->Fields(0).AsString(), cols->Fields(1).AsString(), cols->Fields(2).AsInt64() > 0});
        }
        objects.emplace(UpperCase(o.Name), std::move(o));
    }
    return objects;
}

// The engine's affinity of a declared type: what a value becomes in the
// column. Two columns of one affinity hold the same values.
const char* AffinityOf(std::string_view declared) {
    // The order of the tests decides when a type holds several of the words. BIGINT gives INTEGER,
    // VARCHAR(20) gives TEXT, and DECIMAL(10,2) matches none and gives NUMERIC.
    const std::string t = UpperCase(declared);
    if (t.find("INT") != std::string::npos) return "INTEGER";
    if (t.find("CHAR") != std::string::npos || t.find("CLOB") != std::string::npos ||
        t.find("TEXT") != std::string::npos)
        return "TEXT";
    if (t.empty() || t.find("BLOB") != std::string::npos) return "BLOB";
    if (t.find("REAL") != std::string::npos || t.find("FLOA") != std::string::npos ||
        t.find("DOUB") != std::string::npos)
        return "REAL";
    return "NUMERIC";
}

// Takes the quotes off a quoted name and turns a doubled closing quote back into one: "a""b"
// becomes a"b. Brackets have no doubling, so ] is left out of that rule.
std::string BareName(const sqlimpl::Token& t) {
    if (t.Kind != sqlimpl::TokKind::QuotedIdent || t.Text.size() < 2) return t.Text;
    std::string out;
    const char close = t.Text.back();
    for (size_t i = 1; i + 1 < t.Text.size(); ++i) {
        out += t.Text[i];
        if (t.Text[i] == close && close != ']') ++i;
    }
    return out;
}

// The definitions of a CREATE TABLE text's columns, by upper-cased name.
std::map<std::string, std::string> ColumnDefinitions(const std::string& createSql) {
    using namespace sqlimpl;
    // The items below point into this list, so it must outlive them.
    const std::vector<Token> t = Tokenize(createSql);
    size_t open = 0;
    while (open < t.size() && !t[open].IsOp("(")) ++open;
    // the items between the parentheses, split at their own commas
    std::vector<std::vector<const Token*>> items(1);
    // Commas split only at depth 0: the one in DECIMAL(10,2) is met at depth 1 and stays in its
    // column. A closing parenthesis met at depth 0 ends the column list, so what follows it is
    // ignored.
    int depth = 0;
    for (size_t i = open + 1; i < t.size(); ++i) {
        if (t[i].IsOp("(")) ++depth;
        if (t[i].IsOp(")") && depth-- == 0) break;
        if (depth == 0 && t[i].IsOp(",")) items.emplace_back();
        else if (t[i].Kind != TokKind::Comment) items.back().push_back(&t[i]);
    }
    std::map<std::string, std::string> defs;
    for (const auto& item : items) {
        const auto first = std::find_if(item.begin(), item.end(), [](const Token* k) { return k->Significant(); });
        if (first == item.end()) continue;
        const Token& name = **first;
        // These words open a table constraint and not a column. From (ID INTEGER, Price
        // DECIMAL(10,2), UNIQUE (ID)) the result holds only ID and PRICE.
        if (name.IsWord("PRIMARY") || name.IsWord("UNIQUE") || name.IsWord("CONSTRAINT") || name.IsWord("FOREIGN") ||
            name.IsWord("CHECK"))
            continue;
        std::string text;
        for (auto k = first; k != item.end(); ++k) text += (*k)->Text;
        defs.emplace(UpperCase(BareName(name)), Trim(text));
    }
    return defs;
}

// Compares whole tokens, so a column called NOTE does not count as NOT.
bool Mentions(const std::string& definition, std::string_view upperWord) {
    for (const auto& tok : sqlimpl::Tokenize(definition))
        if (tok.IsWord(upperWord)) return true;
    return false;
}

// The reference: the schema the registered contributors make, kept while
// neither the contributors nor the registered tables change.
struct Reference {
    std::string Key;
    SchemaObjects Objects;
    // 0 means nothing has been worked out yet; a finished reference never has it.
    int32_t Version = 0;
};

// A cheap fingerprint of what is registered: contributor names, table names and column counts. It
// saves building the reference database on each call.
std::string ReferenceKey() {
    std::string key;
    for (const std::string& name : SchemaContributorNames()) key += name + "\n";
    for (const TQELTableDef& def : RegisteredTables())
        key += fmt::format("{}:{}\n", def.Table->TableName, def.Columns.size());
    return key;
}

const Reference& CurrentReference() {
    static std::mutex lock;
    static Reference kept;
    std::lock_guard guard(lock);
    std::string key = ReferenceKey();
    if (kept.Version != 0 && kept.Key == key) return kept;
    auto db = TSqlDatabase::Open(":memory:");
    Reference ref;
    ref.Objects = ReadSchemaObjects(*db);
    // FNV-1a over the objects in name order, kept positive and non-zero.
    uint32_t h = 2166136261u;
    for (const auto& [name, o] : ref.Objects)
        for (const std::string* part : {&o.Type, &o.Name, &o.Sql})
            for (const unsigned char c : *part + '\n') {
                // Type, name and SQL text all count, so even a respaced CREATE text gives another
                // version. The line break after each part keeps "ab" and "c" from hashing like "a"
                // and "bc".
                h ^= c;
                h *= 16777619u;
            }
    ref.Version = int32_t(h & 0x7fffffffu);
    // 0 is taken twice over: it marks an empty Reference, and it is the user_version of a new
    // SQLite file.
    if (ref.Version == 0) ref.Version = 1;
    ref.Key = std::move(key);
    kept = std::move(ref);
    return kept;
}

const char* KindWord(const std::string& type) {
    if (type == "table") return "表";
    if (type == "index") return "索引";
    if (type == "view") return "视图";
    if (type == "trigger") return "触发器";
    return "对象";
}

std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Copies the database as the engine sees it (a journal's committed pages
// included) into a new file beside it.
std::string KeepCopy(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string stamp = TimeStamp();
    std::string copy = path + "." + stamp + ".bak";
    std::error_code ec;
    // A second copy within the same second takes the ending -2, then -3, and so on, so no earlier
    // copy is overwritten.
    for (int n = 2; fs::exists(copy, ec); ++n) copy = fmt::format("{}.{}-{}.bak", path, stamp, n);
    // Opened read-only and without contributors, so making the copy cannot change the schema of
    // the source.
    auto source = TSqlDatabase::Open(path, {.RunSchemaContributors = false, .ReadOnly = true});
    // Written under another name and renamed: the copy is there whole or not at all.
    const std::string partial = copy + ".tmp";
    fs::remove(partial, ec);
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(partial.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string problem;
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source->Handle(), "main");
        if (!backup) {
            problem = sqlite3_errmsg(target);
        } else {
            // -1 copies all pages in one call. Success is SQLITE_DONE; SQLITE_OK would mean that
            // pages remain.
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE) problem = sqlite3_errstr(rc);
        }
    } else {
        problem = target ? sqlite3_errmsg(target) : sqlite3_errstr(rc);
    }
    // Closing comes before the rename, and its result counts as part of the copy. Closing a null
    // handle does nothing.
    if (sqlite3_close(target) != SQLITE_OK && problem.empty()) problem = "关闭副本失败";
    if (problem.empty()) {
        fs::rename(partial, copy, ec);
        if (ec) problem = SystemErrorText(ec.value());
    }
    if (!problem.empty()) {
        fs::remove(partial, ec);
        fs::remove(partial + "-journal", ec);
        throw ESqlError(fmt::format("不能保存数据库文件“{}”的副本“{}”：{}", path, copy, problem));
    }
    return copy;
}

// Doubles inner quotes, the reverse of BareName: a"b becomes "a""b".
std::string QuotedTableName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace upgradeimpl

using namespace upgradeimpl;

// Lists at most eight names for each kind but gives the full count: ten tables show 10, eight
// names and 等. An empty plan gives an empty text.
std::string TSchemaUpgradePlan::Describe() const {
    std::string out;
    for (const auto& [kind, names] : Added) {
        if (names.empty()) continue;
        std::string list;
        for (size_t i = 0; i < names.size() && i < 8; ++i) list += (i ? "、" : "") + names[i];
        if (names.size() > 8) list += " 等";
        out += fmt::format("{}{} 个{}（{}）", out.empty() ? "添加了 " : "、", names.size(), kind, list);
    }
    return out;
}

int32_t CurrentSchemaVersion() { return CurrentReference().Version; }

bool HasCurrentSchemaVersion(TSqlDatabase& db) {
    if (db.IsServer()) {
        // A server's database keeps the version in a table of its own.
        if (!db.TableExists("k8_schema_version")) return false;
        return db.QueryValue("SELECT count(*) FROM k8_schema_version WHERE application_id = ? AND user_version = ?",
                             {Variant(int64_t(kSchemaApplicationID)), Variant(int64_t(CurrentSchemaVersion()))})
                   .AsInt64() > 0;
    }
    // The version is a hash and has no order, so the only question is whether it is equal; a file
    // cannot be told to be older or newer by it.
    return db.QueryValue("PRAGMA application_id").AsInt64() == kSchemaApplicationID &&
           db.QueryValue("PRAGMA user_version").AsInt64() == CurrentSchemaVersion();
}

void RecordSchemaVersion(TSqlDatabase& db) {
    if (db.IsServer()) {
        // The delete and the insert share one transaction, so the database is never left without
        // its version row.
        TSqlDatabase::Transaction tx(db);
        db.ExecScript("CREATE TABLE IF NOT EXISTS k8_schema_version (application_id bigint NOT NULL, user_version bigint NOT NULL)");
        db.Execute("DELETE FROM k8_schema_version");
        db.Execute("INSERT INTO k8_schema_version (application_id, user_version) VALUES (?, ?)",
                   {Variant(int64_t(kSchemaApplicationID)), Variant(int64_t(CurrentSchemaVersion()))});
        tx.Commit();
        return;
    }
    db.ExecScript(fmt::format("PRAGMA application_id = {}; PRAGMA user_version = {}", kSchemaApplicationID,
                              CurrentSchemaVersion()));
}

// Compares the file with the reference and only plans; nothing is written. The first conflict ends
// the work and returns a plan without statements. Objects the file has beyond the reference are
// ignored.
TSchemaUpgradePlan PlanSchemaUpgrade(TSqlDatabase& file) {
    const Reference& ref = CurrentReference();
    const SchemaObjects have = ReadSchemaObjects(file);
    TSchemaUpgradePlan plan;
    std::vector<std::string> tables, columns, indexes, views, triggers;
    std::vector<std::string> tableSql, columnSql, indexSql, viewSql, triggerSql;
    for (const auto& [key, want] : ref.Objects) {
        const auto found = have.find(key);
        if (found != have.end() && found->second.Type != want.Type) {
            plan.Conflict = fmt::format("本系统的{} {} 在文件中是{}", KindWord(want.Type), want.Name,
                                        KindWord(found->second.Type));
            return plan;
        }
        if (want.Type == "index" || want.Type == "trigger") {
            // one of this schema's names on another table
            if (found != have.end() && !SameText(found->second.Table, want.Table)) {
                plan.Conflict = fmt::format("本系统的{} {} 在文件中属于表 {}，不属于表 {}", KindWord(want.Type),
                                            want.Name, found->second.Table, want.Table);
                return plan;
            }
        }
        if (found == have.end()) {
            if (want.Type == "table") {
                tables.push_back(want.Name);
                tableSql.push_back(want.Sql);
            } else if (want.Type == "index") {
                indexes.push_back(want.Name);
                indexSql.push_back(want.Sql);
            } else if (want.Type == "view") {
                views.push_back(want.Name);
                viewSql.push_back(want.Sql);
            } else if (want.Type == "trigger") {
                triggers.push_back(want.Name);
                triggerSql.push_back(want.Sql);
            }
            continue;
        }
        // An index, view or trigger that is already there is accepted by name and kind; its SQL is
        // not compared.
        if (want.Type != "table") continue;
        const SchemaObject& held = found->second;
        std::map<std::string, std::string> definitions;
        bool parsed = false;
        for (const SchemaColumn& c : want.Columns) {
            const auto at = std::find_if(held.Columns.begin(), held.Columns.end(),
                                         [&](const SchemaColumn& h) { return SameText(h.Name, c.Name); });
            if (at != held.Columns.end()) {
                // Affinity is compared, not the declared text: VARCHAR(20) against TEXT passes,
                // INTEGER against TEXT is a conflict. The string_view makes this a comparison of
                // characters and not of pointers.
                if (std::string_view(AffinityOf(at->Type)) != AffinityOf(c.Type)) {
                    plan.Conflict = fmt::format("表 {} 的列 {} 在文件中为 {} 类型，本系统为 {} 类型", want.Name,
                                                c.Name, at->Type.empty() ? "无" : at->Type, c.Type);
                    return plan;
                }
                continue;
            }
            // The CREATE text is taken apart only when a column is missing, and then once for the
            // table.
            if (!parsed) {
                definitions = ColumnDefinitions(want.Sql);
                parsed = true;
            }
            const auto def = definitions.find(UpperCase(c.Name));
            // SQLite's ADD COLUMN refuses PRIMARY KEY and UNIQUE columns, so a missing one is a
            // conflict and not a statement.
            if (c.Key || def == definitions.end() || Mentions(def->second, "PRIMARY") ||
                Mentions(def->second, "UNIQUE")) {
                plan.Conflict = fmt::format("本系统的表 {} 在文件中缺少键列 {}", want.Name, c.Name);
                return plan;
            }
            // For example, Qty INTEGER NOT NULL goes out with DEFAULT 0 added, and Remark
            // VARCHAR(40) NOT NULL with DEFAULT ''.
            std::string definition = def->second;
            // A required column added to a table with rows needs a value for them.
            if (Mentions(definition, "NOT") && !Mentions(definition, "DEFAULT"))
                definition += std::string_view(AffinityOf(c.Type)) == "TEXT" ? " DEFAULT ''" : " DEFAULT 0";
            columns.push_back(want.Name + "." + c.Name);
            columnSql.push_back(fmt::format("ALTER TABLE {} ADD COLUMN {}", QuotedTableName(want.Name), definition));
        }
    }
    // The order matters: new columns and tables must exist before the indexes, views and triggers
    // that may refer to them.
    for (auto* list : {&tableSql, &columnSql, &indexSql, &viewSql, &triggerSql})
        plan.Statements.insert(plan.Statements.end(), list->begin(), list->end());
    for (auto& [kind, names] : std::initializer_list<std::pair<const char*, std::vector<std::string>*>>{
             {"表", &tables}, {"列", &columns}, {"索引", &indexes}, {"视图", &views}, {"触发器", &triggers}})
        if (!names->empty()) plan.Added.emplace_back(kind, std::move(*names));
    return plan;
}

TSchemaUpgradeResult UpgradeSchema(const std::string& path, const TSchemaUpgradePlan& plan,
                                   const TSqlOpenOptions& options) {
    namespace fs = std::filesystem;
    // A plan with a conflict is refused before the file is touched.
    if (!plan.Conflict.empty()) throw ESqlError(fmt::format("数据库文件“{}”不能升级：{}。", path, plan.Conflict));
    std::error_code ec;
    // Rows a crash left in the write-ahead log go into the file first (the
    // file then holds what a reader sees, and nothing is left to the log).
    if (fs::file_size(path + "-wal", ec) > 0 && !ec) {
        TSqlOpenOptions plain;
        plain.RunSchemaContributors = false;
        TSqlDatabase::Open(path, plain)->QueryValue("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    // A damaged file is refused before anything is written or copied.
    {
        std::string problem;
        try {
            auto look = TSqlDatabase::Open(path, {.RunSchemaContributors = false, .ReadOnly = true});
            // The check stops at the first problem and answers "ok" when there is none. A failure
            // to open or read the file lands in the same variable through the catch.
            problem = look->QueryValue("PRAGMA quick_check(1)").AsString();
            if (SameText(problem, "ok")) problem.clear();
        } catch (const std::exception& e) {
            problem = e.what();
        }
        if (!problem.empty())
            throw ESqlError(fmt::format("数据库文件“{}”已损坏（{}），未升级，文件未改动。", path, problem));
    }
    // The upgrade is made on a copy beside the file, which then takes the
    // file's place in one rename: a failure or a crash before it leaves the
    // file as it was, and no copy of an upgrade that did not happen.
    TSchemaUpgradeResult result;
    result.Copy = KeepCopy(path);
    const std::string work = path + ".upgrading";
    // The side files go too: a log left beside a new working file of the same name could be taken
    // for its own.
    const auto dropWork = [&] {
        std::error_code e;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(work + suffix, e);
    };
    // Does not return: it clears the working files and the kept copy, then throws.
    const auto fail = [&](const std::string& why) {
        dropWork();
        std::error_code e;
        fs::remove(result.Copy, e);
        throw ESqlError(fmt::format("升级数据库文件“{}”失败，文件未改动：{}", path, why));
    };
    // Clears what an interrupted earlier upgrade may have left under the same name.
    dropWork();
    try {
        // Taken from the kept copy, which is complete in one file, and not from the live one.
        fs::copy_file(result.Copy, work, fs::copy_options::overwrite_existing);
        // The working file will replace the original, so it must carry the original's permissions.
        fs::permissions(work, fs::status(path).permissions(), fs::perm_options::replace);
        TSqlOpenOptions bare = options;
        // Contributors must not run on opening: the planned statements go first, and EnsureSchema
        // follows inside the same transaction.
        bare.RunSchemaContributors = false;
        bare.ReadOnly = false;
        auto db = TSqlDatabase::Open(work, bare);
        {
            TSqlDatabase::Transaction tx(*db);
            for (const std::string& sql : plan.Statements) db->ExecScript(sql);
            if (options.RunSchemaContributors) db->EnsureSchema();
            // The version is recorded in the same transaction as the changes, so neither is
            // committed without the other.
            RecordSchemaVersion(*db);
            tx.Commit();
        }
        // The copy whole in its one file before it moves.
        db->QueryValue("PRAGMA wal_checkpoint(TRUNCATE)");
        // The connection is closed before the rename, so nothing still writes under the old name.
        db.reset();
    } catch (const std::exception& e) {
        // db belongs to the try block and is already destroyed here, so the working files are no
        // longer held open when they are deleted.
        fail(e.what());
    }
    fs::rename(work, path, ec);
    if (ec) fail(SystemErrorText(ec.value()));
    // These belong to the replaced file and must not be read as part of the new one. They are
    // often absent, so the error code is ignored.
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(path + suffix, ec);
    TSqlOpenOptions bare = options;
    bare.RunSchemaContributors = false;
    bare.ReadOnly = false;
    // Opened under the final path with the schema already in place, so contributors stay off. The
    // kept copy remains, and result.Copy tells the caller where.
    result.Database = TSqlDatabase::Open(path, bare);
    return result;
}

}  // namespace platform
