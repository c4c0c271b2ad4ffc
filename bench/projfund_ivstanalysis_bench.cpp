// The investment analysis by industry (投资分析, 按行业) over 100,000
// plan lines on the embedded database: the bare run of the builder's SQL
// text (every record read) against the investment-plan screen run on the
// same builder, grouped by industry and collapsed, with the subtotal and
// total rows and the ratio of every row. The screen may cost at most twice
// the bare run. Rows per second are the items processed.
#include <benchmark/benchmark.h>

#include <string>

#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "platform/analysis/fixqalys.h"
#include "platform/core/datetime.h"
#include "platform/core/heap.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"
#include "BenchQueryScreen.h"

namespace {

// Measured as the long-running processes run (the shell keeps freed memory).
[[maybe_unused]] const bool kHeapKept = (platform::KeepFreedMemory(), true);

// Tied to the data below: the plan headers go up to id 1000 and each takes 100 lines, so 1,000 x
// 100 = 100,000. With a larger value the extra lines would point at plans that have no header.
constexpr int kLines = 100000;

// The database, the login and the SQL text that both benchmarks share. The constructor fills the
// tables, logs in, and only then builds the text, because the builder works on the session's
// context.
struct TIvstData {
    // The lambda completes the settings before the session is constructed from them. As the first
    // member, the session is also destroyed last, after the service below.
    platform::testing::TTestSession session{[] {
        platform::TAppSettings s;
        s.Set("SQLType", "2");
        return s;
    }()};
    platform::TQELSqlQueryService sqlService;
    std::string sql;

    TIvstData() {
        auto& db = *session.Database();
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, PrntCode) values "
                   "(1, '001', '本单位', 1, 'G1', 'G1', '|1|')");
        // The columns are declared without types, and tables that exist already are left alone.
        // The inserts further down name no columns for these tables, so their values follow the
        // order given here; a column added here needs a value there.
        const std::pair<const char*, const char*> tables[] = {
            {"JC_FinacSrc", "RwID, StdCode, StdName, Level, OrgID"},
            {"JC_TargetProj", "RwID, StdCode, StdName, Level, WayID, KMID, AreaID"},
            {"JC_NewBudgetKM", "RwID, StdCode, StdName, Level"},
            {"JJ_TgtProjIvstPlan_H", "RwID, BillTag, Year, FileCode, SupFileCode, AdjustFlag, TgtProjID, MoneySrcID, OrgID"},
            {"JJ_TgtProjIvstPlan_I", "RwID, MstrID, ProjID, Money, APRTMoney, UnAPRTMoney, NewBudKMID"},
        };
        for (const auto& [name, columns] : tables)
            db.Execute(std::string("create table if not exists ") + name + " (" + columns + ")");
        // Of these tables only JC_ProjWay gets rows here, since the analysis groups by it.
        for (const char* attr : {"JC_BuildUnit", "JC_ProjectType", "JC_ProjectProp", "JC_PlanType", "JC_ProjectScale",
                                 "JC_ProjectUse", "JC_ProjectPivot", "JC_ProjSpanArea", "JC_BuildState", "JC_ProjWay",
                                 "JC_ConfirmUnit", "JC_BuildArea", "JC_BudgetKM", "JC_MngRelat"})
            db.Execute(std::string("create table if not exists ") + attr + " (RwID, StdCode, StdName, Level)");
        // Each column has its own try, so one that is already there does not keep the later ones
        // from being added.
        for (const char* column : {"BuildUnitID", "ProjTypeID", "ProjPropID", "PlanTypeID", "ProjScaleID", "ProjUseID",
                                   "ProjPivotID", "ProjAreaID", "MngRelatID", "BuildStatID", "ProjWayID", "CfmUnitID",
                                   "BuildAreaID", "KMID"})
            try {
                db.Execute(std::string("alter table JC_Project add column ") + column);
            } catch (const std::exception&) {  // the catalogue has it already
            }
        // Two hundred projects in twenty industries; 1,000 plans of 100 lines.
        db.Execute("insert into JC_ProjWay with recursive n(x) as (select 1 union all select x + 1 from n where x < 20) "
                   "select x, printf('W%02d', x), '行业' || x, -1 from n");
        // Project x gets industry 1 + x % 20: project 1 goes to 2, project 19 to 20, project 20 to
        // 1. That makes ten projects for each of the twenty industries.
        db.Execute("insert into JC_Project (RwID, StdCode, PrntCode, StdName, Level, OrgID, ProjWayID) "
                   "with recursive n(x) as (select 1 union all select x + 1 from n where x < 200) "
                   "select x, printf('P%03d', x), printf('P%03d', x), '工程' || x, 1, 1, 1 + x % 20 from n");
        db.Execute("insert into JC_FinacSrc values (1, '01', '财政资金', -1, 1)");
        db.Execute("insert into JJ_TgtProjIvstPlan_H with recursive n(x) as (select 1 union all select x + 1 from n "
                   "where x < 1000) select x, 350, 2026, 'F' || x, '', 0, null, 1, 1 from n");
        db.Execute("insert into JJ_TgtProjIvstPlan_I with recursive n(x) as (select 1 union all select x + 1 from n "
                   "where x < " + std::to_string(kLines) + ") select x, 1 + (x - 1) / 100, 1 + x % 200, "
                   "1000 + x % 997, 100 + x % 541, 900 + x % 456, null from n");
        session.Login(platform::EncodeDate(2026, 6, 30));
        sql = Builder()->BuildSQL();
    }
    // Both benchmarks get their query from here, so the bare text and the screen cannot drift
    // apart in their settings. Each call makes a new builder that the caller owns; it keeps a
    // pointer to the session's context, so the session must outlive it.
    std::unique_ptr<projfund_client::TQalysIvstPlan> Builder() {
        auto b = std::make_unique<projfund_client::TQalysIvstPlan>();
        b->SetUIContext(&session.Context());
        b->SetIvstPlanType(projfund_client::iptProjWay);
        return b;
    }
};

// Built on the first call and kept until the process ends. The library may call a benchmark
// function several times to find its iteration count, and the data is still inserted only once,
// before the timed loop starts.
TIvstData& Data() {
    static TIvstData data;
    return data;
}

// The query is opened inside the loop, so running it is timed together with reading it. Summing
// Money makes the loop fetch a value from every record, and DoNotOptimize keeps the compiler from
// dropping that work.
void BM_IvstAnalysisBareSQL(benchmark::State& state) {
    TIvstData& d = Data();
    for (auto _ : state) {
        auto rs = d.session.Context().OpenRecordSet(d.sql);
        double sum = 0;
        for (rs->First(); !rs->Eof(); rs->Next()) sum += rs->FieldByName("Money").AsFloat();
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = double(rs->RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_IvstAnalysisBareSQL)->Unit(benchmark::kMillisecond);

// Opens the screen anew in each iteration with its own builder, so building the SQL text is part
// of the time here, while the bare run uses the finished text.
void BM_IvstAnalysisScreenByIndustry(benchmark::State& state) {
    TIvstData& d = Data();
    for (auto _ : state) {
        int gridRows = 0;
        const int rows = bench::RunQueryScreen(d.session.User(), 0x1259002f, d.Builder(), &gridRows);
        // A join that loses or doubles plan lines would make the timing meaningless, so any count
        // other than kLines marks the run as failed.
        if (rows != kLines) state.SkipWithError("not every plan line shown");
        state.counters["gridRows"] = double(gridRows);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_IvstAnalysisScreenByIndustry)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
