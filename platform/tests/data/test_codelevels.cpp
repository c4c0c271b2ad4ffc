// Code levels: the parent code under a level setting and the letters-and-digits rule.
#include <gtest/gtest.h>

#include "platform/data/codelevels.h"

namespace test_codelevels {

using namespace platform;

// Checks two helpers for hierarchical codes: one cuts a code back to its parent by level widths,
// the other accepts only ASCII letters and digits.
TEST(CodeLevels, TheParentCodeFollowsTheLevelWidths) {
    // Widths "3|2|2" allow lengths 3, 5 and 7, so "0010203" yields its first five characters. A
    // length between levels, a top-level code or an unreadable width gives an empty parent.
    struct Case {
        const char* code;
        const char* levels;
        const char* parent;
    } cases[] = {
        {"01", "2|2|2", ""},        {"0102", "2|2|2", "01"},   {"010203", "2|2|2", "0102"},
        {"01020", "2|2|2", ""},     {"0010203", "3|2|2", "00102"}, {"0102", "2|x|2", ""},
        {"0102", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetPrntStdCodeByCurCode(c.code, c.levels), c.parent) << c.code << " " << c.levels;
}

TEST(CodeLevels, CodesHoldDigitsAndEnglishLettersOnly) {
    EXPECT_TRUE(IsLettersAndDigits("01Ab9"));
    EXPECT_TRUE(IsLettersAndDigits(""));
    EXPECT_FALSE(IsLettersAndDigits("01 02"));
    EXPECT_FALSE(IsLettersAndDigits("01-2"));
    // Full-width digits look like digits but are refused.
    EXPECT_FALSE(IsLettersAndDigits("０１"));
    EXPECT_FALSE(IsLettersAndDigits("部01"));
}

}  // namespace test_codelevels
