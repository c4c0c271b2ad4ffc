// The batch processing frame with 10,000 and 100,000 ticked stock-in bills
// (listing, ticking all, batches of ten with the progress bar, the rows of
// processed bills removed and the list read again), and the goods-line
// recalculation chain: 100,000 quantity entries on a bill of 1,000 lines.
// The stock-in processor sends its selection and audit records to the fake
// inventory service, which audits every bill handed to it (status 16 in
// JXC_RKDH).
#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>

#include "tradefixture.h"
#include "K8JXC_Frame_BillProcess.h"
#include "K8JXC_Frame_KCProcessFilterCondi.h"
#include "platform/jobs/stock_jobs.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

using namespace platform;
using namespace trade_common_client;

namespace {

// The inventory service's answers: the unaudited stock-in bills, and the
// audit of the bills handed over (status 16, none left).
void AnswerStockService(TFakeService& service) {
    service.AnswerCall<stock_jobs::TK8JXCRKDBillProcessInfo>(
        [](stock_jobs::TK8JXCRKDBillProcessInfo& rec, TQELSimpleCallContext& call) {
            rec.BillIDIndex = 0;
            rec.BillTagIndex = 2;
            rec.Captions = {"", "单据编号", ""};
            auto rs = CurrentUIContext().OpenRecordSet(
                "select RwID, BillCode, BillTag from JXC_RKDH where BillStatus = 0 order by RwID");
            auto& rows = call.AddRecordSet();
            rows = *rs;
        });
    service.AnswerCall<stock_jobs::TK8JXCCRKDPostInfo>([](stock_jobs::TK8JXCCRKDPostInfo& rec) {
        std::string ids;
        for (const auto& b : rec.Bills) ids += (ids.empty() ? "" : ",") + std::to_string(b.BillID);
        CurrentUIContext().ExecuteSQL("update JXC_RKDH set BillStatus = 16 where RwID in (" + ids + ")");
        rec.Bills.clear();
    });
}

// The stock-in processor (0x1212001a) in the batch frame, its condition
// screen confirmed, every bill ticked and audited.
void BM_BatchAudit(benchmark::State& state) {
    const int n = int(state.range(0));
    tradetest::TradeFixture f;
    AnswerStockService(f.session.Service(stock_jobs::StockServiceID));
    f.db->Execute("begin");
    for (int i = 1; i <= n; ++i)
        f.db->Execute(fmt::format("insert into JXC_RKDH (RwID, BillCode, BillTag) values ({}, 'RK{:06}', 5)", i, i));
    f.db->Execute("commit");
    for (auto _ : state) {
        state.PauseTiming();
        f.db->Execute("update JXC_RKDH set BillStatus = 0");
        f.user.ExpectModalFrame(0x12120051, [](TQELClientBaseFrame& dlg) {
            dynamic_cast<stock_client::TKCProcessFilterCondiFrame&>(dlg).OkButton.Click();
        });
        state.ResumeTiming();
        auto* frame = dynamic_cast<TBillProcessFrame*>(
            GetFrameMgr().ShowFrame(nullptr, nullptr, 0x11f2001f, nullptr, 0x1212001a));
        frame->SelAllAction.Execute();
        frame->ProcessAction.Execute();
        if (frame->fAuditDataGridView.RowCount() != 2 || frame->fAuditDataGridView.Cell(0, 1).Tag != 0)
            state.SkipWithError("rows left");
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
