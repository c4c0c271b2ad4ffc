/*
 * Runs the indicator detail query on a TFWHFZBMXQryAtom, the type that DrillDownCondition of the
 * indicator query builds, and gives it this screen's context before each request.
 */
#include "K8_Frame_JZZF_FWHFZBMXQry.h"

#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;

std::unique_ptr<TAbsFixFilterBase> TFrmFWHFZBMXQry::DefineAbsFixFilterClass() {
    return std::make_unique<TFWHFZBMXQryAtom>();
}

void TFrmFWHFZBMXQry::BeforeProcessRqst(IQELRequest& request) {
    GetFilter().SetUIContext(&GetK8Context());
    TFWHFQryResultBase::BeforeProcessRqst(request);
}

K8_REGISTER_FRAMES(TFrmFWHFZBMXQry);

}  // namespace treasury_client
