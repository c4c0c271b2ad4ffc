/*
 * Drives the project fund bills, from total investment through yearly plan, money application,
 * self-raised money, money use and schedule to the project audit. Picking a project, batch or
 * source bill copies references into the head and refills the detail rows from SQL, largely from
 * the per-source roll JJ_MoneySrcRoll. Saving, confirming and auditing then pass through the
 * Before and Can methods, which query the database again and refuse a step that would exceed a
 * limit or undo something a later bill relies on. Bills share no memory state: they depend on one
 * another through tables, ids such as IvstPlanID and ApplyID, and the flags ConfirmFlag and
 * AuditFlag. The unit registers its models during static initialisation.
 */
#include "K8_Util_XMZJModel_UVBills.h"

#include "K8_TBLB_XMZJ.h"
#include "K8_TBLB_XMZJBills.h"
#include "K8_Util_XMZJModel_Share.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/core/money.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

#include <fmt/format.h>

#include <cmath>
#include <type_traits>

namespace projfund_models {

namespace {

// Names the id, code and name fields that move together as one reference. Money application heads
// and the follow-up bills use the same three names, so this constant serves as both source and
// target in XMZJSetReference. Investment plans call theirs ProjectID, ProjectCode and ProjectName
// and need a separate triple.
constexpr TXMZJRef kEditionProject{"ProjID", "ProjCode", "ProjName"};
// Values of SrcTypeID in JC_FinacSrc. CheckPercent weighs these two types against each other and
// skips rows of other types; the self-raised bill also limits its source choice and its query to
// the second one.
constexpr int kFiscalSource = 296;
constexpr int kSelfRaisedSource = 297;
// The right of the amount approval and the client's fund-state frame.
constexpr int64_t kAmountApprovalRight = 0x7220;
constexpr platform::ClassID kMoneyStateFrameID = 0x12590069;

// A row that has no IsStop field counts as not stopped, so the filters built on this keep it. The
// Item() test has to come first, because the flag is read through the field it finds.
bool Excluded(platform::TK8CacheItem& project) {
    platform::TQELPrmtrObjFld flag = project.FindField("IsStop");
    return flag.Item() && flag.AsBoolean();
}

// The confirm and audit actions of a member: captions, and whether the audit shows.
void StateCaptions(platform::TActionCollectionItem& item, const char* confirm, const char* audit) {
    // Passing nullptr for audit hides the audit action, for bills that end with confirmation. With
    // a caption the action is shown as well as renamed, so a Visible value set earlier by the base
    // is overwritten either way. Callers run the base AfterDefineAction first for that reason.
    if (item.ActionID == xaVlidtd) {
        item.Caption = confirm;
    } else if (item.ActionID == xaAudit) {
        item.Visible = audit != nullptr;
        if (audit) item.Caption = audit;
    }
}

// "驳回": the unconfirm action on the toolbar of the plan and the money application.
void DefineRejectAction(TXMZJBusinessModel& m, platform::TActionItemDefiner& definer) {
    // The new item is handed to the model's AfterDefineAction by hand, so that the same caption
    // and visibility adjustments reach it as reach the other actions. Call this after the base
    // DefineActionData, as both callers do.
    m.AfterDefineAction(definer.AddItem(xaUnVlidtd, "驳回", 44, "Ctrl+U", true));
}

}  // namespace

// ==== the edition base

int16_t TK8XMZJUVBaseModel::ProjectColumn() {
    // The project reference sits in column 33 of these three head tables and in column 34 of the
    // other heads. Several handlers below compare with a literal 33 or 34 instead of calling this,
    // so moving a column means changing them too.
    const uint32_t head = GetMasterCtrlColumnSets().TableID();
    return head == tbl_JJ_MoneyApply_H || head == tbl_JJ_MoneyUse_H || head == tbl_JJ_ProjSchedule_H ? 33 : 34;
}

void TK8XMZJUVBaseModel::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                               platform::TBaseDataVisualAtom& atom, bool& accept) {
    TXMZJBusinessModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    // Restricts the row filter to the project column of the head; lookups on other columns and on
    // the detail table keep whatever the base class set up. The base runs first, so this filter is
    // put on top of its settings.
    if (table != GetMasterCtrlColumnSets().TableID() || cs.ColumnID() != ProjectColumn()) return;
    atom.SetUserDynamicFilter(
        [this](platform::TBaseDataAtom&, platform::TK8CacheItem& row) { return BaseDataProjectDynamicFilter(row, 0); },
        this);
}

// Decides whether a project may be offered to the current organisation. The project's UnitCode
// must begin with the organisation's StdCode, which admits the organisation itself and the units
// below it, and the project must not be stopped. Without a current organisation, or when its unit
// record isn't found, only the stopped test remains.
bool TK8XMZJUVBaseModel::BaseDataProjectDynamicFilter(platform::TK8CacheItem& row, int) {
    const int32_t org = GetK8Context().GetOrgRwID();
    if (org <= 0) return !Excluded(row);
    platform::TK8CacheItem* unit = GetK8Context().LookUpBaseData(platform::tbl_OrgUnit, 1, platform::Variant(org));
    if (!unit) return !Excluded(row);
    const std::string code = unit->FieldByName("StdCode").AsString();
    platform::TQELPrmtrObjFld text = row.FindField("UnitCode");
    const std::string unitCode = text.Item() ? text.AsString() : std::string();
    // With StdCode "0102", UnitCode "010203" passes, while "0103" and the shorter "01" fail. A row
    // without a UnitCode field is treated as having an empty code, which fails against a non-empty
    // StdCode.
    return unitCode.compare(0, code.size(), code) == 0 && unitCode.size() >= code.size() && !Excluded(row);
}

// ==== members

TXMZJTables TK8XMZJTotalInvestModel::Tables() const {
    return {projfund_jobs::tbl_JJ_ProjPlan_H, projfund_jobs::tbl_JJ_ProjPlan_I, 1};
}
TXMZJTables TK8XMZJInvestPlanModel::Tables() const { return {tbl_JJ_ProjIvstPlan_H, tbl_JJ_ProjIvstPlan_I, 1}; }
TXMZJTables TK8XMZJMoneyApplyModel::Tables() const { return {tbl_JJ_MoneyApply_H, tbl_JJ_MoneyApply_I, 1}; }
// The self-raised bill is stored in the same two tables as the money application. What marks an
// application is ApplyFlag, set in TK8XMZJMoneyApplyModel::BeforeSave and tested when follow-up
// bills pick one, so queries on these tables have to consider both kinds.
TXMZJTables TK8XMZJSelfMoneyModel::Tables() const { return {tbl_JJ_MoneyApply_H, tbl_JJ_MoneyApply_I, 1}; }
TXMZJTables TK8XMZJMoneyUseModel::Tables() const { return {tbl_JJ_MoneyUse_H, tbl_JJ_MoneyUse_I, 1}; }
TXMZJTables TK8XMZJProjScheduleModel::Tables() const { return {tbl_JJ_ProjSchedule_H, tbl_JJ_ProjSchedule_I, 1}; }
TXMZJTables TK8XMZJAuditProjectModel::Tables() const { return {tbl_JJ_ProjAudit_H, tbl_JJ_ProjAudit_I, 1}; }

void TK8XMZJTotalInvestModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJUVMember::AfterDefineAction(item);
    // This bill has no audit step, so nullptr hides that action.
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

namespace {

using platform::Currency;
using platform::MoneyOf;

// Source codes whose requested amounts count towards the plan's request total.
// DoProjInvestPlanSelected tests the same three codes when it proposes application amounts, so the
// two lists must stay equal or the plan total and the application total drift apart.
bool RequestedSource(const std::string& code) { return code == "01" || code == "02" || code == "03"; }

}  // namespace

void TK8XMZJTotalInvestModel::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                   platform::TBaseDataVisualAtom& atom) {
    TXMZJUVMember::CCSAfterQueryRefData(table, cs, atom);
    // Compares the owner by address, so a detail column that happens to have number 34 doesn't
    // trigger the refill.
    if (&cs.Owner() != &GetMasterCtrlColumnSets() || cs.ColumnID() != 34) return;
    if (platform::TK8CacheItem* project = FetchCacheItem(&atom)) {
        XMZJHead(*this, "OrgID").SetAsInteger(project->FieldByColumnID(projfund_jobs::prj_OrgID).AsInteger());
        // The project's full name, where the bill shows its text column.
        if (platform::TK8CtrlColumnSet* text = GetMasterCtrlColumnSets().FindColumnSet(projfund_jobs::bh_ProjFullName)) {
            text->Field().SetAsString(project->FieldByColumnID(projfund_jobs::prj_FullName).AsString());
            RefreshDataObj(GetMasterCtrlColumnSets().TableID());
        }
    }
    // Runs even when no cache item was fetched for the choice, in which case the rows are rebuilt
    // from whatever ProjectID the head holds.
    TotalInvestToDetail();
}

// Rebuilds the source rows from the newest roll entry of the project. A first query finds the
// highest nd and, within it, the highest PlanNoID; a second reads the sources of exactly that
// pair. Given the pairs (2023, 5), (2024, 2) and (2024, 3), it takes (2024, 3), because the year
// outranks the batch id.
void TK8XMZJTotalInvestModel::TotalInvestToDetail() {
    const int32_t project = XMZJHead(*this, "ProjectID").AsInteger();
    auto latest = OpenRecordSet(fmt::format(
        " select top 1 ProjID,PlanNoID,nd \r\n from JJ_MoneySrcRoll R\r\n where R.ProjID = {} order by nd desc,PlanNoID desc ",
        project));
    platform::IQELRecordSet sources;
    if (latest && !latest->Eof())
        sources = OpenRecordSet(fmt::format(
            " select R.SrcID,S.StdCode SrcCode,S.StdName SrcName,R.TotalMoney \r\n from JJ_MoneySrcRoll R\r\n inner join "
            "JC_FinacSrc S on R.SrcID = S.RwID\r\n where R.ProjID = {} and PlanNoID = {} and nd={} ",
            latest->Fields(0).AsInteger(), latest->Fields(1).AsInteger(), latest->Fields(2).AsInteger()));
    // The old rows go before the row count is known, so a project without roll entries ends with
    // no source rows. The head's TotalMoney isn't touched in that case.
    ResetDetailData();
    const int rows = sources ? sources->RecordCount() : 0;
    if (rows > 0) {
        sources->First();
        // Summed as Currency rather than double, so that adding many amounts doesn't pile up
        // binary rounding errors; it becomes a double again just for the field.
        Currency total;
        // The callback ignores its row index and moves the record set itself, so rows and records
        // stay paired only while it is called once per row, in order, starting from First(). The
        // later refills that read a record set work the same way.
        XMZJRefillDetails(*this, false, rows, [&](platform::TK8CacheItem& row, int) {
            row.FieldByName("SrcID").SetAsInteger(sources->FieldByName("SrcID").AsInteger());
            row.FieldByName("SrcCode").SetAsString(sources->FieldByName("SrcCode").AsString());
            row.FieldByName("SrcName").SetAsString(sources->FieldByName("SrcName").AsString());
            const double money = sources->FieldByName("TotalMoney").AsFloat();
            row.FieldByName("Money").SetAsFloat(money);
            total += MoneyOf(money);
            sources->Next();
        });
        XMZJHead(*this, "TotalMoney").SetAsFloat(total.ToDouble());
        RefreshDataObj(GetMasterCtrlColumnSets().TableID());
    }
    RefreshDataObj(GetDetailCtrlColumnSets().TableID());
}

bool TK8XMZJTotalInvestModel::BeforeSave() {
    const bool ok = TXMZJUVMember::BeforeSave();
    // Runs whether or not the base accepted the save; the value returned is still the base's
    // verdict.
    XMZJCountTotalMoney(*this, "PPModeCode");
    return ok;
}

// Refuses to withdraw confirmation once an investment plan line exists for the same project and
// for a source that appears in this bill. The joins go from plan head to plan lines, across to
// this bill by ProjectID, and then match the sources. A plan for the project that uses other
// sources doesn't block.
bool TK8XMZJTotalInvestModel::CanUnVlidtd() {
    const double used = XMZJOpenValue(*this, fmt::format(
        " select count(*)\r\n from JJ_ProjIvstPlan_H H\r\n inner join JJ_ProjIvstPlan_I I on I.MstrID = H.RwID\r\n inner "
        "join JJ_ProjPlan_H PH on PH.ProjectID = H.ProjectID\r\n inner join JJ_ProjPlan_I PI on PI.SrcID = I.MoneySrcID\r\n "
        "where PH.RwId = {} and PH.OrgID = {}", XMZJHead(*this, "RwID").AsInteger(),
        XMZJHead(*this, "OrgID").AsInteger())).value_or(0);
    if (used < 1) return true;
    platform::K8MsgHint("该总投资额已经做过投资计划，不允许反确认！");
    return false;
}

void TK8XMZJTotalInvestModel::AfterVlidtd() {
    TXMZJUVMember::AfterVlidtd();
    ReLoadBaseData();
}

void TK8XMZJTotalInvestModel::AfterUnVlidtd() {
    TXMZJUVMember::AfterUnVlidtd();
    ReLoadBaseData();
}

// Resets the data version of the project base data. Both confirming and withdrawing confirmation
// end here, so project lookups aren't left at the version from before the state change.
void TK8XMZJTotalInvestModel::ReLoadBaseData() {
    platform::TBaseDataGetProviderAtom atom(projfund_jobs::tbl_JC_Project);
    // Gives the data modules a chance to put their provider into the atom; it has to run before
    // Provider() is read.
    DoFilterObject(atom, 1);
    // Without a data module answering, the provider is the session's own.
    platform::TBaseDataProvider* provider = atom.Provider();
    if (!provider) provider = &GetK8Context().GetBaseDataProvider(projfund_jobs::tbl_JC_Project);
    provider->ResetDataVersion();
}

void TK8XMZJInvestPlanModel::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                  platform::TBaseDataVisualAtom& atom) {
    TXMZJUVMember::CCSAfterQueryRefData(table, cs, atom);
    // Two head columns lead to a refill, since the detail query depends on more than the project.
    // Only column 34 also copies the project's build unit, organisation and full name into the
    // head.
    if (&cs.Owner() != &GetMasterCtrlColumnSets() || (cs.ColumnID() != 34 && cs.ColumnID() != 56)) return;
    if (cs.ColumnID() == 34) {
        if (platform::TK8CacheItem* project = FetchCacheItem(&atom)) {
            using namespace projfund_jobs;
            XMZJHead(*this, "BuildUnitID").SetAsInteger(project->FieldByColumnID(prj_BuildUnitID).AsInteger());
            XMZJHead(*this, "BuildUnitCode").SetAsString(project->FieldByColumnID(prj_BuildUnitCode).AsString());
            XMZJHead(*this, "BuildUnitName").SetAsString(project->FieldByColumnID(prj_BuildUnitName).AsString());
            XMZJHead(*this, "ProjOrgID").SetAsInteger(project->FieldByColumnID(prj_OrgID).AsInteger());
            XMZJHead(*this, "ProjFullName").SetAsString(project->FieldByColumnID(prj_FullName).AsString());
        }
    }
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
    // Comes after the copying above and reads ProjectID, PlanNoID and Year from the head. If the
    // head lacks a batch or year that matches the roll, the query finds nothing and the rows end
    // up empty.
    FetchMoneySrcToDetail();
}

void TK8XMZJInvestPlanModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TXMZJUVMember::CCSValueChangeEvent(table, cs);
    // HasDetail() is tested before the detail column sets are asked for, and the order matters on
    // a bill without details. The address comparison keeps a head column with the same number out.
    if (cs.ColumnID() != 53 || !HasDetail() || &cs.Owner() != &GetDetailCtrlColumnSets()) return;
    BeginUpdate();
    // Recomputes the request total from scratch instead of adjusting it by the changed amount, so
    // it can't drift. With BCQKMoney of 100 for code 01, 50 for 02 and 30 for 04, QKTotalMoney
    // becomes 150, as 04 isn't one of the requested sources.
    Currency requested;
    for (int i = 0; i < BillDataObj().DetailCount(); ++i) {
        platform::TK8CacheItem& row = BillDataObj().DetailItem(i);
        if (RequestedSource(row.FieldByName("MoneySrcCode").AsString())) requested += MoneyOf(row.FieldByName("BCQKMoney").AsFloat());
    }
    XMZJHead(*this, "QKTotalMoney").SetAsFloat(requested.ToDouble());
    EndUpdate();
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
}

// Loads the sources of the head's project, batch and year that still have unplanned money. Two
// aliases are easy to confuse: LJPlanMoney is the planned amount of this batch alone, while
// PlanMoney is the sum over the project's batches and years for that source. Likewise BPQKLJMoney
// is what this batch has requested, and LJQKMoney what the other batches of the same year have.
void TK8XMZJInvestPlanModel::FetchMoneySrcToDetail() {
    const int32_t plan = XMZJHead(*this, "PlanNoID").AsInteger();
    auto rs = OpenRecordSet(fmt::format(
        " select R.SrcID,S.StdCode SrcCode,S.StdName SrcName,R.TotalMoney,R.PlanMoney as LJPlanMoney,\r\n (select "
        "sum(PlanMoney) from JJ_MoneySrcRoll where ProjID=R.ProjID and SrcID =R.SrcID group by ProjID,SrcID )as PlanMoney, "
        "\r\n LJQKMoney AS BPQKLJMoney,(select sum(LJQKMoney) from JJ_MoneySrcRoll where ProjID=R.ProjID and SrcID=R.SrcID "
        "and nd =R.nd AND PlanNoID <> {1} group by ProjID,SrcID ) LJQKMoney from JJ_MoneySrcRoll R\r\n inner join "
        "JC_FinacSrc S on R.SrcID = S.RwID\r\n where R.ProjID = {0} and PlanNoID = {1} and nd={2} and R.UnPlanMoney <> 0",
        XMZJHead(*this, "ProjectID").AsInteger(), plan, XMZJHead(*this, "Year").AsInteger()));
    ResetDetailData();
    const int rows = rs ? rs->RecordCount() : 0;
    if (rows > 0) rs->First();
    // Turns SQL NULL into 0. The LJQKMoney subquery yields NULL whenever the source has no other
    // batch in that year, so this is an ordinary case and not a data error.
    auto money = [&](const char* name) { return rs->FieldByName(name).IsNull() ? 0.0 : rs->FieldByName(name).AsFloat(); };
    XMZJRefillDetails(*this, false, rows, [&](platform::TK8CacheItem& row, int) {
        row.FieldByName("MoneySrcID").SetAsInteger(rs->FieldByName("SrcID").AsInteger());
        row.FieldByName("MoneySrcCode").SetAsString(rs->FieldByName("SrcCode").AsString());
        row.FieldByName("MoneySrcName").SetAsString(rs->FieldByName("SrcName").AsString());
        row.FieldByName("TotalMoney").SetAsFloat(money("TotalMoney"));
        row.FieldByName("PlanMoney").SetAsFloat(money("PlanMoney"));
        row.FieldByName("LJPlanMoney").SetAsFloat(money("LJPlanMoney"));
        // The remaining plan money uses the sum over all batches, and RestQKMoney below uses this
        // batch's figures. With TotalMoney 1000, PlanMoney 450, LJPlanMoney 300 and BPQKLJMoney
        // 120, the row shows 1000 - 450 = 550 left to plan and 300 - 120 = 180 left to request.
        row.FieldByName("RestPlanMoney").SetAsFloat((MoneyOf(money("TotalMoney")) - MoneyOf(money("PlanMoney"))).ToDouble());
        row.FieldByName("LJQKMoney").SetAsFloat(money("LJQKMoney"));
        row.FieldByName("BPQKLJMoney").SetAsFloat(money("BPQKLJMoney"));
        row.FieldByName("RestQKMoney").SetAsFloat((MoneyOf(money("LJPlanMoney")) - MoneyOf(money("BPQKLJMoney"))).ToDouble());
        rs->Next();
    });
}

// Saves only if the base agrees, the user accepts a possible second plan for the same project and
// batch, and no source exceeds its limit. The duplicate is a question rather than a ban, so code
// elsewhere can't assume one plan per project and batch.
bool TK8XMZJInvestPlanModel::BeforeSave() {
    if (!TXMZJUVMember::BeforeSave()) return false;
    XMZJHead(*this, "QKSavedMoney").SetAsFloat(XMZJHead(*this, "QKTotalMoney").AsFloat());
    // Leaving out the bill's own RwID lets an already saved plan be saved again without being
    // reported as its own duplicate.
    const double twins = XMZJOpenValue(*this, fmt::format(
        " select count(*) from JJ_ProjIvstPlan_H where RwID <> {} and ProjectID = {} and PlanNoID = {} ",
        XMZJHead(*this, "RwID").AsInteger(), XMZJHead(*this, "ProjectID").AsInteger(),
        XMZJHead(*this, "PlanNoID").AsInteger())).value_or(0);
    if (twins > 0 && !platform::K8MsgAsk("已经存在该项目该批次的投资计划，确定增加吗？", false)) return false;
    return CheckMoneyOver();
}

// Checks each detail row against the roll: this row's Money plus the Money of other saved plans
// for the same project and source must stay within the roll's TotalMoney for the head's batch and
// year. With a limit of 1000 and 600 in other plans, a row of 300 gives 900 and passes, while 500
// gives 1100 and is refused. The first failing row ends the check, so the user sees one hint at a
// time.
bool TK8XMZJInvestPlanModel::CheckMoneyOver() {
    const int32_t id = XMZJHead(*this, "RwID").AsInteger(), project = XMZJHead(*this, "ProjectID").AsInteger();
    for (int i = 0; i < BillDataObj().DetailCount(); ++i) {
        platform::TK8CacheItem& row = BillDataObj().DetailItem(i);
        const int32_t src = row.FieldByName("MoneySrcID").AsInteger();
        const double other = XMZJOpenValue(*this, fmt::format(
            " select sum(isnull(I.Money,0))\r\n from JJ_ProjIvstPlan_H H\r\n inner join JJ_ProjIvstPlan_I I on I.MstrID = "
            "H.RwID\r\n where H.RwID <> {} and H.ProjectID = {} and I.MoneySrcID = {} ", id, project, src)).value_or(0);
        // Without a roll entry the limit falls back to 0, so a positive amount for that source is
        // refused.
        const double total = XMZJOpenValue(*this, fmt::format(
            " select sum(isnull(TotalMoney,0))\r\n from JJ_MoneySrcRoll\r\n where ProjID = {} and SrcID = {} and PlanNoID "
            "={} and nd={} ", project, src, XMZJHead(*this, "PlanNoID").AsInteger(),
            XMZJHead(*this, "Year").AsInteger())).value_or(0);
        if (!platform::WithinLimit(platform::SumMoney({row.FieldByName("Money").AsFloat(), other}), MoneyOf(total))) {
            platform::K8MsgHint(fmt::format("[ {} ]的计划金额合计超过总投资额，请确认！", row.FieldByName("MoneySrcName").AsString()));
            return false;
        }
    }
    return true;
}

// Withdrawing a request is barred by later steps, first the plan's own arrival flag and then a
// money application that refers to the plan. The application's state doesn't matter: an
// unconfirmed one holds the reference too.
bool TK8XMZJInvestPlanModel::CanUnVlidtd() {
    if (XMZJHead(*this, "AuditFlag").AsBoolean()) {
        platform::K8MsgHint("该投资计划已经到账，不能撤消请款！");
        return false;
    }
    const double applied = XMZJOpenValue(*this, fmt::format(" select count(*) from JJ_MoneyApply_H where IvstPlanID = {}",
                                                            XMZJHead(*this, "RwID").AsInteger())).value_or(0);
    if (applied > 0) {
        platform::K8MsgHint("该投资计划已经被用款申请单据引用，不能撤消请款！");
        return false;
    }
    return true;
}

// The counterpart of TK8XMZJMoneyApplyModel::CanAudit. That method lets an application be
// appropriated only while the plan is marked as arrived, so the mark can't be taken back here once
// an application has been approved.
bool TK8XMZJInvestPlanModel::CanUnAudit() {
    if (!JudgeOrgLevel(1)) return false;
    auto rs = OpenRecordSet(fmt::format("select AuditFlag from JJ_MoneyApply_H where IvstPlanID = {}",
                                        XMZJHead(*this, "RwID").AsInteger()));
    if (rs && !rs->Eof() && rs->Fields(0).AsBoolean()) {
        platform::K8MsgHint("该投资计划的用款申请已经审批，不能到账反确认！");
        return false;
    }
    return true;
}

void TK8XMZJMoneyApplyModel::DefineActionData(platform::TActionItemDefiner& definer) {
    TXMZJUVMember::DefineActionData(definer);
    DefineRejectAction(*this, definer);
}

void TK8XMZJMoneyApplyModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJUVMember::AfterDefineAction(item);
    StateCaptions(item, "上报", "拨款");
    // Shows the three actions that belong to this bill type, for choosing a plan, viewing the fund
    // state and approving amounts. The last two get their handlers in DefineObjFilter.
    if (item.ActionID == xaProjInvestPlanSelect || item.ActionID == xaMoneyState || item.ActionID == xaMoneyReply)
        item.Visible = true;
}

void TK8XMZJMoneyApplyModel::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TXMZJUVMember::DefineObjFilter(d);
    // The handlers are called with a mode: 1 asks whether the action is enabled, 2 carries it out.
    // Both lambdas reach the bill through this.
    BindAction(xaMoneyState, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        OnMoneyQueryActionExecute(info, mode);
    });
    BindAction(xaMoneyReply, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        OnMoneyModActionExecute(info, mode);
    });
}

void TK8XMZJMoneyApplyModel::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                  platform::TBaseDataVisualAtom& atom) {
    TXMZJUVMember::CCSAfterQueryRefData(table, cs, atom);
    if (table != GetMasterCtrlColumnSets().TableID() || cs.ColumnID() != ProjectColumn()) return;
    // The rows come from a plan chosen for the former project, so a new project invalidates them.
    // The user has to choose a plan again to get rows.
    if (BillDataObj().DetailCount() > 0) ResetDetailData();
    RefreshDataObj(GetDetailCtrlColumnSets().TableID());
}

// Narrows the plan chooser to confirmed plans of the current organisation that still have money
// not applied for. Project and batch restrict the list only if the head already holds them: with
// ProjID 7 and PlanNoID 0, a condition on the project code is added and none on the batch. The
// fragments start with " and" because they extend an existing condition.
void TK8XMZJMoneyApplyModel::DoProjInvestPlanSelecting(projfund_jobs::TK8XMZJProjInvestPlanFilter& f, bool& cont) {
    TXMZJUVMember::DoProjInvestPlanSelecting(f, cont);
    std::string c = fmt::format(" and ConfirmFlag = 1 and UnApplyMoney <> 0  and OrgID  = {} ", GetK8Context().GetOrgRwID());
    if (XMZJHead(*this, "ProjID").AsInteger() > 0) c += XMZJPrefixCondition("ProjectCode", XMZJHead(*this, "ProjCode").AsString());
    if (XMZJHead(*this, "PlanNoID").AsInteger() > 0)
        c += XMZJPrefixCondition("PlanNoCode", XMZJHead(*this, "PlanNoCode").AsString());
    f.GetInvestPlanH().Data.Condition = c;
    f.GetInvestPlanI().Data.Condition = " and UnApplyMoney <> 0 ";
}

// Copies a chosen plan into the application. Only the first plan is used, even if the chooser
// returns several. Nothing changes when none was chosen, so cancelling keeps the rows that are
// there.
void TK8XMZJMoneyApplyModel::DoProjInvestPlanSelected(projfund_jobs::TK8XMZJProjInvestPlanFilter& f) {
    TXMZJUVMember::DoProjInvestPlanSelected(f);
    auto& plans = f.GetInvestPlanH();
    if (plans.Count() == 0) return;
    platform::TK8CacheItem& plan = plans.GetInvestPlanHs(0);
    platform::TK8CacheItem& head = *GetMasterCacheItem();
    head.FieldByName("IvstPlanID").SetAsInteger(plan.FieldByName("RwID").AsInteger());
    head.FieldByName("Year").SetAsInteger(plan.FieldByName("Year").AsInteger());
    const TXMZJRef project{"ProjID", "ProjCode", "ProjName"}, planProject{"ProjectID", "ProjectCode", "ProjectName"};
    const TXMZJRef batch{"PlanNoID", "PlanNoCode", "PlanNoName"};
    XMZJSetReference(head, project, plan, planProject);
    XMZJSetReference(head, batch, plan, batch);
    auto& lines = f.GetInvestPlanI();
    Currency total;
    XMZJRefillDetails(*this, BillDataObj().DetailCount() > 0, lines.Count(), [&](platform::TK8CacheItem& row, int i) {
        platform::TK8CacheItem& line = lines.GetInvestPlanIs(i);
        // Same field name, different meaning: in the head IvstPlanID is the RwID of the plan, in a
        // row it is the RwID of the plan line. CheckMoneyOver depends on both to find the planned
        // amount.
        row.FieldByName("IvstPlanID").SetAsInteger(line.FieldByName("RwID").AsInteger());
        XMZJSetReference(row, {"SrcID", "SrcCode", "SrcName"}, line, {"MoneySrcID", "MoneySrcCode", "MoneySrcName"});
        row.FieldByName("SrcTotalMoney").SetAsFloat(line.FieldByName("TotalMoney").AsFloat());
        // Money applied for so far is the batch's earlier requests plus its current one, so 120
        // and 80 give 200.
        row.FieldByName("LJApplyMoney")
            .SetAsFloat(platform::SumMoney({line.FieldByName("BPQKLJMoney").AsFloat(), line.FieldByName("BPQKMoney").AsFloat()})
                            .ToDouble());
        const std::string src = line.FieldByName("MoneySrcCode").AsString();
        // Lines of other sources still get a row, but with 0 proposed. The approved amount starts
        // equal to the requested one and can later be changed through the amount approval action,
        // which leaves ApplyMoney as it was.
        const double asked = (src == "01" || src == "02" || src == "03") ? line.FieldByName("BCQKMoney").AsFloat() : 0;
        row.FieldByName("ApplyMoney").SetAsFloat(asked);
        row.FieldByName("AuditMoney").SetAsFloat(asked);
        total += MoneyOf(asked);
    });
    XMZJSetReference(head, project, plan, planProject);
    head.FieldByName("ApplyTotalMoney").SetAsFloat(total.ToDouble());
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
    RefreshDataObj(GetDetailCtrlColumnSets().TableID());
}

// ApplyFlag marks the row as an application within the shared table, and ApplyID repeats the
// bill's own id. The plan reference is tested before the amounts, since CheckMoneyOver looks up
// its limits by IvstPlanID and would find 0 without one.
bool TK8XMZJMoneyApplyModel::BeforeSave() {
    const bool ok = TXMZJUVMember::BeforeSave();
    XMZJHead(*this, "ApplyFlag").SetAsBoolean(true);
    XMZJHead(*this, "ApplyID").SetAsInteger(XMZJHead(*this, "RwID").AsInteger());
    if (!ok) return false;
    if (XMZJHead(*this, "IvstPlanID").AsInteger() < 1) {
        platform::K8MsgHint("该用款申请未引用投资计划，请确认！");
        return false;
    }
    return CheckMoneyOver();
}

// Repairs ApplyID after saving. BeforeSave copies RwID as it is at that moment; if the saved bill
// has another id, say 0 before and 57 after, the table and the head are both set to 57. When they
// already agree nothing is written, so repeated saves cost no extra update.
bool TK8XMZJMoneyApplyModel::CheckSavedBill() {
    if (!TXMZJUVMember::CheckSavedBill()) return false;
    const int32_t id = XMZJHead(*this, "RwID").AsInteger();
    if (id < 1 || XMZJHead(*this, "ApplyID").AsInteger() == id) return true;
    OpenRecordSet(fmt::format(" update JJ_MoneyApply_H set ApplyID = {0} where RwID = {0}", id), false);
    XMZJHead(*this, "ApplyID").SetAsInteger(id);
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
    return true;
}

// Compares approved amounts with the plan line by line. For each row, AuditMoney here plus
// AuditMoney in other applications on the same plan, line and source must stay within the line's
// BCQKMoney. With 500 planned and 350 approved elsewhere, 100 gives 450 and passes, while 200
// gives 550 and is refused. Other applications count whatever their state, so an unconfirmed one
// already uses up part of the plan.
bool TK8XMZJMoneyApplyModel::CheckMoneyOver() {
    const int32_t id = XMZJHead(*this, "RwID").AsInteger(), plan = XMZJHead(*this, "IvstPlanID").AsInteger();
    for (int i = 0; i < BillDataObj().DetailCount(); ++i) {
        platform::TK8CacheItem& d = BillDataObj().DetailItem(i);
        const int32_t line = d.FieldByName("IvstPlanID").AsInteger(), src = d.FieldByName("SrcID").AsInteger();
        const double planned =
            XMZJOpenValue(*this, fmt::format("select sum(isnull(I.BCQKMoney,0)) from JJ_ProjIvstPlan_I I\r\ninner join "
                                             "JJ_ProjIvstPlan_H H on H.RwID = I.MstrID\r\nwhere H.RwID = {} and I.RwID = "
                                             "{} and I.MoneySrcID = {}", plan, line, src)).value_or(0);
        const double others =
            XMZJOpenValue(*this, fmt::format("select sum(isnull(I.AuditMoney,0)) from JJ_MoneyApply_I I\r\ninner join "
                                             "JJ_MoneyApply_H H on H.RwID = I.MstrID\r\nwhere H.RwID <> {} and "
                                             "H.IvstPlanID = {} and I.IvstPlanID = {} and I.SrcID = {}",
                                             id, plan, line, src)).value_or(0);
        if (!platform::WithinLimit(platform::SumMoney({others, d.FieldByName("AuditMoney").AsFloat()}), MoneyOf(planned))) {
            platform::K8MsgHint(fmt::format("[ {} ]的批复金额合计超过了投资计划金额，请确认！",
                                            d.FieldByName("SrcName").AsString()));
            return false;
        }
    }
    return true;
}

// The amounts are checked again although saving did so, because other applications on the same
// plan may have been saved in between. The organisation level is tested first, which spares the
// queries when it fails.
bool TK8XMZJMoneyApplyModel::CanVlidtd() { return JudgeOrgLevel(0) && CheckMoneyOver(); }

bool TK8XMZJMoneyApplyModel::CanUnVlidtd() {
    if (!JudgeOrgLevel(0)) return false;
    if (XMZJHead(*this, "AuditFlag").AsBoolean()) {
        platform::K8MsgHint("该用款申请已经审批，不能撤消上报！");
        return false;
    }
    return true;
}

// Appropriation requires that the plan's money has been marked as arrived. Only a plan record
// found with AuditFlag set allows it; a failed query or an absent plan leads to the refusal below.
bool TK8XMZJMoneyApplyModel::CanAudit() {
    if (!JudgeOrgLevel(1)) return false;
    auto rs = OpenRecordSet(fmt::format(" select AuditFlag from JJ_ProjIvstPlan_H where RwID = {} ",
                                        XMZJHead(*this, "IvstPlanID").AsInteger()));
    if (rs && !rs->Eof() && rs->Fields(0).AsBoolean()) return true;
    platform::K8MsgHint("该申请的投资计划金额尚未到账故无法审批，请确认！");
    return false;
}

bool TK8XMZJMoneyApplyModel::CheckPercent() {
    Currency fiscalArrived, fiscalTotal, selfArrived, selfTotal;
    auto approved = OpenRecordSet(fmt::format(
        " select M.SrcTypeID,sum(isnull(I.AuditMoney,0))\r\n from JJ_MoneyApply_I I\r\n inner join JJ_MoneyApply_H H on "
        "H.RwID = I.MstrID\r\n inner join JC_FinacSrc M on I.SrcID=M.RwID\r\n where H.RwID = {} and H.OrgID = {}\r\n "
        "group by M.SrcTypeID", XMZJHead(*this, "RwID").AsInteger(), XMZJHead(*this, "OrgID").AsInteger()));
    // The comma expression calls First() only if a record set exists, and the loop condition tests
    // it again, so a null result skips the loop.
    for (approved && (approved->First(), true); approved && !approved->Eof(); approved->Next()) {
        const int type = approved->Fields(0).AsInteger();
        const Currency sum = MoneyOf(approved->Fields(1).IsNull() ? 0 : approved->Fields(1).AsFloat());
        if (type == kFiscalSource) fiscalArrived += sum;
        else if (type == kSelfRaisedSource) selfArrived += sum;
    }
    auto roll = OpenRecordSet(fmt::format(
        " select M.SrcTypeID,sum(isnull(R.TotalMoney,0)),sum(isnull(R.PayMoney,0))\r\n from JJ_MoneySrcRoll R\r\n inner "
        "join JC_FinacSrc M on M.RwID=R.SrcID\r\n where R.ProjID = {}\r\n group by M.SrcTypeID",
        XMZJHead(*this, "ProjID").AsInteger()));
    for (roll && (roll->First(), true); roll && !roll->Eof(); roll->Next()) {
        const int type = roll->Fields(0).AsInteger();
        const Currency total = MoneyOf(roll->Fields(1).IsNull() ? 0 : roll->Fields(1).AsFloat());
        const Currency paid = MoneyOf(roll->Fields(2).IsNull() ? 0 : roll->Fields(2).AsFloat());
        if (type == kFiscalSource) {
            fiscalTotal += total;
            fiscalArrived += paid;
        } else if (type == kSelfRaisedSource) {
            selfTotal += total;
            selfArrived += paid;
        }
    }
    // the ratios compared exactly: self / selfTotal < fiscal / fiscalTotal, a missing total giving 0
    auto ratio = [](Currency arrived, Currency total) {
        // Guards the division: a source type without a total has share 0. A project without fiscal
        // money therefore passes when its self-raised amounts aren't negative, while one with
        // arrived fiscal money but no self-raised total gets the hint.
        return total == Currency() ? 0.0L : static_cast<long double>(arrived.Value) / static_cast<long double>(total.Value);
    };
    const long double selfRatio = ratio(selfArrived, selfTotal), fiscalRatio = ratio(fiscalArrived, fiscalTotal);
    if (selfRatio < fiscalRatio) {
        platform::K8MsgHint("自筹资金到位比例小于财政性资金到位比例！");
        return false;
    }
    return true;
}

namespace {

// Amount approval and fund state are offered between "上报" and "拨款" of a shown bill.
bool ReportedNotAppropriated(TXMZJBusinessModel& m) {
    platform::TK8CtrlColumnSets& head = m.GetMasterCtrlColumnSets();
    platform::TQELPrmtrObjFld* confirmed = head.FindField(int16_t(37));
    platform::TQELPrmtrObjFld* appropriated = head.FindField(int16_t(49));
    // A form that lacks either column disables the actions rather than failing. Column 49 of the
    // head is a flag here; OnMoneyModActionExecute uses 49 of the detail table, which is an
    // amount.
    return m.GetBillState() == platform::bsBrowsing && confirmed && appropriated && confirmed->AsBoolean() &&
           !appropriated->AsBoolean();
}

}  // namespace

// Opens the approved amounts of a reported bill for editing. Mode 1 sets just the enabled state
// and must stay cheap of side effects; mode 2 checks the user's right and organisation level
// before it changes anything, then unlocks the column and records the approver.
void TK8XMZJMoneyApplyModel::OnMoneyModActionExecute(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) {
        info.Enabled = ReportedNotAppropriated(*this);
        return;
    }
    if (mode != 2) return;
    if (!GetK8Context().HasResourceRight(kAmountApprovalRight)) {
        platform::K8MsgHint(MsgNoRight);
        return;
    }
    if (!JudgeOrgLevel(1)) return;
    // The result isn't used: a low self-raised share brings up the hint and the approval goes on.
    CheckPercent();
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    platform::TK8CtrlColumnSet* amount = details.FindColumnSet(int16_t(49));
    if (!amount) return;
    // Redrawing of the details is held back while the column and bill state change. Every path out
    // from here has to call EnableInvalidate once, which is why the catch block does it before
    // rethrowing.
    details.DisableInvalidate();
    try {
        // Clears the read-only bit and keeps the other options of the column. The rest of the bill
        // isn't unlocked here.
        amount->SetOptions(amount->Options() & ~platform::ccoReadOnly);
        SetBillState(platform::bsEditing);
        amount->SetFocus();
        XMZJHead(*this, "JEPFMan").SetAsString(GetK8Context().GetCurrUser());
        RefreshDataObj(GetMasterCtrlColumnSets().TableID());
        // Sends the bill id and approver to the server at once, without waiting for the bill to be
        // saved. The approver is read back from the head field, so that field has to be filled
        // first.
        projfund_jobs::TK8XMZJMoneyApplyJEPFData rec;
        rec.BillID = XMZJHead(*this, "RwID").AsInteger();
        rec.Approver = XMZJHead(*this, "JEPFMan").AsString();
        platform::SimpleCall(rec, 0, GetDefaultSvcID(), {}, projfund_jobs::XMZJCallFlags);
    } catch (...) {
        details.EnableInvalidate();
        throw;
    }
    details.EnableInvalidate();
}

void TK8XMZJMoneyApplyModel::OnMoneyQueryActionExecute(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) {
        info.Enabled = ReportedNotAppropriated(*this);
        return;
    }
    if (mode != 2) return;
    projfund_jobs::TXMZJMoneyStateFilter filter;
    filter.MoneyApplyID = XMZJHead(*this, "RwID").AsInteger();
    filter.ProjectID = XMZJHead(*this, "ProjID").AsInteger();
    // The filter is a local passed by address, which works because the frame is modal and the call
    // lasts as long as the frame is open. Showing it as a non-modal frame would need a filter that
    // lives longer.
    platform::GetFrameMgr().ShowModalFrame(this, kMoneyStateFrameID, &filter);
}

// Shared behaviour of the bills that start from a money application. Self is the concrete model
// and supplies what differs at compile time, namely the MsgAudited text and the MoneyApplyFlag
// column. Members of the base are reached through this-> because the base depends on the template
// argument.
template <class Self>
void TXMZJUVFollowUp<Self>::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJUVMember<Self>::AfterDefineAction(item);
    StateCaptions(item, "上报", "审批");
    if (item.ActionID == xaMoneyApplySelect) item.Visible = true;
}

template <class Self>
bool TXMZJUVFollowUp<Self>::CanUnVlidtd() {
    if (!this->JudgeOrgLevel(0)) return false;
    if (XMZJHead(*this, "AuditFlag").AsBoolean()) {
        platform::K8MsgHint(Self::MsgAudited);
        return false;
    }
    return true;
}

template <class Self>
void TXMZJUVFollowUp<Self>::DoMoneyApplySelecting(projfund_jobs::TK8XMZJMoneyApplyFilter& f, bool& cont) {
    TXMZJUVMember<Self>::DoMoneyApplySelecting(f, cont);
    // Offers applications of the current organisation that are confirmed and whose flag column for
    // this bill type is 0. ApplyFlag = 1 keeps self-raised bills, which share the table, from
    // being offered as applications unless they carry that flag.
    std::string c = fmt::format(" and ApplyFlag = 1 and ConfirmFlag = 1 and {} = 0  and OrgID = {} ", Self::MoneyApplyFlag,
                                this->GetK8Context().GetOrgRwID());
    if (XMZJHead(*this, "ProjID").AsInteger() > 0) c += XMZJPrefixCondition("ProjCode", XMZJHead(*this, "ProjCode").AsString());
    // Batch and year apply just to the self-raised bill. The choice is made at compile time, so
    // the other bill types don't read PlanNoID or Year from their heads here.
    if constexpr (std::is_same_v<Self, TK8XMZJSelfMoneyModel>) {
        if (XMZJHead(*this, "PlanNoID").AsInteger() > 0)
            c += XMZJPrefixCondition("PlanNoCode", XMZJHead(*this, "PlanNoCode").AsString());
        if (const int32_t year = XMZJHead(*this, "Year").AsInteger(); year > 0) c += fmt::format(" and Year = {}", year);
    }
    f.GetMoneyApplyH().Data.Condition = c;
}

// Takes the id and project reference from the first chosen application. Derived versions call this
// first and then test Count() themselves, because an early return here doesn't stop them.
template <class Self>
void TXMZJUVFollowUp<Self>::DoMoneyApplySelected(projfund_jobs::TK8XMZJMoneyApplyFilter& f) {
    TXMZJUVMember<Self>::DoMoneyApplySelected(f);
    auto& applies = f.GetMoneyApplyH();
    if (applies.Count() == 0) return;
    platform::TK8CacheItem& apply = applies.GetMoneyApplyHs(0);
    XMZJHead(*this, "ApplyID").SetAsInteger(apply.FieldByName("RwID").AsInteger());
    XMZJSetReference(*this->GetMasterCacheItem(), kEditionProject, apply, kEditionProject);
    this->RefreshDataObj(this->GetMasterCtrlColumnSets().TableID());
}

void TK8XMZJSelfMoneyModel::DoMoneyApplySelected(projfund_jobs::TK8XMZJMoneyApplyFilter& f) {
    TXMZJUVFollowUp::DoMoneyApplySelected(f);
    auto& applies = f.GetMoneyApplyH();
    if (applies.Count() == 0) return;
    platform::TK8CacheItem& apply = applies.GetMoneyApplyHs(0);
    platform::TK8CacheItem& head = *GetMasterCacheItem();
    // Year and PlanNoID must be in the head before FetchMoneySrcToDetail runs, since its query
    // selects by them together with the project set by the base.
    for (const char* name : {"Year", "PlanNoID", "PlanNoCode", "PlanNoName", "BankName", "AccountName", "AccountNo"})
        head.FieldByName(name).SetAsVariant(apply.FieldByName(name).AsVariant());
    FetchMoneySrcToDetail();
    head.FieldByName("AccountNo").SetAsString(apply.FieldByName("AccountNo").AsString());
    XMZJSetReference(head, kEditionProject, apply, kEditionProject);
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
}

void TK8XMZJSelfMoneyModel::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                  platform::TBaseDataVisualAtom& atom, bool& accept) {
    TXMZJUVFollowUp::CCSBeforeQueryRefData(table, cs, atom, accept);
    // Limits the source column of the detail rows to self-raised sources; the head's project
    // filter is still installed by the base call above.
    if (HasDetail() && &cs.Owner() == &GetDetailCtrlColumnSets() && cs.ColumnID() == 44)
        atom.SetUserDynamicFilter(
            [this](platform::TBaseDataAtom&, platform::TK8CacheItem& row) { return SelectSrcFilter(row, 0); }, this);
}

bool TK8XMZJSelfMoneyModel::SelectSrcFilter(platform::TK8CacheItem& row, int) {
    platform::TQELPrmtrObjFld type = row.FindField("SrcTypeID");
    // A source without a SrcTypeID field is refused. This is the reverse of Excluded, where an
    // absent field lets the row through.
    return type.Item() && type.AsInteger() == kSelfRaisedSource;
}

void TK8XMZJSelfMoneyModel::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                 platform::TBaseDataVisualAtom& atom) {
    TXMZJUVFollowUp::CCSAfterQueryRefData(table, cs, atom);
    // Both head columns feed the row query, so a change to either reloads the self-raised sources.
    if (&cs.Owner() == &GetMasterCtrlColumnSets() && (cs.ColumnID() == 33 || cs.ColumnID() == 42)) FetchMoneySrcToDetail();
}

// Fills one row per self-raised roll entry of the head's project, batch and year, with the money
// paid and planned so far. The old rows are cleared only once the query has returned something,
// unlike in the investment plan, where an empty result empties the bill.
void TK8XMZJSelfMoneyModel::FetchMoneySrcToDetail() {
    auto rs = OpenRecordSet(fmt::format(
        " select R.SrcID,S.StdCode SrcCode,S.StdName SrcName,R.PayMoney,R.PlanMoney\r\n from JJ_MoneySrcRoll R\r\n inner "
        "join JC_FinacSrc S on R.SrcID = S.RwID\r\n where R.ProjID = {} and S.SrcTypeID = {} and R.PlanNoID={} and "
        "R.ND={}", XMZJHead(*this, "ProjID").AsInteger(), kSelfRaisedSource, XMZJHead(*this, "PlanNoID").AsInteger(),
        XMZJHead(*this, "Year").AsInteger()));
    const int rows = rs ? rs->RecordCount() : 0;
    if (rows == 0) return;  // the rows stay
    ResetDetailData();
    rs->First();
    XMZJRefillDetails(*this, false, rows, [&](platform::TK8CacheItem& row, int) {
        row.FieldByName("SrcID").SetAsInteger(rs->FieldByName("SrcID").AsInteger());
        row.FieldByName("SrcCode").SetAsString(rs->FieldByName("SrcCode").AsString());
        row.FieldByName("SrcName").SetAsString(rs->FieldByName("SrcName").AsString());
        row.FieldByName("LJApplyMoney").SetAsFloat(rs->FieldByName("PayMoney").AsFloat());
        row.FieldByName("SelfPlanMoney").SetAsFloat(rs->FieldByName("PlanMoney").AsFloat());
        rs->Next();
    });
}

void TK8XMZJMoneyUseModel::DoMoneyApplySelected(projfund_jobs::TK8XMZJMoneyApplyFilter& f) {
    TXMZJUVFollowUp::DoMoneyApplySelected(f);
    // The fetch reads ProjID from the head, which the base call has just set. Without a chosen
    // application the project is unchanged and the rows are left alone.
    if (f.GetMoneyApplyH().Count() > 0) FetchMoneyUseToDetail();
}

void TK8XMZJMoneyUseModel::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                platform::TBaseDataVisualAtom& atom) {
    TXMZJUVFollowUp::CCSAfterQueryRefData(table, cs, atom);
    if (&cs.Owner() == &GetMasterCtrlColumnSets() && cs.ColumnID() == 33) FetchMoneyUseToDetail();
}

// Lists per payment type what the project has already spent. Only confirmed use bills are summed,
// so two confirmed bills with 30 and 20 for one type give a row showing 50. The total starts equal
// to that figure because the new bill's own amount hasn't been entered yet.
void TK8XMZJMoneyUseModel::FetchMoneyUseToDetail() {
    const int32_t project = XMZJHead(*this, "ProjID").AsInteger();
    if (project <= 0) return;
    auto rs = OpenRecordSet(fmt::format(
        " select I.UseID,P.StdCode UseCode,P.StdName UseName,sum(I.Money) Money\r\n from JJ_MoneyUse_I I\r\n inner join "
        "JJ_MoneyUse_H H on H.RwID = I.MstrID\r\n inner join JC_PayType P on P.RwID = I.UseID\r\n where H.ConfirmFlag = 1 "
        "and H.ProjID = {}\r\n group by I.UseID,P.StdCode,P.StdName", project));
    const int rows = rs ? rs->RecordCount() : 0;
    if (rows == 0) return;  // the rows stay
    rs->First();
    XMZJRefillDetails(*this, BillDataObj().DetailCount() > 0, rows, [&](platform::TK8CacheItem& row, int) {
        row.FieldByName("UseID").SetAsInteger(rs->FieldByName("UseID").AsInteger());
        row.FieldByName("UseCode").SetAsString(rs->FieldByName("UseCode").AsString());
        row.FieldByName("UseName").SetAsString(rs->FieldByName("UseName").AsString());
        const double money = rs->FieldByName("Money").IsNull() ? 0 : rs->FieldByName("Money").AsFloat();
        row.FieldByName("FilledMoney").SetAsFloat(money);
        row.FieldByName("TotalMoney").SetAsFloat(money);
        rs->Next();
    });
}

bool TK8XMZJMoneyUseModel::BeforeSave() { return TXMZJUVFollowUp::BeforeSave() && CheckMoneyOver(); }

// Limits the project's spending to the money that has arrived. Arrived is PayMoney summed over the
// project's roll; used is the Money of other use bills, confirmed or not, plus this bill's rows.
// With 1000 arrived and 700 used elsewhere, rows of 200 and 50 give 950 and pass, while 200 and
// 150 give 1050 and are refused. The check is on the project as a whole, not per source or payment
// type.
bool TK8XMZJMoneyUseModel::CheckMoneyOver() {
    // The outer join keeps the arrived sum when the project has no other use bill; UseMoney is
    // then NULL and read as 0 below. Excluding this bill's RwID avoids counting its saved rows on
    // top of the ones in memory. A project without roll entries returns no record, which leaves
    // the limit at 0.
    auto rs = OpenRecordSet(fmt::format(
        " select R.PayMoney,U.UseMoney\r\n from \r\n     ( select a.ProjID,sum(a.PayMoney) PayMoney\r\n       from "
        "JJ_MoneySrcRoll a inner join JC_FinacSrc b on a.srcid=b.rwid\r\n       where a.ProjID = {0}\r\n       group "
        "by a.ProjID\r\n     ) R\r\n left outer join \r\n     ( select H.ProjID,sum(I.Money) UseMoney\r\n       from "
        "JJ_MoneyUse_H H\r\n            inner join JJ_MoneyUse_I I on I.MstrID = H.RwID\r\n       where H.ProjID = "
        "{0} and H.RwID <> {1}\r\n       group by H.ProjID\r\n     ) U on U.ProjID = R.ProjID",
        XMZJHead(*this, "ProjID").AsInteger(), XMZJHead(*this, "RwID").AsInteger()));
    Currency arrived, used;
    if (rs && !rs->Eof()) {
        arrived = MoneyOf(rs->FieldByName("PayMoney").IsNull() ? 0 : rs->FieldByName("PayMoney").AsFloat());
        used = MoneyOf(rs->FieldByName("UseMoney").IsNull() ? 0 : rs->FieldByName("UseMoney").AsFloat());
    }
    for (int i = 0; i < BillDataObj().DetailCount(); ++i) used += MoneyOf(BillDataObj().DetailItem(i).FieldByName("Money").AsFloat());
    if (!platform::WithinLimit(used, arrived)) {
        platform::K8MsgHint("该项目使用金额超出已到位金额，请确认！");
        return false;
    }
    return true;
}

// The template's bodies stand in this source file, so other translation units can link against
// them only for the types instantiated here. A new follow-up bill needs its own line.
template class TXMZJUVFollowUp<TK8XMZJSelfMoneyModel>;
template class TXMZJUVFollowUp<TK8XMZJMoneyUseModel>;
template class TXMZJUVFollowUp<TK8XMZJProjScheduleModel>;

void TK8XMZJAuditProjectModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJUVMember::AfterDefineAction(item);
    StateCaptions(item, "确认", nullptr);
}

// Tests the project's IsAudit flag in place of the organisation code used by the general project
// filter. A project lacking the field is refused, as is a stopped one.
bool TK8XMZJAuditProjectModel::BaseDataProjectDynamicFilter(platform::TK8CacheItem& row, int) {
    platform::TQELPrmtrObjFld review = row.FindField("IsAudit");
    return review.Item() && review.AsBoolean() && !Excluded(row);
}

void TK8XMZJAuditProjectModel::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                    platform::TBaseDataVisualAtom& atom) {
    TXMZJUVMember::CCSAfterQueryRefData(table, cs, atom);
    if (&cs.Owner() != &GetMasterCtrlColumnSets() || cs.ColumnID() != 34) return;
    if (platform::TK8CacheItem* project = FetchCacheItem(&atom))
        XMZJHead(*this, "OrgID").SetAsInteger(project->FieldByColumnID(projfund_jobs::prj_OrgID).AsInteger());
    // Reached even if the project's cache item wasn't found, as the query works from the head's
    // ProjectID and doesn't need the item.
    FetchMoneySrcToDetail();
}

// Lists the sources of the project that still have unplanned money. Grouping merges batches and
// years, so a source that occurs in three roll entries gives one row. Only the source reference is
// filled; amounts are left to the user. An empty result leaves the bill without rows.
void TK8XMZJAuditProjectModel::FetchMoneySrcToDetail() {
    auto rs = OpenRecordSet(fmt::format(
        " select R.SrcID,S.StdCode SrcCode,S.StdName SrcName\r\n from JJ_MoneySrcRoll R\r\n inner join JC_FinacSrc S on "
        "R.SrcID = S.RwID\r\n where R.ProjID = {} and R.UnPlanMoney > 0\r\n Group by R.SrcID,S.StdCode,S.StdName",
        XMZJHead(*this, "ProjectID").AsInteger()));
    ResetDetailData();
    const int rows = rs ? rs->RecordCount() : 0;
    if (rows > 0) rs->First();
    XMZJRefillDetails(*this, false, rows, [&](platform::TK8CacheItem& row, int) {
        row.FieldByName("MoneySrcID").SetAsInteger(rs->FieldByName("SrcID").AsInteger());
        row.FieldByName("MoneySrcCode").SetAsString(rs->FieldByName("SrcCode").AsString());
        row.FieldByName("MoneySrcName").SetAsString(rs->FieldByName("SrcName").AsString());
        rs->Next();
    });
}

// ==== registration

TXMZJModelUnit& XMZJUVBillsUnit() {
    // A function-local static is built on the first call, so the unit exists whenever it is asked
    // for, whatever the order in which other files' globals are initialised. A new bill model has
    // to be added to this list to be registered with the unit.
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
// The constant exists for its initialiser: the comma expression calls Initialize() when the
// program's globals are set up and then yields true. Removing it as an unread variable would drop
// that call.
const bool kUVBillsLoaded = (XMZJUVBillsUnit().Initialize(), true);
}  // namespace

}  // namespace projfund_models
