// A database of its own on the PostgreSQL server the tests were given.
//
// The server is named by K8_TEST_POSTGRES_URL (tools/pg-throwaway starts a
// throwaway one and .ci/run does so for every run). A test asks for a fresh
// database, runs on it, and the database is dropped when the scratch goes:
//
//     platform::testing::TPostgresScratch pg;
//     if (!pg.Available()) GTEST_SKIP() << pg.Absent();   // fails instead when CI=true
//     auto db = platform::TSqlDatabase::Open(pg.Url());
//     platform::testing::TTestSession session(db);
#pragma once

#include <string>

namespace platform::testing {

class TPostgresScratch {
public:
    // Makes the database; nothing when no server was given (a failed
    // assertion when CI=true: there a server is always started).
    TPostgresScratch();
    ~TPostgresScratch();
    TPostgresScratch(const TPostgresScratch&) = delete;
    TPostgresScratch& operator=(const TPostgresScratch&) = delete;

    bool Available() const { return !url_.empty(); }
    // Why there is no database (for the skip message).
    std::string Absent() const;
    // The URL of the fresh database.
    const std::string& Url() const { return url_; }
    // The server's URL as given (the database tests share).
    static std::string ServerUrl();

private:
    std::string name_;
    std::string url_;
};

}  // namespace platform::testing
