// The departmental-budget exchange folder: partner names, export codes, the
// coding pass with its stops, report lists and version tables, and the
// import files' sections and names.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "bmys_exchange_fixture.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/dbftable.h"
#include "platform/sql/recordset.h"

namespace test_bmys_exchange {

using namespace platform;
using namespace treasury_client;
using namespace bmystest;

namespace {

// Fixture giving a test its own session, built from ExchangeSettings(), and its own work folder,
// so files from one test never meet those of another. The session is declared first, so it exists
// before the folder and is destroyed after it. Tests that need other settings open a further
// session inside their own scope.
class ExchangeTest : public ::testing::Test {
protected:
    platform::testing::TTestSession session{ExchangeSettings()};
    TPrivateWorkFolder work;
    std::string Folder() const { return work.Path().string(); }
};

// The partner name is found from the last character alone: "_" becomes "t", and the other endings
// tried here become "_". The extension plays no part, so "abc" gives "ab_", and an empty name must
// come back empty rather than be indexed.
TEST(ExchangeNames, PartnerNameSwapsTheLastCharacter) {
    EXPECT_EQ(GetParentName("/x/a.txt"), "/x/a.tx_");
    EXPECT_EQ(GetParentName("/x/a.tx_"), "/x/a.txt");
    EXPECT_EQ(GetParentName("abc"), "ab_");
    EXPECT_EQ(GetParentName(""), "");
}

// An export code shorter than three characters gives an empty string, a code of exactly three is
// kept whole, and a longer one loses its first three, so "140005001" gives "005001". In
// ReplaceDeptCode only the 140 behind the year changes; the one at the end of "2009140dtys140"
// stays, and a name without such a code is returned as it was.
TEST(ExchangeNames, ExportCodeAndDepartmentCode) {
    struct Case {
        const char* Code;
        const char* Export;
    } cases[] = {{"14", ""}, {"1", ""}, {"", ""}, {"140", "140"}, {"140005", "005"}, {"140005001", "005001"}};
    for (const auto& c : cases) EXPECT_EQ(GetExportFileStdCode(c.Code), c.Export) << c.Code;
    EXPECT_EQ(ReplaceDeptCode("2009140dtys140", "005"), "2009005dtys140");
    EXPECT_EQ(ReplaceDeptCode("xm_comp", "005"), "xm_comp");
}

TEST_F(ExchangeTest, FileListIsInNameOrderWithPlainFilesOnly) {
    // "B.TXT" must match the lower-case mask, while "b.tx_" must not.
    for (const char* n : {"c.txt", "a.txt", "b.tx_", "B.TXT"}) WriteAll(work.Path() / n, "x");
    // A folder whose name fits the mask, there to prove that directories are left out.
    fs::create_directory(work.Path() / "d.txt");
    // The old entry shows that the call replaces the list's content instead of appending to it.
    std::vector<std::string> list{"stale"};
    GetFileList(list, Folder() + "/*.txt");
    ASSERT_EQ(list.size(), 3u);
    // The order goes by character code, so the capital B comes before the small a.
    EXPECT_EQ(fs::path(list[0]).filename(), "B.TXT");
    EXPECT_EQ(fs::path(list[1]).filename(), "a.txt");
    EXPECT_EQ(fs::path(list[2]).filename(), "c.txt");
    GetFileList(list, Folder() + "/missing/*.txt");
    EXPECT_TRUE(list.empty());
}

// For each year a folder of numbered tables is listed, coded up to that year's stop, and compared
// with what was left over. In 2008, 50 files are listed and 47 coded, so 3 come back as uncoded;
// in 2010 all 50 are coded and the uncoded list stays empty. Reaching the stop is not a failure:
// the pass still returns true.
TEST_F(ExchangeTest, CodingPassStopsByYearAndNamesTheUncoded) {
    struct Case {
        int Year, Listed, Coded;
    } cases[] = {{2008, 50, 47}, {2009, 60, 56}, {2010, 50, 50}};
    const auto coder = BoundCoder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Year);
        // The folder is emptied for each year because the masks below carry no year and would pick
        // up the previous round's files.
        fs::remove_all(work.Path() / "out");
        fs::create_directory(work.Path() / "out");
        // The two-digit number makes name order equal numeric order, which the check on the first
        // uncoded file relies on.
        for (int i = 0; i < c.Listed; ++i)
            WriteTextTable((work.Path() / "out" / fmt::format("{}140t{:02d}.txt", c.Year, i)).string(), "行" + std::to_string(i));
        std::vector<std::string> files, uncoded;
        GetFileList(files, Folder() + "/out/*.txt");
        ASSERT_TRUE(RunCodingPass(coder, files, BudgetCodingStop(c.Year), uncoded));
        std::vector<std::string> coded;
        GetFileList(coded, Folder() + "/out/*.tx_");
        EXPECT_EQ(int(coded.size()), c.Coded);
        EXPECT_EQ(int(uncoded.size()), c.Listed - c.Coded);
        if (!uncoded.empty()) {
            // Numbering starts at 0, so the first file left over carries the count of coded ones:
            // for 2008 that is "2008140t47.txt".
            EXPECT_EQ(fs::path(uncoded.front()).filename(), fmt::format("{}140t{:02d}.txt", c.Year, c.Coded));
            EXPECT_NE(UncodedNote(uncoded).find(fs::path(uncoded.back()).filename().string()), std::string::npos);
        }
        // The first coded file is the partner of number 00, so decoding it must give back that
        // table's single line as GBK bytes with its line end.
        EXPECT_EQ(Decoded(coder, coded.front()), toGbk("行0\r\n"));
        // The list still holds the plain names, coded and uncoded alike, so deleting by it leaves
        // no .txt file behind.
        DelFile(files);
        GetFileList(files, Folder() + "/out/*.txt");
        EXPECT_TRUE(files.empty());
    }
}

// The folder depends on the year and, in 2008, on the second argument: 2 gives "data", 3 gives
// "data1". A year without a setting gives an empty string unless the last argument is true, which
// falls back to "09/data".
TEST(ExchangeSettingsTest, SourceFoldersAndStopsFollowTheYearConfiguration) {
    platform::testing::TTestSession plain;
    EXPECT_EQ(BudgetSourceFolder(2008, 2, false), "data");
    EXPECT_EQ(BudgetSourceFolder(2008, 3, false), "data1");
    EXPECT_EQ(BudgetSourceFolder(2009, 1, false), "09/data");
    EXPECT_EQ(BudgetSourceFolder(2026, 1, false), "");
    EXPECT_EQ(BudgetSourceFolder(2026, 1, true), "09/data");
    // From here the newer session's settings apply. The backslash in the configured folder comes
    // back as a forward slash, and 2009, which has no entry here, keeps its stop of 56.
    platform::testing::TTestSession configured(
        TAppSettings{{"BMYSSource.2026", "26\\data"}, {"BMYSCodingStop.2026", "3"}});
    EXPECT_EQ(BudgetSourceFolder(2026, 5, false), "26/data");
    EXPECT_EQ(BudgetCodingStop(2026), 3);
    EXPECT_EQ(BudgetCodingStop(2009), 56);
}

// Binding reports failure through the callbacks and leaves the coder unbound instead of throwing.
// Each block has its own session, so the two library settings don't overlap.
TEST_F(ExchangeTest, CoderBindingReportsAMissingLibraryOrFunction) {
    std::vector<std::string> shown;
    auto show = [&](const std::string& m) { shown.push_back(m); };
    {
        platform::testing::TTestSession s(TAppSettings{{"BMYSCoderLibrary", "/nowhere/libwatc.so"}});
        TBMYSCoder coder;
        coder.Bind(show, show);
        EXPECT_FALSE(coder.Bound());
        WriteAll(work.Path() / "a.txt", "x");
        // An unbound coder must refuse the work and create no partner file, which the last check
        // of the test confirms.
        EXPECT_FALSE(coder.DoTranscode(lzwEncode, Folder() + "/a.txt"));
    }
    {
        // The C library can be loaded but lacks the coder's functions, so this reaches the second
        // message and not the one for a missing library.
        platform::testing::TTestSession s(TAppSettings{{"BMYSCoderLibrary", "libc.so.6"}});
        TBMYSCoder coder;
        coder.Bind(show, show);
        EXPECT_FALSE(coder.Bound());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"未找到指定的dll：/nowhere/libwatc.so", "未找到指定函数"}));
    EXPECT_FALSE(fs::exists(work.Path() / "a.tx_"));
}

// The report names carry the last two digits of the year, so 2009 gives "BM09YS01", while YSNF
// holds the full year. Unit code and name are repeated on each of the three records.
TEST_F(ExchangeTest, BudgetReportListTakesTheYearsDigitsAndTheUnit) {
    ASSERT_TRUE(WriteBudgetReportList(Folder(), "005", "第五中学", 2009));
    auto t = TDbfTable::Load(work.Path() / "005bmsbwj.dbf");
    ASSERT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.Value(0, "RPT_EMC").AsString(), "BM09YS01");
    EXPECT_EQ(t.Value(2, "RPT_EMC").AsString(), "BM09XM01");
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(t.Value(r, "DWDM").AsString(), "005");
        EXPECT_EQ(t.Value(r, "DWMC").AsString(), "第五中学");
        EXPECT_EQ(t.Value(r, "YSNF").AsInteger(), 2009);
    }
}

TEST_F(ExchangeTest, BalanceReportListTakesTheYearBeforeOnTheThirdRecord) {
    ASSERT_TRUE(WriteBalanceReportList(Folder(), "140", "教育局", 2009));
    auto t = TDbfTable::Load(work.Path() / "140bmsbwj.dbf");
    ASSERT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(t.Value(0, "RPT_MC").AsString(), "JY2009QC");
    // Only this record's name steps back a year, 2009 to 2008; its neighbours keep the year passed
    // in.
    EXPECT_EQ(t.Value(2, "RPT_MC").AsString(), "JY2008SNZC");
    EXPECT_EQ(t.Value(3, "RPT_MC").AsString(), "JY2009XMZC");
    EXPECT_EQ(t.Value(1, "YSNF").AsInteger(), 2009);
    EXPECT_EQ(t.Value(1, "DWDM").AsString(), "140");
    // The hint is registered before the call that raises it, and Verify afterwards checks that it
    // came. A code of blanks alone counts as empty.
    session.User().ExpectHint("导出失败！错误原因：组织单位编码为空！");
    EXPECT_FALSE(WriteBalanceReportList(Folder(), "  ", "教育局", 2009));
    session.User().Verify();
}

TEST_F(ExchangeTest, MissingTemplateIsNamed) {
    // The inner session points BMYSFolder at a folder that doesn't exist, so the template lookup
    // fails before anything is written.
    platform::testing::TTestSession s(TAppSettings{{"BMYSFolder", Folder() + "/none"}});
    const std::string templ = (fs::path(Folder() + "/none") / "data/bmsbwj.dbf").string();
    s.User().ExpectHint("文件" + templ + "丢失，请检查！");
    EXPECT_FALSE(WriteBudgetReportList(Folder(), "005", "x", 2009));
    s.User().Verify();
    EXPECT_FALSE(fs::exists(work.Path() / "005bmsbwj.dbf"));
}

// A report-list template that lacks a field the list fills: the field is
// named, and no file is left in the export folder.
TEST_F(ExchangeTest, ReportListTemplateWithoutAFieldIsNamedAndNothingIsWritten) {
    // The cases damage copies of the real templates; the originals are only read.
    const fs::path ours = fs::path(K8_TESTS_DIR) / ".." / "BMYS";
    struct Case {
        const char* templ;
        const char* field;  // renamed in the template's header
        const char* target;
        bool balance;
    } cases[] = {
        {"data/bmsbwj.dbf", "YSNF", "005bmsbwj.dbf", false},
        {"data/bmsbwj.dbf", "RPT_EMC", "005bmsbwj.dbf", false},
        {"YSJY/140bmsbwj.dbf", "RPT_MC", "140bmsbwj.dbf", true},
        {"YSJY/140bmsbwj.dbf", "DWMC", "140bmsbwj.dbf", true},
    };
    for (const auto& c : cases) {
        // The template folder is rebuilt for each case, so it holds just the one damaged file.
        const fs::path folder = work.Path() / "templates";
        fs::remove_all(folder);
        fs::create_directories((folder / c.templ).parent_path());
        std::string bytes = ReadAll(ours / c.templ);
        // Field names in a dBase header are padded with zero bytes, so searching with the
        // terminator keeps a longer name that merely starts the same way from matching.
        const std::string name = std::string(c.field) + '\0';
        // The search starts at 32 because the field descriptors follow the 32-byte file header.
        const size_t at = bytes.find(name, 32);
        ASSERT_NE(at, std::string::npos) << c.field;
        // Overwriting one letter, YSNF to QSNF for example, hides the field while lengths and
        // offsets stay as they were, so the table remains readable.
        bytes[at] = 'Q';
        WriteAll(folder / c.templ, bytes);
        const fs::path out = work.Path() / "out";
        fs::create_directories(out);
        platform::testing::TTestSession s(TAppSettings{{"BMYSFolder", folder.string()}});
        s.User().ExpectHint(std::string("生成文件") + c.target + "错误！模板缺少字段 " + c.field + "。");
        EXPECT_FALSE(c.balance ? WriteBalanceReportList(out.string(), "140", "教育局", 2009)
                               : WriteBudgetReportList(out.string(), "005", "第五中学", 2009));
        s.User().Verify();
        EXPECT_TRUE(Names(out).empty()) << c.field;
        // Removed so that the next case's check for an empty folder starts from nothing.
        fs::remove_all(out);
    }
}

// Columns are matched by name: the values of the single unit row go to both records of the table,
// and a column the table doesn't have, NOTINTABLE, is passed over without an error.
TEST_F(ExchangeTest, VersionTableGetsTheUnitQuerysColumnsOnEveryRecord) {
    auto unit = TQELRecordSet::Create();
    unit->AddField("YSNF", dtInteger);
    unit->AddField("DWDM", dtString, 20);
    unit->AddField("DWMC", dtString, 80);
    unit->AddField("BY4", dtString, 10);
    unit->AddField("DWJC", dtInteger);
    unit->AddField("NOTINTABLE", dtString, 10);
    unit->AppendRow(std::vector<Variant>{Variant(2009), Variant("140005"), Variant("第五中学"), Variant("01"),
                                         Variant(-2), Variant("x")});
    ASSERT_TRUE(WriteVersionTable(Folder(), "005", unit));
    // The file is named after the code passed in, "005", whereas DWDM inside it comes from the
    // unit row, "140005".
    auto t = TDbfTable::Load(work.Path() / "005ver.db_");
    ASSERT_EQ(t.RecordCount(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(t.Value(r, "YSNF").AsInteger(), 2009);
        EXPECT_EQ(t.Value(r, "DWDM").AsString(), "140005");
        EXPECT_EQ(t.Value(r, "DWMC").AsString(), "第五中学");
        EXPECT_EQ(t.Value(r, "BY4").AsString(), "01");
        EXPECT_EQ(t.Value(r, "DWJC").AsInteger(), -2);
    }
    session.User().ExpectHint("导出失败！原因：获取所选择的组织单位信息失败！");
    // A unit query without rows is refused with a hint.
    EXPECT_FALSE(WriteVersionTable(Folder(), "006", TQELRecordSet::Create()));
    session.User().Verify();
}

// Lines of equals signs divide the text into four sections, also when spaces surround them, and
// blank lines are dropped. Lines in the last section are cut to six tab-separated fields, so the
// one with eight loses "extra" and "more".
TEST(ExchangeImportFiles, CleanupSectionsSplitAndTheLastLineIsCut) {
    const std::string text =
        "2009\t140005\tx\t第五中学\r\n"
        "======================\r\n"
        "2009\tXM1\r\n\r\n2009\tXM2\r\n"
        "  ======================  \r\n"
        "HZ1\tmark\r\n"
        "======================\r\n"
        "2009\ta\tb\t001\t一中\t140\r\n"
        "2009\ta\tb\t002\t二中\t140\textra\tmore\r\n";
    auto s = SplitCleanupSections(text);
    EXPECT_EQ(s[0].size(), 1u);
    EXPECT_EQ(s[1], (std::vector<std::string>{"2009\tXM1", "2009\tXM2"}));
    EXPECT_EQ(s[2].size(), 1u);
    ASSERT_EQ(s[3].size(), 2u);
    EXPECT_EQ(s[3][1], "2009\ta\tb\t002\t二中\t140");
}

// Two faults share one message: a text without separators, and a last section whose line has three
// fields where six are needed.
TEST(ExchangeImportFiles, CleanupFileWithoutSeparatorsOrWithAShortLastLineIsRefused) {
    for (const char* text : {"2009\t140005\r\n2009\tXM1\r\n",
                             "a\r\n======================\r\nb\r\n======================\r\nc\r\n"
                             "======================\r\n2009\ta\tb\r\n"}) {
        try {
            SplitCleanupSections(text);
            // Reached only if the split didn't throw, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << text;
        } catch (const EQELException& e) {
            EXPECT_STREQ(e.what(), "数据文件格式不正确，请检查文件格式！");
        }
    }
}

// The year returned is read from the incoming names, 2009, but the renamed files carry the prefix
// 2007140 and the ending .xls. Files whose name part isn't wanted, such as dw_comp and other, are
// gone afterwards, while "keep.tx_" is left alone.
TEST_F(ExchangeTest, DecodedBalanceFilesAreRenamedByNamePart) {
    for (const char* n : {"2009140dtjy_qc.txt", "2009140dtys003s_comp.txt", "2009140xm_comp.txt",
                          "2009140dw_comp.txt", "2009140other.txt", "keep.tx_"})
        WriteAll(work.Path() / n, n);
    EXPECT_EQ(GetFileName("/a/2007140dtjy_qc.txt"), "dtjy_qc");
    // The name part starts after the seven characters of year and code and ends at the first dot,
    // not the last.
    EXPECT_EQ(GetFileName("/a/2007140xm.tar.xls"), "xm");
    auto year = PrepareBalanceFiles(Folder());
    ASSERT_TRUE(year.has_value());
    EXPECT_EQ(*year, 2009);
    EXPECT_EQ(Names(work.Path()), (std::vector<std::string>{"2007140dtjy_qc.xls", "2007140dtys003s_comp.xls",
                                                            "2007140xm.xls", "keep.tx_"}));
    // Each file was filled with its own original name, so the content proves which source became
    // this file.
    EXPECT_EQ(ReadAll(work.Path() / "2007140xm.xls"), "2009140xm_comp.txt");
    // The first call left no .txt files to take a year from, so a repeat returns no value.
    EXPECT_FALSE(PrepareBalanceFiles(Folder()).has_value());
}

}  // namespace

}  // namespace test_bmys_exchange
