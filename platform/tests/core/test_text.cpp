/*
 * Checks the text helpers: conversion between UTF-8 and GBK, comparison and trimming, one-based
 * searching and cutting, splitting, quoting, and the reading of numbers. Many tests run a table of
 * inputs with their expected results, and ErrorOf turns a thrown error into its message so that
 * the wording can be compared. The number readers come in related forms, one that throws, one that
 * returns false and one that returns a default, and the tests hold them to the same rules on what
 * is a number.
 */
#include "test_util.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace test_text {

using namespace platform;
using platform::testing::ErrorOf;

namespace {

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    // The bytes are taken as unsigned: with a signed char, 0xD6 would be negative and c >> 4 would
    // index before the digits. As unsigned it gives 13 and 6, "D6".
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

std::string unhex(const std::string& h) {
    std::string s;
    // The condition i + 1 < size also holds off the empty text, where size - 1 would wrap around.
    // A single digit left at the end is ignored.
    for (std::size_t i = 0; i + 1 < h.size(); i += 2) s += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// GBK
// ---------------------------------------------------------------------------

struct GbkCase {
    const char* utf8;
    // Upper-case digits, as hex() writes them, because the two are compared as text.
    const char* gbkHex;
};

TEST(TextGbk, EncodesAndDecodesAsCodePage936) {
    const GbkCase cases[] = {
        {"abc", "616263"},
        {"中文", "D6D0CEC4"},
        {"原因过长，应重新输入。", "D4ADD2F2B9FDB3A4A3ACD3A6D6D8D0C2CAE4C8EBA1A3"},
        {"￥12", "A3A43132"},
        {"€", "80"},      // code page 936 only: not in plain GBK
        {"·", "A1A4"},    // U+00B7 (GB2312 tables give U+30FB)
        {"—", "A1AA"},    // U+2014 (GB2312 tables give U+2015)
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        // Each row is checked in both directions, so the table needs one-to-one pairs.
        EXPECT_EQ(hex(toGbk(c.utf8)), c.gbkHex);
        EXPECT_EQ(fromGbk(unhex(c.gbkHex)), c.utf8);
    }
}

TEST(TextGbk, UserDefinedAreasRoundTripThroughPrivateUse) {
    // Areas 1 and 2 have 94 cells in a row, trail bytes A1 to FE: U+E000 is AAA1 and 93 cells on,
    // U+E05D is AAFE. Area 3 has 96 in a row, 40 to A0 without 7F, so A17E is followed by A180 and
    // U+E526 opens the next row at A240.
    const GbkCase cases[] = {
        {"\uE000", "AAA1"}, {"\uE05D", "AAFE"}, {"\uE233", "AFFE"},  // area 1
        {"\uE234", "F8A1"}, {"\uE4C5", "FEFE"},                      // area 2
        {"\uE4C6", "A140"}, {"\uE504", "A17E"}, {"\uE505", "A180"},  // area 3 skips 0x7F
        {"\uE525", "A1A0"}, {"\uE526", "A240"}, {"\uE765", "A7A0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gbkHex);
        EXPECT_EQ(fromGbk(unhex(c.gbkHex)), c.utf8);
        EXPECT_EQ(hex(toGbk(c.utf8)), c.gbkHex);
    }
    // mixed with ordinary text on both sides
    const std::string mixed = "名\uE000称a\uE765";
    // The expected text is split by character: two ordinary ones of two bytes, one "a" of a single
    // byte, and the two private-use ones.
    EXPECT_EQ(hex(toGbk(mixed)), "C3FB" "AAA1" "B3C6" "61" "A7A0");
    EXPECT_EQ(fromGbk(toGbk(mixed)), mixed);
    // just past the mapped private-use range there is no GBK code
    EXPECT_THROW(toGbk("\uE766"), EConvertError);
}

TEST(TextGbk, ByteLengthCountsChineseAsTwoBytes) {
    EXPECT_EQ(gbkLength(""), 0u);
    EXPECT_EQ(gbkLength("abc"), 3u);
    EXPECT_EQ(gbkLength("原因"), 4u);
    EXPECT_EQ(gbkLength("a中b"), 4u);
    // The euro sign is the single byte 80, so not every character outside ASCII counts as two.
    EXPECT_EQ(gbkLength("€"), 1u);
    // a reason of 25 Chinese characters is exactly the 50-byte limit
    std::string reason;
    for (int i = 0; i < 25; ++i) reason += "退";
    // The same 25 characters take three bytes each in UTF-8 and two in GBK, so the size of the
    // string must not be used for the limit.
    EXPECT_EQ(reason.size(), 75u);
    EXPECT_EQ(gbkLength(reason), 50u);
}

TEST(TextGbk, LongTextRoundTripsPastTheConverterBuffer) {
    std::string text;
    // Every seventh character takes one byte, which keeps the two-byte ones from lining up with a
    // buffer of even size. The 429 single and 2571 double characters make 5571 bytes.
    for (int i = 0; i < 3000; ++i) text += i % 7 == 0 ? "x" : "汉";
    const std::string gbk = toGbk(text);
    EXPECT_EQ(gbk.size(), gbkLength(text));
    EXPECT_GT(gbk.size(), 5000u);
    EXPECT_EQ(fromGbk(gbk), text);
}

TEST(TextGbk, RejectsWhatIsNotGbkNamingTheOffset) {
    // Offsets in these messages count bytes from zero: 41 and 42 are good, FF is byte 2.
    EXPECT_EQ(ErrorOf([] { fromGbk(unhex("4142FF")); }),
              "The text is not valid GBK: byte 2 (FF) is not a GBK character");
    // D6 opens a two-byte character and the text ends there, so the offset names that first byte.
    EXPECT_EQ(ErrorOf([] { fromGbk(unhex("41D6")); }),
              "The text is not valid GBK: it ends inside a character (byte 1)");
    EXPECT_EQ(ErrorOf([] { fromGbk(unhex("D6D0A2AB")); }),  // a cell code page 936 leaves empty
              "The text is not valid GBK: byte 2 (A2 AB) is not a GBK character");
    EXPECT_THROW(fromGbk(unhex("817F")), EConvertError);  // 0x7F is never a trail byte
    EXPECT_THROW(fromGbk(unhex("8130")), EConvertError);  // four-byte GB18030 forms are not GBK

    // Valid UTF-8 without a GBK code and broken UTF-8 have messages of their own; the offsets
    // refer to the UTF-8 input.
    EXPECT_EQ(ErrorOf([] { toGbk("ab\U0001F600"); }),
              "The text cannot be written in GBK: the character U+1F600 at byte 2 has no GBK code");
    EXPECT_EQ(ErrorOf([] { toGbk("中\xC3"); }), "The text is not valid UTF-8 (byte 3)");
    EXPECT_THROW(toGbk("\xC0\xAF"), EConvertError);      // overlong "/"
    EXPECT_THROW(toGbk("\xED\xA0\x80"), EConvertError);  // a surrogate
    EXPECT_THROW(gbkLength("\xE4\xB8"), EConvertError);  // truncated
}

// ---------------------------------------------------------------------------
// Comparison, case, trimming
// ---------------------------------------------------------------------------

TEST(TextCompare, FoldsAsciiLettersOnly) {
    EXPECT_TRUE(SameText("Sys_OrgUnit", "SYS_ORGUNIT"));
    EXPECT_TRUE(SameText("", ""));
    EXPECT_FALSE(SameText("abc", "abcd"));
    EXPECT_TRUE(SameText("中文A", "中文a"));
    EXPECT_FALSE(SameText("é", "É"));  // not ASCII: compared as bytes
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_GT(CompareText("b", "A"), 0);
    EXPECT_LT(CompareText("ab", "abc"), 0);
    EXPECT_GT(CompareText("_", "a"), 0);  // letters fold to upper case, so '_' (0x5F) sorts after them
    // CompareStr goes by byte values, 0x42 before 0x61, while CompareText above puts "b" after
    // "A".
    EXPECT_LT(CompareStr("B", "a"), 0);
    // The bytes of the Chinese character pass through unchanged.
    EXPECT_EQ(UpperCase("abc中xyz"), "ABC中XYZ");
    EXPECT_EQ(LowerCase("ABC中XYZ"), "abc中xyz");
}

TEST(TextTrim, RemovesBlanksAndControlCharacters) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft(" \t a b \r\n"), "a b \r\n");
    EXPECT_EQ(TrimRight(" \t a b \r\n"), " \t a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("　中　"), "　中　");  // the ideographic space is text
}

// ---------------------------------------------------------------------------
// Searching, cutting, replacing
// ---------------------------------------------------------------------------

TEST(TextPosCopy, AreOneBasedAsTheRunTime) {
    EXPECT_EQ(Pos("b", "abcb"), 2u);
    // The third argument is where the search starts, but the result still counts from the
    // beginning of the text.
    EXPECT_EQ(Pos("b", "abcb", 3), 4u);
    EXPECT_EQ(Pos("x", "abc"), 0u);
    // Zero means not found, and an empty search text counts as not found.
    EXPECT_EQ(Pos("", "abc"), 0u);
    EXPECT_EQ(Pos("a", "abc", 9), 0u);

    struct CopyCase {
        const char* s;
        int index, count;
        const char* expected;
    };
    // An index below one is taken as one without shortening the count, so -3 with count 2 still
    // gives "ab". A count past the end is cut off, and a count of zero or less gives nothing.
    const CopyCase cases[] = {
        {"abcdef", 2, 3, "bcd"}, {"abcdef", 0, 2, "ab"}, {"abcdef", -3, 2, "ab"}, {"abcdef", 5, 10, "ef"},
        {"abcdef", 7, 1, ""},    {"abcdef", 2, 0, ""},   {"abcdef", 2, -1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Copy(c.s, c.index, c.count), c.expected) << c.index << "," << c.count;
}

TEST(TextStringReplace, HonoursAllAndIgnoreCaseFlags) {
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", rfNone), "a+b-c");
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", rfReplaceAll), "a+b+c");
    EXPECT_EQ(StringReplace("dbo.T, DBO.U", "dbo.", "", rfReplaceAll), "T, DBO.U");
    // The flags combine, and both are needed to remove the upper-case DBO.
    EXPECT_EQ(StringReplace("dbo.T, DBO.U", "dbo.", "", rfReplaceAll | rfIgnoreCase), "T, U");
    // The first two letters become one "a", and the search goes on behind it: "a" and the
    // remaining "a" make "aa".
    EXPECT_EQ(StringReplace("aaa", "aa", "a", rfReplaceAll), "aa");  // no rescanning of replaced text
    EXPECT_EQ(StringReplace("1,234,567", ",", "", rfReplaceAll), "1234567");
    // An empty search text leaves the text alone, though it could be said to match everywhere.
    EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");
}

// ---------------------------------------------------------------------------
// Splitting and quoting
// ---------------------------------------------------------------------------

TEST(TextSplit, SplitsAtEveryDelimiter) {
    EXPECT_EQ(SplitString("a,b,,c", ','), (std::vector<std::string>{"a", "b", "", "c"}));
    // There is one field more than delimiters, so a delimiter at the end adds an empty one; the
    // empty text alone gives no fields.
    EXPECT_EQ(SplitString("a,", ','), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(SplitString("a b", ','), (std::vector<std::string>{"a b"}));
    EXPECT_TRUE(SplitString("", ',').empty());
}

TEST(TextDelimitedText, SplitsAsTStringsDelimitedText) {
    struct Case {
        const char* text;
        char delimiter;
        std::vector<std::string> expected;
    };
    // Unlike SplitString, blanks also separate and quotes are read. In the row with doubled quotes
    // the outer pair is removed and each inner pair becomes one quote, giving x,"y" as a single
    // field.
    const Case cases[] = {
        {"a,b,c", ',', {"a", "b", "c"}},
        {"a b", ',', {"a", "b"}},                      // blanks separate too
        {"  a ,  b  ", ',', {"a", "b"}},               // and are skipped around delimiters
        {"a,,b", ',', {"a", "", "b"}},
        {"a,", ',', {"a", ""}},                        // a delimiter at the end gives an empty field
        {",a", ',', {"", "a"}},
        {"", ',', {}},
        {"   ", ',', {}},
        {"\"a b\",c", ',', {"a b", "c"}},              // quotes group blanks and delimiters
        {"\"x,\"\"y\"\"\"", ',', {"x,\"y\""}},         // doubled quotes inside
        {"\"\",a", ',', {"", "a"}},
        {"\"a\"b,c", ',', {"a", "b", "c"}},            // text after a closing quote is the next field
        {"\"open end", ',', {"open end"}},             // an unclosed quote runs to the end
        {"1@张三@@ 2026-01-01@\"备 注\"", '@', {"1", "张三", "", "2026-01-01", "备 注"}},
        {"a\tb", '@', {"a", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitDelimitedText(c.text, c.delimiter), c.expected) << c.text;
}

TEST(TextQuotedStr, DoublesSingleQuotes) {
    EXPECT_EQ(QuotedStr("abc"), "'abc'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(QuotedStr("O'Brien"), "'O''Brien'");
    // Of the three quotes at the start the first opens the literal and the other two stand for the
    // one in the text.
    EXPECT_EQ(QuotedStr("'; drop table t; --"), "'''; drop table t; --'");
    EXPECT_EQ(QuotedStr("单位'"), "'单位'''");
}

// ---------------------------------------------------------------------------
// Integers
// ---------------------------------------------------------------------------

TEST(TextIntToStr, DecimalAndHex) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    // The lowest value has no positive counterpart in 64 bits, so it cannot be written by negating
    // it first.
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The second argument is a least width: it pads with zeros but never cuts digits off.
    EXPECT_EQ(IntToHex(0x12345, 2), "12345");
    // The type of the argument decides how many digits a negative number has, eight for an int and
    // sixteen for a 64-bit one.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(std::int64_t{-1}, 2), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(std::uint32_t{0xABCDEF}, 8), "00ABCDEF");
}

TEST(TextStrToInt, AcceptsWhatTheRunTimeAccepts) {
    struct Case {
        const char* text;
        int value;
    };
    // Leading blanks and a sign are accepted, and both "$" and "0x" begin hexadecimal. Hexadecimal
    // may use all 32 bits, so $FFFFFFFF is -1 and not an overflow.
    const Case cases[] = {
        {"0", 0},        {"123", 123},    {"  -45", -45},        {"+7", 7},
        {"007", 7},      {"$FF", 255},    {"0x1a", 26},          {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},       {"-2147483648", INT32_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
        // Starts at a value that no row expects, so a success that forgot to store the result
        // would show.
        int v = -99;
        EXPECT_TRUE(TryStrToInt(c.text, v));
        EXPECT_EQ(v, c.value);
    }
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("2147483648"), 2147483648LL);
}

TEST(TextStrToInt, RejectsEverythingElseWithTheRunTimeMessage) {
    // A blank after the number is refused although one before it is accepted. The decimal bounds
    // are each passed by one, and $1FFFFFFFF needs 33 bits.
    const char* bad[] = {"", " ", "-", "12a", "12 ", "1.5", "1,000", "abc", "2147483648", "-2147483649",
                         "$", "0x", "$1FFFFFFFF", "１２"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // The message quotes the text as it was given, blanks included.
        EXPECT_EQ(ErrorOf([&] { StrToInt(text); }), std::string("'") + text + "' 不是有效的整数值");
        int v = 5;
        EXPECT_FALSE(TryStrToInt(text, v));
        EXPECT_EQ(v, 5);  // untouched on failure
        EXPECT_EQ(StrToIntDef(text, -1), -1);
    }
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_THROW(StrToInt64("-9223372036854775809"), EConvertError);
    EXPECT_EQ(StrToInt64Def("x", 9), 9);
    EXPECT_EQ(StrToIntDef(" 12", -1), 12);
}

TEST(TextValInt, ReportsThePositionOfTheFirstBadCharacter) {
    struct Case {
        const char* text;
        int code;
        std::int64_t value;
    };
    // The code is 0 on success and otherwise the one-based position of the first bad character,
    // with the digits before it kept: "12a" gives 3 and 12. When the text ends too early the
    // position is one past its end, as 2 for "-".
    const Case cases[] = {
        {"123", 0, 123}, {"12a", 3, 12}, {"abc", 1, 0}, {"", 1, 0},     {"-", 2, 0},
        {"  7x", 4, 7},  {"-3 ", 3, -3}, {"1.5", 2, 1}, {"$1G", 3, 1},
    };
    for (const auto& c : cases) {
        // ValInt stores a value on failure as well, 0 for "abc", so the 99 must disappear in each
        // row; TryStrToInt leaves its variable alone.
        std::int64_t v = 99;
        EXPECT_EQ(ValInt(c.text, v), c.code) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(TextLeadingDigitsToInt, ConvertsTheLeadingDigitsOfTheTrimmedText) {
    EXPECT_EQ(LeadingDigitsToInt("12"), 12);
    EXPECT_EQ(LeadingDigitsToInt("  12abc "), 12);
    EXPECT_EQ(LeadingDigitsToInt("7,8"), 7);
    EXPECT_EQ(LeadingDigitsToInt("0042|x"), 42);
    // The message quotes the trimmed text, without the blanks around it.
    EXPECT_EQ(ErrorOf([] { LeadingDigitsToInt("  abc "); }), "'abc' 不是有效的整数值");
    EXPECT_THROW(LeadingDigitsToInt(""), EConvertError);
    EXPECT_THROW(LeadingDigitsToInt("-5"), EConvertError);  // a sign is not a digit
    // The digits are well formed but exceed an int, which is an error and not a cut-off number.
    EXPECT_THROW(LeadingDigitsToInt("99999999999"), EConvertError);
}

// ---------------------------------------------------------------------------
// Floating point
// ---------------------------------------------------------------------------

TEST(TextStrToFloat, ReadsPlainAndScientificNumbers) {
    struct Case {
        const char* text;
        double value;
    };
    // Blanks are allowed on both sides here, unlike for integers, and digits may be missing on one
    // side of the point. A number too small to represent becomes 0 without an error.
    const Case cases[] = {
        {"1.5", 1.5},   {" -2.25 ", -2.25}, {"+3", 3},       {".5", 0.5},  {"5.", 5},
        {"1e3", 1000},  {"1.5E-2", 0.015},  {"0", 0},        {"1e-400", 0}, {"123456789.125", 123456789.125},
    };
    for (const auto& c : cases) {
        // Allows a few units in the last place, since values such as 0.015 are not exact in
        // binary.
        EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value) << c.text;
        double v = -1;
        EXPECT_TRUE(TryStrToFloat(c.text, v));
    }
    // The C library would accept "inf", "nan" and "0x10"; here they are refused, as are thousands
    // separators and an exponent without digits.
    const char* bad[] = {"", " ", ".", "-", "1,5", "1,000.5", "1.2.3", "e5", "1e", "1e+", "abc",
                         "inf", "nan", "0x10", "1 2"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ErrorOf([&] { StrToFloat(text); }),
                  std::string("'") + text + "' 不是有效的浮点数值");
        EXPECT_EQ(StrToFloatDef(text, 7.5), 7.5);
    }
    // A well-formed number beyond the range says that it is too large.
    for (const char* text : {"1e400", "-2.5E309", " 1e999 "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ErrorOf([&] { StrToFloat(text); }),
                  std::string("'") + text + "' 超出数值的范围：数值的绝对值最大约为 1.7976931348623157E308");
        double v = 0;
        // A number out of range fails like a malformed one in the forms that do not throw; just
        // the message tells them apart.
        EXPECT_FALSE(TryStrToFloat(text, v));
        EXPECT_EQ(StrToFloatDef(text, 7.5), 7.5);
    }
}

}  // namespace test_text
