/*
 * Converts text between UTF-8 and GBK through one iconv loop and adds small helpers for comparing,
 * trimming and error texts. The two public conversions fail in different ways: text that GBK
 * cannot hold throws, while bytes that are not GBK give false. Nothing is kept between calls.
 */
#include "QEL_TextUtil.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace hostwatch {

namespace {

// Converts the whole input or fails; no partial output escapes.
bool Convert(const char* to, const char* from, std::string_view in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) throw std::runtime_error(std::string("iconv ") + from + " -> " + to + ": " + std::strerror(errno));
    std::string result;
    // Room for the usual growth: a two-byte GBK character becomes three bytes of UTF-8, and ten
    // bytes of input get 36 here. E2BIG below covers the rest.
    result.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t used = 0;
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = result.data() + used;
        size_t dstLeft = result.size() - used;
        size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // iconv moves its pointers even when it fails, so the output is counted before the error
        // is looked at. After a resize src goes on where it stopped, while dst is set again from
        // used, since the buffer may have moved.
        used = result.size() - dstLeft;
        if (rc != size_t(-1)) continue;
        if (errno == E2BIG) {
            result.resize(result.size() * 2);
            continue;
        }
        ok = false;  // EILSEQ or EINVAL: not text of that code page
        break;
    }
    iconv_close(cd);
    if (!ok) return false;
    result.resize(used);
    out = std::move(result);
    return true;
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
char Upper(char c) { return IsLower(c) ? char(c - 'a' + 'A') : c; }

}  // namespace

std::string toGbk(std::string_view utf8) {
    std::string out;
    if (!Convert("GBK", "UTF-8", utf8, out)) throw std::runtime_error("text cannot be written in GBK");
    return out;
}

bool fromGbk(std::string_view gbk, std::string& utf8) { return Convert("UTF-8", "GBK", gbk, utf8); }

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Upper(c);
    return out;
}

std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

std::string SysErrorMessage(int error) {
    char buf[256];
    return strerror_r(error, buf, sizeof buf);
}

}  // namespace hostwatch
