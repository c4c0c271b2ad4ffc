/*
 * Asks for the project and a single year, so the start year box is captioned as the year itself.
 */
#include "K8_Frame_Condic_XMZJ_GXIvstFinished.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_GXIvstFinished);

std::vector<platform::TControl*> TK8_Frame_Condic_GXIvstFinished::Boxes() { return {&K8LBEXMID, &K8SEstrYear}; }

void TK8_Frame_Condic_GXIvstFinished::Relabel() {
    K8SEstrYear.SetCaption("年    度");
}

}  // namespace projfund_client
