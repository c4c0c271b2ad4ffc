// Pinyin initials over the generated first-letter table.
#include "platform/ctlpack/pinyin.h"

#include <algorithm>

#include "ctlpack/pinyin_initials_data.h"

namespace platform::ctlpack {

namespace {

// Decodes one UTF-8 character at s[i], advancing i; an invalid byte gives
// U+FFFD and advances by one, so bad input loses only itself.
char32_t nextChar(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the sequence length; 0 marks a stray continuation byte
    // or a byte that can't start a character.
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: E4 41 42 yields U+FFFD, then A, then B.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    return c;
}

}  // namespace

// Returns '\0' when the character has no initial, which the callers use as the signal to skip it.
char PinyinInitial(char32_t ch) {
    using namespace detail;
    if (ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 'a' + 'A');
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return static_cast<char>(ch);
    if (ch >= kInitialsFirst && ch <= kInitialsLast) {
        const char l = kInitials[ch - kInitialsFirst];
        return l == '-' ? '\0' : l;
    }
    const auto* end = kExtraInitials + kExtraInitialsCount;
    // The binary search depends on kExtraInitials being ordered by Code. It yields the first entry
    // not below ch, so equality must still be checked.
    const auto* it = std::lower_bound(kExtraInitials, end, ch,
                                      [](const TInitialEntry& e, char32_t c) { return e.Code < c; });
    return it != end && it->Code == ch ? it->Letter : '\0';
}

std::string GetSimleSpell(std::string_view text) {
    std::string out;
    // There is no increment because nextChar moves i by at least one byte. Characters without an
    // initial vanish, so "a-1" becomes "A1".
    for (std::size_t i = 0; i < text.size();)
        if (const char l = PinyinInitial(nextChar(text, i))) out += l;
    return out;
}

std::string MnemonicOf(std::string_view name) {
    std::string spell = GetSimleSpell(name);
    if (spell.size() > MnemonicLength) spell.resize(MnemonicLength);  // initials are ASCII
    return spell;
}

// Gives the first initial found, which need not belong to the first character: leading punctuation
// is passed over.
char GetLetter(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (const char l = PinyinInitial(nextChar(text, i))) return l;
    return '\0';
}

}  // namespace platform::ctlpack
