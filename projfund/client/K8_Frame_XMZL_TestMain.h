// A developer screen of the project-funds module (not in the menu): new
// bills of five models.
#pragma once

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace projfund_client {

class TXMZLTestManiFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TXMZLTestManiFrame, 0x12590011);
    TXMZLTestManiFrame();

    platform::TButton PlanButton{this, "btPlan", "项目概算"};
    platform::TButton BudgetButton{this, "btBudget", "年度预算"};
    platform::TButton ContractButton{this, "btContract", "项目合同"};
    platform::TButton RcvButton{this, "btRcv", "项目收款"};
    platform::TButton PayButton{this, "btPay", "项目付款"};

private:
    void NewXMZJBill(uint32_t modelClassID);
};

}  // namespace projfund_client
