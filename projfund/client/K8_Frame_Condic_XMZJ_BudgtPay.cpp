/*
 * Condition panel for budget payments. The base frame looks after the shared boxes, while this
 * class adds two document-number boxes and copies their text to and from a TQalysBudgtPay filter.
 * Captions, and an extra budget-subject box, depend on the application flag read in
 * CustomizeFrame.
 */
#include "K8_Frame_Condic_XMZJ_BudgtPay.h"

#include "K8_Const_XMZJ.h"
#include "K8_Util_QalysFilter_XMZJ_Budget.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_BudgtPay);

TK8_Frame_Condic_BudgtPay::TK8_Frame_Condic_BudgtPay() {
    K8LE_PlanFileCode.SetCaption("指标文号");
    K8LE_TgtFileCode.SetCaption("指标文号");
}

std::vector<platform::TControl*> TK8_Frame_Condic_BudgtPay::Boxes() {
    return {&K8LBEXMID, &K8BEEndXMID, &K8BEJSDW, &K8LBE_MoneySrc, &K8LE_PlanFileCode, &K8DPEstrDate, &K8DPEtilDate};
}

void TK8_Frame_Condic_BudgtPay::Relabel() {
    K8BEJSDW.SetCaption("用款单位");
    K8DPEstrDate.SetCaption("拨付日期");
}

// The base runs first so that the captions and visibility set here prevail. K8LE_TgtFileCode is
// hidden but still filled and wired below, so its filter value is kept.
void TK8_Frame_Condic_BudgtPay::CustomizeFrame() {
    TK8_Frame_Condic_Member::CustomizeFrame();
    const bool finance = GetK8Context().GetAppFlag(projfund_jobs::AppVer_CZJJXM);
    K8LBEXMID.SetCaption(finance ? "项    目" : "基建项目");
    K8LBE_MoneySrc.SetCaption(finance ? "资金性质" : "资金来源");
    if (finance) {
        // The budget subject below the dates.
        K8LBE_BudgetKM.SetTop(K8DPEtilDate.Top() + 28);
        K8LBE_BudgetKM.SetVisible(true);
        K8LBE_BudgetKM.SetEnabled(true);
        SetHeight(190);
    }
    K8LE_TgtFileCode.SetVisible(false);
    K8LE_TgtFileCode.SetEnabled(false);
}

void TK8_Frame_Condic_BudgtPay::FillCtlsValue() {
    TK8_Frame_Condic_Member::FillCtlsValue();
    // A filter of another class leaves both boxes as they are.
    if (auto* b = dynamic_cast<TQalysBudgtPay*>(GetFilter())) {
        K8LE_PlanFileCode.SetText(b->PlanFileCode);
        K8LE_TgtFileCode.SetText(b->TgtFileCode);
    }
}

// Boxes are told apart by address; a change in a shared box matches neither and is left to the
// base call.
void TK8_Frame_Condic_BudgtPay::CtlsChangeValue(platform::TControl& control) {
    TK8_Frame_Condic_Member::CtlsChangeValue(control);
    auto* b = dynamic_cast<TQalysBudgtPay*>(GetFilter());
    if (!b) return;
    if (&control == &K8LE_PlanFileCode) b->PlanFileCode = K8LE_PlanFileCode.Text();
    else if (&control == &K8LE_TgtFileCode) b->TgtFileCode = K8LE_TgtFileCode.Text();
}

void TK8_Frame_Condic_BudgtPay::SetCtlsEvent(bool clear) {
    TK8_Frame_Condic_Member::SetCtlsEvent(clear);
    // Only the two boxes of this class are wired here, as the base call has dealt with its own.
    const std::vector<platform::TControl*> others{&K8LE_PlanFileCode, &K8LE_TgtFileCode};
    XMZJAttachBoxes(
        clear, {}, others, [this](platform::TControl& c) { CtlsChangeValue(c); },
        [](platform::TControl&, uint16_t, platform::TShiftState) {});
}

}  // namespace projfund_client
