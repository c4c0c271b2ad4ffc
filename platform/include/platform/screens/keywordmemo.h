// A memo that marks keywords: groups of words (a caption, a colour, the
// words), shown in the group's colour wherever they stand in the text, with
// a gutter. Headless, it keeps the groups as data; the shell prints them
// under the memo's text.
//
//     platform::TKeywordMemo memo{this, "meExpr"};
//     memo.KeywordGroups.push_back({"操作符", 0x008000, {"如果", "当", "则"}});
#pragma once

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/screens/controls.h"

namespace platform {

struct TMemoKeywordGroup {
    std::string Caption;
    TColor Color = clDefault;
    std::vector<std::string> Words;
};

class TKeywordMemo : public TMemo {
public:
    using TMemo::TMemo;
    std::vector<TMemoKeywordGroup> KeywordGroups;
    int GutterWidth = 0;
    bool WordWrap = false;

    // The group whose words hold word (compared without regard to case);
    // nullptr when none does.
    const TMemoKeywordGroup* GroupOf(const std::string& word) const;
    void DumpDetails(std::vector<std::string>& lines) const override;
};

}  // namespace platform
