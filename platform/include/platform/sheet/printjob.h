// The query report printer: a grid report printer (TCWPrinter, itself a
// report engine, TKWReportPrinter) bound to the table of a query screen's
// grid, with a prepare-print event.
//
// Printers form one line: TKWReportPrinter prints designed templates and
// owns the page set-up, the print date, the tag and the expansion of
// "{expression}"s; TCWPrinter adds the printing of a table of cells with
// text lines around it, and print schemes; TK8QAlysPrinter adds the grid
// binding and the prepare-print event, and the GridPrint* calls the query
// screens use. What is printed is recorded (printdoc.h).
//
// A print run of TK8QAlysPrinter:
//  1. when a prepare-print event is set, the text lines of the previous run
//     are dropped and the event fills them anew (so a printer kept by a
//     screen prints the same header every time);
//  2. the cells are taken (SheetToPrint, a grid-bound printer overrides it),
//     keeping the printed columns in their listed order;
//  3. the rows are cut into pages at the page breaks, and every line's text
//     is expanded for every page: "{#页码:第n页/共m页}" gives the page number
//     for n and the page count for m, "{#日期:yyyy年mm月dd日}" the print date
//     in that pattern, any other "{expression}" goes to the expansion
//     handler and to DoExpandExpr (a printer class may override it and call
//     the base for the rest); an expression nobody expands stays as it is.
#pragma once

#include <functional>

#include "platform/sheet/cwprinter.h"
#include "platform/sheet/printdoc.h"

namespace platform {

class TK8QAlysPrinter : public TCWPrinter {
public:
    explicit TK8QAlysPrinter(TSheetData sheet = {}) : TCWPrinter(std::move(sheet)) {}
    ~TK8QAlysPrinter() override = default;

    // Called at the start of every grid run, after the previous run's lines
    // were dropped.
    std::function<void(TK8QAlysPrinter&)> OnPreparePrint;

    // Each records one job and answers it.
    TPrintJob GridPrintView() { return RunGrid(TPrintMode::Preview); }           // preview
    TPrintJob GridPrintNoSetUp() { return RunGrid(TPrintMode::Print); }          // directly
    // Prepares, then shows the engine's print set-up dialog on the page
    // settings as prepared; OK prints with the settings chosen there (the
    // preparation is not run again), Cancel prints nothing and answers a
    // job without pages that is not recorded.
    TPrintJob GridPrint();

protected:
    void BeforeGridRun() override;
};

}  // namespace platform
