// The payment plan detail over 10,000 bills: the list loaded and the
// requested amount spread over it, then checked; and the grid refilled
// through its cell listener ("全选" plans every bill in full, "全清" clears
// them, each change through the edit rule).
#include <benchmark/benchmark.h>

#include <cmath>

#include <fmt/format.h>

#include "K8_Frame_Payable_PaymentPlan.h"
#include "platform/jobs/payables_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/testing/fixture.h"

using namespace platform;
using payables_client::TPaymentPlanFrame;

namespace {

constexpr int kBills = 10000;

struct Session {
    platform::testing::TTestSession session;
    TFakeService& pyb;
    IQELRecordSet bills = TQELRecordSet::Create();
    payables_client::TPaymentPlanConFilterAtom2 atom;

    Session() : pyb(session.Service(payables_tables::PayablesServiceID)) {
        session.Database()->ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);");
        session.Login(EncodeDate(2025, 6, 15));
        const std::pair<const char*, TQELDataType> fields[] = {
            {"RwID", dtInteger},     {"BillFlag", dtInteger},  {"ZKFSID", dtInteger},   {"YwDate", dtDateTime},
            {"BillCode", dtString},  {"GysName", dtString},    {"KmName", dtString},    {"Remark", dtString},
            {"AllYfMoney", dtFloat}, {"YfMoney", dtFloat},     {"YufMoney", dtFloat},   {"YufYe", dtFloat},
            {"WfMoney", dtFloat},    {"ZKFS", dtString},       {"ZKMoney", dtFloat},    {"JWfMoney", dtFloat},
            {"PlanFkMoney", dtFloat}, {"PlanFkYe", dtFloat},   {"IsPlanFkAll", dtBoolean}};
        for (const auto& [name, type] : fields) bills->AddField(name, type);
        double total = 0;
        for (int i = 1; i <= kBills; ++i) {
            // One bill in fifty is a credit (a negative open amount).
            const double open = i % 50 == 0 ? -(10.0 + i % 7) : 100.0 + i % 997 + 0.25;
            total += open;
            bills->AppendRow({Variant(int64_t(i)), Variant(int64_t(56)), Variant(int64_t(0)),
                              Variant(EncodeDate(2025, 5, 1) + i % 40), Variant(fmt::format("YF-{:06}", i)),
                              Variant(std::string("甲供应商")), Variant(std::string("应付账款")), Variant(std::string()),
                              Variant(open), Variant(0.0), Variant(0.0), Variant(0.0), Variant(open),
                              Variant(std::string()), Variant(0.0), Variant(open), Variant(0.0), Variant(open),
                              Variant(false)});
        }
        pyb.Answer<payables_jobs::TPaymentPlanFindJob>(payables_jobs::jm_pfp_Find,
                                                       [this](payables_jobs::TPaymentPlanFindJob& job) {
                                                           job.AddRecordSet(std::make_shared<TQELRecordSet>(*bills));
                                                       });
        atom.Condition.Data.Date = EncodeDate(2025, 6, 15);
        atom.Condition.Data.GysIDFrom = atom.Condition.Data.GysIDTo = 1;
        atom.Condition.Data.KmID = 11;
        // Two thirds of what is open: the spreading stops inside the list.
        atom.Amount = std::round(total * 2 / 3);
    }
    TPaymentPlanFrame& Open() {
        auto* frame = GetFrameMgr().ShowFrame(nullptr, nullptr, payables_client::cls_PaymentPlanFrame, &atom);
        return dynamic_cast<TPaymentPlanFrame&>(*frame);
    }
};

// Load the 10,000 bills (through the fake payables service: the request
// streamed both ways), spread the requested amount first in first out
// (negative bills first), then check the plan.
void BM_PlanLoadSpreadCheck10kBills(benchmark::State& state) {
    Session s;
    TPaymentPlanFrame& d = s.Open();
    const double requested = s.atom.Amount;
    bool passed = false;
    for (auto _ : state) {
        s.atom.Amount = requested;
        d.RefreshData();
        passed = d.CheckData();
        benchmark::DoNotOptimize(passed);
    }
    if (!passed) state.SkipWithError("the spread plan did not pass the check");
    state.counters["bills"] = benchmark::Counter(kBills, benchmark::Counter::kIsIterationInvariantRate);
    GetFrameMgr().CloseAll();
}
BENCHMARK(BM_PlanLoadSpreadCheck10kBills)->Unit(benchmark::kMillisecond);

// The spreading and the check alone, as a reload runs them (the screen's
// own writes kept from the edit rule): every bill's plan, balance and
// check written, then every row checked.
void BM_PlanSpreadCheck10kBills(benchmark::State& state) {
    Session s;
    TPaymentPlanFrame& d = s.Open();
    const double requested = s.atom.Amount;
    d.PlanGridView.SetDataEvent(nullptr);
    bool passed = false;
    for (auto _ : state) {
        // Cleared first, so that every spreading writes every cell anew.
        d.CancelAll();
        s.atom.Amount = requested;
        benchmark::DoNotOptimize(d.ApportaionPPM(0));
        passed = d.CheckData();
    }
    if (!passed) state.SkipWithError("the spread plan did not pass the check");
    state.counters["bills"] = benchmark::Counter(kBills, benchmark::Counter::kIsIterationInvariantRate);
    d.PlanGridView.SetDataEvent(&d);
    GetFrameMgr().CloseAll();
}
BENCHMARK(BM_PlanSpreadCheck10kBills)->Unit(benchmark::kMillisecond);

// "全选" then "全清" over the 10,000 bills: 20,000 check changes and the
// plan and balance cells they rewrite, each through the grid's listener.
void BM_PlanRefillThroughListener10kBills(benchmark::State& state) {
    Session s;
    TPaymentPlanFrame& d = s.Open();
    for (auto _ : state) {
        d.SelectAll();
        d.CancelAll();
    }
    state.counters["bills"] = benchmark::Counter(kBills, benchmark::Counter::kIsIterationInvariantRate);
    GetFrameMgr().CloseAll();
}
BENCHMARK(BM_PlanRefillThroughListener10kBills)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
