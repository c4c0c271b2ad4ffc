/*
 * Reads rows from an Excel sheet, converts them and sends them to an import job. ReadXlsRows and
 * ImportXlsAtOnce hold the general steps, with layout, parsing and sending supplied by the caller.
 * TK8SQMXImport loads its seal table first, then runs the import while the screen is being set up;
 * ParseDataFile leaves the converted rows in Rows, from which the send step fills the job. A
 * failed parse stops the sequence before a request is made.
 */
#include "K8_Frame_SQMXImport.h"

#include "K8_Util_JZZFCtrl.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/workbook.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

namespace {

constexpr const char* kBadSQMXFormat = "格式不对!";

// The search resumes behind the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty, because an empty text is found at each position and the loop
// would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
    return text;
}

// A LIKE pattern matching texts that start with prefix ("\" escapes).
std::string LikePrefix(const std::string& prefix) {
    std::string pattern;
    for (char c : prefix) {
        // The escape character is itself escaped, so "a_1" becomes "a\_1%" and matches a literal
        // underscore. The queries using the pattern must declare the same escape character.
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

}  // namespace

std::string ReadXlsRows(const std::string& file, const TXlsImportLayout& layout, TStringArrays& rows,
                        std::vector<int>& dataIndexes) {
    rows.clear();
    dataIndexes.clear();
    TSheetData sheet;
    try {
        sheet = ReadWorkbookSheet(file, 0);
    } catch (const std::exception&) {
        return kBadSQMXFormat;
    }
    // Takes row and column counted from 1, while CellText wants column before row, both counted
    // from 0.
    auto text = [&](int row, int col) { return Trim(sheet.CellText(col - 1, row - 1)); };
    if (text(layout.HeadRow, layout.HeadCol).empty() || !text(layout.HeadRow, layout.HeadCol + 1).empty())
        return kBadSQMXFormat;
    const std::vector<std::string> blank(size_t(layout.Cols));
    // With FirstDataRow 8, worksheet row 8 becomes index 0 in a relative layout and index 7
    // otherwise.
    auto indexOf = [&](int row) { return layout.Relative ? row - layout.FirstDataRow : row - 1; };
    // Starting one row before the data makes the final resize work without data rows: a relative
    // layout then ends up with a single blank row.
    int last = layout.FirstDataRow - 1;
    for (int row = layout.FirstDataRow; row <= sheet.RowCount(); ++row) {
        if (text(row, 1).empty()) {
            if (text(row + 1, 1).empty()) break;
            continue;
        }
        const int index = indexOf(row);
        // Growing up to the index fills a skipped worksheet row with blanks, so later rows keep
        // their positions.
        if (int(rows.size()) <= index) rows.resize(size_t(index) + 1, blank);
        for (int c = 1; c <= layout.Cols; ++c) rows[size_t(index)][size_t(c - 1)] = sheet.CellText(c - 1, row - 1);
        dataIndexes.push_back(index);
        last = row;
    }
    // With data in rows 8 and 10 and FirstDataRow 8, dataIndexes holds 0 and 2 and the array gets
    // four rows: two filled, the skipped one and the closing blank one.
    if (layout.Relative)
        rows.resize(size_t(indexOf(last) + 1) + 1, blank);  // the rows read and one empty row
    else
        rows.resize(size_t(std::max(sheet.RowCount(), last)), blank);
    return {};
}

// "2023年5月6日" becomes "2023-5-6"; numbers are not padded with zeros, and text without these
// characters passes unchanged.
std::string XlsDateText(const std::string& text) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "年", "-"), "月", "-"), "日", "");
}

std::string OrgCodeBySealPrefix(TK8UIContext& context, const std::string& seal, int level) {
    const Variant pattern(LikePrefix(seal));
    auto rs = context.OpenRecordSet(
        " SELECT stdcode FROM sys_orgunit where yqm like ? escape '\\' and abs(\"LEVEL\")=? ", {pattern, Variant(level)});
    // Several units may share the prefix; the first row returned is taken, and the query sets no
    // order.
    if (!rs->Eof()) return rs->Fields(0).AsString();
    rs = context.OpenRecordSet(" SELECT stdcode FROM sys_orgunit where yqm like ? escape '\\' and \"LEVEL\"<0 ", {pattern});
    return rs->Eof() ? std::string() : rs->Fields(0).AsString();
}

void ImportXlsAtOnce(const std::function<bool(const std::string& file, std::string& error)>& parse,
                     const std::function<bool(const std::string& year)>& send) {
    TOpenDialog dialog;
    dialog.Filter = "EXCEL文件|*.xls";
    if (!dialog.Execute()) return;
    std::string error;
    if (!parse(dialog.FileName, error)) {
        K8MsgHint(error);
        return;
    }
    bool done = false;
    try {
        // Without a current context the year is sent as "0".
        TK8UIContext* context = FindCurrentUIContext();
        // An EQELException counts as a failed import; other exception types pass through to the
        // caller.
        done = send(std::to_string(context ? YearOf(context->GetCurrLoginDate()) : 0));
    } catch (const EQELException&) {
        done = false;
    }
    K8MsgHint(done ? "导入完成!" : "导入失败!");
}

// ---- authorised-payment details

TK8SQMXImport::TK8SQMXImport() { SetCaption("授权明细导入"); }

void TK8SQMXImport::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("授权明细导入");
    TK8UIContext& context = GetK8Context();
    // The level selects the units below, and seals_ has to be complete before OpenExcel, whose
    // parser looks codes up in it.
    level_ = treasury_models::GetFWHFOrgLevel(context, "11");
    // For level 3 this takes units with LEVEL 3 or -3, and of the levels above just the negative
    // ones, -1 and -2.
    auto rs = context.OpenRecordSet(
        Format(" SELECT stdcode,yqm FROM sys_orgunit where abs(\"LEVEL\") =%0:d or (abs(\"LEVEL\") < %0:d and \"LEVEL\"<0)",
               {level_}));
    for (; !rs->Eof(); rs->Next()) {
        const std::string seal = rs->FieldByName("yqm").AsString();
        // emplace keeps the first unit read for a repeated seal. Empty seals are left out, so a
        // row with an empty seal cell is refused as unknown.
        if (!seal.empty()) seals_.emplace(seal, rs->FieldByName("stdcode").AsString());
    }
    OpenExcel();
    // Set whatever the import's outcome, since success or failure has already been shown to the
    // user.
    SetModalResult(mrOk);
}

void TK8SQMXImport::FinalFrame() {
    seals_.clear();
    TK8ClientBaseFrame::FinalFrame();
}

std::string TK8SQMXImport::GetOrgCode(const std::string& seal) const {
    auto found = seals_.find(seal);
    return found == seals_.end() ? std::string() : found->second;
}

bool TK8SQMXImport::ParseDataFile(const std::string& file, std::string& error) {
    std::vector<int> data;
    // Row 7 must have column 22 filled and column 23 empty; data starts in row 8 and 22 columns
    // are read.
    error = ReadXlsRows(file, {7, 22, 8, 22, true}, Rows, data);
    if (!error.empty()) return false;
    // Goes through the indexes of rows actually read, so the blank filler rows are not looked up
    // and cannot fail the file.
    for (int index : data) {
        auto& row = Rows[size_t(index)];
        row[0] = StrToDate(row[0]);
        row[1] = StrToDate(row[1]);
        const std::string org = GetOrgCode(row[2]);
        if (org.empty()) {
            // The message is built before Rows is cleared, because row refers into it. One unknown
            // unit refuses the whole file.
            error = UnknownOrgMessage(row[2]);
            Rows.clear();
            return false;
        }
        row[2] = org;
    }
    return true;
}

void TK8SQMXImport::OpenExcel() {
    ImportXlsAtOnce([this](const std::string& file, std::string& error) { return ParseDataFile(file, error); },
                    [this](const std::string& year) {
                        auto request = NewJZZFRequest();
                        auto& job = request.Add<TSQMXImportJob>(jm_zjgl_SQMXImport);
                        job.Data.ND = year;
                        job.AssignArrx(Rows);
                        request.Execute();
                        // job refers to the entry inside request, so the answer is read from it
                        // once Execute has returned.
                        return job.Data.IsSucceed;
                    });
}

K8_REGISTER_FRAMES(TK8SQMXImport);

}  // namespace treasury_client
