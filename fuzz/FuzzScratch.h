// The scratch file a fuzz target hands its input to a file reader through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace k8fuzz {

// A file made once per process in its own fresh folder, under the name
// given (some readers take the table or format from the file's name).
inline const std::string& ScratchFile(const char* fileName) {
    static const std::string file = [fileName] {
        char folder[] = "/tmp/k8fuzz-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        return (std::filesystem::path(folder) / fileName).string();
    }();
    return file;
}

// Writes the input to the scratch file; false when it cannot be written.
inline bool WriteScratch(const std::string& file, const uint8_t* bytes, size_t size) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

}  // namespace k8fuzz
