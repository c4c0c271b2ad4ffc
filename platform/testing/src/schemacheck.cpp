/*
 * Checks SQL texts by translating them for SQLite and preparing them on an in-memory database, and
 * installs selected tables of a setup file. ExpectOnProductSchema first sorts out server scripts
 * and then expects an empty error text from PrepareOnProductSchema. The checks of one program
 * share a database, and a transaction around each keeps them from affecting one another.
 */
#include "platform/testing/schemacheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/text.h"
#include "platform/local/setupfile.h"
#include "platform/sql/sqlcompat.h"
#include "platform/sql/sqldb.h"

namespace platform::testing {

namespace {

// One fresh database per test program, made when first asked: the packages
// are loaded by then.
TSqlDatabase& ProductSchemaDatabase() {
    static std::shared_ptr<TSqlDatabase> db = TSqlDatabase::Open(":memory:");
    return *db;
}

// Tells which statements must be run and not just prepared, because later statements of the same
// text may need the tables or columns they make. An update or delete is only prepared.
bool MakesTable(const std::string& statement) {
    const std::string head = LowerCase(Trim(statement).substr(0, 40));
    return head.rfind("create ", 0) == 0 || head.rfind("drop ", 0) == 0 || head.rfind("insert ", 0) == 0 ||
           head.rfind("alter ", 0) == 0;
}

void LogPrepared(std::string_view sql) {
    const char* path = std::getenv("K8_PREPARED_SQL_LOG");
    if (!path || !*path) return;
    std::string line(sql);
    // Line breaks become blanks, so one SQL text takes one line of the log.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::ofstream(path, std::ios::app) << line << "\n";
}

}  // namespace

// Returns an empty text on success, otherwise the message of the first failure. A failed
// translation is reported the same way, before a transaction is begun.
std::string PrepareOnProductSchema(std::string_view sql, int sqlType) {
    LogPrepared(sql);
    TSqlDatabase& db = ProductSchemaDatabase();
    std::vector<std::string> statements;
    try {
        statements = SqlToSQLite(sql, sqlType);
    } catch (const std::exception& e) {
        return e.what();
    }
    // One transaction spans the whole loop, so a select can use a table that an earlier statement
    // created.
    TSqlDatabase::Transaction transaction(db);  // rolled back: nothing is kept
    for (const std::string& statement : statements) {
        try {
            auto prepared = db.Prepare(statement);
            if (MakesTable(statement)) {
                // The list is sized by the statement's own placeholders, so it can run although
                // the caller gave no values.
                prepared.BindAll(TSqlParams(size_t(prepared.ParameterCount())));
                while (prepared.Step()) {
                }
            }
        } catch (const std::exception& e) {
            // One SQL text may translate into several statements, so the message names the one
            // that failed.
            return std::string(e.what()) + "\n" + statement;
        }
    }
    return {};
}

// Copies the named tables in the order asked for, together with the module and source of the file.
// A name that is not found is a test failure, but the tables that were found are still installed.
void InstallShippedRows(TSqlDatabase& db, const std::string& setupPath, std::initializer_list<std::string_view> tables) {
    const TSetupFile shipped = ReadSetupFile(setupPath);
    TSetupFile chosen;
    chosen.Module = shipped.Module;
    chosen.Source = shipped.Source;
    for (std::string_view table : tables) {
        bool found = false;
        for (const TSetupTable& t : shipped.Tables)
            if (SameText(t.Table, table)) {
                chosen.Tables.push_back(t);
                found = true;
            }
        EXPECT_TRUE(found) << setupPath << " gives no rows of " << table;
    }
    InstallSetupFiles(db, {&chosen});
}

bool IsServerScript(std::string_view sql) {
    // A '#' before a name, outside quoted text, names a temporary table.
    char quote = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        // Only the same quote character ends quoted text. A doubled quote, as in 'it''s', closes
        // and reopens it at once, so the state stays right.
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') quote = c;
        // The old outer joins of SQL Server ("a *= b", "a =* b").
        else if ((c == '*' && i + 1 < sql.size() && sql[i + 1] == '=') ||
                 (c == '=' && i + 1 < sql.size() && sql[i + 1] == '*'))
            return true;
        else if (c == '#' && i + 1 < sql.size() &&
                 (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_' || sql[i + 1] == '#'))
            return true;
    }
    std::string head = LowerCase(Trim(std::string(sql.substr(0, 60))));
    // With these turned into blanks, "IF(@a" matches the opening "if " as well.
    for (char& c : head)
        if (c == '\r' || c == '\n' || c == '\t' || c == '(') c = ' ';
    // An opening that ends in a blank matches as a prefix. The bare "begin" must be the whole
    // head, so "beginning" does not count.
    for (const char* opening : {"declare ", "begin ", "begin", "if ", "while ", "exec ", "execute ", "set "})
        if (head.rfind(opening, 0) == 0 && (head.size() == std::string_view(opening).size() ||
                                            std::string_view(opening).back() == ' '))
            return true;
    for (const char* made : {"create procedure", "create proc ", "create function", "create trigger",
                             "create or replace"})
        if (head.rfind(made, 0) == 0) return true;
    return false;
}

// False means the text was skipped as a server script. True means it was checked, even if the
// expectation failed.
bool ExpectOnProductSchema(std::string_view sql, int sqlType) {
    if (IsServerScript(sql)) return false;
    EXPECT_EQ(PrepareOnProductSchema(sql, sqlType), "") << sql;
    return true;
}

}  // namespace platform::testing
