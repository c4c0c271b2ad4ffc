// The fund state of a money application: the three grids with their titles
// and the linked confirmed bills, and the arrival text of the project's
// fiscal and self-raised money.

#include <gtest/gtest.h>

#include "K8_Frame_XMZJ_MoneyState.h"
#include "XMZJFixture.h"
#include "platform/screens/framemgr.h"

namespace test_MoneyState {

using namespace projfund_client;

// Opens the fund-state screen for application 10 of project 1 and compares its grids and arrival
// label with rows the test has inserted. The rows must be in the database before Open, because the
// frame is already filled when the checks run. Open then closes the screen and requires the close
// result 1.
class MoneyStateTest : public ::testing::Test {
protected:
    MoneyStateTest() {
        filter.MoneyApplyID = 10;
        filter.ProjectID = 1;
    }
    // The checks run while the screen is still open; the click after them ends the modal call, so
    // a script must not close the frame itself or keep a reference to it.
    void Open(std::function<void(TK8MoneyStateFrame&)> act) {
        f.session.User().ExpectModalFrame(TK8MoneyStateFrame::K8ClassID, [&](platform::TQELClientBaseFrame& base) {
            auto& frame = dynamic_cast<TK8MoneyStateFrame&>(base);
            act(frame);
            frame.CloseButton.UserClick();
        });
        EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, TK8MoneyStateFrame::K8ClassID, &filter), 1);
    }
    // Starts at column 0, so an offset into the result is the grid column: begin() + 2 is the bill
    // code.
    static std::vector<std::string> Row(platform::TK8GridView& g, int row) {
        std::vector<std::string> out;
        for (int c = 0; c < g.ColCount(); ++c) out.push_back(g.Cells(c, row));
        return out;
    }
    projfund_jobs::testkit::TXMZJFixture f;
    projfund_jobs::TXMZJMoneyStateFilter filter;
};

TEST_F(MoneyStateTest, GridsOfTheLinkedBillsAndArrival) {
    auto& ctx = f.session.Context();
    // Source 1 counts as fiscal money and source 2 as self-raised. Source 3 has a type that
    // belongs to neither, so its 70 must not show up in the arrival text.
    ctx.ExecuteSQL("insert into JC_FinacSrc (RwID, StdName, SrcTypeID)"
                   " values (1, '财政拨款', 296), (2, '单位自筹', 297), (3, '其他', 300)");
    ctx.ExecuteSQL("insert into JC_PlanNum (RwID, StdName) values (1, '第一批')");
    ctx.ExecuteSQL("insert into JC_PayType (RwID, StdName) values (1, '材料费')");
    // One bill that qualifies and two that miss by a single condition: 21 is linked to application
    // 10 but not confirmed, 22 is confirmed but belongs to application 11.
    ctx.ExecuteSQL("insert into JJ_MoneyApply_H (RwID, BillDate, BillCode, ProjID, Year, PlanNoID, BankName, AccountName, AccountNo, Remark, ApplyFlag, ConfirmFlag, ApplyID)"
                   " values (20, '2026-03-01', 'ZC01', 1, 2026, 1, '工行', '本单位', '001', '首笔',"
                   " 0, 1, 10), (21, '2026-03-02', 'ZC02', 1, 2026, 1, '', '', '', '未确认', 0, 0, 10),"
                   " (22, '2026-03-03', 'ZC03', 1, 2026, 1, '', '', '', '别的申请', 0, 1, 11)");
    ctx.ExecuteSQL("insert into JJ_MoneyApply_I (RwID, MstrID, SrcID, SrcTotalMoney, AuditMoney, ApplyMoney)"
                   " values (1, 20, 2, 100, 80, 50)");
    // A confirmed head with no detail lines, to show that the use grid does not need a line to
    // list the bill.
    ctx.ExecuteSQL("insert into JJ_MoneyUse_H (RwID, BillDate, BillCode, ProjID, ZtYear, Remark, ConfirmFlag, ApplyID)"
                   " values (30, '2026-03-05', 'SY01', 1, 2026, '无明细', 1, 10)");
    // The first row is of 2025 and its 999 must stay out of the figures. The two fiscal rows of
    // 2026 differ in plan and total, which tells a summed total from a picked one.
    ctx.ExecuteSQL("insert into JJ_MoneySrcRoll (RwID, ProjID, nd, PlanNoID, SrcID, TotalMoney, PayMoney)"
                   " values (1, 1, 2025, 9, 1, 999, 999), (2, 1, 2026, 1, 1, 500, 100),"
                   " (3, 1, 2026, 2, 1, 1000, 300), (4, 1, 2026, 2, 2, 200, 50), (5, 1, 2026, 2, 3, 70, 70)");
    Open([](TK8MoneyStateFrame& fr) {
        EXPECT_EQ(fr.Caption(), "资金情况");
        EXPECT_EQ(fr.Pages.ActivePage(), &fr.SelfPage);
        EXPECT_EQ(fr.SelfGrid.ColCount(), 14);
        EXPECT_EQ(fr.SelfGrid.Cells(0, 0), "");
        EXPECT_EQ(fr.SelfGrid.Cells(13, 0), "备注");
        // The title row and bill 20.
        ASSERT_EQ(fr.SelfGrid.RowCount(), 2);
        const auto row = Row(fr.SelfGrid, 1);
        EXPECT_EQ(std::vector<std::string>(row.begin() + 2, row.begin() + 7),
                  (std::vector<std::string>{"ZC01", "主楼工程", "2026", "第一批", "单位自筹"}));
        EXPECT_EQ(std::vector<std::string>(row.begin() + 7, row.begin() + 10), (std::vector<std::string>{"100", "80", "50"}));
        EXPECT_TRUE(fr.SelfGrid.ReadOnly);
        ASSERT_EQ(fr.UseGrid.RowCount(), 2);  // a head without lines shows once
        EXPECT_EQ(fr.UseGrid.Cells(2, 1), "SY01");
        // No schedule bill was inserted, so the title row stands alone.
        EXPECT_EQ(fr.ScheduleGrid.RowCount(), 1);
        EXPECT_EQ(fr.ScheduleGrid.Cells(14, 0), "备注");
        EXPECT_FALSE(fr.ScheduleGrid.ReadOnly);
        // Fiscal arrivals add up to 100 + 300 = 400, but the total is the 1000 of the second plan
        // and not 500 + 1000; 400 / 1000 gives 40.00%. Self-raised money is 50 / 200 = 25.00%.
        EXPECT_EQ(fr.ArrivalLabel.Caption(),
                  "财政性资金：\r\n  总投资额：1000.00，已到位金额：400.00，到位比例：40.00%\r\n\r\n自筹性资金：\r\n"
                  "  总投资额：200.00，已到位金额：50.00，到位比例：25.00%");
    });
}

// With no rows the total is 0, and the ratio has to come out as 0.00% rather than as the result of
// a division by zero.
TEST_F(MoneyStateTest, ProjectWithoutMoneySources) {
    Open([](TK8MoneyStateFrame& fr) {
        EXPECT_EQ(fr.ArrivalLabel.Caption(),
                  "财政性资金：\r\n  总投资额：0.00，已到位金额：0.00，到位比例：0.00%\r\n\r\n自筹性资金：\r\n"
                  "  总投资额：0.00，已到位金额：0.00，到位比例：0.00%");
    });
}

}  // namespace test_MoneyState
