/*
 * Prints a sheet as a grid cut into pages of rows. Print and PrintView use the report layout when
 * it has pages and fall back to the grid otherwise, while QPrint goes straight to the grid.
 * RunGrid lets the prepare handler run first, then copies settings, lines and chosen columns into
 * a job, cuts the pages, expands the lines for each page and records the job.
 */
#include "platform/sheet/cwprinter.h"

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

// Pages of rows cut after each break row; one page also for no rows.
std::vector<TPrintPage> cutPages(int rows, std::vector<int> breaks, int pageRows) {
    // Explicit breaks switch off the even cut. For 10 rows at 4 a page the breaks are 3 and 7,
    // giving rows 0-3, 4-7 and 8-9; for 8 rows only 3 is added, so no empty page follows.
    if (breaks.empty() && pageRows > 0)
        for (int r = pageRows - 1; r < rows - 1; r += pageRows) breaks.push_back(r);
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    std::vector<TPrintPage> pages;
    int first = 0;
    for (int b : breaks) {
        if (b < first || b >= rows - 1) continue;  // a break after the last row starts no page
        pages.push_back({0, 0, first, b, {}, -1, {}});
        first = b + 1;
    }
    // The rest after the last break. With no rows this is the single page 0 to -1.
    pages.push_back({0, 0, first, rows - 1, {}, -1, {}});
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i].Number = static_cast<int>(i) + 1;
        pages[i].PageCount = static_cast<int>(pages.size());
    }
    return pages;
}

}  // namespace

TPrintTextLine& TCWPrinter::AddAppendString(const std::string& text, int placement, int fontSize, bool bold) {
    TPrintTextLine line;
    line.Text = text;
    line.Placement = placement;
    line.FontSize = fontSize;
    line.Style = bold ? fsBold : 0;
    return lines_.emplace_back(std::move(line));
}

void TCWPrinter::RemovePrintCol(int col) {
    // An empty list stands for all columns, so it is written out before one can be taken away.
    if (PrintCols.empty()) {
        PrintCols.resize(static_cast<std::size_t>(SheetToPrint().ColCount()));
        std::iota(PrintCols.begin(), PrintCols.end(), 0);
    }
    PrintCols.erase(std::remove(PrintCols.begin(), PrintCols.end(), col), PrintCols.end());
}

bool TCWPrinter::QPrint() {
    const TPrintJob job = RunGrid(TPrintMode::Print);
    return job.Cells.RowCount() > 0;
}

TPrintJob TCWPrinter::Print() { return PageCount() > 0 ? TKWReportPrinter::Print() : RunGrid(TPrintMode::Print); }

TPrintJob TCWPrinter::PrintView() {
    return PageCount() > 0 ? TKWReportPrinter::PrintView() : RunGrid(TPrintMode::Preview);
}

TPrintJob TCWPrinter::RunGrid(TPrintMode mode, bool prepare) {
    // Must come before the copying below, since the handler may change lines and settings.
    // GridPrint passes false because it has already run this step before its dialog.
    if (prepare) BeforeGridRun();
    TPrintJob job;
    job.Mode = mode;
    job.Tag = Tag;
    job.Lines.assign(lines_.begin(), lines_.end());
    job.Orientation = PageInfo.Orientation();
    job.FixedCols = FixedCols;
    job.RepeatFixedCols = RepeatFixedCols;
    job.Options = Options;
    job.FillNull = fillNull_;
    job.PageBreaks = PageBreaks;
    // Also fixes the date that ExpandText uses for the lines further down.
    job.PrintDate = BeginRun();

    const TSheetData all = SheetToPrint();
    job.PrintCols = PrintCols;
    if (job.PrintCols.empty()) {
        job.PrintCols.resize(static_cast<std::size_t>(all.ColCount()));
        std::iota(job.PrintCols.begin(), job.PrintCols.end(), 0);
    }
    job.Cells.Name = all.Name;
    // Cells are renumbered to the printed order: with PrintCols 2, 0 sheet column 2 becomes job
    // column 0. Columns the sheet lacks are left out.
    std::vector<int> shown;  // printed columns the cells have
    for (int c : job.PrintCols)
        if (c >= 0 && c < all.ColCount()) shown.push_back(c);
    if (!all.Captions.empty())
        for (int c : shown) job.Cells.Captions.push_back(c < static_cast<int>(all.Captions.size()) ? all.Captions[c] : "");
    job.Cells.SetSize(all.RowCount(), static_cast<int>(shown.size()));
    for (int r = 0; r < all.RowCount(); ++r)
        for (std::size_t k = 0; k < shown.size(); ++k)
            if (const auto& cell = all.Cell(shown[k], r); !cell.IsEmpty()) job.Cells.SetCell(static_cast<int>(k), r, cell);

    job.Pages = cutPages(all.RowCount(), PageBreaks, PageRows);
    for (auto& page : job.Pages)
        for (const auto& line : job.Lines) {
            // A line expands as a text element of its name would.
            TPrintElement element;
            element.Name = line.Name;
            element.Text = line.Text;
            page.Texts.push_back(ExpandText(element, page.Number - 1, page, line.Text));
        }

    RecordPrintJob(job);
    return job;
}

}  // namespace platform
