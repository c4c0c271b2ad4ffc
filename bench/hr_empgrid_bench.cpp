// The personnel file's grid of all listed employees: a department of
// 10,000 employees shown in the all mode with ten browse columns (the
// statement over the listed GUIDs through the bill-view job, the rows into
// the grid), beside a plain walk of the same select on the database that
// reads the same cells as text (the limit).
#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>

#include "K8_DM_Hr.h"
#include "K8_Frame_EmpInfo.h"
#include "platform/billdesign/billviewset.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/hr_tables.h"
#include "platform/local/billstoreservice.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"

namespace hj = platform::hr_jobs;

namespace {

// Compares the time the personnel frame takes to rebuild its employee grid with the time a bare
// read of the same rows takes. One shared fixture inserts the employees, stores a view of ten
// columns, answers the organization and employee jobs and then opens the frame with the whole
// department listed. The first benchmark rebuilds that frame's grid. The second takes the
// statement the frame last used and walks its result directly, so it depends on the fixture having
// filled the grid beforehand.
constexpr int kEmployees = 10000;
const std::string kCorp = "{0A000000-0000-0000-0000-000000000001}";
const std::string kDept = "{0A000000-0000-0000-0000-000000000002}";
const char* const kColumns[] = {"BillCode", "EmpName", "IdCard", "Birthday", "SexID",
                                "Age",      "Duty",    "Mobile", "BankAccount", "EmpOrderInDept"};

// The number is e + 1, padded with zeros to twelve digits: e = 0 gives
// {0E000000-0000-0000-0000-000000000001}. The doubled braces in the format string produce the
// literal ones around the GUID.
std::string EmpGuidOf(int e) { return fmt::format("{{0E000000-0000-0000-0000-{:012}}}", e + 1); }

// The session is declared first, so it is built before the service and the data module and
// destroyed after them. The frame is a plain pointer that this struct does not delete.
struct TEmpGridBench {
    platform::testing::TTestSession session{platform::TAppSettings{{"SQLType", "2"}, {"AppVer_HrAllOrg", "1"}}};
    platform::TFakeService service{hj::HrServiceID};
    hr_client::TK8DMHr dm;
    hr_client::TK8HrEmpInfoFrame* frame = nullptr;

    TEmpGridBench() {
        session.Local().Install<platform::TK8BillStoreService>();
        auto& db = *session.Database();
        db.ExecScript("insert into Hr_EmpType (RwID, StdCode, StdName) values (23, '01', '在职人员')");
        {
            // All inserts share one transaction and one prepared statement. The enclosing block
            // ends both before the rest of the setup uses the database.
            platform::TSqlDatabase::Transaction tx(db);
            auto st = db.Prepare(
                "insert into Hr_EmpBaseInfo (RwID, EmpGuid, BillTag, BillCode, EmpName, DeptGuid, EmpStatusID, IdCard,"
                " Birthday, SexID, Age, Duty, Mobile, BankAccount, EmpOrderInDept) values (?, ?, 601, ?, ?, ?, 23, ?, ?,"
                " ?, ?, ?, ?, ?, ?)");
            // The values cycle with e: employee 30 gets code E00030, birthday 1980-01-03, sex 1
            // and age 50. The order number is e itself, so no two employees share a place in the
            // department and sorting by it is unambiguous.
            for (int e = 0; e < kEmployees; ++e)
                st.Execute({platform::Variant(int32_t(e + 1)), platform::Variant(EmpGuidOf(e)),
                            platform::Variant(fmt::format("E{:05}", e)), platform::Variant(fmt::format("职员{}", e)),
                            platform::Variant(kDept), platform::Variant(fmt::format("11010519800101{:04}", e)),
                            platform::Variant(fmt::format("1980-01-{:02} 00:00:00", e % 28 + 1)),
                            platform::Variant(int32_t(e % 2 + 1)), platform::Variant(int32_t(20 + e % 40)),
                            platform::Variant("职员"), platform::Variant(fmt::format("139{:08}", e)),
                            platform::Variant(fmt::format("6222{:012}", e)), platform::Variant(int32_t(e))});
            tx.Commit();
        }
        // The stored view of the basic-information bill: ten columns.
        platform::TBillViewSet set;
        set.Data.BillID = hr_client::EmpBaseInfoBillNumber;
        set.Data.TableID = hj::tbl_Hr_EmpBaseInfo;
        const auto& head = *platform::TableLabelOfID(hj::tbl_Hr_EmpBaseInfo);
        // Each name in kColumns must exist in the table label, because the column found is
        // dereferenced at once for its caption.
        for (const char* name : kColumns) {
            auto& item = set.Items.Add();
            item.Data.FieldName = name;
            item.Data.Caption = head.FindColumnLabelByName(name)->Caption();
        }
        platform::IQELRequest save(platform::BillStoreServiceID);
        save.Add<platform::TBillViewSetJob>(platform::bvmSaveViewSet).SetViewSet(&set);
        save.Execute();

        // Two rows form the tree: the company and, with the company's GUID as its parent, the
        // department. The department's code 0101 and name make up the node text selected further
        // down, so a change here must be repeated there.
        service.Answer<hj::TQueryOrgJob>(hj::jm_QueryOrg_Load, [](hj::TQueryOrgJob& job) {
            job.Data.Found = true;
            auto& rs = job.AddRecordSet();
            for (const char* f : {"OrgGuid", "OrgParent", "StdCode", "StdName", "PrntCode"})
                rs.AddField(f, platform::dtString, 60);
            rs.AddField("NodeTypeId", platform::dtSmallInt, 2);
            using V = platform::Variant;
            rs.AppendRow({V(kCorp), V(std::string(hj::EmptyGuidStr)), V("01"), V("总公司"), V("|1|"), V(int32_t(4062))});
            rs.AppendRow({V(kDept), V(kCorp), V("0101"), V("人事科"), V("|1|2|"), V(int32_t(4063))});
        });
        // The query runs whenever the job is answered, not when the handler is registered. Fields
        // are copied by position, so the select list must keep the order of the fields added
        // below, with the integer order number last.
        service.Answer<hj::TQueryEmpJob>(hj::jm_QueryEmp_Load, [this](hj::TQueryEmpJob& job) {
            auto rows = session.Database()->Query(
                "select '总公司', EmpGuid, '人事科', EmpName, DeptGuid, EmpOrderInDept from Hr_EmpBaseInfo order by "
                "EmpOrderInDept");
            auto& rs = job.AddRecordSet();
            for (const char* f : {"CorpName", "EmpGuid", "DeptName", "EmpName", "DeptGuid"})
                rs.AddField(f, platform::dtString, 60);
            rs.AddField("EmpOrderInDept", platform::dtInteger, 4);
            for (rows->First(); !rows->Eof(); rows->Next())
                rs.AppendRow({rows->Fields(0).Value(), rows->Fields(1).Value(), rows->Fields(2).Value(),
                              rows->Fields(3).Value(), rows->Fields(4).Value(), rows->Fields(5).Value()});
        });
        dm.RegisterObjFilter();
        hr_client::TOrgRange range;
        frame = dynamic_cast<hr_client::TK8HrEmpInfoFrame*>(
            platform::GetFrameMgr().ShowFrame(nullptr, nullptr, hr_client::TK8HrEmpInfoFrame::K8ClassID, &range));
        // The department must be selected before the all mode is executed; the row check that
        // follows relies on both steps.
        frame->Select("tvOrg", "(0101)人事科");
        frame->Execute("所有");
        // Both benchmarks compute their rates from kEmployees and not from rows counted, so a grid
        // of any other size has to stop the setup here.
        if (frame->GridRowIDs().size() != size_t(kEmployees))
            throw std::runtime_error(fmt::format("grid rows {}", frame->GridRowIDs().size()));
    }
};

TEmpGridBench& Bench() {
    // Built on the first call, which both benchmarks make ahead of their timed loops. If the
    // constructor throws, the static stays uninitialized and the next call tries again.
    static TEmpGridBench bench;
    return bench;
}

// The grid rebuilt as the mode switch and 列选 rebuild it.
void BM_AllEmployeesGrid(benchmark::State& state) {
    auto& b = Bench();
    for (auto _ : state) {
        b.frame->RebuildGrid("t_r0.DeptGuid,t_r0.EmpOrderInDept");
        benchmark::DoNotOptimize(b.frame->BillViewGrid.RowCount());
    }
    // The total over all iterations is divided by the measured time: 5 iterations in 2 seconds
    // give 50,000 / 2 = 25,000 rows/s.
    state.counters["rows/s"] =
        benchmark::Counter(double(kEmployees) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same select on the database, every cell read as text.
void BM_PlainWalkOfTheSameSelect(benchmark::State& state) {
    auto& b = Bench();
    // The statement is fetched and resolved once, outside the loop, so only running it and reading
    // its rows are timed.
    const std::string sql = platform::TBillDsgnLiquidateSetting::ResolveTables(b.frame->LastGridStatement());
    // Adds up over all iterations and is not reported; it gives the text reads a result that the
    // compiler must keep.
    size_t bytes = 0;
    for (auto _ : state) {
        auto rs = b.session.Database()->Query(sql);
        for (rs->First(); !rs->Eof(); rs->Next())
            for (int c = 0; c < rs->FieldCount(); ++c) bytes += rs->Fields(c).AsString().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kEmployees) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_AllEmployeesGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalkOfTheSameSelect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
