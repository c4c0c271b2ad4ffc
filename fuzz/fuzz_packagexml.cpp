// libFuzzer target for package XML files of the data-exchange service: any
// file is either read into a package or refused with EQELException.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "K8_Util_DEC_CIXmlBuilder.h"
#include "FuzzScratch.h"
#include "platform/core/errors.h"
#include "platform/sql/sqldb.h"

namespace {

struct Scratch {
    std::string file = k8fuzz::ScratchFile("input");
    std::shared_ptr<platform::TSqlDatabase> db = platform::TSqlDatabase::Open(":memory:");
    platform::TSqlConnection conn{db};
    assets_jobs::TK8DBService service{conn};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Scratch scratch;
    if (!k8fuzz::WriteScratch(scratch.file, bytes, size)) return 0;
    try {
        assets_jobs::LoadPackageXmlFile(scratch.service, scratch.file);
    } catch (const platform::EQELException&) {
        // refused with a clear error: fine
    }
    return 0;
}
