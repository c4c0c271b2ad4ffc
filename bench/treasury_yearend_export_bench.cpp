// Batch export of the year-end application table: 200 units of the
// initiating level with 30 finance rows each, one workbook per unit (the
// unit's query, the sheet grid, the workbook write). items/s = workbooks/s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "K8_Frame_JZZF_SQBExport.h"
#include "K8_TBLB_JZZF.h"
#include "platform/analysis/fixqalys.h"
#include "platform/core/guid.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace treasury_client;

// Drives the batch export screen over a seeded database. Units, settings and finance rows are
// inserted first, linked by GUID text, then the session logs in and opens the screen once. Each
// iteration empties the output folder and queues the folder choice and closing message untimed,
// and times the export call alone.
constexpr int kUnits = 200, kRows = 30;

// Pads the number to eight digits, so 7 starts {00000007-. Units and finance rows both take their
// key from here, which makes OrgGuid and DWBH match.
std::string Guid(int n) {
    char text[64];
    std::snprintf(text, sizeof text, "{%08d-2222-3333-4444-555555555555}", n);
    return GUIDToHex32(StringToGUID(text));
}

void BM_BatchExport200Units(benchmark::State& state) {
    platform::testing::TTestSession session;
    TQELSqlQueryService sqlService;
    auto& db = *session.Database();
    // Creates just the tables the session doesn't have yet. Both names are compared in upper case,
    // so a table stored in another case still counts as present.
    for (const char* t : {"JC_XTPZ", "JC_JEDWPZ", "JC_DQYSPC", "JC_DZSBZT", "JZZF_NZJYZT", "JZZF_CZNZJY"})
        if (db.QueryValue("select count(*) from sqlite_master where upper(name) = upper(?)", {std::string(t)}).AsInt64() == 0)
            db.ExecScript(CreateTableSql(*treasury_jobs::FindTreasuryTableByName(t)));
    // Removes the units already there, leaving the head unit and the 200 added below.
    db.Execute("delete from Sys_OrgUnit");
    db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid, yqm) values (1, '001', '总局', 1, ?, '')",
               {Guid(1)});
    // The value '3' equals the LEVEL given to the 200 units below; the head unit has level 1.
    db.Execute("insert into jc_xtpz (RwID, StdCode, StdName, PZCS) values (1, 'YBYSORGLEVEL', '级次', '3')");
    db.Execute("insert into jc_dzsbzt (RwID, StdCode, StdName) values (1, '03', '已上报')");
    db.Execute("insert into JZZF_NZJYZT (RwID, ND, JYZT_DM, DWBH) values (1, '2025', '03', ?)", {Guid(1)});
    db.Execute("insert into jc_yskm (RwID, StdCode, StdName) values (1, '2010101', '行政运行')");
    // One transaction spans the 6,200 inserts: 200 units and 200 x 30 finance rows.
    db.Execute("begin");
    int id = 0;
    // Starts at 2 because RwID 1 is the head unit. Codes run from 001002 to 001201.
    for (int u = 2; u < kUnits + 2; ++u) {
        char code[16];
        std::snprintf(code, sizeof code, "001%03d", u);
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid, yqm) values (?, ?, ?, 3, ?, ?)",
                   {u, std::string(code), "单位" + std::to_string(u), Guid(u), "S" + std::to_string(u)});
        // Rows 0, 3, 6 and so on, 10 of the 30, get a SQJZHJ of 0 and the rest 12.5. The id runs
        // on across units up to 6,000.
        for (int r = 0; r < kRows; ++r)
            db.Execute("insert into JZZF_CZNZJY (RwID, ND, KMBM, DWBH, QNYSSHJ, PFYKJHSHJ, SQJZHJ) values "
                       "(?, '2025', '2010101', ?, ?, ?, ?)",
                       {++id, Guid(u), 1000.5 + r, 800.25 + r, r % 3 == 0 ? 0.0 : 12.5});
    }
    db.Execute("commit");
    session.Login(EncodeDate(2025, 12, 20), 1);
    auto* screen = dynamic_cast<TFrmSQBExport*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TFrmSQBExport::K8ClassID));
    // Null when no frame came back or it is of another class; the recorded failure text then
    // becomes the benchmark's error.
    if (!screen) {
        state.SkipWithError(session.User().Failure().c_str());
        return;
    }
    // The process id keeps runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("k8bench-yearend-" + std::to_string(::getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The expected message names unit 001 alone, the one unit that was given no finance rows.
        // Changing the seeded data can change this text.
        session.User().ExpectFolder(folder.string()).ExpectMessage(
            "财政结余为0的单位如下:\r\n\r\n单位:001 总局\r\n\r\n导出完成!");
        state.ResumeTiming();
        screen->DoSBCZ();
    }
    fs::remove_all(folder);
    // Closes the screen while the session it was opened in still exists.
    GetFrameMgr().CloseAll();
    state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_BatchExport200Units)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
