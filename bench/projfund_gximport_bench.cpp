// The dBASE project import of 10,000 and 50,000 rows: each row looks up or
// creates its four code rows and its project and writes its investment plan
// of eight lines, every batch sent as the SQL call record and answered on
// the embedded database, all in one unit of work. Items per second are rows
// of the file; the larger file must cost at most 6 times the smaller.
// The progress texts go to the fixture's scripted user, which keeps them.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "XMZJFixture.h"
#include "K8_Util_XMZJ_ImportGX.h"
#include "K8_Util_XMZJModel_NewBills.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/remote/builtinanswer.h"
#include "platform/remote/service.h"
#include "platform/testing/tempdir.h"

namespace {

namespace fs = std::filesystem;

struct TDbfField {
    std::string Name;
    char Type;  // 'C' or 'N'
    uint8_t Length;
    uint8_t Decimals = 0;
};

void Put16(std::string& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// A dBASE III file of rows (GBK texts).
void WriteDbf(const fs::path& path, const std::vector<TDbfField>& fields,
              const std::vector<std::vector<std::string>>& rows) {
    uint16_t recordSize = 1;
    for (const auto& f : fields) recordSize = uint16_t(recordSize + f.Length);
    std::string out;
    out += char(0x03);
    out += char(126);
    out += char(12);
    out += char(15);
    Put32(out, uint32_t(rows.size()));
    Put16(out, uint16_t(32 + 32 * fields.size() + 1));
    Put16(out, recordSize);
    out.append(20, '\0');
    for (const auto& f : fields) {
        std::string name = f.Name;
        name.resize(11, '\0');
        out += name;
        out += f.Type;
        out.append(4, '\0');
        out += char(f.Length);
        out += char(f.Decimals);
        out.append(14, '\0');
    }
    out += char(0x0D);
    for (const auto& row : rows) {
        out += ' ';
        for (size_t i = 0; i < fields.size(); ++i) {
            std::string v = platform::toGbk(row[i]);
            v.resize(std::min<size_t>(v.size(), fields[i].Length));
            if (fields[i].Type == 'N') out += std::string(fields[i].Length - v.size(), ' ') + v;
            else out += v + std::string(fields[i].Length - v.size(), ' ');
        }
    }
    out += char(0x1A);
    std::ofstream(path, std::ios::binary) << out;
}

fs::path ProjectFile(const fs::path& folder, int count) {
    std::vector<TDbfField> fields = {{"XMMC", 'C', 40}, {"XMBH", 'C', 20}, {"LRJH", 'C', 20}, {"XXDM", 'C', 10},
                                     {"XXMC", 'C', 30}, {"JHLX", 'C', 20}, {"JSXZ", 'C', 20}, {"XMLX", 'C', 20},
                                     {"JSDD", 'C', 30}, {"XMFZ", 'C', 10}, {"QSND", 'C', 4},  {"ZZND", 'C', 4},
                                     {"SJKG", 'C', 8},  {"ZBMJ", 'N', 12, 2}, {"CSHU", 'N', 4}};
    for (int x : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59,
                  60, 61, 62, 63, 64})
        fields.push_back({"x" + std::to_string(x), 'N', 12, 4});
    const char* kinds[] = {"01计划本年竣工", "02下年续建计划", "03下年新建计划"};
    std::vector<std::vector<std::string>> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> row = {fmt::format("项目{}号楼", i), fmt::format("P{:06d}", i), kinds[i % 3],
                                        fmt::format("X{}", i % 10), fmt::format("建设单位{}", i % 10),
                                        fmt::format("{:02d}计划类别", i % 5), fmt::format("{:02d}性质", i % 4),
                                        fmt::format("{:02d}用途", i % 6), "东校区", "张三", "2025", "2027",
                                        "20250315", "1234.50", "6"};
        for (int x = 0; x < 32; ++x) row.push_back(fmt::format("{:.4f}", 0.5 + (i % 7) * 0.25 + x * 0.01));
        rows.push_back(std::move(row));
    }
    const fs::path path = folder / fmt::format("XMJH{}.DBF", count);
    WriteDbf(path, fields, rows);
    return path;
}

// The platform's default service answering the SQL call on the database,
// keeping no log of the calls (the tests' fake service keeps every call).
class TPlainService : public platform::IQELService {
public:
    TPlainService() { platform::RegisterService(0, *this); }
    ~TPlainService() override { platform::UnregisterService(0, *this); }
    void ExecuteJob(platform::TQELJob& job, const platform::TQELRequestInfo& request) override {
        if (!platform::AnswerBuiltIn(job, request)) throw platform::EQELException("no answer for the job");
    }
    void ExecuteSimpleCall(platform::TQELSimpleCallContext& call) override {
        if (!platform::AnswerBuiltIn(call)) throw platform::EQELException("no answer for the call");
    }
};

void BM_ProjectImport(benchmark::State& state) {
    const int count = int(state.range(0));
    if (projfund_models::XMZJNewBillsUnit().Counter() < 1) state.SkipWithError("the bill models are not loaded");
    platform::testing::TTempDir dir("xmzj_gxbench_");
    const fs::path file = ProjectFile(dir.path, count);
    for (auto _ : state) {
        state.PauseTiming();
        {
            projfund_jobs::testkit::TXMZJFixture f;
            TPlainService service;
            state.ResumeTiming();
            projfund_client::TXMZJGXImport(f.session.Context()).Run(file, projfund_client::TXMZJGXImport::ikProjects);
            state.PauseTiming();
            if (f.Count("select count(*) from JJ_ProjIvstPlan_I") != 8LL * count) state.SkipWithError("lines missing");
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ProjectImport)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
