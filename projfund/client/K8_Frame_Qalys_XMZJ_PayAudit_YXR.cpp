/*
 * Sets up the approval query in which each payment request appears together with its contract and
 * the goods supplied. The frame hands out a TQalysPayAudit_YXR as its filter and builds its
 * columns from one table after the base has prepared the query. Unlike the plain approval screen,
 * it adds no captions afterwards, so the table alone settles the headings.
 */
#include "K8_Frame_Qalys_XMZJ_PayAudit_YXR.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_PayAudit_YXR);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_PayAudit_YXR::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysPayAudit_YXR>();
}

void TK8_Frame_Qalys_PayAudit_YXR::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    // The request reads from contract to payment: the contract's amount, then the current request,
    // then the cumulative payment. No column holds the earlier cumulative amount here; the other
    // approval screen has it as PreLJMoney.
    const TXMZJColumn columns[] = {
        {"行ID", "RwID", platform::qctInteger, 0, false, false, false, false, nullptr, true},
        {"单据标识", "BillTag", platform::qctInteger, 0, false, false, false, false, nullptr, true},
        {"编    号", "BillCode", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"日    期", "BillDate", platform::qctDateTime, 0, false, false, false, false, nullptr, false},
        {"项目编码", "ProjCode", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"项目名称", "ProjName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"合同编号", "PactCode", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"合同名称", "PactName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"施工单位编码", "UnitCode", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"施工单位", "UnitName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"供货内容", "Context", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"合同金额", "PactMoney", platform::qctQuantity, 0, false, false, false, false, nullptr, false},
        {"本次请款", "CurMoney", platform::qctQuantity, 0, false, false, false, true, nullptr, false},
        {"累计付款金额", "LJMoney", platform::qctQuantity, 0, false, false, false, false, nullptr, false},
    };
    XMZJCreateColumns(query, columns);
}

}  // namespace projfund_client
