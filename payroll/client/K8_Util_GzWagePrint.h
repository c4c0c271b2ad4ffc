// The payslip printer: every data row of a pay-off result grid becomes one
// payslip, laid out as pairs of caption and value rows, one payslip a page.
//
// The result grid: row 1 the captions, data rows 2 to the last but one (the
// last row is the total), columns 2 to the last printable. With P printable
// columns and C payslip columns a payslip has S segments of D columns:
// D = C, S = 1 when P < C, else ceil(P / C). Segment s of a payslip shows
// source columns (s - 1) * D + 1 + k for k = 1 .. D.
#pragma once

#include <string>
#include <string_view>

#include "platform/analysis/printinfo.h"
#include "platform/screens/gridview.h"
#include "platform/sheet/printjob.h"

namespace payroll_client {

class TK8GzWagePrinter : public platform::TK8QAlysPrinter {
public:
    explicit TK8GzWagePrinter(const platform::TK8GridView* grid = nullptr);

    // The payslip settings (the setup page edits them; "WagePrintInfo" stores them).
    platform::TWagePrintSettings Settings;

    // A new source grid: printable columns = its columns - 2; layout changed.
    void SetCurrGrid(const platform::TK8GridView* grid);
    // Columns per segment and segments for columns and printable columns;
    // answers false (after "工资条列数错误，请查看！") when there are two
    // printable columns or fewer.
    bool SetWageColCount(int columns, int printable);
    // Lays the payslips out again when the layout changed, then prints or
    // previews; a non-sample run clears the mark.
    platform::TPrintJob WagePrint();
    platform::TPrintJob WagePrintView(bool sample = false);
    void ReBuildPage();
    void ReSetPrintInfo(bool sample);
    // The settings were edited: the next run lays the payslips out again,
    // and a printer with a print scheme stores them there.
    void SettingsChanged();
    // Keeps the print scheme, with "WagePrintInfo", under the key.
    void BindPrintScheme(int32_t key);

    // The stored settings: defined for every store but "GridPrintInfo".
    bool DefinePrintInfos(std::string_view storeName, std::string& bytes) const;
    void ReadPrintInfos(std::string_view bytes);

    int PrintableCols() const { return printable_; }
    int ColsPerSegment() const { return cols_; }
    int Segments() const { return segments_; }
    bool LayoutChanged() const { return changed_; }
    const platform::TK8GridView& WageGrid() const { return wageGrid_; }
    // The payslip rows' height in screen units (the set millimetres at 96 dpi).
    int WageRowHeight() const;

protected:
    // The set-up dialog shows the payslip page instead of the standard pages.
    void DoPrintSetup(platform::IPrintSetupSite& site) override;

private:
    void BuildWageGrid(bool sample);
    void SetupPage();

    const platform::TK8GridView* grid_ = nullptr;
    int printable_ = 0;
    int cols_ = 1;
    int segments_ = 1;
    bool changed_ = true;
    platform::TK8GridView wageGrid_{nullptr, "WageGrid"};
};

// The extra lines of a payslip printout by the settings: the print date,
// the page line and the rule line.
void GzWagePreparePrint(platform::TK8QAlysPrinter& printer, const platform::TWagePrintSettings& settings);

}  // namespace payroll_client
