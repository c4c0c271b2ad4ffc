/*
 * Supplies only the box list; loading and storing are left to the base frame.
 */
#include "K8_Frame_Condic_XMZJ_Offset.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_Offset);

std::vector<platform::TControl*> TK8_Frame_Condic_Offset::Boxes() {
    return {&K8LBEXMID, &K8LabeledButtonEdit_WLDW, &K8LE_PactMark};
}

}  // namespace projfund_client
