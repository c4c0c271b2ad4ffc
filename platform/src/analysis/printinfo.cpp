/*
 * Prints a list of grids as one set and stores payslip print settings as bytes. For each grid, the
 * printer sets the page offset and the rows per page before printing it, and the page-number
 * expressions then use that offset. A second printer fills two expressions from the grid row that
 * governs the printed page. The payslip settings are written as tagged integers and flags in a
 * fixed order, and reading stops at the first value that does not fit.
 */
#include "platform/analysis/printinfo.h"

#include <algorithm>

#include "platform/analysis/fixqalys.h"
#include "platform/core/errors.h"

namespace platform {

namespace {

// A string shorter than the prefix simply compares unequal, so no length check is needed before
// the call.
bool Starts(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Replaces every letter n, so a pattern cannot contain a literal one: "n/n" with 3 gives "3/3".
std::string Numbered(std::string_view pattern, int n) {
    std::string out;
    for (char c : pattern) {
        if (c == 'n') out += std::to_string(n);
        else out += c;
    }
    return out;
}

}  // namespace

// Both prefixes print a page number, but only the first adds PageOffset: with an offset of 5, page
// 2 prints as 7 under the first and as 2 under the second. Other expressions go to the base
// printer.
bool TGridPrintData::DoExpandExpr(const TPrintPage& page, const std::string& expr, std::string& value) {
    static const std::string kSerial = "#页码:统编";
    static const std::string kInTable = "#序号:";
    if (Starts(expr, kSerial)) {
        value = Numbered(std::string_view(expr).substr(kSerial.size()), page.Number + PageOffset);
        return true;
    }
    if (Starts(expr, kInTable)) {
        value = Numbered(std::string_view(expr).substr(kInTable.size()), page.Number);
        return true;
    }
    return TK8QAlysPrinter::DoExpandExpr(page, expr, value);
}

TGridPrintData& TGridPrinter::CreateGridPrintData(std::string name, TSheetData sheet) {
    // Each item is allocated separately, so the returned reference stays valid when later items
    // are added, until its own item is removed or the list is cleared.
    data_.push_back(std::make_unique<TGridPrintData>(std::move(name), std::move(sheet)));
    return *data_.back();
}

bool TGridPrinter::RemovePrintGrid(std::string_view name) {
    for (auto it = data_.begin(); it != data_.end(); ++it)
        if ((*it)->Name == name) {
            // Erasing invalidates the iterator, hence the immediate return. Of several items with
            // the same name only the first goes.
            data_.erase(it);
            return true;
        }
    return false;
}

TGridPrintData& TGridPrinter::Items(int index) const {
    if (index < 0 || index >= Count()) throw EQELException("打印数据序号越界：" + std::to_string(index));
    return *data_[size_t(index)];
}

int TGridPrintData::PageCapacity() const {
    // Every text line takes its font size with line spacing 1.2: a point
    // is 0.3528 mm, so a line of n points takes n * 4.234 tenths of a mm.
    int32_t reserved = 0;
    // Adding 999 rounds each line up to a whole tenth of a millimetre: 10 points give 42340, then
    // 43339 / 1000 = 43.
    for (const TPrintTextLine& l : AppendStrings()) reserved += (l.FontSize * 4234 + 999) / 1000;
    const int rows = PageInfo.RowsPerPage(RowHeight, reserved) - int(TitleRows.size());
    // Title rows take space on the page, so they reduce its capacity. At least one row is
    // returned, even when texts and titles fill the page.
    return std::max(1, rows);
}

void TGridPrinter::Clear() {
    TKWReportPrinter::Clear();
    data_.clear();
}

std::vector<TPrintJob> TGridPrinter::run(bool preview) {
    std::vector<TPrintJob> jobs;
    int pages = 0;
    for (auto& d : data_) {
        // The offset must be set before the grid is printed, and the count grows only afterwards.
        // With serial numbering, grids of 3, 2 and 4 pages get offsets 0, 3 and 5.
        d->PageOffset = FullSerialNumber ? pages : 0;
        d->PageRows = d->PageCapacity();
        jobs.push_back(preview ? d->GridPrintView() : d->GridPrintNoSetUp());
        pages += int(jobs.back().Pages.size());
    }
    return jobs;
}

std::vector<TPrintJob> TGridPrinter::PrintSet() { return run(false); }
std::vector<TPrintJob> TGridPrinter::PrintSetView() { return run(true); }

TPrintJob TGridPrinter::Print() {
    auto jobs = run(false);
    // The whole set is printed, but only the job of the last grid is returned.
    return jobs.empty() ? TPrintJob{} : jobs.back();
}

TPrintJob TGridPrinter::PrintView() {
    auto jobs = run(true);
    return jobs.empty() ? TPrintJob{} : jobs.back();
}

std::vector<TPrintJob> TGridPrinter::PrintSetWithSetup() {
    // The destructor switches serial numbering off on every way out: after printing, after a
    // cancelled setup and after an exception.
    struct SerialOff {
        bool& flag;
        ~SerialOff() { flag = false; }
    } off{FullSerialNumber};
    FullSerialNumber = true;
    // The setup starts from the first grid's page settings, and its result is copied to all grids.
    // If it is not confirmed, nothing prints and the grids keep their own settings.
    if (!data_.empty()) PageInfo = data_.front()->PageInfo;
    if (PrintSetup() != 1) return {};
    for (auto& d : data_) d->PageInfo = PageInfo;
    return run(false);
}

bool TPayableCollectPrinter::DoExpandExpr(const TPrintPage& page, const std::string& expr, std::string& value) {
    if (expr != "StdCode" && expr != "SYSName") return TK8QAlysPrinter::DoExpandExpr(page, expr, value);
    TK8GridView& grid = frame_.GetGridView();
    int col = frame_.ColByColumnName(expr);
    value.clear();
    // A missing column still counts as handled: the expression prints as empty text instead of
    // going to the base class.
    if (col < 0) return true;
    // Printed row i is grid row i + 1 (row 0 is not printed).
    int row = std::min(page.LastRow + 1, grid.RowCount() - 1);
    while (row > frame_.GetHeadRowCount() && TQELQueryFiller::LevelOfRow(grid, row) != -1) --row;
    if (row > frame_.GetHeadRowCount()) value = grid.Cells(col, row);
    return true;
}

// ---- payslip settings -------------------------------------------------------------------------

namespace {

enum : uint8_t { vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaFalse = 8, vaTrue = 9 };

// Picks the shortest form that holds the value and writes the low byte first: 300 becomes tag 3,
// then 0x2C, 0x01; -1 becomes tag 2, then 0xFF.
void PutInteger(std::string& out, int32_t v) {
    auto put = [&](int bytes) {
        for (int i = 0; i < bytes; ++i) out += char(uint8_t(uint32_t(v) >> (8 * i)));
    };
    if (v >= -128 && v <= 127) {
        out += char(vaInt8);
        put(1);
    } else if (v >= -32768 && v <= 32767) {
        out += char(vaInt16);
        put(2);
    } else {
        out += char(vaInt32);
        put(4);
    }
}

// Reads one integer at pos; false (pos unchanged) at the end or on another tag.
bool GetInteger(std::string_view in, size_t& pos, int32_t& v) {
    if (pos >= in.size()) return false;
    uint8_t tag = uint8_t(in[pos]);
    int bytes = tag == vaInt8 ? 1 : tag == vaInt16 ? 2 : tag == vaInt32 ? 4 : 0;
    if (bytes == 0 || pos + 1 + size_t(bytes) > in.size()) return false;
    uint32_t raw = 0;
    for (int i = 0; i < bytes; ++i) raw |= uint32_t(uint8_t(in[pos + 1 + size_t(i)])) << (8 * i);
    // The cast to the stored width restores the sign: a single byte 0xFF is 255 in raw but -1 as
    // int8_t.
    if (bytes == 1) v = int8_t(raw);
    else if (bytes == 2) v = int16_t(raw);
    else v = int32_t(raw);
    pos += 1 + size_t(bytes);
    return true;
}

// A flag has no data byte; the tag itself is the value, so pos moves by one.
bool GetBoolean(std::string_view in, size_t& pos, bool& v) {
    if (pos >= in.size()) return false;
    uint8_t tag = uint8_t(in[pos]);
    if (tag != vaTrue && tag != vaFalse) return false;
    v = tag == vaTrue;
    ++pos;
    return true;
}

}  // namespace

// The two lists define the format, integers first. LoadWagePrintInfo has to keep the same order,
// since nothing in the bytes names a field.
std::string SaveWagePrintInfo(const TWagePrintSettings& s) {
    std::string out;
    for (int32_t v : {s.PaperType, s.Orientation, s.WageColCount, s.TopMargin, s.BottomMargin, s.RowHeight, s.PaperHeight})
        PutInteger(out, v);
    for (bool f : {s.ShowPrintDate, s.ShowPageNumber, s.PrintSeparator, s.FontFit, s.WrapText, s.NoZeroValues,
                   s.ThousandsSeparator})
        out += char(f ? vaTrue : vaFalse);
    return out;
}

// Returns how many of the 14 values were read. Fields after the stopping point keep what s held
// before, so the caller should fill in defaults first. Bytes that end after three integers give 3.
int LoadWagePrintInfo(std::string_view bytes, TWagePrintSettings& s) {
    int32_t* ints[] = {&s.PaperType, &s.Orientation, &s.WageColCount, &s.TopMargin, &s.BottomMargin, &s.RowHeight,
                       &s.PaperHeight};
    bool* flags[] = {&s.ShowPrintDate, &s.ShowPageNumber, &s.PrintSeparator, &s.FontFit, &s.WrapText, &s.NoZeroValues,
                     &s.ThousandsSeparator};
    size_t pos = 0;
    int read = 0;
    for (int32_t* p : ints) {
        if (!GetInteger(bytes, pos, *p)) return read;
        ++read;
    }
    for (bool* p : flags) {
        if (!GetBoolean(bytes, pos, *p)) return read;
        ++read;
    }
    return read;
}

bool DefinesWagePrintInfo(std::string_view storeName) { return storeName != "GridPrintInfo"; }

}  // namespace platform
