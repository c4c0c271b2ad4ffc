#include "K8_Util_KC_CreatePZ.h"

#include "platform/core/errors.h"
#include "platform/jobs/stock_jobs.h"
#include "platform/ledgerops/createpz.h"

namespace stock_client {

platform::TCreatePzRegister KCCreatePzRegister() {
    platform::TCreatePzRegister r;
    r.Service = platform::stock_jobs::StockServiceID;
    r.ProviderClass = 0x12120090;  // TKcCreatePzDataProvider
    r.BillQueryConditionClass = 0;
    r.ConditionFrameID = -1;
    r.ViewDataClass = 0;
    r.MiddlePzConditionClass = 0;
    r.MiddlePzFrameID = -1;
    return r;
}

void JXC_UI_CreatePZ(platform::TComponent* owner, int32_t modelID,
                     const platform::trade_common_jobs::TBillIDPairDArray& bills, bool merged, bool create,
                     const std::string& user) {
    (void)owner;
    platform::TBillSymbolList symbols;
    for (const auto& b : bills) {
        auto& s = symbols.AddSymbol(platform::stock_jobs::StockServiceID, modelID, b.BillID);
        s.Data.BillTag = b.BillTag;
        s.Data.UserName = user;
        s.Data.Cancel = !create;
    }
    if (symbols.Count() == 0) return;
    platform::TThingRecord thing;
    thing.Service = platform::stock_jobs::StockServiceID;
    thing.BillType = modelID;
    thing.Register = KCCreatePzRegister();
    if (merged && create) {
        platform::TCreatePzCtrl2 ctrl;
        ctrl.SetThing(thing);
        ctrl.SmplCrtandMreVchr(symbols, nullptr);
        return;
    }
    platform::TCreatePzCtrl ctrl;
    ctrl.SetThing(thing);
    // A declined request is no success: the processor keeps the bills.
    if (create && !ctrl.CreatePz(symbols, true, false, false, false))
        throw platform::EQELException("凭证生成未完成。");
    if (!create && !ctrl.UnCreatePz(symbols)) throw platform::EQELException("取消凭证未完成。");
}

}  // namespace stock_client
