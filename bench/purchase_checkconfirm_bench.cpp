// Submitting on the acceptance confirmation screen: 5,000 rows of 500
// bills and 50,000 rows of 5,000 bills (ten rows a bill, three purchase
// types, two suppliers) against a fake purchasing service. Each submit
// checks the database for rows confirmed meanwhile, copies the rows into
// the confirmation, builds a payables source document per bill and the
// budget items, and sends one request; loading the rows again between
// submits is not timed. The larger is to cost at most 12 times the smaller.
#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>

#include "tradefixture.h"
#include "K8JXC_Frame_CheckConfirm.h"
#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Job_CGFP.h"
#include "K8JXC_Job_SHProcess.h"
#include "K8JXC_Util_SHBase.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/screens/framemgr.h"

using namespace platform;
using namespace platform::acceptance_tables;
using purchase_client::TFrmCheckConfirm;

namespace {

constexpr int kRowsPerBill = 10;

struct TConfirmData {
    tradetest::TradeFixture f;
    TFakeService& service;
    TFrmCheckConfirm* frame = nullptr;
    explicit TConfirmData(int rows) : service(f.session.Service(0x12010000)) {
        f.db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (3, '03', '厨房', 1), (4, '04', '餐厅', 1)");
        f.db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, BMID, StoreKind) values "
                      "(5, '05', '主仓库', 1, 0, 0), (6, '06', '厨房实地库', 1, 3, 1)");
        service.Answer<purchase_jobs::TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData,
                                                       [rows](purchase_jobs::TLoadYSDDataJob& job) {
            const auto& label = TableLabelByID(tbl_JXC_SHDB);
            for (int i = 0; i < rows; ++i) {
                auto& row = label.CreateEmptyCacheItem(job);
                const int bill = i / kRowsPerBill;
                const int type = i % 3;
                row.FieldByColumnID(1).SetAsInteger(i + 1);
                row.FieldByColumnID(shbMaster).SetAsInteger(bill + 1);
                row.FieldByColumnID(shbBillCode).SetAsString(fmt::format("YS{:06}", bill));
                row.FieldByColumnID(shbWP).SetAsInteger(1000 + i % 997);
                row.FieldByColumnID(shbGYS).SetAsInteger(7 + bill % 2);
                row.FieldByColumnID(shbGYSName).SetAsString(bill % 2 ? "蔬菜公司" : "粮油公司");
                row.FieldByColumnID(shbKind).SetAsInteger(bill % 3);
                row.FieldByColumnID(shbCGType).SetAsInteger(type);
                row.FieldByColumnID(shbDept).SetAsInteger(type == purchase_client::cgtStore ? 0 : type == 2 ? 3 : 4);
                row.FieldByColumnID(shbStore).SetAsInteger(type == purchase_client::cgtStore ? 5 : 0);
                row.FieldByColumnID(shbTotalQty).SetAsFloat(1 + i % 7);
                row.FieldByColumnID(shbPrice).SetAsFloat(2.5 + i % 11);
                row.FieldByColumnID(shbDate).SetAsFloat(EncodeDate(2026, 3, 10));
            }
        });
        service.Answer<purchase_jobs::TSHInputJob>(purchase_jobs::jm_shi_ConfirmCheck, [](purchase_jobs::TSHInputJob&) {});
        service.Answer<purchase_jobs::TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData,
                                                     [](purchase_jobs::TCG2YFDataJob&) {});
        frame = dynamic_cast<TFrmCheckConfirm*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TFrmCheckConfirm::K8ClassID));
    }
    ~TConfirmData() { GetFrameMgr().CloseAll(); }
    // The rows as the selection dialog's OK loads them.
    void Load() {
        auto chosen = TableLabelByID(tbl_JXC_SHDB).CreateEmptyCacheItem();
        chosen->FieldByColumnID(shbBillCode).SetAsString("YS000000");
        trade_common_client::TQELList list{chosen.get()};
        frame->FeedBackSelectedList(list);
        service.ClearCalls();
    }
};

void BM_CheckConfirmSubmit(benchmark::State& state) {
    const int rows = int(state.range(0));
    TConfirmData data(rows);
    if (!data.frame) {
        state.SkipWithError("screen not opened");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        data.Load();
        if (data.frame->Rows().Count() != rows) state.SkipWithError("rows lost");
        state.ResumeTiming();
        data.frame->Submit();
        state.PauseTiming();
        const auto& yf = data.service.LastSent<purchase_jobs::TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData);
        if (yf.Count() != rows / kRowsPerBill || data.frame->Rows().Count() != 0) state.SkipWithError("not submitted");
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Several submits of each size: the first one at 50,000 rows mostly pays the
// heap's growth.
BENCHMARK(BM_CheckConfirmSubmit)->Arg(5000)->Arg(50000)->MinTime(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
