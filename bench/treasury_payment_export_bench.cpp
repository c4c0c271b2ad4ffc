// The direct-payment exchange file of a summary with 100,000 lines: the
// export frame reads the summary, writes the GBK text and scrambles it into
// the chosen file (items/s = lines/s).
#include <benchmark/benchmark.h>

#include <string>

#include "K8_Frame_ZJZFExport.h"
#include "K8_TBLB_JZZF.h"
#include "K8_Util_SynchronousData.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

namespace {

// Times a whole export as a user would run it, through the modal frame. Three treasury tables are
// created and filled with one summary, its lines and one payee account, then the session logs in.
// Each iteration queues the file choice, passes a filter naming the summary and reads the outcome
// back from that same filter.
constexpr int kLines = 100000;

void BM_ExportSummary100kLines(benchmark::State& state) {
    platform::testing::TTestSession session;
    auto& db = *session.Database();
    for (const char* t : {"JZZF_ZJZFSQ", "JZZF_ZJZFSQMX", "JC_SKZH"})
        db.ExecScript(platform::CreateTableSql(*treasury_jobs::FindTreasuryTableByName(t)));
    db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '总局', 1)");
    db.Execute("insert into JZZF_ZJZFSQ (RWID, SQDBH, ND, XLH, DWID, ZJXZDM, ZCLX_DM, SQSJ, MC) values "
               "(1, 'HZ1', 2026, '00001', 1, '11', '01', '2026-03-05', '汇总单')");
    db.Execute("insert into JC_SKZH (RwID, StdCode, StdName, SKRQC, KHYHQC) values "
               "(1, 'ZH1', '收款', '某某建筑工程有限公司', '工商银行城关支行')");
    {
        // A single transaction and one prepared statement keep the setup of 100,000 lines short.
        // It is committed before the login and the export.
        platform::TSqlDatabase::Transaction tx(db);
        // HZDBH 'HZ1' ties each line to the summary's SQDBH and to the filter's BillNo, and ZHBH
        // 'ZH1' matches the account inserted above. Changing one of them alone breaks the link.
        auto insert = db.Prepare("insert into JZZF_ZJZFSQMX (RWID, SQDBH, HZDBH, JZZFZCLX_DM, ZFFS_DM, YSKMBM, XMBH, "
                                 "JJFLBH, SQJE, CZPFJE, ZHBH, YSZBBH) values (?, ?, 'HZ1', '1', '10', '2010101', 'XM1', "
                                 "'30201', ?, ?, 'ZH1', ?)");
        for (int i = 1; i <= kLines; ++i)
            insert.Execute({i, "SQ" + std::to_string(i), 1000.25 + i, 1000.25 + i, "ZB" + std::to_string(i % 97)});
        tx.Commit();
    }
    session.Login(platform::EncodeDate(2026, 3, 15), 1);
    treasury_client::TPrivateWorkFolder dir;
    const std::string target = (dir.Path() / "summary.da_").string();
    for (auto _ : state) {
        // Each pass starts without the target file; removing a missing one on the first pass is no
        // error.
        std::filesystem::remove(target);
        // Queued before the frame is shown, because the modal call below doesn't return until the
        // export is over.
        session.User().ExpectSaveFile(target);
        // A new filter per iteration keeps an earlier Succeeded from hiding a failed export.
        treasury_models::TZJZFSQSBCZFilter filter;
        filter.BillNo = "HZ1";
        platform::GetFrameMgr().ShowModalFrame(nullptr, treasury_client::ZJZFExportFrameID, &filter);
        if (!filter.Succeeded) state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}
BENCHMARK(BM_ExportSummary100kLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
