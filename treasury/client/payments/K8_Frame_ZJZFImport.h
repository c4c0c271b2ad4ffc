// The workbook import of direct payments (0x1322009d): 19 columns from
// worksheet row 8, the organisation by seal-code prefix.
#pragma once

#include "K8_Frame_SQMXImport.h"

namespace treasury_client {

class TK8ZJZFImport : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8ZJZFImport, 0x1322009d);
    TK8ZJZFImport();
    void CustomizeFrame() override;
    void FormCreate() {}
    void BuInClick() { OpenExcel(); }
    void OpenExcel();
    bool ParseDataFile(const std::string& file, std::string& error);
    static std::string StrToDate(const std::string& text) { return XlsDateText(text); }
    std::string GetOrgCode(const std::string& seal);

    treasury_jobs::TStringArrays Rows;
};

}  // namespace treasury_client
