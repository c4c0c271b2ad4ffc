// GUIDs: the memory layout of the run-time (little-endian D1..D3, D4 as bytes)
// and their text forms.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace platform {

struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    std::array<uint8_t, 8> D4{};

    friend bool operator==(const TGUID&, const TGUID&) = default;
    friend auto operator<=>(const TGUID&, const TGUID&) = default;
    bool IsEmpty() const { return *this == TGUID{}; }
};

TGUID CreateGUID();                                        // random (version 4)
std::string GUIDToString(const TGUID& g);                  // "{6F9619FF-8B86-D011-B42D-00C04FC964FF}"
std::string GUIDToPlainString(const TGUID& g);             // without braces
std::string GUIDToHex32(const TGUID& g);                   // 32 hex digits of the memory bytes, as RAWTOHEX shows a RAW(16)
TGUID StringToGUID(const std::string& text);               // braces optional; raises EConvertError
bool TryStringToGUID(const std::string& text, TGUID& out);
TGUID Hex32ToGUID(const std::string& hex);                 // inverse of GUIDToHex32; raises EConvertError
std::array<uint8_t, 16> GUIDBytes(const TGUID& g);         // memory layout
TGUID GUIDFromBytes(const uint8_t* bytes16);

}  // namespace platform
