// The organisation of the personnel screen tests: a company "01" with the
// departments "0101" (and its sub-department "010101") and "0102", and a
// sub-company "02" with the department "0201"; the rows in JC_BM and the
// personnel service's organisation answer; the data module that serves the
// organisation store.
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "K8_DM_Hr.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace hr_client::test {

// One unit of the test organisation. Parent holds the parent's Guid, so the tree is built from
// these rows alone.
struct THrOrgUnit {
    const char* Guid;
    const char* Parent;
    const char* Code;
    const char* Name;
    int Type;
};

inline constexpr const char* kCorp01 = "{0A000000-0000-0000-0000-000000000001}";
inline constexpr const char* kDept0101 = "{0A000000-0000-0000-0000-000000000002}";
inline constexpr const char* kDept010101 = "{0A000000-0000-0000-0000-000000000003}";
inline constexpr const char* kDept0102 = "{0A000000-0000-0000-0000-000000000004}";
inline constexpr const char* kCorp02 = "{0A000000-0000-0000-0000-000000000005}";
inline constexpr const char* kDept0201 = "{0A000000-0000-0000-0000-000000000006}";

// The one list behind both the JC_BM rows and the service's answer. Its order matters: row numbers
// are counted from it, so inserting a unit in the middle renumbers those after it.
inline const std::vector<THrOrgUnit>& HrOrgUnits() {
    static const std::vector<THrOrgUnit> units = {
        {kCorp01, platform::hr_jobs::EmptyGuidStr, "01", "总公司", 4062},
        {kDept0101, kCorp01, "0101", "人事科", 4063},
        {kDept010101, kDept0101, "010101", "档案组", 4063},
        {kDept0102, kCorp01, "0102", "财务科", 4063},
        {kCorp02, kCorp01, "02", "分公司", 4062},
        {kDept0201, kCorp02, "0201", "业务科", 4063},
    };
    return units;
}

inline platform::TAppSettings HrOrgSettings() { return platform::TAppSettings{{"SQLType", "2"}, {"AppVer_HrAllOrg", "1"}}; }

// Seeds the database, teaches the fake service the same organisation and registers the data
// module, so a derived fixture finds all three ready when its own constructor body runs.
struct THrOrgFixture {
    explicit THrOrgFixture(platform::TAppSettings settings = HrOrgSettings()) : session(std::move(settings)) {
        auto& db = *session.Database();
        // Counts from 1 as the service's answer does below, so a unit has the same RwID in both
        // places; for example "0102" is 4 in each.
        int id = 0;
        for (const auto& u : HrOrgUnits())
            db.ExecScript(fmt::format("insert into JC_BM (RwID, StdCode, StdName, OrgGuid, OrgParent) values"
                                      " ({}, '{}', '{}', '{}', '{}')",
                                      ++id, u.Code, u.Name, u.Guid, u.Parent));
        service.Answer<platform::hr_jobs::TQueryOrgJob>(platform::hr_jobs::jm_QueryOrg_Load,
                                                        [](platform::hr_jobs::TQueryOrgJob& job) {
            job.Data.Found = true;
            auto& rs = job.AddRecordSet();
            for (const char* f : {"OrgGuid", "OrgParent", "StdCode", "StdName", "PrntCode"})
                rs.AddField(f, platform::dtString, 60);
            rs.AddField("NodeTypeId", platform::dtSmallInt, 2);
            rs.AddField("RwID", platform::dtInteger, 4);
            int row = 0;
            // Values must follow the order the fields were added in: the five texts, then
            // NodeTypeId, then RwID. PrntCode holds just the row's own number, such as "|3|" for
            // "010101"; the parent is told by OrgParent.
            for (const auto& u : HrOrgUnits()) {
                ++row;
                rs.AppendRow({platform::Variant(u.Guid), platform::Variant(u.Parent), platform::Variant(u.Code),
                              platform::Variant(u.Name), platform::Variant("|" + std::to_string(row) + "|"),
                              platform::Variant(int32_t(u.Type)), platform::Variant(int32_t(row))});
            }
        });
        // Registered last, once the rows and the answer it may be asked for are in place.
        dm.RegisterObjFilter();
    }

    // Declaration order counts: the session is built before the service and the data module, and
    // destroyed after them.
    platform::testing::TTestSession session;
    platform::TFakeService service{platform::hr_jobs::HrServiceID};
    TK8DMHr dm;
};

}  // namespace hr_client::test
