/*
 * Converts between TDateTime, a double counting days from 1899-12-30 with the time of day as its
 * fraction, and calendar fields, texts and system clock points. Most operations take a value apart
 * with split, work on the whole day and the milliseconds as integers, and rebuild the double with
 * compose, which applies the sign rule for days before day 0. Texts are read by scanDate and
 * scanTime, which move one Scanner along, and written by formatInto. An out-of-range value throws
 * wherever validSplit is used, but gives default parts in DecodeDate and DecodeTime.
 */
#include "platform/core/datetime.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/errors.h"

namespace platform {

namespace {

constexpr int64_t kMSecsPerDay = 86400000;
constexpr int64_t kUnixEpoch = 25569;      // 1970-01-01 as a day number
constexpr int64_t kFirstDay = -693593;     // 0001-01-01
constexpr int64_t kLastDay = 2958465;      // 9999-12-31

// Days since 1899-12-30 of a proleptic Gregorian date (no validation).
int64_t dayNumber(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, so a leap day is the last day of
    // the counted year and shifts no month after it.
    y -= m <= 2;
    // Integer division truncates toward zero; subtracting 399 first makes it round down for
    // negative years, which keeps yoe within 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Days before the month in a year starting in March: March gives 2 / 5 = 0, April 155 / 5 =
    // 31, May 308 / 5 = 61.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years. For 1970-01-01, era 4 and doe 135080 give 584388
    // + 135080 - 719468 = 0, so the result is kUnixEpoch.
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + kUnixEpoch;
}

// Inverse of dayNumber, using the same years that start in March.
DateParts civil(int64_t day) {
    const int64_t z = day - kUnixEpoch + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365, so the last day of a cycle stays in its
    // year: doe 146096 gives (146096 - 100 + 4 - 1) / 365 = 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March, so 0 is March and 11 is February.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// A date-time split into its calendar day and the milliseconds of that day.
// The day is the integer part; the fraction, whatever the sign of the value,
// is the time of day (-1.25 is 1899-12-29 06:00). A time that rounds to a
// whole day moves to the next day.
struct Split {
    int64_t day = 0;
    // Within 0..86399999 in a valid result, also for days before day 0.
    int64_t ms = 0;
    bool valid = false;  // a finite value within 0001-01-01 .. 9999-12-31
};

Split split(TDateTime dt) {
    Split s;
    // Rejects NaN, infinities and huge values before the cast to an integer, which would be
    // undefined for them. The bounds are a day wider than the valid range because -693593.25 is
    // still 06:00 on the first day; the exact test follows after rounding.
    if (!std::isfinite(dt) || dt < kFirstDay - 1 || dt > kLastDay + 1) return s;
    const double day = std::trunc(dt);
    s.day = static_cast<int64_t>(day);
    // Rounding to the nearest millisecond absorbs the binary error of the fraction, where
    // truncation could lose a millisecond. For -1.25 the day is -1 and 0.25 gives 21600000, which
    // is 06:00.
    s.ms = std::llround(std::fabs(dt - day) * kMSecsPerDay);
    if (s.ms >= kMSecsPerDay) {
        s.ms -= kMSecsPerDay;
        ++s.day;
    }
    // Tested after the carry, since rounding up can push a value at the end of the last day out of
    // the range.
    s.valid = s.day >= kFirstDay && s.day <= kLastDay;
    return s;
}

// The inverse of split: the fraction takes the sign of the day.
TDateTime compose(int64_t day, int64_t ms) {
    const double t = static_cast<double>(ms) / kMSecsPerDay;
    // compose(-1, 21600000) must give -1.25. Adding the fraction would give -0.75, which split
    // reads as 18:00 on day 0.
    return day >= 0 ? static_cast<double>(day) + t : static_cast<double>(day) - t;
}

// Callers may hand the returned day straight to civil, as an invalid split never leaves here.
Split validSplit(TDateTime dt) {
    const Split s = split(dt);
    if (!s.valid) throw EConvertError(fmt::format("{} 不是有效的日期值", dt));
    return s;
}

// Expects the milliseconds of a single day, because the hour is not reduced: 45296789 gives
// 12:34:56.789.
TimeParts timeParts(int64_t ms) {
    TimeParts t;
    t.Hour = static_cast<int>(ms / 3600000);
    t.Minute = static_cast<int>(ms / 60000 % 60);
    t.Second = static_cast<int>(ms / 1000 % 60);
    t.MSec = static_cast<int>(ms % 1000);
    return t;
}

[[noreturn]] void dateEncodeError() { throw EConvertError("Invalid argument to date encode"); }

// ---------------------------------------------------------------------------
// Reading texts
// ---------------------------------------------------------------------------

struct Scanner {
    // A view only: the text it was made from has to outlive the scanner.
    std::string_view s;
    std::size_t i = 0;

    bool end() const { return i >= s.size(); }
    // The '\0' at the end lets callers compare with a separator without testing end() first.
    char peek() const { return end() ? '\0' : s[i]; }
    // 1..maxDigits decimal digits; answers how many were read.
    int number(int maxDigits, int& value) {
        int n = 0;
        value = 0;
        // The digit limit also keeps value from overflowing; the longest run asked for is eight
        // digits. With no digit, value is 0 and the cursor stays put.
        while (!end() && n < maxDigits && s[i] >= '0' && s[i] <= '9') {
            value = value * 10 + (s[i++] - '0');
            ++n;
        }
        return n;
    }
};

// Strips control characters as well as spaces. The unsigned casts keep UTF-8 bytes from 0x80 up
// from counting as negative and being stripped.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// A year of one or two digits lies within 50 years before the current one
// and 49 after it, as the run-time reads it.
int widenYear(int year) {
    // With 2024 as the current year the window starts at 1974: 74 becomes 1974, while 73 first
    // becomes 1973 and is then moved to 2073. The result depends on the clock.
    const int current = YearOf(Now());
    const int century = current - 50;
    year += century / 100 * 100;
    if (year < century) year += 100;
    return year;
}

// "yyyy-mm-dd" (separators "-", "/" or "."; month and day of one or two
// digits; a year of one or two digits is widened) or "yyyymmdd".
bool scanDate(Scanner& sc, TDateTime& out) {
    const std::size_t start = sc.i;
    int y, m, d;
    int yDigits = sc.number(8, y);
    // Eight digits are a compact date only at the end of the text or before a time. 20240315
    // splits into 2024, 3 and 15.
    if (yDigits == 8 && (sc.end() || sc.peek() == ' ' || sc.peek() == 'T')) {
        d = y % 100;
        m = y / 100 % 100;
        y = y / 10000;
        return TryEncodeDate(y, m, d, out);
    }
    if (yDigits == 0 || yDigits > 4 || yDigits == 3) {
        // The cursor is put back only here; the failures further down leave it moved, so a caller
        // that wants to try another reading must reset it.
        sc.i = start;
        return false;
    }
    const char sep = sc.peek();
    if (sep != '-' && sep != '/' && sep != '.') return false;
    ++sc.i;
    // Both separators have to be the same, so "2024-03/15" is refused.
    if (sc.number(2, m) == 0 || sc.peek() != sep) return false;
    ++sc.i;
    // A third digit is left unread, and the callers then refuse the text because of what follows
    // the date.
    if (sc.number(2, d) == 0) return false;
    // The number of digits decides, not the value: "24" is widened, "0024" stays the year 24.
    if (yDigits <= 2) y = widenYear(y);
    return TryEncodeDate(y, m, d, out);
}

// "h:mm", "h:mm:ss" or "h:mm:ss.zzz".
bool scanTime(Scanner& sc, int64_t& ms) {
    int h, mi, s = 0, z = 0;
    if (sc.number(2, h) == 0 || sc.peek() != ':') return false;
    ++sc.i;
    if (sc.number(2, mi) == 0) return false;
    if (sc.peek() == ':') {
        ++sc.i;
        if (sc.number(2, s) == 0) return false;
        if (sc.peek() == '.') {
            ++sc.i;
            // The digits are a decimal fraction, so they are scaled to three places: ".5" is 500
            // ms and ".05" is 50 ms.
            int digits = sc.number(3, z);
            if (digits == 0) return false;
            while (digits++ < 3) z *= 10;
        }
    }
    // z needs no check, since three digits cannot exceed 999. ms is written only once everything
    // has passed.
    if (h > 23 || mi > 59 || s > 59) return false;
    ms = ((h * 60 + mi) * 60 + s) * 1000LL + z;
    return true;
}

// ---------------------------------------------------------------------------
// FormatDateTime
// ---------------------------------------------------------------------------

const char* const kLongDayNames[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
// Starts with Sunday, like the long names, because both are indexed with DayOfWeek - 1.
const char* const kShortDayNames[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
const char* const kMonthNames[] = {"一月", "二月", "三月", "四月", "五月", "六月",
                                   "七月", "八月", "九月", "十月", "十一月", "十二月"};

// Changes ASCII letters only, independent of the locale, so the bytes of Chinese text in a pattern
// stay as they are.
char up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool startsWithNoCase(std::string_view s, std::size_t i, std::string_view word) {
    // Callers can test any position near the end of the pattern, as a word that does not fit
    // simply does not match.
    if (i + word.size() > s.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (up(s[i + k]) != up(word[k])) return false;
    return true;
}

// Whether a 12-hour marker ("am/pm", "a/p", "ampm") follows position i.
bool twelveHourAhead(std::string_view p, std::size_t i) {
    for (; i < p.size(); ++i)
        if (startsWithNoCase(p, i, "am/pm") || startsWithNoCase(p, i, "a/p") || startsWithNoCase(p, i, "ampm"))
            return true;
    return false;
}

// Appends to out in one pass over the pattern. Composite tokens such as "c" or "t" call it again
// with a fixed pattern, and that call starts with its own lastToken. s has to be valid, since the
// month indexes a name table.
void formatInto(std::string& out, std::string_view p, const Split& s) {
    const DateParts d = civil(s.day);
    const TimeParts t = timeParts(s.ms);
    char lastToken = 0;  // an "m" whose last letter token was an hour means minutes
    std::size_t i = 0;
    auto two = [&](int v, std::size_t count) { out += count >= 2 ? fmt::format("{:02}", v) : std::to_string(v); };
    while (i < p.size()) {
        const char c = p[i];
        char u = up(c);
        std::size_t count = 1;
        // Only these letters are counted as runs; any other character is handled one at a time, so
        // "cc" writes the date twice.
        if (u == 'Y' || u == 'M' || u == 'D' || u == 'H' || u == 'N' || u == 'S' || u == 'Z' || u == 'T')
            while (i + count < p.size() && up(p[i + count]) == u) ++count;
        if (c == '"' || c == '\'') {
            const std::size_t e = p.find(c, i + 1);
            // Without a closing quote the rest of the pattern is literal text.
            const std::size_t stop = e == std::string_view::npos ? p.size() : e;
            out.append(p.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // The markers are tested before the single letters, otherwise the "m" in them would be
        // read as a month or minute. The pattern's own letters are copied, so "AM/PM" gives "PM"
        // and "am/pm" gives "pm".
        if (startsWithNoCase(p, i, "am/pm")) {
            out += t.Hour < 12 ? std::string(p.substr(i, 2)) : std::string(p.substr(i + 3, 2));
            i += 5;
            continue;
        }
        if (startsWithNoCase(p, i, "a/p")) {
            out += t.Hour < 12 ? p[i] : p[i + 2];
            i += 3;
            continue;
        }
        if (startsWithNoCase(p, i, "ampm")) {
            out += t.Hour < 12 ? "上午" : "下午";
            i += 4;
            continue;
        }
        if (u >= 'A' && u <= 'Z') {
            // In "yyyy-mm-dd hh:mm" the first "mm" follows a year and is the month, the second
            // follows an hour and is the minute. Separators such as ":" are no letters and leave
            // lastToken alone.
            if (u == 'M' && lastToken == 'H') u = 'N';
            lastToken = u;
        }
        switch (u) {
        case 'Y':
            out += count <= 2 ? fmt::format("{:02}", d.Year % 100) : fmt::format("{:04}", d.Year);
            break;
        case 'M':
            if (count <= 2) two(d.Month, count);
            else out += kMonthNames[d.Month - 1];
            break;
        case 'D':
            if (count <= 2) two(d.Day, count);
            else if (count == 3) out += kShortDayNames[DayOfWeek(static_cast<double>(s.day)) - 1];
            else if (count == 4) out += kLongDayNames[DayOfWeek(static_cast<double>(s.day)) - 1];
            else if (count == 5) formatInto(out, "yyyy-mm-dd", s);  // the short date form
            else formatInto(out, "yyyy年m月d日", s);               // the long date form
            break;
        case 'H': {
            int h = t.Hour;
            // On the 12-hour clock 0 and 12 both show as 12, and 13 as 1.
            if (twelveHourAhead(p, i + count)) {
                h %= 12;
                if (h == 0) h = 12;
            }
            two(h, count);
            break;
        }
        case 'N': two(t.Minute, count); break;
        case 'S': two(t.Second, count); break;
        // Fewer than three letters write the number unpadded: 5 ms is "5" with "z" but "005" with
        // "zzz".
        case 'Z': out += count >= 3 ? fmt::format("{:03}", t.MSec) : std::to_string(t.MSec); break;
        case 'T': formatInto(out, count >= 2 ? "hh:nn:ss" : "hh:nn", s); break;
        case 'C':
            formatInto(out, "yyyy-mm-dd", s);
            // The time is dropped only at exactly midnight; half a second later " 00:00:00" is
            // written.
            if (s.ms != 0) formatInto(out, " hh:nn:ss", s);
            break;
        // "yyyy/mm/dd" therefore gives dashes; a slash inside quotes is kept.
        case '/': out += '-'; break;
        default: out += c; break;
        }
        i += count;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Encoding and decoding
// ---------------------------------------------------------------------------

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Has to come before the table lookup, which would otherwise run outside the array.
    if (month < 1 || month > 12) throw EConvertError(fmt::format("{} 不是有效的月份", month));
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
    // The month is tested before DaysInAMonth is reached, so that function cannot throw here. On
    // failure out is left untouched.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    out = static_cast<double>(dayNumber(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime dt;
    if (!TryEncodeDate(year, month, day, dt)) dateEncodeError();
    return dt;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw EConvertError("Invalid argument to time encode");
    // The result is a fraction below 1: 06:00 gives 21600000 / 86400000 = 0.25.
    return static_cast<double>(((hour * 60LL + minute) * 60 + second) * 1000 + msec) / kMSecsPerDay;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
    // Plain addition would be wrong before day 0: -1 and 0.25 have to make -1.25, not -0.75.
    return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, minute, second, msec));
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    // Only the day of date and the time of day of time are used. A bad date throws, while a bad
    // time counts as midnight.
    const Split d = validSplit(date), t = split(time);
    return compose(d.day, t.valid ? t.ms : 0);
}

DateParts DecodeDate(TDateTime dt) {
    const Split s = split(dt);
    // Does not throw, so YearOf, MonthOf and DayOf give the default part for an invalid value.
    return s.valid ? civil(s.day) : DateParts{};
}

TimeParts DecodeTime(TDateTime dt) {
    const Split s = split(dt);
    return s.valid ? timeParts(s.ms) : TimeParts{};
}

int YearOf(TDateTime dt) { return DecodeDate(dt).Year; }
int MonthOf(TDateTime dt) { return DecodeDate(dt).Month; }
int DayOf(TDateTime dt) { return DecodeDate(dt).Day; }

TDateTime IncMonth(TDateTime dt, int months) {
    const Split s = validSplit(dt);
    const DateParts d = civil(s.day);
    // Months are counted from year 0, so carries over the year need no special case. 2024-01-31
    // plus one month gives 24289, which is year 2024 and month 2, and the day is then cut to 29.
    const int64_t total = static_cast<int64_t>(d.Year) * 12 + (d.Month - 1) + months;
    const int64_t year = (total >= 0 ? total : total - 11) / 12;
    const int month = static_cast<int>(total - year * 12) + 1;
    // Checked while the year is still 64 bits wide, before it is narrowed to int.
    if (year < 1 || year > 9999) dateEncodeError();
    const int y = static_cast<int>(year);
    const int day = std::min(d.Day, DaysInAMonth(y, month));
    return compose(static_cast<int64_t>(EncodeDate(y, month, day)), s.ms);
}

TDateTime IncDay(TDateTime dt, int days) {
    const Split s = validSplit(dt);
    // Works on the day number, not the double: -1.25 plus two days is 1.25, still 06:00, where
    // adding 2 to the double would give 0.75.
    return compose(s.day + days, s.ms);
}

// Answers 1 for Sunday to 7 for Saturday. The second modulo keeps negative days in range: day 0
// and day -7 both give 7.
int DayOfWeek(TDateTime dt) {
    const Split s = validSplit(dt);
    // 1899-12-30 (day 0) was a Saturday.
    return static_cast<int>(((s.day + 6) % 7 + 7) % 7) + 1;
}

// Shifts the count to Monday 1 .. Sunday 7: Sunday's 1 becomes 6 % 7 + 1 = 7 and Monday's 2
// becomes 1.
int DayOfTheWeek(TDateTime dt) { return (DayOfWeek(dt) + 5) % 7 + 1; }

// Not a mere truncation: a time that rounds up to midnight already belongs to the next day.
TDateTime DateOf(TDateTime dt) { return static_cast<double>(validSplit(dt).day); }

// Never negative: -1.25 gives 0.25.
TDateTime TimeOf(TDateTime dt) { return static_cast<double>(validSplit(dt).ms) / kMSecsPerDay; }

TDateTime StartOfTheMonth(TDateTime dt) {
    const DateParts d = civil(validSplit(dt).day);
    return EncodeDate(d.Year, d.Month, 1);
}

TDateTime EndOfTheMonth(TDateTime dt) {
    const DateParts d = civil(validSplit(dt).day);
    // The last moment is 23:59:59.999, the finest step that split keeps.
    return compose(static_cast<int64_t>(EncodeDate(d.Year, d.Month, DaysInAMonth(d.Year, d.Month))),
                   kMSecsPerDay - 1);
}

TDateTime Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    // Local time. A leap second is reported as 60, which EncodeTime would refuse, so it is held at
    // 59.
    return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                          tm.tm_sec > 59 ? 59 : tm.tm_sec, static_cast<int>(ts.tv_nsec / 1000000));
}

TDateTime Date() { return DateOf(Now()); }

// Applies no time zone, so the fields are those of UTC, whereas Now gives local time.
TDateTime FromTimePoint(std::chrono::system_clock::time_point tp) {
    const int64_t ms = std::chrono::floor<std::chrono::milliseconds>(tp.time_since_epoch()).count();
    // Rounds down for moments before 1970: -1 ms gives day -1 with 86399999 ms left, so the time
    // of day is never negative.
    const int64_t day = (ms >= 0 ? ms : ms - (kMSecsPerDay - 1)) / kMSecsPerDay;
    return compose(day + kUnixEpoch, ms - day * kMSecsPerDay);
}

std::chrono::system_clock::time_point ToTimePoint(TDateTime dt) {
    // The sign rule is gone after the split, so days and milliseconds can simply be added.
    const Split s = validSplit(dt);
    return std::chrono::system_clock::time_point(
        std::chrono::milliseconds((s.day - kUnixEpoch) * kMSecsPerDay + s.ms));
}

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------

std::string FormatDateTime(const std::string& pattern, TDateTime dt) {
    std::string out;
    formatInto(out, pattern, validSplit(dt));
    return out;
}

std::string DateTimeToIso(TDateTime dt) { return FormatDateTime("yyyy-mm-dd hh:nn:ss", dt); }
std::string DateToStr(TDateTime dt) { return FormatDateTime("yyyy-mm-dd", dt); }
std::string TimeToStr(TDateTime dt) { return FormatDateTime("hh:nn:ss", dt); }
// Unlike DateTimeToIso, leaves the time out at midnight.
std::string DateTimeToStr(TDateTime dt) { return FormatDateTime("c", dt); }

bool TryStrToDate(const std::string& text, TDateTime& out) {
    Scanner sc{trimmed(text)};
    TDateTime d;
    // The whole text has to be used up; out is written only on success.
    if (!scanDate(sc, d) || !sc.end()) return false;
    out = d;
    return true;
}

bool TryStrToDateTime(const std::string& text, TDateTime& out) {
    Scanner sc{trimmed(text)};
    TDateTime d = 0;
    int64_t ms = 0;
    if (scanDate(sc, d)) {
        // The time follows a "T" or at least one space. Trailing spaces are already trimmed, so
        // anything left after the date must be a time.
        if (!sc.end()) {
            if (sc.peek() == 'T') ++sc.i;
            else if (sc.peek() != ' ') return false;
            while (sc.peek() == ' ') ++sc.i;
            if (!scanTime(sc, ms)) return false;
        }
    } else {
        // For "12:30" scanDate has already read the 12 before failing on the colon, so reading
        // starts over.
        sc.i = 0;  // a time alone is a time on day 0
        if (!scanTime(sc, ms)) return false;
    }
    if (!sc.end()) return false;
    // d holds a whole day number, so the cast loses nothing, and compose puts the time on the
    // right side of early dates.
    out = compose(static_cast<int64_t>(d), ms);
    return true;
}

TDateTime StrToDate(const std::string& text) {
    TDateTime d;
    if (!TryStrToDate(text, d)) throw EConvertError(fmt::format("'{}' 不是有效的日期", text));
    return d;
}

TDateTime StrToDateTime(const std::string& text) {
    TDateTime d;
    if (!TryStrToDateTime(text, d)) throw EConvertError(fmt::format("'{}' 不是有效的日期时间", text));
    return d;
}

}  // namespace platform
