// Temporary file beside a target, renamed into place when complete.
#include "platform/core/tempfile.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "platform/core/errors.h"

namespace platform {

TTempFileTarget::TTempFileTarget(std::string target) : target_(std::move(target)) {
    static std::atomic<unsigned> counter{0};
    path_ = fmt::format("{}.~{}-{}.tmp", target_, ::getpid(), counter++);
}

TTempFileTarget::~TTempFileTarget() {
    if (!committed_) std::remove(path_.c_str());
}

void TTempFileTarget::Commit() {
    std::error_code ec;
    std::filesystem::rename(path_, target_, ec);
    if (ec) throw EQELException(fmt::format("文件“{}”无法写入：{}", target_, ec.message()));
    committed_ = true;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    TTempFileTarget target(path);
    {
        std::ofstream out(target.Path(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) throw EQELException(fmt::format("文件“{}”无法写入。", path));
    }
    target.Commit();
}

}  // namespace platform
