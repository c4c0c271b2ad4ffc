// The payables model tests' session: an in-memory database with the login
// unit and a supplier, currencies that multiply (1), divide (2) and have
// no conversion method (3), a login on 2025-06-15, the fake payables service,
// the bill store on the session's database, accounts with kinds and
// auxiliary-accounting tags, and the scripted user.
//
//     TPybModelFixture f;
//     auto model = f.Open<TPayableInvoiceBusinessModel>();
#pragma once

#include <memory>
#include <string>

#include "platform/billdesign/bizmodel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payables_tables.h"
#include "platform/local/billstoreservice.h"
#include "platform/testing/fixture.h"

namespace payables_testkit {

struct TPybModelFixture {
    explicit TPybModelFixture(platform::TDateTime login = platform::EncodeDate(2025, 6, 15))
        : pyb(session.Service(platform::payables_tables::PayablesServiceID)) {
        session.Database()->ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);"
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMLB, FZHS) values"
            " (1, '2202', '应付账款', -1, 0, ''), (2, '6602', '管理费用', -1, 0, 'XM;BM'),"
            " (3, '1002', '银行存款', -1, 13, ''), (4, '2241', '其他应付款', -1, 0, 'WLGY, WLKH ;WLGR');"
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 2, 0), (3, 'XXX', '无折算', -1, 0, 1, 0);");
        session.Login(login);
    }

    platform::TK8UIContext& Module() {
        return session.Context().GetSvcContext(platform::payables_tables::PayablesServiceID);
    }
    platform::TScriptedUser& User() { return session.User(); }
    int64_t Count(const std::string& sql) { return session.Context().OpenValue(sql).AsInt64(); }

    // The format of the model class (one per class, on the model's tables).
    template <class M>
    std::unique_ptr<M> Open() {
        platform::TBillFormat format;
        format.StdCode = std::to_string(M::K8ClassID);
        format.BillName = M().ModelDescription();
        format.ModelClassID = M::K8ClassID;
        format.ModelID = M::K8ModelID;
        M probe;
        uint32_t assist = 0;
        probe.DefDefTable(format.MasterTableID, format.DetialTableID, assist);
        probe.DefDefTableRelation(format.TableRelation);
        format.SvcID = platform::payables_tables::PayablesServiceID;
        platform::SaveBillFormat(format);
        auto model = std::make_unique<M>();
        model->Initialize(nullptr, &format);
        return model;
    }

    platform::testing::TTestSession session;
    platform::TFakeService& pyb;
    platform::TK8BillStoreService& store = session.Local().Install<platform::TK8BillStoreService>();
};

}  // namespace payables_testkit
