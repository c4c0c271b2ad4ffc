// The client's data transfer for grids: files into a captioned grid, and a
// grid out to a file, through the transfer atom.
#include "test_util.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/text.h"
#include "platform/testing/scripteduser.h"
#include "platform/screens/gridview.h"
#include "platform/sharedclient.h"
#include "platform/sheet/workbook.h"

namespace test_transatom {

using namespace platform;
using namespace platform::sharedclient;
using platform::testing::ErrorOf;

namespace {

namespace fs = std::filesystem;

// Each test's own folder.
struct TempDir : platform::testing::TTempDir {
    TempDir() : TTempDir("k8ta-") {}
};

// The count sheet's grid: row 1 holds the captions of columns 1 to 5.
void CountGrid(TK8GridView& grid) {
    // Six columns are numbered 0 to 5, so the captions start at column 1 and column 0 has none.
    // Row 2 is the only data row.
    grid.SetColCount(6);
    grid.SetRowCount(3);
    const char* captions[] = {"资产编号", "资产名称", "部    门", "盘点标志", "备    注"};
    for (int c = 1; c <= 5; ++c) grid.SetCells(c, 1, captions[c - 1]);
    // An old row, so that an import which appended to the grid instead of replacing its rows would
    // show.
    grid.SetCells(1, 2, "旧行");
}

std::string ReadFile(const fs::path& p) {
    // Binary mode keeps CR LF as it stands in the file, which the comparisons below count on.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(TransDataAtom, AFileFillsTheGridByCaption) {
    TempDir dir;
    const fs::path csv = dir.path / "盘点.csv";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read. Its columns stand in another order than the grid's, 多余 has no column in the
    // grid, and one name holds a comma inside quotes.
    std::ofstream(csv, std::ios::binary) << toGbk(
        "资产名称,资产编号,多余,盘点标志\r\n"
        "\"办公楼, 一号\",A001,x,1\r\n"
        "车辆,A002,y,0\r\n");
    TK8GridView grid;
    CountGrid(grid);
    TTransDataService service;
    // Registered before the atom is sent, so that DoFilterObject below finds a service to handle
    // it.
    service.RegisterObjFilter();
    TScriptedUser user;
    user.ExpectOpenFile(csv.string());
    TGridImport import(&grid, 1);
    TTransDataFilterAtom atom;
    atom.Data.SourceClassID = 0x12640018;
    atom.Data.Kind = tdkReceive;
    atom.GridObject = &import;
    const auto answer = DoFilterObject(atom, 0);
    EXPECT_TRUE(answer.Handled && answer.Result);
    // Row 0, the caption row 1 and the two records of the file make 4.
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Cells(1, 2), "A001");
    EXPECT_EQ(grid.Cells(2, 2), "办公楼, 一号");
    EXPECT_EQ(grid.Cells(3, 2), "");  // no 部门 in the file
    EXPECT_EQ(grid.Cells(4, 3), "0");
    EXPECT_EQ(grid.Cells(1, 1), "资产编号");  // captions stay
    EXPECT_EQ(import.FileName, csv.string());

    // The same atom is sent again and the dialog is cancelled: the result is false and the cells
    // keep what the first import gave them.
    user.ExpectFileDialogCancel(false);
    EXPECT_FALSE(DoFilterObject(atom, 0).Result);
    EXPECT_EQ(grid.Cells(1, 2), "A001");
    user.Verify();
}

TEST(TransDataAtom, WorkbooksAndUtf8TextAreReadToo) {
    TempDir dir;
    TSheetData sheet("盘点");
    // The captions are written as an ordinary first row, which the import then has to take as the
    // caption row.
    sheet.AppendRow({TSheetCell::MakeText("资产编号"), TSheetCell::MakeText("盘点标志")});
    sheet.AppendRow({TSheetCell::MakeText("A9"), TSheetCell::MakeNumber(1)});
    const std::string xlsx = (dir.path / "盘点.xlsx").string();
    WriteWorkbook(xlsx, {sheet});
    TK8GridView grid;
    CountGrid(grid);
    TGridImport import(&grid, 1);
    TTransDataService::ReceiveFile(import, xlsx);
    // Row 0, the caption row and one record: the old row was replaced, not added to.
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(1, 2), "A9");
    // The number cell 1 arrives as the text "1", without decimals.
    EXPECT_EQ(grid.Cells(4, 2), "1");
    EXPECT_EQ(grid.Cells(2, 2), "");  // the old row is gone

    const fs::path txt = dir.path / "a.txt";
    // The three bytes in front are the UTF-8 byte order mark. It must not become part of the first
    // caption, or 资产编号 would match no column. Fields are split at tabs here and lines end in LF
    // alone.
    std::ofstream(txt, std::ios::binary) << "\xEF\xBB\xBF资产编号\t备    注\nB1\t好\n";
    TTransDataService::ReceiveFile(import, txt.string());
    // The caption is matched with its inner spaces and leads to column 5.
    EXPECT_EQ(grid.Cells(5, 2), "好");

    const fs::path none = dir.path / "none.csv";
    std::ofstream(none) << "甲,乙\n1,2\n";
    EXPECT_EQ(ErrorOf([&] { TTransDataService::ReceiveFile(import, none.string()); }),
              "文件“" + none.string() + "”中没有与表格对应的列。");
    // B1 comes from the text file before: a file with no matching column is refused before the
    // grid is touched.
    EXPECT_EQ(grid.Cells(1, 2), "B1");
    // The .dbf file is never created, so this holds only that some error is raised, not which one.
    EXPECT_NE(ErrorOf([&] { TTransDataService::ReceiveFile(import, (dir.path / "x.dbf").string()); }), "(no error)");
}

TEST(TransDataAtom, AGridIsWrittenThroughTheSaveDialog) {
    TempDir dir;
    TK8GridView grid;
    // This grid starts at column 0 with its captions in row 0, unlike CountGrid's, so CaptionRow
    // and FirstCol are set to 0 below.
    grid.SetColCount(2);
    grid.SetRowCount(3);
    grid.SetCells(0, 0, "资产编号");
    grid.SetCells(1, 0, "资产名称");
    grid.SetCells(0, 1, "A1");
    grid.SetCells(1, 1, "楼,房");
    grid.SetCells(0, 2, "A2");
    grid.SetCells(1, 2, "车");
    TGridImport out(&grid, 1);
    out.CaptionRow = 0;
    out.FirstCol = 0;
    TTransDataService service;
    service.RegisterObjFilter();
    TScriptedUser user;
    const fs::path csv = dir.path / "传出.csv";
    user.ExpectSaveFile(csv.string());
    TTransDataFilterAtom atom;
    atom.Data.SourceClassID = 0x12630012;
    atom.Data.Kind = tdkSend;
    atom.GridObject = &out;
    EXPECT_TRUE(DoFilterObject(atom, 0).Result);
    // Only the value with a comma is quoted, each record ends in CR LF, and the file is in GBK.
    EXPECT_EQ(fromGbk(ReadFile(csv)), "资产编号,资产名称\r\nA1,\"楼,房\"\r\nA2,车\r\n");

    const std::string xlsx = (dir.path / "传出.xlsx").string();
    TTransDataService::SendFile(out, xlsx);
    const TSheetData back = ReadWorkbookSheet(xlsx, 0, true);
    EXPECT_EQ(back.Captions, (std::vector<std::string>{"资产编号", "资产名称"}));
    // The captions were read apart from the data, so row 0 is the first record, and column 1 of it
    // is the name that stood in the grid at column 1, row 1.
    EXPECT_EQ(back.CellText(1, 0), "楼,房");
    user.Verify();
}

}  // namespace test_transatom
