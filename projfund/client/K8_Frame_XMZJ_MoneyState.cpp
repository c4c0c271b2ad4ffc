/*
 * Fills three read-only lists and one text from SQL when the screen opens; nothing is edited or
 * written back. CustomizeFrame takes the money application's identifier from the filter for the
 * lists and the project's identifier for the arrival text. FillStateGrid turns any query into a
 * grid by position, so each query's column order has to match its title list. MoneyQuery reduces
 * the arrival query to two fixed source types.
 */
#include "K8_Frame_XMZJ_MoneyState.h"

#include <fmt/format.h>

#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8MoneyStateFrame);

namespace {

// Values of SrcTypeID in JC_FinacSrc that MoneyQuery reports on; a row of another type is left out
// of the text.
constexpr int32_t kFiscalSource = 296;
constexpr int32_t kSelfRaisedSource = 297;

// The bills linked to the money application (%d); a head without lines shows once.
constexpr char kSelfRaisedSql[] =
    "select H.BillDate, H.BillCode, P.StdName, H.Year, N.StdName, S.StdName, I.SrcTotalMoney, I.AuditMoney, "
    "I.ApplyMoney, H.BankName, H.AccountName, H.AccountNo, H.Remark from JJ_MoneyApply_H H "
    "left outer join JJ_MoneyApply_I I on I.MstrID = H.RwID left outer join JC_Project P on P.RwID = H.ProjID "
    "left outer join JC_PlanNum N on N.RwID = H.PlanNoID left outer join JC_FinacSrc S on S.RwID = I.SrcID "
    "where H.ApplyFlag = 0 and H.ConfirmFlag = 1 and H.ApplyID = {} order by H.BillDate, H.RwID, I.RwID";
// Only confirmed bills are listed. The nine selected columns pair one to one with the nine titles
// given for UseGrid, so a column added here needs a title at the same position.
constexpr char kMoneyUseSql[] =
    "select H.BillDate, H.BillCode, P.StdName, H.ZtYear, T.StdName, I.FilledMoney, I.Money, I.TotalMoney, H.Remark "
    "from JJ_MoneyUse_H H left outer join JJ_MoneyUse_I I on I.MstrID = H.RwID "
    "left outer join JC_Project P on P.RwID = H.ProjID left outer join JC_PayType T on T.RwID = I.UseID "
    "where H.ConfirmFlag = 1 and H.ApplyID = {} order by H.BillDate, H.RwID, I.RwID";
// Fourteen columns, in the order of the ScheduleGrid titles. The left joins keep a bill whose
// project or lines are absent, with empty cells for them.
constexpr char kScheduleSql[] =
    "select H.BillDate, H.BillCode, P.StdName, H.ZtYear, I.ScheduleName, I.Measure, I.TotalAmount, I.CompAmount, "
    "I.CompPercent, I.StartDate, I.EndDate, I.DayNo, I.DatePercent, H.Remark from JJ_ProjSchedule_H H "
    "left outer join JJ_ProjSchedule_I I on I.MstrID = H.RwID left outer join JC_Project P on P.RwID = H.ProjID "
    "where H.ConfirmFlag = 1 and H.ApplyID = {} order by H.BillDate, H.RwID, I.RwID";
// Per source type: the total of the latest year's latest plan number, and
// what arrived that year up to that plan number.
constexpr char kArrivalSql[] =
    "select S.SrcTypeID, sum(case when R.PlanNoID = M.PlanNoID then R.TotalMoney else 0 end), "
    "sum(case when R.PlanNoID <= M.PlanNoID then R.PayMoney else 0 end) from JJ_MoneySrcRoll R "
    "inner join JC_FinacSrc S on S.RwID = R.SrcID "
    "inner join (select nd, max(PlanNoID) PlanNoID from JJ_MoneySrcRoll where ProjID = {0} and nd = "
    "(select max(nd) from JJ_MoneySrcRoll where ProjID = {0}) group by nd) M on M.nd = R.nd "
    "where R.ProjID = {0} group by S.SrcTypeID";

}  // namespace

TK8MoneyStateFrame::TK8MoneyStateFrame() {
    SetCaption("资金情况");
    CloseButton.ModalResult = 1;
}

TK8MoneyStateFrame::~TK8MoneyStateFrame() { UnregisterObjFilter(); }

void TK8MoneyStateFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8MoneyStateFrame::FilterMoneyState);
}

void TK8MoneyStateFrame::FilterMoneyState(platform::TQELFilterEvent& e, projfund_jobs::TXMZJMoneyStateFilter& filter) {
    // Keeps a pointer to the opener's filter; CustomizeFrame reads both identifiers through it.
    if (e.Mode == 6) filter_ = &filter;
}

void TK8MoneyStateFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("资金情况");
    const int32_t apply = filter_ ? filter_->MoneyApplyID : 0;
    FillStateGrid(SelfGrid,
                  {"单据日期", "单据编号", "项目", "年度", "计划批次", "资金来源", "已填报自筹金额", "本次自筹金额",
                   "累计自筹金额", "开户行", "户名", "帐号", "备注"},
                  fmt::format(kSelfRaisedSql, apply));
    FillStateGrid(UseGrid,
                  {"单据日期", "单据编号", "项目", "年度", "资金用途", "累计填报金额", "本期使用金额", "截至目前总金额",
                   "备注"},
                  fmt::format(kMoneyUseSql, apply));
    FillStateGrid(ScheduleGrid,
                  {"单据日期", "单据编号", "项目", "年度", "项目过程名称", "计量单位", "总数量", "完工数量",
                   "完工百分比", "开始日期", "计划结束日期", "累计进展天数", "时间进度百分比", "备注"},
                  fmt::format(kScheduleSql, apply));
    // The arrival text depends on the project, not on the money application, so it covers the
    // project's money as a whole.
    ArrivalLabel.SetCaption(MoneyQuery(filter_ ? filter_->ProjectID : 0));
    Pages.SetActivePage(&SelfPage);
}

void TK8MoneyStateFrame::FillStateGrid(platform::TK8GridView& grid, std::initializer_list<const char*> titles,
                                       const std::string& sql) {
    // Column 0 stays free of data and row 0 holds the titles: 13 titles give 14 columns, and field
    // 0 of the query lands in column 1.
    grid.SetColCount(int(titles.size()) + 1);
    // Going back to one row drops rows from an earlier fill, so an empty result leaves just the
    // titles.
    grid.SetRowCount(1);
    int col = 1;
    for (const char* title : titles) grid.SetCells(col++, 0, title);
    auto rs = GetK8Context().OpenRecordSet(sql);
    if (!rs || rs->Eof()) return;
    int row = 1;
    for (rs->First(); !rs->Eof(); rs->Next(), ++row) {
        grid.SetRowCount(row + 1);
        // Bounded by both the grid and the query, so a title without a field stays blank and a
        // field without a title is not shown.
        for (int c = 1; c < grid.ColCount() && c - 1 < rs->FieldCount(); ++c)
            grid.SetCells(c, row, rs->Fields(c - 1).IsNull() ? "" : rs->Fields(c - 1).AsString());
    }
    grid.ReadOnly = true;
}

std::string TK8MoneyStateFrame::MoneyQuery(int32_t projectID) {
    // A source type with no row keeps these zeros and is still printed, as 0.00.
    double total[2] = {0, 0}, arrived[2] = {0, 0};
    auto rs = GetK8Context().OpenRecordSet(fmt::format(kArrivalSql, projectID));
    for (rs->First(); !rs->Eof(); rs->Next()) {
        const int32_t type = rs->Fields(0).AsInteger();
        const int k = type == kFiscalSource ? 0 : type == kSelfRaisedSource ? 1 : -1;
        if (k < 0) continue;
        // The query groups by type, so each type comes at most once and plain assignment is
        // enough. Suppose the latest year has plan 5 with total 100 and paid 30, and plan 6 with
        // total 120 and paid 40. The total is then 120, from plan 6 alone, while the arrived money
        // is 70, from both.
        total[k] = rs->Fields(1).AsFloat();
        arrived[k] = rs->Fields(2).AsFloat();
    }
    // A zero total gives 0 instead of a division by zero. With 70 arrived of 120 the text shows
    // 58.33%.
    auto ratio = [&](int k) { return total[k] == 0 ? 0.0 : arrived[k] * 100 / total[k]; };
    return fmt::format("财政性资金：\r\n  总投资额：{:.2f}，已到位金额：{:.2f}，到位比例：{:.2f}%\r\n\r\n自筹性资金：\r\n"
                       "  总投资额：{:.2f}，已到位金额：{:.2f}，到位比例：{:.2f}%",
                       total[0], arrived[0], ratio(0), total[1], arrived[1], ratio(1));
}

}  // namespace projfund_client
