// The reference rows of the payables condition dialogs: each button edit
// looks a row up in its base-data table (supplier, department, staff,
// settlement mode) and shows its code and name.
//
//     refs.Bind({{0x10217, &beGysFrom}, {platform::tbl_Dept, &beDept}});
//     refs.SetRef(0, condition.GysFrom);  refs.LoadControls();
//     condition.GysFrom = refs.RefID(0);
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/reflabel.h"
#include "platform/screens/controls.h"

namespace platform {
class TK8CtrlColumnSets;
}

namespace payables_client {

// Use category of the payables accounts (column 68 of the account table).
inline constexpr int16_t kAccountUseColumn = 68;
inline constexpr int32_t kPayablesAccountUse = 59;

class TPybCondiRefs {
public:
    TPybCondiRefs();
    ~TPybCondiRefs();
    TPybCondiRefs(const TPybCondiRefs&) = delete;
    TPybCondiRefs& operator=(const TPybCondiRefs&) = delete;

    // One reference row per (table, edit), in order.
    void Bind(std::initializer_list<std::pair<uint32_t, platform::TButtonEdit*>> edits);
    void Free();
    // The chosen row ID of reference index (0 none).
    int32_t RefID(int index) const;
    // A column of the chosen row ("" when none is chosen).
    std::string RefText(int index, int16_t column) const;
    // Shows the row of that ID (none for 0 or an unknown one).
    void SetRef(int index, int32_t rowID);
    // Shows a stored row ID, code and name as they are, without a lookup.
    void SetStored(int index, int32_t rowID, const std::string& code, const std::string& name);
    void LoadControls();
    // Each selection of reference index offers only rows whose column holds value.
    void AddFixedFilter(int index, int16_t column, int32_t value);

private:
    struct TRef {
        std::unique_ptr<platform::TK8RefTableLabel> Label;
        std::unique_ptr<platform::TK8CtrlColumnSets> Sets;
    };
    std::vector<TRef> refs_;
};

// Fills the list with the currencies (name, row ID) and selects the last one
// whose home-currency flag is set (none selected when no row has it).
void FillPybCurrencies(platform::TComboBox& list);
// The row ID of the chosen currency; 0 when none is chosen.
int32_t PybCurrencyOf(const platform::TComboBox& list);
// Selects the first currency of that ID; the selection stays when none is listed.
void SelectPybCurrency(platform::TComboBox& list, int32_t currencyID);

}  // namespace payables_client
