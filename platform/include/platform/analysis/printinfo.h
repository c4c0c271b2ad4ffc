// Report printers of fixed queries beyond the grid printer: set printing
// with numbering across the set, the payable-collection printer that names
// each page's supplier, and the stored payslip settings "WagePrintInfo".
//
// Set printing (TGridPrinter): several print data, each a printer of its
// own table, printed one after the other. Their lines may hold
// "{#页码:统编第n页}" (numbered across the whole set when FullSerialNumber
// is on, else within its table) and "{#序号:第n页}" (always within its
// table); both are matched before the plain page placeholder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sheet/reportprinter.h"
#include "platform/sheet/printjob.h"

namespace platform {

class TK8AbsFixQAlysBaseFrame;

// One table of a set.
class TGridPrintData : public TK8QAlysPrinter {
public:
    explicit TGridPrintData(std::string name, TSheetData sheet = {})
        : TK8QAlysPrinter(std::move(sheet)), Name(std::move(name)) {}
    std::string Name;
    int PageOffset = 0;  // pages of the set before this table (set numbering)
    // Without page breaks a page holds the rows that fit on its paper
    // (PageInfo: paper, margins, orientation; RowHeight in 0.1 mm, the text
    // lines' heights reserved).
    int RowHeight = 60;
    // Head rows repeated on every page (recorded; they take room on each page).
    std::vector<int> TitleRows;
    // The rows a page holds for this table's lines and head rows.
    int PageCapacity() const;

protected:
    bool DoExpandExpr(const TPrintPage& page, const std::string& expr, std::string& value) override;
};

// The set printer: the report printer whose pages are those of its tables.
class TGridPrinter : public TKWReportPrinter {
public:
    bool FullSerialNumber = false;

    // Drops the template and every table.
    void Clear() override;
    TGridPrintData& CreateGridPrintData(std::string name, TSheetData sheet = {});
    // Removes the print data of that name; answers whether there was one.
    bool RemovePrintGrid(std::string_view name);
    int Count() const { return int(data_.size()); }
    TGridPrintData& Items(int index) const;

    // Prints / previews every table in order; answers the jobs recorded
    // (one per table, each with the table's own page settings).
    std::vector<TPrintJob> PrintSet();
    std::vector<TPrintJob> PrintSetView();
    // The same through the report printer's calls; answer the last table's
    // job (an empty job without tables).
    TPrintJob Print() override;
    TPrintJob PrintView() override;
    // Set printing: numbering across the set on, the set-up dialog opened
    // on the first table's page settings; OK gives every table the chosen
    // settings and prints the set. The numbering is off again afterwards,
    // whatever happens. Answers the jobs (none after a cancel).
    std::vector<TPrintJob> PrintSetWithSetup();

private:
    std::vector<TPrintJob> run(bool preview);
    std::vector<std::unique_ptr<TGridPrintData>> data_;
};

// The payable-collection printer of a result screen: "{StdCode}" and
// "{SYSName}" give the supplier of each page, read from the screen's grid
// row found by walking up from the page's last row to a data row (level -1).
class TPayableCollectPrinter : public TK8QAlysPrinter {
public:
    explicit TPayableCollectPrinter(TK8AbsFixQAlysBaseFrame& frame) : frame_(frame) {}

protected:
    bool DoExpandExpr(const TPrintPage& page, const std::string& expr, std::string& value) override;

private:
    TK8AbsFixQAlysBaseFrame& frame_;
};

// ---- the payslip settings ----------------------------------------------------------

struct TWagePrintSettings {
    int32_t PaperType = 256;  // 256: custom
    int32_t Orientation = 1;  // 1 portrait, 2 landscape
    int32_t WageColCount = 1;
    int32_t TopMargin = 5;     // mm
    int32_t BottomMargin = 5;  // mm
    int32_t RowHeight = 8;     // mm
    int32_t PaperHeight = 297; // mm
    bool ShowPrintDate = false;
    bool ShowPageNumber = false;
    bool PrintSeparator = false;
    bool FontFit = false;
    bool WrapText = false;
    bool NoZeroValues = false;
    bool ThousandsSeparator = false;
};

// The settings in the run-time's typed-value form: the seven integers (tag
// 2 + 1 byte, 3 + 2 bytes or 4 + 4 bytes, little-endian, the smallest that
// holds the value), then the seven flags (9 true, 8 false).
std::string SaveWagePrintInfo(const TWagePrintSettings& settings);
// Reads as far as the bytes go: settings not reached, and those after an
// unknown tag, keep their values. Answers the number of settings read.
int LoadWagePrintInfo(std::string_view bytes, TWagePrintSettings& settings);
// Whether a print-information store of that name holds "WagePrintInfo":
// every store except "GridPrintInfo".
bool DefinesWagePrintInfo(std::string_view storeName);

}  // namespace platform
