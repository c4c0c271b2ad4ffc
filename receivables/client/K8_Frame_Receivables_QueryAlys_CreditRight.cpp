/*
 * Defines the columns and order of a receivables query grouped by customer, and labels its total
 * rows as they are added. AfterAppendRow depends on row order: customerName_ carries a name from
 * an earlier row to the subtotal that follows.
 */
#include "K8_Frame_Receivables_QueryAlys_CreditRight.h"

namespace receivables_client {

using namespace platform;

K8_REGISTER_FRAMES(TFrmQueryCreditRight);

void TFrmQueryCreditRight::InitFrame() {
    TK8AbsFixQAlysBaseFrame::InitFrame();
    // No name from before may reach the first subtotal.
    customerName_.clear();
}

void TFrmQueryCreditRight::DefineQuery(TQELQueryDef& q) {
    q.CreateColumn("客户名称", "KHName", qctString).SetGrouped(true);
    q.CreateColumn("单据编号", "BillCode", qctString);
    q.CreateColumn("单据日期", "BillDate", qctDateTime);
    q.CreateColumn("部门名称", "BMName", qctString);
    q.CreateColumn("职员名称", "ZYName", qctString);
    q.CreateColumn("预计收款时间", "YSDate", qctDateTime);
    q.CreateColumn("币种", "HBName", qctString);
    q.CreateColumn("应收金额", "YSMoney", qctAmount).SetGathered(true);
    q.CreateColumn("已收回金额", "SKMoney", qctAmount).SetGathered(true);
    q.CreateColumn("余额", "NewYSYE", qctAmount).SetGathered(true);
    q.CreateColumn("最后收款时间", "SKDate", qctDateTime);
    q.CreateColumn("逾期金额", "OutMoney", qctAmount).SetGathered(true);
    q.CreateColumn("逾期天数", "OutTime", qctInteger);
    // Hidden from the user, but it must exist because the pre-warning order below sorts by it.
    q.CreateColumn("债权预警时间", "MinCRTime", qctInteger).SetVisibled(false).SetIsInner(true);
    q.QueryOrders().AddOrderByColumn(Filter().Data.PreWarning ? "MinCRTime" : "BillDate", 0);
}

void TFrmQueryCreditRight::AfterAppendRow(TQELQueryFiller& filler, int level, int& row) {
    TK8AbsFixQAlysBaseFrame::AfterAppendRow(filler, level, row);
    TK8GridView& g = GetGridView();
    const int name = ColByColumnName("KHName");
    const int code = ColByColumnName("BillCode");
    if (level == 0) {
        g.SetCells(name, row, "总计");
        // Total and subtotal rows stand for several bills, so their bill number is emptied.
        g.SetCells(code, row, "");
    } else if (level == 1) {
        g.SetCells(name, row, "小计:" + customerName_);
        g.SetCells(code, row, "");
    }
    // Runs after the labels are set, so a subtotal uses the name kept from an earlier row before
    // this line replaces it. Rows of level 2 leave the kept name alone.
    if (level != 2) customerName_ = g.Cells(name, row);
}

}  // namespace receivables_client
