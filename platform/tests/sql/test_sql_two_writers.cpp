// Two connections on one database file, as two processes are: both read
// and write at once (write-ahead log); a write that waits longer than the
// busy timeout for the other writer fails with the system's message and
// leaves nothing of its transaction behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/sql/sqldb.h"

namespace test_sql_two_writers {

using namespace platform;

namespace {

struct TFile {
    std::string Path = (std::filesystem::temp_directory_path() / ("k8_two_writers_" + std::to_string(::getpid()) + ".db")).string();
    ~TFile() {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(Path + suffix);
    }
};

}  // namespace

TEST(SqlTwoWriters, AWriterThatWaitsTooLongFailsWholeWithTheSystemsWords) {
    TFile file;
    TSqlOpenOptions quick;
    quick.RunSchemaContributors = false;
    quick.BusyTimeoutMs = 50;
    auto first = TSqlDatabase::Open(file.Path, quick);
    auto second = TSqlDatabase::Open(file.Path, quick);
    first->ExecScript("create table T (ID integer primary key, Name text)");
    EXPECT_EQ(first->QueryValue("pragma journal_mode").AsString(), "wal");

    TSqlDatabase::Transaction holding(*first);
    first->Execute("insert into T values (1, '甲')");
    // The other still reads what was committed.
    EXPECT_EQ(second->QueryValue("select count(*) from T").AsInt64(), 0);
    try {
        TSqlDatabase::Transaction tx(*second);
        second->Execute("insert into T values (2, '乙')");
        second->Execute("insert into T values (3, '丙')");
        tx.Commit();
        ADD_FAILURE() << "the second writer did not wait";
    } catch (const ESqlError& e) {
        EXPECT_STREQ(e.what(), "数据库正被另一个用户或程序写入，等待超时；本次操作没有完成，所做的修改已全部撤销，请稍后再试。");
    }
    holding.Commit();
    EXPECT_FALSE(second->InTransaction());
    EXPECT_EQ(second->QueryValue("select group_concat(ID) from T").AsString(), "1");
    second->Execute("insert into T values (2, '乙')");  // free again
    EXPECT_EQ(first->QueryValue("select count(*) from T").AsInt64(), 2);
}

}  // namespace test_sql_two_writers
