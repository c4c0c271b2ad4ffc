// Small helpers shared by the platform's tests.
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>
#include <zip.h>

#include "platform/core/errors.h"
#include "platform/testing/tempdir.h"

namespace platform::testing {

// The message of the EQELException (or derived) that f raises;
// "(no error)" when it raises nothing.
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const EQELException& e) {
        return e.what();
    }
    return "(no error)";
}

// One entry of a zip archive (a workbook's or document's part) as text;
// "(no archive)" or "(no entry)" when there is none.
inline std::string ReadZipEntry(const std::string& file, const char* name) {
    int err = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &err);
    if (!zip) return "(no archive)";
    std::string data = "(no entry)";
    if (zip_file_t* f = zip_fopen(zip, name, 0)) {
        data.clear();
        char buf[4096];
        for (zip_int64_t got; (got = zip_fread(f, buf, sizeof buf)) > 0;) data.append(buf, static_cast<size_t>(got));
        zip_fclose(f);
    }
    zip_close(zip);
    return data;
}

}  // namespace platform::testing
