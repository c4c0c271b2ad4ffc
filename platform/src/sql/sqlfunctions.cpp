// The Oracle and SQL Server functions the packages' SQL uses, as functions of
// the embedded engine, and the "dual" view. Dates are "YYYY-MM-DD HH:MM:SS"
// text in the engine; functions answering a date answer that text.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "sql/sql_internal.h"

namespace platform::sqlimpl {
namespace {

// ---- arguments ---------------------------------------------------------------

struct Arg {
    sqlite3_value* v;
    int Type() const { return sqlite3_value_type(v); }
    bool IsNull() const { return Type() == SQLITE_NULL; }
    bool IsNumber() const { return Type() == SQLITE_INTEGER || Type() == SQLITE_FLOAT; }
    std::string_view Text() const {
        auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return p ? std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string_view();
    }
    std::string_view Bytes() const {
        auto p = static_cast<const char*>(sqlite3_value_blob(v));
        return p ? std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string_view();
    }
    int64_t Int() const { return sqlite3_value_int64(v); }
    double Double() const { return sqlite3_value_double(v); }
};

class FunctionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(std::string_view fn, std::string_view what) {
    throw FunctionError(fmt::format("{}: {}", fn, what));
}

// A number argument: integers and floats as they are, text when it reads as
// a number. Anything else fails.
struct Num {
    bool IsInt;
    int64_t I;
    double D;
};
Num NumberArg(const Arg& a, std::string_view fn) {
    if (a.Type() == SQLITE_INTEGER) return {true, a.Int(), double(a.Int())};
    if (a.Type() == SQLITE_FLOAT) return {false, 0, a.Double()};
    if (a.Type() == SQLITE_TEXT) {
        std::string text(a.Text());
        int64_t i;
        if (TryStrToInt64(text, i)) return {true, i, double(i)};
        double d;
        if (TryStrToFloat(text, d)) return {false, 0, d};
    }
    Fail(fn, fmt::format("无效的数字 '{}'", a.Text()));
}

// An integer argument; a float is cut towards zero and held to the range of
// 64-bit integers (1e30 counts as the largest), not a number fails.
int64_t IntArg(const Arg& a, std::string_view fn) {
    Num n = NumberArg(a, fn);
    if (n.IsInt) return n.I;
    if (std::isnan(n.D)) Fail(fn, "参数不是数字");
    const double t = std::trunc(n.D);
    if (t >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (t <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(t);
}

std::optional<TDateTime> TryDate(std::string_view text) {
    TDateTime dt;
    if (TryStrToDateTime(std::string(text), dt)) return dt;
    return std::nullopt;
}

TDateTime DateArg(const Arg& a, std::string_view fn) {
    if (a.Type() == SQLITE_TEXT)
        if (auto dt = TryDate(a.Text())) return *dt;
    Fail(fn, fmt::format("无效的日期 '{}'", a.Text()));
}

void ResultText(sqlite3_context* c, const std::string& s) {
    sqlite3_result_text(c, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}
void ResultDate(sqlite3_context* c, TDateTime dt) { ResultText(c, DateTimeToIso(dt)); }

// UTF-8 characters of a text: byte offset of each character start, plus the end.
std::vector<size_t> CharStarts(std::string_view s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(s.size());
    return starts;
}

// ---- decimal rounding ----------------------------------------------------------
//
// A double read as the decimal it was written as (15 significant digits), so
// that round(2.675, 2) is 2.68 as the server's decimal numbers give it.

struct Decimal {
    bool Negative = false;
    std::string Digits;  // no trailing zeros; empty for zero
    int Exp = 0;         // value = 0.Digits x 10^Exp
};

Decimal ToDecimal(double v) {
    Decimal d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    const char* p = buf;
    if (*p == '-') {
        d.Negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) d.Digits.push_back(*p);
    d.Exp = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    if (d.Digits.empty()) d.Exp = 0;
    return d;
}

double FromDecimal(const Decimal& d) {
    if (d.Digits.empty()) return 0.0;
    std::string s = fmt::format("{}0.{}e{}", d.Negative ? "-" : "", d.Digits, d.Exp);
    return std::strtod(s.c_str(), nullptr);
}

// Keeps `places` digits after the point (negative: before it), rounding half
// away from zero or cutting.
double RoundDecimal(double v, int64_t places, bool cut) {
    if (!std::isfinite(v)) return v;
    Decimal d = ToDecimal(v);
    int64_t keep = d.Exp + places;
    if (keep >= static_cast<int64_t>(d.Digits.size())) return FromDecimal(d);
    if (keep < 0) return 0.0;
    bool up = !cut && d.Digits[static_cast<size_t>(keep)] >= '5';
    d.Digits.resize(static_cast<size_t>(keep));
    if (up) {
        size_t i = d.Digits.size();
        while (i > 0 && d.Digits[i - 1] == '9') d.Digits[--i] = '0';
        if (i == 0) {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exp;
        } else {
            ++d.Digits[i - 1];
        }
    }
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    return FromDecimal(d);
}

// An integer rounded or cut to `places` digits (negative: before the point),
// in 128 bits: round(9223372036854775807, -1) lies beyond 64 bits.
__int128 RoundInteger(int64_t v, int64_t places, bool cut) {
    if (places >= 0) return v;
    if (places < -19) return 0;
    __int128 m = 1;
    for (int64_t k = 0; k < -places; ++k) m *= 10;
    __int128 q = v / m, r = v % m;
    if (!cut && (r >= 0 ? r : -r) * 2 >= m) q += v < 0 ? -1 : 1;
    return q * m;
}

// An integer result beyond 64 bits is answered exactly, as the digits of
// Oracle's number (SQL Server's bigint overflows: k8_msround fails).
void ResultWideInteger(sqlite3_context* c, __int128 v) {
    if (v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max())
        return sqlite3_result_int64(c, static_cast<int64_t>(v));
    const bool negative = v < 0;
    unsigned __int128 u = negative ? static_cast<unsigned __int128>(-(v + 1)) + 1 : static_cast<unsigned __int128>(v);
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(u % 10)));
        u /= 10;
    } while (u != 0);
    ResultText(c, (negative ? "-" : "") + digits);
}

// A number as the server's to_char writes it: no exponent, no trailing zeros,
// no zero before the point (".5").
std::string NumberText(double v) {
    if (v == 0) return "0";
    Decimal d = ToDecimal(v);
    if (d.Exp > 40 || d.Exp < -40) return fmt::format("{:.15G}", v);
    std::string out = d.Negative ? "-" : "";
    if (d.Exp <= 0) {
        out += "." + std::string(static_cast<size_t>(-d.Exp), '0') + d.Digits;
    } else if (static_cast<size_t>(d.Exp) >= d.Digits.size()) {
        out += d.Digits + std::string(static_cast<size_t>(d.Exp) - d.Digits.size(), '0');
    } else {
        out += d.Digits.substr(0, static_cast<size_t>(d.Exp)) + "." + d.Digits.substr(static_cast<size_t>(d.Exp));
    }
    return out;
}

// ---- date formats --------------------------------------------------------------
//
// Formats are built of YYYY, YY, MM, DD, HH24, HH12, HH, MI, SS (any case),
// "quoted text" and the separators - / : . , ; and space.

enum class Elem { Year4, Year2, Month, Day, Hour24, Hour12, Minute, Second, Literal };
struct FormatPart {
    Elem E;
    std::string Text;  // the literal
};

std::vector<FormatPart> ParseFormat(std::string_view fmt, std::string_view fn) {
    std::vector<FormatPart> parts;
    std::string u = UpperCase(fmt);
    size_t i = 0;
    auto starts = [&](std::string_view w) { return u.compare(i, w.size(), w) == 0; };
    while (i < u.size()) {
        if (starts("YYYY")) { parts.push_back({Elem::Year4, {}}); i += 4; }
        else if (starts("YY")) { parts.push_back({Elem::Year2, {}}); i += 2; }
        else if (starts("MM")) { parts.push_back({Elem::Month, {}}); i += 2; }
        else if (starts("DD")) { parts.push_back({Elem::Day, {}}); i += 2; }
        else if (starts("HH24")) { parts.push_back({Elem::Hour24, {}}); i += 4; }
        else if (starts("HH12")) { parts.push_back({Elem::Hour12, {}}); i += 4; }
        else if (starts("HH")) { parts.push_back({Elem::Hour12, {}}); i += 2; }
        else if (starts("MI")) { parts.push_back({Elem::Minute, {}}); i += 2; }
        else if (starts("SS")) { parts.push_back({Elem::Second, {}}); i += 2; }
        else if (u[i] == '"') {
            size_t e = u.find('"', i + 1);
            if (e == std::string::npos) Fail(fn, fmt::format("格式 '{}' 的引号没有结束", fmt));
            parts.push_back({Elem::Literal, std::string(fmt.substr(i + 1, e - i - 1))});
            i = e + 1;
        } else if (std::string_view("-/:.,; ").find(u[i]) != std::string_view::npos) {
            parts.push_back({Elem::Literal, std::string(1, fmt[i])});
            ++i;
        } else {
            Fail(fn, fmt::format("不支持的日期格式 '{}'", fmt));
        }
    }
    return parts;
}

std::string FormatDate(TDateTime dt, std::string_view fmtText, std::string_view fn) {
    DateParts d = DecodeDate(dt);
    TimeParts t = DecodeTime(dt);
    std::string out;
    for (const FormatPart& p : ParseFormat(fmtText, fn)) {
        switch (p.E) {
            case Elem::Year4: out += fmt::format("{:04}", d.Year); break;
            case Elem::Year2: out += fmt::format("{:02}", d.Year % 100); break;
            case Elem::Month: out += fmt::format("{:02}", d.Month); break;
            case Elem::Day: out += fmt::format("{:02}", d.Day); break;
            case Elem::Hour24: out += fmt::format("{:02}", t.Hour); break;
            case Elem::Hour12: out += fmt::format("{:02}", t.Hour % 12 == 0 ? 12 : t.Hour % 12); break;
            case Elem::Minute: out += fmt::format("{:02}", t.Minute); break;
            case Elem::Second: out += fmt::format("{:02}", t.Second); break;
            case Elem::Literal: out += p.Text; break;
        }
    }
    return out;
}

TDateTime ParseDate(std::string_view text, std::string_view fmtText, std::string_view fn) {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    size_t i = 0;
    auto fail = [&]() -> TDateTime {
        Fail(fn, fmt::format("'{}' 与日期格式 '{}' 不符", text, fmtText));
    };
    auto digits = [&](size_t width) {
        size_t b = i;
        int v = 0;
        while (i < text.size() && i - b < width && std::isdigit(static_cast<unsigned char>(text[i])))
            v = v * 10 + (text[i++] - '0');
        if (i == b) fail();
        return v;
    };
    for (const FormatPart& p : ParseFormat(fmtText, fn)) {
        switch (p.E) {
            case Elem::Year4: year = digits(4); break;
            case Elem::Year2: year = 2000 + digits(2); break;
            case Elem::Month: month = digits(2); break;
            case Elem::Day: day = digits(2); break;
            case Elem::Hour24: hour = digits(2); break;
            case Elem::Hour12: hour = digits(2) % 12; break;
            case Elem::Minute: minute = digits(2); break;
            case Elem::Second: second = digits(2); break;
            case Elem::Literal:
                // Any punctuation or blank stands for a separator, as the server reads it.
                for (size_t k = 0; k < p.Text.size(); ++k) {
                    if (i >= text.size() || std::isalnum(static_cast<unsigned char>(text[i]))) fail();
                    ++i;
                }
                break;
        }
    }
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    TDateTime date = 0;
    if (i != text.size() || hour > 23 || minute > 59 || second > 59 || !TryEncodeDate(year, month, day, date))
        fail();
    return date + EncodeTime(hour, minute, second, 0);
}

// Start of the day, month or year (Oracle's trunc units).
TDateTime TruncDate(TDateTime dt, std::string_view unit, std::string_view fn) {
    std::string u = UpperCase(unit);
    DateParts d = DecodeDate(dt);
    if (u == "DD" || u == "DDD" || u == "J" || u == "DAY") return DateOf(dt);
    if (u == "MM" || u == "MON" || u == "MONTH" || u == "RM") return EncodeDate(d.Year, d.Month, 1);
    if (u == "YYYY" || u == "YEAR" || u == "YY" || u == "Y" || u == "YYY" || u == "SYYYY") return EncodeDate(d.Year, 1, 1);
    TimeParts t = DecodeTime(dt);
    if (u == "HH" || u == "HH24" || u == "HH12") return DateOf(dt) + EncodeTime(t.Hour, 0, 0, 0);
    if (u == "MI") return DateOf(dt) + EncodeTime(t.Hour, t.Minute, 0, 0);
    Fail(fn, fmt::format("不支持的日期单位 '{}'", unit));
}

TDateTime RoundDate(TDateTime dt, std::string_view unit, std::string_view fn) {
    std::string u = UpperCase(unit);
    DateParts d = DecodeDate(dt);
    if (u == "DD" || u == "DDD" || u == "J") return DateOf(dt + 0.5);
    if (u == "MM" || u == "MON" || u == "MONTH")
        return d.Day >= 16 ? IncMonth(EncodeDate(d.Year, d.Month, 1), 1) : EncodeDate(d.Year, d.Month, 1);
    if (u == "YYYY" || u == "YEAR" || u == "YY" || u == "Y")
        return EncodeDate(d.Month >= 7 ? d.Year + 1 : d.Year, 1, 1);
    Fail(fn, fmt::format("不支持的日期单位 '{}'", unit));
}

// ---- the functions ---------------------------------------------------------------

using Fn = void (*)(sqlite3_context*, int, Arg*);

// Oracle holds no empty text: '' is null to nvl, nvl2 and length (SQL type
// 1's length becomes k8_olength); SQL Server's isnull keeps ''.
bool OracleNull(const Arg& a) { return a.IsNull() || (a.Type() == SQLITE_TEXT && a.Text().empty()); }

// (The second value is answered as it is: the engine's own SQL joins
// nvl(x, '') with || and relies on its text.) As in Oracle, the answer has
// the type of the first value: an empty text replaced by a number answers
// the number as text, so a text column read through nvl(c, 0) stays text.
void FnNvl(sqlite3_context* c, int, Arg* a) {
    // A number's nvl reads its second value as a number, as the server
    // does with every row: a word there is refused, not answered for rows
    // that happen to hold a value.
    if ((a[0].Type() == SQLITE_INTEGER || a[0].Type() == SQLITE_FLOAT) && a[1].Type() == SQLITE_TEXT &&
        !a[1].Text().empty()) {
        const std::string text(a[1].Text());
        int64_t i;
        double d;
        if (!TryStrToInt64(text, i) && !TryStrToFloat(text, d)) Fail("nvl", fmt::format("'{}' 不能转换为数字", text));
    }
    if (!OracleNull(a[0])) return sqlite3_result_value(c, a[0].v);
    if (!a[0].IsNull() && !a[1].IsNull() && a[1].Type() != SQLITE_TEXT) {
        const std::string text(a[1].Text());
        return sqlite3_result_text(c, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    sqlite3_result_value(c, a[1].v);
}

void FnIsNull(sqlite3_context* c, int, Arg* a) { sqlite3_result_value(c, (a[0].IsNull() ? a[1] : a[0]).v); }

void FnNvl2(sqlite3_context* c, int, Arg* a) { sqlite3_result_value(c, (OracleNull(a[0]) ? a[2] : a[1]).v); }

// k8_olength(x): Oracle's length: characters of a text, null for ''.
void FnOracleLength(sqlite3_context* c, int, Arg* a) {
    if (OracleNull(a[0])) return sqlite3_result_null(c);
    if (a[0].Type() == SQLITE_BLOB) return sqlite3_result_int64(c, int64_t(a[0].Bytes().size()));
    int64_t n = 0;
    for (const unsigned char ch : a[0].Text()) n += (ch & 0xC0) != 0x80;
    sqlite3_result_int64(c, n);
}

bool DecodeEqual(const Arg& x, const Arg& y) {
    if (x.IsNull() || y.IsNull()) return x.IsNull() && y.IsNull();
    if (x.IsNumber() && y.IsNumber()) {
        if (x.Type() == SQLITE_INTEGER && y.Type() == SQLITE_INTEGER) return x.Int() == y.Int();
        return x.Double() == y.Double();
    }
    if (x.IsNumber() != y.IsNumber()) {
        const Arg& text = x.IsNumber() ? y : x;
        const Arg& num = x.IsNumber() ? x : y;
        double d;
        return text.Type() == SQLITE_TEXT && TryStrToFloat(std::string(text.Text()), d) && d == num.Double();
    }
    if (x.Type() == SQLITE_BLOB || y.Type() == SQLITE_BLOB) return x.Bytes() == y.Bytes();
    return x.Text() == y.Text();
}

// decode(x, search1, result1, ..., [default]); null matches null.
void FnDecode(sqlite3_context* c, int n, Arg* a) {
    if (n < 3) Fail("decode", "至少需要三个参数");
    int i = 1;
    for (; i + 1 < n; i += 2)
        if (DecodeEqual(a[0], a[i])) {
            sqlite3_result_value(c, a[i + 1].v);
            return;
        }
    if (i < n) sqlite3_result_value(c, a[i].v);
    else sqlite3_result_null(c);
}

bool IsHex(std::string_view s) {
    for (char ch : s)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

// Raw values (GUIDs) are kept as hexadecimal text: rawtohex answers that text
// in upper case, hextoraw checks and normalises it.
void FnRawToHex(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull()) return sqlite3_result_null(c);
    if (a[0].Type() == SQLITE_BLOB) return ResultText(c, BlobToHexStr(a[0].Bytes()));
    std::string_view s = a[0].Text();
    if (s.empty()) return sqlite3_result_null(c);
    if (a[0].Type() != SQLITE_TEXT || !IsHex(s)) Fail("rawtohex", fmt::format("'{}' 不是十六进制数", s));
    ResultText(c, UpperCase(s));
}

void FnHexToRaw(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull()) return sqlite3_result_null(c);
    if (a[0].Type() == SQLITE_BLOB) return ResultText(c, BlobToHexStr(a[0].Bytes()));
    std::string_view s = a[0].Text();
    if (s.empty()) return sqlite3_result_null(c);
    if (a[0].Type() != SQLITE_TEXT || !IsHex(s)) Fail("hextoraw", fmt::format("'{}' 不是十六进制数", s));
    std::string u = UpperCase(s);
    if (u.size() % 2) u.insert(u.begin(), '0');
    ResultText(c, u);
}

// len: characters without the trailing blanks.
void FnLen(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull()) return sqlite3_result_null(c);
    if (a[0].Type() == SQLITE_BLOB) return sqlite3_result_int64(c, static_cast<int64_t>(a[0].Bytes().size()));
    std::string_view s = a[0].Text();
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    sqlite3_result_int64(c, static_cast<int64_t>(CharStarts(s).size() - 1));
}

// substr(s, pos [, len]), Oracle: pos 0 counts as 1, a negative pos counts
// from the end; a length below 1, a position outside the text and an empty
// result give null.
void FnSubstr(sqlite3_context* c, int n, Arg* a) {
    for (int i = 0; i < n; ++i)
        if (a[i].IsNull()) return sqlite3_result_null(c);
    const bool blob = a[0].Type() == SQLITE_BLOB;
    std::string_view s = blob ? a[0].Bytes() : a[0].Text();
    std::vector<size_t> starts;
    if (!blob) starts = CharStarts(s);
    const int64_t count = blob ? static_cast<int64_t>(s.size()) : static_cast<int64_t>(starts.size() - 1);
    int64_t pos = IntArg(a[1], "substr");
    if (pos == 0) pos = 1;
    if (pos < 0) pos = count + pos + 1;
    if (pos < 1 || pos > count) return sqlite3_result_null(c);
    int64_t len = count - pos + 1;
    if (n > 2) {
        Num l = NumberArg(a[2], "substr");
        double want = l.IsInt ? double(l.I) : std::trunc(l.D);
        if (want < 1) return sqlite3_result_null(c);
        if (want < double(len)) len = static_cast<int64_t>(want);
    }
    if (blob) {
        auto part = s.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(len));
        return sqlite3_result_blob(c, part.data(), static_cast<int>(part.size()), SQLITE_TRANSIENT);
    }
    size_t b = starts[static_cast<size_t>(pos - 1)], e = starts[static_cast<size_t>(pos - 1 + len)];
    ResultText(c, std::string(s.substr(b, e - b)));
}

// substring(s, start, length), SQL Server: the characters from start to
// start + length - 1 that lie in the text; a negative length fails.
void FnSubstring(sqlite3_context* c, int, Arg* a) {
    for (int i = 0; i < 3; ++i)
        if (a[i].IsNull()) return sqlite3_result_null(c);
    std::string_view s = a[0].Text();
    std::vector<size_t> starts = CharStarts(s);
    const int64_t count = static_cast<int64_t>(starts.size() - 1);
    int64_t start = IntArg(a[1], "substring"), len = IntArg(a[2], "substring");
    if (len < 0) Fail("substring", "长度不能为负数");
    int64_t first = std::max<int64_t>(start, 1);
    int64_t end;  // start + len - 1, held to the range
    if (__builtin_add_overflow(start, len - 1, &end)) end = start > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    int64_t last = std::min<int64_t>(end, count);  // inclusive
    if (last < first) return ResultText(c, "");
    size_t b = starts[static_cast<size_t>(first - 1)], e = starts[static_cast<size_t>(last)];
    ResultText(c, std::string(s.substr(b, e - b)));
}

// instr(s, sub, pos [, occurrence]), Oracle: a negative pos searches backwards
// from that many characters before the end; 0 when not found.
void FnInstr(sqlite3_context* c, int n, Arg* a) {
    for (int i = 0; i < n; ++i)
        if (a[i].IsNull()) return sqlite3_result_null(c);
    std::string_view s = a[0].Text(), sub = a[1].Text();
    int64_t pos = IntArg(a[2], "instr");
    int64_t occ = n > 3 ? IntArg(a[3], "instr") : 1;
    if (occ < 1) Fail("instr", "出现次数必须大于 0");
    std::vector<size_t> starts = CharStarts(s);
    const int64_t count = static_cast<int64_t>(starts.size() - 1);
    if (pos == 0 || sub.empty()) return sqlite3_result_int64(c, 0);
    auto matchAt = [&](int64_t p) { return s.compare(starts[static_cast<size_t>(p - 1)], sub.size(), sub) == 0; };
    if (pos > 0) {
        for (int64_t p = pos; p <= count; ++p)
            if (matchAt(p) && --occ == 0) return sqlite3_result_int64(c, p);
    } else {
        for (int64_t p = count + pos + 1; p >= 1; --p)
            if (p <= count && matchAt(p) && --occ == 0) return sqlite3_result_int64(c, p);
    }
    sqlite3_result_int64(c, 0);
}

// trunc / round of a number (with digits, negative too) or of a date (with a unit).
void RoundOrTrunc(sqlite3_context* c, int n, Arg* a, bool cut) {
    const char* fn = cut ? "trunc" : "round";
    if (a[0].IsNull() || (n > 1 && a[1].IsNull())) return sqlite3_result_null(c);
    bool number = a[0].IsNumber();
    if (!number && a[0].Type() == SQLITE_TEXT) {
        double d;
        number = TryStrToFloat(std::string(a[0].Text()), d);
    }
    if (!number) {
        TDateTime dt = DateArg(a[0], fn);
        std::string unit = n > 1 ? std::string(a[1].Text()) : "DD";
        return ResultDate(c, cut ? TruncDate(dt, unit, fn) : RoundDate(dt, unit, fn));
    }
    Num v = NumberArg(a[0], fn);
    int64_t places = std::clamp<int64_t>(n > 1 ? IntArg(a[1], fn) : 0, -400, 400);
    if (v.IsInt) return ResultWideInteger(c, RoundInteger(v.I, places, cut));
    sqlite3_result_double(c, RoundDecimal(v.D, places, cut));
}
void FnTrunc(sqlite3_context* c, int n, Arg* a) { RoundOrTrunc(c, n, a, true); }
void FnRound(sqlite3_context* c, int n, Arg* a) { RoundOrTrunc(c, n, a, false); }

// k8_msround(x, digits [, cut]): SQL Server's round; a third argument other
// than 0 cuts instead of rounding. An integer rounded beyond the range of
// bigint overflows, as on the server.
void FnMsRound(sqlite3_context* c, int n, Arg* a) {
    const bool cut = n > 2 && !a[2].IsNull() && IntArg(a[2], "round") != 0;
    if (!a[0].IsNull() && !a[1].IsNull() && a[0].Type() == SQLITE_INTEGER) {
        const __int128 r = RoundInteger(a[0].Int(), std::clamp<int64_t>(IntArg(a[1], "round"), -400, 400), cut);
        if (r < std::numeric_limits<int64_t>::min() || r > std::numeric_limits<int64_t>::max())
            Fail("round", "算术溢出，结果超出 BIGINT 的范围");
    }
    RoundOrTrunc(c, 2, a, cut);
}

// to_char(x [, format]): numbers as the server writes them, dates by format.
void FnToChar(sqlite3_context* c, int n, Arg* a) {
    if (a[0].IsNull() || (n > 1 && a[1].IsNull())) return sqlite3_result_null(c);
    if (n == 1) {
        if (a[0].Type() == SQLITE_INTEGER) return ResultText(c, std::to_string(a[0].Int()));
        if (a[0].Type() == SQLITE_FLOAT) return ResultText(c, NumberText(a[0].Double()));
        if (a[0].Type() == SQLITE_BLOB) Fail("to_char", "不能转换二进制值");
        return sqlite3_result_value(c, a[0].v);
    }
    if (a[0].IsNumber()) Fail("to_char", fmt::format("不支持数字格式 '{}'", a[1].Text()));
    ResultText(c, FormatDate(DateArg(a[0], "to_char"), a[1].Text(), "to_char"));
}

// to_number(x): a number as it is; a text read as a number (blanks around
// it allowed, the empty text is null as on the server); anything else fails
// as the server's "invalid number".
void FnToNumber(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull()) return sqlite3_result_null(c);
    if (a[0].Type() == SQLITE_INTEGER) return sqlite3_result_int64(c, a[0].Int());
    if (a[0].Type() == SQLITE_FLOAT) return sqlite3_result_double(c, a[0].Double());
    if (a[0].Type() != SQLITE_TEXT) Fail("to_number", "不能转换二进制值");
    std::string_view text = a[0].Text();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return sqlite3_result_null(c);
    std::string plain(text);
    int64_t i;
    if (TryStrToInt64(plain, i)) return sqlite3_result_int64(c, i);
    double d;
    if (TryStrToFloat(plain, d) && std::isfinite(d)) return sqlite3_result_double(c, d);
    Fail("to_number", fmt::format("无效的数字 '{}'", a[0].Text()));
}

// A value read as a date without a format, the one rule of to_date(x),
// cast(x as datetime) and isdate(x): null and the empty text are no value
// (nullopt); a text in a form TryStrToDateTime accepts is that date; any
// other value fails, naming the function.
std::optional<TDateTime> DateWithoutFormat(const Arg& a, std::string_view fn) {
    if (a.IsNull()) return std::nullopt;
    if (a.Type() != SQLITE_TEXT) Fail(fn, fmt::format("'{}' 不是日期文本", a.Text()));
    if (a.Text().empty()) return std::nullopt;
    return DateArg(a, fn);
}

// to_date(text [, format]); without a format the text is read as a date or
// date-time ("YYYY-MM-DD[ HH:MM[:SS]]").
void FnToDate(sqlite3_context* c, int n, Arg* a) {
    if (a[0].IsNull() || (n > 1 && a[1].IsNull())) return sqlite3_result_null(c);
    if (n > 1) {
        if (a[0].Type() != SQLITE_TEXT) Fail("to_date", fmt::format("'{}' 不是日期文本", a[0].Text()));
        if (a[0].Text().empty()) return sqlite3_result_null(c);
        return ResultDate(c, ParseDate(a[0].Text(), a[1].Text(), "to_date"));
    }
    std::optional<TDateTime> dt = DateWithoutFormat(a[0], "to_date");
    if (!dt) return sqlite3_result_null(c);
    ResultDate(c, *dt);
}

// k8_datecast(x, type): cast(x as datetime | smalldatetime | date). x is
// read as to_date(x) reads it; DATE answers the date alone.
void FnDateCast(sqlite3_context* c, int, Arg* a) {
    std::optional<TDateTime> dt = DateWithoutFormat(a[0], "cast");
    if (!dt) return sqlite3_result_null(c);
    const std::string type = UpperCase(a[1].Text());
    if (type == "DATE") return ResultText(c, DateToStr(*dt));
    // Oracle's DATE holds a time: kept, and a date without one stays so
    if (type == "ODATE" && TimeOf(*dt) == 0) return ResultText(c, DateToStr(*dt));
    ResultDate(c, *dt);
}

// isdate(x): 1 when cast(x as datetime) gives a date, else 0 (null included).
void FnIsDate(sqlite3_context* c, int, Arg* a) {
    bool date = false;
    try {
        date = DateWithoutFormat(a[0], "isdate").has_value();
    } catch (const FunctionError&) {
        date = false;
    }
    sqlite3_result_int(c, date ? 1 : 0);
}

void FnNow(sqlite3_context* c, int, Arg*) { ResultDate(c, Now()); }

void FnYear(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull()) return sqlite3_result_null(c);
    sqlite3_result_int(c, DecodeDate(DateArg(a[0], "year")).Year);
}

void FnMonth(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull()) return sqlite3_result_null(c);
    sqlite3_result_int(c, DecodeDate(DateArg(a[0], "month")).Month);
}

void FnSpace(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull()) return sqlite3_result_null(c);
    int64_t n = IntArg(a[0], "space");
    if (n < 0) return sqlite3_result_null(c);
    if (n > 1000000) Fail("space", "长度过大");
    ResultText(c, std::string(static_cast<size_t>(n), ' '));
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// datediff(part, start, end), SQL Server: the number of part boundaries
// crossed from start to end.
void FnDateDiff(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull() || a[1].IsNull() || a[2].IsNull()) return sqlite3_result_null(c);
    std::string part = UpperCase(a[0].Text());
    TDateTime t1 = DateArg(a[1], "datediff"), t2 = DateArg(a[2], "datediff");
    DateParts d1 = DecodeDate(t1), d2 = DecodeDate(t2);
    auto seconds = [](TDateTime t) { return static_cast<int64_t>(std::llround(t * 86400.0)); };
    int64_t r;
    if (part == "YEAR" || part == "YY" || part == "YYYY") r = d2.Year - d1.Year;
    else if (part == "QUARTER" || part == "QQ" || part == "Q")
        r = (d2.Year * 4 + (d2.Month - 1) / 3) - (d1.Year * 4 + (d1.Month - 1) / 3);
    else if (part == "MONTH" || part == "MM" || part == "M") r = (d2.Year * 12 + d2.Month) - (d1.Year * 12 + d1.Month);
    else if (part == "DAY" || part == "DD" || part == "D" || part == "DAYOFYEAR" || part == "DY" || part == "Y")
        r = FloorDiv(seconds(t2), 86400) - FloorDiv(seconds(t1), 86400);
    else if (part == "WEEK" || part == "WK" || part == "WW")  // weeks start on Sunday; day 1 is a Sunday
        r = FloorDiv(FloorDiv(seconds(t2), 86400) - 1, 7) - FloorDiv(FloorDiv(seconds(t1), 86400) - 1, 7);
    else if (part == "HOUR" || part == "HH") r = FloorDiv(seconds(t2), 3600) - FloorDiv(seconds(t1), 3600);
    else if (part == "MINUTE" || part == "MI" || part == "N") r = FloorDiv(seconds(t2), 60) - FloorDiv(seconds(t1), 60);
    else if (part == "SECOND" || part == "SS" || part == "S") r = seconds(t2) - seconds(t1);
    else Fail("datediff", fmt::format("不支持的日期部分 '{}'", a[0].Text()));
    sqlite3_result_int64(c, r);
}

// k8_dateop(left, op, right): date + n, n + date, date - n (days, fractions
// allowed) give a date; date - date gives days; numbers stay numbers.
void FnDateOp(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull() || a[2].IsNull()) return sqlite3_result_null(c);
    std::string_view op = a[1].Text();
    auto kind = [](const Arg& x) -> std::optional<TDateTime> {  // a date, or nullopt for a number
        if (x.Type() != SQLITE_TEXT) return std::nullopt;
        double d;
        if (TryStrToFloat(std::string(x.Text()), d)) return std::nullopt;
        return TryDate(x.Text());
    };
    auto l = kind(a[0]), r = kind(a[2]);
    auto number = [](const Arg& x) { return NumberArg(x, "date arithmetic").D; };
    if (!l && a[0].Type() == SQLITE_TEXT && !a[0].IsNumber()) number(a[0]);  // fails with the text
    if (!r && a[2].Type() == SQLITE_TEXT && !a[2].IsNumber()) number(a[2]);
    if (op == "+") {
        if (l && r) Fail("date arithmetic", "两个日期不能相加");
        if (l) return ResultDate(c, *l + number(a[2]));
        if (r) return ResultDate(c, *r + number(a[0]));
        return sqlite3_result_double(c, number(a[0]) + number(a[2]));
    }
    if (l && r) return sqlite3_result_double(c, *l - *r);
    if (l) return ResultDate(c, *l - number(a[2]));
    if (r) Fail("date arithmetic", "数字不能减去日期");
    sqlite3_result_double(c, number(a[0]) - number(a[2]));
}


// ---- + and - on values (the rewrite of "a + b" and "a - b") -----------------------

// A text that names a date: "YYYY-MM-DD" or "YYYY/MM/DD", optionally with a time.
bool LooksLikeDate(std::string_view s) {
    if (s.size() < 8) return false;
    for (int i = 0; i < 4; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return s[4] == '-' || s[4] == '/';
}

struct Operand {
    enum Kind { Null, Int, Float, Date, Text } K = Null;
    int64_t I = 0;
    double D = 0;
    TDateTime Dt = 0;
    bool DateOnly = false;  // written without time
    std::string_view S;
};

Operand ReadOperand(const Arg& a) {
    Operand o;
    switch (a.Type()) {
        case SQLITE_NULL: return o;
        case SQLITE_INTEGER: o.K = Operand::Int; o.I = a.Int(); o.D = double(o.I); return o;
        case SQLITE_FLOAT: o.K = Operand::Float; o.D = a.Double(); return o;
        default: break;
    }
    o.S = a.Type() == SQLITE_BLOB ? a.Bytes() : a.Text();
    o.K = Operand::Text;
    std::string text(Trim(o.S));
    int64_t i;
    double d;
    if (!text.empty() && TryStrToInt64(text, i) && text.find_first_of("$xX") == std::string::npos) {
        o.K = Operand::Int;
        o.I = i;
        o.D = double(i);
    } else if (!text.empty() && text.find_first_of("$xX") == std::string::npos && TryStrToFloat(text, d)) {
        o.K = Operand::Float;
        o.D = d;
    } else if (LooksLikeDate(text)) {
        if (auto dt = TryDate(text)) {
            o.K = Operand::Date;
            o.Dt = *dt;
            o.DateOnly = text.size() <= 10;
        }
    }
    return o;
}

// A date result keeps the form of the date it came from: a date written
// without time stays so while the result has no time.
void ResultDateLike(sqlite3_context* c, TDateTime dt, bool dateOnly) {
    if (dateOnly && TimeOf(dt) == 0) return ResultText(c, DateToStr(dt));
    ResultDate(c, dt);
}

[[noreturn]] void NotANumber(const Operand& o, std::string_view fn) {
    Fail(fn, fmt::format("'{}' 不是数字", o.S));
}

void ResultSum(sqlite3_context* c, const Operand& a, const Operand& b, bool minus) {
    if (a.K == Operand::Int && b.K == Operand::Int) {
        int64_t r;
        if (!(minus ? __builtin_sub_overflow(a.I, b.I, &r) : __builtin_add_overflow(a.I, b.I, &r)))
            return sqlite3_result_int64(c, r);
    }
    sqlite3_result_double(c, minus ? a.D - b.D : a.D + b.D);
}

bool IsNumber(const Operand& o) { return o.K == Operand::Int || o.K == Operand::Float; }

void Add(sqlite3_context* c, Arg* a, bool joinTexts, std::string_view fn) {
    if (a[0].IsNull() || a[1].IsNull()) return sqlite3_result_null(c);
    if (joinTexts && a[0].Type() == SQLITE_TEXT && a[1].Type() == SQLITE_TEXT)
        return ResultText(c, std::string(a[0].Text()) + std::string(a[1].Text()));
    Operand x = ReadOperand(a[0]), y = ReadOperand(a[1]);
    if (x.K == Operand::Date && IsNumber(y)) return ResultDateLike(c, x.Dt + y.D, x.DateOnly && y.D == std::trunc(y.D));
    if (y.K == Operand::Date && IsNumber(x)) return ResultDateLike(c, y.Dt + x.D, y.DateOnly && x.D == std::trunc(x.D));
    if (x.K == Operand::Date && y.K == Operand::Date) Fail(fn, "两个日期不能相加");
    if (!IsNumber(x)) NotANumber(x, fn);
    if (!IsNumber(y)) NotANumber(y, fn);
    ResultSum(c, x, y, false);
}

// k8_add(a, b): Oracle's a + b.
void FnAdd(sqlite3_context* c, int, Arg* a) { Add(c, a, false, "+"); }
// k8_plus(a, b): SQL Server's a + b: two texts are joined.
void FnPlus(sqlite3_context* c, int, Arg* a) { Add(c, a, true, "+"); }

// k8_sub(a, b): a - b on numbers and dates.
void FnSub(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull() || a[1].IsNull()) return sqlite3_result_null(c);
    Operand x = ReadOperand(a[0]), y = ReadOperand(a[1]);
    if (x.K == Operand::Date && y.K == Operand::Date) return sqlite3_result_double(c, x.Dt - y.Dt);
    if (x.K == Operand::Date && IsNumber(y)) return ResultDateLike(c, x.Dt - y.D, x.DateOnly && y.D == std::trunc(y.D));
    if (y.K == Operand::Date) Fail("-", "数字不能减去日期");
    if (!IsNumber(x)) NotANumber(x, "-");
    if (!IsNumber(y)) NotANumber(y, "-");
    ResultSum(c, x, y, true);
}

// k8_concat(a, b): Oracle's a || b: a null side counts as an empty text,
// two nulls give null.
void FnConcat(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull() && a[1].IsNull()) return sqlite3_result_null(c);
    ResultText(c, std::string(a[0].IsNull() ? std::string_view() : a[0].Text()) +
                      std::string(a[1].IsNull() ? std::string_view() : a[1].Text()));
}

// ---- SQL Server date parts ------------------------------------------------------------

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, WeekDay, Hour, Minute, Second, Millisecond };

Part PartOf(const Arg& a, std::string_view fn) {
    std::string p = UpperCase(a.Text());
    if (p == "YEAR" || p == "YY" || p == "YYYY") return Part::Year;
    if (p == "QUARTER" || p == "QQ" || p == "Q") return Part::Quarter;
    if (p == "MONTH" || p == "MM" || p == "M") return Part::Month;
    if (p == "DAYOFYEAR" || p == "DY" || p == "Y") return Part::DayOfYear;
    if (p == "DAY" || p == "DD" || p == "D") return Part::Day;
    if (p == "WEEK" || p == "WK" || p == "WW") return Part::Week;
    if (p == "WEEKDAY" || p == "DW") return Part::WeekDay;
    if (p == "HOUR" || p == "HH") return Part::Hour;
    if (p == "MINUTE" || p == "MI" || p == "N") return Part::Minute;
    if (p == "SECOND" || p == "SS" || p == "S") return Part::Second;
    if (p == "MILLISECOND" || p == "MS") return Part::Millisecond;
    Fail(fn, fmt::format("不支持的日期部分 '{}'", a.Text()));
}

// datepart(part, date), SQL Server: weeks and week days count from Sunday.
void FnDatePart(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull() || a[1].IsNull()) return sqlite3_result_null(c);
    Part part = PartOf(a[0], "datepart");
    TDateTime dt = DateArg(a[1], "datepart");
    DateParts d = DecodeDate(dt);
    TimeParts t = DecodeTime(dt);
    int64_t r = 0;
    switch (part) {
        case Part::Year: r = d.Year; break;
        case Part::Quarter: r = (d.Month - 1) / 3 + 1; break;
        case Part::Month: r = d.Month; break;
        case Part::DayOfYear: r = static_cast<int64_t>(DateOf(dt) - EncodeDate(d.Year, 1, 1)) + 1; break;
        case Part::Day: r = d.Day; break;
        case Part::Week: {
            TDateTime jan1 = EncodeDate(d.Year, 1, 1);
            r = (static_cast<int64_t>(DateOf(dt) - jan1) + DayOfWeek(jan1) - 1) / 7 + 1;
            break;
        }
        case Part::WeekDay: r = DayOfWeek(dt); break;
        case Part::Hour: r = t.Hour; break;
        case Part::Minute: r = t.Minute; break;
        case Part::Second: r = t.Second; break;
        case Part::Millisecond: r = t.MSec; break;
    }
    sqlite3_result_int64(c, r);
}

// dateadd(part, n, date), SQL Server: months and years keep the day, or the
// month's last day when the month is shorter.
void FnDateAdd(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull() || a[1].IsNull() || a[2].IsNull()) return sqlite3_result_null(c);
    Part part = PartOf(a[0], "dateadd");
    int64_t n = IntArg(a[1], "dateadd");
    if (n > 3650000 || n < -3650000) Fail("dateadd", "数目超出日期范围");
    Operand o = ReadOperand(a[2]);
    if (o.K != Operand::Date) Fail("dateadd", fmt::format("无效的日期 '{}'", a[2].Text()));
    TDateTime dt = o.Dt;
    const int k = static_cast<int>(n);
    switch (part) {
        case Part::Year: dt = IncMonth(dt, 12 * k); break;
        case Part::Quarter: dt = IncMonth(dt, 3 * k); break;
        case Part::Month: dt = IncMonth(dt, k); break;
        case Part::DayOfYear:
        case Part::Day:
        case Part::WeekDay: dt += k; break;
        case Part::Week: dt += 7.0 * k; break;
        case Part::Hour: dt += k / 24.0; break;
        case Part::Minute: dt += k / 1440.0; break;
        case Part::Second: dt += k / 86400.0; break;
        case Part::Millisecond: dt += k / 86400000.0; break;
    }
    ResultDateLike(c, dt, o.DateOnly);
}

// day(date), SQL Server.
void FnDay(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull()) return sqlite3_result_null(c);
    sqlite3_result_int(c, DecodeDate(DateArg(a[0], "day")).Day);
}

// add_months(date, n), Oracle: the same day n months on; the month's last
// day when the date is the last day of its month or the day is beyond the
// later month's end. The time stays.
void FnAddMonths(sqlite3_context* c, int, Arg* a) {
    if (OracleNull(a[0]) || a[1].IsNull()) return sqlite3_result_null(c);
    Operand o = ReadOperand(a[0]);
    if (o.K != Operand::Date) Fail("add_months", fmt::format("无效的日期 '{}'", a[0].Text()));
    const int64_t n = IntArg(a[1], "add_months");
    if (n > 120000 || n < -120000) Fail("add_months", "月数超出日期范围");
    const TDateTime time = TimeOf(o.Dt);
    const TDateTime day = o.Dt - time;
    TDateTime moved = IncMonth(day, static_cast<int>(n));
    if (DecodeDate(day + 1).Day == 1) {  // the last day of its month
        TDateTime next = IncMonth(moved - (DecodeDate(moved).Day - 1), 1);
        moved = next - 1;
    }
    ResultDateLike(c, moved + time, o.DateOnly);
}

// k8_extract(part, date): Oracle's extract(part from date).
void FnExtract(sqlite3_context* c, int, Arg* a) {
    if (OracleNull(a[1])) return sqlite3_result_null(c);
    const std::string part = UpperCase(a[0].Text());
    const TDateTime dt = DateArg(a[1], "extract");
    const auto d = DecodeDate(dt);
    const int64_t seconds = std::llround(TimeOf(dt) * 86400.0);
    if (part == "YEAR") return sqlite3_result_int(c, d.Year);
    if (part == "MONTH") return sqlite3_result_int(c, d.Month);
    if (part == "DAY") return sqlite3_result_int(c, d.Day);
    if (part == "HOUR") return sqlite3_result_int64(c, seconds / 3600);
    if (part == "MINUTE") return sqlite3_result_int64(c, seconds / 60 % 60);
    if (part == "SECOND") return sqlite3_result_int64(c, seconds % 60);
    Fail("extract", fmt::format("不支持的部分 '{}'", a[0].Text()));
}

// ---- convert(type, value[, style]), SQL Server ---------------------------------------

std::string DateByStyle(TDateTime dt, int64_t style) {
    DateParts d = DecodeDate(dt);
    TimeParts t = DecodeTime(dt);
    switch (style) {
        case 101: return fmt::format("{:02}/{:02}/{:04}", d.Month, d.Day, d.Year);
        case 102: return fmt::format("{:04}.{:02}.{:02}", d.Year, d.Month, d.Day);
        case 103: return fmt::format("{:02}/{:02}/{:04}", d.Day, d.Month, d.Year);
        case 104: return fmt::format("{:02}.{:02}.{:04}", d.Day, d.Month, d.Year);
        case 105: return fmt::format("{:02}-{:02}-{:04}", d.Day, d.Month, d.Year);
        case 108: case 8: return fmt::format("{:02}:{:02}:{:02}", t.Hour, t.Minute, t.Second);
        case 110: return fmt::format("{:02}-{:02}-{:04}", d.Month, d.Day, d.Year);
        case 111: return fmt::format("{:04}/{:02}/{:02}", d.Year, d.Month, d.Day);
        case 112: return fmt::format("{:04}{:02}{:02}", d.Year, d.Month, d.Day);
        case 23: return fmt::format("{:04}-{:02}-{:02}", d.Year, d.Month, d.Day);
        case 20: case 120:
            return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", d.Year, d.Month, d.Day, t.Hour, t.Minute, t.Second);
        case 21: case 121:
            return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", d.Year, d.Month, d.Day, t.Hour, t.Minute,
                               t.Second, t.MSec);
        case 126:
            return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}", d.Year, d.Month, d.Day, t.Hour, t.Minute,
                               t.Second, t.MSec);
        default: Fail("convert", fmt::format("不支持的日期样式 {}", style));
    }
}

// A type name with its arguments: "DECIMAL(18,2)" -> DECIMAL, 18, 2 (-1: not given).
struct TypeName {
    std::string Head;
    int64_t Length = -1;
    int64_t Scale = -1;
};

TypeName ReadTypeName(std::string_view text, std::string_view fn) {
    TypeName t;
    std::string type = UpperCase(text);
    t.Head = Trim(type);
    if (size_t open = type.find('('); open != std::string::npos) {
        t.Head = Trim(type.substr(0, open));
        size_t close = type.find(')', open);
        if (close == std::string::npos) Fail(fn, fmt::format("无效的类型 {}", type));
        std::string args = type.substr(open + 1, close - open - 1);
        size_t comma = args.find(',');
        std::string first = Trim(comma == std::string::npos ? args : args.substr(0, comma));
        if (first != "MAX" && !TryStrToInt64(first, t.Length)) Fail(fn, fmt::format("无效的类型 {}", type));
        if (comma != std::string::npos && !TryStrToInt64(Trim(args.substr(comma + 1)), t.Scale))
            Fail(fn, fmt::format("无效的类型 {}", type));
    }
    return t;
}

bool IsIntegerType(const std::string& head) {
    return head == "INT" || head == "INTEGER" || head == "BIGINT" || head == "SMALLINT" || head == "TINYINT";
}

bool IsNumericType(const std::string& head) {
    return IsIntegerType(head) || head == "NUMERIC" || head == "DECIMAL" || head == "DEC" || head == "NUMBER" ||
           head == "MONEY" || head == "SMALLMONEY" || head == "FLOAT" || head == "REAL" || head == "DOUBLE" ||
           head == "DOUBLE PRECISION";
}

// A value as a number of the type, as the server converts it (cast, and
// convert in SQL Server). A text must read as a number as a whole ('12abc'
// and 'abc' fail). SQL Server: an integer type takes no text with a
// fraction, '' is 0 for the integer types, a number with a fraction is cut
// towards zero, a value beyond the type's range fails. Oracle: '' is null,
// a fraction going into an integer type is rounded. decimal / numeric keep
// their scale (rounding) and fail beyond their precision; money keeps four
// places.
void ResultNumberOfType(sqlite3_context* c, const Arg& v, std::string_view typeText, bool oracle, std::string_view fn) {
    if (v.IsNull()) return sqlite3_result_null(c);
    const TypeName type = ReadTypeName(typeText, fn);
    const std::string shown = UpperCase(typeText);
    auto refuse = [&]() { Fail(fn, fmt::format("'{}' 不能转换为 {}", v.Text(), shown)); };
    if (v.Type() == SQLITE_BLOB) refuse();
    const bool text = v.Type() == SQLITE_TEXT;
    if (text && Trim(v.Text()).empty()) {
        if (oracle) return sqlite3_result_null(c);
        if (IsIntegerType(type.Head)) return sqlite3_result_int64(c, 0);
        refuse();
    }
    Operand o = ReadOperand(v);
    if (!IsNumber(o)) refuse();
    if (IsIntegerType(type.Head)) {
        __int128 value;
        if (o.K == Operand::Int) {
            value = o.I;
        } else {
            if (!oracle && text) refuse();
            const double d = oracle ? RoundDecimal(o.D, 0, false) : std::trunc(o.D);
            if (!std::isfinite(d) || std::fabs(d) >= 1.7e38) Fail(fn, fmt::format("'{}' 超出 {} 的范围", v.Text(), shown));
            if (std::fabs(d) >= 9.2e18) return sqlite3_result_double(c, d);
            value = static_cast<int64_t>(d);
        }
        if (!oracle) {
            __int128 lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
            if (type.Head == "INT" || type.Head == "INTEGER") lo = -2147483648LL, hi = 2147483647LL;
            else if (type.Head == "SMALLINT") lo = -32768, hi = 32767;
            else if (type.Head == "TINYINT") lo = 0, hi = 255;
            if (value < lo || value > hi) Fail(fn, fmt::format("'{}' 超出 {} 的范围", v.Text(), shown));
        }
        return ResultWideInteger(c, value);
    }
    if (type.Head == "FLOAT" || type.Head == "REAL" || type.Head == "DOUBLE" || type.Head == "DOUBLE PRECISION")
        return sqlite3_result_double(c, o.D);
    int64_t scale = type.Scale;
    if (type.Head == "MONEY" || type.Head == "SMALLMONEY") scale = 4;
    else if (scale < 0 && !(oracle && type.Head == "NUMBER" && type.Length < 0)) scale = 0;
    if (scale < 0) return o.K == Operand::Int ? sqlite3_result_int64(c, o.I) : sqlite3_result_double(c, o.D);
    const double rounded = o.K == Operand::Int ? o.D : RoundDecimal(o.D, scale, false);
    if (type.Length > 0 && type.Length >= scale && type.Length - scale < 39 &&
        std::fabs(rounded) >= std::pow(10.0, static_cast<double>(type.Length - scale)))
        Fail(fn, fmt::format("'{}' 超出 {} 的精度", v.Text(), shown));
    if (scale == 0 && o.K == Operand::Int) return sqlite3_result_int64(c, o.I);
    if (scale == 0 && std::fabs(rounded) < 9.2e18) return sqlite3_result_int64(c, static_cast<int64_t>(rounded));
    sqlite3_result_double(c, rounded);
}

// k8_numcast(x, 'TYPE(p,s)', sqlType): cast(x AS a number type).
void FnNumCast(sqlite3_context* c, int, Arg* a) {
    ResultNumberOfType(c, a[0], a[1].Text(), a[2].Int() == stOracle, "cast");
}

void FnConvert(sqlite3_context* c, int n, Arg* a) {
    if (a[1].IsNull()) return sqlite3_result_null(c);
    const std::string type = UpperCase(a[0].Text());
    const TypeName typeName = ReadTypeName(type, "convert");
    const std::string& head = typeName.Head;
    int64_t length = typeName.Length;
    const bool styled = n > 2 && !a[2].IsNull();
    const int64_t style = styled ? IntArg(a[2], "convert") : 0;
    Operand o = ReadOperand(a[1]);
    if (head == "VARCHAR" || head == "NVARCHAR" || head == "CHAR" || head == "NCHAR") {
        std::string text;
        if (a[1].Type() == SQLITE_INTEGER) text = std::to_string(a[1].Int());
        else if (a[1].Type() == SQLITE_FLOAT) text = NumberText(a[1].Double());
        else if (styled && o.K == Operand::Date) text = DateByStyle(o.Dt, style);
        else if (styled && style != 0 && o.K != Operand::Date && a[1].Type() == SQLITE_TEXT)
            Fail("convert", fmt::format("'{}' 不是日期", a[1].Text()));
        else text = std::string(a[1].Text());
        if (length < 0 && type.find('(') == std::string::npos) length = 30;  // the server's default length
        if (length >= 0) {
            std::vector<size_t> starts = CharStarts(text);
            if (static_cast<size_t>(length) + 1 < starts.size()) text.resize(starts[static_cast<size_t>(length)]);
        }
        if (head[0] != 'N' && head == "CHAR" && length > 0) {
            size_t chars = CharStarts(text).size() - 1;
            if (chars < static_cast<size_t>(length)) text.append(static_cast<size_t>(length) - chars, ' ');
        }
        return ResultText(c, text);
    }
    if (IsNumericType(head)) return ResultNumberOfType(c, a[1], a[0].Text(), false, "convert");
    if (head == "DATETIME" || head == "SMALLDATETIME" || head == "DATE" || head == "DATETIME2") {
        TDateTime dt;
        if (o.K == Operand::Date) dt = o.Dt;
        else if (a[1].Type() == SQLITE_TEXT && a[1].Text().size() == 8 && o.K == Operand::Int)
            dt = ParseDate(a[1].Text(), "YYYYMMDD", "convert");
        else Fail("convert", fmt::format("'{}' 不能转换为日期", a[1].Text()));
        if (head == "DATE") return ResultText(c, DateToStr(dt));
        return ResultDate(c, dt);
    }
    Fail("convert", fmt::format("不支持转换为 {}", type));
}

// ---- division -----------------------------------------------------------------------
//
// The right operand of every "/" goes through k8_divisor (SQL Server: the
// engine then divides integers as the server does, cutting) or
// k8_odivisor (Oracle: always a true quotient). Both servers fail the
// statement on a zero divisor, where the engine would answer null.

void CheckDivisor(const Arg& a) {
    if (a.IsNull()) return;
    Operand o = ReadOperand(a);
    if (IsNumber(o) && o.D == 0) Fail("/", "除数为零");
}

void FnDivisor(sqlite3_context* c, int, Arg* a) {
    CheckDivisor(a[0]);
    sqlite3_result_value(c, a[0].v);
}

// k8_moddivisor(b): the right operand of "%", which fails on zero on the
// server as "/" does.
void FnModDivisor(sqlite3_context* c, int, Arg* a) {
    if (!a[0].IsNull()) {
        Operand o = ReadOperand(a[0]);
        if (IsNumber(o) && o.D == 0) Fail("%", "除数为零");
    }
    sqlite3_result_value(c, a[0].v);
}

void FnOracleDivisor(sqlite3_context* c, int, Arg* a) {
    CheckDivisor(a[0]);
    if (a[0].IsNull()) return sqlite3_result_null(c);
    Operand o = ReadOperand(a[0]);
    if (!IsNumber(o)) NotANumber(o, "/");
    sqlite3_result_double(c, o.D);
}

// ---- Oracle's LIKE ----------------------------------------------------------------------
//
// Oracle compares the pattern case-sensitively; the engine's LIKE ignores
// case. An Oracle "x LIKE p [ESCAPE e]" becomes "x GLOB k8_likeglob(p[, e])":
// % and _ become * and ?, characters special to GLOB are bracketed, and an
// escaped character stands for itself.

void FnLikeGlob(sqlite3_context* c, int n, Arg* a) {
    if (a[0].IsNull() || (n > 1 && a[1].IsNull())) return sqlite3_result_null(c);
    std::string_view pattern = a[0].Text();
    std::string_view escape = n > 1 ? a[1].Text() : std::string_view();
    if (n > 1 && CharStarts(escape).size() != 2) Fail("like", fmt::format("ESCAPE 须是一个字符 '{}'", escape));
    std::string out;
    std::vector<size_t> starts = CharStarts(pattern);
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        std::string_view ch = pattern.substr(starts[k], starts[k + 1] - starts[k]);
        if (!escape.empty() && ch == escape) {
            if (k + 2 >= starts.size()) Fail("like", fmt::format("模式 '{}' 以转义字符结束", pattern));
            ++k;
            ch = pattern.substr(starts[k], starts[k + 1] - starts[k]);
        } else if (ch == "%") {
            out += '*';
            continue;
        } else if (ch == "_") {
            out += '?';
            continue;
        }
        if (ch == "*" || ch == "?" || ch == "[") out += "[" + std::string(ch) + "]";
        else out += ch;
    }
    ResultText(c, out);
}

// ---- SQL Server's LIKE ------------------------------------------------------------------
//
// SQL type 2 keeps "x LIKE p [ESCAPE e]", which the engine answers with
// like(p, x[, e]); that function is this one: % any run of characters, _
// one character, [abc] [a-c] one character of the class and [^...] one
// outside it (so "[[]" is a "[" and "[%]" a "%"), an escaped character
// stands for itself; letters compare without regard to ASCII case, as the
// server's default collation does. A "[" without its "]" is itself. SQL
// type 1 never reaches it (its LIKE becomes GLOB).

uint32_t MsLikeFold(uint32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

std::vector<uint32_t> MsLikeCodePoints(std::string_view s) {
    std::vector<uint32_t> out;
    std::vector<size_t> starts = CharStarts(s);
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        std::string_view ch = s.substr(starts[k], starts[k + 1] - starts[k]);
        uint32_t cp = uint8_t(ch[0]);
        if (ch.size() > 1) {
            cp &= 0xFFu >> (ch.size() + 1);
            for (size_t j = 1; j < ch.size(); ++j) cp = (cp << 6) | (uint8_t(ch[j]) & 0x3F);
        }
        out.push_back(MsLikeFold(cp));
    }
    return out;
}

struct MsLikeToken {
    enum Kind : uint8_t { Literal, One, Many, Class } kind = Literal;
    uint32_t c = 0;
    bool negated = false;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    bool Matches(uint32_t x) const {
        switch (kind) {
        case Literal: return x == c;
        case One: return true;
        case Class: {
            bool in = false;
            for (auto [lo, hi] : ranges) in = in || (x >= lo && x <= hi);
            return in != negated;
        }
        default: return false;
        }
    }
};

std::vector<MsLikeToken> MsLikeTokens(const std::vector<uint32_t>& p, std::optional<uint32_t> escape) {
    std::vector<MsLikeToken> out;
    for (size_t i = 0; i < p.size(); ++i) {
        MsLikeToken t;
        if (escape && p[i] == *escape) {
            if (i + 1 >= p.size()) Fail("like", "模式以转义字符结束");
            t.c = p[++i];
        } else if (p[i] == '%') {
            t.kind = MsLikeToken::Many;
        } else if (p[i] == '_') {
            t.kind = MsLikeToken::One;
        } else if (p[i] == '[') {
            size_t close = i + 1;
            if (close < p.size() && p[close] == '^') ++close;
            if (close < p.size()) ++close;  // the first member may be "]"
            while (close < p.size() && p[close] != ']') ++close;
            if (close >= p.size()) {
                t.c = '[';
            } else {
                t.kind = MsLikeToken::Class;
                size_t j = i + 1;
                if (p[j] == '^' && j + 1 < close) {
                    t.negated = true;
                    ++j;
                }
                for (; j < close; ++j) {
                    if (j + 2 < close && p[j + 1] == '-') {
                        t.ranges.emplace_back(p[j], p[j + 2]);
                        j += 2;
                    } else {
                        t.ranges.emplace_back(p[j], p[j]);
                    }
                }
                i = close;
            }
        } else {
            t.c = p[i];
        }
        out.push_back(std::move(t));
    }
    return out;
}

// The text against the tokens: one pass, going back to the last % on a miss.
bool MsLikeMatch(const std::vector<uint32_t>& s, const std::vector<MsLikeToken>& p) {
    size_t si = 0, pi = 0, starP = std::string::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi].kind == MsLikeToken::Many) {
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && p[pi].Matches(s[si])) {
            ++si;
            ++pi;
        } else if (starP != std::string::npos) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == MsLikeToken::Many) ++pi;
    return pi == p.size();
}

void FnMsLike(sqlite3_context* c, int n, Arg* a) {
    if (a[0].IsNull() || a[1].IsNull() || (n > 2 && a[2].IsNull())) return sqlite3_result_null(c);
    std::optional<uint32_t> escape;
    if (n > 2) {
        std::vector<uint32_t> e = MsLikeCodePoints(a[2].Text());
        if (e.size() != 1) Fail("like", fmt::format("ESCAPE 须是一个字符 '{}'", a[2].Text()));
        escape = e[0];
    }
    sqlite3_result_int(c, MsLikeMatch(MsLikeCodePoints(a[1].Text()),
                                      MsLikeTokens(MsLikeCodePoints(a[0].Text()), escape)) ? 1 : 0);
}

// ---- values written into date columns ------------------------------------------------------
//
// A date column keeps one form of a date: "YYYY-MM-DD" for a date written
// without a time, "YYYY-MM-DD HH:MM:SS" (".zzz" when there are
// milliseconds) for one written with a time. Every accepted form is stored
// so ("2024-6-30", "2024/06/30 08:00", "20240630", also when the engine has
// made a number of the last); a value that is no date is refused.

// The stored form of a date text; nullopt when the text is no date.
std::optional<std::string> StoredDateText(std::string_view text) {
    std::string trimmed = Trim(text);
    TDateTime dt;
    if (trimmed.empty() || !TryStrToDateTime(trimmed, dt)) return std::nullopt;
    const bool withTime = trimmed.find(':') != std::string::npos;
    if (!withTime) return DateToStr(dt);
    std::string out = DateTimeToIso(dt);
    if (int ms = DecodeTime(dt).MSec; ms != 0) out += fmt::format(".{:03}", ms);
    return out;
}

// Whether a text is already the stored form of a date written without a
// time, "YYYY-MM-DD", naming a day that exists (years 1 to 9999): such a
// text is stored as it is. Most values written come in that form, and the
// triggers of date columns ask for every row written.
bool IsStoredDateForm(std::string_view t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    const auto digits = [&t](size_t at, size_t count) {
        int n = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            n = n * 10 + (t[i] - '0');
        }
        return n;
    };
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month);
}

// k8_datestored(x, 'table.column'): x as its date column keeps it.
void FnDateStored(sqlite3_context* c, int, Arg* a) {
    if (a[0].IsNull()) return sqlite3_result_null(c);
    std::optional<std::string> stored;
    if (a[0].Type() == SQLITE_TEXT) {
        if (IsStoredDateForm(a[0].Text())) return sqlite3_result_value(c, a[0].v);
        if (Trim(a[0].Text()).empty()) return sqlite3_result_null(c);
        stored = StoredDateText(a[0].Text());
    } else if (a[0].Type() == SQLITE_INTEGER && a[0].Int() >= 10000101 && a[0].Int() <= 99991231) {
        stored = StoredDateText(std::to_string(a[0].Int()));  // '20240702' read as a number by the engine
    }
    if (!stored) Fail(a[1].Text(), fmt::format("'{}' 不是日期，不能写入日期列", a[0].Text()));
    ResultText(c, *stored);
}

// k8_datekept(x, 'table.column'): the same for the tables the program
// registers, whose date columns also hold day counts the program wrote
// (0: no date): a number other than a yyyymmdd one, and an empty text, stay
// as they are.
void FnDateKept(sqlite3_context* c, int n, Arg* a) {
    const bool dayCount = a[0].Type() == SQLITE_FLOAT ||
                          (a[0].Type() == SQLITE_INTEGER && (a[0].Int() < 10000101 || a[0].Int() > 99991231));
    if (dayCount || (a[0].Type() == SQLITE_TEXT && Trim(a[0].Text()).empty())) return sqlite3_result_value(c, a[0].v);
    FnDateStored(c, n, a);
}

// ---- the date collation ------------------------------------------------------------------
//
// Date columns compare as dates: "2024-06-30", "2024-06-30 00:00",
// "2024/06/30 00:00:00", "2024-6-30", "20240630" are the same date. Texts
// that are no date sort after all dates, among themselves by their bytes.

// The date text in the one form "YYYY-MM-DD HH:MM:SS.mmm"; false for a text of another shape.
bool CanonicalDate(const char* p, int n, char (&out)[23]) {
    auto digits = [&](int at, int count) {
        for (int i = at; i < at + count; ++i)
            if (i >= n || !std::isdigit(static_cast<unsigned char>(p[i]))) return false;
        return true;
    };
    if (n < 10 || !digits(0, 4) || !(p[4] == '-' || p[4] == '/') || !digits(5, 2) || p[7] != p[4] || !digits(8, 2))
        return false;
    std::memcpy(out, "0000-00-00 00:00:00.000", 23);
    std::memcpy(out, p, 10);
    out[4] = out[7] = '-';
    if (n == 10) return true;
    if (!(p[10] == ' ' || p[10] == 'T') || n < 16 || !digits(11, 2) || p[13] != ':' || !digits(14, 2)) return false;
    std::memcpy(out + 11, p + 11, 5);
    if (n == 16) return true;
    if (n < 19 || p[16] != ':' || !digits(17, 2)) return false;
    std::memcpy(out + 17, p + 17, 2);
    if (n == 19) return true;
    if (p[19] != '.' || n > 23 || !digits(20, n - 20)) return false;
    std::memcpy(out + 20, p + 20, static_cast<size_t>(n - 20));
    return true;
}

// CanonicalDate, and for the other forms the date reader accepts ("2024-6-30",
// "20240630", "2024.06.30") the date it reads.
bool AnyFormDate(const char* p, int n, char (&out)[23]) {
    if (CanonicalDate(p, n, out)) return true;
    if (n < 6 || n > 40 || !std::isdigit(static_cast<unsigned char>(p[0]))) return false;
    TDateTime dt;
    if (!TryStrToDateTime(std::string(p, static_cast<size_t>(n)), dt)) return false;
    const std::string iso = DateTimeToIso(dt) + fmt::format(".{:03}", DecodeTime(dt).MSec);
    if (iso.size() != 23) return false;
    std::memcpy(out, iso.data(), 23);
    return true;
}

int CompareDates(void*, int n1, const void* p1, int n2, const void* p2) {
    char a[23], b[23];
    const bool da = AnyFormDate(static_cast<const char*>(p1), n1, a);
    const bool db = AnyFormDate(static_cast<const char*>(p2), n2, b);
    if (da && db) return std::memcmp(a, b, 23);
    if (da != db) return da ? -1 : 1;
    int r = std::memcmp(p1, p2, static_cast<size_t>(std::min(n1, n2)));
    return r != 0 ? r : n1 - n2;
}

template <Fn F>
void Call(sqlite3_context* c, int n, sqlite3_value** v) {
    Arg args[16];
    if (n > 16) {
        sqlite3_result_error(c, "too many arguments", -1);
        return;
    }
    for (int i = 0; i < n; ++i) args[i] = Arg{v[i]};
    try {
        F(c, n, args);
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

struct Registration {
    const char* Name;
    int Args;  // -1: any number
    void (*Fn)(sqlite3_context*, int, sqlite3_value**);
    bool Deterministic;
};

const Registration kFunctions[] = {
    {"nvl", 2, Call<FnNvl>, true},
    {"isnull", 2, Call<FnIsNull>, true},
    {"k8_olength", 1, Call<FnOracleLength>, true},
    {"add_months", 2, Call<FnAddMonths>, true},
    {"k8_extract", 2, Call<FnExtract>, true},
    {"k8_msround", 2, Call<FnMsRound>, true},
    {"k8_msround", 3, Call<FnMsRound>, true},
    {"k8_moddivisor", 1, Call<FnModDivisor>, true},
    {"nvl2", 3, Call<FnNvl2>, true},
    {"decode", -1, Call<FnDecode>, true},
    {"rawtohex", 1, Call<FnRawToHex>, true},
    {"hextoraw", 1, Call<FnHexToRaw>, true},
    {"len", 1, Call<FnLen>, true},
    {"substr", 2, Call<FnSubstr>, true},
    {"substr", 3, Call<FnSubstr>, true},
    {"substring", 3, Call<FnSubstring>, true},
    {"instr", 3, Call<FnInstr>, true},
    {"instr", 4, Call<FnInstr>, true},
    {"trunc", 1, Call<FnTrunc>, true},
    {"trunc", 2, Call<FnTrunc>, true},
    {"round", 1, Call<FnRound>, true},
    {"round", 2, Call<FnRound>, true},
    {"to_char", 1, Call<FnToChar>, true},
    {"to_char", 2, Call<FnToChar>, true},
    {"to_number", 1, Call<FnToNumber>, true},
    {"to_date", 1, Call<FnToDate>, true},
    {"to_date", 2, Call<FnToDate>, true},
    {"k8_datecast", 2, Call<FnDateCast>, true},
    {"isdate", 1, Call<FnIsDate>, true},
    {"sysdate", 0, Call<FnNow>, false},
    {"getdate", 0, Call<FnNow>, false},
    {"year", 1, Call<FnYear>, true},
    {"month", 1, Call<FnMonth>, true},
    {"space", 1, Call<FnSpace>, true},
    {"datediff", 3, Call<FnDateDiff>, true},
    {"k8_dateop", 3, Call<FnDateOp>, true},
    {"k8_add", 2, Call<FnAdd>, true},
    {"k8_plus", 2, Call<FnPlus>, true},
    {"k8_sub", 2, Call<FnSub>, true},
    {"k8_concat", 2, Call<FnConcat>, true},
    {"k8_numcast", 3, Call<FnNumCast>, true},
    {"k8_divisor", 1, Call<FnDivisor>, true},
    {"k8_odivisor", 1, Call<FnOracleDivisor>, true},
    {"k8_likeglob", 1, Call<FnLikeGlob>, true},
    {"k8_likeglob", 2, Call<FnLikeGlob>, true},
    {"like", 2, Call<FnMsLike>, true},
    {"like", 3, Call<FnMsLike>, true},
    {"k8_datestored", 2, Call<FnDateStored>, true},
    {"k8_datekept", 2, Call<FnDateKept>, true},
    {"k8_convert", 2, Call<FnConvert>, true},
    {"k8_convert", 3, Call<FnConvert>, true},
    {"datepart", 2, Call<FnDatePart>, true},
    {"dateadd", 3, Call<FnDateAdd>, true},
    {"day", 1, Call<FnDay>, true},
};

// k8_msavg(x): SQL Server's avg: of integers an integer, the quotient cut
// towards zero (avg of 1 and 2 is 1); of any other number the mean.
// (The engine hands the state over zero-filled.)
struct MsAvgState {
    // An __int128 kept as bytes: the engine's aggregate memory is aligned
    // to 8 bytes only.
    unsigned char IntSumBytes[16];
    __int128 IntSum() const {
        __int128 v;
        std::memcpy(&v, IntSumBytes, sizeof v);
        return v;
    }
    void SetIntSum(__int128 v) { std::memcpy(IntSumBytes, &v, sizeof v); }
    double FloatSum;
    int64_t Count;
    bool SawFraction;
};

void MsAvgStep(sqlite3_context* c, int, sqlite3_value** v) {
    auto* state = static_cast<MsAvgState*>(sqlite3_aggregate_context(c, sizeof(MsAvgState)));
    if (!state) return sqlite3_result_error_nomem(c);
    const Arg a{v[0]};
    if (a.IsNull()) return;
    try {
        const Num n = NumberArg(a, "avg");
        if (n.IsInt && a.Type() == SQLITE_INTEGER) {
            state->SetIntSum(state->IntSum() + n.I);
        } else {
            state->SawFraction = true;
            state->FloatSum += n.D;
        }
        ++state->Count;
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

// A row leaving a window's frame.
void MsAvgInverse(sqlite3_context* c, int, sqlite3_value** v) {
    auto* state = static_cast<MsAvgState*>(sqlite3_aggregate_context(c, sizeof(MsAvgState)));
    if (!state) return sqlite3_result_error_nomem(c);
    const Arg a{v[0]};
    if (a.IsNull()) return;
    try {
        const Num n = NumberArg(a, "avg");
        if (n.IsInt && a.Type() == SQLITE_INTEGER) state->SetIntSum(state->IntSum() - n.I);
        else state->FloatSum -= n.D;
        --state->Count;
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

void MsAvgFinal(sqlite3_context* c) {
    auto* state = static_cast<MsAvgState*>(sqlite3_aggregate_context(c, 0));
    if (!state || state->Count == 0) return sqlite3_result_null(c);
    if (!state->SawFraction) return sqlite3_result_int64(c, static_cast<int64_t>(state->IntSum() / state->Count));
    sqlite3_result_double(c, (static_cast<double>(state->IntSum()) + state->FloatSum) / double(state->Count));
}

}  // namespace

bool IsStoredDate(std::string_view text) { return IsStoredDateForm(text); }

void InstallCompatibility(sqlite3* db) {
    for (const Registration& r : kFunctions) {
        int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (r.Deterministic ? SQLITE_DETERMINISTIC : 0);
        int rc = sqlite3_create_function_v2(db, r.Name, r.Args, flags, nullptr, r.Fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw ESqlError(fmt::format("注册数据库函数 {} 失败：{}", r.Name, sqlite3_errmsg(db)));
    }
    int rc = sqlite3_create_window_function(db, "k8_msavg", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC,
                                            nullptr, MsAvgStep, MsAvgFinal, MsAvgFinal, MsAvgInverse, nullptr);
    if (rc != SQLITE_OK) throw ESqlError(fmt::format("注册数据库函数 k8_msavg 失败：{}", sqlite3_errmsg(db)));
    rc = sqlite3_create_collation_v2(db, "k8date", SQLITE_UTF8, nullptr, CompareDates, nullptr);
    if (rc != SQLITE_OK) throw ESqlError(fmt::format("注册日期排序规则失败：{}", sqlite3_errmsg(db)));
    // "dual", and the row source of "select rownum n from all_objects where
    // rownum < k" (numbered rows; the view answers 100000 of them).
    char* err = nullptr;
    if (sqlite3_exec(db,
                     "CREATE TEMP VIEW IF NOT EXISTS dual AS SELECT 'X' AS DUMMY;"
                     "CREATE TEMP VIEW IF NOT EXISTS all_objects AS WITH RECURSIVE k8_n(n) AS "
                     "(SELECT 1 UNION ALL SELECT n + 1 FROM k8_n WHERE n < 100000) "
                     "SELECT 'SYS' AS OWNER, 'K8_ROW' || n AS OBJECT_NAME, n AS OBJECT_ID, 'VIEW' AS OBJECT_TYPE "
                     "FROM k8_n",
                     nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "";
        sqlite3_free(err);
        throw ESqlError("建立 dual 失败：" + msg);
    }
}

}  // namespace platform::sqlimpl
