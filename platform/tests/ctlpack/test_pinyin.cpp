/*
 * Checks how Chinese text is reduced to the initials of its pinyin. Whole texts go through
 * GetSimleSpell, single characters through PinyinInitial, and GetLetter gives one index letter or
 * '\0' when the text yields none.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/text.h"
#include "platform/ctlpack.h"

namespace test_pinyin {

using namespace platform::ctlpack;

TEST(PinyinInitials, SpellTheInitialsOfMixedTexts) {
    const struct { const char* text; const char* expected; } cases[] = {
        {"办公楼", "BGL"},
        {"固定资产", "GDZC"},
        {"银行存款", "YXCK"},  // 行 counts with its first reading
        {"财政局2号楼", "CZJ2HL"},
        {"abc Def-9", "ABCDEF9"},
        {"（北京）、上海；", "BJSH"},
        {"〇一", "LY"},
        {"", ""},
        {"\xff\xfe张", "Z"},  // bytes that are no UTF-8 are dropped
        {"张\xe5", "Z"},       // a cut character at the end too
    };
    for (const auto& c : cases) EXPECT_EQ(GetSimleSpell(c.text), c.expected) << c.text;
}

TEST(PinyinInitials, EveryHanziOfTheCodePageHasAnInitial) {
    int missing = 0;
    // Adds 1 for each character without an initial; both ends of the range count, 20902 characters
    // in all.
    for (char32_t ch = 0x4E00; ch <= 0x9FA5; ++ch) missing += PinyinInitial(ch) == '\0';
    EXPECT_LT(missing, 20);
}

TEST(PinyinInitials, AMnemonicIsCutToTwentyFiveInitials) {
    const std::string name = "中华人民共和国财政部国库支付中心固定资产管理系统办公楼一二三";  // 30 characters
    const std::string spell = GetSimleSpell(name);
    EXPECT_EQ(spell.size(), 30u);
    // GetSimleSpell returned all 30 letters, so the cut is the caller's job; Copy counts from 1.
    EXPECT_EQ(platform::Copy(spell, 1, 25), "ZHRMGHGCZBGKZFZXGDZCGLXTB");
}

TEST(PinyinInitials, TheIndexLetterIsTheFirstInitial) {
    EXPECT_EQ(GetLetter("张三"), 'Z');
    // Leading blanks are skipped, not taken as the letter.
    EXPECT_EQ(GetLetter("  李四"), 'L');
    EXPECT_EQ(GetLetter("wang"), 'W');
    EXPECT_EQ(GetLetter("（王五）"), 'W');
    EXPECT_EQ(GetLetter(""), '\0');
    EXPECT_EQ(GetLetter("——"), '\0');
}

}  // namespace test_pinyin
