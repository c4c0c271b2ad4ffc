// Summary field settings of the balance entry: the budget screen's twin
// (K8_Frame_YSLRBillHZField) over the balance bill models, option 312 key
// "1908", without the "二上提取" box.
#pragma once

#include "K8_Frame_YSLRBillHZField.h"

namespace treasury_client {

class TJYLRBillHZFieldFrame : public TK8BillHZFieldFrameT<treasury_jobs::TJYLRHZInfo> {
public:
    K8_CLASS(TJYLRBillHZFieldFrame, 0x1322010c);
    TJYLRBillHZFieldFrame();
};

}  // namespace treasury_client
