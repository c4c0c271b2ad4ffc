// Table-label copies: the table label a data package carries with it (its
// columns as they stood when the package was made), streamed with the
// package.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/persist.h"

namespace platform {

class TQELTableLabel;
class TQELDBColumnLabel;

// A table label as a package carries it: the label of a registered table,
// limited to chosen columns in a chosen order (all columns, in column order,
// unless set otherwise). Empty when it names no table. Streams the table
// identifier and the column identifiers; reading a table that is not
// registered raises EStreamError.
class TQELTableLabelCopy : public TQELBase {
public:
    K8_CLASS(TQELTableLabelCopy, 0x11610005);

    TQELTableLabelCopy() = default;
    explicit TQELTableLabelCopy(const TQELTableLabel* label) { SetLabel(label); }

    // All columns of label in column order; nullptr empties.
    void SetLabel(const TQELTableLabel* label);
    // The label with the columns at the given positions (of the full label),
    // in that order; raises EQELException on a bad or repeated position.
    void SetLabel(const TQELTableLabel& label, std::vector<int> positions);
    void Clear() { SetLabel(nullptr); }

    bool IsEmpty() const { return label_ == nullptr; }
    const TQELTableLabel* Label() const { return label_; }
    uint32_t TableID() const;       // 0 when empty
    std::string TableName() const;  // "" when empty
    bool HasAllColumns() const;

    int ColumnCount() const { return int(positions_.size()); }
    const TQELDBColumnLabel& Columns(int index) const;  // raises on a bad index
    int ColumnPosition(int index) const;                // position in the full label
    // Among the copy's columns; nullptr when absent.
    const TQELDBColumnLabel* FindColumnLabel(int16_t columnID) const;
    const TQELDBColumnLabel* FindColumnLabelByName(std::string_view name) const;  // ASCII case-insensitive

    void Assign(const TQELBase& source) override;
    void SaveOrLoad(TQELArchive& archive) override;

private:
    const TQELTableLabel* label_ = nullptr;
    std::vector<int> positions_;
};

// Declares the card head table label of a card package (the label a
// receiver checks the card columns against).
inline void DefineCardRecord(IQELFilter& filter, TQELTableLabelCopy& cardLabel) { filter.DefineObject(cardLabel); }

// The master table of a detail table (its column 2 refers to it), else 0.
uint32_t LabelMasterTableID(const TQELTableLabel& label);
// The first registered table whose column 2 refers to this one, else 0.
uint32_t LabelDetailTableID(const TQELTableLabel& label);

}  // namespace platform
