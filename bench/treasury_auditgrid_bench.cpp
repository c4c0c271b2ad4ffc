// The departmental-budget audit result grid under 100,000 failing formula
// instances (100 formulas failing 1,000 times each, from the scripted
// formula provider): every instance writes its row (unit, codes, values,
// difference), each formula its title and header, and the grid grows a
// block of rows at a time. Counter: audit_ms (the whole audit, from the
// statistics job to the trimmed grid), rows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "K8_Frame_YS_YSLR.h"
#include "K8_TBLB_JZZF.h"
#include "K8_job_JZZF.h"
#include "K8_job_YSLR.h"
#include "K8_job_ZFXM.h"
#include "platform/core/filter.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"
#include "platform/testing/scriptedformulas.h"

namespace {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
namespace ZFXM = treasury_jobs::K8_job_ZFXM;

// Together these give 100 × 1,000 = 100,000 instances, the number the statistics job also reports.
constexpr int kFormulas = 100;
constexpr int kFailuresEach = 1000;

// The batch and the login unit as the client data module answers them.
class TEnvironment : public TQELBase, public TQELFilterParticipant {
public:
    // Registration lasts exactly as long as the object, so no filter event is sent to a destroyed
    // environment.
    TEnvironment() { RegisterObjFilter(); }
    ~TEnvironment() override { UnregisterObjFilter(); }
    // Keeps the base class's definitions and adds two handlers, told apart by the type of the atom
    // they take.
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &TEnvironment::Batch);
        d.Define(this, &TEnvironment::Org);
    }
    void Batch(TQELFilterEvent& e, TYSPCInfoFilter& atom) {
        // Only mode 1 is answered; in other modes the event is left unhandled and the atom
        // untouched.
        if (e.Mode != 1) return;
        atom.Data.YSND = 2026;
        atom.Data.YSPCID = 5;
        atom.Data.SBPCID = 6;
        atom.Data.YSPCName = "二上";
        e.Handled = true;
    }
    void Org(TQELFilterEvent& e, TOrgInfoFilter& atom) {
        if (e.Mode != 1) return;
        // Agrees with the first Sys_OrgUnit row inserted below (id 1, level 2) and with the unit
        // passed to Login.
        atom.OrgID = 1;
        atom.OrgLevel = 2;
        e.Handled = true;
    }
};

void BM_AuditResultGrid(benchmark::State& state) {
    platform::testing::TTestSession session;
    auto& db = *session.Database();
    for (const char* t : {"JC_YSKM", "JC_YSXM"}) db.ExecScript(CreateTableSql(*FindTreasuryTableByName(t)));
    db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '教育局', 2), "
               "(2, '001001', '一中', -2)");
    // Id 31 is the value that the statistics job and each failing instance refer to.
    db.Execute("insert into JC_YSKM (RwID, StdCode, StdName) values (31, '2050201', '学前教育')");
    session.Login(EncodeDate(2026, 3, 10), 1);
    // Has to exist before the frame is opened, so that the frame's questions about batch and unit
    // find an answer. Being declared after the session, it also unregisters before the session
    // goes away.
    TEnvironment environment;
    auto& treasury = session.Service(JZZFServiceID);
    // Supplies the one unit of the organisation tree; its code and name form the caption "(001001)
    // 一中" selected further down.
    treasury.Answer<ZFXM::TOrgQueryJob>(ZFXM::jm_YSOrgQuery_Load, [](ZFXM::TOrgQueryJob& job) {
        auto& it = static_cast<ZFXM::TOrgQueryJobItem&>(job.Add());
        it.Data.OrgID = 2;
        it.Data.OrgCode = "001001";
        it.Data.OrgName = "一中";
        it.Data.YSZTCode = "01";
    });
    // The code lists hold one id per line, each ended by CR LF: unit 2 and account 31, the same
    // pair the instances carry.
    treasury.Answer<TYSSHTJJob>(jm_YSSH_GetYSLRSHTJ, [](TYSSHTJJob& job) {
        job.Data.DWCodes = "2\r\n";
        job.Data.KMCodes = "31\r\n";
        job.Data.Count = kFormulas * kFailuresEach;
        job.Data.IsSucceed = true;
    });
    auto formulas = TScriptedFormulaProvider::Install(session.Context());
    formulas->Tables = {"YSLR01_SR", "YSLR02_JBZC"};
    formulas->Instances.reserve(size_t(kFormulas) * kFailuresEach);
    // For f = 3 and i = 5 this adds a failure of 公式3 with the values 105 and 90, a difference of
    // 15. The differences run from 10 to 1,009, so no instance balances by accident.
    for (int f = 0; f < kFormulas; ++f)
        for (int i = 0; i < kFailuresEach; ++i)
            formulas->Fail("公式" + std::to_string(f), "公式" + std::to_string(f) + "应平衡", 100.0 + i, 90.0,
                           {"2", "31"});

    GetUIMgr().OpenFrame(nullptr, omNonModal, TK8FrmYSLR::K8ClassID);
    // The frame just opened is the last in the list of windows. The cast to a reference throws if
    // another kind of frame is there.
    auto& frame = dynamic_cast<TK8FrmYSLR&>(*GetFrameMgr().FrameWindows().back()->HostedFrame());
    // The unit is chosen before the loop, so loading its data is not counted in the audit's time.
    frame.Select("K8TVOrg", "(001001) 一中");
    double auditMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool passed = frame.ExcuteFormula();
        const auto t1 = std::chrono::steady_clock::now();
        // Holds only the latest audit, not a sum or a mean, which matches the single iteration
        // requested below.
        auditMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        benchmark::DoNotOptimize(passed);
    }
    state.counters["audit_ms"] = auditMs;
    // Read before CloseAll, because frame refers to a window that CloseAll closes.
    state.counters["rows"] = frame.K8GridView_SHJG.RowCount();
    GetFrameMgr().CloseAll();
}
BENCHMARK(BM_AuditResultGrid)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
