// The report printer, headless: it records what would be printed.
//
// TK8QAlysPrinter prints a table of cells (a grid's content) with text lines
// around it. Nothing reaches a printer: previewing or printing builds a
// TPrintJob (the lines, the page settings, the printed cells, the pages)
// and hands it to the print sink installed (SetPrintSink, the way the
// current user is installed): the shell and each test install their own and
// read what was printed there. With no sink the job is only answered.
//
// A print run:
//  1. when a prepare-print event is set, the text lines of the previous run
//     are dropped and the event fills them anew (so a printer kept by a
//     screen prints the same header every time);
//  2. the cells are taken (SheetToPrint, a grid-bound printer overrides it),
//     keeping the printed columns in their listed order;
//  3. the rows are cut into pages at the page breaks, and every line's text
//     is expanded for every page: "{#页码:第n页/共m页}" gives the page number
//     for n and the page count for m, "{#日期:yyyy年mm月dd日}" the print date
//     in that pattern, any other "{expression}" goes to DoExpandExpr (a
//     printer class may override it and call the base for the rest); an
//     expression nobody expands stays as it is.
#pragma once

#include "platform/core/datetime.h"
#include "platform/sheet/sheet.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Font style bits of a text line.
enum : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Page orientation values.
enum : int { poPortrait = 1, poLandscape = 2 };

// One text line printed with the grid. Placement is the code the screens
// give: 1 the title above the grid, 2-5 lines above the grid, 6-10 lines
// below it (the page number line usually 10); it is recorded as given.
struct TPrintTextLine {
    std::string Text;
    int Placement = 3;
    int FontSize = 9;
    int Style = 0;  // fsBold | fsItalic | ...
    std::string FontName;
    std::string Name;  // a name the screen gives the line, may be empty

    friend bool operator==(const TPrintTextLine&, const TPrintTextLine&) = default;
};

enum class TPrintMode {
    Preview,         // GridPrintView
    Print,           // GridPrintNoSetUp: straight to the printer
    PrintWithSetup,  // GridPrint: through the printer setup dialog
};

// A page of the printout: rows FirstRow..LastRow of the printed cells and
// the line texts as expanded for this page (one per line, in line order).
struct TPrintPage {
    int Number = 1;  // from 1
    int PageCount = 1;
    int FirstRow = 0;
    int LastRow = -1;
    std::vector<std::string> Texts;
};

struct TPrintJob {
    TPrintMode Mode = TPrintMode::Preview;
    std::intptr_t Tag = 0;
    std::vector<TPrintTextLine> Lines;
    int Orientation = poPortrait;
    int FixedCols = 0;             // frozen columns of the grid
    bool RepeatFixedCols = true;   // frozen columns repeated on every page across
    std::vector<int> PrintCols;    // printed columns in order (all when the printer listed none)
    std::uint32_t Options = 0;
    bool FillNull = true;          // empty cells printed filled
    std::vector<int> PageBreaks;   // rows after which a new page starts
    TDateTime PrintDate = 0;
    TSheetData Cells;              // the printed columns only (captions too)
    std::vector<TPrintPage> Pages;
};

class TK8QAlysPrinter {
public:
    explicit TK8QAlysPrinter(TSheetData sheet = {});
    virtual ~TK8QAlysPrinter() = default;
    TK8QAlysPrinter(const TK8QAlysPrinter&) = delete;
    TK8QAlysPrinter& operator=(const TK8QAlysPrinter&) = delete;

    // Settings, recorded into every job as they stand when it runs.
    std::intptr_t Tag = 0;
    int Orientation = poPortrait;
    int FixedCols = 0;
    bool RepeatFixedCols = true;
    std::vector<int> PrintCols;   // empty: every column, in order
    std::uint32_t Options = 0;
    std::vector<int> PageBreaks;  // rows of the cells after which a page ends
    TDateTime PrintDate = 0;      // 0: the day of printing
    std::function<void(TK8QAlysPrinter&)> OnPreparePrint;

    const TSheetData& Sheet() const { return sheet_; }
    void SetSheet(TSheetData sheet) { sheet_ = std::move(sheet); }

    // Adds a text line and answers it, so the caller may set more of it
    // (font name, line name) afterwards.
    TPrintTextLine& AddAppendString(const std::string& text, int placement = 3, int fontSize = 9, bool bold = false);
    const std::deque<TPrintTextLine>& AppendStrings() const { return lines_; }
    void ClearAppendStrings() { lines_.clear(); }

    void SetFillNull(bool fill) { fillNull_ = fill; }
    bool FillNull() const { return fillNull_; }
    void SetOption(std::uint32_t bits, bool on) { Options = on ? (Options | bits) : (Options & ~bits); }
    // Leaves col out of the printed columns (listing every column first
    // when none were listed).
    void RemovePrintCol(int col);

    // Each records one job and answers it.
    TPrintJob GridPrintView();      // preview
    TPrintJob GridPrint();          // print with the setup dialog
    TPrintJob GridPrintNoSetUp();   // print directly

protected:
    // The cells to print; a printer bound to a grid answers the grid's
    // content at print time.
    virtual TSheetData SheetToPrint() const { return sheet_; }
    // Expands one "{expression}" (without the braces) for a page; answers
    // false when it does not know the expression. The base knows "#页码:"
    // and "#日期:".
    virtual bool DoExpandExpr(const TPrintPage& page, const std::string& expr, std::string& value);

private:
    TPrintJob run(TPrintMode mode);
    std::string expand(const std::string& text, const TPrintPage& page);

    TSheetData sheet_;
    std::deque<TPrintTextLine> lines_;
    bool fillNull_ = true;
    TDateTime runDate_ = 0;  // the print date of the run under way
};

// Where printed jobs go. The base keeps them, oldest first; a sink may
// override Print to show them as well.
class TPrintSink {
public:
    TPrintSink() = default;
    virtual ~TPrintSink() = default;
    TPrintSink(const TPrintSink&) = delete;
    TPrintSink& operator=(const TPrintSink&) = delete;

    virtual void Print(const TPrintJob& job) { jobs_.push_back(job); }
    const std::vector<TPrintJob>& Jobs() const { return jobs_; }
    void Clear() { jobs_.clear(); }

private:
    std::vector<TPrintJob> jobs_;
};

// Installs sink (nullptr: none; the caller keeps ownership and puts the
// previous one back when done) and answers the previous one.
TPrintSink* SetPrintSink(TPrintSink* sink);
TPrintSink* CurrentPrintSink();

// A sink installed for one scope.
class TScopedPrintSink : public TPrintSink {
public:
    TScopedPrintSink() : previous_(SetPrintSink(this)) {}
    ~TScopedPrintSink() override { SetPrintSink(previous_); }

private:
    TPrintSink* previous_;
};

}  // namespace platform
