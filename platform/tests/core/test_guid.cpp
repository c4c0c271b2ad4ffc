/*
 * Checks that a GUID survives each of its written forms: braced or plain text, sixteen memory
 * bytes, and 32 hex digits in memory order. One fixed value with differing bytes serves as the
 * expected result throughout, so a swapped byte or group shows up. Malformed texts must be refused
 * by both the throwing and the non-throwing parser, and freshly created GUIDs are put through the
 * same conversions.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/guid.h"

namespace test_guid {

using namespace platform;

namespace {

// {6F9619FF-8B86-D011-B42D-00C04FC964FF}
TGUID sample() {
    TGUID g;
    g.D1 = 0x6F9619FF;
    g.D2 = 0x8B86;
    g.D3 = 0xD011;
    g.D4 = {0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF};
    return g;
}

}  // namespace

TEST(GuidText, BracedAndPlainForms) {
    EXPECT_EQ(GUIDToString(sample()), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    EXPECT_EQ(GUIDToPlainString(sample()), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(GUIDToString(TGUID{}), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(StringToGUID("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"), sample());
    EXPECT_EQ(StringToGUID("6f9619ff-8b86-d011-b42d-00c04fc964ff"), sample());  // braces optional, any case
}

// The first three groups are numbers stored low byte first, so D1 = 0x6F9619FF lies in memory as
// FF 19 96 6F. D4 is a byte array already and keeps its order.
TEST(GuidLayout, MemoryBytesAreLittleEndianInTheFirstThreeGroups) {
    const auto bytes = GUIDBytes(sample());
    const std::array<uint8_t, 16> expected = {0xFF, 0x19, 0x96, 0x6F, 0x86, 0x8B, 0x11, 0xD0,
                                              0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(GUIDFromBytes(expected.data()), sample());
    // the Oracle RAW(16) text shows the memory bytes: the first three groups reversed
    EXPECT_EQ(GUIDToHex32(sample()), "FF19966F868B11D0B42D00C04FC964FF");
    EXPECT_EQ(Hex32ToGUID("FF19966F868B11D0B42D00C04FC964FF"), sample());
    EXPECT_EQ(Hex32ToGUID("ff19966f868b11d0b42d00c04fc964ff"), sample());
}

TEST(GuidText, RejectsMalformedTexts) {
    // Several of these have the length of a valid text, such as the one lacking a hyphen, which is
    // 38 characters thanks to its extra digit. A length check alone would let them through.
    const char* bad[] = {
        "",
        "{6F9619FF-8B86-D011-B42D-00C04FC964FF",    // one brace
        "6F9619FF-8B86-D011-B42D-00C04FC964FF}",
        "{6F9619FF8B86-D011-B42D-00C04FC964FF0}",   // a hyphen missing
        "{6F9619FF-8B86-D011-B42D-00C04FC964FG}",   // not hex
        "{6F9619FF-8B86-D011-B42D-00C04FC964FF0}",  // too long
        "{-6F9619F-8B86-D011-B42D-00C04FC964FF}",
        "6F9619FF 8B86 D011 B42D 00C04FC964FF",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Starts from a known value, because a failed parse must leave the caller's GUID as it
        // was.
        TGUID out = sample();
        EXPECT_FALSE(TryStringToGUID(text, out));
        EXPECT_EQ(out, sample());
        try {
            StringToGUID(text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' 不是有效的 GUID 值");
        }
    }
    EXPECT_THROW(Hex32ToGUID("FF19966F868B11D0B42D00C04FC964F"), EConvertError);    // 31 digits
    EXPECT_THROW(Hex32ToGUID("FF19966F868B11D0B42D00C04FC964FFF"), EConvertError);  // 33
    EXPECT_THROW(Hex32ToGUID("FF19966F868B11D0B42D00C04FC964FX"), EConvertError);
    EXPECT_THROW(Hex32ToGUID("{6F9619FF-8B86-D011-B42D-00C04FC9}"), EConvertError);
}

TEST(GuidCreate, RandomVersionFourGuidsThatRoundTrip) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const TGUID g = CreateGUID();
        EXPECT_FALSE(g.IsEmpty());
        // The version is the top four bits of D3, which is also the first digit of the third
        // group. In the braced text that digit has index 15: one brace, eight digits, a hyphen,
        // four digits and a hyphen come before it.
        EXPECT_EQ(g.D3 >> 12, 4);           // version 4
        // The mask keeps the top two bits, which must be 10, so this byte lies between 0x80 and
        // 0xBF.
        EXPECT_EQ(g.D4[0] & 0xC0, 0x80);    // RFC 4122 variant
        const std::string text = GUIDToString(g);
        EXPECT_TRUE(seen.insert(text).second) << "repeated " << text;
        EXPECT_EQ(StringToGUID(text), g);
        EXPECT_EQ(Hex32ToGUID(GUIDToHex32(g)), g);
        EXPECT_EQ(text[15], '4');
    }
}

}  // namespace test_guid
