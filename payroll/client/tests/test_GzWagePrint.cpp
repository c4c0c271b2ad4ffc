// The payslip printer: segments, the payslip grid, the page and the stored settings.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "K8_Util_GzWagePrint.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/sheet/reportprinter.h"

namespace test_GzWagePrint {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;

namespace {

// A result grid: row 0 and column 0 unused, column 1 the row number, row 1
// the captions, the data rows, the total row last.
void FillGrid(platform::TK8GridView& grid, const std::vector<std::vector<std::string>>& rows) {
    // The grid gets one row and two columns more than the data, for the unused row 0 and column 0
    // and the number column. Four rows of five fields make 5 rows and 7 columns. The width comes
    // from the first row, so the data must not be empty and no later row may be longer.
    grid.SetRowCount(int(rows.size()) + 1);
    grid.SetColCount(int(rows[0].size()) + 2);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) grid.SetCells(int(c) + 2, int(r) + 1, rows[r][c]);
}

}  // namespace

// Each case uses a fresh printer, so no result can be left over from the case before.
TEST(GzWagePrint, SegmentsAreTheColumnsRoundedUp) {
    struct Case {
        int printable, columns, segments, perSegment;
    };
    // Ten printable columns at 4 a segment need 3 segments, the last only half full. Asking for 5
    // of 3 columns still gives one segment of 5, so the width is not cut down to the data. Zero
    // columns count as one, which turns 5 printable columns into 5 segments.
    const Case cases[] = {{10, 4, 3, 4}, {8, 4, 2, 4}, {3, 5, 1, 5}, {5, 0, 5, 1}, {3, 3, 1, 3}};
    for (const Case& c : cases) {
        TK8GzWagePrinter printer;
        EXPECT_TRUE(printer.SetWageColCount(c.columns, c.printable));
        EXPECT_EQ(printer.Segments(), c.segments) << c.printable << "/" << c.columns;
        EXPECT_EQ(printer.ColsPerSegment(), c.perSegment) << c.printable << "/" << c.columns;
    }
}

TEST(GzWagePrint, TwoPrintableColumnsOrFewerAreToldAndChangeNothing) {
    TGzFixture f;
    TK8GzWagePrinter printer;
    // A good call comes first: 10 columns at 4 give 3 segments. The checks at the end can then
    // tell values that were kept from values that were reset.
    ASSERT_TRUE(printer.SetWageColCount(4, 10));
    f.session.User().ExpectMessage("工资条列数错误，请查看！");
    // Two columns would fit one segment of two, yet the call is refused because of the printable
    // count. Three printable columns are accepted in the table of cases above.
    EXPECT_FALSE(printer.SetWageColCount(2, 2));
    f.session.User().Verify();
    EXPECT_EQ(printer.Segments(), 3);
    EXPECT_EQ(printer.ColsPerSegment(), 4);
}

TEST(GzWagePrint, EveryDataRowBecomesOnePayslipOfCaptionAndValueRows) {
    TGzFixture f;
    platform::TK8GridView grid;
    FillGrid(grid, {{"编号", "姓名", "基本工资", "奖金", "扣款"},
                    {"001", "张三", "3500", "1200.5", "0"},
                    {"002", "李四", "4000", "0", "100"},
                    {"", "合计", "7500", "1200.5", "100"}});
    // Source columns 2 and 5 get different widths because both land in payslip column 1. Source
    // column 4 (基本工资) lands in payslip column 3.
    grid.Columns(2).Width = 70;
    grid.Columns(5).Width = 90;
    grid.Columns(4).Width = 80;
    TK8GzWagePrinter printer(&grid);
    // The grid has 7 columns; column 0 and the row number are not printed, which leaves 5.
    EXPECT_EQ(printer.PrintableCols(), 5);
    // Five columns at 3 a segment give two segments, the second with 奖金, 扣款 and one blank cell.
    printer.Settings.WageColCount = 3;
    printer.Settings.RowHeight = 8;
    printer.Settings.TopMargin = 5;
    printer.Settings.BottomMargin = 5;
    auto job = printer.WagePrintView();
    // A full layout clears the changed mark; the sample in the next test does not.
    EXPECT_FALSE(printer.LayoutChanged());

    const auto& w = printer.WageGrid();
    ASSERT_EQ(printer.Segments(), 2);
    // Three payslip columns and the unused column 0.
    ASSERT_EQ(w.ColCount(), 4);
    ASSERT_EQ(w.RowCount(), 2 * 2 * 2 + 1);  // two payslips of two segments, the total row left out
    const std::vector<std::vector<std::string>> expected = {
        {"", "", "", ""},
        {"", "编号", "姓名", "基本工资"}, {"", "001", "张三", "3500"}, {"", "奖金", "扣款", ""}, {"", "1200.5", "0", ""},
        {"", "编号", "姓名", "基本工资"}, {"", "002", "李四", "4000"}, {"", "奖金", "扣款", ""}, {"", "0", "100", ""},
    };
    for (int r = 0; r < w.RowCount(); ++r)
        for (int c = 0; c < w.ColCount(); ++c) EXPECT_EQ(w.Cells(c, r), expected[r][c]) << c << "," << r;
    // Column 1 shows source columns 2 and 5: the last segment decides its width.
    EXPECT_EQ(w.Columns(1).Width, 90);
    // The second segment has no source column at this place, so the 80 from 基本工资 stays.
    EXPECT_EQ(w.Columns(3).Width, 80);
    // 8 / 25.4 x 96 is 30.2, taken as 30 pixels.
    EXPECT_EQ(w.RowHeight(1), 30);  // 8 mm at 96 dpi

    // One payslip a page: 2 x 2 x 80 + 50 + 50 tenths of a millimetre.
    EXPECT_EQ(job.PageBreaks, (std::vector<int>{4}));
    EXPECT_EQ(printer.PageInfo.PaperHeight(), 420);
    // The height follows from the payslip and matches no listed paper, so the page goes out as a
    // custom size.
    EXPECT_EQ(printer.PageInfo.PaperType(), platform::kPaperCustom);
    EXPECT_EQ(printer.PageInfo.TopMargin(), 50);
    // The left margin is not set in this test: 100 tenths of a millimetre is the printer's own
    // default.
    EXPECT_EQ(printer.PageInfo.LeftMargin(), 100);
    EXPECT_EQ(printer.PageInfo.Orientation(), platform::poPortrait);
}

TEST(GzWagePrint, ZerosBlankThousandsGroupedAndASampleOfOnePayslip) {
    TGzFixture f;
    platform::TK8GridView grid;
    FillGrid(grid, {{"姓名", "基本工资", "奖金"}, {"张三", "12345.6", "0"}, {"李四", "4000", "10"}, {"合计", "", ""}});
    TK8GzWagePrinter printer(&grid);
    printer.Settings.WageColCount = 3;
    printer.Settings.NoZeroValues = true;
    printer.Settings.ThousandsSeparator = true;
    // True asks for the sample, which lays out the first data row only; 李四 does not appear.
    printer.WagePrintView(true);
    const auto& w = printer.WageGrid();
    // One segment of a caption row and a value row, and the unused row 0.
    ASSERT_EQ(w.RowCount(), 3);
    EXPECT_EQ(w.Cells(1, 2), "张三");
    // Grouping also brings the amount to two decimals, so 12345.6 gains a zero. The name beside it
    // is not a number and passes through unchanged.
    EXPECT_EQ(w.Cells(2, 2), "12,345.60");
    EXPECT_EQ(w.Cells(3, 2), "");
    EXPECT_TRUE(printer.LayoutChanged());  // a sample leaves the full layout to do
}

TEST(GzWagePrint, MarginsAndHeightsOfZeroPrintAsOneAndLandscapeTakesThePapersHeight) {
    TGzFixture f;
    platform::TK8GridView grid;
    FillGrid(grid, {{"姓名", "基本工资", "奖金"}, {"张三", "1", "2"}, {"合计", "", ""}});
    TK8GzWagePrinter printer(&grid);
    printer.Settings.WageColCount = 3;
    printer.Settings.TopMargin = 0;
    printer.Settings.BottomMargin = 0;
    printer.Settings.RowHeight = 0;
    printer.Settings.PaperHeight = 0;
    printer.Settings.PaperType = 9;  // A4
    printer.Settings.Orientation = platform::poLandscape;
    // The corrected values are written back into Settings as well as used for the page, which is
    // why the checks read both.
    printer.ReBuildPage();
    EXPECT_EQ(printer.Settings.TopMargin, 1);
    EXPECT_EQ(printer.Settings.PaperHeight, 1);
    // Three columns at 3 a segment give one segment: two rows of 1 mm and two margins of 1 mm make
    // 40 tenths of a millimetre.
    EXPECT_EQ(printer.PageInfo.PaperHeight(), 2 * 1 * 10 + 10 + 10);
    // Landscape takes A4's long side, 297 mm, as the width; portrait below takes 210 mm.
    EXPECT_EQ(printer.PageInfo.PaperWidth(), 2970);
    printer.Settings.Orientation = 7;  // unknown: portrait
    printer.ReBuildPage();
    EXPECT_EQ(printer.Settings.Orientation, platform::poPortrait);
    EXPECT_EQ(printer.PageInfo.PaperWidth(), 2100);
}

TEST(GzWagePrint, WagePrintInfoIsStoredForEveryStoreButTheGridsAndReadBack) {
    TK8GzWagePrinter printer;
    printer.Settings.WageColCount = 6;
    // 300 does not fit one byte and 70000 does not fit two, so the stream has to use its longer
    // number forms.
    printer.Settings.RowHeight = 300;
    printer.Settings.PaperHeight = 70000;
    printer.Settings.FontFit = true;
    printer.Settings.ThousandsSeparator = true;
    std::string bytes;
    EXPECT_FALSE(printer.DefinePrintInfos("GridPrintInfo", bytes));
    ASSERT_TRUE(printer.DefinePrintInfos("PrintInfo", bytes));
    // paper 256 (tag 3), orientation 1, columns 6, margins 5 and 5, row 300 (tag 3), paper height (tag 4)
    EXPECT_EQ(bytes.substr(0, 3), std::string("\x03\x00\x01", 3));
    // A second printer with default settings, so the values checked below can only come from the
    // bytes.
    TK8GzWagePrinter other;
    other.ReadPrintInfos(bytes);
    EXPECT_EQ(other.Settings.WageColCount, 6);
    EXPECT_EQ(other.Settings.RowHeight, 300);
    EXPECT_EQ(other.Settings.PaperHeight, 70000);
    EXPECT_TRUE(other.Settings.FontFit);
    EXPECT_TRUE(other.Settings.ThousandsSeparator);
    EXPECT_FALSE(other.Settings.WrapText);
    // A stream cut after the columns keeps the rest as it was.
    TK8GzWagePrinter cut;
    // A height of 9 is neither the default nor the stored 300, so it shows that the reader left
    // the field alone.
    cut.Settings.RowHeight = 9;
    // Three bytes of paper type, two of orientation and two of column count: the cut falls just
    // before the margins.
    cut.ReadPrintInfos(std::string_view(bytes).substr(0, 3 + 2 + 2));
    EXPECT_EQ(cut.Settings.WageColCount, 6);
    EXPECT_EQ(cut.Settings.RowHeight, 9);
}

TEST(GzWagePrint, TheSetupPageShowsAndTakesThePayslipSettings) {
    TGzFixture f;
    platform::TK8GridView grid;
    FillGrid(grid, {{"姓名", "基本工资", "奖金", "扣款"}, {"张三", "1", "2", "3"}, {"合计", "", "", ""}});
    TK8GzWagePrinter printer(&grid);
    printer.Settings.PaperType = 12345;  // not listed: the last paper is shown
    printer.Settings.Orientation = platform::poLandscape;
    printer.Settings.WageColCount = 3;
    printer.Settings.ThousandsSeparator = true;
    ASSERT_EQ(printer.SetupPlugins().size(), 1u);
    EXPECT_EQ(printer.SetupPlugins()[0]->PulginID(), 5);
    // The handler runs while PrintSetup has the form open. It first checks what the page shows,
    // then edits it, so the order inside matters.
    f.session.User().ExpectModalForm("打印设置", [&](platform::TForm& form) {
        EXPECT_FALSE(static_cast<platform::TTabSheet*>(form.FindControl("Page_HeadFoot"))->TabVisible);
        EXPECT_EQ(form.FindControl("Cmb_PaperType")->ValueText(), platform::PaperSizes().back().Name);
        EXPECT_EQ(form.FindControl("Cmb_Orientation")->ValueText(), "横向");
        EXPECT_EQ(form.FindControl("Chk_Thousands")->ValueText(), "1");
        // The payslip tab is brought to the front before its fields are filled in.
        form.Select("PageControl_Setup", "工资条打印设置");
        form.SetValue("Cmb_PaperType", platform::PaperSizes().front().Name);
        form.SetValue("Cmb_Orientation", "纵向");
        form.SetValue("Spin_WageColCount", "2");
        form.SetValue("Spin_RowHeight", "10");
        form.SetValue("Chk_NoZero", "1");
        form.SetValue("Chk_Thousands", "0");
        form.Execute("确定");
    });
    EXPECT_EQ(printer.PrintSetup(), platform::mrOk);
    f.session.User().Verify();
    EXPECT_EQ(printer.Settings.PaperType, platform::PaperSizes().front().ID);
    EXPECT_EQ(printer.Settings.Orientation, platform::poPortrait);
    EXPECT_EQ(printer.Settings.WageColCount, 2);
    EXPECT_EQ(printer.Settings.RowHeight, 10);
    EXPECT_TRUE(printer.Settings.NoZeroValues);
    EXPECT_FALSE(printer.Settings.ThousandsSeparator);
    // The dialog only changes Settings; the segments follow at the next layout. Four printable
    // columns at the new 2 a segment give 2.
    printer.WagePrintView();
    EXPECT_EQ(printer.Segments(), 2);
    EXPECT_EQ(printer.PageInfo.PaperHeight(), 2 * 2 * 100 + 50 + 50);
}

}  // namespace test_GzWagePrint
