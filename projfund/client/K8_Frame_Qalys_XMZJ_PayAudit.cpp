/*
 * Sets up the query screen for progress-payment approvals, where each bill shows the earlier
 * cumulative amount, the current request and the new cumulative amount. DefineQuery works in two
 * passes: the table creates the columns, then the three amounts are looked up by field name and
 * placed under a shared heading.
 */
#include "K8_Frame_Qalys_XMZJ_PayAudit.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_PayAudit);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_PayAudit::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysPayAudit>();
}

void TK8_Frame_Qalys_PayAudit::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    const TXMZJColumn columns[] = {
        {"行ID", "RwID", platform::qctInteger, 0, false, false, false, false, nullptr, true},
        {"单据标识", "BillTag", platform::qctInteger, 0, false, false, false, false, nullptr, true},
        {"编    号", "BillCode", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"日    期", "BillDate", platform::qctDateTime, 0, false, false, false, false, nullptr, false},
        {"项目编码", "ProjCode", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"项目名称", "ProjName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"施工单位编码", "UnitCode", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"施工单位", "UnitName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"上次累计工程进度款", "PreLJMoney", platform::qctQuantity, 0, false, false, false, false, nullptr, false},
        {"本次申请工程进度款", "CurMoney", platform::qctQuantity, 0, false, false, false, true, nullptr, false},
        {"累计预付工程进度款", "LJMoney", platform::qctQuantity, 0, false, false, false, false, nullptr, false},
    };
    XMZJCreateColumns(query, columns);
    // The lookups need the columns created just above, and each name must match a field in the
    // table, since the result is used directly. PreLJMoney, for example, ends up as 上次累计 under
    // 工程进度款, next to 本次申请 and 累计预付.
    query.QueryColumns().ColumnByName("PreLJMoney")->AddCptns({"工程进度款", "上次累计"}, 1);
    query.QueryColumns().ColumnByName("CurMoney")->AddCptns({"工程进度款", "本次申请"}, 1);
    query.QueryColumns().ColumnByName("LJMoney")->AddCptns({"工程进度款", "累计预付"}, 1);
}

}  // namespace projfund_client
