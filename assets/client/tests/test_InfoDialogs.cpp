// The depreciation information dialog on a copy of the card, and the count
// information dialog's two pages.

#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "K8_Frame_ASSET_CheckInfo.h"
#include "K8_Frame_ASSET_DeprInfo.h"
#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERT_Filter.h"
#include "platform/data/enumlist.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"

namespace test_InfoDialogs {

using namespace assets_client;
using namespace assets_jobs;

namespace {

// The dialog gets the card through msg and edits a copy, so each test can compare the card before
// and after. The pointer in card refers to an item held by cards and must not be used after that
// list is emptied or reloaded.
class DeprInfoTest : public ::testing::Test {
protected:
    // The settings parameter lets a derived fixture configure the session before anything is
    // loaded, because f is initialised ahead of the constructor body.
    explicit DeprInfoTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {
        auto& c = f.session.Context();
        auto rs = c.OpenRecordSet("select * from GD_AssetCard_H where RwID = 2");
        platform::TableLabelByID(tbl_GD_AssetCard_H).LoadCacheItems(*rs, cards);
        card = &cards.ItemAs<platform::TK8CacheItem>(0);
        // Round numbers keep the monthly amount easy to follow: with RMValueRate and DPRCTTotal at
        // 0, 9600 over 96 months is 100, and over 48 months 200.
        card->FieldByName("OrgnValue").SetAsFloat(9600);
        card->FieldByName("RMValueRate").SetAsFloat(0);
        card->FieldByName("ExptMonth").SetAsInteger(96);
        card->FieldByName("DPRCTTotal").SetAsFloat(0);
        msg.Card = card;
    }
    // Showing a modal frame does not return until it is closed, so the steps in act are registered
    // first and run while the dialog is up. Act must therefore close the dialog itself. The result
    // is 1 after a save and 2 after a cancel.
    int Open(std::function<void(TK8DeprInfoFrame&)> act) {
        f.session.User().ExpectModalFrame(TK8DeprInfoFrame::K8ClassID, [&act](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<TK8DeprInfoFrame&>(frame));
        });
        const int r = platform::GetFrameMgr().ShowModalFrame(nullptr, TK8DeprInfoFrame::K8ClassID, &msg);
        f.session.User().Verify();
        return r;
    }
    assets_jobs::testkit::TAssetFixture f;
    TASSERTFilter cards;
    platform::TK8CacheItem* card = nullptr;
    TK8DeprInfoFilter msg;
};

// A confirmed card opened and saved without an edit is saved; an edit of a
// confirmed card is refused and the card is kept.
TEST_F(DeprInfoTest, ConfirmedCardSavedOnlyUnchanged) {
    // The card is confirmed as loaded, yet saving succeeds because no field was changed.
    EXPECT_EQ(Open([](TK8DeprInfoFrame& d) {
                  EXPECT_EQ(d.Caption(), "折旧信息");
                  d.K8B_Save.UserClick();
              }),
              1);
    EXPECT_EQ(Open([this](TK8DeprInfoFrame& d) {
                  d.LCE_ExptMonth.SetValue(48);
                  // SetValue alone stands for typing; LCEExit stands for leaving the field, the
                  // step that takes the value into the working copy.
                  d.LCEExit(d.LCE_ExptMonth);
                  EXPECT_EQ(d.WorkingCopy()->FieldByName("ExptMonth").AsInteger(), 48);
                  // A refused save shows the hint and leaves the dialog open, which is why a
                  // cancel follows and the result is 2.
                  f.session.User().ExpectHint(MsgConfirmedNoChange);
                  d.K8B_Save.UserClick();
                  d.K8B_Cancel.UserClick();
              }),
              2);
    // The 48 reached the working copy only, so the caller's card still has 96.
    EXPECT_EQ(card->FieldByName("ExptMonth").AsInteger(), 96);
}

// An unconfirmed card takes the recalculated copy on save; cancel keeps it.
TEST_F(DeprInfoTest, EditRecalculatesTheCopy) {
    // Changing the card here is enough, since msg already points to the same item.
    card->FieldByName("ConfirmFlag").SetAsBoolean(false);
    EXPECT_EQ(Open([](TK8DeprInfoFrame& d) {
                  d.LCE_ExptMonth.SetValue(48);
                  d.LCEExit(d.LCE_ExptMonth);
                  // The new amount shows before saving: 9600 / 48 = 200.
                  EXPECT_DOUBLE_EQ(d.LCE_DPRCTValue.Value(), 200);
                  d.K8B_Save.UserClick();
              }),
              1);
    // Saving carries both the edited months and the amount derived from them back to the card.
    EXPECT_EQ(card->FieldByName("ExptMonth").AsInteger(), 48);
    EXPECT_DOUBLE_EQ(card->FieldByName("DPRCTValue").AsFloat(), 200);
}

// Straight line without the prospective flag locks the accumulated
// depreciation; ticking the flag unlocks it.
TEST_F(DeprInfoTest, AccumulatedDepreciationLock) {
    Open([](TK8DeprInfoFrame& d) {
        // Leaving the field with 0 in it brings the lock up to date. The tick below needs no such
        // step and unlocks the field at once.
        d.LCE_DeValue.SetValue(0);
        d.LCEExit(d.LCE_DeValue);
        EXPECT_TRUE(d.LCE_DPRCTTotal.ReadOnly);
        d.CB_IsFuture.SetChecked(true);
        EXPECT_FALSE(d.LCE_DPRCTTotal.ReadOnly);
        d.K8B_Cancel.UserClick();
    });
}

// Runs the same fixture with VerCfgIsXZSY set to 1, which changes the list of depreciation methods
// offered.
class XzsyDeprInfoTest : public DeprInfoTest {
protected:
    XzsyDeprInfoTest() : DeprInfoTest({{"VerCfgIsXZSY", "1"}}) {}
};

TEST_F(XzsyDeprInfoTest, NoWorkloadMethod) {
    // The card itself uses method 196, the one that must be absent, so the box has nothing to
    // select and its index is -1.
    card->FieldByName("DPRCTWayID").SetAsInteger(196);
    Open([this](TK8DeprInfoFrame& d) {
        for (int i = 0; i < d.LCB_DPRCTWay.Count(); ++i)
            EXPECT_NE(std::any_cast<int32_t>(d.LCB_DPRCTWay.Items(i).Object), 196);
        EXPECT_EQ(d.LCB_DPRCTWay.ItemIndex(), -1);
        // Exactly one entry of enumeration 38 is left out, so the filter takes away nothing
        // besides 196.
        EXPECT_EQ(platform::K8EnumItems(f.session.Context(), 38).size(), size_t(d.LCB_DPRCTWay.Count() + 1));
        d.K8B_Cancel.UserClick();
    });
}

// Each row compares QTY, the book quantity, with CheckFlag, which holds the counted quantity here.
// The difference decides the page.
TEST(CheckInfo, SurplusAndLossPages) {
    assets_jobs::testkit::TAssetFixture f;
    const platform::TQELDBTableLabel& head = platform::TableLabelByID(0x11416);
    const platform::TQELDBTableLabel& rows = platform::TableLabelByID(0x11417);
    auto bill = head.CreateEmptyCacheItem();
    struct Row {
        int card;
        const char* name;
        double book, counted;
    };
    // Card 1 agrees and appears on neither page. Card 2 has 3 on the books and 1 counted, a loss
    // of 2; card 3 has 1 and 2, a surplus of 1.
    for (const Row& r : {Row{1, "办公楼", 1, 1}, Row{2, "服务器", 3, 1}, Row{3, "公务用车", 1, 2}}) {
        // The row is created under the bill, so passing the bill alone to the dialog passes its
        // rows too.
        auto& row = rows.CreateEmptyCacheItem(*bill);
        row.FieldByName("CardID").SetAsInteger(r.card);
        row.FieldByName("AssetName").SetAsString(r.name);
        row.FieldByName("OrgnValue").SetAsFloat(1234567.5);
        row.FieldByName("QTY").SetAsFloat(r.book);
        row.FieldByName("CheckFlag").SetAsFloat(r.counted);
    }
    f.session.User().ExpectModalFrame(TK8_Frame_CheckInfo::K8ClassID, [](platform::TQELClientBaseFrame& frame) {
        auto& d = dynamic_cast<TK8_Frame_CheckInfo&>(frame);
        EXPECT_EQ(d.Caption(), "盘盈盘亏情况");
        EXPECT_EQ(d.GridIn.Cells(7, 0), "盘盈数量");
        EXPECT_EQ(d.GridOut.Cells(7, 0), "盘亏数量");
        // Two rows are the heading and one card on each page, which also shows that card 1 was
        // left out.
        ASSERT_EQ(d.GridIn.RowCount(), 2);
        EXPECT_EQ(d.GridIn.Cells(3, 1), "公务用车");
        ASSERT_EQ(d.GridOut.RowCount(), 2);
        EXPECT_EQ(d.GridOut.Cells(1, 1), "2");
        EXPECT_EQ(d.GridOut.Cells(4, 1), "1,234,567.50");
        // The loss is shown as a positive amount, 3 - 1 = 2.00.
        EXPECT_EQ(d.GridOut.Cells(7, 1), "2.00");
        d.ExitButton.UserClick();
    });
    // Leaving by the exit button gives 2, the same result as a cancel in the depreciation dialog.
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, TK8_Frame_CheckInfo::K8ClassID, bill.get()), 2);
    f.session.User().Verify();
}

}  // namespace

}  // namespace test_InfoDialogs
