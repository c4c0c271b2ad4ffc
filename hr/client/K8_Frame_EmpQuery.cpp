/*
 * Registers the employee query's result screen and gives it a new TEmpQueryFields as condition
 * object.
 */
#include "K8_Frame_EmpQuery.h"

#include "K8_Util_HrComm.h"
#include "platform/screens/framemgr.h"

namespace hr_client {

K8_REGISTER_FRAMES(TFrmQMpQueryQr);

std::unique_ptr<platform::TAbsFixFilterBase> TFrmQMpQueryQr::DefineAbsFixFilterClass() {
    return std::make_unique<TEmpQueryFields>();
}

}  // namespace hr_client
