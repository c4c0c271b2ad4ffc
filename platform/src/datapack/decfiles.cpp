// The exchange service's files over the real folders.
#include "platform/datapack/decfiles.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <fmt/format.h>

#include "platform/core/errors.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Gives folder paths one form, so "a" and "a/" compare equal in FindDir. An empty path stays
// empty.
std::string WithSeparator(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

TK8DECFile::TK8DECFile(std::string fullPath) : path_(std::move(fullPath)) { Refresh(); }

void TK8DECFile::Refresh() {
    name_ = fs::path(path_).filename().string();
    std::error_code ec;
    const auto size = fs::file_size(path_, ec);
    // Rounds up to whole kilobytes: 1 byte gives 1, 1024 give 1, 1025 give 2, and an empty file
    // gives 0. If the query fails, the previous size is kept, and the date likewise.
    if (!ec) sizeKB_ = int64_t((size + 1023) / 1024);
    const auto written = fs::last_write_time(path_, ec);
    if (!ec) {
        const auto system = std::chrono::file_clock::to_sys(written);
        date_ = FromTimePoint(std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
    }
}

void TK8DECFile::CopyTo(const std::string& target) const {
    std::error_code ec;
    fs::copy_file(path_, target, fs::copy_options::overwrite_existing, ec);
    if (ec) throw EQELException(fmt::format("无法复制文件“{}”到“{}”：{}", path_, target, ec.message()));
}

void TK8DECFile::DeleteFile() const {
    std::error_code ec;
    // remove returns false without an error code when the file does not exist, so both results are
    // tested and both throw.
    if (!fs::remove(path_, ec) || ec)
        throw EQELException(fmt::format("无法删除文件“{}”：{}", path_, ec ? ec.message() : "文件不存在"));
}

TK8DECDir::TK8DECDir(const std::string& path) : path_(WithSeparator(path)) { Refresh(); }

void TK8DECDir::Refresh() {
    // Destroys the file objects, so pointers obtained from FindFile end here.
    files_.clear();
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().string());
    // Directory iteration has no defined order; sorting by path keeps the list stable between
    // refreshes.
    std::sort(names.begin(), names.end());
    for (auto& name : names) files_.push_back(std::make_unique<TK8DECFile>(std::move(name)));
}

TK8DECFile* TK8DECDir::FindFile(const std::string& fileID) const {
    for (const auto& file : files_)
        if (file->FileID() == fileID) return file.get();
    return nullptr;
}

// Drops the list entry and destroys its object, but leaves the file on disk; DeleteFile does the
// reverse.
void TK8DECDir::RemoveFile(const TK8DECFile* file) {
    std::erase_if(files_, [file](const auto& f) { return f.get() == file; });
}

TK8DECDir* TK8DECFileMng::FindDir(const std::string& path) const {
    const std::string wanted = WithSeparator(path);
    for (const auto& dir : dirs_)
        if (dir->Path() == wanted) return dir.get();
    return nullptr;
}

// Null means an empty path or a folder already listed, so callers wanting the existing one use
// FindDir.
TK8DECDir* TK8DECFileMng::AddDir(const std::string& path) {
    if (path.empty() || FindDir(path)) return nullptr;
    dirs_.push_back(std::make_unique<TK8DECDir>(path));
    return dirs_.back().get();
}

TK8DECDir& TK8DECFileMng::RenewDir(TK8DECDir& dir) {
    for (auto& d : dirs_)
        if (d.get() == &dir) {
            // The new object is built from the old path before the assignment destroys the old
            // one. Afterwards dir is dangling, and callers must go on with the returned reference.
            d = std::make_unique<TK8DECDir>(dir.Path());
            return *d;
        }
    throw EQELException(fmt::format("文件夹“{}”不在列表中。", dir.Path()));
}

}  // namespace platform
