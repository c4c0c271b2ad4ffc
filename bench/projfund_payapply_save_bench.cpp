// Saving a payment application whose contract already has 1,000 and 10,000
// earlier applications: every save runs the term, contract, prepayment and
// advance sums over the contract's applications as SQL on the embedded
// database (module service calls answered in place). Items per second are
// saves; the larger history must cost at most 12 times the smaller.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "XMZJFixture.h"
#include "K8_Util_XMZJModel_NewBills.h"
#include "K8_Util_XMZJModel_Share.h"
#include "platform/data/xmzjctrlitem.h"

namespace {

using projfund_models::TK8XMZJPayApplyModel;

void BM_PayApplySave(benchmark::State& state) {
    const int earlier = int(state.range(0));
    // The bill models' package, loaded with its tables.
    if (projfund_models::XMZJNewBillsUnit().Counter() < 1) state.SkipWithError("the bill models are not loaded");
    projfund_jobs::testkit::TXMZJFixture f;
    auto& ctx = f.session.Context();
    ctx.ExecuteSQL("insert into JJ_ContractRoll_H (RwID, ProjID, UnitID, OrgID, MstrID, MstrCode, TotalMoney, PayMoney,"
                   " UnPayMoney, PreMoney, PrePayMoney, PreUnPayMoney) values (1, 1, 7, 1, 10, 'HT01', 1000000, 0,"
                   " 1000000, 0, 0, 0)");
    ctx.ExecuteSQL("insert into JJ_ContractRoll_I (RwID, MstrID, ItemID, ItemCode, ItemMoney, PayMoney, UnPayMoney)"
                   " values (1, 10, 101, 'T1', 500000, 0, 500000), (2, 10, 102, 'T2', 500000, 0, 500000)");
    ctx.ExecuteSQL("insert into JJ_RepPayRoll (RwID, ProjID, UnitID, OrgID, TotalMoney) values (1, 1, 7, 1, 0)");
    f.session.Database()->Execute(fmt::format(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < {}) "
        "insert into JJ_PayApply_H (RwID, MstrID, ItemID, ProjID, UnitID, ApplyMoney, OffsetMoney, OffRepMoney, IsPrePay)"
        " select i + 1000, 10, 101 + i % 2, 1, 7, 1, 0, 0, 0 from n",
        earlier));
    platform::TBillFormat format;
    format.StdCode = "F232";
    format.BillName = "付款申请";
    format.ModelClassID = TK8XMZJPayApplyModel::K8ClassID;
    format.ModelID = TK8XMZJPayApplyModel::K8ModelID;
    format.MasterTableID = projfund_jobs::tbl_JJ_PayApply_H;
    format.DetialTableID = projfund_jobs::tbl_JJ_PayApply_I;
    format.TableRelation = 1;
    format.SvcID = projfund_jobs::XMZJServiceID;
    platform::SaveBillFormat(format);
    auto model = platform::CreateBillModel(TK8XMZJPayApplyModel::K8ClassID, nullptr, &format);
    auto& h = model->GetMasterCtrlColumnSets();
    if (!static_cast<TK8XMZJPayApplyModel&>(*model).AddBill()) state.SkipWithError("no new bill");
    h.FieldByName("BillDate").SetAsDateTime(platform::EncodeDate(2026, 12, 1));
    h.FieldByName("MstrID").SetAsInteger(10);
    h.FieldByName("ProjID").SetAsInteger(1);
    h.FieldByName("UnitID").SetAsInteger(7);
    h.FieldByName("ItemID").SetAsInteger(101);
    auto& bill = static_cast<TK8XMZJPayApplyModel&>(*model);
    double amount = 100;
    for (auto _ : state) {
        if (bill.IsBrowsing() && !bill.ModBill()) state.SkipWithError("not editable");
        h.FieldByName("ApplyMoney").SetAsFloat(amount);
        amount += 0.01;
        if (!bill.SaveBill()) state.SkipWithError("refused");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PayApplySave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
