// The dBASE importer: a .dbf file read as a record set and handed, record
// by record, to the importing screen's handler.
//
//     TK8DBFImporter importer;
//     importer.SetDBFFile(folder / "F_HOUSE.DBF");
//     auto count = importer.OpenRecordSet("select Count(*) from " + importer.TableName());
//     importer.OnImport = [&](const IQELRecordSet& rs, TDBImportTimeType time) {
//         if (time == dbitRecord) Import(TK8DBFImporter::FieldText(*rs, "房屋名称"));
//     };
//     importer.Execute();   // dbitStart, dbitRecord once per record, dbitEnd
//
// The file is read whole through TDbfTable (GBK texts and field names become
// UTF-8). Its table is named after the file without its extension, in any
// case. OpenRecordSet runs the two statements an import asks of a file:
// "select Count(*) from <table>" (one row, one field) and
// "select * from <table>" (every record, the fields in file order: texts,
// integers, floats, Booleans and dates); any other statement, or another
// table, is refused with EQELException naming it. A file that is missing or
// no dBASE table raises TDbfTable's error naming the file.
//
// A run opens every record and calls the handler before the first record
// (the record set at its first record, or at its end when it has none), once
// for every record with the record set on it, and after the last (at its
// end). An exception of the handler ends the run and reaches the caller.
// Fields of the current record are read by name with FieldValue and
// FieldText, a field the file lacks reading as null and "". Texts come as
// the file holds them (padding removed): trimming is the caller's.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/variant.h"
#include "platform/sql/recordset.h"

namespace platform {

enum TDBImportTimeType { dbitStart = 0, dbitRecord = 1, dbitEnd = 2 };

class TK8DBFImporter {
public:
    using TImportEvent = std::function<void(const IQELRecordSet& recordSet, TDBImportTimeType time)>;

    void SetDBFFile(const std::filesystem::path& file) { file_ = file; }
    const std::filesystem::path& DBFFile() const { return file_; }
    // The file's table: its name without the extension ("F_HOUSE").
    std::string TableName() const { return file_.stem().string(); }

    IQELRecordSet OpenRecordSet(std::string_view statement) const;

    TImportEvent OnImport;
    // The run; raises EQELException when no file was given.
    void Execute();

    // A field of the record set's current record by name (any case); null
    // and "" when the record set has no such field or is at its end. A date
    // reads as its short date text ("2024-07-02").
    static Variant FieldValue(const TQELRecordSet& recordSet, std::string_view name);
    static std::string FieldText(const TQELRecordSet& recordSet, std::string_view name);

private:
    IQELRecordSet readAll() const;
    std::filesystem::path file_;
};

}  // namespace platform
