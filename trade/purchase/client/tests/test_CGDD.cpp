// Order notification by supplier: runs of goods as display rows, the
// total, "已通知" with its checks and what it sends, "不通知" and "删行" on
// the embedded plan lines, split delivery, the print's header lines and
// batch printing, closing with suppliers left.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <string>
#include <vector>

#include "K8JXC_FieldListComp.h"
#include "K8JXC_Frame_CGDDD.h"
#include "ordernotifyfixture.h"
#include "platform/analysis/printscheme.h"
#include "platform/analysis/reportpanel.h"
#include "platform/billdesign/billdata.h"
#include "platform/remote/request.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace test_CGDD {

using namespace platform;
using namespace platform::purchase_tables;
using namespace purchase_client;
using purchase_jobs::TCGOrderNotifyJob;

// The question put before each save; every check on the data comes only after it is answered with
// yes.
constexpr const char* kAskSave = "请确认是否要保存通知结果？";

// Fixture for the order notification screen. It gives buyer 21 two suppliers, 7 with lines7 and 8
// with lines8, and lets the tests drive the screen through its edits and actions while the fake
// service records what is sent.
class CGDDTest : public ::testing::Test, public ordernotifytest::OrderNotifyFixture {
protected:
    CGDDTest() {
        // Goods A (10), A, B (11), A: the last A is a run of its own.
        lines7 = {{101, 10, "0101", 2, 3, 6},
                  {102, 10, "0101", 3, 3, 9, -1},
                  {103, 11, "0102", 1, 2.5, 2.5},
                  {104, 10, "0101", 4, 3, 12}};
        lines8 = {{201, 11, "0102", 5, 2, 10, 0, "DD-OLD"}};
    }
    // Closes the screens before the bases, and with them the session and the fake service, are
    // destroyed.
    ~CGDDTest() override { GetFrameMgr().CloseAll(); }

    TK8JXC_Frame_CGDD& Open() { return OpenFrame<TK8JXC_Frame_CGDD>(0x12020011); }
    // Opened, buyer 21 chosen and supplier 7 (the first) loaded.
    TK8JXC_Frame_CGDD& Loaded() {
        auto& f = Open();
        // The buyer has to come first: choosing him fills the supplier list, and choosing a
        // supplier from that list loads its plan lines.
        f.edtCGY.UserSetValue("21");
        f.cbGHS.UserSetValue("粮油公司");
        return f;
    }
    double Qty(TK8CacheItem* row) { return row->FieldByColumnID(jhbRealQty).AsFloat(); }
};

TEST_F(CGDDTest, OpensWithMakerDateRangeAndAFreshOrderNumber) {
    auto& f = Open();
    const TDateTime login = f.GetK8Context().GetCurrLoginDate();
    EXPECT_EQ(f.Caption(), "采购订单通知");
    EXPECT_EQ(f.edtZDR.Text(), f.GetK8Context().GetCurrUser());
    EXPECT_DOUBLE_EQ(f.dtpZDRQ.Date(), login);
    // The range starts at the first day of the login month and ends at the login date.
    EXPECT_DOUBLE_EQ(f.StartDateDP.Date(), EncodeDate(2026, 3, 1));
    EXPECT_DOUBLE_EQ(f.EndDateDP.Date(), login);
    // Opening already takes a number from the code source. The numbers run on, so later tests
    // count them: DD1 at opening, DD2 for the buyer, DD3 for the first supplier.
    EXPECT_EQ(f.edtStdCode.Text(), "DD1");
    EXPECT_FALSE(f.edtStdCode.Enabled());
    EXPECT_EQ(codes.Kind, 2);
    EXPECT_EQ(codes.Column, 89);
    // Deleting rows and typing an order number are both off at the start; each has its own action
    // that turns it on.
    EXPECT_FALSE(f.Act_DeleteRow.Visible());
    f.Execute("Act_EnableView");
    EXPECT_TRUE(f.Act_DeleteRow.Visible());
    f.Execute("Act_EnableStdcode");
    EXPECT_TRUE(f.edtStdCode.Enabled());
    f.edtStdCode.UserSetValue("DD-HAND");
    // A number typed by hand goes straight to the head row, from which later steps can take it.
    EXPECT_EQ(f.Head().FieldByColumnID(jhbOrderCode).AsString(), "DD-HAND");
}

// The centre panel keeps its size and stays centred as a person sizes the window; left and top at
// least 1 in a window smaller than the panel.
TEST_F(CGDDTest, TheCentrePanelStaysCentredAsTheWindowIsSized) {
    auto& f = Open();
    // The size is read before the first resize, so each round is compared with the original panel
    // and not with the one before.
    const int width = f.CenterPanel.Width(), height = f.CenterPanel.Height();
    ASSERT_GT(width, 0);
    // Sizes go from large to small. At 1400 the left edge must be above 1, which shows real
    // centring and not just the lower limit; at 400 the limit itself must apply.
    for (const auto& [w, h] : {std::pair{1400, 900}, std::pair{1000, 700}, std::pair{400, 300}}) {
        f.ParentForm()->UserResize(w, h);
        EXPECT_EQ(f.CenterPanel.Left(), std::max(1, (f.Width() - width) / 2)) << w;
        EXPECT_EQ(f.CenterPanel.Top(), std::max(1, (f.Height() - height) / 2)) << w;
        EXPECT_EQ(f.CenterPanel.Width(), width) << w;
        if (w == 1400) {
            EXPECT_GT(f.CenterPanel.Left(), 1);
        }
        if (w == 400) {
            EXPECT_EQ(f.CenterPanel.Left(), 1);
        }
    }
}

TEST_F(CGDDTest, TheOrderFieldListIsOfferedWhileTheScreenIsOpen) {
    Open();
    // The cast to the test factory gives access to the form behind the panel, whose field list
    // must not be empty while the screen is open.
    auto factory = std::dynamic_pointer_cast<TTestPanelFactory>(FindComponentPanel("进销存-采购订单"));
    ASSERT_NE(factory, nullptr);
    auto* panel = factory->CreatePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(factory->Form()->K8ListView.Items.empty());
    factory->DestroyPanel();
    GetFrameMgr().CloseAll();
    // The local pointer still holds the factory, so this checks that closing the screen takes it
    // out of the lookup, not that the object is gone.
    EXPECT_EQ(FindComponentPanel("进销存-采购订单"), nullptr);
}

TEST_F(CGDDTest, ABuyerBringsHisSuppliersAndANewNumber) {
    auto& f = Open();
    f.edtCGY.UserSetValue("21");
    const auto& sent = Sent(purchase_jobs::jm_cgon_LoadMatchGYS);
    // The request carries the buyer and the date range of the screen, with 15 March as the login
    // date.
    EXPECT_EQ(sent.Data.CGYID, 21);
    EXPECT_FALSE(sent.Data.FromNotifyScreen);
    EXPECT_DOUBLE_EQ(sent.Data.StartDate, EncodeDate(2026, 3, 1));
    EXPECT_DOUBLE_EQ(sent.Data.EndDate, EncodeDate(2026, 3, 15));
    ASSERT_EQ(f.cbGHS.Count(), 2);
    EXPECT_EQ(f.cbGHS.Items(0).Text, "粮油公司");
    EXPECT_EQ(f.cbGHS.Items(1).Text, "蔬菜公司");
    EXPECT_EQ(f.LblGHS.Caption(), "供货商(2) ");
    // Changing the buyer takes a new number, so DD1 from the opening is not used again.
    EXPECT_EQ(f.edtStdCode.Text(), "DD2");
    EXPECT_EQ(f.Head().FieldByColumnID(jhbBuyerName).AsString(), "王采购");
    // The same buyer written again asks nothing.
    f.edtCGY.UserSetValue("21");
    // Still one call and still DD2: writing the same value is not treated as a change, so no
    // number is wasted.
    EXPECT_EQ(Calls(purchase_jobs::jm_cgon_LoadMatchGYS), 1);
    EXPECT_EQ(f.edtStdCode.Text(), "DD2");
}

TEST_F(CGDDTest, TheBuyerPickerOffersBuyersUnlessCtrlWasHeld) {
    auto& f = Open();
    for (bool ctrl : {false, true}) {
        // The flag is set directly in place of a held key. Without it staff 22 is filtered out;
        // with it both rows are offered.
        f.BuyerCtrl = ctrl;
        std::vector<int> offered;
        f.HeadSets().QueryRefData(*f.HeadSets().FindColumnSet(jhbBuyer),
                                  {session.Context().LookUpBaseData(tbl_Staff, 1, Variant(21)),
                                   session.Context().LookUpBaseData(tbl_Staff, 1, Variant(22))},
                                  [&offered](const std::vector<TK8CacheItem*>& rows) {
                                      for (auto* r : rows) offered.push_back(r->FieldByColumnID(1).AsInteger());
                                      // An empty answer means that nothing is picked, so the buyer
                                      // does not change between the rounds.
                                      return std::vector<TK8CacheItem*>{};
                                  });
        EXPECT_EQ(offered, ctrl ? (std::vector<int>{21, 22}) : (std::vector<int>{21}));
    }
}

TEST_F(CGDDTest, RunsOfEqualGoodsMakeOneDisplayRowEach) {
    auto& f = Loaded();
    const auto& sent = Sent(purchase_jobs::jm_cgon_LoadMatchWp);
    EXPECT_EQ(sent.Data.CGYID, 21);
    EXPECT_EQ(sent.Data.GYSID, 7);
    EXPECT_EQ(f.PlanLines().Count(), 4);
    const auto rows = f.DisplayRows();
    ASSERT_EQ(rows.size(), 3u);
    // Sorted by goods code; the two runs of A keep their order.
    EXPECT_EQ(f.sgWP.Cells(1, 1), "★0101");
    EXPECT_EQ(f.sgWP.Cells(1, 2), "  0101");
    EXPECT_EQ(f.sgWP.Cells(1, 3), "  0102");
    EXPECT_DOUBLE_EQ(Qty(rows[0]), 5);  // the first run of A: 2 + 3, marked by its second line
    EXPECT_EQ(rows[0]->FieldByColumnID(jhbMark).AsInteger(), -1);
    EXPECT_DOUBLE_EQ(rows[0]->FieldByColumnID(jhbMoney).AsFloat(), 15);
    EXPECT_EQ(rows[0]->FieldByColumnID(1).AsInteger(), 101);  // a copy of the run's first line
    EXPECT_DOUBLE_EQ(Qty(rows[1]), 4);  // the last A alone
    EXPECT_EQ(rows[1]->FieldByColumnID(jhbMark).AsInteger(), 0);
    EXPECT_DOUBLE_EQ(Qty(rows[2]), 1);  // B
    EXPECT_EQ(f.cedtSum.Text(), "29.5");
    EXPECT_EQ(f.Head().Count(), 3);
    EXPECT_EQ(f.Head().FieldByColumnID(jhbGYSName).AsString(), "粮油公司");
    EXPECT_EQ(f.edtStdCode.Text(), "DD3");  // no number of its own: a new one
    EXPECT_EQ(f.sgWP.Row(), 1);
    EXPECT_TRUE(f.SaveAction.Enabled());
}

TEST_F(CGDDTest, TheMoneyIsPriceTimesQuantityAddedInFixedPoint) {
    // The money given with the lines, 99 and 0, is wrong on purpose: the screen must work it out
    // from price and quantity. 0.1 * 3 + 0.2 * 3 + 0.3 * 1 has to give exactly 1.2, which adding
    // up binary doubles would not guarantee.
    lines7 = {{101, 10, "0101", 3, 0.1, 99}, {102, 11, "0102", 3, 0.2, 0}, {103, 12, "0103", 1, 0.3, 0}};
    auto& f = Loaded();
    EXPECT_DOUBLE_EQ(f.DisplayRows()[0]->FieldByColumnID(jhbMoney).AsFloat(), 0.1 * 3);
    EXPECT_EQ(f.cedtSum.Text(), "1.2");
    EXPECT_EQ(f.Total(), Currency::FromDouble(1.2));
}

TEST_F(CGDDTest, ASupplierNotifiedBeforeKeepsItsOrderNumber) {
    auto& f = Open();
    f.edtCGY.UserSetValue("21");
    f.cbGHS.UserSetValue("蔬菜公司");
    EXPECT_EQ(f.edtStdCode.Text(), "DD-OLD");
}

// "不通知" and "删行" as a table: the statement each runs on the plan lines.
TEST_F(CGDDTest, TakingOutAGoodsRunsItsStatementOnEveryLineOfIt) {
    struct Case {
        const char* action;
        const char* orderNo;
        int pipeState;
        const char* remark;
    } cases[] = {{"Act_UnNotify", "", 5, ""}, {"Act_DeleteRow", "DD9", -1, "由订单通知删除"}};
    // "不通知" clears the order number and leaves the state at 5; "删行" keeps the number, sets the
    // state to -1 and writes a remark. The rows are inserted anew for each case because the
    // statements change them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        db->Execute("delete from jxc_cgjhdb");
        db->Execute("insert into jxc_cgjhdb (RwID, WPID, OrderNo, PipeState, ApproveRemark) values "
                    "(101, 10, 'DD9', 5, ''), (102, 10, 'DD9', 5, ''), (103, 11, 'DD9', 5, ''), (104, 10, 'DD9', 5, '')");
        auto& f = Loaded();
        // The action is hidden when the screen opens, so it is shown before it is executed.
        f.Act_DeleteRow.SetVisible(true);
        // The goods A of lines 101, 102 and 104: both of its display rows go.
        ASSERT_TRUE(f.sgWP.FocusCell(2, 2));
        f.Execute(c.action);
        ASSERT_EQ(f.DisplayRows().size(), 1u);
        EXPECT_EQ(f.DisplayRows()[0]->FieldByColumnID(jhbWP).AsInteger(), 11);
        EXPECT_EQ(f.PlanLines().Count(), 1);
        EXPECT_EQ(f.sgWP.Row(), 1);
        EXPECT_EQ(f.cedtSum.Text(), "2.5");
        for (int rwid : {101, 102, 104}) {
            const std::string where = " from jxc_cgjhdb where RwID = " + std::to_string(rwid);
            EXPECT_EQ(db->QueryValue("select OrderNo" + where).AsString(), c.orderNo);
            EXPECT_EQ(db->QueryValue("select PipeState" + where).AsInteger(), c.pipeState);
            EXPECT_EQ(db->QueryValue("select ApproveRemark" + where).AsString(), c.remark);
        }
        // The last display row cannot be taken out.
        f.Execute(c.action);
        EXPECT_EQ(f.DisplayRows().size(), 1u);
        EXPECT_EQ(f.PlanLines().Count(), 1);
        EXPECT_EQ(db->QueryValue("select OrderNo from jxc_cgjhdb where RwID = 103").AsString(), "DD9");
        EXPECT_EQ(db->QueryValue("select PipeState from jxc_cgjhdb where RwID = 103").AsInteger(), 5);
        GetFrameMgr().CloseAll();
    }
}

// Walks through the checks in their order: the question, then rows, maker and order number. Each
// step mends what the step before lacked, so that the next check is the one that stops the save.
TEST_F(CGDDTest, NotifyChecksStopWithoutWriting) {
    auto& f = Open();
    // No rows.
    user.ExpectAsk(kAskSave, true).ExpectWarning("没有需要通知的订单数据。");
    f.Execute("SaveAction");
    f.edtCGY.UserSetValue("21");
    f.cbGHS.UserSetValue("粮油公司");
    // Answering no.
    user.ExpectAsk(kAskSave, false);
    f.Execute("SaveAction");
    // A blank maker.
    f.edtZDR.SetText("  ");
    user.ExpectAsk(kAskSave, true).ExpectWarning("请输入制单人。");
    f.Execute("SaveAction");
    // No number to be had.
    f.edtZDR.SetText("管理员");
    f.edtStdCode.SetText("");
    // Emptying the edit is not enough for this check; the code source must also have nothing to
    // give.
    codes.Blank = true;
    user.ExpectAsk(kAskSave, true).ExpectWarning("请输入订单号。");
    f.Execute("SaveAction");
    user.Verify();
    // None of the four tries reached the service, and the rows and the supplier list are
    // unchanged.
    EXPECT_EQ(Calls(purchase_jobs::jm_cgon_SaveOrderData), 0);
    EXPECT_EQ(f.DisplayRows().size(), 3u);
    EXPECT_EQ(f.cbGHS.Count(), 2);
}

// Follows one successful save from the display rows to the lines sent and on to the next supplier.
TEST_F(CGDDTest, NotifiedLinesCarryTheOrderAndTheSplitDelivery) {
    auto& f = Loaded();
    f.IsFPDHCB.UserClick();
    // The split delivery box sets column 10 of the display rows.
    EXPECT_EQ(f.sgWP.Cells(10, 1), "1");
    // The remark of a display row reaches every line of its goods.
    f.DisplayRows()[2]->FieldByColumnID(jhbApproveRemark).SetAsString("急用");
    // A date other than the login date shows that the lines are stamped with the date on the
    // screen.
    f.dtpZDRQ.SetDate(EncodeDate(2026, 3, 14));
    ASSERT_TRUE(f.sgWP.FocusCell(2, 2));
    user.ExpectAsk(kAskSave, true);
    f.Execute("SaveAction");
    user.Verify();
    const auto& sent = Sent(purchase_jobs::jm_cgon_SaveOrderData);
    EXPECT_EQ(sent.Data.CGYID, 21);
    EXPECT_EQ(sent.Data.GYSID, 7);
    // All four plan lines are sent, not the three display rows, and not just the goods of the
    // focused row.
    ASSERT_EQ(sent.Count(), 4);
    for (int i = 0; i < sent.Count(); ++i) {
        auto& line = sent.ItemAs<TK8CacheItem>(i);
        SCOPED_TRACE(line.FieldByColumnID(1).AsInteger());
        EXPECT_EQ(line.FieldByColumnID(jhbOrderCode).AsString(), "DD3");
        EXPECT_EQ(line.FieldByColumnID(kOnMaker).AsString(), f.GetK8Context().GetCurrUser());
        EXPECT_DOUBLE_EQ(line.FieldByColumnID(kOnMakeDate).AsFloat(), EncodeDate(2026, 3, 14));
        EXPECT_EQ(line.FieldByColumnID(jhbPipeState).AsInteger(), 8);
        EXPECT_EQ(line.FieldByColumnID(jhbBatchArrive).AsInteger(), 1);
        EXPECT_EQ(line.FieldByColumnID(jhbApproveRemark).AsString(), line.FieldByColumnID(jhbWP).AsInteger() == 11 ? "急用" : "");
    }
    // The supplier is done: the next one waits under a new number.
    ASSERT_EQ(f.cbGHS.Count(), 1);
    EXPECT_EQ(f.cbGHS.Items(0).Text, "蔬菜公司");
    EXPECT_EQ(f.cbGHS.Text(), "");
    EXPECT_EQ(f.LblGHS.Caption(), "供货商(1) ");
    EXPECT_EQ(f.edtStdCode.Text(), "DD4");
    EXPECT_EQ(f.cedtSum.Text(), "0");
    EXPECT_TRUE(f.DisplayRows().empty());
    EXPECT_EQ(f.PlanLines().Count(), 0);
    // Saving stays possible while a supplier is left, even though no lines are loaded now. It is
    // switched off once the last supplier is done.
    EXPECT_TRUE(f.SaveAction.Enabled());
    // The last supplier: nothing left to notify.
    f.cbGHS.UserSetValue("蔬菜公司");
    user.ExpectAsk(kAskSave, true);
    f.Execute("SaveAction");
    EXPECT_FALSE(f.SaveAction.Enabled());
}

TEST_F(CGDDTest, TheSplitDeliveryCellOfOneRowReachesItsLines) {
    auto& f = Loaded();
    // Column 10, grid row 3 is the display row of goods 11. Unlike the box for the whole order,
    // the cell sets only the lines of its own goods: 103 is sent with 1, the others with 0.
    f.sgWP.UserEditCell(10, 3, "1");
    EXPECT_EQ(f.DisplayRows()[2]->FieldByColumnID(jhbBatchArrive).AsInteger(), 1);
    user.ExpectAsk(kAskSave, true);
    f.Execute("SaveAction");
    const auto& sent = Sent(purchase_jobs::jm_cgon_SaveOrderData);
    for (int i = 0; i < sent.Count(); ++i) {
        auto& line = sent.ItemAs<TK8CacheItem>(i);
        EXPECT_EQ(line.FieldByColumnID(jhbBatchArrive).AsInteger(), line.FieldByColumnID(jhbWP).AsInteger() == 11 ? 1 : 0);
    }
}

TEST_F(CGDDTest, AFailingSaveLeavesEveryLineOnTheScreen) {
    // A failed save must leave the screen as it was, so that the person can simply try again: same
    // supplier, same number, same total.
    service.Fail<TCGOrderNotifyJob>(purchase_jobs::jm_cgon_SaveOrderData, "订单保存失败。");
    auto& f = Loaded();
    user.ExpectAsk(kAskSave, true).ExpectError("订单保存失败。");
    f.Execute("SaveAction");
    user.Verify();
    EXPECT_EQ(f.DisplayRows().size(), 3u);
    EXPECT_EQ(f.PlanLines().Count(), 4);
    EXPECT_EQ(f.cbGHS.Count(), 2);
    EXPECT_EQ(f.cbGHS.Text(), "粮油公司");
    EXPECT_EQ(f.edtStdCode.Text(), "DD3");
    EXPECT_EQ(f.cedtSum.Text(), "29.5");
    // Nothing stamped on the lines kept.
    EXPECT_EQ(f.PlanLines().ItemAs<TK8CacheItem>(0).FieldByColumnID(jhbPipeState).AsInteger(), 0);
}

TEST_F(CGDDTest, ThePrintCarriesTheHeaderLinesAndSavesThePrintData) {
    auto& f = Loaded();
    f.IsFPDHCB.UserClick();
    f.Execute("PrintAction");
    // The title gets its suffix because split delivery was ticked. The other lines come from the
    // head row, the maker and date edits and the total.
    const std::vector<std::string> golden = {
        "采购订单通知(分批到货)", "订单号  DD3",  "采购员  王采购",
        "供应商  粮油公司",       "制单人  " + f.GetK8Context().GetCurrUser(),
        "合计金额  29.5",         "制单日期  " + DateToStr(EncodeDate(2026, 3, 15))};
    EXPECT_EQ(PrintedLines(), golden);
    const auto& job = session.Printed().Jobs().back();
    EXPECT_EQ(job.Lines[0].Placement, 1);
    EXPECT_EQ(job.Lines[6].Placement, 8);
    EXPECT_EQ(job.Mode, TPrintMode::Print);
    const auto& saved = Sent(purchase_jobs::jm_cgon_SavePrintData);
    ASSERT_EQ(saved.Count(), 4);
    EXPECT_EQ(saved.ItemAs<TK8CacheItem>(3).FieldByColumnID(jhbOrderCode).AsString(), "DD3");
    EXPECT_EQ(saved.ItemAs<TK8CacheItem>(3).FieldByColumnID(1).AsInteger(), 104);
}

TEST_F(CGDDTest, TheTemplatePrintsTheHeadRowWithItsDisplayRows) {
    TKWReportPrinter t;
    TPrintElement title;
    // Names in braces are filled from the data: the title from the head row, the second grid row
    // once for each display row.
    title.Text = "订单 {OrderNo} {GYSName}";
    TPrintElement grid;
    grid.Kind = TPrintElementKind::Grid;
    grid.Cells.SetText(0, 0, "物品");
    grid.Cells.SetText(0, 1, "{WPName}");
    grid.Cells.SetText(1, 1, "{RealQty}");
    t.Layout = {{title, grid}};
    auto request = NewRequestFor(kPrintInfoServiceID);
    // The template has to be stored under this screen's identifier before the print action runs,
    // because the action picks it up from the service.
    request.Add<TPrintInfoJob>(pimSave).Data = {0x12020011, "采购订单套打方案", t.SaveToText(), false, true};
    request.Execute();
    auto& f = Loaded();
    // The print settings form comes first and the paper prompt second; both must be confirmed
    // before a page is printed.
    user.ExpectModalForm("打印设置", [](TForm& form) { form.Execute("确定"); });
    user.ExpectMessage("共有1张，准备打印第1张，放好纸后请确认。", mrOk);
    f.Execute("TDAction");
    user.Verify();
    const TPrintPage& page = session.Printed().Jobs().back().Pages.at(0);
    ASSERT_EQ(page.Elements.size(), 2u);
    EXPECT_EQ(page.Elements[0].Text, "订单 DD3 粮油公司");
    const TSheetData& cells = page.Elements[1].Cells;
    // One title row and three display rows. The second data cell is 5, the summed quantity of the
    // first run, so the template prints runs and not plan lines.
    ASSERT_EQ(cells.RowCount(), 4);
    EXPECT_EQ(cells.CellText(0, 1), "物品0101");
    EXPECT_EQ(cells.CellText(1, 1), "5");
    EXPECT_EQ(cells.CellText(0, 3), "物品0102");
}

TEST_F(CGDDTest, BatchPrintingPrintsEverySupplierUnderItsOwnNumber) {
    auto& f = Open();
    f.edtCGY.UserSetValue("21");
    // Jobs pile up in the session, so the test counts from here.
    const size_t before = session.Printed().Jobs().size();
    f.Execute("PTAction");
    const auto& jobs = session.Printed().Jobs();
    ASSERT_EQ(jobs.size(), before + 2);
    // No supplier was chosen by hand; the batch loads each one in turn. Supplier 7 has no number
    // and takes DD3, while supplier 8 prints under the number its line already has.
    EXPECT_EQ(jobs[before].Lines[1].Text, "订单号  DD3");
    EXPECT_EQ(jobs[before].Lines[3].Text, "供应商  粮油公司");
    EXPECT_EQ(jobs[before + 1].Lines[1].Text, "订单号  DD-OLD");
    EXPECT_EQ(jobs[before + 1].Lines[3].Text, "供应商  蔬菜公司");
    EXPECT_EQ(Calls(purchase_jobs::jm_cgon_SavePrintData), 2);
    // Messages are processed during the batch at least twice for the two suppliers.
    EXPECT_GE(user.ProcessMessagesCalls(), 2);
}

TEST_F(CGDDTest, ClosingWithSuppliersLeftAsksAndAnEmptyListHints) {
    auto& f = Open();
    // Before a buyer is chosen the supplier list is empty, and dropping it down gives a hint.
    user.ExpectHint("没有需要通知的供货商。");
    f.SupplierDropDown();
    f.edtCGY.UserSetValue("21");
    bool canClose = true;
    user.ExpectAsk("王采购有2个供货商没有通知，请确认是否关闭订单通知？", false);
    f.FrameCloseQuery(canClose);
    // Here no means stay: the close is refused while the buyer still has suppliers waiting, and
    // the question names him and their number.
    EXPECT_FALSE(canClose);
    user.Verify();
}

}  // namespace test_CGDD
