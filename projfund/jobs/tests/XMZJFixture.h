// The project-funds test fixture the model and client tests share: a
// session on an in-memory database in SQL type 2 (the dialect of the
// module's SQL) with two levels of units below the login unit, three
// projects (01 with 0105 below it, and 02), the estimate bill's format, the
// bill store, the fake module service 0x12580010 (its SQL call records run
// on the database) and the scripted user.
//
//     projfund_jobs::testkit::TXMZJFixture f;                 // logged in at unit 1
//     f.service.AnswerCall<TK8XMZJConfirmSPCData>([](auto& rec) { ... });
//     f.Count("select count(*) from JJ_ProjAcsris");
#pragma once

#include <cstdint>
#include <string>

#include "K8_Const_XMZJ.h"
#include "K8_TBLB_XMZJ.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/datetime.h"
#include "platform/data/uicontext.h"
#include "platform/local/billstoreservice.h"
#include "platform/testing/fixture.h"

namespace projfund_jobs::testkit {

inline platform::TAppSettings XMZJSettings(platform::TAppSettings settings) {
    if (!settings.Find("SQLType")) settings.Set("SQLType", "2");
    return settings;
}

struct TXMZJFixture {
    explicit TXMZJFixture(platform::TAppSettings settings = {})
        : session(XMZJSettings(std::move(settings))), service(session.Service(XMZJServiceID)) {
        auto& db = *session.Database();
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, PrntCode) values "
                   "(1, '001', '本单位', 1, 'G1', 'G1', '|1|'), (2, '00101', '下属单位', 2, 'G2', 'G1', '|1|2|'), "
                   "(3, '0010101', '二级下属', 3, 'G3', 'G2', '|1|2|3|'), (4, '002', '外单位', 1, 'G4', 'G4', '|4|')");
        db.Execute("insert into JC_Project (RwID, StdCode, PrntCode, StdName, Level, OrgID) values "
                   "(1, '01', '01', '主楼工程', 1, 1), (2, '0105', '01|0105', '地基', 2, 1), "
                   "(3, '02', '02', '附属工程', 1, 1)");
        plan.StdCode = "01";
        plan.BillName = "项目概算";
        plan.ModelID = 152;
        plan.MasterTableID = tbl_JJ_ProjPlan_H;
        plan.DetialTableID = tbl_JJ_ProjPlan_I;
        plan.TableRelation = 1;
        plan.SvcID = XMZJServiceID;
        session.Login(platform::EncodeDate(2026, 3, 31));
    }

    // Stores the estimate format under the model class (a test's own model).
    platform::TBillFormat& PlanFormat(platform::ClassID modelClass, int32_t modelID) {
        plan.ModelClassID = modelClass;
        plan.ModelID = modelID;
        platform::SaveBillFormat(plan);
        return plan;
    }

    int64_t Count(const std::string& sql) { return session.Context().OpenValue(sql).AsInteger(); }
    std::string Text(const std::string& sql) { return session.Context().OpenValue(sql).AsString(); }

    platform::testing::TTestSession session;
    platform::TK8BillStoreService& store = session.Local().Install<platform::TK8BillStoreService>();
    platform::TFakeService& service;
    platform::TBillFormat plan;
};

}  // namespace projfund_jobs::testkit
