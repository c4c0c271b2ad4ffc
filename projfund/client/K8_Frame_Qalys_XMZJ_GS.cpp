/*
 * Defines the columns of the budget lines query and supplies its filter object. DefineQuery goes
 * from the base class set-up to the shared look for budget lines and then to the columns, a few of
 * which depend on an application flag.
 */
#include "K8_Frame_Qalys_XMZJ_GS.h"

#include "K8_Const_XMZJ.h"
#include "K8_Frame_XMZJ_QalysLook.h"
#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Budget.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_GS);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_GS::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysGS>();
}

void TK8_Frame_Qalys_GS::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    XMZJBudgetLinesLook(query);
    // PTName takes this flag as it is and ModeName takes it negated, in the same position of the
    // column entry, so exactly one of the two has that setting whichever way the flag stands.
    const bool a = GetK8Context().GetAppFlag(projfund_jobs::AppVer_XMZJA);
    using platform::qctAmount, platform::qctInteger, platform::qctString;
    const TXMZJColumn columns[] = {
        {"行ID", "RwID", qctInteger, 0, false, false, false, false, nullptr, true},
        {"单据标识", "BillTag", qctInteger, 0, false, false, false, false, nullptr, true},
        {"项目编码", "ProjCode", qctString, 0, false, false, true},
        {"项目名称", "ProjName", qctString},
        {"项目内容编码", "PTCode", qctString, 0, true},
        {"项目内容", "PTName", qctString, 0, a},
        {"编制方式", "ModeName", qctString, 0, !a},
        {"金额", "Money", qctAmount, 0, false, false, false, true},
        {"备    注", "Remark", qctString},
    };
    XMZJCreateColumns(query, columns);
}

}  // namespace projfund_client
