// The fund state of a money application: the three grids with their titles
// and the linked confirmed bills, and the arrival text of the project's
// fiscal and self-raised money.

#include <gtest/gtest.h>

#include "K8_Frame_XMZJ_MoneyState.h"
#include "XMZJFixture.h"
#include "platform/screens/framemgr.h"

namespace test_MoneyState {

using namespace projfund_client;

// The tables the module service keeps for these bills (the catalogue of the
// business server), with the columns the screen reads.
void CreateMoneyStateTables(platform::TK8UIContext& ctx) {
    for (const char* sql : {
             "create table JC_PlanNum (RwID int, StdName varchar(60))",
             "create table JC_FinacSrc (RwID int, StdName varchar(60), SrcTypeID int)",
             "create table JC_PayType (RwID int, StdName varchar(60))",
             "create table JJ_MoneyApply_H (RwID int, BillDate datetime, BillCode varchar(30), ProjID int, Year int,"
             " PlanNoID int, BankName varchar(60), AccountName varchar(60), AccountNo varchar(30), Remark varchar(60),"
             " ApplyFlag int, ConfirmFlag int, ApplyID int)",
             "create table JJ_MoneyApply_I (RwID int, MstrID int, SrcID int, SrcTotalMoney float, AuditMoney float,"
             " ApplyMoney float)",
             "create table JJ_MoneyUse_H (RwID int, BillDate datetime, BillCode varchar(30), ProjID int, ZtYear int,"
             " Remark varchar(60), ConfirmFlag int, ApplyID int)",
             "create table JJ_MoneyUse_I (RwID int, MstrID int, UseID int, FilledMoney float, Money float,"
             " TotalMoney float)",
             "create table JJ_ProjSchedule_H (RwID int, BillDate datetime, BillCode varchar(30), ProjID int,"
             " ZtYear int, Remark varchar(60), ConfirmFlag int, ApplyID int)",
             "create table JJ_ProjSchedule_I (RwID int, MstrID int, ScheduleName varchar(60), Measure varchar(20),"
             " TotalAmount float, CompAmount float, CompPercent float, StartDate datetime, EndDate datetime,"
             " DayNo int, DatePercent float)",
             "create table JJ_MoneySrcRoll (RwID int, ProjID int, nd int, PlanNoID int, SrcID int,"
             " TotalMoney float, PayMoney float)",
         })
        ctx.ExecuteSQL(sql);
}

class MoneyStateTest : public ::testing::Test {
protected:
    MoneyStateTest() {
        CreateMoneyStateTables(f.session.Context());
        filter.MoneyApplyID = 10;
        filter.ProjectID = 1;
    }
    void Open(std::function<void(TK8MoneyStateFrame&)> act) {
        f.session.User().ExpectModalFrame(TK8MoneyStateFrame::K8ClassID, [&](platform::TQELClientBaseFrame& base) {
            auto& frame = dynamic_cast<TK8MoneyStateFrame&>(base);
            act(frame);
            frame.CloseButton.UserClick();
        });
        EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, TK8MoneyStateFrame::K8ClassID, &filter), 1);
    }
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
    ctx.ExecuteSQL("insert into JC_FinacSrc values (1, '财政拨款', 296), (2, '单位自筹', 297), (3, '其他', 300)");
    ctx.ExecuteSQL("insert into JC_PlanNum values (1, '第一批')");
    ctx.ExecuteSQL("insert into JC_PayType values (1, '材料费')");
    ctx.ExecuteSQL("insert into JJ_MoneyApply_H values (20, '2026-03-01', 'ZC01', 1, 2026, 1, '工行', '本单位', '001', '首笔',"
                   " 0, 1, 10), (21, '2026-03-02', 'ZC02', 1, 2026, 1, '', '', '', '未确认', 0, 0, 10),"
                   " (22, '2026-03-03', 'ZC03', 1, 2026, 1, '', '', '', '别的申请', 0, 1, 11)");
    ctx.ExecuteSQL("insert into JJ_MoneyApply_I values (1, 20, 2, 100, 80, 50)");
    ctx.ExecuteSQL("insert into JJ_MoneyUse_H values (30, '2026-03-05', 'SY01', 1, 2026, '无明细', 1, 10)");
    ctx.ExecuteSQL("insert into JJ_MoneySrcRoll values (1, 1, 2025, 9, 1, 999, 999), (2, 1, 2026, 1, 1, 500, 100),"
                   " (3, 1, 2026, 2, 1, 1000, 300), (4, 1, 2026, 2, 2, 200, 50), (5, 1, 2026, 2, 3, 70, 70)");
    Open([](TK8MoneyStateFrame& fr) {
        EXPECT_EQ(fr.Caption(), "资金情况");
        EXPECT_EQ(fr.Pages.ActivePage(), &fr.SelfPage);
        EXPECT_EQ(fr.SelfGrid.ColCount(), 14);
        EXPECT_EQ(fr.SelfGrid.Cells(0, 0), "");
        EXPECT_EQ(fr.SelfGrid.Cells(13, 0), "备注");
        ASSERT_EQ(fr.SelfGrid.RowCount(), 2);
        const auto row = Row(fr.SelfGrid, 1);
        EXPECT_EQ(std::vector<std::string>(row.begin() + 2, row.begin() + 7),
                  (std::vector<std::string>{"ZC01", "主楼工程", "2026", "第一批", "单位自筹"}));
        EXPECT_EQ(std::vector<std::string>(row.begin() + 7, row.begin() + 10), (std::vector<std::string>{"100", "80", "50"}));
        EXPECT_TRUE(fr.SelfGrid.ReadOnly);
        ASSERT_EQ(fr.UseGrid.RowCount(), 2);  // a head without lines shows once
        EXPECT_EQ(fr.UseGrid.Cells(2, 1), "SY01");
        EXPECT_EQ(fr.ScheduleGrid.RowCount(), 1);
        EXPECT_EQ(fr.ScheduleGrid.Cells(14, 0), "备注");
        EXPECT_FALSE(fr.ScheduleGrid.ReadOnly);
        EXPECT_EQ(fr.ArrivalLabel.Caption(),
                  "财政性资金：\r\n  总投资额：1000.00，已到位金额：400.00，到位比例：40.00%\r\n\r\n自筹性资金：\r\n"
                  "  总投资额：200.00，已到位金额：50.00，到位比例：25.00%");
    });
}

TEST_F(MoneyStateTest, ProjectWithoutMoneySources) {
    Open([](TK8MoneyStateFrame& fr) {
        EXPECT_EQ(fr.ArrivalLabel.Caption(),
                  "财政性资金：\r\n  总投资额：0.00，已到位金额：0.00，到位比例：0.00%\r\n\r\n自筹性资金：\r\n"
                  "  总投资额：0.00，已到位金额：0.00，到位比例：0.00%");
    });
}

}  // namespace test_MoneyState
