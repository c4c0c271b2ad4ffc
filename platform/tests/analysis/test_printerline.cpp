// The printers are one line: the query printer is a grid report printer,
// which is a report engine; what each level owns reaches the others.
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/analysis/printinfo.h"
#include "platform/core/datetime.h"
#include "platform/sheet/printjob.h"

namespace test_printerline {

using namespace platform;

// The line of printer classes is fixed at compile time here, then shown at work by printing small
// tables and reading the jobs. Settings made through the engine's type must reach a run started on
// the query printer, a report template takes the place of the table when there is one, and page
// numbers of a set are carried from one table to the next. The print sink gives access to the jobs
// that were sent to print.
static_assert(std::is_base_of_v<TKWReportPrinter, TCWPrinter>);
static_assert(std::is_base_of_v<TCWPrinter, TK8QAlysPrinter>);
static_assert(std::is_base_of_v<TCWPrinter, TPayableCollectPrinter>);
static_assert(std::is_base_of_v<TK8QAlysPrinter, TPayableCollectPrinter>);

namespace {

TSheetData table(int rows) {
    TSheetData s("表");
    for (int r = 0; r < rows; ++r) s.SetText(0, r, "行" + std::to_string(r + 1));
    return s;
}

TEST(PrinterLine, TheEngineSettingsAndExpansionHandlerServeTheGridRun) {
    TScopedPrintSink sink;
    TK8QAlysPrinter printer(table(4));
    TKWReportPrinter& engine = printer;  // set through the engine's own face
    engine.Tag = 11;
    engine.PrintDate = EncodeDate(2025, 1, 31);
    engine.PageInfo.SetOrientation(poLandscape);
    engine.OnExpandExpr = [](TKWReportPrinter&, const TPrintElement& line, int pageIndex, const std::string& expr,
                             std::string& value, bool& handled) {
        // Returning with handled still false leaves the placeholder as it is, which is why {其他}
        // comes out unchanged.
        if (expr != "单位") return;
        value = line.Name + "/" + std::to_string(pageIndex);
        handled = true;
    };
    // A break names the last row of a page, counted from 0: rows 0 and 1 go on the first page, 2
    // and 3 on the second.
    printer.PageBreaks = {1};
    printer.OnPreparePrint = [](TK8QAlysPrinter& p) {
        // The line is added while the print is being prepared, and its name "Org" is what the
        // handler puts in place of {单位}.
        p.AddAppendString("{单位} {#页码:第n页} {#日期:yyyy-mm-dd} {其他}").Name = "Org";
    };

    const TPrintJob job = printer.GridPrintNoSetUp();
    EXPECT_EQ(job.Tag, 11);
    EXPECT_EQ(job.Orientation, poLandscape);
    ASSERT_EQ(job.Pages.size(), 2u);
    // The handler's page index counts from 0 and the printed page number from 1, so Org/0 stands
    // beside page 1.
    EXPECT_EQ(job.Pages[0].Texts, std::vector<std::string>{"Org/0 第1页 2025-01-31 {其他}"});
    EXPECT_EQ(job.Pages[1].Texts, std::vector<std::string>{"Org/1 第2页 2025-01-31 {其他}"});
    EXPECT_EQ(sink.Jobs().size(), 1u);
}

TEST(PrinterLine, AGridReportPrinterPrintsItsTemplateWhenItHasOneElseItsTable) {
    TScopedPrintSink sink;
    TCWPrinter p(table(3));
    p.AddAppendString("标题", 1);

    TPrintJob grid = p.PrintView();  // no template: the table
    EXPECT_EQ(grid.Mode, TPrintMode::Preview);
    EXPECT_EQ(grid.Cells.RowCount(), 3);
    EXPECT_EQ(grid.Pages.at(0).Texts, std::vector<std::string>{"标题"});

    TPrintElement text;
    text.Name = "T";
    text.Text = "模板 {#PageNumber}";
    // One layout with one element. From here on the views print the template, and the job carries
    // no table rows.
    p.Layout = {{text}};
    TPrintJob report = p.PrintView();
    EXPECT_EQ(report.Cells.RowCount(), 0);
    ASSERT_EQ(report.Pages.size(), 1u);
    EXPECT_EQ(report.Pages[0].Texts, std::vector<std::string>{"模板 1"});
    EXPECT_EQ(p.Print().Pages.at(0).LayoutIndex, 0);

    // QPrint is the table's quick print whatever the template: printed? is
    // whether there were rows.
    EXPECT_TRUE(p.QPrint());
    EXPECT_EQ(sink.Jobs().back().Mode, TPrintMode::Print);
    EXPECT_EQ(sink.Jobs().back().Cells.RowCount(), 3);
    TCWPrinter empty;
    // A printer without a table has no rows, so nothing is printed and the answer is false.
    EXPECT_FALSE(empty.QPrint());
}

TEST(PrinterLine, SetNumberingOverridesStillReachTheEngineFieldsBelow) {
    TScopedPrintSink sink;
    TGridPrinter set;
    set.FullSerialNumber = true;
    auto& a = set.CreateGridPrintData("甲", table(2));
    a.PageRows = 1;
    a.PageBreaks = {0};
    a.AddAppendString("{#页码:统编第n页} {#序号:第n页} {#TotalCount}");
    auto& b = set.CreateGridPrintData("乙", table(1));
    b.AddAppendString("{#页码:统编第n页} {#序号:第n页} {#TotalCount}");
    const auto jobs = set.PrintSet();
    ASSERT_EQ(jobs.size(), 2u);
    // The first table fills pages 1 and 2, so the second begins at 3 in the set's numbering. Its
    // 序号 starts again at 1, and TotalCount is each table's own.
    EXPECT_EQ(jobs[0].Pages[1].Texts[0], "第2页 第2页 2");
    EXPECT_EQ(jobs[1].Pages[0].Texts[0], "第3页 第1页 1");
}

}  // namespace

}  // namespace test_printerline
