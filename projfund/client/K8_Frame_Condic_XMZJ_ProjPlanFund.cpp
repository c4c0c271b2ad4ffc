/*
 * Words its boxes in two places: Relabel sets the fixed caption of the payment date, while
 * CustomizeFrame chooses the project caption by the edition flag, after the base class has run.
 */
#include "K8_Frame_Condic_XMZJ_ProjPlanFund.h"

#include "K8_Const_XMZJ.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_ProjPlanFund);

std::vector<platform::TControl*> TK8_Frame_Condic_ProjPlanFund::Boxes() {
    return {&K8LBEXMID, &K8LabeledButtonEdit_WLDW, &K8DPEstrDate, &K8DPEtilDate};
}

void TK8_Frame_Condic_ProjPlanFund::Relabel() {
    K8DPEstrDate.SetCaption("付款日期");
}

void TK8_Frame_Condic_ProjPlanFund::CustomizeFrame() {
    TK8_Frame_Condic_Member::CustomizeFrame();
    K8LBEXMID.SetCaption(GetK8Context().GetAppFlag(projfund_jobs::AppVer_CZJJXM) ? "项    目" : "基建项目");
}

}  // namespace projfund_client
