// The receivables tests' session: an in-memory database with the login unit
// and two customers, a login on 2026-03-15, the fake receivables and
// finance-operations services and the scripted user.
#pragma once

#include <functional>
#include <string>

#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/ledgerops/condition.h"
#include "platform/testing/fixture.h"

namespace receivables_testkit {

// The instance the fixture's services run in.
inline constexpr const char* RcvInstanceGUID = "{6B1C2E55-0C1D-4E8A-9A30-5C3D2B1A0F11}";

struct TRcvFixture {
    explicit TRcvFixture(platform::TAppSettings settings = {{"ServiceGUID", RcvInstanceGUID}, {"ServiceNumber", "3"}})
        : session(std::move(settings)),
          rcv(session.Service(platform::receivables_jobs::RcvServiceID)),
          finance(session.Service(platform::VoucherServiceID)) {
        session.Database()->ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);"
            "insert into JC_KH (RwID, StdCode, StdName, LEVEL) values (1, '01', '甲公司', -1), (2, '02', '乙公司', -1);");
        session.Login(platform::EncodeDate(2026, 3, 15));
    }

    platform::TK8UIContext& Module() { return session.Context().GetSvcContext(platform::receivables_jobs::RcvServiceID); }
    // The module in use (or not) from its current year and period.
    void SetStarted(bool started) { Module().SetSvcNewStatus(started); }
    platform::TScriptedUser& User() { return session.User(); }

    platform::testing::TTestSession session;
    platform::TFakeService& rcv;
    platform::TFakeService& finance;
};

// The bad-debt screens' base data: the home currency and dollars (divided
// by the rate), a receivables account 11 and the provision account 5; the
// bad-debt voucher word 3; the module in use.
inline void PrepareBadDebtData(TRcvFixture& f) {
    f.SetStarted(true);
    f.session.Database()->ExecScript(
        "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
        " (2, 'USD', '美元', -1, 6, 2, 0);"
        "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT) values (11, '1122', '应收账款', -1, 44),"
        " (5, '1231', '坏账准备', -1, 0);");
    for (uint32_t t : {0x10204u, 0x10205u, 0x10206u}) f.session.Context().ResetBaseData(t);
    platform::receivables_jobs::TRCVSystemInfo options;
    options.Data.BadDebtPzGroup = 3;
    auto& store = f.Module().GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(platform::receivables_jobs::RcvOptInfoType, platform::receivables_jobs::RcvOptKey);
    item.SetObject(options);
    store.SaveItem(item);
}

// The text of the exception f raises; "" when none.
inline std::string RcvErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace receivables_testkit
