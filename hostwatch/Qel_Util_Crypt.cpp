/*
 * Turns a name into a 16-byte identity and moves identities between fields, bytes and text. A name
 * that looks like a GUID is parsed; another name runs through a block digest whose four words
 * become the GUID. The digest is built in layers: a whole message is cut into 64-byte blocks, the
 * rest is padded and closed with the length, and the context carries the words and the byte count
 * between them. The context must be initialised before the first block and is finished after the
 * last.
 */
#include "Qel_Util_Crypt.h"

#include <cmath>
#include <cstring>

namespace hostwatch {

namespace {

uint32_t ReadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

uint32_t Rotl(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

struct TSineTable {
    uint32_t T[64];
    TSineTable() {
        // The angle is in radians. The whole part of the scaled sine fits 32 bits, because the
        // sine of a whole number stays below 1.
        for (int i = 0; i < 64; ++i) T[i] = uint32_t(std::floor(std::fabs(std::sin(double(i + 1))) * 4294967296.0));
    }
};

const TSineTable& Sines() {
    static const TSineTable table;
    return table;
}

constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// The caller must make sure that from + digits lies within text; ParseGUID36 checks the length
// first. Up to 16 digits fit in value.
bool ReadHex(std::string_view text, size_t from, size_t digits, uint64_t& value) {
    value = 0;
    for (size_t i = from; i < from + digits; ++i) {
        if (!IsHex(text[i])) return false;
        value = value << 4 | uint64_t(HexValue(text[i]));
    }
    return true;
}

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", exactly 36 characters.
bool ParseGUID36(std::string_view t, TGUID& guid) {
    if (t.size() != 36 || t[8] != '-' || t[13] != '-' || t[18] != '-' || t[23] != '-') return false;
    uint64_t v = 0;
    // Filled apart from guid, so a bad digit halfway leaves the caller's value as it was.
    TGUID g;
    if (!ReadHex(t, 0, 8, v)) return false;
    g.D1 = uint32_t(v);
    if (!ReadHex(t, 9, 4, v)) return false;
    g.D2 = uint16_t(v);
    if (!ReadHex(t, 14, 4, v)) return false;
    g.D3 = uint16_t(v);
    for (int i = 0; i < 8; ++i) {
        // Two bytes stand before the last dash and six after it: i = 0 and 1 read at 19 and 21, i
        // = 2 to 7 at 24 to 34.
        size_t pos = i < 2 ? 19 + 2 * i : 24 + 2 * (i - 2);
        if (!ReadHex(t, pos, 2, v)) return false;
        g.D4[i] = uint8_t(v);
    }
    guid = g;
    return true;
}

}  // namespace

void GUIDToBytes(const TGUID& guid, uint8_t bytes[16]) {
    WriteLE32(bytes, guid.D1);
    bytes[4] = uint8_t(guid.D2);
    bytes[5] = uint8_t(guid.D2 >> 8);
    bytes[6] = uint8_t(guid.D3);
    bytes[7] = uint8_t(guid.D3 >> 8);
    std::memcpy(bytes + 8, guid.D4, 8);
}

TGUID GUIDFromBytes(const uint8_t bytes[16]) {
    TGUID g;
    g.D1 = ReadLE32(bytes);
    g.D2 = uint16_t(bytes[4] | bytes[5] << 8);
    g.D3 = uint16_t(bytes[6] | bytes[7] << 8);
    std::memcpy(g.D4, bytes + 8, 8);
    return g;
}

void DigestInit(TDigestContext& ctx) {
    ctx.Count = 0;
    ctx.W[0] = 0x01234567;
    ctx.W[1] = 0x89ABCDEF;
    ctx.W[2] = 0xFEDCBA98;
    ctx.W[3] = 0x76543210;
}

void DigestTransform(uint32_t W[4], const uint32_t X[16]) {
    const uint32_t* T = Sines().T;
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        const int k = i % 4;
        const uint32_t x = W[(k + 1) % 4], y = W[(k + 2) % 4], z = W[(k + 3) % 4];
        uint32_t f = 0;
        int g = 0;
        switch (round) {
            case 0: f = (x & y) | (~x & z); g = i; break;
            case 1: f = (x & z) | (y & ~z); g = (5 * i + 1) % 16; break;
            case 2: f = x ^ y ^ z; g = (3 * i + 5) % 16; break;
            default: f = y ^ (x | ~z); g = (7 * i) % 16; break;
        }
        W[k] = x + Rotl(W[k] + f + X[g] + T[i], kShifts[round][k]);
    }
}

void DigestBlock(TDigestContext& ctx, const uint8_t* block) {
    uint32_t X[16];
    for (int i = 0; i < 16; ++i) X[i] = ReadLE32(block + 4 * i);
    // The steps run on a copy, since ctx.W must still hold the words from before the block when
    // the results are added.
    uint32_t W[4] = {ctx.W[0], ctx.W[1], ctx.W[2], ctx.W[3]};
    DigestTransform(W, X);
    for (int i = 0; i < 4; ++i) ctx.W[i] += W[i];
    ctx.Count += 64;
}

void DigestFinal(TDigestContext& ctx, const uint8_t* rest, size_t r) {
    // Taken before any DigestBlock call, because each adds 64 to Count for padding as well; Count
    // is set back to this total at the end.
    const uint64_t total = ctx.Count + r;
    uint8_t block[64] = {};
    if (r) std::memcpy(block, rest, r);
    block[r] = 0x01;
    // The marker and the eight length bytes need nine places. With r = 55 they just fit; with r =
    // 56 this block goes out without the length, which then closes a second, zeroed block.
    if (r >= 56) {
        DigestBlock(ctx, block);
        std::memset(block, 0, sizeof block);
    }
    for (int i = 0; i < 8; ++i) block[56 + i] = uint8_t(total >> (8 * i));
    DigestBlock(ctx, block);
    ctx.Count = total;
}

void DigestBuffer(TDigestContext& ctx, const uint8_t* data, size_t count) {
    size_t done = 0;
    for (; count - done >= 64; done += 64) DigestBlock(ctx, data + done);
    DigestFinal(ctx, data + done, count - done);
}

void DigestToGUID(const void* bytes, size_t count, TGUID& guid) {
    TDigestContext ctx;
    DigestInit(ctx);
    DigestBuffer(ctx, static_cast<const uint8_t*>(bytes), count);
    uint8_t out[16];
    for (int i = 0; i < 4; ++i) WriteLE32(out + 4 * i, ctx.W[i]);
    guid = GUIDFromBytes(out);
}

bool TextToGUID(std::string_view text, TGUID& guid, int lengthLimit) {
    guid = TGUID{};
    if (text.size() >= 36) {
        bool allGuidChars = true;
        for (size_t i = 0; i < 36 && allGuidChars; ++i) allGuidChars = IsHex(text[i]) || text[i] == '-';
        // The choice is final: 36 dashes are refused here and not digested as a name. Characters
        // after the 36th are ignored.
        if (allGuidChars) return ParseGUID36(text.substr(0, 36), guid);
    }
    if (text.empty()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (lengthLimit > 0 && i >= size_t(lengthLimit)) break;
        // The cast keeps bytes of 0x80 and above, as GBK text has them, from counting as negative
        // and being refused. Only the scan obeys lengthLimit; the digest takes the whole text.
        if (static_cast<unsigned char>(text[i]) <= 0x20) return false;
    }
    DigestToGUID(text.data(), text.size(), guid);
    return true;
}

std::string GUIDToText(const TGUID& guid) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    auto hex = [&](uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i) out += digits[(v >> (4 * i)) & 0xF];
    };
    hex(guid.D1, 8);
    out += '-';
    hex(guid.D2, 4);
    out += '-';
    hex(guid.D3, 4);
    out += '-';
    for (int i = 0; i < 8; ++i) {
        if (i == 2) out += '-';
        hex(guid.D4[i], 2);
    }
    return out;
}

}  // namespace hostwatch
