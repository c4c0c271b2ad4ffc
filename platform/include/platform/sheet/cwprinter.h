// The grid report printer (TCWPrinter): the report engine (TKWReportPrinter)
// that also prints a table of cells with text lines around it, and keeps
// its print settings in named schemes.
//
// A grid run (RunGrid; the query printer's GridPrint* calls, QPrint and a
// preview without a template): BeforeGridRun (a derived printer refreshes
// its lines and cells there), the cells taken (SheetToPrint) in the printed
// columns' order, the rows cut into pages at the page breaks (else every
// PageRows rows), and every line expanded per page as the report engine
// expands its texts (handler, then DoExpandExpr). The page settings
// (orientation) are the report engine's PageInfo.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/sheet/reportprinter.h"
#include "platform/sheet/printdoc.h"

namespace platform {

class TCWPrinter : public TKWReportPrinter {
public:
    explicit TCWPrinter(TSheetData sheet = {}) : sheet_(std::move(sheet)) {}
    ~TCWPrinter() override = default;

    // ---- the table and its settings, recorded into every job as they
    // stand when it runs.
    int FixedCols = 0;
    bool RepeatFixedCols = true;
    std::vector<int> PrintCols;   // empty: every column, in order
    std::uint32_t Options = 0;
    std::vector<int> PageBreaks;  // rows of the cells after which a page ends
    int PageRows = 0;             // without page breaks: rows a page holds (0: no limit)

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

    // ---- runs
    // Prints the table directly; answers whether a page was printed (a
    // table without rows prints nothing).
    bool QPrint();
    // A printer with a template prints and previews it as the report engine
    // does; one without prints and previews its table.
    TPrintJob Print() override;
    TPrintJob PrintView() override;
    using TKWReportPrinter::Print;

    // ---- schemes: names, the current one, and the handlers that load and
    // save a scheme's stored settings by name.
    std::vector<std::string> Schemes;
    int SchemeIndex = -1;
    std::function<void(TCWPrinter&, const std::string& name, std::string& data)> OnLoadScheme;
    std::function<void(TCWPrinter&, const std::string& name, const std::string& data)> OnSaveScheme;
    // The current scheme's name; "默认" when none is current.
    std::string CurrentSchemeName() const;
    // Loads the current scheme through OnLoadScheme; a scheme that cannot
    // be read clears the settings instead. Answers whether one was applied.
    bool LoadCurrentScheme();
    // Saves the settings under the current scheme through OnSaveScheme.
    void SaveCurrentScheme();

    // ---- the print settings as stored in a scheme: orientation, fixed and
    // repeated columns, printed columns, options, fill-empty and the
    // appended lines. LoadSettings raises EStreamError on damaged data and
    // then changes nothing.
    std::string SaveSettings() const;
    void LoadSettings(const std::string& data);
    // Back to the settings of a new printer (lines dropped).
    void ClearSettings();

    // ---- the page-number and date lines among the appended lines: the last
    // line holding "#日期" (date) and the last other line holding "#页码"
    // (page), with their placements; texts empty when absent.
    void FindConstSymbol(std::string& pageText, std::string& dateText, int& datePos, int& pagePos) const;
    // Sets those lines to the texts (an empty text deletes its line); a
    // missing line with a non-empty text is appended ("PrintPageNumber",
    // "PrintDate").
    void ReplaceConstSymbol(const std::string& pageText, const std::string& dateText, int datePos, int pagePos);

protected:
    // The cells to print; a printer bound to a grid answers the grid's
    // content at print time.
    virtual TSheetData SheetToPrint() const { return sheet_; }
    // Called first in every grid run.
    virtual void BeforeGridRun() {}
    // Prints the table; records the job and answers it. prepare false:
    // BeforeGridRun already ran for this print.
    TPrintJob RunGrid(TPrintMode mode, bool prepare = true);

private:
    TSheetData sheet_;
    std::deque<TPrintTextLine> lines_;
    bool fillNull_ = true;
};

}  // namespace platform
