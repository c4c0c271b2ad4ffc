// The detail screen of an expenditure balance type.
#pragma once

#include "K8_Frame_Details_BudgetBase.h"

namespace treasury_client {

class TFrmZCJYLXSet : public TFrmBudgetCodedItemBase {
public:
    K8_CLASS(TFrmZCJYLXSet, 0x13220073);
};

}  // namespace treasury_client
