/*
 * Lists receipts and payments of projects in one query and decides just before each fill which of
 * the two column pairs is seen. DefineQuery declares all columns once, with the receipt pair
 * hidden and the payment pair visible. BeforeFill then reads the ledger kind from the filter and
 * passes each pair to ShowColumn, which changes the query definition and the grid together.
 */
#include "K8_Frame_Qalys_XMZJ_ZJGCTZ.h"

#include "K8_Const_XMZJ.h"
#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_ZJGCTZ);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_ZJGCTZ::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysZJGCTZ>();
}

void TK8_Frame_Qalys_ZJGCTZ::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Base::DefineQuery(query);
    // Receipts come from the level above, or are plain receipts in edition A.
    const char* received = GetK8Context().GetAppFlag(projfund_jobs::AppVer_XMZJA) ? "收    款" : "上级拨款";
    using platform::qctAmount, platform::qctDateTime, platform::qctInteger, platform::qctString;
    query.CreateColumn("单据行ID", "RwID", qctString).SetVisibled(false);
    query.CreateColumn("单据标志", "BillTag", qctString).SetVisibled(false);
    query.CreateColumn("项目代码", "XMID", qctString).SetVisibled(false);
    query.CreateColumn("项目名称", "XMMC", qctString).SetGrouped(true);
    query.CreateColumn("年度", "ND", qctInteger).SetVisibled(false);
    query.CreateColumn("票据号/手工单号", "SGCode", qctString).SetColumnWidth(120);
    query.CreateColumn("票据类型编号", "BillTypeID", qctString).SetVisibled(false);
    query.CreateColumn("票据类型", "BillType", qctString);
    query.CreateColumn("单据编号", "BillCode", qctString);
    query.CreateColumn("单据日期", "BillDate", qctDateTime);
    query.CreateColumn("合同条款/资金来源", "Memo", qctString).SetColumnWidth(120);
    // The receipt pair is declared hidden and becomes visible only through BeforeFill. Its group
    // caption is the edition's text chosen above, and the payment pair below uses a fixed one.
    query.CreateColumn("拨款单位", "KHMC", qctString).AddCptns({received, "拨款单位"}, 1).SetVisibled(false);
    query.CreateColumn("拨款金额", "SKJE", qctAmount).AddCptns({received, "金额"}, 1).SetVisibled(false).SetGathered(true);
    query.CreateColumn("乙方单位", "GYSMC", qctString).AddCptns({"付款", "乙方单位"}, 1);
    query.CreateColumn("付款金额", "FKJE", qctAmount).AddCptns({"付款", "金额"}, 1).SetGathered(true);
    // Rows are ordered by year, then bill date; the row ID comes last, so bills of the same date
    // keep a settled order.
    for (const char* field : {"ND", "BillDate", "RwID"}) query.QueryOrders().AddOrderByColumn(field, 0);
}

void TK8_Frame_Qalys_ZJGCTZ::CustomizeFrame() {
    TK8_Frame_Qalys_Base::CustomizeFrame();
    if (const TXMZJQalysMember* m = FindXMZJQalysMember(DefineClassID())) XMZJApplyToolbar(*this, m->Actions);
}

void TK8_Frame_Qalys_ZJGCTZ::ShowColumn(const char* field, bool shown) {
    // A field missing from the query or from the grid is skipped, each check on its own.
    if (platform::TQELQueryColumn* c = Query().QueryColumns().ColumnByName(field)) c->SetVisibled(shown);
    // The grid head is laid out before the fill: the grid column follows at once.
    if (const int col = ColByColumnName(field); col >= 0) GetGridView().Columns(col).Visible = shown;
}

void TK8_Frame_Qalys_ZJGCTZ::BeforeFill() {
    TK8_Frame_Qalys_Base::BeforeFill();
    // The cast gives null for another filter class, and the columns then keep their present
    // visibility.
    const auto* b = dynamic_cast<const TQalysZJGCTZ*>(&GetFilter());
    if (!b) return;
    bool receipts, payments;
    switch (b->Data.SFKType) {
    case sfktAll: receipts = payments = true; break;
    case sfktSK: receipts = true, payments = false; break;
    case sfktFK: receipts = false, payments = true; break;
    default: return;  // as declared
    }
    // Both pairs are set on every fill, so a pair hidden by an earlier choice comes back. For
    // sfktSK, KHMC and SKJE are shown while GYSMC and FKJE are hidden.
    for (const char* field : {"KHMC", "SKJE"}) ShowColumn(field, receipts);
    for (const char* field : {"GYSMC", "FKJE"}) ShowColumn(field, payments);
}

}  // namespace projfund_client
