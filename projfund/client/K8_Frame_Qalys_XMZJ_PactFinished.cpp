/*
 * Sets up the query screen that puts each project's estimate beside its contract total, paid
 * amount and balance. The frame supplies a TQalysPactFinished as its filter, and the same query
 * object passes first through the base definition and then through XMZJCreateColumns.
 */
#include "K8_Frame_Qalys_XMZJ_PactFinished.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_PactFinished);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_PactFinished::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysPactFinished>();
}

void TK8_Frame_Qalys_PactFinished::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    // Array order is the order handed to the helper, so the three contract amounts stay together
    // after the estimate.
    const TXMZJColumn columns[] = {
        {"项目编码", "ProjCode", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"项目名称", "ProjName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"概算金额", "PlanMoney", platform::qctAmount, 0, false, false, false, false, nullptr, false},
        {"合同总计", "PactMoney", platform::qctQuantity, 0, false, false, false, true, nullptr, false},
        {"合同已付", "PayMoney", platform::qctQuantity, 0, false, false, false, true, nullptr, false},
        {"合同余额", "UnPayMoney", platform::qctQuantity, 0, false, false, false, true, nullptr, false},
    };
    XMZJCreateColumns(query, columns);
}

}  // namespace projfund_client
