/*
 * Builds the period from a label and two boxes; the label carries the heading, so the year box
 * needs only a short caption.
 */
#include "K8_Frame_Condic_XMZJ_ProjInfos.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_ProjInfos);

std::vector<platform::TControl*> TK8_Frame_Condic_ProjInfos::Boxes() { return {&K8LBEXMID, &K8Label_Year, &K8SEstrYear, &K8SEstrMonth}; }

void TK8_Frame_Condic_ProjInfos::Relabel() {
    K8Label_Year.SetCaption("期    间");
    K8SEstrYear.SetCaption("年");
}

}  // namespace projfund_client
