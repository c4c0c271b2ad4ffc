// Code levels of base-data tables as the base-data package checks them:
// the level setting as text ("2|2|2"), the parent code a code must have
// under it, and the letters-and-digits rule of base-data codes.
//
//     const std::string levels = platform::CodeStructureText(context.GetBaseDataProvider(0x10202));
//     platform::GetPrntStdCodeByCurCode("0102", levels);     // "01"
//     platform::IsLettersAndDigits("01A");                  // true
#pragma once

#include <string>
#include <string_view>

namespace platform {

class TBaseDataProvider;

// The provider's code structure as its setting writes it ("2|2|2"; "" when none).
std::string CodeStructureText(const TBaseDataProvider& provider);
// The parent code of code under the level setting: "" for a code of the
// first level, for a code whose length fits no level and for a setting
// that is no list of level widths.
std::string GetPrntStdCodeByCurCode(std::string_view code, std::string_view levels);
// Whether every character is an ASCII digit or English letter (true for "").
bool IsLettersAndDigits(std::string_view text);

}  // namespace platform
