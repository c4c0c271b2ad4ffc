/*
 * Defines a query grid of amounts per subject and project and finishes it after the filler has
 * run. BeforeProcessRqst turns the chosen unit's row id into the code for the condition.
 * BeforeFill clears what the last fill left, AfterAppendRow notes the group rows in groupRows_,
 * and AfterFill merges and labels them; the noted row numbers are valid for one fill only.
 */
#include "K8_Frame_JZZF_YKJHLJQuery.h"

#include "K8_Util_JZZFCtrl.h"
#include "platform/analysis/queryfiller.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqldb.h"

namespace treasury_client {

using platform::TQELQueryDef;

TFrmYKJHLJQuery::TFrmYKJHLJQuery() {
    lbDWMCTitle.SetBounds(8, 8, 70, 14);
    lbDWMC.SetBounds(80, 8, 200, 14);
    lbJEDW.SetBounds(0, 8, 60, 14);
    LbJEDWMC.SetBounds(0, 8, 40, 14);
}

std::unique_ptr<platform::TAbsFixFilterBase> TFrmYKJHLJQuery::DefineAbsFixFilterClass() {
    return std::make_unique<TYKJHLJFilter>();
}

void TFrmYKJHLJQuery::InitFrame() {
    TK8AbsFixQAlysBaseFrame::InitFrame();
    lbDWMC.SetCaption("");
    LbJEDWMC.SetCaption(treasury_models::GetJEDWMC(GetK8Context()));
    SetAlign(platform::alClient);  // fills its parent
}

void TFrmYKJHLJQuery::CustomizeFrame() {
    TK8AbsFixQAlysBaseFrame::CustomizeFrame();
    // Measured from the right edge: at a panel width of 600 the currency unit starts at 540 and
    // its title at 470.
    LbJEDWMC.SetLeft(K8Panel_Title.Width() - 60);
    lbJEDW.SetLeft(LbJEDWMC.Left() - 70);
}

void TFrmYKJHLJQuery::DefineQuery(TQELQueryDef& q) {
    q.CreateColumn("科目编码", "KMBM", platform::qctString);
    q.CreateColumn("科目名称", "KMMC", platform::qctString);
    q.CreateColumn("项目名称", "XMMC", platform::qctString);
    q.CreateColumn("支出类型", "ZCLXMC", platform::qctString).SetGrouped(true).SetVisibled(false);
    const struct {
        const char* heading;
        const char* prefix;
    } groups[] = {{"上年结余", "SNJY"}, {"本年预算", "BNYS"}, {"计划上报", "SBJE"}, {"剩余指标", "SYED"}};
    // The column name is prefix plus suffix, so "SNJY" and "SQ" give SNJYSQ; four groups by three
    // parts make twelve summed columns.
    for (const auto& g : groups)
        for (const auto& [sub, suffix] : {std::pair{"合计", "HJ"}, {"授权", "SQ"}, {"直接", "ZJ"}})
            q.CreateColumn(sub, std::string(g.prefix) + suffix, platform::qctAmount)
                .AddCptns({g.heading, sub})
                .SetGathered(true);
    // ZCLXMC sorts first so that the rows of one type stand together for the grouping. The column
    // is hidden, but AfterFill still reads its cells.
    q.QueryOrders().AddOrderByColumn("ZCLXMC", 0);
    q.QueryOrders().AddOrderByColumn("KMBM", 0);
}

void TFrmYKJHLJQuery::BeforeProcessRqst(platform::IQELRequest& request) {
    TK8AbsFixQAlysBaseFrame::BeforeProcessRqst(request);
    TYKJHLJFilter& condition = Condition();
    condition.SetUIContext(&GetK8Context());
    if (condition.OrgID() == 0) {
        condition.DWBM = "0";  // no unit matches
        return;
    }
    auto rs = GetK8Context().OpenRecordSet(
        "Select StdCode,StdName from Sys_OrgUnit Where RwID = " + std::to_string(condition.OrgID()));
    if (rs->RecordCount() == 0) {
        condition.DWBM = "0";
        lbDWMC.SetCaption("");
        return;
    }
    condition.DWBM = rs->FieldByName("StdCode").AsString();
    lbDWMC.SetCaption(rs->FieldByName("StdName").AsString());
}

void TFrmYKJHLJQuery::BeforeFill() {
    TK8AbsFixQAlysBaseFrame::BeforeFill();
    groupRows_.clear();
    platform::TK8GridView& g = GetGridView();
    const int first = GetHeadRowCount() + 1;
    // A copy, because UnmergeCells changes the grid's merges while the loop runs. Merges that
    // begin above first are left alone.
    const auto merges = g.Merges();
    for (const platform::TGridRect& m : merges)
        if (m.Top >= first) g.UnmergeCells(m);
}

void TFrmYKJHLJQuery::AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) {
    TK8AbsFixQAlysBaseFrame::AfterAppendRow(filler, level, row);
    if (level >= 0) groupRows_.push_back(row);
}

void TFrmYKJHLJQuery::AfterFill() {
    TK8AbsFixQAlysBaseFrame::AfterFill();
    platform::TK8GridView& g = GetGridView();
    const int kmbm = ColByColumnName("KMBM"), xmmc = ColByColumnName("XMMC"), zclx = ColByColumnName("ZCLXMC");
    for (int r : groupRows_) {
        if (r < 0 || r >= g.RowCount()) continue;
        g.MergeCells({kmbm, r, xmmc, r});
        // The last row is the grand total. Another group row takes its type from the row above:
        // with ten rows and group rows 5 and 9, row 9 gets "合计" and row 5 the ZCLXMC text of row
        // 4.
        if (r == g.RowCount() - 1)
            g.SetCells(kmbm, r, "合计");
        else if (r > 0)
            g.SetCells(kmbm, r, g.Cells(zclx, r - 1));
    }
}

K8_REGISTER_FRAMES(TFrmYKJHLJQuery);

// The "if not exists" lets the script run again on a database that already has the table and
// leaves its rows alone.
const char* YKJHLJViewSql() {
    return "create table if not exists JZZF_YKJHLJView (\n"
           "  DWBM varchar(50), DWMC varchar(100), ND varchar(4),\n"
           "  KMBM varchar(60), KMMC varchar(60), XMMC varchar(100), ZCLXMC varchar(60),\n"
           "  ZFFSBM varchar(10), SNJY numeric(18,2), BNYS numeric(18,2), SBJE numeric(18,2))";
}

namespace {
const platform::TSchemaContributorRegistrar kYKJHLJView("treasury.ykjhljview",
                                                        [](platform::TSqlDatabase& db) { db.ExecScript(YKJHLJViewSql()); });
}  // namespace

}  // namespace treasury_client
