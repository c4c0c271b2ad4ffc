/*
 * Text routines on UTF-8 strings: conversion to and from GBK, comparison and case, searching,
 * splitting, and reading and writing numbers. The GBK functions check the text themselves, hand
 * ordinary stretches to iconv and map the user-defined areas by arithmetic. Case folding and
 * trimming touch ASCII alone and leave multi-byte characters as they are. The number readers share
 * two parsers, valInteger and ReadFloatText; the Try, Def and throwing forms differ just in how
 * they report a failure.
 */
#include "platform/core/text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iconv.h>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/errors.h"

namespace platform {

namespace {

// ---------------------------------------------------------------------------
// GBK
// ---------------------------------------------------------------------------

// glibc's "GBK" converter is code page 936 for everything but the
// user-defined areas, which it rejects; those are mapped here.
constexpr char32_t kPuaFirst = 0xE000;
// The range holds 6*94 + 7*94 + 7*96 = 1894 code points, one for each user-defined pair.
constexpr char32_t kPuaLast = 0xE765;

// ASCII bytes are the same in UTF-8 and GBK, so callers use this to skip the conversion. Empty
// text counts as ASCII.
bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Private-use code point of a user-defined GBK pair, or 0 when the pair lies
// outside the three user-defined areas.
char32_t udaToPua(unsigned char lead, unsigned char trail) {
    // Each lead byte covers 94 trail bytes: AA A1 gives U+E000 and AB A1 gives U+E05E.
    if (lead >= 0xAA && lead <= 0xAF && trail >= 0xA1 && trail <= 0xFE)
        return 0xE000 + (lead - 0xAA) * 94 + (trail - 0xA1);
    if (lead >= 0xF8 && lead <= 0xFE && trail >= 0xA1 && trail <= 0xFE)
        return 0xE234 + (lead - 0xF8) * 94 + (trail - 0xA1);
    // Trail byte 0x7F is not used, so those above it move down by one: 0x7E has index 62 and 0x80
    // index 63, 96 in all.
    if (lead >= 0xA1 && lead <= 0xA7 && trail >= 0x40 && trail <= 0xA0 && trail != 0x7F)
        return 0xE4C6 + (lead - 0xA1) * 96 + (trail - 0x40 - (trail > 0x7F ? 1 : 0));
    return 0;
}

// The reverse of udaToPua. cp must lie between kPuaFirst and kPuaLast, which toGbk checks before
// calling.
void puaToUda(char32_t cp, std::string& out) {
    unsigned n = static_cast<unsigned>(cp);
    unsigned lead, trail;
    if (n < 0xE234) {
        n -= 0xE000;
        lead = 0xAA + n / 94;
        trail = 0xA1 + n % 94;
    } else if (n < 0xE4C6) {
        n -= 0xE234;
        lead = 0xF8 + n / 94;
        trail = 0xA1 + n % 94;
    } else {
        n -= 0xE4C6;
        lead = 0xA1 + n / 96;
        trail = 0x40 + n % 96;
        // Steps over the unused 0x7F: U+E505 has offset 63, which gives 0x7F and becomes 0x80, so
        // the pair is A1 80.
        if (trail >= 0x7F) ++trail;
    }
    out.push_back(static_cast<char>(lead));
    out.push_back(static_cast<char>(trail));
}

// fromGbk passes private-use code points, which take the three-byte form: U+E000 becomes EE 80 80.
void appendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 character at s[i]; answers its length, 0 when the bytes
// there are not well-formed UTF-8 (overlong forms and surrogates included).
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        // A continuation byte or one from 0xF8 up cannot start a character.
        return 0;
    }
    // The character would run past the end of the text.
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // min is the smallest value that needs this length. C0 AF decodes to 0x2F, which is below 0x80
    // and therefore overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Owns one iconv descriptor. Copying is disabled because two owners would close it twice.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        // iconv_open signals failure with the value -1, not with null.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw EConvertError(fmt::format("The text converter from {} to {} is not available", from, to));
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts all of in and appends to out; answers the offset in `in` of
    // the sequence it could not convert, or npos when all went through.
    std::size_t convert(std::string_view in, std::string& out) {
        // Returns the descriptor to its initial state, so that nothing is carried over from the
        // previous stretch of text.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buf[4096];
        while (srcLeft > 0) {
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<std::size_t>(dst - buf));
            // E2BIG only says that buf is full: its content has been appended and the loop goes on
            // with the rest. On other errors src stands at the start of the sequence that failed.
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG)
                return static_cast<std::size_t>(src - in.data());
        }
        return std::string_view::npos;
    }

private:
    iconv_t cd_;
};

// ---------------------------------------------------------------------------
// Integers
// ---------------------------------------------------------------------------

// The run-time's Val for integers. bits is 32 or 64: hexadecimal input may
// use the whole unsigned width of the type (as the run-time allows, "$FFFFFFFF"
// reading as -1 for a 32-bit value). Answers 0 or the 1-based position of the
// first character not used.
int valInteger(std::string_view s, int bits, std::int64_t& value) {
    value = 0;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == ' ') ++i;
    bool neg = false;
    if (i < n && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    bool hex = false;
    if (i < n && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Decimal input may reach 2147483647 for 32 bits, or 2147483648 after a minus sign.
    // Hexadecimal input may fill all the bits.
    const std::uint64_t limit = hex ? (bits == 32 ? 0xFFFFFFFFull : ~0ull)
                                    : (bits == 32 ? 0x7FFFFFFFull : 0x7FFFFFFFFFFFFFFFull) + (neg ? 1 : 0);
    const unsigned base = hex ? 16 : 10;
    std::uint64_t mag = 0;
    bool any = false;
    int code = 0;
    auto finish = [&] {
        std::int64_t v;
        if (hex)
            v = bits == 32 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(mag)) : static_cast<std::int64_t>(mag);
        else
            v = static_cast<std::int64_t>(mag);  // mag <= 2^63 and the -2^63 case wraps as wanted below
        // Negating as unsigned avoids signed overflow for -2^63, which has no positive
        // counterpart.
        value = neg ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(v)) : v;
    };
    for (; i < n; ++i) {
        const char c = s[i];
        unsigned d;
        if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
        else break;
        // Tested before multiplying, so mag itself cannot overflow. For 2147483648 in 32 bits, mag
        // is 214748364 at the last digit and (2147483647 - 8) / 10 is 214748363, so position 10 is
        // answered.
        if (mag > (limit - d) / base) {  // would leave the range
            code = static_cast<int>(i + 1);
            break;
        }
        mag = mag * base + d;
        any = true;
    }
    // The value is stored on failure too: "12x" leaves 12 and answers 3.
    finish();
    if (code != 0) return code;
    // Only leading blanks are skipped, so "12 " fails at position 3.
    if (i < n) return static_cast<int>(i + 1);
    // No digit at all, as in empty text, "-" or "$"; the position just after the end is answered.
    if (!any) return static_cast<int>(n + 1);
    return 0;
}

[[noreturn]] void invalidInteger(std::string_view text) {
    throw EConvertError(fmt::format("'{}' 不是有效的整数值", text));
}

// digits is a minimum width: 255 with 4 gives 00FF, while a longer number is not cut.
std::string hexDigits(std::uint64_t v, int digits) {
    std::string s = fmt::format("{:X}", v);
    if (digits > 0 && s.size() < static_cast<std::size_t>(digits))
        s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
    return s;
}

// Control characters such as tab and line ends count as blank. The cast keeps the bytes of
// multi-byte characters, which are negative where char is signed, from counting too.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Plain ASCII arithmetic, independent of the locale. Bytes from 0x80 up pass unchanged, so UTF-8
// characters stay whole.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Position (0-based) of pattern in s from start, ASCII case folded when
// ignoreCase; npos when absent.
std::size_t find(std::string_view s, std::string_view pattern, std::size_t start, bool ignoreCase) {
    if (!ignoreCase) return s.find(pattern, start);
    if (pattern.size() > s.size()) return std::string_view::npos;
    for (std::size_t i = start; i + pattern.size() <= s.size(); ++i) {
        std::size_t k = 0;
        while (k < pattern.size() && upper(s[i + k]) == upper(pattern[k])) ++k;
        if (k == pattern.size()) return i;
    }
    return std::string_view::npos;
}

}  // namespace

// ---------------------------------------------------------------------------
// GBK
// ---------------------------------------------------------------------------

std::string toGbk(std::string_view utf8) {
    // Pure ASCII needs no converter and is returned as it is.
    if (isAscii(utf8)) return std::string(utf8);
    Iconv cd("GBK", "UTF-8");
    std::string out;
    out.reserve(utf8.size());
    std::size_t chunk = 0;  // start of the text not yet handed to the converter
    // Converts the pending text from chunk up to end. The converter's offset counts from the start
    // of that part, so chunk is added to get the position in the whole text.
    auto flush = [&](std::size_t end) {
        const std::string_view part = utf8.substr(chunk, end - chunk);
        const std::size_t bad = cd.convert(part, out);
        if (bad != std::string_view::npos) {
            char32_t cp = 0;
            // Cannot fail here: the main loop has already decoded everything before end.
            decodeUtf8(utf8, chunk + bad, cp);
            throw EConvertError(fmt::format("The text cannot be written in GBK: the character U+{:04X} at byte {} "
                                            "has no GBK code",
                                            static_cast<std::uint32_t>(cp), chunk + bad));
        }
    };
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp;
        const std::size_t len = decodeUtf8(utf8, i, cp);
        // Checking the UTF-8 first means that a later converter failure points to a character
        // without a GBK code, not to malformed input.
        if (len == 0)
            throw EConvertError(fmt::format("The text is not valid UTF-8 (byte {})", i));
        if (cp >= kPuaFirst && cp <= kPuaLast) {
            // The text before the character must go out first to keep the order. For "A", U+E000,
            // "B" this writes 41, then AA A1, and chunk becomes 4, so that "B" follows with the
            // next flush.
            flush(i);
            puaToUda(cp, out);
            chunk = i + len;
        }
        i += len;
    }
    flush(utf8.size());
    return out;
}

std::string fromGbk(std::string_view gbk) {
    if (isAscii(gbk)) return std::string(gbk);
    Iconv cd("UTF-8", "GBK");
    std::string out;
    // A two-byte GBK character commonly takes three bytes in UTF-8, hence the extra half.
    out.reserve(gbk.size() + gbk.size() / 2);
    std::size_t chunk = 0;
    auto invalid = [&](std::size_t at, std::size_t len) -> EConvertError {
        std::string bytes;
        for (std::size_t k = at; k < at + len && k < gbk.size(); ++k)
            bytes += fmt::format("{}{:02X}", bytes.empty() ? "" : " ", static_cast<unsigned char>(gbk[k]));
        return EConvertError(fmt::format("The text is not valid GBK: byte {} ({}) is not a GBK character", at, bytes));
    };
    auto flush = [&](std::size_t end) {
        const std::size_t bad = cd.convert(gbk.substr(chunk, end - chunk), out);
        // Pairs with allowed bytes but no character assigned are found by the converter, hence the
        // length of 2.
        if (bad != std::string_view::npos) throw invalid(chunk + bad, 2);
    };
    std::size_t i = 0;
    while (i < gbk.size()) {
        const auto b = static_cast<unsigned char>(gbk[i]);
        if (b <= 0x80) {  // ASCII, or 0x80: the euro sign
            ++i;
            continue;
        }
        if (b == 0xFF) throw invalid(i, 1);
        // A lead byte at the very end has no second byte to read.
        if (i + 1 >= gbk.size())
            throw EConvertError(fmt::format("The text is not valid GBK: it ends inside a character (byte {})", i));
        const auto t = static_cast<unsigned char>(gbk[i + 1]);
        // A second byte may be an ASCII value such as 0x41, so the text has to be walked pair by
        // pair from its start.
        if (t < 0x40 || t == 0x7F || t == 0xFF) throw invalid(i, 2);
        if (const char32_t pua = udaToPua(b, t)) {
            flush(i);
            appendUtf8(pua, out);
            chunk = i + 2;
        }
        i += 2;
    }
    flush(gbk.size());
    return out;
}

// The number of bytes the text takes in GBK: one Chinese character and one letter give 3. Throws
// like toGbk when the text cannot be converted.
std::size_t gbkLength(std::string_view utf8) {
    if (isAscii(utf8)) return utf8.size();
    return toGbk(utf8).size();
}

// ---------------------------------------------------------------------------
// Comparison and case
// ---------------------------------------------------------------------------

int CompareText(std::string_view a, std::string_view b) {
    // Both sides are folded to upper case, so "_" sorts after the letters. Bytes compare as
    // unsigned, which puts multi-byte characters after ASCII. Callers may rely on the sign of the
    // result but not on its size.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = static_cast<unsigned char>(upper(a[i]));
        const int cb = static_cast<unsigned char>(upper(b[i]));
        if (ca != cb) return ca - cb;
    }
    // With an equal beginning the shorter text comes first.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool SameText(std::string_view a, std::string_view b) {
    // Folding keeps the length, so texts of different size cannot match and need no comparing.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

int CompareStr(std::string_view a, std::string_view b) {
    const int c = a.compare(b);
    // Reduces the result to -1, 0 or 1, as compare promises just a sign.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = upper(c);
    return r;
}

std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = lower(c);
    return r;
}

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

std::string TrimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && isBlank(s[n - 1])) --n;
    return std::string(s.substr(0, n));
}

// ---------------------------------------------------------------------------
// Searching and cutting
// ---------------------------------------------------------------------------

std::size_t Pos(std::string_view sub, std::string_view s, std::size_t offset) {
    // Positions count from 1 and 0 means not found; an empty sub or an offset outside s also gives
    // 0. Pos("b", "abcb", 3) is 4.
    if (sub.empty() || offset < 1 || offset > s.size()) return 0;
    const std::size_t p = s.find(sub, offset - 1);
    return p == std::string_view::npos ? 0 : p + 1;
}

std::string Copy(std::string_view s, std::int64_t index, std::int64_t count) {
    // A start before the text moves to its first byte without shortening count: Copy("abc", -1, 2)
    // gives "ab".
    if (index < 1) index = 1;
    if (count <= 0 || index > static_cast<std::int64_t>(s.size())) return {};
    // substr stops at the end of the text, so a very large count means the rest. Index and count
    // are in bytes, not characters.
    return std::string(s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          ReplaceFlags flags) {
    // An empty pattern would match at the same place for ever, as from would not advance.
    if (oldPattern.empty()) return std::string(s);
    const bool all = flags & rfReplaceAll;
    const bool ignoreCase = flags & rfIgnoreCase;
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t p = find(s, oldPattern, from, ignoreCase);
        if (p == std::string_view::npos) break;
        out.append(s.substr(from, p - from));
        out.append(newPattern);
        // The search goes on behind the match in the original text, so inserted text is not
        // searched again: replacing all "a" by "aa" ends. Matches do not overlap; "aaa" with "aa"
        // replaced by "b" gives "ba".
        from = p + oldPattern.size();
        if (!all) break;
    }
    out.append(s.substr(from));
    return out;
}

// ---------------------------------------------------------------------------
// Splitting and quoting
// ---------------------------------------------------------------------------

std::vector<std::string> SplitString(std::string_view text, char delimiter) {
    std::vector<std::string> parts;
    // Empty text gives no parts, whereas a lone delimiter gives two empty ones. Blanks and quotes
    // have no special meaning here.
    if (text.empty()) return parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t p = text.find(delimiter, start);
        if (p == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, p - start));
        start = p + 1;
    }
}

std::vector<std::string> SplitDelimitedText(std::string_view text, char delimiter, char quoteChar) {
    std::vector<std::string> items;
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < n && isBlank(text[i])) ++i;
    };
    skipBlanks();
    // One item per pass. No blank stands at i here, so an unquoted item is empty only in front of
    // a delimiter, which is consumed below; the loop therefore moves on each time.
    while (i < n) {
        std::string item;
        if (text[i] == quoteChar) {
            ++i;
            while (i < n) {
                if (text[i] == quoteChar) {
                    // Two quote characters in a row inside quotes stand for one. If the closing
                    // quote is absent, the item runs to the end of the text.
                    if (i + 1 < n && text[i + 1] == quoteChar) {
                        item.push_back(quoteChar);
                        i += 2;
                        continue;
                    }
                    ++i;  // the closing quote
                    break;
                }
                item.push_back(text[i++]);
            }
        } else {
            // A blank ends an unquoted item just as the delimiter does, so "a b,c" with a comma
            // gives three items.
            const std::size_t start = i;
            while (i < n && !isBlank(text[i]) && text[i] != delimiter) ++i;
            item.assign(text.substr(start, i - start));
        }
        items.push_back(std::move(item));
        skipBlanks();
        if (i < n && text[i] == delimiter) {
            // A delimiter as the last character is followed by one more, empty item: "a," gives
            // "a" and "".
            if (i + 1 == n) items.emplace_back();
            ++i;
            skipBlanks();
        }
    }
    return items;
}

// Wraps the text in single quotes and doubles those inside: it's becomes 'it''s'.
std::string QuotedStr(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('\'');
    for (char c : s) {
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

// ---------------------------------------------------------------------------
// Integers
// ---------------------------------------------------------------------------

std::string IntToStr(std::int64_t value) { return fmt::format("{}", value); }

// Going through the unsigned type of the same width makes -1 print as FFFFFFFF and not as sixteen
// digits.
std::string IntToHex(std::int32_t value, int digits) {
    return hexDigits(static_cast<std::uint32_t>(value), digits);
}
std::string IntToHex(std::int64_t value, int digits) {
    return hexDigits(static_cast<std::uint64_t>(value), digits);
}
std::string IntToHex(std::uint32_t value, int digits) { return hexDigits(value, digits); }
std::string IntToHex(std::uint64_t value, int digits) { return hexDigits(value, digits); }

// Answers 0 or the 1-based position of the failure. Unlike the Try functions it writes value in
// both cases.
int ValInt(std::string_view text, std::int64_t& value) { return valInteger(text, 64, value); }

// out keeps its old value when the text is not a number.
bool TryStrToInt64(const std::string& text, std::int64_t& out) {
    std::int64_t v;
    if (valInteger(text, 64, v) != 0) return false;
    out = v;
    return true;
}

// The 32-bit limits apply while parsing, so the cast below loses nothing for decimal input;
// "$FFFFFFFF" gives -1, but "4294967295" is refused.
bool TryStrToInt(const std::string& text, int& out) {
    std::int64_t v;
    if (valInteger(text, 32, v) != 0) return false;
    out = static_cast<int>(v);
    return true;
}

int StrToInt(const std::string& text) {
    int v;
    if (!TryStrToInt(text, v)) invalidInteger(text);
    return v;
}

std::int64_t StrToInt64(const std::string& text) {
    std::int64_t v;
    if (!TryStrToInt64(text, v)) invalidInteger(text);
    return v;
}

int StrToIntDef(const std::string& text, int defaultValue) {
    int v;
    return TryStrToInt(text, v) ? v : defaultValue;
}

std::int64_t StrToInt64Def(const std::string& text, std::int64_t defaultValue) {
    std::int64_t v;
    return TryStrToInt64(text, v) ? v : defaultValue;
}

// Reads the digits at the start and ignores what follows: "12abc" gives 12. No sign is accepted,
// so "-5" throws, as does a number too large for int.
int LeadingDigitsToInt(const std::string& text) {
    const std::string t = Trim(text);
    std::size_t n = 0;
    while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
    int v = 0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + n, v);
    if (n == 0 || ec != std::errc() || ptr != t.data() + n) invalidInteger(t);
    return v;
}

// ---------------------------------------------------------------------------
// Floating point
// ---------------------------------------------------------------------------

namespace {

// TooLarge is kept apart from Invalid so that StrToFloat can name the range in its message;
// TryStrToFloat treats both as failure.
enum class TFloatText { Valid, Invalid, TooLarge };

// Reads text as TryStrToFloat describes; a number whose exponent puts it
// beyond the double range is TooLarge.
TFloatText ReadFloatText(const std::string& text, double& out) {
    // Only spaces are dropped at both ends; a tab makes the text invalid.
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    while (n > i && text[n - 1] == ' ') --n;
    std::string norm;  // the number in the form from_chars reads
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        // from_chars does not accept a leading plus sign, so just the minus is carried over.
        if (text[i] == '-') norm.push_back('-');
        ++i;
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." are valid but "."
    // is not.
    std::size_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') norm.push_back(text[i++]), ++digits;
    if (i < n && text[i] == '.') {
        norm.push_back(text[i++]);
        while (i < n && text[i] >= '0' && text[i] <= '9') norm.push_back(text[i++]), ++digits;
    }
    if (digits == 0) return TFloatText::Invalid;
    bool negativeExponent = false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        norm.push_back('e');
        ++i;
        if (i < n && (text[i] == '-' || text[i] == '+')) {
            negativeExponent = text[i] == '-';
            if (negativeExponent) norm.push_back('-');
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') norm.push_back(text[i++]), ++expDigits;
        if (expDigits == 0) return TFloatText::Invalid;
    }
    // A leftover character refuses the text, which also keeps out the words inf and nan that
    // from_chars would read.
    if (i != n) return TFloatText::Invalid;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(norm.data(), norm.data() + norm.size(), v);
    if (ptr != norm.data() + norm.size()) return TFloatText::Invalid;
    // from_chars reports numbers too large and too small with the same error, so the sign of the
    // exponent decides: "1e400" is TooLarge and "1e-400" becomes 0.
    if (ec == std::errc::result_out_of_range) {
        if (!negativeExponent) return TFloatText::TooLarge;  // too large for a double
        // The sign is kept, so "-1e-400" gives -0.0.
        v = norm[0] == '-' ? -0.0 : 0.0;       // too small: underflows to zero
    } else if (ec != std::errc()) {
        return TFloatText::Invalid;
    }
    out = v;
    return TFloatText::Valid;
}

}  // namespace

bool TryStrToFloat(const std::string& text, double& out) { return ReadFloatText(text, out) == TFloatText::Valid; }

double StrToFloat(const std::string& text) {
    // Set only when the result is Valid, and read in that case alone.
    double v;
    switch (ReadFloatText(text, v)) {
        case TFloatText::Valid: return v;
        case TFloatText::TooLarge:
            throw EConvertError(fmt::format("'{}' 超出数值的范围：数值的绝对值最大约为 1.7976931348623157E308", text));
        case TFloatText::Invalid: break;
    }
    throw EConvertError(fmt::format("'{}' 不是有效的浮点数值", text));
}

double StrToFloatDef(const std::string& text, double defaultValue) {
    double v;
    return TryStrToFloat(text, v) ? v : defaultValue;
}

}  // namespace platform
