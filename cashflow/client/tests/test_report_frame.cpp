// The statement view: opened by the automatic run's request without a
// dialog, editing with recalculation, a refused value, saving one period,
// the check report, source analysis of a main item, the selection dialog's
// checks and its cancel.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "K8_Frame_Report.h"
#include "ReportSelect.h"
#include "k8_xjll_infofrom.h"
#include <filesystem>

#include "platform/core/text.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/workbook.h"
#include "platform/testing/tempdir.h"
#include "statement_fixture.h"

namespace test_report_frame {

using namespace cashflow_client;
using cashflow_test::TStatementSession;

namespace {

// Binary mode keeps the bytes as they are on disk, so a test can look for a byte order mark or a
// CRLF. A file that can't be opened gives an empty string.
std::string FileText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The grid row of a line number (-1 when none).
int GridRow(TK8_Report_Frame& frame, const std::string& line) {
    // Column 2 holds the line numbers as text and is compared whole, so "1" does not stop at "10"
    // or "21". Row 0 is skipped, and the first match wins when two rows share a number.
    for (int r = 1; r < frame.K8ReportGridView.RowCount(); ++r)
        if (frame.K8ReportGridView.Cells(2, r) == line) return r;
    return -1;
}

// Opens the report frame the way the automatic run does: the selection travels in an atom marked
// IsAutoReport, and act works on the frame while it is open. An ASSERT that fails inside act
// leaves only act, so the frame still gets its modal result and the test goes on after this call.
int OpenAuto(TStatementSession& f, const TReportSelectRec& selection, std::function<void(TK8_Report_Frame&)> act) {
    TK8ReportAtom report;
    report.IsAutoReport = true;
    *report.ReportSelectRec = selection;
    // The carrier is given the address of the local atom, so both must stay alive until
    // ShowModalFrame returns.
    TK8ReportFilterAtom carrier(&report);
    // The expected frame is registered before it is shown, because the modal call below returns
    // only after the frame has closed and act has run.
    f.session.User().ExpectModalFrame(TK8_Report_Frame::K8ClassID, [act](platform::TQELClientBaseFrame& frame) {
        act(dynamic_cast<TK8_Report_Frame&>(frame));
        frame.SetModalResult(1);
    });
    return platform::GetFrameMgr().ShowModalFrame(nullptr, TK8_Report_Frame::K8ClassID, &carrier);
}

}  // namespace

// Walks one frame through a whole session on period 3; each step builds on the grid and the saved
// rows left by the one before, so the order of the blocks matters.
TEST(ReportFrame, AutomaticRequestBuildsAtOnceAndEditsRecalculateAndSave) {
    TStatementSession f;
    OpenAuto(f, TStatementSession::Months(3, 3), [&f](TK8_Report_Frame& frame) {
        EXPECT_TRUE(frame.IsAutoReport());
        EXPECT_EQ(frame.Caption(), "现金流量表");
        EXPECT_EQ(frame.K8ReportTitle.Caption(), "月现金流量表");
        EXPECT_EQ(frame.K8TimeInfoLabel.Caption(), "会计期：第3期");
        auto& grid = frame.K8ReportGridView;
        EXPECT_EQ(grid.Cells(3, 1), "本期数");
        EXPECT_EQ(grid.Cells(4, 1), "累计数");
        // Rows are found by line number and not by a fixed index, as their position depends on
        // which items the statement shows.
        const int line1 = GridRow(frame, "1"), line21 = GridRow(frame, "21");
        ASSERT_GT(line1, 0);
        EXPECT_EQ(grid.Cells(3, line21), "120");
        // Visible and Enabled are read after Update, which brings the action in line with the
        // present state of the frame.
        frame.ActionSave.Update();
        EXPECT_TRUE(frame.ActionSave.Visible());
        frame.ActionCalc.Update();
        EXPECT_FALSE(frame.ActionCalc.Enabled());

        // The hint has to be expected before the edit that raises it. The refused "12x" leaves the
        // old amount 100 in the cell and does not count as a change.
        f.session.User().ExpectHint("请输入有效的数值。");
        grid.UserEditCell(3, line1, "12x");
        EXPECT_EQ(grid.Cells(3, line1), "100");
        EXPECT_FALSE(frame.IsModified());

        grid.UserEditCell(3, line1, "200");
        frame.ActionCalc.Update();
        EXPECT_TRUE(frame.ActionCalc.Enabled());
        frame.ActionCalc.Execute();
        EXPECT_EQ(grid.Cells(3, GridRow(frame, "21")), "220");
        // Calculating clears the modified state, so a recalculated statement counts as unmodified
        // although it has not been saved yet.
        EXPECT_FALSE(frame.IsModified());

        // No question is expected here, since period 3 has no saved rows yet. The row with XJXMID
        // -10 is the operating net, saved with its recalculated 220.
        frame.ActionSave.Execute();
        EXPECT_EQ(f.Rows("select CurrPrice from XJLL_Report where Period = 3 and XJXMID = -10"), "220");
        // Now period 3 has saved rows, so saving asks first. The answer is no: the table must
        // still hold 200 for item 101 although the grid already shows 300.
        f.session.User().ExpectAsk("第三期报表数据曾经保存，是否覆盖？", false);
        grid.UserEditCell(3, GridRow(frame, "1"), "300");
        frame.ActionSave.Execute();
        EXPECT_EQ(f.Rows("select CurrPrice from XJLL_Report where Period = 3 and XJXMID = 101"), "200");

        // The check report opens as a modal form of its own and has to be closed from inside the
        // callback, or the Execute below would not come back.
        f.session.User().ExpectModalForm("Form_xjllinfo", [](platform::TForm& form) {
            auto& info = dynamic_cast<TForm_xjllinfo&>(form);
            EXPECT_EQ(info.Caption(), "现金流量检测报告");
            EXPECT_EQ(info.TitleEdit.Text(), "现金流量出表报告");
            EXPECT_NE(info.InfoMemo.Text().find("检查不平衡！"), std::string::npos);
            info.CloseButton.UserClick();
        });
        frame.ActionReport.Execute();
    });
    f.session.User().Verify();
}

// 计算 only totals typed values: while it waits, a press says why and, on a
// statement of read but not yet analysed vouchers, which step gives amounts.
TEST(ReportFrame, CalcWaitingSaysWhyAndWhereTheAmountsComeFrom) {
    // An empty sql leaves the fixture's analysed vouchers as they are; hint is the text expected
    // while the action is still disabled.
    struct Case {
        const char* name;
        const char* sql;
        const char* hint;
    };
    // The second script resets the analysis of the vouchers and deletes both the supplementary
    // rules and the saved statements, so that no source of amounts is left for the built
    // statement.
    const Case cases[] = {
        {"analysed vouchers", "", "改动表中的金额后才能用它重算合计"},
        {"read, not analysed",
         "update XJLL_ZBVchrItem set HasAnaled = 0, XJXMID = 0, AnalPrice = 0; delete from XJLL_FBXMQSSZ; "
         "delete from XJLL_Report",
         "表中还没有金额：读取的凭证要先分析出现金流量项目，请在“自动生成”中选择“开始”；"
         "改动表中的金额后再用“计算”重算合计"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStatementSession f;
        // Tests the first character, so an empty string runs no script. The script must run before
        // the frame opens, because the statement is built on opening.
        if (*c.sql) f.Db().ExecScript(c.sql);
        OpenAuto(f, TStatementSession::Months(3, 3), [&c](TK8_Report_Frame& frame) {
            frame.ActionCalc.Update();
            EXPECT_FALSE(frame.ActionCalc.Enabled());
            EXPECT_EQ(frame.ActionCalc.Hint(), c.hint);
            // A typed amount is enough to enable the action, and the hint that explained the
            // waiting disappears.
            frame.K8ReportGridView.UserEditCell(3, GridRow(frame, "1"), "80");
            frame.ActionCalc.Update();
            EXPECT_TRUE(frame.ActionCalc.Enabled());
            EXPECT_EQ(frame.ActionCalc.Hint(), "");
            frame.ActionCalc.Execute();
            // With the fixture's amounts the net is 80 + 50 - 30 = 100; in the second case nothing
            // but the typed 80 is there, so the net is 80.
            EXPECT_EQ(frame.K8ReportGridView.Cells(3, GridRow(frame, "21")), *c.sql ? "80" : "100");
            // After the calculation the action waits again, now with the general hint in both
            // cases, also where the longer one was shown first.
            frame.ActionCalc.Update();
            EXPECT_EQ(frame.ActionCalc.Hint(), "改动表中的金额后才能用它重算合计");
        });
        f.session.User().Verify();
    }
}

TEST(ReportFrame, AFailingSaveIsToldAndKeepsTheSavedStatement) {
    TStatementSession f;
    // Ordering by RwID makes the two snapshots comparable as plain strings. The first is taken
    // before changes to the table are refused.
    const std::string before = f.Rows("select * from XJLL_Report order by RwID");
    f.RefuseChangesOf("XJLL_Report");
    // The refusal comes from the database side, so the frame gets as far as sending the save,
    // tells the user and must leave the earlier rows unchanged.
    OpenAuto(f, TStatementSession::Months(3, 3), [&f](TK8_Report_Frame& frame) {
        f.session.User().ExpectHint("报表数据保存失败！");
        frame.ActionSave.Execute();
    });
    EXPECT_EQ(f.Rows("select * from XJLL_Report order by RwID"), before);
    f.session.User().Verify();
}

// A statement is saved for a single period, so the save action is hidden for the range 2 to 4. The
// second half opens a date statement in the same session and checks its titles.
TEST(ReportFrame, ARangeHidesSaveAndDatesTitleTheView) {
    TStatementSession f;
    OpenAuto(f, TStatementSession::Months(2, 4), [](TK8_Report_Frame& frame) {
        frame.ActionSave.Update();
        EXPECT_FALSE(frame.ActionSave.Visible());
        EXPECT_EQ(frame.K8TimeInfoLabel.Caption(), "会计期：第2至4期");
    });
    OpenAuto(f, TStatementSession::Days(1, 3), [](TK8_Report_Frame& frame) {
        EXPECT_EQ(frame.Selection().SelectType, rstDate);
        EXPECT_EQ(frame.K8ReportTitle.Caption(), "日现金流量表");
        EXPECT_EQ(frame.K8TimeInfoLabel.Caption(), "日期：2026-03-01至2026-03-03");
        // Columns 0 to 2 are the id, the name and the line number; three days fill columns 3 to 5,
        // which puts the total in column 6.
        EXPECT_EQ(frame.K8ReportGridView.Cells(6, 1), "合计数");
    });
}

TEST(ReportFrame, SourceAnalysisOfAMainItemCell) {
    TStatementSession f;
    OpenAuto(f, TStatementSession::Months(3, 3), [](TK8_Report_Frame& frame) {
        auto& grid = frame.K8ReportGridView;
        // The action is a switch: once the analysis is on, its caption offers to turn it off. It
        // stays on for the selections below, which show or hide the panel by the chosen cell.
        frame.ActionSource.Execute();
        EXPECT_EQ(frame.ActionSource.Caption(), "屏蔽来源分析");
        // UserSelect takes the cell as "column,row"; column 3 holds the amounts of the period.
        grid.UserSelect("3," + std::to_string(GridRow(frame, "10")));
        // The grids of the panel are read next, so the callback stops here if the panel did not
        // appear.
        ASSERT_TRUE(frame.K8AnalSrcDataPnl.Visible());
        EXPECT_TRUE(frame.SrcItemSheet.TabVisible);
        EXPECT_FALSE(frame.FmlSheet.TabVisible);
        auto& src = frame.K8SrcItemGridView;
        EXPECT_EQ(src.Cells(2, 1), "记3");
        EXPECT_EQ(src.Cells(4, 1), "6602管理费用");
        EXPECT_EQ(src.Cells(5, 1), "现金");
        EXPECT_EQ(src.Cells(7, 1), "-30.00");
        // The sum grid has the account code and name in separate columns, while the entry grid
        // above joins them as "6602管理费用".
        EXPECT_EQ(frame.K8SumGridView.Cells(0, 1), "6602");
        EXPECT_EQ(frame.K8SumGridView.Cells(1, 1), "管理费用");
        grid.UserSelect("3," + std::to_string(GridRow(frame, "9")));  // a subtotal row
        EXPECT_FALSE(frame.K8AnalSrcDataPnl.Visible());
        grid.UserSelect("4," + std::to_string(GridRow(frame, "10")));  // the accumulated column
        EXPECT_FALSE(frame.K8AnalSrcDataPnl.Visible());
        // A supplementary line is explained by its formula: the other tab shows account 6001 with
        // 90.00. The rfind with position 0 checks that the memo begins with the given text.
        grid.UserSelect("3," + std::to_string(GridRow(frame, "57")));
        EXPECT_TRUE(frame.FmlSheet.TabVisible);
        EXPECT_EQ(frame.K8FmlListGridView.Cells(0, 1), "6001");
        EXPECT_EQ(frame.K8FmlListGridView.Cells(4, 1), "90.00");
        EXPECT_EQ(frame.K8Memo.Text().rfind("净利润＝", 0), 0u);
    });
}

TEST(ReportFrame, ExportWritesAWorkbookAndReplacesOnlyAfterYes) {
    TStatementSession f;
    platform::testing::TTempDir folder("cashflow_export_");
    const std::string file = (folder.path / "现金流量表.xls").string();
    OpenAuto(f, TStatementSession::Months(3, 3), [&](TK8_Report_Frame& frame) {
        // The first export meets no existing file, so a file name is all that is asked for.
        f.session.User().ExpectSaveFile(file);
        frame.ExportToExcel.Execute();
        ASSERT_TRUE(std::filesystem::exists(file));
        const auto size = std::filesystem::file_size(file);
        EXPECT_GT(size, 0u);
        // Cutting the file to 3 bytes leaves a mark: a size still at 3 after the next export shows
        // that the file was not written again.
        std::filesystem::resize_file(file, 3);
        f.session.User().ExpectSaveFile(file).ExpectAsk("文件" + file + "已经存在，是否要替换？", false);
        frame.ExportToExcel.Execute();
        EXPECT_EQ(std::filesystem::file_size(file), 3u);
        // The same question answered with yes replaces the 3-byte remainder.
        f.session.User().ExpectSaveFile(file).ExpectAsk("文件" + file + "已经存在，是否要替换？", true);
        frame.ExportToExcel.Execute();
        // The whole workbook again (its stored time may change its size by a byte).
        EXPECT_GT(std::filesystem::file_size(file), size - 64);
        // "PK" is the signature that starts a ZIP container, so the content is a zipped workbook
        // although the name ends in .xls.
        std::ifstream replaced(file, std::ios::binary);
        char magic[2] = {};
        replaced.read(magic, 2);
        EXPECT_EQ(std::string(magic, 2), "PK");
    });
    f.session.User().Verify();
}

// What a person opens: the columns the screen shows under the statement's
// title row, no internal ids, no tabs, line numbers and amounts as numbers
// in their format, and the format the file name asks for.
TEST(ReportFrame, ExportWritesTheShownStatementWithNumbersInTheFormatTheNameAsks) {
    // Exports the same statement under two names and reads both files back. The capital letters in
    // "cf.CSV" make sure that the extension is recognised whatever its case.
    TStatementSession f;
    platform::testing::TTempDir folder("cashflow_export_");
    const std::string xls = (folder.path / "cf.xls").string(), csv = (folder.path / "cf.CSV").string();
    OpenAuto(f, TStatementSession::Months(3, 3), [&](TK8_Report_Frame& frame) {
        const int line21 = GridRow(frame, "21");
        ASSERT_GT(line21, 1);
        // The name is trimmed here and on the sheet's side, so the comparison does not depend on
        // indentation.
        const std::string name21 = platform::Trim(frame.K8ReportGridView.Cells(1, line21));
        f.session.User().ExpectSaveFile(xls);
        frame.ExportToExcel.Execute();
        f.session.User().ExpectSaveFile(csv);
        frame.ExportToExcel.Execute();

        const platform::TSheetData sheet = platform::ReadWorkbookSheet(xls, 0, true);
        ASSERT_EQ(sheet.Captions.size(), 4u);
        EXPECT_EQ(sheet.Captions[1], "行号");
        EXPECT_EQ(sheet.Captions[2], "本期数");
        EXPECT_EQ(sheet.Captions[3], "累计数");
        // The grid counts row 0 and the title row 1, while the sheet's captions are not part of
        // its rows, hence the 2 less.
        EXPECT_EQ(sheet.RowCount(), frame.K8ReportGridView.RowCount() - 2);
        int found = -1;
        for (int r = 0; r < sheet.RowCount(); ++r) {
            EXPECT_FALSE(sheet.Cell(0, r).IsNumber()) << "row " << r;  // no ids in column A
            EXPECT_EQ(sheet.CellText(0, r).find('\t'), std::string::npos) << sheet.CellText(0, r);
            if (sheet.Cell(1, r).IsNumber() && sheet.Cell(1, r).Number == 21) found = r;
        }
        ASSERT_GE(found, 0);
        EXPECT_EQ(platform::Trim(sheet.CellText(0, found)), name21);
        ASSERT_TRUE(sheet.Cell(2, found).IsNumber());
        EXPECT_EQ(sheet.Cell(2, found).Number, 120);
        const auto formats = platform::WorkbookNumberFormats(xls, 0);
        // Data rows count from 0 and the captions take sheet row 1, so data row 0 is sheet row 2;
        // a found of 6, for example, means cell C8.
        const auto format = formats.find("C" + std::to_string(found + 2));
        ASSERT_NE(format, formats.end());
        EXPECT_EQ(format->second, "#,##0.00");

        const std::string text = FileText(csv);
        // The UTF-8 byte order mark has to be the very first thing in the file, which is what
        // rfind from position 0 checks.
        EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u);  // CSV text, not a zipped workbook
        EXPECT_EQ(text.find("PK"), std::string::npos);
        EXPECT_EQ(text.find('\t'), std::string::npos);
        EXPECT_NE(text.find(",行号,本期数,累计数\r\n"), std::string::npos);
        // CSV has no cell formats, so the amount is written as formatted text, 120.00, where the
        // workbook holds the number 120. The last comma shows that the accumulated column follows.
        EXPECT_NE(text.find(name21 + ",21,120.00,"), std::string::npos) << text;
    });
    f.session.User().Verify();
}

// What the screen shows: item names (indented minor items by spaces, never
// a tab), no column of internal identifiers.
TEST(ReportFrame, TheStatementShowsItemNamesWithoutIdentifiersOrTabs) {
    TStatementSession f;
    OpenAuto(f, TStatementSession::Months(3, 3), [&](TK8_Report_Frame& frame) {
        const platform::TK8GridView& grid = frame.K8ReportGridView;
        // Column 0 carries the internal ids; it stays in the grid but must be hidden.
        EXPECT_FALSE(grid.Columns(0).Visible);
        int indented = 0;
        for (int r = 0; r < grid.RowCount(); ++r) {
            EXPECT_EQ(grid.Cells(1, r).find('\t'), std::string::npos) << grid.Cells(1, r);
            // Counts rows that begin with four spaces and have text after them; a cell of four
            // spaces alone does not count.
            if (grid.Cells(1, r).rfind("    ", 0) == 0 && grid.Cells(1, r).size() > 4) ++indented;
        }
        // Without this check the test would also pass for a statement that had lost its
        // indentation altogether.
        EXPECT_GT(indented, 0);
    });
    f.session.User().Verify();
}

// Shown without a carrier, the frame asks for the selection itself. Cancelling must return 0 and
// send no request; the counter is read after the fixture is set up, so its own requests do not
// matter.
TEST(ReportFrame, CancellingTheFirstSelectionClosesWithoutBuilding) {
    TStatementSession f;
    const int sent = f.Sent();
    f.session.User().ExpectModalForm("ReportSelectForm", [](platform::TForm& form) {
        dynamic_cast<TReportSelectForm&>(form).CancelButton.UserClick();
    });
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, TK8_Report_Frame::K8ClassID), 0);
    EXPECT_EQ(f.Sent(), sent);
    f.session.User().Verify();
}

// The three presses of OK happen in one callback: the first two are refused with a hint and leave
// the dialog open, and the third, with a valid range, closes it.
TEST(ReportSelect, ChecksKeepTheDialogOpen) {
    TStatementSession f;
    TReportSelectRec s = TStatementSession::Months(3, 3);
    f.session.User().ExpectModalForm("ReportSelectForm", [&f](platform::TForm& form) {
        auto& dlg = dynamic_cast<TReportSelectForm&>(form);
        // The selection starts as 3 to 3, so choosing period 2 as the end makes the range run
        // backwards.
        dlg.ToPeriodComboBox.UserSelect("第二期");
        f.session.User().ExpectHint("起始会计期不能大于终止会计期。");
        dlg.OkButton.UserClick();
        // Changing the page also changes the kind of statement, so the dates are checked from here
        // on and the wrong periods no longer hold up OK.
        dlg.PageControl.UserSelect("日流量表");
        dlg.ToDateEdit.SetDate(platform::EncodeDate(2026, 2, 1));
        f.session.User().ExpectHint("起始日期不能大于终止日期。");
        dlg.OkButton.UserClick();
        dlg.ToDateEdit.SetDate(platform::EncodeDate(2026, 3, 5));
        dlg.OkButton.UserClick();
    });
    // The selection goes in as months and comes back as dates. It is read only after the dialog
    // has reported acceptance.
    ASSERT_TRUE(CallReportSelect(nullptr, 3, s));
    EXPECT_EQ(s.SelectType, rstDate);
    EXPECT_EQ(s.ToDate, platform::EncodeDate(2026, 3, 5));
    f.session.User().Verify();
}

}  // namespace test_report_frame
