// Batch modify over 10,000 employees: the rows of a definition of three
// columns fetched into the screen's grid, and "+1" on the age of the rows
// shown (the update job and the fetch after it), with the service's batch
// job answered on the embedded database; beside one plain engine update of
// the same rows (the limit).
#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>

#include "K8_DM_Hr.h"
#include "K8_Frame_BatchModify.h"
#include "K8_Frame_HrBatchSet.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/bizatoms.h"
#include "platform/jobs/hr_tables.h"
#include "platform/local/sqlanswer.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"

namespace hj = platform::hr_jobs;

namespace {

constexpr int kEmployees = 10000;

// Doubled braces print as single ones, and the number is padded to twelve digits: 1 gives
// {0E000000-0000-0000-0000-000000000001}. The inserted rows and the frame's selection both use it,
// so they match.
std::string Guid(int e) { return fmt::format("{{0E000000-0000-0000-0000-{:012}}}", e); }

// Stands in for the user: the dialogs the frame would open are answered in code, so a query or an
// update runs through without waiting for input.
class TBenchBatchModify : public hr_client::TBatchModifyFrame {
public:
    K8_CLASS(TBenchBatchModify, 0x1276FF16);
    std::string Guids;

protected:
    // The atom's type tells which dialog is asked for. The employee selection gets the prepared
    // list and is confirmed, the update dialog gets its SQL; any other atom is left as it is. Each
    // case returns 1.
    int OpenModal(platform::ClassID, platform::TQELBase* atom) override {
        if (auto* select = dynamic_cast<platform::THrFilterEmpSelect*>(atom)) {
            select->Data.EmpGuids = Guids;
            select->Data.Confirmed = true;
        } else if (auto* update = dynamic_cast<hr_client::TBatchUpdateAtom*>(atom)) {
            update->UpdateSql = "Update Hr_EmpBaseInfo Set Age=Age+1";
        }
        return 1;
    }
};
K8_REGISTER_FRAMES(TBenchBatchModify);

// Everything a benchmark needs: filled table, service answers, saved definition and open frame.
// Each benchmark function builds its own, outside its timed loop, so the ages changed by one do
// not carry over to another.
struct TBatchBench {
    platform::testing::TTestSession session{platform::TAppSettings{{"SQLType", "2"}, {"AppVer_HrAllOrg", "1"}}};
    platform::TFakeService service{hj::HrServiceID};
    hr_client::TK8DMHr dm;
    TBenchBatchModify* frame = nullptr;
    std::string ids;

    // The order matters: the rows and the job answers come first, then the definition is saved,
    // and only then is the frame shown that works with them.
    TBatchBench() {
        auto& db = *session.Database();
        {
            platform::TSqlDatabase::Transaction tx(db);
            auto st = db.Prepare("insert into Hr_EmpBaseInfo (RwID, EmpGuid, BillTag, BillCode, EmpName, Age, Mobile)"
                                 " values (?, ?, 601, ?, ?, ?, ?)");
            for (int e = 1; e <= kEmployees; ++e) {
                st.Execute({platform::Variant(int32_t(e)), platform::Variant(Guid(e)),
                            platform::Variant(fmt::format("E{:05}", e)), platform::Variant(fmt::format("职员{}", e)),
                            platform::Variant(int32_t(20 + e % 40)), platform::Variant(fmt::format("139{:08}", e))});
                // Gives "1,2,3" without a leading comma, for the IN list of the plain update.
                ids += (e > 1 ? "," : "") + std::to_string(e);
            }
            tx.Commit();
        }
        // Plays the service's part. For a fetch the job's SqlText is just a condition, placed into
        // a select on the labelled table; for an update it is the complete statement. Other
        // methods get no rows and run nothing.
        service.AnswerAll<hj::TBatchThingJob>([](hj::TBatchThingJob& job) {
            const auto& label = platform::TableLabelByID(uint32_t(job.Data.TableId));
            auto& ctx = platform::SqlAnswerContext();
            if (job.Method() == hj::jm_BatchThing_Fetch) {
                // Sorting by RwID keeps the row order the same from one fetch to the next.
                auto rs = ctx.Connection().OpenRecordSet(
                    fmt::format("select * from {} where {} order by RwID", label.TableName(), job.Data.SqlText));
                label.LoadCacheItems(*rs, job);
            } else if (job.Method() == hj::jm_BatchThing_Update) {
                platform::RunSqlAnswer(ctx, {job.Data.SqlText});
            }
        });
        hr_client::TBatchThingSet thing;
        thing.SetContext(&session.Context());
        thing.Table.TableID = int32_t(hj::tbl_Hr_EmpBaseInfo);
        thing.Table.TableName = "Hr_EmpBaseInfo";
        hr_client::TFieldCollection all;
        hr_client::HrFetchFieldCollection(hj::tbl_Hr_EmpBaseInfo, all);
        // The result of FieldByName is dereferenced at once, so a name added here must exist in
        // the table's field collection.
        for (const char* name : {"EmpName", "Age", "Mobile"})
            thing.DisplayFields.Add<hr_client::TFieldItem>().Assign(*all.FieldByName(name));
        // Age is the one column open to modification, which the "+1" update relies on.
        thing.ModifyFields.Add<hr_client::TFieldItem>().Assign(*all.FieldByName("Age"));
        thing.SaveAs("Hr_EmpBaseInfo", "人员批量", true, hr_client::BatchThingInfoType, 1);
        dm.RegisterObjFilter();
        hr_client::TOrgRange range;
        frame = dynamic_cast<TBenchBatchModify*>(
            platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TBenchBatchModify::K8ClassID, &range));
        // Filled after ShowFrame, since the list lives in the frame, and before the first query,
        // whose selection dialog hands it over. The result reads 'guid1','guid2' with each GUID in
        // quotes.
        for (int e = 1; e <= kEmployees; ++e) frame->Guids += (e > 1 ? ",'" : "'") + Guid(e) + "'";
    }
};

void BM_BatchModifyFetch(benchmark::State& state) {
    TBatchBench b;
    for (auto _ : state) b.frame->DoQuery();
    // The grid holds two rows beyond the employees, so a full fetch shows 10,002. Checked once
    // after the loop, outside the timing, against the last fetch.
    if (b.frame->grdData.RowCount() != kEmployees + 2) state.SkipWithError("not every row shown");
    state.SetItemsProcessed(int64_t(state.iterations()) * kEmployees);
}
BENCHMARK(BM_BatchModifyFetch)->Unit(benchmark::kMillisecond);

void BM_BatchModifyUpdate(benchmark::State& state) {
    TBatchBench b;
    // Fills the grid first, untimed, because the update works on the rows shown.
    b.frame->DoQuery();
    for (auto _ : state) b.frame->DoUpdate();  // the update job and the fetch after it
    state.SetItemsProcessed(int64_t(state.iterations()) * kEmployees);
}
BENCHMARK(BM_BatchModifyUpdate)->Unit(benchmark::kMillisecond);

void BM_PlainEngineUpdate(benchmark::State& state) {
    TBatchBench b;
    auto& db = *b.session.Database();
    // Names every employee by RwID, so the engine also has to match 10,000 listed keys, as an
    // update limited to chosen rows would.
    const std::string sql = "update Hr_EmpBaseInfo set Age = Age + 1 where RwID in (" + b.ids + ")";
    for (auto _ : state) db.Execute(sql);
    state.SetItemsProcessed(int64_t(state.iterations()) * kEmployees);
}
BENCHMARK(BM_PlainEngineUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
