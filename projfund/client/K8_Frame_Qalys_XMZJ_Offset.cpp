/*
 * Defines a contract list with the prepayment figures and their offsets, all from a single column
 * table. The base class gets the query first, then XMZJCreateColumns gets the table; no row is
 * changed or computed in this class.
 */
#include "K8_Frame_Qalys_XMZJ_Offset.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_Offset);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_Offset::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysOffset>();
}

void TK8_Frame_Qalys_Offset::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    // Five figures carry the 预付款 heading, which gives short captions such as 总额 their meaning.
    // OffRepMoney has nullptr there and stands outside the group, so its own caption has to say in
    // full what was offset.
    const TXMZJColumn columns[] = {
        {"合同编号", "HTBH", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"合同名称", "HTMC", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"项目编码", "XMBH", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"项目名称", "XMMC", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"乙方单位编码", "DWBH", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"乙方单位", "DWMC", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"总额", "PreMoney", platform::qctAmount, 0, false, false, false, true, "预付款", false},
        {"已付金额", "PrePayMoney", platform::qctAmount, 0, false, false, false, true, "预付款", false},
        {"未付金额", "PreUnPayMoney", platform::qctAmount, 0, false, false, false, true, "预付款", false},
        {"已抵金额", "OffsetMoney", platform::qctAmount, 0, false, false, false, true, "预付款", false},
        {"未抵金额", "UnOffsetMoney", platform::qctAmount, 0, false, false, false, true, "预付款", false},
        {"已抵垫付款金额", "OffRepMoney", platform::qctAmount, 0, false, false, false, true, nullptr, false},
    };
    // The field names in the table are local to this screen: the project code is XMBH here but
    // XMID on the HTMX and Pact screens, so rows cannot be copied between them unchanged.
    XMZJCreateColumns(query, columns);
}

}  // namespace projfund_client
