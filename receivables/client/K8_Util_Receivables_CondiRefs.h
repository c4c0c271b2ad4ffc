// What the module's condition dialogs share: customer, department and
// staff lookups on button edits, and the currency list.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/data/reflabel.h"
#include "platform/screens/controls.h"

namespace platform {
class TK8CtrlColumnSets;
}

namespace receivables_client {

class TRcvCondiRefs {
public:
    TRcvCondiRefs();
    ~TRcvCondiRefs();
    // Binds the customer, department and staff edits.
    void Bind(platform::TButtonEdit& customer, platform::TButtonEdit& dept, platform::TButtonEdit& staff);
    void Free();
    // 0 customer, 1 department, 2 staff: the chosen row ID (0 none).
    int32_t RefID(int index) const;
    // Shows the row of that ID (none for 0 or an unknown one).
    void SetRef(int index, int32_t rowID);
    void LoadControls();

private:
    struct TRef {
        std::unique_ptr<platform::TK8RefTableLabel> Label;
        std::unique_ptr<platform::TK8CtrlColumnSets> Sets;
    };
    TRef refs_[3];
};

// Fills the list with the currencies (name, row ID) and selects the home currency.
void FillRcvCurrencies(platform::TComboBox& list, int32_t flag = 0);
// Selects the home currency, then the one of that ID when listed.
void SelectRcvCurrency(platform::TComboBox& list, int32_t currencyID);
// The row ID of the chosen currency; 0 when none is chosen.
int32_t RcvCurrencyOf(const platform::TComboBox& list);

}  // namespace receivables_client
