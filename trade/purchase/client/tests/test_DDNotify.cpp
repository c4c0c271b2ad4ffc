// Order notification with summary rows: summary rows drawn apart, never
// totalled and never sent, folding a group and all groups, the supplier's
// phone and contact from the supplier table, the print's header lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_FieldListComp.h"
#include "K8JXC_Frame_DDNotify.h"
#include "platform/analysis/reportpanel.h"
#include "ordernotifyfixture.h"
#include "platform/core/datetime.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace test_DDNotify {

using namespace platform;
using namespace platform::purchase_tables;
using namespace purchase_client;
using purchase_jobs::TCGOrderNotifyJob;

// The question asked before saving. The tests answer it with yes, so whatever stops a save comes
// after it.
constexpr const char* kAskSave = "请确认是否要保存通知结果？";

class DDNotifyTest : public ::testing::Test, public ordernotifytest::OrderNotifyFixture {
protected:
    DDNotifyTest() {
        // Two groups, each followed by its summary row (which carries money).
        lines7 = {{301, 10, "0101", 2, 3, 0},
                  {302, 11, "0102", 1, 2.5, 0},
                  {0, 0, "小计", 3, 0, 8.5, 0, "", 1},
                  {303, 12, "0103", 4, 1, 0, -1},
                  {0, 0, "小计", 4, 0, 4, 0, "", 1}};
        lines8 = {{401, 10, "0101", 1, 3, 3}};
    }
    // The destructor body runs before the fixture's members and base are destroyed, so the screens
    // close while the session and services they use still exist.
    ~DDNotifyTest() override { GetFrameMgr().CloseAll(); }

    TFrmDDNotify& Open() { return OpenFrame<TFrmDDNotify>(0x12020044); }
    // Opens the screen and fills it in the order a user must follow: the buyer loads the supplier
    // list, and only then can a supplier be chosen from it by name, which loads the rows.
    TFrmDDNotify& Loaded() {
        auto& f = Open();
        f.CGYBEdt.UserSetValue("21");
        f.GHSCB.UserSetValue("粮油公司");
        return f;
    }
    // Starts at row 1 because row 0 holds the headings. Element i of the result is therefore grid
    // row i + 1: with the five rows loaded, elements 2 and 4 are the summary rows 3 and 5.
    std::vector<bool> Visible(TFrmDDNotify& f) {
        std::vector<bool> v;
        for (int r = 1; r < f.sgWP.RowCount(); ++r) v.push_back(f.sgWP.RowVisible(r));
        return v;
    }
};

TEST_F(DDNotifyTest, TheOrderFieldListHasItsOwnNameWhileTheScreenIsOpen) {
    Open();
    // The name has two hyphens here and one in the next check. Both are looked up so that the
    // order list cannot be registered under the other name by mistake.
    EXPECT_NE(std::dynamic_pointer_cast<TTestPanelFactory>(FindComponentPanel("进销存--采购订单")), nullptr);
    EXPECT_EQ(FindComponentPanel("进销存-采购订单"), nullptr);
    GetFrameMgr().CloseAll();
    EXPECT_EQ(FindComponentPanel("进销存--采购订单"), nullptr);
}

TEST_F(DDNotifyTest, SuppliersAreAskedForTheNotifyScreenWithoutDates) {
    auto& f = Open();
    f.CGYBEdt.UserSetValue("21");
    const auto& sent = Sent(purchase_jobs::jm_cgon_LoadMatchGYS);
    EXPECT_EQ(sent.Data.CGYID, 21);
    EXPECT_TRUE(sent.Data.FromNotifyScreen);
    // Both dates are sent as 0, so the request carries no date range.
    EXPECT_DOUBLE_EQ(sent.Data.StartDate, 0);
    EXPECT_DOUBLE_EQ(sent.Data.EndDate, 0);
    EXPECT_EQ(f.GHSCB.Count(), 2);
    EXPECT_EQ(f.LblGHS.Caption(), "供货商(2) ");
}

// The buyer is typed by code or name, as task assignment takes one: a
// name finds the buyer and loads the suppliers; an employee who is no
// buyer is refused naming the text, and the buyer stays.
TEST_F(DDNotifyTest, TheBuyerIsTypedByCodeOrName) {
    auto& f = Open();
    f.CGYBEdt.UserSetValue("王采购");
    EXPECT_EQ(Sent(purchase_jobs::jm_cgon_LoadMatchGYS).Data.CGYID, 21);
    EXPECT_EQ(f.GHSCB.Count(), 2);
    // UserSetValue has to throw here. ADD_FAILURE catches the case where it returns quietly, which
    // the check in the handler alone would miss.
    try {
        f.CGYBEdt.UserSetValue("张验货");
        ADD_FAILURE() << "a checker was taken for the buyer";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "没有代码或名称为“张验货”的采购员：采购员是职务为采购员或采购兼验货、库管的职员。");
    }
    // Still the one call made for "王采购": the refused text asked the service for nothing.
    EXPECT_EQ(service.Calls<TCGOrderNotifyJob>(purchase_jobs::jm_cgon_LoadMatchGYS), 1);
    f.CGYBEdt.UserSetValue("21");  // the same buyer by code asks nothing again
    EXPECT_EQ(service.Calls<TCGOrderNotifyJob>(purchase_jobs::jm_cgon_LoadMatchGYS), 1);
}

TEST_F(DDNotifyTest, RowsStayInAnswerOrderAndSummaryRowsAreNotTotalled) {
    auto& f = Loaded();
    const auto& sent = Sent(purchase_jobs::jm_cgon_DDNotifyLoadMatchWp);
    EXPECT_EQ(sent.Data.CGYID, 21);
    EXPECT_EQ(sent.Data.GYSID, 7);
    const auto rows = f.AnsweredRows();
    // Stops the test if the count is wrong, because the rows are indexed below. The five include
    // both summary rows.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(f.Head().Count(), 5);
    // Money on order lines only: 6 + 2.5 + 4; the summary rows keep theirs.
    EXPECT_DOUBLE_EQ(rows[0]->FieldByColumnID(jhbMoney).AsFloat(), 6);
    EXPECT_DOUBLE_EQ(rows[2]->FieldByColumnID(jhbMoney).AsFloat(), 8.5);
    // Adding the summary rows as well would give 25, each amount counted twice.
    EXPECT_EQ(f.TotalPriceCEdt.Text(), "12.5");
    // Cells takes the column first, then the row. Lines without the mark get two blanks in place
    // of the star, as the next check shows, so the codes stay aligned.
    EXPECT_EQ(f.sgWP.Cells(3, 4), "★0103");
    EXPECT_EQ(f.sgWP.Cells(3, 1), "  0101");
    EXPECT_EQ(f.StdCodeEdt.Text(), "DD3");
    EXPECT_TRUE(f.Act_Notified.Enabled());
}

TEST_F(DDNotifyTest, SummaryRowsAreSilverBlankedAndNotEditable) {
    auto& f = Loaded();
    const int remark = 10;
    // Pins the column number to its heading. If the columns are rearranged, this stops the test
    // instead of letting the checks below read another column.
    ASSERT_EQ(f.sgWP.Cells(remark, 0), "采购备注");
    EXPECT_EQ(f.sgWP.Cell(1, 3).Color, TColor(0xC0C0C0));
    EXPECT_EQ(f.sgWP.Cell(1, 1).Color, TColor(0xFFFFFF));
    EXPECT_EQ(f.sgWP.Cells(3, 3), "  小计");  // 物品编码 kept
    EXPECT_EQ(f.sgWP.Cells(9, 3), "8.5");      // 金额 kept
    EXPECT_EQ(f.sgWP.Cells(1, 3), "");         // 仓库 blanked
    EXPECT_TRUE(f.sgWP.CanEdit(remark, 1));
    EXPECT_FALSE(f.sgWP.CanEdit(remark, 3));
    EXPECT_FALSE(f.sgWP.CanEdit(4, 1));
    // These are the rows where a group begins: 1, then the row after each summary row, 3 + 1 = 4
    // and 5 + 1 = 6. The last one lies just past the five rows and closes the second group.
    EXPECT_EQ(f.SpecialRows(), (std::vector<int>{1, 4, 6}));
    f.sgWP.UserEditCell(remark, 2, "下午送");
    // Grid row 2 is element 1 of the answered rows. The typed remark goes straight into the row,
    // which is the data later sent.
    EXPECT_EQ(f.AnsweredRows()[1]->FieldByColumnID(jhbApproveRemark).AsString(), "下午送");
}

TEST_F(DDNotifyTest, FoldingAGroupTwiceRestoresItsLines) {
    auto& f = Loaded();
    const std::vector<bool> all(5, true);
    EXPECT_EQ(Visible(f), all);
    f.RowDblClicked(3, 5);  // the second group's summary row
    // Only row 4 belongs to the second group. The summary row itself stays visible, since it is
    // the place to double-click for unfolding.
    EXPECT_EQ(Visible(f), (std::vector<bool>{true, true, true, false, true}));
    f.RowDblClicked(3, 3);
    // The groups fold independently: hiding rows 1 and 2 leaves row 4 as it was, and the next step
    // unfolds row 4 without touching them.
    EXPECT_EQ(Visible(f), (std::vector<bool>{false, false, true, false, true}));
    f.RowDblClicked(3, 5);
    EXPECT_EQ(Visible(f), (std::vector<bool>{false, false, true, true, true}));
    f.RowDblClicked(3, 3);
    EXPECT_EQ(Visible(f), all);
    // An order line, or the remark column of a summary row, folds nothing.
    f.RowDblClicked(3, 1);
    f.RowDblClicked(10, 3);
    EXPECT_EQ(Visible(f), all);
    // The grid's double-click on the row under the cursor.
    ASSERT_TRUE(f.sgWP.FocusCell(3, 3));
    f.sgWP.UserDblClick();
    EXPECT_EQ(Visible(f), (std::vector<bool>{false, false, true, true, true}));
}

TEST_F(DDNotifyTest, TheSwitchShowsOrHidesEveryOrderLine) {
    auto& f = Loaded();
    // One group is folded first, to show that the switch ignores single folds: it hides the lines
    // of both groups, and switching back shows all five rows, the folded group included.
    f.RowDblClicked(3, 3);
    f.Execute("Act_Switch");
    EXPECT_FALSE(f.DetailShown());
    EXPECT_EQ(Visible(f), (std::vector<bool>{false, false, true, false, true}));
    f.Execute("Act_Switch");
    EXPECT_EQ(Visible(f), std::vector<bool>(5, true));
}

TEST_F(DDNotifyTest, SummaryRowsAreNeverSent) {
    auto& f = Loaded();
    f.Execute("Act_Print");
    const auto& printed = Sent(purchase_jobs::jm_cgon_SavePrintData);
    // Three of the five rows: printing leaves the summary rows out as saving does.
    ASSERT_EQ(printed.Count(), 3);
    for (int i = 0; i < printed.Count(); ++i)
        EXPECT_EQ(printed.ItemAs<TK8CacheItem>(i).FieldByColumnID(jhbOrderCode).AsString(), "DD3");
    // The answer has to be queued before the action runs, because the question comes up inside
    // Execute.
    user.ExpectAsk(kAskSave, true);
    f.Execute("Act_Notified");
    user.Verify();
    const auto& saved = Sent(purchase_jobs::jm_cgon_DDNotifySaveOrderData);
    // Buyer and supplier stay 0 in the head of the save job; the order travels in its item rows.
    EXPECT_EQ(saved.Data.CGYID, 0);
    EXPECT_EQ(saved.Data.GYSID, 0);
    ASSERT_EQ(saved.Count(), 3);
    std::vector<int> ids;
    for (int i = 0; i < saved.Count(); ++i) {
        auto& line = saved.ItemAs<TK8CacheItem>(i);
        ids.push_back(line.FieldByColumnID(1).AsInteger());
        EXPECT_EQ(line.FieldByColumnID(jhbOrderCode).AsString(), "DD3");
        // Each line is sent with pipe state 8, the new order code and the current user as its
        // maker, so the screen has filled these in before sending.
        EXPECT_EQ(line.FieldByColumnID(jhbPipeState).AsInteger(), 8);
        EXPECT_EQ(line.FieldByColumnID(kOnMaker).AsString(), f.GetK8Context().GetCurrUser());
    }
    // The IDs in answer order. A summary row has ID 0 and would show up here at once.
    EXPECT_EQ(ids, (std::vector<int>{301, 302, 303}));
    // After a successful save the screen starts over: the supplier list is down from two to one,
    // the next order number is shown, and total, phone and contact are empty.
    EXPECT_EQ(f.GHSCB.Count(), 1);
    EXPECT_EQ(f.StdCodeEdt.Text(), "DD4");
    EXPECT_EQ(f.TotalPriceCEdt.Text(), "0");
    EXPECT_EQ(f.GYSTelLB.Caption(), "");
    EXPECT_EQ(f.LinkManLB.Caption(), "");
}

TEST_F(DDNotifyTest, ABlankMakerWarnsAndAFailingSaveKeepsTheRows) {
    auto& f = Loaded();
    f.ZDREdt.SetText("");
    // The order matters: the question comes first and the blank maker is noticed only after a yes.
    // Nothing has been sent by then.
    user.ExpectAsk(kAskSave, true).ExpectWarning("请输入制单人。");
    f.Execute("Act_Notified");
    EXPECT_EQ(Calls(purchase_jobs::jm_cgon_DDNotifySaveOrderData), 0);
    f.ZDREdt.SetText("管理员");
    service.Fail<TCGOrderNotifyJob>(purchase_jobs::jm_cgon_DDNotifySaveOrderData, "订单保存失败。");
    user.ExpectAsk(kAskSave, true).ExpectError("订单保存失败。");
    f.Execute("Act_Notified");
    user.Verify();
    // After a failed save the rows, both suppliers, the total and the phone are kept, so the user
    // can try again without loading anything.
    EXPECT_EQ(f.AnsweredRows().size(), 5u);
    EXPECT_EQ(f.GHSCB.Count(), 2);
    EXPECT_EQ(f.TotalPriceCEdt.Text(), "12.5");
    EXPECT_EQ(f.GYSTelLB.Caption(), "0571-1234");
}

TEST_F(DDNotifyTest, PhoneAndContactComeFromTheSupplierTable) {
    // Added before Loaded(), because the supplier list is fetched when the buyer is entered.
    // Number 9 is on that list but has no row in the supplier table.
    suppliers.push_back({9, "无档案公司"});
    auto& f = Loaded();
    EXPECT_EQ(f.GYSTelLB.Caption(), "0571-1234");
    EXPECT_EQ(f.LinkManLB.Caption(), "李经理");
    // A head field written clears them.
    f.CGYBEdt.UserSetValue("21");
    EXPECT_EQ(f.GYSTelLB.Caption(), "");
    EXPECT_EQ(f.LinkManLB.Caption(), "");
    // A supplier without a row leaves them as they were.
    f.GHSCB.UserSetValue("粮油公司");
    f.GHSCB.UserSetValue("无档案公司");
    EXPECT_EQ(Sent(purchase_jobs::jm_cgon_DDNotifyLoadMatchWp).Data.GYSID, 9);
    EXPECT_EQ(f.GYSTelLB.Caption(), "0571-1234");
    EXPECT_EQ(f.LinkManLB.Caption(), "李经理");
    // A supplier with empty ones shows them empty.
    f.GHSCB.UserSetValue("蔬菜公司");
    EXPECT_EQ(f.GYSTelLB.Caption(), "");
    EXPECT_EQ(f.LinkManLB.Caption(), "");
}

TEST_F(DDNotifyTest, ThePrintJoinsItsLabelsWithColons) {
    auto& f = Loaded();
    f.Execute("Act_Print");
    // Formatted with DateToStr and not written out, so the expected line does not depend on the
    // date format in use.
    const std::string today = DateToStr(EncodeDate(2026, 3, 15));
    const std::string maker = f.GetK8Context().GetCurrUser();
    // The order of the lines is part of the check, as the second half of the test reads them by
    // position.
    EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"采购订单通知", "订单号:DD3", "采购员:王采购", "供应商:粮油公司",
                                                        "制单人:" + maker, "合计金额:12.5", "制单日期:" + today,
                                                        "联系电话:0571-1234", "联系人:李经理"}));
    // No contact person known.
    f.GHSCB.UserSetValue("蔬菜公司");
    f.Execute("Act_Print");
    const auto lines = PrintedLines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[3], "供应商:蔬菜公司");
    EXPECT_EQ(lines[7], "联系电话:");
    // An empty contact is printed as a run of blanks after the colon, while an empty phone adds
    // nothing. The blanks belong to the expected text and must not be trimmed.
    EXPECT_EQ(lines[8], "联系人:       ");
    EXPECT_EQ(session.Printed().Jobs().back().Lines[8].Placement, 8);
}

}  // namespace test_DDNotify
