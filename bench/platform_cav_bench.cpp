// Matching 100,000 bills against 100,000 receipts of 1,000 customers: the
// data items are bound to their rows, both lists ordered and grouped by
// customer, and every group executed (one course per matched pair).
#include <benchmark/benchmark.h>

#include <random>

#include "platform/data/tablelabel.h"
#include "platform/ledgerops/cav.h"
#include "BenchCAV.h"

using namespace platform;

namespace {

// The size of each side: there are as many receipts as bills.
constexpr int kBills = 100000;
// On average 100 bills and 100 receipts fall to each customer, which sets the size of the groups.
constexpr int kCustomers = 1000;

// Column IDs, not positions: the label below declares its columns under them, and the rows and
// comparers find fields by them.
enum : int16_t { colRwID = 1, colBillDate = 15, colCust = 33, colBalance = 40, colBase = 41, colRate = 42 };
constexpr TQELTableLabelData kBill = {"B_CavBill", "核销单据", 0x7D200, 0, 0, 0x7D210001, 0, tkBill, 4, 0};
constexpr TQELColumnLabelData kBillColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, colRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, colBillDate, 0, 0, 0, dtDateTime, 0x11, {}},
    {"CustID", "客户", "0", "", 0, 0, 0, colCust, 0, 0, 0, dtInteger, 0x10, {}},
    {"Balance", "余额", "0", "", 0, 0, 0, colBalance, 0, 2, 0, dtCurrency, 0x10, {}},
    {"BaseBalance", "本位币余额", "0", "", 0, 0, 0, colBase, 0, 2, 0, dtCurrency, 0x10, {}},
    {"Rate", "汇率", "1", "", 0, 0, 0, colRate, 0, 6, 0, dtFloat, 0x10, {}},
};
constexpr TQELTableDef kTables[] = {{&kBill, kBillColumns}};
// Registers the table during static initialisation, so the label can be found by its ID when Rows
// is first built, inside a running benchmark.
const TTableCatalogueRegistrar registrar(kTables, 1, 0);

// The three methods must agree: two items share a group exactly when their order is 0 and their
// keys are equal. All of them rest on the customer alone.
class CustComparer : public TCAVComparer {
public:
    bool IsSameGroup(TCAVData& a, TCAVData& b) override {
        return a.FieldByID(colCust).AsInteger() == b.FieldByID(colCust).AsInteger();
    }
    // Compares instead of subtracting, which could overflow for distant values.
    int IsSameOrder(TCAVData& a, TCAVData& b) override {
        const int x = a.FieldByID(colCust).AsInteger(), y = b.FieldByID(colCust).AsInteger();
        return x > y ? 1 : (x < y ? -1 : 0);
    }
    // Returning true says that the key was filled in; only the first value is needed for a single
    // customer number.
    bool OrderKey(TCAVData& item, TCAVOrderKey& key) override {
        key.Values[0] = item.FieldByID(colCust).AsInteger();
        return true;
    }
};
// The same comparer without order keys: every comparison reads the rows.
class PlainComparer : public CustComparer {
public:
    bool OrderKey(TCAVData&, TCAVOrderKey&) override { return false; }
};
class Collator : public TCAVCollator {
public:
    explicit Collator(bool keyed = true) : keyed_(keyed) {}
    std::unique_ptr<TCAVComparer> CreateComparer() override {
        if (keyed_) return std::make_unique<CustComparer>();
        return std::make_unique<PlainComparer>();
    }
    bool keyed_;
};
// One listener serves all groups of a pass, so the total and the pair count cover the whole
// matching.
class Listener : public TCAVListener {
public:
    void AddCourse(const TCAVCourseParameter& c) override { total += c.Money; ++pairs; }
    Currency total;
    int64_t pairs = 0;
};

// The starting balances are kept beside the rows, at the same index, so that Reset can put them
// back before each pass.
struct Rows {
    TQELCollection bills, receipts;
    std::vector<Currency> billBalance, receiptBalance;
    Rows() {
        // The fixed seed gives the same customers, dates and amounts in every run.
        std::mt19937 rng(7);
        const auto& label = TableLabelByID(0x7D200);
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < kBills; ++i) {
                TK8CacheItem& row = label.CreateEmptyCacheItem(side == 0 ? bills : receipts);
                // Raw amounts run from 100 to 100,000,000 in steps of 100, so no balance starts at
                // zero.
                const Currency balance = Currency::FromRaw(int64_t(1 + rng() % 1000000) * 100);
                row.FieldByColumnID(colRwID).SetAsInteger(i + 1);
                row.FieldByColumnID(colCust).SetAsInteger(int(rng() % kCustomers));
                row.FieldByColumnID(colBillDate).SetAsDateTime(46000 + rng() % 365);
                row.FieldByColumnID(colRate).SetAsFloat(1);
                (side == 0 ? billBalance : receiptBalance).push_back(balance);
            }
        Reset();
    }
    // Both balance columns get the same amount, in keeping with the rate of 1 set on every row.
    void Reset() {
        for (int side = 0; side < 2; ++side) {
            auto& rows = side == 0 ? bills : receipts;
            auto& balances = side == 0 ? billBalance : receiptBalance;
            for (int i = 0; i < kBills; ++i) {
                auto& row = rows.ItemAs<TK8CacheItem>(i);
                row.FieldByColumnID(colBalance).SetAsCurrency(balances[size_t(i)]);
                row.FieldByColumnID(colBase).SetAsCurrency(balances[size_t(i)]);
            }
        }
    }
};

void Match(benchmark::State& state, bool keyed) {
    // Built once, before the timed loop, and shared by both benchmarks, so the runs with and
    // without order keys match identical data.
    static Rows rows;
    for (auto _ : state) {
        state.PauseTiming();
        rows.Reset();
        state.ResumeTiming();
        TCAVDataAccess access;
        // Gives a function from an index to the address of that row. It holds the collection by
        // reference, which is sound because the rows are static.
        const auto side = [](TQELCollection& src) { return [&src](int i) { return &src.ItemAs<TK8CacheItem>(i); }; };
        bench::AddCAVSide(access, access.GetPrincipalList(), kBills, side(rows.bills),
                          {colBalance, colBase, colRate, 37});
        bench::AddCAVSide(access, access.GetSubordinateList(), kBills, side(rows.receipts),
                          {colBalance, colBase, colRate, 39});
        Collator collator(keyed);
        // Collating has to come first: it forms the groups that the loop below executes.
        collator.Collate(access);
        Listener listener;
        TCAVExecutor executor;
        for (auto& g : collator.Groups()) executor.Execute(g, &listener);
        benchmark::DoNotOptimize(listener.total);
        // Overwritten each pass, so it shows the pairs of one matching, not a sum over iterations.
        state.counters["pairs"] = double(listener.pairs);
    }
}
void BM_Match100kBillsWith100kReceipts(benchmark::State& state) { Match(state, true); }
void BM_Match100kBillsWith100kReceiptsWithoutOrderKeys(benchmark::State& state) { Match(state, false); }
BENCHMARK(BM_Match100kBillsWith100kReceipts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Match100kBillsWith100kReceiptsWithoutOrderKeys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
