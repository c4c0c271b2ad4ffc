// The condition screens of the stock-in and stock-out processors: loaded
// from the processor, written back on OK, left alone on cancel.

#include <gtest/gtest.h>

#include "K8JXC_Frame_KCProcessFilterCondi.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_KCProcessFilterCondi {

using namespace platform;
using namespace stock_client;

class KCFilterCondiTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // The rows are written straight into the database, so the base data of both tables is reset
    // for the lookups to find them. The row IDs 7 and 3 are what the codes 01 and 001 must turn
    // into.
    KCFilterCondiTest() {
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level) values (7, '01', '主仓库', 1)");
        db->Execute("insert into JC_GYS (RwID, StdCode, StdName, Level) values (3, '001', '粮油公司', 1)");
        session.Context().ResetBaseData(tbl_Store);
        session.Context().ResetBaseData(tbl_Supplier);
    }
    // Shows the processor's condition screen; act works it.
    int Show(TK8JXCKCInOutBillProcessor& p, std::function<void(TKCProcessFilterCondiFrame&)> act) {
        // Registered before the screen is shown, because the modal call returns only after act has
        // closed it. The cast to a reference throws if a screen of another class appears.
        user.ExpectModalFrame(p.GetCondiFrameClassID(), [act](TQELClientBaseFrame& f) {
            act(dynamic_cast<TKCProcessFilterCondiFrame&>(f));
        });
        // Returns 1 after OK and 2 after Cancel. The processor goes in by pointer and is what the
        // screen loads from and writes to.
        return GetFrameMgr().ShowModalFrame(nullptr, p.GetCondiFrameClassID(), &p);
    }
};

TEST_F(KCFilterCondiTest, TheFirstShowingOffersTheKindsAndThePeriod) {
    TK8JXCRKDBillProcessor p;
    p.DoSetModelID(0x1101);
    Show(p, [](TKCProcessFilterCondiFrame& f) {
        EXPECT_EQ(f.Caption(), "过滤条件设置");
        EXPECT_EQ(f.BillTypeLabel.Caption(), "入库类型：");
        EXPECT_FALSE(f.BillStatusPanel.Visible());
        // The default period runs from the first day of the login month to the login date, not to
        // the end of the month.
        EXPECT_DOUBLE_EQ(f.BillDateFromDatePickEdit.Date(), EncodeDate(2026, 3, 1));
        EXPECT_DOUBLE_EQ(f.BillDateToDatePickEdit.Date(), EncodeDate(2026, 3, 15));
        EXPECT_EQ(f.BillTypeComboBox.Count(), 15);
        // The kind set on the processor, 0x1101, is preselected though it isn't the first in the
        // list.
        EXPECT_EQ(f.BillTypeComboBox.Text(), "库存-领用退库入库单");
        EXPECT_EQ(f.HelpContext(), 11020100);
        f.CancelButton.Click();
    });
    TK8JXCCKDBillProcessor out;
    Show(out, [](TKCProcessFilterCondiFrame& f) {
        EXPECT_EQ(f.BillTypeLabel.Caption(), "出库类型：");
        EXPECT_EQ(f.BillTypeComboBox.ItemIndex(), 0);  // no kind yet: the first
        f.CancelButton.Click();
    });
    user.Verify();
}

// Two showings on one processor: the first fills the condition, the second changes it and cancels,
// so the values of the first must survive.
TEST_F(KCFilterCondiTest, OkWritesTheConditionAndCancelKeepsIt) {
    TK8JXCRKDBillProcessor p;
    EXPECT_EQ(Show(p, [](TKCProcessFilterCondiFrame& f) {
                  f.BillTypeComboBox.UserSetValue("库存-采购入库单");
                  f.BillCodeFromEdit.UserSetValue("RK001");
                  f.BillCodeToEdit.UserSetValue("RK009");
                  // The user types codes and the condition keeps IDs: store 01 becomes 7, supplier
                  // 001 becomes 3, and category 01 becomes 9 with its name.
                  f.StoreEdit.UserSetValue("01");
                  f.GysEdit.UserSetValue("001");
                  f.WpBEdt.UserSetValue("01");
                  f.OkButton.UserClick();
              }),
              1);
    EXPECT_EQ(p.Condi.ModelID, 0x1100);
    EXPECT_EQ(p.Condi.BillCodeFrom, "RK001");
    EXPECT_EQ(p.Condi.BillCodeTo, "RK009");
    EXPECT_EQ(p.Condi.WPLBID, 9);
    EXPECT_EQ(p.Condi.WPLBName, "食品");
    // The store and supplier IDs are read from the filter buffer, while bill codes and category
    // sit in Condi. Both places must be written on OK and left alone on Cancel.
    EXPECT_EQ(p.FilterBuffer().FieldByName("StoreID").AsInteger(), 7);
    EXPECT_EQ(p.FilterBuffer().FieldByName("GYSID").AsInteger(), 3);

    EXPECT_EQ(Show(p, [](TKCProcessFilterCondiFrame& f) {
                  // The last condition shows again.
                  EXPECT_EQ(f.BillTypeComboBox.Text(), "库存-采购入库单");
                  EXPECT_EQ(f.StoreEdit.Text(), "01");
                  EXPECT_EQ(f.WpBEdt.Text(), "01");
                  f.BillCodeFromEdit.UserSetValue("XX");
                  f.StoreEdit.UserSetValue("");
                  f.CancelButton.Click();
              }),
              2);
    EXPECT_EQ(p.Condi.BillCodeFrom, "RK001");
    EXPECT_EQ(p.FilterBuffer().FieldByName("StoreID").AsInteger(), 7);
    user.Verify();
}

}  // namespace test_KCProcessFilterCondi
