// The words a screen shows when a request of the treasury service fails: the
// service's own reason, or, when it gives none, which step failed, so that no
// failure reaches a person as an empty message.
#pragma once

#include <string>

namespace treasury_client {

inline std::string FailureText(const std::string& reason, const std::string& step) {
    for (char c : reason)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return reason;
    return step + "失败：服务没有说明原因。";
}

}  // namespace treasury_client
