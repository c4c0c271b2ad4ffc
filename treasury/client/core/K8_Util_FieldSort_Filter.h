// The filter atom of the sort dialog: whoever needs a new order of catalogue
// rows fills it and broadcasts it; the dialog answers all listed row ids in
// their new order (SelectedRows). Not registered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8_Util_SelectRowBase_Filter.h"
#include "platform/core/filter.h"
#include "platform/core/registry.h"

namespace treasury_client {

using treasury_jobs::TFilterType;
using treasury_jobs::TGetFilterSQL;

class TFieldSortBaseFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TFieldSortBaseFilter, "made by the screen that asks for the order");

    bool ColumnOption = true;   // each shown column gets the grid's column option
    std::string Caption;
    std::string Hint;
    TFilterType FilterType = treasury_jobs::ftSQL;
    std::vector<int32_t> RwIDs;  // rows listed under ftRwIDs
    TGetFilterSQL OnGetFilterSQL;
    std::vector<std::string> Columns;  // captions of the columns to show, in order
    int32_t TableID = 0;         // table whose rows are sorted
    std::vector<int32_t> SelectedRows;  // answer: every listed row id in the new order

    int AddSelectedRows(int32_t rwID) {
        SelectedRows.push_back(rwID);
        return int(SelectedRows.size()) - 1;
    }
    void ClearSelectedRows() { SelectedRows.clear(); }
    std::string GetFilterSQL(const std::string& alias) const {
        return OnGetFilterSQL ? OnGetFilterSQL(alias) : std::string();
    }
};

}  // namespace treasury_client
