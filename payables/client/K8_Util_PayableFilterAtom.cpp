/*
 * Copies the whole condition from another plan atom, derived ones included; any other source goes
 * to the base class.
 */
#include "K8_Util_PayableFilterAtom.h"

namespace payables_client {

void TPaymentPlanConFilterAtom::Assign(const platform::TQELBase& source) {
    if (const auto* other = dynamic_cast<const TPaymentPlanConFilterAtom*>(&source)) {
        Condition.Assign(other->Condition);
        return;
    }
    TQELFilterAtom::Assign(source);
}

}  // namespace payables_client
