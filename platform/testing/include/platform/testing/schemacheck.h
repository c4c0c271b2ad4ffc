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

#include <string>
#include <string_view>

namespace platform::testing {

// "" when every statement of the text prepares; otherwise the engine's
// message with the statement that failed.
std::string PrepareOnProductSchema(std::string_view sql, int sqlType = 1);

}  // namespace platform::testing
