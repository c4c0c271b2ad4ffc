// Closing orders: the order lines of a date range (and a supplier, when
// one is chosen) are offered in the bill selection dialog sorted by goods
// code; the ticked lines are closed after the user confirms, and nothing is
// sent when the user answers no.
#include <gtest/gtest.h>

#include <string>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frame_CloseOrder.h"
#include "K8JXC_Job_SHProcess.h"
#include "platform/core/datetime.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_CloseOrder {

using namespace platform;
using namespace platform::purchase_tables;
using namespace purchase_client;
using purchase_jobs::TSHInputJob;
using trade_common_client::TFrmGLBillSelection;

// The screen's question is matched with this text, so its line break and both punctuation styles
// have to stay exactly as the screen writes them.
constexpr const char* kAsk = "您确认要关闭所选择的订单吗?\n注意：此操作确定后将无法恢复!";

// Runs the real closing screen and the real selection dialog against a fake service. The loading
// answer supplies three lines, and the closing requests are counted and inspected afterwards.
class CloseOrderTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    CloseOrderTest() : service(session.Service(0x12010000)) {
        // The tests type the code "07" and expect identifier 7 in the filter and the request, so
        // the two must stay different in form.
        db->Execute("insert into JC_GYS (RwID, StdCode, StdName, Level) values (7, '07', '粮油公司', 1)");
        // Goods codes answered out of order: the dialog shows 0101, 0102, 0103.
        service.Answer<TSHInputJob>(purchase_jobs::jm_shi_LoadOrderData, [](TSHInputJob& job) {
            // Identifiers and goods codes run in different orders on purpose: sorted by code the
            // identifiers are 2, 3, 1. A dialog that kept the order of arrival would show 0103
            // first and fail the checks in TickAndConfirm.
            const struct { int rwid; const char* code; const char* order; } lines[] = {
                {1, "0103", "DD01"}, {2, "0101", "DD01"}, {3, "0102", "DD02"}};
            for (const auto& l : lines) {
                auto& row = TableLabelByID(tbl_JXC_CGJHDB).CreateEmptyCacheItem(job);
                row.FieldByColumnID(1).SetAsInteger(l.rwid);
                row.FieldByColumnID(jhbWPCode).SetAsString(l.code);
                row.FieldByColumnID(jhbOrderCode).SetAsString(l.order);
            }
        });
        // An empty handler makes the closing succeed without returning rows;
        // AFailingCloseShowsNoSuccess puts a failure in its place.
        service.Answer<TSHInputJob>(purchase_jobs::jm_shi_CloseOrder, [](TSHInputJob&) {});
    }
    // Runs before the fixture base is destroyed, so the screens are closed while the session they
    // work on still exists.
    ~CloseOrderTest() override { GetFrameMgr().CloseAll(); }

    TFrmCloseOrder& Open() {
        auto* f = dynamic_cast<TFrmCloseOrder*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x1202002E));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Ticks the dialog's rows 1 and 3 (goods 0101 and 0103) and confirms.
    void TickAndConfirm() {
        // Has to be called before BtnOK.Click, because the dialog opens and is answered inside
        // that click. The checks in the handler therefore run during the click, not here.
        user.ExpectModalFrame(TFrmGLBillSelection::K8ClassID, [](TQELClientBaseFrame& frame) {
            auto& d = dynamic_cast<TFrmGLBillSelection&>(frame);
            // A fatal assertion inside a lambda leaves only the lambda. With a wrong row count the
            // dialog is not ticked, but the test that clicked goes on.
            ASSERT_EQ(d.Rows().Count(), 3);
            EXPECT_EQ(d.Rows().ItemAs<TK8CacheItem>(0).FieldByColumnID(jhbWPCode).AsString(), "0101");
            EXPECT_EQ(d.Rows().ItemAs<TK8CacheItem>(2).FieldByColumnID(jhbWPCode).AsString(), "0103");
            // The number after the comma counts rows from 1, while Rows() above counts from 0:
            // "1,3" is the row read as index 2.
            d.Select("GvDetail", "1,1");
            d.Select("GvDetail", "1,3");
            d.Execute("ActOK");
        });
    }

    TFakeService& service;
};

TEST_F(CloseOrderTest, OpensOnTheLoginMonthAndOffersEverySupplierWithoutOne) {
    auto& f = Open();
    const TDateTime login = f.GetK8Context().GetCurrLoginDate();
    EXPECT_DOUBLE_EQ(f.DpeStartDate.Date(), EncodeDate(YearOf(login), MonthOf(login), 1));
    EXPECT_DOUBLE_EQ(f.DpeEndDate.Date(), login);
    TickAndConfirm();
    user.ExpectAsk(kAsk, true);
    user.ExpectHint("关闭订单成功!");
    f.BtnOK.Click();
    user.Verify();
    const auto& load = service.LastSent<TSHInputJob>(purchase_jobs::jm_shi_LoadOrderData);
    // Without a supplier the request carries 0 for the supplier but -1 for the goods, so the two
    // "no restriction" values are not interchangeable.
    EXPECT_EQ(load.Data.GYSID, 0);
    EXPECT_EQ(load.Data.WPID, -1);
    EXPECT_TRUE(load.Data.CloseList);
    EXPECT_DOUBLE_EQ(load.Data.StartDate, f.DpeStartDate.Date());
    EXPECT_DOUBLE_EQ(load.Data.EndDate, login);
}

TEST_F(CloseOrderTest, TheTickedLinesAreClosedUnderTheUsersName) {
    auto& f = Open();
    f.BueGYS.UserSetValue("07");
    EXPECT_EQ(f.FilterRow().FieldByColumnID(jhbGYS).AsInteger(), 7);
    TickAndConfirm();
    user.ExpectAsk(kAsk, true);
    user.ExpectHint("关闭订单成功!");
    f.BtnOK.Click();
    user.Verify();
    EXPECT_EQ(service.LastSent<TSHInputJob>(purchase_jobs::jm_shi_LoadOrderData).Data.GYSID, 7);
    // Both ticked lines travel in a single request, whose rows are then checked one by one.
    ASSERT_EQ(service.Calls<TSHInputJob>(purchase_jobs::jm_shi_CloseOrder), 1);
    const auto& close = service.LastSent<TSHInputJob>(purchase_jobs::jm_shi_CloseOrder);
    EXPECT_EQ(close.Data.CurrUser, f.GetK8Context().GetCurrUser());
    ASSERT_EQ(close.Count(), 2);
    // The rows keep the dialog's order, not that of the identifiers: goods 0101 has identifier 2
    // and comes first, goods 0103 has identifier 1.
    EXPECT_EQ(close.ItemAs<TK8CacheItem>(0).FieldByColumnID(1).AsInteger(), 2);
    EXPECT_EQ(close.ItemAs<TK8CacheItem>(1).FieldByColumnID(1).AsInteger(), 1);
}

TEST_F(CloseOrderTest, AnsweringNoSendsNothingAndShowsNoSuccess) {
    auto& f = Open();
    TickAndConfirm();
    user.ExpectAsk(kAsk, false);
    // A declined question is reported through the error message, so it is scripted with
    // ExpectError and not ExpectHint.
    user.ExpectError("操作取消!");
    f.BtnOK.Click();
    user.Verify();
    EXPECT_EQ(service.Calls<TSHInputJob>(purchase_jobs::jm_shi_CloseOrder), 0);
}

TEST_F(CloseOrderTest, AFailingCloseShowsNoSuccess) {
    service.Fail<TSHInputJob>(purchase_jobs::jm_shi_CloseOrder, "订单已验收。");
    auto& f = Open();
    TickAndConfirm();
    user.ExpectAsk(kAsk, true);
    // The service's own text reaches the user unchanged. No success hint is scripted here, unlike
    // in the tests where closing works.
    user.ExpectError("订单已验收。");
    f.BtnOK.Click();
    user.Verify();
}

TEST_F(CloseOrderTest, CloseEndsWithCancel) {
    auto& f = Open();
    f.BtnClose.Click();
    EXPECT_EQ(f.GetModalResult(), 2);
}

}  // namespace test_CloseOrder
