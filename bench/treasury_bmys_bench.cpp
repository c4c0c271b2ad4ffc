// The departmental-budget exchange: reading a clean-up result file of
// 50,000 project lines into sections and checked fields (items/s =
// lines/s), and the coding pass of an export of 60 tables (50 MB) through
// the test coder (bytes/s).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "K8_Frame_YS_XMQLJGImppas.h"
#include "K8_Util_BMYSExchange.h"
#include "K8_Util_SynchronousData.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace treasury_client;

// Two independent benchmarks share the constants below. The first builds one result text in
// memory, then times splitting it into sections and checking the fields of each line in the second
// section. The second binds a coder to the test library, writes tables into a private folder,
// lists them by pattern and times the coding pass over that list. Input is built ahead of each
// state loop, so only the parsing or coding is measured.
constexpr int kProjectLines = 50000;
constexpr int kTables = 60;
constexpr std::size_t kExportBytes = 50u * 1024 * 1024;

// Names pair with the tab-separated fields by position, 33 of each, so a change here must be
// matched in the line built by CleanupFile.
const std::vector<std::string> kFields = {
    "ysnf", "xmdm", "km",   "xmmc", "zgdwdm", "xmfzr", "zw",   "xmlx", "xmsx",  "qsnf",  "jsnf",
    "cgfs", "psfs", "kpjy", "pfwh", "pfrq",   "xmqk",  "xmpx", "xmzt", "by1",   "ysbz",  "xmdm0",
    "zgmc", "sx",   "dmbz", "xmpx2", "xmpx3", "grop",  "xfsj", "xmlb", "sjk",   "jys",   "dwdm"};
const std::vector<std::string> kNumeric = {"ysnf", "qsnf", "jsnf", "xmpx", "jys", "xfsj"};

// Rows of equals signs separate the sections. The header line lands in section 0 and the project
// lines in section 1, which is the one the benchmark checks.
std::string CleanupFile() {
    std::string text = "2009\t140005\tx\t第五中学\r\n======================\r\n";
    for (int i = 0; i < kProjectLines; ++i) {
        text += "2009\tXM" + std::to_string(i) + "\t2050201\t项目" + std::to_string(i) + "\t140\t张三\t科长\t1\t2\t2009\t2011";
        // Fills positions 11 to 16, cgfs to xmqk, with text that is not checked as a number.
        for (int k = 11; k < 17; ++k) text += "\tv";
        // Continues at position 17 (xmpx = i). Counting the empty fields, 2009 falls on 28 (xfsj),
        // 12.5 on 31 (jys) and 005 on 32 (dwdm), so the names in kNumeric all meet numbers.
        text += "\t" + std::to_string(i) + "\t1\tB1\t\t\t名称\t\t\t\t\t\t2009\tLB1\tK1\t12.5\t005\r\n";
    }
    return text + "======================\r\nHZ1\t汇总\t\t\t2009\t\t\t2050201\t\t5\tLB1\r\n"
                  "======================\r\n2009\ta\tb\t001\t一班\t140005\r\n";
}

void BM_CleanupFile50000Lines(benchmark::State& state) {
    const std::string text = CleanupFile();
    for (auto _ : state) {
        auto sections = SplitCleanupSections(text);
        for (const auto& line : sections[1]) CheckNumericFields(kFields, SplitFields(line), kNumeric, line);
        benchmark::DoNotOptimize(sections);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kProjectLines);
}
BENCHMARK(BM_CleanupFile50000Lines)->Unit(benchmark::kMillisecond);

// Goes two levels up from the running program: /b/bench/x gives /b/lib/libbmys_testcoder.so. If
// the link can't be read, the path becomes a relative one under lib.
std::string TestCoder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "lib" / "libbmys_testcoder.so").string();
}

void BM_CodingPass60Tables50MB(benchmark::State& state) {
    // The session carries the library setting, so it is created before the coder binds and, as the
    // earlier local, is destroyed after it.
    platform::testing::TTestSession session(platform::TAppSettings{{"BMYSCoderLibrary", TestCoder()}});
    TBMYSCoder coder;
    bool bound = true;
    coder.Bind([&](const std::string&) { bound = false; }, [&](const std::string&) { bound = false; });
    if (!bound) {
        state.SkipWithError("test coder not found");
        return;
    }
    TPrivateWorkFolder dir;
    // Integer division gives 873,813 bytes per table, 52,428,780 in all and 20 short of
    // kExportBytes. That is why the byte rate uses the file sizes summed below.
    std::string table(kExportBytes / kTables, 'x');
    // Lines of 64 bytes: 63 digits, then a newline at indexes 63, 127 and so on.
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = (i % 64 == 63) ? '\n' : char('0' + i % 10);
    for (int t = 0; t < kTables; ++t) {
        const auto path = dir.Path() / ("2010140t" + std::to_string(100 + t) + ".txt");
        WriteTextTable(path.string(), table);
    }
    std::vector<std::string> files, uncoded;
    GetFileList(files, (dir.Path() / "*.txt").string());
    std::size_t bytes = 0;
    for (const auto& f : files) bytes += fs::file_size(f);
    for (auto _ : state) benchmark::DoNotOptimize(RunCodingPass(coder, files, 0, uncoded));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_CodingPass60Tables50MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
