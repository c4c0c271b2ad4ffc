// Batch copy (批量) of an asset card: 1,000 copies through the card model's
// whole save path (right, blank rows, GUID, organisation and account-set
// checks, equipment shares, the bill store's save job in its transaction,
// the code check inside it) on an in-memory database.
#include <benchmark/benchmark.h>

#include <memory>

#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERTModel_Bills.h"
#include "platform/local/billstoreservice.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/testing/fixture.h"

using namespace assets_models;

namespace {

constexpr int kCopies = 1000;

// One card is built and saved before the timing starts; each iteration then copies that same card
// 1,000 times in one session and database.
void BM_CardBatchCopy(benchmark::State& state) {
    platform::testing::TTestSession session;
    session.Service(assets_jobs::AssetServiceID);
    session.Local().Install<platform::TK8BillStoreService>();
    session.Database()->Execute(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, PrntCode) values "
        "(1, '001', '本单位', 1, 'G1', 'G1', '|1|')");
    session.Login(platform::EncodeDate(2026, 3, 31));
    platform::TBillFormat format;
    format.StdCode = "01";
    format.BillName = "通用设备卡片";
    format.ModelID = TASSERTBsnsModel_Card::K8ModelID;
    format.MasterTableID = assets_jobs::tbl_GD_AssetCard_H;
    format.DetialTableID = assets_jobs::tbl_GD_AssetCard_I;
    format.TableRelation = 1;
    platform::SaveBillFormat(format);
    auto created = platform::CreateBillModel(TASSERTBsnsModel_Card::K8ClassID, nullptr, &format);
    // The cast relies on the class ID above being the card model's own. card refers into created,
    // which must stay alive through the loop.
    auto& card = static_cast<TASSERTBsnsModel_Card&>(*created);
    card.AddBill();
    auto& head = card.GetMasterCtrlColumnSets();
    head.FieldByName("StdName").SetAsString("办公桌");
    head.FieldByName("QTY").SetAsFloat(1);
    head.FieldByName("DPRCTWayID").SetAsInteger(195);
    head.FieldByName("OrgnValue").SetAsFloat(1200);
    head.FieldByName("ExptMonth").SetAsInteger(60);
    // Three parts of 400 add up to the head's OrgnValue of 1,200; change one figure and the other
    // has to follow.
    for (int i = 0; i < 3; ++i) {
        card.InsertItem(0, -1);
        auto& d = card.GetDetailCtrlColumnSets();
        d.SetIndexSilently(d.RowCount() - 1);
        d.FieldByName("StdName").SetAsString("部件");
        d.FieldByName("OrgnValue").SetAsFloat(400);
    }
    if (!card.SaveBill()) state.SkipWithError("the card did not save");
    int saved = 0;
    for (auto _ : state) {
        session.User().ExpectHint(MsgSuggestCardConfirm);
        // The argument is one above the copies counted: 1,001 goes in and 1,000 saved copies are
        // expected back, so 3,000 after three iterations.
        saved += card.MultiCopy(kCopies + 1);
    }
    if (saved != kCopies * int(state.iterations())) state.SkipWithError("a copy did not save");
    state.SetItemsProcessed(int64_t(saved));
    state.counters["copies/s"] = benchmark::Counter(double(saved), benchmark::Counter::kIsRate);
}
// Copies stay in the database between iterations, so the third one starts with 2,000 already
// stored. The fixed count keeps that growth the same in every run.
BENCHMARK(BM_CardBatchCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
