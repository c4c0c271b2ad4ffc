/*
 * Checks how a host's section name becomes its GUID. Known digests are pinned first, then the
 * one-shot digest is compared with the same message padded by hand and fed block by block. The
 * section name cases build on that: GUID text is taken as it stands, other accepted names are
 * hashed, and a refused name leaves a null GUID. The last test fixes the byte order in which a
 * GUID is stored and read back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Qel_Util_Crypt.h"

namespace test_CryptTest {

using namespace hostwatch;

namespace {

std::string Digest(const std::string& bytes) {
    TGUID g;
    DigestToGUID(bytes.data(), bytes.size(), g);
    return GUIDToText(g);
}

}  // namespace

TEST(NameDigest, CheckValues) {
    // Hosts with plain names are identified by this digest, so a change in these values would give
    // each of them another GUID.
    EXPECT_EQ(Digest(""), "FFC802E6-76E0-6C72-FEDA-7597107C998F");
    EXPECT_EQ(Digest("abc"), "D9A5C95F-7AE5-8DE9-DB32-2C3CBEF60A78");
}

// The padding: a 0x01 byte, zeros, and the length in bytes (not bits) in the
// last eight bytes; an extra block when fewer than nine bytes are left.
TEST(NameDigest, PaddingCarriesByteCountAndMayNeedAnExtraBlock) {
    // The lengths straddle the block limits: 55 bytes pad to 64, 56 to 128 and 120 to 192.
    for (size_t length : {0u, 3u, 55u, 56u, 63u, 64u, 120u}) {
        std::string message(length, '\0');
        for (size_t i = 0; i < length; ++i) message[i] = char('a' + i % 26);

        std::string padded = message + '\x01';
        while (padded.size() % 64 != 56) padded += '\0';
        // Low byte first; the cast keeps shifts of up to 56 bits defined where size_t has 32.
        for (int i = 0; i < 8; ++i) padded += char(uint64_t(length) >> (8 * i));

        TDigestContext ctx;
        DigestInit(ctx);
        for (size_t at = 0; at < padded.size(); at += 64)
            DigestBlock(ctx, reinterpret_cast<const uint8_t*>(padded.data()) + at);
        uint8_t out[16];
        for (int w = 0; w < 4; ++w)
            for (int i = 0; i < 4; ++i) out[4 * w + i] = uint8_t(ctx.W[w] >> (8 * i));

        EXPECT_EQ(Digest(message), GUIDToText(GUIDFromBytes(out))) << "length " << length;
    }
}

struct SectionNameCase {
    const char* name;
    bool accepted;
    const char* guid;  // expected GUID text; null: the digest of the name
};

TEST(SectionName, BecomesHostGuid) {
    const SectionNameCase cases[] = {
        {"6AC38416-F835-4A6A-87F1-549EB036D318", true, "6AC38416-F835-4A6A-87F1-549EB036D318"},
        {"6ac38416-f835-4a6a-87f1-549eb036d318", true, "6AC38416-F835-4A6A-87F1-549EB036D318"},
        {"6AC38416-F835-4A6A-87F1-549EB036D318ABCD", true, "6AC38416-F835-4A6A-87F1-549EB036D318"},
        {"6AC38416-F835-4A6A-87F1-549EB036D318 x y", true, "6AC38416-F835-4A6A-87F1-549EB036D318"},
        {"{6AC38416-F835-4A6A-87F1-549EB036D318}", true, nullptr},
        {"HostA", true, nullptr},
        {"abc", true, "D9A5C95F-7AE5-8DE9-DB32-2C3CBEF60A78"},
        {"Host A", false, ""},
        {"Host\tA", false, ""},
        {"", false, ""},
        {"0123456789ABCDEF0123456789ABCDEF0123", false, ""},  // hex without dashes
        {"------------------------------------", false, ""},
    };
    for (const auto& c : cases) {
        TGUID g;
        // Starts non-null, so the IsNull check below shows that refusing a name clears the GUID.
        g.D1 = 42;
        EXPECT_EQ(TextToGUID(c.name, g), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_TRUE(g.IsNull()) << c.name;
            continue;
        }
        const std::string expected = c.guid ? c.guid : Digest(c.name);
        EXPECT_EQ(GUIDToText(g), expected) << c.name;
    }
}

TEST(SectionName, PositiveLengthLimitStopsTheScan) {
    TGUID g;
    // The space in "Host A" is at index 4: a limit of 4 scans just "Host", a limit of 5 reaches
    // the space. The digest still covers the whole name.
    EXPECT_TRUE(TextToGUID("Host A", g, 4));
    EXPECT_EQ(GUIDToText(g), Digest("Host A"));
    EXPECT_FALSE(TextToGUID("Host A", g, 5));
}

TEST(SectionName, GuidMemoryLayoutRoundTrips) {
    TGUID g;
    ASSERT_TRUE(TextToGUID("6AC38416-F835-4A6A-87F1-549EB036D318", g));
    uint8_t b[16];
    GUIDToBytes(g, b);
    // The first three fields are stored low byte first (6AC38416 becomes 16 84 C3 6A), the last
    // eight bytes in text order.
    const uint8_t expected[16] = {0x16, 0x84, 0xC3, 0x6A, 0x35, 0xF8, 0x6A, 0x4A,
                                  0x87, 0xF1, 0x54, 0x9E, 0xB0, 0x36, 0xD3, 0x18};
    EXPECT_EQ(std::memcmp(b, expected, 16), 0);
    EXPECT_EQ(GUIDFromBytes(b), g);
}

}  // namespace test_CryptTest
