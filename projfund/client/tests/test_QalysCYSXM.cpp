// The budget execution screens: the year from the condition screen to the
// grid; "明细" opens the ledger of the row's project for the row's year, and
// nothing from a head row or a row without a project.

#include <gtest/gtest.h>

#include "K8_Frame_Condic_XMZJ_CYSXM.h"
#include "K8_Frame_Qalys_XMZJ_CYSXM.h"
#include "K8_Util_QalysFilter_XMZJ_Budget.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "XMZJQueryTables.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/datetime.h"
#include "platform/core/registry.h"
#include "platform/screens/framemgr.h"

namespace test_QalysCYSXM {

using namespace projfund_client;
using platform::TQELClientBaseFrame;

// A stand-in for the ledger screen while the module registers none.
class TLedgerStandIn : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TLedgerStandIn, 0x12590021);
};

class QalysCYSXMTest : public xmzjquerytest::TQueryTest {
protected:
    QalysCYSXMTest() {
        if (!platform::FrameRegistry().Contains(0x12590021))
            standIn_ = std::make_unique<platform::ClassRegistrar>(
                platform::FrameRegistry(), std::initializer_list<platform::RegistryEntry>{
                                               platform::ClassRegistry<TQELClientBaseFrame>::EntryOf<TLedgerStandIn>()});
    }
    ~QalysCYSXMTest() override { platform::GetFrameMgr().CloseAll(); }
    platform::TQELSqlQueryService sqlService;
    std::unique_ptr<platform::ClassRegistrar> standIn_;
};

TEST_F(QalysCYSXMTest, FromYearToLedger) {
    f.session.User().ExpectModalFrame(0x12590016, [](TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TK8_Frame_Condic_CYSXM&>(base);
        EXPECT_EQ(fr.K8SEYear.Caption(), "年    度");
        EXPECT_EQ(fr.K8SEYear.Value(), 2026);  // the builder's year (the login's)
        fr.K8SEYear.UserSetValue("2026");
        fr.K8Button_OkClick();
    });
    ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x12590017), 1);
    f.session.User().Verify();
    auto* q = dynamic_cast<TK8_Frame_Qalys_CYSXM*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Action_RefBill.Caption(), "明细");
    EXPECT_FALSE(q->Action_Sort.Visible());
    EXPECT_TRUE(q->Action_Graph.Visible());
    auto& grid = q->GetGridView();
    const int xmid = q->ColByColumnName("XMID"), budget = q->ColByColumnName("BNYSJE"),
              ratio = q->ColByColumnName("CYSBL");
    ASSERT_GE(xmid, 0);
    std::vector<std::string> rows;
    int projectRow = -1;
    for (int r = q->GetHeadRowCount() + 1; r < grid.RowCount(); ++r) {
        rows.push_back(std::to_string(platform::TQELQueryFiller::LevelOfRow(grid, r)) + "|" + grid.Cells(xmid, r) +
                       "|" + grid.Cells(budget, r) + "|" + grid.Cells(ratio, r));
        if (grid.Cells(xmid, r) == "01") projectRow = r;
    }
    // The total sums the budget, not the ratio.
    EXPECT_EQ(rows, (std::vector<std::string>{"-1|01|250.00|0.00", "0|合计|250.00|"}));

    // A head row opens nothing; the project row opens its year's ledger.
    grid.FocusCell(xmid, q->GetHeadRowCount());
    q->Action_RefBill.Execute();
    f.session.User().Verify();
    TQalysZJGCTZ seen;
    f.session.User().ExpectModalFrame(0x12590021, [&](TQELClientBaseFrame& base) {
        seen.Assign(dynamic_cast<platform::TK8AbsFixQAlysBaseFrame&>(base).GetFilter());
        base.SetModalResult(platform::mrCancel);
    });
    ASSERT_GT(projectRow, 0);
    grid.FocusCell(xmid, projectRow);
    q->Action_RefBill.Execute();
    f.session.User().Verify();
    EXPECT_EQ(seen.Data.ProjCodes, "01");
    EXPECT_EQ(seen.Data.StrDate, platform::EncodeDate(2026, 1, 1));
    EXPECT_EQ(seen.Data.TilDate, platform::EncodeDate(2026, 12, 31));
    EXPECT_TRUE(seen.GivenObject());
}

}  // namespace test_QalysCYSXM
