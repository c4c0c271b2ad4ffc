// The construction current accounts: typing and the hidden date range of
// the condition screen, the columns and sums from the fill, and the double
// click opening the contracts of the row's project and contractor (nothing
// from a head row).

#include <gtest/gtest.h>

#include "K8_Frame_Qalys_XMZJ_JJWLK.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"
#include "XMZJQueryTables.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/registry.h"
#include "platform/screens/framemgr.h"

namespace test_QalysJJWLK {

using namespace projfund_client;
using platform::TQELClientBaseFrame;

// A stand-in for the contract query while the module registers none.
class TPactStandIn : public platform::TK8AbsFixQAlysBaseFrame {
public:
    // The id is the one the double click opens at the end of the test. The class needs nothing of
    // its own, since the test reads just the filter that the base class holds.
    K8_CLASS(TPactStandIn, 0x12590038);
};

class QalysJJWLKTest : public xmzjquerytest::TQueryTest {
protected:
    // Registers the id only if it is still free, so that an existing registration is neither
    // doubled nor replaced. Otherwise standIn_ stays empty.
    QalysJJWLKTest() {
        if (!platform::FrameRegistry().Contains(0x12590038))
            standIn_ = std::make_unique<platform::ClassRegistrar>(
                platform::FrameRegistry(), std::initializer_list<platform::RegistryEntry>{
                                               platform::ClassRegistry<TQELClientBaseFrame>::EntryOf<TPactStandIn>()});
    }
    // The body of this destructor runs before the members are destroyed, so the windows are closed
    // while the query service and the registration still exist.
    ~QalysJJWLKTest() override { platform::GetFrameMgr().CloseAll(); }
    platform::TQELSqlQueryService sqlService;
    std::unique_ptr<platform::ClassRegistrar> standIn_;
};

TEST_F(QalysJJWLKTest, FromConditionsToContracts) {
    // Has to be set up before OpenFrame, because opening the query brings up this condition screen
    // first and the handler must be there to answer it.
    f.session.User().ExpectModalFrame(0x12590024, [](TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TK8_Frame_Condic_JJWLK&>(base);
        EXPECT_FALSE(fr.K8DPEstrDate.Visible());
        EXPECT_FALSE(fr.K8DPEtilDate.Enabled());
        fr.K8LabeledButtonEdit_WLDW.SetText("W");
        uint16_t key = 'W';
        // Raises the key event by hand after setting the text, as typing would. The code must then
        // arrive in the filter as WLDWCode.
        fr.K8LabeledButtonEdit_WLDW.OnKeyUp(fr.K8LabeledButtonEdit_WLDW, key, 0);
        fr.K8Button_OkClick();
    });
    ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x12590025), 1);
    f.session.User().Verify();
    auto* q = dynamic_cast<TK8_Frame_Qalys_JJWLK*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(dynamic_cast<TQlysXMSFKBase&>(q->GetFilter()).Data.WLDWCode, "W");
    EXPECT_FALSE(q->Action_RefBill.Visible());
    auto& grid = q->GetGridView();
    std::vector<std::string> shown;
    for (const char* field : {"ProjCode", "ProjName", "UnitCode", "UnitName", "TotalMoney", "PreMoney", "OffsetMoney",
                              "UnOffsetMoney"})
        if (q->ColByColumnName(field) >= 0 && grid.Columns(q->ColByColumnName(field)).Visible) shown.push_back(field);
    // A field counts as shown if its column exists and is visible. UnitCode is not shown, yet its
    // cells are read below to tell the rows apart.
    EXPECT_EQ(shown, (std::vector<std::string>{"ProjName", "UnitName", "TotalMoney", "PreMoney"}));
    const int unit = q->ColByColumnName("UnitCode"), total = q->ColByColumnName("TotalMoney"),
              unpaid = q->ColByColumnName("UnPayMoney");
    std::vector<std::string> rows;
    int secondRow = -1;
    // The row at index GetHeadRowCount() still belongs to the head, so the data starts one further
    // down.
    for (int r = q->GetHeadRowCount() + 1; r < grid.RowCount(); ++r) {
        rows.push_back(std::to_string(platform::TQELQueryFiller::LevelOfRow(grid, r)) + "|" + grid.Cells(unit, r) +
                       "|" + grid.Cells(total, r) + "|" + grid.Cells(unpaid, r));
        if (grid.Cells(unit, r) == "W2") secondRow = r;
    }
    // Level -1 marks a detail row and 0 the total, which has no unit: 500 + 300 = 800 and 450 +
    // 230 = 680. The typed W let both W1 and W2 through.
    EXPECT_EQ(rows, (std::vector<std::string>{"-1|W1|500.00|450.00", "-1|W2|300.00|230.00", "0||800.00|680.00"}));

    // A head row opens nothing (no bill either).
    grid.FocusCell(unit, q->GetHeadRowCount());
    q->GridViewDblClick();
    f.session.User().Verify();
    TQalysPact seen;
    f.session.User().ExpectModalFrame(0x12590038, [&](TQELClientBaseFrame& base) {
        // Copies the filter while the frame is open, so the checks after it has closed do not
        // depend on the frame's own object.
        seen.Assign(dynamic_cast<platform::TK8AbsFixQAlysBaseFrame&>(base).GetFilter());
        base.SetModalResult(platform::mrCancel);
    });
    // secondRow is still -1 if W2 was not found, and the test must stop before focusing such a
    // row.
    ASSERT_GT(secondRow, 0);
    grid.FocusCell(unit, secondRow);
    q->GridViewDblClick();
    f.session.User().Verify();
    // The contracts are narrowed to the row's own project and contractor: W2, not the W typed in
    // the condition screen.
    EXPECT_EQ(seen.Data.ProjCodes, "02");
    EXPECT_EQ(seen.Data.WLDWCode, "W2");
    EXPECT_TRUE(seen.GivenObject());
}

}  // namespace test_QalysJJWLK
