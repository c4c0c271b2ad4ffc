#include "K8_Util_XMZJModel_Bills.h"

#include <fmt/format.h>

#include "K8_TBLB_XMZJ.h"
#include "K8_TBLB_XMZJBills.h"
#include "K8_Util_XMZJModel_Share.h"
#include "platform/data/uicontext.h"

namespace projfund_models {

namespace {

// Estimates and budgets need a detail row unless the edition speaks of total investment.
bool DetailsUnlessEditionA(const TXMZJBusinessModel& m) {
    return !const_cast<TXMZJBusinessModel&>(m).GetK8Context().GetAppFlag(projfund_jobs::AppVer_XMZJA);
}

}  // namespace

// ==== identities

bool TXMZJProjPlanModel::MustCheckDtl() const { return DetailsUnlessEditionA(*this); }
TXMZJTables TXMZJProjPlanModel::Tables() const { return {projfund_jobs::tbl_JJ_ProjPlan_H, projfund_jobs::tbl_JJ_ProjPlan_I}; }

bool TXMZJProjBudgetModel::MustCheckDtl() const { return DetailsUnlessEditionA(*this); }
TXMZJTables TXMZJProjBudgetModel::Tables() const { return {tbl_JJ_ProjBudget_H, tbl_JJ_ProjBudget_I}; }

bool TXMZJProjBudgetSRCModel::MustCheckDtl() const { return DetailsUnlessEditionA(*this); }
TXMZJTables TXMZJProjBudgetSRCModel::Tables() const { return {tbl_JJ_ProjBudget_H, tbl_JJ_ProjBudget_I_Src}; }

TXMZJTables TXMZJProjRcvModel::Tables() const { return {tbl_JJ_ProjRcv_H, tbl_JJ_ProjRcv_I}; }
TXMZJTables TXMZJProjBdgtPayModel::Tables() const { return {tbl_JJ_ProjBdgtPay_H, tbl_JJ_ProjBdgtPay_I}; }
TXMZJTables TXMZJProjIvstPlanModel::Tables() const { return {tbl_JJ_ProjIvstPlan_H, tbl_JJ_ProjIvstPlan_I}; }
TXMZJTables TXMZJProjAuditModel::Tables() const { return {tbl_JJ_ProjAudit_H, tbl_JJ_ProjAudit_I, 1}; }
TXMZJTables TXMZJPactAuditModel::Tables() const { return {tbl_JJ_PactAudit_H, tbl_JJ_PactAudit_I}; }
TXMZJTables TXMZJPayAuditModel::Tables() const { return {tbl_JJ_PayAudit_H, 0, 0}; }
TXMZJTables TXMZJProjTgtModel::Tables() const { return {tbl_JJ_ProjTgt_H, tbl_JJ_ProjTgt_I}; }

// ==== actions

void TXMZJProjBdgtPayModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJTabledModel::AfterDefineAction(item);
    const bool editionB = GetK8Context().GetAppFlag(projfund_jobs::AppVer_XMZJB);
    if (item.ActionID == xaIvstPlanSelect) item.Visible = !editionB;
    else if (item.ActionID == xaProjTgtSelect) item.Visible = editionB;
    else if (item.ActionID == xaProjInfos) item.Visible = false;
}

void TXMZJPactAuditModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJTabledModel::AfterDefineAction(item);
    if (item.ActionID == xaContractSelect) item.Visible = true;
    else if (item.ActionID == xaProjInfos || item.ActionID == platform::baDeleteRow) item.Visible = false;
}

void TXMZJPayAuditYXRModel::DefineActionData(platform::TActionItemDefiner& definer) {
    TXMZJPayAuditModel::DefineActionData(definer);
    AfterDefineAction(definer.AddItem(xaPactSelect, "合同条款", 48, "", false));
}

void TXMZJPayAuditYXRModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJPayAuditModel::AfterDefineAction(item);
    if (item.ActionID == xaPactSelect) item.Visible = true;
}

void TXMZJProjTgtModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJTabledModel::AfterDefineAction(item);
    if (item.ActionID == xaProjInfos) item.Visible = false;
}

// ==== registration

TXMZJModelUnit& XMZJBillsUnit() {
    static TXMZJModelUnit unit("K8_Util_XMZJModel_Bills",
                               {TXMZJModelUnit::Entry<TXMZJProjPlanModel>(),
                                TXMZJModelUnit::Entry<TXMZJProjBudgetModel>(),
                                TXMZJModelUnit::Entry<TXMZJProjBudgetSRCModel>(),
                                TXMZJModelUnit::Entry<TXMZJProjRcvModel>(),
                                TXMZJModelUnit::Entry<TXMZJProjBdgtPayModel>(),
                                TXMZJModelUnit::Entry<TXMZJProjIvstPlanModel>(),
                                TXMZJModelUnit::Entry<TXMZJProjAuditModel>(),
                                TXMZJModelUnit::Entry<TXMZJPactAuditModel>(),
                                TXMZJModelUnit::Entry<TXMZJPayAuditModel>(),
                                TXMZJModelUnit::Entry<TXMZJPayAuditYXRModel>(),
                                TXMZJModelUnit::Entry<TXMZJProjTgtModel>(),
                                TXMZJModelUnit::Entry<TXMZJProjTgtDownModel>()});
    return unit;
}

namespace {
const bool kBillsLoaded = (XMZJBillsUnit().Initialize(), true);
}  // namespace

}  // namespace projfund_models
