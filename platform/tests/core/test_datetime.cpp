/*
 * Checks the functions that build, split, move and print TDateTime, a double whose whole part
 * counts days from 1899-12-30 and whose fraction is the time of day. The tests make a value with
 * an encoder or a text reader, run a function on it and compare the double itself or its text.
 * Values below zero and the ends of the calendar get rows of their own. Writers and readers are
 * also run back to back, so a change to one can fail the test of another.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"

namespace test_datetime {

using namespace platform;

namespace {

std::string iso(TDateTime dt) { return DateTimeToIso(dt); }

TDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return EncodeDateTime(y, m, d, h, mi, s, ms);
}

}  // namespace

// Each row is checked in both directions. The value for 1800-01-01 follows from 1900-01-01 being
// day 2: the years between hold 100 * 365 days plus 24 leap days, and 2 - 36524 = -36522.
TEST(DateTimeEncode, CountsDaysFrom18991230) {
    struct Case {
        int y, m, d;
        double value;
    };
    const Case cases[] = {
        {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2},       {1899, 12, 29, -1},
        {1800, 1, 1, -36522}, {1970, 1, 1, 25569}, {2000, 2, 29, 36585}, {2026, 12, 13, 46369},
        {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value);
        const DateParts p = DecodeDate(c.value);
        EXPECT_EQ(p.Year, c.y);
        EXPECT_EQ(p.Month, c.m);
        EXPECT_EQ(p.Day, c.d);
    }
}

// The two forms must agree on what is invalid: the Try form returns false, the other throws. 2100
// is divisible by 100 but not by 400, so it has no 29 February, while 2000 has one.
TEST(DateTimeEncode, RejectsInvalidDatesAndTimes) {
    const int bad[][3] = {{2023, 2, 29}, {2100, 2, 29}, {2024, 4, 31}, {2024, 13, 1}, {2024, 0, 1},
                          {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
    for (const auto& b : bad) {
        // The preset 123 shows that a failed call leaves the caller's variable as it was.
        TDateTime out = 123;
        EXPECT_FALSE(TryEncodeDate(b[0], b[1], b[2], out));
        EXPECT_EQ(out, 123);
        EXPECT_THROW(EncodeDate(b[0], b[1], b[2]), EConvertError);
    }
    TDateTime leapDay = 0;
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, leapDay));
    EXPECT_EQ(leapDay, 36585);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    EXPECT_EQ(EncodeTime(23, 59, 59, 999), 86399999.0 / 86400000);
}

TEST(DateTimeEncode, ValuesBeforeTheEpochKeepThePositiveTimeOfDay) {
    // -1.25 is 1899-12-29 06:00: the integer part is the day, the fraction the time
    EXPECT_EQ(at(1899, 12, 29, 6), -1.25);
    EXPECT_EQ(iso(-1.25), "1899-12-29 06:00:00");
    EXPECT_EQ(iso(-0.25), "1899-12-30 06:00:00");  // day 0, the same as +0.25
    // Below zero the time is taken away from the day: -2 - 0.75 = -2.75. Adding it would give
    // -1.25, which lies on another day.
    EXPECT_EQ(ComposeDateTime(-2, 0.75), -2.75);
    EXPECT_EQ(TimeOf(-1.25), 0.25);
    EXPECT_EQ(DateOf(-1.25), -1);
    // Plain arithmetic would give 0.25 - 1 = -0.75, which reads as 18:00 on day 0. The day has to
    // move apart from the time: day -1 with 06:00 is -1.25.
    EXPECT_EQ(IncDay(at(1899, 12, 30, 6), -1), -1.25);
    EXPECT_EQ(IncDay(at(1899, 12, 29, 18), 1), 0.75);
    EXPECT_EQ(iso(IncDay(at(1899, 12, 28, 12), 2)), "1899-12-30 12:00:00");
}

TEST(DateTimeDecode, SplitsTimeToTheMillisecondAndCarriesAFullDay) {
    const TimeParts t = DecodeTime(at(2026, 12, 13, 8, 5, 7, 123));
    EXPECT_EQ(t.Hour, 8);
    EXPECT_EQ(t.Minute, 5);
    EXPECT_EQ(t.Second, 7);
    EXPECT_EQ(t.MSec, 123);
    // a hair before midnight rounds to the next day, never to hour 24
    const TDateTime almost = EncodeDate(2024, 2, 28) + 0.9999999999;
    // 0.9999999999 of a day is 8.64 microseconds short of midnight, less than half a millisecond,
    // so it rounds up. Date and time must both take the carry, or the text would show 28 February
    // at 00:00, a day too early.
    EXPECT_EQ(iso(almost), "2024-02-29 00:00:00");
    EXPECT_EQ(DecodeTime(almost).Hour, 0);
    EXPECT_EQ(DayOf(almost), 29);
    // outside the calendar and NaN decode to zeros
    EXPECT_EQ(DecodeDate(std::nan("")).Year, 0);
    EXPECT_EQ(DecodeDate(-700000).Month, 0);
    EXPECT_THROW(DateToStr(3000000), EConvertError);
}

TEST(DateTimeCalendar, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2026));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInAMonth(2026, 2), 28);
    EXPECT_EQ(DaysInAMonth(1900, 2), 28);
    EXPECT_EQ(DaysInAMonth(2026, 4), 30);
    EXPECT_EQ(DaysInAMonth(2026, 12), 31);
    EXPECT_THROW(DaysInAMonth(2026, 13), EConvertError);
}

// The day is cut to the length of the month arrived at: 2026-08-31 less 18 months is February
// 2025, so 31 becomes 28. The last row starts at -1.25 and crosses zero, where the time must still
// be 06:00.
TEST(DateTimeCalendar, IncMonthClampsToTheMonthEndAndKeepsTheTime) {
    struct Case {
        const char* from;
        int months;
        const char* to;
    };
    const Case cases[] = {
        {"2024-01-31 10:30:00", 1, "2024-02-29 10:30:00"},
        {"2023-01-31 00:00:00", 1, "2023-02-28 00:00:00"},
        {"2024-03-31 00:00:00", -1, "2024-02-29 00:00:00"},
        {"2024-05-31 00:00:00", 1, "2024-06-30 00:00:00"},
        {"2024-12-15 00:00:00", 1, "2025-01-15 00:00:00"},
        {"2024-01-15 00:00:00", -1, "2023-12-15 00:00:00"},
        {"2024-02-29 00:00:00", 12, "2025-02-28 00:00:00"},
        {"2024-02-29 00:00:00", 48, "2028-02-29 00:00:00"},
        {"2026-08-31 23:59:59", -18, "2025-02-28 23:59:59"},
        {"1899-12-29 06:00:00", 1, "1900-01-29 06:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(iso(IncMonth(StrToDateTime(c.from), c.months)), c.to) << c.from;
    EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
}

// Day 0 is a Saturday, and negative days have to wrap back into 1 to 7: day -6, 1899-12-24, is a
// Sunday and gives 1 and 7.
TEST(DateTimeCalendar, DayOfWeek) {
    struct Case {
        int y, m, d;
        int dayOfWeek;     // 1 = Sunday
        int dayOfTheWeek;  // 1 = Monday
    };
    const Case cases[] = {
        {1899, 12, 30, 7, 6},  // a Saturday
        {1899, 12, 29, 6, 5},
        {1899, 12, 24, 1, 7},
        {2024, 2, 29, 5, 4},
        {2026, 12, 13, 1, 7},
        {2026, 12, 14, 2, 1},
        {1, 1, 1, 2, 1},
    };
    for (const auto& c : cases) {
        // The time takes the sign of the day so that the date stays the same: day -1 becomes -1.9,
        // which is 21:36 on 1899-12-29. Rounding down instead of towards zero would show up here,
        // since floor(-1.9) is -2, the day before.
        const TDateTime dt = EncodeDate(c.y, c.m, c.d) + (EncodeDate(c.y, c.m, c.d) >= 0 ? 0.9 : -0.9);
        EXPECT_EQ(DayOfWeek(dt), c.dayOfWeek) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(DayOfTheWeek(dt), c.dayOfTheWeek) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(DateTimeCalendar, StartAndEndOfDayAndMonth) {
    const TDateTime dt = at(2024, 2, 10, 15, 45, 30, 500);
    EXPECT_EQ(DateOf(dt), EncodeDate(2024, 2, 10));
    // A double near day 45332 resolves only about 7e-12 of a day, while this macro allows four
    // units in the last place, so subtracting the day alone would almost surely miss.
    EXPECT_DOUBLE_EQ(TimeOf(dt), EncodeTime(15, 45, 30, 500));
    EXPECT_EQ(StartOfTheMonth(dt), EncodeDate(2024, 2, 1));
    EXPECT_EQ(iso(EndOfTheMonth(dt)), "2024-02-29 23:59:59");
    // The end is the last millisecond of the month, not the next midnight. The text above stops at
    // seconds and can't show that.
    EXPECT_EQ(DecodeTime(EndOfTheMonth(dt)).MSec, 999);
    EXPECT_EQ(DateOf(EndOfTheMonth(dt)), EncodeDate(2024, 2, 29));
    EXPECT_EQ(YearOf(dt), 2024);
    EXPECT_EQ(MonthOf(dt), 2);
    EXPECT_EQ(DayOf(dt), 10);
}

TEST(DateTimeClock, ChronoBridgesRoundTripToTheMillisecond) {
    using namespace std::chrono;
    EXPECT_EQ(FromTimePoint(system_clock::time_point{}), 25569);
    const auto tp = sys_days{year{2026} / 12 / 13} + hours{8} + minutes{5} + milliseconds{250};
    EXPECT_EQ(FromTimePoint(tp), at(2026, 12, 13, 8, 5, 0, 250));
    EXPECT_EQ(ToTimePoint(at(2026, 12, 13, 8, 5, 0, 250)), tp);
    const auto before = sys_days{year{1899} / 12 / 29} + hours{6};
    // A time_point runs evenly through zero, a TDateTime does not: this moment lies 0.75 days
    // before 1899-12-30 but is written as -1.25. Shifting a day count by 25569 is therefore not
    // enough.
    EXPECT_EQ(FromTimePoint(before), -1.25);
    EXPECT_EQ(ToTimePoint(-1.25), before);
    const TDateTime now = Now();
    const TDateTime today = Date();
    EXPECT_GE(now, EncodeDate(2024, 1, 1));
    EXPECT_EQ(today, std::trunc(today));
    EXPECT_LE(today - DateOf(now), 1);  // the same day, or the next when midnight passed in between
}

TEST(DateTimeText, WritesTheDatabaseAndShortDateForms) {
    const TDateTime dt = at(2026, 12, 13, 8, 5, 0);
    EXPECT_EQ(DateTimeToIso(dt), "2026-12-13 08:05:00");
    EXPECT_EQ(DateToStr(dt), "2026-12-13");
    EXPECT_EQ(TimeToStr(dt), "08:05:00");
    EXPECT_EQ(DateTimeToStr(dt), "2026-12-13 08:05:00");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 1, 5)), "2026-01-05");  // no time: the date alone
    EXPECT_EQ(DateTimeToIso(EncodeDate(2026, 1, 5)), "2026-01-05 00:00:00");
}

TEST(DateTimeText, FormatDateTimePatterns) {
    const TDateTime dt = at(2026, 3, 7, 14, 5, 9, 45);
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // An am/pm mark turns the hours into the 12-hour form although it stands after them: 14
    // becomes 02. In the last row the same mm gives the month 03 before the hour and the minutes
    // 05 after it. Characters with no meaning in a pattern, such as 年, are copied.
    const Case cases[] = {
        {"yyyy-mm-dd hh:nn:ss", "2026-03-07 14:05:09"},
        {"yyyy-mm-dd hh:mm:ss", "2026-03-07 14:05:09"},  // "mm" after an hour is minutes
        {"YYYY-MM-DD", "2026-03-07"},
        {"yyyy-MM-dd", "2026-03-07"},
        {"yyyy年mm月dd日", "2026年03月07日"},
        {"yyyy年m月d日", "2026年3月7日"},
        {"yy/m/d", "26-3-7"},
        {"h:n:s.zzz", "14:5:9.045"},
        {"hh:nn:ss.z", "14:05:09.45"},
        {"hh:mm am/pm", "02:05 pm"},
        {"h a/p", "2 p"},
        {"hh ampm", "02 下午"},
        {"dddd", "星期六"},
        {"mmmm", "三月"},
        {"ddddd", "2026-03-07"},
        {"c", "2026-03-07 14:05:09"},
        {"t|tt", "14:05|14:05:09"},
        {"'yyyy' \"mm\" yyyy", "yyyy mm 2026"},
        {"yyyymmdd", "20260307"},
        {"mm hh mm", "03 14 05"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, dt), c.expected) << c.pattern;
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2026, 3, 7)), "2026-03-07");
}

TEST(DateTimeText, ReadsDatesAndTimesBack) {
    struct Case {
        const char* text;
        const char* iso;
    };
    const Case cases[] = {
        {"2026-12-13", "2026-12-13 00:00:00"},
        {" 2026/12/13 ", "2026-12-13 00:00:00"},
        {"2026.1.5", "2026-01-05 00:00:00"},
        {"2026-1-1", "2026-01-01 00:00:00"},
        {"20261213", "2026-12-13 00:00:00"},
        {"2024-02-29", "2024-02-29 00:00:00"},
        {"1899-12-29", "1899-12-29 00:00:00"},
        {"05-3-1", "2005-03-01 00:00:00"},  // a two-digit year lies near the current one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(iso(StrToDate(c.text)), c.iso) << c.text;
        EXPECT_EQ(iso(StrToDateTime(c.text)), c.iso) << c.text;
    }
    const Case times[] = {
        {"2026-12-13 08:05:00", "2026-12-13 08:05:00"},
        {"2026-12-13 8:05", "2026-12-13 08:05:00"},
        {"2026-12-13T23:59:59", "2026-12-13 23:59:59"},
        {"2026-12-13 08:05:00.250", "2026-12-13 08:05:00"},
        {"20261213 08:05", "2026-12-13 08:05:00"},
        {"1899-12-29 06:00", "1899-12-29 06:00:00"},
        {"12:30", "1899-12-30 12:30:00"},  // a time alone
    };
    for (const auto& c : times) EXPECT_EQ(iso(StrToDateTime(c.text)), c.iso) << c.text;
    EXPECT_EQ(StrToDateTime("1899-12-29 06:00"), -1.25);
    // The digits after the point are a fraction of a second: .25 is 250 ms, not 25.
    EXPECT_EQ(DecodeTime(StrToDateTime("2026-12-13 08:05:00.25")).MSec, 250);

    // every text written reads back to the same value
    for (TDateTime dt : {at(2026, 12, 13, 8, 5, 7), at(1899, 12, 29, 6), at(2024, 2, 29), at(1, 1, 1, 23, 59, 59)}) {
        EXPECT_EQ(StrToDateTime(DateTimeToIso(dt)), dt);
        // For 2024-02-29 the text has no time, so this also covers reading a date alone.
        EXPECT_EQ(StrToDateTime(DateTimeToStr(dt)), dt);
        EXPECT_EQ(StrToDate(DateToStr(dt)), DateOf(dt));
    }
}

TEST(DateTimeText, RejectsWhatIsNotADate) {
    // A date followed by a valid time is refused as well, since StrToDate does not drop text it
    // has no use for. Mixed separators and three-digit years fail too.
    const char* badDates[] = {"", "2026-13-01", "2023-02-29", "2026-12", "2026-12-13x", "2026/12-13",
                              "abc", "202612", "2026-12-13 08:05", "123-1-1", "2026--1"};
    for (const char* text : badDates) {
        SCOPED_TRACE(text);
        TDateTime out = 7;
        EXPECT_FALSE(TryStrToDate(text, out));
        EXPECT_EQ(out, 7);
        try {
            StrToDate(text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' 不是有效的日期");
        }
    }
    // Hours and minutes are both required, 24:00 is not taken for midnight, and anything left over
    // after the time makes the whole text invalid.
    const char* badDateTimes[] = {"2026-12-13 25:00", "2026-12-13 08:60", "2026-12-13 08", "2026-12-13 08:05:",
                                  "2026-12-13 08:05:00 pm", "24:00", "x 08:00"};
    for (const char* text : badDateTimes) {
        SCOPED_TRACE(text);
        TDateTime out;
        EXPECT_FALSE(TryStrToDateTime(text, out));
        EXPECT_THROW(StrToDateTime(text), EConvertError);
    }
    try {
        StrToDateTime("bad");
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'bad' 不是有效的日期时间");
    }
}

}  // namespace test_datetime
