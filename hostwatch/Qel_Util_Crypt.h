// Host identities: the GUID type, the name digest that turns a section name
// into a GUID, and the text forms of a GUID.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hostwatch {

struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    uint8_t D4[8] = {};

    bool operator==(const TGUID&) const = default;
    bool IsNull() const { return *this == TGUID{}; }
};

// The 16 bytes of a GUID as it lies in memory (little-endian fields).
void GUIDToBytes(const TGUID& guid, uint8_t bytes[16]);
TGUID GUIDFromBytes(const uint8_t bytes[16]);

// State of the name digest: a count of the bytes processed and four words.
struct TDigestContext {
    uint64_t Count = 0;
    uint32_t W[4] = {};
};

void DigestInit(TDigestContext& ctx);
// The 64 steps over one block of sixteen words; adds nothing back.
void DigestTransform(uint32_t W[4], const uint32_t X[16]);
// One full 64-byte block: transform and add the words back.
void DigestBlock(TDigestContext& ctx, const uint8_t* block);
// The last, partial block of r (< 64) bytes with the padding and the length.
void DigestFinal(TDigestContext& ctx, const uint8_t* rest, size_t r);
// A whole message: every full block, then the final one.
void DigestBuffer(TDigestContext& ctx, const uint8_t* data, size_t count);
void DigestToGUID(const void* bytes, size_t count, TGUID& guid);

// Section name -> host identity. A name whose first 36 characters are hex
// digits or "-" is read as that GUID; any other name without blanks and
// control characters gets the digest of its bytes; the rest is refused.
// The text is taken as bytes: the watcher passes a section name in the code
// page of its configuration file, so the digest matches the file's bytes.
// On failure the GUID is all zeros. lengthLimit > 0 stops the scan for
// blanks after that many characters and accepts.
bool TextToGUID(std::string_view text, TGUID& guid, int lengthLimit = -1);

// The 36 upper-case characters, without braces.
std::string GUIDToText(const TGUID& guid);

}  // namespace hostwatch
