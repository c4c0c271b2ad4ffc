// dBASE tables: a copy of a template filled record by record, written once
// and read back with its field types and GBK text.
#include <gtest/gtest.h>
#include <shapefil.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

class DbfTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("k8dbf-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "BMYS" / "data");
        templ_ = dir_ / "BMYS" / "data" / "bmsbwj.dbf";
        // The template: three report rows; the pattern field holds "%s".
        DBFHandle h = DBFCreate(templ_.c_str());
        ASSERT_NE(h, nullptr);
        DBFAddField(h, "DWDM", FTString, 10, 0);
        DBFAddField(h, "DWMC", FTString, 20, 0);
        DBFAddField(h, "YSNF", FTInteger, 4, 0);
        DBFAddField(h, "JE", FTDouble, 12, 2);
        DBFAddNativeFieldType(h, "SBBZ", 'L', 1, 0);
        DBFAddNativeFieldType(h, "RQ", 'D', 8, 0);
        DBFAddField(h, "RPT_EMC", FTString, 30, 0);
        const char* names[] = {"收入表", "支出表", "结余表"};
        for (int r = 0; r < 3; ++r) {
            DBFWriteNULLAttribute(h, r, 0);
            DBFWriteNULLAttribute(h, r, 1);
            DBFWriteNULLAttribute(h, r, 2);
            DBFWriteNULLAttribute(h, r, 3);
            DBFWriteNULLAttribute(h, r, 4);
            DBFWriteNULLAttribute(h, r, 5);
            DBFWriteStringAttribute(h, r, 6, toGbk(std::string(names[r]) + "%s").c_str());
        }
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
        table.SetValue(r, "dwdm", "001");
        table.SetValue(r, "DWMC", "财政厅（本级）");
        table.SetValue(r, "YSNF", 2009);
        table.SetValue(r, "JE", 1234.5 + r);
        table.SetValue(r, "SBBZ", r != 1);
        table.SetValue(r, "RQ", Variant::FromDateTime(EncodeDate(2009, 12, 31)));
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
    EXPECT_FALSE(fs::exists(dir_ / "001ver.dbf"));
}

TEST_F(DbfTableTest, ValuesThatDoNotFitAreRefusedAndNothingIsWritten) {
    const fs::path target = dir_ / "002bmsbwj.dbf";
    auto table = TDbfTable::CopyFromTemplate(templ_, target);
    const std::string before = Bytes(target);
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
    EXPECT_NE(ErrorOf([&] { table.SetValue(3, "DWDM", "1"); }).find("第 4 条记录"), std::string::npos);
    EXPECT_FALSE(table.Modified());
    table.ApplyUpdates();
    EXPECT_EQ(Bytes(target), before);
}

TEST_F(DbfTableTest, MissingTemplateOrNoDbaseFileIsAClearError) {
    EXPECT_EQ(ErrorOf([&] { TDbfTable::CopyFromTemplate(dir_ / "none.dbf", dir_ / "x.dbf"); }),
              "文件[" + (dir_ / "none.dbf").string() + "]丢失，请检查！");
    EXPECT_FALSE(fs::exists(dir_ / "x.dbf"));
    std::ofstream(dir_ / "text.dbf") << "no table";
    EXPECT_NE(ErrorOf([&] { TDbfTable::Load(dir_ / "text.dbf"); }).find("无法打开"), std::string::npos);
}

}  // namespace

}  // namespace test_dbftable
