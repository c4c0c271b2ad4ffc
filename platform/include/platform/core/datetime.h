// Date and time as the run-time keeps them: a double counting days since
// 1899-12-30, the fraction being the time of day. The integer part is the day
// and the fraction, whatever the sign, the time: -1.25 is 1899-12-29 06:00.
// Days run from 0001-01-01 to 9999-12-31; DecodeDate/DecodeTime answer zeros
// outside them (or for NaN), the other functions raise EConvertError.
// Times are kept to the millisecond (a time rounding to 24:00 is the next day).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace platform {

using TDateTime = double;

struct DateParts {
    int Year = 0, Month = 0, Day = 0;
};
struct TimeParts {
    int Hour = 0, Minute = 0, Second = 0, MSec = 0;
};

TDateTime EncodeDate(int year, int month, int day);       // raises EConvertError on an invalid date
TDateTime EncodeTime(int hour, int minute, int second, int msec);  // raises EConvertError on an invalid time
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);
// A date and a time of day put together. Before 1899-12-30 the fraction
// counts away from zero (1899-12-29 06:00 is -1.25), so this is not date + time.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
DateParts DecodeDate(TDateTime dt);
TimeParts DecodeTime(TDateTime dt);
int YearOf(TDateTime dt);
int MonthOf(TDateTime dt);
int DayOf(TDateTime dt);
bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
TDateTime IncMonth(TDateTime dt, int months = 1);        // clamps the day to the month's end
TDateTime IncDay(TDateTime dt, int days = 1);
int DayOfWeek(TDateTime dt);                              // 1 = Sunday .. 7 = Saturday
int DayOfTheWeek(TDateTime dt);                           // 1 = Monday .. 7 = Sunday
TDateTime DateOf(TDateTime dt);                           // start of the day
TDateTime TimeOf(TDateTime dt);                           // time of day, 0 <= t < 1 (also before 1899-12-30)
TDateTime StartOfTheMonth(TDateTime dt);
TDateTime EndOfTheMonth(TDateTime dt);                    // last day, 23:59:59.999
TDateTime Now();
TDateTime Date();

// std::chrono bridges (system clock, local time zone not applied: the value
// is the wall-clock reading the caller hands in).
TDateTime FromTimePoint(std::chrono::system_clock::time_point tp);
std::chrono::system_clock::time_point ToTimePoint(TDateTime dt);

// Texts. The database form is ISO "YYYY-MM-DD HH:MM:SS"; the client's short
// date form is "YYYY-MM-DD".
std::string DateTimeToIso(TDateTime dt);                  // "2026-12-13 08:05:00"
std::string DateToStr(TDateTime dt);                      // "2026-12-13"
std::string TimeToStr(TDateTime dt);                      // "08:05:00"
std::string DateTimeToStr(TDateTime dt);                  // "2026-12-13 08:05:00" (date alone when no time)
// Letters in either case: yy yyyy, m mm (month; minutes right after an hour),
// mmm mmmm (month name), d dd, ddd dddd (day name), ddddd (short date),
// dddddd (long date), h hh, n nn, s ss, z zzz, t tt (short/long time), c
// (short date and, when there is one, the long time), am/pm a/p ampm (12-hour
// clock), "/" the date separator "-", ':' and other characters as they are,
// '...' and "..." literal texts.
std::string FormatDateTime(const std::string& pattern, TDateTime dt);
// Reading raises EConvertError "'<text>' is not a valid date" (resp. "... date
// and time"). Month and day may have one digit ("2026-1-1"); separators "-",
// "/" or "."; a two-digit year is taken within 50 years before this year and
// 49 after it.
TDateTime StrToDate(const std::string& text);             // "2026-12-13", "2026/12/13", "20261213"
TDateTime StrToDateTime(const std::string& text);         // date, optional " HH:MM[:SS[.zzz]]" (or "T"); or a time alone
bool TryStrToDate(const std::string& text, TDateTime& out);
bool TryStrToDateTime(const std::string& text, TDateTime& out);

}  // namespace platform
