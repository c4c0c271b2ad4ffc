// Batch calculate: the conversion of 100,000 fifteen-digit ID numbers to
// eighteen digits (worked out on the client), and the age formula over
// 10,000 employees through the personnel SQL job on the embedded engine
// beside one plain engine update of the same rows and values (the limit).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "K8_Frame_EmpBatchCalculate.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/jobs/hr_tables.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"

namespace hj = platform::hr_jobs;

namespace {

constexpr int kNumbers = 100000;
constexpr int kEmployees = 10000;

// The numbers are built before the timed loop, so only the conversion is measured.
void BM_IdConversion(benchmark::State& state) {
    std::vector<std::string> numbers;
    numbers.reserve(kNumbers);
    // Six fixed digits, then year, month, day and a serial: i = 61 gives 110105 41 02 06 061,
    // fifteen digits. Days stop at 28, so the date exists in every month.
    for (int i = 0; i < kNumbers; ++i) numbers.push_back(fmt::format("110105{:02}{:02}{:02}{:03}", 40 + i % 60, i % 12 + 1, i % 28 + 1, i % 1000));
    size_t chars = 0;
    for (auto _ : state) {
        // A number that cannot be converted adds 0 instead of throwing. The sum gives the loop a
        // result the compiler has to keep.
        for (const auto& n : numbers) chars += hr_client::HrIdCard15To18(n).value_or("").size();
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNumbers);
}
BENCHMARK(BM_IdConversion)->Unit(benchmark::kMillisecond);

// A session with its own filled employee table. Each benchmark function builds one before its
// loop, so neither works on rows the other has changed.
struct TAgeBench {
    platform::testing::TTestSession session{platform::TAppSettings{{"SQLType", "2"}}};
    platform::TFakeService service{hj::HrServiceID};
    TAgeBench() {
        auto& db = *session.Database();
        // One transaction for all rows spares a commit per insert.
        platform::TSqlDatabase::Transaction tx(db);
        auto st = db.Prepare("insert into Hr_EmpBaseInfo (RwID, EmpGuid, BillTag, BillCode, EmpName, Birthday) values"
                             " (?, ?, 601, ?, ?, ?)");
        for (int e = 0; e < kEmployees; ++e)
            st.Execute({platform::Variant(int32_t(e + 1)),
                        platform::Variant(fmt::format("{{0E000000-0000-0000-0000-{:012}}}", e + 1)),
                        platform::Variant(fmt::format("E{:05}", e)), platform::Variant(fmt::format("职员{}", e)),
                        platform::Variant(fmt::format("19{:02}-{:02}-{:02}", 40 + e % 60, e % 12 + 1, e % 28 + 1))});
        tx.Commit();
    }
};

void BM_AgeFormulaThroughTheJob(benchmark::State& state) {
    TAgeBench b;
    // The SQL text is built once, outside the timing; each round pays for a new request, its job
    // and the execution.
    const std::string sql = hr_client::HrBatchFormulaSql(hr_client::hbfAge, "");
    for (auto _ : state) {
        platform::IQELRequest request(hj::HrServiceID);
        auto& job = request.Add<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Exec);
        job.Data.SqlText = sql;
        request.Execute();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEmployees);
}
BENCHMARK(BM_AgeFormulaThroughTheJob)->Unit(benchmark::kMillisecond);

void BM_AgePlainEngineUpdate(benchmark::State& state) {
    TAgeBench b;
    auto& db = *b.session.Database();
    // Year difference, less one while this year's birthday is still ahead: born 1980-06-15 and
    // seen on 2026-03-01, '03-01' sorts before '06-15', so 46 - 1 = 45. Comparing as text works
    // because month and day are zero-padded.
    const std::string sql =
        "update Hr_EmpBaseInfo set Age = case when strftime('%m-%d','now') >= strftime('%m-%d', Birthday) then "
        "cast(strftime('%Y','now') as integer) - cast(strftime('%Y', Birthday) as integer) else "
        "cast(strftime('%Y','now') as integer) - cast(strftime('%Y', Birthday) as integer) - 1 end";
    for (auto _ : state) db.Execute(sql);
    state.SetItemsProcessed(int64_t(state.iterations()) * kEmployees);
}
BENCHMARK(BM_AgePlainEngineUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
