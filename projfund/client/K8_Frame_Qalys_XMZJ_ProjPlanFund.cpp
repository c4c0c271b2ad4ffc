/*
 * Sets up the query screen for progress payments per project and contractor, with the prepayments
 * and advances that were paid, offset and still open. The frame supplies a TQalysProjPlanFund as
 * filter, and DefineQuery passes one column table to the shared helper after the base call. The
 * amounts arrive as fields of the result; none is calculated here.
 */
#include "K8_Frame_Qalys_XMZJ_ProjPlanFund.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_ProjPlanFund);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_ProjPlanFund::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysProjPlanFund>();
}

void TK8_Frame_Qalys_ProjPlanFund::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    // 支付, 已抵扣 and 未抵扣 each occur twice, so only the text 预付款 or 垫付款 tells the reader which kind is
    // meant. In code the fields differ by their start: Pre for the first three, Rep for the
    // others. Keep each trio together and its text identical.
    const TXMZJColumn columns[] = {
        {"项目代码", "ProjCode", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"项目名称", "ProjName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"乙方单位代码", "UnitCode", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"乙方单位", "UnitName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"总工程进度款", "TotalMoney", platform::qctAmount, 0, false, false, false, true, nullptr, false},
        {"支付工程进度款", "PlanMoney", platform::qctAmount, 0, false, false, false, true, nullptr, false},
        {"累计支付工程进度款", "TotalPlanMoney", platform::qctAmount, 0, false, false, false, true, nullptr, false},
        {"支付", "PreMoney", platform::qctAmount, 0, false, false, false, true, "预付款", false},
        {"已抵扣", "PrePayMoney", platform::qctAmount, 0, false, false, false, true, "预付款", false},
        {"未抵扣", "PreUnPayMoney", platform::qctAmount, 0, false, false, false, true, "预付款", false},
        {"支付", "RepMoney", platform::qctAmount, 0, false, false, false, true, "垫付款", false},
        {"已抵扣", "RepPayMoney", platform::qctAmount, 0, false, false, false, true, "垫付款", false},
        {"未抵扣", "RepUnPayMoney", platform::qctAmount, 0, false, false, false, true, "垫付款", false},
        {"累计支付金额", "TotalPayMoney", platform::qctAmount, 0, false, false, false, true, nullptr, false},
        {"可支付金额", "UnPayMoney", platform::qctAmount, 0, false, false, false, true, nullptr, false},
    };
    XMZJCreateColumns(query, columns);
}

}  // namespace projfund_client
