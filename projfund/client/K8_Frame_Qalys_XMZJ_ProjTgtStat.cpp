/*
 * Builds three statistics grids over one shared fill cycle: DefineQuery lays out the key, level
 * and amount columns, BeforeFill resets the depth mark, AfterAppendRow lowers it row by row, and
 * AfterFill writes the title conditions and the total row. The two children keep this sequence and
 * vary it through virtual hooks for captions, amount columns, summed fields, colouring and ratio
 * cells. minLevel_ carries the result of the row pass into the total, so the total can only be
 * computed once the rows are in. Cells are reached by field name, so DefineAmountColumns and
 * SumFields must agree on the names.
 */
#include "K8_Frame_Qalys_XMZJ_ProjTgtStat.h"

#include <cmath>

#include "K8_Frame_Qalys_XMZJ_IvstPlan.h"
#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "platform/core/format.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_ProjTgtStat, TK8_Frame_Qalys_IvstPlanStat, TK8_Frame_Qalys_BudgtPayStat);

namespace {
constexpr const char* kTotal = "合    计";
}

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_ProjTgtStat::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysProjTgtStat>();
}

std::pair<const char*, const char*> TK8_Frame_Qalys_ProjTgtStat::KeyCaptions(int kind) const {
    switch (kind) {
    case stProject: return {"项目编码", "项目名称"};
    case stMoneySrc: return {"资金性质编码", "资金性质"};
    case stBudgetKM: return {"预算科目编码", "预算科目"};
    default: return {"行业编码", "所属行业"};
    }
}

void TK8_Frame_Qalys_ProjTgtStat::DefineAmountColumns(platform::TQELQueryDef& query) {
    const auto* b = dynamic_cast<const TQalysProjTgtStat*>(&GetFilter());
    // Only the by-project statistics get the four document numbers and the money source. For
    // another kind, or a filter of another type, just the level and the amount are added.
    if (b && b->StatType == stProject) {
        for (auto [caption, field] : {std::pair{"岚衡署文号", "ZIRFileCode"}, {"发改委文号", "FGWFileCode"},
                                      {"财政厅文号", "FileCode"}, {"财政局文号", "CZJFileCode"}})
            query.CreateColumn(caption, field, platform::qctString);
        query.CreateColumn("资金性质编码", "SrcCode", platform::qctString).SetVisibled(false);
        query.CreateColumn("资金性质", "SrcName", platform::qctString);
    }
    // Hidden, but it must stay: AfterAppendRow and CountTotalMoney read the depth from it, and
    // without it the total row is left unfilled.
    query.CreateColumn("级次", "Level", platform::qctString).SetVisibled(false);
    query.CreateColumn("金    额", "sumMoney", platform::qctAmount).SetGathered(true);
}

void TK8_Frame_Qalys_ProjTgtStat::DefineQuery(platform::TQELQueryDef& query) {
    // The children declare their columns without the module base's.
    if (ColourRows()) TK8_Frame_Qalys_Member::DefineQuery(query);
    GetFilter().Base.Grouped = true;
    const auto* b = dynamic_cast<const TQalysProjTgtStat*>(&GetFilter());
    // A filter of another type counts as stProjWay, which has no case in KeyCaptions and so takes
    // the industry captions of the default branch.
    const auto [code, name] = KeyCaptions(b ? b->StatType : stProjWay);
    query.CreateColumn(code, "Code", platform::qctString);
    query.CreateColumn(name, "Name", platform::qctString);
    DefineAmountColumns(query);
}

// Puts the mark back above the expected depths before each fill. If an earlier fill had left 1 and
// the new rows began at level 2, no row would match and the totals would come out as 0.
void TK8_Frame_Qalys_ProjTgtStat::BeforeFill() {
    TK8_Frame_Qalys_Member::BeforeFill();
    minLevel_ = 50;
}

// Finds the shallowest level while rows arrive: levels 3, 2, 4 leave minLevel_ at 2. The base
// handler runs first and gets row by reference, so the range check has to follow it.
void TK8_Frame_Qalys_ProjTgtStat::AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) {
    if (ColourRows())
        TK8_Frame_Qalys_Member::AfterAppendRow(filler, level, row);
    else
        TK8AbsFixQAlysBaseFrame::AfterAppendRow(filler, level, row);
    platform::TK8GridView& grid = filler.Grid();
    if (row < 0 || row >= grid.RowCount()) return;
    if (const int col = ColByColumnName("Level"); col >= 0) {
        // The sign of a level is ignored, so -2 counts as depth 2. A depth of 0 is no level and
        // must not become the minimum.
        const int depth = std::abs(int(CellDataAsFloat(grid.Cells(col, row))));
        if (depth > 0 && depth < minLevel_) minLevel_ = depth;
    }
    RowDone(grid, row);
}

// Rebuilds the whole caption from the filter's conditions. A filter that is not a TQlysXMSFKBase
// leaves the text empty, which also clears what an earlier fill showed.
void TK8_Frame_Qalys_ProjTgtStat::FillHeads() {
    std::string heads;
    if (const auto* b = dynamic_cast<const TQlysXMSFKBase*>(&GetFilter())) {
        const TCondicXMSFKZZ& d = b->Data;
        XMZJAppendHint(heads, "项目：%s-%s    ", d.ProjCodes, d.ProjNames);
        XMZJAppendHint(heads, "所属行业：%s-%s    ", d.ProjWayCode, d.ProjWayName);
        XMZJAppendHint(heads, "资金性质：%s-%s    ", d.MoneySrcCodes, d.MoneySrcNames);
        XMZJAppendHint(heads, "预算科目：%s-%s", d.BudgetKMCode, d.BudgetKMName);
    }
    K8L_Condic.SetCaption(heads);
}

// Adds up the rows at minLevel_ and writes the sums to the last row. With 100 and 50 at level 1,
// and 60 and 40 below the first, the total is 150 and not 250. cols and totals follow the order of
// SumFields, which TotalDone relies on too.
void TK8_Frame_Qalys_ProjTgtStat::CountTotalMoney() {
    platform::TK8GridView& grid = GetGridView();
    const std::vector<const char*> fields = SumFields();
    const int level = ColByColumnName("Level");
    std::vector<int> cols;
    for (const char* f : fields) cols.push_back(ColByColumnName(f));
    const int last = grid.RowCount() - 1;
    // The level and the first two summed columns are required; a missing third one is merely
    // skipped below. With last below 1 there is no row under row 0 to fill.
    if (level < 0 || cols[0] < 0 || (cols.size() > 1 && cols[1] < 0) || last < 1) return;
    // Every node holds its descendants: the shallowest level alone adds up.
    std::vector<double> totals(cols.size(), 0.0);
    for (int r = 1; r <= last; ++r) {
        if (std::abs(int(CellDataAsFloat(grid.Cells(level, r)))) != minLevel_) continue;
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i] >= 0) totals[i] += CellDataAsFloat(grid.Cells(cols[i], r));
    }
    if (const int code = ColByColumnName("Code"); code >= 0) grid.SetCells(code, last, kTotal);
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i] >= 0) grid.SetCells(cols[i], last, platform::Format("%.2n", {totals[i]}));
    TotalDone(grid, last, totals);
}

// The total needs the final minLevel_, so it is counted here and not while rows are still being
// appended.
void TK8_Frame_Qalys_ProjTgtStat::AfterFill() {
    TK8_Frame_Qalys_Member::AfterFill();
    FillHeads();
    CountTotalMoney();
}

// handled ends up false whatever the base handler set, and the detail query is opened in either
// case.
void TK8_Frame_Qalys_ProjTgtStat::DoGridViewDblClick(bool& handled) {
    TK8_Frame_Qalys_Member::DoGridViewDblClick(handled);
    handled = false;
    XMZJOpenStatDetailOfRow(*this);
}

// ---- 投资统计

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_IvstPlanStat::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysIvstPlanStat>();
}

std::pair<const char*, const char*> TK8_Frame_Qalys_IvstPlanStat::KeyCaptions(int kind) const {
    switch (kind) {
    case stProject: return {"项目编码", "项目名称"};
    case stMoneySrc: return {"资金性质编码", "资金性质名称"};
    case stBudgetKM: return {"预算科目编码", "预算科目"};
    default: return {"行业编码", "行业名称"};
    }
}

void TK8_Frame_Qalys_IvstPlanStat::DefineAmountColumns(platform::TQELQueryDef& query) {
    query.CreateColumn("级次", "Level", platform::qctString).SetVisibled(false);
    query.CreateColumn("预算金额", "sumMoney", platform::qctAmount).SetGathered(true);
    query.CreateColumn("已拨金额", "YBMoney", platform::qctAmount).SetGathered(true);
    query.CreateColumn("未拨金额", "WBMoney", platform::qctAmount).SetGathered(true);
    // Not marked as gathered, because percentages of separate rows do not add up; RowDone and
    // TotalDone write this column instead.
    query.CreateColumn("拨付比例(%)", "APRTRatio", platform::qctAmount);
}

void TK8_Frame_Qalys_IvstPlanStat::RowDone(platform::TK8GridView& grid, int row) {
    const int sum = ColByColumnName("sumMoney"), paid = ColByColumnName("YBMoney"), ratio = ColByColumnName("APRTRatio");
    if (sum < 0 || paid < 0 || ratio < 0) return;
    grid.SetCells(ratio, row, TK8_Frame_Qalys_IvstPlan::RatioText(CellDataAsFloat(grid.Cells(sum, row)),
                                                                  CellDataAsFloat(grid.Cells(paid, row))));
}

// Works the total ratio out from the summed amounts. Rows of 100 with 50 paid and 300 with 300
// paid pass 400 and 350 to RatioText, which is not the average of the two row ratios. Indexes 0
// and 1 are the budget and the paid amount only as long as SumFields lists them first.
void TK8_Frame_Qalys_IvstPlanStat::TotalDone(platform::TK8GridView& grid, int row, const std::vector<double>& totals) {
    if (const int ratio = ColByColumnName("APRTRatio"); ratio >= 0 && totals.size() >= 2)
        grid.SetCells(ratio, row, TK8_Frame_Qalys_IvstPlan::RatioText(totals[0], totals[1]));
}

// ---- 拨付统计

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_BudgtPayStat::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysBudgtPayStat>();
}

std::pair<const char*, const char*> TK8_Frame_Qalys_BudgtPayStat::KeyCaptions(int kind) const {
    switch (kind) {
    case stProject: return {"项目编码", "项目名称"};
    case stMoneySrc: return {"资金性质编码", "资金性质"};
    case stBudgetKM: return {"预算科目编码", "预算科目"};
    default: return {"行业编码", "行业名称"};
    }
}

// There is no ratio column here, so the empty RowDone and TotalDone of the base class are enough.
void TK8_Frame_Qalys_BudgtPayStat::DefineAmountColumns(platform::TQELQueryDef& query) {
    query.CreateColumn("级次", "Level", platform::qctString).SetVisibled(false);
    query.CreateColumn("预算金额", "sumMoney", platform::qctAmount).SetGathered(true);
    query.CreateColumn("已拨金额", "YBMoney", platform::qctAmount).SetGathered(true);
    query.CreateColumn("未拨金额", "WBMoney", platform::qctAmount).SetGathered(true);
}

}  // namespace projfund_client
