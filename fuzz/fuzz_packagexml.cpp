// libFuzzer target for package XML files of the data-exchange service: any
// file is either read into a package or refused with EQELException.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "K8_Util_DEC_CIXmlBuilder.h"
#include "platform/core/errors.h"
#include "platform/sql/sqldb.h"

namespace {

struct Scratch {
    std::string file;
    std::shared_ptr<platform::TSqlDatabase> db = platform::TSqlDatabase::Open(":memory:");
    platform::TSqlConnection conn{db};
    assets_jobs::TK8DBService service{conn};
    Scratch() {
        char name[] = "/tmp/k8fuzz-package-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        file = name;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Scratch scratch;
    FILE* f = std::fopen(scratch.file.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(bytes, 1, size, f);
    std::fclose(f);
    try {
        assets_jobs::LoadPackageXmlFile(scratch.service, scratch.file);
    } catch (const platform::EQELException&) {
        // refused with a clear error: fine
    }
    return 0;
}
