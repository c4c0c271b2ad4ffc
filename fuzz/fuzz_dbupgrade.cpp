// libFuzzer target for opening a database file a person hands the shell:
// any file is either opened (upgraded when an earlier build made it) or
// refused with EQELException; a refused file stays byte for byte as it was,
// with nothing left beside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "FuzzScratch.h"
#include "K8Shell.h"
#include "platform/core/errors.h"
#include "platform/sql/schemaupgrade.h"

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// The current catalogue's reference schema is built once per process, on the
// first file opened; building it here keeps that one-time cost out of the
// time any single input is given.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)platform::CurrentSchemaVersion();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    namespace fs = std::filesystem;
    const std::string& path = k8fuzz::ScratchFile("k8.db");
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
    if (!k8fuzz::WriteScratch(path, bytes, size)) return 0;
    bool refused = false;
    {
        std::ostringstream out;
        k8shell::TK8Shell shell(out);
        try {
            shell.OpenDatabase(path);
        } catch (const platform::EQELException&) {
            refused = true;
        }
    }
    if (refused) {
        if (FileBytes(path) != std::string(reinterpret_cast<const char*>(bytes), size)) std::abort();
        size_t files = 0;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            (void)entry;
            ++files;
        }
        if (files != 1) std::abort();
    }
    return 0;
}
