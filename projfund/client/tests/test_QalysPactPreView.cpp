// The contract analysis screen: three columns per payment type, shown for
// the types the current row has an amount of; or the terms as rows, those
// without an amount hidden; "付款明细" to the ledger and the double click to
// the signed contracts.

#include <gtest/gtest.h>

#include "K8_Frame_Condic_XMZJ_PactPreView.h"
#include "K8_Frame_Qalys_XMZJ_PactPreView.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "XMZJQueryTables.h"
#include "platform/analysis/queryfiller.h"
#include "platform/screens/framemgr.h"

namespace test_QalysPactPreView {

using namespace projfund_client;
using platform::TQELClientBaseFrame;

// Fixture for the contract analysis screen. Its constructor extends the contract data before any
// frame opens, Show runs a test's checks inside the open modal frame, and the two static helpers
// read the filled grid back by column name and contract number.
class QalysPactPreViewTest : public xmzjquerytest::TQueryTest {
protected:
    QalysPactPreViewTest() {
        // A third payment type; contract HT-01 has all three, the paid-off
        // HT-02 only the first.
        auto& ctx = f.session.Context();
        // The new type has RwID 4, so the type numbers in use are 1, 2 and 4, and the column names
        // follow them.
        ctx.ExecuteSQL("insert into JC_ContractItem (RwID, StdCode, StdName, Level) values (4, 'C3', '监理费', -1)");
        ctx.ExecuteSQL("insert into JJ_ContractRoll_I (RwID, MstrID, ItemID, ItemMoney, PayMoney, UnPayMoney)"
                       " values (3, 1, 4, 100, 0, 100), (4, 2, 1, 300, 300, 0)");
    }
    // Frames are closed here, before sqlService and the session in the base class go away.
    ~QalysPactPreViewTest() override { platform::GetFrameMgr().CloseAll(); }

    // Opens the analysis screen with paid-off contracts included, as HT-02 would otherwise be
    // missing. The handler is registered before the frame opens, act runs while it is modal, and
    // Verify comes after it has closed. itemHorz chooses between clause rows (true) and clause
    // columns (false).
    void Show(bool itemHorz, const std::function<void(TK8_Frame_Qalys_PactPreView&)>& act) {
        auto b = Builder<TQalysPactPreView>();
        b->IcldPaidOff = true;
        b->Data.ItemHorz = itemHorz;
        f.session.User().ExpectModalFrame(0x1259003a, [&](TQELClientBaseFrame& base) {
            act(dynamic_cast<TK8_Frame_Qalys_PactPreView&>(base));
            base.SetModalResult(platform::mrCancel);
        });
        // The builder is moved into the call, so b must not be used after this line.
        platform::ShowFixQueryFrame(nullptr, 4, 0x1259003a, std::move(b));
        f.session.User().Verify();
    }
    // The type columns shown, as "caption/second header line".
    static std::string TypeColumns(TK8_Frame_Qalys_PactPreView& q) {
        // Each visible column adds its type number and field suffix, separated by spaces, as in
        // "1Money 1PayMoney".
        std::string shown;
        auto& grid = q.GetGridView();
        for (int t : {1, 2, 4})
            for (const char* what : {"Money", "PayMoney", "UnPayMoney"}) {
                const int col = q.ColByColumnName("FKLX" + std::to_string(t) + what);
                // ColByColumnName gives -1 for a column that does not exist, and that must not be
                // used as an index.
                if (col >= 0 && grid.Columns(col).Visible)
                    shown += (shown.empty() ? "" : " ") + std::to_string(t) + what;
            }
        return shown;
    }
    // Finds the first row below the header whose PactMark equals mark, or returns -1. Callers
    // should check the result before focusing the row.
    static int RowOf(TK8_Frame_Qalys_PactPreView& q, const std::string& mark) {
        auto& grid = q.GetGridView();
        const int col = q.ColByColumnName("PactMark");
        for (int r = q.GetHeadRowCount() + 1; r < grid.RowCount(); ++r)
            if (grid.Cells(col, r) == mark) return r;
        return -1;
    }
    platform::TQELSqlQueryService sqlService;
};

TEST_F(QalysPactPreViewTest, TypeColumnsFollowTheCurrentRow) {
    Show(false, [&](TK8_Frame_Qalys_PactPreView& q) {
        auto& grid = q.GetGridView();
        // Nine type columns, headed by the type's name.
        int typeColumns = 0;
        // Three types with three fields each make nine columns. They exist whether or not they are
        // visible, so this count does not depend on the focused row.
        for (int t : {1, 2, 4})
            for (const char* what : {"Money", "PayMoney", "UnPayMoney"})
                if (q.ColByColumnName("FKLX" + std::to_string(t) + what) >= 0) ++typeColumns;
        EXPECT_EQ(typeColumns, 9);
        EXPECT_EQ(grid.Columns(q.ColByColumnName("FKLX4Money")).Caption, "监理费");
        // The fixed columns end at the contractor.
        EXPECT_EQ(grid.FrozenCol, q.ColByColumnName("DWName"));
        const int mark = q.ColByColumnName("PactMark");
        // Both rows must exist before FocusCell is called, since RowOf returns -1 for a missing
        // contract.
        ASSERT_GT(RowOf(q, "HT-01"), 0);
        ASSERT_GT(RowOf(q, "HT-02"), 0);
        // Moving the focus is what changes the visible columns, so each TypeColumns call has to
        // follow its own FocusCell.
        grid.FocusCell(mark, RowOf(q, "HT-01"));
        EXPECT_EQ(TypeColumns(q), "1Money 1PayMoney 1UnPayMoney 2Money 2PayMoney 2UnPayMoney 4Money 4PayMoney 4UnPayMoney");
        // HT-02 has no amount of the second and third types.
        grid.FocusCell(mark, RowOf(q, "HT-02"));
        // Type 1 keeps all three columns although HT-02's UnPayMoney is 0 (300 less 300 paid), so
        // visibility is decided per type and not per column.
        EXPECT_EQ(TypeColumns(q), "1Money 1PayMoney 1UnPayMoney");
    });
}

TEST_F(QalysPactPreViewTest, TermsAsRowsHideThoseWithoutAmount) {
    Show(true, [&](TK8_Frame_Qalys_PactPreView& q) {
        // In row mode the clause columns are not created at all, rather than just hidden.
        EXPECT_EQ(q.ColByColumnName("FKLX1Money"), -1);
        auto& grid = q.GetGridView();
        const int name = q.ColByColumnName("DWName"), total = q.ColByColumnName("TotalMoney");
        std::vector<std::string> shown;
        for (int r = q.GetHeadRowCount() + 1; r < grid.RowCount(); ++r)
            if (grid.RowVisible(r) && platform::TQELQueryFiller::LevelOfRow(grid, r) < 0)
                shown.push_back(grid.Cells(name, r) + " " + grid.Cells(total, r));
        // HT-02's second and third terms have no amount.
        EXPECT_EQ(shown, (std::vector<std::string>{"一建 500.00", "进度款 300.00", "质保金 200.00", "监理费 100.00",
                                                   "二建 300.00", "进度款 300.00"}));
    });
}

TEST_F(QalysPactPreViewTest, PaymentsAndSignedContractsOfTheRow) {
    Show(false, [&](TK8_Frame_Qalys_PactPreView& q) {
        auto& grid = q.GetGridView();
        grid.FocusCell(q.ColByColumnName("PactMark"), RowOf(q, "HT-01"));
        // The ledger's filter is copied into a local object, so its values can be checked after
        // the ledger frame has closed.
        TQalysZJGCTZ ledger;
        f.session.User().ExpectModalFrame(0x12590021, [&](TQELClientBaseFrame& base) {
            ledger.Assign(dynamic_cast<platform::TK8AbsFixQAlysBaseFrame&>(base).GetFilter());
            base.SetModalResult(platform::mrCancel);
        });
        q.Act_PayDtl.Execute();
        f.session.User().Verify();
        EXPECT_EQ(ledger.Data.ProjCodes, "01");
        EXPECT_EQ(ledger.Data.MstrPactID, 1);
        EXPECT_EQ(ledger.Data.SFKType, sfktFK);
        // The given-object flag matters because the ledger then lists the contract's confirmed
        // bills of any date instead of those in a date range.
        EXPECT_TRUE(ledger.GivenObject());
        // The second expectation is set only after the first has been verified, so each action is
        // matched with its own frame.
        f.session.User().ExpectModalFrame(0x12590045, [&](TQELClientBaseFrame& base) {
            EXPECT_EQ(dynamic_cast<TQalysPactOrginal&>(dynamic_cast<platform::TK8AbsFixQAlysBaseFrame&>(base).GetFilter())
                          .Data.MstrPactID,
                      1);
            base.SetModalResult(platform::mrCancel);
        });
        // The focus is still on HT-01, so the double click must pass on that row's contract,
        // MstrPactID 1.
        q.GridViewDblClick();
        f.session.User().Verify();
    });
}

}  // namespace test_QalysPactPreView
