// The finance office's imports: the year-end balance file (".da_", its
// line splitter, unit-code rules, checks and preview) and the three
// workbook imports (header tests, empty rows, seal codes, the
// reconciliation import's subject filter and difference check). Files and
// workbooks are written by the tests into a folder of their own; the
// system's temporary folder is pointed there too, so a temporary text left
// behind is seen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "K8_Frame_CZDZImport.h"
#include "K8_Frame_NZJYImport.h"
#include "K8_Frame_SQMXImport.h"
#include "K8_Frame_YS_NZJYInfo.h"
#include "K8_Frame_ZJZFImport.h"
#include "K8_Util_SynchronousData.h"
#include "platform/core/text.h"
#include "platform/sheet/workbook.h"
#include "yearend_screen_fixture.h"

namespace test_yearend_imports {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
using namespace yearendtest;
namespace fs = std::filesystem;

namespace {

// A folder of the test that is also the system's temporary folder while it lives.
struct TestFolder {
    fs::path path;
    fs::path temp;
    std::string oldTmp;
    bool hadTmp = false;
    // The folder is placed before TMPDIR is redirected, because temp_directory_path reads that
    // variable. Test files go into path and temporary texts into its tmp subfolder, so TempEmpty
    // is not disturbed by the files a test writes.
    TestFolder() {
        path = fs::temp_directory_path() / ("k8_yeimp_" + std::to_string(::getpid()));
        fs::remove_all(path);
        temp = path / "tmp";
        fs::create_directories(temp);
        // The value is copied because a later setenv may invalidate the pointer from getenv.
        // hadTmp tells an unset variable from one set to an empty text.
        if (const char* t = std::getenv("TMPDIR")) {
            hadTmp = true;
            oldTmp = t;
        }
        ::setenv("TMPDIR", temp.c_str(), 1);
    }
    // TMPDIR is put back first, so it does not name a deleted folder.
    ~TestFolder() {
        if (hadTmp)
            ::setenv("TMPDIR", oldTmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        fs::remove_all(path);
    }
    bool TempEmpty() const { return fs::is_empty(temp); }
    // A scrambled file of the lines (GBK).
    std::string Da(const std::string& name, const std::vector<std::string>& lines) {
        // The plain text lies beside the result and not in tmp, where it would count as a text
        // left behind.
        const fs::path plain = path / (name + ".plain");
        {
            // The inner block closes the stream, so encryptFile reads the complete text.
            std::ofstream out(plain, std::ios::binary);
            for (const auto& l : lines) out << toGbk(l) << "\r\n";
        }
        const fs::path da = path / name;
        EXPECT_TRUE(TFileEncrypt().encryptFile(plain.string(), da.string()));
        fs::remove(plain);
        return da.string();
    }
    // Writes the bytes unscrambled, for files the importers have to refuse.
    std::string Raw(const std::string& name, const std::string& bytes) {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return (path / name).string();
    }
};

// A line of 30 fields: year, unit code, then texts and amounts.
std::string Line(const std::string& unit, const std::string& year = "2025", int fields = 30) {
    // From field 7 on an amount is its own index, so field 29 is "29.00" and a shifted column is
    // visible. The unit code goes in twice, the second time inside the unit's name.
    std::vector<std::string> f{year, unit, "单位" + unit, "2010101", "行政运行", "XM1", "维修"};
    while (int(f.size()) < fields) f.push_back(std::to_string(f.size()) + ".00");
    f.resize(size_t(fields));
    std::string line;
    for (size_t i = 0; i < f.size(); ++i) line += (i ? "@" : "") + f[i];
    return line;
}

// Prepares units and two services whose default answers object to nothing: the job that checks the
// lines and the final call after it. A test replaces one answer to make that step object. The
// references stay valid because the session belongs to the base, which is destroyed after these
// members.
struct BalanceImport : YearEndFixture {
    TestFolder folder;
    TFakeService& service;
    TFakeService& finals;  // the default service, of the final call
    BalanceImport() : service(session.Service(JZZFServiceID)), finals(session.Service(0)) {
        // The sign and size of LEVEL matter to the unit-code rules: a code may be shortened to
        // 140005001 with -2, but not to 140006001 with -1. 140002010 is the target of a fixed
        // rewrite.
        Unit(2, "140005001", "五处", -2, 1);
        Unit(3, "140006001", "六处", -1, 1);
        Unit(4, "140002010", "二处", -2, 1);
        Login();
        service.Answer<TNZJYImportJob>(jm_ZJZF_NZJYImport, [](TNZJYImportJob&) {});
        finals.AnswerCall<TNZJYJobData>([](TNZJYJobData&) {});
    }
    // Opens the screen that imports at once; the file is chosen first, then
    // the boxes expect() queues are shown.
    template <class F>
    void ImportAtOnce(const std::string& file, F&& expect) {
        // mrOk is expected for refused and failed imports too, so the modal result says nothing
        // about success. Callers tell the outcomes apart by the boxes, Jobs and Finals.
        session.User().ExpectOpenFile(file);
        expect(session.User());
        EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TK8NZJYImport::K8ClassID), mrOk);
        session.User().Verify();
    }
    // A job whose check objects is counted here as well, since it was sent; Finals shows whether
    // the import went on after the check.
    int Jobs() { return service.Calls<TNZJYImportJob>(jm_ZJZF_NZJYImport); }
    int Finals() { return finals.CallCount<TNZJYJobData>(); }
};

// ---- the line splitter and the unit codes

TEST(BalanceFileLines, SplitAsDelimitedTextBlanksSplitQuotesGroup) {
    // Outside quotes a blank separates fields as an @ does, but blanks beside an @ add no field. A
    // closing @ gives one more empty field, while an empty line gives none. Within quotes a
    // doubled quote stands for one.
    const struct {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"a@b@c", {"a", "b", "c"}},
        {"a@@c", {"a", "", "c"}},
        {"a@b@", {"a", "b", ""}},
        {"a b@c", {"a", "b", "c"}},
        {"  a @ b", {"a", "b"}},
        {"\"a b\"@c", {"a b", "c"}},
        {"\"x\"\"y\"@z", {"x\"y", "z"}},
        {"单位一@科目", {"单位一", "科目"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitNZJYLine(c.line), c.fields) << c.line;
}

// Fixed rewrites come first. Otherwise the last three digits are dropped if the shorter code is a
// unit with LEVEL -2, as for 140005001001. The remaining cases come back unchanged, including
// codes too short to be shortened.
TEST(BalanceFileLines, UnitCodeRules) {
    BalanceImport f;
    // Shortening 140002021001 would find this unit, which has LEVEL -2; the expected 140002010
    // shows that the rewrite wins.
    f.Unit(5, "140002021", "占位", -2, 1);  // a table entry does not beat a fixed rewrite
    f.Unit(6, "140024", "占位", -2, 1);
    const struct {
        const char* field;
        const char* code;
    } cases[] = {
        {"140002021001", "140002010"},
        {"140003021001", "140003008"},
        {"140024001", "140030005"},
        {"140005001001", "140005001"},  // LEVEL -2: shortened
        {"140006001001", "140006001001"},  // LEVEL -1: unchanged
        {"140099001001", "140099001001"},  // unknown
        {"14'", "14'"},                    // a quote goes in bound
        {"12", "12"},
    };
    for (const auto& c : cases) EXPECT_EQ(NZJYOrgCode(f.session.Context(), c.field), c.code) << c.field;
}

// ---- the import at once

TEST(BalanceImportAtOnce, AGoodFileIsCheckedCalledLoggedAndLeavesNoTemporaryText) {
    BalanceImport f;
    // The two lines cover both ways a code changes: the first is shortened, the second is
    // rewritten.
    const std::string file = f.folder.Da("财政结余.da_", {Line("140005001001"), Line("140002021001")});
    // Expectations inside an answer run just when the job arrives, so the call counts further down
    // are needed to notice a job that was not sent.
    f.service.Answer<TNZJYImportJob>(jm_ZJZF_NZJYImport, [](TNZJYImportJob& job) {
        EXPECT_EQ(job.Data.ND, "2025");
        ASSERT_EQ(job.Data.Arrx.size(), 2u);
        EXPECT_EQ(job.Data.Arrx[0][1], "140005001");
        EXPECT_EQ(job.Data.Arrx[1][1], "140002010");
        EXPECT_EQ(job.Data.Arrx[1].size(), 30u);
    });
    f.finals.AnswerCall<TNZJYJobData>([](TNZJYJobData& rec, TQELSimpleCallContext& call) {
        EXPECT_EQ(rec.ND, "2025");
        (void)call;
    });
    f.ImportAtOnce(file, [](auto& user) { user.ExpectHint("导入完成!"); });
    EXPECT_EQ(f.Jobs(), 1);
    EXPECT_EQ(f.Finals(), 1);
    // The log entry names the file without its folder.
    EXPECT_EQ(f.Value("select count(*) from Sys_OperationLog where Caption = '年终结余导入' and "
                      "LogText = '【鸿川总局】年终结余导入【财政结余.da_】成功。'"),
              "1");
    EXPECT_TRUE(f.folder.TempEmpty());
}

TEST(BalanceImportAtOnce, UnreadableFilesAreRefusedAndNothingIsSent) {
    BalanceImport f;
    // In UTF-8 the line has 203 bytes. Cut to 101 it ends right after "12.00", which leaves 13 of
    // the 30 fields.
    std::string truncated = Line("140005001001");
    truncated.resize(truncated.size() / 2);
    // The files with 29 and 31 fields also hold a good line, once before and once after the bad
    // one, so checking a single line is not enough. The blank in the unit code occurs in two
    // fields and splits that line into 32. The file wrong.txt has good content and is refused for
    // its extension.
    const std::vector<std::string> files = {
        f.folder.Da("29.da_", {Line("140005001001"), Line("140006001001", "2025", 29)}),
        f.folder.Da("31.da_", {Line("140005001001", "2025", 31), Line("140006001001")}),
        f.folder.Da("blank.da_", {Line("140005001001"), Line("140006 001001")}),
        f.folder.Da("truncated.da_", {Line("140006001001"), truncated}),
        f.folder.Raw("empty.da_", ""),
        f.folder.Raw("binary.da_", std::string("\x00\xff\xfe\x81\x00\x13\x80\x80", 8)),
        f.folder.Da("wrong.txt", {Line("140005001001"), Line("140006001001")}),
        (f.folder.path / "missing.da_").string(),
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        f.ImportAtOnce(file, [](auto& user) { user.ExpectHint("文件格式不正确！"); });
        // Several of these files are refused after unscrambling, so the failing path has to remove
        // the temporary text too.
        EXPECT_TRUE(f.folder.TempEmpty());
    }
    EXPECT_EQ(f.Jobs(), 0);
    EXPECT_EQ(f.Finals(), 0);
}

// Both lines of the second file shorten to 140005001, so it covers a single unit. Running it after
// a good import shows that units remembered from the first file do not count for the second.
TEST(BalanceImportAtOnce, OneUnitIsRefusedAlsoRightAfterAGoodImport) {
    BalanceImport f;
    f.ImportAtOnce(f.folder.Da("good.da_", {Line("140005001001"), Line("140006001001")}),
                   [](auto& user) { user.ExpectHint("导入完成!"); });
    f.ImportAtOnce(f.folder.Da("one.da_", {Line("140005001001"), Line("140005001001")}),
                   [](auto& user) { user.ExpectHint("请选择基层单位数据!"); });
    EXPECT_EQ(f.Jobs(), 1);
    EXPECT_TRUE(f.folder.TempEmpty());
}

TEST(BalanceImportAtOnce, AReImportDeclinedChangesNothing) {
    BalanceImport f;
    // This stored row brings up the question; the tests without such a row import the same year
    // unasked.
    f.Finance(1, 1, "2010101", 1, 1, 1);
    f.ImportAtOnce(f.folder.Da("again.da_", {Line("140005001001"), Line("140006001001")}),
                   [](auto& user) { user.ExpectAsk("2025年财政结余数据已经导入,是否重新导入？", false); });
    EXPECT_EQ(f.Jobs(), 0);
    EXPECT_EQ(f.Finals(), 0);
}

TEST(BalanceImportAtOnce, TheCheckAnswerIsShownOrAskedByItsFlag) {
    const struct {
        bool ask;
        bool yes;
        int finals;
    } cases[] = {{false, false, 0}, {true, false, 0}, {true, true, 1}};
    for (const auto& c : cases) {
        // A new fixture for each case lets Finals count from zero.
        BalanceImport f;
        // With IsAsk false the message ends the import. With IsAsk true the same text becomes a
        // question, and a yes leads on to the final call.
        f.service.Answer<TNZJYImportJob>(jm_ZJZF_NZJYImport, [&](TNZJYImportJob& job) {
            job.Data.Msg = "单位140099不存在。";
            job.Data.IsAsk = c.ask;
        });
        f.ImportAtOnce(f.folder.Da("c.da_", {Line("140005001001"), Line("140006001001")}), [&](auto& user) {
            if (c.ask)
                user.ExpectAsk("单位140099不存在。", c.yes);
            else
                user.ExpectHint("单位140099不存在。");
            if (c.yes) user.ExpectHint("导入完成!");
        });
        EXPECT_EQ(f.Finals(), c.finals);
    }
}

TEST(BalanceImportAtOnce, FailuresOfTheCheckAndOfTheFinalCallHaveTheirMessages) {
    BalanceImport f;
    const std::string file = f.folder.Da("f.da_", {Line("140005001001"), Line("140006001001")});
    f.service.Fail<TNZJYImportJob>(jm_ZJZF_NZJYImport, "服务器错误");
    f.ImportAtOnce(file, [](auto& user) { user.ExpectHint("导入失败!"); });
    EXPECT_EQ(f.Finals(), 0);
    // Takes back the failure, so the second run passes the check and reaches the final call.
    f.service.Answer<TNZJYImportJob>(jm_ZJZF_NZJYImport, [](TNZJYImportJob&) {});
    // A filled Msg is how the final call reports a failure. The user gets a general sentence
    // instead of the database's text.
    f.finals.AnswerCall<TNZJYJobData>([](TNZJYJobData& rec) { rec.Msg = "ORA-00001"; });
    f.ImportAtOnce(file, [](auto& user) { user.ExpectHint("执行插入语句出错，请联系技术人员!"); });
    // Holds for both runs. The second one passed the check and still has no entry, so success must
    // not be logged before the final call has answered.
    EXPECT_EQ(f.Value("select count(*) from Sys_OperationLog where Caption = '年终结余导入'"), "0");
}

// ---- the preview

TEST(BalancePreview, HeaderRowsAndRowPlacementThenImportClosesTheWindow) {
    BalanceImport f;
    const std::string file = f.folder.Da("p.da_", {Line("140005001001"), Line("140006001001")});
    f.session.User().ExpectOpenFile(file);
    auto* screen = dynamic_cast<TFrm_YS_NZJYInfo*>(
        GetFrameMgr().ShowFrame(nullptr, nullptr, TFrm_YS_NZJYInfo::K8ClassID));
    ASSERT_NE(screen, nullptr) << f.session.User().Failure();
    EXPECT_EQ(screen->Caption(), "财政结余数据");
    const TK8GridView& g = screen->K8StringGrid1;
    // The 30 fields stand behind an empty column 0, so field n is in column n + 1. The five rows
    // are three header rows, the first of them hidden, and two data rows from row 3 on.
    EXPECT_EQ(g.ColCount(), 31);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_FALSE(g.RowVisible(0));
    EXPECT_EQ(g.Cells(1, 1), "预算年度");
    // The year heading spans both visible header rows, so the cell in row 2 belongs to a merge
    // that starts in row 1. In the same way the group heading over column 30 starts at column 26.
    EXPECT_EQ(g.MergeAt(1, 2)->Top, 1);
    EXPECT_EQ(g.Cells(8, 1), "全年预算数");
    EXPECT_EQ(g.Cells(10, 2), "试点后");
    EXPECT_EQ(g.Cells(26, 1), "申请结转下年数");
    EXPECT_EQ(g.Cells(30, 2), "项目授权");
    EXPECT_EQ(g.MergeAt(30, 1)->Left, 26);
    EXPECT_EQ(g.Cells(0, 3), "");
    EXPECT_EQ(g.Cells(1, 3), "2025");
    EXPECT_EQ(g.Cells(2, 3), "140005001");  // after the rules
    EXPECT_EQ(g.Cells(2, 4), "140006001001");
    EXPECT_EQ(g.Cells(30, 4), "29.00");
    // Unlike the import at once, the preview keeps its temporary text while the window is open;
    // K8Button1 has nothing to import without it.
    EXPECT_TRUE(screen->HasTempText());
    EXPECT_FALSE(f.folder.TempEmpty());
    f.session.User().ExpectHint("导入完成!");
    screen->Execute("K8Button1");
    f.session.User().Verify();
    EXPECT_EQ(f.Jobs(), 1);
    EXPECT_TRUE(f.folder.TempEmpty());
    // The import has closed the window, so screen must not be used from here on.
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
}

// Follows the ways a preview ends without an import. In each of them the temporary text must be
// gone, whether or not the window stays open, and no job may have been sent by the end.
TEST(BalancePreview, ARefusalKeepsTheScreenWithoutItsTextCancelAndBadFilesRelease) {
    BalanceImport f;
    f.session.User().ExpectOpenFile(f.folder.Da("one.da_", {Line("140005001001"), Line("140005001001")}));
    auto* screen = dynamic_cast<TFrm_YS_NZJYInfo*>(
        GetFrameMgr().ShowFrame(nullptr, nullptr, TFrm_YS_NZJYInfo::K8ClassID));
    ASSERT_NE(screen, nullptr);
    f.session.User().ExpectHint("请选择基层单位数据!");
    // The refusal drops the text at once but leaves the window open.
    screen->Execute("K8Button1");
    f.session.User().Verify();
    EXPECT_EQ(GetFrameMgr().FrameWindows().size(), 1u);
    EXPECT_TRUE(f.folder.TempEmpty());
    f.session.User().ExpectHint("请选择一个要导入的文件！");
    // With the text gone there is no file left to import, so the second press reports that and
    // closes the window. The pointer is set anew before its next use.
    screen->Execute("K8Button1");
    f.session.User().Verify();
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
    // Cancel discards the text.
    f.session.User().ExpectOpenFile(f.folder.Da("two.da_", {Line("140005001001"), Line("140006001001")}));
    screen = dynamic_cast<TFrm_YS_NZJYInfo*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TFrm_YS_NZJYInfo::K8ClassID));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(f.folder.TempEmpty());
    screen->Execute("K8Button2");
    EXPECT_TRUE(f.folder.TempEmpty());
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
    // A wrong field count: message in the preview, the rows dropped.
    f.session.User()
        .ExpectOpenFile(f.folder.Da("bad.da_", {Line("140005001001", "2025", 31)}))
        .ExpectHint("文件格式不正确！");
    screen = dynamic_cast<TFrm_YS_NZJYInfo*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TFrm_YS_NZJYInfo::K8ClassID));
    ASSERT_NE(screen, nullptr);
    // The three header rows are all that is left: the line with 31 fields adds no data row, though
    // the screen itself opens.
    EXPECT_EQ(screen->K8StringGrid1.RowCount(), 3);
    GetFrameMgr().CloseAll();
    EXPECT_TRUE(f.folder.TempEmpty());
    // An empty file releases the screen.
    f.session.User().ExpectOpenFile(f.folder.Raw("empty.da_", "")).ExpectHint("文件格式不正确！");
    // The returned pointer is not used, because the screen is released while it is being shown.
    GetFrameMgr().ShowFrame(nullptr, nullptr, TFrm_YS_NZJYInfo::K8ClassID);
    f.session.User().Verify();
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
    EXPECT_EQ(f.Jobs(), 0);
}

// ---- the workbook imports -------------------------------------------------------------------------

// A workbook whose header row holds cols filled cells and whose data rows
// (1-based worksheet rows) hold the given first cells.
std::string Workbook(const fs::path& file, int headRow, int cols, int firstRow,
                     const std::vector<std::vector<std::string>>& rows) {
    TSheetData sheet("Sheet1");
    // Cells are addressed from 0 while headRow and firstRow count from 1, hence the subtraction
    // here and for the data rows.
    for (int c = 0; c < cols; ++c) sheet.SetText(c, headRow - 1, "列" + std::to_string(c + 1));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) sheet.SetText(int(c), firstRow - 1 + int(r), rows[r][c]);
    WriteWorkbook(file.string(), {sheet});
    return file.string();
}

TEST(WorkbookImports, HeaderTestPerLayout) {
    TestFolder folder;
    // A layout starts with the header row, the number of header cells and the first data row. The
    // number has to match exactly: where 22 are expected, both 21 and 23 are refused.
    const struct {
        TXlsImportLayout layout;
        int cols;
        bool accepted;
    } cases[] = {
        {{7, 22, 8, 22, true}, 22, true}, {{7, 22, 8, 22, true}, 23, false}, {{7, 22, 8, 22, true}, 21, false},
        {{7, 19, 8, 19, false}, 19, true}, {{7, 19, 8, 19, false}, 20, false},
        {{1, 8, 2, 8, true}, 8, true},   {{1, 8, 2, 8, true}, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.layout.HeadCol) + "/" + std::to_string(c.cols));
        const std::string file = Workbook(folder.path / "h.xlsx", c.layout.HeadRow, c.cols, c.layout.FirstDataRow, {{"x"}});
        TStringArrays rows;
        std::vector<int> data;
        // An empty answer means the workbook was accepted; otherwise the answer is the message for
        // the user.
        EXPECT_EQ(ReadXlsRows(file, c.layout, rows, data), c.accepted ? "" : "格式不对!");
    }
    TStringArrays rows;
    std::vector<int> data;
    // The bytes start with the zip signature of a workbook but cannot be read as one. The answer
    // is the same as for a missing file.
    EXPECT_EQ(ReadXlsRows(folder.Raw("corrupt.xls", "PK\x03\x04 not really"), {1, 8, 2, 8, true}, rows, data),
              "格式不对!");
    EXPECT_EQ(ReadXlsRows((folder.path / "none.xls").string(), {1, 8, 2, 8, true}, rows, data), "格式不对!");
}

TEST(WorkbookImports, OneEmptyRowIsSkippedTwoEndTheData) {
    TestFolder folder;
    // These are worksheet rows 8 to 13. Row 9 is a lone empty row and is passed over; rows 11 and
    // 12 together end the data, so "c" in row 13 is not read.
    const std::string file =
        Workbook(folder.path / "e.xlsx", 7, 22, 8, {{"a"}, {""}, {"b"}, {""}, {""}, {"c"}});
    TStringArrays rows;
    std::vector<int> data;
    ASSERT_EQ(ReadXlsRows(file, {7, 22, 8, 22, true}, rows, data), "");
    // The indexes point into rows and count from the first data row. The skipped row keeps its
    // place, so "b" is 2 and not 1.
    EXPECT_EQ(data, (std::vector<int>{0, 2}));
    ASSERT_EQ(rows.size(), 4u);  // the rows read and one empty row
    EXPECT_EQ(rows[0][0], "a");
    EXPECT_EQ(rows[1][0], "");
    EXPECT_EQ(rows[2][0], "b");
    EXPECT_EQ(rows[3], std::vector<std::string>(22));
    // Worksheet rows keep their own index in the direct-payment layout.
    const std::string direct = Workbook(folder.path / "d.xlsx", 7, 19, 8, {{"a"}, {""}, {"b"}});
    ASSERT_EQ(ReadXlsRows(direct, {7, 19, 8, 19, false}, rows, data), "");
    // With the layout's last flag false an index is the worksheet row counted from 0: rows 8 and
    // 10 become 7 and 9. The ten rows are 0 to 9, with no empty one added behind them.
    EXPECT_EQ(data, (std::vector<int>{7, 9}));
    EXPECT_EQ(rows.size(), 10u);
}

struct Imports : YearEndFixture {
    TestFolder folder;
    TFakeService& service;
    Imports() : service(session.Service(JZZFServiceID)) {
        // The seal code is the last argument. A100 and A1% are chosen to be confused if a % were
        // taken as a wildcard.
        Unit(2, "001001", "一处", 3, 1, "A100");
        Unit(3, "001002", "二处", -3, 1, "A1%");
        Unit(4, "001003", "三处", -3, 1, "B200");
        Login();
        service.Answer<TSQMXImportJob>(jm_zjgl_SQMXImport, [](TSQMXImportJob& job) { job.Data.IsSucceed = true; });
        service.Answer<TZJZFImportJob>(jm_ZJZF_ZJZFImport, [](TZJZFImportJob& job) { job.Data.IsSucceed = true; });
        service.Answer<TCZDZImportJob>(jm_ZJZF_CZDZImport, [](TCZDZImportJob& job) { job.Data.IsSucceed = true; });
    }
};

TEST(WorkbookImports, PaymentDetailsByExactSealCodeWithDates) {
    Imports f;
    std::vector<std::string> row(22, "x");
    row[0] = "2025年1月2日";
    row[1] = "2025年12月31日";
    row[2] = "A100";
    const std::string file = Workbook(f.folder.path / "sq.xlsx", 7, 22, 8, {row});
    f.session.User().ExpectOpenFile(file).ExpectHint("导入完成!");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TK8SQMXImport::K8ClassID), mrOk);
    f.session.User().Verify();
    const auto& job = f.service.LastSent<TSQMXImportJob>(jm_zjgl_SQMXImport);
    EXPECT_EQ(job.Data.ND, "2025");
    // One data row and the empty row behind it.
    ASSERT_EQ(job.Data.Arrx.size(), 2u);
    // The dates are rewritten without leading zeros, and the seal code is replaced by the code of
    // its unit.
    EXPECT_EQ(job.Data.Arrx[0][0], "2025-1-2");
    EXPECT_EQ(job.Data.Arrx[0][1], "2025-12-31");
    EXPECT_EQ(job.Data.Arrx[0][2], "001001");
    // An unknown seal code stops with its message; no prefix match here.
    row[2] = "A10";
    f.session.User().ExpectOpenFile(Workbook(f.folder.path / "sq2.xlsx", 7, 22, 8, {row}))
        .ExpectHint("文件提供的用款单位:A10在系统中不存在!");
    GetFrameMgr().ShowModalFrame(nullptr, TK8SQMXImport::K8ClassID);
    f.session.User().Verify();
    // Still the one job of the first file: the unknown seal stopped the second before anything was
    // sent.
    EXPECT_EQ(f.service.Calls<TSQMXImportJob>(jm_zjgl_SQMXImport), 1);
    EXPECT_TRUE(f.folder.TempEmpty());
}

TEST(WorkbookImports, DirectPaymentsBySealPrefixWildcardsLiteral) {
    Imports f;
    std::vector<std::string> row(19, "y");
    // A10 is accepted here as the start of A100, which the payment details refuse. As a wildcard
    // A1% would also match A100, and A_ and % would find units; taken literally, A1% finds its own
    // unit and the other two find none.
    const struct {
        const char* seal;
        const char* org;  // "" unknown
    } cases[] = {{"A10", "001001"}, {"A1%", "001002"}, {"B2", "001003"}, {"A_", ""}, {"%", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seal);
        row[0] = c.seal;
        row[11] = "2025年3月4日";
        const std::string file = Workbook(f.folder.path / "zj.xlsx", 7, 19, 8, {row});
        f.session.User().ExpectOpenFile(file);
        if (*c.org)
            f.session.User().ExpectHint("导入完成!");
        else
            f.session.User().ExpectHint(std::string("文件提供的用款单位:") + c.seal + "在系统中不存在!");
        GetFrameMgr().ShowModalFrame(nullptr, TK8ZJZFImport::K8ClassID);
        f.session.User().Verify();
        if (*c.org) {
            const auto& job = f.service.LastSent<TZJZFImportJob>(jm_ZJZF_ZJZFImport);
            // The data row is worksheet row 8 and so has index 7; seven empty rows stand before
            // it.
            ASSERT_EQ(job.Data.Arrx.size(), 8u);
            EXPECT_EQ(job.Data.Arrx[7][0], c.org);
            EXPECT_EQ(job.Data.Arrx[7][11], "2025-3-4");
            EXPECT_EQ(job.Data.Arrx[0][0], "");
        }
    }
}

// Opens the reconciliation screen with the closing date set to 30 November, the date on which
// Stored enters its amounts. The two must agree, or an import would find nothing to compare with.
struct Reconciliation : Imports {
    TK8FrmCZDZImport* screen = nullptr;
    Reconciliation() {
        screen = dynamic_cast<TK8FrmCZDZImport*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TK8FrmCZDZImport::K8ClassID));
        screen->seMonth.SetValue(11);
        screen->seDay.SetValue(30);
    }
    // Runs before the session and folder of the bases are destroyed, so the screen closes while
    // both still exist.
    ~Reconciliation() { GetFrameMgr().CloseAll(); }
    // Rows: seal, subject with its 5-character prefix, direct and authorised amount.
    std::string File(const std::vector<std::vector<std::string>>& rows) {
        std::vector<std::vector<std::string>> cells;
        // Puts the four values into columns 0, 2, 5 and 6 of the eight; the tests read them at the
        // same places in Arrx.
        for (const auto& r : rows) cells.push_back({r[0], "x", r[1], "x", "x", r[2], r[3], "x"});
        return Workbook(folder.path / "dz.xlsx", 1, 8, 2, cells);
    }
    // A stored amount of the unit (row id of Sys_OrgUnit) for the closing date.
    void Stored(int unit, const char* subject, const char* way, double amount) {
        const std::string dz = "DZ" + std::to_string(unit);
        // A unit has one head row however many amounts are stored, so a second call for it must
        // not fail on the insert. The amounts refer to that row through MstrID.
        Exec("insert or ignore into jzzf_czdz (RwID, DZBH, DWBH, ND, YF) values (" + std::to_string(unit) + ", '" + dz +
             "', '" + UnitGuid(unit) + "', '2025', '11')");
        // Way "10" is compared with the direct amount of the file and "20" with the authorised
        // one. The counter gives each amount a row id of its own.
        Exec("insert into jzzf_czdzsj (RwID, MstrID, CZDZBBH, YSKMCode, ZFFS_DM, CZDRJE, LRRQ) values (" +
             std::to_string(++stored) + ", " + std::to_string(unit) + ", '" + dz + "', '" + subject + "', '" + way +
             "', " + std::to_string(amount) + ", '2025-11-30')");
    }
    int stored = 0;
};

TEST(ReconciliationImport, AnEmptyFieldIsNamedANonDetailSubjectIsLeftOut) {
    Reconciliation f;
    f.session.User().ExpectHint("请选择文件!");
    f.screen->Execute("BuIn");
    // One missing field is named at a time: first the file, and once the file message has been
    // seen, the emptied day.
    f.screen->seDay.SetText("");
    f.session.User().ExpectHint("请选择日!");
    f.screen->Execute("BuIn");
    f.session.User().Verify();
    f.screen->seDay.SetValue(30);
    // Without its prefix 50101 the first subject is 2010101. The thousands marks, comma and
    // apostrophe, are taken out of the amounts: "1,200.50" becomes "1200.50" and "3'000" becomes
    // "3000".
    f.screen->edFile.SetText(f.File({{"A10", "501012010101", "1,200.50", "3'000"}, {"B2", "5010120101", "1", "2"}}));
    f.session.User().ExpectHint("导入完成!");
    f.screen->Execute("BuIn");
    f.session.User().Verify();
    const auto& job = f.service.LastSent<TCZDZImportJob>(jm_ZJZF_CZDZImport);
    EXPECT_EQ(job.Data.RQ, "2025-11-30");
    EXPECT_EQ(job.Data.OrgLevel, 3);
    // The left-out row keeps its place as eight empty fields, so two rows of the file and the
    // empty one behind them still make three.
    ASSERT_EQ(job.Data.Arrx.size(), 3u);
    EXPECT_EQ(job.Data.Arrx[0][0], "001001");
    EXPECT_EQ(job.Data.Arrx[0][2], "2010101");
    EXPECT_EQ(job.Data.Arrx[0][5], "1200.50");
    EXPECT_EQ(job.Data.Arrx[0][6], "3000");
    // "20101" is a summary subject: the row is left out.
    EXPECT_EQ(job.Data.Arrx[1], std::vector<std::string>(8));
    EXPECT_EQ(f.Value("select count(*) from Sys_OperationLog where Caption = '财政对账导入' and "
                      "LogText = '【鸿川总局】财政对账导入【dz.xlsx】成功。'"),
              "1");
}

// Equal amounts bring the question about the month, and declining it sends nothing. Differing
// amounts bring the list of differences in place of that question, and a yes there sends the job.
TEST(ReconciliationImport, ReImportListsExactlyTheDifferingRowIdenticalAmountsAskOnlyTheMonth) {
    Reconciliation f;
    f.Stored(2, "2010101", "10", 100);
    f.Stored(2, "2010101", "20", 50);
    f.Stored(4, "2010102", "10", 7);
    // The file's 0 for the authorised amount of B2 has no stored counterpart and does not count as
    // a difference.
    const std::string same = f.File({{"A10", "501012010101", "100", "50"}, {"B2", "501012010102", "7", "0"}});
    f.screen->edFile.SetText(same);
    f.session.User().ExpectAsk("2025年11月财政对账数据已经导入,是否继续？", false);
    f.screen->Execute("BuIn");
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TCZDZImportJob>(jm_ZJZF_CZDZImport), 0);
    f.screen->edFile.SetText(f.File({{"A10", "501012010101", "100", "50"}, {"B2", "501012010102", "8", "0"}}));
    // B2 differs with 8 against 7, while the equal row of A10 is not listed. The text gives the
    // subject as the file has it, with its prefix, but the unit by its full seal code B200.
    f.session.User()
        .ExpectAsk("文件提供数据与数据库数据存在差异如下:\r\n\r\n科目:501012010102 单位:B200 直接支付(文件):8 "
                   "直接支付(系统):7\r\n\r\n是否继续导入？",
                   true)
        .ExpectHint("导入完成!");
    f.screen->Execute("BuIn");
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TCZDZImportJob>(jm_ZJZF_CZDZImport), 1);
    EXPECT_EQ(f.screen->GetModalResult(), mrOk);
}

}  // namespace

}  // namespace test_yearend_imports
