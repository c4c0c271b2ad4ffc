// The system on a PostgreSQL server beside the embedded engine, each beside
// a plain loop of its own client library doing the same work (the limit):
//   - a bill of 1,000 detail rows saved through a bill model (request,
//     stream, bill store, table labels, row-identifier counter) and loaded
//     back, beside prepared inserts of the same head and rows in one
//     transaction and a select of them read into values;
//   - 100,000 query rows read through the remote context and filled into a
//     grid with two grouping levels, beside a select of the same rows read
//     into values.
// Arguments: engine 0 the embedded engine (a file in a temporary folder),
// 1 PostgreSQL (a fresh database on the server named by
// K8_TEST_POSTGRES_URL, dropped at the end). The server does part of the
// work in its own process: its figures are real time (the client's CPU time
// alone would leave the server's out); the embedded engine's are CPU time.
//
//   nice -n 5 taskset -c 3 build/bin/platform_pgserver_bench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "platform/analysis/queryfiller.h"
#include "platform/core/heap.h"
#include "platform/data/uicontext.h"
#include "platform/formkit.h"
#include "platform/local/billstoreservice.h"
#include "platform/screens/gridview.h"
#include "platform/sql/sqldb.h"

#include "BenchSetup.h"

using namespace platform;

namespace {

[[maybe_unused]] const bool kHeapKept = (platform::KeepFreedMemory(), true);

constexpr int kDetails = 1000;
constexpr int kQueryRows = 100000;

using bench::FillBill;
using bench::TBenchBill;

// One database of each engine, logged in, with the bill store and the
// query rows.
struct TEngine {
    std::string Url;  // the server's database, or the file
    std::shared_ptr<TSqlDatabase> Db;
    std::unique_ptr<TLocalServices> Store;
    TBillFormat Format;
    bool FormatSaved = false;
};

struct TEngines {
    bench::TBenchDatabases Databases;
    std::map<int, TEngine> Open;

    ~TEngines() { Open.clear(); }

    TEngine* Get(int engine) {
        auto it = Open.find(engine);
        if (it != Open.end()) return &it->second;
        if (engine == 1 && !Databases.HasServer()) return nullptr;
        TEngine e;
        e.Url = Databases.Make(engine, "bench");
        e.Db = TSqlDatabase::Open(e.Url);
        bench::AddBenchUnit(*e.Db);
        bench::MakeQueryRows(*e.Db, kQueryRows);
        return &Open.emplace(engine, std::move(e)).first->second;
    }
};

TEngines& Engines() {
    // The process's service table is made before the engines, so that it is
    // still there when the engines' bill stores leave it at exit.
    [[maybe_unused]] static const bool tableFirst = (FindService(0), true);
    static TEngines engines;
    return engines;
}

// The engine's database made the current login's, with its bill store.
TEngine* LogIn(benchmark::State& state) {
    TEngine* e = Engines().Get(int(state.range(0)));
    if (!e) {
        state.SkipWithError("没有 PostgreSQL 服务器（K8_TEST_POSTGRES_URL 未设置）");
        return nullptr;
    }
    SetCurrentUIContext(std::make_unique<TK8UIContext>(e->Db))->Login(EncodeDate(2026, 3, 15), 1);
    // One bill store at a time: the service registers under one id for the
    // whole process, and interleaved repetitions switch between the engines.
    for (auto& [engine, other] : Engines().Open)
        if (&other != e) other.Store.reset();
    if (!e->Store) {
        e->Store = std::make_unique<TLocalServices>(e->Db);
        e->Store->Install<TK8BillStoreService>();
    }
    if (!e->FormatSaved) e->Format = bench::SaveBenchFormat();
    e->FormatSaved = true;
    return e;
}

void BM_BillSaveAndReload(benchmark::State& state) {
    TEngine* e = LogIn(state);
    if (!e) return;
    auto m = CreateBillModel(TBenchBill::K8ClassID, nullptr, &e->Format);
    for (auto _ : state) {
        state.PauseTiming();
        FillBill(*m, kDetails);
        state.ResumeTiming();
        if (!m->Save()) state.SkipWithError("save failed");
        const int32_t id = m->LoadedRowID();
        if (!m->Load(id) || m->BillDataObj().DetailCount() != kDetails) state.SkipWithError("reload failed");
    }
    state.SetItemsProcessed(state.iterations() * kDetails);
}

// ---- the plain loops -----------------------------------------------------------------------

void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

void CheckPg(PGresult* r, PGconn* c) {
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        const std::string message = PQerrorMessage(c);
        PQclear(r);
        throw std::runtime_error(message);
    }
}

constexpr const char* kRawTables =
    "create table RB_Head (RwID integer primary key, RwVrsn integer, BillCode varchar(30), BillTag integer, Remark varchar(100));"
    "create table RB_Item (RwID integer primary key, MstrID integer, YSYear integer, BJDWID integer, Kind varchar(20), "
    "Summary varchar(60), Amount numeric(19,4));"
    "create index RB_Item_M on RB_Item (MstrID);";

// The same head and rows: prepared inserts in one transaction, then the
// rows selected back into values.
void BM_RawInsertAndSelect(benchmark::State& state) {
    TEngine* e = Engines().Get(int(state.range(0)));
    if (!e) {
        state.SkipWithError("没有 PostgreSQL 服务器（K8_TEST_POSTGRES_URL 未设置）");
        return;
    }
    static int next = 1;
    if (state.range(0) == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(e->Url.c_str(), &db);
        sqlite3_exec(db, "drop table if exists RB_Head; drop table if exists RB_Item;", nullptr, nullptr, nullptr);
        Check(sqlite3_exec(db, kRawTables, nullptr, nullptr, nullptr), db);
        sqlite3_stmt *head = nullptr, *item = nullptr, *sel = nullptr;
        sqlite3_prepare_v2(db, "insert into RB_Head values (?, 1, '', 1, ?)", -1, &head, nullptr);
        sqlite3_prepare_v2(db, "insert into RB_Item values (?, ?, ?, ?, ?, ?, ?)", -1, &item, nullptr);
        sqlite3_prepare_v2(db, "select RwID, MstrID, YSYear, BJDWID, Kind, Summary, Amount from RB_Item where MstrID = ?", -1,
                           &sel, nullptr);
        for (auto _ : state) {
            const int headID = next++;
            sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
            sqlite3_bind_int(head, 1, headID);
            sqlite3_bind_text(head, 2, "性能测试单据", -1, SQLITE_STATIC);
            Check(sqlite3_step(head), db);
            sqlite3_reset(head);
            for (int i = 0; i < kDetails; ++i) {
                const std::string summary = fmt::format("第 {} 行的摘要", i);
                sqlite3_bind_int(item, 1, headID * kDetails + i);
                sqlite3_bind_int(item, 2, headID);
                sqlite3_bind_int(item, 3, 2026);
                sqlite3_bind_int(item, 4, i % 50);
                sqlite3_bind_text(item, 5, i % 2 ? "a" : "b", -1, SQLITE_STATIC);
                sqlite3_bind_text(item, 6, summary.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(item, 7, i * 1.25);
                Check(sqlite3_step(item), db);
                sqlite3_reset(item);
            }
            Check(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), db);
            sqlite3_bind_int(sel, 1, headID);
            int64_t sum = 0;
            std::string text;
            while (sqlite3_step(sel) == SQLITE_ROW) {
                sum += sqlite3_column_int(sel, 0) + sqlite3_column_int(sel, 3);
                text.assign(reinterpret_cast<const char*>(sqlite3_column_text(sel, 5)));
                benchmark::DoNotOptimize(sqlite3_column_double(sel, 6));
            }
            sqlite3_reset(sel);
            benchmark::DoNotOptimize(sum);
        }
        sqlite3_finalize(head);
        sqlite3_finalize(item);
        sqlite3_finalize(sel);
        sqlite3_close(db);
    } else {
        PGconn* c = PQconnectdb(e->Url.c_str());
        CheckPg(PQexec(c, "drop table if exists RB_Head; drop table if exists RB_Item;"), c);
        CheckPg(PQexec(c, kRawTables), c);
        CheckPg(PQprepare(c, "h", "insert into RB_Head values ($1, 1, '', 1, $2)", 2, nullptr), c);
        CheckPg(PQprepare(c, "i", "insert into RB_Item values ($1, $2, $3, $4, $5, $6, $7)", 7, nullptr), c);
        CheckPg(PQprepare(c, "s", "select RwID, MstrID, YSYear, BJDWID, Kind, Summary, Amount from RB_Item where MstrID = $1",
                          1, nullptr),
                c);
        for (auto _ : state) {
            const int headID = next++;
            CheckPg(PQexec(c, "begin"), c);
            const std::string id = std::to_string(headID);
            const char* hv[] = {id.c_str(), "性能测试单据"};
            CheckPg(PQexecPrepared(c, "h", 2, hv, nullptr, nullptr, 0), c);
            for (int i = 0; i < kDetails; ++i) {
                const std::string rid = std::to_string(headID * kDetails + i), bj = std::to_string(i % 50),
                                  summary = fmt::format("第 {} 行的摘要", i), amount = fmt::format("{}", i * 1.25);
                const char* v[] = {rid.c_str(), id.c_str(), "2026", bj.c_str(), i % 2 ? "a" : "b", summary.c_str(),
                                   amount.c_str()};
                CheckPg(PQexecPrepared(c, "i", 7, v, nullptr, nullptr, 0), c);
            }
            CheckPg(PQexec(c, "commit"), c);
            const char* sv[] = {id.c_str()};
            PGresult* r = PQexecPrepared(c, "s", 1, sv, nullptr, nullptr, 0);
            CheckPg(r, c);
            int64_t sum = 0;
            std::string text;
            for (int row = 0; row < PQntuples(r); ++row) {
                sum += std::atoi(PQgetvalue(r, row, 0)) + std::atoi(PQgetvalue(r, row, 3));
                text.assign(PQgetvalue(r, row, 5));
                benchmark::DoNotOptimize(std::atof(PQgetvalue(r, row, 6)));
            }
            PQclear(r);
            benchmark::DoNotOptimize(sum);
        }
        PQfinish(c);
    }
    state.SetItemsProcessed(state.iterations() * kDetails);
}

// The query rows read through the remote context and filled into a grid:
// sort, subtotals of both levels and the grand total, cell texts.
void BM_QueryFill(benchmark::State& state) {
    TEngine* e = LogIn(state);
    if (!e) return;
    TSqlConnection conn(e->Db);
    for (auto _ : state) {
        IQELRecordSet rs = conn.OpenRecordSet("select * from q_rows");
        TQELQueryDef q;
        q.CreateColumn("年度", "Year", qctInteger).SetGrouped(true);
        q.CreateColumn("部门", "Dept", qctString).SetGrouped(true);
        q.CreateColumn("单据", "Code", qctString);
        q.CreateColumn("日期", "BillDate", qctDateTime);
        q.CreateColumn("金额", "Amount", qctAmount).SetGathered(true);
        q.CreateColumn("数量", "Qty", qctQuantity).SetGathered(true);
        q.QueryOrders().AddOrderByColumn("BillDate");
        TK8GridView grid;
        TQELQueryFiller filler(q, grid);
        filler.DefineGridHead();
        filler.Fill(*rs, nullptr);
        benchmark::DoNotOptimize(grid.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * kQueryRows);
}

// The same rows selected and read into values with the client library.
void BM_RawQueryRead(benchmark::State& state) {
    TEngine* e = Engines().Get(int(state.range(0)));
    if (!e) {
        state.SkipWithError("没有 PostgreSQL 服务器（K8_TEST_POSTGRES_URL 未设置）");
        return;
    }
    const char* sql = "select Year, Dept, Code, BillDate, Amount, Qty from q_rows";
    if (state.range(0) == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(e->Url.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        for (auto _ : state) {
            double total = 0;
            std::string text;
            while (sqlite3_step(st) == SQLITE_ROW) {
                total += sqlite3_column_int(st, 0) + sqlite3_column_double(st, 4) + sqlite3_column_double(st, 5);
                text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
                text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
                text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            }
            sqlite3_reset(st);
            benchmark::DoNotOptimize(total);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    } else {
        PGconn* c = PQconnectdb(e->Url.c_str());
        for (auto _ : state) {
            PGresult* r = PQexec(c, sql);
            CheckPg(r, c);
            double total = 0;
            std::string text;
            for (int row = 0; row < PQntuples(r); ++row) {
                total += std::atoi(PQgetvalue(r, row, 0)) + std::atof(PQgetvalue(r, row, 4)) + std::atof(PQgetvalue(r, row, 5));
                text.assign(PQgetvalue(r, row, 1));
                text.assign(PQgetvalue(r, row, 2));
                text.assign(PQgetvalue(r, row, 3));
            }
            PQclear(r);
            benchmark::DoNotOptimize(total);
        }
        PQfinish(c);
    }
    state.SetItemsProcessed(state.iterations() * kQueryRows);
}

// The embedded engine in CPU time; the server in real time (its own
// process does part of the work).
void Embedded(benchmark::internal::Benchmark* b) { b->ArgName("engine")->Arg(0); }
void Server(benchmark::internal::Benchmark* b) { b->ArgName("engine")->Arg(1)->UseRealTime(); }
BENCHMARK(BM_BillSaveAndReload)->Apply(Embedded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawInsertAndSelect)->Apply(Embedded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryFill)->Apply(Embedded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawQueryRead)->Apply(Embedded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillSaveAndReload)->Apply(Server)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawInsertAndSelect)->Apply(Server)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryFill)->Apply(Server)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawQueryRead)->Apply(Server)->Unit(benchmark::kMillisecond);

}  // namespace

K8_REGISTER_BILLMODELS(TBenchBill);

BENCHMARK_MAIN();
