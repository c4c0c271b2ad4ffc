/*
 * Gives the inherited fund query its regional filter and the columns to show. There is no fill
 * code of its own, so the order and flags of the table decide how the result is arranged.
 */
#include "K8_Frame_Qalys_XMZJ_UVGLJFundStatus.h"

#include "K8_Util_QalysFilter_XMZJ_Fund.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_UVGLJFundStatus);

namespace {

// Five codes carry the grouping flag, in the order unit, project, money source, year and batch, so
// moving an entry changes the nesting. The names beside the codes only describe them and do not
// group. All five amounts are summed.
const TXMZJColumn kUVGLJFundStatusColumns[] = {
    {"组织机构代码", "OrgCode", platform::qctString, 0, true, true, false, false},
    {"组织机构", "OrgName", platform::qctString, 200, false, false, true, false},
    {"项目代码", "ProjCode", platform::qctString, 0, true, true, false, false},
    {"项目", "ProjName", platform::qctString, 0, false, false, true, false},
    {"资金来源代码", "SrcCode", platform::qctString, 0, true, true, false, false},
    {"资金来源", "SrcName", platform::qctString, 0, false, false, true, false},
    {"年度", "year", platform::qctString, 40, true, true, false, false},
    {"批次代码", "PlanNoCode", platform::qctString, 0, true, true, false, false},
    {"批次", "PlanNoName", platform::qctString, 40, false, false, false, false},
    {"地区管理局应拨资金数", "PlanPayMoney", platform::qctAmount, 0, false, false, false, true},
    {"地区管理局收到应转拨资金数", "Money", platform::qctAmount, 0, false, false, false, true},
    {"地区管理局已拨资金数", "PayMoney", platform::qctAmount, 0, false, false, false, true},
    {"地区管理局未拨资金数", "UnPayMoney", platform::qctAmount, 0, false, false, false, true},
    {"用款单位已到位资金数", "AuditMoney", platform::qctAmount, 0, false, false, false, true},
};

}  // namespace

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_UVGLJFundStatus::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysUVGLJFundStatus>();
}

std::span<const TXMZJColumn> TK8_Frame_Qalys_UVGLJFundStatus::Columns() const { return kUVGLJFundStatusColumns; }

}  // namespace projfund_client
