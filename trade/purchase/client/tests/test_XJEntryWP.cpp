// The inquiry entry by goods against a fake purchasing service: the goods'
// earlier lines, a supplier's earlier prices shown but not kept, the save
// checks and the bill sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Frame_XJD2D.h"
#include "K8JXC_Job_XJProcess.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_XJEntryWP {

using namespace platform;
using namespace platform::purchase_inquiry;
using namespace purchase_client;
using purchase_jobs::TXJBillInputJob;

// Fixture for the entry screen by goods, where the goods is in the head and the lines are
// suppliers. The vector below holds the supplier numbers the fake service returns as earlier
// lines.
class XJEntryWPTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    XJEntryWPTest() : service(session.Service(0x12010000)) {
        // Supplier 4 comes back as "供应商4" with price 4, so a line shown in the grid can be traced
        // to its supplier. The vector is read at the time of the call.
        service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_LoadXJBody, [this](TXJBillInputJob& job) {
            for (int supplier : earlier) {
                auto& line = TableLabelByID(tbl_JXC_XJDT).CreateEmptyCacheItem(job);
                line.FieldByColumnID(xjtGYS).SetAsInteger(supplier);
                line.FieldByColumnID(xjtGYSName).SetAsString("供应商" + std::to_string(supplier));
                line.FieldByColumnID(xjtPrice).SetAsFloat(supplier);
            }
        });
        service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetWPPriceInfo, [](TXJBillInputJob& job) {
            // Supplier 3 has no earlier price and other suppliers get 2, which gives both
            // outcomes: the typed price kept and the price replaced. The third statistic is 0 to
            // test a cell left empty.
            job.Data.Price = Currency::FromDouble(job.Data.GYSID == 3 ? 0 : 2);
            job.Data.PriceStat1 = Currency::FromDouble(1.5);
            job.Data.PriceStat2 = Currency::FromDouble(2.5);
            job.Data.PriceStat3 = Currency::FromDouble(0);
        });
        service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill, [](TXJBillInputJob&) {});
    }
    ~XJEntryWPTest() override { GetFrameMgr().CloseAll(); }
    // Fills in bill number and buyer, so a test that saves at once gets past those checks and
    // meets the one for the goods.
    TK8JXC_Frame_XJD2& Open() {
        auto* f = dynamic_cast<TK8JXC_Frame_XJD2*>(GetFrameMgr().ShowFrame(nullptr, nullptr, cls_XJEntryByWP));
        EXPECT_NE(f, nullptr);
        f->edtDJH.SetText("XJ002");
        f->SetBuyer(7, "07", "王采购");
        return *f;
    }
    TFakeService& service;
    std::vector<int> earlier;
};

// The grid is locked until a goods is chosen. Choosing it loads the earlier lines and fills the
// unit; the request carries goods 11, the buyer and bill kind 1, where the entry by supplier saves
// with kind 0.
TEST_F(XJEntryWPTest, TheGoodsBringItsEarlierLinesAndItsUnit) {
    earlier = {4, 2};
    auto& f = Open();
    EXPECT_EQ(f.LineCount(), 2);
    EXPECT_FALSE(f.K8GridView.Enabled());
    f.SetGoods(11);
    EXPECT_TRUE(f.K8GridView.Enabled());
    EXPECT_EQ(f.edtJLDW.Text(), "个");
    EXPECT_EQ(f.K8GridView.Cells(xgGYS, 1), "供应商4");  // as answered, not sorted
    const auto& sent = service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_LoadXJBody);
    EXPECT_EQ(sent.Data.WPID, 11);
    EXPECT_EQ(sent.Data.BillKind, 1);
    EXPECT_EQ(sent.Data.CGYID, 7);
    // No to the question keeps the lines.
    f.K8GridView.FocusCell(xgPrice, 1);
    user.ExpectAsk("表体有供应商数据,请确认是否清空?", false);
    // Answering no leaves goods 11 in the head, so the question is settled before the new goods is
    // written.
    f.SetGoods(10);
    user.Verify();
    EXPECT_EQ(f.Head().FieldByColumnID(xjhWP).AsInteger(), 11);
}

// Covers both price answers, then saves and checks that the head's goods and buyer reach the
// lines.
TEST_F(XJEntryWPTest, ASuppliersEarlierPricesAreShownNotKept) {
    auto& f = Open();
    f.SetGoods(10);
    f.AddLine();
    f.K8GridView.UserEditCell(xgPrice, 1, "7.5");
    // The typed 7.5 survives because the answer is 0. The lowest price 1.5 appears in the grid,
    // but the line's own field stays 0, so it is for display and is not part of the bill.
    f.SetLineSupplier(0, 3, "03", "丙公司");  // price answer 0: the typed price stays
    EXPECT_EQ(f.Line(0).FieldByColumnID(xjtPrice).AsFloat(), 7.5);
    EXPECT_EQ(f.K8GridView.Cells(xgLow, 1), "1.5");
    EXPECT_EQ(f.K8GridView.Cells(xgAvg, 1), "");  // an average of 0 leaves the cell
    EXPECT_EQ(f.Line(0).FieldByColumnID(xjtLowPrice).AsFloat(), 0);
    f.AddLine();
    f.SetLineSupplier(1, 4, "04", "丁公司");
    // No price was typed here, and the answer 2 becomes the price of the line.
    EXPECT_EQ(f.Line(1).FieldByColumnID(xjtPrice).AsFloat(), 2);
    user.ExpectAsk("请确认是否要保存新增数据？", true);
    f.SaveAction.Execute();
    user.Verify();
    const auto& sent = service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill);
    EXPECT_EQ(sent.Data.BillKind, 1);
    auto& head = const_cast<TXJBillInputJob&>(sent).ItemAs<TK8CacheItem>(0);
    ASSERT_EQ(head.Count(), 2);
    // Goods 10 and buyer 7 were entered once in the head, and the save copies them into the lines.
    EXPECT_EQ(head.ItemAs<TK8CacheItem>(1).FieldByColumnID(xjtWP).AsInteger(), 10);
    EXPECT_EQ(head.ItemAs<TK8CacheItem>(1).FieldByColumnID(xjtBuyerID).AsInteger(), 7);
    EXPECT_FALSE(f.Modified());
}

// Goes through the checks in order: goods, then supplier lines, then the contents of the lines.
// Choosing goods 10 with no earlier lines leaves the list empty, which brings up the second
// warning.
TEST_F(XJEntryWPTest, SaveChecks) {
    auto& f = Open();
    user.ExpectAsk("请确认是否要保存新增数据？", true).ExpectWarning("请输入物品。");
    f.SaveAction.Execute();
    f.SetGoods(10);
    user.ExpectAsk("请确认是否要保存新增数据？", true).ExpectWarning("请输入供应商询价信息。");
    f.SaveAction.Execute();
    user.Verify();
    f.AddLine();
    f.SetLineSupplier(0, 4, "04", "丁公司");
    f.AddLine();
    // Row 2 is the second line: a price alone makes it incomplete, not blank, so the save is
    // refused and the grid goes to it.
    f.K8GridView.UserEditCell(xgPrice, 2, "3");  // a price without supplier
    user.ExpectAsk("请确认是否要保存新增数据？", true).ExpectWarning("请确认供应商或价格是否都输入正确。");
    f.SaveAction.Execute();
    user.Verify();
    EXPECT_EQ(f.K8GridView.Row(), 2);
    EXPECT_EQ(service.Calls<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill), 0);
    bool canClose = true;
    // After the refused saves the screen still counts as changed. The answer no lets it close
    // without saving.
    user.ExpectQuery("有数据修改，是否新增保存数据？", mrNo);
    f.FrameCloseQuery(canClose);
    user.Verify();
    EXPECT_TRUE(canClose);
}

}  // namespace test_XJEntryWP
