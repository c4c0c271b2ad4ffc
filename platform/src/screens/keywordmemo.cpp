#include "platform/screens/keywordmemo.h"

#include <fmt/format.h>

#include "platform/core/text.h"

namespace platform {

const TMemoKeywordGroup* TKeywordMemo::GroupOf(const std::string& word) const {
    for (const auto& group : KeywordGroups)
        for (const auto& w : group.Words)
            if (SameText(w, word)) return &group;
    return nullptr;
}

void TKeywordMemo::DumpDetails(std::vector<std::string>& lines) const {
    TMemo::DumpDetails(lines);
    for (const auto& group : KeywordGroups) {
        std::string words;
        for (const auto& w : group.Words) words += (words.empty() ? "" : " ") + w;
        lines.push_back(fmt::format("关键字 {} (${:06X}): {}", group.Caption, uint32_t(group.Color) & 0xFFFFFFu, words));
    }
}

}  // namespace platform
