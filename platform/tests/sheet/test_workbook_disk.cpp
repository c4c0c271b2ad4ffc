// Writing workbooks where the disk is full or the folder cannot be written:
// the message names the file asked for and the reason, in this system's words.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/sysfile.h"
#include "platform/sheet/workbook.h"

namespace test_workbook_disk {

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A small file system of its own (tmpfs), so that a full or read-only disk
// can be had; tests skip where mounting is not allowed.
class SmallDisk {
public:
    // The process id and the counter together make the folder name, so neither parallel test runs
    // nor two disks in one process share a mount point. The options go to tmpfs as its mount data,
    // such as "size=64k".
    explicit SmallDisk(const char* options) {
        dir_ = fs::temp_directory_path() / ("k8disk-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::create_directories(dir_);
        // A refused mount is recorded, not thrown. The folder then still exists on the ordinary
        // disk, so a test has to ask Mounted() before it writes.
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options) == 0;
    }
    ~SmallDisk() {
        // The unmount comes before the removal, because a folder in use as a mount point cannot be
        // deleted. MNT_DETACH takes it out of the tree even while a file on it is open.
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool Mounted() const { return mounted_; }
    void MakeReadOnly() {
        // MS_REMOUNT changes the flags of the tmpfs already there; without it a second, empty one
        // would be stacked on top.
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        return names;
    }

private:
    static inline int counter_ = 0;
    fs::path dir_;
    bool mounted_ = false;
};

// The texts all differ, "单位0" to "单位19999", so that packing cannot shrink the sheet enough: 64k
// leaves about 3.3 bytes for each of the 20000 rows.
TSheetData BigSheet() {
    TSheetData s("明细");
    for (int r = 0; r < 20000; ++r) {
        s.SetText(0, r, "单位" + std::to_string(r));
        s.SetNumber(1, r, r * 0.1);
    }
    return s;
}

}  // namespace

TEST(SystemErrorText, SpeaksThisSystemsLanguage) {
    EXPECT_EQ(SystemErrorText(ENOSPC), "磁盘空间已满");
    EXPECT_EQ(SystemErrorText(EACCES), "没有权限");
    EXPECT_EQ(SystemErrorText(EROFS), "文件系统是只读的");
    EXPECT_EQ(SystemErrorText(ENOENT), "文件或文件夹不存在");
    // Only the start is compared, for a code without a text of its own; with EPIPE as 32 it is
    // "系统错误 32：".
    EXPECT_EQ(SystemErrorText(EPIPE).rfind("系统错误 " + std::to_string(EPIPE) + "：", 0), 0u);
}

TEST(WorkbookDisk, FullDiskSaysSoAndLeavesNothing) {
    SmallDisk disk("size=64k");
    if (!disk.Mounted()) GTEST_SKIP() << "no permission to mount a small file system";
    const std::string file = disk.Path("导出.xlsx");
    try {
        WriteWorkbook(file, {BigSheet()});
        FAIL() << "written to a full disk";
    } catch (const EQELException& e) {
        const std::string message = e.what();
        EXPECT_EQ(message, "无法写入Excel文件“" + file + "”：磁盘空间已满。");
    }
    EXPECT_TRUE(disk.Files().empty()) << "no temporary file left";
}

TEST(WorkbookDisk, ReadOnlyFolderNamesTheTargetAndTheReason) {
    SmallDisk disk("size=1m");
    if (!disk.Mounted()) GTEST_SKIP() << "no permission to mount a small file system";
    // A read-only mount refuses root as well, whom permission bits would not stop, and mounting
    // usually needs root.
    disk.MakeReadOnly();
    if (!disk.Mounted()) GTEST_SKIP() << "no permission to remount read-only";
    const std::string file = disk.Path("导出.xlsx");
    TSheetData s("表");
    s.SetText(0, 0, "x");
    try {
        WriteWorkbook(file, {s});
        FAIL() << "written to a read-only file system";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "无法写入Excel文件“" + file + "”：文件系统是只读的。");
    }
}

}  // namespace test_workbook_disk
