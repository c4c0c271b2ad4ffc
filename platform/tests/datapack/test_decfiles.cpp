// The exchange service's files over real folders: folders listed once by
// path, files with their information, copied and deleted.
#include "test_util.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/datapack/decfiles.h"

namespace test_decfiles {

using namespace platform;
using platform::testing::ErrorOf;

namespace {

namespace fs = std::filesystem;

TEST(DECFiles, FoldersAreListedOnceWithATrailingSeparator) {
    platform::testing::TTempDir dir("k8decfiles-");
    fs::create_directories(dir.path / "send");
    // b.xml is created first but expected second, so the listing goes by name. Its 1500 bytes are
    // about 1.46 KB and count as 2, because sizes are rounded up.
    std::ofstream(dir.path / "send" / "b.xml") << std::string(1500, 'x');
    std::ofstream(dir.path / "send" / "a.xml") << "<root/>";
    TK8DECFileMng mng;
    const std::string send = (dir.path / "send").string();
    TK8DECDir* first = mng.AddDir(send);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Path(), send + "/");
    // The path is compared after the separator is added, so both spellings mean one folder. Null
    // tells the caller that nothing was added.
    EXPECT_EQ(mng.AddDir(send + "/"), nullptr);  // the same folder
    EXPECT_EQ(mng.AddDir(""), nullptr);
    EXPECT_EQ(mng.Dirs().size(), 1u);
    EXPECT_EQ(mng.FindDir(send + "/"), first);
    ASSERT_EQ(first->Files().size(), 2u);
    const TK8DECFile& b = *first->Files()[1];
    EXPECT_EQ(b.FileName(), "b.xml");
    EXPECT_EQ(b.SizeKB(), 2);
    EXPECT_EQ(b.State(), 2);
    EXPECT_GT(b.FileDate(), 0);
    EXPECT_EQ(first->FindFile("a.xml"), first->Files()[0].get());

    const std::string copy = (dir.path / "copy.xml").string();
    b.CopyTo(copy);
    EXPECT_EQ(fs::file_size(copy), 1500u);
    // Deleting removes the file on disk but leaves the entry in the list, which is why a second
    // call can still fail with the file's name. RemoveFile below drops the entry, and b must not
    // be used after that.
    b.DeleteFile();
    EXPECT_FALSE(fs::exists(dir.path / "send" / "b.xml"));
    EXPECT_NE(ErrorOf([&] { b.DeleteFile(); }).find("b.xml"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { b.CopyTo(copy); }).find("b.xml"), std::string::npos);
    first->RemoveFile(&b);
    EXPECT_EQ(first->Files().size(), 1u);
    TK8DECDir& renewed = mng.RenewDir(*first);
    EXPECT_EQ(renewed.Files().size(), 1u);

    // A folder that does not exist gives an empty list, not an exception.
    TK8DECDir missing((dir.path / "none").string());
    EXPECT_TRUE(missing.Files().empty());
}

}  // namespace

}  // namespace test_decfiles
