// Personnel data packages: 10,000 employees with a row in each of their
// personnel tables written to a package and read back (replacing the same
// employees) through TDataTransfer, beside raw SQLite copies of the same
// rows between the database and an attached package file (the limit).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "K8_Util_DataTransfer.h"
#include "platform/core/heap.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/tempdir.h"

namespace hj = platform::hr_jobs;

namespace {

constexpr int kEmployees = 10000;

// Takes the zero-based loop index: e = 0 gives the GUID ending in 000000000001, in step with RwID
// e + 1. The base row and the detail rows of an employee are tied together by this value.
std::string EmpGuidOf(int e) { return fmt::format("{{0E000000-0000-0000-0000-{:012}}}", e + 1); }

// The database, the folder for the packages and the two table lists shared by the four benchmarks.
struct TTransferBench {
    platform::testing::TTestSession session{platform::TAppSettings{{"SQLType", "2"}}};
    platform::TFakeService service{hj::HrServiceID};
    platform::testing::TTempDir dir{"k8_hr_transfer_bench_"};
    hr_client::TTransferTables exportTables, importTables;
    int64_t rows = 0;

    TTransferBench() {
        auto& db = *session.Database();
        // A single transaction covers the base table and all detail tables, which spares a commit
        // per row.
        platform::TSqlDatabase::Transaction tx(db);
        auto base = db.Prepare(
            "insert into Hr_EmpBaseInfo (RwID, EmpGuid, BillCode, EmpName, DeptGuid, EmpStatusID, IdCard, Birthday,"
            " SexID, Age, Duty, Mobile, BankAccount, EmpOrderInDept) values (?, ?, ?, ?,"
            " '{0A000000-0000-0000-0000-000000000002}', 23, ?, ?, ?, ?, '职员', ?, ?, ?)");
        // The values have realistic widths: e = 7 gives the eighteen-character IdCard
        // 110105198001010007, an eleven-digit Mobile and a sixteen-digit BankAccount.
        for (int e = 0; e < kEmployees; ++e)
            base.Execute({platform::Variant(int32_t(e + 1)), platform::Variant(EmpGuidOf(e)),
                          platform::Variant(fmt::format("E{:05}", e)), platform::Variant(fmt::format("职员{}", e)),
                          platform::Variant(fmt::format("11010519800101{:04}", e)),
                          platform::Variant(fmt::format("1980-01-{:02} 00:00:00", e % 28 + 1)),
                          platform::Variant(int32_t(e % 2 + 1)), platform::Variant(int32_t(20 + e % 40)),
                          platform::Variant(fmt::format("139{:08}", e)), platform::Variant(fmt::format("6222{:012}", e)),
                          platform::Variant(int32_t(e))});
        rows = kEmployees;
        for (const auto& table : hr_client::HrPersonnelTables()) {
            // Both lists name the same tables in the same order. Only the import entries carry
            // EmpGuid, the column by which rows of the same employee are found and replaced.
            exportTables.push_back({table, {}});
            importTables.push_back({table, {"", "EmpGuid"}});
            // The base table belongs in both lists but already has its rows, so it is skipped only
            // after being listed.
            if (table == "Hr_EmpBaseInfo") continue;
            // A table name cannot be a bound parameter, so it is joined into the text and a
            // statement is prepared per table.
            auto detail = db.Prepare("insert into " + table + " (RwID, EmpGuid, BillCode) values (?, ?, ?)");
            for (int e = 0; e < kEmployees; ++e)
                detail.Execute({platform::Variant(int32_t(e + 1)), platform::Variant(EmpGuidOf(e)),
                                platform::Variant(fmt::format("记录{}", e))});
            // Ends as 10,000 times the number of tables filled: five tables would give 50,000.
            rows += kEmployees;
        }
        tx.Commit();
    }
    std::string File(const char* name) const { return (dir.path / name).string(); }
};

// Built on the first call and then kept, so the costly filling happens once. Each benchmark calls
// it before its loop, which keeps the filling out of the timing.
TTransferBench& Bench() {
    static TTransferBench bench;
    return bench;
}

// The rate takes the rows of one iteration and scales them by the iterations run: 50,000 rows in
// an iteration of 0.5 s show as 100,000 per second.
void Report(benchmark::State& state, int64_t rows) {
    state.counters["rows"] = double(rows);
    state.counters["rows_per_s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TransferExport(benchmark::State& state) {
    auto& b = Bench();
    platform::IQELRequest request(hj::HrServiceID);
    for (auto _ : state) hr_client::TDataTransfer(request, b.File("out.mdb"), b.exportTables, false).ExcuteExport();
    Report(state, b.rows);
}

void BM_RawExport(benchmark::State& state) {
    auto& b = Bench();
    auto& db = *b.session.Database();
    for (auto _ : state) {
        // A file left by an earlier round would already hold the tables and make "create table"
        // fail. Removing a file that does not exist is no error, so the first round passes too.
        std::filesystem::remove(b.File("raw.db"));
        db.ExecScript("attach database '" + b.File("raw.db") + "' as pkg");
        {
            platform::TSqlDatabase::Transaction tx(db);
            // "create table as select" copies column names and rows but no keys or indexes, so
            // this is the bare cost of moving the data.
            for (const auto& t : b.exportTables)
                db.ExecScript("create table pkg." + t.Name + " as select * from main." + t.Name);
            tx.Commit();
        }
        // The inner block has closed the transaction by now; SQLite refuses to detach a database
        // that is still part of an open one.
        db.ExecScript("detach database pkg");
    }
    Report(state, b.rows);
}

void BM_TransferImport(benchmark::State& state) {
    auto& b = Bench();
    platform::IQELRequest request(hj::HrServiceID);
    // Writes the package to be read before the timing starts, so this benchmark can also be run by
    // itself.
    hr_client::TDataTransfer(request, b.File("in.mdb"), b.exportTables, false).ExcuteExport();
    for (auto _ : state) hr_client::TDataTransfer(request, b.File("in.mdb"), b.importTables, false).ExcuteImport();
    b.service.ClearCalls();  // the fake's copies of the jobs sent are not carried into the next repetition
    Report(state, b.rows);
}

void BM_RawImport(benchmark::State& state) {
    auto& b = Bench();
    auto& db = *b.session.Database();
    platform::IQELRequest request(hj::HrServiceID);
    // The package comes from TDataTransfer, so both imports read the same content. It can be
    // attached below because the package is itself an SQLite file, whatever its extension.
    hr_client::TDataTransfer(request, b.File("raw_in.mdb"), b.exportTables, false).ExcuteExport();
    for (auto _ : state) {
        db.ExecScript("attach database '" + b.File("raw_in.mdb") + "' as pkg");
        {
            platform::TSqlDatabase::Transaction tx(db);
            for (const auto& t : b.exportTables) {
                // The old rows must go first: the package holds the same employees, and inserting
                // beside them would double their rows or clash on a unique key.
                db.ExecScript("delete from main." + t.Name + " where EmpGuid in (select EmpGuid from pkg." + t.Name + ")");
                std::string columns;
                // The columns are read from the package and named on both sides of the insert, so
                // the two tables may order them differently. Columns RwID and EmpGuid give
                // "RwID,EmpGuid". The second argument limits the lookup to the attached database.
                auto rs = db.Query("select name from pragma_table_info(?, 'pkg')", {platform::Variant(t.Name)});
                for (rs->First(); !rs->Eof(); rs->Next())
                    columns += (columns.empty() ? "" : ",") + rs->Fields(0).AsString();
                db.ExecScript("insert into main." + t.Name + " (" + columns + ") select " + columns + " from pkg." + t.Name);
            }
            tx.Commit();
        }
        db.ExecScript("detach database pkg");
    }
    Report(state, b.rows);
}

// Measured as the long-running processes run (the shell keeps freed memory).
[[maybe_unused]] const bool kHeapKept = (platform::KeepFreedMemory(), true);

}  // namespace

// The benchmarks run in the order registered here and share one database. The imports put back the
// same employees they remove, so the row count holds for repetitions.
BENCHMARK(BM_TransferExport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawExport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TransferImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
