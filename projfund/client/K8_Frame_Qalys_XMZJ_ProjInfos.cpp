/*
 * Shows each project's estimate, budget, receipts and payments, and computes the total row itself,
 * because parent rows already contain their children's amounts. BeforeFill clears the sums,
 * AfterAppendRow adds up detail rows as they arrive and writes the sums when the total row comes.
 * This relies on the total row being appended after the rows it covers.
 */
#include "K8_Frame_Qalys_XMZJ_ProjInfos.h"

#include <charconv>

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/text.h"
#include "platform/screens/controls.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_ProjInfos);

// Each position here is the same position in totals_, so the order must not change between adding
// and writing. A new field needs both array sizes in the header raised.
const std::array<const char*, 9> TK8_Frame_Qalys_ProjInfos::SummedFields = {
    "TotalGS", "TotalYS", "RcvMonth", "RcvYear", "TotalRcv", "PayMonth", "PayYear", "TotalPay", "TotalYE"};

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_ProjInfos::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysProjInfos>();
}

void TK8_Frame_Qalys_ProjInfos::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    using platform::qctAmount, platform::qctString;
    const TXMZJColumn columns[] = {
        {"项目编码", "ProjCode", qctString, 0, false, true},
        {"项目名称", "ProjName", qctString},
        {"项目级次", "Level", qctString, 0, false, false, false, false, nullptr, true},
        {"项目总概算", "TotalGS", qctAmount, 0, false, false, false, true},
        {"项目总预算", "TotalYS", qctAmount, 0, false, false, false, true},
    };
    XMZJCreateColumns(query, columns);
    const struct {
        const char* Field;
        const char* Group;
        const char* Caption;
    } grouped[] = {
        {"RcvMonth", "实收拨款额", "本月"},       {"RcvYear", "实收拨款额", "本年累计"},
        {"TotalRcv", "实收拨款额", "项目累计拨款"}, {"PayMonth", "实际支付累计额", "本月"},
        {"PayYear", "实际支付累计额", "本年累计"}, {"TotalPay", "实际支付累计额", "工程累计支出"},
    };
    // The group's text is the caption too, and the second header line names the column.
    for (const auto& g : grouped)
        query.CreateColumn(g.Group, g.Field, qctAmount).SetGathered(true).AddCptns({g.Group, g.Caption}, 1);
    query.CreateColumn("累计余额", "TotalYE", qctAmount).SetGathered(true);
}

void TK8_Frame_Qalys_ProjInfos::BeforeFill() {
    TK8_Frame_Qalys_Member::BeforeFill();
    // The frame can be filled again; without this the sums of the previous fill would be added to
    // the new ones.
    totals_.fill(0);
}

void TK8_Frame_Qalys_ProjInfos::AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) {
    TK8_Frame_Qalys_Member::AfterAppendRow(filler, level, row);
    platform::TK8GridView& grid = filler.Grid();
    if (row < 0 || row >= grid.RowCount()) return;
    // Level -1 is a data row and level 0 the total row. This level is not the project's own, which
    // is read from the Level column.
    if (level == -1) {
        const int levelCol = ColByColumnName("Level");
        if (levelCol < 0) return;
        // from_chars skips no leading blanks, so the text is trimmed first.
        const std::string text = platform::Trim(grid.Cells(levelCol, row));
        int value = 0;
        const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
        // Only negative levels are summed. With a parent at level 1 holding 500 and two children
        // at -2 holding 300 and 200, the total is 500, not 1000. An empty or non-numeric level
        // fails to parse and is left out as well.
        if (res.ec != std::errc() || value >= 0) return;  // a parent project, or no level
        for (size_t i = 0; i < SummedFields.size(); ++i)
            if (const int col = ColByColumnName(SummedFields[i]); col >= 0) totals_[i] += CellDataAsFloat(grid.Cells(col, row));
    } else if (level == 0) {
        // Replaces what the total row holds in these columns with the sums gathered above.
        for (size_t i = 0; i < SummedFields.size(); ++i)
            if (const int col = ColByColumnName(SummedFields[i]); col >= 0)
                grid.SetCells(col, row, FormatFloatValue(totals_[i], 2, false));
    }
}

void TK8_Frame_Qalys_ProjInfos::AfterFill() {
    TK8_Frame_Qalys_Member::AfterFill();
    // Lives until the function ends, so the column is fixed within the update.
    platform::TUpdateScope update(GetGridView());
    if (const int name = ColByColumnName("ProjName"); name >= 0) FixGridCol(name);
}

}  // namespace projfund_client
