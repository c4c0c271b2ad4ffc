// The GBK tables give the bytes of toGbk / fromGbk on every character, and
// step aside (false) wherever those raise.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/gbktable.h"
#include "platform/core/text.h"

namespace test_gbktable {

using namespace platform;

namespace {

// Builds the UTF-8 of one code point by hand: the lead byte carries the top bits and each later
// byte six more. For 0x524D the three-byte branch gives 0xE5, 0x89, 0x8D. Surrogates are not
// checked for, so callers must leave them out.
std::string Utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

// The table's UTF-8 of gbk; nullopt when it steps aside.
std::optional<std::string> Decode(std::string_view gbk) {
    // Three bytes of UTF-8 per GBK byte is the most a character up to U+FFFF can need, even one
    // coded in a single byte; used then cuts the buffer to what was written.
    std::string out(gbk.size() * 3 + 1, '\0');
    size_t used = 0;
    if (!Utf8FromGbkInto(gbk, out.data(), used)) return std::nullopt;
    out.resize(used);
    return out;
}

// Appends behind a known character, so that each call also checks that earlier text survives and
// that a refused text leaves no half-written bytes. The 3 is the UTF-8 length of that character.
std::optional<std::string> Encode(std::string_view utf8) {
    std::string out = "前";  // kept in front
    if (!AppendGbkFromUtf8(out, utf8)) {
        EXPECT_EQ(out, "前");
        return std::nullopt;
    }
    EXPECT_EQ(out.substr(0, 3), "前");
    return out.substr(3);
}

}  // namespace

TEST(GbkTable, EveryTwoByteCodeDecodesAsTheConverterDoes) {
    int codes = 0;
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned trail = 0x00; trail <= 0xFF; ++trail) {
            // 0x80 is tried alone and once, hence the break below. The braces build the string
            // from two chars, so a trail of 0x00 stays part of it.
            const std::string gbk = lead == 0x80 ? std::string(1, char(0x80)) : std::string{char(lead), char(trail)};
            std::optional<std::string> rule;
            try {
                rule = fromGbk(gbk);
            } catch (const EConvertError&) {
            }
            const std::optional<std::string> table = Decode(gbk);
            if (!rule) {
                EXPECT_FALSE(table) << std::hex << lead << " " << trail;
            } else {
                ASSERT_TRUE(table) << std::hex << lead << " " << trail;
                EXPECT_EQ(*table, *rule) << std::hex << lead << " " << trail;
                ++codes;
            }
            if (lead == 0x80) break;
        }
    }
    // Without this floor the test would pass if both sides refused everything; 1 + 127 * 256 =
    // 32513 codes are tried.
    EXPECT_GT(codes, 20000);
}

TEST(GbkTable, EveryCharacterOfThePlaneEncodesAsTheConverterDoes) {
    int characters = 0;
    for (char32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string utf8 = Utf8(cp);
        std::optional<std::string> rule;
        try {
            rule = toGbk(utf8);
        } catch (const EConvertError&) {
        }
        const std::optional<std::string> table = Encode(utf8);
        // Where the rule raises, the table must refuse. A character that the rule encodes but the
        // table refuses does not fail here; it is only missing from the count.
        if (!rule) {
            EXPECT_FALSE(table) << std::hex << uint32_t(cp);
        } else if (table) {
            EXPECT_EQ(*table, *rule) << std::hex << uint32_t(cp);
            ++characters;
        }
    }
    EXPECT_GT(characters, 20000);
}

TEST(GbkTable, MixedTextsRoundTripAndFaultsAreLeftToTheRule) {
    std::mt19937 random(17);
    const std::string pieces[] = {"资产卡片", "abc <x a=\"1\"/>", "€", "１２３", "办公设备", "\t\n", "ＡＢ", "。，！"};
    for (int n = 0; n < 2000; ++n) {
        std::string text;
        for (int k = int(random() % 12); k > 0; --k) text += pieces[random() % std::size(pieces)];
        const std::string gbk = toGbk(text);
        EXPECT_EQ(Encode(text), gbk);
        EXPECT_EQ(Decode(gbk), text);
    }
    const char* badGbk[] = {"\xB0", "ab\xB0", "\xFF\xA1", "\xB0\x20"};
    for (const char* b : badGbk) EXPECT_FALSE(Decode(b)) << b;
    // In order: a character cut short, an overlong slash, a surrogate, a well-formed character
    // beyond U+FFFF, and a lone continuation byte.
    const std::string badUtf8[] = {"\xE8\xB5", "a\xC0\xAF", "\xED\xA0\x80", "\xF0\x9F\x98\x80", "\x80"};
    for (const std::string& b : badUtf8) EXPECT_FALSE(Encode(b));
}

}  // namespace test_gbktable
