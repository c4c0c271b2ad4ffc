/*
 * Shows a record set in a grid by keeping two positions in step: the grid's row and the record
 * set's cursor. ConnectToCtrl binds one column set per field; a row move goes through Moving or
 * MoveTo to ToRecord, and CtrlGetText then reads its field at the cursor. Grid and record set may
 * each be absent; ToRecord does not test for that, so its callers check the record set first.
 */
#include "K8JXC_Util_RecordColumnSets.h"

#include <algorithm>

namespace trade_common_client {

TJXCRecordColumnSet::TJXCRecordColumnSet(TJXCRecordColumnSets& owner, int fieldIndex)
    : TCustomCtrlColumnSet(owner), fieldIndex_(fieldIndex) {
    SetAttributs(Attributs() | FlagBit(platform::ccsfReadOnly));
}

std::string TJXCRecordColumnSet::CtrlGetText() const {
    const auto& rs = static_cast<TJXCRecordColumnSets&>(Owner()).RecordSet();
    if (!rs || rs->Eof() || fieldIndex_ < 0 || fieldIndex_ >= rs->FieldCount()) return {};
    return rs->Fields(fieldIndex_).AsString();
}

TJXCRecordColumnSets::~TJXCRecordColumnSets() {
    // The grid was given this object and its column sets, so it must let go of them before they
    // are destroyed.
    if (grid_) grid_->ConnectColumnSets(nullptr, 0);
}

TJXCRecordColumnSet* TJXCRecordColumnSets::FindColumnSet(int fieldIndex) const {
    for (int i = 0; i < MadeCount(); ++i)
        if (auto* set = static_cast<TJXCRecordColumnSet*>(GetColumnSet(i)); set->FieldIndex() == fieldIndex) return set;
    return nullptr;
}

TJXCRecordColumnSet& TJXCRecordColumnSets::ColumnSetForField(int fieldIndex) {
    if (auto* set = FindColumnSet(fieldIndex)) return *set;
    return AddColumnSet(std::make_unique<TJXCRecordColumnSet>(*this, fieldIndex));
}

void TJXCRecordColumnSets::ConnectToCtrl(platform::TControl* control, int bindStyle) {
    auto* grid = dynamic_cast<platform::IQELGridBinding*>(control);
    if (!grid) return;
    grid_ = grid;
    grid_->ConnectColumnSets(this, bindStyle);
    for (int col = 0; col < columnCount_; ++col) grid_->BindColumn(col, &ColumnSetForField(col));
}

void TJXCRecordColumnSets::DisconnectCtrl(platform::TControl* control) {
    (void)control;
    // With grid_ null, the destructor and SetRecordSet leave the disconnected grid alone.
    grid_ = nullptr;
}

void TJXCRecordColumnSets::SetRecordSet(platform::IQELRecordSet recordSet) {
    // The old rows are announced while recordSet_ still knows the old count: 3 records give rows 0
    // to 2. After the assignment that count is gone.
    if (recordSet_ && grid_) grid_->RowsRemoved(0, recordSet_->RecordCount() - 1);
    recordSet_ = std::move(recordSet);
    if (recordSet_ && grid_) grid_->RowsInserted(0, recordSet_->RecordCount() - 1);
    if (grid_) grid_->Redraw();
}

void TJXCRecordColumnSets::ToRecord(int index) {
    recordSet_->First();
    recordSet_->MoveTo(std::min(index, recordSet_->RecordCount()));
}

void TJXCRecordColumnSets::Moving(platform::TControl* sender, int index, int changeMode, bool& accept) {
    (void)sender, (void)changeMode;
    accept = recordSet_ && index >= 0 && index < recordSet_->RecordCount();
    if (!accept) return;
    ToRecord(index);
    currentIndex_ = index;
}

void TJXCRecordColumnSets::MoveTo(platform::TControl* sender, int index) {
    (void)sender;
    if (!recordSet_ || index < 0) return;
    ToRecord(index);
    currentIndex_ = index;
}

bool TJXCRecordColumnSets::LocateIndex(int index) {
    if (!recordSet_) return false;
    ToRecord(std::max(index, 0));
    return true;
}

}  // namespace trade_common_client
