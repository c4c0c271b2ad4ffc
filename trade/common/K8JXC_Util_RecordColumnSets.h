// A record set shown read-only in a grid, one grid column a field: grid
// column i shows field i of the current record, and the grid's current row
// is the record set's cursor. The price histories of purchasing (four
// columns) and sales (five) are made of it.
//
//     TJXCRecordColumnSets sets(4);
//     sets.ConnectToCtrl(&grid, 0);             // binds columns 0..3 to fields 0..3
//     sets.SetRecordSet(history);               // the grid's rows follow the records
#pragma once

#include <string>

#include "platform/screens/listcolumnsets.h"
#include "platform/sql/recordset.h"

namespace trade_common_client {

class TJXCRecordColumnSets;

// One column: the record set's field at FieldIndex.
class TJXCRecordColumnSet : public platform::TCustomCtrlColumnSet {
public:
    // Made with the read-only flag added to its attributes.
    TJXCRecordColumnSet(TJXCRecordColumnSets& owner, int fieldIndex);
    int FieldIndex() const { return fieldIndex_; }
    // The field's value in the current record as text; "" without a
    // record set, past its last record or for a field it lacks.
    std::string CtrlGetText() const override;

private:
    int fieldIndex_;
};

class TJXCRecordColumnSets : public platform::TCustomCtrlColumnSets, public platform::IQELListColumnSets {
public:
    explicit TJXCRecordColumnSets(int columnCount) : columnCount_(columnCount) {}
    // Disconnects the grid first.
    ~TJXCRecordColumnSets() override;

    const platform::IQELRecordSet& RecordSet() const { return recordSet_; }
    // The grid loses the old records' rows and gets the new ones', then redraws.
    void SetRecordSet(platform::IQELRecordSet recordSet);
    platform::IQELGridBinding* Grid() const { return grid_; }
    // The column set showing the field, made when there is none yet.
    TJXCRecordColumnSet& ColumnSetForField(int fieldIndex);
    // The column set showing the field; nullptr when none is made yet.
    TJXCRecordColumnSet* FindColumnSet(int fieldIndex) const;

    // The grid's columns, made or not.
    int GetCount() const override { return columnCount_; }
    void ConnectToCtrl(platform::TControl* control, int bindStyle) override;
    void DisconnectCtrl(platform::TControl* control) override;
    void Moving(platform::TControl* sender, int index, int changeMode, bool& accept) override;
    void MoveTo(platform::TControl* sender, int index) override;
    bool CanDelete() const override { return true; }
    int GetItemCount() const override { return recordSet_ ? recordSet_->RecordCount() : 0; }
    int GetCurrentIndex() const override { return currentIndex_; }
    bool LocateIndex(int index) override;

private:
    void ToRecord(int index);
    int columnCount_;
    platform::IQELRecordSet recordSet_;
    platform::IQELGridBinding* grid_ = nullptr;
    int currentIndex_ = 0;
};

}  // namespace trade_common_client
