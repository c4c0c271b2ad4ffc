// The exchange coder library libwatc.so, loaded by its name from the
// packages' folder as the budget exchange screens load it: a text coded
// with mode 97 comes back byte for byte with mode 101; bad input is
// answered with its code and leaves the target as it was.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "K8_Util_BMYSExchange.h"

namespace test_watc_coder {

namespace fs = std::filesystem;

// Finds the library from the place of the running program and not from the working directory:
// /x/bin/test gives /x/lib/libwatc.so. The static keeps the first result.
const std::string& WatcPath() {
    static const std::string path =
        (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib" / "libwatc.so").string();
    return path;
}

class WatcCoder : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves the library's symbols at load, so an unresolved one fails here and not
        // in the middle of a coding call.
        handle_ = dlopen(WatcPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        lzw15_ = reinterpret_cast<treasury_client::TLzw15Entry>(dlsym(handle_, "lzw15"));
        ASSERT_NE(lzw15_, nullptr);
        // An array and not a pointer to a literal, because mkdtemp writes the real name over the X
        // characters.
        char pattern[] = "/tmp/k8watc.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // GoogleTest runs this even after a fatal failure in SetUp, so handle and folder may still be
    // unset. The error_code form reports a failed removal without throwing.
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
        if (handle_) dlclose(handle_);
    }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the coder opens the file.
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The answers expected below are 0 for done, 1 for a missing source, 2 for damaged coded data,
    // 3 for a target that cannot be created, and 4 for an unknown mode or a null path.
    int Code(int mode, const std::string& source, const std::string& target) const {
        return lzw15_(mode, PathOf(source).c_str(), PathOf(target).c_str());
    }
    size_t FilesIn() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
        return n;
    }

    void* handle_ = nullptr;
    treasury_client::TLzw15Entry lzw15_ = nullptr;
    fs::path dir_;
};

// Adds pieces of at most seven characters until the size is reached, then cuts the overshoot. The
// seed makes a failing text repeatable.
std::string NoisyText(size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s;
    s.reserve(size);
    while (s.size() < size) s += std::to_string(gen() % 100000) + (gen() % 7 == 0 ? "\r\n" : ",");
    s.resize(size);
    return s;
}

TEST_F(WatcCoder, TextsComeBackByteForByte) {
    std::string allBytes;
    for (int i = 0; i < 256; ++i) allBytes.push_back(char(i));
    struct Case {
        const char* Name;
        std::string Text;
    };
    // The order counts: the size check after the loop reads the coded file of the last case, which
    // has to be the text of 2,000,000 bytes.
    const Case cases[] = {
        {"empty", ""},
        {"one byte", "a"},
        {"a repeated byte", std::string(100000, 'x')},  // the dictionary's own entry is used at once
        {"budget line", "20101|人大事务|301|工资福利支出|50000.00\r\n20102|政协事务|302|商品和服务支出|2000.50\r\n"},
        {"every byte", allBytes + allBytes},
        {"the dictionary fills and starts again", NoisyText(2'000'000, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Write("a.txt", c.Text);
        ASSERT_EQ(Code(treasury_client::lzwEncode, "a.txt", "a.tx_"), 0);
        EXPECT_NE(Read("a.tx_"), c.Text);
        // With the source gone, a decoder that writes nothing cannot pass on the old text, except
        // in the empty case, where a missing file also reads as empty.
        std::filesystem::remove(PathOf("a.txt"));
        ASSERT_EQ(Code(treasury_client::lzwDecode, "a.tx_", "a.txt"), 0);
        // EXPECT_TRUE keeps megabytes of text out of the failure output.
        EXPECT_TRUE(Read("a.txt") == c.Text) << "the decoded text differs";
    }
    // a coded text is smaller than a repetitive text
    EXPECT_LT(fs::file_size(PathOf("a.tx_")), 2'000'000u);
}

TEST_F(WatcCoder, BadInputIsAnsweredAndLeavesTheTargetAsItWas) {
    Write("a.txt", "20101|人大事务|50000.00\r\n");
    ASSERT_EQ(Code(treasury_client::lzwEncode, "a.txt", "a.tx_"), 0);
    const std::string coded = Read("a.tx_");
    Write("old.txt", "kept");
    struct Case {
        const char* Name;
        std::string Coded;
    };
    // The length case raises byte 8 by one and leaves the rest as it was. The last case puts eight
    // 0xFF bytes behind a good header of 16 bytes.
    const Case damaged[] = {
        {"a text file", "20101|人大事务\r\n"},
        {"empty", ""},
        {"cut short", coded.substr(0, coded.size() - 2)},
        {"the header only", coded.substr(0, 16)},
        {"a longer length claimed", coded.substr(0, 8) + std::string(1, char(coded[8] + 1)) + coded.substr(9)},
        {"a code past the dictionary", coded.substr(0, 16) + std::string(8, char(0xFF))},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.Name);
        Write("bad.tx_", c.Coded);
        EXPECT_EQ(Code(treasury_client::lzwDecode, "bad.tx_", "old.txt"), 2);
        EXPECT_EQ(Read("old.txt"), "kept");
    }
    EXPECT_EQ(Code(treasury_client::lzwEncode, "missing.txt", "missing.tx_"), 1);
    EXPECT_EQ(Code(treasury_client::lzwEncode, "a.txt", "no/such/folder/a.tx_"), 3);
    EXPECT_EQ(Code(5, "a.txt", "a.tx_"), 4);
    EXPECT_EQ(lzw15_(treasury_client::lzwEncode, nullptr, PathOf("a.tx_").c_str()), 4);
    // The calls with mode 5 and with the null source both named a.tx_ as their target, so it must
    // still hold the first coding.
    EXPECT_EQ(Read("a.tx_"), coded);
    // nothing half-written stays beside the targets
    EXPECT_EQ(FilesIn(), 4u);  // a.txt, a.tx_, old.txt, bad.tx_
}

}  // namespace test_watc_coder
