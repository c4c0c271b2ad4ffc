// The help contexts and banner pictures of the payables screens, read from
// each screen while it is open as a person meets it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "K8_Frame_Payable_AuditQryCnd.h"
#include "K8_Frame_Payable_CAVQryCnd.h"
#include "K8_Frame_Payable_PaymentPlan.h"
#include "K8_Frame_Payable_QueryAlysConds.h"
#include "K8_Frame_Payable_QueryAlys_GYSYE.h"
#include "K8_Frame_Payable_ZPaymentPlan.h"
#include "K8_Frame_Payable_ZPaymentPlanFindCon.h"
#include "K8_Frame_Payable_ZlAnalyzeQryCnd.h"
#include "K8_Util_Payable_BalanceQuery.h"
#include "K8_Util_PayableFilterAtom.h"
#include "K8_Job_PayableBill.h"
#include "PybClientFixture.h"
#include "platform/screens/framemgr.h"

namespace test_ScreenIds {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;

// The defaults matter: a screen class without a help context or a banner reports 0 and an empty
// string.
struct TScreenId {
    int Help = 0;
    std::string Banner;
};

// Reads both values from a screen whose class is known only to the table of cases. Each member is
// tested for at compile time, so classes that lack one still fit the same function type. If a
// class lost its GetHelpContext, this would still compile and the case would report 0.
template <class F>
TScreenId IdOf(platform::TQELClientBaseFrame& frame) {
    // A reference cast throws std::bad_cast when the opened screen is of another class, so a wrong
    // class id cannot pass as a match.
    auto& f = dynamic_cast<F&>(frame);
    TScreenId id;
    if constexpr (requires { f.GetHelpContext(); }) id.Help = f.GetHelpContext();
    if constexpr (requires { F::TitlePicture(); }) id.Banner = F::TitlePicture();
    return id;
}

// Set-up for reading the screens: seeded base data, the atoms that some screens take as input, and
// empty answers for the payment plan jobs. The atoms are handed over by address, so they are
// members and outlive the screens.
class PybScreenIdsTest : public ::testing::Test {
protected:
    PybScreenIdsTest() {
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1);"
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT) values (11, '2202', '应付账款', -1, 59);"
            "insert into JC_GYS (RwID, StdCode, StdName, LEVEL) values (3, '01', '甲供应商', -1);");
        // Follows the inserts, which write to the tables by plain SQL.
        for (uint32_t t : {0x10204u, 0x10205u, 0x10217u}) f.session.Context().ResetBaseData(t);
        f.Module().SetSvcNewStatus(true);
        planAtom.Condition.Data.Date = platform::EncodeDate(2025, 6, 10);
        planAtom2.Condition.Data.Date = platform::EncodeDate(2025, 6, 10);
        // Both ends of the range are the one seeded supplier, and the account is the seeded row
        // 11.
        planAtom2.Condition.Data.GysIDFrom = planAtom2.Condition.Data.GysIDTo = 3;
        planAtom2.Condition.Data.KmID = 11;
        // Members are built before this body runs, so f already exists when the current UI context
        // is looked up.
        balanceAtom.SetUIContext(platform::FindCurrentUIContext());
        // The payment plans find nothing to plan.
        f.pyb.Answer<payables_jobs::TPaymentPlanFindJob>(payables_jobs::jm_pfp_Find, [](payables_jobs::TPaymentPlanFindJob& job) {
            // The record set has its fields but no rows, so the plan loads an empty list and the
            // screen still finds its columns by name.
            auto& rs = job.AddRecordSet();
            for (const char* name : {"RwID", "BillFlag", "ZKFSID"}) rs.AddField(name, platform::dtInteger);
            rs.AddField("YwDate", platform::dtDateTime);
            for (const char* name : {"BillCode", "GysName", "KmName", "Remark"}) rs.AddField(name, platform::dtString);
            for (const char* name : {"AllYfMoney", "YfMoney", "YufMoney", "YufYe", "WfMoney"}) rs.AddField(name, platform::dtFloat);
            rs.AddField("ZKFS", platform::dtString);
            for (const char* name : {"ZKMoney", "JWfMoney", "PlanFkMoney", "PlanFkYe"}) rs.AddField(name, platform::dtFloat);
            rs.AddField("IsPlanFkAll", platform::dtBoolean);
        });
        f.pyb.Answer<payables_jobs::TPaymentPlanFindJob>(payables_jobs::jm_pfp_ZFind, [](payables_jobs::TPaymentPlanFindJob& job) {
            auto& rs = job.AddRecordSet();
            rs.AddField("GysID", platform::dtInteger);
            for (const char* name : {"GysCode", "GysName"}) rs.AddField(name, platform::dtString);
            for (const char* name : {"YingFuM", "YiFuM", "WFM", "PFM", "PFYM"}) rs.AddField(name, platform::dtFloat);
        });
    }
    // Runs before the members go, so no open screen is left holding the address of a destroyed
    // atom.
    ~PybScreenIdsTest() override { platform::GetFrameMgr().CloseAll(); }

    TPybClientFixture f;
    platform::TQELSqlQueryService sqlService;  // the query screens read through it
    TPaymentPlanConFilterAtom planAtom;
    TPaymentPlanConFilterAtom2 planAtom2;
    TGYSYEQueryFilter balanceAtom;
};

TEST_F(PybScreenIdsTest, EachScreenCarriesItsHelpContextAndBanner) {
    struct Case {
        const char* name;
        platform::ClassID id;
        // A plain function pointer, so IdOf for different frame classes can sit in one table.
        TScreenId (*read)(platform::TQELClientBaseFrame&);
        // Not owned. It is null for the conditions that open without input, and otherwise points
        // to an atom of the fixture.
        platform::TQELBase* input;
        int help;
        const char* banner;
        std::function<void()> first;  // what the person answers before the screen shows (its condition)
    };
    const Case cases[] = {
        {"单据审核－查询条件", TFrmPybAuditQryCnd::K8ClassID, &IdOf<TFrmPybAuditQryCnd>, nullptr, 6030100, "", {}},
        {"付款核销－查询条件", TFrmPybCAVQueryCondition::K8ClassID, &IdOf<TFrmPybCAVQueryCondition>, nullptr, 6030300, "", {}},
        {"账龄分析－查询条件", TFrmZlAnalyzeQryCnd::K8ClassID, &IdOf<TFrmZlAnalyzeQryCnd>, nullptr, 6030400, "", {}},
        {"供应商明细账条件", TFrmYFDetailsQueryFilter::K8ClassID, &IdOf<TFrmYFDetailsQueryFilter>, nullptr, 6050100, "", {}},
        {"供应商余额表条件", TFrmQueryGYSYESet::K8ClassID, &IdOf<TFrmQueryGYSYESet>, nullptr, 6050300, "", {}},
        {"到期结算表条件", TFrmPayableCollectCnd::K8ClassID, &IdOf<TFrmPayableCollectCnd>, nullptr, 6050200, "", {}},
        {"付款计划－查询条件", TPZPlFdCdiFrame::K8ClassID, &IdOf<TPZPlFdCdiFrame>, &planAtom, 6020400, "", {}},
        {"付款计划明细", TPaymentPlanFrame::K8ClassID, &IdOf<TPaymentPlanFrame>, &planAtom2, 0, "TopBarBmpRes", {}},
        {"供应商余额表", TTFrmQueryGYSYE::K8ClassID, &IdOf<TTFrmQueryGYSYE>, &balanceAtom, 6050300, "",
         [this] { balanceAtom.SetGivenObject(true); }},
        {"付款计划", TZPaymentPlanFrame::K8ClassID, &IdOf<TZPaymentPlanFrame>, &planAtom, 6020400, "TopBarBmpRes",
         [this] {
             // This screen asks for its condition before it shows, so the condition's handler is
             // queued here, ahead of the one the loop queues for the screen itself.
             f.User().ExpectModalFrame(TPZPlFdCdiFrame::K8ClassID, [](platform::TQELClientBaseFrame& c) {
                 auto& d = dynamic_cast<TPZPlFdCdiFrame&>(c);
                 d.bteKM.SetText("2202");
                 d.OkClick();
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.first) c.first();
        // Fresh for each case, so a value read from one screen cannot satisfy the next.
        TScreenId got;
        // Tells a screen that never appeared from one that really reports 0 and no banner, which
        // is what an untouched TScreenId holds.
        bool shown = false;
        f.User().ExpectModalFrame(c.id, [&](platform::TQELClientBaseFrame& frame) {
            got = c.read(frame);
            shown = true;
            // Ends the modal screen once its values are copied, so ShowModalFrame can return.
            frame.SetModalResult(2);
        });
        // An exception is recorded as a failure under the case's name and does not end the loop
        // body, so the reset below still runs.
        try {
            platform::GetFrameMgr().ShowModalFrame(nullptr, c.id, c.input);
            f.User().Verify();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        // The handler refers to got and shown, which live for one pass only, so the expectations
        // are reset before the pass ends.
        f.User().Reset();
        // Fatal: if a screen never appeared, the test stops here and the remaining cases are not
        // run.
        ASSERT_TRUE(shown);
        EXPECT_EQ(got.Help, c.help);
        EXPECT_EQ(got.Banner, c.banner);
    }
}

}  // namespace test_ScreenIds
