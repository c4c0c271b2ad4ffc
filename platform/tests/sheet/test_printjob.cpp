/*
 * Checks what a grid printer hands to the print sink: mode, settings, text lines, the cells of the
 * printed columns and the pages with their macros expanded. A test builds a sheet with ledger(),
 * sets up a printer, queues an answer where the set-up dialog will open, prints, and compares the
 * returned TPrintJob or the sink's log. The preparation handler runs within each print call and
 * before the dialog, so the choices made in the dialog win. Two derived printers show what a
 * subclass can replace: the expansion of page macros and the sheet taken at print time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/sheet/printjob.h"
#include "platform/sheet/sheet.h"
#include "platform/testing/scripteduser.h"

namespace test_printjob {

using namespace platform;

namespace {

// Both members are built anew for each test, so neither recorded jobs nor queued dialog answers
// pass from one test to the next.
class PrintJobTest : public ::testing::Test {
protected:
    TScopedPrintSink sink;  // this test's own, the previous one put back after
    TScriptedUser user;
    // The person confirms the print set-up dialog as it is.
    void ConfirmSetup() {
        user.ExpectModalForm("打印设置", [](TForm& f) { f.Execute("确定"); });
    }
};

TSheetData ledger(int rows) {
    TSheetData s("明细账");
    s.Captions = {"代码", "名称", "金额"};
    // Row 3, for example, reads G1, 供应商3 and 301.5. Because codes come in pairs, a page of two
    // rows can be recognised by the code of its last row.
    for (int r = 0; r < rows; ++r) {
        s.SetText(0, r, "G" + std::to_string(r / 2));  // two rows per supplier
        s.SetText(1, r, "供应商" + std::to_string(r));
        s.SetNumber(2, r, r * 100.5);
    }
    return s;
}

TEST_F(PrintJobTest, APreviewRecordsLinesSettingsAndThePrintedColumns) {
    TK8QAlysPrinter printer(ledger(3));
    printer.Tag = 7;
    printer.FixedCols = 1;
    printer.RepeatFixedCols = false;
    printer.SetFillNull(false);
    // Options are bits that are set and cleared one by one: 0x02 is switched on and off again, so
    // 0x10 alone remains in the job.
    printer.SetOption(0x10, true);
    printer.SetOption(0x02, true);
    printer.SetOption(0x02, false);
    printer.OnPreparePrint = [](TK8QAlysPrinter& p) {
        p.PageInfo.SetOrientation(poLandscape);
        p.RemovePrintCol(1);
        p.AddAppendString("应付款计划明细", 1, 18, true);
        // The call returns a reference to the stored line, so font and name set here after adding
        // still reach the job.
        auto& line = p.AddAppendString("单位：财务处", 3);
        line.FontName = "宋体";
        line.Name = "Org";
    };

    const TPrintJob job = printer.GridPrintView();

    EXPECT_EQ(job.Mode, TPrintMode::Preview);
    EXPECT_EQ(job.Tag, 7);
    EXPECT_EQ(job.Orientation, poLandscape);
    EXPECT_EQ(job.FixedCols, 1);
    EXPECT_FALSE(job.RepeatFixedCols);
    EXPECT_FALSE(job.FillNull);
    EXPECT_EQ(job.Options, 0x10u);
    EXPECT_EQ(job.PrintCols, (std::vector<int>{0, 2}));
    // The second line was added without size and bold, so it carries the defaults 9 and 0.
    const std::vector<TPrintTextLine> lines = {{"应付款计划明细", 1, 18, fsBold, "", ""}, {"单位：财务处", 3, 9, 0, "宋体", "Org"}};
    EXPECT_EQ(job.Lines, lines);

    TSheetData printed("明细账");  // the printed columns only, captions too
    printed.Captions = {"代码", "金额"};
    for (int r = 0; r < 3; ++r) {
        printed.SetText(0, r, "G" + std::to_string(r / 2));
        // With column 1 removed the amounts close the gap and move from column 2 to column 1.
        printed.SetNumber(1, r, r * 100.5);
    }
    EXPECT_EQ(job.Cells, printed);

    const auto& log = sink.Jobs();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Lines, lines);
    EXPECT_EQ(log[0].Cells, printed);
}

TEST_F(PrintJobTest, EachWayOfPrintingIsRecordedInOrderAndThePreparationIsNotRepeated) {
    TK8QAlysPrinter printer(ledger(2));
    int prepared = 0;
    printer.OnPreparePrint = [&](TK8QAlysPrinter& p) {
        ++prepared;
        p.AddAppendString("标题", 1, 18, true);
    };
    EXPECT_EQ(printer.GridPrintView().Mode, TPrintMode::Preview);
    // Of the three ways to print, GridPrint alone opens the set-up dialog, so one answer is
    // queued.
    ConfirmSetup();
    EXPECT_EQ(printer.GridPrint().Mode, TPrintMode::PrintWithSetup);
    EXPECT_EQ(printer.GridPrintNoSetUp().Mode, TPrintMode::Print);
    EXPECT_EQ(prepared, 3);

    const auto& log = sink.Jobs();
    ASSERT_EQ(log.size(), 3u);
    // The handler ran three times and added a line each time, yet each job holds one: what an
    // earlier run added does not carry over.
    for (const auto& job : log) EXPECT_EQ(job.Lines.size(), 1u);  // the header once, not piled up
    EXPECT_EQ(log[2].Mode, TPrintMode::Print);

    // Without a preparation event the lines added by hand stay.
    TK8QAlysPrinter plain(ledger(1));
    plain.AddAppendString("手工", 5);
    plain.GridPrintNoSetUp();
    EXPECT_EQ(plain.GridPrintNoSetUp().Lines.size(), 1u);
    sink.Clear();
    EXPECT_TRUE(sink.Jobs().empty());
}

TEST(PrintSink, EachScopeSeesItsOwnJobsAndThePreviousSinkComesBack) {
    TScopedPrintSink outer;
    TScriptedUser user;
    user.ExpectModalForm("打印设置", [](TForm& f) { f.Execute("确定"); });
    TK8QAlysPrinter printer(ledger(1));
    printer.GridPrintView();
    {
        TScopedPrintSink inner;
        // These two jobs go to the inner sink. After the block the outer one must hold just the
        // previews made before and after it.
        printer.GridPrintNoSetUp();
        printer.GridPrint();
        EXPECT_EQ(inner.Jobs().size(), 2u);
        EXPECT_EQ(CurrentPrintSink(), &inner);
    }
    EXPECT_EQ(CurrentPrintSink(), &outer);
    printer.GridPrintView();
    ASSERT_EQ(outer.Jobs().size(), 2u);
    EXPECT_EQ(outer.Jobs()[1].Mode, TPrintMode::Preview);
}

TEST_F(PrintJobTest, PrintingWithSetupTakesTheSettingsChosenThereAndCancelPrintsNothing) {
    TK8QAlysPrinter printer(ledger(2));
    printer.OnPreparePrint = [](TK8QAlysPrinter& p) {
        p.PageInfo.SetOrientation(poLandscape);  // as a screen prepares it
        p.AddAppendString("标题", 1);
    };
    user.ExpectModalForm("打印设置", [](TForm& f) {
        // This code runs while GridPrint waits in the dialog, so it sees the orientation the
        // handler has already set.
        EXPECT_EQ(f.FindControl("Radio_Orientation")->ValueText(), "横向");  // prepared before the dialog
        f.SetValue("Radio_Orientation", "纵向");
        f.Execute("确定");
    });
    const TPrintJob job = printer.GridPrint();
    EXPECT_EQ(job.Orientation, poPortrait);  // the person's choice, not prepared over
    EXPECT_EQ(job.Pages.at(0).Texts, std::vector<std::string>{"标题"});

    user.ExpectModalForm("打印设置", [](TForm& f) { f.Execute("取消"); });
    const TPrintJob none = printer.GridPrint();
    EXPECT_TRUE(none.Pages.empty());
    // The count is still 1 from the first print: a cancelled one returns a job without pages and
    // is not recorded.
    EXPECT_EQ(sink.Jobs().size(), 1u);
    user.Verify();
}

// A printer class expanding its own page macro: the supplier code of the
// page's last row, as a report printer of the payables views does.
class SupplierPrinter : public TK8QAlysPrinter {
public:
    using TK8QAlysPrinter::TK8QAlysPrinter;

protected:
    // Returning true means that value holds the replacement. Names other than StdCode go to the
    // base class, which must stay the fallback or the built-in page number and date macros would
    // stop working.
    bool DoExpandExpr(const TPrintPage& page, const std::string& expr, std::string& value) override {
        if (expr != "StdCode") return TK8QAlysPrinter::DoExpandExpr(page, expr, value);
        // LastRow is a row index into the sheet: the second page covers rows 2 and 3, and row 3
        // holds G1.
        value = Sheet().CellText(0, page.LastRow);
        return true;
    }
};

TEST_F(PrintJobTest, PagesFollowThePageBreaksAndLineTextsAreExpandedPerPage) {
    SupplierPrinter printer(ledger(6));
    // A break comes after the named row. Sorted and without repeats, 1 and 3 split six rows into
    // 0-1, 2-3 and 4-5; 5 and 40 add no page.
    printer.PageBreaks = {3, 1, 3, 5, 40};  // unsorted, repeated, after the last row, outside
    printer.PrintDate = EncodeDate(2024, 3, 5);
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    printer.AddAppendString("制表日期：{#日期:yyyy年mm月dd日}", 8);
    // An expression nobody knows keeps its braces, and a brace that is never closed is printed as
    // typed.
    printer.AddAppendString("供应商代码:{StdCode} {Unknown} {open", 3);

    ConfirmSetup();
    const TPrintJob job = printer.GridPrint();
    ASSERT_EQ(job.Pages.size(), 3u);
    const int rows[3][2] = {{0, 1}, {2, 3}, {4, 5}};
    for (int i = 0; i < 3; ++i) {
        const auto& page = job.Pages[static_cast<std::size_t>(i)];
        EXPECT_EQ(page.Number, i + 1);
        EXPECT_EQ(page.PageCount, 3);
        EXPECT_EQ(page.FirstRow, rows[i][0]);
        EXPECT_EQ(page.LastRow, rows[i][1]);
        const std::vector<std::string> texts = {
            "第" + std::to_string(i + 1) + "页/共3页",
            "制表日期：2024年03月05日",
            "供应商代码:G" + std::to_string(i) + " {Unknown} {open",
        };
        EXPECT_EQ(page.Texts, texts);
    }
    EXPECT_EQ(job.Lines[0].Text, "{#页码:第n页/共m页}");  // the lines keep their raw text
    EXPECT_EQ(job.PrintDate, EncodeDate(2024, 3, 5));
}

TEST_F(PrintJobTest, AnEmptyGridPrintsOnePageOfLines) {
    TK8QAlysPrinter printer;
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    const TPrintJob job = printer.GridPrintView();
    ASSERT_EQ(job.Pages.size(), 1u);
    EXPECT_EQ(job.Pages[0].FirstRow, 0);
    // First row 0 and last row -1 describe an empty range, so a loop from first to last does
    // nothing, while the page still exists to carry the lines.
    EXPECT_EQ(job.Pages[0].LastRow, -1);
    EXPECT_EQ(job.Pages[0].Texts, std::vector<std::string>{"第1页/共1页"});
    EXPECT_EQ(job.Cells.RowCount(), 0);
    EXPECT_TRUE(job.PrintCols.empty());
    EXPECT_EQ(job.PrintDate, Date());  // no date set: the day of printing
}

// A printer bound to a live grid takes the cells when it prints.
class LivePrinter : public TK8QAlysPrinter {
public:
    // Only a reference is kept, so the sheet must outlive the printer; that is also why later
    // changes to it are printed.
    explicit LivePrinter(const TSheetData& grid) : grid_(grid) {}

protected:
    TSheetData SheetToPrint() const override { return grid_; }

private:
    const TSheetData& grid_;
};

TEST_F(PrintJobTest, APrinterBoundToAGridPrintsItsContentAtPrintTime) {
    TSheetData grid = ledger(1);
    LivePrinter printer(grid);
    // PrintCols starts out empty; the first removal fills it with 0, 1, 2 and then takes out 0.
    printer.RemovePrintCol(0);  // listing every column of the grid first
    EXPECT_EQ(printer.PrintCols, (std::vector<int>{1, 2}));
    grid.SetText(1, 0, "改过");
    // Writing to row 4 grows the one-row sheet to five rows, which the printer must notice
    // although it was built earlier.
    grid.SetText(2, 4, "新行");
    printer.PrintCols.push_back(9);  // a column the grid lacks prints nothing
    const TPrintJob job = printer.GridPrintView();
    EXPECT_EQ(job.Cells.RowCount(), 5);
    EXPECT_EQ(job.Cells.ColCount(), 2);
    EXPECT_EQ(job.Cells.Cell(0, 0).Text, "改过");
    EXPECT_EQ(job.Cells.Cell(1, 4).Text, "新行");
    EXPECT_EQ(job.Cells.Captions, (std::vector<std::string>{"名称", "金额"}));
    // The job keeps the list as it was set, 9 included, so its length may exceed the column count
    // of Cells.
    EXPECT_EQ(job.PrintCols, (std::vector<int>{1, 2, 9}));
}

}  // namespace

}  // namespace test_printjob
