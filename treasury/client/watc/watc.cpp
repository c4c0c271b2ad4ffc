// The exchange coder of the departmental-budget files (libwatc.so): one
// entry, lzw15(mode, source, target). Mode 97 codes the text file source
// into its exchange form in target, mode 101 turns an exchange-form file
// back into the text. The exchange form is an LZW code stream of 9 to 15
// bits a code (low bits first) after a header with the length of the text:
//
//     "K8LZW15\n"  length of the text (8 bytes, little-endian)  codes ...
//
// The dictionary starts with the 256 single bytes; code 256 starts a new
// dictionary (sent when the 15-bit dictionary is full), 257 ends the stream.
//
// Answers 0 on success, 1 when the source cannot be read, 2 when the source
// is no exchange-form file (or a damaged one), 3 when the target cannot be
// written, 4 for another mode or a missing path. The target is written
// whole or not at all: the result goes to a file beside it that then takes
// its name, so a failed call leaves an existing target as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr char kWatcHeader[] = "K8LZW15\n";
constexpr size_t kWatcHeaderSize = sizeof(kWatcHeader) - 1;
constexpr int kMaxBits = 15;
constexpr uint32_t kClear = 256;
constexpr uint32_t kEnd = 257;
constexpr uint32_t kFirstFree = 258;
constexpr uint32_t kMaxCodes = 1u << kMaxBits;

enum : int { kOk = 0, kCannotRead = 1, kNotCoded = 2, kCannotWrite = 3, kBadCall = 4 };

bool ReadWhole(const char* path, std::string& out) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Writes bytes to a file beside path, then gives it path's name.
bool WriteWhole(const char* path, const std::string& bytes) {
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    // the file gets the rights a new file of the process gets
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) ok = false;
        else done += size_t(n);
    }
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

class TBitWriter {
public:
    explicit TBitWriter(std::string& out) : out_(out) {}
    void Put(uint32_t code, int bits) {
        acc_ |= uint64_t(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            out_.push_back(char(acc_ & 0xFF));
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    void Flush() {
        if (count_ > 0) out_.push_back(char(acc_ & 0xFF));
        acc_ = 0;
        count_ = 0;
    }

private:
    std::string& out_;
    uint64_t acc_ = 0;
    int count_ = 0;
};

class TBitReader {
public:
    TBitReader(const std::string& in, size_t from) : in_(in), at_(from) {}
    bool Get(int bits, uint32_t& code) {
        while (count_ < bits) {
            if (at_ >= in_.size()) return false;
            acc_ |= uint64_t(uint8_t(in_[at_++])) << count_;
            count_ += 8;
        }
        code = uint32_t(acc_ & ((1u << bits) - 1));
        acc_ >>= bits;
        count_ -= bits;
        return true;
    }

private:
    const std::string& in_;
    size_t at_;
    uint64_t acc_ = 0;
    int count_ = 0;
};

// Width of the next code when the dictionary's next free code is next.
int WidthFor(uint32_t next) {
    int bits = 9;
    while (bits < kMaxBits && next >= (1u << bits)) ++bits;
    return bits;
}

std::string Encode(const std::string& text) {
    std::string out(kWatcHeader, kWatcHeaderSize);
    uint64_t length = text.size();
    for (int i = 0; i < 8; ++i) out.push_back(char((length >> (8 * i)) & 0xFF));
    TBitWriter bits(out);
    std::unordered_map<uint64_t, uint32_t> dict;  // (prefix code << 8 | byte) -> code
    uint32_t next = kFirstFree;
    int64_t prefix = -1;
    for (unsigned char c : text) {
        if (prefix < 0) {
            prefix = c;
            continue;
        }
        const uint64_t key = (uint64_t(prefix) << 8) | c;
        if (auto it = dict.find(key); it != dict.end()) {
            prefix = it->second;
            continue;
        }
        bits.Put(uint32_t(prefix), WidthFor(next));
        if (next < kMaxCodes) {
            dict.emplace(key, next++);
        } else {
            bits.Put(kClear, kMaxBits);
            dict.clear();
            next = kFirstFree;
        }
        prefix = c;
    }
    if (prefix >= 0) bits.Put(uint32_t(prefix), WidthFor(next));
    // the decoder adds an entry after every code but the first: the width
    // of the end code follows the dictionary it will have
    const uint32_t after = prefix >= 0 && next < kMaxCodes ? next + 1 : next;
    bits.Put(kEnd, WidthFor(prefix >= 0 ? after : next));
    bits.Flush();
    return out;
}

bool Decode(const std::string& coded, std::string& text) {
    if (coded.size() < kWatcHeaderSize + 8 || std::memcmp(coded.data(), kWatcHeader, kWatcHeaderSize) != 0)
        return false;
    uint64_t length = 0;
    for (int i = 0; i < 8; ++i) length |= uint64_t(uint8_t(coded[kWatcHeaderSize + size_t(i)])) << (8 * i);
    // no stream codes more than a dictionary's longest entry a code
    if (length / kMaxCodes > coded.size()) return false;
    std::vector<std::pair<uint32_t, unsigned char>> dict;  // code - kFirstFree -> (prefix, last byte)
    dict.reserve(kMaxCodes - kFirstFree);
    auto expand = [&](uint32_t code, std::string& out) {
        const size_t start = out.size();
        while (code >= kFirstFree) {
            const auto& e = dict[code - kFirstFree];
            out.push_back(char(e.second));
            code = e.first;
        }
        out.push_back(char(code));
        std::reverse(out.begin() + std::ptrdiff_t(start), out.end());
    };
    TBitReader bits(coded, kWatcHeaderSize + 8);
    text.clear();
    int64_t previous = -1;
    std::string entry;
    for (;;) {
        const uint32_t next = kFirstFree + uint32_t(dict.size());
        // after the first code of a dictionary each code adds an entry
        const int width = WidthFor(previous >= 0 && next < kMaxCodes ? next + 1 : next);
        uint32_t code;
        if (!bits.Get(previous >= 0 ? width : WidthFor(next), code)) return false;
        if (code == kEnd) break;
        if (code == kClear) {
            dict.clear();
            previous = -1;
            continue;
        }
        entry.clear();
        if (code < 256 || code < next) {
            if (code >= 256 && code < kFirstFree) return false;
            expand(code, entry);
        } else if (code == next && previous >= 0) {
            expand(uint32_t(previous), entry);
            entry.push_back(entry.front());
        } else {
            return false;
        }
        if (previous >= 0 && next < kMaxCodes) dict.emplace_back(uint32_t(previous), uint8_t(entry.front()));
        text += entry;
        if (text.size() > length) return false;
        previous = code;
    }
    return text.size() == length;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int lzw15(int mode, const char* source, const char* target) {
    if (!source || !target || !*source || !*target) return kBadCall;
    if (mode != 97 && mode != 101) return kBadCall;
    std::string in;
    if (!ReadWhole(source, in)) return kCannotRead;
    std::string out;
    if (mode == 97) {
        out = Encode(in);
    } else if (!Decode(in, out)) {
        return kNotCoded;
    }
    return WriteWhole(target, out) ? kOk : kCannotWrite;
}
