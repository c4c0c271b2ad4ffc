#include "platform/sheet/printjob.h"

#include <algorithm>
#include <atomic>
#include <numeric>

namespace platform {

namespace {

std::atomic<TPrintSink*>& currentSink() {
    static std::atomic<TPrintSink*> sink{nullptr};
    return sink;
}

bool startsWith(const std::string& s, std::string_view head) { return s.compare(0, head.size(), head) == 0; }

// Pages of rows cut after each break row; one page also for no rows.
std::vector<TPrintPage> cutPages(int rows, std::vector<int> breaks) {
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    std::vector<TPrintPage> pages;
    int first = 0;
    for (int b : breaks) {
        if (b < first || b >= rows - 1) continue;  // a break after the last row starts no page
        pages.push_back({0, 0, first, b, {}});
        first = b + 1;
    }
    pages.push_back({0, 0, first, rows - 1, {}});
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i].Number = static_cast<int>(i) + 1;
        pages[i].PageCount = static_cast<int>(pages.size());
    }
    return pages;
}

}  // namespace

TK8QAlysPrinter::TK8QAlysPrinter(TSheetData sheet) : sheet_(std::move(sheet)) {}

TPrintTextLine& TK8QAlysPrinter::AddAppendString(const std::string& text, int placement, int fontSize, bool bold) {
    TPrintTextLine line;
    line.Text = text;
    line.Placement = placement;
    line.FontSize = fontSize;
    line.Style = bold ? fsBold : 0;
    return lines_.emplace_back(std::move(line));
}

void TK8QAlysPrinter::RemovePrintCol(int col) {
    if (PrintCols.empty()) {
        PrintCols.resize(static_cast<std::size_t>(SheetToPrint().ColCount()));
        std::iota(PrintCols.begin(), PrintCols.end(), 0);
    }
    PrintCols.erase(std::remove(PrintCols.begin(), PrintCols.end(), col), PrintCols.end());
}

TPrintJob TK8QAlysPrinter::GridPrintView() { return run(TPrintMode::Preview); }
TPrintJob TK8QAlysPrinter::GridPrint() { return run(TPrintMode::PrintWithSetup); }
TPrintJob TK8QAlysPrinter::GridPrintNoSetUp() { return run(TPrintMode::Print); }

bool TK8QAlysPrinter::DoExpandExpr(const TPrintPage& page, const std::string& expr, std::string& value) {
    static const std::string kPage = "#页码:";
    static const std::string kDate = "#日期:";
    if (startsWith(expr, kPage)) {
        value.clear();
        for (char c : expr.substr(kPage.size())) {
            if (c == 'n') value += std::to_string(page.Number);
            else if (c == 'm') value += std::to_string(page.PageCount);
            else value += c;
        }
        return true;
    }
    if (startsWith(expr, kDate)) {
        value = FormatDateTime(expr.substr(kDate.size()), runDate_ != 0 ? runDate_ : Date());
        return true;
    }
    return false;
}

std::string TK8QAlysPrinter::expand(const std::string& text, const TPrintPage& page) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto open = text.find('{', i);
        const auto close = open == std::string::npos ? std::string::npos : text.find('}', open + 1);
        if (close == std::string::npos) break;
        out.append(text, i, open - i);
        const std::string expr = text.substr(open + 1, close - open - 1);
        std::string value;
        if (DoExpandExpr(page, expr, value)) out += value;
        else out.append(text, open, close - open + 1);
        i = close + 1;
    }
    out.append(text, std::min(i, text.size()), std::string::npos);
    return out;
}

TPrintJob TK8QAlysPrinter::run(TPrintMode mode) {
    if (OnPreparePrint) {
        lines_.clear();
        OnPreparePrint(*this);
    }
    TPrintJob job;
    job.Mode = mode;
    job.Tag = Tag;
    job.Lines.assign(lines_.begin(), lines_.end());
    job.Orientation = Orientation;
    job.FixedCols = FixedCols;
    job.RepeatFixedCols = RepeatFixedCols;
    job.Options = Options;
    job.FillNull = fillNull_;
    job.PageBreaks = PageBreaks;
    job.PrintDate = runDate_ = PrintDate != 0 ? PrintDate : Date();

    const TSheetData all = SheetToPrint();
    job.PrintCols = PrintCols;
    if (job.PrintCols.empty()) {
        job.PrintCols.resize(static_cast<std::size_t>(all.ColCount()));
        std::iota(job.PrintCols.begin(), job.PrintCols.end(), 0);
    }
    job.Cells.Name = all.Name;
    std::vector<int> shown;  // printed columns the cells have
    for (int c : job.PrintCols)
        if (c >= 0 && c < all.ColCount()) shown.push_back(c);
    if (!all.Captions.empty())
        for (int c : shown) job.Cells.Captions.push_back(c < static_cast<int>(all.Captions.size()) ? all.Captions[c] : "");
    job.Cells.SetSize(all.RowCount(), static_cast<int>(shown.size()));
    for (int r = 0; r < all.RowCount(); ++r)
        for (std::size_t k = 0; k < shown.size(); ++k)
            if (const auto& cell = all.Cell(shown[k], r); !cell.IsEmpty()) job.Cells.SetCell(static_cast<int>(k), r, cell);

    job.Pages = cutPages(all.RowCount(), PageBreaks);
    for (auto& page : job.Pages)
        for (const auto& line : job.Lines) page.Texts.push_back(expand(line.Text, page));

    if (TPrintSink* sink = CurrentPrintSink()) sink->Print(job);
    return job;
}

TPrintSink* SetPrintSink(TPrintSink* sink) { return currentSink().exchange(sink); }

TPrintSink* CurrentPrintSink() { return currentSink().load(); }

}  // namespace platform
