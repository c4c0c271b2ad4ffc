// The payroll import: wage-item values of a pay-off from a workbook.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GzFixture.h"
#include "K8_Frame_GzImportData.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/gridview.h"
#include "platform/sheet/gridsheet.h"
#include "platform/testing/tempdir.h"

namespace test_GzImportData {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;

namespace {

// Category 1's March pay-off for 张三 (0001) and 李四 (0002), and 张三's February one.
struct TGzImportFixture : TGzFixture {
    platform::testing::TTempDir dir{"gzimport"};
    // The amounts differ in every row and column, so a value written to the wrong employee, period
    // or item shows up. Rows 11 and 13 belong to the same employee and differ in the period, March
    // against February.
    TGzImportFixture() {
        Dm();
        session.Database()->ExecScript(
            "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo, F1, F2, F3) values "
            "(11, 1, 1, 2026, 3, 0, 3000, 100, 10), (12, 1, 2, 2026, 3, 0, 4000, 200, 20), "
            "(13, 1, 1, 2026, 2, 0, 2900, 50, 5)");
    }
    // A workbook of the rows (row 1 the header).
    std::string Workbook(const std::vector<std::vector<std::string>>& rows) {
        // Builds the sheet through a grid because SaveGridToXls takes one. With no fixed rows or
        // columns, rows[r][c] goes to column c of row r; SetCells takes the column first.
        platform::TK8GridView grid(nullptr, "g");
        grid.SetFixedRows(0);
        grid.SetFixedCols(0);
        grid.SetRowCount(int(rows.size()));
        // The header row sets the width, so rows must not be empty and no row may be longer than
        // the first.
        grid.SetColCount(int(rows[0].size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) grid.SetCells(int(c), int(r), rows[r][c]);
        const std::string file = (dir.path / "工资.xlsx").string();
        std::filesystem::remove(file);  // a workbook that exists would get the sheet added
        platform::SaveGridToXls(grid, file);
        return file;
    }
    // Opens the dialog, checks the items, names the file and runs the import; answers the modal result.
    int Run(const std::vector<std::string>& items, const std::string& file,
            const std::function<void(TFrmGzImportData&)>& more = {}) {
        // The handler does all the work while OpenFrame is running. The optional more step comes
        // after the items and the file are set and just before 执行, so it can still change or check
        // what the import will use.
        session.User().ExpectModalFrame(TFrmGzImportData::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
            auto& dlg = dynamic_cast<TFrmGzImportData&>(frame);
            for (const auto& item : items) dlg.LvItems.UserCheck(item);
            dlg.EdtFile.SetText(file);
            if (more) more(dlg);
            dlg.Execute("执行");
            // A refused or ignored 执行 leaves the dialog open, and the modal call would not come
            // back. Cancelling here turns that case into mrCancel, so callers can tell it from a
            // completed import, which answers mrOk.
            if (dlg.GetModalResult() == platform::mrNone) dlg.Execute("取消");
        });
        return platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TFrmGzImportData::K8ClassID);
    }
    // The column name is joined into the text because SQL cannot bind an identifier, so column
    // must be a literal name from the test. The row identifier is bound as a parameter.
    double Amount(int rwid, const char* column) const {
        return session.Database()
            ->QueryValue(std::string("select ") + column + " from Gz_SalaryDetail where RwID = ?", {rwid})
            .AsDouble();
    }
};

}  // namespace

TEST(GzImportData, CheckedItemsTakeTheColumnsInListOrder) {
    TGzImportFixture f;
    // The headers are not read: the first value column goes to the first checked item of the list.
    const std::string file = f.Workbook({{"编号", "奖金", "基本工资"}, {"0002", "4100.5", "250"}, {"0009", "1", "2"}});
    f.session.User().ExpectModalFrame(TFrmGzImportData::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TFrmGzImportData&>(frame);
        EXPECT_EQ(dlg.Caption(), "导入数据");
        ASSERT_EQ(dlg.LvItems.Items.size(), 3u);  // the visible items in use
        EXPECT_EQ(dlg.LvItems.CellText(0, 0), "基本工资");
        EXPECT_EQ(dlg.LvItems.CellText(2, 1), "F3");
        // Year and period come preset to 2026 and 3. They decide which pay-off is written, which
        // is why row 13 of February must keep its 2900.
        EXPECT_EQ(dlg.EdtYear.Value(), 2026);
        EXPECT_EQ(dlg.EdtPeriod.Value(), 3);
        // Checked in the opposite order to the list, and the sheet's headings are swapped too.
        // Only the list order counts: 基本工资 stands first, so 4100.5 goes to F1 although its heading
        // says 奖金, and 250 goes to F2.
        dlg.LvItems.UserCheck("奖金");
        dlg.LvItems.UserCheck("基本工资");
        dlg.EdtFile.SetText(file);
        dlg.Execute("执行(&E)");
    });
    EXPECT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TFrmGzImportData::K8ClassID),
              platform::mrOk);
    // Row 12 is the March row of 0002, the employee named in the sheet. The line for 0009, for
    // which the fixture inserts no pay-off row, does not stop the import.
    EXPECT_DOUBLE_EQ(f.Amount(12, "F1"), 4100.5);
    EXPECT_DOUBLE_EQ(f.Amount(12, "F2"), 250);
    EXPECT_DOUBLE_EQ(f.Amount(11, "F1"), 3000);  // another employee
    EXPECT_DOUBLE_EQ(f.Amount(13, "F1"), 2900);  // another period
    f.session.User().Verify();
}

TEST(GzImportData, OnlyTheHeaderChangesNothingAndClosesTheDialog) {
    TGzImportFixture f;
    // One checked item matches the two columns, so the sheet is accepted. With no data rows there
    // is nothing to write, yet the dialog still closes with mrOk.
    EXPECT_EQ(f.Run({"基本工资"}, f.Workbook({{"编号", "基本工资"}})), platform::mrOk);
    EXPECT_DOUBLE_EQ(f.Amount(11, "F1"), 3000);
    // Nothing checked, or no file: 执行 does nothing.
    EXPECT_EQ(f.Run({}, f.Workbook({{"编号", "基本工资"}, {"0001", "1"}})), platform::mrCancel);
    // An item is checked but the file name is empty, so 执行 leaves the dialog open and Run cancels
    // it.
    EXPECT_EQ(f.Run({"基本工资"}, ""), platform::mrCancel);
    EXPECT_DOUBLE_EQ(f.Amount(11, "F1"), 3000);
    f.session.User().Verify();
}

TEST(GzImportData, BadSheetsAndCellsAreRefusedWithNothingChanged) {
    TGzImportFixture f;
    struct Case {
        std::vector<std::vector<std::string>> rows;
        const char* message;
    };
    // One item is checked, so a sheet must have two columns and the first case has one too many.
    // Rows in the messages count the header as row 1, so the second data row is row 3. An empty
    // cell is refused and not taken as zero. In the last case the amount 0 is a proper number, so
    // the quotes in the employee code alone cause the refusal.
    const Case cases[] = {
        {{{"编号", "基本工资", "奖金"}, {"0001", "1", "2"}}, "Excel表的列有误!"},
        {{{"编号", "基本工资"}, {"0001", "3500"}, {"0002", "12a"}}, "第3行第2列的值“12a”不是数字，未导入任何数据。"},
        {{{"编号", "基本工资"}, {"0001", "3500"}, {"0002", ""}}, "第3行第2列的值“”不是数字，未导入任何数据。"},
        {{{"编号", "基本工资"}, {"0001' or '1'='1", "0"}}, "第2行的员工编号“0001' or '1'='1”含有引号，未导入任何数据。"},
    };
    for (const Case& c : cases) {
        const std::string file = f.Workbook(c.rows);
        f.session.User().ExpectModalFrame(TFrmGzImportData::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
            auto& dlg = dynamic_cast<TFrmGzImportData&>(frame);
            dlg.LvItems.UserCheck("基本工资");
            dlg.EdtFile.SetText(file);
            // The message appears during 执行, so it has to be expected before the button is
            // pressed.
            f.session.User().ExpectMessage(c.message);
            dlg.Execute("执行");
            EXPECT_EQ(dlg.GetModalResult(), platform::mrNone) << c.message;  // the dialog stays
            dlg.Execute("取消(&C)");
        });
        EXPECT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TFrmGzImportData::K8ClassID),
                  platform::mrCancel);
        f.session.User().Verify();
    }
    // In the second and third cases the line for 0001 holds a good 3500 and only the line after it
    // is bad. The old 3000 shows that the good line was not written on its own.
    EXPECT_DOUBLE_EQ(f.Amount(11, "F1"), 3000);
    EXPECT_DOUBLE_EQ(f.Amount(12, "F1"), 4000);
}

TEST(GzImportData, AFileThatIsNoWorkbookIsTold) {
    TGzImportFixture f;
    const std::string file = (f.dir.path / "工资.xls").string();
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the dialog reads it. The content is plain text under a workbook's
    // extension.
    std::ofstream(file) << "编号,基本工资\n0001,3500\n";
    f.session.User().ExpectModalFrame(TFrmGzImportData::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TFrmGzImportData&>(frame);
        dlg.LvItems.UserCheck("基本工资");
        dlg.EdtFile.SetText(file);
        try {
            // Calls Import directly and not through 执行, so that the exception arrives here.
            // Catching it inside the handler also lets the 取消 below close the dialog.
            dlg.Import();
            ADD_FAILURE();
        } catch (const platform::EQELException& e) {
            EXPECT_NE(e.Message().find("工资.xls"), std::string::npos);
        }
        dlg.Execute("取消");
    });
    platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TFrmGzImportData::K8ClassID);
    EXPECT_DOUBLE_EQ(f.Amount(11, "F1"), 3000);
    f.session.User().Verify();
}

}  // namespace test_GzImportData
