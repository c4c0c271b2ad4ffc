// The batch processing frame with 10,000 and 100,000 ticked stock-in bills
// (listing, ticking all, batches of ten with the progress bar, the rows of
// processed bills removed and the list read again), and the goods-line
// recalculation chain: 100,000 quantity entries on a bill of 1,000 lines.
// The processor answers as the inventory service would: it audits every
// bill handed to it (status 16 in JXC_RKDH).
#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>

#include "../trade/common/tests/tradefixture.h"
#include "K8JXC_Frame_BillProcess.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

using namespace platform;
using namespace trade_common_client;

namespace {

class TBenchAuditProcessor : public TK8JXCBillProcessor {
public:
    K8_CLASS(TBenchAuditProcessor, 0x7E710031);
    TBenchAuditProcessor() { SetProcessIndex(piAudit); }
    int64_t GetResourceID() override { return 1; }
    IK8JXCProcessBillsRef SelectBills() override {
        auto rs = CurrentUIContext().OpenRecordSet(
            "select RwID, BillCode, BillTag from JXC_RKDH where BillStatus = 0 order by RwID");
        return std::make_shared<TK8JXCProcessBills>(rs, 0, 2, std::vector<std::string>{"", "单据编号"});
    }

protected:
    void DoProcess(TBillIDPairDArray& bills, std::string&, const std::string&) override {
        std::string ids;
        for (const auto& b : bills) ids += (ids.empty() ? "" : ",") + std::to_string(b.BillID);
        CurrentUIContext().ExecuteSQL("update JXC_RKDH set BillStatus = 16 where RwID in (" + ids + ")");
        bills.clear();
    }
};
K8_REGISTER_MODELS(TBenchAuditProcessor);

void BM_BatchAudit(benchmark::State& state) {
    const int n = int(state.range(0));
    tradetest::TradeFixture f;
    f.db->Execute("begin");
    for (int i = 1; i <= n; ++i)
        f.db->Execute(fmt::format("insert into JXC_RKDH (RwID, BillCode, BillTag) values ({}, 'RK{:06}', 5)", i, i));
    f.db->Execute("commit");
    for (auto _ : state) {
        state.PauseTiming();
        f.db->Execute("update JXC_RKDH set BillStatus = 0");
        state.ResumeTiming();
        auto* frame = dynamic_cast<TBillProcessFrame*>(
            GetFrameMgr().ShowFrame(nullptr, nullptr, 0x11f2001f, nullptr, int(TBenchAuditProcessor::K8ClassID)));
        frame->SelAllAction.Execute();
        frame->ProcessAction.Execute();
        if (frame->fAuditDataGridView.RowCount() != 2) state.SkipWithError("rows left");
        GetFrameMgr().CloseAll();
    }
    state.counters["bills/s"] = benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchAudit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RecalculationChains(benchmark::State& state) {
    tradetest::TradeFixture f;
    auto m = f.NewBill(1000);
    auto& d = m->GetDetailCtrlColumnSets();
    for (int i = 0; i < 1000; ++i) {
        d.SetIndexSilently(i);
        d.FieldByColumnID(tradetest::colWP).SetAsInteger(i % 2 ? 10 : 11);
        d.FieldByColumnID(tradetest::colDW).SetAsInteger(1);
        d.FieldByColumnID(tradetest::colBZL).SetAsFloat(6);
        d.FieldByColumnID(tradetest::colPrice).SetAsFloat(2.5);
    }
    int64_t chains = 0;
    for (auto _ : state) {
        for (int k = 0; k < 100000; ++k) {
            d.LocateIndex(k % 1000);
            d.FindColumnSet(tradetest::colQty)->SetValueText(std::to_string(k % 97 + 1));
        }
        chains += 100000;
    }
    state.counters["chains/s"] = benchmark::Counter(double(chains), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecalculationChains)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
