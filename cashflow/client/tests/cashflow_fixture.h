// The cash-flow tests' session: an in-memory database logged in to unit 001
// on 2026-03-31 with the cash-flow service registered (its SQL job answered
// by the built-in answer), and helpers to read the database.
#pragma once

#include <string>

#include "platform/core/datetime.h"
#include "platform/jobs/cashflow_jobs.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"

namespace cashflow_test {

class TCashFlowSession {
public:
    explicit TCashFlowSession(int sqlType = 1)
        : session(Settings(sqlType)) {
        session.Database()->ExecScript("insert into Sys_OrgUnit (RwID, StdCode, StdName) values (1, '001', '本单位')");
        session.Login(platform::EncodeDate(2026, 3, 31));
        session.Service(platform::cashflow_jobs::XJLLServiceID);
    }
    platform::TSqlDatabase& Db() { return *session.Database(); }
    // The rows of a query as "a|b;c|d".
    std::string Rows(const std::string& sql) {
        auto rs = Db().Query(sql);
        std::string out;
        for (int r = 0; r < rs->RecordCount(); ++r) {
            rs->MoveTo(r);
            if (r) out += ";";
            for (int c = 0; c < rs->FieldCount(); ++c) out += (c ? "|" : "") + rs->Fields(c).AsString();
        }
        return out;
    }
    int64_t Count(const std::string& table) { return Db().QueryValue("select count(*) from " + table).AsInt64(); }

    platform::testing::TTestSession session;

private:
    static platform::TAppSettings Settings(int sqlType) {
        platform::TAppSettings settings;
        settings.Set("SQLType", std::to_string(sqlType));
        return settings;
    }
};

}  // namespace cashflow_test
