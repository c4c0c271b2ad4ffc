// dBASE tables: a copy of a template filled record by record, written once
// and read back with its field types and GBK text.
#include <gtest/gtest.h>
#include <shapefil.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/data/dbftable.h"
#include "test_util.h"

namespace test_dbftable {

using namespace platform;
using platform::testing::ErrorOf;
namespace fs = std::filesystem;

namespace {

// Exercises dBASE tables on real files. SetUp writes a three-record template with the shapefile
// library into a directory of its own, and TearDown removes it. The tests copy the template with
// CopyFromTemplate, change values in memory, write them with ApplyUpdates and load the file again
// to compare. Damage tests instead alter bytes of a copy on disk and expect Load to report them.
// The later tests rely on the field order and widths set up here.
class DbfTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel test runs out of each other's files.
        dir_ = fs::temp_directory_path() / ("k8dbf-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted earlier run with the same process id could have left files behind, and one
        // test counts the directory entries.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "BMYS" / "data");
        templ_ = dir_ / "BMYS" / "data" / "bmsbwj.dbf";
        // The template: three report rows; the pattern field holds "%s".
        DBFHandle h = DBFCreate(templ_.c_str());
        ASSERT_NE(h, nullptr);
        // Field order and widths matter later: rawValue addresses fields by position, and the
        // expected error text names the record length. That is one deletion byte plus 10 + 20 + 4
        // + 12 + 1 + 8 + 30, which makes 86.
        DBFAddField(h, "DWDM", FTString, 10, 0);
        DBFAddField(h, "DWMC", FTString, 20, 0);
        DBFAddField(h, "YSNF", FTInteger, 4, 0);
        DBFAddField(h, "JE", FTDouble, 12, 2);
        DBFAddNativeFieldType(h, "SBBZ", 'L', 1, 0);
        DBFAddNativeFieldType(h, "RQ", 'D', 8, 0);
        DBFAddField(h, "RPT_EMC", FTString, 30, 0);
        const char* names[] = {"收入表", "支出表", "结余表"};
        for (int r = 0; r < 3; ++r) {
            // Writing to record r when the file holds r records appends it, so this first write
            // creates each record. The nulls let tests tell an unfilled field from a filled one.
            DBFWriteNULLAttribute(h, r, 0);
            DBFWriteNULLAttribute(h, r, 1);
            DBFWriteNULLAttribute(h, r, 2);
            DBFWriteNULLAttribute(h, r, 3);
            DBFWriteNULLAttribute(h, r, 4);
            DBFWriteNULLAttribute(h, r, 5);
            DBFWriteStringAttribute(h, r, 6, toGbk(std::string(names[r]) + "%s").c_str());
        }
        // The file is complete only after closing, when the library writes out the last record and
        // the header.
        DBFClose(h);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_, templ_;
};

TEST_F(DbfTableTest, TemplateCopyFilledWrittenOnceAndReadBackWithGbkText) {
    const fs::path target = dir_ / "001bmsbwj.dbf";
    auto table = TDbfTable::CopyFromTemplate(templ_, target);
    ASSERT_EQ(table.RecordCount(), 3);
    ASSERT_EQ(table.Fields().size(), 7u);
    EXPECT_EQ(table.Fields()[3].Type, 'N');
    EXPECT_EQ(table.Fields()[3].Decimals, 2);
    EXPECT_TRUE(table.Value(0, "DWDM").IsNull());
    for (int r = 0; r < table.RecordCount(); ++r) {
        // The lower-case name shows that fields are found without regard to case.
        table.SetValue(r, "dwdm", "001");
        table.SetValue(r, "DWMC", "财政厅（本级）");
        table.SetValue(r, "YSNF", 2009);
        // Each record gets its own amount, so record 2 holds 1236.5. Likewise only record 1 gets a
        // false flag, which would expose values written to the wrong record.
        table.SetValue(r, "JE", 1234.5 + r);
        table.SetValue(r, "SBBZ", r != 1);
        table.SetValue(r, "RQ", Variant::FromDateTime(EncodeDate(2009, 12, 31)));
        // The pattern in the template is replaced record by record, so "支出表%s" becomes "支出表09".
        table.SetValue(r, "RPT_EMC", StringReplace(table.Value(r, "RPT_EMC").AsString(), "%s", "09", rfReplaceAll));
    }
    // Nothing is in the file before the updates are applied.
    EXPECT_TRUE(TDbfTable::Load(target).Value(0, "DWDM").IsNull());
    table.ApplyUpdates();
    EXPECT_FALSE(table.Modified());

    // GBK bytes in the file, no working copy left beside it.
    EXPECT_NE(Bytes(target).find(toGbk("财政厅（本级）")), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);  // BMYS and the file

    const auto back = TDbfTable::Load(target);
    ASSERT_EQ(back.RecordCount(), 3);
    EXPECT_EQ(back.Value(2, "DWMC").AsString(), "财政厅（本级）");
    EXPECT_EQ(back.Value(1, "RPT_EMC").AsString(), "支出表09");
    // The field definition decides the type on reading: without decimals a number comes back as an
    // integer, with two decimals as a double.
    EXPECT_EQ(back.Value(0, "YSNF").Type(), VarType::Int64);
    EXPECT_EQ(back.Value(0, "YSNF").AsInteger(), 2009);
    EXPECT_EQ(back.Value(2, "JE").Type(), VarType::Double);
    EXPECT_DOUBLE_EQ(back.Value(2, "JE").AsDouble(), 1236.5);
    EXPECT_TRUE(back.Value(0, "SBBZ").AsBoolean());
    EXPECT_FALSE(back.Value(1, "SBBZ").AsBoolean());
    EXPECT_EQ(back.Value(0, "RQ").AsDateTime(), EncodeDate(2009, 12, 31));
    // The template is untouched.
    EXPECT_EQ(TDbfTable::Load(templ_).Value(0, "RPT_EMC").AsString(), "收入表%s");
}

TEST_F(DbfTableTest, ADbaseFileWithAnotherEndingIsReadAndWritten) {
    const fs::path target = dir_ / "001ver.db_";
    auto table = TDbfTable::CopyFromTemplate(templ_, target);
    table.SetValue(0, "DWDM", "001");
    table.ApplyUpdates();
    EXPECT_EQ(TDbfTable::Load(target).Value(0, "DWDM").AsString(), "001");
    // The library tends to put its own ending on table names, so this checks that the given name
    // was used and no second file appeared.
    EXPECT_FALSE(fs::exists(dir_ / "001ver.dbf"));
}

TEST_F(DbfTableTest, ValuesThatDoNotFitAreRefusedAndNothingIsWritten) {
    const fs::path target = dir_ / "002bmsbwj.dbf";
    auto table = TDbfTable::CopyFromTemplate(templ_, target);
    const std::string before = Bytes(target);
    // Each case breaks one rule: width in bytes, width in digits (12345 has five, the field four),
    // a number, a date, and a known field name. A well-formed date text is refused as well, since
    // RQ takes only date values.
    struct Case {
        const char* field;
        Variant value;
        const char* says;
    } cases[] = {
        {"DWDM", Variant("一二三四五六"), "超出宽度 10"},  // 12 GBK bytes
        {"YSNF", Variant(12345), "超出宽度 4"},
        {"JE", Variant("abc"), "须为数值"},
        {"RQ", Variant("2009-12-31"), "须为日期"},
        {"NOSUCH", Variant(1), "没有字段 NOSUCH"},
    };
    for (const auto& c : cases)
        EXPECT_NE(ErrorOf([&] { table.SetValue(0, c.field, c.value); }).find(c.says), std::string::npos) << c.field;
    // Records are counted from 0 in calls but from 1 in messages, so index 3, just past the three
    // records, is reported as the fourth.
    EXPECT_NE(ErrorOf([&] { table.SetValue(3, "DWDM", "1"); }).find("第 4 条记录"), std::string::npos);
    EXPECT_FALSE(table.Modified());
    // With no accepted change, ApplyUpdates must leave the file as it is. Comparing all bytes also
    // catches a rewrite that alters only the header.
    table.ApplyUpdates();
    EXPECT_EQ(Bytes(target), before);
}

TEST_F(DbfTableTest, MissingTemplateOrNoDbaseFileIsAClearError) {
    EXPECT_EQ(ErrorOf([&] { TDbfTable::CopyFromTemplate(dir_ / "none.dbf", dir_ / "x.dbf"); }),
              "文件[" + (dir_ / "none.dbf").string() + "]丢失，请检查！");
    EXPECT_FALSE(fs::exists(dir_ / "x.dbf"));
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens it.
    std::ofstream(dir_ / "text.dbf") << "no table";
    EXPECT_NE(ErrorOf([&] { TDbfTable::Load(dir_ / "text.dbf"); }).find("无法打开"), std::string::npos);
}

// Damaged headers and values the field cannot hold: a clear error naming the
// file (and the field and record of a value), never an escaping exception nor
// a read of records the file does not have.
TEST_F(DbfTableTest, DamagedHeadersAndBadValuesAreReportedByFileFieldAndRecord) {
    // Overwrites bytes in place. Opening for both reading and writing keeps the rest of the file,
    // where an output-only stream would empty it.
    const auto patch = [](const fs::path& p, long offset, std::string_view bytes) {
        std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(offset);
        f.write(bytes.data(), std::streamsize(bytes.size()));
    };
    const auto rawValue = [](const fs::path& p, int record, int field, const char* text) {
        DBFHandle h = DBFOpen(p.c_str(), "rb+");
        ASSERT_NE(h, nullptr);
        std::string value(text);
        // This call stores the text without converting or checking it, which is how a numeric
        // field can get letters. It takes a non-const pointer, hence the local copy.
        DBFWriteAttributeDirectly(h, record, field, value.data());
        DBFClose(h);
    };
    // The patches follow the dBASE header: record count at byte 4 and record length at byte 10,
    // both low byte first, and field descriptors from byte 32 with the width at offset 16. So ff
    // ff ff 7f reads as 2147483647 and ff 7f as 32767. A count of 4 is just one record too many.
    // The explicit lengths keep zero bytes in the strings. "20241340" consists of digits only, but
    // has no valid month or day.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* says;
    } cases[] = {
        {"count", [&](const fs::path& p) { patch(p, 4, std::string("\xff\xff\xff\x7f", 4)); },
         "已损坏：文件头记录数 2147483647（每条 86 字节）超出文件长度"},
        {"count4", [&](const fs::path& p) { patch(p, 4, std::string("\x04\x00\x00\x00", 4)); },
         "文件头记录数 4"},
        {"length", [&](const fs::path& p) { patch(p, 10, std::string("\xff\x7f", 2)); },
         "已损坏：文件头记录数 3（每条 32767 字节）超出文件长度"},
        {"width", [&](const fs::path& p) { patch(p, 32 + 16, "\xf0"); }, "无法打开"},
        {"number", [&](const fs::path& p) { rawValue(p, 1, 2, "ab12"); },
         "第 2 条记录的字段 YSNF 的值“ab12”不是数值"},
        {"twopoints", [&](const fs::path& p) { rawValue(p, 0, 3, "1.2.3"); },
         "第 1 条记录的字段 JE 的值“1.2.3”不是数值"},
        {"date", [&](const fs::path& p) { rawValue(p, 2, 5, "2024AB01"); },
         "第 3 条记录的字段 RQ 的值“2024AB01”不是日期"},
        {"nodate", [&](const fs::path& p) { rawValue(p, 2, 5, "20241340"); }, "字段 RQ 的值“20241340”不是日期"},
        {"gbk", [&](const fs::path& p) { rawValue(p, 0, 1, "\xff\xff"); }, "第 1 条记录的字段 DWMC 的文字不是 GBK 编码"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir_ / (std::string(c.name) + ".dbf");
        // Each case damages a fresh copy, so no damage carries over into the next one.
        fs::copy_file(templ_, file);
        c.damage(file);
        const std::string err = ErrorOf([&] { TDbfTable::Load(file); });
        EXPECT_NE(err.find("dBASE 文件[" + file.string() + "]"), std::string::npos) << c.name << ": " << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.name << ": " << err;
    }
    // Large whole numbers and blank dates still read.
    const fs::path fine = dir_ / "fine.dbf";
    fs::copy_file(templ_, fine);
    // Twelve digits fill JE exactly and exceed 32 bits, so the value must not pass through a small
    // integer. Eight blanks in the date field mean null, not a bad date.
    rawValue(fine, 0, 3, "123456789012");
    rawValue(fine, 1, 5, "        ");
    const auto table = TDbfTable::Load(fine);
    EXPECT_EQ(table.Value(0, "JE").AsDouble(), 123456789012.0);
    EXPECT_TRUE(table.Value(1, "RQ").IsNull());
}

}  // namespace

// A logical field of any width: what is written reads back, over a field that
// held a null ("?" in every byte) or the other value before.
TEST_F(DbfTableTest, LogicalFieldsOfAnyWidthReadBackWhatWasWritten) {
    struct Case {
        int width;
        bool value;
    } const cases[] = {{1, true}, {1, false}, {2, true}, {2, false}, {3, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.width << " value " << c.value);
        // Width and value both go into the name, for instance "flag2t.dbf", so no case reuses the
        // file of another.
        const fs::path templ = dir_ / ("flag" + std::to_string(c.width) + (c.value ? "t" : "f") + ".dbf");
        DBFHandle h = DBFCreate(templ.c_str());
        ASSERT_NE(h, nullptr);
        DBFAddNativeFieldType(h, "SBBZ", 'L', c.width, 0);
        DBFAddField(h, "DWDM", FTString, 10, 0);
        DBFWriteNULLAttribute(h, 0, 0);
        // Record 1 starts with the opposite of the value to be written. A write that had no effect
        // would therefore read back wrong, not right by chance.
        DBFWriteLogicalAttribute(h, 1, 0, c.value ? 'F' : 'T');
        DBFClose(h);
        const fs::path target = dir_ / ("out" + templ.filename().string());
        auto table = TDbfTable::CopyFromTemplate(templ, target);
        table.SetValue(0, "SBBZ", c.value);
        table.SetValue(1, "SBBZ", c.value);
        table.ApplyUpdates();
        const auto back = TDbfTable::Load(target);
        for (int r = 0; r < 2; ++r) {
            // The null check comes first, because a leftover "?" could otherwise pass for false.
            ASSERT_FALSE(back.Value(r, "SBBZ").IsNull()) << r;
            EXPECT_EQ(back.Value(r, "SBBZ").AsBoolean(), c.value) << r;
        }
    }
}

}  // namespace test_dbftable
