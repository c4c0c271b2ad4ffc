/*
 * Defines a list of audited contracts that sets the reported value beside the approved one, with
 * the reduction and its ratio. This class does no arithmetic of its own: the reduction and the
 * ratio are fields like the others, and the table is simply handed to XMZJCreateColumns after the
 * base class has had the query.
 */
#include "K8_Frame_Qalys_XMZJ_PactAudit.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_PactAudit);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_PactAudit::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysPactAudit>();
}

void TK8_Frame_Qalys_PactAudit::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    // The eighth value is true for the three money columns and false for ReduceRatio, although all
    // four are qctAmount. Keep that difference when copying a row: reductions of 10% and 30% on
    // two contracts do not add up to 40%.
    const TXMZJColumn columns[] = {
        {"行ID", "RwID", platform::qctInteger, 0, false, false, false, false, nullptr, true},
        {"单据标识", "BillTag", platform::qctInteger, 0, false, false, false, false, nullptr, true},
        {"合同编号", "PactMark", platform::qctString, 0, false, true, false, false, nullptr, false},
        {"合同名称", "PactName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"项目编码", "ProjCode", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"项目名称", "ProjName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"乙方单位编码", "UnitCode", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"乙方单位", "UnitName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"提报值", "RepMoney", platform::qctAmount, 0, false, false, false, true, nullptr, false},
        {"审定值", "AuditMoney", platform::qctAmount, 0, false, false, false, true, nullptr, false},
        {"审减值", "ReduceMoney", platform::qctAmount, 0, false, false, false, true, nullptr, false},
        {"审减比例(%)", "ReduceRatio", platform::qctAmount, 0, false, false, false, false, nullptr, false},
        {"备注", "Remark", platform::qctString, 0, false, false, false, false, nullptr, false},
    };
    XMZJCreateColumns(query, columns);
}

}  // namespace projfund_client
