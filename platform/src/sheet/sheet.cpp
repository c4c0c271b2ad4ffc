/*
 * Keeps a sheet sparse: a row is a list of column and cell pairs sorted by column, and only
 * non-empty cells are stored. Single-cell writers all end in SetCell, while AppendRow builds a
 * whole row under the same rules. values_ counts the stored cells and must follow every insertion
 * and removal. cols_ grows with writes and shrinks only through SetSize or Clear, so erasing the
 * last cell of a column leaves the width as it was.
 */
#include "platform/sheet/sheet.h"

#include "platform/core/datetime.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace platform {

namespace {

const TSheetCell kEmptyCell{};

void checkIndex(int col, int row) {
    if (col < 0 || row < 0) throw EQELException(fmt::format("单元格位置({}, {})无效。", col, row));
}

}  // namespace

std::string SheetNumberText(double value) {
    char buf[64];
    const double magnitude = std::fabs(value);
    // Zero fails the 1e-6 bound, so it is admitted separately. Plain notation covers 1e-6 up to
    // but not including 1e17, which also keeps the text well inside buf; NaN and infinity fail
    // both tests and take the general form.
    const bool plain = value == 0 || (magnitude >= 1e-6 && magnitude < 1e17);
    const auto res = plain ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                           : std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

TSheetCell TSheetCell::MakeText(std::string text) {
    TSheetCell cell;
    if (!text.empty()) {
        cell.Kind = TSheetCellKind::Text;
        cell.Text = std::move(text);
    }
    return cell;
}

TSheetCell TSheetCell::MakeNumber(double value) {
    TSheetCell cell;
    cell.Kind = TSheetCellKind::Number;
    cell.Number = value;
    return cell;
}

TSheetCell TSheetCell::MakeDate(double serial) {
    TSheetCell cell = MakeNumber(serial);
    cell.Date = true;
    return cell;
}

std::string TSheetCell::DisplayText() const {
    switch (Kind) {
    case TSheetCellKind::Text: return Text;
    case TSheetCellKind::Number:
        // A date serial outside this range falls through to plain number text instead of reaching
        // the date routines.
        if (Date && std::isfinite(Number) && Number > -693594 && Number < 2958466) {  // years 1 to 9999
            // A serial such as 0.5 has no day part and shows as a time alone; exactly 0 is still
            // shown through DateTimeToStr.
            if (Number >= 0 && Number < 1 && Number != 0) return TimeToStr(Number);
            return DateTimeToStr(Number);
        }
        return SheetNumberText(Number);
    case TSheetCellKind::Empty: break;
    }
    return {};
}

int TSheetData::ColCount() const { return std::max(cols_, static_cast<int>(Captions.size())); }

namespace {

template <class Row>
auto findCol(Row& r, int col) {
    // Gives the first entry at or after col, which may belong to a later column or be the end, so
    // callers compare the column before using it.
    return std::lower_bound(r.begin(), r.end(), col, [](const auto& e, int c) { return e.first < c; });
}

}  // namespace

void TSheetData::SetSize(int rows, int cols) {
    if (rows < 0 || cols < 0) throw EQELException(fmt::format("表格大小({}行, {}列)无效。", rows, cols));
    // The dropped rows must leave the count before resize destroys them and their sizes with them.
    for (std::size_t r = static_cast<std::size_t>(rows); r < rows_.size(); ++r) values_ -= rows_[r].size();
    rows_.resize(static_cast<std::size_t>(rows));
    for (auto& r : rows_) {
        const auto cut = findCol(r, cols);
        values_ -= static_cast<std::size_t>(r.end() - cut);
        r.erase(cut, r.end());
    }
    // ColCount takes the larger of cols_ and the caption count, so leftover captions would keep
    // the old width alive.
    if (Captions.size() > static_cast<std::size_t>(cols)) Captions.resize(static_cast<std::size_t>(cols));
    cols_ = cols;
}

void TSheetData::Clear() {
    rows_.clear();
    Captions.clear();
    cols_ = 0;
    values_ = 0;
}

const TSheetCell& TSheetData::Cell(int col, int row) const {
    if (col < 0 || row < 0 || row >= RowCount()) return kEmptyCell;
    const auto& r = rows_[static_cast<std::size_t>(row)];
    const auto it = findCol(r, col);
    return it != r.end() && it->first == col ? it->second : kEmptyCell;
}

void TSheetData::SetCell(int col, int row, TSheetCell cell) {
    checkIndex(col, row);
    if (row >= RowCount()) {
        if (cell.IsEmpty()) return;  // nothing to write beyond the table
        // Writing to row 5 of a two-row table makes six rows, with 2 to 4 left empty.
        rows_.resize(static_cast<std::size_t>(row) + 1);
    }
    auto& r = rows_[static_cast<std::size_t>(row)];
    // Filling a row from left to right lands past its last entry, so the search is skipped.
    const auto it = (r.empty() || r.back().first < col) ? r.end() : findCol(r, col);
    const bool present = it != r.end() && it->first == col;
    if (cell.IsEmpty()) {
        if (present) {
            r.erase(it);
            --values_;
        }
        return;
    }
    if (present) {
        it->second = std::move(cell);
    } else {
        r.emplace(it, col, std::move(cell));
        ++values_;
    }
    cols_ = std::max(cols_, col + 1);
}

void TSheetData::SetText(int col, int row, std::string text) { SetCell(col, row, TSheetCell::MakeText(std::move(text))); }

void TSheetData::SetNumber(int col, int row, double value) { SetCell(col, row, TSheetCell::MakeNumber(value)); }

void TSheetData::ClearCell(int col, int row) { SetCell(col, row, TSheetCell{}); }

int TSheetData::AppendRow(std::vector<TSheetCell> cells) {
    Row row;
    for (std::size_t c = 0; c < cells.size(); ++c)
        if (!cells[c].IsEmpty()) row.emplace_back(static_cast<int>(c), std::move(cells[c]));
    if (!row.empty()) cols_ = std::max(cols_, row.back().first + 1);
    // Counted before the move below, which takes the row's contents away.
    values_ += row.size();
    rows_.push_back(std::move(row));
    return RowCount() - 1;
}

bool operator==(const TSheetData& a, const TSheetData& b) {
    // Empty cells are never stored, so equal sheets hold equal rows.
    return a.Name == b.Name && a.Captions == b.Captions && a.ColCount() == b.ColCount() && a.rows_ == b.rows_;
}

}  // namespace platform
