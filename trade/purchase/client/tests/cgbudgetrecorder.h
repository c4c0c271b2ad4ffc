// Records the budget bookings a purchasing bill broadcasts with its
// request, in place of the purchasing data module.
#pragma once

#include <vector>

#include "K8JXC_Util_BudgetFA.h"
#include "platform/core/filter.h"

namespace cgtest {

class TBudgetRecorder : public platform::TQELFilterParticipant {
public:
    std::vector<purchase_client::TBudgetItem> Items;
    int Bookings = 0;
    bool WithRequest = false;
    TBudgetRecorder() { RegisterObjFilter(); }
    ~TBudgetRecorder() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override {
        definer.Define<purchase_client::TBudgetFilterAtom>(
            [this](platform::TQELFilterEvent& e, purchase_client::TBudgetFilterAtom& a) {
                if (a.Action != purchase_client::baUpdate) return;
                ++Bookings;
                WithRequest = a.Request != nullptr;
                Items = *a.Items;
                e.Handled = true;
            });
    }
};

}  // namespace cgtest
