/*
 * Brings balance check data from a folder the user picks to the server, with a look at the
 * comparison in between. CustomizeFrame starts the first half: GetExclList fixes folder_ and
 * year_, then LoadDataToUI fills names_ and the grid. The import button starts the second half,
 * ImportData, which does not use the grid but reads the workbooks again and sends them table by
 * table. The Deal functions build rows whose field order is shared by the preview, the name map
 * and the sent data, so a moved column has to be changed in each of those places.
 */
#include "K8_Frame_YS_JYImport.h"

#include <algorithm>
#include <filesystem>

#include "K8_Frame_JZZF_ProgressBar.h"
#include "K8_job_BMJYTranData.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/workbook.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
namespace fs = std::filesystem;

// The prefix shrinks as the cell grows, so that codes of neighbouring lengths come out equally
// long. In QC "7" becomes "140007" and "12" becomes "140012"; in Comp and XM cells of 7, 8 or 9
// characters all become 12. An empty cell still gets the prefix "140".
std::string BalanceUnitCode(TBalanceWorkbook workbook, const std::string& cell) {
    const size_t n = cell.size();
    switch (workbook) {
        case TBalanceWorkbook::QC: return (n == 1 ? "14000" : n == 2 ? "1400" : "140") + cell;
        case TBalanceWorkbook::Comp:
            return (n == 4 || n == 7 ? "14000" : n == 1 || n == 5 || n == 8 ? "1400" : "140") + cell;
        case TBalanceWorkbook::XM: return (n == 4 || n == 7 ? "14000" : n == 5 || n == 8 ? "1400" : "140") + cell;
    }
    return cell;
}

// Amounts stay text, so no digits are rounded: "'1,234.50" becomes "1234.50". Empty text stays
// empty; columns that need a number go through MoneyOrZero instead.
std::string GetMoney(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ',' && c != '\'') out += c;
    return out;
}

namespace {

// Cell (1-based column) of a row as text.
std::string C(const TSheetData& sheet, int row, int col) { return Trim(sheet.CellText(col - 1, row)); }
std::string MoneyOrZero(const std::string& text) { return text.empty() ? std::string("0.00") : GetMoney(text); }

TSheetData ReadFirstSheet(const std::string& file) {
    try {
        return ReadWorkbookSheet(file, 0);
    } catch (const EQELException& e) {
        // Several workbooks are read in one run, so the file name is added here to let the
        // callers' message box tell which one failed.
        throw EQELException("文件" + fs::path(file).filename().string() + "读取失败：" + e.what());
    }
}

}  // namespace

TBalanceRows DealQCData(const std::string& file) {
    const TSheetData sheet = ReadFirstSheet(file);
    TBalanceRows rows;
    // Reading starts at row 0: the first row counts as data and no heading is skipped.
    for (int r = 0; r < sheet.RowCount(); ++r)
        rows.push_back({BalanceUnitCode(TBalanceWorkbook::QC, C(sheet, r, 1)), "0" + C(sheet, r, 2),
                        GetMoney(C(sheet, r, 3))});
    return rows;
}

// Gives 11 fields per row. Field 0 is the code the preview compares with "1", fields 1 to 10 go to
// the grid in this order, and fields 5 and 6 are project code and name.
TBalanceRows DealCompData(const std::string& file, const std::map<std::string, std::string>& names) {
    const TSheetData sheet = ReadFirstSheet(file);
    TBalanceRows rows;
    auto& ctx = CurrentUIContext();
    for (int r = 0; r < sheet.RowCount(); ++r) {
        const std::string code = C(sheet, r, 7);
        std::string name;
        if (auto it = names.find(code); it != names.end()) {
            name = it->second;
        } else {
            // Runs for each row whose code is not in names, and the result is not kept, so a
            // repeated code is queried again. A null result leaves the name empty.
            const Variant v = ctx.OpenValue(" SELECT XMName FROM  JC_HDXM where XMCode =? ", {Variant(code)});
            name = v.IsNull() ? std::string() : v.AsString();
        }
        rows.push_back({C(sheet, r, 2), BalanceUnitCode(TBalanceWorkbook::Comp, C(sheet, r, 3)), C(sheet, r, 4),
                        "0" + C(sheet, r, 5), C(sheet, r, 6), code, name, GetMoney(C(sheet, r, 8)),
                        GetMoney(C(sheet, r, 10)), MoneyOrZero(C(sheet, r, 12)), MoneyOrZero(C(sheet, r, 13))});
    }
    return rows;
}

// Callers build the name map from fields 5 and 6 of these rows, which are sheet columns 6 and 7.
// Inserting a field before them would break the project names without any error.
TBalanceRows DealCompXm(const std::string& file) {
    const TSheetData sheet = ReadFirstSheet(file);
    TBalanceRows rows;
    for (int r = 0; r < sheet.RowCount(); ++r)
        rows.push_back({C(sheet, r, 1), C(sheet, r, 2), BalanceUnitCode(TBalanceWorkbook::XM, C(sheet, r, 3)),
                        C(sheet, r, 4), "0" + C(sheet, r, 5), C(sheet, r, 6), C(sheet, r, 7), C(sheet, r, 9),
                        GetMoney(C(sheet, r, 10)), MoneyOrZero(C(sheet, r, 12)), MoneyOrZero(C(sheet, r, 13))});
    return rows;
}

TFrm_YS_JYImport::TFrm_YS_JYImport() {
    SetBounds(0, 0, 900, 500);
    XmGridV.SetAlign(alClient);
    XmGridV.ReadOnly = true;
    plBottom.SetAlign(alBottom);
    ExitButton.ModalResult = mrCancel;
    BuIn.OnClick = [this](TComponent&) { ImportData(); };
}

uint32_t TFrm_YS_JYImport::GetDefaultSvcID() const { return JZZFServiceID; }

void TFrm_YS_JYImport::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    coder_.Bind(ShowMessage, ShowMessage);
}

void TFrm_YS_JYImport::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("部门预算结余数据");
    SetGridProp();
    // The grid layout has to be in place before loading, because LoadDataToUI only changes the row
    // count and writes cells below the titles.
    LoadDataToUI();
}

void TFrm_YS_JYImport::SetGridProp() {
    static const char* const titles[] = {"单位性质",     "单位编码",         "科目编码",     "出结余类型",
                                         "原科目代码",   "项目代码",         "项目名称",     "上年批复专项结余",
                                         "03表专项结余", "03表净结余",       "上年批复净结余"};
    // Column 0 is the fixed one and the 11 titles take columns 1 to 11. Rows 0 and 1 are fixed, so
    // data begins at row 2.
    XmGridV.SetColCount(12);
    XmGridV.SetRowCount(3);
    XmGridV.SetFixedRows(2);
    XmGridV.SetFixedCols(1);
    XmGridV.SetRowHeight(0, 0);  // the hidden header row
    for (int c = 0; c < 11; ++c) XmGridV.SetCells(c + 1, 1, titles[c]);
}

// The chosen file only serves to find its folder. True means that both folder_ and year_ are set;
// on false LoadDataToUI closes the form.
bool TFrm_YS_JYImport::GetExclList() {
    TOpenDialog dialog;
    dialog.Filter = "dbf文件|*.dbf";
    dialog.DefaultExt = "*.dbf";
    if (!dialog.Execute()) return false;
    // With the error code argument a path that cannot be checked gives false instead of an
    // exception.
    std::error_code ec;
    if (!fs::is_regular_file(dialog.FileName, ec)) {
        K8MsgHint("文件格式不正确！");
        return false;
    }
    folder_ = fs::path(dialog.FileName).parent_path().string();
    std::vector<std::string> coded;
    GetFileList(coded, JoinPath(folder_, "*.tx_"));
    for (const auto& f : coded)
        if (!coder_.DoTranscode(lzwDecode, f)) break;
    const auto year = PrepareBalanceFiles(folder_);
    if (!year) {
        K8MsgHint("所选目录中没有dw_comp文件，不能确定结余年度，请检查导入文件！");
        return false;
    }
    year_ = *year;
    return true;
}

void TFrm_YS_JYImport::LoadDataToUI() {
    if (!GetExclList()) {
        CloseParentForm(true);
        return;
    }
    TFrm_JZZF_ProgressBar progress(nullptr);
    progress.Show();
    progress.SetTitleInfo("正在导入预算结余核对数据......");
    progress.SetPosition(10);
    TBalanceRows rows;
    std::vector<std::string> books;
    GetFileList(books, JoinPath(folder_, "*.xls"));
    progress.SetPosition(20);
    try {
        // The project list gets a pass of its own, since the comparison may stand before it in
        // books and needs the names already filled.
        names_.clear();
        for (const auto& b : books)
            if (GetFileName(b) == "xm")
                for (const auto& r : DealCompXm(b)) names_[r[5]] = r[6];
        progress.SetPosition(30);
        for (const auto& b : books) {
            progress.SetPosition(36);
            if (GetFileName(b) == "dtys003s_comp") rows = DealCompData(b, names_);
            progress.SetPosition(60);
        }
    } catch (const EQELException& e) {
        progress.Close(true);
        K8MsgHint(e.what());
        return;
    }
    try {
        // Two title rows come on top of the data: 5 records need 7 rows, and record 0 lands in row
        // 2.
        XmGridV.SetRowCount(int(rows.size()) + 2);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int row = int(i) + 2;
            XmGridV.SetCells(1, row, rows[i][0] == "1" ? "行政单位" : "事业单位");
            for (int c = 1; c <= 10; ++c) XmGridV.SetCells(c + 1, row, rows[i][size_t(c)]);
            progress.SetPosition(rows.size() > 60 ? int(i * 100 / (rows.size() - 60)) : 100);
        }
        progress.SetPosition(100);
    } catch (const EQELException&) {
        K8MsgHint("显示数据失败");
    }
    progress.Close(true);
}

// Same order as in DealCompData: the project workbook first, then the table, and an empty text
// when neither knows the code.
std::string TFrm_YS_JYImport::GetXmName(const std::string& code) const {
    if (auto it = names_.find(code); it != names_.end()) return it->second;
    const Variant v = GetK8Context().OpenValue(" SELECT XMName FROM  JC_HDXM where XMCode =? ", {Variant(code)});
    return v.IsNull() ? std::string() : v.AsString();
}

void TFrm_YS_JYImport::Send(const std::string& tableName, const TBalanceRows& rows) {
    auto request = NewRequest();
    auto& job = request.Add<TYSJYINJob>(jm_YS_YSJYImport);
    job.Data.ND = year_;
    job.Data.TableName = tableName;
    job.AssignArrx(rows);
    request.Execute();  // a refused table arrives as the message exception
}

void TFrm_YS_JYImport::ImportData() {
    auto& ctx = GetK8Context();
    auto existing = ctx.OpenRecordSet(Format(" SELECT * FROM  JY_HDQC where JYND =%d ", {year_}));
    // The question only comes up when the year already has rows; answering no leaves before any
    // workbook is read.
    if (existing->RecordCount() > 0 && !K8MsgAsk(Format("%d年预算结余数据已经导入,是否重新导入？", {year_}))) return;
    TFrm_JZZF_ProgressBar progress(nullptr);
    progress.Show();
    progress.SetTitleInfo("正在导入预算结余数据......");
    progress.SetPosition(20);
    std::vector<std::string> books;
    if (!folder_.empty()) GetFileList(books, JoinPath(folder_, "*.xls"));
    progress.SetPosition(30);
    progress.SetPosition(40);
    if (books.empty()) {
        progress.Close(true);
        K8MsgHint("导入数据失败，请联系技术人员！");
        return;
    }
    // The project list goes first: the comparison takes its project names from it.
    std::stable_partition(books.begin(), books.end(), [](const std::string& b) { return GetFileName(b) == "xm"; });
    try {
        // Every workbook is read before anything is sent: a workbook that
        // cannot be read stops the import with nothing stored.
        std::vector<std::pair<std::string, TBalanceRows>> tables;
        for (const auto& b : books) {
            const std::string part = GetFileName(b);
            if (part == "xm") {
                auto rows = DealCompXm(b);
                names_.clear();
                for (const auto& r : rows) names_[r[5]] = r[6];
                // The rows are moved away here, so names_ has to be filled from them first.
                tables.emplace_back("xm_comp", std::move(rows));
            } else if (part == "dtjy_qc") {
                tables.emplace_back("dtjy_qc", DealQCData(b));
            } else if (part == "dtys003s_comp") {
                tables.emplace_back("dtys003s_comp", DealCompData(b, names_));
            }
        }
        // Each table travels in its own request. A refusal ends the loop, but the requests before
        // it have already been executed.
        for (const auto& [table, rows] : tables) {
            Send(table, rows);
            progress.SetPosition(table == "dtjy_qc" ? 60 : table == "dtys003s_comp" ? 80 : 95);
        }
    } catch (const EUIScriptFailure&) {
        // Passed on to the caller instead of ending in the failure message below.
        throw;
    } catch (const EQELException& e) {
        progress.Close(true);  // the workbooks stay for another try
        K8MsgHint(std::string("导入数据失败：") + e.what());
        return;
    }
    // Deleting waits until every table has been sent, because a new try after a failure reads
    // these same workbooks.
    DelFile(books);
    progress.SetPosition(100);
    progress.Close(true);
    K8MsgHint("导入部门预算结余数据成功！");
    SetModalResult(mrNone);
    CloseParentForm();
}

K8_REGISTER_FRAMES(TFrm_YS_JYImport);

}  // namespace treasury_client
