// The receivables model tests' session: the receivables fixture with the
// bill store on its database, the bill formats of the models, the
// currencies (1 人民币 multiplying, 2 美元 dividing, 3 without a
// conversion method), accounts and customers with credit facts, and the
// module options.
//
//     TRcvModelFixture f;
//     auto model = f.Open<TReceAffirmBusinessModel>();
//     f.SetOptions([](auto& o) { o.OverLimitRestrict = true; });
#pragma once

#include <functional>
#include <memory>

#include "RcvFixture.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/local/billstoreservice.h"

namespace receivables_testkit {

struct TRcvModelFixture : TRcvFixture {
    TRcvModelFixture() {
        session.Database()->ExecScript(
            "update JC_KH set CreditLimit = 10000, CreditDays = 30 where RwID = 1;"
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 2, 0), (3, 'XXX', '无折算', -1, 0, 1, 0);"
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, HBID) values (5, '1122', '应收账款', -1, 1),"
            " (9, '1002', '银行存款', -1, 1), (11, '100201', '美元户', -1, 2);");
        session.Context().ResetBaseData(0x10206);
        SetStarted(true);
        SetOptions([](auto&) {});  // the defaults, whatever an earlier test left in the process's object
    }

    // The format of the model class (one per class, on the model's tables).
    template <class M>
    std::unique_ptr<M> Open() {
        platform::TBillFormat format;
        format.StdCode = std::to_string(M::K8ModelID);
        format.BillName = M().ModelDescription();
        format.ModelClassID = M::K8ClassID;
        format.ModelID = M::K8ModelID;
        M probe;
        uint32_t assist = 0;
        probe.DefDefTable(format.MasterTableID, format.DetialTableID, assist);
        probe.DefDefTableRelation(format.TableRelation);
        format.SvcID = platform::receivables_jobs::RcvServiceID;
        platform::SaveBillFormat(format);
        auto model = std::make_unique<M>();  // registered or not
        model->Initialize(nullptr, &format);
        return model;
    }

    void SetOptions(const std::function<void(platform::receivables_jobs::TRCVSystemInfoData&)>& change) {
        platform::receivables_jobs::TRCVSystemInfo info;
        change(info.Data);
        auto& store = Module().GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(260, "401");
        item.SetObject(info);
        store.SaveItem(item);
    }

    int64_t Count(const std::string& sql) { return session.Context().OpenValue(sql).AsInt64(); }

    platform::TK8BillStoreService& store = session.Local().Install<platform::TK8BillStoreService>();
};

}  // namespace receivables_testkit
