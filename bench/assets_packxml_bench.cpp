// The package XML of 10,000 and 100,000 asset-card rows (one balance-table
// package): written to a file and read back through the package XML writer
// and reader, beside pugixml's own parse of the same file. Reports the
// file's bytes per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <unistd.h>

#include "K8_DEC.h"
#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "K8_Util_DEC_CIXmlBuilder.h"
#include "platform/core/heap.h"
#include "platform/sql/sqldb.h"
#include "platform/data/tablelabel.h"

namespace {

struct Fixture {
    explicit Fixture(int kRows)
        : db(platform::TSqlDatabase::Open(":memory:")),
          conn(db),
          service(conn),
          file((std::filesystem::temp_directory_path() /
                ("k8_packxml_bench_" + std::to_string(kRows) + "_" + std::to_string(getpid()) + ".xml"))
                   .string()),
          rows(kRows) {
        const auto& label = platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_H);
        auto& table = package.AddTableItem(label);
        for (int i = 0; i < kRows; ++i) {
            auto& card = label.CreateEmptyCacheItem(table.Rows);
            card.FieldByName("RwID").SetAsInteger(i + 1);
            card.FieldByName("BillCode").SetAsString("ZC" + std::to_string(100000 + i));
            card.FieldByName("StdName").SetAsString(i % 2 ? "办公设备" : "专用设备");
            card.FieldByName("QTY").SetAsFloat(1 + i % 3);
            card.FieldByName("Price").SetAsFloat(1000.0 + (i % 997) * 37.13);
            card.FieldByName("DPRCTWayID").SetAsInteger(195 + i % 5);
            card.FieldByName("OrgnValue").SetAsFloat(1000.0 + (i % 997) * 37.13);
            card.FieldByName("ExptMonth").SetAsInteger(60 + (i % 7) * 12);
            card.FieldByName("UsedMonth").SetAsInteger(i % 60);
            card.FieldByName("RMValueRate").SetAsFloat(0.03);
            card.FieldByName("DPRCTTotal").SetAsFloat((i % 60) * 5.25);
            card.FieldByName("CurrValue").SetAsFloat(900.5 + i % 100);
            card.FieldByName("UseState").SetAsInteger(185);
            card.FieldByName("IsFuture").SetAsBoolean(i % 25 == 0);
        }
        assets_jobs::SavePackageXmlFile(service, package, file);
        bytes = std::filesystem::file_size(file);
    }
    ~Fixture() { std::filesystem::remove(file); }

    std::shared_ptr<platform::TSqlDatabase> db;
    platform::TSqlConnection conn;
    assets_jobs::TK8DBService service;
    assets_jobs::TTableDataPackage package;
    std::string file;
    int rows;
    uintmax_t bytes = 0;
};

// One package and file per size, made on first use.
Fixture& Data(int rows) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[rows];
    if (!f) f = std::make_unique<Fixture>(rows);
    return *f;
}

void Report(benchmark::State& state, const Fixture& f) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
    state.SetItemsProcessed(int64_t(state.iterations()) * f.rows);
    state.counters["MB"] = double(f.bytes) / 1e6;
}

void BM_WritePackageXml(benchmark::State& state) {
    Fixture& f = Data(int(state.range(0)));
    for (auto _ : state) assets_jobs::SavePackageXmlFile(f.service, f.package, f.file);
    Report(state, f);
}

// The process's resident memory and its peak since the last reset, in MB
// (/proc/self/status); writing 5 to /proc/self/clear_refs resets the peak.
double StatusMB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + std::strlen(key), nullptr) / 1024.0;
    return 0;
}
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_ReadPackageXml(benchmark::State& state) {
    Fixture& f = Data(int(state.range(0)));
    for (auto _ : state) {
        auto package = assets_jobs::LoadPackageXmlFile(f.service, f.file);
        benchmark::DoNotOptimize(package.get());
    }
    Report(state, f);
}

// The memory one read takes at its peak, the package it makes included: the
// freed memory the process keeps is handed back first (malloc_trim), so
// that every page the read needs shows in the peak resident size.
void BM_ReadPackageXmlPeakMemory(benchmark::State& state) {
    Fixture& f = Data(int(state.range(0)));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        ResetPeakMemory();
        const double before = StatusMB("VmRSS:");
        state.ResumeTiming();
        auto package = assets_jobs::LoadPackageXmlFile(f.service, f.file);
        benchmark::DoNotOptimize(package.get());
        state.PauseTiming();
        peak = std::max(peak, StatusMB("VmHWM:") - before);
        package.reset();
        state.ResumeTiming();
    }
    state.counters["peakMB"] = peak;
    state.counters["fileMB"] = double(f.bytes) / 1e6;
}

void BM_PugixmlParse(benchmark::State& state) {
    Fixture& f = Data(int(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(f.file.c_str()));
    }
    Report(state, f);
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(10000)->Arg(100000); }

// Measured as the long-running processes run (the shell keeps freed memory).
[[maybe_unused]] const bool kHeapKept = (platform::KeepFreedMemory(), true);
BENCHMARK(BM_WritePackageXml)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadPackageXml)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadPackageXmlPeakMemory)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PugixmlParse)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
