/*
 * Helpers around POSIX file calls: they turn errno values into readable text, look for the reason
 * a write failed, read a file up to a limit and flush files and folders to disk. The read and
 * flush functions that report a result return 0 or an errno value, which SystemErrorText can
 * translate.
 */
#include "platform/core/sysfile.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {

std::string SystemErrorText(int error) {
    switch (error) {
        case ENOSPC: return "磁盘空间已满";
        case EDQUOT: return "超出磁盘配额";
        case EACCES:
        case EPERM: return "没有权限";
        case EROFS: return "文件系统是只读的";
        case ENOENT: return "文件或文件夹不存在";
        case ENOTDIR: return "路径中有一项不是文件夹";
        case EISDIR: return "这是一个文件夹";
        case ENAMETOOLONG: return "文件名太长";
        case EIO: return "读写设备出错";
        case EMFILE:
        case ENFILE: return "打开的文件太多";
        case EEXIST: return "文件已存在";
        case EBUSY:
        case ETXTBSY: return "文件正被使用";
        case EFBIG: return "文件太大";
        case EXDEV: return "不能跨文件系统移动";
        default: break;
    }
    char buf[256];
    // The GNU strerror_r returns the text and may leave buf unused, so the returned pointer is
    // what counts.
    const char* text = strerror_r(error, buf, sizeof buf);
    return "系统错误 " + std::to_string(error) + "：" + text;
}

// Probes the target's folder after a failed write; an empty result means that no reason was found.
std::string WriteFailureReason(const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Made absolute first because a bare file name has an empty parent path.
    fs::path folder = fs::absolute(target, ec).parent_path();
    if (::access(folder.c_str(), F_OK) != 0) return SystemErrorText(errno);
    if (::access(folder.c_str(), W_OK) != 0) return SystemErrorText(errno);
    struct statvfs vfs {};
    if (::statvfs(folder.c_str(), &vfs) == 0) {
        if (vfs.f_flag & ST_RDONLY) return SystemErrorText(EROFS);
        // Free inodes are judged only if the file system reports a total; one that reports 0 of 0
        // is not full.
        if (vfs.f_bavail == 0 || (vfs.f_favail == 0 && vfs.f_files != 0)) return SystemErrorText(ENOSPC);
    }
    return {};
}

int ReadFileAtMost(const std::string& path, size_t maxBytes, std::string& content) {
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        if (n == 0) break;
        // With a limit of 100000, a first read of 65536 bytes and a second of 40000, 34464 bytes
        // are still added and EFBIG is returned. A file of exactly maxBytes passes.
        if (content.size() + size_t(n) > maxBytes) {
            content.append(buf, maxBytes - content.size());
            error = EFBIG;
            break;
        }
        content.append(buf, size_t(n));
    }
    ::close(fd);
    return error;
}

int FlushFileToDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    // fsync works on the file, not on what this descriptor wrote, so a read-only descriptor will
    // do.
    if (::fsync(fd) != 0) error = errno;
    ::close(fd);
    return error;
}

void FlushFolderOf(const std::string& path) {
    std::error_code ec;
    const auto folder = std::filesystem::absolute(path, ec).parent_path();
    // A new or renamed name lives in the folder, which needs its own fsync to survive a power
    // loss. Errors are ignored here.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace platform
