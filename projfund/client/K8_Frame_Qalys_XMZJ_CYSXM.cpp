/*
 * Builds the query that compares each project's yearly budget with its receipts and payments, and
 * ties a row to its ledger. Every override runs the base class version first and then adds its own
 * columns, toolbar settings or ledger call.
 */
#include "K8_Frame_Qalys_XMZJ_CYSXM.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Budget.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_CYSXM);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_CYSXM::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysCYSXM>();
}

void TK8_Frame_Qalys_CYSXM::DefineQuery(platform::TQELQueryDef& query) {
    TK8AbsFixQAlysBaseFrame::DefineQuery(query);
    query.SetTRColor(K8GridView_Rsut.Color);
    query.SetSubTRColor(K8GridView_Rsut.Color);
    query.CreateColumn("项目编号", "XMID", platform::qctString).AddCptns({"项目编号", "项目编号"}, 1);
    query.CreateColumn("项目名称", "XMMC", platform::qctString);
    query.CreateColumn("年度", "ND", platform::qctInteger);
    // The ratio CYSBL stays outside this loop and is not marked gathered, because ratios do not
    // add up: 10 over on 100 and 30 over on 300 are 10% each and 10% together, not 20%.
    for (auto [caption, field] : {std::pair{"本年预算金额", "BNYSJE"}, {"本年累计收款", "BNLJSK"},
                                  {"本年累计付款", "BNLJFK"}, {"本年未拨付金额", "BNWBYSJE"},
                                  {"本年超预算金额", "BNCYSJE"}})
        query.CreateColumn(caption, field, platform::qctAmount).SetGathered(true);
    query.CreateColumn("超预算比例（%）", "CYSBL", platform::qctAmount);
}

void TK8_Frame_Qalys_CYSXM::CustomizeFrame() {
    TK8AbsFixQAlysBaseFrame::CustomizeFrame();
    Action_RefBill.SetCaption("明细");
    if (const TXMZJQalysMember* m = FindXMZJQalysMember(DefineClassID())) XMZJApplyToolbar(*this, m->Actions);
}

void TK8_Frame_Qalys_CYSXM::QueryRefBill() {
    TK8AbsFixQAlysBaseFrame::QueryRefBill();
    XMZJOpenLedgerOfRow(*this);
}

}  // namespace projfund_client
