// Exchange files written where the disk is full or cannot be written: the
// message names the file asked for (never the temporary one) and the reason.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "K8_DEC.h"
#include "platform/core/errors.h"

namespace test_ExchangeDisk {

using namespace assets_jobs;
namespace fs = std::filesystem;

namespace {

// Mounts a tmpfs of its own on a fresh temporary directory and takes both away again when the
// object goes out of scope, so each case starts with an empty disk.
class SmallDisk {
public:
    explicit SmallDisk(const char* options, bool readOnly = false) {
        // The process id separates parallel test runs, the counter separates the disks within one
        // run.
        dir_ = fs::temp_directory_path() / ("k8xdisk-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::create_directories(dir_);
        // Mounting needs privileges, so a failure is kept in mounted_ for the caller to ask about
        // instead of being thrown.
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options) == 0;
        if (mounted_ && readOnly)
            mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // The unmount comes first, since files on a read-only mount could not be deleted; MNT_DETACH
    // lets it succeed while the mount is busy.
    ~SmallDisk() {
        ::umount2(dir_.c_str(), MNT_DETACH);
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool Mounted() const { return mounted_; }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    size_t FileCount() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
        return n;
    }

private:
    static inline int counter_ = 0;
    fs::path dir_;
    bool mounted_ = false;
};

// Other exception types pass through and fail the test; the fixed text makes a missing error show
// up in the comparison.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const platform::EQELException& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(ExchangeDisk, WritingSaysWhyAndNamesTheTarget) {
    struct Case {
        const char* what;
        const char* options;
        bool readOnly;
        const char* reason;
    } cases[] = {
        {"full disk", "size=16k", false, "磁盘空间已满"},
        {"read-only folder", "size=1m", true, "文件系统是只读的"},
    };
    for (const auto& c : cases) {
        SmallDisk disk(c.options, c.readOnly);
        // Skipping leaves the whole test, so later cases do not run either.
        if (!disk.Mounted()) GTEST_SKIP() << "no permission to mount a small file system";
        const std::string file = disk.Path("交换.xml");
        // 64 KiB is four times the 16k disk but fits the 1m one, where only the read-only flag can
        // stop the write.
        const std::string error = ErrorOf([&] { WriteExchangeFile(file, std::string(64 * 1024, 'x')); });
        EXPECT_EQ(error, "文件[" + file + "]无法写入：" + c.reason + "。") << c.what;
        EXPECT_EQ(disk.FileCount(), 0u) << c.what << ": nothing left behind";
    }
}

}  // namespace test_ExchangeDisk
