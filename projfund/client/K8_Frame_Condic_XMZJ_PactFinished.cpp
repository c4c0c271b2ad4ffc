/*
 * Returns a list of one, so the project is the only condition.
 */
#include "K8_Frame_Condic_XMZJ_PactFinished.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_PactFinished);

std::vector<platform::TControl*> TK8_Frame_Condic_PactFinished::Boxes() {
    return {&K8LBEXMID};
}

}  // namespace projfund_client
