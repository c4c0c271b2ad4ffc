// Consignment bills and returns (action lists, the pick with its
// remembered dates, "计算") and quotations (closing through the script
// wrapper, the price history).
#include <gtest/gtest.h>

#include <string>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frame_XSBJDHistory.h"
#include "K8JXC_Util_XSBJD.h"
#include "K8JXC_Util_XSDXD.h"
#include "K8_Frame_XSDXTH_SelCondi.h"
#include "platform/core/errors.h"
#include "platform/scriptpack/objectwrapper.h"
#include "platform/screens/framemgr.h"
#include "salesfixture.h"

namespace test_XSDXDAndBJD {

using namespace platform;
using namespace platform::sales_jobs;
using namespace sales_client;
using namespace salestest;
using trade_common_client::TFrmGLBillSelection;

// Collects the visible actions that come after baRefresh into one string, so a test can compare
// order, ids, captions and images at once. A separator gives "-|" and anything else gives "id
// caption image|", for example "1044 关闭 52|". A model without a baRefresh action yields an empty
// string.
std::string Tail(const TBizModel& m) {
    std::string out;
    bool after = false;
    for (const auto& a : m.ActionItems()) {
        if (a->ActionID == baRefresh) {
            after = true;
            continue;
        }
        // Hidden items are dropped before the separator check, so a hidden separator adds no "-|"
        // either.
        if (!after || !a->Visible) continue;
        out += a->Style == aisSeparator ? std::string("-|") : std::to_string(a->ActionID) + " " + a->Caption + " " +
                                                                  std::to_string(a->ImageIndex) + "|";
    }
    return out;
}

// gtest builds a new instance for each test.
class XSDXDAndBJDTest : public ::testing::Test, public SalesFixture {};

// Compares the action tails of three bill types, then takes a return through add, save and submit.
// A submitted bill must have both its submit action and its calculation disabled.
TEST_F(XSDXDAndBJDTest, ActionTailsAndSubmitOfTheConsignmentBills) {
    EXPECT_EQ(Tail(*Open<TK8JXC_XSDXD>()), "19473 计算 38|-|-|1044 关闭 52|");
    EXPECT_EQ(Tail(*Open<TK8JXC_XSDXTH>()), "19472 选择 38|-|-|1044 关闭 52|");
    EXPECT_EQ(Tail(*Open<Tk8JXC_XSBJD>()), "19477 历史报价 40|-|1044 关闭 52|");
    auto bjd = Open<Tk8JXC_XSBJD>();
    EXPECT_EQ(bjd->FindAction(xsaSubmit), nullptr);
    auto m = Open<TK8JXC_XSDXTH>();
    EXPECT_NE(m->FindAction(xsaSubmit), nullptr);
    ASSERT_TRUE(m->AddBill());
    ASSERT_TRUE(m->SaveBill());
    // The scripted reply sets dxdhSubmit to 1 in the head row, and the test then expects
    // IsSubmitted to be true.
    sales.Answer<TK8JXC_XS_DXDJob>(jm_DXD_SubmitReturn, [](TK8JXC_XS_DXDJob& job) {
        Row(job, 0).FieldByColumnID(dxdhSubmit).SetAsInteger(1);
    });
    m->UpdateActions();
    // The question has to be announced before ExecuteAction, because it comes up inside that call;
    // the true lets the submit go ahead.
    user.ExpectAsk("单据提交后将不能删除和修改，请确认是否要提交！", true);
    ASSERT_TRUE(m->ExecuteAction(xsaSubmit));
    EXPECT_EQ(sales.LastSent<TK8JXC_XS_DXDJob>(jm_DXD_SubmitReturn).Data.UserName, "admin");
    EXPECT_TRUE(m->IsSubmitted());
    m->UpdateActions();
    EXPECT_FALSE(m->FindAction(xsaSubmit)->Enabled);
    TQELUIActionInfo calc;
    // With 1 only the Enabled state is looked at here; the return test below passes 2 to run the
    // calculation and reads the amounts.
    m->ActionCalc(calc, 1);
    EXPECT_FALSE(calc.Enabled);
    user.Verify();
}

// Picks a consignment bill into a return in two steps: the date condition form queries the heads,
// then the selection frame leads to a request for the lines of the chosen bill. A second pick is
// cancelled to show which dates were kept.
TEST_F(XSDXDAndBJDTest, ConsignmentReturnPicksThreeLinesWithEmptyQuantitiesAndRemembersTheDates) {
    sales.Answer<TK8JXC_XS_DXDJob>(jm_DXD_Query, [](TK8JXC_XS_DXDJob& job) {
        AddRow(job, tbl_XS_DXDH, {{1, Variant(9)}, {6, Variant("DX9")}, {dxdhOutStore, Variant(1)},
                                  {dxdhOutStore + 2, Variant("主仓库")}, {dxdhRate, Variant(2)},
                                  {dxdhRate + 1, Variant("7.5")}});
    });
    sales.Answer<TK8JXC_XS_DXDJob>(jm_DXD_Lines, [](TK8JXC_XS_DXDJob& job) {
        // Goods 10, 11 and 12, each with quantity 5 and base 200; the quantity is there to prove
        // that it is not carried over.
        for (int k = 0; k < 3; ++k)
            AddRow(job, tbl_XS_DXDB, {{1, Variant(90 + k)}, {lnWP, Variant(10 + k)}, {dxdbQty, Variant(5.0)},
                                      {dxdbBase, Variant(200.0)}});
    });
    auto m = Open<TK8JXC_XSDXTH>();
    ASSERT_TRUE(m->AddBill());
    m->InsertItem(0, -1, 1);
    m->BillDataObj().DetailItem(0).FieldByColumnID(lnWP).SetAsInteger(11);  // cleared without a question
    m->UpdateActions();
    const TDateTime login = session.Context().GetCurrLoginDate();
    // Both dialogs are registered in the order in which they open. Their handlers run inside
    // ExecuteAction, so capturing local variables by reference is valid.
    user.ExpectModalForm("代销退回条件", [&](TForm& f) {
        auto& d = dynamic_cast<TFrmXSDXSelCondi&>(f);
        // The proposed start is 1 March of the year given by Date(), while the proposed end comes
        // from the login date of the session.
        EXPECT_EQ(d.StartDP.Date(), EncodeDate(YearOf(Date()), 3, 1));
        EXPECT_EQ(d.EndDP.Date(), login);
        d.StartDP.SetDate(EncodeDate(2026, 2, 1));
        d.Execute("OKBt");
    });
    user.ExpectModalFrame(TFrmGLBillSelection::K8ClassID, [](TQELClientBaseFrame& f) {
        auto& d = dynamic_cast<TFrmGLBillSelection&>(f);
        d.Select("GvDetail", "1,1");
        d.Execute("ActOK");
    });
    ASSERT_TRUE(m->ExecuteAction(xsaRef));
    EXPECT_EQ(sales.LastSent<TK8JXC_XS_DXDJob>(jm_DXD_Query).Data.DateFrom, EncodeDate(2026, 2, 1));
    // The 9 is the value of column 1 in the head answered above.
    EXPECT_EQ(sales.LastSent<TK8JXC_XS_DXDJob>(jm_DXD_Lines).Data.BillID, 9);
    auto& data = m->BillDataObj();
    // Three lines and not four: the line entered by hand with goods 11 has been replaced by the
    // picked ones.
    ASSERT_EQ(data.DetailCount(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(IntOf(data.DetailItem(k), lnWP), 10 + k);
        EXPECT_TRUE(data.DetailItem(k).FieldByColumnID(dxdbQty).IsNull());
    }
    EXPECT_EQ(TextOf(m->Head(), dxdhOutStore + 2), "主仓库");
    // "计算" (the handler both bills register): 7.5 x 200 / 10.
    TQELUIActionInfo calc;
    // The 7.5 comes from the picked head and the 200 from the picked line. The quantity is still
    // null at this point, so the result does not depend on it.
    m->ActionCalc(calc, 2);
    EXPECT_DOUBLE_EQ(FloatOf(data.DetailItem(0), dxdbCalc), 150);
    // Text that is no number makes the calculation throw, and the 150 from the previous run must
    // stay in the line.
    m->Head().FieldByColumnID(dxdhRate + 1).SetAsString("7,5x");
    EXPECT_THROW(m->ActionCalc(calc, 2), EConvertError);
    EXPECT_DOUBLE_EQ(FloatOf(data.DetailItem(0), dxdbCalc), 150);
    // The next pick proposes the dates last confirmed; cancelling sends nothing.
    user.ExpectModalForm("代销退回条件", [&](TForm& f) {
        auto& d = dynamic_cast<TFrmXSDXSelCondi&>(f);
        EXPECT_EQ(d.StartDP.Date(), EncodeDate(2026, 2, 1));
        EXPECT_EQ(d.EndDP.Date(), login);
        d.Execute("CancelBt");
    });
    m->UpdateActions();
    ASSERT_TRUE(m->ExecuteAction(xsaRef));
    // The count is still 1 from the first pick.
    EXPECT_EQ(sales.Calls<TK8JXC_XS_DXDJob>(jm_DXD_Query), 1);
    user.Verify();
}

// Separates three outcomes of a script call: true when the job succeeds, false when it is refused,
// and null for a method name the wrapper does not answer for this model.
TEST_F(XSDXDAndBJDTest, WrapperClosesTheQuotationAndAnswersNullOtherwise) {
    auto m = Open<Tk8JXC_XSBJD>();
    ASSERT_TRUE(m->AddBill());
    m->Head().FieldByColumnID(6).SetAsString("BJ1");
    ASSERT_TRUE(m->SaveBill());
    sales.Answer<Tk8JXC_XS_BJDJob>(jm_BJD_Close, [](Tk8JXC_XS_BJDJob& job) {
        Row(job, 0).FieldByColumnID(bjdhClosed).SetAsInteger(1);
    });
    scriptpack::TScriptHost host;
    const Variant done = host.Call(m.get(), "BillComplete");
    ASSERT_FALSE(done.IsNull());
    EXPECT_TRUE(done.AsBoolean());
    // Closing and cancelling use the same job, jm_BJD_Close; only Bill.Flag tells them apart, 1
    // here and 0 for BILLCANCEL below.
    EXPECT_EQ(sales.LastSent<Tk8JXC_XS_BJDJob>(jm_BJD_Close).Data.Bill.Flag, 1);
    EXPECT_TRUE(m->IsSubmitted());
    sales.Fail<Tk8JXC_XS_BJDJob>(jm_BJD_Close, "报价单已关闭。");
    const Variant refused = host.Call(m.get(), "BILLCANCEL");
    ASSERT_FALSE(refused.IsNull());
    EXPECT_FALSE(refused.AsBoolean());  // no message shown
    EXPECT_EQ(sales.LastSent<Tk8JXC_XS_BJDJob>(jm_BJD_Close).Data.Bill.Flag, 0);
    TK8JXCXSObjWrapper wrapper;
    // Starts at 5 so that the null check proves the wrapper overwrote the result instead of
    // leaving it untouched.
    Variant result(5);
    wrapper.CallMethod(m.get(), typeid(Tk8JXC_XSBJD), "BILLSAVE", {}, result);
    EXPECT_TRUE(result.IsNull());
    user.Verify();
}

// Runs the history frame while it is modal: a query without goods, one with goods, then moves of
// the cursor over the two returned rows.
TEST_F(XSDXDAndBJDTest, HistoryNeedsGoodsAndSendsZeroForTheRest) {
    sales.Answer<Tk8JXC_XS_BJDJob>(jm_BJD_History, [](Tk8JXC_XS_BJDJob& job) {
        job.Data.MaxPrice = 60;
        job.Data.MinPrice = 40;
        job.Data.AvgPrice = 50;
        job.Data.CostPrice = 30;
        auto& rs = job.AddRecordSet();
        rs.AddField("BillDate", dtString);
        rs.AddField("Price", dtFloat);
        rs.AddField("KH", dtString);
        rs.AddField("YWY", dtString);
        rs.AddField("ZK", dtFloat);
        // Values are given in the order in which the fields were added. The prices 60 and 40 agree
        // with the maximum, minimum and average set above.
        rs.AppendRow(std::vector<Variant>{Variant("2026-03-01"), Variant(60.0), Variant("华联超市"), Variant("李四"), Variant(100.0)});
        rs.AppendRow(std::vector<Variant>{Variant("2026-03-05"), Variant(40.0), Variant("万达商场"), Variant("李四"), Variant(90.0)});
    });
    auto m = Open<Tk8JXC_XSBJD>();
    m->UpdateActions();
    user.ExpectModalFrame(TFrmBJDHistory::K8ClassID, [this](TQELClientBaseFrame& f) {
        auto& h = dynamic_cast<TFrmBJDHistory&>(f);
        EXPECT_EQ(h.Caption(), "报价单历史");
        EXPECT_EQ(h.BJDHistoryGV.Cells(1, 0), "物品价格");
        user.ExpectHint("请选择物品!");
        h.Execute("QueryButton");
        // Without goods the query stops at the hint and no job goes out.
        EXPECT_EQ(sales.Calls<Tk8JXC_XS_BJDJob>(jm_BJD_History), 0);
        h.RefRow(0).FieldByColumnID(ricRwID).SetAsInteger(10);
        h.Execute("QueryButton");
        const auto& sent = sales.LastSent<Tk8JXC_XS_BJDJob>(jm_BJD_History);
        EXPECT_EQ(sent.Data.Bill.ID1, 10);
        // Conditions left empty are sent as 0.
        EXPECT_EQ(sent.Data.Bill.KHID, 0);
        EXPECT_EQ(sent.Data.Bill.YWYID, 0);
        EXPECT_EQ(sent.Data.Bill.DateFrom, EncodeDate(2026, 3, 1));
        EXPECT_DOUBLE_EQ(h.MaxCEdt.Value(), 60);
        EXPECT_DOUBLE_EQ(h.CostCEdt.Value(), 30);
        EXPECT_EQ(h.ColumnSets().GetItemCount(), 2);
        // Two records plus the heading row, which is row 0 of the grid.
        EXPECT_EQ(h.BJDHistoryGV.RowCount(), 3);
        // The cursor moves within the rows only.
        EXPECT_TRUE(h.BJDHistoryGV.SelectRow(1));
        // Column sets count from 0, so 2 is the KH field; the text belongs to the second record,
        // which has index 1.
        EXPECT_EQ(h.ColumnSets().GetColumnSet(2)->CtrlGetText(), "万达商场");
        bool accept = true;
        // With two records the valid indexes are 0 and 1, so 2 lies just past the end and -1 just
        // before the start.
        h.ColumnSets().Moving(nullptr, 2, 0, accept);
        EXPECT_FALSE(accept);
        h.ColumnSets().Moving(nullptr, -1, 0, accept);
        EXPECT_FALSE(accept);
        // Refused moves leave the cursor on the second record.
        EXPECT_EQ(h.ColumnSets().GetCurrentIndex(), 1);
        h.Execute("CancelButton");
    });
    ASSERT_TRUE(m->ExecuteAction(xsaHistory));
    user.Verify();
}

}  // namespace test_XSDXDAndBJD
