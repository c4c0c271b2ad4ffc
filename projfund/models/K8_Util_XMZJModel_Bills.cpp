/*
 * Gives the bill models for estimates, budgets, budget targets, disbursements, reviews and
 * approvals their own defaults, checks, look-up filters and upstream selections on top of the
 * shared tabled model. In an upstream selection, a selecting hook turns the head's fields into SQL
 * conditions, and the matching selected hook copies the returned rows into the head and rebuilds
 * the detail rows through XMZJRefillDetails. A change of a head column can start such a selection
 * silently, so the disbursement model keeps a flag that stops its own copying from starting
 * another. Overrides mostly run the inherited step first and then add theirs. The models enter the
 * program through a registration unit that is initialised while this module loads.
 */
#include "K8_Util_XMZJModel_Bills.h"

#include <fmt/format.h>

#include "K8_TBLB_XMZJ.h"
#include "K8_TBLB_XMZJBills.h"
#include "K8_Util_XMZJModel_Share.h"
#include "platform/core/money.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace projfund_models {

namespace {

// The references a target project hands to a target row.
constexpr TXMZJRef kSubjectRefs[] = {{"FuncKMID", "FuncKMCode", "FuncKMName"},
                                     {"EconomicKMID", "EconomicKMCode", "EconomicKMName"},
                                     {"WayID", "WayCode", "WayName"},
                                     {"AreaID", "AreaCode", "AreaName"}};
// The detail row's target project as an id, code and name triple. DoProjTgtSelected uses it for
// both sides of the copy because a selected target line has the same column names, whereas the
// base-data record in FetchMXTgtProject needs RwID, StdCode and StdName as its source.
constexpr TXMZJRef kRowTarget{"ITgtProjID", "ITgtProjCode", "ITgtProjName"};
// Serves as source and destination alike: heads of plans and targets name these columns just as
// the disbursement head does.
constexpr TXMZJRef kMoneySource{"MoneySrcID", "MoneySrcCode", "MoneySrcName"};

// The disbursement's own writes while a selection is copied in start no reactions.
class TFilling {
public:
    // The flag is true while reactions are allowed, so the guard clears it on entry and sets it
    // again on leaving, also when the copying throws. The destructor writes true instead of an
    // earlier value, so one guard covers the whole copy and must not be nested.
    explicit TFilling(bool& flag) : flag_(flag) { flag_ = false; }
    ~TFilling() { flag_ = true; }
    TFilling(const TFilling&) = delete;
    TFilling& operator=(const TFilling&) = delete;

private:
    bool& flag_;
};

// Modes of budget-kind rows (entries of the enumeration dictionary).
constexpr int32_t kModeNormal = 157;
// Amounts under this mode count as negative in BudgetCheckOverGS. The SQL there writes 159 as a
// literal, so the two must be changed together.
constexpr int32_t kModeReducing = 159;
constexpr char kModeNormalText[] = "正常";

// Estimates and budgets need a detail row unless the edition speaks of total investment.
bool DetailsUnlessEditionA(const TXMZJBusinessModel& m) {
    // The cast is needed because MustCheckDtl is const while the context is reached through a
    // non-const object; only a flag is read here. With edition A on, the answer is false and a
    // bill may be saved without detail rows.
    return !const_cast<TXMZJBusinessModel&>(m).GetK8Context().GetAppFlag(projfund_jobs::AppVer_XMZJA);
}

// The mode 157 "正常" in the row (its name where the row shows one).
void SetNormalMode(platform::TK8CacheItem& row, const char* mode, const char* name) {
    row.FieldByName(mode).SetAsInteger(kModeNormal);
    // The name column is optional, so it is searched with FindField and skipped when absent. The
    // mode column is fetched directly and has to exist in the row.
    if (platform::TQELPrmtrObjFld text = row.FindField(name); text.Item()) text.SetAsString(kModeNormalText);
}

// A detail row given an amount gets the normal mode when it has none.
void DetailModeDefault(TXMZJBusinessModel& m, platform::TK8CtrlColumnSet& cs, const char* mode, const char* name) {
    // The groups are compared by address, which tells a detail change from a head change.
    // HasDetail is asked before the detail group is fetched, so a bill without details leaves
    // here.
    if (m.Reinited() || !m.HasDetail() || &cs.Owner() != &m.GetDetailCtrlColumnSets()) return;
    platform::TK8CacheItem* row = m.GetDetailCtrlColumnSets().CurrentItem();
    // Only a mode of 0 is filled in. A mode the user chose is kept, and once 157 has been written,
    // later changes in the same row stop at this test.
    if (!row || row->GetValuesZero() || row->FieldByName(mode).AsInteger() != 0) return;
    SetNormalMode(*row, mode, name);
    m.RefreshDataObj(m.GetDetailCtrlColumnSets().TableID());
}

// A new budget: year from the bill date, the normal mode.
void BudgetDefaults(TXMZJBusinessModel& m) {
    XMZJYearFromBillDate(m);
    SetNormalMode(*m.GetMasterCacheItem(), "BudgetMode", "BudgetModeName");
    m.RefreshDataObj(m.GetMasterCtrlColumnSets().TableID());
}

// Asks the estimate limit with the change this bill brings, not with its full amount, and returns
// true when the limit refuses. A normal bill stored with 100 and now showing 130 asks for 30; a
// new reducing bill of 50 asks for -50; a stored normal bill of 100 turned into a reducing one of
// 40 asks for -40 - 100 = -140.
bool BudgetCheckOverGS(TXMZJBusinessModel& m) {
    double amount = XMZJHead(m, "TotalMoney").AsFloat();
    if (XMZJHead(m, "BudgetMode").AsInteger() == kModeReducing) amount = -amount;
    // The stored total gets its sign from the stored mode, not from the mode now on screen, so a
    // switch of mode is counted in full. Without a stored value the amount stays whole. The
    // subtraction runs in the money type, which avoids the rounding remainders of binary doubles.
    if (auto saved = XMZJOpenValue(m, fmt::format("select (case when BudgetMode=159 then -TotalMoney else TotalMoney "
                                                  "end) Money from JJ_ProjBudget_H where RwID={}",
                                                  XMZJHead(m, "RwID").AsInteger())))
        amount = (platform::MoneyOf(amount) - platform::MoneyOf(*saved)).ToDouble();
    // The amount passed on is already signed and net of the stored bill, so the limit check must
    // not be given the plain head total instead.
    return XMZJLimitRefused(m, XMZJHead(m, "ProjectID").AsInteger(), amount, projfund_jobs::mtYSLGS, 0,
                            "预算总和已经超出了概算金额，请确认");
}

}  // namespace

// ==== estimate and budgets

void TXMZJProjPlanModel::AfterAdd() {
    TXMZJTabledModel::AfterAdd();
    SetNormalMode(*GetMasterCacheItem(), "PPModeCode", "PPModeName");
    // The defaults are written straight into the cache item; the refresh makes the head controls
    // show them.
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
}

// The total is recounted after the inherited step, and also when that step refused. Only the
// inherited answer decides whether saving goes on.
bool TXMZJProjPlanModel::BeforeSave() {
    const bool ok = TXMZJTabledModel::BeforeSave();
    CountTotalMoney();
    return ok;
}

// Estimates keep their mode in PPModeCode, budgets in BudgetMode; the shared helper is told which
// pair of columns to fill.
void TXMZJProjPlanModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TXMZJTabledModel::CCSValueChangeEvent(table, cs);
    DetailModeDefault(*this, cs, "PPModeCode", "PPModeName");
}

void TXMZJProjPlanModel::CountTotalMoney() { XMZJCountTotalMoney(*this, "PPModeCode"); }

// The two budget models share these member definitions through the template, so a change here
// reaches both.
template <class Self>
bool TXMZJBudgetKind<Self>::MustCheckDtl() const { return DetailsUnlessEditionA(*this); }

template <class Self>
void TXMZJBudgetKind<Self>::AfterAdd() {
    TXMZJTabledModel::AfterAdd();
    BudgetDefaults(*this);
}

// The order matters: CountTotalMoney comes before CheckOverGS because the limit check reads
// TotalMoney from the head. When the inherited step refused, the limit is not asked, so the user
// sees no second message; year and total are brought up to date in either case.
template <class Self>
bool TXMZJBudgetKind<Self>::BeforeSave() {
    const bool ok = TXMZJTabledModel::BeforeSave();
    // The year the budget queries group by is the bill's own year.
    XMZJHead(*this, "ZTYear").SetAsInteger(XMZJHead(*this, "Year").AsInteger());
    CountTotalMoney();
    return ok && !CheckOverGS();
}

// The limit is asked again on confirming, after the inherited check has agreed. The stored amount
// is subtracted here as well, so a bill stored with 100 and still showing 100 asks for a change of
// 0.
template <class Self>
bool TXMZJBudgetKind<Self>::CanVlidtd() { return TXMZJTabledModel::CanVlidtd() && !CheckOverGS(); }

template <class Self>
void TXMZJBudgetKind<Self>::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TXMZJTabledModel::CCSValueChangeEvent(table, cs);
    DetailModeDefault(*this, cs, "BudgetMode", "BudgetModeName");
}

template <class Self>
void TXMZJBudgetKind<Self>::CountTotalMoney() { XMZJCountTotalMoney(*this, "BudgetMode"); }

template <class Self>
bool TXMZJBudgetKind<Self>::CheckOverGS() { return BudgetCheckOverGS(*this); }

// The member definitions live in this source file, so each budget model needs its explicit
// instantiation here. A further model built on the template without such a line would fail to
// link.
template class TXMZJBudgetKind<TXMZJProjBudgetModel>;
template class TXMZJBudgetKind<TXMZJProjBudgetSRCModel>;

// ==== identities

bool TXMZJProjPlanModel::MustCheckDtl() const { return DetailsUnlessEditionA(*this); }
TXMZJTables TXMZJProjPlanModel::Tables() const { return {projfund_jobs::tbl_JJ_ProjPlan_H, projfund_jobs::tbl_JJ_ProjPlan_I}; }

// Both budget models store their heads in JJ_ProjBudget_H and differ only in the detail table.
// That is why the one query in BudgetCheckOverGS serves them both.
TXMZJTables TXMZJProjBudgetModel::Tables() const { return {tbl_JJ_ProjBudget_H, tbl_JJ_ProjBudget_I}; }

TXMZJTables TXMZJProjBudgetSRCModel::Tables() const { return {tbl_JJ_ProjBudget_H, tbl_JJ_ProjBudget_I_Src}; }

TXMZJTables TXMZJProjRcvModel::Tables() const { return {tbl_JJ_ProjRcv_H, tbl_JJ_ProjRcv_I}; }
TXMZJTables TXMZJProjBdgtPayModel::Tables() const { return {tbl_JJ_ProjBdgtPay_H, tbl_JJ_ProjBdgtPay_I}; }
TXMZJTables TXMZJProjIvstPlanModel::Tables() const { return {tbl_JJ_ProjIvstPlan_H, tbl_JJ_ProjIvstPlan_I}; }
TXMZJTables TXMZJProjAuditModel::Tables() const { return {tbl_JJ_ProjAudit_H, tbl_JJ_ProjAudit_I, 1}; }

namespace {
// A column that the row does not have counts as false, so a look-up row without the flag fails the
// filter instead of raising an error.
bool RowFlag(platform::TK8CacheItem& row, const char* name) {
    platform::TQELPrmtrObjFld flag = row.FindField(name);
    return flag.Item() && flag.AsBoolean();
}
}  // namespace

// Two head look-ups get a row filter: column 34 for projects and column 65 for target projects.
// Column numbers belong to a group, so the head is tested first; the same number in the detail
// group must not receive these filters. The filters call back into this model for each row they
// judge.
void TXMZJProjAuditModel::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                platform::TBaseDataVisualAtom& atom, bool& accept) {
    TXMZJTabledModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    if (&cs.Owner() != &GetMasterCtrlColumnSets()) return;
    if (cs.ColumnID() == 34)
        atom.SetUserDynamicFilter(
            [this](platform::TBaseDataAtom&, platform::TK8CacheItem& row) { return ProjectDynamicFilter(row); }, this);
    else if (cs.ColumnID() == 65)
        atom.SetUserDynamicFilter(
            [this](platform::TBaseDataAtom&, platform::TK8CacheItem& row) { return TgtProjDynamicFilter(row); }, this);
}

bool TXMZJProjAuditModel::ProjectDynamicFilter(platform::TK8CacheItem& row) { return RowFlag(row, "IsAudit"); }

// Both flags are required here, while the filter of the same name in the disbursement model asks
// for IsUsed alone.
bool TXMZJProjAuditModel::TgtProjDynamicFilter(platform::TK8CacheItem& row) {
    return RowFlag(row, "IsUsed") && RowFlag(row, "IsAudit");
}
TXMZJTables TXMZJPactAuditModel::Tables() const { return {tbl_JJ_PactAudit_H, tbl_JJ_PactAudit_I}; }
// The detail table is given as 0. The code of this model and of the one derived from it writes
// head fields only.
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

// The detail rows are filled from contract terms by the selected hooks below, so the contract
// selection is shown and the buttons that add, insert or delete rows by hand are hidden.
void TXMZJPactAuditModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJTabledModel::AfterDefineAction(item);
    if (item.ActionID == xaContractSelect) item.Visible = true;
    else if (item.ActionID == xaProjInfos || item.ActionID == platform::baDeleteRow ||
             item.ActionID == platform::baAddRow || item.ActionID == platform::baInsertRow)
        item.Visible = false;
}

void TXMZJPayAuditYXRModel::DefineActionData(platform::TActionItemDefiner& definer) {
    TXMZJPayAuditModel::DefineActionData(definer);
    // This item is added after the inherited definition has run, so it is passed to
    // AfterDefineAction by hand. That call is what makes the contract terms action visible.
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

// ==== budget targets

void TXMZJProjTgtModel::AfterAdd() {
    TXMZJTabledModel::AfterAdd();
    XMZJYearFromBillDate(*this);
}

// A target project picked in the head rebuilds the detail rows; one picked in a detail row only
// completes that row. Nothing is copied when there is no current row or when the atom yields no
// chosen record.
void TXMZJProjTgtModel::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                             platform::TBaseDataVisualAtom& atom) {
    TXMZJTabledModel::CCSAfterQueryRefData(table, cs, atom);
    if (&cs.Owner() == &GetMasterCtrlColumnSets() && cs.ColumnID() == xc_TgtProjCode) {
        FetchMXTgtProject();
    } else if (HasDetail() && &cs.Owner() == &GetDetailCtrlColumnSets() && cs.ColumnID() == xc_ITgtProjCode) {
        platform::TK8CacheItem* row = GetDetailCtrlColumnSets().CurrentItem();
        platform::TK8CacheItem* picked = FetchCacheItem(&atom);
        if (!row || !picked) return;
        // The picked target project and the row use the same column names for these references, so
        // each entry describes both sides of the copy.
        for (const TXMZJRef& ref : kSubjectRefs) XMZJSetReference(*row, ref, *picked, ref);
        RefreshDataObj(GetDetailCtrlColumnSets().TableID());
    }
}

// Fills the detail rows with the target projects below the one in the head, found by code prefix.
// For head code "12" the rows are "1201" and "120101" but not "12" itself, so deeper levels come
// along too. An emptied code clears the rows, and a project with nothing below it becomes the
// single row.
void TXMZJProjTgtModel::FetchMXTgtProject() {
    const bool reset = BillDataObj().DetailCount() > 0;
    const std::string code = XMZJHead(*this, "TgtProjCode").AsString();
    if (code.empty()) {
        if (reset) ResetDetailData();
        return;
    }
    // The outer joins keep a target project whose subject, way or area is not set; with inner
    // joins it would vanish from the list. The joined tables all have RwID, StdCode and StdName,
    // so the aliases are needed to tell their columns apart in the answer.
    auto rs = OpenRecordSet(
        " select T.RwID,T.StdCode,T.StdName,KM.StdName KMName,\r\n GNKM.RwID GNKMID,GNKM.StdCode GNKMCode,GNKM.StdName "
        "GNKMName,\r\n JJKM.RwID JJKMID,JJKM.StdCode JJKMCode,JJKM.StdName JJKMName,\r\n HY.RwID HYID,HY.StdCode "
        "HYCode,HY.StdName HYName,\r\n DQ.RwID DQID,DQ.StdCode DQCode,DQ.StdName DQName\r\n from JC_TargetProj T\r\n "
        "left outer join JC_BudgetKM KM on KM.RwID = T.KMID\r\n left outer join JC_FuncKM GNKM on GNKM.RwID = "
        "T.FuncKMID\r\n left outer join JC_EconomicKM JJKM on JJKM.RwID = T.EconomicKMID\r\n left outer join JC_ProjWay "
        "HY on HY.RwID = T.WayID\r\n left outer join JC_BuildArea DQ on DQ.RwID = T.AreaID\r\n where T.StdCode like " +
        platform::QuotedStr(code + "%") + " and T.StdCode <> " + platform::QuotedStr(code) + " ");
    // OpenRecordSet may answer nullptr. That case and an empty answer are both handled as a
    // project with nothing below it.
    const int rows = rs ? rs->RecordCount() : 0;
    if (rows == 0) {
        // A leaf: the chosen target project itself.
        platform::TK8CacheItem* self =
            GetK8Context().LookUpBaseData(tbl_JC_TargetProj, platform::bcRwID, XMZJHead(*this, "TgtProjID").AsVariant());
        // One row is requested whatever the look-up gave. If the chosen project is not found in
        // the base data, the row stays unfilled instead of the code reading a null record.
        XMZJRefillDetails(*this, reset, 1, [&](platform::TK8CacheItem& row, int) {
            if (!self) return;
            XMZJSetReference(row, kRowTarget, *self, {"RwID", "StdCode", "StdName"});
            row.FieldByName("KMName").SetAsString(self->FieldByName("KMName").AsString());
            for (const TXMZJRef& ref : kSubjectRefs) XMZJSetReference(row, ref, *self, ref);
        });
        return;
    }
    rs->First();
    // The row number is ignored because the record set keeps its own position. First before the
    // refill and Next at the end of each row hold the two in step, so the filling must run once
    // per row and in order.
    XMZJRefillDetails(*this, reset, rows, [&](platform::TK8CacheItem& row, int) {
        // Source and destination columns are paired by position, 15 on each side. The loop takes
        // its bound from this list, so a column added to one list must be added to the other at
        // the same place; KMName is copied separately below.
        const char* const from[] = {"RwID",     "StdCode",  "StdName",  "GNKMID", "GNKMCode", "GNKMName",
                                    "JJKMID",   "JJKMCode", "JJKMName", "HYID",   "HYCode",   "HYName",
                                    "DQID",     "DQCode",   "DQName"};
        const char* const to[] = {"ITgtProjID",   "ITgtProjCode",   "ITgtProjName", "FuncKMID", "FuncKMCode",
                                  "FuncKMName",   "EconomicKMID",   "EconomicKMCode", "EconomicKMName", "WayID",
                                  "WayCode",      "WayName",        "AreaID",       "AreaCode", "AreaName"};
        for (size_t i = 0; i < std::size(from); ++i) row.FieldByName(to[i]).SetAsVariant(rs->FieldByName(from[i]).Value());
        row.FieldByName("KMName").SetAsVariant(rs->FieldByName("KMName").Value());
        rs->Next();
    });
}

// A target bill may be unconfirmed only while no disbursement row points at one of its rows. The
// link is the row id that DoProjTgtSelected stores in IvstPlanID. A query without a value counts
// as 0 and lets the operation go on.
bool TXMZJProjTgtDownModel::CanUnVlidtd() {
    // The disbursement keeps in IvstPlanID the target row it was made from.
    auto count = XMZJOpenValue(*this, fmt::format("select count(*) from JJ_ProjBdgtPay_I I\r\ninner join JJ_ProjTgt_I T "
                                                  "on T.RwID = I.IvstPlanID\r\nwhere T.MstrID = {}",
                                                  XMZJHead(*this, "RwID").AsInteger()));
    if (count.value_or(0) > 0) {
        platform::K8MsgHint("该单据已被资金拨付引用，不能反确认！");
        return false;
    }
    return true;
}

// ==== budget fund disbursement

void TXMZJProjBdgtPayModel::AfterAdd() {
    TXMZJTabledModel::AfterAdd();
    XMZJYearFromBillDate(*this);
}

// In edition C a changed criterion refreshes the detail rows by a selection without a dialog. It
// happens only while the bill is new or being edited, so that showing a stored bill does not
// replace its rows, and only while filling_ is true, so that the head fields copied from a plan do
// not start the next selection.
void TXMZJProjBdgtPayModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TXMZJTabledModel::CCSValueChangeEvent(table, cs);
    const uint8_t state = GetBillState();
    if (!filling_ || Reinited() || (state != platform::bsNew && state != platform::bsEditing)) return;
    if (&cs.Owner() != &GetMasterCtrlColumnSets()) return;
    // The bill date counts whatever its value, because DoIvstPlanSelecting takes the plan year
    // from it. Columns 32 and 34 count only when filled, so clearing one of them leaves the rows
    // as they are.
    const bool criterion = cs.ColumnID() == platform::bcBillDate ||
                           ((cs.ColumnID() == 32 || cs.ColumnID() == 34) && !cs.Field().AsString().empty());
    if (criterion && GetK8Context().GetAppFlag(projfund_jobs::AppVer_XMZJC)) XMZJSelectIvstPlan(false, "");
}

// index_ notes that the detail grid moved to a row. CCSAfterQueryRefData uses the note up when it
// fetches the build unit, and sets it to -1.
void TXMZJProjBdgtPayModel::CCSDataIndexChangeEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index) {
    TXMZJTabledModel::CCSDataIndexChangeEvent(table, sets, index);
    if (HasDetail() && &sets == &GetDetailCtrlColumnSets()) index_ = index;
}

bool TXMZJProjBdgtPayModel::TgtProjDynamicFilter(platform::TK8CacheItem& row) {
    platform::TQELPrmtrObjFld used = row.FindField("IsUsed");
    return used.Item() && used.AsBoolean();
}

void TXMZJProjBdgtPayModel::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                  platform::TBaseDataVisualAtom& atom, bool& accept) {
    TXMZJTabledModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    if (&cs.Owner() == &GetMasterCtrlColumnSets() && cs.ColumnID() == 61)
        atom.SetUserDynamicFilter(
            [this](platform::TBaseDataAtom&, platform::TK8CacheItem& row) { return TgtProjDynamicFilter(row); }, this);
}

void TXMZJProjBdgtPayModel::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                 platform::TBaseDataVisualAtom& atom) {
    TXMZJTabledModel::CCSAfterQueryRefData(table, cs, atom);
    // Only picks in detail rows are handled here; a head pick or a bill without details leaves at
    // once.
    if (!HasDetail() || &cs.Owner() != &GetDetailCtrlColumnSets()) return;
    platform::TK8CacheItem* row = GetDetailCtrlColumnSets().CurrentItem();
    if (!row) return;
    // Column 33 brings in the project's build unit, in edition C only. Resetting index_ to -1
    // means the fetch happens once per move of the detail index: a second pick in the same row
    // leaves the unit fields alone until the index changes again.
    if (cs.ColumnID() == 33 && index_ >= 0 && GetK8Context().GetAppFlag(projfund_jobs::AppVer_XMZJC)) {
        FetchProjectBuildUnit(*row);
        RefreshDataObj(GetDetailCtrlColumnSets().TableID());
        index_ = -1;
    } else if (cs.ColumnID() == 62) {
        if (platform::TK8CacheItem* picked = FetchCacheItem(&atom)) {
            // Only the first two entries of kSubjectRefs, FuncKM and EconomicKM, are copied. They
            // are addressed by position here and in DoProjTgtSelected, so the order of that table
            // must not change.
            XMZJSetReference(*row, kSubjectRefs[0], *picked, kSubjectRefs[0]);
            XMZJSetReference(*row, kSubjectRefs[1], *picked, kSubjectRefs[1]);
            RefreshDataObj(GetDetailCtrlColumnSets().TableID());
        }
    }
}

// The row's ProjID has to be set before the call, as the project is looked up by it. When no
// project is found, the unit fields keep their values. UtilText takes the project's full name, not
// the unit's.
void TXMZJProjBdgtPayModel::FetchProjectBuildUnit(platform::TK8CacheItem& row) {
    platform::TK8CacheItem* project = GetK8Context().LookUpBaseData(projfund_jobs::tbl_JC_Project, platform::bcRwID,
                                                                    row.FieldByName("ProjID").AsVariant());
    if (!project) return;
    XMZJSetReference(row, {"UtilID", "UtilCode", "UtilName"}, *project, {"BuildUnitID", "BuildUnitCode", "BuildUnitName"});
    row.FieldByName("UtilText").SetAsString(project->FieldByName("FullName").AsString());
}

void TXMZJProjBdgtPayModel::DoIvstPlanSelecting(projfund_jobs::TK8XMZJIvstPlanFilter& f, bool& cont) {
    TXMZJTabledModel::DoIvstPlanSelecting(f, cont);
    // Without a dialog nobody can tick lines, so all offered lines come checked.
    if (!f.Data.ShowDialog) f.GetIvstPlanI().Data.PreChecked = true;
    platform::TQELPrmtrObjFld date = GetMasterCacheItem()->FieldByColumnID(platform::bcBillDate);
    // A plan qualifies if it is confirmed, belongs to the year of the bill date and has at least
    // one line with money left. An empty bill date gives year 0. The same money test is set on the
    // lines below, because a qualifying plan can also hold lines that are used up.
    std::string c = fmt::format(" and RwID in (select distinct H.RwID from JJ_TgtProjIvstPlan_H H inner join "
                                "JJ_TgtProjIvstPlan_I I on H.RwID=I.MstrID where H.ConfirmFlag = 1 and I.UnAPRTMoney > 0 "
                                "and H.Year={})", date.IsNull() ? 0 : platform::YearOf(date.AsDateTime()));
    if (const std::string src = XMZJHead(*this, "MoneySrcCode").AsString(); !src.empty())
        c += XMZJPrefixCondition("MoneySrcCode", src);
    // The file code is matched anywhere in the column. ReplaceString keeps brackets literal:
    // "A[1]" becomes the pattern "%A[[]1]%", while the plain text would be read as a character set
    // and match "A1".
    if (const std::string file = XMZJHead(*this, "PlanFileCode").AsString(); !file.empty())
        c += fmt::format(" and FileCode like {} ", platform::QuotedStr("%" + ReplaceString(file) + "%"));
    f.GetIvstPlanH().Data.Condition = c;
    f.GetIvstPlanI().Data.Condition = " and UnAPRTMoney>0 ";
}

// The guard stands before the first write and lasts until the rows are filled. The head takes its
// file codes and money source from the first plan, even when several were chosen, while the rows
// come from the chosen lines of all of them. With no plan returned, the head fields stay.
void TXMZJProjBdgtPayModel::DoIvstPlanSelected(projfund_jobs::TK8XMZJIvstPlanFilter& f) {
    const TFilling filling(filling_);
    auto& plans = f.GetIvstPlanH();
    if (plans.Count() > 0) {
        platform::TK8CacheItem& plan = plans.GetIvstPlanHs(0);
        platform::TK8CacheItem& head = *GetMasterCacheItem();
        head.FieldByName("PlanFileCode").SetAsString(plan.FieldByName("FileCode").AsString());
        head.FieldByName("SupFileCode").SetAsString(plan.FieldByName("SupFileCode").AsString());
        XMZJSetReference(head, kMoneySource, plan, kMoneySource);
        RefreshDataObj(GetMasterCtrlColumnSets().TableID());
    }
    auto& lines = f.GetIvstPlanI();
    XMZJRefillDetails(*this, BillDataObj().DetailCount() > 0, lines.Count(), [&](platform::TK8CacheItem& row, int i) {
        platform::TK8CacheItem& line = lines.GetIvstPlanIs(i);
        XMZJSetReference(row, {"ProjID", "ProjCode", "ProjName"}, line, {"ProjID", "ProjCode", "ProjName"});
        row.FieldByName("ProjFullName").SetAsString(line.FieldByName("ProjFullName").AsString());
        // The helper serves here as a copy of three amounts: Money goes to Money1, APRTMoney to
        // Money2 and UnAPRTMoney to Money3. The row's own Money starts at 0, so the plan's figures
        // are shown beside it and not taken as the amount to pay.
        XMZJSetReference(row, {"Money1", "Money2", "Money3"}, line, {"Money", "APRTMoney", "UnAPRTMoney"});
        row.FieldByName("Money").SetAsFloat(0);
        // Holds the id of the plan line here, but the id of the target row when the rows come from
        // DoProjTgtSelected.
        row.FieldByName("IvstPlanID").SetAsInteger(line.FieldByName("RwID").AsInteger());
        // Must follow the copy of ProjID, which the look-up reads.
        FetchProjectBuildUnit(row);
    });
}

// Like the plan selection, this narrows the heads first and then the lines, with the same tests of
// direct and unpaid rows on both levels. The bill date plays no part here. Head fields left empty
// add no condition, so a blank bill is offered all confirmed targets with money left.
void TXMZJProjBdgtPayModel::DoProjTgtSelecting(projfund_jobs::TK8XMZJProjTgtDownFilter& f, bool& cont) {
    TXMZJTabledModel::DoProjTgtSelecting(f, cont);
    if (!f.Data.ShowDialog) f.GetProjTgtDownI().Data.PreChecked = true;
    std::string c = " and RwID in (select distinct H.RwID from JJ_ProjTgt_H H\r\n inner join JJ_ProjTgt_I I on H.RwID = "
                    "I.MstrID\r\n inner join JC_TargetProj T on T.RwID = I.ITgtProjID\r\n where H.ConfirmFlag = 1 and "
                    "T.IsDirect = 1 and I.UnPayMoney > 0)";
    if (const std::string v = XMZJHead(*this, "TgtProjCode").AsString(); !v.empty()) c += XMZJPrefixCondition("TgtProjCode", v);
    if (const std::string v = XMZJHead(*this, "MoneySrcCode").AsString(); !v.empty()) c += XMZJPrefixCondition("MoneySrcCode", v);
    // Each pair gives the target's column and the disbursement head's field. They differ in one
    // place: the target's FileCode is compared with TgtFileCode. DoProjTgtSelected copies the
    // codes back along the same pairs.
    const std::pair<const char*, const char*> documents[] = {
        {"ZIRFileCode", "ZIRFileCode"}, {"FGWFileCode", "FGWFileCode"}, {"FileCode", "TgtFileCode"}, {"CZJFileCode", "CZJFileCode"}};
    for (const auto& [column, field] : documents)
        if (const std::string v = XMZJHead(*this, field).AsString(); !v.empty())
            c += fmt::format(" and {} like {} ", column, platform::QuotedStr("%" + ReplaceString(v) + "%"));
    f.GetProjTgtDownH().Data.Condition = c;
    f.GetProjTgtDownI().Data.Condition = " and IsDirect = 1 and UnPayMoney > 0 ";
}

// Mirrors DoIvstPlanSelected: the guard covers all writes, the first target supplies the head, and
// the chosen lines supply the rows.
void TXMZJProjBdgtPayModel::DoProjTgtSelected(projfund_jobs::TK8XMZJProjTgtDownFilter& f) {
    const TFilling filling(filling_);
    auto& targets = f.GetProjTgtDownH();
    if (targets.Count() > 0) {
        platform::TK8CacheItem& target = targets.GetProjTgtDownHs(0);
        platform::TK8CacheItem& head = *GetMasterCacheItem();
        XMZJSetReference(head, {"TgtProjID", "TgtProjCode", "TgtProjName"}, target, {"TgtProjID", "TgtProjCode", "TgtProjName"});
        XMZJSetReference(head, kMoneySource, target, kMoneySource);
        // Three separate document codes are copied in one call; they are not an id, code and name
        // of one thing.
        XMZJSetReference(head, {"ZIRFileCode", "FGWFileCode", "TgtFileCode"}, target, {"ZIRFileCode", "FGWFileCode", "FileCode"});
        head.FieldByName("CZJFileCode").SetAsString(target.FieldByName("CZJFileCode").AsString());
        RefreshDataObj(GetMasterCtrlColumnSets().TableID());
    }
    auto& lines = f.GetProjTgtDownI();
    XMZJRefillDetails(*this, BillDataObj().DetailCount() > 0, lines.Count(), [&](platform::TK8CacheItem& row, int i) {
        platform::TK8CacheItem& line = lines.GetProjTgtDownIs(i);
        XMZJSetReference(row, kRowTarget, line, kRowTarget);
        XMZJSetReference(row, kSubjectRefs[0], line, kSubjectRefs[0]);
        XMZJSetReference(row, kSubjectRefs[1], line, kSubjectRefs[1]);
        XMZJSetReference(row, {"Money1", "Money2", "Money3"}, line, {"Money", "PayMoney", "UnPayMoney"});
        row.FieldByName("Money").SetAsFloat(0);
        // Keeps the id of the target row. TXMZJProjTgtDownModel::CanUnVlidtd searches for it to
        // refuse undoing a target that is already in use.
        row.FieldByName("IvstPlanID").SetAsInteger(line.FieldByName("RwID").AsInteger());
    });
}

// ==== reviews and approvals

void TXMZJPactAuditModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TXMZJTabledModel::CCSValueChangeEvent(table, cs);
    // Only head column 32 starts the contract selection, and only with a value in it; clearing the
    // field leaves the contract data in place.
    if (Reinited() || &cs.Owner() != &GetMasterCtrlColumnSets() || cs.ColumnID() != 32) return;
    if (!cs.Field().AsString().empty()) XMZJSelectContractRoll(false, "");
}

void TXMZJPactAuditModel::DoContractRollSelecting(projfund_jobs::TK8XMZJContractFilter& f, bool& cont) {
    TXMZJTabledModel::DoContractRollSelecting(f, cont);
    std::string c = " and TotalMoney > 0 ";
    // Code and name are matched anywhere in the contract's own, so a part typed into the head is
    // enough. An empty field adds no condition.
    if (const std::string code = XMZJHead(*this, "PactCode").AsString(); !code.empty())
        c += fmt::format(" and MstrCode like {} ", platform::QuotedStr("%" + code + "%"));
    if (const std::string name = XMZJHead(*this, "PactName").AsString(); !name.empty())
        c += fmt::format(" and MstrName like {} ", platform::QuotedStr("%" + name + "%"));
    f.GetContractRollH().Data.Condition = c;
    auto& terms = f.GetContractRollI().Data;
    // The terms cannot be picked one by one: they come checked, so a chosen contract brings its
    // terms as a whole.
    terms.Selectable = terms.SingleSelect = false;
    terms.PreChecked = true;
}

void TXMZJPactAuditModel::DoContractRollSelected(projfund_jobs::TK8XMZJContractFilter& f) {
    auto& rolls = f.GetContractRollH();
    if (rolls.Count() > 0) {
        platform::TK8CacheItem& roll = rolls.GetContractRollHs(0);
        XMZJSetReference(*GetMasterCacheItem(), {"PactID", "PactCode", "PactName"}, roll,
                         {"MstrID", "MstrCode", "MstrName"});
        const double total = roll.FieldByName("TotalMoney").AsFloat();
        for (const char* amount : {"RepMoney", "AuditMoney", "ReduceMoney"}) XMZJHead(*this, amount).SetAsFloat(total);
        RefreshDataObj(GetMasterCtrlColumnSets().TableID());
    }
    auto& terms = f.GetContractRollI();
    if (terms.Count() == 0) return;  // without terms the rows stay as they are
    XMZJRefillDetails(*this, true, terms.Count(), [&](platform::TK8CacheItem& row, int i) {
        platform::TK8CacheItem& term = terms.GetContractRollIs(i);
        XMZJSetReference(row, {"ItemID", "ItemCode", "ItemName"}, term, {"ItemID", "ItemCode", "ItemName"});
        for (const char* amount : {"ItemMoney", "PayMoney", "UnPayMoney"})
            row.FieldByName(amount).SetAsFloat(term.FieldByName(amount).AsFloat());
        // A term with nothing left to pay takes its full amount as the reviewed one. With
        // ItemMoney 500 and UnPayMoney 0, AuditMoney becomes 500; with UnPayMoney 200 this code
        // does not set it.
        if (term.FieldByName("UnPayMoney").AsFloat() == 0)
            row.FieldByName("AuditMoney").SetAsFloat(term.FieldByName("ItemMoney").AsFloat());
    });
}

void TXMZJPactAuditModel::DoPactRollSelecting(projfund_jobs::TXMZJPactRollFilter& f, bool& cont) {
    TXMZJTabledModel::DoPactRollSelecting(f, cont);
    f.Data.Foldable = false;
    // Offers only terms without a reviewed amount. Here the code is matched from its start, while
    // the name may occur anywhere.
    std::string c = " and AuditMoney <= 0";
    if (const std::string code = XMZJHead(*this, "PactCode").AsString(); !code.empty())
        c += XMZJPrefixCondition("PactCode", code);
    if (const std::string name = XMZJHead(*this, "PactName").AsString(); !name.empty())
        c += fmt::format(" and PactName like {} ", platform::QuotedStr("%" + name + "%"));
    f.Data.Condition = c;
}

void TXMZJPactAuditModel::DoPactRollSelected(projfund_jobs::TXMZJPactRollFilter& f) {
    TXMZJTabledModel::DoPactRollSelected(f);
    // The contract term selection calls this hook also after a cancel, so an empty result must
    // leave the bill untouched.
    if (f.Count() == 0) return;
    platform::TK8CacheItem& first = f.GetPactRolls(0);
    XMZJSetReference(*GetMasterCacheItem(), {"PactID", "PactCode", "PactName"}, first, {"PactID", "PactCode", "PactName"});
    // The contract total is read from the first term and not added up over the terms, since
    // TotalMoney belongs to the contract and not to a single term.
    for (const char* amount : {"RepMoney", "AuditMoney"})
        XMZJHead(*this, amount).SetAsFloat(first.FieldByName("TotalMoney").AsFloat());
    // A term the payment roll holds as paid in full is not reviewed again; a
    // failing look-up counts as not settled.
    std::vector<platform::TK8CacheItem*> open;
    // The unsettled terms are gathered before the refill because the number of rows has to be
    // known when it starts. The list holds pointers to rows owned by the selection, so it is valid
    // only while the selection is unchanged. Each term costs one query.
    for (int i = 0; i < f.Count(); ++i) {
        platform::TK8CacheItem& term = f.GetPactRolls(i);
        const auto settled = XMZJTryOpenRow(
            *this, fmt::format("select * from JJ_PayRoll where ProjectID = {0} and PayID = {1} and PayMoney > 0 and "
                               "UnPayMoney=0",
                               term.FieldByName("ProjectID").AsInteger(), term.FieldByName("FKLXID").AsInteger()));
        if (!settled) open.push_back(&term);
    }
    // The row number is an index into the filtered list, not into the selection: if the second of
    // three terms is settled, row 1 takes the third term.
    XMZJRefillDetails(*this, true, int(open.size()), [&](platform::TK8CacheItem& row, int i) {
        platform::TK8CacheItem& term = *open[size_t(i)];
        XMZJSetReference(row, {"ItemID", "ItemCode", "ItemName"}, term, {"FKLXID", "FKLXCode", "FKLXName"});
        const double money = term.FieldByName("Money").AsFloat();
        row.FieldByName("ItemMoney").SetAsFloat(money);
        row.FieldByName("PayMoney").SetAsFloat(term.FieldByName("PayMoney").AsFloat());
        row.FieldByName("UnPayMoney").SetAsFloat(term.FieldByName("UnPayMoney").AsFloat());
        if (term.FieldByName("UnPayMoney").AsFloat() == 0) row.FieldByName("AuditMoney").SetAsFloat(money);
    });
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
}

void TXMZJPayAuditModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TXMZJTabledModel::CCSValueChangeEvent(table, cs);
    const uint8_t state = GetBillState();
    // Outside a new or edited bill the stored figures must stay as they were saved, so nothing is
    // recomputed.
    if (Reinited() || (state != platform::bsNew && state != platform::bsEditing)) return;
    if (&cs.Owner() != &GetMasterCtrlColumnSets() || cs.ColumnID() != 40) return;
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    // The change of column 40 is the trigger, but the project is read from column 39, which must
    // already hold the new project by then. Columns 54 and 56 then get the project's plan money
    // and the sum of its other requests.
    const int32_t project = head.FieldByColumnID(39).AsInteger();
    head.FieldByColumnID(54).SetAsFloat(GetProjPlanMoney(project));
    head.FieldByColumnID(56).SetAsFloat(GetPreReqMoney(project));
    RefreshDataObj(head.TableID());
}

// Replaces the inherited reaction: only head column 61 acts, and it fetches the contract terms
// without a dialog.
void TXMZJPayAuditYXRModel::CCSValueChangeEvent(uint32_t, platform::TK8CtrlColumnSet& cs) {
    if (&cs.Owner() == &GetMasterCtrlColumnSets() && cs.ColumnID() == 61) XMZJSelectPactRoll(false, "");
}

void TXMZJPayAuditYXRModel::DoPactRollSelecting(projfund_jobs::TXMZJPactRollFilter& f, bool& cont) {
    TXMZJPayAuditModel::DoPactRollSelecting(f, cont);
    const std::string code = XMZJHead(*this, "PactCode").AsString();
    // Without a dialog the code must match exactly, as nobody could sort out wrong hits. With a
    // dialog it is a prefix, so "HT1" also offers "HT10".
    f.Data.Condition = f.Data.Silent ? " and PactCode=" + platform::QuotedStr(code)
                                     : " and PactCode like " + platform::QuotedStr(code + "%");
}

// Merges the chosen terms into the head, since this bill has no detail rows. References and
// PactMoney are overwritten by each term, so the last one stays, while the amounts are added up:
// terms with PayMoney 100 and 250 leave CurMoney and AddMoney at 350.
void TXMZJPayAuditYXRModel::DoPactRollSelected(projfund_jobs::TXMZJPactRollFilter& f) {
    TXMZJPayAuditModel::DoPactRollSelected(f);
    if (f.Count() == 0) return;
    platform::TK8CacheItem& head = *GetMasterCacheItem();
    platform::Currency request;
    for (int i = 0; i < f.Count(); ++i) {
        platform::TK8CacheItem& term = f.GetPactRolls(i);
        XMZJSetReference(head, {"PactID", "PactCode", "PactName"}, term, {"PactID", "PactCode", "PactName"});
        XMZJSetReference(head, {"ProjectID", "ProjectCode", "ProjectName"}, term,
                         {"ProjectID", "ProjectCode", "ProjectName"});
        XMZJSetReference(head, {"CstUnitID", "CstUnitCode", "CstUnitName"}, term,
                         {"CstUnitID", "CstUnitCode", "CstUnitName"});
        head.FieldByName("PactMoney").SetAsFloat(term.FieldByName("TotalMoney").AsFloat());
        // The sum is kept in the money type and converted only when it is written to a field, so
        // cents do not drift over many terms.
        request += platform::MoneyOf(term.FieldByName("PayMoney").AsFloat());
        head.FieldByName("CurMoney").SetAsFloat(request.ToDouble());
        head.FieldByName("AddMoney").SetAsFloat(request.ToDouble());
    }
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
}

// The bill's own id is left out so that its stored amount does not count as an earlier request.
// SQL gives NULL for a sum over no rows; an answer without a value becomes 0.
double TXMZJPayAuditModel::GetPreReqMoney(int32_t project) {
    return XMZJOpenValue(*this, fmt::format(" select sum(CurMoney) PPMoney from JJ_PayAudit_H where ProjectID = {0}   and "
                                            "RwID <> {1}", project, XMZJHead(*this, "RwID").AsInteger()))
        .value_or(0);
}

// ==== registration

TXMZJModelUnit& XMZJBillsUnit() {
    // Being local to the function, the unit is built at the first call, which keeps it independent
    // of the order in which source files are initialised. A new model class of this file needs an
    // entry in the list to be registered.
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
// Exists for its side effect: initialising this constant while the module loads calls Initialize.
// The comma expression supplies the value, as the result of the call is not used.
const bool kBillsLoaded = (XMZJBillsUnit().Initialize(), true);
}  // namespace

}  // namespace projfund_models
