// The help contexts of the purchasing screens, read from each screen while
// it is open: the screens open against a purchasing service that answers
// nothing, as a person meets them with no work waiting.
#include <gtest/gtest.h>

#include <string>

#include "K8JXC_FrameDDPrint.h"
#include "K8JXC_Frame_CGCreatePzCondi.h"
#include "K8JXC_Frame_BMSGApprove.h"
#include "K8JXC_Frame_CGDDD.h"
#include "K8JXC_Frame_CGJHD.h"
#include "K8JXC_Frame_CGRWD.h"
#include "K8JXC_Frame_CheckAcceptBill.h"
#include "K8JXC_Frame_CheckConfirm.h"
#include "K8JXC_Frame_CloseOrder.h"
#include "K8JXC_Frame_CreatePZ.h"
#include "K8JXC_Frame_CreateYF.h"
#include "K8JXC_Frame_DDNotify.h"
#include "K8JXC_Frame_NoOrderAccept.h"
#include "K8JXC_Frame_SGPlan_Approve.h"
#include "K8JXC_Frame_SelGYS.h"
#include "K8JXC_Frame_UnCreatePZ.h"
#include "K8JXC_Frame_UnCreateYF.h"
#include "K8JXC_Frame_XJApprove.h"
#include "K8JXC_Frame_XJD.h"
#include "K8JXC_Frame_XJD2D.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_ScreenIds {

using namespace platform;
using namespace purchase_client;

// Each instantiation has the same signature, so the case table can hold one plain function pointer
// per screen class. The cast is to a reference: a frame of another class throws std::bad_cast here
// instead of yielding a null pointer to read from.
template <class F>
int HelpOf(TQELClientBaseFrame& frame) {
    return dynamic_cast<F&>(frame).GetHelpContext();
}

class PurchaseScreenIdsTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    PurchaseScreenIdsTest() { session.Service(0x12010000); }
    // This body runs before the fixture base is destroyed, so screens a failed case left open
    // close while the session they use still exists.
    ~PurchaseScreenIdsTest() override { GetFrameMgr().CloseAll(); }
};

TEST_F(PurchaseScreenIdsTest, EachScreenCarriesItsHelpContext) {
    // One screen to open: the class id opens it, the reader casts to the matching class, and the
    // name only labels failures.
    struct Case {
        const char* name;
        ClassID id;
        int (*read)(TQELClientBaseFrame&);
        int help;
        int first = 0;  // the condition answered with OK first: 1 the voucher condition, 2 the period range
    };
    const Case cases[] = {
        {"TFrmDDPrint", TFrmDDPrint::K8ClassID, &HelpOf<TFrmDDPrint>, 10031000, 0},
        {"TFrmBMSGApprove", TFrmBMSGApprove::K8ClassID, &HelpOf<TFrmBMSGApprove>, 10010300, 0},
        {"TK8JXC_Frame_CGDD", TK8JXC_Frame_CGDD::K8ClassID, &HelpOf<TK8JXC_Frame_CGDD>, 10030400, 0},
        {"TK8JXC_Frame_CGJH", TK8JXC_Frame_CGJH::K8ClassID, &HelpOf<TK8JXC_Frame_CGJH>, 10030200, 0},
        {"TK8JXC_Frame_CGRW", TK8JXC_Frame_CGRW::K8ClassID, &HelpOf<TK8JXC_Frame_CGRW>, 10030100, 0},
        {"TFrmSHBill", TFrmSHBill::K8ClassID, &HelpOf<TFrmSHBill>, 10030500, 0},
        {"TFrmCheckConfirm", TFrmCheckConfirm::K8ClassID, &HelpOf<TFrmCheckConfirm>, 10030800, 0},
        {"TFrmCloseOrder", TFrmCloseOrder::K8ClassID, &HelpOf<TFrmCloseOrder>, 10031100, 0},
        {"TFrmCreatePZ", TFrmCreatePZ::K8ClassID, &HelpOf<TFrmCreatePZ>, 10040100, 1},
        {"TFrmCreateYF", TFrmCreateYF::K8ClassID, &HelpOf<TFrmCreateYF>, 10040300, 2},
        {"TFrmDDNotify", TFrmDDNotify::K8ClassID, &HelpOf<TFrmDDNotify>, 10030400, 0},
        {"TFrmNoOrderAccept", TFrmNoOrderAccept::K8ClassID, &HelpOf<TFrmNoOrderAccept>, 10030600, 0},
        {"TFrmCGPlanApprove", TFrmCGPlanApprove::K8ClassID, &HelpOf<TFrmCGPlanApprove>, 10030300, 0},
        {"TTK8JXCFrmSelGYS", TTK8JXCFrmSelGYS::K8ClassID, &HelpOf<TTK8JXCFrmSelGYS>, 10030200, 0},
        {"TFrmUnCreatePZ", TFrmUnCreatePZ::K8ClassID, &HelpOf<TFrmUnCreatePZ>, 10040200, 1},
        {"TFrmUnCreateYF", TFrmUnCreateYF::K8ClassID, &HelpOf<TFrmUnCreateYF>, 10040400, 2},
        {"TFrmXJBillApprove", TFrmXJBillApprove::K8ClassID, &HelpOf<TFrmXJBillApprove>, 10020300, 0},
        {"TK8JXC_Frame_CG_XJ", TK8JXC_Frame_CG_XJ::K8ClassID, &HelpOf<TK8JXC_Frame_CG_XJ>, 10020100, 0},
        {"TK8JXC_Frame_XJD2", TK8JXC_Frame_XJD2::K8ClassID, &HelpOf<TK8JXC_Frame_XJD2>, 10020200, 0},
    };
    // Expectations are queued before the screen is shown, in the order the windows come up: the
    // condition first, where there is one, then the screen itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No entry expects -1, so a screen whose callback never ran fails the comparison below
        // even when nothing was thrown.
        int help = -1;
        if (c.first == 1)
            user.ExpectModalFrame(TFrmCreatePZCondi::K8ClassID, [](TQELClientBaseFrame& d) { d.Execute("BtnOK"); });
        // The period range is a plain form, matched by its caption, while the voucher condition is
        // a frame matched by class id.
        if (c.first == 2) user.ExpectModalForm("帐期范围", [](TForm& f) { f.Execute("btnOK"); });
        // Runs while the screen is open. The help context is copied out here because the check
        // comes after the screen has closed; the modal result then ends the modal loop so that
        // ShowModalFrame returns.
        user.ExpectModalFrame(c.id, [&](TQELClientBaseFrame& frame) {
            help = c.read(frame);
            frame.SetModalResult(2);
        });
        // An exception is recorded as a failure of this case only, so the remaining screens are
        // still opened.
        try {
            GetFrameMgr().ShowModalFrame(nullptr, c.id);
            user.Verify();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        // Drops expectations a failed case left unanswered; otherwise they would be waiting when
        // the next screen opens.
        user.Reset();
        EXPECT_EQ(help, c.help);
    }
}

}  // namespace test_ScreenIds
