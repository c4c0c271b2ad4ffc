/*
 * Tests the ways a grid control's content leaves the program: into a workbook that is loaded back
 * into a second grid, into a sheet with or without the hidden rows, and into a tab-separated text
 * file. Each test fills a TK8GridView in code, addressing cells by column first and row second,
 * runs an export and checks the cells or the raw bytes that come out. Where a file dialog is
 * involved, a scripted user answers it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sheet/gridsheet.h"
#include "platform/screens/gridview.h"
#include "platform/sheet/workbook.h"
#include "platform/core/text.h"
#include "platform/testing/scripteduser.h"
#include "platform/testing/tempdir.h"

namespace test_gridsheet {

using namespace platform;

namespace {

std::string TempFile(const char* name) {
    // The name is the same in each run, so the caller removes the file before saving as well as
    // after loading.
    return (std::filesystem::temp_directory_path() / (std::string("k8_gridsheet_") + name)).string();
}

}  // namespace

TEST(GridSheet, GridWrittenToAWorkbookReadsBackIntoTheSameCells) {
    TK8GridView grid(nullptr, "gv");
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.SetCells(0, 0, "科目");
    grid.SetCells(1, 0, "金额");
    grid.SetCells(0, 1, "301 工资福利支出");
    grid.SetCellValue(1, 1, Variant(1234567.891));
    grid.SetCellValue(2, 1, Variant(int32_t(12)));
    grid.SetCells(3, 2, "0012");  // a code stays text, leading zeros and all
    grid.SetCellValue(1, 3, Variant(0.1 + 0.2));

    const std::string file = TempFile("roundtrip.xlsx");
    std::filesystem::remove(file);
    EXPECT_EQ(SaveGridToXls(grid, file, "用款计划"), "用款计划");

    TK8GridView back(nullptr, "back");
    LoadGridFromWorkbook(back, file);
    std::filesystem::remove(file);

    ASSERT_EQ(back.RowCount(), 4);
    ASSERT_EQ(back.ColCount(), 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(back.Cells(c, r), grid.Cells(c, r)) << c << "," << r;
    // Equal texts could hide a rounded value; comparing the doubles shows that the stored number
    // itself survived.
    EXPECT_EQ(back.CellValue(1, 1).AsDouble(), 1234567.891);
    EXPECT_EQ(back.CellValue(1, 3).AsDouble(), 0.1 + 0.2);
    EXPECT_FALSE(back.CellValue(3, 2).IsNumeric());
}

TEST(GridSheet, HiddenRowsStayOutOfTheExport) {
    TK8GridView grid(nullptr, "gv");
    grid.SetColCount(1);
    grid.SetRowCount(3);
    grid.SetCells(0, 0, "a");
    grid.SetCells(0, 1, "hidden");
    grid.SetCells(0, 2, "c");
    grid.SetRowVisible(1, false);
    const TSheetData visible = GridToSheet(grid, true);
    // With true the hidden row is left out and the rows below move up: grid row 2 becomes sheet
    // row 1.
    ASSERT_EQ(visible.RowCount(), 2);
    EXPECT_EQ(visible.CellText(0, 1), "c");
    EXPECT_EQ(GridToSheet(grid).RowCount(), 3);
}

}  // namespace test_gridsheet

namespace test_gridsheet {

namespace {
std::string ReadWholeFile(const std::string& file) {
    // Binary mode keeps CR LF as two bytes, so line ends can be compared.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(GridSheet, TextFileHoldsTheVisibleRowsInGbkWithCrLf) {
    platform::testing::TTempDir dir("k8_gridtext");
    TK8GridView grid(nullptr, "gv");
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.SetCells(0, 0, "姓名");
    grid.SetCells(1, 0, "实发");
    grid.SetCells(0, 1, "张\t三");  // a tab inside a cell would split the row
    grid.SetCells(1, 1, "3000.00");
    grid.SetCells(0, 2, "隐藏");
    grid.SetRowVisible(2, false);
    const std::string file = (dir.path / "out.txt").string();
    SaveGridToText(grid, file);
    // Tabs stand between cells. The third column is empty, which leaves a tab at the end of each
    // row; a one-column grid gives no tab.
    EXPECT_EQ(ReadWholeFile(file), toGbk("姓名\t实发\t\r\n张 三\t3000.00\t\r\n"));
}

TEST(GridSheet, TextExportGuideWritesTheChosenFileAndACancelWritesNothing) {
    platform::testing::TTempDir dir("k8_gridtext");
    TScriptedUser user;
    TK8GridView grid(nullptr, "gv");
    grid.SetColCount(1);
    grid.SetRowCount(1);
    grid.SetCells(0, 0, "A");
    const std::string file = (dir.path / "guide.txt").string();
    // The answer is queued before the call that opens the dialog.
    user.ExpectFileDialogCancel(true);
    EXPECT_FALSE(TextExportGuide(grid));
    EXPECT_FALSE(std::filesystem::exists(file));
    user.ExpectSaveFile(file);
    EXPECT_TRUE(TextExportGuide(grid));
    EXPECT_EQ(ReadWholeFile(file), "A\r\n");
    user.Verify();
}

}  // namespace test_gridsheet
