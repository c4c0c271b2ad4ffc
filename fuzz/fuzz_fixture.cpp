// libFuzzer target for the service fixture reader: any text read as a
// fixture is either taken or refused with EQELException naming the file;
// nothing may overflow, wrap, raise anything else or take memory beyond the
// text's size. A fixture that is taken answers a job of its class.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/errors.h"
#include "platform/platcore.h"
#include "platform/local/fixtureservice.h"
#include "platform/remote/request.h"

namespace fuzz {

using namespace platform;

enum TFzMethod : uint8_t { jm_FzLoad = 0, jm_FzSave = 1 };

struct TFzData {
    std::string Number;
    int32_t Year = 0;
    double Amount = 0;
    std::vector<std::string> Codes;
};
K8_RECORD(TFzData, Number, Year, Amount, Codes);
K8_RECORDS_DEFINE(TFzData);

struct TFzItemData {
    std::string Code;
    int64_t Count = 0;
};
K8_RECORD(TFzItemData, Code, Count);
K8_RECORDS_DEFINE(TFzItemData);

class TFzItem : public TQELRecordObj<TQELCollectionItem, TFzItemData> {
public:
    K8_CLASS(TFzItem, 0x7FEE3001);
};

class TFzJob : public TQELRecordSetJob {
public:
    K8_JOB(TFzJob, 0x7FEE3002, TFzMethod, TFzItem);
    TFzData Data;
    void DefineRecord(IQELFilter& f) override {
        TQELRecordSetJob::DefineRecord(f);
        f.DefineRecordData(Data);
    }
};

K8_REGISTER_CLASSES(TFzItem, TFzJob);

constexpr uint32_t kFzService = 0x7FEE3010;

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace fuzz;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::unique_ptr<TFixtureService> fixture;
    try {
        fixture = TFixtureService::FromText(text, "fuzz.json", kFzService);
    } catch (const EQELException& e) {
        if (std::string_view(e.what()).find("fuzz.json") == std::string_view::npos) __builtin_trap();
        return 0;
    }
    fixture->Install();
    for (int32_t method : {int32_t(jm_FzLoad), int32_t(jm_FzSave)}) {
        try {
            IQELRequest request(kFzService);
            auto& job = request.Add<TFzJob>(TFzMethod(method));
            job.Data.Number = "001";
            request.Execute();
        } catch (const EQELException&) {
            // a "fail" entry, or values the job's record cannot take
        }
    }
    fixture->LastRequestText();
    fixture->Uninstall();
    return 0;
}
