/*
 * Gives a test its own PostgreSQL database on the server named by K8_TEST_POSTGRES_URL and drops
 * it afterwards. The constructor creates the database and sets the URL that points to it; the
 * destructor removes it. An empty name_ means that nothing was created, either for want of a
 * server or after a failed creation. A missing server is a test failure only in CI.
 */
#include "platform/testing/postgres.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace platform::testing {

namespace {

// Runs one statement on the server's own database; the server's message on failure.
std::string RunOnServer(const std::string& url, const std::string& sql) {
    PGconn* conn = PQconnectdb(url.c_str());
    std::string error;
    if (PQstatus(conn) != CONNECTION_OK) {
        error = PQerrorMessage(conn);
    } else {
        PGresult* r = PQexec(conn, sql.c_str());
        // The message belongs to the result, so it is copied before PQclear frees it.
        if (PQresultStatus(r) != PGRES_COMMAND_OK) error = PQresultErrorMessage(r);
        PQclear(r);
    }
    PQfinish(conn);
    return error;
}

// The URL with its database name replaced.
std::string WithDatabase(const std::string& url, const std::string& name) {
    const size_t scheme = url.find("://");
    const size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (slash == std::string::npos) return url + "/" + name;
    const size_t query = url.find('?', slash);
    return url.substr(0, slash + 1) + name + (query == std::string::npos ? std::string() : url.substr(query));
}

bool InCI() {
    const char* ci = std::getenv("CI");
    return ci && (std::string_view(ci) == "true" || std::string_view(ci) == "1");
}

}  // namespace

std::string TPostgresScratch::ServerUrl() {
    const char* url = std::getenv("K8_TEST_POSTGRES_URL");
    return url ? url : "";
}

TPostgresScratch::TPostgresScratch() {
    const std::string server = ServerUrl();
    if (server.empty()) {
        if (InCI()) ADD_FAILURE() << "CI 中没有启动 PostgreSQL 服务器（K8_TEST_POSTGRES_URL 未设置）。";
        return;
    }
    static std::atomic<int> seq{0};
    // The process id separates test programs running side by side, the counter separates objects
    // within one.
    name_ = fmt::format("k8t_{}_{}", ::getpid(), ++seq);
    const std::string error = RunOnServer(server, "CREATE DATABASE " + name_ + " TEMPLATE template0 ENCODING 'UTF8'");
    if (!error.empty()) {
        ADD_FAILURE() << "不能在测试服务器上建立数据库 " << name_ << "：" << error;
        // Keeps the destructor from dropping a database that this object did not create.
        name_.clear();
        return;
    }
    url_ = WithDatabase(server, name_);
}

TPostgresScratch::~TPostgresScratch() {
    if (name_.empty()) return;
    // FORCE ends sessions still connected, which would otherwise make the drop fail.
    RunOnServer(ServerUrl(), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
}

std::string TPostgresScratch::Absent() const { return "没有 PostgreSQL 服务器（K8_TEST_POSTGRES_URL 未设置）"; }

}  // namespace platform::testing
