// The exchange with the outside departmental-budget system through a folder
// of files, shared by every exchange screen: the coder library and its
// binding, the partner of a file (a.txt <-> a.tx_), the folders of
// templates and version files, export codes, the text tables and markers,
// the dBASE report lists and version tables, and the coding pass.
//
//     TBMYSCoder coder;
//     coder.Bind(K8MsgHint, ShowMessage);          // at InitFrame
//     std::vector<std::string> files, uncoded;
//     GetFileList(files, folder + "/*.txt");
//     if (!RunCodingPass(coder, files, BudgetCodingStop(year), uncoded)) K8MsgHint("导出文件失败!");
//
// The coder is an outside shared library named by the setting
// "BMYSCoderLibrary" (default "libwatc.so", found on the library path); it
// exports int lzw15(int mode, const char* source, const char* target),
// answering 0 on success; mode 97 codes a text file into its exchange form,
// 101 turns it back. The templates and version files lie in the folder of
// the setting "BMYSFolder" (default: "BMYS" beside the program).
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sql/recordset.h"

namespace treasury_client {

enum : int {
    lzwEncode = 97,   // text file -> exchange form
    lzwDecode = 101,  // exchange form -> text file
};

using TLzw15Entry = int (*)(int mode, const char* source, const char* target);

// The coder binding of one screen. The library stays loaded for the life
// of the process; a screen without a binding codes nothing (every call
// answers failure).
class TBMYSCoder {
public:
    // Loads the library and finds lzw15. A library that cannot be loaded
    // shows "未找到指定的dll：" and the library's name through libraryMissing, a library without the
    // function "未找到指定函数" through functionMissing.
    void Bind(const std::function<void(const std::string&)>& libraryMissing,
              const std::function<void(const std::string&)>& functionMissing);
    bool Bound() const { return entry_ != nullptr; }
    // lzw15(mode, path, GetParentName(path)) == 0; false when not bound.
    bool DoTranscode(int mode, const std::string& path) const;

private:
    TLzw15Entry entry_ = nullptr;
};

// ---- names and folders ---------------------------------------------------------------------

// The coded partner: last character "_" becomes "t", any other becomes "_".
std::string GetParentName(const std::string& path);
// The plain files of the pattern's folder matching its file part ("*" and
// "?", any case, as the partner system's folders are), full paths in name
// order; empty when the folder does not exist.
void GetFileList(std::vector<std::string>& list, const std::string& pattern);
// The folder of the templates and version files (setting "BMYSFolder").
std::filesystem::path BMYSFolder();
// A path below it: sub uses "/" or "\" separators, doubles collapse.
std::filesystem::path BMYSPath(const std::string& sub);
// folder + "/" + name with the separators of the system, doubles collapsed.
std::string JoinPath(const std::string& folder, const std::string& name);

// Export code of a unit code: up to two characters none, three as they
// are, longer from the fourth character on.
std::string GetExportFileStdCode(const std::string& stdCode);
// The name with its first "140" replaced by the export code.
std::string ReplaceDeptCode(const std::string& name, const std::string& exportCode);

// Where the budget exports take "140bmsbwj.dbf" and "140ver.db_" from for
// a budget year and reporting batch: the setting "BMYSSource.<year>.<batch>",
// else "BMYSSource.<year>", else the defaults (2008 with batch 2 "data",
// 2008 otherwise "data1", 2009 "09/data"; later years "09/data" when
// laterYearsToo). Empty when the year has none.
std::string BudgetSourceFolder(int year, int batch, bool laterYearsToo);
// How many listed files a budget export codes (setting
// "BMYSCodingStop.<year>"; defaults 47 for 2008, 56 for 2009); 0 = all.
int BudgetCodingStop(int year);

// ---- files -----------------------------------------------------------------------------------

// Byte copy of folder/name into target folder, replacing; raises the file error.
void CoypFile(const std::string& sourceFolder, const std::string& targetFolder, const std::string& name);
// Replaces target by a copy of source with normal attributes; false on error.
bool CoypFileExt(const std::string& source, const std::string& target);
// Deletes each file; a missing one is no error.
void DelFile(const std::vector<std::string>& files);
// A table text in the system's code page, each line ended by CR LF; an
// empty text gives an empty file.
void WriteTextTable(const std::string& path, const std::string& text);
// The marker "010" and a line end.
void WriteMarker(const std::string& path);
// Reads a decoded text file (system code page) into UTF-8; raises on bytes
// that are no text of that code page.
std::string ReadTextTable(const std::string& path);

// Codes every listed file in order (mode 97), the first stop files only
// when stop > 0 (the rest go into uncoded). False at the first failure.
bool RunCodingPass(const TBMYSCoder& coder, const std::vector<std::string>& files, int stop,
                   std::vector<std::string>& uncoded);
// The names of uncoded files for the closing message ("" when none).
std::string UncodedNote(const std::vector<std::string>& uncoded);

// ---- dBASE report lists and version tables ----------------------------------------------
// Each shows its own message and answers false on failure.

// Budget report list: template (BMYS "data/bmsbwj.dbf") copied to
// folder/<code>bmsbwj.dbf; every record gets DWDM, DWMC, YSNF and RPT_EMC
// formatted with the year's last two digits.
bool WriteBudgetReportList(const std::string& folder, const std::string& exportCode, const std::string& unitName,
                           int year);
// Balance report list: template "YSJY/140bmsbwj.dbf"; YSNF, RPT_MC with the
// year (the third record: year - 1), DWDM, DWMC. An empty code is refused.
bool WriteBalanceReportList(const std::string& folder, const std::string& exportCode, const std::string& unitName,
                            int year);
// Version table: template "data/xmver.db_" to folder/<code>ver.db_; every
// record gets the unit query's columns that are fields of the table.
bool WriteVersionTable(const std::string& folder, const std::string& exportCode, platform::IQELRecordSet unit);

// ---- imports ---------------------------------------------------------------------------------

// The four sections of a decoded clean-up result file: reporting unit,
// projects, summary marks, subordinate units. Raises EQELException
// "数据文件格式不正确，请检查文件格式！" for a file without its three
// separator lines, or whose last line has fewer than six fields.
std::array<std::vector<std::string>, 4> SplitCleanupSections(const std::string& text);
// Tab-separated fields of a line.
std::vector<std::string> SplitFields(const std::string& line);

// The name part of a decoded balance file: from the eighth character to
// the first dot ("2007140dtjy_qc.txt" -> "dtjy_qc").
std::string GetFileName(const std::string& path);
// Names the decoded balance files of the folder: dtjy_qc, dtys003s_comp and
// xm_comp become the workbooks 2007140dtjy_qc.xls, 2007140dtys003s_comp.xls
// and 2007140xm.xls; dw_comp gives the balance year (first four characters
// of its name); every other .txt is deleted. Answers the year when found.
std::optional<int> PrepareBalanceFiles(const std::string& folder);

}  // namespace treasury_client
