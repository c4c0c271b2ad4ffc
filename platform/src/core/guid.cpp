/*
 * Creates GUIDs and converts them between dashed text, 32 hex digits and 16 raw bytes. GUIDBytes
 * and GUIDFromBytes fix the byte order, D1, D2 and D3 lowest byte first and D4 as stored, and
 * CreateGUID and the 32-digit form build on them. The dashed text prints each field as a number,
 * so its digits can run in another order than the 32-digit form.
 */
#include "platform/core/guid.h"

#include <random>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/errors.h"

namespace platform {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads `digits` hex digits at s[pos] as one number.
bool readHex(std::string_view s, std::size_t pos, std::size_t digits, uint64_t& out) {
    // On failure out holds zero or the digits read so far, so callers use it only after true. At 4
    // bits a digit 16 digits would fit; the callers ask for 12 at most.
    out = 0;
    if (pos + digits > s.size()) return false;
    for (std::size_t i = 0; i < digits; ++i) {
        const int v = hexValue(s[pos + i]);
        if (v < 0) return false;
        out = out << 4 | static_cast<uint64_t>(v);
    }
    return true;
}

[[noreturn]] void invalidGuid(const std::string& text) {
    throw EConvertError(fmt::format("'{}' 不是有效的 GUID 值", text));
}

}  // namespace

TGUID CreateGUID() {
    std::random_device rd;
    std::array<uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const uint32_t r = rd();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(r >> (8 * k));
    }
    TGUID g = GUIDFromBytes(bytes.data());
    // 0xABCD becomes 0x4BCD: the top four bits give way to the version.
    g.D3 = static_cast<uint16_t>((g.D3 & 0x0FFF) | 0x4000);    // version 4: random
    g.D4[0] = static_cast<uint8_t>((g.D4[0] & 0x3F) | 0x80);  // variant: RFC 4122
    return g;
}

std::string GUIDToPlainString(const TGUID& g) {
    return fmt::format("{:08X}-{:04X}-{:04X}-{:02X}{:02X}-{:02X}{:02X}{:02X}{:02X}{:02X}{:02X}", g.D1, g.D2, g.D3,
                       g.D4[0], g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6], g.D4[7]);
}

std::string GUIDToString(const TGUID& g) { return "{" + GUIDToPlainString(g) + "}"; }

// Goes by GUIDBytes, not by field: a D1 of 0x12345678 comes out as 78563412 here, but as 12345678
// in the dashed text.
std::string GUIDToHex32(const TGUID& g) {
    std::string s;
    s.reserve(32);
    for (uint8_t b : GUIDBytes(g)) s += fmt::format("{:02X}", b);
    return s;
}

bool TryStringToGUID(const std::string& text, TGUID& out) {
    std::string_view s = text;
    if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
    // The length test runs first, so that the dash positions exist when they are read. Text of 38
    // characters without both braces was not shortened and is refused here.
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return false;
    uint64_t d1, d2, d3, d4a, d4b;
    if (!readHex(s, 0, 8, d1) || !readHex(s, 9, 4, d2) || !readHex(s, 14, 4, d3) || !readHex(s, 19, 4, d4a) ||
        !readHex(s, 24, 12, d4b))
        return false;
    TGUID g;
    g.D1 = static_cast<uint32_t>(d1);
    g.D2 = static_cast<uint16_t>(d2);
    g.D3 = static_cast<uint16_t>(d3);
    g.D4[0] = static_cast<uint8_t>(d4a >> 8);
    g.D4[1] = static_cast<uint8_t>(d4a);
    for (std::size_t i = 0; i < 6; ++i) g.D4[2 + i] = static_cast<uint8_t>(d4b >> (8 * (5 - i)));
    // Set only once every group has been read, so out keeps its old value when the text is
    // refused.
    out = g;
    return true;
}

TGUID StringToGUID(const std::string& text) {
    TGUID g;
    if (!TryStringToGUID(text, g)) invalidGuid(text);
    return g;
}

TGUID Hex32ToGUID(const std::string& hex) {
    if (hex.size() != 32) invalidGuid(hex);
    std::array<uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < 16; ++i) {
        uint64_t b;
        if (!readHex(hex, 2 * i, 2, b)) invalidGuid(hex);
        bytes[i] = static_cast<uint8_t>(b);
    }
    return GUIDFromBytes(bytes.data());
}

std::array<uint8_t, 16> GUIDBytes(const TGUID& g) {
    std::array<uint8_t, 16> b{};
    for (std::size_t i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(g.D1 >> (8 * i));
    for (std::size_t i = 0; i < 2; ++i) b[4 + i] = static_cast<uint8_t>(g.D2 >> (8 * i));
    for (std::size_t i = 0; i < 2; ++i) b[6 + i] = static_cast<uint8_t>(g.D3 >> (8 * i));
    for (std::size_t i = 0; i < 8; ++i) b[8 + i] = g.D4[i];
    return b;
}

// bytes16 must point at 16 readable bytes. D1 is gathered with |=, so it has to start at zero.
TGUID GUIDFromBytes(const uint8_t* bytes16) {
    TGUID g;
    for (std::size_t i = 0; i < 4; ++i) g.D1 |= static_cast<uint32_t>(bytes16[i]) << (8 * i);
    g.D2 = static_cast<uint16_t>(bytes16[4] | bytes16[5] << 8);
    g.D3 = static_cast<uint16_t>(bytes16[6] | bytes16[7] << 8);
    for (std::size_t i = 0; i < 8; ++i) g.D4[i] = bytes16[8 + i];
    return g;
}

}  // namespace platform
