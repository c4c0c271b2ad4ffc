/*
 * Builds the detail query for projects from one column table that three application flags adapt.
 * DefineQuery reads the flags from the UI context, uses them while the table is built to choose
 * captions and hide columns, and then hands the whole table over in one call. The filter object
 * supplies the condition.
 */
#include "K8_Frame_Qalys_XMZJ_ZJGCDetail.h"

#include "K8_Const_XMZJ.h"
#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TTK8_Frame_DetailZJGCTarget);

std::unique_ptr<platform::TAbsFixFilterBase> TTK8_Frame_DetailZJGCTarget::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysZJGCDetail>();
}

void TTK8_Frame_DetailZJGCTarget::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    platform::TK8UIContext& ctx = GetK8Context();
    // Each flag is read on its own, so nothing here relies on just one being set; an expression
    // that uses two of them, as for TotalPlan, has to make sense for every combination.
    const bool a = ctx.GetAppFlag(projfund_jobs::AppVer_XMZJA), finance = ctx.GetAppFlag(projfund_jobs::AppVer_CZJJXM),
               gx = ctx.GetAppFlag(projfund_jobs::AppVer_GXJJXM);
    using platform::qctAmount, platform::qctDateTime, platform::qctString;
    // Entries are positional, so the 0 must be written wherever the hiding flag after it is
    // needed. Columns such as BuildUnitCode are hidden in every edition, while others depend on
    // the flags. With finance set and the other two clear, TotalPlan is captioned 投资预算总额 and stays
    // visible, but TotalBudget, TotalCtrct, TotalRcv and TotalPay are hidden.
    const TXMZJColumn columns[] = {
        {"项目编号", "StdCode", qctString, 0, false, true},
        {"项目名称", "StdName", qctString},
        {"开工日期", "StartDate", qctDateTime},
        {"竣工日期", "EndDate", qctDateTime},
        {"建设单位编号", "BuildUnitCode", qctString, 0, true},
        {"建设单位", "BuildUnitName", qctString},
        {"项目类型编号", "ProjTypeCode", qctString, 0, true},
        {"项目类型", "ProjTypeName", qctString},
        {"项目性质编号", "ProjPropCode", qctString, 0, true},
        {"项目性质", "ProjPropName", qctString},
        {"计划类别编号", "PlanTypeCode", qctString, 0, true},
        {"计划类别", "PlanTypeName", qctString, 0, finance},
        {"项目规模编号", "ProjScaleCode", qctString, 0, true},
        {"项目规模", "ProjScaleName", qctString},
        {"项目用途编号", "ProjUseCode", qctString, 0, true},
        {"项目用途", "ProjUseName", qctString},
        {"重点项目标志编号", "ProjPivotCode", qctString, 0, true},
        {"重点项目标志", "ProjPivotName", qctString},
        {"跨区项目标志编号", "ProjAreaCode", qctString, 0, true},
        {"跨区项目标志", "ProjAreaName", qctString, 0, finance},
        {"主要建设内容", "BuildCtnt", qctString},
        {"管理关系编号", "MngRelatCode", qctString, 0, true},
        {"隶属关系", "MngRelatName", qctString, 0, finance},
        {"立项概算批复文号", "BDETMTMark", qctString},
        {"建设状态编号", "BuildStatCode", qctString, 0, true},
        {"建设状态", "BuildStatName", qctString},
        {"所属行业编号", "ProjWayCode", qctString, 0, true},
        {"所属行业", "ProjWayName", qctString},
        {a ? "总投资额" : "概算总额", "TotalGS", qctAmount, 0, finance},
        {"预算总额", "TotalBudget", qctAmount, 0, finance},
        {finance ? "投资预算总额" : "投资计划总额", "TotalPlan", qctAmount, 0, gx || a},
        {"合同总额", "TotalCtrct", qctAmount, 0, finance},
        {"收款总额", "TotalRcv", qctAmount, 0, finance},
        {"付款总额", "TotalPay", qctAmount, 0, finance},
    };
    XMZJCreateColumns(query, columns);
}

}  // namespace projfund_client
