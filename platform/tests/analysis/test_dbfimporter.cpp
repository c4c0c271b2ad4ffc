// The dBASE importer: a file the test writes with shapelib (GBK field names
// and texts, a number, a date) read as a record set and handed record by
// record to a handler; the statements it runs and refuses; bad files.
#include <gtest/gtest.h>
#include <shapefil.h>

#include <filesystem>
#include <fstream>

#include "platform/analysis/dbfimporter.h"
#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "test_util.h"

namespace test_dbfimporter {

using namespace platform;
using platform::testing::ErrorOf;
namespace fs = std::filesystem;

// One row for Write. The pointers may not be null: the texts go through toGbk and date is
// dereferenced, so an empty field is given as "" and an empty price as a negative number.
struct TDeptRecord {
    const char* code;
    const char* name;
    double price;  // < 0: left empty
    const char* date;  // yyyymmdd, "" left empty
};

class DbfImporter : public ::testing::Test {
protected:
    platform::testing::TTempDir dir{"k8dbfimp-"};

    // Creates the file in the temporary directory and returns its path. The records may be an
    // empty list, which leaves a file with field definitions only.
    fs::path Write(const std::string& file, const std::vector<TDeptRecord>& records) {
        // shapelib names what it creates "<name>.dbf"; the test's name may differ in case
        const fs::path path = dir.path / file, created = dir.path / (path.stem().string() + ".dbf");
        DBFHandle h = DBFCreate(created.c_str());
        EXPECT_NE(h, nullptr);
        // The order of these calls fixes the field indexes 0 to 3 used below. dBASE allows a field
        // name ten bytes: four Chinese characters take 8 in GBK but would take 12 in UTF-8.
        DBFAddField(h, toGbk("单位编号").c_str(), FTString, 10, 0);
        DBFAddField(h, toGbk("单位名称").c_str(), FTString, 20, 0);
        DBFAddField(h, toGbk("单价").c_str(), FTDouble, 12, 2);
        // The native type 'D' makes a real date column, whose width of 8 is exactly yyyymmdd.
        DBFAddNativeFieldType(h, toGbk("入库时间").c_str(), 'D', 8, 0);
        for (int r = 0; r < int(records.size()); ++r) {
            const auto& rec = records[size_t(r)];
            DBFWriteStringAttribute(h, r, 0, toGbk(rec.code).c_str());
            DBFWriteStringAttribute(h, r, 1, toGbk(rec.name).c_str());
            // Any negative price means empty, so a price of 0 would still be written as a number.
            if (rec.price < 0) DBFWriteNULLAttribute(h, r, 2);
            else DBFWriteDoubleAttribute(h, r, 2, rec.price);
            if (*rec.date) DBFWriteAttributeDirectly(h, r, 3, const_cast<char*>(rec.date));  // yyyymmdd as stored
            else DBFWriteNULLAttribute(h, r, 3);
        }
        // Closing writes out what shapelib still holds, so it has to come before the rename and
        // before an importer reads the file.
        DBFClose(h);
        if (created != path) fs::rename(created, path);
        return path;
    }

    // The first record fills every field, the second leaves price and date empty, so each test
    // using this file meets both cases.
    fs::path TwoDepartments() { return Write("S_DW.dbf", {{"01", "财务处", 1234.5, "20240702"}, {"0102", "会计科", -1, ""}}); }
};

TEST_F(DbfImporter, HandsStartEveryRecordAndEndWithFieldsByName) {
    TK8DBFImporter importer;
    importer.SetDBFFile(TwoDepartments());
    std::vector<std::string> seen;
    importer.OnImport = [&](const IQELRecordSet& rs, TDBImportTimeType time) {
        std::string line = std::to_string(int(time));
        // Fields are read at the record moments only; start and end add just their number to the
        // list. The last field asked for, 领用人, is not in the file.
        if (time == dbitRecord)
            for (const char* field : {"单位编号", "单位名称", "单价", "入库时间", "领用人"})
                line += "|" + TK8DBFImporter::FieldText(*rs, field);
        seen.push_back(line);
    };
    importer.Execute();
    // The price is stored with two decimals but comes back as 1234.5, and 20240702 as 2024-07-02.
    // Empty and missing fields both give empty text, hence the closing bars.
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1|01|财务处|1234.5|2024-07-02|", "1|0102|会计科|||", "2"}));

    // values keep their kinds; a field the file lacks is null
    const auto rs = importer.OpenRecordSet("select * from S_DW");
    EXPECT_DOUBLE_EQ(TK8DBFImporter::FieldValue(*rs, "单价").AsDouble(), 1234.5);
    EXPECT_TRUE(TK8DBFImporter::FieldValue(*rs, "领用人").IsNull());
    EXPECT_EQ(TK8DBFImporter::FieldValue(*rs, "入库时间").AsDateTime(), EncodeDate(2024, 7, 2));
    // The set stands on its first record when opened, so one Next reaches the department without a
    // date.
    rs->Next();
    EXPECT_TRUE(TK8DBFImporter::FieldValue(*rs, "入库时间").IsNull());
}

TEST_F(DbfImporter, RunsTheCountAndTheWholeFileAndRefusesAnyOtherStatement) {
    TK8DBFImporter importer;
    importer.SetDBFFile(TwoDepartments());
    EXPECT_EQ(importer.TableName(), "S_DW");
    struct Case {
        const char* statement;
        int rows;        // the record set's records; -1: refused
        int count;       // the count answered; -1: none
    };
    // Letter case, extra spaces, brackets, quotes, a .dbf ending and a closing semicolon are
    // accepted. A column list, a condition, another verb or another table name is refused.
    const Case cases[] = {
        {"select Count(*) from S_DW", 1, 2},
        {"  SELECT  count ( * )  FROM [s_dw.dbf] ; ", 1, 2},
        {"select * from \"S_DW\"", 2, -1},
        {"select * from s_dw", 2, -1},
        {"select 单位编号 from S_DW", -1, -1},
        {"delete from S_DW", -1, -1},
        {"select * from S_DW where 1=1", -1, -1},
        {"select count(*) from S_DWX", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        if (c.rows < 0) {
            const std::string error = ErrorOf([&] { importer.OpenRecordSet(c.statement); });
            // A refusal must let the user find the cause: it quotes either the statement or the
            // table name that does not match.
            EXPECT_TRUE(error.find(c.statement) != std::string::npos || error.find("S_DWX") != std::string::npos) << error;
            continue;
        }
        const auto rs = importer.OpenRecordSet(c.statement);
        // A count is answered as a set of one record with the number in field 0, so two
        // departments give one row holding 2.
        EXPECT_EQ(rs->RecordCount(), c.rows);
        if (c.count >= 0) {
            EXPECT_EQ(rs->Fields(0).AsInteger(), c.count);
        }
    }
}

TEST_F(DbfImporter, AFileWithoutRecordsGivesStartAndEndAndACountOfNone) {
    TK8DBFImporter importer;
    importer.SetDBFFile(Write("T_LAND.DBF", {}));
    std::vector<int> moments;
    importer.OnImport = [&](const IQELRecordSet& rs, TDBImportTimeType time) {
        moments.push_back(time);
        // With no record to stand on, reading a field must give empty text instead of failing, at
        // the start and at the end.
        EXPECT_EQ(TK8DBFImporter::FieldText(*rs, "单位编号"), "");
    };
    importer.Execute();
    EXPECT_EQ(moments, (std::vector<int>{dbitStart, dbitEnd}));
    EXPECT_EQ(importer.OpenRecordSet("select count(*) from t_land")->Fields(0).AsInteger(), 0);
}

TEST_F(DbfImporter, AHandlersExceptionEndsTheRunAndReachesTheCaller) {
    TK8DBFImporter importer;
    importer.SetDBFFile(TwoDepartments());
    int calls = 0;
    importer.OnImport = [&](const IQELRecordSet&, TDBImportTimeType time) {
        ++calls;
        if (time == dbitRecord) throw EQELException("单位编码重复。");
    };
    EXPECT_EQ(ErrorOf([&] { importer.Execute(); }), "单位编码重复。");
    // One call for the start and one for the first record, which throws; neither the second record
    // nor the end is announced.
    EXPECT_EQ(calls, 2);
}

TEST_F(DbfImporter, AMissingOrDamagedFileIsNamedInTheError) {
    const fs::path damaged = TwoDepartments();
    {
        std::fstream f(damaged, std::ios::in | std::ios::out | std::ios::binary);
        // Bytes 8 and 9 of a dBASE header hold the header length, low byte first, so FF 7F reads
        // as 32767. The block closes the stream so that the change is on disk before the import.
        f.seekp(8);
        f.put(char(0xFF)).put(char(0x7F));  // a header length far beyond the file
    }
    const fs::path truncated = dir.path / "Q_CAR.DBF";
    { std::ofstream(truncated, std::ios::binary) << "\x03\x7c\x07"; }
    for (const fs::path& file : {dir.path / "F_HOUSE.DBF", damaged, truncated}) {
        TK8DBFImporter importer;
        importer.SetDBFFile(file);
        SCOPED_TRACE(file.string());
        EXPECT_NE(ErrorOf([&] { importer.Execute(); }).find(file.string()), std::string::npos);
        // TableName comes from the path alone, so it can be asked for even when the file is
        // missing or unreadable.
        EXPECT_NE(ErrorOf([&] { importer.OpenRecordSet("select count(*) from " + importer.TableName()); })
                      .find(file.string()),
                  std::string::npos);
    }
    // Without a file set there is no path to name, so this error has a fixed text.
    EXPECT_EQ(ErrorOf([] { TK8DBFImporter().Execute(); }), "没有指定要导入的 dBASE 文件。");
}

}  // namespace test_dbfimporter
