/*
 * Lists payment applications from the bill and its contract through the deductions to what is
 * payable, paid and unpaid. The frame adds its column table to the module's common query setup and
 * leaves the filling to the inherited code.
 */
#include "K8_Frame_Qalys_XMZJ_XMQK.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_XMZJ_XMQK);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_XMZJ_XMQK::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysXMQK>();
}

void TK8_Frame_Qalys_XMZJ_XMQK::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    using platform::qctAmount, platform::qctBoolean, platform::qctDateTime, platform::qctString;
    // Entries that stop early leave the remaining values at their defaults, so a plain column
    // needs only caption, field and type. A later value can be given only if the ones before it
    // are written out too, which is why the amounts spell out three false flags before the sum
    // flag. The two deduction triples have the same captions; the ninth value, 预付款 or 垫付款, is what
    // tells them apart for the reader, and the field names keep their data separate.
    const TXMZJColumn columns[] = {
        {"单据行ID", "RwID", qctString, 0, false, false, false, false, nullptr, true},
        {"单据标识", "BillTag", qctString, 0, false, false, false, false, nullptr, true},
        {"单据编号", "BillCode", qctString, 0, true},
        {"请款日期", "BillDate", qctDateTime},
        {"项目编码", "XMCode", qctString, 0, true},
        {"项    目", "XMMC", qctString},
        {"乙方单位编码", "GYSCode", qctString, 0, true},
        {"乙方单位", "GYSName", qctString},
        {"合同编号", "HTCode", qctString},
        {"合同名称", "HTMC", qctString},
        {"合同条款编号", "CICode", qctString, 0, true},
        {"合同条款", "CIName", qctString},
        {"业务部门编码", "BMCode", qctString, 0, true},
        {"业务部门", "BMMC", qctString},
        {"业务人员编码", "RYCode", qctString, 0, true},
        {"业务人员", "RYMC", qctString},
        {"付款方式ID", "FSID", qctString, 0, true},
        {"付款方式编码", "FSCode", qctString, 0, true},
        {"预付申请", "IsPrePay", qctBoolean, 30},
        {"请款金额", "ApplyMoney", qctAmount, 0, false, false, false, true},
        {"应扣金额", "OffsetMoney", qctAmount, 0, false, false, false, true, "预付款"},
        {"应扣款已扣", "OffsetPay", qctAmount, 0, false, false, false, true, "预付款"},
        {"应扣款未扣", "OffsetUnPay", qctAmount, 0, false, false, false, true, "预付款"},
        {"应扣金额", "OffRepMoney", qctAmount, 0, false, false, false, true, "垫付款"},
        {"应扣款已扣", "OffRepPay", qctAmount, 0, false, false, false, true, "垫付款"},
        {"应扣款未扣", "OffRepUnPay", qctAmount, 0, false, false, false, true, "垫付款"},
        {"应付款", "ApplyActMoney", qctAmount, 0, false, false, false, true},
        {"已付金额", "PayMoney", qctAmount, 0, true, false, false, true},
        {"未付金额", "UnPayMoney", qctAmount, 0, true, false, false, true},
    };
    XMZJCreateColumns(query, columns);
}

}  // namespace projfund_client
