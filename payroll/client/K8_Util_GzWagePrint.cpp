/*
 * Copies the data rows of a payroll result grid into a second grid as payslips, hands that grid to
 * the base printer as a sheet and sizes a custom page to hold one payslip. Printing and previewing
 * both work out the segments first, then lay out again if changed_ is set or a sample is asked
 * for. A new source grid, edited or loaded settings and a different column count set that mark.
 * Once a print scheme is bound, the payslip settings are stored behind the base printer's own
 * data.
 */
#include "K8_Util_GzWagePrint.h"

#include "K8_Frame_WagePluginFrame.h"

#include <cmath>

#include "platform/analysis/printscheme.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/reportprinter.h"

namespace payroll_client {

namespace {
// Written on save and compared on load, so with another name here settings stored earlier would be
// passed over.
constexpr const char* kWagePrintInfo = "WagePrintInfo";
constexpr const char* kPrintInfoStore = "PrintInfo";
}  // namespace

TK8GzWagePrinter::TK8GzWagePrinter(const platform::TK8GridView* grid) {
    SetCurrGrid(grid);
    AddSetupPlugin(std::make_unique<TWagePrintSetFrame>());
}

void TK8GzWagePrinter::DoPrintSetup(platform::IPrintSetupSite& site) {
    for (int page = 1; page <= 4; ++page) site.RemovePage(page);
}

// The grid is not owned and is read again at each layout, so it must outlive them. A null grid
// gives 0 printable columns, which SetWageColCount refuses, so printing and previewing return an
// empty job. Cells edited in the same grid do not set the mark; calling this again does.
void TK8GzWagePrinter::SetCurrGrid(const platform::TK8GridView* grid) {
    grid_ = grid;
    printable_ = grid ? grid->ColCount() - 2 : 0;
    changed_ = true;
}

bool TK8GzWagePrinter::SetWageColCount(int columns, int printable) {
    // Also keeps the division below from dividing by zero.
    if (columns < 1) columns = 1;
    if (printable <= 2) {
        platform::K8MsgHint("工资条列数错误，请查看！");
        return false;
    }
    // Rounds up: 10 printable columns at 4 a segment give (10 + 3) / 4 = 3 segments, the last one
    // partly filled.
    const int segments = printable < columns ? 1 : (printable + columns - 1) / columns;
    if (cols_ != columns) {
        cols_ = columns;
        changed_ = true;
    }
    if (segments_ != segments) {
        segments_ = segments;
        changed_ = true;
    }
    return true;
}

platform::TPrintJob TK8GzWagePrinter::WagePrint() {
    if (!SetWageColCount(Settings.WageColCount, printable_)) return {};
    if (changed_) ReSetPrintInfo(false);
    auto job = GridPrintNoSetUp();
    // Cleared after the print call returns, so an exception there leaves the layout due again.
    changed_ = false;
    return job;
}

platform::TPrintJob TK8GzWagePrinter::WagePrintView(bool sample) {
    if (!SetWageColCount(Settings.WageColCount, printable_)) return {};
    if (changed_ || sample) ReSetPrintInfo(sample);
    auto job = GridPrintView();
    if (!sample) changed_ = false;
    else changed_ = true;  // the next full run lays every payslip out again
    return job;
}

void TK8GzWagePrinter::ReBuildPage() {
    if (SetWageColCount(Settings.WageColCount, printable_)) ReSetPrintInfo(false);
}

int TK8GzWagePrinter::WageRowHeight() const {
    return int(std::lround(Settings.RowHeight * 96.0 / 25.4));
}

void TK8GzWagePrinter::ReSetPrintInfo(bool sample) {
    // Values below 1 are raised in Settings itself, before the row height and the page size are
    // worked out from them.
    for (int32_t* v : {&Settings.TopMargin, &Settings.BottomMargin, &Settings.PaperHeight, &Settings.RowHeight})
        if (*v < 1) *v = 1;
    ClearSettings();
    BuildWageGrid(sample);
    SetSheet(platform::GridToSheet(wageGrid_));
    // Must follow BuildWageGrid, because the page breaks come from the row count set there.
    SetupPage();
}

void TK8GzWagePrinter::BuildWageGrid(bool sample) {
    const int D = cols_, S = segments_;
    const int sourceRows = grid_ ? grid_->RowCount() : 0;
    // Rows 0 and 1 and the total make no payslip: 6 source rows give 3 payslips, from rows 2 to 4.
    const int payslips = sample ? (sourceRows > 2 ? 1 : 0) : std::max(sourceRows - 3, 0);
    wageGrid_.SetColCount(D + 1);
    wageGrid_.SetRowCount(2 * S * payslips + 1);
    // A suppressed zero is never written below, so text from an earlier layout has to go first.
    wageGrid_.ClearCells();
    if (!grid_) return;
    wageGrid_.Font = grid_->Font;
    const int lastCol = grid_->ColCount() - 1;
    for (int p = 0; p < payslips; ++p) {
        const int sourceRow = 2 + p;
        for (int s = 1; s <= S; ++s) {
            // Row 0 stays unused. With S = 3, the second payslip (p = 1) has its segment 2
            // captions in row 1 + 6 + 2 = 9 and the values in row 10.
            const int captionRow = 1 + 2 * S * p + 2 * (s - 1), valueRow = captionRow + 1;
            for (int k = 1; k <= D; ++k) {
                // With D = 4, segment 2 starts at source column 4 + 1 + 1 = 6.
                const int sourceCol = (s - 1) * D + k + 1;
                if (sourceCol > lastCol) break;
                wageGrid_.SetCells(k, captionRow, grid_->Cells(sourceCol, 1));
                auto& caption = wageGrid_.Cell(k, captionRow);
                const auto& sourceCaption = grid_->Cell(sourceCol, 1);
                caption.Bold = sourceCaption.Bold;
                caption.Alignment = sourceCaption.Alignment;
                caption.FontName = sourceCaption.FontName;
                caption.FontSize = sourceCaption.FontSize;
                const std::string& text = grid_->Cells(sourceCol, sourceRow);
                double value = 0;
                // A column counts as numeric only if its first data row parses too; the second
                // call then leaves this row's own number in value. Where row 2 holds text, a later
                // number in that column is copied as shown.
                const bool numeric = platform::TryStrToFloat(grid_->Cells(sourceCol, 2), value) &&
                                     platform::TryStrToFloat(text, value);
                if (Settings.NoZeroValues && numeric && value == 0) {
                    // left blank
                } else if (Settings.ThousandsSeparator && numeric) {
                    wageGrid_.SetCells(k, valueRow, platform::FormatFloat("#,##0.00", value));
                    wageGrid_.Cell(k, valueRow).Value = platform::Variant(value);
                } else {
                    wageGrid_.SetCells(k, valueRow, text);
                }
                // Segments share the grid's columns, so the last segment that reaches column k
                // decides its width.
                wageGrid_.Columns(k).Width = grid_->Columns(sourceCol).Width;
            }
        }
    }
    const int height = WageRowHeight();
    for (int r = 1; r < wageGrid_.RowCount(); ++r) wageGrid_.SetRowHeight(r, height);
}

void TK8GzWagePrinter::SetupPage() {
    const int rowsPerPayslip = 2 * segments_;
    PageBreaks.clear();
    // A break falls after each payslip but the last: 2 payslips of 6 rows make 13 grid rows and a
    // single break at 6.
    for (int r = rowsPerPayslip; r < wageGrid_.RowCount() - 1; r += rowsPerPayslip) PageBreaks.push_back(r);
    if (Settings.Orientation != platform::poPortrait && Settings.Orientation != platform::poLandscape)
        Settings.Orientation = platform::poPortrait;
    const platform::TPaperSize* paper = platform::FindPaperSize(Settings.PaperType);
    int32_t width = PageInfo.PaperWidth();
    // Landscape is applied here by taking the paper's height as the width; the page itself is then
    // set to portrait, so the sides are not swapped twice.
    if (paper) width = Settings.Orientation == platform::poLandscape ? paper->Height : paper->Width;
    // Millimetres become tenths: 6 rows of 10 mm with two 5 mm margins give 600 + 50 + 50 = 700.
    const int32_t height = rowsPerPayslip * Settings.RowHeight * 10 + Settings.TopMargin * 10 +
                           Settings.BottomMargin * 10;
    PageInfo.SetPaperType(platform::kPaperCustom);
    PageInfo.SetOrientation(platform::poPortrait);
    PageInfo.SetPaperSize(width, height);
    PageInfo.SetMargins(100, Settings.TopMargin * 10, 100, Settings.BottomMargin * 10);
}

bool TK8GzWagePrinter::DefinePrintInfos(std::string_view storeName, std::string& bytes) const {
    if (!platform::DefinesWagePrintInfo(storeName)) return false;
    bytes = platform::SaveWagePrintInfo(Settings);
    return true;
}

void TK8GzWagePrinter::SettingsChanged() {
    changed_ = true;
    if (OnSaveScheme) SaveCurrentScheme();
}

void TK8GzWagePrinter::BindPrintScheme(int32_t key) {
    platform::BindPrintScheme(*this, key);
    // The stored scheme: the base printer's settings, then the named print
    // information this printer defines ("WagePrintInfo" and its bytes).
    auto load = OnLoadScheme;
    // Both handlers are copied before being replaced, as the new ones call them. The new ones also
    // hold this printer's address, so it must not move or die while they can be called.
    auto save = OnSaveScheme;
    OnLoadScheme = [this, load](platform::TCWPrinter& p, const std::string& name, std::string& data) {
        std::string stored;
        load(p, name, stored);
        data.clear();
        if (stored.empty()) return;
        platform::TQELReader r(stored);
        data = r.ReadString();
        if (r.AtEnd()) return;
        // The name is read before the bytes, in the order the save handler writes them.
        const std::string info = r.ReadString(), bytes = r.ReadString();
        if (info == kWagePrintInfo) ReadPrintInfos(bytes);
    };
    OnSaveScheme = [this, save](platform::TCWPrinter& p, const std::string& name, const std::string& data) {
        platform::TQELBlob blob;
        platform::TQELWriter w(blob);
        w.WriteString(data);
        std::string bytes;
        if (DefinePrintInfos(kPrintInfoStore, bytes)) {
            w.WriteString(kWagePrintInfo);
            w.WriteString(bytes);
        }
        save(p, name, blob);
    };
}

void TK8GzWagePrinter::ReadPrintInfos(std::string_view bytes) {
    platform::LoadWagePrintInfo(bytes, Settings);
    changed_ = true;
}

void GzWagePreparePrint(platform::TK8QAlysPrinter& printer, const platform::TWagePrintSettings& settings) {
    // Without this, a second call would add the same lines again.
    printer.ClearAppendStrings();
    if (settings.ShowPrintDate)
        printer.AddAppendString(platform::FormatDateTime("时间：yyyy年mm月dd日", platform::Now()), 8);
    if (settings.ShowPageNumber) printer.AddAppendString("第{#PageNumber}页/共{#TotalCount}页", 7);
    if (settings.PrintSeparator) printer.AddAppendString(std::string(372, '_'), 7);
}

}  // namespace payroll_client
