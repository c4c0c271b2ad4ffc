/*
 * Defines a project budget query: the filter object supplies the condition, and DefineQuery
 * extends the query of the member base with seven columns, from project code to the remaining
 * balance.
 */
#include "K8_Frame_Qalys_XMZJ_YSFinished.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Budget.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_YSFinished);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_YSFinished::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysYSFinished>();
}

void TK8_Frame_Qalys_YSFinished::DefineQuery(platform::TQELQueryDef& query) {
    // The base definition runs first, so the columns below are added to a query that it has
    // already set up.
    TK8_Frame_Qalys_Member::DefineQuery(query);
    using platform::qctAmount, platform::qctInteger, platform::qctQuantity, platform::qctString;
    const TXMZJColumn columns[] = {
        {"项目编码", "ProjCode", qctString},
        {"项目名称", "ProjName", qctString},
        {"年度", "ZTYear", qctInteger},
        {"概算金额", "PlanMoney", qctAmount},
        {"本年预算", "BdgtMoney", qctQuantity, 0, false, false, false, true},
        {"本年已付", "PayMoney", qctQuantity, 0, false, false, false, true},
        {"余额", "BdgtYE", qctQuantity, 0, false, false, false, true},
    };
    XMZJCreateColumns(query, columns);
}

}  // namespace projfund_client
