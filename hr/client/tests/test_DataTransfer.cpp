// Personnel data packages: the package's column types by the server's,
// blobs only with the flag, the import's replacing deletes and new row
// identifiers, the empty GUID and number rules, distinct key conditions,
// one job for a whole import (a failing row changes nothing), values that
// are no number or GUID refused, and files that are no package refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "HrOrgFixture.h"
#include "K8_Util_DataTransfer.h"
#include "platform/core/errors.h"
#include "platform/testing/tempdir.h"

namespace test_DataTransfer {

using namespace hr_client;
using namespace hr_client::test;
namespace hj = platform::hr_jobs;

namespace {

constexpr const char* kEmp1 = "{0E000000-0000-0000-0000-000000000001}";
constexpr const char* kEmp2 = "{0E000000-0000-0000-0000-000000000002}";

// The organisation, two employees with a photo each and a table of every
// column type (one row with everything empty).
struct TransferFixture : THrOrgFixture {
    TransferFixture() {
        session.Database()->ExecScript(fmt::format(
            "insert into Hr_EmpBaseInfo (RwID, EmpGuid, EmpName, DeptGuid, EmpStatusID, Photo) values"
            " (1, '{0}', '张三', '{2}', 23, X'00FF10'), (2, '{1}', 'O''Brien', '{3}', 23, NULL);"
            "insert into Hr_EmpWorkExperience (RwID, EmpGuid, CompanyName) values"
            " (1, '{0}', '甲公司'), (2, '{0}', '乙公司'), (3, '{1}', '丙公司');"
            "create table Hr_AllTypes (RwID INTEGER, Flag BIT, Amount FLOAT, Num INTEGER, Born DATETIME,"
            " Guid GUID TEXT, Name VARCHAR(60), Note WIDEMEMO TEXT, Pic MEMO TEXT, Small SMALLINT);"
            "insert into Hr_AllTypes values (5, 1, 2.5, 7, '2020-01-02 00:00:00', '{0}', 'x', 'n', X'01', 3),"
            " (6, 0, NULL, NULL, NULL, NULL, '', '', NULL, NULL);",
            kEmp1, kEmp2, kDept0101, kDept0102));
    }
    platform::TSqlDatabase& Db() { return *session.Database(); }
    std::string Value(const std::string& sql) { return Db().QueryValue(sql).AsString(); }
    platform::IQELRequest request{hj::HrServiceID};
    platform::testing::TTempDir dir{"k8_hr_transfer_"};
    std::string File(const char* name) const { return (dir.path / name).string(); }
};

std::string DeclaredTypes(const std::string& file, const std::string& table) {
    auto pkg = platform::TPackageFile::Open(file);
    auto rs = pkg->Query("select name, type from pragma_table_info('" + table + "') order by cid");
    std::string text;
    for (rs->First(); !rs->Eof(); rs->Next())
        text += (text.empty() ? "" : ",") + rs->Fields(0).AsString() + " " + rs->Fields(1).AsString();
    return text;
}

std::string MessageOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const platform::EQELException& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(DataTransfer, ThePackageDeclaresTheServerTypesAndHoldsBlobsOnlyWithTheFlag) {
    EXPECT_EQ(PackageColumnType(platform::dtMemo | 0x80, true), "IMAGE") << "the type is masked with 0x7f";
    TransferFixture f;
    TTransferTables tables = {{"Hr_AllTypes", {}}};
    TDataTransfer(f.request, f.File("t.mdb"), tables, false).ExcuteExport();
    EXPECT_EQ(DeclaredTypes(f.File("t.mdb"), "Hr_AllTypes"),
              "RwID FLOAT,Flag BIT,Amount FLOAT,Num FLOAT,Born DATETIME,Guid Char(38),Name varchar(200),Note TEXT")
        << "no blob without the flag, no small integer ever";
    TDataTransfer(f.request, f.File("t.mdb"), tables, true).ExcuteExport();
    EXPECT_EQ(DeclaredTypes(f.File("t.mdb"), "Hr_AllTypes"),
              "RwID FLOAT,Flag BIT,Amount FLOAT,Num FLOAT,Born DATETIME,Guid Char(38),Name varchar(200),Note TEXT,"
              "Pic IMAGE")
        << "an existing package is replaced";
    auto pkg = platform::TPackageFile::Open(f.File("t.mdb"));
    auto rs = pkg->Query("select Pic, Born from Hr_AllTypes order by RwID");
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(std::string(rs->Fields(0).ValueRef().Bytes), std::string("\x01", 1));
    EXPECT_EQ(rs->Fields(1).AsString(), "2020-01-02 00:00:00");
}

TEST(DataTransfer, AnImportReplacesTheKeyedRowsWithNewRowIdentifiersAndTheEmptyRules) {
    TransferFixture f;
    const std::string file = f.File("emp.mdb");
    TTransferTables out = {{"Hr_EmpBaseInfo", {"", fmt::format("WHERE EMPGUID IN ('{}','{}')", kEmp1, kEmp2)}},
                           {"Hr_EmpWorkExperience", {"", fmt::format("WHERE EMPGUID IN ('{}','{}')", kEmp1, kEmp2)}},
                           {"Hr_AllTypes", {}}};
    TDataTransfer(f.request, file, out, true).ExcuteExport();
    // The employees change here after the package was written.
    f.Db().ExecScript(fmt::format("update Hr_EmpBaseInfo set EmpName = '改' ; delete from Hr_EmpWorkExperience where RwID = 2;"
                                  "insert into Hr_EmpWorkExperience (RwID, EmpGuid, CompanyName) values (9, '{}', '本地');",
                                  kEmp1));
    TTransferTables in = {{"Hr_EmpBaseInfo", {"", "EMPGUID"}}, {"Hr_EmpWorkExperience", {"", "EmpGuid"}},
                          {"Hr_AllTypes", {}}};
    TDataTransfer transfer(f.request, file, in, false);
    EXPECT_EQ(transfer.GetCondition("Hr_EmpWorkExperience", "EmpGuid"),
              fmt::format(" where EmpGuid in ('{}','{}')", kEmp1, kEmp2))
        << "each key once";
    EXPECT_EQ(transfer.GetCondition("Hr_EmpWorkExperience", ""), "");
    EXPECT_EQ(transfer.GetField("Hr_EmpBaseInfo", "Count(RwId)"), "2");
    EXPECT_EQ(transfer.GetField("Hr_EmpWorkExperience", "CompanyName",
                                fmt::format("Where EmpGuid='{}' Order by rwid desc", kEmp1)),
              "乙公司");
    EXPECT_EQ(transfer.GetField("Hr_Missing", "Count(RwId)"), "");
    transfer.ExcuteImport();

    EXPECT_EQ(f.Value("select group_concat(EmpName, '|') from (select EmpName from Hr_EmpBaseInfo order by RwID)"),
              "张三|O'Brien");
    EXPECT_EQ(f.Value("select hex(Photo) from Hr_EmpBaseInfo where EmpName = '张三'"), "00FF10");
    EXPECT_EQ(f.Value("select count(*) from Hr_EmpBaseInfo where Photo is not null and EmpName = 'O''Brien'"), "0");
    EXPECT_EQ(f.Value("select group_concat(CompanyName, '|') from (select CompanyName from Hr_EmpWorkExperience "
                      "order by CompanyName)"),
              "丙公司|乙公司|甲公司")
        << "the local row of a packaged employee is replaced";
    // The table without key: its rows added with new row identifiers; the empty row by the rules.
    EXPECT_EQ(f.Value("select count(*) from Hr_AllTypes"), "4");
    EXPECT_EQ(f.Value("select Guid || ' ' || Num || ' ' || Amount || ' ' || Flag from Hr_AllTypes where RwID = 8"),
              std::string(hj::EmptyGuidStr) + " -1 -1.0 0");
    EXPECT_EQ(f.Value("select Guid || ' ' || Num || ' ' || Amount || ' ' || Flag from Hr_AllTypes where RwID = 7"),
              std::string(kEmp1) + " 7 2.5 -1");
    EXPECT_EQ(f.Value("select hex(Pic) from Hr_AllTypes where RwID = 7"), "01") << "the package's blob read back";
    EXPECT_EQ(f.Value("select count(*) from Hr_AllTypes where RwID = 8 and Pic is null"), "1");
}

// The statements of an import are the texts of the package's rows, value by
// value: blanks around numbers and GUIDs dropped, quotes doubled, empty
// values by the rules, blobs in hexadecimal, and the replacing delete of each
// key once (NULL too) in the order the package first holds it.
TEST(DataTransfer, TheImportStatementsWriteEachValueByItsServerType) {
    TransferFixture f;
    const std::string file = f.File("texts.mdb");
    {
        auto pkg = platform::TPackageFile::Create(file);
        pkg->ExecScript(
            "CREATE TABLE Hr_AllTypes([RwID] FLOAT,[Flag] BIT,[Amount] FLOAT,[Num] varchar(200),[Born] DATETIME,"
            "[Guid] Char(38),[Name] varchar(200),[Note] TEXT,[Pic] IMAGE)");
        pkg->ExecScript(fmt::format(
            "insert into Hr_AllTypes values (1, 1, 2.5, ' 12 ', '2020-01-02 00:00:00', ' {} ', 'O''Brien', 'a%db',"
            " X'00FF'), (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (3, 0, -7, ' -4 ', '', '{{0e000000-0000-0000-0000-00000000000a}}', '  ', X'41', '')",
            kEmp1));
        pkg->ExecScript("CREATE TABLE Hr_EmpWorkExperience([RwID] FLOAT,[EmpGuid] Char(38),[CompanyName] varchar(200))");
        pkg->ExecScript(fmt::format("insert into Hr_EmpWorkExperience values (1, '{1}', 'x'), (2, '{0}', 'y'),"
                                    " (3, '{1}', NULL), (4, NULL, 'z'), (5, NULL, 'w')",
                                    kEmp1, kEmp2));
        pkg->Commit();
    }
    TTransferTables in = {{"Hr_EmpWorkExperience", {"", "EmpGuid"}}, {"Hr_AllTypes", {}}};
    const std::vector<std::string> statements = TDataTransfer(f.request, file, in, false).ImportStatements();
    ASSERT_EQ(statements.size(), 9u);
    EXPECT_EQ(statements[0],
              fmt::format("DELETE FROM Hr_EmpWorkExperience  where EmpGuid in ('{}','{}','')", kEmp2, kEmp1));
    const std::string head =
        "Insert into Hr_AllTypes([RwID],[Flag],[Amount],[Num],[Born],[Guid],[Name],[Note],[Pic])Values(";
    EXPECT_EQ(statements[6], head + "%d,-1,2.5,12,'2020-01-02 00:00:00','" + kEmp1 + "','O''Brien','a%db',0x00FF)");
    EXPECT_EQ(statements[7], head + "%d,0,-1,-1,'','" + hj::EmptyGuidStr + "','','',NULL)");
    EXPECT_EQ(statements[8], head + "%d,0,-7,-4,'','{0e000000-0000-0000-0000-00000000000a}','  ','A',NULL)");
    // Imported, the rows read back as written.
    TDataTransfer(f.request, file, in, false).ExcuteImport();
    EXPECT_EQ(f.Value("select group_concat(Name || '/' || Num || '/' || Note, '|') from"
                      " (select * from Hr_AllTypes where RwID > 6 order by RwID)"),
              "O'Brien/12/a%db|/-1/|  /-4/A");
    EXPECT_EQ(f.Value("select group_concat(ifnull(CompanyName, '-'), '|') from"
                      " (select CompanyName from Hr_EmpWorkExperience order by RwID)"),
              "x|y||z|w");
}

// A package's numbers in the statements of an import: a whole number as all
// its digits (one of more than 15 digits too, which the 15 significant digits
// of a number's usual text would change), a fraction and a number too large
// for whole digits as its text, an empty one by the rule; imported, each reads
// back as the number the package holds.
TEST(DataTransfer, APackagesNumbersAreWrittenAsTheirTextAndReadBackTheSame) {
    TransferFixture f;
    const std::string file = f.File("numbers.mdb");
    const struct {
        const char* amount;  // a FLOAT cell of the package (NULL: empty)
        const char* num;     // an INTEGER cell of the package (a package another hand wrote)
        const char* written;  // the two values in the statement
    } cases[] = {
        {"7", "-7", "7,-7"},
        {"0", "0", "0,0"},
        {"-42", "NULL", "-42,-1"},
        {"999999999999999", "9007199254740993", "999999999999999,9007199254740993"},
        {"1234567890123456768", "NULL", "1234567890123456768,-1"},
        {"-1234567890123456768", "NULL", "-1234567890123456768,-1"},
        {"2.5", "NULL", "2.5,-1"},
        {"-0.125", "NULL", "-0.125,-1"},
        {"1e20", "NULL", "1E20,-1"},
        {"NULL", "NULL", "-1,-1"},
    };
    {
        auto pkg = platform::TPackageFile::Create(file);
        pkg->ExecScript("CREATE TABLE Hr_AllTypes([RwID] FLOAT,[Amount] FLOAT,[Num] INTEGER)");
        int row = 0;
        for (const auto& c : cases)
            pkg->ExecScript(fmt::format("insert into Hr_AllTypes values ({}, {}, {})", ++row, c.amount, c.num));
        pkg->Commit();
    }
    TTransferTables in = {{"Hr_AllTypes", {}}};
    const std::vector<std::string> statements = TDataTransfer(f.request, file, in, false).ImportStatements();
    ASSERT_EQ(statements.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(statements[i], std::string("Insert into Hr_AllTypes([RwID],[Amount],[Num])Values(%d,") +
                                     cases[i].written + ")")
            << cases[i].amount;
    TDataTransfer(f.request, file, in, false).ExcuteImport();
    ASSERT_EQ(f.Value("select count(*) from Hr_AllTypes where RwID > 6"), std::to_string(std::size(cases)));
    for (const auto& c : cases) {
        const std::string amount = std::string(c.amount) == "NULL" ? "-1" : c.amount;
        const std::string num = std::string(c.num) == "NULL" ? "-1" : c.num;
        EXPECT_EQ(f.Value(fmt::format("select count(*) from Hr_AllTypes where RwID > 6 and Amount = cast('{}' as real)"
                                      " and Num = {} and typeof(Num) = 'integer'",
                                      amount, num)),
                  "1")
            << c.amount << " " << c.num;
    }
}

TEST(DataTransfer, AFailureInTheMiddleOfAnImportLeavesTheDatabaseUnchanged) {
    TransferFixture f;
    const std::string file = f.File("emp.mdb");
    TTransferTables out = {{"Hr_EmpBaseInfo", {}}, {"Hr_AllTypes", {}}};
    TDataTransfer(f.request, file, out, false).ExcuteExport();
    // The second table now refuses a second row of a name.
    f.Db().ExecScript("create unique index Hr_AllTypes_Name on Hr_AllTypes (Name); delete from Hr_AllTypes where RwID = 6;");
    const std::string before = f.Value("select group_concat(RwID || EmpName) from Hr_EmpBaseInfo");
    TTransferTables in = {{"Hr_EmpBaseInfo", {"", "EmpGuid"}}, {"Hr_AllTypes", {}}};
    EXPECT_NE(MessageOf([&] { TDataTransfer(f.request, file, in, false).ExcuteImport(); }), "(no error)");
    EXPECT_EQ(f.Value("select group_concat(RwID || EmpName) from Hr_EmpBaseInfo"), before);
    EXPECT_EQ(f.Value("select count(*) from Hr_AllTypes"), "1");
}

TEST(DataTransfer, BadValuesAndFilesAreRefusedWithAMessageAndChangeNothing) {
    TransferFixture f;
    // A GUID that is no GUID and a number that is none, written by another hand.
    const std::string file = f.File("bad.mdb");
    {
        auto pkg = platform::TPackageFile::Create(file);
        pkg->ExecScript("CREATE TABLE Hr_AllTypes([RwID] FLOAT,[Guid] Char(38),[Num] FLOAT,[Name] varchar(200))");
        pkg->ExecScript("insert into Hr_AllTypes values (1, '{x''); drop table JC_BM; --}', 1, 'a')");
        pkg->Commit();
    }
    TTransferTables in = {{"Hr_AllTypes", {}}};
    EXPECT_EQ(MessageOf([&] { TDataTransfer(f.request, file, in, false).ExcuteImport(); }),
              "数据包表Hr_AllTypes中Guid的值“{x'); drop table JC_BM; --}”不是GUID。");
    {
        auto pkg = platform::TPackageFile::Create(file);
        pkg->ExecScript("CREATE TABLE Hr_AllTypes([RwID] FLOAT,[Num] varchar(200))");
        pkg->ExecScript("insert into Hr_AllTypes values (1, '1; delete from JC_BM')");
        pkg->Commit();
    }
    EXPECT_EQ(MessageOf([&] { TDataTransfer(f.request, file, in, false).ExcuteImport(); }),
              "数据包表Hr_AllTypes中Num的值“1; delete from JC_BM”不是数值。");
    EXPECT_EQ(f.Value("select count(*) from Hr_AllTypes"), "2");
    EXPECT_EQ(f.Value("select count(*) from JC_BM"), "6");

    // A small package whose key column makes a value of 600 MB, or whose copied
    // column makes 17 values of 32 MB each (544 MB): refused before a row is read.
    const struct {
        const char* column;
        int rows;
        const char* refused;
    } hostile[] = {
        {"[EmpGuid] BLOB GENERATED ALWAYS AS (zeroblob(6e8)) VIRTUAL", 1, "中有超过 32 MB 的值，未读取。"},
        {"[EmpGuid] Char(38), [EmpName] BLOB GENERATED ALWAYS AS (zeroblob(33554432)) VIRTUAL", 17,
         "的数据超过 256 MB，未读取。"},
    };
    for (const auto& h : hostile) {
        const std::string big = f.File("big.mdb");
        {
            auto pkg = platform::TPackageFile::Create(big);
            pkg->ExecScript(std::string("CREATE TABLE Hr_EmpBaseInfo([RwID] FLOAT, ") + h.column + ")");
            for (int r = 1; r <= h.rows; ++r)
                pkg->ExecScript(fmt::format("insert into Hr_EmpBaseInfo (RwID) values ({})", r));
            pkg->Commit();
        }
        TTransferTables keyed = {{"Hr_EmpBaseInfo", {"", "EmpGuid"}}};
        EXPECT_EQ(MessageOf([&] { TDataTransfer(f.request, big, keyed, false).ExcuteImport(); }),
                  "数据包文件“" + big + "”" + h.refused);
        EXPECT_EQ(f.Value("select count(*) from Hr_EmpBaseInfo"), "2");
    }

    // A file that is no package.
    const std::string text = f.File("notes.mdb");
    std::ofstream(text) << "just some notes";
    EXPECT_EQ(MessageOf([&] { TDataTransfer(f.request, text, in, false).ExcuteImport(); }),
              "文件“" + text + "”不是数据包文件。");
    // A package in a folder that cannot take it: reported, no file.
    std::ofstream(f.File("afile")) << "x";
    const std::string blocked = f.File("afile") + "/out.mdb";
    const std::string message = MessageOf([&] { TDataTransfer(f.request, blocked, in, false).ExcuteExport(); });
    EXPECT_EQ(message.rfind("数据包文件“" + blocked + "”无法创建", 0), 0u) << message;
}

// A package of many employees (their keys a long list): each packaged
// employee's rows are replaced, an employee outside the package keeps his,
// and an employee of the package with no row here gets the package's.
TEST(DataTransfer, APackageOfManyEmployeesReplacesExactlyTheirRows) {
    TransferFixture f;
    const auto guid = [](int e) { return fmt::format("{{0E000000-0000-0000-0000-{:012}}}", 100 + e); };
    constexpr int kMany = 150;
    std::string rows;
    for (int e = 0; e < kMany; ++e)
        rows += fmt::format("{}(1{}, '{}', '旧{}')", e ? "," : "", e, guid(e), e);
    f.Db().ExecScript("insert into Hr_EmpWorkExperience (RwID, EmpGuid, CompanyName) values " + rows);
    const std::string file = f.File("many.mdb");
    TTransferTables out = {{"Hr_EmpWorkExperience", {"", "WHERE CompanyName like '旧%'"}}};
    TDataTransfer(f.request, file, out, false).ExcuteExport();
    // Here the packaged rows change, one packaged employee loses his row, and kEmp1's rows stay outside.
    f.Db().ExecScript(fmt::format("update Hr_EmpWorkExperience set CompanyName = '改' where CompanyName like '旧%';"
                                  "delete from Hr_EmpWorkExperience where EmpGuid = '{}';",
                                  guid(7)));
    TTransferTables in = {{"Hr_EmpWorkExperience", {"", "EmpGuid"}}};
    TDataTransfer(f.request, file, in, false).ExcuteImport();
    EXPECT_EQ(f.Value("select count(*) from Hr_EmpWorkExperience where CompanyName = '改'"), "0");
    EXPECT_EQ(f.Value("select count(*) from Hr_EmpWorkExperience where CompanyName like '旧%'"),
              std::to_string(kMany));
    EXPECT_EQ(f.Value(fmt::format("select CompanyName from Hr_EmpWorkExperience where EmpGuid = '{}'", guid(7))),
              "旧7");
    EXPECT_EQ(f.Value(fmt::format("select group_concat(CompanyName, '|') from (select CompanyName from"
                                  " Hr_EmpWorkExperience where EmpGuid in ('{}', '{}') order by RwID)",
                                  kEmp1, kEmp2)),
              "甲公司|乙公司|丙公司");
    EXPECT_EQ(f.Value("select count(distinct RwID) from Hr_EmpWorkExperience"),
              f.Value("select count(*) from Hr_EmpWorkExperience"));
}

}  // namespace test_DataTransfer
