// A pay-off of 10,000 employees x 40 wage items: loaded into the grid with
// two group levels (department path and department) and their subtotals;
// every wage-item cell edited and the save batch built by the pay-off
// manager; beside a hand-written loop that makes the same update texts
// from the same values (the limit). And the pay-off calculated: loaded,
// every wage item after the first worked out from the items before it by
// its formula, in item order, on every row as the pay-off screen's
// evaluation does (each formula compiled once), and the save batch built; beside a hand-written loop
// doing the same arithmetic on the same rows and making the same texts.
// And the save of every edited cell through the payroll service's job
// (the statements bound to the rows, run on the embedded database), beside
// the same rows bound raw to one prepared update in one transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "K8_Util_GzQueryComm.h"
#include "K8_Util_QuickEvaluate.h"
#include "platform/core/text.h"
#include "platform/core/format.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/rightskit/authcert.h"
#include "platform/screens/gridview.h"
#include "platform/testing/fixture.h"

using namespace payroll_client;
namespace pj = platform::payroll_jobs;

namespace {

constexpr int kEmployees = 10000;
constexpr int kItems = 40;

// The pay-off rows the service answers: code, name, department path and
// name (40 departments under 8 paths), F1..F40 and the row identifier.
platform::IQELRecordSet PayOffRows() {
    static platform::IQELRecordSet rows = [] {
        auto rs = std::make_shared<platform::TQELRecordSet>();
        rs->AddField("a", platform::dtInteger);
        rs->AddField("EmployeeCode", platform::dtString, 30);
        rs->AddField("EmployeeName", platform::dtString, 60);
        rs->AddField("BmPrntCode", platform::dtString, 60);
        rs->AddField("BmName", platform::dtString, 60);
        for (int i = 1; i <= kItems; ++i) rs->AddField("F" + std::to_string(i), platform::dtCurrency);
        rs->AddField("Rwid", platform::dtInteger);
        std::vector<platform::Variant> row;
        for (int e = 0; e < kEmployees; ++e) {
            row.clear();
            row.emplace_back(int32_t(1));
            row.emplace_back(fmt::format("{:05}", e));
            row.emplace_back(fmt::format("职员{}", e));
            row.emplace_back(fmt::format("|{}|", e % 8));
            row.emplace_back(fmt::format("部门{:02}", e % 40));
            for (int i = 1; i <= kItems; ++i) row.emplace_back(double((e * 31 + i * 7) % 100000) / 10);
            row.emplace_back(int32_t(e + 1));
            rs->AppendRow(row);
        }
        return platform::IQELRecordSet(rs);
    }();
    return rows;
}

struct TPayOffBench {
    platform::testing::TTestSession session;
    platform::TFakeService& service;
    platform::TQELFilterParticipant frame;
    TPayOffBench() : service(session.Service(pj::GzServiceID)) {
        session.Database()->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, "
                                    "PrntCode) values (1, '001', '本单位', 1, 'G1', 'G1', '|1|')");
        session.Login(platform::EncodeDate(2026, 3, 31));
        auto cert = std::make_shared<platform::rightskit::TAuthCert>(session.Database());
        cert->SetAdministrator(session.Context().GetCurrUserGUID());
        session.Context().Interfaces().Register<platform::rightskit::TAuthCert>(platform::rightskit::IID_AuthCert(), cert);
        service.Answer<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Load, [](pj::TGzPayOffMngJob& job) { job.AddRecordSet(PayOffRows()); });
        // The pay-off rows the save updates.
        session.Database()->ExecScript(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(kEmployees) +
            ") insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo) "
            "select i, 1, i, 2026, 3, 0 from n");
        service.Answer<pj::TGzQueryJob>(pj::jm_GzQuery_Open, [](pj::TGzQueryJob& job) { job.AddRecordSet(PayOffRows()); });
    }
    template <class Q>
    void Prepare(Q& query, platform::TK8GridView& grid) {
        query.SetUiUtil(&frame);
        query.SetContext(&session.Context());
        query.SetCurrGrid(&grid);
        auto& fields = query.GetSelFields();
        fields.Clear();
        // The grouped columns in group order: department path, department, then the employee.
        fields.NewSelField(GzLabelEmployeeInfo, "BmPrntCode", true, true, 10, "部门路径");
        fields.NewSelField(GzLabelEmployeeInfo, "BmName", true, true, 10, "部门");
        fields.NewSelField(GzLabelEmployeeInfo, "EmployeeCode", true, true, 10, "职员编号");
        fields.NewSelField(GzLabelEmployeeInfo, "EmployeeName", true, true, 10, "姓名");
        for (int i = 1; i <= kItems; ++i) {
            auto& item = fields.NewSelField(GzLabelSalaryDetail, "F" + std::to_string(i), true, true, 8,
                                            "工资项" + std::to_string(i));
            item.Data.CanEdit = true;
        }
    }
};

// Load: the service's rows into the dataset, sorted by the two grouped
// columns, with a subtotal row per department and per path and the total.
void BM_LoadTwoGroupLevels(benchmark::State& state) {
    TPayOffBench bench;
    for (auto _ : state) {
        platform::TK8GridView grid;
        TGzPayOffQuery query;
        bench.Prepare(query, grid);
        query.GroupDepth = 2;
        query.SubTotalRows = true;
        query.Refresh();
        benchmark::DoNotOptimize(grid.RowCount());
    }
    state.counters["rows/s"] = benchmark::Counter(double(kEmployees) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The new amount of a cell: the value typed into it.
std::string NewAmount(int employee, int item) { return fmt::format("{}.{:02}", (employee + item) % 9000, item); }

// Edit every wage-item cell of the pay-off, then build the save batch.
void BM_EditAllAndBuildBatch(benchmark::State& state) {
    TPayOffBench bench;
    platform::TK8GridView grid;
    TGzPayOffMng mng;
    bench.Prepare(mng, grid);
    mng.Refresh();
    size_t bytes = 0;
    for (auto _ : state) {
        for (int row = GzFirstDataRow; row < grid.RowCount(); ++row)
            for (int i = 1; i <= kItems; ++i) {
                const int col = 5 + i;  // after the row number and the four employee columns
                grid.SetCells(col, row, NewAmount(row - GzFirstDataRow, i));
                grid.Cell(col, row).Tag = GzEditedCellTag;
            }
        bytes = size_t(mng.BuildSaveBatch().Rows.at(0)->RecordCount());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows/s"] = benchmark::Counter(double(kEmployees) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The limit: the same update texts from the same values in a plain loop.
void BM_HandWrittenUpdateLoop(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        std::string batch;
        for (int e = 0; e < kEmployees; ++e) {
            std::string statement;
            for (int i = 1; i <= kItems; ++i) {
                const platform::Currency amount =
                    platform::RoundCurr(platform::Currency::FromDouble(platform::StrToFloat(NewAmount(e, i))), 2);
                statement += (statement.empty() ? " update Gz_SalaryDetail set " : ",") + ("F" + std::to_string(i)) +
                             "=" + platform::CurrToStr(amount);
            }
            batch += statement + " where Rwid=" + std::to_string(e + 1) + ";\r\n";
        }
        bytes = batch.size();
        benchmark::DoNotOptimize(batch);
    }
    state.counters["rows/s"] = benchmark::Counter(double(kEmployees) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["batch bytes"] = double(bytes);
}

// The save of every wage-item cell edited: the job's statements and rows
// built from the cells, sent, and run bound on the embedded database.
void BM_SaveEditedPayOff(benchmark::State& state) {
    TPayOffBench bench;
    platform::TK8GridView grid;
    TGzPayOffMng mng;
    bench.Prepare(mng, grid);
    mng.Refresh();
    for (int row = GzFirstDataRow; row < grid.RowCount(); ++row)
        for (int i = 1; i <= kItems; ++i) {
            grid.SetCells(5 + i, row, NewAmount(row - GzFirstDataRow, i));
            grid.Cell(5 + i, row).Tag = GzEditedCellTag;
        }
    for (auto _ : state) mng.SaveInfo();
    state.counters["rows/s"] = benchmark::Counter(double(kEmployees) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The limit: the cells' texts read as cents and bound raw to one prepared
// update of the same table, one transaction.
void BM_RawBindingOfTheSameRows(benchmark::State& state) {
    TPayOffBench bench;
    sqlite3* db = bench.session.Database()->Handle();
    std::vector<std::string> texts;
    for (int e = 0; e < kEmployees; ++e)
        for (int i = 1; i <= kItems; ++i) texts.push_back(NewAmount(e, i));
    std::string sql = "update Gz_SalaryDetail set ";
    for (int i = 1; i <= kItems; ++i) sql += (i > 1 ? ",F" : "F") + std::to_string(i) + "=?";
    sql += " where Rwid=?";
    for (auto _ : state) {
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        for (int e = 0; e < kEmployees; ++e) {
            for (int i = 1; i <= kItems; ++i) {
                const platform::Currency amount = platform::RoundCurr(
                    platform::Currency::FromDouble(platform::StrToFloat(texts[size_t(e * kItems + i - 1)])), 2);
                sqlite3_bind_double(st, i, amount.ToDouble());
            }
            sqlite3_bind_int(st, kItems + 1, e + 1);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    }
    state.counters["rows/s"] = benchmark::Counter(double(kEmployees) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The formula of wage item i (2..40): the item before it plus a tenth, and
// the first item.
std::string ItemFormula(int i) {
    return fmt::format("GzValues(\"工资项{}\")*1.1+GzValues(\"工资项1\")", i - 1);
}

// Load, every item's formula in order on every pay-off row, save batch.
void BM_PayOffCalculation(benchmark::State& state) {
    TPayOffBench bench;
    size_t bytes = 0;
    for (auto _ : state) {
        platform::TK8GridView grid;
        TGzPayOffMng mng;
        bench.Prepare(mng, grid);
        mng.Refresh();
        for (int i = 2; i <= kItems; ++i) {
            const int col = 5 + i;  // after the row number and the four employee columns
            GzCalculateColumn(grid, col, ItemFormula(i));
        }
        bytes = size_t(mng.BuildSaveBatch().Rows.at(0)->RecordCount());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows/s"] = benchmark::Counter(double(kEmployees) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The limit: the same arithmetic on the same rows and the same update texts.
void BM_HandWrittenCalculation(benchmark::State& state) {
    const platform::IQELRecordSet rows = PayOffRows();
    const int first = rows->FindField("F1"), rwid = rows->FindField("Rwid");
    size_t bytes = 0;
    for (auto _ : state) {
        std::string batch;
        double f[kItems + 1];
        for (int e = 0; e < rows->RecordCount(); ++e) {
            for (int i = 1; i <= kItems; ++i) {
                const platform::TSqlValueRef v = rows->Cell(e, first + i - 1);
                f[i] = v.Kind == platform::TSqlValueKind::Integer ? double(v.Int) : v.Float;
            }
            std::string statement;
            for (int i = 2; i <= kItems; ++i) {
                const auto two = [](double x) { return platform::exprparse::TSyntaxParser::RoundValue(x, 2); };
                f[i] = platform::Currency::FromDouble(two(f[i - 1]) * 1.1 + two(f[1])).ToDouble();
                const platform::Currency amount = platform::RoundCurr(platform::Currency::FromDouble(f[i]), 2);
                statement += (statement.empty() ? " update Gz_SalaryDetail set " : ",") + ("F" + std::to_string(i)) +
                             "=" + platform::CurrToStr(amount);
            }
            batch += statement + " where Rwid=" + std::to_string(rows->Cell(e, rwid).Int) + ";\r\n";
        }
        bytes = batch.size();
        benchmark::DoNotOptimize(batch);
    }
    state.counters["rows/s"] = benchmark::Counter(double(kEmployees) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["batch bytes"] = double(bytes);
}

}  // namespace

BENCHMARK(BM_PayOffCalculation)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HandWrittenCalculation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadTwoGroupLevels)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditAllAndBuildBatch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HandWrittenUpdateLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveEditedPayOff)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawBindingOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
