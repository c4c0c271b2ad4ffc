// Text helpers of the watch service: the code page of its configuration file
// (GBK) at the file boundary, and the few comparisons its settings need.
#pragma once

#include <string>
#include <string_view>

namespace hostwatch {

// UTF-8 -> GBK; throws std::runtime_error for a character GBK cannot hold.
std::string toGbk(std::string_view utf8);
// GBK -> UTF-8; false (and the output untouched) when the bytes are not GBK text.
bool fromGbk(std::string_view gbk, std::string& utf8);

// Comparison and case mapping of ASCII letters, as the settings' keys need.
bool SameText(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view s);
// Removes characters at or below the blank from both ends.
std::string_view Trim(std::string_view s);

// The message of a system error number.
std::string SysErrorMessage(int error);

}  // namespace hostwatch
