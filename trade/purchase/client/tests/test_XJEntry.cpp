// The inquiry entry by supplier against a fake purchasing service: the two
// starting lines, the supplier's earlier lines, the goods of a line, the
// save checks, blank lines removed, a refused save keeping the bill and
// its modified mark, and a price typed as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Frame_XJD.h"
#include "K8JXC_Job_XJProcess.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_XJEntry {

using namespace platform;
using namespace platform::purchase_inquiry;
using namespace purchase_client;
using purchase_jobs::TXJBillInputJob;

// Fixture for the entry screen by supplier. The fake service answers the earlier lines, the
// default price and the save; a test steers the earlier lines through the vector below and queues
// the expected questions before the action that raises them.
class XJEntryTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    XJEntryTest() : service(session.Service(0x12010000)) {
        // The vector is read when the job arrives, not when the answer is set up, so a test may
        // fill it after opening the screen. Goods 10 gets code "0101" and price 10, another goods
        // "0102" and its own number as price.
        service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_LoadXJBody, [this](TXJBillInputJob& job) {
            for (int goods : earlier) {
                auto& line = TableLabelByID(tbl_JXC_XJDT).CreateEmptyCacheItem(job);
                line.FieldByColumnID(xjtWP).SetAsInteger(goods);
                line.FieldByColumnID(xjtWPCode).SetAsString(goods == 10 ? "0101" : "0102");
                line.FieldByColumnID(xjtPrice).SetAsFloat(goods);
            }
        });
        service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetLastDefPrice, [](TXJBillInputJob& job) {
            // Goods 10 has the default price 2.5. Other goods get 0, which is why the filled
            // screen types a price for goods 11.
            job.Data.Price = Currency::FromDouble(job.Data.WPID == 10 ? 2.5 : 0);
            job.Data.GYSName = "甲公司";
            job.Data.PriceValidDate = EncodeDate(2026, 4, 1);
        });
        service.Answer<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill, [](TXJBillInputJob&) {});
    }
    // Closes the open screens while the service reference and the base fixture still exist, as a
    // destructor body runs before members and bases are destroyed.
    ~XJEntryTest() override { GetFrameMgr().CloseAll(); }
    TK8JXC_Frame_CG_XJ& Open() {
        auto* f = dynamic_cast<TK8JXC_Frame_CG_XJ*>(GetFrameMgr().ShowFrame(nullptr, nullptr, cls_XJEntryByGYS));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // A screen with buyer and supplier (no earlier lines) and two goods lines.
    TK8JXC_Frame_CG_XJ& OpenFilled() {
        // The supplier is set before the goods: with no earlier lines it empties the two starting
        // lines, and without goods on the screen there is no question about clearing them. The
        // first added line is therefore index 0.
        auto& f = Open();
        f.edtDJH.SetText("XJ001");
        f.SetBuyer(7, "07", "王采购");
        f.SetSupplier(3, "03", "丙公司");
        f.AddLine();
        f.SetLineGoods(0, 10);
        f.AddLine();
        f.SetLineGoods(1, 11);
        // Grid rows are counted from 1 and lines from 0, so row 2 is the line of goods 11. Its
        // price becomes 4.
        f.K8GridView.UserEditCell(xePrice, 2, "4");
        return f;
    }
    TFakeService& service;
    std::vector<int> earlier;
};

// The two starting lines must not count as a change, and the grid stays disabled at this point.
// Maker and date are filled by the screen without input.
TEST_F(XJEntryTest, ANewScreenHasTwoEmptyLinesAndANumber) {
    auto& f = Open();
    EXPECT_EQ(f.Caption(), "采购询价单录入");
    EXPECT_EQ(f.LineCount(), 2);
    EXPECT_TRUE(f.Line(0).GetValuesZero());
    EXPECT_FALSE(f.K8GridView.Enabled());
    EXPECT_FALSE(f.Modified());
    EXPECT_EQ(f.Head().FieldByColumnID(xjhMaker).AsString(), "admin");
    EXPECT_EQ(f.Head().FieldByColumnID(xjhDate).AsFloat(), EncodeDate(2026, 3, 15));
}

// Choosing goods 10 fills name, unit and price 2.5 of the line, while the default supplier and the
// validity date are checked in the grid cells of row 1.
TEST_F(XJEntryTest, TheGoodsOfALineBringItsDefaultPrice) {
    auto& f = OpenFilled();
    auto& line = f.Line(0);
    EXPECT_EQ(line.FieldByColumnID(xjtWPName).AsString(), "大米");
    EXPECT_EQ(line.FieldByColumnID(xjtUnitName).AsString(), "个");
    EXPECT_EQ(line.FieldByColumnID(xjtPrice).AsFloat(), 2.5);
    EXPECT_EQ(f.K8GridView.Cells(xeDefGYS, 1), "甲公司");
    EXPECT_EQ(f.K8GridView.Cells(xeInvalidDate, 1), "2026-04-01");
    // "增 行" on a last line without goods does nothing.
    f.AddLine();
    // Counted after the first added line, which has no goods yet; the second call must leave the
    // count as it is.
    const int n = f.LineCount();
    f.AddLine();
    EXPECT_EQ(f.LineCount(), n);
}

// Starts from two good lines, adds two blank ones and saves. Adjacent blanks are the case that
// matters: a loop that removes one and then steps on would skip the next.
TEST_F(XJEntryTest, BlankLinesGoAndTheSaveSendsTheBill) {
    auto& f = OpenFilled();
    f.AddLine();
    f.Line(f.LineCount() - 1);  // blank
    f.K8GridView.FocusCell(xePrice, 1);
    // Two blank lines side by side (the new one and one more) are both removed.
    platform::TableLabelByID(tbl_JXC_XJDT).CreateEmptyCacheItem(f.Head());
    // The second blank is created directly in the head, as adding a line is refused while the last
    // one is empty. The grid has to be told to show it.
    f.ShowLines();
    ASSERT_EQ(f.LineCount(), 4);
    user.ExpectAsk("请确认是否要保存新增数据？", true);
    f.SaveAction.Execute();
    user.Verify();
    EXPECT_EQ(f.LineCount(), 2);
    const auto& sent = service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill);
    EXPECT_EQ(sent.Data.BillKind, 0);
    auto& head = const_cast<TXJBillInputJob&>(sent).ItemAs<TK8CacheItem>(0);
    // Four lines become two. The second is goods 11 with the typed price 4, and the save has
    // copied supplier 3 and buyer 7 from the head into it; the head's year 2026 comes from the
    // bill date.
    ASSERT_EQ(head.Count(), 2);
    auto& second = head.ItemAs<TK8CacheItem>(1);
    EXPECT_EQ(second.FieldByColumnID(xjtPrice).AsFloat(), 4);
    EXPECT_EQ(second.FieldByColumnID(xjtGYS).AsInteger(), 3);
    EXPECT_EQ(second.FieldByColumnID(xjtBuyerID).AsInteger(), 7);
    EXPECT_EQ(head.FieldByColumnID(xjhYear).AsInteger(), 2026);
    EXPECT_FALSE(f.Modified());
}

// The question comes before the checks, so each attempt queues both. The checks run in the order
// buyer, supplier, lines, and each step fills in what the last warning asked for to reach the next
// one.
TEST_F(XJEntryTest, SaveChecks) {
    auto& f = Open();
    user.ExpectAsk("请确认是否要保存新增数据？", true).ExpectWarning("请输入采购员。");
    f.edtDJH.SetText("XJ001");
    f.SaveAction.Execute();
    f.SetBuyer(7, "07", "王采购");
    user.ExpectAsk("请确认是否要保存新增数据？", true).ExpectWarning("请输入供货商。");
    f.SaveAction.Execute();
    f.SetSupplier(3, "03", "丙公司");  // no earlier lines: no lines
    user.ExpectAsk("请确认是否要保存新增数据？", true).ExpectWarning("请输入物品询价信息。");
    f.SaveAction.Execute();
    user.Verify();
    // A price without goods is refused with the line made current.
    f.AddLine();
    f.SetLineGoods(0, 10);
    f.AddLine();
    // Row 2 has a price but no goods, so it is not blank and is not removed like an empty line;
    // the save stops and the grid moves to that row.
    f.K8GridView.UserEditCell(xePrice, 2, "3");
    user.ExpectAsk("请确认是否要保存新增数据？", true).ExpectWarning("请确认物品或价格是否都输入正确。");
    f.SaveAction.Execute();
    user.Verify();
    EXPECT_EQ(f.K8GridView.Row(), 2);
    EXPECT_EQ(service.Calls<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill), 0);
}

// First answers no to clearing the lines, then repeats the same change with yes. On no, the
// supplier stays 3, the lines stay, and no load is sent.
TEST_F(XJEntryTest, NoToASupplierChangeKeepsEverything) {
    auto& f = OpenFilled();
    earlier = {11, 10};
    // Counted after the screen was filled, since choosing the first supplier may already have sent
    // a load.
    const int loads = service.Calls<TXJBillInputJob>(purchase_jobs::jm_xjbi_LoadXJBody);
    f.K8GridView.FocusCell(xePrice, 1);
    user.ExpectAsk("表体有物品数据,请确认是否清空?", false);
    f.SetSupplier(4, "04", "丁公司");
    user.Verify();
    EXPECT_EQ(f.Head().FieldByColumnID(xjhGYS).AsInteger(), 3);
    EXPECT_EQ(f.LineCount(), 2);
    EXPECT_EQ(service.Calls<TXJBillInputJob>(purchase_jobs::jm_xjbi_LoadXJBody), loads);
    // Yes, and yes to the earlier lines: they come sorted by goods code.
    user.ExpectAsk("表体有物品数据,请确认是否清空?", true).ExpectMessage("是否提取历史询价数据？", mrYes);
    f.SetSupplier(4, "04", "丁公司");
    user.Verify();
    // The service answers goods 11 before 10, so finding "0101" in row 1 shows that the screen
    // sorted the lines.
    ASSERT_EQ(f.LineCount(), 2);
    EXPECT_EQ(f.K8GridView.Cells(xeWPCode, 1), "0101");
    EXPECT_EQ(service.LastSent<TXJBillInputJob>(purchase_jobs::jm_xjbi_LoadXJBody).Data.GYSID, 4);
}

// The refusal replaces the fixture's answer. After it the two lines and the modified mark remain,
// so closing still asks about saving.
TEST_F(XJEntryTest, ARefusedSaveKeepsTheBillAndTheModifiedMark) {
    service.Fail<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill, "询价单号重复。");
    auto& f = OpenFilled();
    user.ExpectAsk("请确认是否要保存新增数据？", true).ExpectWarning("询价单号重复。");
    f.SaveAction.Execute();
    user.Verify();
    EXPECT_EQ(f.LineCount(), 2);
    EXPECT_TRUE(f.Modified());
    // Starts as true, so the false at the end must come from the cancel answer.
    bool canClose = true;
    user.ExpectQuery("有数据修改，是否新增保存数据？", mrCancel);
    f.FrameCloseQuery(canClose);
    user.Verify();
    EXPECT_FALSE(canClose);
}

// Text that is not a number leaves both the field and the cell at 2.5, the default price of goods
// 10. A thousands separator is accepted: "1,234.5" is stored as 1234.5.
TEST_F(XJEntryTest, APriceTypedAsTextIsRefused) {
    auto& f = OpenFilled();
    f.K8GridView.UserEditCell(xePrice, 1, "两元");
    EXPECT_EQ(f.Line(0).FieldByColumnID(xjtPrice).AsFloat(), 2.5);
    EXPECT_EQ(f.K8GridView.Cells(xePrice, 1), "2.5");
    f.K8GridView.UserEditCell(xePrice, 1, "1,234.5");
    EXPECT_EQ(f.Line(0).FieldByColumnID(xjtPrice).AsFloat(), 1234.5);
}

}  // namespace test_XJEntry
