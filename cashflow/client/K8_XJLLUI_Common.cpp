/*
 * Supplies the line numbers of the cash-flow statement for the layout in force, fills lists and
 * filter tabs, and turns a grid into an export file. The line-number getters share one global
 * flag, IsNewXJLLReport, and read it at each call, so the flag has to be set before they are
 * asked. The export runs in one direction: ShownGridSheet picks the shown columns and rows, cleans
 * each text and decides between number and text, and ExportGridToXls hands the finished sheet to
 * the writer that the file extension selects.
 */
#include "K8_XJLLUI_Common.h"

#include "CommonFunc.h"
#include "platform/screens/controls.h"
#include "platform/core/text.h"
#include "platform/screens/gridview.h"
#include "platform/sheet/workbook.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace cashflow_client {

// The getters return references to fixed tables. A reference taken before the flag changes goes on
// showing the former layout, so fetch it again after a change.
bool IsNewXJLLReport = false;

namespace {

template <size_t N>
using LineNos = std::array<std::string_view, N>;

// The tables must agree with each other. kLineNos2MainItemCalc holds three groups of five; the
// second and fourth of a group are the subtotals listed here, the fifth is the net line in
// kTotalLineNo. Old layout, first group: 1 to 9 inflow, 10 to 20 outflow, 21 net.
constexpr LineNos<6> kLittleTotalLineNo = {"9", "20", "29", "36", "44", "53"};
constexpr LineNos<6> kLittleTotalLineNo_New = {"20", "39", "60", "79", "100", "119"};
constexpr LineNos<3> kTotalLineNo = {"21", "37", "54"};
constexpr LineNos<3> kTotalLineNo_New = {"40", "80", "120"};
constexpr LineNos<15> kLineNos2MainItemCalc = {"1", "9", "10", "20", "21", "22", "29", "30",
                                               "36", "37", "38", "44", "45", "53", "54"};
constexpr LineNos<15> kLineNos2MainItemCalc_New = {"1", "20", "21", "39", "40", "41", "60", "61",
                                                   "79", "80", "81", "100", "101", "119", "120"};
constexpr LineNos<5> kLineNo2MainTotal = {"21", "37", "54", "55", "56"};
constexpr LineNos<5> kLineNo2MainTotal_New = {"40", "80", "120", "121", "131"};
// In the old layout these equal kLineNo2MainTotal, because the fourth and fifth kinds have one
// line each. In the new one they differ: the fourth kind runs from 121 to 130 and the fifth from
// 131 to 140, so the two tables cannot be merged.
constexpr LineNos<5> kLineNoMainMax = {"21", "37", "54", "55", "56"};
constexpr LineNos<5> kLineNoMainMax_New = {"40", "80", "120", "130", "140"};
constexpr LineNos<2> kLineNo2MinorProfit = {"57", "75"};
constexpr LineNos<2> kLineNo2MinorProfit_New = {"141", "170"};
constexpr LineNos<2> kLineNo2MinorCash_QM = {"79", "81"};
constexpr LineNos<2> kLineNo2MinorCash_QM_New = {"181", "183"};
constexpr LineNos<2> kLineNo2MinorCash_QC = {"80", "82"};
constexpr LineNos<2> kLineNo2MinorCash_QC_New = {"182", "184"};

template <size_t N>
const LineNos<N>& OfLayout(const LineNos<N>& oldForm, const LineNos<N>& newForm) {
    // Both layouts share the size N, so callers can index by position without knowing which one is
    // in force.
    return IsNewXJLLReport ? newForm : oldForm;
}

}  // namespace

const std::array<std::string_view, 6>& GetLittleTotalLineNo() { return OfLayout(kLittleTotalLineNo, kLittleTotalLineNo_New); }
const std::array<std::string_view, 3>& GetTotalLineNo() { return OfLayout(kTotalLineNo, kTotalLineNo_New); }
const std::array<std::string_view, 15>& GetLineNos2MainItemCalc() {
    return OfLayout(kLineNos2MainItemCalc, kLineNos2MainItemCalc_New);
}
const std::array<std::string_view, 5>& GetLineNo2MainTotal() { return OfLayout(kLineNo2MainTotal, kLineNo2MainTotal_New); }
const std::array<std::string_view, 5>& GetLineNoMainMax() { return OfLayout(kLineNoMainMax, kLineNoMainMax_New); }
const std::array<std::string_view, 2>& GetLineNo2MinorProfit() {
    return OfLayout(kLineNo2MinorProfit, kLineNo2MinorProfit_New);
}
const std::array<std::string_view, 2>& GetLineNo2MinorCash_QM() {
    return OfLayout(kLineNo2MinorCash_QM, kLineNo2MinorCash_QM_New);
}
const std::array<std::string_view, 2>& GetLineNo2MinorCash_QC() {
    return OfLayout(kLineNo2MinorCash_QC, kLineNo2MinorCash_QC_New);
}
// Must stay equal to the last entry of GetLineNoMainMax in both layouts.
int GetMaxMainItemLineNo() { return IsNewXJLLReport ? 140 : 56; }

// Status, ToTableItemID and SubjectText keep their values; they have no meaning while their
// criterion is absent, but operator== still compares them.
void InitXJLLPZFilterInfo(int period, TPZFilterRec& filter) {
    filter.FromPeriod = period;
    filter.ToPeriod = period;
    filter.Criteria.clear();
    filter.Relation = crAnd;
}

platform::TDateTime GetDefaultFromDate(int year, int period) { return platform::EncodeDate(year, period, 1); }
platform::TDateTime GetDefaultToDate(int year, int period) { return EncodeCurrentDate(year, period); }

void ChineseTitleByXJXMKindID(int kind, std::string& target) {
    static constexpr const char* kTitles[] = {"一、", "二、", "三、", "四、", "五、"};
    if (kind >= 0 && kind < 5) target = kTitles[kind];
}

void NumberTitleByXJXMKindID(int kind, std::string& target) {
    static constexpr const char* kTitles[] = {"1．", "2．", "3．"};
    if (kind >= 0 && kind < 3) target = kTitles[kind];
}

void InitListViewHead(platform::TListView& list, const char* const* heads, const int* widths, int count) {
    // Columns are appended to those already there, so a second call on the same list would double
    // them. Both arrays need at least count entries.
    for (int i = 0; i < count; ++i) list.Columns.push_back({heads[i], widths[i]});
}

// The state for which the filter's Status is true must come directly after the first tab, because
// UpdateFilterStatus maps true to tab 1 and false to tab 2.
void InitPZFilterTabCtrl(platform::TTabSet& tabs, TFuncModule module) {
    tabs.ClearTabs();
    tabs.AddTab("全部");
    switch (module) {
    case fmMain: tabs.AddTab("已分析"); tabs.AddTab("未分析"); break;
    case fmSpeci: tabs.AddTab("影响"); tabs.AddTab("不影响"); break;
    case fmMulti: tabs.AddTab("已抵减"); tabs.AddTab("未抵减"); break;
    }
}

void UpdateFilterStatus(const TPZFilterRec& filter, platform::TTabSet& tabs) {
    if (filter.Criteria.empty()) tabs.SetTabIndex(0);
    else if (filter.Has(pfcStatus)) tabs.SetTabIndex(filter.Status ? 1 : 2);
}

namespace {

// A cell text as a number: digits with an optional sign, decimal point and
// thousand separators, nothing else.
bool CfExportNumber(const std::string& text, double& value) {
    // Commas are dropped wherever they stand, so "1,234.50" is read as 1234.5.
    std::string plain;
    for (char ch : platform::Trim(text))
        if (ch != ',') plain += ch;
    if (plain.empty()) return false;
    bool digit = false;
    for (size_t i = 0; i < plain.size(); ++i) {
        const char ch = plain[i];
        // Checking the characters first keeps out forms that strtod would accept, such as "1e5",
        // "0x10" or "inf"; those cells stay texts.
        if (ch >= '0' && ch <= '9') digit = true;
        else if (!(ch == '.' || ((ch == '-' || ch == '+') && i == 0))) return false;
    }
    if (!digit) return false;
    char* end = nullptr;
    value = std::strtod(plain.c_str(), &end);
    // The end test rejects "1.2.3", where strtod stops after 1.2, and isfinite rejects a digit
    // string too long for a double. The value may have been written even when the result is false.
    return end == plain.c_str() + plain.size() && std::isfinite(value);
}

std::string CfExportText(std::string text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\t') out += "    ";
        else if (ch == '\r' || ch == '\n') out += ' ';
        else out += ch;
    }
    // Only the right end is trimmed, so the blanks made from leading tabs survive and item names
    // keep their indentation.
    return platform::TrimRight(out);
}

}  // namespace

platform::TSheetData ShownGridSheet(const platform::TK8GridView& grid, int headRow,
                                    const std::map<int, std::string>& numberColumns) {
    platform::TSheetData sheet;
    std::vector<int> columns;
    for (int c = 0; c < grid.ColCount(); ++c)
        if (grid.Columns(c).Visible && grid.Columns(c).Width > 0) columns.push_back(c);
    for (int c : columns) {
        // With headRow -1 the captions are empty and the cells start at grid row 0.
        sheet.Captions.push_back(headRow >= 0 && headRow < grid.RowCount() ? CfExportText(grid.Cells(c, headRow)) : "");
        sheet.ColWidths.push_back(grid.Columns(c).Width / 7.0);
        const auto format = numberColumns.find(c);
        sheet.ColFormats.push_back(format == numberColumns.end() ? std::string() : format->second);
    }
    // Counts the rows written, apart from the grid row r, so hidden rows leave no gap: with
    // headRow 0 and row 2 of rows 1 to 3 hidden, grid rows 1 and 3 become sheet rows 0 and 1.
    int out = 0;
    for (int r = headRow + 1; r < grid.RowCount(); ++r) {
        if (!grid.RowVisible(r)) continue;
        for (size_t k = 0; k < columns.size(); ++k) {
            const int c = columns[k];
            const std::string text = CfExportText(grid.Cells(c, r));
            double value = 0;
            // The lookup uses the grid column c, not the sheet column k, so hiding a column does
            // not shift the formats of the others. A cell in a number column that does not read as
            // a number, an empty one for instance, goes out as text.
            if (numberColumns.count(c) && CfExportNumber(text, value))
                sheet.SetNumber(int(k), out, value);
            else
                sheet.SetText(int(k), out, text);
        }
        ++out;
    }
    sheet.SetSize(out, int(columns.size()));
    return sheet;
}

void ExportGridToXls(const platform::TK8GridView& grid, const std::string& file, int headRow,
                     const std::map<int, std::string>& numberColumns) {
    // Both writers write beside the file and rename into place.
    platform::TSheetData sheet = ShownGridSheet(grid, headRow, numberColumns);
    // The last extension decides: "a.csv.xlsx" becomes a workbook.
    if (platform::LowerCase(std::filesystem::path(file).extension().string()) == ".csv")
        platform::WriteCsvFile(sheet, file);
    else
        platform::WriteWorkbook(file, {std::move(sheet)});
}

}  // namespace cashflow_client
