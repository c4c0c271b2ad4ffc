// Text helpers of the platform.
//
// Texts are UTF-8 std::strings everywhere inside the system. The system's
// files and its byte-counted limits are in the Chinese ANSI code page, so the
// conversion happens once, at the file boundary, with toGbk / fromGbk, and a
// byte limit is checked with gbkLength.
//
// The string helpers keep the run-time's semantics: positions are 1-based,
// case-insensitive comparison folds ASCII letters only (other bytes compare
// as they are), Trim removes spaces and control characters. Positions and
// counts are in bytes of the UTF-8 text.
//
// Conversions of text to numbers raise EConvertError with the run-time's
// message, e.g. "'abc' is not a valid integer value".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---------------------------------------------------------------------------
// GBK (the Chinese ANSI code page, as the Windows code page 936 defines it)
//
// Where GBK tables disagree, the system follows code page 936, the page its
// files were written in:
//  - byte 0x80 is the euro sign (U+20AC);
//  - 0xA1A4 is U+00B7 (middle dot) and 0xA1AA is U+2014 (em dash);
//  - the three user-defined areas (0xAAA1-0xAFFE, 0xF8A1-0xFEFE,
//    0xA140-0xA7A0) map to the private-use characters U+E000-U+E765 in the
//    order code page 936 gives them, so a file carrying user-defined
//    characters survives a round trip instead of being rejected.
// Anything else that is not GBK raises EConvertError naming the offset.
// ---------------------------------------------------------------------------
std::string toGbk(std::string_view utf8);      // raises on invalid UTF-8 or a character GBK lacks
std::string fromGbk(std::string_view gbk);     // raises on bytes that are not GBK
std::size_t gbkLength(std::string_view utf8);  // byte length of toGbk(utf8); raises like toGbk

// ---------------------------------------------------------------------------
// Comparison and case (ASCII letters only, as the run-time's CompareText)
// ---------------------------------------------------------------------------
int CompareText(std::string_view a, std::string_view b);  // <0, 0, >0
bool SameText(std::string_view a, std::string_view b);
int CompareStr(std::string_view a, std::string_view b);   // case-sensitive, byte order
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// Removes characters up to and including the space (control characters and
// blanks) from the ends.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// ---------------------------------------------------------------------------
// Searching and cutting (1-based, as the run-time)
// ---------------------------------------------------------------------------
// Position of sub in s at or after offset, 0 when absent or sub is empty.
std::size_t Pos(std::string_view sub, std::string_view s, std::size_t offset = 1);
// count bytes from the 1-based index; an index below 1 counts from 1, a
// negative count or an index past the end gives "".
std::string Copy(std::string_view s, std::int64_t index, std::int64_t count);

enum ReplaceFlags : unsigned {
    rfNone = 0,
    rfReplaceAll = 1,   // every occurrence, not only the first
    rfIgnoreCase = 2,   // ASCII letters match either case
};
inline ReplaceFlags operator|(ReplaceFlags a, ReplaceFlags b) {
    return static_cast<ReplaceFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
// An empty oldPattern leaves the text unchanged.
std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          ReplaceFlags flags);

// ---------------------------------------------------------------------------
// Splitting
// ---------------------------------------------------------------------------
// Plain split at every delimiter: "a,,b" -> {"a", "", "b"}; "" -> {}.
std::vector<std::string> SplitString(std::string_view text, char delimiter);

// The run-time's TStrings.DelimitedText reading: leading blanks (characters
// up to the space) are skipped; a field is either a quoted text (the quote
// character doubled inside stands for itself; the field ends at the closing
// quote, or at the end of the text when it is never closed) or the run of
// characters that are neither blank nor the delimiter; blanks therefore also
// separate fields. Two delimiters in a row give an empty field, and a
// delimiter at the very end gives an empty last field. "" gives no field.
std::vector<std::string> SplitDelimitedText(std::string_view text, char delimiter = ',',
                                            char quoteChar = '"');

// SQL text literal: single quotes around, inner single quotes doubled. The
// one way to put a text into SQL (or bind it).
std::string QuotedStr(std::string_view s);

// ---------------------------------------------------------------------------
// Integers
// ---------------------------------------------------------------------------
std::string IntToStr(std::int64_t value);
// Upper-case hexadecimal, zero-padded to at least digits; negative values
// show their two's complement in the width of their type.
std::string IntToHex(std::int32_t value, int digits);
std::string IntToHex(std::int64_t value, int digits);
std::string IntToHex(std::uint32_t value, int digits);
std::string IntToHex(std::uint64_t value, int digits);

// Strict conversions: leading spaces, an optional sign, decimal digits, or
// "$"/"0x" followed by hexadecimal digits; nothing else, no trailing text;
// the value must fit the result type. Failure raises EConvertError
// "'<text>' is not a valid integer value".
int StrToInt(const std::string& text);
std::int64_t StrToInt64(const std::string& text);
int StrToIntDef(const std::string& text, int defaultValue);
std::int64_t StrToInt64Def(const std::string& text, std::int64_t defaultValue);
bool TryStrToInt(const std::string& text, int& out);
bool TryStrToInt64(const std::string& text, std::int64_t& out);

// The run-time's Val for integers: reads as StrToInt64 does and answers 0
// when the whole text was read, else the 1-based position of the first
// character it could not use (length + 1 when the text ended too early).
// value holds what was read before that character (0 when nothing was).
int ValInt(std::string_view text, std::int64_t& value);

// Leading-digits conversion: trims the text and converts the decimal digits
// it starts with, ignoring what follows ("12abc" -> 12, " 7,8" -> 7). A text
// that starts with no digit, or digits beyond the integer range, raises
// EConvertError "'<trimmed text>' is not a valid integer value".
int LeadingDigitsToInt(const std::string& text);

// ---------------------------------------------------------------------------
// Floating point
// ---------------------------------------------------------------------------
// Blanks around, an optional sign, digits with an optional "." (at least one
// digit), an optional exponent "E[+|-]digits". No thousand separators.
// Failure raises EConvertError "'<text>' is not a valid floating point value".
double StrToFloat(const std::string& text);
double StrToFloatDef(const std::string& text, double defaultValue);
bool TryStrToFloat(const std::string& text, double& out);

}  // namespace platform
