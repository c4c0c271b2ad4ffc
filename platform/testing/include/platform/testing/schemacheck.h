// SQL texts checked against the product's schema: a text of the modules (in
// the connection's dialect) is prepared on a fresh database made from the
// registered tables of every package the test loads, as "setup all" makes a
// person's database. A text naming a table or column the product lacks
// fails here instead of on that database; nothing runs, nothing is kept.
//
//     EXPECT_EQ(platform::testing::PrepareOnProductSchema(sql, 2), "") << sql;
//
// A statement that makes or fills a table runs (in a transaction rolled
// back afterwards) so that the statements after it can name the table; the
// engine runs no SQL Server temporary tables ("#T"), and such a text says so.
// With the environment variable K8_PREPARED_SQL_LOG naming a file, every
// text prepared is added to it, one line each (to count the texts checked).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {
class TSqlDatabase;
}

namespace platform::testing {

// "" when every statement of the text prepares; otherwise the engine's
// message with the statement that failed.
std::string PrepareOnProductSchema(std::string_view sql, int sqlType = 1);

// Whether the text is a script for the server's engine that the embedded
// engine does not run: it names a SQL Server temporary table ("#T", outside
// quotes), joins with the old outer-join operators ("*=", "=*") or is procedural (it opens with declare, begin, if, while, exec,
// set, or makes a procedure, function or trigger). Such texts are not
// prepared by ExpectOnProductSchema.
bool IsServerScript(std::string_view sql);

// The check a module's tests run over a SQL text the client runs or builds:
// a server script (above) is skipped, any other text must prepare on the
// product's schema. Answers whether it was prepared.
bool ExpectOnProductSchema(std::string_view sql, int sqlType = 1);

// The text itself, checked as above: `OpenRecordSet(CheckedSql(atom.BuildSQL()))`.
inline std::string CheckedSql(std::string sql, int sqlType = 1) {
    ExpectOnProductSchema(sql, sqlType);
    return sql;
}

// Base data as the product ships it: installs into db the rows that the
// module's setup file (path) gives for the tables named (any case), and
// nothing else of the file, so that a test reads the rows a person's
// database gets from "setup <module>" instead of rows of its own. A table
// the file does not give fails the test.
void InstallShippedRows(TSqlDatabase& db, const std::string& setupPath, std::initializer_list<std::string_view> tables);

}  // namespace platform::testing
