// 全部确认 of the bill list over 10,000 unconfirmed cards against a fake
// module service: pages of 50 fetched, each page checked by the card model
// and handed over as one confirm package of 50. Bills per second are the
// items processed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERT_Filter.h"
#include "K8_Util_ASSERT_GRTVchr.h"
#include "platform/local/billstoreservice.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/datapack/dpkengine.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

using namespace assets_jobs;

namespace {

// Has to stay a multiple of 50, because the closing check expects exactly kBills / 50 packages,
// here 200.
constexpr int kBills = 10000;

// The fake service keeps its whole state in next: a fetch lists bills from next onward and a
// confirm moves next forward, so the following fetch finds only what is still unconfirmed.
void BM_ConfirmAll(benchmark::State& state) {
    platform::testing::TTestSession session;
    auto& service = session.Service(AssetServiceID);
    session.Database()->Execute(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, PrntCode) values "
        "(1, '001', '本单位', 1, 'G1', 'G1', '|1|')");
    session.Login(platform::EncodeDate(2026, 3, 31));
    session.Local().Install<platform::TK8BillStoreService>();
    platform::TBillFormat format;
    format.StdCode = "01";
    format.BillName = "通用设备卡片";
    format.ModelClassID = 0x12640011;
    format.ModelID = 176;
    format.MasterTableID = tbl_GD_AssetCard_H;
    format.DetialTableID = tbl_GD_AssetCard_I;
    format.TableRelation = 1;
    platform::SaveBillFormat(format);
    platform::InstallDpkStageService(8, assets_client::SendConfirmPackage);

    // Both answers below capture these counters by reference, and each iteration sets them back to
    // 0.
    int32_t next = 0;  // first unconfirmed bill
    int packages = 0;
    service.AnswerCall<TK8ASSERTGRTVchrSPCData>([&](TK8ASSERTGRTVchrSPCData& rec, platform::TQELSimpleCallContext& call) {
        auto& rs = call.AddRecordSet();
        // A count request gets the bills still open, for example 9,950 after the first package;
        // any other request gets a page of rows.
        if (rec.SPCType == gstCount) {
            rs.AddField("Cnt", platform::dtInteger);
            rs.AppendRow({platform::Variant(kBills - next)});
            return;
        }
        for (const char* n : {"RwID", "BillCode", "ConfirmFlag", "IsCreatePZ", "UseState", "BillTag"})
            rs.AddField(n, platform::dtInteger);
        rs.AddField("StdName", platform::dtString);  // required by the card model's confirm check
        // IDs sent are one above the counter, so next = 9950 lists bills 9951 to 10000, and next =
        // 10000 gives an empty page.
        for (int32_t id = next; id < std::min(kBills, next + 50); ++id)
            rs.AppendRow({platform::Variant(id + 1), platform::Variant(id + 1), platform::Variant(0), platform::Variant(0),
                          platform::Variant(185), platform::Variant(format.RwID), platform::Variant(std::string("办公桌"))});
    });
    // Only the package's size moves next; the IDs are not compared with the page sent. front()
    // needs at least one bill in the package.
    service.AnswerCall<TK8ASSERTConfirmSPCData>([&](TK8ASSERTConfirmSPCData& rec) {
        ++packages;
        next += int32_t(rec.BillIDs.size());
        rec.Text0 = std::to_string(rec.BillIDs.front());
    });

    for (auto _ : state) {
        next = 0;
        packages = 0;
        assets_client::TK8ASSERTGRTVchrUtil list(&session.Context());
        assets_client::TK8GRTVChrDispUtil disp(list);
        list.SetGRTVchrType(assets_client::gvtCard);
        list.SetBillState(assets_client::gbsNone);
        disp.ConfirmAllBill(true);
    }
    // The counters restart with each iteration, so this judges the last one only.
    if (next != kBills || packages != kBills / 50) state.SkipWithError("not every bill was confirmed in packages of 50");
    state.SetItemsProcessed(int64_t(kBills) * int64_t(state.iterations()));
    // Empties the stage 8 entry installed above once the run is over.
    platform::InstallDpkStageService(8, {});
}
BENCHMARK(BM_ConfirmAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
