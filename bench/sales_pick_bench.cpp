// Sales: the reference pick of one order of 5,000 lines into a delivery
// (condition, selection, the lines made, the referenced quantities loaded)
// with its save and the 5,000 reference entries it sends; and "生成应收"
// over 1,000 ticked heads (a receivable bill saved and a head marked for
// each) against the fake sales service. The time per line and per head is
// reported in seconds by the counters s_per_line and s_per_head.
#include <benchmark/benchmark.h>

#include <string>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frame_XS_SelCondi.h"
#include "K8JXC_Frm_GetXS2YSCondi.h"
#include "K8JXC_Util_XS2YS.h"
#include "K8JXC_Util_XSCHD.h"
#include "K8_Util_ReceInvoiceBusinessModel.h"
#include "RcvModelFixture.h"
#include "platform/data/platformtables.h"
#include "platform/local/basedatapicker.h"
#include "salesfixture.h"

using namespace platform;
using namespace platform::sales_jobs;
using namespace sales_client;
using trade_common_client::TFrmGLBillSelection;

namespace {

void BM_PickAndSaveDelivery(benchmark::State& state) {
    const int lines = int(state.range(0));
    salestest::SalesFixture f;
    // The query answers a single order head, id 7, whose ddhKH of 1 matches the value typed into
    // the condition frame below.
    f.sales.Answer<Tk8JXC_XS_CHDJob>(jm_CHD_Query, [](Tk8JXC_XS_CHDJob& job) {
        salestest::AddRow(job, tbl_XS_DDH, {{1, Variant(7)}, {ddhKH, Variant(1)}, {ddhDDCode, Variant("D007")}});
    });
    // Every line is consistent in itself (2.0 at 5.0 gives 10.0), and the lnWP values alternate
    // between 11 and 10. The count is captured by value, as the handler runs later, when the pick
    // asks for the lines.
    f.sales.Answer<Tk8JXC_XS_CHDJob>(jm_CHD_Lines, [lines](Tk8JXC_XS_CHDJob& job) {
        for (int k = 1; k <= lines; ++k)
            salestest::AddRow(job, tbl_XS_DDB, {{1, Variant(k)}, {lnWP, Variant(10 + k % 2)}, {lnQty, Variant(2.0)},
                                                {lnPrice, Variant(5.0)}, {lnMoney, Variant(10.0)}});
    });
    // The entries arrive in the job itself and are filled in place, so the answer covers exactly
    // the references the client asked about.
    f.sales.Answer<Tk8JXC_XS_CHDJob>(jm_CHD_RefLoad, [](Tk8JXC_XS_CHDJob& job) {
        for (auto& e : job.Data.RefInfos) e.OldQty = 1;
    });
    for (auto _ : state) {
        // A new bill in each iteration starts without picked lines, which is why the count below
        // can be compared with exactly one order's lines.
        auto m = f.Open<TK8JXC_XSCHD>(1);
        m->AddBill();
        m->Head().FieldByColumnID(6).SetAsString("T001");
        m->UpdateActions();
        // Both dialogs are scripted before the action runs, because ExecuteAction opens them and
        // returns only after they are answered: first the condition, then the selection.
        f.user.ExpectModalFrame(TFrmSelCondi::K8ClassID, [](TQELClientBaseFrame& c) {
            dynamic_cast<TFrmSelCondi&>(c).Row().FieldByColumnID(ddhKH).SetAsInteger(1);
            c.Execute("OKBt");
        });
        f.user.ExpectModalFrame(TFrmGLBillSelection::K8ClassID, [](TQELClientBaseFrame& d) {
            dynamic_cast<TFrmGLBillSelection&>(d).Select("GvDetail", "1,1");
            d.Execute("ActOK");
        });
        m->ExecuteAction(xsaRef);
        // SkipWithError marks the run as failed but does not leave the loop body, so the save and
        // the checks after it still execute in this iteration.
        if (m->BillDataObj().DetailCount() != lines) state.SkipWithError("the lines were not picked");
        if (!m->SaveBill()) state.SkipWithError("the delivery was not saved");
        // Looks at the job most recently sent, so it has to follow the save that sends it. One
        // entry is expected for each picked line.
        if (f.sales.LastSent<Tk8JXC_XS_CHDJob>(jm_CHD_RefSave).Data.RefInfos.size() != size_t(lines))
            state.SkipWithError("the reference entries are missing");
    }
    // Seconds per line (shown with its SI prefix, "u" for microseconds).
    state.counters["s_per_line"] =
        benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PickAndSaveDelivery)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SalesToReceivables(benchmark::State& state) {
    const int heads = int(state.range(0));
    receivables_testkit::TRcvModelFixture f;
    // Creating this object and calling ModelId gives the program a direct reference to that
    // library; the object takes no other part in the run.
    receivables_models::TReceAffirmBusinessModel probe;  // the receivables models' library
    (void)probe.ModelId();
    TBaseDataPicker picker;
    auto& sales = f.session.Service(SalesServiceID);
    f.session.Database()->ExecScript(
        "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT, IsDefault) values (22, '112201', '应收账款-销售', -1, "
        "44, 1), (23, '2241', '销售往来', -1, 228, 0);");
    // The two accounts were inserted by plain SQL, behind the back of the base data, so a copy of
    // the account table read earlier would lack them until it is reset.
    f.session.Context().ResetBaseData(tbl_Account);
    // The heads differ in id and reference code (T1, T2 and so on) but share one customer and the
    // amount 100.
    sales.Answer<Tk8JXC_XS_XS2ysJob>(jm_XS2YS_Query, [heads](Tk8JXC_XS_XS2ysJob& job) {
        for (int k = 1; k <= heads; ++k)
            salestest::AddRow(job, tbl_XS_XS2YSH, {{1, Variant(k)}, {ysMoney, Variant(100.0)}, {ysKH, Variant(1)},
                                                  {ysKHCode, Variant("01")}, {ysRefCode, Variant("T" + std::to_string(k))}});
    });
    for (auto _ : state) {
        // Set up again for each iteration, since every run of SaveData goes through the condition
        // form and then the selection frame, where all heads are ticked.
        f.User().ExpectModalForm("销售传应收条件", [](TForm& c) { c.Execute("OKBt"); });
        f.User().ExpectModalFrame(TFrmGLBillSelection::K8ClassID, [](TQELClientBaseFrame& d) {
            d.Execute("BtnSelAll");
            d.Execute("ActOK");
        });
        Tk8JXCXS2YS run;
        if (!run.SaveData()) state.SkipWithError("the run stopped");
    }
    // The calls are counted over the whole benchmark, not per iteration, so the expected number is
    // multiplied by the iterations: 1,000 heads in one iteration need 1,000 marks.
    if (sales.Calls<Tk8JXC_XS_XS2ysJob>(jm_XS2YS_Mark) != heads * int(state.iterations()))
        state.SkipWithError("heads were not marked");
    // The rate is heads times iterations divided by the time, and kInvert turns it into time per
    // head: 1,000 heads in 2 seconds give 0.002, shown as 2m.
    state.counters["s_per_head"] =
        benchmark::Counter(double(heads), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SalesToReceivables)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
