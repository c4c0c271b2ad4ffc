/*
 * Supplies the plan report with just its filter and its column table; the fund base class asks for
 * both through the virtual methods and does the rest.
 */
#include "K8_Frame_Qalys_XMZJ_TZJHSB.h"

#include "K8_Util_QalysFilter_XMZJ_Fund.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_TZJHSB);

namespace {

// Only the unit code has the sixth value set, so grouping stops at the unit and projects stay
// plain lines within it. The three amounts are summed.
const TXMZJColumn kTZJHSBColumns[] = {
    {"组织机构代码", "OrgCode", platform::qctString, 0, true, true, false, false},
    {"组织机构", "OrgName", platform::qctString, 200, false, false, true, false},
    {"项目代码", "ProjCode", platform::qctString, 0, true, false, false, false},
    {"项目", "ProjName", platform::qctString, 0, false, false, true, false},
    {"资金来源", "FinacSrc", platform::qctString, 0, false, false, true, false},
    {"本年预算数", "BNYSMoney", platform::qctAmount, 0, false, false, false, true},
    {"累计请款数", "LJQKMoney", platform::qctAmount, 0, false, false, false, true},
    {"本次申请数", "BCSQMoney", platform::qctAmount, 0, false, false, false, true},
};

}  // namespace

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_TZJHSB::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysTZJHSB>();
}

std::span<const TXMZJColumn> TK8_Frame_Qalys_TZJHSB::Columns() const { return kTZJHSBColumns; }

}  // namespace projfund_client
