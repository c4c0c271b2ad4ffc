/*
 * Limits the shared member screen to a project and a year range, and relabels the first year.
 */
#include "K8_Frame_Condic_XMZJ_YSFinished.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_YSFinished);

std::vector<platform::TControl*> TK8_Frame_Condic_YSFinished::Boxes() { return {&K8LBEXMID, &K8SEstrYear, &K8SEtilYear}; }

void TK8_Frame_Condic_YSFinished::Relabel() {
    K8SEstrYear.SetCaption("年    度");
}

}  // namespace projfund_client
