// Row identifiers on a database server: taken from the counter table in a
// short transaction of their own on a second connection, so that writers
// saving at once do not wait for each other's commits. Identifiers of a
// transaction that rolls back are not handed out again (a gap).
#pragma once

#include <string_view>

namespace platform::sqlimpl {

// (table, identifier column, the table's highest identifier, how many):
// the first of `how many` identifiers above both the counter and the
// highest identifier. Run through TSqlDatabase::QueryValue on a server.
inline constexpr std::string_view kServerTakeRowIDs = "select k8_take_row_ids(?, ?, ?, ?)";

}  // namespace platform::sqlimpl
