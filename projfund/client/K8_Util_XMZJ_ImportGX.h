// The dBASE imports of the university's capital-construction files: the
// projects with their build unit, plan type, property and use and this
// year's investment plan per money source ("基建数据导入"), and the
// contractors as a two-level code tree ("乙方单位导入").
//
//     projfund_client::TXMZJGXImport import(platform::GetK8Context());
//     import.Run(file, TXMZJGXImport::ikProjects);    // one unit of work
//
// Every row is written by SQL batches sent as the platform's SQL call
// record; names and codes from the file go into them through QuotedStr.
// The run is one unit of work: a failing batch, a damaged file or any
// error rolls back everything it wrote, the year's plans deleted before the
// first row included, and reaches the caller.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "platform/analysis/dbfimporter.h"

namespace platform {
class TK8UIContext;
}

namespace projfund_client {

// The contractor code of a DH value: trimmed; when its characters 2 to 4
// are "000" only the first stays; then "00" in front (A000 -> 00A,
// A123 -> 00A123).
std::string GXWLUnitCode(std::string_view dh);
// A "05教学楼" value: the first two characters as the code, the rest as the
// name (the value trimmed first).
std::pair<std::string, std::string> GXCodeAndName(std::string_view value);
// The date-time text of a date value of the file: eight characters
// (yyyymmdd) read as that date, anything else read as a date; the zero date's
// text when it cannot be read.
std::string GXDateText(std::string_view value);

class TXMZJGXImport {
public:
    enum TKind { ikProjects, ikContractors };

    explicit TXMZJGXImport(platform::TK8UIContext& context);

    // Reads file with the dBASE importer and the row handler of kind, in one
    // unit of work; the progress display is closed also after an error.
    void Run(const std::filesystem::path& file, TKind kind);

    // The row handlers, at the importer's moments (before the first row,
    // each row, after the last).
    void OnImportProject(const platform::IQELRecordSet& recordSet, platform::TDBImportTimeType time);
    void OnImportWLUnit(const platform::IQELRecordSet& recordSet, platform::TDBImportTimeType time);

    int ImportYear() const { return year_; }

private:
    // Sends one batch; with result, the first field of the first row of the
    // first record set as an integer (0 without rows).
    int32_t Batch(const std::string& sql, bool result);
    int32_t LookUpOrCreateCode(const char* table, const std::string& code, const std::string& name);
    int32_t LookUpOrCreateProject(const platform::TQELRecordSet& rs, int32_t buildUnit, int32_t planType,
                                  int32_t projProp, int32_t projUse);
    void WritePlanLine(int32_t project, int source, double nc, double chg, double tnc, double tchg);

    platform::TK8UIContext& context_;
    int year_;
    std::string user_;
    std::string loginDate_;
};

}  // namespace projfund_client
