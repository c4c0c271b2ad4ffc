// Rich text to plain text.
#include "platform/document/richtext.h"

#include <cstdlib>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace platform::sharedclient {

namespace {

bool isSkippedDestination(std::string_view word) {
    for (const char* d : {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "headerl",
                          "headerr", "headerf", "footerl", "footerr", "footerf", "object", "themedata",
                          "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "listtable",
                          "listoverridetable", "rsidtbl", "generator", "filetbl", "revtbl", "fldinst"})
        if (word == d) return true;
    return false;
}

// Writes the shortest form for the value. U+4E2D falls in the three-byte range and gives E4 B8 AD.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Returns -1 for a character that is no hex digit, which makes the caller drop the whole escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Copied at each opening brace and discarded at the closing one, so a setting made inside a group
// ends with it.
struct State {
    bool skip = false;
    int uc = 1;
};

}  // namespace

std::string RichTextToPlain(std::string_view rtf) {
    if (rtf.substr(0, 5) != "{\\rtf") return std::string(rtf);
    std::string out;
    // A GBK character can span two escapes: \'d6\'d0 is one character, and its bytes could not be
    // decoded one by one.
    std::string gbk;  // pending \'hh bytes
    auto flushGbk = [&] {
        if (gbk.empty()) return;
        try {
            out += fromGbk(gbk);
        } catch (const EConvertError&) {
            // Bytes outside the code page are dropped.
        }
        // Cleared after a failed conversion too, or the same bytes would fail again at the next
        // flush.
        gbk.clear();
    };
    // Pending bytes precede s in the source, so they are flushed first.
    auto emit = [&](std::string_view s, const State& st) {
        if (st.skip) return;
        flushGbk();
        out += s;
    };
    std::vector<State> stack{State{}};
    int skipChars = 0;  // stand-in characters after \uN still to skip
    bool lastWasPar = false;
    std::size_t parEnd = 0;  // out's size after the last paragraph mark
    const std::size_t n = rtf.size();
    for (std::size_t i = 0; i < n;) {
        State& st = stack.back();
        const char c = rtf[i];
        if (c == '{') {
            if (stack.size() > 1000) break;
            // The push may move the vector's storage and leave st dangling; the code below
            // therefore uses stack.back().
            stack.push_back(st);
            ++i;
            skipChars = 0;
            // A group starting with \* is an optional destination: skipped.
            if (i + 1 < n && rtf[i] == '\\' && rtf[i + 1] == '*') stack.back().skip = true;
            continue;
        }
        if (c == '}') {
            // The bottom state stays, so surplus closing braces cannot empty the stack that back()
            // relies on.
            if (stack.size() > 1) stack.pop_back();
            ++i;
            skipChars = 0;
            continue;
        }
        // Line breaks of the source are not text; only \par and \line make them.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            if (skipChars > 0) {
                --skipChars;
            } else {
                emit(std::string_view(&rtf[i], 1), st);
                lastWasPar = false;
            }
            ++i;
            continue;
        }
        // A control symbol or word.
        if (i + 1 >= n) break;
        const char d = rtf[i + 1];
        if (d == '\\' || d == '{' || d == '}') {
            if (skipChars > 0) --skipChars;
            else emit(std::string_view(&rtf[i + 1], 1), st), lastWasPar = false;
            i += 2;
            continue;
        }
        if (d == '\'') {
            // A cut-off escape counts as invalid. The jump by 4 may then pass n, which simply ends
            // the loop.
            const int h = i + 3 < n ? hexDigit(rtf[i + 2]) : -1;
            const int l = i + 3 < n ? hexDigit(rtf[i + 3]) : -1;
            i += 4;
            if (h < 0 || l < 0) continue;
            if (skipChars > 0) {
                --skipChars;
                continue;
            }
            if (!st.skip) gbk += static_cast<char>(h * 16 + l), lastWasPar = false;
            continue;
        }
        if (!((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z'))) {
            if (d == '~') emit(" ", st);
            else if (d == '_') emit("-", st);
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        while (j < n && ((rtf[j] >= 'a' && rtf[j] <= 'z') || (rtf[j] >= 'A' && rtf[j] <= 'Z'))) ++j;
        const std::string word(rtf.substr(i + 1, j - i - 1));
        bool hasParam = false;
        long param = 0;
        std::size_t k = j;
        // At most eleven characters are read, sign included, which is enough for -2147483648.
        if (k < n && (rtf[k] == '-' || (rtf[k] >= '0' && rtf[k] <= '9'))) {
            const std::size_t start = k;
            ++k;
            while (k < n && rtf[k] >= '0' && rtf[k] <= '9' && k - start < 11) ++k;
            param = std::strtol(std::string(rtf.substr(start, k - start)).c_str(), nullptr, 10);
            hasParam = true;
        }
        if (k < n && rtf[k] == ' ') ++k;  // the delimiting blank belongs to the word
        i = k;
        if (isSkippedDestination(word)) {
            st.skip = true;
        } else if (word == "par" || word == "line") {
            emit("\r\n", st);
            // In a skipped group emit wrote nothing, so there is no mark to remember.
            if (!st.skip) {
                lastWasPar = true;
                parEnd = out.size();
            }
        } else if (word == "tab") {
            emit("\t", st);
            lastWasPar = false;
        } else if (word == "uc" && hasParam) {
            st.uc = static_cast<int>(std::max(0L, param));
        } else if (word == "u" && hasParam) {
            if (!st.skip) {
                flushGbk();
                long v = param < 0 ? param + 65536 : param;
                appendUtf8(out, static_cast<char32_t>(v));
                lastWasPar = false;
            }
            skipChars = st.uc;
            continue;
        } else if (word == "bin" && hasParam && param > 0) {
            // Raw bytes may contain braces and backslashes, so they are jumped over unparsed, at
            // most to the end of the input.
            i = std::min(n, i + static_cast<std::size_t>(param));
        }
        skipChars = 0;
    }
    flushGbk();
    // The control's last paragraph mark ends the text, it adds no empty line.
    if (lastWasPar && parEnd == out.size() && out.size() >= 2) {
        // Removes one \r\n only: a text ending in \par\par keeps the first break.
        out.pop_back();
        out.pop_back();
    }
    return out;
}

}  // namespace platform::sharedclient
