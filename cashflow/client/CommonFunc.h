// Text, number and date helpers of the cash-flow screens and engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/datetime.h"

namespace cashflow_client {

// The text followed by (width - length) blanks; a longer text unchanged.
std::string FillFixedLengthWithSpace(std::string_view text, int width);
// (width - used - length) blanks, then the text: a value right-aligned to end
// at column width behind used characters; no blanks when the count is not positive.
std::string SuffixStrFixedWidth(std::string_view text, int used, int width);
// "0.00" for exactly 0, else the value with thousand separators and two
// decimals ("-1,234.50").
std::string FloatToStrEx(double value);
// 0 for a text that is empty after trimming or is no number, else its value.
double StrToFloatEx(const std::string& text);
inline int BooleanToInteger(bool b) { return b ? 1 : 0; }
// The text without any "%" and "'".
std::string DeleteCharInData(std::string_view text);
// Every separator of the text becomes a line break; the lines are appended.
void AddLineToStringList(std::vector<std::string>& list, std::string_view text, std::string_view separator);
// difference = a - b; true when |difference| < 0.0001.
bool CompareFloat(double a, double b, double& difference);
// The days of a month (February by the leap year).
int GetDayCount(int year, int month);
// Today when year and month are today's, else the last day of that month.
platform::TDateTime EncodeCurrentDate(int year, int month);
// The same against the given today.
platform::TDateTime EncodeCurrentDate(int year, int month, platform::TDateTime today);
int ParseYearFromDate(platform::TDateTime date);

}  // namespace cashflow_client
