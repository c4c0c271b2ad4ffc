/*
 * Shows the project box alone, worded by the edition flag. The caption is set after the base
 * CustomizeFrame, so that nothing done there can replace it.
 */
#include "K8_Frame_Condic_XMZJ_ProjAudit.h"

#include "K8_Const_XMZJ.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_ProjAudit);

std::vector<platform::TControl*> TK8_Frame_Condic_ProjAudit::Boxes() {
    return {&K8LBEXMID};
}

void TK8_Frame_Condic_ProjAudit::CustomizeFrame() {
    TK8_Frame_Condic_Member::CustomizeFrame();
    K8LBEXMID.SetCaption(GetK8Context().GetAppFlag(projfund_jobs::AppVer_CZJJXM) ? "项    目" : "基建项目");
}

}  // namespace projfund_client
