/*
 * Drives a project-funds bill on the client: its toolbar, the picks from upstream bills, the money
 * limits, confirming and auditing, and the project fields shared by head and details. Bound
 * actions arrive in handlers that set Enabled in mode 1 and do the work in mode 2. The picks run
 * through two templates that call a selecting hook, show a filter object and hand it to a selected
 * hook. Confirm and audit fill a call record from the head, send it to the service and write the
 * new state into the open bill once no message comes back. ItemProjects decides whether detail
 * rows may hold projects of their own or take the head's on saving.
 */
#include "K8_Util_XMZJModel.h"

#include <fmt/format.h>

#include "K8_Job_XMZJBill.h"
#include "K8_Util_XMZJ_UI.h"
#include "K8_Util_XMZJ_Filter.h"
#include "platform/core/errors.h"
#include "platform/core/money.h"
#include "platform/core/text.h"
#include "platform/billdesign/billview.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/data/xmzjctrlitem.h"
#include "platform/remote/request.h"
#include "platform/remote/sqlcallinfo.h"
#include "platform/screens/msgbox.h"

namespace projfund_models {

using platform::TK8CacheItem;
using platform::TK8CtrlColumnSet;
using platform::TK8CtrlColumnSets;
using platform::TQELPrmtrObjFld;

namespace {

// A field of the row when the row has the column (an unbound field otherwise).
bool HasXMZJField(TQELPrmtrObjFld& f) { return f.Item() != nullptr; }

// Whether cs is the code part of its reference group and named so.
bool IsCodePartNamed(TK8CtrlColumnSet& cs, std::string_view name) {
    // For a column in a group the name is compared with the group's code part, not with cs, so
    // other members of that group answer true as well. A caller that means the code column itself
    // has to compare column ids too, as CCSValueChangeEvent does for the head.
    TK8CtrlColumnSet* code = cs.LinkGroup() ? cs.Owner().CodePart(cs.LinkGroup()) : &cs;
    return code && platform::SameText(code->FieldName(), name);
}

}  // namespace

TXMZJBusinessModel::TXMZJBusinessModel() = default;
TXMZJBusinessModel::~TXMZJBusinessModel() = default;

// ---- helpers

TQELPrmtrObjFld* TXMZJBusinessModel::FindFieldByName(TK8CtrlColumnSets& sets, std::string_view name) {
    return sets.FindField(name);
}

TK8CtrlColumnSet* TXMZJBusinessModel::FindColumnSetByName(TK8CtrlColumnSets& sets, std::string_view name) {
    // The sets are looked up by column id, so the name is first turned into an id through the
    // table label; a name the label does not know gives null.
    const platform::TQELDBColumnLabel* column = sets.TableLabel().FindColumnLabelByName(name);
    return column ? sets.FindColumnSet(column->ColumnID()) : nullptr;
}

// Null comes back for any object that is not a TBaseDataFilterAtom, a null object included,
// because the cast yields null for both.
TK8CacheItem* TXMZJBusinessModel::FetchCacheItem(platform::TQELBase* object) {
    auto* atom = dynamic_cast<platform::TBaseDataFilterAtom*>(object);
    return atom ? atom->CacheItem() : nullptr;
}

// Prepares text for a SQL LIKE pattern, where an opening bracket would start a character set. Each
// one is wrapped in a set of its own: "A[1]" becomes "A[[]1]", which matches the literal text. All
// other characters pass through unchanged, and text without a bracket is returned as it came.
std::string TXMZJBusinessModel::ReplaceString(const std::string& text) {
    if (text.find('[') == std::string::npos) return text;
    std::string out;
    for (char c : text) {
        if (c == '[') out += "[[]";
        else out += c;
    }
    return out;
}

// Runs one statement through the default service and hands back the first record set. The result
// is null when the call returns no sets, so callers test the pointer before asking for Eof or a
// field.
platform::IQELRecordSet TXMZJBusinessModel::OpenRecordSet(const std::string& sql, bool needRecordSet) {
    platform::TK8SQLRSSmplCallInfo call;
    call.SQL = sql;
    call.NeedRecordSet = needRecordSet;
    auto sets = platform::SimpleCall(call, 0, GetDefaultSvcID(), {}, projfund_jobs::XMZJCallFlags);
    // The message is handled before the sets are looked at, so a failed statement reaches the user
    // rather than passing as an empty result.
    if (!call.Msg.empty()) platform::RaiseMsgToUI(call.Msg);
    return sets.empty() ? nullptr : sets.front();
}

// Null when no head is loaded or the head has no such column. The bill kinds differ in their
// columns, so callers test the pointer and skip what their kind lacks.
TQELPrmtrObjFld* TXMZJBusinessModel::HeadField(std::string_view name) {
    return GetMasterCacheItem() ? GetMasterCtrlColumnSets().FindField(name) : nullptr;
}

TQELPrmtrObjFld* TXMZJBusinessModel::HeadField(int16_t columnID) {
    return GetMasterCacheItem() ? GetMasterCtrlColumnSets().FindField(columnID) : nullptr;
}

// ---- actions

void TXMZJBusinessModel::DefineActionData(platform::TActionItemDefiner& definer) {
    // Items and separators added through these two helpers pass through AfterDefineAction, which
    // is where a model can still adjust them. The last argument is the initial visibility.
    auto add = [&](int id, const char* caption, int image, const char* shortcut, bool visible) {
        AfterDefineAction(definer.AddItem(id, caption, image, shortcut, visible));
    };
    auto separator = [&] { AfterDefineAction(definer.AddSeparator()); };
    add(platform::baAdd, "新增", 45, "Ctrl+N", true);
    definer.RegLiquidateActionData(1);
    add(platform::baModify, "修改", 42, "Ctrl+E", true);
    add(platform::baDelete, "删除", 33, "Ctrl+D", true);
    // The hidden items reuse keys: Ctrl+N also belongs to baAdd, Ctrl+S to both save items, and
    // Ctrl+R to two of the picks. A model that makes one visible has to hide or rekey its partner.
    add(xaIvstPlanSelect, "投资", 48, "Ctrl+N", false);
    add(xaProjTgtSelect, "指标", 48, "Ctrl+B", false);
    add(xaProjInvestPlanSelect, "投资计划", 48, "Ctrl+H", false);
    add(xaMoneyApplySelect, "用款申请", 48, "Ctrl+R", false);
    add(xaVlidtd, "确认", 44, "Ctrl+Q", true);
    add(xaMoneyState, "用款资料查询", 54, "Ctrl+K", false);
    add(xaMoneyReply, "金额批复", 27, "Ctrl+M", false);
    add(xaAudit, "审批", 77, "Ctrl+A", false);
    add(xaUnAudit, "反审批", 77, "Ctrl+Y", false);
    add(xaContractSelect, "主合同", 48, "Ctrl+T", false);
    add(xaPayApplySelect, "请款单", 48, "Ctrl+R", false);
    add(xaCheck, "审计", 45, "Ctrl+G", false);
    separator();
    add(platform::baSave, "保存", 13, "Ctrl+S", true);
    add(xaSave, "保存", 13, "Ctrl+S", false);
    add(xaProjInfos, "提示", 21, "Ctrl+J", false);
    add(platform::baAttachments, "附件", 20, "", true);
    definer.RegPrintActionData(2);
    separator();
    // A bill with lines: a person adds and inserts them as removes them.
    add(platform::baAddRow, "增行", 66, "", HasDetail());
    add(platform::baInsertRow, "插行", 62, "", HasDetail());
    add(platform::baDeleteRow, "删行", 61, "", true);
    separator();
    add(platform::baFirst, "首张", 57, "Ctrl+F11", true);
    add(platform::baPrior, "上张", 56, "F11", true);
    add(platform::baNext, "下张", 58, "F12", true);
    add(platform::baLast, "末张", 55, "Ctrl+F12", true);
    add(platform::baLocate, "定位", 22, "Ctrl+F", true);
    add(platform::baRefresh, "刷新", 37, "F5", true);
    separator();
    add(platform::baClose, "关闭", 21, "ESC", true);
}

void TXMZJBusinessModel::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TAllFunctionBillBusinessModel::DefineObjFilter(d);
    // Wraps a member function as an action callback. The handler is copied into the lambda, while
    // the model is held as a bare pointer, so the bindings must not outlive it.
    auto bind = [this](int id, void (TXMZJBusinessModel::*handler)(platform::TQELUIActionInfo&, int)) {
        BindAction(id, [this, handler](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
            (this->*handler)(info, mode);
        });
    };
    bind(xaVlidtd, &TXMZJBusinessModel::OnVlidtdActionExecute);
    bind(xaUnVlidtd, &TXMZJBusinessModel::OnUnVlidtdActionExecute);
    bind(xaAcsris, &TXMZJBusinessModel::OnAcsrisExecute);
    bind(xaProjInfos, &TXMZJBusinessModel::OnProjInfosExecute);
    bind(xaAudit, &TXMZJBusinessModel::OnAuditActionExecute);
    bind(xaUnAudit, &TXMZJBusinessModel::OnUnAuditActionExecute);
    // Pairs each pick action with the method that runs it; a new pick needs a line here and a
    // definition in the toolbar if it is to have a button.
    const std::pair<int, void (TXMZJBusinessModel::*)(bool, const std::string&)> selections[] = {
        {xaPactSelect, &TXMZJBusinessModel::XMZJSelectPactRoll},
        {xaProjReqSelect, &TXMZJBusinessModel::XMZJSelectProjReq},
        {xaContractSelect, &TXMZJBusinessModel::XMZJSelectContractRoll},
        {xaPayApplySelect, &TXMZJBusinessModel::XMZJSelectPayApply},
        {xaIvstPlanSelect, &TXMZJBusinessModel::XMZJSelectIvstPlan},
        {xaProjTgtSelect, &TXMZJBusinessModel::XMZJSelectProjTgt},
        {xaProjInvestPlanSelect, &TXMZJBusinessModel::XMZJSelectProjInvestPlan},
        {xaMoneyApplySelect, &TXMZJBusinessModel::XMZJSelectMoneyApply},
    };
    for (const auto& [id, routine] : selections) {
        // The investment plan pick is the one that also demands an unconfirmed head; the others
        // look at the bill state alone.
        const bool unconfirmed = id == xaProjInvestPlanSelect;
        // The routine is copied into the lambda because the table it comes from is a local that is
        // gone when the action fires.
        BindAction(id, [this, routine = routine, unconfirmed](platform::TBizModel&, platform::TQELUIActionInfo& info,
                                                              int mode) {
            OnSelectActionExecute(info, mode, routine, unconfirmed);
        });
    }
}

void TXMZJBusinessModel::OnSelectActionExecute(platform::TQELUIActionInfo& info, int mode,
                                               void (TXMZJBusinessModel::*routine)(bool, const std::string&),
                                               bool needsUnconfirmed) {
    // Picks are open while the bill is new or being edited, since they fill it. With
    // needsUnconfirmed a head that has no ConfirmFlag column keeps the action disabled, the same
    // as a confirmed one.
    if (mode == 1) {
        const uint8_t state = GetBillState();
        bool enabled = state == platform::bsNew || state == platform::bsEditing;
        if (needsUnconfirmed) {
            TQELPrmtrObjFld* flag = HeadField("ConfirmFlag");
            enabled = enabled && flag && !flag->AsBoolean();
        }
        info.Enabled = enabled;
    } else if (mode == 2) {
        (this->*routine)(true, "");
    }
}

void TXMZJBusinessModel::OnAcsrisExecute(platform::TQELUIActionInfo& info, int mode) {
    TQELPrmtrObjFld* id = HeadField(int16_t(platform::bcRwID));
    if (mode == 1) {
        // An unsaved bill has no row id yet, and the filter below needs one to say which row of
        // which table it is for.
        info.Enabled = id && id->AsInteger() > 0;
    } else if (mode == 2 && id) {
        projfund_jobs::TXMZJAcsrisFilter filter;
        filter.Data.TableID = int32_t(GetMasterCtrlColumnSets().TableID());
        filter.Data.RowID = id->AsInteger();
        DoFilterObject(filter, 1);
    }
}

void TXMZJBusinessModel::OnProjInfosExecute(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) {
        info.Enabled = true;
        return;
    }
    if (mode != 2) return;
    // Bill kinds name their project code column differently, so ProjectCode is tried first and
    // ProjCode second. A head with neither leaves the action without effect.
    TQELPrmtrObjFld* code = HeadField("ProjectCode");
    if (!code) code = HeadField("ProjCode");
    if (!code) return;
    projfund_jobs::TXMZJProjInfosFilter filter;
    filter.Data.ProjectCode = code->AsString();
    DoFilterObject(filter, 1);
}

// ---- upstream selections

namespace {

// A grouped selection: the selected hook runs also after a cancel.
template <class F, class Selecting, class Selected>
void XMZJGroupedSelect(TXMZJBusinessModel& model, bool showDialog, const std::string& condition, Selecting selecting,
                       Selected selected) {
    // The condition and the silent mode are set before the selecting hook runs, so the hook can
    // still change both. If it clears cont, neither the filter object nor the selected hook runs.
    // There is no test for a cancel here, so the selected hook has to find out from the filter
    // whether anything was picked.
    F filter;
    filter.Data.Silent = !showDialog;
    filter.Data.Condition = condition;
    bool cont = true;
    selecting(filter, cont);
    if (!cont) return;
    model.DoFilterObject(filter, 1, 0);
    selected(filter);
}

// A header/item selection: the selected hook runs unless the dialog was cancelled.
template <class F, class Selecting, class Selected>
void XMZJHeadItemSelect(TXMZJBusinessModel& model, bool showDialog, const std::string& condition, uint32_t headTable,
                        Selecting selecting, Selected selected) {
    F filter;
    filter.Data.ShowDialog = showDialog;
    // The condition belongs to the header list and is dropped when the filter has none. A
    // headTable of 0 leaves the table the filter object chose itself; the contract and payment
    // application picks pass theirs explicitly.
    if (auto* head = filter.HeaderList()) {
        head->Data.Condition = condition;
        if (headTable) head->Data.TableID = int32_t(headTable);
    }
    bool cont = true;
    selecting(filter, cont);
    if (!cont) return;
    model.DoFilterObject(filter, 1, 0);
    // Unlike the grouped pick, a cancelled dialog ends here, so these selected hooks may count on
    // a choice having been made.
    if (!filter.Data.Cancelled) selected(filter);
}

}  // namespace

void TXMZJBusinessModel::XMZJSelectPactRoll(bool showDialog, const std::string& condition) {
    using F = projfund_jobs::TXMZJPactRollFilter;
    XMZJGroupedSelect<F>(*this, showDialog, condition, [this](F& f, bool& c) { DoPactRollSelecting(f, c); },
                         [this](F& f) { DoPactRollSelected(f); });
}

void TXMZJBusinessModel::XMZJSelectProjReq(bool showDialog, const std::string& condition) {
    using F = projfund_jobs::TXMZJProjReqFilter;
    XMZJGroupedSelect<F>(*this, showDialog, condition, [this](F& f, bool& c) { DoProjReqSelecting(f, c); },
                         [this](F& f) { DoProjReqSelected(f); });
}

void TXMZJBusinessModel::XMZJSelectContractRoll(bool showDialog, const std::string& condition) {
    using F = projfund_jobs::TK8XMZJContractFilter;
    // The contracts are read from the contract roll's head table, not from the contract bills.
    XMZJHeadItemSelect<F>(*this, showDialog, condition, projfund_jobs::tbl_JJ_ContractRoll_H,
                          [this](F& f, bool& c) { DoContractRollSelecting(f, c); },
                          [this](F& f) { DoContractRollSelected(f); });
}

void TXMZJBusinessModel::XMZJSelectPayApply(bool showDialog, const std::string& condition) {
    using F = projfund_jobs::TK8XMZJPayApplyFilter;
    XMZJHeadItemSelect<F>(*this, showDialog, condition, projfund_jobs::tbl_JJ_PayApply_H,
                          [this](F& f, bool& c) { DoPayApplySelecting(f, c); },
                          [this](F& f) {
                              // Both hooks get the same filter, the application's first and the
                              // contract roll's after it, so the second can build on what the
                              // first put into the bill. Neither runs after a cancel.
                              DoPayApplySelected(f);
                              DoSelectContractRoll(f);
                          });
}

void TXMZJBusinessModel::XMZJSelectIvstPlan(bool showDialog, const std::string& condition) {
    using F = projfund_jobs::TK8XMZJIvstPlanFilter;
    XMZJHeadItemSelect<F>(*this, showDialog, condition, 0, [this](F& f, bool& c) { DoIvstPlanSelecting(f, c); },
                          [this](F& f) { DoIvstPlanSelected(f); });
}

void TXMZJBusinessModel::XMZJSelectProjInvestPlan(bool showDialog, const std::string& condition) {
    using F = projfund_jobs::TK8XMZJProjInvestPlanFilter;
    XMZJHeadItemSelect<F>(*this, showDialog, condition, 0,
                          [this](F& f, bool& c) { DoProjInvestPlanSelecting(f, c); },
                          [this](F& f) { DoProjInvestPlanSelected(f); });
}

void TXMZJBusinessModel::XMZJSelectMoneyApply(bool showDialog, const std::string& condition) {
    using F = projfund_jobs::TK8XMZJMoneyApplyFilter;
    XMZJHeadItemSelect<F>(*this, showDialog, condition, 0, [this](F& f, bool& c) { DoMoneyApplySelecting(f, c); },
                          [this](F& f) { DoMoneyApplySelected(f); });
}

void TXMZJBusinessModel::XMZJSelectProjTgt(bool showDialog, const std::string& condition) {
    using F = projfund_jobs::TK8XMZJProjTgtDownFilter;
    XMZJHeadItemSelect<F>(*this, showDialog, condition, 0, [this](F& f, bool& c) { DoProjTgtSelecting(f, c); },
                          [this](F& f) { DoProjTgtSelected(f); });
}

// ---- money control

double TXMZJBusinessModel::OpenSum(const std::string& sql) {
    // A SQL sum over no rows still returns one row, holding null, so null has to count as 0 here
    // just like a missing or empty set.
    auto rs = OpenRecordSet(sql);
    if (!rs || rs->Eof() || rs->Fields(0).IsNull()) return 0;
    return rs->Fields(0).AsFloat();
}

// Adds up the heads in JJ_ProjPlan_H for the project over all years; this is the limit budgets and
// contracts are measured against.
double TXMZJBusinessModel::GetProjPlanMoney(int32_t project) {
    return OpenSum(fmt::format(" select sum(TotalMoney) PPMoney  from JJ_ProjPlan_H  where ProjectID={} ", project));
}

double TXMZJBusinessModel::GetProjBudgtMoney(int32_t project, int32_t year) {
    // Budgets with BudgetMode 159 are subtracted: one of 1000 and one of 200 in that mode give
    // 800. Year 0 makes the first half of the year test true and so takes in all years, while any
    // other value keeps that year's budgets.
    return OpenSum(fmt::format(" select sum(case when BudgetMode=159 then -TotalMoney else TotalMoney end) PBMoney  "
                               "from JJ_ProjBudget_H H  where ProjectID={0} and ({1}=0 or Year={1})",
                               project, year));
}

// Takes in the project's contracts whether confirmed or not, and without regard to the year.
double TXMZJBusinessModel::GetProjPactMoney(int32_t project) {
    return OpenSum(fmt::format(" select sum(TotalMoney) PPMoney from JJ_Contract_H where ProjID={}", project));
}

double TXMZJBusinessModel::GetProjPayMoney(int32_t project, int32_t year, bool onlyConfirmed) {
    // What counts is the payment less its offset, with nulls as 0: 500 paid with 120 offset adds
    // 380. Year 0 means all years. The last test passes every row when onlyConfirmed is false, as
    // 0<>1 holds, and leaves it to ConfirmFlag when it is true.
    return OpenSum(fmt::format(" select sum(isnull(PayMoney,0)-isnull(OffsetMoney,0)) PPMoney from JJ_Pay_H H where "
                               "H.ProjID = {0} and ({1}=0 or H.ZTYear = {1}) and ({2}<>1 or H.ConfirmFlag = 1)",
                               project, year, onlyConfirmed ? 1 : 0));
}

// Returns true when the project's stored total plus amount goes beyond the limit for this kind.
// The amount must be what the database does not hold yet, since a stored bill would be counted
// twice. allowOver is set in either case: true means the caller may go on after a hint, false that
// the excess should stop it.
bool TXMZJBusinessModel::CheckMoneyOver(int32_t project, double amount, projfund_jobs::TMoneyCtrlType kind,
                                        bool& allowOver, int32_t year) {
    allowOver = true;
    projfund_client::TK8MoneyCtrlUtil settings(nullptr, &GetK8Context());
    settings.Data.ProjectID = project;
    settings.LoadMoneyCtrlData();
    const projfund_jobs::TMoneyCtrl& ctrl = settings.Data.Ctrl(kind);
    // With the control switched off no sum is queried, and allowOver stays true.
    if (!ctrl.InCtrl) return false;
    allowOver = ctrl.OnlyHint;
    const bool editionA = GetK8Context().GetAppFlag(projfund_jobs::AppVer_XMZJA);
    platform::Currency used, limit;  // the amounts as money, so that a sum at the limit is within it
    std::string text;
    switch (kind) {
    case projfund_jobs::mtYSLGS:
        // Budgets are compared over all years, hence the 0, because the plan total they are held
        // against has no year either.
        used = platform::SumMoney({GetProjBudgtMoney(project, 0), amount});
        limit = platform::MoneyOf(GetProjPlanMoney(project));
        text = editionA ? "预算总和超出了总投资额，请确认" : "预算总和超出了概算，请确认";
        break;
    case projfund_jobs::mtHTLGS:
        used = platform::SumMoney({GetProjPactMoney(project), amount});
        limit = platform::MoneyOf(GetProjPlanMoney(project));
        text = editionA ? "合同总和超出了总投资额，请确认" : "合同总和超出了概算，请确认";
        break;
    case projfund_jobs::mtFKLYS:
        // Payments and budget are taken for the same year so that both sides cover the same span.
        // Unconfirmed payments count too, which keeps several open bills from using the same
        // budget.
        used = platform::SumMoney({GetProjPayMoney(project, year, false), amount});
        limit = platform::MoneyOf(GetProjBudgtMoney(project, year));
        text = "付款总和超出了预算金额，请确认";
        break;
    }
    // Over by more than p percent of the limit: (used - limit) x 100 / limit > p, worked without a division.
    const double p = ctrl.OverRatio;
    // Stays true when the limit is zero: no percentage can be taken of it, so a project without a
    // plan or budget counts as over whatever the amount.
    bool exceeded = true;
    if (limit != platform::Currency()) {
        if (p == 0) {
            // Without a tolerance the two amounts are compared directly, and a total equal to the
            // limit is still within it.
            exceeded = !platform::WithinLimit(used, limit);
        } else {
            // With a limit of 1000 and 5 percent, a total of 1040 gives 40 x 100 = 4000 against
            // 1000 x 5 = 5000 and passes, while 1060 gives 6000 and is over.
            const platform::Currency over = (used - limit) * int64_t{100};
            const platform::Currency allowed = platform::ConvertMoney(limit, p, platform::TRateMode::Multiply, 4);
            // A limit can be negative when deductions outweigh budgets. Multiplying both sides by
            // it turns the comparison round: limit -1000, total -1100 and 5 percent give -10000
            // against -5000, a 10 percent excess, so the smaller side is the one over.
            exceeded = limit > platform::Currency() ? over > allowed : over < allowed;
        }
    }
    if (!exceeded) return false;
    // The text goes to the log here; stopping or going on is left to the caller, who reads
    // allowOver.
    GetK8Context().LogMsg("检查控制", text);
    return true;
}

// ---- confirm and audit

void TXMZJBusinessModel::EnableStateAction(platform::TQELUIActionInfo& info, bool audit, bool wantSet) {
    TQELPrmtrObjFld* confirm = HeadField("ConfirmFlag");
    TQELPrmtrObjFld* auditFlag = HeadField("AuditFlag");
    // Without the flag columns the action keeps whatever Enabled it came with.
    if (!confirm || (audit && !auditFlag)) return;
    TQELPrmtrObjFld* id = HeadField(int16_t(platform::bcRwID));
    // State changes work on the stored row, so the bill must be saved and not under edit;
    // otherwise the service would judge values other than those on the screen.
    const bool stored = GetBillState() == platform::bsBrowsing && id && id->AsInteger() > 0;
    // An audit action needs a confirmed bill first. wantSet is the flag value the action starts
    // from: false to audit, true to take the audit back.
    if (audit) info.Enabled = stored && confirm->AsBoolean() && auditFlag->AsBoolean() == wantSet;
    else info.Enabled = stored && confirm->AsBoolean() == wantSet;
}

// Shows the hint itself, so callers just return when it answers false.
bool TXMZJBusinessModel::CheckXMZJRight(int64_t resourceID) {
    if (GetK8Context().HasResourceRight(resourceID)) return true;
    platform::K8MsgHint(MsgNoRight);
    return false;
}

// In this and the next three handlers the value passed as wantSet equals the one passed as undo: a
// step forward starts from an unset flag, an undo from a set one.
void TXMZJBusinessModel::OnVlidtdActionExecute(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) EnableStateAction(info, false, false);
    else if (mode == 2) ConfirmOrUndo(false);
}

void TXMZJBusinessModel::OnUnVlidtdActionExecute(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) EnableStateAction(info, false, true);
    else if (mode == 2) ConfirmOrUndo(true);
}

void TXMZJBusinessModel::OnAuditActionExecute(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) EnableStateAction(info, true, false);
    else if (mode == 2) AuditOrUndo(false);
}

void TXMZJBusinessModel::OnUnAuditActionExecute(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) EnableStateAction(info, true, true);
    else if (mode == 2) AuditOrUndo(true);
}

void TXMZJBusinessModel::WriteHeadAnswer(const char* flag, bool value, const char* user, const std::string& userName,
                                         const char* date, platform::TDateTime opDate) {
    // Columns are found by name and skipped if the head lacks them, so one routine serves both
    // confirm and audit on heads with different columns.
    if (TQELPrmtrObjFld* f = HeadField(flag)) f->SetAsBoolean(value);
    if (TQELPrmtrObjFld* f = HeadField(user)) f->SetAsString(userName);
    if (TQELPrmtrObjFld* f = HeadField(date)) {
        // An opDate of 0 stands for no date and is stored as null, which keeps day zero from
        // showing in the bill.
        if (opDate == 0) f->SetAsVariant(platform::Variant());
        else f->SetAsDateTime(opDate);
    }
    // The service stored the state: the bill shows it and holds no change.
    CleanOriginalData();
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
}

// Passes a row of checks, then calls the service, and changes the open bill last. Leaving at any
// check or on a refusal leaves the head as it was. Undoing skips both the detail check and the
// question.
void TXMZJBusinessModel::ConfirmOrUndo(bool undo) {
    TQELPrmtrObjFld* flag = HeadField("ConfirmFlag");
    // The flag must equal undo: confirming starts from false, undoing from true. A command
    // repeated on a bill already in the wanted state ends here.
    if (!flag || flag->AsBoolean() != undo) return;
    if (!CheckXMZJRight(DefineConfirmResID())) return;
    if (!(undo ? CanUnVlidtd() : CanVlidtd())) return;
    if (!undo) {
        int relation = 0;
        // The bill counts as having details if the model declares a table relation above 0 or its
        // layout shows a detail part; either is enough to make an empty detail refuse the
        // confirmation.
        const bool related = (DefDefTableRelation(relation) && relation > 0) || HasDetailLayout();
        if (related && MustCheckDtl() && BillDataObj().DetailCount() == 0) {
            platform::K8MsgHint(MsgConfirmEmptyDetail);
            return;
        }
        // The question comes after the checks, so the user is not asked about a bill that would be
        // refused anyway.
        if (!platform::K8MsgAsk(MsgVerifyAsk, false)) return;
    }
    // Dereferencing is sound here because the flag found above implies a loaded head.
    TK8CacheItem& head = *GetMasterCacheItem();
    platform::TXmZjCtrlItem options(GetK8Context());
    options.Load();
    projfund_jobs::TK8XMZJConfirmSPCData rec;
    rec.BillType = ModelId();
    rec.BillIDs = {head.FieldByColumnID(platform::bcRwID).AsInteger()};
    // Organisation and MstrID are optional columns and go out as 0 when the head has none, whereas
    // the row id is required.
    TQELPrmtrObjFld org = head.FindFieldByColumnID(platform::bcOrgID);
    rec.OrgIDs = {HasXMZJField(org) ? org.AsInteger() : 0};
    TQELPrmtrObjFld mstr = head.FindField("MstrID");
    rec.MstrIDs = {HasXMZJField(mstr) ? mstr.AsInteger() : 0};
    rec.LoginOrgID = GetK8Context().GetOrgRwID();
    rec.Undo = undo;
    rec.PayApplyOption = options.Data.PayApply;
    rec.CtrlOption1 = options.Data.CtrlOption1;
    rec.CtrlOption2 = options.Data.CtrlOption2;
    if (!undo) {
        rec.UserName = GetK8Context().GetCurrUser();
        rec.OpDate = platform::DateOf(GetK8Context().GetCurrLoginDate());  // the business date of the login
        if (ModelId() == 8000) {
            // The total investment: its project and the first two integer
            // columns after it (the project's code and name between are texts).
            platform::TQELCacheItemVisitor fields = head.CreateCacheItemVisitor();
            // What is sent depends on the order of the head's columns. Putting another integer
            // column between ProjectID and the two wanted ones would shift both values without any
            // error.
            const int at = head.IndexOfName("ProjectID");
            if (at >= 0) {
                rec.ProjectID = fields.Fields(at).AsInteger();
                int32_t* values[] = {&rec.ExtValue1, &rec.ExtValue2};
                size_t found = 0;
                for (int i = at + 1; i < fields.FieldCount() && found < 2; ++i) {
                    platform::TQELPrmtrObjFld& field = fields.Fields(i);
                    const platform::TQELDataType type = field.DataType();
                    if (type != platform::dtSmallInt && type != platform::dtInteger && type != platform::dtLargeInt)
                        continue;
                    *values[found++] = field.IsNull() ? 0 : field.AsInteger();
                }
            }
        }
    } else {
        TQELPrmtrObjFld date = head.FindFieldByColumnID(platform::bcBillDate);
        // An undo goes out with the bill's own date instead of the login date, and with 0 if the
        // head has no bill date.
        rec.OpDate = HasXMZJField(date) ? date.AsDateTime() : 0;
    }
    platform::SimpleCall(rec, 0, GetDefaultSvcID(), {}, projfund_jobs::XMZJCallFlags);
    // The answer comes back in the same record. A message means the service refused, so the head
    // is left alone.
    if (!rec.Message.empty()) {
        platform::K8MsgHint(rec.Message);
        return;
    }
    WriteHeadAnswer("ConfirmFlag", !undo, "Confirmer", rec.UserName, "ConfirmDate", rec.OpDate);
    // The hooks run after the head shows the new state, so an override reads the flag as it now
    // stands.
    if (undo) AfterUnVlidtd();
    else AfterVlidtd();
}

// Follows the same path as ConfirmOrUndo with the audit flag and the audit right, but has no
// detail check and no hook at the end. Here too the question is put for the forward step and not
// for the undo.
void TXMZJBusinessModel::AuditOrUndo(bool undo) {
    TQELPrmtrObjFld* flag = HeadField("AuditFlag");
    if (!flag || flag->AsBoolean() != undo) return;
    if (!CheckXMZJRight(DefineAuditResID())) return;
    if (!(undo ? CanUnAudit() : CanAudit())) return;
    if (!undo && !platform::K8MsgAsk(MsgVerifyAsk, false)) return;
    TK8CacheItem& head = *GetMasterCacheItem();
    projfund_jobs::TK8XMZJAuditSPCData rec;
    rec.BillType = ModelId();
    rec.BillIDs = {head.FieldByColumnID(platform::bcRwID).AsInteger()};
    TQELPrmtrObjFld org = head.FindFieldByColumnID(platform::bcOrgID);
    rec.OrgIDs = {HasXMZJField(org) ? org.AsInteger() : 0};
    rec.LoginOrgID = GetK8Context().GetOrgRwID();
    rec.Undo = undo;
    if (!undo) {
        rec.UserName = GetK8Context().GetCurrUser();
        rec.OpDate = platform::DateOf(GetK8Context().GetCurrLoginDate());  // the business date of the login
        // The plan batch goes along for model 8002 when auditing, not when undoing; a head without
        // the column leaves the record's default.
        if (TQELPrmtrObjFld batch = head.FindField("PlanNoID"); ModelId() == 8002 && HasXMZJField(batch))
            rec.PlanBatchID = batch.AsInteger();
    } else {
        TQELPrmtrObjFld date = head.FindFieldByColumnID(platform::bcBillDate);
        // The bill date is cut to the day, matching the login date used in the forward step.
        rec.OpDate = HasXMZJField(date) ? platform::DateOf(date.AsDateTime()) : 0;
    }
    platform::SimpleCall(rec, 0, GetDefaultSvcID(), {}, projfund_jobs::XMZJCallFlags);
    if (!rec.Message.empty()) {
        platform::K8MsgHint(rec.Message);
        return;
    }
    WriteHeadAnswer("AuditFlag", !undo, "Auditor", rec.UserName, "AuditDate", rec.OpDate);
}

// Answers whether the login unit may act on this bill, where level is how far the bill's unit
// should lie below it: 0 for the unit's own bills, 1 for those of a direct subordinate. Every
// refusal shows a hint except that of a missing head.
bool TXMZJBusinessModel::JudgeOrgLevel(int level) {
    TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return false;
    TQELPrmtrObjFld org = head->FindFieldByColumnID(platform::bcOrgID);
    // The join yields a row if the bill's unit code begins with the login unit's code, and its
    // value is the distance between their levels. A unit on level 3 seen from its parent on level
    // 2 gives 1, the unit itself gives 0, and a unit in another branch gives no row.
    auto rs = OpenRecordSet(fmt::format(" select abs(O.Level)-abs(U.Level)\r\n from Sys_OrgUnit O\r\n inner join "
                                        "Sys_OrgUnit U on O.StdCode like U.StdCode+'%'\r\n where O.RwID = {} and U.RwID = {}",
                                        HasXMZJField(org) ? org.AsInteger() : 0, GetK8Context().GetOrgRwID()));
    const bool found = rs && !rs->Eof();
    const int d = found ? rs->Fields(0).AsInteger() : 0;
    // The project's own flag: its bills are audited by their own unit.
    bool b = false;
    try {
        // Model 8001 keeps the project code in ProjectCode, the others in ProjCode; a head without
        // the column leaves the flag false.
        TQELPrmtrObjFld code = head->FindField(ModelId() == 8001 ? "ProjectCode" : "ProjCode");
        if (HasXMZJField(code)) {
            auto flag = OpenRecordSet(" select DaoZhangFlag \r\n from jc_Project O\r\n where StdCode = " +
                                      platform::QuotedStr(code.AsString()));
            b = flag && !flag->Eof() && flag->Fields(0).AsInteger() == 1;
        }
    } catch (const std::exception&) {
        // A failed lookup counts as an unset flag, so the level rule alone decides and the bill
        // stays workable.
        b = false;
    }
    if (found && d == level) {
        // The flag turns level 1 round. With it set, a distance of 1 is refused here because the
        // project's own unit handles the bill, and a distance of 0 is accepted further down. A
        // distance of 2 is refused with or without the flag.
        if (level == 1 && b) {
            platform::K8MsgHint(MsgOrgNoConfirmRight);
            return false;
        }
        return true;
    }
    if (level == 1) {
        if (b && found && d <= 0) return true;
        // Not below by one level, or (with the flag) not the unit's own
        // bill, or not the login unit's tree at all.
        platform::K8MsgHint(MsgNotDirectSub);
        return false;
    }
    platform::K8MsgHint(MsgNotOwnLevel);
    return false;
}

// ---- the bill

bool TXMZJBusinessModel::BeforeSave() {
    // Stops the save where the layout has a detail part and the model insists on rows; models
    // whose MustCheckDtl is false may save a bare head.
    if (HasDetailLayout() && MustCheckDtl() && BillDataObj().DetailCount() == 0) {
        platform::K8MsgHint(MsgEmptyDetail);
        return false;
    }
    TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return true;
    // When rows have no projects of their own, the head's project is copied over each of them at
    // every save, so a project changed in the head after the rows were entered still reaches them.
    if (!ItemProjects && HasDetailLayout()) {
        TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
        const int current = details.CurrentIndex();
        static constexpr std::pair<const char*, const char*> kPairs[] = {
            {"IProjectID", "ProjectID"}, {"IProjectCode", "ProjectCode"}, {"IProjectName", "ProjectName"}};
        for (int i = 0; i < BillDataObj().DetailCount(); ++i) {
            TK8CacheItem& row = BillDataObj().DetailItem(i);
            // Each row is made current while it is written, and the index noted before the loop is
            // put back after it so the user's place in the grid is kept.
            details.SetIndexSilently(i);
            for (const auto& [item, master] : kPairs) {
                TQELPrmtrObjFld to = row.FindField(item);
                TQELPrmtrObjFld from = head->FindField(master);
                // A pair is skipped when either side lacks the column, so the same list serves
                // bill kinds with different project fields.
                if (HasXMZJField(to) && HasXMZJField(from)) to.SetAsVariant(from.AsVariant());
            }
        }
        details.SetIndexSilently(current);
    }
    TQELPrmtrObjFld year = head->FindFieldByColumnID(platform::bcYear);
    TQELPrmtrObjFld date = head->FindFieldByColumnID(platform::bcBillDate);
    // The year is derived from the bill date at every save, so the two agree even if the user
    // typed another year. An empty date leaves the year as it is.
    if (HasXMZJField(year) && HasXMZJField(date) && !date.IsNull())
        year.SetAsInteger(platform::YearOf(date.AsDateTime()));
    return true;
}

void TXMZJBusinessModel::AfterAdd() {
    TK8CacheItem* head = GetMasterCacheItem();
    // In this edition the login unit replaces whatever organisation is already there; in the
    // others the block further down fills it just when it is blank.
    if (head && GetK8Context().GetAppFlag(projfund_jobs::AppVer_XMZJA)) {
        TQELPrmtrObjFld org = head->FindField("OrgID");
        if (HasXMZJField(org)) {
            const int32_t orgID = GetK8Context().GetOrgRwID();
            org.SetAsInteger(orgID);
            auto rs = OpenRecordSet(fmt::format(" select RwID, StdCode, StdName from sys_OrgUnit where RwID = {} ", orgID));
            if (rs && !rs->Eof()) {
                // Fields are read by position: 1 is StdCode and 2 is StdName, so the order in the
                // select must not change.
                if (TQELPrmtrObjFld f = head->FindField("OrgCode"); HasXMZJField(f)) f.SetAsString(rs->Fields(1).AsString());
                if (TQELPrmtrObjFld f = head->FindField("OrgName"); HasXMZJField(f)) f.SetAsString(rs->Fields(2).AsString());
            }
            RefreshDataObj(GetMasterCtrlColumnSets().TableID());
        }
    }
    // A new bill is the login unit's, dated on the login date in the login
    // year, unless something set them already.
    if (head) {
        platform::TK8UIContext& ctx = GetK8Context();
        bool changed = false;
        TQELPrmtrObjFld date = head->FindFieldByColumnID(platform::bcBillDate);
        // Null and 0 both count as not set. The changed flag saves a refresh when nothing had to
        // be filled.
        if (HasXMZJField(date) && (date.IsNull() || date.AsDateTime() == 0)) {
            date.SetAsDateTime(ctx.GetCurrLoginDate());
            changed = true;
        }
        TQELPrmtrObjFld year = head->FindFieldByColumnID(platform::bcYear);
        // The date is filled before this because the year is taken from it. A preset date from
        // last December therefore gives last year, whatever the login date.
        if (HasXMZJField(year) && HasXMZJField(date) && (year.IsNull() || year.AsInteger() == 0)) {
            year.SetAsInteger(platform::YearOf(date.AsDateTime()));
            changed = true;
        }
        TQELPrmtrObjFld org = head->FindField("OrgID");
        if (HasXMZJField(org) && (org.IsNull() || org.AsInteger() == 0) && ctx.GetOrgRwID() > 0) {
            org.SetAsInteger(ctx.GetOrgRwID());
            if (TQELPrmtrObjFld f = head->FindField("OrgCode"); HasXMZJField(f)) f.SetAsString(ctx.GetOrgCode());
            if (TQELPrmtrObjFld f = head->FindField("OrgName"); HasXMZJField(f)) f.SetAsString(ctx.GetOrgName());
            changed = true;
        }
        if (changed) RefreshDataObj(GetMasterCtrlColumnSets().TableID());
    }
    if (HasDetailLayout()) RefreshDataObj(GetDetailCtrlColumnSets().TableID());
    // The base runs last and so finds the head already filled.
    TAllFunctionBillBusinessModel::AfterAdd();
}

void TXMZJBusinessModel::Notify(int code) {
    TAllFunctionBillBusinessModel::Notify(code);
    // The code is not looked at, so the grid takes its parent's colour again on every
    // notification. That needs a detail part, an existing view and a grid that already sits in a
    // parent.
    if (!HasDetailLayout() || !View()) return;
    platform::TK8GridView& grid = View()->Grid();
    const platform::TControl* parent = grid.Parent();
    if (!parent) return;
    grid.Color = parent->Color;
    // The corner cell and the first row's header cell, which keep a colour of their own.
    for (int row : {1, 0})
        if (grid.ColCount() > 0 && row < grid.RowCount()) grid.Cell(0, row).Color = parent->Color;
}

void TXMZJBusinessModel::AfterPaste() {
    TAllFunctionBillBusinessModel::AfterPaste();
    TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return;
    // A pasted bill is a new one and must not inherit the confirmation of its source; with the
    // flag left set, CheckIsCanModify would lock it at once.
    if (TQELPrmtrObjFld f = head->FindField("ConfirmFlag"); HasXMZJField(f)) f.SetAsBoolean(false);
    if (TQELPrmtrObjFld f = head->FindField("Confirmer"); HasXMZJField(f)) f.SetAsString("");
    if (TQELPrmtrObjFld f = head->FindField("ConfirmDate"); HasXMZJField(f)) f.SetAsVariant(platform::Variant());
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
}

// A confirmed bill has to be unconfirmed before it can be changed. A head without the flag column
// is open to change.
bool TXMZJBusinessModel::CheckIsCanModify() {
    TQELPrmtrObjFld* flag = HeadField("ConfirmFlag");
    return !(flag && flag->AsBoolean());
}

// Deleting follows the same rule as changing: a confirmed bill is kept until its confirmation is
// undone.
bool TXMZJBusinessModel::CheckIsCanDelete() {
    TQELPrmtrObjFld* flag = HeadField("ConfirmFlag");
    return !(flag && flag->AsBoolean());
}

void TXMZJBusinessModel::AfterBillAcsris(int count) {
    TAllFunctionBillBusinessModel::AfterBillAcsris(count);
    TQELPrmtrObjFld* flag = HeadField("AcrisFlag");
    TQELPrmtrObjFld* id = HeadField(int16_t(platform::bcRwID));
    if (!flag || !id) return;
    const bool has = count > 0;
    // The flag just tells none from some, so going from 1 to 2 changes nothing and saves the
    // update, while going from 1 to 0 clears it.
    if (flag->AsBoolean() == has) return;
    flag->SetAsBoolean(has);
    const platform::TQELDBTableLabel& label = GetMasterCtrlColumnSets().TableLabel();
    const platform::TQELDBColumnLabel* key = label.FindColumnLabel(int16_t(platform::bcRwID));
    // The flag is written straight to the stored row, so it holds without the user saving the
    // bill. The key column's name comes from the table label, with RwID as the fallback.
    GetK8Context().ExecuteSQL(fmt::format("update {} set {}={} where {} = {}", label.TableName(), "AcrisFlag",
                                          has ? 1 : 0, key ? key->Name() : "RwID", id->AsInteger()));
}

// ---- project fields

void TXMZJBusinessModel::FillProjectInfos(TK8CacheItem* row) {
    // Keeps a row's project if it is the head's project or lies below it, and otherwise puts the
    // head's in. It works while the bill is new or being edited, and does nothing unless head and
    // row have all three project columns.
    if (!row || row->GetValuesZero()) return;
    const uint8_t state = GetBillState();
    if (state != platform::bsNew && state != platform::bsEditing) return;
    TK8CacheItem* head = GetMasterCacheItem();
    if (!head || !HasDetailLayout()) return;
    TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    // The row is found by its address and made current before it is written. The index is left
    // there, so a caller looping over the rows has to restore it.
    for (int i = 0; i < BillDataObj().DetailCount(); ++i)
        if (&BillDataObj().DetailItem(i) == row) details.SetIndexSilently(i);
    TQELPrmtrObjFld hID = head->FindField("ProjectID"), hCode = head->FindField("ProjectCode"),
                    hName = head->FindField("ProjectName");
    TQELPrmtrObjFld iID = row->FindField("IProjectID"), iCode = row->FindField("IProjectCode"),
                    iName = row->FindField("IProjectName");
    if (!HasXMZJField(hID) || !HasXMZJField(hCode) || !HasXMZJField(hName) || !HasXMZJField(iID) ||
        !HasXMZJField(iCode) || !HasXMZJField(iName))
        return;
    const std::string headCode = hCode.AsString(), rowCode = iCode.AsString();
    const bool rowSet = iID.AsInteger() != 0 && !rowCode.empty() && !iName.AsString().empty();
    // Codes are hierarchical, so a prefix means the same branch: under head code 01 a row with
    // 0102 stays, and one with 0201 is replaced. An incomplete row, lacking id, code or name, is
    // replaced in any case.
    const bool under = rowCode.starts_with(headCode);
    // The same code under another name means the row holds an outdated name, so it is filled again
    // from the head.
    const bool renamed = rowCode == headCode && iName.AsString() != hName.AsString();
    if (!(rowSet && under && !renamed)) {
        iID.SetAsInteger(0);
        iID.SetAsInteger(hID.AsInteger());
        // Both texts are emptied before either is filled, so the new code does not stand beside
        // the old name in between.
        iCode.SetAsString("");
        iName.SetAsString("");
        iCode.SetAsString(headCode);
        iName.SetAsString(hName.AsString());
    }
    details.Refresh();
}

void TXMZJBusinessModel::MasterProjectInfosChanged() {
    if (!HasDetailLayout()) return;
    TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    // FillProjectInfos moves the current index to each row it handles, so the user's row is noted
    // here and set again at the end.
    const int current = details.CurrentIndex();
    for (int i = 0; i < BillDataObj().DetailCount(); ++i) FillProjectInfos(&BillDataObj().DetailItem(i));
    details.SetIndexSilently(current);
}

void TXMZJBusinessModel::CCSValueChangeEvent(uint32_t table, TK8CtrlColumnSet& cs) {
    TAllFunctionBillBusinessModel::CCSValueChangeEvent(table, cs);
    // Rows follow the head as values change only where they have projects of their own; otherwise
    // BeforeSave copies the head's project in one go.
    if (Reinited() || !ItemProjects) return;
    if (&cs.Owner() == &GetMasterCtrlColumnSets()) {
        // The name test is true for every column of the project group; comparing the ids lets just
        // the code column's own change run through the rows.
        if (IsCodePartNamed(cs, "ProjectCode") && cs.ColumnID() == cs.Owner().CodePart(cs.LinkGroup())->ColumnID())
            MasterProjectInfosChanged();
    } else if (HasDetailLayout() && &cs.Owner() == &GetDetailCtrlColumnSets()) {
        // A change within the row's own project group does not refill the row, so a newly picked
        // project stands for the moment. The next change in another column, or a move to the row,
        // lets FillProjectInfos keep or replace it.
        if (!(cs.LinkGroup() && IsCodePartNamed(cs, "IProjectCode")) && !platform::SameText(cs.FieldName(), "IProjectCode"))
            FillProjectInfos(GetDetailCtrlColumnSets().CurrentItem());
    }
}

void TXMZJBusinessModel::CCSDataIndexChangeEvent(uint32_t table, TK8CtrlColumnSets& sets, int index) {
    TAllFunctionBillBusinessModel::CCSDataIndexChangeEvent(table, sets, index);
    // Reaching a row is enough to fill it, which is how a freshly added row gets the head's
    // project before anything is typed in it.
    if (!ItemProjects || !HasDetailLayout() || table != GetDetailCtrlColumnSets().TableID()) return;
    FillProjectInfos(GetDetailCtrlColumnSets().CurrentItem());
}

void TXMZJBusinessModel::CCSBeforeQueryRefData(uint32_t table, TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                                               bool& accept) {
    TAllFunctionBillBusinessModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    if (table == GetMasterCtrlColumnSets().TableID() && IsCodePartNamed(cs, "ProjectCode"))
        atom.Data.Options |= platform::boShowAllCodes;
}

// Builds the full name of a project from those above it. The LIKE is turned round, with the code
// as the text and each StdCode plus % as the pattern, so it finds the projects whose code begins
// the given one. For 0102 that is 01 and 0102, and the names Campus and Library join to
// "Campus-Library". An empty result means no project matched.
std::string TXMZJBusinessModel::JoinedProjectName(const std::string& code) {
    // The code goes in quoted: a quote in it stays part of the code.
    auto rs = OpenRecordSet("select * from jc_Project where " + platform::QuotedStr(code) +
                            " like StdCode+'%' order by prntcode");
    std::string joined;
    if (!rs) return joined;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        if (!joined.empty()) joined += "-";
        joined += rs->FieldByName("StdName").AsString();
    }
    return joined;
}

void TXMZJBusinessModel::CCSValueFormatEvent(uint32_t table, TK8CtrlColumnSet& cs, int kind, std::string& text,
                                             bool& handled) {
    TAllFunctionBillBusinessModel::CCSValueFormatEvent(table, cs, kind, text, handled);
    if (table != GetMasterCtrlColumnSets().TableID() || !platform::SameText(cs.FieldName(), "ProjectName")) return;
    // The lookup needs the code, not the displayed name, so a ProjectName column outside a
    // reference group keeps the text the base gave it.
    TK8CtrlColumnSet* code = cs.LinkGroup() ? cs.Owner().CodePart(cs.LinkGroup()) : nullptr;
    if (!code) return;
    const std::string value = code->Field().AsString();
    if (value.empty()) return;
    // This queries the database each time the name is formatted with a code present, which matters
    // if the event is raised more often.
    const std::string joined = JoinedProjectName(value);
    if (joined.empty()) return;
    text = joined;
    // Formatting also stores the joined name in the head's field. Code that reads ProjectName
    // afterwards, such as the row filling and the copy in BeforeSave, then gets the joined text
    // and not the project's short name.
    cs.Field().SetAsString(joined);
}

std::string TXMZJBusinessModel::GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) {
    std::string text = TAllFunctionBillBusinessModel::GetBrowseBillFilter(alias, flag, filter);
    // The limit by organisation applies in this edition alone; elsewhere the base's filter is
    // returned unchanged.
    if (!GetK8Context().GetAppFlag(projfund_jobs::AppVer_UVJJXM)) return text;
    std::string code;
    auto rs = OpenRecordSet(fmt::format(" select StdCode from Sys_OrgUnit where RwID = {}", GetK8Context().GetOrgRwID()));
    if (rs && !rs->Eof()) code = rs->Fields(0).AsString();
    // Keeps the bills whose unit code begins with the login unit's, so a user of unit 01 sees
    // those of 01 and of 0102 but not those of 02. The alias must be the one the browse query
    // gives the bill head, as OrgID is read through it.
    text += fmt::format(" (select StdCode From Sys_OrgUnit where RwID = {}.OrgID) like {} ", alias,
                        platform::QuotedStr(code + "%"));
    return text;
}

}  // namespace projfund_models

K8_REGISTER_BILLMODELS(projfund_models::TXMZJBusinessModel);
