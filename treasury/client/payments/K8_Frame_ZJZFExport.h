// The exchange file of one direct-payment summary for the finance office: a
// modal frame without interaction of its own. Opened with a
// TZJZFSQSBCZFilter carrying the summary number, it asks for the file,
// writes the summary's lines as "@"-joined GBK records into a plain text in
// a private temporary folder, scrambles that text into the chosen file,
// stores the outcome in the filter and closes with 1.
//
// The filter's Handled flag is the cancelled flag: set when the user
// cancels the save dialog, so that the caller shows no failure message.
#pragma once

#include <string>

#include "K8_Util_JZZFCtrl.h"
#include "platform/screens/frames.h"

namespace treasury_client {

inline constexpr platform::ClassID ZJZFExportFrameID = 0x13220095;

// The fields of an exchange line, in file order.
inline constexpr int ZJZFExportFieldCount = 30;

class TK8ZJZFExport : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8ZJZFExport, 0x13220095);

    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void CustomizeFrame() override;

    // Asks for the file and writes it; true on success.
    bool DoYKJHExport();
    // The summary query without its condition on the summary number.
    static std::string QuerySql();
    // Writes the summary's lines as the plain text fileName; false when the
    // summary has no row or a value cannot be written (the user is told
    // which).
    bool GetData(const std::string& fileName);
    bool EncryptFile(const std::string& source, const std::string& target);
    void DeleteFiles(const std::string& fileName);

private:
    void FilterData(platform::TQELFilterEvent& e, treasury_models::TZJZFSQSBCZFilter& atom);
    treasury_models::TZJZFSQSBCZFilter* filter_ = nullptr;
};

}  // namespace treasury_client
