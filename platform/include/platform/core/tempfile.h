// Writing a file whole or not at all: the content goes to a temporary file
// beside the target (same folder, so the rename replaces the target in one
// step) and is renamed into place; the temporary file goes when anything
// fails before.
//
//     platform::TTempFile temp(target);
//     write_everything_to(temp.Path());
//     std::error_code ec;
//     temp.Commit(ec);                // ec: the rename failed; raise in the caller's words
//
// WriteFileReplacing does the same for content written to a stream.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string_view>
#include <system_error>

namespace platform {

class TTempFile {
public:
    // A fresh temporary name beside target ("<target>.~<process>-<n>.tmp");
    // nothing is created yet.
    explicit TTempFile(std::filesystem::path target);
    // Removes the temporary file unless it was committed.
    ~TTempFile();
    TTempFile(TTempFile&& other) noexcept;
    TTempFile& operator=(TTempFile&&) = delete;
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    const std::filesystem::path& Target() const { return target_; }
    // Renames the temporary file onto the target; ec tells why it failed
    // (the temporary file is then still removed on destruction).
    void Commit(std::error_code& ec);
    // The same, raising EQELException "文件[<target>]无法写入：<reason>".
    void Commit();

private:
    std::filesystem::path target_;
    std::filesystem::path path_;
    bool done_ = false;
};

// Writes target through write, whole or not at all. Raises EQELException
// "文件[<temporary>]无法创建。", "文件[<target>]写入失败。" or
// "文件[<target>]无法写入：<reason>"; exceptions of write pass through.
void WriteFileReplacing(const std::filesystem::path& target, const std::function<void(std::ostream&)>& write);
// WriteFileReplacing for content already in memory.
void WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes);

}  // namespace platform
