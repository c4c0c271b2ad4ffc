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
    // The selection, in bytes of Text(): SelStart -1 is the end of the text.
    int SelStart = -1;
    int SelLength = 0;

    // Inserts text after the selection (the selected text stays), or at the
    // caret when nothing is selected; the caret follows the insertion.
    void InsertText(const std::string& text);

    // The group whose words hold word (compared without regard to case);
    // nullptr when none does.
    const TMemoKeywordGroup* GroupOf(const std::string& word) const;
    void DumpDetails(std::vector<std::string>& lines) const override;
};

}  // namespace platform
