/*
 * Connects the money-use filter and a fixed column table to the shared fund query, which calls the
 * overrides below.
 */
#include "K8_Frame_Qalys_XMZJ_UVMoneyUse.h"

#include "K8_Util_QalysFilter_XMZJ_Fund.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_UVMoneyUse);

namespace {

// Groups by unit and then by project, with the four amounts summed. The table has static storage
// because Columns() hands out a span, which does not own its elements; a local array would leave
// it dangling.
const TXMZJColumn kUVMoneyUseColumns[] = {
    {"组织机构代码", "OrgCode", platform::qctString, 0, true, true, false, false},
    {"组织机构", "OrgName", platform::qctString, 200, false, false, true, false},
    {"项目代码", "ProjCode", platform::qctString, 0, true, true, false, false},
    {"项目", "ProjName", platform::qctString, 0, false, false, false, false},
    {"已到位金额", "PayMoney", platform::qctAmount, 0, false, false, false, true},
    {"未到位金额", "UnPayMoney", platform::qctAmount, 0, false, false, false, true},
    {"已使用金额", "UseMoney", platform::qctAmount, 0, false, false, false, true},
    {"未使用金额", "UnUseMoney", platform::qctAmount, 0, false, false, false, true},
};

}  // namespace

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_UVMoneyUse::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysUVMoneyUse>();
}

std::span<const TXMZJColumn> TK8_Frame_Qalys_UVMoneyUse::Columns() const { return kUVMoneyUseColumns; }

}  // namespace projfund_client
