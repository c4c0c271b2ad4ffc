// The personnel service's answers the personnel screens' tests share: the
// company 总公司 with its departments 人事科 and 财务科 (the organisation
// load), and the employees of the departments asked for, read from
// Hr_EmpBaseInfo in their order (the service's own select is not ours).
#pragma once

#include <string>
#include <vector>

#include "platform/jobs/hr_jobs.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace hr_client::test {

inline const std::string kFileCorp = "{0A000000-0000-0000-0000-000000000001}";
inline const std::string kFileDept = "{0A000000-0000-0000-0000-000000000002}";
inline const std::string kFileEmptyDept = "{0A000000-0000-0000-0000-000000000003}";

// Records each employee query as "department GUIDs | condition" in queries when given.
inline void AnswerHrFileOrganisation(platform::TFakeService& service, platform::testing::TTestSession& session,
                                     std::vector<std::string>* queries = nullptr) {
    namespace hj = platform::hr_jobs;
    const std::string kCorp = kFileCorp, kDept = kFileDept, kEmptyDept = kFileEmptyDept;
    service.Answer<hj::TQueryOrgJob>(hj::jm_QueryOrg_Load, [kCorp, kDept, kEmptyDept](hj::TQueryOrgJob& job) {
        job.Data.Found = true;
        auto& rs = job.AddRecordSet();
        rs.AddField("OrgGuid", platform::dtGuidText, 38);
        rs.AddField("OrgParent", platform::dtGuidText, 38);
        rs.AddField("StdCode", platform::dtString, 30);
        rs.AddField("StdName", platform::dtString, 60);
        rs.AddField("NodeTypeId", platform::dtSmallInt, 2);
        rs.AddField("PrntCode", platform::dtString, 200);
        rs.AddField("RwID", platform::dtInteger, 4);
        using V = platform::Variant;
        rs.AppendRow({V(kCorp), V(std::string(hj::EmptyGuidStr)), V("01"), V("总公司"), V(int32_t(4062)), V("|1|"), V(1)});
        rs.AppendRow({V(kDept), V(kCorp), V("0101"), V("人事科"), V(int32_t(4063)), V("|1|2|"), V(2)});
        rs.AppendRow({V(kEmptyDept), V(kCorp), V("0102"), V("财务科"), V(int32_t(4063)), V("|1|3|"), V(3)});
    });
    // The employees of the departments asked for, in their order (the
    // service's select is not ours; the fake reads the table).
    service.Answer<hj::TQueryEmpJob>(hj::jm_QueryEmp_Load, [&session, queries](hj::TQueryEmpJob& job) {
        if (queries) queries->push_back(job.Data.DeptGuids + " | " + job.Data.EmpCondition);
        const std::string condition = job.Data.EmpCondition.empty() ? "1=1" : job.Data.EmpCondition;
        auto rows = session.Database()->Query(
            "select '总公司', EmpGuid, '人事科', EmpName, DeptGuid, EmpOrderInDept from Hr_EmpBaseInfo"
            " left join Hr_EmpType on Hr_EmpType.RwID = EmpStatusID where instr(?, DeptGuid) > 0 and (" +
                condition + ") order by EmpOrderInDept",
            {platform::Variant(job.Data.DeptGuids)});
        auto& rs = job.AddRecordSet();
        rs.AddField("CorpName", platform::dtString, 60);
        rs.AddField("EmpGuid", platform::dtString, 38);
        rs.AddField("DeptName", platform::dtString, 60);
        rs.AddField("EmpName", platform::dtString, 60);
        rs.AddField("DeptGuid", platform::dtString, 38);
        rs.AddField("EmpOrderInDept", platform::dtFloat, 8);
        for (rows->First(); !rows->Eof(); rows->Next())
            rs.AppendRow({rows->Fields(0).Value(), rows->Fields(1).Value(), rows->Fields(2).Value(),
                          rows->Fields(3).Value(), rows->Fields(4).Value(), rows->Fields(5).Value()});
    });
}

}  // namespace hr_client::test
