/*
 * Adds to the query base what these screens have in common: the column table, the toolbar, the
 * builder's procedure switch and the layout of the condition boxes. Each override runs the base's
 * step first and then adjusts the outcome.
 */
#include "K8_Frame_XMZJ_UVFundBase.h"

#include "K8_Util_QalysFilter_XMZJ_Fund.h"

namespace projfund_client {

void TK8_Frame_Qalys_UVFundBase::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Base::DefineQuery(query);
    query.SetSameTXTMerged(true);
    XMZJCreateColumns(query, Columns());
}

void TK8_Frame_Qalys_UVFundBase::CustomizeFrame() {
    TK8_Frame_Qalys_Base::CustomizeFrame();
    // Looked up by the screen's own class ID; a screen without an entry keeps the toolbar the base
    // gave it.
    if (const TXMZJQalysMember* m = FindXMZJQalysMember(DefineClassID())) XMZJApplyToolbar(*this, m->Actions);
}

void TK8_Frame_Qalys_UVFundBase::BeforeProcessRqst(platform::IQELRequest& request) {
    TK8_Frame_Qalys_Base::BeforeProcessRqst(request);
    // A builder of another kind passes unchanged.
    if (auto* b = dynamic_cast<TQalysUVFundBase*>(&GetFilter())) b->ViaProcedure = true;
}

void TK8_Frame_Condic_UVFundBase::InitFrame() {
    TK8_Frame_Condic_Base::InitFrame();
    std::vector<platform::TControl*> shown{&K8Label_Year, &K8SEstrYear, &K8LBEXMID, &K8LBE_Org};
    if (WithSourceAndBatch()) {
        shown.push_back(&K8LBE_MoneySrc);
        shown.push_back(&K8LBE_PlanNum);
    }
    ShowOnly(shown);
    // Year; project and unit; money source and batch.
    constexpr int kTop = 12, kLine = 32, kLeft = 12, kSecond = 300, kWidth = 260, kHeight = 24;
    // Boxes left out of ShowOnly are placed as well, so the layout needs no second case.
    K8Label_Year.SetBounds(kLeft, kTop, 60, kHeight);
    K8SEstrYear.SetBounds(kLeft + 64, kTop, 80, kHeight);
    K8LBEXMID.SetBounds(kLeft, kTop + kLine, kWidth, kHeight);
    K8LBE_Org.SetBounds(kSecond, kTop + kLine, kWidth, kHeight);
    K8LBE_MoneySrc.SetBounds(kLeft, kTop + 2 * kLine, kWidth, kHeight);
    K8LBE_PlanNum.SetBounds(kSecond, kTop + 2 * kLine, kWidth, kHeight);
}

}  // namespace projfund_client
