/*
 * Serves a payroll result grid to the transfer engine row by row. The field readers share a
 * pointer to row_, so moving the engine changes the cell their GetString returns. Setting a grid
 * leaves row_ alone, so MoveFirst must come before reading.
 */
#include "K8_Util_Gz_BankAsstExport.h"

#include "platform/screens/gridview.h"

namespace payroll_client {

namespace sc = platform::sharedclient;

TGzFieldReader::TGzFieldReader(const platform::TK8GridView* grid, int column, const int* row)
    : grid_(grid), column_(column), row_(row), name_(grid->Cells(column, 1)) {}

std::string TGzFieldReader::GetString() const {
    if (!grid_ || *row_ < 0 || *row_ >= grid_->RowCount() || column_ >= grid_->ColCount()) return {};
    return grid_->Cells(column_, *row_);
}

void TGzImport::SetGridView(const platform::TK8GridView* grid) {
    grid_ = grid;
    readers_.clear();
    if (!grid_ || grid_->RowCount() < 2) return;
    for (int col = 1; col < grid_->ColCount(); ++col)
        readers_.push_back(std::make_unique<TGzFieldReader>(grid_, col, &row_));
}

int TGzImport::FieldCount() const { return grid_ ? grid_->ColCount() - 1 : 0; }

sc::ITransValue* TGzImport::FindField(const std::string& name) {
    // Of two columns with the same caption, the first is found.
    for (auto& reader : readers_)
        if (reader->GetFieldName() == name) return reader.get();
    return nullptr;
}

sc::ITransValue* TGzImport::Fields(int index) {
    return index >= 0 && size_t(index) < readers_.size() ? readers_[size_t(index)].get() : nullptr;
}

int TGzImport::DataCount() const { return grid_ ? std::max(grid_->RowCount() - 3, 0) : 0; }

// With 6 grid rows, rows 2 to 4 are read and row 5, the total, ends the run.
bool TGzImport::IsEof() const { return !grid_ || row_ > grid_->RowCount() - 2; }

}  // namespace payroll_client
