// The receivables tests' session: an in-memory database with the login unit
// and two customers, a login on 2026-03-15, the fake receivables and
// finance-operations services and the scripted user.
#pragma once

#include <functional>
#include <string>

#include "platform/billdesign/billviewset.h"
#include "platform/core/filter.h"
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


// The bill designer's answer for the receivables service: the bills of the
// models it knows.
class TRcvBillsAnswer : public platform::TQELFilterParticipant {
public:
    TRcvBillsAnswer() { RegisterObjFilter(); }
    ~TRcvBillsAnswer() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        d.Define(this, &TRcvBillsAnswer::Answer);
        d.Define(this, &TRcvBillsAnswer::AnswerDefined);
    }
    void Answer(platform::TQELFilterEvent& e, platform::TAcquireDefaultBillFilterAtom& atom) {
        if (atom.Data.SvcID != platform::receivables_jobs::RcvServiceID) return;
        Add(atom.Items, 36, 2, 0x10300, 0x10301, 0x10302, 0x11830034);
        Add(atom.Items, 37, 1, 0x10303, 0x10305, 0, 0x11830038);
        Add(atom.Items, 37, 1, 0x10303, 0x10305, 0, 0x1183003e);  // the opening variant
        Add(atom.Items, 39, 1, 0x10306, 0x10307, 0, 0x1183003a);
        Add(atom.Items, 99, 0, 0x10316, 0, 0, 0x12345678);        // another model answering for the service
        Add(atom.Items, 41, 1, 0x1030d, 0x1030e, 0, 0x1183003c);
        e.Handled = true;
    }
    void AnswerDefined(platform::TQELFilterEvent& e, platform::TAcquireDefineBillFilterAtom& atom) {
        if (atom.Data.SvcID != platform::receivables_jobs::RcvServiceID) return;
        Add(atom.Items, 1001, 0, 0x1030f, 0, 0, 0x1183003d, "自定义票据");
        e.Handled = true;
    }

private:
    static void Add(platform::TBillPropItems& items, int32_t type, int32_t structure, uint32_t head, uint32_t detail,
                    uint32_t second, uint32_t model, std::string name = {}) {
        auto& item = items.Add();
        item.Data.BillType = type;
        item.Data.BillName = std::move(name);
        item.Data.BillStructure = structure;
        item.Data.MasterTableID = head;
        item.Data.DetailTableID = detail;
        item.Data.AssistTableID = second;
        item.Data.ModelClassID = model;
    }
};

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
