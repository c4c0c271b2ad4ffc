// The payables matching console's automatic run over 100,000 payables bills
// and 100,000 payments of 1,000 suppliers (pretreatment, grouping by
// supplier, currency and account, ordering by business date, one course row
// per matched pair), beside the bare engine over the same rows (bound,
// grouped by supplier in business-date order, executed with a listener
// that only counts): the
// ratio is the console's cost over the engine's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "K8_Util_Payable_CAVCtrls.h"
#include "K8_Util_Payable_Interface.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/cavrules.h"
#include "platform/testing/fixture.h"
#include "BenchCAV.h"

using namespace platform;

namespace {

// PAYABLES_CAV_BILLS sets another count of each side (1000000: the
// million-by-million run); PAYABLES_CAV_EQUAL_PAIRS=1 makes every payment
// the twin of its bill (supplier, date, amount), so that each pairs whole.
const int kBills = [] {
    // Without the variable the count is 100000. Text that is not a number becomes 0 in atoi and is
    // raised to 10, as is any smaller number.
    const char* text = std::getenv("PAYABLES_CAV_BILLS");
    return text ? std::max(10, std::atoi(text)) : 100000;
}();
// Only the presence of the variable counts; its value is not read.
const bool kEqualPairs = std::getenv("PAYABLES_CAV_EQUAL_PAIRS") != nullptr;
constexpr int kSuppliers = 1000;

// Index i means the same bill in top and billBalance, and the same payment in bottom and
// paymentBalance. The collections hold the rows; top and bottom only point into them. The starting
// balances are kept apart from the rows so that Reset can restore them.
struct Rows {
    platform::testing::TTestSession session;
    TQELCollection bills, payments;
    std::vector<Currency> billBalance, paymentBalance;
    std::vector<TK8CacheItem*> top, bottom;
    Rows() {
        session.Service(payables_client::PayablesServiceID);
        session.Database()->ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);");
        session.Login(EncodeDate(2025, 6, 15));
        // The fixed seed yields the same rows in every run, which keeps results comparable.
        std::mt19937 rng(7);
        TK8UIContext& ctx = payables_client::PybModuleContext();
        std::vector<int> supplierOf, dateOf;
        // Bills must be generated first: with equal pairs, a payment copies balance, supplier and
        // date from the bill with the same index.
        for (int side = 0; side < 2; ++side) {
            const auto& label = *ctx.TableLabelOfID(side == 0 ? 0x10900 : 0x10902, true);
            for (int i = 0; i < kBills; ++i) {
                TK8CacheItem& row = label.CreateEmptyCacheItem(side == 0 ? bills : payments);
                const bool twin = kEqualPairs && side == 1;
                // The random part lies between 1 and 1,000,000, so the raw balance runs from 100
                // to 100,000,000 in steps of 100 and is never zero.
                const Currency balance = twin ? billBalance[size_t(i)] : Currency::FromRaw(int64_t(1 + rng() % 1000000) * 100);
                const int supplier = twin ? supplierOf[size_t(i)] : int(rng() % kSuppliers);
                const int date = twin ? dateOf[size_t(i)] : int(46000 + rng() % 365);
                // The comma joins both appends into the one statement the condition governs, so
                // payments add nothing to these lists.
                if (side == 0) supplierOf.push_back(supplier), dateOf.push_back(date);
                row.FieldByName("RwID").SetAsInteger(i + 1);
                row.FieldByName("BillType").SetAsInteger(side == 0 ? 56 : 57);
                row.FieldByName("BillCode").SetAsString((side == 0 ? "YF-" : "FK-") + std::to_string(i + 1));
                row.FieldByName("GysID").SetAsInteger(supplier);
                row.FieldByName("CurrencyID").SetAsInteger(1);
                row.FieldByName(side == 0 ? "CreditKmID" : "DebitKmID").SetAsInteger(5);
                row.FieldByName("YwDate").SetAsDateTime(date);
                row.FieldByName("ExchangeRate").SetAsFloat(1);
                (side == 0 ? billBalance : paymentBalance).push_back(balance);
                (side == 0 ? top : bottom).push_back(&row);
            }
        }
        // The loop above leaves the balance columns unwritten; this gives them their first values.
        Reset();
    }
    // Writes the starting balances into both balance columns of each row. Both benchmarks work on
    // the same rows, so each iteration needs this to start from equal data, whatever the run
    // before left there.
    void Reset() {
        for (int i = 0; i < kBills; ++i) {
            for (const char* name : {"YfYe", "VirYfYe"}) top[size_t(i)]->FieldByName(name).SetAsCurrency(billBalance[size_t(i)]);
            for (const char* name : {"FkYe", "VirFkYe"})
                bottom[size_t(i)]->FieldByName(name).SetAsCurrency(paymentBalance[size_t(i)]);
        }
    }
};

Rows& Data() {
    // Built once, on the first call, and kept for both benchmarks, so the costly filling stays
    // outside their loops.
    static Rows rows;
    return rows;
}

// Grouped by supplier and, inside a supplier, in business-date order (the
// bills' and the payments' own date columns), as the console orders them:
// both sides then pair the same bills with the same payments.
class SupplierComparer : public TCAVComparer {
public:
    bool IsSameGroup(TCAVData& a, TCAVData& b) override { return a.FieldByID(32).AsInteger() == b.FieldByID(32).AsInteger(); }
    // The supplier decides first, which keeps the rows of a group next to each other: supplier 3
    // comes before supplier 7 whatever their dates. Only within one supplier are the dates
    // compared.
    int IsSameOrder(TCAVData& a, TCAVData& b) override {
        const int x = a.FieldByID(32).AsInteger(), y = b.FieldByID(32).AsInteger();
        if (x != y) return x > y ? 1 : -1;
        return CAVCompareValues(a.FieldByID(DateColumn()), b.FieldByID(DateColumn()));
    }
    // Has to express the same order as IsSameOrder. The date key is first written to position 0,
    // then moved to position 1 to make room for the supplier; with the two assignments swapped,
    // the date would be lost.
    bool OrderKey(TCAVData& item, TCAVOrderKey& key) override {
        CAVOrderKeyOfValue(item.FieldByID(DateColumn()), key);
        key.Values[1] = key.Values[0];
        key.Values[0] = item.FieldByID(32).AsInteger();
        return true;
    }

private:
    // The date stands in a different column on each side, so the column is looked up at every call
    // from the list being handled. Both items of one comparison are read through the same column
    // and must therefore come from the same list.
    int16_t DateColumn() const { return ListIndicator() == 0 ? 80 : 79; }
};
class Collator : public TCAVCollator {
public:
    std::unique_ptr<TCAVComparer> CreateComparer() override { return std::make_unique<SupplierComparer>(); }
};
class Counter : public TCAVListener {
public:
    // Keeps a sum and a count but no course rows, so the engine's time does not include building
    // any.
    void AddCourse(const TCAVCourseParameter& c) override { total += c.Money; ++pairs; }
    Currency total;
    int64_t pairs = 0;
};

void BM_Engine100kBillsWith100kPayments(benchmark::State& state) {
    Rows& rows = Data();
    for (auto _ : state) {
        // Restoring the balances is preparation and is kept off the clock; binding, collating and
        // executing below are all timed.
        state.PauseTiming();
        rows.Reset();
        state.ResumeTiming();
        TCAVDataAccess access;
        bench::AddCAVSide(access, access.GetPrincipalList(), kBills, [&](int i) { return rows.top[size_t(i)]; },
                          {52, 50, 44, 56});
        bench::AddCAVSide(access, access.GetSubordinateList(), kBills, [&](int i) { return rows.bottom[size_t(i)]; },
                          {61, 62, 48, 57});
        Collator collator;
        collator.Collate(access);
        Counter listener;
        TCAVExecutor executor;
        // The groups come from Collate, which must have run before. One listener serves them all,
        // so its sum and count cover the whole iteration.
        for (auto& g : collator.Groups()) executor.Execute(g, &listener);
        benchmark::DoNotOptimize(listener.total);
        state.counters["pairs"] = double(listener.pairs);
        // The rate is bills per second over all iterations, and the inversion turns it into time
        // per bill: 100,000 bills in 0.2 seconds are 500,000 per second, or 0.000002 seconds,
        // which is 2 microseconds each.
        state.counters["us_per_bill"] =
            benchmark::Counter(double(kBills), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

void BM_PayablesConsoleAutoRun100kBillsWith100kPayments(benchmark::State& state) {
    Rows& rows = Data();
    for (auto _ : state) {
        state.PauseTiming();
        rows.Reset();
        state.ResumeTiming();
        payables_client::TPybCAVDataAccess access;
        // Bills are the principal side and payments the subordinate side, as in the engine run, so
        // both benchmarks match the same data.
        access.SetPrincipalCache(rows.top);
        access.SetSubordinateCache(rows.bottom);
        payables_client::TPybCAVProcessor processor(payables_client::PybModuleContext());
        processor.Process(access, 1);
        benchmark::DoNotOptimize(processor.Listener().CourseRows.Count());
        // Counts the course rows the processor produced; set beside the engine's pairs, it shows
        // whether both runs did the same amount of matching.
        state.counters["pairs"] = double(processor.Listener().CourseRows.Count());
        state.counters["us_per_bill"] =
            benchmark::Counter(double(kBills), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

BENCHMARK(BM_Engine100kBillsWith100kPayments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PayablesConsoleAutoRun100kBillsWith100kPayments)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
