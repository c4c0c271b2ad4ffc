// The multi-goods selection: the goods tree filled as it is expanded,
// choosing a category collects the selectable goods below it (unexpanded
// branches included), the same-store box, and the prices of the chosen goods.

#include <gtest/gtest.h>

#include <algorithm>

#include "K8JXC_Frame_KCMultiWP.h"
#include "K8_BillModel_JXC_KC.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_MultiWP {

using namespace platform;
using namespace stock_client;

// Works the selection dialog through a scripted modal: Show registers the handler first, since
// ShowModalFrame runs it with the live frame and hands back the modal result. What the user chose
// is then read from the atom the caller passed in. The constructor adds categories and goods to
// those the fixture already holds, so the expected code lists mix both: 0101 and 0102 come from
// the fixture, 020101 and 020201 from here.
class MultiWPTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    MultiWPTest() {
        // 02 日用 > 0201 洗涤 > 020101 肥皂 (store 5), 020102 样品 (not selectable);
        // 0202 纸品 > 020201 纸巾 (store 6, model 200抽, named with it).
        db->Execute("update JC_WP set StoreID = 5 where RwID = 10");
        db->Execute("insert into JC_WP (RwID, StdCode, StdName, Level, JLDWID, IsSelectable, StoreID, WPMode) values "
                    "(20, '02', '日用', 1, 0, 0, 0, ''), (21, '0201', '洗涤', 2, 0, 0, 0, ''), "
                    "(22, '020101', '肥皂', 3, 1, 1, 5, '块'), (23, '020102', '样品', 3, 1, 0, 5, ''), "
                    "(24, '0202', '纸品', 2, 0, 0, 0, ''), (25, '020201', '纸巾200抽', 3, 1, 1, 6, '200抽')");
        // The rows above went in by SQL, past the goods cache, so it is reset before a dialog
        // reads from it.
        session.Context().ResetBaseData(tbl_Goods);
    }
    // Shows the dialog for the atom; act works it (the frame is given).
    int Show(TK8MultiWPSelectFA* atom, std::function<void(TK8KCMultiWPFrame&)> act) {
        // The handler keeps its own copy of act. The cast to a reference throws if another frame
        // class is opened under this id, which fails the test.
        user.ExpectModalFrame(0x1212005f, [act](TQELClientBaseFrame& f) { act(dynamic_cast<TK8KCMultiWPFrame&>(f)); });
        return GetFrameMgr().ShowModalFrame(nullptr, 0x1212005f, atom);
    }
    // Keeps the order of atom.WPs, so the comparisons check the order of the goods as well as
    // which ones were chosen.
    static std::vector<std::string> Codes(const TK8MultiWPSelectFA& atom) {
        std::vector<std::string> codes;
        for (auto* row : atom.WPs) codes.push_back(row->FieldByColumnID(bcCode).AsString());
        return codes;
    }
};

TEST_F(MultiWPTest, AllCollectsEverySelectableGoodsAlsoUnderUnexpandedCategories) {
    TK8MultiWPSelectFA atom;
    EXPECT_EQ(Show(&atom, [](TK8KCMultiWPFrame& f) {
                  EXPECT_EQ(f.Caption(), "按类别选择物品");
                  EXPECT_FALSE(f.ckbxSameStore.Visible());
                  auto* root = f.trvwWP.FindNode("全部");
                  ASSERT_NE(root, nullptr);
                  EXPECT_EQ(root->Count(), 2);                 // 01 and 02; nothing deeper yet
                  // No child is loaded yet, but HasChildren is set, so the node can still be
                  // expanded.
                  EXPECT_EQ(root->Item(1)->Count(), 0);
                  EXPECT_TRUE(root->Item(1)->HasChildren);
                  f.trvwWP.SetSelected(root);
                  f.actnSelect.Execute();
              }),
              1);
    // 020102 is missing because its IsSelectable is 0; the categories themselves are not handed
    // back either.
    EXPECT_EQ(Codes(atom), (std::vector<std::string>{"0101", "0102", "020101", "020201"}));
    EXPECT_TRUE(atom.ForAdd);
}

TEST_F(MultiWPTest, TheSameStoreBoxLimitsTheGoodsToTheHeadStore) {
    struct Case {
        bool sameStore;
        std::vector<std::string> codes;
    };
    // Store 5 holds goods 10 and 22, codes 0101 and 020101. 020201 lies in store 6 and appears
    // only with the box cleared.
    for (const auto& c : {Case{true, {"0101", "020101"}}, Case{false, {"0101", "0102", "020101", "020201"}}}) {
        TK8MultiWPSelectFA atom("仅匹配仓库相关物品: 主仓库 01", 5);
        // ForAdd false makes the dialog open with the cover button checked, and it must come back
        // unchanged.
        atom.ForAdd = false;
        Show(&atom, [&](TK8KCMultiWPFrame& f) {
            EXPECT_TRUE(f.ckbxSameStore.Visible());
            EXPECT_EQ(f.ckbxSameStore.Caption(), "仅匹配仓库相关物品: 主仓库 01");
            EXPECT_TRUE(f.rdbtnCover.Checked());
            f.ckbxSameStore.SetChecked(c.sameStore);
            f.trvwWP.SetSelected(f.trvwWP.FindNode("全部"));
            f.actnSelect.Execute();
        });
        EXPECT_EQ(Codes(atom), c.codes);
        EXPECT_EQ(atom.SameStore, c.sameStore);
        EXPECT_FALSE(atom.ForAdd);
    }
}

TEST_F(MultiWPTest, ExpandingAddsOneLevelAndALeafCannotBeChosen) {
    TK8MultiWPSelectFA atom;
    Show(&atom, [](TK8KCMultiWPFrame& f) {
        auto* daily = f.trvwWP.FindNode("全部/02 日用");
        ASSERT_NE(daily, nullptr);
        EXPECT_TRUE(daily->Expand());
        ASSERT_EQ(daily->Count(), 2);
        EXPECT_EQ(daily->ImageIndex, 7);
        auto* wash = f.trvwWP.FindNode("全部/02 日用/0201 洗涤");
        ASSERT_NE(wash, nullptr);
        wash->Expand();
        ASSERT_EQ(wash->Count(), 1);  // the sample is not selectable
        // The model is appended in brackets because the name lacks it; the name checked below
        // already contains 200抽 and gets no suffix.
        EXPECT_EQ(wash->Item(0)->Text, "020101 肥皂(块)");
        EXPECT_EQ(wash->Item(0)->ImageIndex, 9);
        f.trvwWP.FindNode("全部/02 日用/0202 纸品")->Expand();
        EXPECT_NE(f.trvwWP.FindNode("全部/02 日用/0202 纸品/020201 纸巾200抽"), nullptr);  // the name holds the model
        // A leaf is a single goods, not a category: the action is disabled and a double click
        // leaves the modal result at 0, so the dialog stays open.
        f.trvwWP.SetSelected(wash->Item(0));
        EXPECT_FALSE(f.actnSelect.Enabled());
        f.trvwWP.UserDblClick();
        EXPECT_EQ(f.GetModalResult(), 0);
        f.trvwWP.SetSelected(wash);
        EXPECT_TRUE(f.actnSelect.Enabled());
        f.SetModalResult(2);
    });
    EXPECT_TRUE(atom.WPs.empty());
}

TEST_F(MultiWPTest, ACategoryWithoutQualifyingGoodsKeepsTheDialogOpen) {
    // No goods seeded here lie in store 9. The test leaves the box alone, so the hint also shows
    // that the limit is on from the start.
    TK8MultiWPSelectFA atom("仅匹配仓库相关物品: 副仓库 02", 9);
    Show(&atom, [this](TK8KCMultiWPFrame& f) {
        user.ExpectHint("没有有效的物品可供选择");
        f.trvwWP.SetSelected(f.trvwWP.FindNode("全部"));
        f.actnSelect.Execute();
        EXPECT_EQ(f.GetModalResult(), 0);
        f.btnCancel.Click();
    });
    EXPECT_TRUE(atom.WPs.empty());
    user.Verify();
}

TEST_F(MultiWPTest, WithoutAnAtomTheTreeStaysEmpty) {
    user.ExpectModalFrame(0x1212005f, [](TQELClientBaseFrame& f) {
        auto& dlg = dynamic_cast<TK8KCMultiWPFrame&>(f);
        EXPECT_EQ(dlg.trvwWP.Count(), 0);
        EXPECT_FALSE(dlg.actnSelect.Enabled());
        dlg.SetModalResult(2);
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x1212005f), 2);
}

TEST_F(MultiWPTest, PricesOfTheChosenGoodsWithAStaleHint) {
    int calls = 0;
    session.Service(stock_jobs::StockServiceID).AnswerCall<stock_jobs::TK8SCRcrd_WPPrices>([&](stock_jobs::TK8SCRcrd_WPPrices& rec) {
        // The request lists goods 10 and then 11; reversed, 11 sits at index 0 and 10 at index 1.
        ++calls;
        // Answered in another order than asked; goods 11 unknown.
        std::reverse(rec.Prices.begin(), rec.Prices.end());
        for (auto& p : rec.Prices)
            if (p.WPID == 10) {
                p.Price = 4.2;
                p.Found = 1;
            }
    });
    TK8MultiWPSelectFA atom;
    atom.FetchWPPrices(&session.Context(), stock_jobs::wpptIn);  // nothing chosen: nothing sent
    EXPECT_EQ(calls, 0);
    auto& goods = session.Context().GetBaseDataProvider(tbl_Goods);
    atom.WPs = {goods.FindByRwID(10), goods.FindByRwID(11)};
    atom.FetchWPPrices(&session.Context(), stock_jobs::wpptIn);
    EXPECT_EQ(calls, 1);
    double price = -1;
    EXPECT_TRUE(atom.GetWPPrice(10, 0, price));  // the hint points at goods 11: searched
    EXPECT_DOUBLE_EQ(price, 4.2);
    // Goods 11 is in the answer but was not marked as found, so the result is false and the 4.2
    // left in price is overwritten with 0.
    EXPECT_FALSE(atom.GetWPPrice(11, 0, price));
    EXPECT_DOUBLE_EQ(price, 0);
    // Goods 99 was never asked for, and hint 7 lies beyond the two prices held, so the hint has to
    // be checked before it is used as an index.
    EXPECT_FALSE(atom.GetWPPrice(99, 7, price));
    EXPECT_THROW(atom.FetchWPPrices(nullptr, stock_jobs::wpptIn), EQELException);
}

}  // namespace test_MultiWP
