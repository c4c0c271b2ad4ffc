/*
 * Arranges the inherited condition boxes for the investment plans and adds the document number.
 * InitFrame collects the boxes for the edition, told by the AppVer_CZJJXM flag, and passes them to
 * ShowOnly; CustomizeFrame words the money source by the same flag. The other overrides move
 * FileCode between its box and a TQalysIvstPlan filter, after the base class has done its part.
 */
#include "K8_Frame_Condic_XMZJ_IvstPlan.h"

#include "K8_Const_XMZJ.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_IvstPlan);

TK8_Frame_Condic_IvstPlan::TK8_Frame_Condic_IvstPlan() {
    K8LE_FileCode.SetCaption("指标文号");
}

void TK8_Frame_Condic_IvstPlan::InitFrame() {
    TK8_Frame_Condic_Base::InitFrame();
    K8LBEXMID.SetCaption("项目名称");
    K8Label_Year.SetCaption("年    度");
    K8LCE_MoneyFrom.SetCaption("计划金额(从)");
    const bool finance = GetK8Context().GetAppFlag(projfund_jobs::AppVer_CZJJXM);
    std::vector<platform::TControl*> shown{
        &K8LBEXMID,      &K8BEEndXMID, &K8LE_FileCode, &K8LBEXMLX,     &K8Label_Year, &K8SEstrYear,
        &K8SEtilYear,    &K8LBE_MoneySrc, &K8LBEXMXZ,  &K8LBEXMYT,     &K8LBEXMGM,    &K8LBE_ProjWay,
        &K8BEJSDW,       &K8LBE_JSZT,  &K8LCE_MoneyFrom, &K8LCE_MoneyTo};
    if (finance) {
        // The budget subject takes the construction city's place.
        shown.insert(shown.end(), {&K8LBE_BudgetKM, &K8Label_UnitFrom, &K8Label_UnitTo});
        // All three positions are read before any box moves, or a later SetTop would use a changed
        // one. Say the city is at 100, the new subject at 130 and the subject at 160: afterwards
        // the subject is at 100, the city at 130 and the new subject at 160.
        const int cityTop = K8LBE_BuildArea.Top(), newTop = K8LBE_NewBudgetKM.Top(), budgetTop = K8LBE_BudgetKM.Top();
        K8LBE_BudgetKM.SetTop(cityTop);
        K8LBE_BuildArea.SetTop(newTop);
        K8LBE_NewBudgetKM.SetTop(budgetTop);
        // Gets the same height as K8LBE_BuildArea; neither of the two is in the finance list, so
        // they do not compete for the place.
        K8LBE_CfmUnit.SetTop(newTop);
    } else {
        shown.insert(shown.end(), {&K8LBEJHLB, &K8LBE_BuildArea, &K8LBE_CfmUnit});
    }
    ShowOnly(shown);
}

void TK8_Frame_Condic_IvstPlan::CustomizeFrame() {
    TK8_Frame_Condic_Base::CustomizeFrame();
    K8LBE_MoneySrc.SetCaption(GetK8Context().GetAppFlag(projfund_jobs::AppVer_CZJJXM) ? "资金性质" : "资金来源");
}

void TK8_Frame_Condic_IvstPlan::FillCtlsValue() {
    TK8_Frame_Condic_Base::FillCtlsValue();
    K8SEstrYear.MaxValue = 3000;
    K8SEtilYear.MaxValue = 3000;
    if (auto* b = dynamic_cast<TQalysIvstPlan*>(GetFilter())) K8LE_FileCode.SetText(b->FileCode);
}

void TK8_Frame_Condic_IvstPlan::CtlsChangeValue(platform::TControl& control) {
    TK8_Frame_Condic_Base::CtlsChangeValue(control);
    if (&control != &K8LE_FileCode) return;
    if (auto* b = dynamic_cast<TQalysIvstPlan*>(GetFilter())) b->FileCode = K8LE_FileCode.Text();
}

void TK8_Frame_Condic_IvstPlan::SetCtlsEvent(bool clear) {
    TK8_Frame_Condic_Base::SetCtlsEvent(clear);
    K8LE_FileCode.OnChange =
        clear ? platform::TNotifyEvent{} : platform::TNotifyEvent([this](platform::TComponent&) { CtlsChangeValue(K8LE_FileCode); });
}

}  // namespace projfund_client
