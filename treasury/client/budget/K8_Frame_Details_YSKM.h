// The detail screen of a budget subject; its code is its subject number too.
#pragma once

#include "K8_Frame_Details_BudgetBase.h"

namespace treasury_client {

class TFrmYSKMSet : public TFrmBudgetCodedItemBase {
public:
    K8_CLASS(TFrmYSKMSet, 0x13220071);

protected:
    // The budget subject number is the code.
    void BeforeSave() override;
};

}  // namespace treasury_client
