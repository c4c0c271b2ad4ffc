// The spending-plan grid logic: cutting, month columns, open months, typed
// amounts, generators, rejected-plan marking and the changed-line list.
#include <gtest/gtest.h>

#include <string>

#include "K8_Util_YKJHCtrl.h"
#include "platform/core/errors.h"
#include "platform/testing/fixture.h"
#include "platform/testing/scripteduser.h"

namespace test_plan_grid {

using namespace platform;
using namespace treasury_client;

namespace {

TEST(RoundToByCut, Table) {
    struct Case { int8_t digits; double value; double expected; };
    const Case cases[] = {
        {2, 1234.5, 1200},   {-1, -3.99, -3.9},  {-2, 1.239, 1.23},  {-2, -1.239, -1.23},
        {0, 12.99, 12},      {0, -12.99, -12},   {-2, 1e-7, 0},      {-2, 1.5e20, 1.5e20},
        {-2, 0.29, 0.29},    {-2, 1.005, 1.0},   {-4, 0.99999, 0.9999}, {-2, 33.333333333, 33.33},
        {-2, 0, 0},          {3, -98765.4, -98000}, {-1, 100.0 / 3, 33.3},
    };
    // An int8_t would be printed as a character, so it is cast to show the number.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundToByCut(c.digits, c.value), c.expected) << int(c.digits) << " " << c.value;
}

// Once the separators are gone the whole text must be a number: "12a" throws instead of giving 12.
TEST(StrToFloatEx, RemovesSeparators) {
    EXPECT_DOUBLE_EQ(StrToFloatEx("1,234,567.5", ","), 1234567.5);
    EXPECT_THROW(StrToFloatEx("12a", ","), std::exception);
}

TEST(YKJHLogic, MonthNames) {
    EXPECT_EQ(TYKJHLogic::GetYFNameByID(1), "一月");
    EXPECT_EQ(TYKJHLogic::GetYFNameByID(12), "十二月");
    EXPECT_THROW(TYKJHLogic::GetYFNameByID(13), EQELException);
}

// Holds a plan job, a grid and the logic joining them, with no screen around them. A test adjusts
// the logic, adds rows, calls Show and then reads cells.
struct PlanFixture {
    platform::testing::TTestSession session;
    TK8GridView grid;
    treasury_jobs::TYKJHJob job;
    // Declared after grid and job, so it is destroyed before them; Show gives it pointers to both.
    TYKJHLogic logic;

    // The defaults describe a plan for January to March in state 01 that takes positive amounts;
    // nature 02 makes it a negative plan. Texts, state and nature are held by both job and logic
    // and are set alike here.
    explicit PlanFixture(std::string period = "1", std::string jhzt = "01", std::string jhxz = "01") {
        job.Data.JHText1 = "t1";
        job.Data.JHText2 = "t2";
        job.Data.JHZT = jhzt;
        job.Data.JHXZ = jhxz;
        logic.JHZT = jhzt;
        logic.JHXZ = jhxz;
        logic.SQFL_DM = period;
        logic.JHText1 = "t1";
        logic.JHText2 = "t2";
        logic.SbsCanEdit = true;
        logic.ShowYSColumn = true;
        logic.JHSBSJ = "16";
        // 10 January lies before deadline day 16, so the current month is open unless a test
        // changes the date or the month setup.
        logic.LoginDate = EncodeDate(2026, 1, 10);
        for (int m = 1; m <= 12; ++m) logic.YFSBSetup.push_back({m, "03", "03"});
    }
    // Returns the item stored in the job, so a caller can go on with Setsb or Setkz for single
    // months. An empty period takes the one of the logic.
    treasury_jobs::TYKJHJobItem& AddRow(const std::string& kmmc, double kzzb, double ljsb, std::string period = "") {
        auto& it = static_cast<treasury_jobs::TYKJHJobItem&>(job.Add());
        it.Data.Kmbm = "201";
        it.Data.Kmmc = kmmc;
        it.Data.SQFL_DM = period.empty() ? logic.SQFL_DM : period;
        it.Data.kzzb = kzzb;
        it.Data.ljsb = ljsb;
        // Counted after the item was added, so numbering starts at 1: the January detail of the
        // first row is MX1_1.
        const int row = job.Count();
        for (int m = 1; m <= 12; ++m) {
            std::string mx = "MX" + std::to_string(row) + "_" + std::to_string(m);
            switch (m) {
                case 1: it.Data.MXBH1 = mx; break;   case 2: it.Data.MXBH2 = mx; break;
                case 3: it.Data.MXBH3 = mx; break;   case 4: it.Data.MXBH4 = mx; break;
                case 5: it.Data.MXBH5 = mx; break;   case 6: it.Data.MXBH6 = mx; break;
                case 7: it.Data.MXBH7 = mx; break;   case 8: it.Data.MXBH8 = mx; break;
                case 9: it.Data.MXBH9 = mx; break;   case 10: it.Data.MXBH10 = mx; break;
                case 11: it.Data.MXBH11 = mx; break; default: it.Data.MXBH12 = mx; break;
            }
        }
        return it;
    }
    void Show() {
        logic.FGridViewRef = &grid;
        logic.FYKJHItemClt = &job;
        logic.ShowDataOnGrid();
    }
    // Columns exist once Show has built the title. A month outside the period gives -1, and
    // reported = false picks the control amount column instead of the reported one.
    int Col(int month, bool reported = true) const {
        for (const auto& m : logic.Title().YFCols)
            if (m.YF == month) return reported ? m.SbsCol : m.KzsCol;
        return -1;
    }
};

// Codes 1 to 4 are the quarters, 5 is January to May, 6 is June to December, and 7 has no month
// columns.
TEST(YKJHLogic, PeriodCodesToMonthColumns) {
    struct Case { std::string code; int first; int count; };
    const Case cases[] = {{"1", 1, 3}, {"2", 4, 3}, {"3", 7, 3}, {"4", 10, 3}, {"5", 1, 5}, {"6", 6, 7}, {"7", 0, 0}};
    for (const auto& c : cases) {
        PlanFixture f(c.code);
        f.AddRow("办公费", 1200, 0);
        f.Show();
        const auto& cols = f.logic.Title().YFCols;
        ASSERT_EQ(int(cols.size()), c.count) << c.code;
        // With code 7 the list is empty, and calling front or back on it would be undefined.
        if (c.count) {
            EXPECT_EQ(cols.front().YF, c.first);
            EXPECT_EQ(cols.back().YF, c.first + c.count - 1);
            EXPECT_EQ(f.grid.Cells(cols.front().SbsCol, 1), TYKJHLogic::GetYFNameByID(c.first));
        }
    }
}

// The deadline day itself still counts as open: on 16 May the month can be reported, on 17 May it
// cannot. April is over and closed on both days, while June is open on both.
TEST(YKJHLogic, OpenMonthsAroundDeadlineDay) {
    struct Case { int day; bool mayOpen; bool juneOpen; };
    for (const Case c : {Case{16, true, true}, Case{17, false, true}}) {
        PlanFixture f("2");
        // With state 01 the login date decides whether a month is open.
        for (auto& s : f.logic.YFSBSetup) s.ZJHState = "01";
        f.logic.LoginDate = EncodeDate(2026, 5, c.day);
        f.AddRow("办公费", 1200, 0);
        f.Show();
        const auto& cols = f.logic.Title().YFCols;  // April, May, June
        EXPECT_FALSE(cols[0].CanSB);
        EXPECT_EQ(cols[1].CanSB, c.mayOpen) << c.day;
        EXPECT_EQ(cols[2].CanSB, c.juneOpen);
        EXPECT_EQ(f.grid.Cell(cols[1].SbsCol, f.logic.FirstDataRow()).ReadOnly, !c.mayOpen);
    }
}

// A person who cannot type into a month reads why: the month passed, the
// deadline of this month passed, or the month set closed; and where it is set.
TEST(YKJHLogic, ClosedMonthsSayWhy) {
    struct Case {
        int day;
        const char* fourthState;  // April's state in the month setup
        std::string text;
    };
    // This ending is added once after the list of months, and left out when no month is closed.
    const std::string where = "。计划编报截止时间和各月能否编报在“系统功能/系统配置”中设置。";
    // The third case shows which reason wins: April has passed and is also set to closed, and the
    // text names the setting.
    const Case cases[] = {
        {16, "01", "不能编报的月份：四月（该月已过）" + where},
        {17, "01", "不能编报的月份：四月（该月已过）、五月（已过本月计划编报截止时间（16 日））" + where},
        {16, "02", "不能编报的月份：四月（月份设置为不能编报）" + where},
        {16, "03", ""},
    };
    for (const auto& c : cases) {
        PlanFixture f("2");
        for (auto& s : f.logic.YFSBSetup) s.ZJHState = s.YF == 4 ? c.fourthState : "01";
        // April is the current month in the last case, so nothing in the quarter has passed and
        // the text is empty. The std::string is needed because comparing two char pointers would
        // compare addresses.
        f.logic.LoginDate = EncodeDate(2026, c.fourthState == std::string("03") ? 4 : 5, c.day);
        f.AddRow("办公费", 1200, 0);
        f.Show();
        EXPECT_EQ(f.logic.ClosedMonthsText(), c.text) << c.day << " " << c.fourthState;
    }
}

TEST(YKJHLogic, MissingDeadlineDayNamesTheOptionAndClosesTheMonth) {
    PlanFixture f("2");
    for (auto& s : f.logic.YFSBSetup) s.ZJHState = "01";
    f.logic.JHSBSJ = "";
    f.logic.LoginDate = EncodeDate(2026, 5, 3);
    f.AddRow("办公费", 1200, 0);
    // The hint is raised while Show works out the open months, so it must be expected beforehand.
    f.session.User().ExpectHint("未设置用款计划上报截止日，本月不能上报：请在“系统配置”的“计划编报截止时间”中选择（选项JHZHSBSJ）。");
    f.Show();
    f.session.User().Verify();
    // The deadline concerns the current month alone: without one May is closed, while June stays
    // open.
    EXPECT_FALSE(f.logic.Title().YFCols[1].CanSB);
    EXPECT_TRUE(f.logic.Title().YFCols[2].CanSB);
}

TEST(YKJHLogic, TypedAmountsUnderTheMoneyUnits) {
    {
        PlanFixture f;
        // Under this unit the grid shows ten thousands: a typed 1.5 is displayed as 1.50 and
        // stored in the changed-line list as 15000.
        f.logic.JEDW = "02";
        f.AddRow("办公费", 120000, 0);
        f.Show();
        const int row = f.logic.FirstDataRow();
        f.grid.UserEditCell(f.Col(1), row, "1.5");
        EXPECT_EQ(f.grid.Cells(f.Col(1), row), "1.50");
        ASSERT_EQ(f.logic.ModifiedYKJHMxArry().size(), 1u);
        EXPECT_EQ(f.logic.ModifiedYKJHMxArry()[0].MXBH, "MX1_1");
        EXPECT_DOUBLE_EQ(f.logic.ModifiedYKJHMxArry()[0].SBS, 15000);
        EXPECT_EQ(f.grid.Cells(f.logic.Title().SbsHjCol, row), "1.50");
        EXPECT_EQ(f.grid.Cells(f.Col(1), f.logic.SumRow()), "1.50");
    }
    {
        PlanFixture f;
        f.AddRow("办公费", 1200, 0);
        f.Show();
        const int row = f.logic.FirstDataRow();
        // The separator is dropped and the third decimal is cut, giving 1,001.23 where rounding
        // would give 1,001.24.
        f.grid.UserEditCell(f.Col(2), row, "1,001.239");
        EXPECT_EQ(f.grid.Cells(f.Col(2), row), "1,001.23");
        EXPECT_DOUBLE_EQ(f.logic.ModifiedYKJHMxArry()[0].SBS, 1001.23);
        f.session.User().ExpectHint("正计划不能输入负数。");
        f.grid.UserEditCell(f.Col(2), row, "-5");
        f.session.User().Verify();
        // A refused amount puts the previous text back into the cell.
        EXPECT_EQ(f.grid.Cells(f.Col(2), row), "1,001.23");
    }
    {
        PlanFixture f("1", "01", "02");
        f.AddRow("办公费", 1200, 0);
        f.Show();
        f.session.User().ExpectHint("负计划不能输入正数。");
        f.grid.UserEditCell(f.Col(1), f.logic.FirstDataRow(), "5");
        f.session.User().Verify();
        EXPECT_TRUE(f.logic.ModifiedYKJHMxArry().empty());
    }
}

// The shares follow the year's progress. A quarter of 400 is 100; by the end of February two
// thirds are due, so that month takes 66.66 and makes up for closed January. March gets the
// remainder, 33.34, which keeps the total at exactly 100.00 despite the cut.
TEST(YKJHLogic, SetSBSSpreadsOverOpenMonths) {
    PlanFixture f;
    f.logic.YFSBSetup[0].ZJHState = "02";  // January closed
    f.AddRow("办公费", 400, 0);  // a quarter of it is the period's budget
    f.Show();
    const int row = f.logic.FirstDataRow();
    EXPECT_EQ(f.grid.Cells(f.logic.Title().JYSB.Num, row), "100.00");
    std::string msg;
    // The -2 cuts the generated amounts to two decimals, as in RoundToByCut.
    ASSERT_TRUE(f.logic.SetSBS(msg, false, -2));
    EXPECT_EQ(f.grid.Cells(f.Col(1), row), "0.00");
    EXPECT_EQ(f.grid.Cells(f.Col(2), row), "66.66");
    EXPECT_EQ(f.grid.Cells(f.Col(3), row), "33.34");
    EXPECT_EQ(f.grid.Cells(f.logic.Title().SbsHjCol, row), "100.00");
    // the generated amounts reached the changed-line list through the grid's callbacks
    ASSERT_EQ(f.logic.ModifiedYKJHMxArry().size(), 2u);
    EXPECT_DOUBLE_EQ(f.logic.ModifiedYKJHMxArry()[0].SBS, 66.66);
    EXPECT_DOUBLE_EQ(f.logic.ModifiedYKJHMxArry()[1].SBS, 33.34);
}

// Each refusal returns false and puts its reason into msg; no hint is scripted for the user.
TEST(YKJHLogic, SetSBSRefusesNegativePlanAndNoOpenMonth) {
    {
        PlanFixture f("1", "01", "02");
        f.AddRow("办公费", 100, 0);
        f.Show();
        std::string msg;
        EXPECT_FALSE(f.logic.SetSBS(msg, false, -2));
        EXPECT_EQ(msg, "负计划和额度调拨类计划，系统不能按进度生成上报数。");
    }
    {
        PlanFixture f;
        for (auto& s : f.logic.YFSBSetup) s.ZJHState = "02";
        f.AddRow("办公费", 100, 0);
        f.Show();
        std::string msg;
        EXPECT_FALSE(f.logic.SetSBS(msg, false, -2));
        EXPECT_EQ(msg, "没有月份可以置上报数。");
    }
}

TEST(YKJHLogic, RejectedPlanMarkingAppearsAndClears) {
    PlanFixture f("1", "03");
    f.job.Data.ZT1 = "01";
    auto& it = f.AddRow("办公费", 1000, 0);
    // Reported and control amounts start equal, so any colouring later comes from the edit.
    it.Setsb(1, 10);
    it.Setkz(1, 10);
    f.Show();
    const int row = f.logic.FirstDataRow();
    ASSERT_TRUE(f.logic.HasKZSColumn());
    // The control columns add a heading row, which moves the first data row down to 3.
    EXPECT_EQ(row, 3);
    EXPECT_NE(f.grid.Cell(f.Col(1), row).Color, TYKJHLogic::clDiffer);
    // 8 against a control amount of 10 marks both cells of the month; typing 10 again clears the
    // mark.
    f.grid.UserEditCell(f.Col(1), row, "8");
    EXPECT_EQ(f.grid.Cell(f.Col(1), row).Color, TYKJHLogic::clDiffer);
    EXPECT_EQ(f.grid.Cell(f.Col(1, false), row).Color, TYKJHLogic::clDiffer);
    f.grid.UserEditCell(f.Col(1), row, "10");
    EXPECT_EQ(f.grid.Cell(f.Col(1), row).Color, TYKJHLogic::clSame);
    EXPECT_EQ(f.grid.Cells(f.Col(1, false), 2), "控制数");
}

TEST(YKJHLogic, DeleteRowAndChecks) {
    PlanFixture f;
    f.AddRow("办公费", 100, 0);
    f.Show();
    std::vector<std::string> mx;
    // Hints are expected in the order of the two calls: first the last remaining row, then the
    // total row.
    f.session.User().ExpectHint("当前用款计划只有一行，请直接删表。").ExpectHint("合计行不能删除。");
    EXPECT_FALSE(f.logic.DeleteRow(f.logic.FirstDataRow(), mx));
    EXPECT_FALSE(f.logic.DeleteRow(f.logic.SumRow(), mx));
    f.session.User().ExpectHint("第1行合计数为0,不能上报或送审。");
    // No amount was ever set, so the first row adds up to 0 and fails the check.
    EXPECT_FALSE(f.logic.CheckSBSHj());
    f.session.User().Verify();
}

TEST(YKJHLogic, FitQNYSNamesEveryOffendingRow) {
    PlanFixture f;
    // The amount reported so far plus the new one is held against the annual budget: 90 + 20
    // exceeds 100 and 5 + 6 exceeds 10, while 0 + 20 stays within 100.
    f.AddRow("办公费", 100, 90).Setsb(1, 20);
    f.AddRow("差旅费", 100, 0).Setsb(2, 20);
    f.AddRow("印刷费", 10, 5).Setsb(3, 6);
    f.Show();
    f.session.User().ExpectHint("[办公费] [印刷费] 已超全年预算。");
    EXPECT_FALSE(f.logic.FitQNYS());
    f.session.User().Verify();
    // A subject with no annual budget at all says where its budget is entered.
    f.AddRow("会议费", 0, 0).Setsb(1, 1);
    f.session.User().ExpectHint("[办公费] [印刷费] 已超全年预算。[会议费] 已超全年预算：还没有全年预算（全年预算数为 0），"
                                "请先在“部门预算/预算录入”中为这些科目录入并保存预算。");
    // The new row was added without calling Show again, so this check reads the job's items and
    // not the grid.
    EXPECT_FALSE(f.logic.FitQNYS());
    f.session.User().Verify();
    std::vector<std::string> mx;
    // Deleting works now that other rows remain. The detail numbers handed back cover the period's
    // three months, not all twelve.
    EXPECT_TRUE(f.logic.DeleteRow(f.logic.FirstDataRow(), mx));
    EXPECT_EQ(mx, (std::vector<std::string>{"MX1_1", "MX1_2", "MX1_3"}));
}

TEST(YKJHLogic, IncompleteInputsAndClose) {
    PlanFixture f;
    f.AddRow("办公费", 100, 0);
    f.logic.JHZT.clear();
    // The pointers are set by hand because Show would already run the call that is expected to
    // throw.
    f.logic.FGridViewRef = &f.grid;
    f.logic.FYKJHItemClt = &f.job;
    EXPECT_THROW(f.logic.ShowDataOnGrid(), EQELException);
    f.logic.JHZT = "01";
    f.Show();
    // Closing shrinks the grid to three by three and drops the changed lines.
    f.logic.CloseYKJH();
    EXPECT_EQ(f.grid.ColCount(), 3);
    EXPECT_EQ(f.grid.RowCount(), 3);
    EXPECT_TRUE(f.logic.ModifiedYKJHMxArry().empty());
}

}  // namespace

}  // namespace test_plan_grid
