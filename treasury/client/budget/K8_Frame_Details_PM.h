// The detail screen of a procurement item; the enabled state and the remark
// show only when the table uses them.
#pragma once

#include "K8_Frame_Details_BudgetBase.h"

namespace treasury_client {

class TFrmPMSet : public TFrmBudgetCodedItemBase {
public:
    K8_CLASS(TFrmPMSet, 0x1322004a);
    TFrmPMSet();
    void CustomizeFrame() override;

    platform::TEdit* EdtJLDW = nullptr;

protected:
    bool ShowsState() const override { return UsesEnabledState(); }
    bool ShowsRemark() const override { return UsesRemark(); }
};

}  // namespace treasury_client
