// The recorded print document: what a printer would have put on paper.
//
// Nothing reaches a printer: previewing or printing builds a TPrintJob (the
// text lines, the page settings, the printed cells, the pages) and hands it
// to the print sink installed (SetPrintSink, the way the current user is
// installed): the shell and each test install their own and read what was
// printed there. With no sink the job is only answered.
#pragma once

#include "platform/core/datetime.h"
#include "platform/sheet/sheet.h"

#include <cstdint>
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

// An element of a designed report page (TKWReportPrinter): a text, an
// expression grid or an image, placed in 0.1 mm. In a template its texts
// may hold "{expression}"; in a printed page they are resolved.
enum class TPrintElementKind : std::uint8_t { Text, Grid, Image };
struct TPrintElement {
    TPrintElementKind Kind = TPrintElementKind::Text;
    std::string Name;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::string Text;        // text element
    TSheetData Cells;        // grid element: cell texts, row 0 first
    std::string DataName;    // grid element: the name of its data
    bool FrameBorder = true; // grid element
    int EdgeOption = 0;      // grid element
    std::string Image;       // image element: the picture's bytes

    friend bool operator==(const TPrintElement&, const TPrintElement&) = default;
};

// A page of the printout: rows FirstRow..LastRow of the printed cells and
// the line texts as expanded for this page (one per line, in line order);
// a designed report's page has its resolved elements instead, and
// LayoutIndex names the template page it was printed from.
struct TPrintPage {
    int Number = 1;  // from 1
    int PageCount = 1;
    int FirstRow = 0;
    int LastRow = -1;
    std::vector<std::string> Texts;
    int LayoutIndex = -1;
    std::vector<TPrintElement> Elements;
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

// Hands a job to the installed sink (printers of other kinds record through it).
void RecordPrintJob(const TPrintJob& job);

}  // namespace platform
