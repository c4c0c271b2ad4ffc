// Small helpers shared by the platform's tests.
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/core/errors.h"

namespace platform::testing {

// The message of the EQELException (or derived) that f raises;
// "(no error)" when it raises nothing.
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const EQELException& e) {
        return e.what();
    }
    return "(no error)";
}

// A folder of its own under the system's temporary folder, named by the
// prefix and the process ID; removed with all it holds at the end.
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
