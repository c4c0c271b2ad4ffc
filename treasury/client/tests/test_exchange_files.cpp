// The exchange-file scrambler and the ".da_" record lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "K8_Util_SynchronousData.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/testing/fixture.h"

namespace test_exchange_files {

using namespace platform;
using namespace treasury_client;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR, LF and control bytes as they are stored, which the byte comparisons depend
// on. A file that cannot be opened reads as an empty string, not as an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

class ExchangeFileTest : public ::testing::Test {
protected:
    fs::path F(const char* name) const { return dir.Path() / name; }
    // Leaves p.txt and s.da_ in the folder, so a test can decrypt s.da_ afterwards. The next call
    // overwrites both.
    std::string Scrambled(const std::string& plain) {
        WriteAll(F("p.txt"), plain);
        EXPECT_TRUE(enc.encryptFile(F("p.txt").string(), F("s.da_").string()));
        return ReadAll(F("s.da_"));
    }
    TPrivateWorkFolder dir;
    TFileEncrypt enc;
};

TEST_F(ExchangeFileTest, RoundTripOfEveryByteAndOfALongFile) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += char(i);
    std::string big;
    // The largest product, 209999 * 7919 = 1662982081, still fits a 32-bit int. The 210000 bytes
    // pass the 65536 mark three times.
    for (int i = 0; i < 70000 * 3; ++i) big += char((i * 7919) >> 3);  // beyond 64 KiB: the register wraps
    // Empty input must succeed too and give an empty file. The inequality check skips it, since
    // two empty strings are equal.
    for (const std::string& plain : {all, big, std::string()}) {
        const std::string s = Scrambled(plain);
        EXPECT_EQ(s.size(), plain.size());
        if (!plain.empty()) {
            EXPECT_NE(s, plain);
        }
        ASSERT_TRUE(enc.decryptFile(F("s.da_").string(), F("back.txt").string()));
        EXPECT_EQ(ReadAll(F("back.txt")), plain);
    }
    // The file routine and the in-memory one agree.
    std::string mem = big;
    ScrambleBytes(mem);
    EXPECT_EQ(mem, Scrambled(big));
    UnscrambleBytes(mem);
    EXPECT_EQ(mem, big);
}

// Output up to a position must not depend on later bytes, and the same input must scramble the
// same way twice. The texts differ in their final A and B alone.
TEST_F(ExchangeFileTest, LastByteChangesOnlyTheLastByte) {
    const std::string a = Scrambled("2026@用款计划@100.00@A");
    const std::string b = Scrambled("2026@用款计划@100.00@B");
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a.substr(0, a.size() - 1), b.substr(0, b.size() - 1));
    EXPECT_NE(a.back(), b.back());
}

TEST_F(ExchangeFileTest, ALongerTargetIsReplacedWhole) {
    // The old target is 5000 bytes long. A result of 5 bytes shows that no old tail is left behind
    // "short".
    WriteAll(F("s.da_"), std::string(5000, 'x'));
    WriteAll(F("p.txt"), "short");
    ASSERT_TRUE(enc.encryptFile(F("p.txt").string(), F("s.da_").string()));
    EXPECT_EQ(fs::file_size(F("s.da_")), 5u);
    // Nothing but the target is left in the folder.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir.Path())) files += e.is_regular_file();
    // The two files are p.txt and s.da_; a leftover temporary file would make it three.
    EXPECT_EQ(files, 2);
}

TEST_F(ExchangeFileTest, MissingFiles) {
    platform::testing::TTestSession session;
    // The hint has to be registered before the call that shows it. Decrypting a missing file tells
    // the user and then aborts, while encrypting one throws EQELException. Neither leaves a target
    // file.
    session.User().ExpectHint("流文件不存在！");
    EXPECT_THROW(enc.decryptFile(F("none.da_").string(), F("t.txt").string()), EAbort);
    session.User().Verify();
    EXPECT_FALSE(fs::exists(F("t.txt")));
    EXPECT_THROW(enc.encryptFile(F("none.txt").string(), F("t.da_").string()), EQELException);
    EXPECT_FALSE(fs::exists(F("t.da_")));
}

TEST(DaLine, SplitsAtSeparatorsOnly) {
    // A line with n separators outside quotes gives n + 1 fields, so "@" gives two empty ones, but
    // a blank line gives none. Quotes protect a separator, and a doubled quote inside them stands
    // for one. Blanks around unquoted fields are dropped, those within a field stay.
    struct Case { const char* line; std::vector<std::string> fields; } cases[] = {
        {"a@@b", {"a", "", "b"}},
        {"a@b@", {"a", "b", ""}},
        {"a@b@  ", {"a", "b", ""}},
        {"\"x\"\"y\"@z", {"x\"y", "z"}},
        {"\"a@b\"@c", {"a@b", "c"}},
        {"2026-03-15 10:20:30@1", {"2026-03-15 10:20:30", "1"}},
        {"  a @ b\r\n", {"a", "b"}},
        {"@", {"", ""}},
        {"", {}},
        {"   ", {}},
        {"单位@预算", {"单位", "预算"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitDaLine(c.line), c.fields) << c.line;
    const std::vector<std::string> f = {"a", "", "2026-01-01 00:00:00", "末"};
    EXPECT_EQ(SplitDaLine(JoinDaLine(f)), f);
}

TEST_F(ExchangeFileTest, DaFileRoundTripInGbk) {
    const std::vector<std::vector<std::string>> rows = {{"001", "本单位", "", "2026-03-15 10:20:30"},
                                                        {"002", "下级单位", "12.50", ""}};
    // No rows means a false result and no file.
    EXPECT_FALSE(WriteDaFile(dir.Path(), "empty", {}));
    EXPECT_FALSE(fs::exists(F("empty.da_")));
    ASSERT_TRUE(WriteDaFile(dir.Path(), "plan", rows));
    EXPECT_FALSE(fs::exists(F("plan.txt")));  // no plain copy beside the file
    std::string raw = ReadAll(F("plan.da_"));
    UnscrambleBytes(raw);
    // Every record ends in CR LF, the last one included. An empty last field still leaves its
    // separator, as in "12.50@".
    EXPECT_EQ(raw, toGbk("001@本单位@@2026-03-15 10:20:30\r\n002@下级单位@12.50@\r\n"));
    EXPECT_EQ(ReadDaFile(F("plan.da_"), 4), rows);
    // The extension is accepted in upper case as well.
    fs::copy_file(F("plan.da_"), F("PLAN2.DA_"));
    EXPECT_EQ(ReadDaFile(F("PLAN2.DA_"), 4), rows);
}

// Each record reads back as written: the file holds one record of one field
// as well as fields with the separator, a leading quote or blanks at an end.
TEST_F(ExchangeFileTest, DaFileRecordsReadBackWhateverTheirFieldsHold) {
    // Written bare, a single empty field would be a blank line, which SplitDaLine turns into no
    // fields, and outer blanks would be trimmed away. The writer has to keep such fields
    // distinguishable.
    const std::vector<std::vector<std::string>> cases[] = {
        {{""}},
        {{""}, {""}},
        {{"a@b"}},
        {{"\"x\"y"}},
        {{" 前后空格 "}, {"\t"}},
        {{"", ""}},
        {{"001", "a@b", "", "\"引号\"", " 1 "}},
    };
    int n = 0;
    for (const auto& rows : cases) {
        const std::string name = "case" + std::to_string(++n);
        ASSERT_TRUE(WriteDaFile(dir.Path(), name, rows)) << name;
        EXPECT_EQ(ReadDaFile(dir.Path() / (name + ".da_"), int(rows.front().size())), rows) << name;
    }
}

TEST_F(ExchangeFileTest, DaFileRejections) {
    ASSERT_TRUE(WriteDaFile(dir.Path(), "plan", {{"a", "b"}, {"c", "d"}}));
    fs::copy_file(F("plan.da_"), F("plan.txt"));
    WriteAll(F("empty.da_"), "");
    std::string bad = "a@b\r\nc\r\n";
    // Scrambled like a real file, so that the second record's single field is the reason for the
    // refusal.
    ScrambleBytes(bad);
    WriteAll(F("short.da_"), bad);
    // In turn: good content under a wrong extension, a wrong field count, an empty file, one short
    // record and a missing file. Each has to end in the same message.
    for (const auto& [file, count] : std::vector<std::pair<const char*, int>>{
             {"plan.txt", 2}, {"plan.da_", 3}, {"empty.da_", 2}, {"short.da_", 2}, {"none.da_", 2}}) {
        // A try block is used because the message text is checked too, not just the exception
        // type.
        try {
            ReadDaFile(F(file), count);
            ADD_FAILURE() << file << " accepted";
        } catch (const EQELException& e) {
            EXPECT_STREQ(e.what(), "文件格式不正确！") << file;
        }
    }
}

TEST(DaFolder, SettingOrBesideTheProgram) {
    EXPECT_EQ(JZZFCfgFolder(TAppSettings{{"JZZFcfg", "/data/cfg"}}), fs::path("/data/cfg"));
    // Without the setting only the folder's own name is compared, as its parent depends on where
    // the program runs.
    EXPECT_EQ(JZZFCfgFolder(TAppSettings{}).filename(), "JZZFcfg");
}

}  // namespace

}  // namespace test_exchange_files
