/*
 * Shows plan lines and works out the disbursement ratio of each row as it is appended. DefineQuery
 * shapes the columns from two inputs, the grouping kind of the filter and the edition flag.
 * BeforeFill then looks up three column indexes and a text format once, and AfterAppendRow uses
 * them for the rows that follow. Those members hold for one fill, so the columns must not change
 * between the two steps; a negative column index turns the ratio step off.
 */
#include "K8_Frame_Qalys_XMZJ_IvstPlan.h"

#include "K8_Const_XMZJ.h"
#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/format.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_IvstPlan);

namespace {

// The project-attribute columns after the amounts: code field, caption and
// the grouping kind that groups the name (iptNone: never grouped; the
// hidden ones are shown by the person only).
struct TAttrColumn {
    const char* Caption;
    const char* Name;
    const char* Code;
    TIvstPlayType Kind;
    // Read for rows of kind iptNone; for the others DefineQuery decides visibility from the
    // grouping alone.
    bool Hidden;
};
const TAttrColumn kIvstPlanAttrs[] = {
    {"建设单位", "BuildUnitName", "BuildUnitCode", iptNone, false},
    {"项目类型", "ProjTypeName", "ProjTypeCode", iptProjType, false},
    {"项目性质", "ProjPropName", "ProjPropCode", iptProjProp, false},
    {"计划类别", "PlanTypeName", "PlanTypeCode", iptPlanType, false},
    {"项目规模", "ProjScaleName", "ProjScaleCode", iptProjScale, false},
    {"项目用途", "ProjUseName", "ProjUseCode", iptProjUse, false},
    {"重点标识", "ProjPivotName", "ProjPivotCode", iptProjPivot, false},
    {"跨区标识", "ProjAreaName", "ProjAreaCode", iptNone, true},
    {"隶属关系", "MngRelatName", "MngRelatCode", iptNone, true},
    {"建设状态", "BuildStatName", "BuildStatCode", iptNone, true},
    {"所属行业", "ProjWayName", "ProjWayCode", iptProjWay, false},
    {"批准单位", "CfmUnitName", "CfmUnitCode", iptNone, false},
    {"建设地市", "BuildAreaName", "BuildAreaCode", iptBuildArea, false},
};
// The attributes that only a grouping shows.
bool GroupingOnly(const TAttrColumn& a) { return a.Kind != iptNone; }

// Adds a code column that is both inner and invisible, to go with the name column that the person
// sees.
void InternalCode(platform::TQELQueryDef& query, std::string caption, const char* field) {
    query.CreateColumn(std::move(caption), field, platform::qctString).SetIsInner(true).SetVisibled(false);
}

}  // namespace

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_IvstPlan::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysIvstPlan>();
}

void TK8_Frame_Qalys_IvstPlan::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Base::DefineQuery(query);
    const auto* b = dynamic_cast<const TQalysIvstPlan*>(&GetFilter());
    // A filter of another type counts as ungrouped, which also leaves the groups uncollapsed
    // below.
    const TIvstPlayType kind = b ? b->IvstPlanType : iptNone;
    const bool finance = GetK8Context().GetAppFlag(projfund_jobs::AppVer_CZJJXM);
    query.SetCollapsed(kind != iptNone);
    query.CreateColumn("行ID", "RwID", platform::qctInteger).SetIsInner(true);
    query.CreateColumn("单据标识", "BillTag", platform::qctInteger).SetIsInner(true);
    query.CreateColumn("项目编码", "ProjectCode", platform::qctString);
    query.QueryOrders().AddOrderByColumn("ProjectCode", 0);
    query.CreateColumn("项目名称", "ProjectName", platform::qctString);
    query.CreateColumn("指标文号", "FileCode", platform::qctString);
    InternalCode(query, "指标项目编码", "TgtCode");
    query.CreateColumn("指标项目", "TgtName", platform::qctString);
    InternalCode(query, finance ? "资金性质编码" : "资金来源编码", "MoneySrcCode");
    // The money source is visible in the plain list and when it is the grouping itself. With
    // iptProjType, for example, bySource is false and kind is not iptNone, so the column is
    // neither grouped nor visible.
    const bool bySource = kind == iptMoneySrc;
    query.CreateColumn(finance ? "资金性质" : "资金来源", "MoneySrcName", platform::qctString)
        .SetGrouped(bySource)
        .SetVisibled(bySource || kind == iptNone);
    if (finance) {
        InternalCode(query, "预算科目编码", "BudKMCode");
        query.CreateColumn("预算科目", "BudKMName", platform::qctString);
        query.CreateColumn("预算年度", "Year", platform::qctInteger);
    } else {
        // The plan query answers the year as Year in both editions.
        query.CreateColumn("计划年度", "Year", platform::qctInteger);
    }
    // The edition changes the caption but not the field name, so BeforeFill finds Money in both
    // editions.
    query.CreateColumn(finance ? "预算金额" : "计划金额", "Money", platform::qctAmount).SetGathered(true);
    query.CreateColumn("已拨金额", "APRTMoney", platform::qctAmount).SetGathered(true);
    query.CreateColumn("未拨金额", "UnAPRTMoney", platform::qctAmount).SetGathered(true);
    query.CreateColumn("拨付比例（%）", "APRTRatio", platform::qctAmount).SetGathered(true);
    for (const TAttrColumn& a : kIvstPlanAttrs) {
        InternalCode(query, std::string(a.Caption) + "编码", a.Code);
        // The GroupingOnly test is needed because iptNone would otherwise equal iptNone in the
        // plain list and group 建设单位 and the like. With iptProjScale, 项目规模 is grouped and visible,
        // 项目类型 is neither, and 建设单位 stays visible and ungrouped.
        const bool grouped = GroupingOnly(a) && a.Kind == kind;
        query.CreateColumn(a.Caption, a.Name, platform::qctString)
            .SetGrouped(grouped)
            .SetVisibled(GroupingOnly(a) ? grouped : !a.Hidden);
    }
}

void TK8_Frame_Qalys_IvstPlan::CustomizeFrame() {
    TK8_Frame_Qalys_Base::CustomizeFrame();
    // A class without an entry in the member table keeps the toolbar that the base has set up.
    if (const TXMZJQalysMember* m = FindXMZJQalysMember(DefineClassID())) XMZJApplyToolbar(*this, m->Actions);
}

std::string TK8_Frame_Qalys_IvstPlan::RatioText(double planned, double disbursed) {
    if (planned == 0) return {};
    return platform::Format("%.2n", {disbursed / planned * 100});
}

void TK8_Frame_Qalys_IvstPlan::BeforeFill() {
    TK8_Frame_Qalys_Base::BeforeFill();
    money_ = ColByColumnName("Money");
    paid_ = ColByColumnName("APRTMoney");
    ratio_ = ColByColumnName("APRTRatio");
    // The ratio's text is made from the quotient when the cell is read.
    ratioFormat_ = GetGridView().TextFormat("ivst:ratio", [](const platform::Variant& v) {
        return platform::Format("%.2n", {v.AsDouble()});
    });
}

void TK8_Frame_Qalys_IvstPlan::AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) {
    TK8_Frame_Qalys_Base::AfterAppendRow(filler, level, row);
    platform::TK8GridView& grid = filler.Grid();
    if (money_ < 0 || paid_ < 0 || ratio_ < 0 || row < 0 || row >= grid.RowCount()) return;
    // The amounts as the filler put them (typed values), not read back from their texts.
    auto number = [&](int col) {
        // Numeric cells are used as they are; a null becomes an empty text, and other values are
        // parsed from their text.
        const platform::Variant v = grid.CellValue(col, row);
        return v.IsNumeric() ? v.AsDouble() : CellDataAsFloat(v.IsNull() ? std::string() : v.AsString());
    };
    // The level is not tested, so a subtotal row gets its ratio from its own sums. Lines with 50
    // of 100 and 30 of 300 disbursed show 50 and 10, and their subtotal shows 80 of 400, which is
    // 20 and not 60.
    const double planned = number(money_), disbursed = number(paid_);
    // The finished text is set at once when the grid has a data event, when the filler works on
    // another grid, or when no format was obtained.
    if (grid.DataEvent() || &grid != &GetGridView() || ratioFormat_ < 0) {
        grid.SetCells(ratio_, row, RatioText(planned, disbursed));
    } else if (planned == 0) {
        // Zero needs its own branch, since the quotient below would be infinite or not a number;
        // the empty text agrees with RatioText.
        grid.PutText(ratio_, row, {});
    } else {
        // Without a listener SetCells puts the text: the same text, made when read.
        grid.PutTextOf(ratio_, row, platform::Variant(disbursed / planned * 100), ratioFormat_);
    }
}

}  // namespace projfund_client
