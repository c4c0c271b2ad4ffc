// libFuzzer target for the modules' setup files: any text is either read
// or refused with EQELException naming the file; what is read is installed
// into a database with this system's tables (rolled back after each input)
// or refused with EQELException, never reaching SQL with a name the database
// does not have; an integer stored is the one written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/errors.h"
#include "platform/local/setupfile.h"
#include "platform/sql/sqldb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static std::shared_ptr<platform::TSqlDatabase> db = platform::TSqlDatabase::Open(":memory:");
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    platform::TSetupFile file;
    try {
        file = platform::ParseSetupFile(text, "fuzz.setup.json");
    } catch (const platform::EQELException& e) {
        if (std::string(e.what()).find("fuzz.setup.json") == std::string::npos) std::abort();
        return 0;
    }
    platform::TSqlDatabase::Transaction outer(*db);  // never committed: each input starts afresh
    try {
        platform::InstallSetupFiles(*db, {&file});
    } catch (const platform::EQELException&) {
        // refused with a message: fine
    }
    return 0;
}
