// A small reversible coder with the entry of the exchange coder library, for
// tests and shell scenarios: mode 97 writes a header and the bytes turned
// with a fixed mask, mode 101 checks the header and turns them back. Answers
// 0 on success, 1 when the source cannot be read, 2 for a file that is no
// coded file, 3 when the target cannot be written, 4 for another mode.
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kHeader[] = "K8TC1\n";
const size_t kHeaderSize = sizeof(kHeader) - 1;

bool ReadAll(const char* path, std::string& out) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return true;
}

bool WriteAll(const char* path, const std::string& a, const std::string& b) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(a.data(), 1, a.size(), f) == a.size() && std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

void Turn(std::string& bytes, size_t from) {
    for (size_t i = from; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ 0x5A);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int lzw15(int mode, const char* source, const char* target) {
    if (!source || !target) return 1;
    std::string bytes;
    if (!ReadAll(source, bytes)) return 1;
    if (mode == 97) {
        Turn(bytes, 0);
        return WriteAll(target, kHeader, bytes) ? 0 : 3;
    }
    if (mode == 101) {
        if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kHeader, kHeaderSize) != 0) return 2;
        Turn(bytes, kHeaderSize);
        return WriteAll(target, std::string(), bytes.substr(kHeaderSize)) ? 0 : 3;
    }
    return 4;
}
