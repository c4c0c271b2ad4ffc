// Workbook imports of the finance office's data, read with the platform's
// workbook reader (.xls and .xlsx alike): the authorised-payment details
// (TK8SQMXImport, 0x1322009c) here; the direct payments (K8_Frame_ZJZFImport)
// and the reconciliation amounts (K8_Frame_CZDZImport) on the same reader.
// Texts of the cells reach SQL only as bound values.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "K8_job_JZZF.h"
#include "platform/screens/frames.h"
#include "platform/sheet/sheet.h"

namespace platform {
class TK8UIContext;
}

namespace treasury_client {

// The layout of one workbook import.
struct TXlsImportLayout {
    int HeadRow = 0;       // 1-based worksheet row of the header test
    int HeadCol = 0;       // this column filled, the next one empty
    int FirstDataRow = 0;  // 1-based
    int Cols = 0;          // columns read
    bool Relative = true;  // array index counted from the first data row (else the worksheet row - 1)
};

// The rows read, before the conversions of each import: data row at its
// array index; skipped rows and the rows before stay empty (Cols empty
// texts). One empty first cell is skipped when the next row's first cell is
// filled; two end the data. Answers "格式不对!" when the file is no
// readable workbook or the header test fails, else "".
std::string ReadXlsRows(const std::string& file, const TXlsImportLayout& layout, treasury_jobs::TStringArrays& rows,
                        std::vector<int>& dataIndexes);

// Every 年 and 月 becomes "-", every 日 goes.
std::string XlsDateText(const std::string& text);

// The organisation code of a seal code used as a prefix: a unit of the
// initiating level, else any detail unit; "" when none. Wildcards of the
// seal code are taken literally.
std::string OrgCodeBySealPrefix(platform::TK8UIContext& context, const std::string& seal, int level);

// The steps of an import that runs when its screen opens: the chooser
// ("EXCEL文件|*.xls"), parse (a non-empty error text is shown and nothing is
// sent), then send with the year of the login date (true: imported), and
// "导入完成!" or "导入失败!" (also when the job fails).
void ImportXlsAtOnce(const std::function<bool(const std::string& file, std::string& error)>& parse,
                     const std::function<bool(const std::string& year)>& send);

inline std::string UnknownOrgMessage(const std::string& seal) {
    return "文件提供的用款单位:" + seal + "在系统中不存在!";
}

class TK8SQMXImport : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8SQMXImport, 0x1322009c);
    TK8SQMXImport();
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FormCreate() {}
    void BuInClick() { OpenExcel(); }
    void OpenExcel();
    // The rows of the file, or the error text.
    bool ParseDataFile(const std::string& file, std::string& error);
    static std::string StrToDate(const std::string& text) { return XlsDateText(text); }
    std::string GetOrgCode(const std::string& seal) const;

    treasury_jobs::TStringArrays Rows;

private:
    std::map<std::string, std::string> seals_;  // seal code -> organisation code
    int level_ = 0;
};

}  // namespace treasury_client
