// The server-results tables of the embedded engine, run on a PostgreSQL
// server through the same connection: each statement of both SQL types
// answers the database servers' rows there too, or is refused in the same
// words.
#define K8_SERVER_RESULTS_ON_POSTGRES 1
#include "sql/test_sql_server_results.cpp"
