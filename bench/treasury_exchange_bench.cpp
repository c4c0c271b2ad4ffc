// The treasury exchange files: scrambling and restoring a 50 MB file through
// the file routines (bytes/s), and splitting 1,000,000 ".da_" lines of 33
// fields (items/s = lines/s).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "K8_Util_SynchronousData.h"

namespace {

// Measures the file scrambler in both directions and the splitting of delimited lines. The two
// file benchmarks share one lazily built set of files: a generated plain file, its scrambled form
// and a target for the restored text. The line benchmark needs no files and splits the same joined
// line over and over.
constexpr std::size_t kFileBytes = 50u * 1024 * 1024;

// Members are initialised in declaration order, so dir must stay ahead of the paths built from it.
// The constructor also writes the scrambled file, which lets the restoring benchmark run alone
// under a filter.
struct Files {
    treasury_client::TPrivateWorkFolder dir;
    std::string plain = (dir.Path() / "plan.txt").string();
    std::string scrambled = (dir.Path() / "plan.da_").string();
    std::string back = (dir.Path() / "back.txt").string();
    Files() {
        std::string bytes(kFileBytes, '\0');
        // Repeatable mixed bytes: the low 8 bits of the shifted product, so index 0 gives 0 and
        // index 1 gives 187.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 2654435761u) >> 13);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // encryptFile reads it.
        std::ofstream(plain, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        treasury_client::TFileEncrypt().encryptFile(plain, scrambled);
    }
};

Files& TheFiles() {
    // Built once, on the first call, which both callers make ahead of their timed loops.
    static Files files;
    return files;
}

void BM_Scramble50MB(benchmark::State& state) {
    auto& f = TheFiles();
    treasury_client::TFileEncrypt enc;
    for (auto _ : state) benchmark::DoNotOptimize(enc.encryptFile(f.plain, f.scrambled));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}
BENCHMARK(BM_Scramble50MB)->Unit(benchmark::kMillisecond);

void BM_Unscramble50MB(benchmark::State& state) {
    auto& f = TheFiles();
    treasury_client::TFileEncrypt enc;
    for (auto _ : state) benchmark::DoNotOptimize(enc.decryptFile(f.scrambled, f.back));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}
BENCHMARK(BM_Unscramble50MB)->Unit(benchmark::kMillisecond);

void BM_SplitMillionLines(benchmark::State& state) {
    std::vector<std::string> fields;
    // Of the 33 fields, 7 are empty (0, 5 to 30), 4 hold a timestamp (7, 14, 21, 28) and 22 an
    // amount. The test for 5 comes first, so index 0 is empty.
    for (int i = 0; i < 33; ++i) fields.push_back(i % 5 == 0 ? "" : i % 7 == 0 ? "2026-03-15 10:20:30" : "1234.56");
    const std::string line = treasury_client::JoinDaLine(fields);
    const int lines = 1000000;
    for (auto _ : state) {
        std::size_t total = 0;
        for (int i = 0; i < lines; ++i) total += treasury_client::SplitDaLine(line).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * lines);
}
BENCHMARK(BM_SplitMillionLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
