// An approval file ("*.AUD") of 10,000 and of 100,000 bill GUIDs: the
// approval package written as the file's one hexadecimal line and read back.
// Bytes per second are the file's bytes, written and read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "K8_Util_ASSERT_DataPackage.h"
#include "K8_Util_BillAuditProc.h"
#include "platform/datapack/dpkengine.h"

namespace {

namespace fs = std::filesystem;

void BM_ApprovalFile(benchmark::State& state) {
    const int bills = int(state.range(0));
    platform::TK8RootDataPackage root;
    assets_client::TAuditProc::SetDpk(root);
    auto& audit = root.Add<assets_jobs::TK8AuditDataPackage>();
    audit.Data.BillType = 176;
    for (int i = 0; i < bills; ++i)
        audit.Data.BillGUIDs.push_back(platform::StringToGUID(fmt::format("{{00000000-0000-0000-0000-{:012X}}}", i)));
    const fs::path file = fs::temp_directory_path() / fmt::format("k8bench-approval-{}-{}.AUD", ::getpid(), bills);
    int64_t bytes = 0;
    for (auto _ : state) {
        assets_client::TAuditProc::SaveDpkToFile(root, file.string());
        platform::TK8RootDataPackage back;
        assets_client::TAuditProc::LoadDpkFromFile(back, file.string());
        if (back.Count() != 1 ||
            dynamic_cast<assets_jobs::TK8AuditDataPackage&>(*back.Items(0)).Data.BillGUIDs.size() != size_t(bills))
            state.SkipWithError("the approval file did not read back");
        bytes += 2 * int64_t(fs::file_size(file));
    }
    state.SetBytesProcessed(bytes);
    fs::remove(file);
}
BENCHMARK(BM_ApprovalFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
