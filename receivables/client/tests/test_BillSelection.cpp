// The bad-debt bill picker: the head and cells it shows, single and
// multiple ticking, the answer and its order, and the wiring faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Frame_Receivables_BadDebt_BillSelection.h"
#include "RcvFixture.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/testkit.h"

namespace test_BillSelection {

using namespace receivables_client;
using receivables_testkit::TRcvFixture;
namespace rj = platform::receivables_jobs;

constexpr uint16_t kEnter = 13, kSpace = 32;

// An opener offering receivables bills: code, customer and open balance.
class TBillOpener : public platform::TQELFilterParticipant, public IBadDebtBillSelection {
public:
    TBillOpener() { RegisterObjFilter(); }
    ~TBillOpener() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<TBadDebtBillSelectionFeedBackAtom>(
            [this](platform::TQELFilterEvent& e, TBadDebtBillSelectionFeedBackAtom& a) {
                // Events of other modes are passed over, so Answers counts only those of mode 2.
                if (e.Mode != 2) return;
                ++Answers;
                Confirmed = a.Confirmed;
                // Chosen holds the latest answer only. The codes are copied as texts, so nothing
                // here depends on the rows after the event.
                Chosen.clear();
                for (auto* row : a.List) Chosen.push_back(row->FieldByColumnID(5).AsString());
            });
    }
    bool GetCanMutilSelect() override { return Multi; }
    // Titles paired with the column IDs that FetchDataCollection fills. The picker puts its number
    // and tick columns in front, so these three stand in grid columns 2 to 4.
    TBadDebtGridHeadArr GetGridHeadArr() override { return {{"单据编号", 5}, {"客户ID", 56}, {"未收金额", 72}}; }
    void FetchDataCollection(platform::TQELCollection& collection) override {
        // Emptied first, so a second fetch does not list the bills twice.
        collection.Clear();
        const auto* label = platform::TableLabelOfID(TableID);
        for (const auto& [code, balance] : Bills) {
            auto row = label->CreateEmptyCacheItem();
            row->FieldByColumnID(5).SetAsString(code);
            row->FieldByColumnID(56).SetAsInteger(7);
            row->FieldByColumnID(72).SetAsCurrency(balance);
            // Ownership of the row passes to the collection.
            collection.Add(std::unique_ptr<platform::TQELBase>(row.release()));
        }
        // The row of the other table comes last, after rows that fit the table ID given to the
        // picker.
        if (Stranger) {
            auto other = platform::TableLabelOfID(rj::tbl_YS_GatheringBill1)->CreateEmptyCacheItem();
            collection.Add(std::unique_ptr<platform::TQELBase>(other.release()));
        }
    }
    uint32_t GetDataTableID() override { return TableID; }

    bool Multi = false;
    bool Stranger = false;
    // Both the rows and GetDataTableID use this ID, so the two agree unless Stranger is set.
    uint32_t TableID = rj::tbl_YS_ReceAcco1;
    std::vector<std::pair<std::string, platform::Currency>> Bills = {
        {"YS001", platform::Currency::FromDouble(1234567.891)},
        {"YS002", platform::Currency::FromDouble(80)},
        {"YS003", platform::Currency::FromDouble(-20.005)}};
    int Answers = 0;
    bool Confirmed = false;
    std::vector<std::string> Chosen;
};

class RcvBillSelectionTest : public ::testing::Test {
protected:
    // Closes the frames while the opener and the fixture are still alive.
    ~RcvBillSelectionTest() override { platform::GetFrameMgr().CloseAll(); }
    // The picker shown by the opener; act plays the user.
    int Show(const std::function<void(TFrmBillSelection&)>& act) {
        // The expectation has to stand before the modal call, which runs act while the picker is
        // open. Here act must also close it, by OK or Cancel. The result is 1 for OK, 2 for Cancel
        // and 0 if the picker could not be shown.
        f.User().ExpectModalFrame(TFrmBillSelection::K8ClassID, [&](platform::TQELClientBaseFrame& fr) {
            act(dynamic_cast<TFrmBillSelection&>(fr));
        });
        const int result = platform::GetFrameMgr().ShowModalFrame(&opener, TFrmBillSelection::K8ClassID);
        f.User().Verify();
        return result;
    }
    static std::vector<std::string> Row(platform::TK8GridView& g, int row) {
        std::vector<std::string> out;
        for (int c = 0; c < g.ColCount(); ++c) out.push_back(g.Cells(c, row));
        return out;
    }
    // A click on the tick cell of a row.
    static void Tick(TFrmBillSelection& p, int row) {
        // Column 1 holds the ticks, and the space key turns the tick of the focused row on or off.
        // Row 0 is the head, so bills count from 1.
        p.GvDetail.FocusCell(1, row);
        p.GvDetail.UserKey(kSpace);
    }

    TRcvFixture f;
    TBillOpener opener;
};

TEST_F(RcvBillSelectionTest, HeadAndCells) {
    // Filled inside the callback, so the checks need no picker once it has closed.
    std::vector<std::vector<std::string>> rows;
    std::string caption, group;
    Show([&](TFrmBillSelection& p) {
        caption = p.Caption();
        group = p.K8GroupBox1.Caption();
        for (int r = 0; r < p.GvDetail.RowCount(); ++r) rows.push_back(Row(p.GvDetail, r));
        p.Execute("取消(&C)");
    });
    EXPECT_EQ(caption, "请选择您所需要的单据");
    EXPECT_EQ(group, platform::TableLabelOfID(rj::tbl_YS_ReceAcco1)->Caption());
    // Amounts show two decimals with thousands separators: 1234567.891 becomes 1,234,567.89, and
    // -20.005 is rounded away from zero to -20.01.
    const std::vector<std::vector<std::string>> expected = {
        {"序号", "选择", "单据编号", "客户ID", "未收金额"},
        {"1", "", "YS001", "7", "1,234,567.89"},
        {"2", "", "YS002", "7", "80.00"},
        {"3", "", "YS003", "7", "-20.01"},
    };
    EXPECT_EQ(rows, expected);
    // Cancelling answers too, once, with Confirmed false and no rows.
    EXPECT_EQ(opener.Answers, 1);
    EXPECT_FALSE(opener.Confirmed);
    EXPECT_TRUE(opener.Chosen.empty());
}

TEST_F(RcvBillSelectionTest, SingleTickingKeepsOneAndEnterAnswersIt) {
    int result = Show([&](TFrmBillSelection& p) {
        Tick(p, 1);
        // Without multiple choice a new tick replaces the old one, so row 1 loses its tick and
        // only row 3, YS003, is left.
        Tick(p, 3);
        EXPECT_EQ(p.Selector()->GetSelectedRows(), std::vector<int>{3});
        p.GvDetail.UserKey(kEnter);
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(opener.Confirmed);
    EXPECT_EQ(opener.Chosen, std::vector<std::string>{"YS003"});
}

TEST_F(RcvBillSelectionTest, MultipleTickingAnswersInTheSelectorsOrder) {
    opener.Multi = true;
    int result = Show([&](TFrmBillSelection& p) {
        // Ticked as 3, 1, 2 and then 2 off again, which leaves rows 3 and 1.
        Tick(p, 3);
        Tick(p, 1);
        Tick(p, 2);
        Tick(p, 2);  // ticked off again
        p.Execute("确定(&O)");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(opener.Answers, 1);
    // The selector lists its ticks from the top row down.
    EXPECT_EQ(opener.Chosen, (std::vector<std::string>{"YS001", "YS003"}));
}

TEST_F(RcvBillSelectionTest, NothingOfferedOrTickedLeavesOnlyCancel) {
    opener.Bills.clear();
    int result = Show([&](TFrmBillSelection& p) {
        // With no bills the grid still has one blank row under the head, hence a count of 2. That
        // row must refuse the tick.
        EXPECT_EQ(p.GvDetail.RowCount(), 2);
        EXPECT_EQ(Row(p.GvDetail, 1), (std::vector<std::string>{"", "", "", "", ""}));
        Tick(p, 1);  // nothing to tick
        EXPECT_TRUE(p.Selector()->GetSelectedRows().empty());
        // Brings the enabled state of OK up to date before it is read.
        p.UpdateActions();
        EXPECT_FALSE(p.ActOK.Enabled());
        // With nothing ticked, neither Enter nor a double click may close the picker; Cancel then
        // ends it with 2.
        p.GvDetail.UserKey(kEnter);
        p.GvDetail.UserDblClick();
        EXPECT_TRUE(p.ParentForm()->IsOpen());
        p.Execute("取消(&C)");
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(opener.Answers, 1);
    EXPECT_FALSE(opener.Confirmed);
}

TEST_F(RcvBillSelectionTest, DoubleClickRunsOkOnlyWithATick) {
    int result = Show([&](TFrmBillSelection& p) {
        // The double click does not tick the row it falls on, so the picker stays open. Once row 2
        // is ticked, the same click confirms.
        p.GvDetail.UserDblClick();
        EXPECT_TRUE(p.ParentForm()->IsOpen());
        Tick(p, 2);
        p.GvDetail.UserDblClick();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(opener.Chosen, std::vector<std::string>{"YS002"});
}

TEST_F(RcvBillSelectionTest, WiringFaultsAreTold) {
    // A row of another table among the offered ones.
    opener.Stranger = true;
    // An error is expected here instead of a modal frame: the picker gives up before it is shown,
    // and the call returns 0.
    f.User().ExpectError("CacheItemClassNotMatch");
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(&opener, TFrmBillSelection::K8ClassID), 0);
    f.User().Verify();
    // An opener that does not answer the interface.
    platform::TQELFilterParticipant stranger;
    // A bare participant is registered by hand, unlike TBillOpener, which does so in its
    // constructor. It is taken off again below before it goes out of scope.
    stranger.RegisterObjFilter();
    f.User().ExpectError("IBadDebtBillSelection not implenmented");
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(&stranger, TFrmBillSelection::K8ClassID), 0);
    f.User().Verify();
    stranger.UnregisterObjFilter();
    // Neither failed opening may reach the opener as an answer, not even as a cancelled one.
    EXPECT_EQ(opener.Answers, 0);
}

}  // namespace test_BillSelection
