// The bill store: saving a bill of 1,000 and 10,000 detail rows through a bill model
// (request, stream, service, table labels, row-ID counter) and loading it
// back, beside raw sqlite3 inserts and selects of the same rows in one
// transaction (the limit); and a select expression of five terms over
// 100,000 detail rows (Load(0)), beside the same condition run raw.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include <fmt/format.h>

#include "platform/formkit.h"
#include "platform/core/heap.h"
#include "platform/local/billstoreservice.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqldb.h"

#include "BenchSetup.h"

using namespace platform;

namespace {

// Measured as the long-running processes run (the shell keeps freed memory).
[[maybe_unused]] const bool kHeapKept = (platform::KeepFreedMemory(), true);

// Also the item count of both expression benchmarks, so their rates mean rows searched, not rows
// found.
constexpr int kExprRows = 100000;

using bench::FillBill;
using bench::TBenchBill;

// Set up in dependency order: the database is opened and given its unit, a context on it is made
// current and logged in, then the store is installed, and the format is saved last. Members are
// destroyed in reverse, so the store goes before this reference to the database.
struct TBenchEnv {
    std::shared_ptr<TSqlDatabase> db;
    std::unique_ptr<TLocalServices> store;  // the bill store
    TBillFormat format;
    TBenchEnv() {
        db = TSqlDatabase::Open(":memory:");
        bench::AddBenchUnit(*db);
        SetCurrentUIContext(std::make_unique<TK8UIContext>(db))->Login(EncodeDate(2026, 3, 15), 1);
        store = std::make_unique<TLocalServices>(db);
        store->Install<TK8BillStoreService>();
        format = bench::SaveBenchFormat();
    }
};

// Built on the first call and kept until exit. Every benchmark that calls it works on the same
// in-memory database, so rows written by one are still there for the next.
TBenchEnv& Env() {
    static TBenchEnv env;
    return env;
}

// One iteration is a save plus a reload of the same bill; filling the model happens with the clock
// stopped. The row ID to load is taken from the model after the save.
void BM_BillStoreSaveAndReload(benchmark::State& state) {
    const int details = int(state.range(0));
    auto& env = Env();
    // The format is passed by address; it lives in the static environment and so outlasts the
    // model.
    auto m = CreateBillModel(TBenchBill::K8ClassID, nullptr, &env.format);
    for (auto _ : state) {
        state.PauseTiming();
        FillBill(*m, details);
        state.ResumeTiming();
        if (!m->Save()) state.SkipWithError("save failed");
        const int32_t id = m->LoadedRowID();
        // The detail count is read only if the load succeeded, and comparing it catches a bill
        // that comes back with rows missing.
        if (!m->Load(id) || m->BillDataObj().DetailCount() != details) state.SkipWithError("reload failed");
    }
    state.SetItemsProcessed(state.iterations() * details);
}
// Shared by the store benchmark and the raw one, so both are measured at the same sizes.
void DetailSizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000); }
BENCHMARK(BM_BillStoreSaveAndReload)->Apply(DetailSizes)->Unit(benchmark::kMillisecond);

// SQLITE_ROW and SQLITE_DONE are the normal results of sqlite3_step, so they pass along with
// SQLITE_OK. The message is the connection's latest error, so call this right after the call it
// checks.
void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// The same head and rows inserted with prepared statements in one
// transaction, then selected back into values.
void BM_RawSqliteInsertAndSelect(benchmark::State& state) {
    const int details = int(state.range(0));
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    Check(sqlite3_exec(db,
                       "create table BB_Head (RwID integer primary key, RwVrsn integer, BillCode varchar(30), "
                       "BillTag integer, Remark varchar(100));"
                       "create table BB_Item (RwID integer primary key, MstrID integer, YSYear integer, BJDWID integer, "
                       "Kind varchar(20), Summary varchar(60), Amount numeric);"
                       "create index BB_Item_M on BB_Item (MstrID);",
                       nullptr, nullptr, nullptr),
          db);
    // Prepared once before the loop, so the timed part only binds, steps and resets.
    sqlite3_stmt *head = nullptr, *item = nullptr, *sel = nullptr;
    sqlite3_prepare_v2(db, "insert into BB_Head values (?, 1, '', 1, ?)", -1, &head, nullptr);
    sqlite3_prepare_v2(db, "insert into BB_Item values (?, ?, ?, ?, ?, ?, ?)", -1, &item, nullptr);
    sqlite3_prepare_v2(db, "select RwID, MstrID, YSYear, BJDWID, Kind, Summary, Amount from BB_Item where MstrID = ?",
                       -1, &sel, nullptr);
    // Counts on across iterations because earlier bills stay in the table and RwID is a primary
    // key.
    int next = 1;
    for (auto _ : state) {
        const int headID = next++;
        // Without an explicit transaction SQLite would commit every insert on its own, and the
        // commits would dominate the time.
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_bind_int(head, 1, headID);
        sqlite3_bind_text(head, 2, "性能测试单据", -1, SQLITE_STATIC);
        Check(sqlite3_step(head), db);
        // A statement must be reset before it can be bound again; the bound values themselves
        // survive the reset.
        sqlite3_reset(head);
        for (int i = 0; i < details; ++i) {
            const std::string summary = fmt::format("第 {} 行的摘要", i);
            // Each head owns a block of `details` IDs: with 1,000 details head 2 takes 2000 to
            // 2999 and head 3 starts at 3000, so no two bills collide.
            sqlite3_bind_int(item, 1, headID * details + i);
            sqlite3_bind_int(item, 2, headID);
            sqlite3_bind_int(item, 3, 2026);
            sqlite3_bind_int(item, 4, i % 50);
            sqlite3_bind_text(item, 5, i % 2 ? "a" : "b", -1, SQLITE_STATIC);
            // The string dies at the end of this pass, so SQLite is told to copy it; the literals
            // above live for the whole program and are bound without a copy.
            sqlite3_bind_text(item, 6, summary.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(item, 7, i * 1.25);
            Check(sqlite3_step(item), db);
            sqlite3_reset(item);
        }
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_bind_int(sel, 1, headID);
        int64_t sum = 0;
        std::string text;
        while (sqlite3_step(sel) == SQLITE_ROW) {
            sum += sqlite3_column_int(sel, 0) + sqlite3_column_int(sel, 3);
            // Copied because the column's pointer is valid only until the next step or reset. It
            // is not null here, as every row was given a summary.
            text.assign(reinterpret_cast<const char*>(sqlite3_column_text(sel, 5)));
            benchmark::DoNotOptimize(sqlite3_column_double(sel, 6));
        }
        sqlite3_reset(sel);
        benchmark::DoNotOptimize(sum);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    sqlite3_finalize(head);
    sqlite3_finalize(item);
    sqlite3_finalize(sel);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * details);
}
BENCHMARK(BM_RawSqliteInsertAndSelect)->Apply(DetailSizes)->Unit(benchmark::kMillisecond);

// Of the rows ExprRows adds, 1,334 match. Kind 'a' needs an odd i, so BJDWID 6 finds none of them;
// 5 and 7 give 1,000 each, and the year drops the 333 of each whose i divides by 3.
constexpr const char* kFiveTerms =
    "(单据.Details.YSYear=2026) and (单据.Details.Kind='a') and "
    "((单据.Details.BJDWID=5) or (单据.Details.BJDWID=6) or (单据.Details.BJDWID=7))";

// The static's initialiser fills the rows on the first call only, whichever expression benchmark
// comes first. If it throws, the static stays unset and the next call tries again.
TSqlDatabase& ExprRows() {
    static bool filled = [] {
        auto& db = *Env().db;
        TSqlDatabase::Transaction tx(db);
        // Row IDs run from 1000000 to 1099999, all under master 0.
        for (int i = 0; i < kExprRows; ++i)
            db.Execute("insert into BB_Item (RwID, MstrID, YSYear, BJDWID, Kind, Summary, Amount) values (?, 0, ?, ?, ?, '', ?)",
                       {Variant(1000000 + i), Variant(i % 3 ? 2026 : 2025), Variant(i % 100),
                        Variant(i % 2 ? "a" : "b"), Variant(i * 0.5)});
        tx.Commit();
        return true;
    }();
    (void)filled;
    return *Env().db;
}

// Load(0): the details the expression names, parsed, turned into SQL with
// bound values, run through the store and loaded into rows.
void BM_SelectExpressionFiveTermsOver100kRows(benchmark::State& state) {
    // Called for its filling, before the clock starts; the model reaches the same database through
    // the store.
    ExprRows();
    auto m = CreateBillModel(TBenchBill::K8ClassID, nullptr, &Env().format);
    m->GetBillQuery().SetSelectExpression(kFiveTerms);
    int rows = 0;
    for (auto _ : state) {
        if (!m->Load(0)) state.SkipWithError("load failed");
        rows = m->BillDataObj().DetailCount();
    }
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * kExprRows);
}
BENCHMARK(BM_SelectExpressionFiveTermsOver100kRows)->Unit(benchmark::kMillisecond);

// The same condition as plain SQL, reading the matching rows' values.
void BM_RawSqliteFiveTermsOver100kRows(benchmark::State& state) {
    auto& db = ExprRows();
    int rows = 0;
    for (auto _ : state) {
        auto rs = db.Query("select RwID, MstrID, YSYear, BJDWID, Kind, Summary, Amount from BB_Item A where "
                           "(A.YSYear = ?) and (A.Kind = ?) and ((A.BJDWID = ?) or (A.BJDWID = ?) or (A.BJDWID = ?))",
                           {Variant(2026), Variant("a"), Variant(5), Variant(6), Variant(7)});
        // Started anew each pass, so the counter shows the matches of one query and can be
        // compared with the model's count.
        rows = 0;
        for (rs->First(); !rs->Eof(); rs->Next()) {
            benchmark::DoNotOptimize(rs->Fields(6).AsFloat());
            ++rows;
        }
    }
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * kExprRows);
}
BENCHMARK(BM_RawSqliteFiveTermsOver100kRows)->Unit(benchmark::kMillisecond);

}  // namespace

K8_REGISTER_BILLMODELS(TBenchBill);

BENCHMARK_MAIN();
