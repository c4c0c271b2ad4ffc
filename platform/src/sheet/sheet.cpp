#include "platform/sheet/sheet.h"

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

std::string TSheetCell::DisplayText() const {
    switch (Kind) {
    case TSheetCellKind::Text: return Text;
    case TSheetCellKind::Number: return SheetNumberText(Number);
    case TSheetCellKind::Empty: break;
    }
    return {};
}

int TSheetData::ColCount() const { return std::max(cols_, static_cast<int>(Captions.size())); }

void TSheetData::SetSize(int rows, int cols) {
    if (rows < 0 || cols < 0) throw EQELException(fmt::format("表格大小({}行, {}列)无效。", rows, cols));
    rows_.resize(static_cast<std::size_t>(rows));
    for (auto& r : rows_)
        if (r.size() > static_cast<std::size_t>(cols)) r.resize(static_cast<std::size_t>(cols));
    if (Captions.size() > static_cast<std::size_t>(cols)) Captions.resize(static_cast<std::size_t>(cols));
    cols_ = cols;
}

void TSheetData::Clear() {
    rows_.clear();
    Captions.clear();
    cols_ = 0;
}

const TSheetCell& TSheetData::Cell(int col, int row) const {
    if (col < 0 || row < 0 || row >= RowCount()) return kEmptyCell;
    const auto& r = rows_[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(col) < r.size() ? r[static_cast<std::size_t>(col)] : kEmptyCell;
}

void TSheetData::SetCell(int col, int row, TSheetCell cell) {
    checkIndex(col, row);
    if (row >= RowCount()) {
        if (cell.IsEmpty()) return;  // nothing to write beyond the table
        rows_.resize(static_cast<std::size_t>(row) + 1);
    }
    auto& r = rows_[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) >= r.size()) {
        if (cell.IsEmpty()) return;
        r.resize(static_cast<std::size_t>(col) + 1);
    }
    r[static_cast<std::size_t>(col)] = std::move(cell);
    cols_ = std::max(cols_, col + 1);
}

void TSheetData::SetText(int col, int row, std::string text) { SetCell(col, row, TSheetCell::MakeText(std::move(text))); }

void TSheetData::SetNumber(int col, int row, double value) { SetCell(col, row, TSheetCell::MakeNumber(value)); }

void TSheetData::ClearCell(int col, int row) { SetCell(col, row, TSheetCell{}); }

int TSheetData::AppendRow(std::vector<TSheetCell> cells) {
    while (!cells.empty() && cells.back().IsEmpty()) cells.pop_back();
    cols_ = std::max(cols_, static_cast<int>(cells.size()));
    rows_.push_back(std::move(cells));
    return RowCount() - 1;
}

bool operator==(const TSheetData& a, const TSheetData& b) {
    if (a.Name != b.Name || a.Captions != b.Captions || a.RowCount() != b.RowCount() || a.ColCount() != b.ColCount())
        return false;
    for (int r = 0; r < a.RowCount(); ++r) {
        const auto& ra = a.rows_[static_cast<std::size_t>(r)];
        const auto& rb = b.rows_[static_cast<std::size_t>(r)];
        const int width = static_cast<int>(std::max(ra.size(), rb.size()));
        for (int c = 0; c < width; ++c)
            if (!(a.Cell(c, r) == b.Cell(c, r))) return false;
    }
    return true;
}

}  // namespace platform
