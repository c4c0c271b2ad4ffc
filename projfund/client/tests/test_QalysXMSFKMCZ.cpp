// The receipt statistics: the receipts per project and money source as
// filled, the title naming the chosen project (empty without one), and the
// condition screen's three boxes.

#include <gtest/gtest.h>

#include "K8_Frame_Qalys_XMZJ_XMSFKMCZ.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "XMZJQueryTables.h"
#include "platform/screens/framemgr.h"

namespace test_QalysXMSFKMCZ {

using namespace projfund_client;
using platform::TQELClientBaseFrame;

class QalysXMSFKMCZTest : public xmzjquerytest::TQueryTest {
protected:
    // Runs before sqlService and the base fixture are destroyed, so no screen outlives what it was
    // opened with.
    ~QalysXMSFKMCZTest() override { platform::GetFrameMgr().CloseAll(); }
    platform::TQELSqlQueryService sqlService;
};

TEST_F(QalysXMSFKMCZTest, TitleNamesTheProject) {
    // One round without a project and one with project 01. The name is filled only together with
    // the code, and the title joins them as code, two dashes, name.
    for (const char* project : {"", "01"}) {
        SCOPED_TRACE(project);
        auto b = Builder<TQalysXMSFKMCZ>();
        b->Data.ProjCodes = project;
        b->Data.ProjNames = *project ? "主楼工程" : "";
        f.session.User().ExpectModalFrame(0x1259001f, [&](TQELClientBaseFrame& base) {
            auto& q = dynamic_cast<TK8_Frame_Qalys_XMSFKMCZ&>(base);
            EXPECT_EQ(q.K8Label_XM.Caption(), *project ? "项目：01--主楼工程" : "");
            auto& grid = q.GetGridView();
            // The id column is part of the query but hidden; the code column next to it in this
            // check is what the user sees.
            EXPECT_FALSE(grid.Columns(q.ColByColumnName("ProjID")).Visible);
            EXPECT_TRUE(grid.Columns(q.ColByColumnName("FCCode")).Visible);
            EXPECT_FALSE(q.Action_Group.Visible());
            EXPECT_TRUE(q.Action_Sort.Visible());
            base.SetModalResult(platform::mrCancel);
        });
        platform::ShowFixQueryFrame(nullptr, 4, 0x1259001f, std::move(b));
        f.session.User().Verify();
    }
    // The condition screen gets only a pointer to c, so the test keeps the builder alive until the
    // modal call returns; b above was given away.
    auto c = Builder<TQalysXMSFKMCZ>();
    f.session.User().ExpectModalFrame(0x1259001e, [&](TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TK8_Frame_Condic_XMSFKMCZ&>(base);
        EXPECT_TRUE(fr.K8LBEXMID.Visible());
        EXPECT_TRUE(fr.K8SECodeLevel.Visible());
        EXPECT_TRUE(fr.K8LBE_MoneySrc.Visible());
        EXPECT_FALSE(fr.K8LabeledButtonEdit_WLDW.Visible());
        // A smaller Top lies higher on the form: the code level stands above the money source.
        EXPECT_LT(fr.K8SECodeLevel.Top(), fr.K8LBE_MoneySrc.Top());
        // Cancelling closes the screen, which lets ShowModalFrame return.
        fr.K8Button_CancelClick();
    });
    platform::GetFrameMgr().ShowModalFrame(nullptr, 0x1259001e, c.get());
    f.session.User().Verify();
}

}  // namespace test_QalysXMSFKMCZ
