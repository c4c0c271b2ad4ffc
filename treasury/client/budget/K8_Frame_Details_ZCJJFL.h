// The detail screen of an expenditure economic classification.
#pragma once

#include "K8_Frame_Details_BudgetBase.h"

namespace treasury_client {

class TFrmZCJJFLSet : public TFrmBudgetCodedItemBase {
public:
    K8_CLASS(TFrmZCJJFLSet, 0x13220072);
};

}  // namespace treasury_client
