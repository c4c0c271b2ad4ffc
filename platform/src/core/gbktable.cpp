/*
 * Converts GBK to UTF-8 and back through two lookup tables of 65,536 entries each. The tables are
 * not written out here: the first conversion in either direction builds both by running fromGbk
 * and toGbk over every two-byte code, and later calls share the read-only result. Both converters
 * alternate between copying a run of ASCII bytes unchanged and looking up the other characters one
 * at a time. They return false at the first input the tables cannot settle, instead of
 * substituting a character or throwing.
 */
#include "platform/core/gbktable.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace platform {

namespace {

// Both directions in the basic plane, where GBK's repertoire lies: the
// character of every two-byte code (lead byte high), and the GBK code of
// every character that one of them gives (0x0080: the single byte 0x80).
// 0 marks a code or character the tables do not give.
struct GbkTables {
    std::vector<uint16_t> Decode = std::vector<uint16_t>(0x10000, 0);
    std::vector<uint16_t> Encode = std::vector<uint16_t>(0x10000, 0);
    uint16_t Decode80 = 0;  // the single byte 0x80

    GbkTables() {
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) BuildLead(lead);
        // The single byte 0x80.
        try {
            const std::vector<char32_t> cps = CodePoints(fromGbk(std::string_view("\x80", 1)));
            if (cps.size() == 1 && cps[0] <= 0xFFFF && cps[0] >= 0x80) Decode80 = uint16_t(cps[0]);
        } catch (const EConvertError&) {
        }
        // The rows cover only two-byte codes, so a character that 0x80 alone gives would otherwise
        // have no entry in Encode.
        if (Decode80) EncodeOne(Decode80);
    }

    static bool Trail(unsigned t) { return t >= 0x40 && t <= 0xFE && t != 0x7F; }

    // The code points of valid UTF-8 (as fromGbk writes it).
    static std::vector<char32_t> CodePoints(std::string_view s) {
        std::vector<char32_t> out;
        for (size_t i = 0; i < s.size();) {
            const auto b = uint8_t(s[i]);
            // The length comes from the lead byte alone, which is why the input must be valid: a
            // stray continuation byte would count as the start of a two-byte character. E4 B8 AD
            // has n = 3 and builds 0x4, 0x138, then 0x4E2D.
            const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
            for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
            out.push_back(cp);
            i += n;
        }
        return out;
    }

    static std::string Utf8Of(char32_t cp) {
        std::string s;
        if (cp < 0x80) {
            s += char(cp);
        } else if (cp < 0x800) {
            s += char(0xC0 | (cp >> 6));
            s += char(0x80 | (cp & 0x3F));
        } else {
            s += char(0xE0 | (cp >> 12));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        }
        return s;
    }

    // Fills Decode for one lead byte, then Encode for the characters found. A row has 190 trail
    // bytes (0x40 to 0xFE without 0x7F), so the usual case needs one fromGbk call on 380 bytes
    // instead of 190 calls.
    void BuildLead(unsigned lead) {
        std::string codes;
        std::vector<unsigned> trails;
        for (unsigned t = 0x40; t <= 0xFE; ++t) {
            if (!Trail(t)) continue;
            codes += char(lead);
            codes += char(t);
            trails.push_back(t);
        }
        // The whole row of codes at once; a row holding a code that is no
        // character goes code by code.
        bool done = false;
        try {
            const std::vector<char32_t> cps = CodePoints(fromGbk(codes));
            // Characters are matched to codes by position, which holds only if each code gave
            // exactly one character. With any other count the row is redone pair by pair.
            if (cps.size() == trails.size()) {
                for (size_t k = 0; k < cps.size(); ++k)
                    if (cps[k] >= 0x80 && cps[k] <= 0xFFFF) Decode[lead << 8 | trails[k]] = uint16_t(cps[k]);
                done = true;
            }
        } catch (const EConvertError&) {
        }
        if (!done) {
            for (unsigned t : trails) {
                try {
                    const char pair[2] = {char(lead), char(t)};
                    const std::vector<char32_t> cps = CodePoints(fromGbk(std::string_view(pair, 2)));
                    if (cps.size() == 1 && cps[0] >= 0x80 && cps[0] <= 0xFFFF) Decode[lead << 8 | t] = uint16_t(cps[0]);
                } catch (const EConvertError&) {
                }
            }
        }
        // The codes of the characters the row gave, from toGbk, in one go
        // when every character takes two bytes, else one by one.
        std::string text;
        std::vector<uint16_t> row;
        for (unsigned t : trails)
            if (uint16_t cp = Decode[lead << 8 | t]) {
                text += Utf8Of(cp);
                row.push_back(cp);
            }
        try {
            const std::string gbk = toGbk(text);
            if (gbk.size() == 2 * row.size()) {
                // Encode takes the code toGbk chooses, not the one the character was decoded from.
                // Where two codes decode to the same character, both entries therefore agree on
                // toGbk's choice.
                for (size_t k = 0; k < row.size(); ++k)
                    Encode[row[k]] = uint16_t(uint8_t(gbk[2 * k]) << 8 | uint8_t(gbk[2 * k + 1]));
                return;
            }
        } catch (const EConvertError&) {
        }
        for (uint16_t cp : row) EncodeOne(cp);
    }

    // Leaves the entry at 0 when toGbk throws or gives bytes of any other shape, so
    // AppendGbkFromUtf8 later refuses that character.
    void EncodeOne(uint16_t cp) {
        try {
            const std::string gbk = toGbk(Utf8Of(cp));
            if (gbk.size() == 2 && uint8_t(gbk[0]) >= 0x81)
                Encode[cp] = uint16_t(uint8_t(gbk[0]) << 8 | uint8_t(gbk[1]));
            else if (gbk.size() == 1 && uint8_t(gbk[0]) == 0x80)
                Encode[cp] = 0x0080;
        } catch (const EConvertError&) {
        }
    }
};

const GbkTables& Tables() {
    static const GbkTables tables;
    return tables;
}

// Counts the leading bytes below 0x80. The mask tests the high bits of eight bytes at once, and
// the byte loop finishes the tail or finds the exact stop inside the word that failed: 11 ASCII
// bytes take one word and three single steps.
inline size_t AsciiRun(const char* p, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull) break;
    }
    while (i < n && uint8_t(p[i]) < 0x80) ++i;
    return i;
}

// Needs cp of at least 0x80, since a smaller value would come out as an overlong two-byte form.
// Returns the position after the last byte written.
inline char* PutUtf8(char* d, uint16_t cp) {
    if (cp < 0x800) {
        d[0] = char(0xC0 | (cp >> 6));
        d[1] = char(0x80 | (cp & 0x3F));
        return d + 2;
    }
    d[0] = char(0xE0 | (cp >> 12));
    d[1] = char(0x80 | ((cp >> 6) & 0x3F));
    d[2] = char(0x80 | (cp & 0x3F));
    return d + 3;
}

}  // namespace

// The caller must provide the room, as out is not checked: three bytes per input byte always
// suffice, because even the single byte 0x80 may become three. On false, used is unchanged but out
// may already hold part of the text.
bool Utf8FromGbkInto(std::string_view gbk, char* out, std::size_t& used) {
    const GbkTables& t = Tables();
    const char* s = gbk.data();
    const size_t n = gbk.size();
    char* d = out;
    size_t i = 0;
    while (i < n) {
        const size_t run = AsciiRun(s + i, n - i);
        std::memcpy(d, s + i, run);
        d += run;
        i += run;
        while (i < n && uint8_t(s[i]) >= 0x80) {
            const auto b = uint8_t(s[i]);
            uint16_t cp;
            if (b == 0x80) {
                cp = t.Decode80;
                i += 1;
            } else {
                if (i + 1 >= n) return false;
                // Invalid lead or trail bytes need no test of their own: their entries were never
                // filled, so they read as 0 and are refused below.
                cp = t.Decode[unsigned(b) << 8 | uint8_t(s[i + 1])];
                i += 2;
            }
            if (!cp) return false;
            d = PutUtf8(d, cp);
        }
    }
    used = size_t(d - out);
    return true;
}

// Appends to out and, on false, cuts it back to its former length. The view must not point into
// out, because the resize can move its storage.
bool AppendGbkFromUtf8(std::string& out, std::string_view utf8) {
    const GbkTables& t = Tables();
    const size_t start = out.size();
    out.resize(start + utf8.size());  // GBK never takes more bytes than UTF-8
    char* d = out.data() + start;
    const char* s = utf8.data();
    const size_t n = utf8.size();
    size_t i = 0;
    auto fail = [&] {
        out.resize(start);
        return false;
    };
    while (i < n) {
        const size_t run = AsciiRun(s + i, n - i);
        std::memcpy(d, s + i, run);
        d += run;
        i += run;
        while (i < n && uint8_t(s[i]) >= 0x80) {
            const auto b = uint8_t(s[i]);
            char32_t cp;
            // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall through to the
            // refusal.
            if (b >= 0xC2 && b < 0xE0) {
                if (i + 1 >= n || (uint8_t(s[i + 1]) & 0xC0) != 0x80) return fail();
                cp = char32_t(b & 0x1F) << 6 | (uint8_t(s[i + 1]) & 0x3F);
                i += 2;
            } else if (b >= 0xE0 && b < 0xF0) {
                if (i + 2 >= n || (uint8_t(s[i + 1]) & 0xC0) != 0x80 || (uint8_t(s[i + 2]) & 0xC0) != 0x80)
                    return fail();
                cp = char32_t(b & 0x0F) << 12 | char32_t(uint8_t(s[i + 1]) & 0x3F) << 6 | (uint8_t(s[i + 2]) & 0x3F);
                // Refuses overlong forms, such as E0 80 80 for 0, and surrogates.
                if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return fail();
                i += 3;
            } else {
                return fail();  // four-byte characters and bytes that are no UTF-8: the rule decides
            }
            const uint16_t code = t.Encode[cp];
            if (!code) return fail();
            // The marker cannot be mistaken for a two-byte code, whose high byte is never 0.
            if (code == 0x0080) {
                *d++ = char(0x80);
            } else {
                d[0] = char(code >> 8);
                d[1] = char(code & 0xFF);
                d += 2;
            }
        }
    }
    // Drops the space left over where three-byte characters became two bytes.
    out.resize(size_t(d - out.data()));
    return true;
}

}  // namespace platform
