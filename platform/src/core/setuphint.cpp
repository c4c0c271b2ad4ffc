/*
 * Holds one process-wide finder callback and turns the command it answers into a hint text, or an
 * empty string.
 */
#include "platform/core/setuphint.h"

#include <mutex>

namespace platform {

namespace {

std::mutex& SetupHintLock() {
    static std::mutex lock;
    return lock;
}

TSetupHintFinder& SetupHintFinder() {
    static TSetupHintFinder finder;
    return finder;
}

}  // namespace

void SetSetupHintFinder(TSetupHintFinder finder) {
    std::lock_guard<std::mutex> hold(SetupHintLock());
    SetupHintFinder() = std::move(finder);
}

std::string SetupHint(std::string_view table, std::string_view column, const std::string& value) {
    TSetupHintFinder finder;
    {
        std::lock_guard<std::mutex> hold(SetupHintLock());
        // Copied under the lock and called after its release, so a finder may itself call
        // SetSetupHintFinder without deadlocking.
        finder = SetupHintFinder();
    }
    if (!finder) return {};
    const std::string command = finder(table, column, value);
    return command.empty() ? std::string() : "可用命令“" + command + "”安装。";
}

}  // namespace platform
