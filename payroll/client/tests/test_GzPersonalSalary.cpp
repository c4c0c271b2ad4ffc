// The personal salary ledger: employees of a department and its
// sub-departments, the chosen employee's year period by period, an empty
// ledger for a department without employees, and the batch print.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "K8_Frame_GzPersonalSalary.h"
#include "platform/screens/framemgr.h"

namespace test_GzPersonalSalary {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;

namespace {

// Adds what the ledger tests need to the base data: department 03 with no employees, 王五 in a
// department below 01, 赵六 in category 2, and sums in two years. Open then returns the hosted
// frame, or nullptr when there is no active form or it hosts another kind of frame.
struct TGzLedgerFixture : TGzFixture {
    TGzLedgerFixture() {
        session.Database()->ExecScript(
            "insert into JC_BM (RwID, StdCode, StdName, OrgGuid, PrntCode, \"LEVEL\") values "
            "(4, '03', '后勤处', 'G1', '|4|', -1);"
            "insert into Gz_EmployeeInfo (RwID, GzLbID, EmpGuid, EmployeeCode, EmployeeName, BMID) values "
            "(3, 1, '{E3}', '0003', '王五', 2), (4, 2, '{E4}', '0004', '赵六', 1);"
            "insert into Gz_SalarySum (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, SumOfRealPayOff) values "
            "(1, 1, 1, 2026, 1, 3000), (2, 1, 1, 2026, 2, 3100), (3, 1, 1, 2025, 12, 2900), "
            "(4, 1, 3, 2026, 1, 1800);");
        Dm();
    }
    TK8FrmPersonalSalary* Open() {
        platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, TK8FrmPersonalSalary::K8ClassID);
        auto* form = platform::ActiveForm();
        return form ? dynamic_cast<TK8FrmPersonalSalary*>(form->HostedFrame()) : nullptr;
    }
};

// The texts of the ledger's data rows in the column of the caption.
std::vector<std::string> Column(const platform::TK8GridView& grid, const std::string& caption) {
    // Stays -1 when no header cell has the caption, and the result is then empty, just as for a
    // ledger without data rows. If a caption occurs twice, the last column wins.
    int col = -1;
    for (int c = 0; c < grid.ColCount(); ++c)
        if (grid.Cells(c, GzHeadRow) == caption) col = c;
    std::vector<std::string> out;
    if (col < 0) return out;
    // The tag in column 0 decides what counts as data; other rows below the header are left out.
    for (int r = GzFirstDataRow; r < grid.RowCount(); ++r)
        if (grid.Cell(0, r).Tag == GzDataRowTag) out.push_back(grid.Cells(col, r));
    return out;
}

}  // namespace

TEST(GzPersonalSalary, ADepartmentListsItsEmployeesAndThoseBelowAndShowsTheFirstLedger) {
    TGzLedgerFixture f;
    TK8FrmPersonalSalary* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // The lower limit follows the earliest seeded sum, December 2025.
    EXPECT_EQ(frame->SpnYear.MinValue, 2025);
    EXPECT_EQ(frame->SpnYear.Value(), 2026);
    // The node is addressed by the texts along its path from the root, separated by slashes.
    frame->Select("TvBmInfo", "所有部门/01  办公室");
    // 王五 of 0101 comes with 办公室; 赵六 belongs to the other category.
    ASSERT_EQ(frame->LvEmployee.Items.size(), 2u);
    // CellText takes the row first and then the column, the other way round from the grid's Cells.
    EXPECT_EQ(frame->LvEmployee.CellText(0, 0), "0001");
    EXPECT_EQ(frame->LvEmployee.CellText(0, 1), "张三");
    EXPECT_EQ(frame->LvEmployee.CellText(1, 1), "王五");
    // Nobody has been picked in the list yet: choosing the department selects its first employee
    // and loads that ledger.
    EXPECT_EQ(frame->LedgerQuery().EmployeeID, 1);
    // Employee 1 has three sums, but period 12 belongs to 2025 and stays out of the 2026 ledger.
    EXPECT_EQ(Column(frame->GvResult, "期间"), (std::vector<std::string>{"1", "2"}));
    frame->Select("LvEmployee", "0003");
    EXPECT_EQ(frame->LedgerQuery().EmployeeID, 3);
    EXPECT_EQ(Column(frame->GvResult, "期间"), (std::vector<std::string>{"1"}));
    // The year takes effect with the next choice of an employee.
    frame->SpnYear.SetValue(2025);
    // The choice moves from 0003 back to 0001, which reloads the ledger, now for 2025.
    frame->Select("LvEmployee", "0001");
    EXPECT_EQ(Column(frame->GvResult, "期间"), (std::vector<std::string>{"12"}));
    platform::ActiveForm()->Close(true);
}

TEST(GzPersonalSalary, ADepartmentWithoutEmployeesGivesAnEmptyLedger) {
    TGzLedgerFixture f;
    TK8FrmPersonalSalary* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // Choosing a department with employees first fills the ledger, so the next choice has
    // something to clear.
    frame->Select("TvBmInfo", "所有部门/01  办公室");
    frame->Select("TvBmInfo", "所有部门/03  后勤处");
    EXPECT_TRUE(frame->LvEmployee.Items.empty());
    // The employee of the previous department must not linger in the query; 0 stands for nobody
    // chosen.
    EXPECT_EQ(frame->LedgerQuery().EmployeeID, 0);
    EXPECT_TRUE(Column(frame->GvResult, "期间").empty());
    platform::ActiveForm()->Close(true);
}

TEST(GzPersonalSalary, BatchPrintPrintsFromTheSelectedEmployeeToTheLast) {
    TGzLedgerFixture f;
    TK8FrmPersonalSalary* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    frame->Execute("批量打印");  // nobody chosen: nothing printed
    EXPECT_TRUE(f.session.Printed().Jobs().empty());
    frame->Select("TvBmInfo", "所有部门/01  办公室");
    frame->Execute("批量打印");
    // One job for each of the two employees, since choosing the department put the selection on
    // the first.
    ASSERT_EQ(f.session.Printed().Jobs().size(), 2u);
    // The run moves the selection along and leaves it on the last employee, index 1.
    EXPECT_EQ(frame->LvEmployee.ItemIndex(), 1);
    frame->Execute("批量打印");
    // The second run starts from that last employee and adds one job: 2 + 1 = 3.
    EXPECT_EQ(f.session.Printed().Jobs().size(), 3u);
    platform::ActiveForm()->Close(true);
}

TEST(GzPersonalSalary, TheDepartmentCodeIsQuotedInTheEmployeeList) {
    // Needs neither fixture nor screen, as the text is built by a static method. The quote in 0'1
    // is doubled so that it stays inside the literal, and the % after the code takes in the
    // departments below: 01 also matches 0101.
    EXPECT_EQ(TK8FrmPersonalSalary::EmployeeListSql(1, "0'1"),
              "select employeeinfo.rwid,employeeinfo.EmployeeCode,employeeinfo.EmployeeName\r\n"
              " from gz_employeeinfo employeeinfo left join jc_bm bm on employeeinfo.BMID=bm.rwid \r\n"
              " where employeeinfo.GzLBID = 1 and bm.StdCode like '0''1%' order by employeeinfo.EmployeeCode");
}

}  // namespace test_GzPersonalSalary
