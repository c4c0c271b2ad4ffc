/*
 * Keeps one clipboard text in process memory; reading returns a copy and writing replaces it, both
 * under the same mutex, so threads cannot meet a half-replaced string.
 */
#include "platform/screens/clipboard.h"

#include <mutex>

namespace platform {

namespace {
std::mutex& ClipboardMutex() {
    static std::mutex m;
    return m;
}
std::string& ClipboardStore() {
    static std::string text;
    return text;
}
}  // namespace

std::string ClipboardText() {
    std::lock_guard lock(ClipboardMutex());
    return ClipboardStore();
}

void SetClipboardText(std::string text) {
    std::lock_guard lock(ClipboardMutex());
    ClipboardStore() = std::move(text);
}

}  // namespace platform
