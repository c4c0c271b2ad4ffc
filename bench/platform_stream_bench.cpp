// Streaming a job of 1,000, 10,000 and 100,000 items of a 36-field record,
// both ways (reading into the same job again, and into a new one), beside a
// memcpy of the same bytes in cache and from memory (the physical limit).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/heap.h"
#include "platform/platcore.h"

namespace bench {

enum TModifyType : uint8_t { ymtSbs, ymtKzs };

// 36 fields: texts, integers, amounts, a Boolean and a one-byte enumeration.
struct TPlanLine {
    std::string JHZYBH, JHText1;
    int32_t ND = 0, YF = 0;
    std::string JHText3;
    int32_t DWID = 0;
    std::string JHText2, JHZT;
    int32_t IsDB = 0;
    double Kzzb = 0, Ljsb = 0;
    TModifyType ModifyType = ymtSbs;
    std::string ErrMsg;
    bool IsSucceed = false;
    std::string DWMC, JHDH, SBLXName, JHZTName, JEDWName, JHXZ, FSZT, JHLX, JHLXName, SBLX, ZT1, ZJXZ, JHText4,
        ZKZS_BZ, JHMC, HZBHZT;
    platform::Currency Amount;
    double Sb1 = 0;
    std::string SJBH_BZ, ZSB_BZ, JHWZ, DWBHs;
};
K8_RECORD(TPlanLine, JHZYBH, JHText1, ND, YF, JHText3, DWID, JHText2, JHZT, IsDB, Kzzb, Ljsb, ModifyType, ErrMsg,
          IsSucceed, DWMC, JHDH, SBLXName, JHZTName, JEDWName, JHXZ, FSZT, JHLX, JHLXName, SBLX, ZT1, ZJXZ, JHText4,
          ZKZS_BZ, JHMC, HZBHZT, Amount, Sb1, SJBH_BZ, ZSB_BZ, JHWZ, DWBHs);
          K8_RECORDS_DEFINE(TPlanLine);

class TBenchItem : public platform::TQELRecordObj<platform::TQELCollectionItem, TPlanLine> {
public:
    K8_CLASS(TBenchItem, 0x7E000001);
};

class TBenchJob : public platform::TQELRecordObj<platform::TQELCollection, TPlanLine> {
public:
    K8_CLASS(TBenchJob, 0x7E000002);
    K8_ITEM_CLASS(TBenchItem);
};

void Fill(TPlanLine& d, int i) {
    const std::string n = std::to_string(i);
    d.JHZYBH = "JH2024-" + n;
    d.JHText1 = "一般公共预算";
    d.ND = 2024;
    d.YF = i % 12 + 1;
    d.DWID = 1000 + i;
    d.JHText2 = "月度计划";
    d.JHZT = "01";
    d.Kzzb = 12345.67 + i;
    d.Ljsb = 2345.5;
    d.ModifyType = ymtKzs;
    d.IsSucceed = true;
    d.DWMC = "某某市财政局第" + n + "科";
    d.JHDH = "D" + n;
    d.SBLXName = "正常上报";
    d.JHZTName = "录入中";
    d.JEDWName = "元";
    d.JHXZ = "01";
    d.FSZT = "02";
    d.JHLX = "10";
    d.JHLXName = "财政直接支付";
    d.SBLX = "11";
    d.ZT1 = "01";
    d.ZJXZ = "1";
    d.ZKZS_BZ = "Y";
    d.JHMC = "2024年用款计划汇总" + n;
    d.HZBHZT = "03";
    d.Amount = platform::Currency::FromRaw(123456789 + i);
    d.Sb1 = 99.5;
    d.SJBH_BZ = "N";
    d.ZSB_BZ = "N";
    d.JHWZ = "02";
    d.DWBHs = "'001','002','003'";
}

struct Sample {
    TBenchJob job;
    platform::TQELBlob blob;
    explicit Sample(int items) {
        if (platform::RecordOf<TPlanLine>().Fields().size() != 36) std::abort();
        Fill(job.Data, 0);
        for (int i = 0; i < items; ++i) Fill(job.Add<TBenchItem>().Data, i);
        blob = platform::SaveObjectToBlob(job);
    }
};

// One sample per size, made on first use.
const Sample& TheSample(int items) {
    static std::map<int, std::unique_ptr<Sample>> samples;
    auto& s = samples[items];
    if (!s) s = std::make_unique<Sample>(items);
    return *s;
}

void Report(benchmark::State& state, const Sample& s) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.blob.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.counters["bytes"] = double(s.blob.size());
}

void BM_StreamWrite(benchmark::State& state) {
    const Sample& s = TheSample(int(state.range(0)));
    platform::TQELBlob out;
    for (auto _ : state) {
        out.clear();
        {
            platform::TQELWriter w(out);
            platform::WriteObjectFrame(w, s.job);
        }
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, s);
}

// Writing the job into a new blob each time (a request saving its job):
// beside BM_NewBlobCopy, which allocates a blob of the same size and copies
// the bytes into it.
void BM_StreamWriteNew(benchmark::State& state) {
    const Sample& s = TheSample(int(state.range(0)));
    for (auto _ : state) {
        platform::TQELBlob out = platform::SaveObjectToBlob(s.job);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, s);
}

void BM_NewBlobCopy(benchmark::State& state) {
    const Sample& s = TheSample(int(state.range(0)));
    for (auto _ : state) {
        platform::TQELBlob out(s.blob.data(), s.blob.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Report(state, s);
}

// Reading into the same job again and again (a frame that reloads its job).
void BM_StreamRead(benchmark::State& state) {
    const Sample& s = TheSample(int(state.range(0)));
    TBenchJob job;
    for (auto _ : state) {
        platform::TQELReader r(s.blob);
        platform::ReadObjectFrame(r, job);
        benchmark::DoNotOptimize(job.Count());
    }
    Report(state, s);
}

// Reading into a new job each time (and freeing it).
void BM_StreamReadFresh(benchmark::State& state) {
    const Sample& s = TheSample(int(state.range(0)));
    for (auto _ : state) {
        TBenchJob job;
        platform::TQELReader r(s.blob);
        platform::ReadObjectFrame(r, job);
        benchmark::DoNotOptimize(job.Count());
    }
    Report(state, s);
}

// A truly first read, as the first read of a process: no items kept from an
// earlier read to read into, and the pages the previous job used handed
// back to the kernel, so the read faults in fresh memory. Only the read is
// timed; freeing the job and handing back its memory are not.
void BM_StreamReadFirst(benchmark::State& state) {
    const Sample& s = TheSample(int(state.range(0)));
    platform::KeepFreedItems(false);
    std::optional<TBenchJob> job;
    for (auto _ : state) {
        job.emplace();
        platform::TQELReader r(s.blob);
        platform::ReadObjectFrame(r, *job);
        benchmark::DoNotOptimize(job->Count());
        state.PauseTiming();
        job.reset();
        malloc_trim(0);
        state.ResumeTiming();
    }
    platform::KeepFreedItems(true);
    Report(state, s);
}

void BM_LoadObjectFromBlob(benchmark::State& state) {
    const Sample& s = TheSample(int(state.range(0)));
    for (auto _ : state) {
        auto job = platform::LoadObjectFromBlob(s.blob);
        benchmark::DoNotOptimize(job.get());
    }
    Report(state, s);
}

void BM_Memcpy(benchmark::State& state) {
    const Sample& s = TheSample(int(state.range(0)));
    std::vector<char> dst(s.blob.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), s.blob.data(), s.blob.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    Report(state, s);
}

// The same copy from and to memory the caches do not hold: copies in turn
// over at least 128 MB each way.
void BM_MemcpyCold(benchmark::State& state) {
    const Sample& s = TheSample(int(state.range(0)));
    const size_t n = s.blob.size();
    const size_t copies = std::max<size_t>((size_t(128) << 20) / n + 1, 2);
    std::vector<char> src(n * copies), dst(n * copies);
    for (size_t i = 0; i < copies; ++i) std::memcpy(&src[i * n], s.blob.data(), n);
    size_t i = 0;
    for (auto _ : state) {
        std::memcpy(&dst[i * n], &src[i * n], n);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        i = (i + 1) % copies;
    }
    Report(state, s);
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000)->Arg(100000); }
BENCHMARK(BM_StreamWrite)->Apply(Sizes);
BENCHMARK(BM_StreamWriteNew)->Apply(Sizes);
BENCHMARK(BM_NewBlobCopy)->Apply(Sizes);
BENCHMARK(BM_StreamRead)->Apply(Sizes);
BENCHMARK(BM_StreamReadFresh)->Apply(Sizes);
BENCHMARK(BM_StreamReadFirst)->Apply(Sizes);
BENCHMARK(BM_LoadObjectFromBlob)->Apply(Sizes);
BENCHMARK(BM_Memcpy)->Apply(Sizes);
BENCHMARK(BM_MemcpyCold)->Apply(Sizes);

// Measured as the long-running processes run (the shell keeps freed memory).
[[maybe_unused]] const bool kHeapKept = (platform::KeepFreedMemory(), true);

}  // namespace bench

K8_REGISTER_CLASSES(bench::TBenchItem, bench::TBenchJob);

BENCHMARK_MAIN();
