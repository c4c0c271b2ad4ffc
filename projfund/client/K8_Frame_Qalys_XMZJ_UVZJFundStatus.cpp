/*
 * Feeds the headquarters filter and column table to the shared fund query, and adds one step after
 * the fill that holds the leading columns in place.
 */
#include "K8_Frame_Qalys_XMZJ_UVZJFundStatus.h"

#include "K8_Util_QalysFilter_XMZJ_Fund.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_UVZJFundStatus);

namespace {

// Batch comes before year here, so the year is the innermost group. The total investment is the
// one amount without the sum flag: it describes the project as a whole, and a project split over
// two batches could have its 500 counted as 1000.
const TXMZJColumn kUVZJFundStatusColumns[] = {
    {"组织机构代码", "OrgCode", platform::qctString, 0, true, true, false, false},
    {"组织机构", "OrgName", platform::qctString, 200, false, false, true, false},
    {"项目代码", "ProjCode", platform::qctString, 0, true, true, false, false},
    {"项目", "ProjName", platform::qctString, 0, false, false, true, false},
    {"资金来源代码", "SrcCode", platform::qctString, 0, true, true, false, false},
    {"资金来源", "SrcName", platform::qctString, 0, false, false, true, false},
    {"批次代码", "PlanNoCode", platform::qctString, 0, true, true, false, false},
    {"批次", "PlanNoName", platform::qctString, 40, false, false, false, false},
    {"年度", "year", platform::qctString, 40, true, true, false, false},
    {"项目总投资", "TotalMoney1", platform::qctAmount, 0, false, false, false, false},
    {"投资计划已下达数", "PlanMoney1", platform::qctAmount, 0, false, false, false, true},
    {"投资计划未下达数", "UnPlanMoney1", platform::qctAmount, 0, false, false, false, true},
    {"用款单位已请数", "ApplyMoney1", platform::qctAmount, 0, false, false, false, true},
    {"用款单位未请数", "UnAppMoney1", platform::qctAmount, 0, false, false, false, true},
};

}  // namespace

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_UVZJFundStatus::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysUVZJFundStatus>();
}

std::span<const TXMZJColumn> TK8_Frame_Qalys_UVZJFundStatus::Columns() const { return kUVZJFundStatusColumns; }

// The base class finishes its own work first. The column is then looked up by field name, so a
// missing batch name fixes nothing, and moving that entry in the table also moves the boundary of
// the held columns.
void TK8_Frame_Qalys_UVZJFundStatus::AfterFill() {
    TK8_Frame_Qalys_UVFundBase::AfterFill();
    // The unit, project and money-source names stay while the amounts scroll.
    if (const int batch = ColByColumnName("PlanNoName"); batch >= 0) FixGridCol(batch);
}

}  // namespace projfund_client
