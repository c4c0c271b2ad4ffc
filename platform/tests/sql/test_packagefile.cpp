// Package files: written under a temporary name and renamed into place,
// blobs kept byte for byte, nothing left behind when dropped or when the
// folder cannot take the file; files that are no package refused by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/sql/packagefile.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/tempdir.h"

namespace test_packagefile {

using platform::TPackageFile;
namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

size_t FilesIn(const fs::path& dir) { return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }

std::string MessageOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const platform::EQELException& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(PackageFile, WrittenCommittedAndReadBackWithItsBlobBytes) {
    platform::testing::TTempDir dir("k8_pkgfile_");
    const std::string path = (dir.path / "out.mdb").string();
    WriteFile(path, "an older package");
    const std::string photo("\x89PNG\0\1\2", 7);
    {
        auto pkg = TPackageFile::Create(path);
        pkg->ExecScript("CREATE TABLE JC_BM([RwID] FLOAT,[StdName] varchar(200),[Photo] IMAGE)");
        auto insert = pkg->PrepareInsert("insert into JC_BM values (?, ?, ?)");
        insert.Bind(1, {platform::TSqlValueKind::Integer, 7, 0, {}});
        insert.Bind(2, {platform::TSqlValueKind::Text, 0, 0, "总公司"});
        insert.Bind(3, {platform::TSqlValueKind::Blob, 0, 0, photo});
        insert.Run();
        EXPECT_FALSE(TPackageFile::IsSQLiteFile(path)) << "the package is written beside the old file";
        pkg->Commit();
    }
    EXPECT_EQ(FilesIn(dir.path), 1u) << "renamed into place, no journal left";
    EXPECT_TRUE(TPackageFile::IsSQLiteFile(path));
    auto in = TPackageFile::Open(path);
    EXPECT_EQ(in->TableNames(), (std::vector<std::string>{"JC_BM"}));
    EXPECT_EQ(in->ColumnNames("JC_BM"), (std::vector<std::string>{"RwID", "StdName", "Photo"}));
    auto rs = in->Query("select [RwID], StdName, Photo from JC_BM");
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(0).AsInteger(), 7);
    EXPECT_EQ(rs->Fields(1).AsString(), "总公司");
    EXPECT_EQ(rs->Fields(2).ValueRef().Kind, platform::TSqlValueKind::Blob);
    EXPECT_EQ(std::string(rs->Fields(2).ValueRef().Bytes), photo);
}

TEST(PackageFile, ADroppedOrUnwritablePackageLeavesNothing) {
    platform::testing::TTempDir dir("k8_pkgfile_");
    const std::string path = (dir.path / "out.mdb").string();
    WriteFile(path, "an older package");
    {
        auto pkg = TPackageFile::Create(path);
        pkg->ExecScript("CREATE TABLE T(A FLOAT)");
    }
    EXPECT_EQ(FilesIn(dir.path), 1u);
    std::ifstream old(path);
    std::string text;
    std::getline(old, text);
    EXPECT_EQ(text, "an older package") << "the old file stays as it was";

    WriteFile(dir.path / "afile", "x");
    const std::string blocked = (dir.path / "afile" / "out.mdb").string();
    EXPECT_EQ(MessageOf([&] { TPackageFile::Create(blocked); }).rfind("数据包文件“" + blocked + "”无法创建", 0), 0u);
    EXPECT_EQ(FilesIn(dir.path), 2u);
}

TEST(PackageFile, AFileThatIsNoPackageIsRefusedByName) {
    platform::testing::TTempDir dir("k8_pkgfile_");
    const std::string text = (dir.path / "notes.mdb").string();
    WriteFile(text, "Standard notes, not a database");
    EXPECT_FALSE(TPackageFile::IsSQLiteFile(text));
    EXPECT_FALSE(TPackageFile::IsJetFile(text));
    EXPECT_EQ(MessageOf([&] { TPackageFile::Open(text); }), "文件“" + text + "”不是数据包文件。");
    const std::string missing = (dir.path / "none.mdb").string();
    EXPECT_EQ(MessageOf([&] { TPackageFile::Open(missing); }), "数据包文件“" + missing + "”不存在。");

    // A Jet header over a broken body: known as Jet, refused when read.
    const std::string jet = (dir.path / "broken.mdb").string();
    WriteFile(jet, std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(300, '\x55'));
    EXPECT_TRUE(TPackageFile::IsJetFile(jet));
    const std::string message = MessageOf([&] { TPackageFile::Open(jet); });
    EXPECT_NE(message, "(no error)");
    EXPECT_NE(message.find(jet), std::string::npos) << message;
}

// A personnel package of another installation in the Jet format is read
// whole; one whose catalogue or table definition is damaged (the reader
// library would end the process on the first, and give no columns on the
// second) is refused by name, and the process goes on.
TEST(PackageFile, DamagedJetPackagesAreRefusedWithoutEndingTheProcess) {
    if (!TPackageFile::CanReadJet()) GTEST_SKIP() << "built without the Jet reader";
    platform::testing::TTempDir dir("k8_pkgjet_");
    std::ifstream in(K8_TESTS_DIR "/../../fuzz/corpus/packagefile/personnel_jet3.mdb", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(good.size(), 16384u);
    const std::string whole = (dir.path / "whole.mdb").string();
    WriteFile(whole, good);
    {
        auto pkg = TPackageFile::Open(whole);
        EXPECT_EQ(pkg->TableNames(), (std::vector<std::string>{"Hr_EmpBaseInfo", "Hr_EmpWorkExperience"}));
        EXPECT_GT(pkg->QueryValue("select count(*) from Hr_EmpBaseInfo").AsInt64(), 0);
    }
    struct Case {
        const char* name;
        size_t at;
        char value;
    } const cases[] = {{"catalogue", 4131, '\x2d'}, {"columns", 12313, '\xe8'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        bytes[c.at] = c.value;
        const std::string path = (dir.path / (std::string(c.name) + ".mdb")).string();
        WriteFile(path, bytes);
        const std::string message = MessageOf([&] { TPackageFile::Open(path); });
        EXPECT_EQ(message.rfind("数据包文件“" + path + "”已损坏", 0), 0u) << message;
    }
    // Cut short: not whole pages.
    const std::string cut = (dir.path / "cut.mdb").string();
    WriteFile(cut, good.substr(0, 5000));
    EXPECT_EQ(MessageOf([&] { TPackageFile::Open(cut); }), "数据包文件“" + cut + "”已损坏，无法读取。");
    EXPECT_EQ(FilesIn(dir.path), 4u) << "the files read are left as they were, nothing beside them";
}

// A package holds at most ValueLimit in one value and DataLimit in all: a
// generated column or a stored value beyond either refuses the file by name
// when it is opened, before any row is read.
TEST(PackageFile, APackageBeyondItsLimitsIsRefusedWhenOpened) {
    const int64_t value = TPackageFile::ValueLimit;
    struct Case {
        const char* name;
        std::string column;  // the declaration of column K
        int rows;
        bool stored;  // K is a stored value of the generated one's size
        const char* refused;  // "" opened
    } const cases[] = {
        {"fits", fmt::format("K BLOB GENERATED ALWAYS AS (zeroblob({})) VIRTUAL", value), 1, false, ""},
        {"seven", fmt::format("K BLOB GENERATED ALWAYS AS (zeroblob({})) VIRTUAL", value), 7, false, ""},
        {"oneover", fmt::format("K BLOB GENERATED ALWAYS AS (zeroblob({})) VIRTUAL", value + 1), 1, false, "超过 32 MB 的值"},
        {"huge", "K BLOB GENERATED ALWAYS AS (zeroblob(600000000)) VIRTUAL", 1, false, "超过 32 MB 的值"},
        {"text", fmt::format("K TEXT GENERATED ALWAYS AS (substr(hex(zeroblob({})), 1)) VIRTUAL", value / 2 + 1), 1,
         false, "超过 32 MB 的值"},
        {"nine", fmt::format("K BLOB GENERATED ALWAYS AS (zeroblob({})) VIRTUAL", value), 9, false,
         "的数据超过 256 MB"},
        {"storedover", "K BLOB", 1, true, "超过 32 MB 的值"},
    };
    platform::testing::TTempDir dir("k8_pkgfile_");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.path / (std::string(c.name) + ".mdb")).string();
        {
            auto pkg = TPackageFile::Create(path);
            pkg->ExecScript("CREATE TABLE Hr_EmpBaseInfo([RwID] FLOAT, " + c.column + ")");
            for (int r = 0; r < c.rows; ++r)
                pkg->ExecScript(c.stored ? fmt::format("insert into Hr_EmpBaseInfo values ({}, zeroblob({}))", r, value + 1)
                                         : fmt::format("insert into Hr_EmpBaseInfo (RwID) values ({})", r));
            pkg->Commit();
        }
        const std::string message = MessageOf([&] { TPackageFile::Open(path); });
        if (*c.refused) {
            EXPECT_EQ(message.rfind("数据包文件“" + path + "”", 0), 0u) << message;
            EXPECT_NE(message.find(c.refused), std::string::npos) << message;
        } else {
            EXPECT_EQ(message, "(no error)");
        }
    }
}

// A package whose rows lie in the write-ahead log beside it (a writer still
// has it open) is measured with them: a value beyond the limit there
// refuses it, though the file itself is small; the same rows within the
// limit open and read back.
TEST(PackageFile, RowsInTheLogBesideThePackageAreMeasured) {
    platform::testing::TTempDir dir("k8_pkgfile_");
    for (const int64_t size : {TPackageFile::ValueLimit + 1, int64_t(1000)}) {
        SCOPED_TRACE(size);
        const std::string path = (dir.path / fmt::format("wal{}.mdb", size)).string();
        auto writer = platform::TSqlDatabase::Open(path, {.RunSchemaContributors = false});
        writer->ExecScript("CREATE TABLE Hr_EmpBaseInfo([RwID] FLOAT, K BLOB)");
        writer->QueryValue("PRAGMA journal_mode=WAL");
        writer->QueryValue("PRAGMA wal_autocheckpoint=0");
        writer->Execute(fmt::format("insert into Hr_EmpBaseInfo values (1, zeroblob({}))", size));
        ASSERT_LT(fs::file_size(path), uintmax_t(1) << 20);
        std::unique_ptr<TPackageFile> pkg;
        const std::string message = MessageOf([&] { pkg = TPackageFile::Open(path); });
        if (size > TPackageFile::ValueLimit) {
            EXPECT_NE(message.find("超过 32 MB 的值"), std::string::npos) << message;
        } else {
            ASSERT_EQ(message, "(no error)");
            EXPECT_EQ(pkg->QueryValue("select length(K) from Hr_EmpBaseInfo").AsInt64(), size);
        }
    }
}

}  // namespace test_packagefile
