/*
 * Sets up the query screen for project reviews, from the reviewing body and its period through the
 * project and its money source to the amounts and findings. The frame supplies a TQalysProjAudit
 * as filter, and DefineQuery adds the columns to the query that the base has prepared. No fill or
 * print step is overridden, so a change to the screen's content is made in the column table.
 */
#include "K8_Frame_Qalys_XMZJ_ProjAudit.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_ProjAudit);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_ProjAudit::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysProjAudit>();
}

void TK8_Frame_Qalys_ProjAudit::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    // The captions 从 and 到 say little alone, so both rows carry the text 评审起止日期; it must stay
    // identical and the two rows adjacent for them to read as one period. The fields AuditStrDate
    // and AuditTilDate keep them apart in code. The reported, audited and reduced amounts and the
    // ratio are all taken as fields of the result; nothing is worked out here.
    const TXMZJColumn columns[] = {
        {"行ID", "RwID", platform::qctInteger, 0, false, false, false, false, nullptr, true},
        {"单据标识", "BillTag", platform::qctInteger, 0, false, false, false, false, nullptr, true},
        {"评审机构名称", "AuditOrg", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"评审负责人", "SyndicName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"从", "AuditStrDate", platform::qctDateTime, 0, false, false, false, false, "评审起止日期", false},
        {"到", "AuditTilDate", platform::qctDateTime, 0, false, false, false, false, "评审起止日期", false},
        {"项目编码", "ProjCode", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"项目名称", "ProjName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"建设项目地址", "BuildAddress", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"项目批准部门", "ProjDepart", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"批准文号", "PlanMark", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"资金来源代码", "MoneySrcCode", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"资金来源", "MoneySrcName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"来源金额", "Money", platform::qctAmount, 0, false, false, false, true, nullptr, false},
        {"评审类型", "AuditTypeName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"提报值", "RepMoney", platform::qctAmount, 0, false, false, false, false, nullptr, false},
        {"审定值", "AuditMoney", platform::qctAmount, 0, false, false, false, false, nullptr, false},
        {"审减值", "DecMoney", platform::qctAmount, 0, false, false, false, false, nullptr, false},
        {"审减比例", "DecRatio", platform::qctAmount, 0, false, false, false, false, nullptr, false},
        {"批复情况", "Audit", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"项目存在问题", "ProjProblem", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"问题处理建议", "ProjSuggest", platform::qctString, 0, false, false, false, false, nullptr, false},
    };
    XMZJCreateColumns(query, columns);
}

}  // namespace projfund_client
