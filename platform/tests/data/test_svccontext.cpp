// Module contexts of the UI context: the module year and period, start of
// use, the in-use status, the home currency and the service instance tree.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/data/orgchange.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/local/fixtureservice.h"
#include "platform/testing/fixture.h"

namespace test_svccontext {

using namespace platform;
using platform::testing::TTestSession;

namespace {

// Checks the contexts a login context hands out per service: what each keeps for itself and what
// it shares with the login. Year and period come from the service's JC_PeriodSet row, or from the
// login when there is none, and later moves stay within the context that made them. Starting a
// service records its first period in the database, where a new context finds it. The other tests
// cover the home currency, the tree of registered services and the instance identity, all of which
// are read through the login's data or the process.
constexpr uint32_t kPayables = 0x11c10010;
constexpr uint32_t kReceivables = 0x11810001;
constexpr uint32_t kFixtureService = 0x7FEE3010;

struct SvcContextTest : ::testing::Test {
    // The session has to stay declared before the login reference, since members are initialised
    // in declaration order and the reference is taken from the session.
    TTestSession session{TAppSettings{{"ServiceGUID", "{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}"}, {"ServiceNumber", "2"}}};
    TK8UIContext& login = session.Context();

    // The login date gives the year 2026 and period 3 that the tests expect wherever a value comes
    // from the login and not from a module's row.
    SvcContextTest() {
        session.Database()->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL) values (1, '001', '本单位', 1)");
        session.Login(EncodeDate(2026, 3, 15));
    }
    // The tests add the row before they first ask for the service's context. Start values left at
    // 0 mean that the module has no start yet.
    void PeriodRow(uint32_t service, int year, int period, int startYear = 0, int startPeriod = 0) {
        session.Database()->Execute(
            "insert into JC_PeriodSet (ServiceID, ztYear, CurrPeriod, StartYear, StartPeriod) values (?, ?, ?, ?, ?)",
            {int64_t(service), year, period, startYear, startPeriod});
    }
};

TEST_F(SvcContextTest, TheModuleYearIsTheServicesTheCurrentYearTheLogins) {
    PeriodRow(kPayables, 2025, 11, 2024, 1);
    TK8UIContext& ap = login.GetSvcContext(kPayables);
    EXPECT_EQ(&ap, &login.GetModuleContext(kPayables));
    EXPECT_EQ(&ap.GetSvcContext(kPayables), &ap);  // one context a service, kept by the login context
    EXPECT_TRUE(ap.IsModuleContext());
    EXPECT_EQ(&ap.LoginContext(), &login);

    EXPECT_EQ(ap.GetCurrYear(), 2026);
    // The module lags behind the login here: its row says 2025, while GetCurrYear still gives the
    // login's 2026.
    EXPECT_EQ(ap.GetModuleYear(), 2025);
    EXPECT_EQ(ap.GetCurrPeriod(), 11);
    EXPECT_EQ(login.GetModuleYear(), 2026);
    EXPECT_EQ(login.GetCurrPeriod(), 3);

    // The module's month end moves the module only.
    ap.SetNewPeriod(2026, 1);
    EXPECT_EQ(ap.GetModuleYear(), 2026);
    EXPECT_EQ(ap.GetCurrPeriod(), 1);
    EXPECT_EQ(login.GetCurrPeriod(), 3);
    EXPECT_THROW(ap.SetNewPeriod(2026, 13), EQELException);
    // The refused period 13 must leave the context as it was, at period 1.
    EXPECT_EQ(ap.GetCurrPeriod(), 1);

    // The login, the database and the base data are shared.
    EXPECT_EQ(ap.GetOrgRwID(), login.GetOrgRwID());
    EXPECT_EQ(ap.GetCurrUser(), login.GetCurrUser());
    EXPECT_EQ(&ap.GetBaseDataProvider(tbl_OrgUnit), &login.GetBaseDataProvider(tbl_OrgUnit));
    login.SetNewPeriod(2026, 7);
    // The module has a period of its own, so moving the login to period 7 does not reach it.
    EXPECT_EQ(ap.GetCurrYear(), 2026);
    EXPECT_EQ(ap.GetCurrPeriod(), 1);

    // Without a row the module follows the login.
    TK8UIContext& ar = login.GetSvcContext(kReceivables);
    EXPECT_EQ(ar.GetModuleYear(), 2026);
    // This context is first asked for after the login moved, so it shows period 7 and not the 3 of
    // the login date.
    EXPECT_EQ(ar.GetCurrPeriod(), 7);
    EXPECT_EQ(ar.GetStartYear(), 0);
    EXPECT_EQ(ar.GetStartDate(), 0);
    const auto contexts = login.SvcContexts();
    ASSERT_EQ(contexts.size(), 2u);
    // The receivables context was asked for last but comes first, in line with its lower service
    // ID (0x11810001 before 0x11c10010).
    EXPECT_EQ(contexts[0]->GetServiceID(), kReceivables);
    EXPECT_EQ(contexts[1]->GetServiceID(), kPayables);
}

TEST_F(SvcContextTest, PuttingTheModuleInUseRecordsItsStartOnce) {
    PeriodRow(kPayables, 2025, 4);
    TK8UIContext& ap = login.GetSvcContext(kPayables);
    EXPECT_FALSE(ap.IsSvcStarted());
    EXPECT_EQ(ap.GetStartYear(), 0);

    // The start is taken from the module's current period, 2025/4, and its date is the first day
    // of that month.
    ap.SetSvcNewStatus(true);
    EXPECT_TRUE(ap.IsSvcStarted());
    EXPECT_EQ(GetSvcStatus(*session.Database(), kPayables), 1);
    EXPECT_EQ(ap.GetStartYear(), 2025);
    EXPECT_EQ(ap.GetStartPeriod(), 4);
    EXPECT_EQ(ap.GetStartDate(), EncodeDate(2025, 4, 1));
    EXPECT_FALSE(login.GetSvcContext(kReceivables).IsSvcStarted());

    // Read back by a context made afresh; a second start keeps the first.
    ap.SetNewPeriod(2025, 9);
    // The module stands in period 9 when it is stopped and started again, yet the start date read
    // back below is still April 1.
    ap.SetSvcNewStatus(false);
    ap.SetSvcNewStatus(true);
    auto other = std::make_unique<TK8UIContext>(session.Database());
    TK8UIContext& again = other->GetSvcContext(kPayables);
    EXPECT_TRUE(again.IsSvcStarted());
    EXPECT_EQ(again.GetStartDate(), EncodeDate(2025, 4, 1));
    EXPECT_EQ(again.GetModuleYear(), 2025);
    // SetNewPeriod changed only the context it was called on: the row still says period 4, and
    // that is what a new context reads.
    EXPECT_EQ(again.GetCurrPeriod(), 4);

    // A module without a row starts at the login's year and period.
    TK8UIContext& ar = login.GetSvcContext(kReceivables);
    ar.SetSvcNewStatus(true);
    EXPECT_EQ(ar.GetStartDate(), EncodeDate(2026, 3, 1));
    // 297861136 is kPayables in decimal. Its row still reads 2025 * 100 + 4 = 202504, untouched by
    // period moves and by the start of the other module.
    EXPECT_EQ(session.Context().OpenValue("select ztYear * 100 + CurrPeriod from JC_PeriodSet where ServiceID = 297861136")
                  .AsInteger(), 202504);
}

TEST_F(SvcContextTest, TheHomeCurrencyFollowsTheFlag) {
    TK8UIContext& ar = login.GetSvcContext(kReceivables);
    // With no currency rows at all the home currency is 0, the same answer as when no row is
    // flagged.
    EXPECT_EQ(ar.GetCurrBWBID(), 0);
    auto& db = *session.Database();
    db.Execute("insert into JC_HB (RwID, StdCode, StdName, ZSFS, HL, IsFixHL, IsBWB) values (1, '01', '人民币', 5, 1, 1, 0)");
    db.Execute("insert into JC_HB (RwID, StdCode, StdName, ZSFS, HL, IsFixHL, IsBWB) values (2, '02', '美元', 5, 7.1, 0, 0)");
    db.Execute("insert into JC_HB (RwID, StdCode, StdName, ZSFS, HL, IsFixHL, IsBWB) values (3, '03', '日元', 6, 20, 0, 1)");
    struct Case {
        const char* Home;  // the rows flagged as home currency
        int32_t Expected;
    } cases[] = {{"3", 3}, {"1", 1}, {"2,3", 2}, {"", 0}};
    for (const Case& c : cases) {
        // The flags are rewritten directly in the table, so both contexts must read the current
        // state on each call and not an earlier answer. An empty list becomes 0, which no row has
        // as its RwID, and so clears every flag.
        db.Execute(std::string("update JC_HB set IsBWB = case when RwID in (") + (*c.Home ? c.Home : "0") +
                   ") then 1 else 0 end");
        EXPECT_EQ(ar.GetCurrBWBID(), c.Expected) << c.Home;
        EXPECT_EQ(login.GetCurrBWBID(), c.Expected) << c.Home;
    }
    // The currency rows are base data with their conversion method.
    TK8CacheItem* yen = ar.LookUpBaseData(tbl_HB, 1, Variant(3));
    ASSERT_NE(yen, nullptr);
    EXPECT_EQ(yen->FieldByColumnID(hbConvertMode).AsInteger(), 6);
    EXPECT_DOUBLE_EQ(yen->FieldByColumnID(hbRate).AsFloat(), 20.0);
}

TEST_F(SvcContextTest, TheInstanceTreeHoldsTheServicesOfTheProcess) {
    TK8UIContext& ar = login.GetSvcContext(kReceivables);
    EXPECT_FALSE(ar.HasSvcNode(kFixtureService));
    // The caption is registered outside the block, before the service exists, and the node must
    // pick it up once the service is installed.
    const TServiceCaption caption(kFixtureService, "应收管理");
    {
        auto fixture = TFixtureService::FromText(R"({"service": "0x7FEE3010", "jobs": []})", "ar.json");
        // The node lives only as long as the fixture: leaving the block destroys it, and the check
        // after the block finds no node.
        fixture->Install();
        EXPECT_TRUE(ar.HasSvcNode(kFixtureService));
        const auto nodes = login.SvcNodes();
        const auto it = std::find_if(nodes.begin(), nodes.end(), [](const TK8SvcNode& n) { return n.ServiceID == kFixtureService; });
        ASSERT_NE(it, nodes.end());
        EXPECT_EQ(it->Caption, "应收管理");
    }
    EXPECT_FALSE(ar.HasSvcNode(kFixtureService));
    // A fake service is a node as long as it is registered.
    session.Service(kPayables);
    EXPECT_TRUE(login.HasSvcNode(kPayables));
    EXPECT_EQ(ServiceCaption(kPayables), "");
}

TEST_F(SvcContextTest, TheModulesInstanceIsTheLoginsAndItsRestartIsRecorded) {
    const TK8UIContext& ap = login.GetSvcContext(kPayables);
    const TGUID instance = StringToGUID("{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}");
    EXPECT_EQ(ap.GetInstanceGUID(), instance);
    EXPECT_EQ(ap.GetInstanceNumber(), 2);
    EXPECT_EQ(ContextServiceGUID(login), instance);
    // The list of restarts belongs to no context, so the test compares it with its size beforehand
    // and does not assume that it starts empty.
    const size_t before = RestartedInstances().size();
    RestartInstByID(ap.GetInstanceGUID());
    const auto restarted = RestartedInstances();
    ASSERT_EQ(restarted.size(), before + 1);
    EXPECT_EQ(restarted.back(), instance);

    // The session itself is made without complaint from the malformed text; the error is expected
    // only inside the chain that asks for the GUID.
    TTestSession bad(TAppSettings{{"ServiceGUID", "not a guid"}});
    EXPECT_THROW((void)bad.Context().GetSvcContext(kPayables).GetInstanceGUID(), EQELException);
}

}  // namespace

}  // namespace test_svccontext
