// The generated first-letter table of GBK Hanzi (pinyin_initials_data.cpp).
#pragma once

namespace platform::ctlpack::detail {

struct TInitialEntry {
    char32_t Code;
    char Letter;
};

extern const char32_t kInitialsFirst;
extern const char32_t kInitialsLast;
extern const char* const kInitials;  // one letter per code point kInitialsFirst..kInitialsLast, '-' for none
extern const TInitialEntry kExtraInitials[];  // other GBK Hanzi, ordered by code
extern const unsigned kExtraInitialsCount;

}  // namespace platform::ctlpack::detail
