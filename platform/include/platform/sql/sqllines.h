// The text of a statement written as its fragments, one a line: the
// fragments joined by a line break, none before the first or after the last.
//
//     const std::string sql = platform::SqlLines({" Select * From (", "  where 1=1 " + cond});
#pragma once

#include <initializer_list>
#include <string>

namespace platform {

inline std::string SqlLines(std::initializer_list<std::string> fragments) {
    std::string out;
    bool first = true;
    for (const std::string& f : fragments) {
        if (!first) out += '\n';
        out += f;
        first = false;
    }
    return out;
}

}  // namespace platform
