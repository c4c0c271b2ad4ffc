// The atoms the payment plan screens hand their condition in: the plan
// condition, and for the plan detail also the amount to spread (or the
// amount saved) and the spreading rule.
#pragma once

#include "K8_Job_PayableBill.h"
#include "K8_Util_Payable_BaseData.h"
#include "platform/core/filter.h"

namespace payables_client {

class TPaymentPlanConFilterAtom : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TPaymentPlanConFilterAtom, "made and freed by the screen that sends it");
    payables_jobs::TPaymentPlanCon Condition;
    // From another plan atom: its condition (the whole record).
    void Assign(const platform::TQELBase& source) override;
};

class TPaymentPlanConFilterAtom2 : public TPaymentPlanConFilterAtom {
public:
    K8_NOT_REGISTERED(TPaymentPlanConFilterAtom2, "made and freed by the screen that sends it");
    double Amount = 0;   // the amount to spread, or the amount saved
    payables_jobs::TPPApportionRule Rule = payables_jobs::pparFIFO;
    // The condition only: the amount and the rule are the sender's.
};

}  // namespace payables_client
