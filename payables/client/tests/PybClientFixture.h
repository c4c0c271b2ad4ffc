// The payables client tests' session: an in-memory database with the login
// unit, a login on 2025-06-15, the fake payables and finance-operations
// services and the scripted user.
#pragma once

#include <cstdint>

#include "platform/data/uicontext.h"
#include "platform/jobs/payables_tables.h"
#include "platform/ledgerops/condition.h"
#include "platform/testing/fixture.h"

namespace payables_client_testkit {

struct TPybClientFixture {
    TPybClientFixture()
        : pyb(session.Service(platform::payables_tables::PayablesServiceID)),
          finance(session.Service(platform::VoucherServiceID)) {
        session.Database()->ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);");
        session.Login(platform::EncodeDate(2025, 6, 15));
    }
    platform::TK8UIContext& Module() {
        return session.Context().GetSvcContext(platform::payables_tables::PayablesServiceID);
    }
    platform::TScriptedUser& User() { return session.User(); }

    platform::testing::TTestSession session;
    platform::TFakeService& pyb;
    platform::TFakeService& finance;
};

}  // namespace payables_client_testkit
