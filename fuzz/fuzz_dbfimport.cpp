// libFuzzer target for the project-funds import of dBASE files: any file is
// counted and read record by record through the dBASE importer, or refused
// with EQELException naming it; the handler sees the start, each record the
// count promised, and the end; every field the import reads comes back as a
// value or as null and "".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzScratch.h"
#include "platform/analysis/dbfimporter.h"
#include "platform/core/errors.h"
#include "platform/sql/recordset.h"

namespace {

const char* const kFields[] = {"XMBH", "XMMC", "LRJH", "XXDM", "QSND", "ZZND", "SJKG", "CSHU", "ZBMJ",
                               "x1",   "x8",   "x16",  "x49",  "x64",  "DH",   "DW",   "NOSUCH"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string& file = k8fuzz::ScratchFile("XMJH.DBF");
    if (!k8fuzz::WriteScratch(file, bytes, size)) return 0;
    platform::TK8DBFImporter importer;
    importer.SetDBFFile(file);
    try {
        auto count = importer.OpenRecordSet("select Count(*) from " + importer.TableName());
        const int64_t records = count->Fields(0).AsInt64();
        int64_t seen = 0;
        int starts = 0, ends = 0;
        importer.OnImport = [&](const platform::IQELRecordSet& rs, platform::TDBImportTimeType time) {
            if (time == platform::dbitStart) ++starts;
            if (time == platform::dbitEnd) ++ends;
            if (time != platform::dbitRecord) return;
            ++seen;
            for (const char* name : kFields) {
                platform::TK8DBFImporter::FieldValue(*rs, name);
                platform::TK8DBFImporter::FieldText(*rs, name);
            }
        };
        importer.Execute();
        if (seen != records || starts != 1 || ends != 1) std::abort();
    } catch (const platform::EQELException& e) {
        if (std::string(e.what()).find(file) == std::string::npos) std::abort();
    }
    return 0;
}
