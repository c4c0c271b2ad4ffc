// Matching 100,000 receivables bills with 100,000 receipts of 1,000
// customers through the module (pretreatment, collation by customer,
// currency and account, execution, course rows, the save request to a fake
// receivables service; and the same without the save), beside the engine
// alone on the same rows (binding, collation by customer, execution).
#include <benchmark/benchmark.h>

#include <random>

#include "K8_Util_Receivables_CAVCtrls.h"
#include "platform/data/tablelabel.h"
#include "platform/ledgerops/cavrules.h"
#include "platform/testing/fixture.h"
#include "BenchCAV.h"

using namespace platform;
namespace rj = platform::receivables_jobs;

namespace {

constexpr int kBills = 100000;
constexpr int kCustomers = 1000;

struct Session {
    platform::testing::TTestSession session;
    TFakeService& rcv;
    TQELCollection bills, receipts;
    std::vector<double> billBalance, receiptBalance;
    Session() : rcv(session.Service(rj::RcvServiceID)) {
        session.Database()->ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);"
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1);");
        session.Login(EncodeDate(2026, 3, 15));
        rcv.Answer<TCAVResultJob>(cavrSave, [](TCAVResultJob&) {});
        rcv.Answer<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save, [](rj::TCAVCourseJob&) {});
        std::mt19937 rng(7);
        auto& ctx = session.Context().GetSvcContext(rj::RcvServiceID);
        for (int side = 0; side < 2; ++side) {
            const auto* label = ctx.TableLabelOfID(side == 0 ? rj::tbl_YS_ReceAcco1 : rj::tbl_YS_GatheringBill1, true);
            for (int i = 0; i < kBills; ++i) {
                TK8CacheItem& row = label->CreateEmptyCacheItem(side == 0 ? bills : receipts);
                row.FieldByName("RwID").SetAsInteger(i + 1);
                row.FieldByName("BillCode").SetAsString((side == 0 ? "YS-" : "SK-") + std::to_string(i + 1));
                row.FieldByName("KHID").SetAsInteger(int(rng() % kCustomers));
                row.FieldByName("CurrencyID").SetAsInteger(1);
                row.FieldByName("ExchangeRate").SetAsFloat(1);
                row.FieldByName(side == 0 ? "DebitKMID" : "CreditKMID").SetAsInteger(5);
                row.FieldByName(side == 0 ? "YWDate" : "SKDate").SetAsDateTime(46000 + rng() % 365);
                row.FieldByName("BillDate").SetAsDateTime(46000 + rng() % 365);
                (side == 0 ? billBalance : receiptBalance).push_back(double(1 + rng() % 1000000));
            }
        }
    }
    void Reset() {
        for (int i = 0; i < kBills; ++i) {
            auto& b = bills.ItemAs<TK8CacheItem>(i);
            for (const char* c : {"YSYE", "BWBYSYE", "VirYSYE"}) b.FieldByName(c).SetAsFloat(billBalance[size_t(i)]);
            auto& r = receipts.ItemAs<TK8CacheItem>(i);
            for (const char* c : {"SKYE", "BWBSKYE"}) r.FieldByName(c).SetAsFloat(receiptBalance[size_t(i)]);
        }
    }
    std::vector<TK8CacheItem*> Rows(TQELCollection& c) {
        std::vector<TK8CacheItem*> out;
        for (int i = 0; i < c.Count(); ++i) out.push_back(&c.ItemAs<TK8CacheItem>(i));
        return out;
    }
};

Session& Shared() {
    static Session s;
    return s;
}

// The module: pretreatment, collation, execution, course rows and, with
// save, the save request. The fake service keeps a copy of every job it
// is sent; the copies of the last run are let go before the next one.
void ModuleMatch(benchmark::State& state, bool save) {
    Session& s = Shared();
    const auto bills = s.Rows(s.bills), receipts = s.Rows(s.receipts);
    for (auto _ : state) {
        state.PauseTiming();
        s.Reset();
        s.rcv.ClearCalls();
        receivables_client::TCAVManager manager;
        state.ResumeTiming();
        manager.DataAccess().SetPrincipalCache(bills);
        manager.DataAccess().SetSubordinateCache(receipts);
        manager.Processor().Process(manager.DataAccess(), 1);
        const int courses = manager.Processor().Listener().CourseRows.Count();
        if (save) manager.Save();
        state.counters["pairs"] = double(courses);
    }
    state.counters["bills/s"] = benchmark::Counter(double(kBills), benchmark::Counter::kIsIterationInvariantRate);
}
void BM_ModuleMatch100kBillsWith100kReceipts(benchmark::State& state) { ModuleMatch(state, true); }
// The same run without the save request (as the payables bench times its console).
void BM_ModuleMatchNoSave100kBillsWith100kReceipts(benchmark::State& state) { ModuleMatch(state, false); }

// The engine alone on the same rows, as the platform's own run: grouped by
// customer and, inside a customer, in date order (the bills' business date,
// the receipts' receipt date), as the module orders them, so that both
// sides pair the same bills with the same receipts; executed.
class CustomerComparer : public TCAVComparer {
public:
    static constexpr int16_t kCustomer = 56;  // KHID on both sides
    bool IsSameGroup(TCAVData& a, TCAVData& b) override { return a.FieldByID(kCustomer).AsInteger() == b.FieldByID(kCustomer).AsInteger(); }
    int IsSameOrder(TCAVData& a, TCAVData& b) override {
        const int x = a.FieldByID(kCustomer).AsInteger(), y = b.FieldByID(kCustomer).AsInteger();
        if (x != y) return x > y ? 1 : -1;
        return CAVCompareValues(a.FieldByID(DateColumn()), b.FieldByID(DateColumn()));
    }
    bool OrderKey(TCAVData& item, TCAVOrderKey& key) override {
        CAVOrderKeyOfValue(item.FieldByID(DateColumn()), key);
        key.Values[1] = key.Values[0];
        key.Values[0] = item.FieldByID(kCustomer).AsInteger();
        return true;
    }

private:
    // The bills' business date (YWDate), the receipts' receipt date (SKDate).
    int16_t DateColumn() const { return ListIndicator() == 0 ? 74 : 61; }
};
class CustomerCollator : public TCAVCollator {
    std::unique_ptr<TCAVComparer> CreateComparer() override { return std::make_unique<CustomerComparer>(); }
};
class CountListener : public TCAVListener {
public:
    void AddCourse(const TCAVCourseParameter&) override { ++pairs; }
    int64_t pairs = 0;
};

void BM_EngineMatch100kBillsWith100kReceipts(benchmark::State& state) {
    Session& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        s.Reset();
        state.ResumeTiming();
        TCAVDataAccess access;
        const auto side = [](TQELCollection& rows) { return [&rows](int i) { return &rows.ItemAs<TK8CacheItem>(i); }; };
        bench::AddCAVSide(access, access.GetPrincipalList(), kBills, side(s.bills), {45, 46, 38});
        bench::AddCAVSide(access, access.GetSubordinateList(), kBills, side(s.receipts), {80, 117, 38});
        CustomerCollator collator;
        collator.Collate(access);
        CountListener listener;
        TCAVExecutor executor;
        for (auto& g : collator.Groups()) executor.Execute(g, &listener);
        state.counters["pairs"] = double(listener.pairs);
    }
    state.counters["bills/s"] = benchmark::Counter(double(kBills), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_EngineMatch100kBillsWith100kReceipts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleMatch100kBillsWith100kReceipts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleMatchNoSave100kBillsWith100kReceipts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
