#include "platform/testing/schemacheck.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "platform/core/text.h"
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

bool MakesTable(const std::string& statement) {
    const std::string head = LowerCase(Trim(statement).substr(0, 40));
    return head.rfind("create ", 0) == 0 || head.rfind("drop ", 0) == 0 || head.rfind("insert ", 0) == 0 ||
           head.rfind("alter ", 0) == 0;
}

void LogPrepared(std::string_view sql) {
    const char* path = std::getenv("K8_PREPARED_SQL_LOG");
    if (!path || !*path) return;
    std::string line(sql);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::ofstream(path, std::ios::app) << line << "\n";
}

}  // namespace

std::string PrepareOnProductSchema(std::string_view sql, int sqlType) {
    LogPrepared(sql);
    TSqlDatabase& db = ProductSchemaDatabase();
    std::vector<std::string> statements;
    try {
        statements = SqlToSQLite(sql, sqlType);
    } catch (const std::exception& e) {
        return e.what();
    }
    TSqlDatabase::Transaction transaction(db);  // rolled back: nothing is kept
    for (const std::string& statement : statements) {
        try {
            auto prepared = db.Prepare(statement);
            if (MakesTable(statement)) {
                prepared.BindAll(TSqlParams(size_t(prepared.ParameterCount())));
                while (prepared.Step()) {
                }
            }
        } catch (const std::exception& e) {
            return std::string(e.what()) + "\n" + statement;
        }
    }
    return {};
}

}  // namespace platform::testing
