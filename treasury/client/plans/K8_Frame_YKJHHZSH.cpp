/*
 * Lists summary plans in a tree with their units below, and lets a user pass, return, reject, edit
 * or hand over the plan in view. A shared base loads the list into holder_ and builds the tree
 * from it. Selecting a node then decides what is shown: a summary node opens its own plan, a unit
 * node opens one tab per plan. Actions work on the plan currently shown, so most of them first
 * check that a level 1 node is selected, and those that change the list end by reloading it.
 * StartScreen has to succeed before anything else runs, because it creates the holder and the
 * filter the rest dereferences.
 */
#include "K8_Frame_YKJHHZSH.h"
#include "K8_Util_FailureText.h"

#include "K8_Frame_YKJHEdit.h"
#include "K8_Util_YKJHSummaryList.h"
#include "K8_job_ZFXM.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

// ---- common part

TK8FrmYKJHSummaryBase::TK8FrmYKJHSummaryBase() {
    TabSheet1.SetCaption("汇总计划");
    TabSheetLeft2.TabVisible = false;
}

std::unique_ptr<TJZZFBaseFilter> TK8FrmYKJHSummaryBase::DefineFilterClass() const {
    return std::make_unique<TYKJHFilter>();
}

// The authority check comes before the objects are made, and tv1.OnChange is bound last, so the
// handler cannot run while holder_ is null. After a false return holder_ stays null, which is what
// the update handlers test for.
bool TK8FrmYKJHSummaryBase::StartScreen(TYKJHScreen screen, const char* caption) {
    TK8FrmYKJHBase::CustomizeFrame();
    if (!HasZJXZ()) return false;
    SetCaption(caption);
    CheckYKJHScreenAuthority(screen, OrgAthrztn());
    holder_ = std::make_unique<TYKJHTreeJob>();
    auditFilter_ = std::make_unique<TYKJHAuditFilter>();
    tv1.OnChange = [this](TTreeView&, TTreeNode* node) { tv1Change(node); };
    return true;
}

// The audit filter keeps bare pointers to the context and the shown job, so it is released before
// the base class winds up.
void TK8FrmYKJHSummaryBase::FinalFrame() {
    holder_.reset();
    auditFilter_.reset();
    TK8FrmYKJHBase::FinalFrame();
}

void TK8FrmYKJHSummaryBase::SendList(bool isSH, const char* states, bool isBH) {
    auto request = NewRequest();
    auto& job = request.Add<TYKJHTreeJob>(jm_YKJHTree_LoadHZYKJH);
    job.Data.OrgID = GetK8Context().GetOrgRwID();
    job.Data.ZJXZ = ZJXZDM();
    job.Data.ND = LoginYear();
    job.Data.IsSH = isSH;
    job.Data.JHZTs = states;
    job.Data.IsBH = isBH;
    request.Execute();
    // The job lives in the local request, so its result has to be taken over into holder_ before
    // this function returns.
    holder_->AssignSelfAndSub(job);
}

void TK8FrmYKJHSummaryBase::ReloadTreeData() {
    QueryYKJHList();
    CreateTree();
}

void TK8FrmYKJHSummaryBase::CreateTree() {
    ClearYKJH();
    // Builds from holder_ as it stands, so QueryYKJHList has to run first. With an empty list no
    // node is selected, and the blank ShowYKJH call takes the place of a plan.
    auto& root = YKJHBuildSummaryTree(tv1, *holder_, false, false);
    if (root.Count() > 0)
        tv1.SetSelected(root.GetFirstChild());
    else
        ShowYKJH("", "", false, false);
}

// Expects a unit node, whose parent is the summary. Both keys go into the lookup, so the tabs hold
// the plans of that unit within that summary. A unit with two plans gets two tabs and starts on
// the first.
void TK8FrmYKJHSummaryBase::CreateYKJHTab(TTreeNode& node) {
    ClearTabNodePointer();
    const auto levels = YKJHSummaryLevels(*holder_);
    for (const auto& plan : YKJHUnitPlans(levels, YKJHNodeKey(node.Parent()), YKJHNodeKey(&node)))
        AddPlanTab(plan.StdName, plan.JHZYBH);
    if (tsYKJH.TabCount() > 0) tsYKJH.SetTabIndex(0);
}

bool TK8FrmYKJHSummaryBase::SummarySelected() const { return tv1.Selected() && tv1.Selected()->Level() == 1; }

void TK8FrmYKJHSummaryBase::FillAuditFilter() {
    auditFilter_->ShowUnitCol = false;
    auditFilter_->JEDWMC = JEDWMC();
    auditFilter_->UIContext = &GetK8Context();
    // The same filter object serves each opening of the dialog, so the list is emptied first. With
    // 3 columns, a second opening would otherwise pass 6 entries.
    auditFilter_->YFList.clear();
    for (const auto& m : GridLogic().Title().YFCols) auditFilter_->YFList.push_back(m.YF);
    auditFilter_->YKJHJob = &YKJHJob();
}

// ---- summary audit

TK8FrmYKJHHZSH::TK8FrmYKJHHZSH() {
    ActAudit.OnExecute = [this](TComponent&) { SHBill(); };
    ActTH.OnExecute = [this](TComponent&) { TurnBack(); };
    ActSHTG.OnExecute = [this](TComponent&) { AuditBill(); };
    AddButton(ActAudit, false);
    AddButton(ActTH);
    AddButton(ActSHTG);
    AddButton(ActExport);
    AddButton(actPreview);
    AddButton(actPrint);
}

void TK8FrmYKJHHZSH::CustomizeFrame() {
    if (!StartScreen(TYKJHScreen::HZSH, "汇总计划审核")) return;
    ReloadTreeData();
}

void TK8FrmYKJHHZSH::QueryYKJHList() { SendList(true, "01", false); }

void TK8FrmYKJHHZSH::tv1Change(TTreeNode* node) {
    // A node without a key leaves the plan in view untouched; the reject screen clears it instead.
    if (!node || YKJHNodeKey(node).empty()) return;
    if (node->Level() == 1) {
        ShowPlanInOneTab(node->Text, YKJHNodeKey(node));
        return;
    }
    CreateYKJHTab(*node);
}

void TK8FrmYKJHHZSH::SendSummaryState(const char* state, const std::string& reason, TYKJHStep step,
                                      const char* doneHint) {
    // The plan number is taken before any reload, since ReloadTreeData clears the view and selects
    // the first summary again.
    TK8HZSH_SHZT rec{ShownPlan(), state, reason};
    try {
        SimpleCall(rec, 0, JZZFServiceID);
    } catch (const EQELException& e) {
        // A refused call is shown as a warning and skips the log entry and the success hint.
        // Exceptions of other types pass through to the caller with no reload.
        K8MsgWarnEx(e.what());
        ReloadTreeData();
        return;
    }
    LogMsg(YKJHStepLogWord(step));
    K8MsgHint(doneHint);
    ReloadTreeData();
}

void TK8FrmYKJHHZSH::AuditBill() {
    if (!SummarySelected()) {
        K8MsgHint("请选择汇总用款计划");
        return;
    }
    if (!K8MsgAsk("确实要审核通过当前用款计划吗？", true)) return;
    SendSummaryState("03", "", TYKJHStep::SummaryPass, "计划已审核通过。");
}

void TK8FrmYKJHHZSH::TurnBack() {
    if (!SummarySelected()) {
        K8MsgHint("请选择汇总用款计划");
        return;
    }
    if (!K8MsgAsk("确实要退回当前用款计划吗？", true)) return;
    THZJHBackFilter back;
    back.BackType = TYKJHBackType::yetTH;
    back.JHZYBH = ShownPlan();
    // The dialog works on the local filter and leaves the reason in BHYY. Closing it with anything
    // but mrOk sends nothing.
    if (GetFrameMgr().ShowModalFrame(this, HZJHBackFrameID, &back) != mrOk) return;
    SendSummaryState("04", back.BHYY, TYKJHStep::SummaryReturn, "计划已退回。");
}

void TK8FrmYKJHHZSH::SHBill() {
    if (!SummarySelected()) {
        K8MsgHint("请选择汇总用款计划");
        return;
    }
    FillAuditFilter();
    GetFrameMgr().ShowModalFrame(this, YKJHSHReportFrameID, auditFilter_.get());
}

void TK8FrmYKJHHZSH::ActionList1Update(TAction& action, bool& handled) {
    TK8FrmYKJHBase::ActionList1Update(action, handled);
    if (!holder_) return;
    handled = true;
    const bool level1 = SummarySelected();
    ActAudit.SetEnabled(level1);
    ActTH.SetEnabled(level1);
    ActSHTG.SetEnabled(level1);
}

// ---- summary reject

TK8FrmYKJHHZBH::TK8FrmYKJHHZBH() {
    ActCheXiaoHZ.SetVisible(false);
    ActCXHZ.SetVisible(false);
    ActSave.SetShortCut(TextToShortCut("Ctrl+S"));
    ActCheXiaoHZ.OnExecute = [this](TComponent&) { CXHZ(); };
    ActSH.OnExecute = [this](TComponent&) { AuditBill(); };
    ActBH.OnExecute = [this](TComponent&) { AuditReject(); };
    // The hint is given here and not in SaveBill, so a save made while leaving a node stays
    // silent.
    ActSave.OnExecute = [this](TComponent&) {
        SaveBill();
        K8MsgHint("用款计划保存成功。");
    };
    ActZHHDSB.OnExecute = [this](TComponent&) { ZHHDSB(); };
    ActCXHZ.OnExecute = [](TComponent&) {};
    AddButton(ActCheXiaoHZ, false);
    AddButton(ActSH, false);
    AddButton(ActBH);
    AddButton(ActSave);
    AddButton(ActZHHDSB);
    AddButton(ActExport);
    AddButton(actPreview);
    AddButton(actPrint);
}

void TK8FrmYKJHHZBH::CustomizeFrame() {
    if (!StartScreen(TYKJHScreen::HZBH, "计划汇总驳回")) return;
    // Bound before the first load, so each later move in the tree can be stopped while edits are
    // pending.
    tv1.OnChanging = [this](TTreeView&, TTreeNode*, bool& allow) { allow = CheckHasSavedEditYKJH(); };
    ReloadTreeData();
}

// The text carries two states, 02 and 03, with the inner quotes in it but no outer ones.
void TK8FrmYKJHHZBH::QueryYKJHList() { SendList(false, "02','03", true); }

void TK8FrmYKJHHZBH::tv1Change(TTreeNode* node) {
    if (!node || YKJHNodeKey(node).empty()) {
        ClearYKJH();
        return;
    }
    if (node->Level() == 1) {
        // The test is handed over as a function of the job. It must stay the same as the one
        // tsYKJHChange makes for a summary, or the two ways of showing a plan would differ.
        ShowPlanInOneTab(node->Text, YKJHNodeKey(node), [](const TYKJHJob& job) { return job.Data.JHZT == "04"; });
        return;
    }
    // Starts as true, so a missing summary key, or a query that does not return exactly one row,
    // counts as temporarily rejected. With one row, "03" keeps it true and any other value makes
    // it false. It is set before the tabs are created because tsYKJHChange reads it.
    tempReject_ = true;
    const std::string summary = YKJHNodeKey(node->Parent());
    if (!summary.empty()) {
        auto rs = GetK8Context().OpenRecordSet("Select lsbhzt_dm,yhz_bz from jzzf_ykjhzy where jhzybh = " +
                                               QuotedStr(summary));
        if (rs->RecordCount() == 1) tempReject_ = rs->FieldByName("lsbhzt_dm").AsString() == "03";
    }
    ClearYKJH();
    CreateYKJHTab(*node);
}

void TK8FrmYKJHHZBH::tsYKJHChange(int newTab, bool& allowChange) {
    (void)allowChange;
    const std::string plan = TabPlan(newTab);
    if (plan.empty()) {
        ShowYKJH("", "", false, false);
        return;
    }
    if (plan == ShownPlan()) return;
    // The plan has to be loaded before the flag below is worked out, as YKJHJob() is read for its
    // state. For a unit plan the flag depends on tempReject_ alone.
    QueryYKJH(plan);
    const bool summary = SummarySelected();
    ShowYKJH(tsYKJH.Tabs(newTab).Caption, plan, false,
             summary ? YKJHJob().Data.JHZT == "04" : !tempReject_);
}

bool TK8FrmYKJHHZBH::HasYKJHCanEdit() {
    const TTreeNode* n = tv1.Selected();
    return n && !YKJHNodeKey(n).empty() && n->Level() == 2 && CheckYKJHSelected();
}

// Returns whether the user may leave the plan. Yes saves and No drops the changes, and both allow
// the move; any other answer keeps the node and the edits.
bool TK8FrmYKJHHZBH::CheckHasSavedEditYKJH() {
    if (!holder_) return true;
    // Focus moves before the modified rows are read, so that an edit which ends on leaving its
    // cell is counted.
    if (GvMain.RowCount() > 1 && GvMain.ColCount() > 1) GvMain.FocusCell(1, GvMain.Row());
    if (!HasYKJHCanEdit() || GridLogic().ModifiedYKJHMxArry().empty()) return true;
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

// Returns true only when changes were sent. Focus goes to cell 1,1 and back, so from column 4, row
// 7 the user ends up where they were.
bool TK8FrmYKJHHZBH::AutoSaveBill() {
    if (GvMain.RowCount() > 1 && GvMain.ColCount() > 1) {
        const int col = GvMain.Col(), row = GvMain.Row();
        GvMain.FocusCell(1, 1);
        GvMain.FocusCell(col, row);
    }
    if (!tv1.Selected() || GridLogic().ModifiedYKJHMxArry().empty()) return false;
    auto request = NewRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_Save);
    job.Data.JHZYBH = ShownPlan();
    job.Data.ModifiedMxs = GridLogic().ModifiedYKJHMxArry();
    job.Data.ModifyType = ymtKzs;
    request.Execute();
    // Cleared only after Execute has returned, so an exception there leaves the changes pending.
    GridLogic().ClearModifiedYKJHMxArry();
    return true;
}

bool TK8FrmYKJHHZBH::SaveBill() {
    AutoSaveBill();
    RefreshYKJH(false, true);
    return true;
}

bool TK8FrmYKJHHZBH::LevelOneOrHint() {
    if (SummarySelected()) return true;
    K8MsgHint("请选择汇总用款计划。");
    return false;
}

bool TK8FrmYKJHHZBH::CheckCanHZBH() {
    const auto& d = YKJHJob().Data;
    // The server is asked only in these states; otherwise the answer is yes without a call. For
    // example, JHZT "03" with ZT1 "01" asks, while JHZT "03" with ZT1 "02" and HZBHZT "01" does
    // not.
    if (!(d.HZBHZT == "03" || (d.JHZT == "03" && d.ZT1 == "01"))) return true;
    auto request = NewRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_CheckCanHZBH);
    job.Data.JHZYBH = ShownPlan();
    request.Execute();
    if (job.Data.IsSucceed) return true;
    K8MsgWarnEx(FailureText(job.Data.ErrMsg, "检查能否汇总驳回"));
    return false;
}

void TK8FrmYKJHHZBH::AuditReject() {
    if (!LevelOneOrHint()) return;
    // Pending amounts are stored first, so the check and the rejection both run against what the
    // user sees. They stay stored even if the user then declines.
    AutoSaveBill();
    if (!CheckCanHZBH()) return;
    if (!K8MsgAsk("确实要驳回当前用款计划吗？", true)) return;
    auto request = NewRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_YKJHHZBH);
    job.Data.JHZYBH = ShownPlan();
    request.Execute();
    if (job.Data.IsSucceed) {
        LogMsg(YKJHStepLogWord(TYKJHStep::SummaryReject));
        K8MsgHint("用款计划驳回成功。");
    } else {
        K8MsgHint("没有需要驳回的计划。");
    }
    RefreshYKJH(false, false);
}

void TK8FrmYKJHHZBH::ZHHDSB() {
    if (!LevelOneOrHint()) return;
    const std::string plan = ShownPlan();
    TK8HZBH_JHZT check{plan, false};
    // The call fills HasUnaudited, which starts as false. One unaudited detail plan is enough to
    // stop the handover.
    SimpleCall(check, 0, JZZFServiceID);
    if (check.HasUnaudited) {
        K8MsgHint("还有未审核通过的明细计划，不能转核定上报。");
        return;
    }
    if (YKJHJob().Data.SJBH_BZ == "Y") {
        K8MsgHint("上级汇总驳回的用款计划，不能转核定上报。");
        return;
    }
    if (!K8MsgAsk("确实要将当前用款计划转核定上报吗？", true)) return;
    if (!HandOverPlan(plan)) return;
    ReloadTreeData();
}

void TK8FrmYKJHHZBH::CXHZ() {
    if (!LevelOneOrHint()) return;
    const auto& d = YKJHJob().Data;
    // Both states come from the loaded job. Reported is tested first, so a plan with JHZT "04" and
    // FSZT "03" gets the message about reporting.
    if (d.JHZT == "04") {
        K8MsgHint("您的用款计划已经上报,不能撤消汇总！");
        return;
    }
    if (d.FSZT == "03") {
        K8MsgHint("您的用款计划已经审核通过,不能撤消汇总！");
        return;
    }
    if (!K8MsgAsk("确实要撤消汇总当前用款计划吗？", true)) return;
    TK8HDSB_CXHZ rec{ShownPlan()};
    SimpleCall(rec, 0, JZZFServiceID);
    ReloadTreeData();
}

void TK8FrmYKJHHZBH::AuditBill() {
    FillAuditFilter();
    if (GetFrameMgr().ShowModalFrame(this, YKJHSHReportFrameID, auditFilter_.get()) != mrOk) return;
    auto request = NewRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_Audit);
    job.Data.JHZYBH = ShownPlan();
    request.Execute();
}

void TK8FrmYKJHHZBH::ActionList1Update(TAction& action, bool& handled) {
    TK8FrmYKJHBase::ActionList1Update(action, handled);
    if (!holder_) return;
    handled = true;
    const TTreeNode* n = tv1.Selected();
    // A summary with HZBHZT "03" can be neither rejected nor handed over. Saving needs a unit node
    // with at least one modified row, so it goes off again once a save has cleared the list.
    const bool level1 = n && n->Level() == 1 && YKJHJob().Data.HZBHZT != "03";
    ActBH.SetEnabled(level1);
    ActZHHDSB.SetEnabled(level1);
    ActSave.SetEnabled(n && n->Level() == 2 && !GridLogic().ModifiedYKJHMxArry().empty());
}

K8_REGISTER_FRAMES(TK8FrmYKJHHZSH, TK8FrmYKJHHZBH);

}  // namespace treasury_client
