// Import of the finance office's year-end balances (财政结余数据) from a
// scrambled ".da_" file: 30 fields a line joined by "@". TK8NZJYImport
// (0x13220094) imports at once when it opens; the preview screen
// TFrm_YS_NZJYInfo (K8_Frame_YS_NZJYInfo) shows the rows first. Both run
// the routine below: the file is unscrambled into a private temporary
// folder, which goes on every path.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "K8_job_JZZF.h"
#include "platform/screens/frames.h"

namespace platform {
class TK8UIContext;
}

namespace treasury_client {

class TPrivateWorkFolder;

inline constexpr int NZJYFileFieldCount = 30;

// A line split as the run time's delimited text with "@": blanks and
// control characters separate fields as "@" does, a field starting with a
// double quote is quoted ("" for one quote), a trailing "@" adds an empty
// field.
std::vector<std::string> SplitNZJYLine(std::string_view line);

// The unit code of field 2 after the exchange rules: three fixed
// rewrites, else the code without its last three characters when that is
// the code of a unit of LEVEL below -1, else unchanged.
std::string NZJYOrgCode(platform::TK8UIContext& context, const std::string& field);

// The steps both import screens share.
class TNZJYImportRoutine {
public:
    explicit TNZJYImportRoutine(platform::TK8UIContext& context) : context_(context) {}

    // Unscrambles file (which must exist and end in ".da_") into the
    // folder's "Temp.txt"; false after "文件格式不正确！".
    bool decryptToTemp(const std::string& file, const std::string& folder);
    // The lines of an unscrambled text (GBK) as UTF-8; false (no lines)
    // when it cannot be read or is not GBK.
    static bool LoadLines(const std::string& textFile, std::vector<std::string>& lines);
    // Removes the folder's "Temp.txt".
    static void DeleteFiles(const std::string& folder);
    // Splits the line into row index of Rows; false when it does not have 30 fields.
    bool TransactData(int index, const std::string& line);
    // Splits every line; false (rows dropped) after "文件格式不正确！".
    bool ParseLines(const std::vector<std::string>& lines);
    // Steps from the one-unit refusal to the final call; true when imported.
    bool Import();
    // The check job: false when it refused or the user declined.
    bool CheckData(std::string& message);

    treasury_jobs::TStringArrays Rows;
    std::string Year;        // the first four characters of the first line
    std::string FirstField;  // the first field of the first line
    bool FinalCallMade = false;  // the last Import reached the final call

private:
    platform::TK8UIContext& context_;
};

class TK8NZJYImport : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8NZJYImport, 0x13220094);
    TK8NZJYImport();
    void CustomizeFrame() override;
    void BuInClick();
    void FormCreate() {}
    // The whole import of one chosen file; true when imported.
    bool NZJYImport();

    platform::TK8Button BuIn{this, "BuIn", "倒入"};
};

}  // namespace treasury_client
