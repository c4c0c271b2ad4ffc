/*
 * Small stateless helpers for padding, number text, splitting and month dates. Results depend on
 * the arguments alone, except in the two-argument EncodeCurrentDate, which reads today's date and
 * hands it to the three-argument form.
 */
#include "CommonFunc.h"

#include <cmath>

#include "platform/core/format.h"
#include "platform/core/text.h"

namespace cashflow_client {

std::string FillFixedLengthWithSpace(std::string_view text, int width) {
    std::string out(text);
    // Width counts bytes, so a multi-byte character uses up more than one place.
    if (int(text.size()) < width) out.append(size_t(width - int(text.size())), ' ');
    return out;
}

std::string SuffixStrFixedWidth(std::string_view text, int used, int width) {
    // Signed arithmetic lets an overfull column go negative instead of wrapping. Width 10, used 3
    // and "abcd" give 3 blanks.
    const int count = width - used - int(text.size());
    std::string out;
    if (count > 0) out.assign(size_t(count), ' ');
    out += text;
    return out;
}

std::string FloatToStrEx(double value) {
    // Only an exact zero stops here; 0.001 goes on to the formatter.
    if (value == 0) return "0.00";
    return platform::FloatToStrF(value, platform::ffNumber, 12, 2);
}

double StrToFloatEx(const std::string& text) {
    const std::string trimmed = platform::Trim(text);
    double value = 0;
    // A caller can't tell bad input from a real 0.
    if (trimmed.empty() || !platform::TryStrToFloat(trimmed, value)) return 0;
    return value;
}

std::string DeleteCharInData(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
        if (ch != '%' && ch != '\'') out += ch;
    return out;
}

void AddLineToStringList(std::vector<std::string>& list, std::string_view text, std::string_view separator) {
    // An empty separator is found at every position without moving start, so the loop below would
    // never end.
    if (separator.empty()) {
        list.emplace_back(text);
        return;
    }
    size_t start = 0;
    for (;;) {
        // "a,,b" gives "a", "" and "b"; a trailing separator adds an empty last line, and an empty
        // text adds one empty line.
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            list.emplace_back(text.substr(start));
            return;
        }
        list.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

bool CompareFloat(double a, double b, double& difference) {
    // Set whatever the result, so callers can show the gap when the values differ.
    difference = a - b;
    return std::fabs(difference) < 0.0001;
}

int GetDayCount(int year, int month) {
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 2: return platform::IsLeapYear(year) ? 29 : 28;
    // Months 4, 6, 9 and 11, and also numbers outside 1 to 12.
    default: return 30;
    }
}

platform::TDateTime EncodeCurrentDate(int year, int month, platform::TDateTime today) {
    // DateOf drops the time of day. For another month, 2024 and 2 give 29 February 2024.
    if (platform::YearOf(today) == year && platform::MonthOf(today) == month) return platform::DateOf(today);
    return platform::EncodeDate(year, month, GetDayCount(year, month));
}

platform::TDateTime EncodeCurrentDate(int year, int month) { return EncodeCurrentDate(year, month, platform::Date()); }

int ParseYearFromDate(platform::TDateTime date) { return platform::YearOf(date); }

}  // namespace cashflow_client
