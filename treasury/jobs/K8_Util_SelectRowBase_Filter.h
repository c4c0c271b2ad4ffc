// The filter atom of the select-rows dialog: whoever needs a choice of
// catalogue rows fills it and broadcasts it; the dialog writes the row ids
// of the ticked rows back (SelectedRows). Not registered.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/filter.h"

namespace treasury_jobs {

enum TSelectType : uint8_t {
    stSingle = 0,  // exactly one row
    stMulti = 1,   // at least one row
};

enum TFilterType : uint8_t {
    ftSQL = 0,     // rows by the SQL callback
    ftRwIDs = 1,   // rows by RwIDs
};

// Answers the SQL condition for a table alias.
using TGetFilterSQL = std::function<std::string(const std::string& alias)>;

class TSelectRowBaseFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TSelectRowBaseFilter, "made by the screen that asks for the selection");
    K8_CLASS(TSelectRowBaseFilter, 0x13220060);

    bool ColumnOption = true;     // each shown column gets the grid's column option
    bool DblClickSelect = true;   // a double click submits a single selection
    platform::TColor SelectColor = 0xDDDDDD;
    std::string Caption;
    std::string Hint;
    std::string ErrorMsg;         // message for a wrong selection; empty = "请正确选择！"
    TSelectType SelectType = stSingle;
    TFilterType FilterType = ftSQL;
    std::vector<int32_t> RwIDs;   // rows offered under ftRwIDs
    TGetFilterSQL OnGetFilterSQL;
    std::vector<std::string> Columns;         // columns to show
    std::vector<std::string> ColumnCaptions;  // their captions (used when as many as Columns)
    int32_t TableID = 0;          // table label to read
    std::vector<int32_t> SelectedRows;        // answer

    // Appends a row id and answers its index.
    int AddSelectedRows(int32_t rwID) {
        SelectedRows.push_back(rwID);
        return int(SelectedRows.size()) - 1;
    }
    void ClearSelectedRows() { SelectedRows.clear(); }
    // The callback's condition for the alias; "" when no callback is set.
    std::string GetFilterSQL(const std::string& alias) const {
        return OnGetFilterSQL ? OnGetFilterSQL(alias) : std::string();
    }
    // The message for a wrong selection.
    std::string SelectErrorMsg() const { return ErrorMsg.empty() ? std::string("请正确选择！") : ErrorMsg; }
};

}  // namespace treasury_jobs
