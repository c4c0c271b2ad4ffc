// The goods stock balance dialog against a fake purchasing service.
#include <gtest/gtest.h>

#include "K8JXC_Frame_ViewStockYE.h"
#include "K8JXC_Util_CGDefine.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_ViewStockYE {

using namespace platform;
using namespace tradetest;
using purchase_client::TFrmViewStockYE;
using purchase_client::TStockYEStore;
using purchase_jobs::jm_gsb_LoadBalance;
using purchase_jobs::TCGGetStockBalanceJob;

// The service's answer is fixed here, so these tests cover what the dialog sends and how it shows
// the reply; the balance itself is worked out in the second group.
class ViewStockYETest : public ::testing::Test, public TradeFixture {
protected:
    ViewStockYETest() : service(session.Service(0x12010000)) {
        // Goods 10 alone gets a mode and limits. Goods 11 keeps its own values and shows an empty
        // mode and zeros.
        db->Execute("update JC_WP set WPMode = '5kg袋', SafeQty = 20, MinQty = 10, MaxQty = 200.5 where RwID = 10");
        service.Answer<TCGGetStockBalanceJob>(jm_gsb_LoadBalance, [](TCGGetStockBalanceJob& job) {
            // The reply depends on the store asked for, so a store lost on the way would show
            // 1234.25 instead of 7.
            job.Data.Balance = job.Data.StoreID == 0 ? 1234.25 : 7;
        });
    }
    platform::TFakeService& service;
};

TEST_F(ViewStockYETest, ShowsTheAnsweredBalanceBesideTheGoodsLimits) {
    struct Case {
        int goods, store;
        const char *name, *mode, *unit, *balance, *safe, *low, *high;
    };
    const Case cases[] = {
        {10, 0, "大米", "5kg袋", "个", "1234.25", "20", "10", "200.5"},
        {11, 3, "牛奶", "", "个", "7", "0", "0", "0"},  // no limits: 0
    };
    for (const Case& c : cases) {
        // The callback runs inside ShowModalFrame and has to end the dialog itself; btnClose does
        // so, with mrOk as the result.
        user.ExpectModalFrame(TFrmViewStockYE::K8ClassID, [&c](TQELClientBaseFrame& f) {
            auto& d = dynamic_cast<TFrmViewStockYE&>(f);
            EXPECT_EQ(d.Caption(), "物品余额查询");
            EXPECT_EQ(d.EdtWp.Text(), c.name);
            EXPECT_EQ(d.EdtGGXH.Text(), c.mode);
            EXPECT_EQ(d.EdtJLDW.Text(), c.unit);
            EXPECT_EQ(d.EdtWpYE.Text(), c.balance);
            EXPECT_EQ(d.edtWPSecKC.Text(), c.safe);
            EXPECT_EQ(d.edtWPLowKC.Text(), c.low);
            EXPECT_EQ(d.edtWPHighKC.Text(), c.high);
            EXPECT_TRUE(d.EdtWpYE.ReadOnly);
            d.Execute("btnClose");
        });
        // Passed by pointer, so it has to outlive the modal call.
        TStockYEStore store(c.store);
        EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TFrmViewStockYE::K8ClassID, &store, c.goods), mrOk);
        const auto& sent = service.LastSent<TCGGetStockBalanceJob>(jm_gsb_LoadBalance);
        EXPECT_EQ(sent.Data.WPID, c.goods);
        EXPECT_EQ(sent.Data.StoreID, c.store);
    }
    user.Verify();
}

TEST_F(ViewStockYETest, UnknownGoodsOrAFailingServiceOpenNoDialog) {
    user.ExpectError("未找到物品对应的库存信息!");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TFrmViewStockYE::K8ClassID, nullptr, 999), 0);
    // Goods 999 are turned down before the service is asked, and the dialog returns 0.
    EXPECT_EQ(service.Calls<TCGGetStockBalanceJob>(), 0);
    service.Fail<TCGGetStockBalanceJob>(jm_gsb_LoadBalance, "取库存余额失败。");
    user.ExpectError("取库存余额失败。");
    // Goods 10 exist, so this time the refusal comes from the service and its own text is the
    // error shown.
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TFrmViewStockYE::K8ClassID, nullptr, 10), 0);
    user.Verify();
}

// Without an answer of the service's own, the balance is the one the stock
// audits keep: of the store asked for, of every store when none is asked
// for, 0 for goods that never came in.
class StockBalanceAnswerTest : public ::testing::Test, public TradeFixture {
protected:
    StockBalanceAnswerTest() {
        session.Service(0x12010000);
        // Goods 10 lie in two stores and goods 11 have a negative balance, which must be shown as
        // it is.
        db->Execute("insert into jxc_kcye (StoreID, WPID, YEQty) values (5, 10, 40), (6, 10, 2.5), (5, 11, -3)");
    }
};

TEST_F(StockBalanceAnswerTest, TheBalanceIsTheAuditedStockOfTheStoreOrOfAllStores) {
    struct Case {
        int goods, store;
        const char* balance;
    };
    // Store 0 adds the stores up: 40 + 2.5 = 42.5. Store 7 has no row for goods 10 and goods 9
    // have no row at all, so both give 0.
    const Case cases[] = {
        {10, 5, "40"}, {10, 0, "42.5"}, {10, 7, "0"}, {11, 5, "-3"}, {9, 0, "0"},
    };
    for (const Case& c : cases) {
        user.ExpectModalFrame(TFrmViewStockYE::K8ClassID, [&c](TQELClientBaseFrame& f) {
            EXPECT_EQ(dynamic_cast<TFrmViewStockYE&>(f).EdtWpYE.Text(), c.balance) << c.goods << "/" << c.store;
            // Closes the dialog without its button; the result is still mrOk for the check below.
            f.SetModalResult(mrOk);
        });
        TStockYEStore store(c.store);
        EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TFrmViewStockYE::K8ClassID, &store, c.goods), mrOk);
    }
    user.Verify();
}

}  // namespace test_ViewStockYE
