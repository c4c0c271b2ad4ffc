// Pinyin initials of Chinese texts, for mnemonics and type-ahead.
//
// Every Hanzi of the GBK code page has one initial: the first letter of its
// first reading (a character with several readings counts with the first
// one: 行 gives X). ASCII letters count upper-cased, digits as they are;
// everything else (blanks, punctuation, characters without a reading) is
// dropped.
//
//     GetSimleSpell("办公楼")      == "BGL"
//     GetSimleSpell("3号楼 B座")   == "3HLBZ"
//     GetLetter("张三")            == 'Z'
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::ctlpack {

// The initials of every character of text (UTF-8) that has one.
std::string GetSimleSpell(std::string_view text);

// What a mnemonic column holds of a name: its initials, the first 25.
inline constexpr size_t MnemonicLength = 25;
std::string MnemonicOf(std::string_view name);

// The index letter of text: the initial of its first character that has
// one; '\0' when none has.
char GetLetter(std::string_view text);

// The initial of one character; '\0' when it has none.
char PinyinInitial(char32_t ch);

}  // namespace platform::ctlpack
