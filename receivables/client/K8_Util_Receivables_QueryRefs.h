// A button edit that picks one row of a base-data table (customer, account,
// department, staff) for the query condition dialogs, and the lists those
// dialogs share (currencies with "(所有币别)" first).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/data/reflabel.h"
#include "platform/screens/controls.h"

namespace platform {
class TK8CtrlColumnSets;
}

namespace receivables_client {

class TRcvRefEdit {
public:
    TRcvRefEdit();
    ~TRcvRefEdit();
    TRcvRefEdit(const TRcvRefEdit&) = delete;
    TRcvRefEdit& operator=(const TRcvRefEdit&) = delete;

    void Bind(uint32_t baseTableID, platform::TButtonEdit& edit);
    void Free();
    // The chosen row: ID (0 none), code and name.
    int32_t ID() const;
    std::string Code() const;
    std::string Name() const;
    // Shows the row of that ID; none for an ID of 0 or less or an unknown one.
    void SetID(int32_t rowID);
    // The chosen row of the base table itself; nullptr when none.
    platform::TK8CacheItem* BaseRow() const;

private:
    std::unique_ptr<platform::TK8RefTableLabel> label_;
    std::unique_ptr<platform::TK8CtrlColumnSets> sets_;
    uint32_t table_ = 0;
};

// "(所有币别)" (ID -1), then the currencies (name, row ID).
void FillAllCurrencies(platform::TComboBox& list);
// The list's entries carry an integer ID: the entry of that ID, else the first.
void SelectEntryByID(platform::TComboBox& list, int32_t id);
// The chosen entry's ID; -1 for an entry without one or no choice.
int32_t ChosenEntryID(const platform::TComboBox& list);

}  // namespace receivables_client
