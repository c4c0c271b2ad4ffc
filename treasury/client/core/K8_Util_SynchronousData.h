// The treasury exchange files: the byte scrambler every exchange file passes
// through and the ".da_" record-line format.
//
// The scrambler is a file format shared with the finance office's system and
// the other installations, not a protection: anyone with this code reads the
// files. Nothing secret belongs in them on the strength of it.
//
// A ".da_" file is the scrambled form of a GBK text of records, one a line
// ended by CR LF, the fields joined by "@". The plain copies made on the way
// live in a private temporary folder and are removed on every path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TAppSettings;
}

namespace treasury_client {

// Start value of the scrambling register: one value for the whole system,
// or files of one installation cannot be read by another.
inline constexpr uint16_t FileScrambleStartValue = 0x4B38;

// Scrambles (or restores) bytes in place; each call starts from the start
// value. The register advances by the scrambled byte in both directions.
void ScrambleBytes(std::string& bytes);
void UnscrambleBytes(std::string& bytes);

// The scrambler of the exchange files.
class TFileEncrypt {
public:
    // Scrambles the file source into target (a target of exactly the
    // source's length, written whole or not at all). A file that cannot be
    // opened or created raises EQELException; an error while the bytes are
    // read or written answers false and leaves the target as it was.
    bool encryptFile(const std::string& source, const std::string& target);
    // Restores the plain file target from the scrambled file source. A
    // missing source shows "流文件不存在！" and stops silently (EAbort);
    // otherwise as encryptFile.
    bool decryptFile(const std::string& source, const std::string& target);
};

// ---- the ".da_" record line

// The fields of one line joined by "@" (no "@" after the last field).
std::string JoinDaLine(const std::vector<std::string>& fields);
// Splits a line at "@". Blanks and control characters at the start of the
// line and after each separator are skipped; a field runs to the next "@"
// (a blank inside it, as in a date with its time, stays in the field; blanks
// before the separator and the line end are dropped); a field beginning with
// a double quote is a quoted text in which two double quotes stand for one;
// an empty field between two separators is an empty value, and a separator
// at the end of the line adds one empty field. An empty line has no field.
std::vector<std::string> SplitDaLine(std::string_view line);

// The folder of the synchronisation files: the setting "JZZFcfg", by
// default the folder "JZZFcfg" beside the program.
std::filesystem::path JZZFCfgFolder(const platform::TAppSettings& settings);

// Writes the records (UTF-8 fields) as the ".da_" file folder/name + ".da_",
// replacing an existing file of that name (asking the user is the caller's
// business). Nothing is written for no records; answers whether a file was
// written. Texts are GBK in the file; a text GBK lacks raises.
bool WriteDaFile(const std::filesystem::path& folder, const std::string& name,
                 const std::vector<std::vector<std::string>>& records);
// Reads a ".da_" file (extension ".da_" in any case) whose every line must
// have fieldCount fields; the fields come back in UTF-8. A missing file, a
// wrong extension, a file without lines, a line of another field count or a
// text that is not GBK raise "文件格式不正确！".
std::vector<std::vector<std::string>> ReadDaFile(const std::filesystem::path& file, int fieldCount);

// A private folder for plain copies (mode 0700 under the system's temporary
// folder), removed with everything in it when the object goes.
class TPrivateWorkFolder {
public:
    TPrivateWorkFolder();
    ~TPrivateWorkFolder();
    TPrivateWorkFolder(const TPrivateWorkFolder&) = delete;
    TPrivateWorkFolder& operator=(const TPrivateWorkFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace treasury_client

// ---- the data-synchronisation importer

namespace platform {
class TK8UIContext;
class TProgressBar;
class TQELTableLabel;
class TK8CacheItem;
}  // namespace platform

namespace treasury_client {

// One table of the field maps: the treasury table, the other system's
// table, the key field (the first mapped field) and the mapped fields.
struct TTBInfo {
    std::string TableName;
    std::string OtTableName;
    std::string KeyField;
    std::vector<std::string> Fields;
    std::vector<std::string> OtFields;
};

// Checks or imports a scrambled data file of another system into the
// treasury tables. The field maps live in the folder "JZZFcfg" (Map.txt: one
// line per table, "treasury table$other table$"; <table>.txt: one line per
// field, "treasury field$other field$", the first being the key).
//
// The unscrambled data file has lines of five kinds (first character):
// "#name#" starts a table, "$count@n@flag@" gives the field count and
// whether rows follow (flag 1), "&f1@f2@...@key@" names the fields, "*"
// ends the rows, any other line is a row "v1@v2@...@key@". Each table's rows
// go to the module service at its "*" line. The plain file lives in a
// private temporary folder; when the import fails half-way it is kept as
// "ErrData.txt" in the map folder for the person to look at.
class TSynchronousData {
public:
    // Reads the field maps; a missing or unreadable map shows its error and
    // raises EAbort.
    explicit TSynchronousData(platform::TK8UIContext& context);
    ~TSynchronousData();
    TSynchronousData(const TSynchronousData&) = delete;
    TSynchronousData& operator=(const TSynchronousData&) = delete;

    bool CheckOnly = false;
    platform::TProgressBar* ProgressBar = nullptr;

    // Unscrambles and checks the file, then (unless CheckOnly) imports it.
    // Every refusal shows its message and raises EAbort.
    void GetOtherData(const std::string& fileName);
    // The first pass over the plain data file: tables, field counts and
    // field names; lines receives the file's lines.
    void CheckFileIsRight(const std::string& dataFile, std::vector<std::string>& lines);
    void GetFieldMap();
    // The table of the other system's table name (case-insensitive); an
    // empty TableName when there is none.
    void GetYVTableName(const std::string& otTableName, std::string& tableName, int& fieldCount,
                        std::vector<std::string>& fields, std::vector<std::string>& otFields) const;
    // The label of a treasury table: the platform's organisation table for
    // "Sys_OrgUnit", else the treasury service's table of that name.
    static const platform::TQELTableLabel* FindTBLByOtTableName(const std::string& tableName);
    // Sets the row's fields from the texts by their column types; a text
    // that does not convert raises EConvertError naming the field.
    static void SetValueToVisitor(const std::vector<std::string>& fields, const std::vector<std::string>& values,
                                  platform::TK8CacheItem& row);
    // Fills the derived columns of a table after its upload.
    void UpdateYVTable(const std::string& tableName);
    void DealOrgInfo();
    void RestartSys();
    // Splits text at sep: every token ends with sep; what follows the last
    // sep is dropped.
    static void DecomposeStr(const std::string& text, char sep, std::vector<std::string>& list);

    const std::vector<TTBInfo>& Tables() const { return tables_; }
    const std::filesystem::path& CfgFolder() const { return folder_; }
    // The tables sent so far by the current import.
    const std::vector<std::string>& ImportedTables() const { return imported_; }

private:
    [[noreturn]] void Fail(const std::string& detail, const std::filesystem::path& dataFile);
    void ImportLines(const std::vector<std::string>& lines, const std::filesystem::path& dataFile);
    platform::TK8UIContext& context_;
    std::filesystem::path folder_;
    std::vector<TTBInfo> tables_;
    std::vector<std::string> imported_;
    TFileEncrypt encrypt_;
};

}  // namespace treasury_client
