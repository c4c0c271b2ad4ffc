// The bad-debt bill picker at scale: an opener offers 10,000 receivables
// bills (code, customer, three amount columns); one iteration opens the
// picker (head, the rows moved into its collection, every cell written,
// amounts formatted), ticks the last bill and confirms, as the write-off
// screen uses it.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "K8_Frame_Receivables_BadDebt_BillSelection.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

using namespace receivables_client;
namespace rj = platform::receivables_jobs;

namespace {

constexpr int kBills = 10000;

// Plays both parts the picker needs from its opener: it supplies heads and rows through the
// selection interface and receives the confirmed choice as a filter event.
class TBenchOpener : public platform::TQELFilterParticipant, public IBadDebtBillSelection {
public:
    TBenchOpener() {
        const auto* label = platform::TableLabelOfID(rj::tbl_YS_ReceAcco1);
        for (int i = 0; i < kBills; ++i) {
            auto& row = label->CreateEmptyCacheItem(bills_);
            // For i = 3 the row reads YS000003, customer 4, 1004.11, 502.73 and 502.73. Customers
            // repeat after fifty bills.
            row.FieldByColumnID(5).SetAsString(fmt::format("YS{:06}", i));
            row.FieldByColumnID(56).SetAsInteger(i % 50 + 1);
            row.FieldByColumnID(71).SetAsFloat(1000.0 + i * 1.37);
            row.FieldByColumnID(72).SetAsFloat(500.0 + i * 0.91);
            row.FieldByColumnID(73).SetAsFloat(500.0 + i * 0.91);
        }
        // Registered last, once the rows exist, and withdrawn in the destructor so that no event
        // reaches a destroyed opener.
        RegisterObjFilter();
    }
    ~TBenchOpener() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<TBadDebtBillSelectionFeedBackAtom>(
            [this](platform::TQELFilterEvent& e, TBadDebtBillSelectionFeedBackAtom& a) {
                // Only a Mode 2 event updates the count; other modes leave the previous value
                // standing.
                if (e.Mode == 2) chosen = int(a.List.size());
            });
    }
    bool GetCanMutilSelect() override { return false; }
    TBadDebtGridHeadArr GetGridHeadArr() override {
        // Pairs each caption with a column id. These are the five columns the constructor fills.
        return {{"单据编号", 5}, {"客户ID", 56}, {"本位币金额", 71}, {"未收金额", 72}, {"本位币未收金额", 73}};
    }
    // The offered rows are copies: the picker frees them with itself.
    void FetchDataCollection(platform::TQELCollection& collection) override {
        // Emptied first, so the collection ends up with this opener's rows only. bills_ itself
        // stays intact for the next iteration.
        collection.Clear();
        collection.AssignSelfAndSub(bills_);
    }
    uint32_t GetDataTableID() override { return rj::tbl_YS_ReceAcco1; }
    int chosen = 0;

private:
    platform::TQELCollection bills_;
};

void BM_BillPicker10k(benchmark::State& state) {
    platform::testing::TTestSession session;
    session.Database()->ExecScript(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);");
    session.Login(platform::EncodeDate(2026, 3, 31));
    // Created after the session and therefore destroyed before it, so it unregisters while the
    // session still exists.
    TBenchOpener opener;
    for (auto _ : state) {
        // The script must be in place before the modal call below and is set again for each pass.
        // If a different frame type opened, the reference cast would throw std::bad_cast.
        session.User().ExpectModalFrame(TFrmBillSelection::K8ClassID, [](platform::TQELClientBaseFrame& frame) {
            auto& picker = dynamic_cast<TFrmBillSelection&>(frame);
            // The index is kBills, not kBills - 1, to reach the last bill.
            picker.Selector()->SetSelected(kBills, true);
            picker.Execute("确定(&O)");
        });
        const int result = platform::GetFrameMgr().ShowModalFrame(&opener, TFrmBillSelection::K8ClassID);
        benchmark::DoNotOptimize(result);
    }
    state.counters["bills/s"] =
        benchmark::Counter(double(kBills) * double(state.iterations()), benchmark::Counter::kIsRate);
    // Holds the size of the last confirmed list, or 0 if no confirmation ever arrived.
    state.counters["chosen"] = double(opener.chosen);
}

}  // namespace

// The fixed count replaces the library's own search for a run length, so the time is an average
// over five openings.
BENCHMARK(BM_BillPicker10k)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
