/*
 * Moves records and whole files through the scrambled exchange format. Writing joins the fields to
 * lines, turns them into GBK, puts a plain copy into a private folder and scrambles that into the
 * target; reading takes the same steps backwards and then checks the field count. Both file
 * directions run through Transform, and the in-memory functions apply the same register in Run, so
 * a change to one of these two loops must be made in the other as well.
 */
#include "K8_Util_SynchronousData.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "platform/core/errors.h"
#include "platform/core/sysfile.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace fs = std::filesystem;

namespace treasury_client {

namespace {

constexpr const char* kBadFormat = "文件格式不正确！";
// The size has no influence on the result, since the register carries on from one chunk to the
// next.
constexpr std::size_t kChunk = 64 * 1024;

// Closes the file on early returns and exceptions. It drops the result of fclose, which is why
// Transform closes its output itself.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenOrRaise(const std::string& path, const char* mode) {
    FilePtr f(std::fopen(path.c_str(), mode));
    if (!f) platform::RaiseMsgToUI("文件[" + path + "]无法打开：" + platform::SystemErrorText(errno));
    return f;
}

// Runs the register over source into target: the target is written whole
// beside itself and renamed into place, so that a failure leaves it as it was.
bool Transform(const std::string& source, const std::string& target, bool scramble) {
    // The source is opened first, so one that cannot be opened raises before a temporary file is
    // set up beside the target.
    FilePtr in = OpenOrRaise(source, "rb");
    platform::TTempFile temp{fs::path(target)};
    FilePtr out = OpenOrRaise(temp.Path().string(), "wb");
    uint16_t r = FileScrambleStartValue;
    std::string buf(kChunk, '\0');
    for (;;) {
        const std::size_t n = std::fread(buf.data(), 1, buf.size(), in.get());
        // A short read means either the end of the file or an error; without this test a half-read
        // source would be committed as a complete one.
        if (n < buf.size() && std::ferror(in.get())) return false;
        for (std::size_t i = 0; i < n; ++i) {
            const auto b = static_cast<uint8_t>(buf[i]);
            const auto x = static_cast<uint8_t>(b ^ (r >> 8));
            // The register advances by the scrambled byte, which is the output when scrambling and
            // the input when restoring. With the register at 0x4B38, the byte 0x41 becomes 0x41 ^
            // 0x4B = 0x0A and the register 0x4B42; restoring turns 0x0A back into 0x41 and again
            // adds 0x0A, so both sides stay in step. The sum wraps at 16 bits.
            const uint8_t c = scramble ? x : b;
            buf[i] = static_cast<char>(x);
            r = static_cast<uint16_t>(r + c);
        }
        if (n && std::fwrite(buf.data(), 1, n, out.get()) != n) return false;
        if (n < buf.size()) break;
    }
    // Buffered bytes may fail to reach the disk only at the close, so its result counts. The
    // release keeps FilePtr from closing a second time, and the close must come before the commit.
    if (std::fclose(out.release()) != 0) return false;
    std::error_code ec;
    temp.Commit(ec);
    return !ec;
}

void Run(std::string& bytes, bool scramble) {
    uint16_t r = FileScrambleStartValue;
    for (char& ch : bytes) {
        const auto b = static_cast<uint8_t>(ch);
        const auto x = static_cast<uint8_t>(b ^ (r >> 8));
        r = static_cast<uint16_t>(r + (scramble ? x : b));
        ch = static_cast<char>(x);
    }
}

// Takes the byte as unsigned, so the bytes of multi-byte UTF-8 characters never count as blanks;
// neither does a zero byte.
bool IsBlank(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

}  // namespace

void ScrambleBytes(std::string& bytes) { Run(bytes, true); }
void UnscrambleBytes(std::string& bytes) { Run(bytes, false); }

bool TFileEncrypt::encryptFile(const std::string& source, const std::string& target) {
    return Transform(source, target, true);
}

bool TFileEncrypt::decryptFile(const std::string& source, const std::string& target) {
    if (!fs::exists(fs::path(source))) {
        platform::K8MsgHint("流文件不存在！");
        platform::Abort();
    }
    return Transform(source, target, false);
}

std::string JoinDaLine(const std::vector<std::string>& fields) {
    // A field the reader would take otherwise is quoted: one that holds the
    // separator, starts with a quote or with or ends in blanks, and the only
    // field of a record when it is empty (an empty line holds no field).
    const auto needsQuotes = [&](const std::string& f) {
        if (f.empty()) return fields.size() == 1;
        // A quote further inside needs no quoting, because SplitDaLine gives quotes a meaning only
        // at the start of a field: a"b is written as it is, while a@b becomes "a@b".
        return f.find('@') != std::string::npos || f.front() == '"' || IsBlank(f.front()) || IsBlank(f.back());
    };
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) line += '@';
        if (needsQuotes(fields[i]))
            line += '"' + platform::StringReplace(fields[i], "\"", "\"\"", platform::rfReplaceAll) + '"';
        else
            line += fields[i];
    }
    return line;
}

// The position p rests on a separator or the line end after each field. The line x @"a""b"@ gives
// three fields: x without its blank, a"b, and an empty one for the separator at the end.
std::vector<std::string> SplitDaLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    std::vector<std::string> fields;
    std::size_t p = 0;
    const std::size_t n = line.size();
    auto skipBlanks = [&] {
        while (p < n && IsBlank(line[p])) ++p;
    };
    skipBlanks();
    if (p == n) return fields;
    for (;;) {
        std::string field;
        if (line[p] == '"') {
            ++p;
            // A quoted text that is never closed runs to the end of the line, separators included.
            while (p < n) {
                if (line[p] == '"') {
                    if (p + 1 < n && line[p + 1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += line[p++];
            }
            // What follows the closing quote up to the separator is kept,
            // without the blanks before the separator.
            const std::size_t end = std::min(line.find('@', p), n);
            std::size_t last = end;
            while (last > p && IsBlank(line[last - 1])) --last;
            field.append(line.substr(p, last - p));
            p = end;
        } else {
            // When no separator is left, find answers npos and min turns that into the end of the
            // line.
            const std::size_t end = std::min(line.find('@', p), n);
            std::size_t last = end;
            while (last > p && IsBlank(line[last - 1])) --last;
            field.assign(line.substr(p, last - p));
            p = end;
        }
        fields.push_back(std::move(field));
        if (p >= n) break;
        ++p;  // the separator
        skipBlanks();
        // Needed before the loop goes round, since its first step reads the character at p.
        if (p >= n) {
            fields.emplace_back();
            break;
        }
    }
    return fields;
}

fs::path JZZFCfgFolder(const platform::TAppSettings& settings) {
    // An empty setting counts as none.
    if (auto folder = settings.Find("JZZFcfg"); folder && !folder->empty()) return fs::path(*folder);
    std::error_code ec;
    // On Linux this link names the running program; if it cannot be read, the current folder takes
    // its place.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::current_path() : exe.parent_path()) / "JZZFcfg";
}

TPrivateWorkFolder::TPrivateWorkFolder() {
    // mkdtemp replaces the six X in the buffer itself, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "k8jzzf-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        platform::RaiseMsgToUI("无法建立临时文件夹：" + platform::SystemErrorText(errno));
    path_ = pattern;
}

TPrivateWorkFolder::~TPrivateWorkFolder() {
    // The form with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

bool WriteDaFile(const fs::path& folder, const std::string& name, const std::vector<std::vector<std::string>>& records) {
    if (records.empty()) return false;
    std::string text;
    // The whole text is converted before any file is touched, so a character that GBK lacks leaves
    // an existing target unchanged.
    for (const auto& r : records) {
        text += platform::toGbk(JoinDaLine(r));
        text += "\r\n";
    }
    TPrivateWorkFolder work;
    const fs::path plain = work.Path() / (name + ".txt");
    {
        std::ofstream out(plain, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // The close comes before the test so that an error in the last flush is seen, and before
        // the scrambling so that the plain copy is complete.
        out.close();
        if (!out) platform::RaiseMsgToUI("文件[" + plain.string() + "]无法写入。");
    }
    const fs::path target = folder / (name + ".da_");
    if (!TFileEncrypt().encryptFile(plain.string(), target.string()))
        platform::RaiseMsgToUI("文件[" + target.string() + "]无法写入。");
    return true;
}

std::vector<std::vector<std::string>> ReadDaFile(const fs::path& file, int fieldCount) {
    std::error_code ec;
    if (platform::UpperCase(file.extension().string()) != ".DA_" || !fs::is_regular_file(file, ec))
        platform::RaiseMsgToUI(kBadFormat);
    TPrivateWorkFolder work;
    const fs::path plain = work.Path() / "Temp.txt";
    if (!TFileEncrypt().decryptFile(file.string(), plain.string())) platform::RaiseMsgToUI("解密失败");
    std::string bytes;
    {
        std::ifstream in(plain, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> lines;
    std::size_t p = 0;
    // A final line without LF still counts, and a closing LF adds no line. An empty line in
    // between is kept and yields a record of no fields, which the count check below refuses for a
    // positive fieldCount.
    while (p < bytes.size()) {
        std::size_t e = bytes.find('\n', p);
        if (e == std::string::npos) e = bytes.size();
        std::string line = bytes.substr(p, e - p);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        p = e + 1;
    }
    if (lines.empty()) platform::RaiseMsgToUI(kBadFormat);
    std::vector<std::vector<std::string>> records;
    records.reserve(lines.size());
    for (const auto& gbk : lines) {
        std::string utf8;
        try {
            // The conversion has to precede the split: the second byte of a GBK character can be
            // 0x40, the code of "@", and splitting the raw bytes would cut such a character in
            // two. LF cannot occur there, so cutting into lines beforehand is possible.
            utf8 = platform::fromGbk(gbk);
        } catch (const platform::EConvertError&) {
            platform::RaiseMsgToUI(kBadFormat);
        }
        auto fields = SplitDaLine(utf8);
        if (static_cast<int>(fields.size()) != fieldCount) platform::RaiseMsgToUI(kBadFormat);
        records.push_back(std::move(fields));
    }
    return records;
}

}  // namespace treasury_client
