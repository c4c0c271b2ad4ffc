// Payroll outputs at scale:
// - the withholding income-tax declaration of 100,000 employees: the two
//   sums, the row statement and the GBK file, through the declaration
//   dialog as a user exports it; beside a plain select of the same rows
//   through the same text query in the same run (the limit);
// - the payslip layout of a pay-off table of 10,000 employees (caption and
//   value rows in segments, page breaks and page set-up).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "K8_DataModuleGz.h"
#include "K8_Frame_GzPersonalIncomeTax.h"
#include "K8_Util_GzCommFunc.h"
#include "K8_Util_GzWagePrint.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/gridview.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/tempdir.h"

using namespace payroll_client;
namespace pj = platform::payroll_jobs;

namespace {

// Measures the export of an income-tax declaration and the layout of payslips. A shared fixture
// fills the database with employees and one salary row for each, answers the payroll jobs and
// creates the data module. The export benchmark drives the dialog over these rows and writes a
// file, while the select benchmark only reads them, as a lower bound for the export. The payslip
// benchmark uses neither fixture nor database: it fills a grid in memory and has the printer lay
// it out repeatedly.
constexpr int kDeclarationEmployees = 100000;
constexpr int kPayslipEmployees = 10000;
constexpr int kPayslipColumns = 24;  // row number and 23 printable columns

// The service reference comes from the session, which must stay declared first. The data module
// sits behind a pointer so that it can be created after the rows, the login and the job answers
// are in place; it is destroyed before the session.
struct TTaxBench {
    platform::testing::TTestSession session;
    platform::TFakeService& service;
    std::unique_ptr<TK8GzDm> dm;
    platform::testing::TTempDir dir{"gz_tax_bench"};

    TTaxBench() : service(session.Service(pj::GzServiceID)) {
        auto& db = *session.Database();
        db.ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, PrntCode) values "
            "(1, '001', '本单位', 1, 'G1', 'G1', '|1|');"
            "insert into Gz_GzLB (RwID, StdCode, StdName, DkMoney, StartYear, StartPeriod, GzYear, GzPeriod, "
            "GzSerialNo, PeriodCount, IsMultiPay) values (1, '001', '在职人员', 5000, 2025, 1, 2026, 3, 1, 12, 0);");
        {
            platform::TSqlDatabase::Transaction tx(db);
            // The salary row's EmployeeID equals the employee's RwID, so the join in the select
            // benchmark finds exactly one salary row for each employee.
            for (int e = 1; e <= kDeclarationEmployees; ++e) {
                db.Execute("insert into Gz_EmployeeInfo (RwID, GzLbID, EmpGuid, EmployeeCode, EmployeeName, BMID, "
                           "IDCardNum) values (?, 1, ?, ?, ?, 1, ?)",
                           {e, fmt::format("{{E{}}}", e), fmt::format("{:06}", e), fmt::format("职员{}", e),
                            fmt::format("1101011990{:08}", e)});
                // Taxable income is the pay above 5000, and the tax is a tenth of it: employee
                // 4500 gets pay 6500, taxable income 1500 and tax 150. Every 3000th employee has
                // no taxable income and no tax.
                db.Execute("insert into Gz_SalarySum (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, SumOfShouldPayOff, "
                           "ShouldTaxIncome, TaxRate, Tax) values (?, 1, ?, 2026, 3, ?, ?, 0.1, ?)",
                           {e, e, 5000.0 + e % 3000, double(e % 3000), (e % 3000) * 0.1});
            }
            tx.Commit();
        }
        // The login falls in March 2026, the year and period of the wage category and of all
        // salary rows.
        session.Login(platform::EncodeDate(2026, 3, 31));
        service.Answer<pj::TGzLbInfoMngJob>(pj::jm_GzLbInfo_List, [this](pj::TGzLbInfoMngJob& job) {
            job.AddRecordSet(session.Database()->Query("select * from Gz_GzLB order by StdCode"));
        });
        // The empty handler answers without data, so the employees are those inserted above.
        service.AnswerAll<pj::TGzEmpInfoFromHrJob>([](pj::TGzEmpInfoFromHrJob&) {});
        dm = std::make_unique<TK8GzDm>();
        dm->RegisterObjFilter();
    }
};

TTaxBench& TaxBench() {
    static TTaxBench bench;
    return bench;
}

// The declaration as a user exports it: the dialog filled, "导出(&O)", the file written.
void BM_TaxDeclaration100k(benchmark::State& state) {
    TTaxBench& bench = TaxBench();
    // The path lies in the fixture's temporary directory and stays the same, so each iteration
    // exports to the same file.
    const std::string file = (bench.dir.path / "申报.csv").string();
    size_t bytes = 0;
    for (auto _ : state) {
        // The handler must be registered before OpenFrame, because a modal dialog holds its caller
        // until it closes. It plays the user's part: it fills the fields, exports and then closes
        // the dialog, and it is registered again for each opening.
        bench.session.User().ExpectModalFrame(TFrmPersonalIncomeTax::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
            auto& dlg = dynamic_cast<TFrmPersonalIncomeTax&>(frame);
            dlg.SpnMonth.SetText("3");
            dlg.EdtCode.SetText("A01");
            dlg.EdtPath.SetText(file);
            // The hint is announced before the export that raises it.
            bench.session.User().ExpectHint("导出成功");
            dlg.Execute("导出(&O)");
            dlg.Execute("取消(&C)");
        });
        platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TFrmPersonalIncomeTax::K8ClassID, nullptr, 1);
        // Throws if the file does not exist, so a first export that writes nothing ends the run
        // instead of giving a good time.
        bytes = std::filesystem::file_size(file);
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kDeclarationEmployees) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["file bytes"] = double(bytes);
}

// The limit: a plain select of the same rows through the same text query, every field read.
void BM_PlainSelect100k(benchmark::State& state) {
    // Called for its effect: it makes sure the database is filled even when this benchmark runs
    // alone. The query below does not go through the returned object.
    TTaxBench& bench = TaxBench();
    (void)bench;
    size_t cells = 0;
    for (auto _ : state) {
        platform::IQELRecordSet rows = GzRunQuery(
            "select Employeeinfo.IDCardNum, Employeeinfo.EmployeeName, GzSum.SumofShouldPayoff, GzSum.ShouldTaxIncome, "
            "GzSum.Taxrate, GzSum.Tax from gz_salarysum GzSum join gz_employeeinfo Employeeinfo on "
            "GzSum.employeeid=Employeeinfo.rwid where GzSum.GzPeriod=3 and gzSum.GZLBID=1 and GzSum.GzYear=2026");
        // Reset in each iteration, so it ends as the count of one pass. Six fields without nulls
        // in 100,000 rows make 600,000.
        cells = 0;
        for (rows->First(); !rows->Eof(); rows->Next())
            for (int f = 0; f < rows->FieldCount(); ++f) cells += rows->Fields(f).Value().IsNull() ? 0 : 1;
        benchmark::DoNotOptimize(cells);
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kDeclarationEmployees) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// A pay-off result grid: captions in row 1, 10,000 employees, the total row last.
void FillPayOffGrid(platform::TK8GridView& grid) {
    // Cells are filled from index 1, so each count is one above the last index used: columns reach
    // 24 of 25. Row 1 holds the captions, rows 2 to 10,001 the employees and row 10,002 the total,
    // which makes 10,003 rows.
    grid.SetColCount(kPayslipColumns + 1);
    grid.SetRowCount(kPayslipEmployees + 3);
    grid.SetCells(1, 1, "行号");
    grid.SetCells(2, 1, "姓名");
    for (int c = 3; c <= kPayslipColumns; ++c) grid.SetCells(c, 1, fmt::format("工资项{}", c - 2));
    for (int e = 0; e < kPayslipEmployees; ++e) {
        const int row = 2 + e;
        grid.SetCells(1, row, std::to_string(e + 1));
        grid.SetCells(2, row, fmt::format("职员{}", e));
        // The whole part varies with employee and column, and the decimals repeat the column
        // number: employee index 2000 in column 5 gives 14005 % 9000, so 5005.05. Values from 1000
        // up give the thousands separator something to do.
        for (int c = 3; c <= kPayslipColumns; ++c) grid.SetCells(c, row, fmt::format("{}.{:02}", (e * 7 + c) % 9000, c));
    }
    grid.SetCells(2, kPayslipEmployees + 2, "合计");
}

void BM_PayslipLayout10k(benchmark::State& state) {
    platform::TK8GridView grid;
    FillPayOffGrid(grid);
    // The printer receives the grid's address; the grid is declared before it and therefore
    // outlives it.
    TK8GzWagePrinter printer(&grid);
    printer.Settings.WageColCount = 8;
    printer.Settings.ThousandsSeparator = true;
    for (auto _ : state) {
        // The column count is set before the layout is rebuilt, and both steps are timed in each
        // iteration.
        printer.SetWageColCount(printer.Settings.WageColCount, printer.PrintableCols());
        printer.ReSetPrintInfo(false);
        benchmark::DoNotOptimize(printer.WageGrid().RowCount());
    }
    state.counters["payslips/s"] =
        benchmark::Counter(double(kPayslipEmployees) * double(state.iterations()), benchmark::Counter::kIsRate);
    // The row count of the last layout, which shows how many grid rows the payslips took up.
    state.counters["payslip rows"] = double(printer.WageGrid().RowCount());
}

}  // namespace

// The export and the select share one fixture, so its filling happens once, before the first loop
// that needs it, and is part of neither time.
BENCHMARK(BM_TaxDeclaration100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainSelect100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PayslipLayout10k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
