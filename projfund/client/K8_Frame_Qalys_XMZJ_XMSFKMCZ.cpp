/*
 * Shows receipts by project and money source on the plain platform frame instead of the module's
 * common one. It therefore fetches its toolbar actions from the member table itself, and writes
 * the chosen project into the title after each fill.
 */
#include "K8_Frame_Qalys_XMZJ_XMSFKMCZ.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "platform/core/format.h"

namespace projfund_client {

// The condition frame is registered here as well, since DefineCondiFrameClassID refers to it by
// its class ID.
K8_REGISTER_FRAMES(TK8_Frame_Qalys_XMSFKMCZ, TK8_Frame_Condic_XMSFKMCZ);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_XMSFKMCZ::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysXMSFKMCZ>();
}

void TK8_Frame_Qalys_XMSFKMCZ::DefineQuery(platform::TQELQueryDef& query) {
    TK8AbsFixQAlysBaseFrame::DefineQuery(query);
    using platform::qctAmount, platform::qctString;
    const TXMZJColumn columns[] = {
        {"项目ID", "ProjID", qctString, 0, false, false, false, false, nullptr, true},
        {"项目编码", "ProjCode", qctString},
        {"项目名称", "ProjName", qctString},
        {"资金来源编码", "FCCode", qctString},
        {"资金来源", "FCName", qctString},
        {"接收金额", "RcvMoney", qctAmount},
    };
    XMZJCreateColumns(query, columns);
}

void TK8_Frame_Qalys_XMSFKMCZ::CustomizeFrame() {
    TK8AbsFixQAlysBaseFrame::CustomizeFrame();
    // With no entry for this class ID, the toolbar stays as the base class set it up.
    if (const TXMZJQalysMember* m = FindXMZJQalysMember(DefineClassID())) XMZJApplyToolbar(*this, m->Actions);
}

// The code alone decides whether a project is shown. Without one the label is emptied, so a
// project from an earlier query does not linger.
void TK8_Frame_Qalys_XMSFKMCZ::FillLedgerHead() {
    const auto* q = dynamic_cast<const TQlysXMSFKBase*>(&GetFilter());
    K8Label_XM.SetCaption(q && !q->Data.ProjCodes.empty()
                              ? platform::Format("项目：%s--%s", {q->Data.ProjCodes, q->Data.ProjNames})
                              : std::string());
}

void TK8_Frame_Qalys_XMSFKMCZ::AfterFill() {
    TK8AbsFixQAlysBaseFrame::AfterFill();
    FillLedgerHead();
}

}  // namespace projfund_client
