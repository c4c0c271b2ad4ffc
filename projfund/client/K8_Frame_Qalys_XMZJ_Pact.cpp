/*
 * Defines a contract list with paid, unpaid and prepaid amounts, and turns a double click into
 * opening further contracts. The columns come from one table passed to XMZJCreateColumns, and the
 * double click hands this whole screen to a shared helper, which takes the row from it.
 */
#include "K8_Frame_Qalys_XMZJ_Pact.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_Pact);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_Pact::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysPact>();
}

void TK8_Frame_Qalys_Pact::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    // 已付金额 and 未付金额 each occur twice, once for the contract as PayMoney and UnPayMoney and once
    // under 预付款 as PrePayMoney and PreUnPayMoney. The field name and the heading tell them apart,
    // so code that looks for a column should go by the field name. RwID is a string here, while
    // the HTMX and PactAudit tables declare it as an integer.
    const TXMZJColumn columns[] = {
        {"合同ID", "RwID", platform::qctString, 0, false, false, false, false, nullptr, true},
        {"合同编号", "HTBH", platform::qctString, 0, false, true, false, false, nullptr, false},
        {"合同名称", "HTMC", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"合同类型", "HTLXMC", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"是否评审", "IsAudit", platform::qctBoolean, 30, false, false, false, false, nullptr, false},
        {"付款项目编号", "XMID", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"付款项目", "XMMC", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"乙方单位编号", "SKDWID", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"乙方单位", "SKDWMC", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"合同总价", "TotalMoney", platform::qctAmount, 0, false, false, false, true, nullptr, false},
        {"已付金额", "PayMoney", platform::qctAmount, 0, false, false, false, true, nullptr, false},
        {"未付金额", "UnPayMoney", platform::qctAmount, 0, false, false, false, true, nullptr, false},
        {"总额", "PreMoney", platform::qctAmount, 0, false, false, false, true, "预付款", false},
        {"已付金额", "PrePayMoney", platform::qctAmount, 0, false, false, false, true, "预付款", false},
        {"未付金额", "PreUnPayMoney", platform::qctAmount, 0, false, false, false, true, "预付款", false},
        {"实际付款", "ActPayMoney", platform::qctAmount, 0, true, false, false, true, nullptr, false},
        {"已抵金额", "OffsetMoney", platform::qctAmount, 0, true, false, false, true, "预付款", false},
        {"未抵金额", "UnOffsetMoney", platform::qctAmount, 0, true, false, false, true, "预付款", false},
        {"垫付款已抵金额", "OffRepMoney", platform::qctAmount, 0, true, false, false, true, nullptr, false},
    };
    XMZJCreateColumns(query, columns);
}

void TK8_Frame_Qalys_Pact::DoGridViewDblClick(bool& handled) {
    TK8_Frame_Qalys_Member::DoGridViewDblClick(handled);
    // Set after the base call so that it replaces whatever answer the base gave; the caller sees
    // false even though the contracts are opened next.
    handled = false;
    XMZJOpenSignedContractsOfRow(*this, false);
}

}  // namespace projfund_client
