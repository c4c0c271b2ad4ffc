/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target, so
 * readers see the old or the new content. Without a successful Commit the destructor removes the
 * temporary file.
 */
#include "platform/core/tempfile.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>

#include "platform/core/errors.h"

namespace platform {

TTempFile::TTempFile(std::filesystem::path target) : target_(std::move(target)) {
    static std::atomic<unsigned> counter{0};
    path_ = target_;
    // For a.txt this gives a name like a.txt.~123-0.tmp. Staying in the target's folder keeps the
    // rename within one folder, and process id and counter keep parallel writers apart.
    path_ += ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

TTempFile::TTempFile(TTempFile&& other) noexcept
    : target_(std::move(other.target_)), path_(std::move(other.path_)), done_(other.done_) {
    // Otherwise the moved-from object's destructor would still try to remove a file.
    other.done_ = true;
}

TTempFile::~TTempFile() {
    if (done_) return;
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

void TTempFile::Commit(std::error_code& ec) {
    std::filesystem::rename(path_, target_, ec);
    if (!ec) done_ = true;
}

void TTempFile::Commit() {
    std::error_code ec;
    Commit(ec);
    if (ec) throw EQELException("文件[" + target_.string() + "]无法写入：" + ec.message());
}

void WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes) {
    WriteFileReplacing(target, [bytes](std::ostream& out) { out.write(bytes.data(), std::streamsize(bytes.size())); });
}

void WriteFileReplacing(const std::filesystem::path& target, const std::function<void(std::ostream&)>& write) {
    TTempFile temp(target);
    {
        std::ofstream out(temp.Path(), std::ios::binary | std::ios::trunc);
        if (!out) throw EQELException("文件[" + temp.Path().string() + "]无法创建。");
        write(out);
        // Closing writes out the buffer, so a full disk shows in the check below, before the
        // rename.
        out.close();
        if (!out) throw EQELException("文件[" + target.string() + "]写入失败。");
    }
    temp.Commit();
}

}  // namespace platform
