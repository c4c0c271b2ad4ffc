// The voucher management screens: offsetting under the "未抵减" tab moves
// the view to "已抵减" with the voucher kept, the pairwise offset's refusal
// without an opposite entry, the special screen's refusal of non-operating
// entries, a filter of the same period range that reads nothing, and the
// main-table screen's row of all vouchers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "K8_Frame_DJDDMng.h"
#include "K8_Frame_TSMng.h"
#include "K8_Frame_ZBMng.h"
#include "PZFilter.h"
#include "cashflow_fixture.h"
#include "platform/screens/framemgr.h"

namespace test_pzmng_frames {

using namespace cashflow_client;
using cashflow_test::TCashFlowSession;

namespace {

// Fills the work tables for period 3 through the real reader, then opens a management screen and
// hands it to the test while it is shown.
struct MngFixture {
    TCashFlowSession f;
    MngFixture() {
        f.SeedLedger();
        TPZReader reader;
        reader.SetK8EnvObject(nullptr, &f.session.Context());
        reader.IsByPeriod = true;
        reader.FromPeriod = reader.ToPeriod = 3;
        // EXPECT and not ASSERT, because the fatal assertions of GoogleTest return from the
        // function and cannot be used in a constructor.
        EXPECT_TRUE(reader.Read());
    }
    // Opens the screen after the first filter dialog (status: "" none, else
    // the status text to choose).
    template <class Frame>
    void Open(const std::string& status, std::function<void(Frame&)> act) {
        // The filter dialog comes up before the screen itself, so both are expected before
        // ShowModalFrame. The status is captured by value and stays valid for as long as the
        // callback is kept.
        f.session.User().ExpectModalForm("PZFilterForm", [status](platform::TForm& form) {
            auto& dlg = dynamic_cast<TPZFilterForm&>(form);
            if (!status.empty()) {
                dlg.StatusCheckBox.UserClick();
                dlg.StatusComboBox.UserSelect(status);
            }
            dlg.OkButton.UserClick();
        });
        f.session.User().ExpectModalFrame(Frame::K8ClassID, [act](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<Frame&>(frame));
            // Without a modal result the screen would stay open and ShowModalFrame would not
            // return. Checks that need the open screen therefore belong in act.
            frame.SetModalResult(1);
        });
        platform::GetFrameMgr().ShowModalFrame(nullptr, Frame::K8ClassID);
        f.session.User().Verify();
    }
};

// Selects the voucher of that group and number in the list.
void SelectVoucher(platform::TListView& list, const std::string& number) {
    // The second sub-item holds group and number together, such as "记3". Its presence is checked
    // first, as a row may have fewer sub-items.
    for (size_t i = 0; i < list.Items.size(); ++i)
        if (list.Items[i].SubItems.size() > 1 && list.Items[i].SubItems[1] == number) {
            list.SetItemIndex(int(i));
            return;
        }
    // Reached only when no row matched. The selection is left as it was, so the test fails here
    // with the voucher's name.
    ADD_FAILURE() << "no voucher " << number;
}

}  // namespace

TEST(DJDDMngFrame, OffsettingUnderNotOffsetSwitchesTheFilterAndKeepsTheVoucher) {
    MngFixture m;
    // Counted before the offset, to show later that it changes the status of rows without adding
    // or removing any.
    const int64_t rows = m.f.Count("XJLL_DJDDVchrItem");
    m.Open<TK8_DJDDMng_Frame>("未抵减", [&m](TK8_DJDDMng_Frame& frame) {
        EXPECT_EQ(frame.Caption(), "抵减凭证");
        EXPECT_EQ(frame.StatusTabs.TabIndex(), 2);
        // The two multi-debit multi-credit vouchers of the period, 3 and 5, neither of them offset
        // yet.
        ASSERT_EQ(frame.PZListView.Items.size(), 2u);
        SelectVoucher(frame.PZListView, "记3");
        ASSERT_NE(frame.CurrentPZ(), nullptr);
        EXPECT_EQ(frame.DebitLabel.Caption(), " 借方共1条分录");
        // The hint comes up during Execute, so it has to be expected beforehand.
        m.f.session.User().ExpectHint("过滤条件自动从未抵减切换为已抵减！");
        frame.ActSplitCurrent.Execute();
        // Once offset, voucher 3 no longer passes the "未抵减" filter (tab 2). The screen moves to
        // tab 1 so that the voucher stays in view.
        EXPECT_EQ(frame.StatusTabs.TabIndex(), 1);
        EXPECT_TRUE(frame.Filter().Status);
        ASSERT_NE(frame.CurrentPZ(), nullptr);
        EXPECT_EQ(frame.CurrentPZ()->GetGroupNumber(), "记3");
        // Voucher 5 is still not offset, so voucher 3 stands alone in the new view and its row is
        // 0.
        EXPECT_EQ(frame.PZListView.Items.size(), 1u);
        EXPECT_EQ(frame.PZListView.ItemIndex(), 0);
    });
    EXPECT_EQ(m.f.Count("XJLL_DJDDVchrItem"), rows);
    EXPECT_EQ(m.f.Count("XJLL_DJDDVchrItem where VchrID = 3 and HasAnaled = 1"), 3);
}

TEST(DJDDMngFrame, PairwiseOffsetNeedsTheOppositeEntry) {
    MngFixture m;
    m.Open<TK8_DJDDMng_Frame>("", [&m](TK8_DJDDMng_Frame& frame) {
        SelectVoucher(frame.PZListView, "记3");
        // Only the debit side has a selection at this point, so the first double click must end in
        // the hint and change no amount.
        frame.DebitListView.SetItemIndex(0);
        m.f.session.User().ExpectHint("请选择要抵减的对方科目。");
        frame.DoubleClick("DebitListView");
        frame.CreditListView.SetItemIndex(1);
        frame.DoubleClick("DebitListView");  // 1122 50 against 2221 30
        // Sub-item 4 shows what remains: 50 - 30 = 20 on the receivable and 30 - 30 = 0 on the
        // tax.
        EXPECT_EQ(frame.DebitListView.Items[0].SubItems[4], "20.00");
        EXPECT_EQ(frame.CreditListView.Items[1].SubItems[4], "0.00");
    });
}

TEST(DJDDMngFrame, AFilterOfTheSamePeriodsReadsNothing) {
    MngFixture m;
    m.Open<TK8_DJDDMng_Frame>("", [&m](TK8_DJDDMng_Frame& frame) {
        // Taken once the screen has loaded, so the comparison below covers the filter alone.
        const int sent = m.f.Sent();
        m.f.session.User().ExpectModalForm("PZFilterForm", [](platform::TForm& form) {
            auto& dlg = dynamic_cast<TPZFilterForm&>(form);
            dlg.StatusCheckBox.UserClick();
            dlg.StatusComboBox.UserSelect("已抵减");
            dlg.OkButton.UserClick();
        });
        frame.ActFilter.Execute();
        // The period range is unchanged, so the vouchers already loaded are filtered again and no
        // request goes out. None is offset yet, hence the empty list.
        EXPECT_EQ(m.f.Sent(), sent);
        EXPECT_TRUE(frame.PZListView.Items.empty());
        // The action's visibility is worked out in Update, so it is called before the check.
        frame.ActCancelFilter.Update();
        EXPECT_TRUE(frame.ActCancelFilter.Visible());
        frame.ActCancelFilter.Execute();
        EXPECT_EQ(frame.PZListView.Items.size(), 2u);
    });
}

TEST(TSMngFrame, NonOperatingEntriesAreRefused) {
    MngFixture m;
    m.Open<TK8_TSMng_Frame>("", [&m](TK8_TSMng_Frame& frame) {
        EXPECT_EQ(frame.Caption(), "特殊凭证");
        SelectVoucher(frame.PZListView, "记5");
        ASSERT_NE(frame.CurrentPZ(), nullptr);
        const int investing = frame.DebitListView.FindItem("不参与");
        // The result is used as an index in the next lines, so a negative value must stop the test
        // here.
        ASSERT_GE(investing, 0);
        ASSERT_EQ(frame.DebitListView.Items[size_t(investing)].SubItems[5], "投资活动");
        m.f.session.User().ExpectHint("非经营活动科目分录不能参与抵减！");
        // The row is named by a number counted from 1, the index found above counts from 0, hence
        // the + 1.
        frame.DebitListView.UserCheck(std::to_string(investing + 1));
        // The tick must be taken back on the screen, and the count after the screen closes shows
        // that no mark was stored either.
        EXPECT_FALSE(frame.DebitListView.Items[size_t(investing)].Checked);
    });
    EXPECT_EQ(m.f.Count("XJLL_TSVchrItem where SplitMark = 1 and KMCode = '1601'"), 0);
}

TEST(PZMngFrames, TheListCountsItsVouchersAndARefreshSelectsOne) {
    MngFixture m;
    m.Open<TK8_DJDDMng_Frame>("", [](TK8_DJDDMng_Frame& frame) {
        const size_t shown = frame.PZListView.Items.size();
        ASSERT_GT(shown, 0u);
        EXPECT_EQ(frame.StatusLabel.Caption(), " 列表中共有" + std::to_string(shown) + "张凭证");
        EXPECT_EQ(frame.PZListView.ItemIndex(), 0) << "the first voucher is selected";
        EXPECT_NE(frame.CurrentPZ(), nullptr);
    });
    m.Open<TK8_TSMng_Frame>("", [](TK8_TSMng_Frame& frame) {
        EXPECT_EQ(frame.StatusLabel.Caption(), " 列表中共有" + std::to_string(frame.PZListView.Items.size()) + "张凭证");
        // This list may be empty, and then there is no first voucher whose selection could be
        // checked.
        if (!frame.PZListView.Items.empty()) {
            EXPECT_EQ(frame.PZListView.ItemIndex(), 0);
        }
    });
    m.Open<TK8_ZBMng_Frame>("", [](TK8_ZBMng_Frame& frame) {
        // With three vouchers, for example, the list has four rows, while the label must still say
        // three.
        const size_t vouchers = frame.PZListView.Items.size() - 1;  // the "全部" row is not counted
        ASSERT_GT(vouchers, 0u);
        EXPECT_EQ(frame.StatusLabel.Caption(), " 列表中共有" + std::to_string(vouchers) + "张凭证");
        EXPECT_EQ(frame.PZListView.ItemIndex(), 1) << "the first voucher, after the row of all vouchers";
        EXPECT_NE(frame.CurrentPZ(), nullptr);
        EXPECT_FALSE(frame.ItemListView.Items.empty());
    });
}

TEST(ZBMngFrame, TheRowOfAllVouchersListsEveryEntryThatPasses) {
    MngFixture m;
    m.Open<TK8_ZBMng_Frame>("", [&m](TK8_ZBMng_Frame& frame) {
        EXPECT_EQ(frame.Caption(), "主表凭证");
        ASSERT_EQ(frame.PZListView.Items[0].SubItems[0], "全部");
        frame.PZListView.UserSelect("-");
        const size_t all = frame.ItemListView.Items.size();
        // No status was chosen on opening, so the row of all vouchers lists as many entries as the
        // main table holds.
        EXPECT_EQ(all, size_t(m.f.Count("XJLL_ZBVchrItem")));
        EXPECT_EQ(frame.ItemLabel.Caption(), "列表中共有：" + std::to_string(all) + "条分录");
        frame.ActAnalAll.Execute();
        EXPECT_EQ(frame.ItemListView.Items[0].ImageIndex, 74);
        // Row 1 is the first single voucher. The main items come from several vouchers, so its
        // entries must be fewer than all of them.
        frame.PZListView.SetItemIndex(1);
        EXPECT_LT(frame.ItemListView.Items.size(), all);
    });
}

}  // namespace test_pzmng_frames
