/*
 * Keeps a selection of a registered table's columns, in a chosen order, as a pointer to the
 * table's label plus a list of column positions. Lookups go through those positions to the
 * original column labels, so the label must outlive the copy. When archived, the selection is
 * written as table and column identifiers and resolved against the registered tables on reading.
 * Two helpers at the end follow column 2 between master and detail tables.
 */
#include "platform/datapack/labelcopy.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/text.h"
#include "platform/data/tablelabel.h"

namespace platform {

// Selects the whole table in its natural order. Null leaves an empty copy with no positions, which
// SaveOrLoad needs because it uses the label for each position.
void TQELTableLabelCopy::SetLabel(const TQELTableLabel* label) {
    label_ = label;
    positions_.clear();
    if (!label) return;
    positions_.reserve(size_t(label->ColumnCount()));
    for (int i = 0; i < label->ColumnCount(); ++i) positions_.push_back(i);
}

// The positions are checked before a member changes, so a refused list leaves the copy as it was.
// For three columns {2, 0} is accepted, while {0, 0} and {3} are refused.
void TQELTableLabelCopy::SetLabel(const TQELTableLabel& label, std::vector<int> positions) {
    std::vector<bool> used(size_t(label.ColumnCount()), false);
    for (int p : positions) {
        if (p < 0 || p >= label.ColumnCount() || used[size_t(p)])
            throw EQELException(fmt::format("表 {} 的字段位置 {} 无效或重复。", label.TableName(), p));
        used[size_t(p)] = true;
    }
    label_ = &label;
    positions_ = std::move(positions);
}

uint32_t TQELTableLabelCopy::TableID() const { return label_ ? label_->TableID() : 0; }

std::string TQELTableLabelCopy::TableName() const { return label_ ? label_->TableName() : ""; }

// The order counts too: for three columns {0, 1, 2} gives true and {0, 2, 1} gives false.
bool TQELTableLabelCopy::HasAllColumns() const {
    if (!label_ || int(positions_.size()) != label_->ColumnCount()) return false;
    for (size_t i = 0; i < positions_.size(); ++i)
        if (positions_[i] != int(i)) return false;
    return true;
}

// The index counts within the selection: with positions {2, 0}, index 0 is the table's third
// column. Without a label the exception is thrown.
const TQELDBColumnLabel& TQELTableLabelCopy::Columns(int index) const {
    if (index < 0 || index >= ColumnCount())
        throw EQELException(fmt::format("表 {} 的标签副本没有第 {} 个字段。", TableName(), index));
    return label_->Columns(positions_[size_t(index)]);
}

int TQELTableLabelCopy::ColumnPosition(int index) const {
    Columns(index);  // checks the index
    return positions_[size_t(index)];
}

// Searches the selected columns, so a column the table has but the copy leaves out gives null.
const TQELDBColumnLabel* TQELTableLabelCopy::FindColumnLabel(int16_t columnID) const {
    if (!label_) return nullptr;
    for (int p : positions_)
        if (label_->Columns(p).ColumnID() == columnID) return &label_->Columns(p);
    return nullptr;
}

const TQELDBColumnLabel* TQELTableLabelCopy::FindColumnLabelByName(std::string_view name) const {
    if (!label_) return nullptr;
    for (int p : positions_)
        if (SameText(label_->Columns(p).Name(), name)) return &label_->Columns(p);
    return nullptr;
}

void TQELTableLabelCopy::Assign(const TQELBase& source) {
    TQELBase::Assign(source);
    if (const auto* copy = dynamic_cast<const TQELTableLabelCopy*>(&source); copy && copy != this) {
        label_ = copy->label_;
        positions_ = copy->positions_;
    }
}

void TQELTableLabelCopy::SaveOrLoad(TQELArchive& archive) {
    if (archive.IsWriting()) {
        TQELWriter& w = archive.Writer();
        w.WriteCardinal(TableID());
        w.WriteCount(positions_.size());
        // Identifiers are stored instead of positions, so a stored selection still resolves after
        // the table's columns have been reordered.
        for (int p : positions_) w.WriteSmallInt(label_->Columns(p).ColumnID());
        return;
    }
    TQELReader& r = archive.Reader();
    const uint32_t tableID = r.ReadCardinal();
    const size_t n = r.ReadCount(2);
    std::vector<int16_t> ids(n);
    for (auto& id : ids) id = r.ReadSmallInt();
    // Table identifier 0 stands for a copy without a label, which cannot carry columns.
    if (tableID == 0) {
        if (n != 0) r.Corrupt("空的表标签带有字段");
        Clear();
        return;
    }
    const TQELTableLabel* label = TableLabelOfID(tableID);
    if (!label) r.Corrupt(fmt::format("表标签的表 {} 没有注册", tableID));
    std::vector<int> positions;
    positions.reserve(n);
    for (int16_t id : ids) {
        const TQELDBColumnLabel* column = label->FindColumnLabel(id);
        if (!column) r.Corrupt(fmt::format("表 {} 没有字段 {}", label->TableName(), id));
        if (std::find(positions.begin(), positions.end(), column->Index()) != positions.end())
            r.Corrupt(fmt::format("表 {} 的字段 {} 重复", label->TableName(), id));
        positions.push_back(column->Index());
    }
    // Assigned after the checks above, so corrupt input does not leave a half-read selection.
    label_ = label;
    positions_ = std::move(positions);
}

uint32_t LabelMasterTableID(const TQELTableLabel& label) {
    const TQELDBColumnLabel* column = label.FindColumnLabel(2);
    return column ? column->RefTableID() : 0;
}

// The reverse of LabelMasterTableID: finds the first registered table whose column 2 refers to
// this one, or gives 0. The table itself is skipped, since its own column 2 may point back to it.
uint32_t LabelDetailTableID(const TQELTableLabel& label) {
    for (const TQELTableDef& def : RegisteredTables()) {
        if (def.Table->TableID == label.TableID()) continue;
        for (const TQELColumnLabelData& c : def.Columns)
            if (c.ColumnID == 2 && c.RefTableID == label.TableID()) return def.Table->TableID;
    }
    return 0;
}

K8_REGISTER_CLASSES(TQELTableLabelCopy);

}  // namespace platform
