// Data synchronisation: importing a scrambled file of 200,000 rows over three
// tables (unscramble, check, parse, typed row values, one upload per table)
// against the fake treasury service. items/s = rows/s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_SynchronousData.h"
#include "K8_job_JZZF.h"
#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/controls.h"
#include "platform/testing/fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace treasury_client;

// Imports one scrambled file into a new session per iteration. Setup writes the mapping files and
// the data file once; the benchmark points the session's configuration folder at them, creates the
// target tables and registers the service's answer. Only constructing the importer and its
// GetOtherData call are timed, with session setup and teardown kept inside the paused stretches.
constexpr int kLines = 100000, kTypes = 50000, kMethods = 50000;

// Binary mode leaves the CRLF line ends as written, and the stream closes with the statement, so
// the next reader sees the whole file.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

struct Setup {
    TPrivateWorkFolder cfg;
    std::string file;
    Setup() {
        // Each line pairs a table with the section name used in the data file: JZZF_XVYKJH is read
        // from #MX#.
        WriteText(cfg.Path() / "Map.txt", "JZZF_XVYKJH$MX$\r\nJC_ZCLX$ZCLX$\r\nJC_ZFFS$ZFFS$\r\n");
        // Table column first, file column second: LSBH comes from BH. The right-hand names must
        // match those in the section's & line.
        WriteText(cfg.Path() / "JZZF_XVYKJH.txt", "LSBH$BH$\r\nYF$YF$\r\nSBJE$JE$\r\nLRSJ$SJ$\r\nZFFS_DM$FS$\r\n");
        WriteText(cfg.Path() / "JC_ZCLX.txt", "StdCode$DM$\r\nStdName$MC$\r\nStartFlag$QY$\r\n");
        WriteText(cfg.Path() / "JC_ZFFS.txt", "StdCode$DM$\r\nStdName$MC$\r\nStartFlag$QY$\r\n");
        // A section is its #name#, a $ line, the & line of column names, the rows and a closing *.
        // Fields end with @.
        std::string text = "#MX#\r\n$5@0@1@\r\n&BH@YF@JE@SJ@FS@key@\r\n";
        for (int i = 0; i < kLines; ++i)
            text += "L" + std::to_string(i) + "@" + std::to_string(i % 12 + 1) + "@" + std::to_string(i % 997) +
                    ".25@2026-03-15@10@K" + std::to_string(i) + "@\r\n";
        text += "*\r\n#ZCLX#\r\n$3@0@1@\r\n&DM@MC@QY@key@\r\n";
        // The Chinese names are converted to GBK here, while the ASCII parts are the same bytes in
        // either encoding.
        for (int i = 0; i < kTypes; ++i)
            text += "T" + std::to_string(i) + "@" + toGbk("类型") + std::to_string(i) + "@Y@T" + std::to_string(i) + "@\r\n";
        text += "*\r\n#ZFFS#\r\n$3@0@1@\r\n&DM@MC@QY@key@\r\n";
        for (int i = 0; i < kMethods; ++i)
            text += "F" + std::to_string(i) + "@" + toGbk("方式") + std::to_string(i) + "@N@F" + std::to_string(i) + "@\r\n";
        text += "*\r\n";
        const fs::path plain = cfg.Path() / "plain.txt";
        WriteText(plain, text);
        file = (cfg.Path() / "data.cps").string();
        TFileEncrypt().encryptFile(plain.string(), file);
        // Leaves just the scrambled form of the data in the folder.
        fs::remove(plain);
    }
};

void BM_SyncImport200kRows(benchmark::State& state) {
    // Static, so the files are built once even when the library calls this function again.
    static Setup setup;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The inner block ends while timing is paused, so destroying the importer, the bar and
            // the session is not counted.
            platform::testing::TTestSession session(TAppSettings{{"JZZFcfg", setup.cfg.Path().string()}});
            for (const char* t : {"JZZF_XVYKJH", "JC_ZCLX", "JC_ZFFS"})
                session.Database()->ExecScript(CreateTableSql(*treasury_jobs::FindTreasuryTableByName(t)));
            session.Database()->Execute(
                "insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '财政局', 1)");
            session.Login(EncodeDate(2026, 3, 1), 1);
            auto& service = session.Service(treasury_jobs::JZZFServiceID);
            // The handler leaves the job untouched. It has to be registered before the import
            // makes its uploads.
            service.Answer<treasury_jobs::TSynDataJob>(treasury_jobs::jm_SynData, [](treasury_jobs::TSynDataJob&) {});
            session.User().ExpectHint("数据导入成功！");
            TProgressBar bar;
            state.ResumeTiming();
            TSynchronousData importer(session.Context());
            importer.ProgressBar = &bar;
            importer.GetOtherData(setup.file);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    // 100,000 + 50,000 + 50,000 rows per iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * (kLines + kTypes + kMethods));
}
BENCHMARK(BM_SyncImport200kRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
