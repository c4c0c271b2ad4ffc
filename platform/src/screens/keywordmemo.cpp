/*
 * Finds the keyword group of a word, inserts text at the caret and adds the groups to the memo's
 * dump.
 */
#include "platform/screens/keywordmemo.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/text.h"

namespace platform {

const TMemoKeywordGroup* TKeywordMemo::GroupOf(const std::string& word) const {
    for (const auto& group : KeywordGroups)
        for (const auto& w : group.Words)
            if (SameText(w, word)) return &group;
    return nullptr;
}

void TKeywordMemo::InsertText(const std::string& text) {
    std::string all = Text();
    // The text goes after the selection and does not replace it: in "abcdef" with SelStart 2 and
    // SelLength 3 it lands at 5. A negative SelStart appends, and a position past the end is cut
    // to the end.
    size_t at = SelStart < 0 ? all.size() : std::min(all.size(), size_t(SelStart) + size_t(std::max(SelLength, 0)));
    all.insert(at, text);
    SetText(all);
    SelStart = int(at + text.size());
    SelLength = 0;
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
