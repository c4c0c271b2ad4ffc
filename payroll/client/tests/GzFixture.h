// The payroll fixture: a session logged in at unit 1 on 2026-03-31 with the
// payroll tables filled (two categories, wage items, employees, a pay-off),
// a fake payroll service that answers the category and wage-item lists
// from those tables and records the rest, and the payroll data module.
#pragma once

#include <memory>

#include "K8_DataModuleGz.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/rightskit/authcert.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"

namespace payroll_client::testkit {

namespace pj = platform::payroll_jobs;

struct TGzFixture {
    platform::testing::TTestSession session;
    platform::TFakeService& service;
    std::unique_ptr<TK8GzDm> dm;

    TGzFixture() : service(session.Service(pj::GzServiceID)) {
        auto& db = *session.Database();
        db.ExecScript(R"SQL(
insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, PrntCode) values
  (1, '001', '本单位', 1, 'G1', 'G1', '|1|');
insert into JC_BM (RwID, StdCode, StdName, OrgGuid, PrntCode, "LEVEL") values
  (1, '01', '办公室', 'G1', '|1|', 1), (2, '0101', '文秘组', 'G1', '|1|2|', -2), (3, '02', '财务处', 'G1', '|3|', -1);
insert into Gz_GzLB (RwID, StdCode, StdName, DkMoney, StartYear, StartPeriod, GzYear, GzPeriod, GzSerialNo,
  PeriodCount, IsMultiPay) values
  (1, '001', '在职人员', 5000, 2025, 7, 2026, 3, 0, 12, 0),
  (2, '002', '临时人员', 3500, 2026, 1, 2026, 2, 2, 13, 1);
insert into Gz_FieldSet (RwID, GzLbID, FieldName, FieldCaption, DataType, ColumnID, IsStart, IsVisible, IsLocked,
  OrderNo) values
  (1, 1, 'F1', '基本工资', 8, 41, 1, 1, 0, 1),
  (2, 1, 'F2', '奖金', 8, 42, 1, 1, 0, 2),
  (3, 1, 'F3', '代扣税', 8, 43, 1, 1, 1, 3),
  (4, 1, 'SumOfShouldPayOff', '应发合计', 8, 33, 1, 0, 1, 4),
  (5, 1, 'EmployeeNum', '人数', 4, 4, 1, 0, 0, 5),
  (6, 2, 'F1', '日工资', 8, 41, 1, 1, 0, 1);
insert into Gz_EmployeeInfo (RwID, GzLbID, EmpGuid, EmployeeCode, EmployeeName, BMID) values
  (1, 1, '{E1}', '0001', '张三', 1), (2, 1, '{E2}', '0002', '李四', 3);
)SQL");
        session.Login(platform::EncodeDate(2026, 3, 31));
        service.Answer<pj::TGzLbInfoMngJob>(pj::jm_GzLbInfo_List, [this](pj::TGzLbInfoMngJob& job) {
            job.AddRecordSet(session.Database()->Query("select * from Gz_GzLB order by StdCode"));
        });
        service.Answer<pj::TGzXmSetJob>(pj::jm_GzXmSet_List, [this](pj::TGzXmSetJob& job) {
            job.AddRecordSet(session.Database()->Query(
                "select * from Gz_FieldSet where GzLbID = ? and IsStart = 1 order by OrderNo", {job.Data.GzLbID}));
        });
        service.AnswerAll<pj::TGzEmpInfoFromHrJob>([](pj::TGzEmpInfoFromHrJob&) {});
    }

    // The rights interface of the session, with the user's rights on the wage items (Gz_FieldSet rows).
    std::shared_ptr<platform::rightskit::TAuthCert> GrantWageItems(std::initializer_list<int> items) {
        namespace rk = platform::rightskit;
        auto cert = std::make_shared<rk::TAuthCert>(session.Database());
        const platform::TGUID& user = session.Context().GetCurrUserGUID();
        for (int item : items)
            cert->AddAccessEntry(user, rk::ar_FullControl, true,
                                 rk::CriterionObject("CGZXMGUID", rk::WageItemCriterionValue(item)), 0);
        session.Context().Interfaces().Register<rk::TAuthCert>(rk::IID_AuthCert(), cert);
        return cert;
    }

    // The data module, joined to the dispatch.
    TK8GzDm& Dm() {
        if (!dm) {
            dm = std::make_unique<TK8GzDm>();
            dm->RegisterObjFilter();
        }
        return *dm;
    }
};

}  // namespace payroll_client::testkit
