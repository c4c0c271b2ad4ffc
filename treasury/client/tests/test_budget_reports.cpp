// The departmental-budget report tables: the query atoms and print
// settings, the views' row shaping, column sets, summary rows, export and
// their answers to the console's atoms.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "K8_Frame_YS_SBBQry.h"
#include "K8_TBLB_JZZF.h"
#include "K8_job_JZZF.h"
#include "K8_job_YSJY.h"
#include "K8_job_YSLR.h"
#include "platform/sheet/reportprinter.h"
#include "platform/core/filter.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/workbook.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"
#include "platform/testing/schemacheck.h"

namespace test_budget_reports {

using namespace platform;
using namespace treasury_client;
namespace SBB = treasury_client::K8_Util_YSSBB_Filter;
namespace JYSB = treasury_client::K8_Util_YSJYSB_Filter;
using treasury_jobs::TYSJYSB_Job;
using treasury_jobs::TYSSBB_Job;

namespace {

// The process id in the name keeps test runs in separate processes apart. Within one process the
// same name gives the same path, so each fixture that asks for "log" wipes what the previous one
// left. The folder is not created here; a missing path is fine for remove_all.
std::filesystem::path FreshFolder(const char* name) {
    auto p = std::filesystem::temp_directory_path() / ("k8_budget_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(p);
    return p;
}

// Binary mode keeps line ends as they are on disk, which matters to the log checks that tell \n
// from \r\n. A missing file gives an empty string rather than an error, so a search in it simply
// fails.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// ---- print settings

TEST(SBBPrintInfo, DefaultsAreA3LandscapeWithFifteenMillimetreMargins) {
    // Sizes are in tenths of a millimetre: 4200 by 2970 is 420 by 297 mm, and a margin of 150 is
    // 15 mm. Paper type 8 and orientation 2 are the Windows codes for A3 and landscape.
    SBB::TSBBPrintInfo info;
    EXPECT_EQ(info.Data.PaperType, 8);
    EXPECT_EQ(info.Data.Orientation, 2);
    EXPECT_EQ(info.Data.PaperWidth, 4200);
    EXPECT_EQ(info.Data.PaperHeight, 2970);
    EXPECT_EQ(info.Data.LeftMargin, 150);
    EXPECT_EQ(info.Data.BottomMargin, 150);
    EXPECT_TRUE(info.Data.General1);
    EXPECT_EQ(info.Data.General2, 1);
    EXPECT_EQ(info.DefineClassID(), 0x13220070u);
    // Both filter namespaces have a type called TSBBPrintInfo; the class IDs tell the two apart,
    // so they must stay different.
    EXPECT_EQ(JYSB::TSBBPrintInfo().DefineClassID(), 0x13220077u);
}

TEST(SBBPrintInfo, RoundTripThroughItsBlobAndAnEmptyItemKeepsTheDefaults) {
    SBB::TSBBPrintInfo info;
    // The paper type, orientation, width and left margin set here differ from the defaults, so a
    // field lost in the blob would come back as its default and fail below.
    info.Data.PaperType = 9;
    info.Data.Orientation = 1;
    info.Data.PaperWidth = 2100;
    info.Data.LeftMargin = 200;
    info.Data.General3 = 7;
    info.Data.PerforatedCount = 33;
    const TQELBlob blob = SaveObjectToBlob(info);
    SBB::TSBBPrintInfo back;
    // The view is built with an explicit size because the blob is binary and may contain zero
    // bytes.
    LoadObjectFromBlob(std::string_view(blob.data(), blob.size()), back);
    EXPECT_EQ(back.Data.PaperType, 9);
    EXPECT_EQ(back.Data.Orientation, 1);
    EXPECT_EQ(back.Data.PaperWidth, 2100);
    EXPECT_EQ(back.Data.LeftMargin, 200);
    EXPECT_EQ(back.Data.General3, 7);
    EXPECT_EQ(back.Data.PerforatedCount, 33);

    SBB::TSBBPrintInfo fresh;
    // An item without stored settings must leave the object as constructed, so a user who has
    // saved nothing still gets A3 with 15 mm margins.
    LoadSBBPrintInfo(fresh, TQELAppOptInfoItem{});
    EXPECT_EQ(fresh.Data.PaperType, 8);
    EXPECT_EQ(fresh.Data.RightMargin, 150);
}

TEST(SBBPrintInfo, PageInfoCarriesTheSettingsBothWays) {
    TSBBPrintData d;
    // Just two fields are changed; the paper type 8 and orientation 2 expected below come from the
    // defaults of TSBBPrintData.
    d.General4 = 5;
    d.TopMargin = 123;
    TPrintPageInfo info;
    ApplySBBPrintData(d, info);
    EXPECT_EQ(info.PaperType(), 8);
    EXPECT_EQ(info.Orientation(), 2);
    EXPECT_EQ(info.TopMargin(), 123);
    // GeneralValue counts from 0, so General4 sits at index 3.
    EXPECT_EQ(info.GeneralValue(3), 5);
    TSBBPrintData back;
    // The default is already 8, so it is cleared first; the 8 expected below can then come only
    // from the page info.
    back.PaperType = 0;
    ReadSBBPrintData(info, back);
    EXPECT_EQ(back.PaperType, 8);
    EXPECT_EQ(back.TopMargin, 123);
    EXPECT_EQ(back.General4, 5);
    // A size of no listed paper goes as a custom paper.
    d.PaperType = 777;
    // Since the code 777 names no known paper, the width and height are what describe the sheet,
    // and they must go over together with the custom type.
    d.PaperWidth = 1000;
    d.PaperHeight = 1500;
    ApplySBBPrintData(d, info);
    EXPECT_EQ(info.PaperType(), kPaperCustom);
    EXPECT_EQ(info.PaperWidth(), 1000);
}

// ---- the query atoms

class SBBAtomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The unit row goes in before the login. The login date is fixed so that results do not
        // depend on the day of the run.
        session.Database()->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '财政局', 1)");
        session.Login(EncodeDate(2026, 5, 20));
    }
    // Must stay declared before session: members are initialised in declaration order, and the
    // session's settings read this path.
    std::filesystem::path folder = FreshFolder("log");
    platform::testing::TTestSession session{TAppSettings{{"ClientDataFolder", folder.string()}}};
    TFakeService treasury{treasury_jobs::JZZFServiceID};
};

TEST_F(SBBAtomTest, BudgetAtomSendsMarkUnitBatchYearAndDetailAndAnswersTheTextUnchanged) {
    // The reply has a \r\n inside and a blank at its end, so any trimming or line-end conversion
    // in BuildSQL would show in the comparison below.
    treasury.Answer<TYSSBB_Job>(treasury_jobs::K8_job_YSLR::jm_SBBQuery,
                                [](TYSSBB_Job& job) { job.Data.SQLText = "select 1 RWID\r\nfrom dual "; });
    SBB::TYS_SBBQueryAtom atom("收入预算表");
    atom.Data.Mark = 1;
    atom.Data.OrgID = 7;
    atom.Data.YSPCID = 3;
    atom.Data.Year = 2026;
    atom.Data.IsDetail = true;
    atom.Data.YSPCName = "一上";
    EXPECT_EQ(atom.BuildSQL(), "select 1 RWID\r\nfrom dual ");
    // This is the request as it was sent, not the reply: SQLText is still empty below although the
    // handler filled it in. The three text fields are empty too, so the batch name "一上" set on the
    // atom does not travel in them.
    const auto& sent = treasury.LastSent<TYSSBB_Job>(treasury_jobs::K8_job_YSLR::jm_SBBQuery).Data;
    EXPECT_EQ(sent.Mark, treasury_jobs::sbbm_srysb);
    EXPECT_EQ(sent.OrgID, 7);
    EXPECT_EQ(sent.YSPCID, 3);
    EXPECT_EQ(sent.ND, 2026);
    EXPECT_TRUE(sent.IsDetail);
    EXPECT_EQ(sent.Text1, "");
    EXPECT_EQ(sent.Text2, "");
    EXPECT_EQ(sent.Text3, "");
    EXPECT_EQ(sent.SQLText, "");

    // The approval atom asks with the approval method and logs elsewhere.
    treasury.Answer<TYSSBB_Job>(treasury_jobs::K8_job_YSLR::jm_YSPFQry,
                                [](TYSSBB_Job& job) { job.Data.SQLText = "select 2"; });
    SBB::TBMYS_YSPFQryAtom pf("收入预算表");
    // Both atoms take the same condition data, so the second query differs only in the method it
    // calls and in where it logs.
    pf.Data = atom.Data;
    EXPECT_EQ(pf.BuildSQL(), "select 2");
    // The budget approval atom logs in the PF subfolder of BMYS, so its SQL does not overwrite the
    // one logged by the report atom.
    EXPECT_NE(ReadText(folder / "BMYS" / "PF" / "SQLLog.txt").find("select 2\n"), std::string::npos);
}

// The balance job is a type of its own with its own marks: mark 1 here is SBPF_CZBKJYB, while for
// the budget job it is sbbm_srysb.
TEST_F(SBBAtomTest, BalanceAtomSendsNoBatch) {
    treasury.Answer<TYSJYSB_Job>(treasury_jobs::K8_job_YSJY::jm_YSPFQry,
                                 [](TYSJYSB_Job& job) { job.Data.SQLText = "select 3"; });
    JYSB::TBMYS_YSPFQryAtom atom("财政拨款结余资金情况批复表");
    atom.Data.Mark = 1;
    atom.Data.OrgID = 9;
    atom.Data.Year = 2025;
    EXPECT_EQ(atom.BuildSQL(), "select 3");
    const auto& sent = treasury.LastSent<TYSJYSB_Job>(treasury_jobs::K8_job_YSJY::jm_YSPFQry).Data;
    EXPECT_EQ(sent.Mark, treasury_jobs::SBPF_CZBKJYB);
    EXPECT_EQ(sent.OrgID, 9);
    EXPECT_EQ(sent.ND, 2025);
    EXPECT_FALSE(sent.IsDetail);
    // Unlike the budget approval atom, this one logs directly in BMYS, not in PF, although its
    // method is also called jm_YSPFQry.
    EXPECT_NE(ReadText(folder / "BMYS" / "SQLLog.txt").find("select 3\n"), std::string::npos);
}

TEST_F(SBBAtomTest, LogHoldsOnlyTheLastSqlAndItsTimeAndFailingToWriteItKeepsTheQuery) {
    // The handler captures this variable by reference, so assigning to it changes what the next
    // query answers.
    std::string answer = "select a\r\nfrom t1";
    treasury.Answer<TYSSBB_Job>(treasury_jobs::K8_job_YSLR::jm_SBBQuery,
                                [&](TYSSBB_Job& job) { job.Data.SQLText = answer; });
    SBB::TYS_SBBQueryAtom atom("t");
    atom.BuildSQL();
    answer = "select b\r\nfrom t2\r\nwhere 1 = 1";
    atom.BuildSQL();
    const std::string log = ReadText(folder / "BMYS" / "SQLLog.txt");
    // rfind with position 0 matches only at the very start, so the second SQL must open the file.
    // The log holds \n where the answer had \r\n; the text returned to the caller keeps its \r\n.
    ASSERT_EQ(log.rfind("select b\nfrom t2\nwhere 1 = 1\n", 0), 0u) << log;
    EXPECT_EQ(log.find("select a"), std::string::npos);
    const std::string timeLine = log.substr(std::string("select b\nfrom t2\nwhere 1 = 1\n").size());
    // The time itself varies from run to run, so only its length is checked: 19 characters for
    // date and time plus the line end.
    EXPECT_EQ(timeLine.size(), std::string("2026-12-13 08:05:00\n").size()) << timeLine;

    // A file where the log folder should be: the query still answers.
    std::filesystem::remove_all(folder / "BMYS");
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // next query tries to use BMYS as a folder.
    std::ofstream(folder / "BMYS") << "x";
    EXPECT_EQ(atom.BuildSQL(), answer);
    // The blocking file must keep its content: a failed log write may not replace or delete what
    // is in the way.
    EXPECT_EQ(ReadText(folder / "BMYS"), "x");
}

TEST_F(SBBAtomTest, ServerErrorsReachTheCaller) {
    // The fake service answers with a failure, which BuildSQL must pass on as an exception instead
    // of returning an empty SQL.
    treasury.Fail<TYSSBB_Job>(treasury_jobs::K8_job_YSLR::jm_SBBQuery, "报表不存在。");
    SBB::TYS_SBBQueryAtom atom("t");
    EXPECT_THROW(atom.BuildSQL(), EQELException);
}

// ---- row shaping

// A grid as the filler leaves it: one head row of the given captions, then rows.
void FillGrid(TK8GridView& g, const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows) {
    // Column 0 and row 0 stay empty, so captions land in row 1 and data starts at column 1, row 2.
    // Four captions and three rows give a grid of 5 columns and 5 rows, with the data in rows 2 to
    // 4.
    g.SetColCount(int(head.size()) + 1);
    g.SetRowCount(int(rows.size()) + 2);
    g.SetFixedRows(2);
    for (size_t c = 0; c < head.size(); ++c) g.Cell(int(c) + 1, 1).Text = head[c];
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) g.Cell(int(c) + 1, int(r) + 2).Text = rows[r][c];
}

// Reading starts at row 2, the first data row of a FillGrid grid. On a grid with two head rows the
// first text returned is therefore the second head row's.
std::vector<std::string> ColumnTexts(const TK8GridView& g, int col, bool visibleOnly = false) {
    std::vector<std::string> out;
    for (int r = 2; r < g.RowCount(); ++r)
        if (!visibleOnly || g.RowVisible(r)) out.push_back(g.Cells(col, r));
    return out;
}

// One input grid with its options and the expected outcome. The name is used for the failure
// trace, since the cases share one loop.
struct HJCase {
    const char* name;
    std::vector<std::string> head;
    std::vector<std::vector<std::string>> rows;
    TSBBHJOptions options;
    std::vector<std::string> names;      // column 2 after shaping, all rows
    std::vector<std::string> shown;      // column 2 of the visible rows
    std::vector<bool> bold;              // column 2 bold per row
};

TEST(SBBBuildHJRow, RowShapingCases) {
    const std::vector<std::string> head{"RWID", "KMName", "HJ", "ChuTiFlag"};
    TSBBHJOptions report;
    report.Mark = 1;
    // Column 2 is KMName, because FillGrid puts the first caption in column 1.
    report.LabelCol = 2;
    report.Label = "合    计";
    TSBBHJOptions mark10 = report;
    mark10.Mark = 10;
    TSBBHJOptions approval6 = report;
    approval6.Approval = true;
    approval6.Mark = 6;
    TSBBHJOptions approval16 = approval6;
    approval16.Mark = 16;
    TSBBHJOptions noLabel = report;
    // -1 stands for a table without a label column: the total row then keeps the text it copied
    // and is not made bold.
    noLabel.LabelCol = -1;
    TSBBHJOptions empty = report;
    empty.HasResult = false;
    // In the second case, the row with RWID 1 is hidden where it stands and copied to the end
    // under the label, so "总计" is among the names but not among the shown ones. It is also bold,
    // as its ChuTiFlag is false. In the first case no column is called RWID, so the blank ID and
    // the ID 1 have no effect and only the bolding happens.
    const HJCase cases[] = {
        {"no RWID column", {"ID", "KMName", "HJ", "ChuTiFlag"}, {{"", "a", "1", "true"}, {"1", "b", "2", "false"}}, report,
         {"a", "b"}, {"a", "b"}, {false, true}},
        {"total row moved to the end",
         head,
         {{"1", "总计", "30", "false"}, {"5", "甲", "10", "true"}, {"6", "乙", "20", "true"}},
         report,
         {"总计", "甲", "乙", "合    计"},
         {"甲", "乙", "合    计"},
         {true, false, false, true}},
        {"mark 10 keeps the server's total row",
         head,
         {{"1", "总计", "30", "true"}, {"5", "甲", "10", "true"}},
         mark10,
         {"总计", "甲", "合    计"},
         {"总计", "甲", "合    计"},
         {false, false, true}},
        {"blank row IDs removed, no total",
         head,
         {{"5", "甲", "10", "true"}, {"  ", "空", "", "true"}, {"", "空2", "", "false"}, {"6", "乙", "20", "true"}},
         report,
         {"甲", "乙"},
         {"甲", "乙"},
         {false, false}},
        {"lowest RWID-1 row wins",
         head,
         {{"1", "第一", "1", "true"}, {"", "x", "", "true"}, {"1", "第二", "2", "true"}},
         report,
         {"第一", "第二", "合    计"},
         {"第二", "合    计"},
         {false, false, true}},
        {"approval mark 6 drops its last row", head, {{"1", "总计", "30", "true"}, {"5", "甲", "10", "true"}}, approval6,
         {"总计"}, {"总计"}, {false}},
        {"approval mark 16 drops its last row", head, {{"1", "总计", "30", "true"}, {"", "尾", "", "true"}}, approval16,
         {"总计"}, {"总计"}, {false}},
        {"false rows bold, total without label not bold",
         head,
         {{"1", "总计", "30", "false"}, {"5", "甲", "10", "false"}},
         noLabel,
         {"总计", "甲", "总计"},
         {"甲", "总计"},
         {true, true, false}},
        {"empty result: only bold rows", head, {}, empty, {}, {}, {}},
    };
    for (const HJCase& c : cases) {
        SCOPED_TRACE(c.name);
        TK8GridView g;
        FillGrid(g, c.head, c.rows);
        // The 1 fits the single caption row that FillGrid writes; data rows begin just below it.
        BuildSBBHJRow(g, 1, c.options);
        EXPECT_EQ(ColumnTexts(g, 2), c.names);
        EXPECT_EQ(ColumnTexts(g, 2, true), c.shown);
        std::vector<bool> bold;
        // Hidden rows are counted here as well, so the bold list lines up with names and not with
        // shown.
        for (int r = 2; r < g.RowCount(); ++r) bold.push_back(g.Cell(2, r).Bold);
        EXPECT_EQ(bold, c.bold);
    }
}

TEST(SBBBuildHJRow, TotalRowCopiesTheServerRowAndCentresTheLabel) {
    TK8GridView g;
    // The caption is lower case on purpose of the lookup: the total row must still be found when
    // the column is called "rwid".
    FillGrid(g, {"rwid", "KMCode", "KMName", "HJ", "ChuTiFlag"},
             {{"1", "", "总计", "30.00", "true"}, {"5", "201", "甲", "10.00", "true"}});
    TSBBHJOptions o;
    o.Mark = 2;
    o.LabelCol = 3;
    o.Label = "     合    计";
    BuildSBBHJRow(g, 1, o);
    const int last = g.RowCount() - 1;
    // The amount is copied from the server's row, not added up: the one other row holds 10.00, yet
    // the total stays 30.00.
    EXPECT_EQ(g.Cells(4, last), "30.00");
    EXPECT_EQ(g.Cells(3, last), "     合    计");
    EXPECT_EQ(g.Cell(3, last).Alignment, taCenter);
    // Bold reaches column 1 as well, not just the label cell.
    EXPECT_TRUE(g.Cell(1, last).Bold);
    EXPECT_FALSE(g.RowVisible(2));
}

// ---- the column sets

TEST(SBBColumnSets, GoldenTextOfEverySet) {
    // The text is put together in a fixed order, reports, then approvals, then balances, and the
    // golden file must follow it. The balance sets get a fixed year because their captions contain
    // it.
    std::string text;
    for (int mark = 0; mark <= 19; ++mark)
        text += "report " + std::to_string(mark) + ": " + SBBColumnSetText(TSBBViewKind::Report, mark);
    for (int mark = 0; mark <= 19; ++mark)
        text += "approval " + std::to_string(mark) + ": " + SBBColumnSetText(TSBBViewKind::Approval, mark);
    for (int mark = 0; mark <= 2; ++mark)
        text += "balance " + std::to_string(mark) + ": " + SBBColumnSetText(TSBBViewKind::Balance, mark, 2008);
    // The file is read in binary, so its line ends must match the generated text. If it cannot be
    // read, golden is empty and the comparison fails.
    const std::string golden = ReadText(std::filesystem::path(K8_TESTS_DIR) / "data" / "budget_column_sets.txt");
    EXPECT_EQ(text, golden);
}

TEST(SBBColumnSets, LabelColumnIsTheGridColumnOfKMName) {
    TQELQueryDef q;
    // The result counts as the grid does, with the first column at 1, and can be used directly as
    // a label column. It is -1 when the set has no KMName: mark 0 defines five columns without
    // one, and approval mark 4 defines no columns.
    EXPECT_EQ(DefineSBBColumns(q, TSBBViewKind::Report, 1), 4);
    TQELQueryDef q6;
    EXPECT_EQ(DefineSBBColumns(q6, TSBBViewKind::Report, 6), 3);
    TQELQueryDef q0;
    EXPECT_EQ(DefineSBBColumns(q0, TSBBViewKind::Report, 0), -1);
    EXPECT_EQ(q0.QueryColumns().Count(), 5);
    TQELQueryDef q4;
    EXPECT_EQ(DefineSBBColumns(q4, TSBBViewKind::Approval, 4), -1);
    EXPECT_EQ(q4.QueryColumns().Count(), 0);
    TQELQueryDef qb;
    DefineSBBColumns(qb, TSBBViewKind::Balance, 1, 2031);
    // The caption is a list with one entry per head row, and the year passed in becomes its first
    // line.
    EXPECT_EQ(qb.QueryColumns().ColumnByName("BNYS")->Cptns,
              (std::vector<std::string>{"2031年度", "预算数"}));
    // The flag column is defined but not shown: the shaping needs its value to choose the bold
    // rows, the reader does not.
    EXPECT_FALSE(qb.QueryColumns().ColumnByName("ChuTiFlag")->Visibled);
}

TEST(SBBColumnSets, ChineseNumerals) {
    // The range is 1 to 20; beyond it the result is empty, so callers must cope with a missing
    // numeral.
    EXPECT_EQ(SBBChineseNumeral(1), "一");
    EXPECT_EQ(SBBChineseNumeral(10), "十");
    EXPECT_EQ(SBBChineseNumeral(11), "十一");
    EXPECT_EQ(SBBChineseNumeral(20), "二十");
    EXPECT_EQ(SBBChineseNumeral(21), "");
}

// ---- the summary of mark 0

class SZYSZBTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& db = *session.Database();
        for (const char* t : {"YSLR_ZY", "YSLR01_SR"})
            db.ExecScript(CreateTableSql(*treasury_jobs::FindTreasuryTableByName(t)));
        // Unit 7's own entry 10 (batch 3, 2026) and two entries summarized into it.
        db.Execute("insert into YSLR_ZY (RwID, OrgID, YSPCID, YSYear, MstrID) values (10, 7, 3, 2026, 0)");
        db.Execute("insert into YSLR_ZY (RwID, OrgID, YSPCID, YSYear, MstrID) values (11, 8, 3, 2026, 10)");
        db.Execute("insert into YSLR_ZY (RwID, OrgID, YSPCID, YSYear, MstrID) values (12, 9, 3, 2026, 10)");
        // MstrID here points to RwID in YSLR_ZY. SYMB is 5 either way, from the own entry or as 2
        // + 3, so it is SNXJ that tells the two modes apart: 1 against 20 + 30.
        db.Execute("insert into YSLR01_SR (RwID, MstrID, SYMB, SNXJ) values (1, 10, 5, 1)");
        db.Execute("insert into YSLR01_SR (RwID, MstrID, SYMB, SNXJ) values (2, 11, 2, 20)");
        db.Execute("insert into YSLR01_SR (RwID, MstrID, SYMB, SNXJ) values (3, 12, 3, 30)");
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '财政局', 1)");
        session.Login(EncodeDate(2026, 5, 20));
    }
    platform::testing::TTestSession session;
};

TEST_F(SZYSZBTest, SumsOfTheOwnEntryOrOfTheSummarizedEntries) {
    auto& ctx = *FindCurrentUIContext();
    TSZYSZBSums own = ReadSZYSZBSums(ctx, 7, 3, 2026, false);
    EXPECT_DOUBLE_EQ(own.SYMB, 5);
    EXPECT_DOUBLE_EQ(own.SNXJ, 1);
    TSZYSZBSums detail = ReadSZYSZBSums(ctx, 7, 3, 2026, true);
    EXPECT_DOUBLE_EQ(detail.SYMB, 5);
    EXPECT_DOUBLE_EQ(detail.SNXJ, 50);
    // No entry exists for unit 99; the nvl in the SQL turns the empty sum into 0 instead of null.
    TSZYSZBSums none = ReadSZYSZBSums(ctx, 99, 3, 2026, false);
    EXPECT_DOUBLE_EQ(none.SYMB, 0);
    // The text is compared character by character, including the lone \r before "where", so any
    // change to the statement's layout shows up here.
    EXPECT_EQ(SZYSZBSumSql("SYMB", 7, 3, 2026, false),
              "select nvl(sum(SYMB), 0.00) from YSLR01_SR \r where MstrID in (select RWID from yslr_zy where OrgID = 7 "
              "and YSPCID = 3 and YSYear = 2026)");
    // Both forms of the statement, own entry and detail, are also checked against the product
    // schema, not just the tables created in SetUp.
    for (bool detail : {false, true}) platform::testing::ExpectOnProductSchema(SZYSZBSumSql("SYMB", 7, 3, 2026, detail));
}

TEST_F(SZYSZBTest, SummaryRowsAndNumberedExpenseItems) {
    TK8GridView g;
    g.SetColCount(6);
    // Rows 1 and 2 are the head and rows 3 and 4 the data. Columns 2 and 3 hold the income side,
    // columns 4 and 5 the expense side.
    g.SetRowCount(5);
    const char* head1[] = {"", "RWID", "收    入", "收    入", "支    出", "支    出"};
    const char* head2[] = {"", "RWID", "项    目", "预 算 数", "项    目", "预 算 数"};
    for (int c = 1; c < 6; ++c) {
        g.Cell(c, 1).Text = head1[c];
        g.Cell(c, 2).Text = head2[c];
    }
    g.Cell(2, 3).Text = "财政拨款";
    g.Cell(3, 3).Text = "100.00";
    g.Cell(4, 3).Text = "基本支出";
    g.Cell(5, 3).Text = "80.00";
    g.Cell(2, 4).Text = "事业收入";
    g.Cell(3, 4).Text = "20.50";
    g.Cell(4, 4).Text = "项目支出";
    g.Cell(5, 4).Text = "30.25";
    // The sums are given in the order SYMB, SNXJ: 5 ends up beside "用事业基金弥补收支差额" and 1 beside
    // "上年结转".
    AppendSZYSZBRows(g, {5, 1});
    EXPECT_EQ(g.Cells(4, 3), "一、基本支出");
    EXPECT_EQ(g.Cells(4, 4), "二、项目支出");
    EXPECT_EQ(ColumnTexts(g, 2), (std::vector<std::string>{"项    目", "财政拨款", "事业收入", "", "本年收入合计",
                                                           "用事业基金弥补收支差额", "上年结转", "", "收 入 总 计"}));
    // Income is 100.00 + 20.50 = 120.50, and the grand total adds the two sums: 120.50 + 5 + 1 =
    // 126.50. The blank rows separate the data, the subtotals and the grand total.
    EXPECT_EQ(ColumnTexts(g, 3), (std::vector<std::string>{"预 算 数", "100.00", "20.50", "", "120.50", "5.00", "1.00",
                                                           "", "126.50"}));
    EXPECT_EQ(ColumnTexts(g, 4), (std::vector<std::string>{"项    目", "一、基本支出", "二、项目支出", "", "本年支出合计",
                                                           "结转下年", "", "", "支 出 总 计"}));
    // carry-over = 120.50 + 5 + 1 - 110.25
    EXPECT_EQ(ColumnTexts(g, 5), (std::vector<std::string>{"预 算 数", "80.00", "30.25", "", "110.25", "16.25", "", "",
                                                           "126.50"}));
    EXPECT_EQ(g.Cell(2, g.RowCount() - 1).Alignment, taCenter);
}

TEST_F(SZYSZBTest, NoRowsStillGetTheFourBlocks) {
    TK8GridView g;
    g.SetColCount(6);
    g.SetRowCount(3);
    // Numbering starts in the row below this caption in column 4, wherever the head ends; here
    // that leaves no expense items to number.
    g.Cell(4, 2).Text = "项    目";
    AppendSZYSZBRows(g, ReadSZYSZBSums(*FindCurrentUIContext(), 7, 3, 2026, true));
    // Six rows are added to the three head rows: a blank, three summary rows, another blank and
    // the grand total, in rows 3 to 8.
    EXPECT_EQ(g.RowCount(), 9);
    EXPECT_EQ(g.Cells(3, 4), "0.00");
    EXPECT_EQ(g.Cells(3, 5), "5.00");
    // With no income or expense rows, the carry-over is 0 + 5 + 50 - 0 = 55, which makes both
    // grand totals 55.00.
    EXPECT_EQ(g.Cells(5, 5), "55.00");
    EXPECT_EQ(g.Cells(3, 6), "50.00");
    EXPECT_EQ(g.Cells(5, 8), "55.00");
    // The appended blank row must not pick up a numeral.
    EXPECT_EQ(g.Cells(4, 3), "");
}

TEST(SZYSZBNumbering, PositionsAboveTwentyGetOnlyTheComma) {
    TK8GridView g;
    g.SetColCount(6);
    g.SetRowCount(25);
    g.Cell(4, 1).Text = "项    目";
    // With the caption in row 1, row r holds item r - 1: row 12 is the eleventh, row 21 the
    // twentieth, and row 22 the first one past the numerals.
    for (int r = 2; r < 25; ++r) g.Cell(4, r).Text = "x";
    AppendSZYSZBRows(g, {});
    EXPECT_EQ(g.Cells(4, 2), "一、x");
    EXPECT_EQ(g.Cells(4, 12), "十一、x");
    EXPECT_EQ(g.Cells(4, 21), "二十、x");
    EXPECT_EQ(g.Cells(4, 22), "、x");
}

}  // namespace

// ---- the views

namespace {

class SBBViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& db = *session.Database();
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '财政局', 1)");
        // RWID is text, so a row can carry a blank ID, and ChuTiFlag holds "true" or "false" as
        // text. Unit picks the data set and Seq fixes the row order.
        db.Execute("create table T_SR (RWID varchar(10), KMCode varchar(20), OrgCode varchar(20), KMName varchar(40), "
                   "HJ numeric(18,2), ChuTiFlag varchar(10), Seq integer, Unit integer)");
        // Unit 1 has a server total, two subjects and a row without ID. Unit 2 has just a server
        // total, so after shaping one row is visible, the labelled copy.
        const char* rows[] = {
            "('1', '', '', '总计', 30, 'false', 1, 1)", "('11', '201', '001', '一般收入', 10, 'true', 2, 1)",
            "('', '', '', '', null, 'true', 3, 1)",    "('12', '202', '001', '基金收入', 20, 'true', 4, 1)",
            "('1', '', '', '总计', 99, 'false', 1, 2)",
        };
        for (const char* r : rows) db.Execute(std::string("insert into T_SR values ") + r);
        session.Login(EncodeDate(2026, 5, 20));
        // The answer depends on the unit asked for: OrgID 2 gets the second data set and any other
        // OrgID the first, so two open views can show different rows.
        treasury.Answer<TYSSBB_Job>(treasury_jobs::K8_job_YSLR::jm_SBBQuery, [](TYSSBB_Job& job) {
            job.Data.SQLText = "select RWID, KMCode, OrgCode, KMName, HJ, ChuTiFlag from T_SR where Unit = " +
                               std::to_string(job.Data.OrgID == 2 ? 2 : 1) + " order by Seq";
        });
        treasury.Answer<TYSSBB_Job>(treasury_jobs::K8_job_YSLR::jm_YSPFQry, [](TYSSBB_Job& job) {
            job.Data.SQLText = "select RWID, KMCode, OrgCode, KMName, HJ, ChuTiFlag from T_SR where Unit = 1 order by Seq";
        });
    }
    // Frames are closed here, before the fixture's members are destroyed, because the views rely
    // on the session and the services.
    void TearDown() override { GetFrameMgr().CloseAll(); }

    // The class ID and atom type must belong to View: if the hosted frame is of another type, the
    // cast gives null, as does a failed open. Callers check for that before using the view.
    template <class View, class Atom>
    View* Open(ClassID id, int mark, int orgID, const char* title = "001-预算02表") {
        Atom atom("收入预算表");
        atom.SetGivenObject(true);
        atom.Data.Mark = uint8_t(mark);
        atom.Data.TabTitle = title;
        atom.Data.FullName = "收入预算表";
        atom.Data.OrgID = orgID;
        atom.Data.OrgText = "(001) 财政局";
        atom.Data.Year = 2026;
        // The atom is a local variable and is gone when Open returns, while the frame stays open,
        // so a view must not keep using this pointer after opening.
        if (GetUIMgr().OpenFrame(nullptr, omNonModal, id, &atom) != 1) return nullptr;
        // Takes the last window in the manager's list, which must be the one just opened; this
        // matters when a test opens two.
        return dynamic_cast<View*>(GetFrameMgr().FrameWindows().back()->HostedFrame());
    }
    // The column is looked up by name since its position differs between tables. Row 0 lies above
    // the head, so with two head rows the data starts at row 3. Pass false to see hidden rows too.
    static std::vector<std::string> Names(TYSSBBViewBase& v, bool visibleOnly = true) {
        std::vector<std::string> out;
        TK8GridView& g = v.GetGridView();
        const int col = v.ColByColumnName("KMName");
        for (int r = v.GetHeadRowCount() + 1; r < g.RowCount(); ++r)
            if (!visibleOnly || g.RowVisible(r)) out.push_back(g.Cells(col, r));
        return out;
    }

    std::filesystem::path folder = FreshFolder("view");
    platform::testing::TTestSession session{TAppSettings{{"ClientDataFolder", folder.string()}}};
    TQELSqlQueryService sqlService;
    TFakeService treasury{treasury_jobs::JZZFServiceID};
};

TEST_F(SBBViewTest, ReportViewShowsTheRowsWithTheTotalAtTheEndAndItsLabels) {
    auto* v = Open<TFrame_YS_SBBQry, SBB::TYS_SBBQueryAtom>(0x13220051, 1, 1);
    ASSERT_NE(v, nullptr);
    // The row without ID is gone and the server's total is hidden, so what remains is the two
    // subjects and the labelled copy.
    EXPECT_EQ(Names(*v), (std::vector<std::string>{"一般收入", "基金收入", "合    计"}));
    EXPECT_EQ(v->lab_TBOrg.Caption(), "(001) 财政局");
    EXPECT_EQ(v->lab_JLDW.Caption(), "万元");
    EXPECT_EQ(v->LabelCol(), 4);
    const int last = v->GetGridView().RowCount() - 1;
    EXPECT_EQ(v->GetGridView().Cells(v->ColByColumnName("HJ"), last), "30.00");
    EXPECT_TRUE(v->GetGridView().Cell(1, last).Bold);
    EXPECT_EQ(v->DefineXLSSheetName(), "收入预算表");
    EXPECT_EQ(treasury.LastSent<TYSSBB_Job>(treasury_jobs::K8_job_YSLR::jm_SBBQuery).Data.ND, 2026);
}

TEST_F(SBBViewTest, ApprovalViewUsesItsOwnLabelAndDropsTheLastRowOfMarkSix) {
    auto* v = Open<TFrm_YS_PFBQry, SBB::TBMYS_YSPFQryAtom>(0x1322008b, 1, 1);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Names(*v).back(), "     合    计");
    auto* v6 = Open<TFrm_YS_PFBQry, SBB::TBMYS_YSPFQryAtom>(0x1322008b, 6, 1, "001-批复05表");
    ASSERT_NE(v6, nullptr);
    // Mark 6 keeps every row of the answer, the row without ID too, and
    // loses the grid's last row: the sum row of its summed columns.
    EXPECT_EQ(Names(*v6, false), (std::vector<std::string>{"总计", "一般收入", "", "基金收入"}));
    // The 1 accounts for grid row 0 above the head, and the 4 for the rows of the answer.
    EXPECT_EQ(v6->GetGridView().RowCount(), v6->GetHeadRowCount() + 1 + 4);
}

TEST_F(SBBViewTest, OperationAtomReachesOnlyTheViewOfItsTableAndUnit) {
    auto* a = Open<TFrame_YS_SBBQry, SBB::TYS_SBBQueryAtom>(0x13220051, 1, 1);
    auto* b = Open<TFrame_YS_SBBQry, SBB::TYS_SBBQueryAtom>(0x13220051, 1, 2, "002-预算02表");
    ASSERT_TRUE(a && b);
    // Opening a view already runs its query, so the checks below compare with these counts instead
    // of fixed numbers.
    const int runsA = a->RunCount(), runsB = b->RunCount();
    SBB::TYS_SBBOpAtom op;
    op.Data.Mark = 1;
    op.Data.OrgID = 2;
    op.Data.Op = SBB::sbbot_ReQry;
    op.Data.Year = 2027;
    op.Data.YSPCID = 5;
    op.Data.YSPCName = "二上";
    op.Data.IsDetail = true;
    // The return value tells whether some view took the atom; it is false below when no open view
    // has the mark.
    EXPECT_TRUE(DoFilterObject(op, 5));
    EXPECT_EQ(a->RunCount(), runsA);
    EXPECT_EQ(b->RunCount(), runsB + 1);
    EXPECT_EQ(b->Condition().Data.Year, 2027);
    // The operation atom's year, batch and detail flag replace those in the view's own condition,
    // and the request sent afterwards must carry the new values.
    EXPECT_EQ(b->Condition().Data.YSPCID, 5);
    EXPECT_EQ(b->Condition().Data.YSPCName, "二上");
    EXPECT_TRUE(b->Condition().Data.IsDetail);
    const auto& sent = treasury.LastSent<TYSSBB_Job>(treasury_jobs::K8_job_YSLR::jm_SBBQuery).Data;
    EXPECT_EQ(sent.ND, 2027);
    EXPECT_EQ(sent.YSPCID, 5);
    // The re-query shapes the new rows again.
    EXPECT_EQ(Names(*b), (std::vector<std::string>{"合    计"}));
    // Another mark reaches nobody.
    op.Data.Mark = 2;
    EXPECT_FALSE(DoFilterObject(op, 5));

    // The grid atom carries no unit: both views of the table answer, the last one wins.
    SBB::TYS_SBBGridAtom grid;
    grid.Mark = 1;
    EXPECT_TRUE(DoFilterObject(grid, 5));
    EXPECT_EQ(grid.GridData, &b->GetGridView());
    EXPECT_EQ(grid.HeadRowCount, 2);
    grid.Mark = 7;
    // Cleared first, as it still points to the grid found before; a null afterwards shows that
    // nobody wrote to it.
    grid.GridData = nullptr;
    EXPECT_FALSE(DoFilterObject(grid, 5));
    EXPECT_EQ(grid.GridData, nullptr);
}

TEST_F(SBBViewTest, ExportWritesTheHeadRowsAndTheTableUnderTheFullName) {
    auto* v = Open<TFrame_YS_SBBQry, SBB::TYS_SBBQueryAtom>(0x13220051, 1, 1);
    ASSERT_NE(v, nullptr);
    const std::string file = (folder / "out.xls").string();
    // The answer to the file dialog must be queued before the export starts; Verify then checks
    // that the dialog really came up.
    session.User().ExpectSaveFile(file);
    SBB::TYS_SBBOpAtom op;
    op.Data.Mark = 1;
    op.Data.OrgID = 1;
    op.Data.Op = SBB::sbbot_Export;
    DoFilterObject(op, 5);
    session.User().Verify();
    TSheetData sheet = ReadWorkbookSheetByName(file, "收入预算表");
    // The 17 shown columns of the table, then the extra column of the head.
    const int m = 17;
    ASSERT_EQ(sheet.ColCount(), m + 1);
    // Cells are addressed as column, row, both from 0. Above the table come the table number, the
    // title, the page captions and the unit line, in rows 0 to 3. The number is the part of the
    // tab title after the dash: "001-预算02表" gives "预算02表".
    EXPECT_EQ(sheet.CellText(m, 0), "预算02表");
    EXPECT_EQ(sheet.CellText(0, 1), "收入预算表");
    EXPECT_EQ(sheet.CellText(m - 1, 2), "统编页号");
    EXPECT_EQ(sheet.CellText(m, 2), "打印页号");
    EXPECT_EQ(sheet.CellText(0, 3), "填报单位:(001) 财政局");
    EXPECT_EQ(sheet.CellText(m, 3), "单位:万元");
    // The table's two head rows are rows 4 and 5, and the data starts at row 6. The total is in
    // row 8, right after the two subjects, so the hidden server total is not exported.
    EXPECT_EQ(sheet.CellText(2, 4), "单位名称（科目）");
    EXPECT_EQ(sheet.CellText(4, 5), "小计");
    EXPECT_EQ(sheet.CellText(2, 6), "一般收入");
    EXPECT_EQ(sheet.CellText(2, 8), "合    计");
    // The grid shows 30.00 but the sheet gives 30.
    EXPECT_EQ(sheet.CellText(3, 8), "30");

    // Exporting again asks first and adds a sheet; "no" leaves the workbook.
    session.User().ExpectSaveFile(file).ExpectAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？", false);
    DoFilterObject(op, 5);
    session.User().Verify();
    EXPECT_EQ(ReadWorkbook(file).size(), 1u);
}

TEST_F(SBBViewTest, PreviewCarriesTheTitleLines) {
    auto* v = Open<TFrame_YS_SBBQry, SBB::TYS_SBBQueryAtom>(0x13220051, 1, 1);
    ASSERT_NE(v, nullptr);
    // The sink has to be in place before the preview is asked for, as it catches the print job
    // that is examined below.
    TScopedPrintSink sink;
    SBB::TYS_SBBOpAtom op;
    op.Data.Mark = 1;
    op.Data.OrgID = 1;
    op.Data.Op = SBB::sbbot_Priview;
    EXPECT_TRUE(DoFilterObject(op, 5));
    ASSERT_EQ(sink.Jobs().size(), 1u);
    std::vector<std::string> lines;
    // Each line is flattened to text@placement/font size, so one comparison covers the content,
    // position and size of the titles.
    for (const TPrintTextLine& l : sink.Jobs()[0].Lines)
        lines.push_back(l.Text + "@" + std::to_string(l.Placement) + "/" + std::to_string(l.FontSize));
    EXPECT_EQ(lines, (std::vector<std::string>{"收入预算表@1/18", "填报单位：(001) 财政局@3/9", "单位：万元@5/9",
                                               "打印人：admin@6/9", "打印时间：2026-05-20@8/9"}));
}

TEST(SBBExportSheet, HeadCountTableSaysPersons) {
    TK8GridView g;
    FillGrid(g, {"KMName", "ZZRY_BZ"}, {{"甲", "3"}});
    // The grid has two table columns, 0 and 1, so the extra head column is 2; the table number and
    // the unit label are expected there.
    TSheetData s = BuildSBBExportSheet(g, "001-预算15表", "单位人员情况基本数字表", "(001) 财政局",
                                       SBBMoneyUnitLabel(false, 14));
    EXPECT_EQ(s.CellText(2, 3), "单位:人");
    EXPECT_EQ(s.CellText(2, 0), "预算15表");
    // The same mark 14 gives "万元" when the first argument is true, so the head count label applies
    // only to the false case.
    EXPECT_EQ(SBBMoneyUnitLabel(true, 14), "万元");
}

}  // namespace

}  // namespace test_budget_reports
