// A direct-payment screen under test: an in-memory database with the
// payment, plan, indicator and option tables, the organisation units
//   1 "001" 总局 (level 1), 2 "001001" 中间单位 (level 2),
//   3 "001001001" 基层单位 (level 3), 4 "001001002" 明细单位 (level -3),
// the login in a chosen unit, and the scripted user.
#pragma once

#include <string>

#include "K8_TBLB_JZZF.h"
#include "platform/data/tablelabel.h"
#include "platform/testing/fixture.h"

namespace paytest {

using namespace platform;

inline std::string OrgGuid(int rwid) { return "{00000000-0000-0000-0000-00000000000" + std::to_string(rwid) + "}"; }

struct PaymentsFixture {
    platform::testing::TTestSession session;

    explicit PaymentsFixture(int loginOrg = 3, int month = 3) {
        auto& db = *session.Database();
        for (const char* t : {"JZZF_ZJZFSQ", "JZZF_ZJZFSQMX", "JC_SKZH", "JC_YSZB", "JC_YSKM", "JC_ZFXM", "JZZF_XVYKJH",
                              "JZZF_YKJHZY", "JZZF_QVNZJY", "JC_XTPZ", "JC_JEDWPZ", "JC_JHSBSJPZ", "JC_DQYSPC", "JC_ZJXZ"})
            db.ExecScript(CreateTableSql(*treasury_jobs::FindTreasuryTableByName(t)));
        struct Org { int id; const char* code; const char* name; int level; int parent; };
        const Org orgs[] = {{1, "001", "总局", 1, 0},
                            {2, "001001", "中间单位", 2, 1},
                            {3, "001001001", "基层单位", 3, 2},
                            {4, "001001002", "明细单位", -3, 2}};
        for (const auto& o : orgs)
            db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid, OrgParent, ShoulvCode) "
                       "values (?, ?, ?, ?, ?, ?, ?)",
                       {o.id, std::string(o.code), std::string(o.name), o.level, OrgGuid(o.id),
                        o.parent ? OrgGuid(o.parent) : std::string(), std::string("SL") + o.code});
        session.Login(EncodeDate(2026, month, 15), loginOrg);
    }

    TSqlDatabase& Db() { return *session.Database(); }
    TScriptedUser& User() { return session.User(); }
};

}  // namespace paytest
