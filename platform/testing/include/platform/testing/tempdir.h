// A test's own folder under the system's temporary folder, so that tests
// running side by side never share a file name and leave nothing behind.
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

namespace platform::testing {

// A folder named by the prefix and the process ID; removed with all it
// holds at the end.
struct TTempDir {
    std::filesystem::path path;
    explicit TTempDir(const std::string& prefix)
        : path(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~TTempDir() { std::filesystem::remove_all(path); }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
};

}  // namespace platform::testing
