#include "K8_Util_XMZJModel_UVBills.h"

#include "K8_TBLB_XMZJ.h"
#include "K8_TBLB_XMZJBills.h"
#include "K8_Util_XMZJModel_Share.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace projfund_models {

namespace {

bool Excluded(platform::TK8CacheItem& project) {
    platform::TQELPrmtrObjFld flag = project.FindField("IsStop");
    return flag.Item() && flag.AsBoolean();
}

// The confirm and audit actions of a member: captions, and whether the audit shows.
void StateCaptions(platform::TActionCollectionItem& item, const char* confirm, const char* audit) {
    if (item.ActionID == xaVlidtd) {
        item.Caption = confirm;
    } else if (item.ActionID == xaAudit) {
        item.Visible = audit != nullptr;
        if (audit) item.Caption = audit;
    }
}

// "驳回": the unconfirm action on the toolbar of the plan and the money application.
void DefineRejectAction(TXMZJBusinessModel& m, platform::TActionItemDefiner& definer) {
    m.AfterDefineAction(definer.AddItem(xaUnVlidtd, "驳回", 44, "Ctrl+U", true));
}

}  // namespace

// ==== the edition base

int16_t TK8XMZJUVBaseModel::ProjectColumn() {
    const uint32_t head = GetMasterCtrlColumnSets().TableID();
    return head == tbl_JJ_MoneyApply_H || head == tbl_JJ_MoneyUse_H || head == tbl_JJ_ProjSchedule_H ? 33 : 34;
}

void TK8XMZJUVBaseModel::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                               platform::TBaseDataVisualAtom& atom, bool& accept) {
    TXMZJBusinessModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    if (table != GetMasterCtrlColumnSets().TableID() || cs.ColumnID() != ProjectColumn()) return;
    atom.SetUserDynamicFilter(
        [this](platform::TBaseDataAtom&, platform::TK8CacheItem& row) { return BaseDataProjectDynamicFilter(row, 0); },
        this);
}

bool TK8XMZJUVBaseModel::BaseDataProjectDynamicFilter(platform::TK8CacheItem& row, int) {
    const int32_t org = GetK8Context().GetOrgRwID();
    if (org <= 0) return !Excluded(row);
    platform::TK8CacheItem* unit = GetK8Context().LookUpBaseData(platform::tbl_OrgUnit, 1, platform::Variant(org));
    if (!unit) return !Excluded(row);
    const std::string code = unit->FieldByName("StdCode").AsString();
    platform::TQELPrmtrObjFld text = row.FindField("UnitCode");
    const std::string unitCode = text.Item() ? text.AsString() : std::string();
    return unitCode.compare(0, code.size(), code) == 0 && unitCode.size() >= code.size() && !Excluded(row);
}

// ==== members

TXMZJTables TK8XMZJTotalInvestModel::Tables() const {
    return {projfund_jobs::tbl_JJ_ProjPlan_H, projfund_jobs::tbl_JJ_ProjPlan_I, 1};
}
TXMZJTables TK8XMZJInvestPlanModel::Tables() const { return {tbl_JJ_ProjIvstPlan_H, tbl_JJ_ProjIvstPlan_I, 1}; }
TXMZJTables TK8XMZJMoneyApplyModel::Tables() const { return {tbl_JJ_MoneyApply_H, tbl_JJ_MoneyApply_I, 1}; }
TXMZJTables TK8XMZJSelfMoneyModel::Tables() const { return {tbl_JJ_MoneyApply_H, tbl_JJ_MoneyApply_I, 1}; }
TXMZJTables TK8XMZJMoneyUseModel::Tables() const { return {tbl_JJ_MoneyUse_H, tbl_JJ_MoneyUse_I, 1}; }
TXMZJTables TK8XMZJProjScheduleModel::Tables() const { return {tbl_JJ_ProjSchedule_H, tbl_JJ_ProjSchedule_I, 1}; }
TXMZJTables TK8XMZJAuditProjectModel::Tables() const { return {tbl_JJ_ProjAudit_H, tbl_JJ_ProjAudit_I, 1}; }

void TK8XMZJTotalInvestModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJUVMember::AfterDefineAction(item);
    StateCaptions(item, "确认", nullptr);
}

void TK8XMZJInvestPlanModel::DefineActionData(platform::TActionItemDefiner& definer) {
    TXMZJUVMember::DefineActionData(definer);
    DefineRejectAction(*this, definer);
}

void TK8XMZJInvestPlanModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJUVMember::AfterDefineAction(item);
    StateCaptions(item, "请款", "到账");
}

void TK8XMZJMoneyApplyModel::DefineActionData(platform::TActionItemDefiner& definer) {
    TXMZJUVMember::DefineActionData(definer);
    DefineRejectAction(*this, definer);
}

void TK8XMZJMoneyApplyModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJUVMember::AfterDefineAction(item);
    StateCaptions(item, "上报", "拨款");
    if (item.ActionID == xaProjInvestPlanSelect || item.ActionID == xaMoneyState || item.ActionID == xaMoneyReply)
        item.Visible = true;
}

template <class Self>
void TXMZJUVFollowUp<Self>::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJUVMember<Self>::AfterDefineAction(item);
    StateCaptions(item, "上报", "审批");
    if (item.ActionID == xaMoneyApplySelect) item.Visible = true;
}

template class TXMZJUVFollowUp<TK8XMZJSelfMoneyModel>;
template class TXMZJUVFollowUp<TK8XMZJMoneyUseModel>;
template class TXMZJUVFollowUp<TK8XMZJProjScheduleModel>;

void TK8XMZJAuditProjectModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJUVMember::AfterDefineAction(item);
    StateCaptions(item, "确认", nullptr);
}

bool TK8XMZJAuditProjectModel::BaseDataProjectDynamicFilter(platform::TK8CacheItem& row, int) {
    platform::TQELPrmtrObjFld review = row.FindField("IsAudit");
    return review.Item() && review.AsBoolean() && !Excluded(row);
}

// ==== registration

TXMZJModelUnit& XMZJUVBillsUnit() {
    static TXMZJModelUnit unit("K8_Util_XMZJModel_UVBills",
                               {TXMZJModelUnit::Entry<TK8XMZJTotalInvestModel>(),
                                TXMZJModelUnit::Entry<TK8XMZJInvestPlanModel>(),
                                TXMZJModelUnit::Entry<TK8XMZJMoneyApplyModel>(),
                                TXMZJModelUnit::Entry<TK8XMZJSelfMoneyModel>(),
                                TXMZJModelUnit::Entry<TK8XMZJMoneyUseModel>(),
                                TXMZJModelUnit::Entry<TK8XMZJProjScheduleModel>(),
                                TXMZJModelUnit::Entry<TK8XMZJAuditProjectModel>()});
    return unit;
}

namespace {
const bool kUVBillsLoaded = (XMZJUVBillsUnit().Initialize(), true);
}  // namespace

}  // namespace projfund_models
