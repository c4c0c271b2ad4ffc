/*
 * Runs the screen where spending plans are entered, changed, deleted and reported up, with
 * OnBehalf() choosing between the rules for subordinate units and those for the own level. A list
 * query fills holder_, CreateTree turns it into a tree, a tree choice makes one tab per plan, and
 * a tab change loads that plan. Both trees share holder_, so a query has to come before
 * CreateTree. Edits gather in GridLogic() as changed lines; adding or deleting a row, the audit
 * and the report up save them before going on.
 */
#include "K8_Frame_YKJHEdit.h"
#include "K8_Util_FailureText.h"

#include "K8_Util_JZZFCtrl.h"
#include "K8_Util_YKJHLifeCycle.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

namespace {
// A null node, or one whose Data is not a string, gives an empty key, which TvOnChange takes as
// nothing to show. CreateTree stores the plan type code or the unit's DWBH there.
std::string NodeKey(const TTreeNode* node) {
    if (!node) return {};
    const auto* key = std::any_cast<std::string>(&node->Data);
    return key ? *key : std::string();
}

// A grid text as an amount ("," removed; empty or not a number is 0).
double TextAmount(const std::string& text) {
    double v = 0;
    // The commas go before parsing, so "1,234.50" is read as "1234.50" and gives 1234.5.
    const std::string t = Trim(StringReplace(text, ",", "", ReplaceFlags::rfReplaceAll));
    return !t.empty() && TryStrToFloat(t, v) ? v : 0;
}

// Runs a request; a platform exception is shown with its message.
void ExecuteShown(IQELRequest& request) {
    // Other exception types pass through to the caller. The job's IsSucceed is not looked at here,
    // so a caller that needs the service's answer must test it afterwards.
    try {
        request.Execute();
    } catch (const EQELException& e) {
        RaiseMsgToUI(e.what());
    }
}
}  // namespace

TK8FrmYKJHEdit::TK8FrmYKJHEdit() {
    TabSheet1.SetCaption("未上报");
    tv2.SetAlign(alClient);
    tv2.ReadOnly = true;
    PageControlLeft.SetActivePage(&TabSheetLeft2);
    ActCreateNewBill.SetShortCut("Ctrl+N");
    ActSave.SetShortCut("Ctrl+S");
    Close.SetShortCut("Ctrl+Q");
    ActCreateNewBill.OnExecute = [this](TComponent&) { CreateNewBill(); };
    ActAddRow.OnExecute = [this](TComponent&) { AddRowOfBill(); };
    ActDeleteRow.OnExecute = [this](TComponent&) { DeleteRowOfBill(); };
    ActDeleteBill.OnExecute = [this](TComponent&) { DeleteBill(); };
    ActAudit.OnExecute = [this](TComponent&) { AuditBill(); };
    ActBatchAudit.OnExecute = [this](TComponent&) { BatchAuditBill(); };
    ActZSBS.OnExecute = [this](TComponent&) { SetSBSOfBill(); };
    ActSave.OnExecute = [this](TComponent&) {
        if (SaveBill()) K8MsgHint("用款计划保存成功。");
    };
    ActSB.OnExecute = [this](TComponent&) { YKJHSB(); };
    AddButton(ActCreateNewBill);
    AddButton(ActDeleteBill);
    AddButton(ActAddRow);
    AddButton(ActDeleteRow);
    AddButton(ActZSBS);
    AddButton(ActSave);
    AddButton(ActAudit, false);
    AddButton(ActBatchAudit, false);
    AddButton(ActSB);
    AddButton(ActExport);
    AddButton(actPreview);
    AddButton(actPrint);
}

// PlanFilter() casts the frame's filter to TYKJHFilter with an unchecked static_cast, so an object
// of that type must be created here.
std::unique_ptr<TJZZFBaseFilter> TK8FrmYKJHEdit::DefineFilterClass() const { return std::make_unique<TYKJHFilter>(); }

void TK8FrmYKJHEdit::CustomizeFrame() {
    TK8FrmYKJHBase::CustomizeFrame();
    // Without a ZJXZ the setup stops here and holder_ and auditFilter_ stay null, so code that
    // dereferences them must not run in that state.
    if (!HasZJXZ()) return;
    if (OnBehalf()) {
        SetCaption("用款计划代编");
        CheckYKJHScreenAuthority(TYKJHScreen::DBEdit, OrgAthrztn());
    } else {
        SetCaption("用款计划编辑");
        CheckYKJHScreenAuthority(TYKJHScreen::BJEdit, OrgAthrztn());
    }
    auditFilter_ = std::make_unique<TYKJHAuditFilter>();
    holder_ = std::make_unique<TYKJHTreeJob>();
    // The tree handlers are set before the first CreateTree, so that the node it selects can reach
    // TvOnChange and fill the tabs.
    tv1.OnChange = [this](TTreeView&, TTreeNode* node) { TvOnChange(node); };
    tv1.OnChanging = [this](TTreeView&, TTreeNode*, bool& allow) { TvOnChanging(allow); };
    tv2.OnChange = [this](TTreeView&, TTreeNode* node) { TvOnChange(node); };
    PageControlLeft.SetActivePageIndex(0);
    QueryYKJHList(false);
    CreateTree(tv1);
    // Set last, because the handler queries the list and builds a tree by itself; set earlier, the
    // page switch above could load the list a second time.
    PageControlLeft.OnChange = [this](TComponent&) { OnPageControlLeftChange(); };
}

// Releases what CustomizeFrame made. ListHolder() dereferences holder_, so it must not be called
// again until CustomizeFrame has made a new one.
void TK8FrmYKJHEdit::FinalFrame() {
    holder_.reset();
    auditFilter_.reset();
    tv2.Clear();
    TK8FrmYKJHBase::FinalFrame();
}

void TK8FrmYKJHEdit::QueryYKJHList(bool reported) {
    auto request = NewRequest();
    auto& job = request.Add<TYKJHTreeJob>(jm_YKJHTree_LoadYKJH);
    job.Data.ListMode = reported;
    job.Data.IsDB = OnBehalf();
    job.Data.OrgID = GetK8Context().GetOrgRwID();
    job.Data.ZJXZ = ZJXZDM();
    job.Data.ND = LoginYear();
    request.Execute();
    // The job belongs to the local request, so its content and sub-items are taken into holder_,
    // which outlives this call. If Execute throws, this line is not reached and holder_ keeps the
    // former list.
    holder_->AssignSelfAndSub(job);
}

// On behalf of units the tree has two levels, plan type and unit; at the own level it has plan
// types alone. Nodes carry just a key by which CreateYKJHTab finds the plans in holder_, so the
// tree on show and holder_ must come from the same query.
void TK8FrmYKJHEdit::CreateTree(TTreeView& tree) {
    tree.Clear();
    const auto levels = YKJHListLevels(*holder_, OnBehalf());
    for (const auto& type : levels) {
        if (OnBehalf() && type.Subs.empty()) continue;
        auto& node = tree.AddChild(nullptr, type.Data.StdName, type.Data.JHLX_DM);
        if (OnBehalf())
            for (const auto& unit : type.Subs) {
                if (unit.Subs.empty()) continue;
                auto& child = tree.AddChild(&node, unit.Data.StdName, unit.Data.DWBH);
                child.ImageIndex = 94;
                child.SelectedIndex = 94;
            }
        // The icons depend on the children added above: 92 and 93 for a type with units, 94 for
        // one without.
        node.ImageIndex = node.Count() > 0 ? 92 : 94;
        node.SelectedIndex = node.Count() > 0 ? 93 : 94;
    }
    TTreeNode* first = tree.RootCount() > 0 ? tree.Root(0) : nullptr;
    // On behalf of units a unit has to be selected, not its type, since TvOnChange shows plans
    // there for level 1 nodes alone. With nothing to select the area is cleared, so that no plan
    // of the former list stays on show.
    if (OnBehalf()) {
        if (first && first->Count() > 0)
            tree.SetSelected(first->GetFirstChild());
        else
            ClearYKJH();
    } else {
        if (first)
            tree.SetSelected(first);
        else
            ClearYKJH();
    }
}

// At the own level the old plan is cleared before new tabs are made, so a type without plans
// leaves the area empty.
void TK8FrmYKJHEdit::TvOnChange(TTreeNode* node) {
    if (!OnBehalf()) {
        ClearYKJH();
        if (node && !NodeKey(node).empty()) CreateYKJHTab(*node);
        return;
    }
    if (node && node->Level() == 1 && !NodeKey(node).empty())
        CreateYKJHTab(*node);
    else
        ClearYKJH();
}

// Rebuilds the tabs from holder_. For a unit node "U1" under type "T1", typeKey is "T1" from the
// parent and the plans come from the unit whose DWBH is "U1"; at the own level the node's key is
// the type and its Subs are the plans. Plans with an empty JHZYBH get no tab, as there is no key
// to load them by.
void TK8FrmYKJHEdit::CreateYKJHTab(TTreeNode& node) {
    ClearTabNodePointer();
    const auto levels = YKJHListLevels(*holder_, OnBehalf());
    const std::string typeKey = OnBehalf() ? NodeKey(node.Parent()) : NodeKey(&node);
    for (const auto& type : levels) {
        if (type.Data.JHLX_DM != typeKey) continue;
        const std::vector<TYKJHListNode>* plans = &type.Subs;
        if (OnBehalf()) {
            plans = nullptr;
            for (const auto& unit : type.Subs)
                if (unit.Data.DWBH == NodeKey(&node)) {
                    plans = &unit.Subs;
                    break;
                }
        }
        if (plans)
            for (const auto& plan : *plans)
                if (!plan.Data.JHZYBH.empty()) AddPlanTab(plan.Data.StdName, plan.Data.JHZYBH);
        break;
    }
    if (tsYKJH.TabCount() > 0) tsYKJH.SetTabIndex(0);
}

// Both pages read from the one holder_, so turning a page reloads the list before that page's tree
// is built. Index 1 is the reported list.
void TK8FrmYKJHEdit::OnPageControlLeftChange() {
    if (PageControlLeft.ActivePageIndex() == 1) {
        QueryYKJHList(true);
        CreateTree(tv2);
    } else {
        QueryYKJHList(false);
        CreateTree(tv1);
    }
}

void TK8FrmYKJHEdit::tsYKJHChange(int newTab, bool& allowChange) {
    (void)allowChange;
    const std::string plan = TabPlan(newTab);
    if (plan.empty() || plan == ShownPlan()) return;
    QueryYKJH(plan);
    // Decided after QueryYKJH, because CanModifySbs reads the state of the plan job. On behalf of
    // units the page alone decides here; AutoSaveBill asks HasYKJHCanEdit before it sends
    // anything.
    const bool sbsEdit = OnBehalf() ? PageControlLeft.ActivePageIndex() == 0 : CanModifySbs();
    ShowYKJH(tsYKJH.Tabs(newTab).Caption, plan, sbsEdit, false);
}

TYKJHPlanState TK8FrmYKJHEdit::PlanState() const {
    const auto& d = YKJHJob().Data;
    // Filled by position, so the order must follow the members of TYKJHPlanState.
    return TYKJHPlanState{d.JHZT, d.FSZT, d.ZT1, d.SJBH_BZ, d.ZSB_BZ, d.HZBHZT, d.ZKZS_BZ};
}

bool TK8FrmYKJHEdit::CanModifySbs() const { return YKJHPlanEditable(PlanState(), OnBehalf(), NeedFs()); }

bool TK8FrmYKJHEdit::HasYKJHCanEdit() { return CheckYKJHSelected() && CanModifySbs(); }

bool TK8FrmYKJHEdit::Locked() const {
    const auto& fszt = YKJHJob().Data.FSZT;
    return NeedFs() && (fszt == "02" || fszt == "03");
}

// Answers whether the user may leave the plan; TvOnChanging and CheckCanCloseParentForm pass the
// answer on. "No" drops the changed lines so that they are not asked about or sent later, and an
// answer other than yes or no keeps the user on the plan.
bool TK8FrmYKJHEdit::CheckHasSavedEditYKJH() {
    if (!HasZJXZ() || !HasYKJHCanEdit() || GridLogic().ModifiedYKJHMxArry().empty()) return true;
    switch (K8MsgQuery("当前用款计划未保存，是否需要保存？")) {
        case mrYes:
            SaveBill();
            return true;
        case mrNo:
            GridLogic().ClearModifiedYKJHMxArry();
            return true;
        default:
            return false;
    }
}

// Counts the months with a negative reported amount in one data row. A row with -100 and 50
// passes; one with -100 and -50 has two negatives and fails the whole plan. Months without a
// reported column (SbsCol of 0 or less) do not count.
bool TK8FrmYKJHEdit::CheckFJHSB1() const {
    const auto& logic = GridLogic();
    for (int row = logic.FirstDataRow(); row < logic.SumRow(); ++row) {
        int negative = 0;
        for (const auto& m : logic.Title().YFCols)
            if (m.SbsCol > 0 && TextAmount(GvMain.Cells(m.SbsCol, row)) < 0) ++negative;
        if (negative > 1) return false;
    }
    return true;
}

bool TK8FrmYKJHEdit::AutoSaveBill() {
    // Moving the current cell commits a pending cell edit; the user's cell is kept.
    if (GvMain.RowCount() > 1 && GvMain.ColCount() > 1) {
        const int col = GvMain.Col(), row = GvMain.Row();
        GvMain.FocusCell(1, 1);
        GvMain.FocusCell(col, row);
    }
    // The cell edit has to be committed by now: CheckFJHSB1 reads the grid's text, and a pending
    // value would be missing from the changed lines sent below.
    if (YKJHJob().Data.JHXZ == "02" && !CheckFJHSB1()) RaiseMsgToUI("负计划只能填报一个月，保存失败！");
    if (!HasYKJHCanEdit() || GridLogic().ModifiedYKJHMxArry().empty()) return false;
    auto request = NewRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_Save);
    job.Data.ModifiedMxs = GridLogic().ModifiedYKJHMxArry();
    job.Data.ModifyType = ymtSbs;
    ExecuteShown(request);
    // Cleared after the request, so an exception that leaves ExecuteShown keeps the changed lines
    // for another save.
    GridLogic().ClearModifiedYKJHMxArry();
    return true;
}

// Adds a reload to AutoSaveBill, so the grid shows the plan as stored. False means that nothing
// was sent.
bool TK8FrmYKJHEdit::SaveBill() {
    if (!AutoSaveBill()) return false;
    RefreshYKJH(CanModifySbs(), false);
    return true;
}

void TK8FrmYKJHEdit::CreateNewBill() {
    if (!CheckHasSavedEditYKJH()) return;
    // The filter goes both ways: EditKind and EditType tell the dialog what to do, and JHLXDM and
    // JHZYBH, read below, are set by the dialog when a plan is created.
    auto& f = PlanFilter();
    f.Data.EditKind = TYKJHEditKind::yekCreateNew;
    f.Data.EditType = OnBehalf() ? TYKJHEditType::yetCreateForSub : TYKJHEditType::yetCreateForSelf;
    if (!ShowSubFrame()) return;
    PageControlLeft.SetActivePageIndex(0);
    QueryYKJHList(false);
    CreateTree(tv1);
    // The dialog can create plans for several units in one go, so no single plan is looked up and
    // the selection made by CreateTree stays.
    if (OnBehalf()) return;
    for (TTreeNode* n = tv1.RootCount() > 0 ? tv1.Root(0) : nullptr; n; n = n->GetNextSibling())
        if (NodeKey(n) == f.Data.JHLXDM) {
            // The type is selected first, since that builds the tabs which the loop then searches
            // for the new plan.
            tv1.SetSelected(n);
            for (int i = 0; i < tsYKJH.TabCount(); ++i)
                if (TabPlan(i) == f.Data.JHZYBH) tsYKJH.SetTabIndex(i);
            break;
        }
}

void TK8FrmYKJHEdit::AddRowOfBill() {
    // Pending changes are saved before the dialog opens, because the plan is loaded anew
    // afterwards.
    AutoSaveBill();
    const std::string plan = TabPlan(tsYKJH.TabIndex());
    if (!HasYKJHCanEdit() || plan.empty()) return;
    auto& f = PlanFilter();
    f.Data.EditKind = TYKJHEditKind::yekAddRow;
    f.Data.JHZYBH = plan;
    if (!ShowSubFrame()) return;
    QueryYKJH(ShownPlan());
    ShowYKJH(SelectedTabCaption(), plan, true, false);
}

void TK8FrmYKJHEdit::DeleteRowOfBill() {
    AutoSaveBill();
    if (!HasYKJHCanEdit()) return;
    const auto& d = YKJHJob().Data;
    if (OnBehalf() && d.ZSB_BZ == "Y") {
        K8MsgHint("当前用款计划已经上报到正式版中，不允许再删行。");
        return;
    }
    if (!OnBehalf() && d.JHZT == "03" && d.HZBHZT == "03") {
        K8MsgHint("汇总驳回的计划不能删行.");
        return;
    }
    if (!K8MsgAsk("确定要删除当前选择行吗？", !OnBehalf())) return;
    std::vector<std::string> ids;
    // DeleteRow fills ids with the lines the service has to delete; without ids no request is
    // made.
    if (!GridLogic().DeleteRow(GvMain.Row(), ids) || ids.empty()) return;
    auto request = NewRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_DeleteRow);
    job.Data.DelMxBHs = ids;
    ExecuteShown(request);
    if (!job.Data.IsSucceed) return;
    const std::string plan = ShownPlan();
    QueryYKJH(plan);
    ShowYKJH(SelectedTabCaption(), plan, true, false);
    K8MsgHint("用款计划删行成功。");
}

// Shows the first reason that forbids deletion and stops there. The review state always counts on
// behalf of units, but at the own level just when NeedFs() holds: with JHZT "01", FSZT "03" and no
// review step, an own plan passes while one on behalf of a unit is refused.
bool TK8FrmYKJHEdit::CheckCanDelete() {
    const auto& d = YKJHJob().Data;
    const bool own = !OnBehalf();
    if (!CheckYKJHSelected()) {
        K8MsgHint(own ? "请选择用款计划." : "请选择用款计划");
        return false;
    }
    if (d.JHZT != "01" && d.JHZT != "03") {
        K8MsgHint(own ? "计划不处于编辑状态,不能删除." : "计划不处于编辑状态,不能删除");
        return false;
    }
    if ((!own || NeedFs()) && d.FSZT != "01" && d.FSZT != "04") {
        K8MsgHint(own ? "计划已送审或审核通过,不能删除." : "计划已送审或审核通过,不能删除");
        return false;
    }
    if (!own && d.SJBH_BZ == "Y") {
        K8MsgHint("计划已汇总，不能删除！");
        return false;
    }
    if (own && d.JHZT == "03" && d.HZBHZT == "03") {
        K8MsgHint("汇总驳回的计划不能删除.");
        return false;
    }
    return true;
}

void TK8FrmYKJHEdit::DeleteBill() {
    if (!CheckCanDelete()) return;
    if (!K8MsgAsk("确实要删除当前用款计划吗？", !OnBehalf())) return;
    auto request = NewRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_DeleteBill);
    job.Data.JHZYBH = ShownPlan();
    ExecuteShown(request);
    // The service says whether it deleted the plan: a refusal is shown, not
    // reported as a success.
    if (!job.Data.IsSucceed) RaiseMsgToUI(FailureText(job.Data.ErrMsg, "用款计划删除"));
    K8MsgHint("用款计划删除成功。");
    // While the deleted plan's changed lines are listed, CheckHasSavedEditYKJH can still offer to
    // save them, so the own level drops them before the tree is rebuilt.
    if (!OnBehalf()) GridLogic().ClearModifiedYKJHMxArry();
    QueryYKJHList(false);
    CreateTree(tv1);
}

void TK8FrmYKJHEdit::SetSBSOfBill() {
    if (!HasYKJHCanEdit()) return;
    std::string msg;
    bool done = false;
    // With ZT1 "01" the reported amounts follow the control figures, as the question says, and
    // need no further input; otherwise a dialog supplies SBSJD. SaveBill below stores the result.
    if (YKJHJob().Data.ZT1 != "01") {
        TSetSBSJDFilter filter;
        if (GetFrameMgr().ShowModalFrame(this, SetSBSJDFrameID, &filter) != mrOk) return;
        done = GridLogic().SetSBS(msg, false, int(filter.SBSJD));
    } else {
        if (!K8MsgAsk("确定要按控制数置上报数吗？", true)) return;
        done = GridLogic().SetSBS(msg, true, 0);
    }
    if (!done) {
        if (!msg.empty()) K8MsgHint(msg);
        return;
    }
    if (SaveBill()) K8MsgHint("置上报数成功。");
}

void TK8FrmYKJHEdit::AuditBill() {
    if (!HasYKJHCanEdit()) return;
    AutoSaveBill();
    // Saving and refreshing come first, so the dialog gets the stored plan. It receives plain
    // pointers to the job and the context, which must stay in place while it is open.
    RefreshYKJH(CanModifySbs(), false);
    auditFilter_->ShowUnitCol = false;
    auditFilter_->JEDWMC = JEDWMC();
    auditFilter_->UIContext = &GetK8Context();
    // auditFilter_ is reused between calls, so the months of an earlier call are removed first.
    auditFilter_->YFList.clear();
    for (const auto& m : GridLogic().Title().YFCols) auditFilter_->YFList.push_back(m.YF);
    auditFilter_->YKJHJob = &YKJHJob();
    GetFrameMgr().ShowModalFrame(this, YKJHSHReportFrameID, auditFilter_.get());
}

void TK8FrmYKJHEdit::YKJHSB() {
    AutoSaveBill();
    RefreshYKJH(CanModifySbs(), false);
    const auto& d = YKJHJob().Data;
    if (OnBehalf()) {
        if (!HasYKJHCanEdit()) return;
    } else {
        // The own level does not ask HasYKJHCanEdit: with a review step the plan needs FSZT "03"
        // to be reported, a state that Locked() counts as locked.
        if (!CheckYKJHSelected() || (d.JHZT != "01" && d.JHZT != "03")) return;
        if (NeedFs() && d.FSZT != "03") return;
    }
    if (!GridLogic().CheckSBSHj() || !GridLogic().FitQNYS()) return;
    // A plan with JHZT "03" and ZT1 "01" goes up again only when reported and control figures
    // agree; other plans skip the comparison.
    if (d.JHZT == "03" && d.ZT1 == "01" && !GridLogic().CheckIsSbsAndKzsSame()) {
        K8MsgHint("上报数与控制数不一致，不能上报。");
        return;
    }
    if (!K8MsgAsk("确实要上报当前用款计划吗？", true)) return;
    auto request = NewRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_SB);
    job.Data.JHZYBH = ShownPlan();
    job.Data.IsDB = OnBehalf() ? 1 : 0;
    job.Data.DWID = GetK8Context().GetOrgRwID();
    ExecuteShown(request);
    if (!job.Data.IsSucceed) RaiseMsgToUI(FailureText(job.Data.ErrMsg, "用款计划上报"));
    LogMsg(YKJHStepLogWord(TYKJHStep::ReportUp, OnBehalf()));
    K8MsgHint("用款计划上报成功。");
    ClearYKJH();
    QueryYKJHList(false);
    CreateTree(tv1);
}

// Without a control-total column the answer is true, as it is for an empty cell.
bool TK8FrmYKJHEdit::ControlTotalZero(int row) const {
    const int col = GridLogic().Title().KzsHjCol;
    return col <= 0 || TextAmount(GvMain.Cells(col, row)) == 0;
}

void TK8FrmYKJHEdit::ActionList1Update(TAction& action, bool& handled) {
    // At the own level without a ZJXZ not even the base rules run; on behalf of units they do, and
    // the function then stops before the plan fields are read.
    if (!OnBehalf() && !HasZJXZ()) return;
    TK8FrmYKJHBase::ActionList1Update(action, handled);
    if (!HasZJXZ()) return;
    handled = true;
    const auto& d = YKJHJob().Data;
    const auto& logic = GridLogic();
    const bool page0 = PageControlLeft.ActivePageIndex() == 0;
    const bool shown = CheckYKJHSelected();
    const bool locked = Locked();
    const bool summaryRejected = d.JHZT == "03" && d.HZBHZT == "03";
    const bool controlRejected = !GetK8Context().GetAppFlag("AppVer_QVJZZF") && d.JHZT == "03" && d.ZT1 == "01";
    // Starts as true, so a plan without data rows counts as all zero. With control totals of
    // "0.00" and "1,200" allZero is false: for a control-rejected plan, deleting the plan is off,
    // while deleting the first row stays possible because currentZero looks at the current row
    // alone.
    bool allZero = true;
    for (int row = logic.FirstDataRow(); shown && row < logic.SumRow(); ++row) allZero = allZero && ControlTotalZero(row);
    const bool currentZero = shown && GvMain.Row() >= logic.FirstDataRow() && GvMain.Row() < logic.SumRow()
                                 ? ControlTotalZero(GvMain.Row())
                                 : true;
    const bool editable = page0 && shown && !locked && !summaryRejected;
    ActCreateNewBill.SetEnabled(page0);
    ActDeleteBill.SetEnabled(editable && (!controlRejected || allZero));
    ActAddRow.SetEnabled(editable && !controlRejected);
    ActDeleteRow.SetEnabled(editable && (!controlRejected || currentZero));
    ActAudit.SetEnabled(page0 && shown && (OnBehalf() || !locked));
    ActZSBS.SetEnabled(page0 && shown && !locked);
    ActSave.SetEnabled(page0 && !logic.ModifiedYKJHMxArry().empty() && !locked);
    // Not tied to editable, because an own plan with FSZT "03" is locked against changes yet must
    // be reportable.
    ActSB.SetEnabled(page0 && shown && (OnBehalf() || !NeedFs() || d.FSZT == "03"));
}

K8_REGISTER_FRAMES(TK8FrmYKJHEdit);

}  // namespace treasury_client
