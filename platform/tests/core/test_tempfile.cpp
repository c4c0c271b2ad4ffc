// Writing a file whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/tempfile.h"

namespace test_tempfile {

using namespace platform;
namespace fs = std::filesystem;

namespace {

class TempFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name in the path keeps the tests of this fixture out of the folders of one
        // another.
        folder_ = fs::temp_directory_path() / ("k8_tempfile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since the tests count the entries of the
        // folder.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Opened as binary, so line ends are compared as they are on disk.
    std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts direct entries, folders included; it does not look inside them.
    size_t FileCount() { return size_t(std::distance(fs::directory_iterator(folder_), fs::directory_iterator())); }

    fs::path folder_;
};

}  // namespace

TEST_F(TempFileTest, ReplacesTheTargetWhole) {
    const fs::path target = folder_ / "out.txt";
    // The unnamed stream closes at the end of this statement, so the old content is on disk before
    // the replacement starts.
    std::ofstream(target) << "old";
    WriteFileReplacing(target, [](std::ostream& out) { out << "new content"; });
    EXPECT_EQ(Read(target), "new content");
    EXPECT_EQ(FileCount(), 1u) << "no temporary file left";
}

TEST_F(TempFileTest, AFailedWriteLeavesTheTargetAsItWasAndNoTemporaryFile) {
    const fs::path target = folder_ / "out.txt";
    std::ofstream(target) << "old";
    // The callback fails after writing part of the content. Its exception must reach the caller,
    // and "half" must not reach the target.
    EXPECT_THROW(WriteFileReplacing(target,
                                    [](std::ostream& out) {
                                        out << "half";
                                        throw EQELException("写入中断。");
                                    }),
                 EQELException);
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(TempFileTest, ARenameThatCannotReplaceTheTargetIsReportedAndCleanedUp) {
    const fs::path target = folder_ / "busy";
    fs::create_directories(target / "inside");  // a non-empty folder cannot be replaced by a file
    try {
        WriteFileReplacing(target, [](std::ostream& out) { out << "x"; });
        FAIL() << "no error";
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("无法写入"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(target));
    // The one entry is the folder "busy"; the temporary file is gone although the rename failed.
    EXPECT_EQ(FileCount(), 1u);

    TTempFile temp(folder_ / "kept.txt");
    // The stream is again closed at once, before Commit moves the file to its final name.
    std::ofstream(temp.Path()) << "kept";
    std::error_code ec;
    temp.Commit(ec);
    EXPECT_FALSE(ec);
    EXPECT_EQ(Read(folder_ / "kept.txt"), "kept");
    // After a commit nothing is left under the temporary name.
    EXPECT_FALSE(fs::exists(temp.Path()));
}

TEST_F(TempFileTest, ATemporaryFileNotCommittedGoesWithItsScope) {
    fs::path path;
    {
        // Two objects for the same target at the same time must not write into one file.
        TTempFile temp(folder_ / "a.txt");
        TTempFile other(folder_ / "a.txt");
        EXPECT_NE(temp.Path(), other.Path()) << "each write has its own name";
        EXPECT_EQ(temp.Path().parent_path(), folder_);
        path = temp.Path();
        std::ofstream(path) << "x";
    }
    // Leaving the scope without Commit removes the temporary file, and the target name was never
    // created.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(folder_ / "a.txt"));
}

}  // namespace test_tempfile
