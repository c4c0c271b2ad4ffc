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
