// The texts a database's engine runs for an Oracle / SQL Server text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TSqlDatabase;

// The compatibility layer's rendering of the text for the engine of db
// (the embedded engine or a PostgreSQL server), one text per statement.
// Raises ESqlError for what that engine cannot run.
std::vector<std::string> SqlForDatabase(const TSqlDatabase& db, std::string_view sql, int sqlType);

}  // namespace platform
