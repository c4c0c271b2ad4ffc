// A plain table of cells: the neutral form a grid is exported from, a
// workbook sheet is read into, and a printer prints.
//
// A sheet has a name, optional column captions and rows x columns of cells;
// each cell is empty, a text or a number (double). Cells are addressed as a
// grid addresses them: (column, row), both counted from 0. Reading outside
// the table answers an empty cell; writing a value outside it grows the
// table (SetSize fixes the size, trailing empty rows and columns included).
//
// An empty text is no value: SetText(c, r, "") leaves an empty cell, as a
// workbook does. A number may be a date: its serial day number (as
// TDateTime) that the workbook formats as a date or time; it shows as the
// short date text.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class TSheetCellKind : std::uint8_t { Empty, Text, Number };

struct TSheetCell {
    TSheetCellKind Kind = TSheetCellKind::Empty;
    std::string Text;   // when Kind is Text
    double Number = 0;  // when Kind is Number
    bool Date = false;  // a Number the workbook shows as a date or time

    static TSheetCell MakeText(std::string text);  // "" gives an empty cell
    static TSheetCell MakeNumber(double value);
    static TSheetCell MakeDate(double serial);

    bool IsEmpty() const { return Kind == TSheetCellKind::Empty; }
    bool IsText() const { return Kind == TSheetCellKind::Text; }
    bool IsNumber() const { return Kind == TSheetCellKind::Number; }

    // The text a grid shows: the text, or the number in its shortest exact
    // form ("12", "0.30000000000000004", "1e+300"), a date as its short date
    // text ("2024-01-31"; with a time of day "2024-01-31 08:30:00", a time
    // alone "08:30:00"), or "" when empty.
    std::string DisplayText() const;

    friend bool operator==(const TSheetCell&, const TSheetCell&) = default;
};

// The shortest text that reads back as exactly this number: plain notation
// for ordinary magnitudes, exponent notation for very large or small ones.
std::string SheetNumberText(double value);

// A merged range of cells, inclusive, 0-based (the top-left cell holds the value).
struct TSheetMerge {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TSheetMerge&, const TSheetMerge&) = default;
};

class TSheetData {
public:
    std::string Name;
    std::vector<std::string> Captions;  // column captions; empty when the sheet has none
    // Layout a workbook export keeps (reading leaves them empty): merged
    // ranges of the cells and column widths in characters (0: default).
    std::vector<TSheetMerge> Merges;
    std::vector<double> ColWidths;
    // Number formats of the columns, as the grid showed them ("#,##0.00";
    // "" or a missing entry: general). Numbers of a column carry its format.
    std::vector<std::string> ColFormats;

    TSheetData() = default;
    explicit TSheetData(std::string name) : Name(std::move(name)) {}

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Cells that hold a value (rows are stored sparsely: a cell far to the
    // right costs no more than one beside the first column).
    std::size_t ValueCount() const { return values_; }
    // Columns of the cells, at least as many as there are captions.
    int ColCount() const;

    // Grows or shrinks to exactly rows x cols (cells cut off are lost).
    void SetSize(int rows, int cols);
    void Clear();  // no rows, no columns, no captions; the name stays

    // An empty cell outside the table.
    const TSheetCell& Cell(int col, int row) const;
    std::string CellText(int col, int row) const { return Cell(col, row).DisplayText(); }

    // Write one cell, growing the table to hold it. A negative index raises.
    void SetCell(int col, int row, TSheetCell cell);
    void SetText(int col, int row, std::string text);
    void SetNumber(int col, int row, double value);
    void ClearCell(int col, int row);

    // Adds a row below the last one and answers its index.
    int AppendRow(std::vector<TSheetCell> cells = {});

    // Same name, captions, size and cells.
    friend bool operator==(const TSheetData& a, const TSheetData& b);

private:
    using Row = std::vector<std::pair<int, TSheetCell>>;  // the non-empty cells by column, ascending
    std::vector<Row> rows_;
    int cols_ = 0;
    std::size_t values_ = 0;
};

}  // namespace platform
