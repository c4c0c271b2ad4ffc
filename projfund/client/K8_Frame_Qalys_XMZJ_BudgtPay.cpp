/*
 * Sets up the query behind the list of appropriation lines. DefineQuery runs the base class
 * version first, then adds the columns in batches, with the date column created between the first
 * two. One application flag changes captions, adds a batch and alters the last one.
 */
#include "K8_Frame_Qalys_XMZJ_BudgtPay.h"

#include "K8_Const_XMZJ.h"
#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Budget.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_BudgtPay);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_BudgtPay::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysBudgtPay>();
}

void TK8_Frame_Qalys_BudgtPay::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    // Read once and used three times below. The money source fields keep their names in both cases
    // and only the captions change: MoneySrcName reads 资金性质 with the flag and 资金来源 without it.
    const bool finance = GetK8Context().GetAppFlag(projfund_jobs::AppVer_CZJJXM);
    using platform::qctAmount, platform::qctDateTime, platform::qctInteger, platform::qctString;
    const TXMZJColumn head[] = {
        {"行ID", "RwID", qctInteger, 0, false, false, false, false, nullptr, true},
        {"单据标识", "BillTag", qctInteger, 0, false, false, false, false, nullptr, true},
    };
    XMZJCreateColumns(query, head);
    // The latest appropriation first, then by project.
    query.CreateColumn("拨付日期", "BillDate", qctDateTime);
    query.QueryOrders().AddOrderByColumn("BillDate", 1);
    // PlanFileCode and TgtFileCode share the caption 指标文号, so only the field name tells them
    // apart.
    const TXMZJColumn lines[] = {
        {"指标文号", "PlanFileCode", qctString},
        {"指标文号", "TgtFileCode", qctString, 0, false, false, false, false, nullptr, true},
        {"项目编码", "ProjectCode", qctString, 0, false, true},
        {"项目名称", "ProjectName", qctString},
        {"用款单位编码", "BuildUnitCode", qctString, 0, true},
        {"用款单位", "BuildUnitName", qctString},
        {finance ? "资金性质编码" : "资金来源编码", "MoneySrcCode", qctString, 0, true},
        {finance ? "资金性质" : "资金来源", "MoneySrcName", qctString},
    };
    XMZJCreateColumns(query, lines);
    // Placed here so that the subject columns are created after the money source and before the
    // amount.
    if (finance) {
        const TXMZJColumn subject[] = {
            {"预算科目编码", "BudKMCode", qctString, 0, true},
            {"预算科目", "BudKMName", qctString},
        };
        XMZJCreateColumns(query, subject);
    }
    const TXMZJColumn tail[] = {
        {"拨付金额", "Money", qctAmount, 0, false, false, false, true},
        {"项目建设情况", "BuildState", qctString},
        {"基本资料", "BaseInfo", qctString, 0, finance},
    };
    XMZJCreateColumns(query, tail);
}

}  // namespace projfund_client
