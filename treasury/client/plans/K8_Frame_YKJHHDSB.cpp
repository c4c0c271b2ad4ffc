/*
 * Takes a unit's summary plans through review, reporting up, undoing, rejection, file exchange and
 * printing. The three pages on the left share one holder_, which QueryYKJHList refills for the
 * current page and CreateTree turns into nodes; selecting a node puts its plan or plans on screen.
 * The operations read the state of the shown plan from YKJHJob(), check it, call the service with
 * ShownPlan() and then reload the tree or the plan where the screen has to follow. holder_ lives
 * from CustomizeFrame to FinalFrame, and the methods that load or read the tree need it.
 * ActionList1Update enables the actions by the same states that the handlers test.
 */
#include "K8_Frame_YKJHHDSB.h"

#include "K8_Frame_HDSBActOptions.h"
#include "K8_Frame_JZZF_SynData.h"
#include "K8_Frame_YKJHEdit.h"
#include "K8_Frame_YKJHExport.h"
#include "K8_Util_JZZFCtrl.h"
#include "K8_Util_YKJHLifeCycle.h"
#include "K8_Util_YKJHSummaryList.h"
#include "K8_job_DataExport.h"
#include "K8_job_ZFXM.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/printjob.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

TK8FrmYKJHHDSB::TK8FrmYKJHHDSB() {
    TabSheet1.SetCaption("未上报");
    tv2.SetAlign(alClient);
    tv3.SetAlign(alClient);
    ActCheXiaoHZ.OnExecute = [this](TComponent&) { CXHZ(); };
    ActSH.OnExecute = [this](TComponent&) { AuditBill(); };
    ActZHZBH.OnExecute = [this](TComponent&) { ZHZBH(); };
    ActSongshen.OnExecute = [this](TComponent&) { SS(); };
    ActCXSS.OnExecute = [this](TComponent&) { CXSS(); };
    ActSB.OnExecute = [this](TComponent&) { SB(); };
    ActBHYY.OnExecute = [this](TComponent&) { QueryBHYY(); };
    ActSBCZ.OnExecute = [this](TComponent&) { SBCZ(); };
    actPFDR.OnExecute = [this](TComponent&) { PFDR(); };
    ActBatchPrint.OnExecute = [this](TComponent&) { BatchPrint(); };
    // The deletion is given a shortcut and no button here.
    actHZSC.SetShortCut(TextToShortCut("Ctrl+Alt+Shift+D"));
    actHZSC.OnExecute = [this](TComponent&) { HZSC(); };
    AddButton(ActCheXiaoHZ);
    AddButton(ActSH, false);
    AddButton(ActZHZBH);
    AddButton(ActSongshen);
    AddButton(ActCXSS);
    // The buttons of ActSB and ActSBCZ are kept because CustomizeFrame may swap one for the other.
    tbSB = &AddButton(ActSB);
    AddButton(ActBHYY);
    tbSBCZ = &AddButton(ActSBCZ, false);
    AddButton(actPFDR);
    actPFDR.SetVisible(false);
    AddButton(ActExport);
    AddButton(actPreview);
    AddButton(actPrint);
    AddButton(ActBatchPrint);
}

std::unique_ptr<TJZZFBaseFilter> TK8FrmYKJHHDSB::DefineFilterClass() const { return std::make_unique<TYKJHFilter>(); }

// Decides three things here: whether ReportUp goes on to an upload, when ActSB is enabled, and
// whether ZHZBH copies amounts.
bool TK8FrmYKJHHDSB::TaxEdition() { return GetK8Context().GetAppFlag("AppVer_QVJZZF"); }

void TK8FrmYKJHHDSB::CustomizeFrame() {
    TK8FrmYKJHBase::CustomizeFrame();
    // Without a fund nature nothing is set up and holder_ stays null, which ActionList1Update
    // checks before it touches the state.
    if (!HasZJXZ()) return;
    SetCaption("计划核定上报");
    if (OrgAthrztn() < treasury_models::athSummary) RaiseMsgToUI("没有此资金性质的核定上报用款计划权限。");
    PageControlLeft.SetActivePageIndex(0);
    holder_ = std::make_unique<TYKJHTreeJob>();
    auditFilter_ = std::make_unique<TYKJHAuditFilter>();
    // The trees get their handler before the first load, so that the selection made by CreateTree
    // can already show a plan.
    for (TTreeView* t : {static_cast<TTreeView*>(&tv1), static_cast<TTreeView*>(&tv2), static_cast<TTreeView*>(&tv3)})
        t->OnChange = [this](TTreeView&, TTreeNode* node) { TreeChange(node); };
    ReloadTreeData();
    // Connected only now because a page change runs ReloadTreeData, which writes through holder_;
    // the page set above came before holder_ existed.
    PageControlLeft.OnChange = [this](TComponent&) { OnPageControlLeftChange(); };
    // For such a unit outside the tax edition, the file export and import take the place of
    // reporting through the service.
    if (!TaxEdition() && treasury_models::IsZJOrgUnit(GetK8Context(), GetK8Context().GetOrgRwID())) {
        tbSB->SetVisible(false);
        tbSBCZ->SetVisible(true);
        actPFDR.SetVisible(true);
    }
}

void TK8FrmYKJHHDSB::FinalFrame() {
    holder_.reset();
    auditFilter_.reset();
    tv2.Clear();
    tv3.Clear();
    TK8FrmYKJHBase::FinalFrame();
}

// Any page index other than 1 and 2 falls back to the first tree.
TTreeView& TK8FrmYKJHHDSB::CurrentTree() {
    switch (Page()) {
        case 1: return tv2;
        case 2: return tv3;
        default: return tv1;
    }
}

// Loads the summaries of the current page. Page 0 asks with ListMode false and page 1 with
// ListMode true, while page 2 asks for state '05' and leaves ListMode alone. The result is
// assigned to holder_ because the job belongs to the local request and ends with it.
void TK8FrmYKJHHDSB::QueryYKJHList() {
    auto request = NewRequest();
    auto& job = request.Add<TYKJHTreeJob>(jm_YKJHTree_LoadHZYKJH);
    job.Data.OrgID = GetK8Context().GetOrgRwID();
    job.Data.ZJXZ = ZJXZDM();
    job.Data.ND = LoginYear();
    job.Data.JHZTs = "01";
    if (Page() == 2)
        job.Data.JHZT = "05";
    else
        job.Data.ListMode = Page() == 1;
    request.Execute();
    holder_->AssignSelfAndSub(job);
}

void TK8FrmYKJHHDSB::CreateTree() {
    auto& tree = CurrentTree();
    // A root without children would leave the plan of the earlier page on screen, hence the
    // explicit ClearYKJH in that case.
    auto& root = YKJHBuildSummaryTree(tree, *holder_, true, true);
    if (root.Count() > 0)
        tree.SetSelected(root.GetFirstChild());
    else
        ClearYKJH();
}

void TK8FrmYKJHHDSB::ReloadTreeData() {
    QueryYKJHList();
    CreateTree();
}

void TK8FrmYKJHHDSB::OnPageControlLeftChange() { ReloadTreeData(); }

// Nodes of level 1 are summaries and show one plan in one tab. Deeper nodes are units, which can
// have several plans and get a tab for each. A node without a key, or no node, clears the screen.
void TK8FrmYKJHHDSB::TreeChange(TTreeNode* node) {
    if (!node || YKJHNodeKey(node).empty()) {
        ClearYKJH();
        return;
    }
    if (node->Level() == 1) {
        ShowPlanInOneTab(node->Text, YKJHNodeKey(node));
        return;
    }
    CreateYKJHTab(*node);
}

void TK8FrmYKJHHDSB::CreateYKJHTab(TTreeNode& node) {
    ClearTabNodePointer();
    // Climbs to the summary the unit belongs to, since the unit's key alone does not say which
    // summary is meant. From level 3 this takes two steps and ends at level 1.
    const TTreeNode* summary = &node;
    while (summary->Parent() && summary->Level() > 1) summary = summary->Parent();
    for (const auto& plan : YKJHUnitPlans(YKJHSummaryLevels(*holder_), YKJHNodeKey(summary), YKJHNodeKey(&node)))
        AddPlanTab(plan.StdName, plan.JHZYBH);
    if (tsYKJH.TabCount() > 0) tsYKJH.SetTabIndex(0);
}

// The common precondition of the handlers below: they read YKJHJob() and ShownPlan(), which
// describe a summary only when such a node is selected and its plan is shown.
bool TK8FrmYKJHHDSB::SummarySelected() {
    const TTreeNode* n = CurrentTree().Selected();
    return n && n->Level() == 1 && !YKJHNodeKey(n).empty() && !ShownPlan().empty();
}

// ---- report up

bool TK8FrmYKJHHDSB::UndoReport() {
    auto request = NewRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_UnSB);
    job.Data.JHZYBH = ShownPlan();
    job.Data.DWID = GetK8Context().GetOrgRwID();
    request.Execute();
    if (job.Data.IsSucceed) return true;
    K8MsgHint("用款计划上报状态更新失败，请检查用款计划数据。");
    return false;
}

void TK8FrmYKJHHDSB::SB() {
    if (!SummarySelected()) {
        K8MsgHint("请确认用款计划存在，并选择汇总用款计划。");
        return;
    }
    ReportUp();
}

// Works in two stages: the service first changes the plan's state, and in the tax edition a second
// request then uploads the data. Because the state is already changed when the upload runs, a
// failed upload has to be followed by an undo.
void TK8FrmYKJHHDSB::ReportUp() {
    const bool tax = TaxEdition();
    const auto& d = YKJHJob().Data;
    // The tax edition lets a plan in state '04' or '05' through, so it can be uploaded again.
    if (!tax && (d.JHZT == "04" || d.JHZT == "05")) {
        K8MsgHint("计划已经上报，不能重复上报！");
        return;
    }
    // A plan that came back rejected on its control figures may go up again only when the reported
    // figures equal them. With JHZT "03" and another ZT1 the comparison is not made.
    if (d.JHZT == "03" && d.ZT1 == "01" && !GridLogic().CheckIsSbsAndKzsSame()) {
        K8MsgHint("上报数与控制数不一致，不能上报。");
        return;
    }
    if (!K8MsgAsk("确实要上报当前用款计划吗？")) return;
    // One copy of the number serves both the state change and the upload condition, so both
    // concern the same plan.
    const std::string plan = ShownPlan();
    {
        auto request = NewRequest();
        auto& job = request.Add<TYKJHJob>(jm_YKJH_SB);
        job.Data.JHZYBH = plan;
        job.Data.DWID = GetK8Context().GetOrgRwID();
        request.Execute();
        if (!job.Data.IsSucceed) {
            K8MsgHint("用款计划上报状态更新失败，请检查用款计划数据。");
            return;
        }
    }
    // Outside the tax edition the changed state is the whole report.
    if (!tax) {
        LogMsg("上报汇总单");
        K8MsgHint("用款计划上报成功。");
        ReloadTreeData();
        return;
    }
    auto request = NewRequest();
    auto& upload = request.Add<TDataExportJob>(jm_DataExport_Export);
    upload.Data.Condition = "JHZYBH='" + plan + "'";
    SetArryString(upload.Data.HeadFields, upload.Data.LineFields);
    try {
        request.Execute();
    } catch (const EQELException& e) {
        // YKJHJob() was not reloaded after the state change and still holds the state from before
        // it, so "01" means that this report moved the plan. The undo has to come before
        // RaiseMsgToUI, which hands the error on.
        if (YKJHJob().Data.JHZT == "01") UndoReport();
        RaiseMsgToUI(e.what());
    }
    if (upload.Data.IsSucceed) {
        K8MsgHint("用款计划上报成功。");
        ReloadTreeData();
        return;
    }
    switch (upload.Data.ErrType) {
        case eetNoPlan: K8MsgHint("没有符合上报条件的汇总计划。"); break;
        case eetNoCol: K8MsgHint("没有需要导出的字段。"); break;
        case eetNotMatchSBCondi: K8MsgHint(upload.Data.ErrMsg); break;
        case eetNoURLPath:
        case eetNetWorkConnectErr:
        case eetServerAnalyzeFileErr: {
            // The dialog gets the exported text and the error, and its choice comes back in
            // ActType. Starting with hatNone means that an unchanged value takes neither of the
            // branches below.
            THDSBActOptionsFilter options;
            options.ActType = THDSBActType::hatNone;
            options.DataText = upload.Data.ExportData;
            options.ErrMsg = upload.Data.ErrMsg;
            GetFrameMgr().ShowModalFrame(this, HDSBActOptionsFrameID, &options);
            if (options.ActType == THDSBActType::hatReDo) {
                ReportUp();
            } else if (options.ActType == THDSBActType::hatCancel) {
                if (YKJHJob().Data.JHZT == "01") UndoReport();
                return;
            }
            break;
        }
        default: K8MsgHint("发生未知错误，用款计划上报失败。"); break;
    }
    // After a retry the plan shown is the one the nested report reloaded.
    if (YKJHJob().Data.JHZT == "01") UndoReport();
    ReloadTreeData();
}

// ---- other operations

void TK8FrmYKJHHDSB::AuditBill() {
    if (!SummarySelected()) {
        K8MsgHint("请选择汇总用款计划。");
        return;
    }
    auditFilter_->ShowUnitCol = false;
    auditFilter_->JEDWMC = JEDWMC();
    auditFilter_->UIContext = &GetK8Context();
    // auditFilter_ lives as long as the frame, so the months of the plan audited before have to go
    // first.
    auditFilter_->YFList.clear();
    for (const auto& m : GridLogic().Title().YFCols) auditFilter_->YFList.push_back(m.YF);
    // The dialog works on the frame's own job through this pointer, not on a copy.
    auditFilter_->YKJHJob = &YKJHJob();
    // Nothing is sent to the service unless the dialog is confirmed.
    if (GetFrameMgr().ShowModalFrame(this, YKJHSHReportFrameID, auditFilter_.get()) != mrOk) return;
    auto request = NewRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_Audit);
    job.Data.JHZYBH = ShownPlan();
    request.Execute();
}

void TK8FrmYKJHHDSB::CXHZ() {
    if (!SummarySelected()) {
        K8MsgHint("请选择汇总用款计划。");
        return;
    }
    const auto& d = YKJHJob().Data;
    // FSZT counts only where NeedFs() holds; otherwise its value does not block the operation.
    if (NeedFs() && (d.FSZT == "03" || d.FSZT == "02")) {
        K8MsgHint("您的用款计划已送审或复审通过,不能撤消汇总！");
        return;
    }
    // The same pair, JHZT "03" with ZT1 "01", makes ReportUp compare the figures: such a plan has
    // to be corrected and reported, not dissolved.
    if (d.JHZT == "03" && d.ZT1 == "01") {
        K8MsgHint("您的用款计划是上级按控制数驳回的,不能撤消汇总！");
        return;
    }
    if (d.SJBH_BZ == "Y") {
        K8MsgHint("您的用款计划是上级汇总驳回的,不能撤消汇总！");
        return;
    }
    if (!K8MsgAsk("确实要撤消汇总当前用款计划吗？")) return;
    TK8HDSB_CXHZ rec{ShownPlan()};
    SimpleCall(rec, 0, JZZFServiceID);
    // The tree is loaded anew, not just the plan, because the undone summary may no longer belong
    // in it.
    ReloadTreeData();
}

// Reads the shown plan again and leaves the tree and its selection as they are. This suits
// operations such as SS, which change a plan's state and not the list.
void TK8FrmYKJHHDSB::ReloadShown() {
    const TTreeNode* n = CurrentTree().Selected();
    if (!n) return;
    // The number is taken before QueryYKJH loads the plan anew and is then used for both calls.
    const std::string plan = ShownPlan();
    QueryYKJH(plan);
    ShowYKJH(n->Text, plan, false, false);
}

void TK8FrmYKJHHDSB::SS() {
    if (!SummarySelected()) {
        K8MsgHint("请选择汇总用款计划。");
        return;
    }
    if (NeedFs() && YKJHJob().Data.FSZT == "02") {
        K8MsgHint("您的用款计划已经送审,不能再次送审。");
        return;
    }
    if (!K8MsgAsk("确实要送审当前用款计划吗？")) return;
    TK8HZSH_SHZT rec{ShownPlan(), "02", ""};
    SimpleCall(rec, 0, JZZFServiceID);
    LogMsg("送审汇总单");
    K8MsgHint("计划送审成功。");
    ReloadShown();
}

void TK8FrmYKJHHDSB::CXSS() {
    if (!SummarySelected()) {
        K8MsgHint("请选择汇总用款计划。");
        return;
    }
    if (NeedFs() && YKJHJob().Data.FSZT == "01") {
        K8MsgHint("您的用款计划未送审或已审核通过或已退回,不能撤消送审。");
        return;
    }
    if (!K8MsgAsk("确实要撤消送审当前用款计划吗？")) return;
    TK8HZSH_SHZT rec{ShownPlan(), "01", ""};
    // If the service refuses, the whole tree is loaded again, so that the screen follows the state
    // the service has.
    try {
        SimpleCall(rec, 0, JZZFServiceID);
    } catch (const EQELException& e) {
        K8MsgWarnEx(e.what());
        ReloadTreeData();
        return;
    }
    LogMsg("撤消送审汇总单");
    K8MsgHint("计划撤消送审成功。");
    ReloadShown();
}

void TK8FrmYKJHHDSB::ZHZBH() {
    if (!SummarySelected()) {
        K8MsgHint("请选择汇总用款计划。");
        return;
    }
    const auto& d = YKJHJob().Data;
    if (NeedFs() && (d.FSZT == "03" || d.FSZT == "02")) {
        K8MsgHint("您的用款计划已送审或复审通过,不能转汇总驳回！");
        return;
    }
    // The check mirrors the message: a plan already reported, audited or approved cannot be turned
    // into a rejection.
    if (d.JHZT == "02" || d.JHZT == "04" || d.JHZT == "05") {
        K8MsgHint("您的用款计划已上报或审核通过或已批复,不能转汇总驳回！");
        return;
    }
    if (!K8MsgAsk("确实要将当前计划转汇总驳回吗？")) return;
    const std::string plan = ShownPlan();
    auto request = NewRequest();
    auto& job = request.Add<TYKJHUpdateJob>(jm_ykjh_Update);
    job.Data.JHZYBH = plan;
    // This is the one column the update changes. Plans with '02' here no longer appear in the
    // export list, which leaves out '02' and '03'.
    job.AddUpdate("LSBHZT_DM", Variant(std::string("02")));
    request.Execute();
    // In the tax edition the reported amount of each line becomes its control amount: a line with
    // SBJE 500 gets KZJE 500. It is a statement of its own that follows the service's update.
    if (TaxEdition())
        GetK8Context().ExecuteSQL("Update \"JZZF_XVYKJH\" set \"KZJE\"=\"SBJE\" where \"JHZYBH\"=" + QuotedStr(plan));
    LogMsg("转汇总驳回");
    K8MsgHint("请进入汇总驳回功能查看计划。");
    ReloadTreeData();
}

void TK8FrmYKJHHDSB::HZSC() {
    // The approved page is excluded here because a shortcut does not depend on a visible button.
    if (Page() == 2) return;
    if (!SummarySelected()) {
        K8MsgHint("请选择汇总用款计划。");
        return;
    }
    if (K8MessageBox("汇总计划删除将删除汇总计划及对应明细计划，是否确认？", "确定", mtConfirmation, mbOKCancel,
                     mrCancel) != mrOk)
        return;
    auto request = NewRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_HZSC);
    job.Data.JHZYBH = ShownPlan();
    request.Execute();
    if (job.Data.IsSucceed) ReloadTreeData();
}

// The page index travels as ZJXZID and decides what the export lists: 0 gives states '01' and
// '03', 1 gives '04'. The export answers mrOk once there was no failure line, the import after
// each run, and the tree is then reloaded.
void TK8FrmYKJHHDSB::OpenFinanceFrame(ClassID id) {
    TZJXZCondiFilter filter;
    filter.ZJXZID = Page();
    filter.ZJXZDM = ZJXZDM();
    if (GetFrameMgr().ShowModalFrame(this, id, &filter) == mrOk) ReloadTreeData();
}

void TK8FrmYKJHHDSB::SBCZ() { OpenFinanceFrame(YKJHExportFrameID); }
void TK8FrmYKJHHDSB::PFDR() { OpenFinanceFrame(YKJHImportFrameID); }

void TK8FrmYKJHHDSB::QueryBHYY() {
    if (!SummarySelected()) return;
    const auto& d = YKJHJob().Data;
    // There is a reason to show only for a rejected plan, JHZT "03", or a returned one, FSZT "04".
    if (d.JHZT != "03" && d.FSZT != "04") return;
    THZJHBackFilter back;
    back.JHZYBH = ShownPlan();
    back.IsBrowse = true;
    // The rejection takes precedence when both states are set. JHZT "03" with ZT1 "01" opens as
    // yetBH and yetKZSBH; JHZT "01" with FSZT "04" opens as yetTH, and BHType keeps its initial
    // value.
    if (d.JHZT != "03") {
        back.BackType = TYKJHBackType::yetTH;
    } else {
        back.BackType = TYKJHBackType::yetBH;
        back.BHType = d.ZT1 == "01" ? TYKJHBHType::yetKZSBH : TYKJHBHType::yetWTJBH;
    }
    GetFrameMgr().ShowModalFrame(this, HZJHBackFrameID, &back);
}

void TK8FrmYKJHHDSB::WhenPrint(TK8QAlysPrinter& printer) {
    if (Page() == 2)
        WhenPrintPF(printer);
    else
        WhenPrintNotPF(printer);
}

// ---- batch print

std::vector<std::string> TK8FrmYKJHHDSB::BatchPlans(const TTreeView& tree) {
    std::vector<std::string> plans;
    const auto levels = YKJHSummaryLevels(*holder_);
    for (const TTreeNode* n : tree.AllNodes()) {
        // Inner nodes are skipped even when ticked, since their tick was already passed down to
        // the leaves. A leaf above level 2 is a summary or the root and has no unit to print.
        if (n->Count() > 0 || n->StateIndex <= 0 || n->Level() < 2) continue;
        const TTreeNode* summary = n;
        while (summary->Level() > 1) summary = summary->Parent();
        for (const auto& p : YKJHUnitPlans(levels, YKJHNodeKey(summary), YKJHNodeKey(n))) plans.push_back(p.JHZYBH);
    }
    return plans;
}

void TK8FrmYKJHHDSB::BatchPrint() {
    auto& current = CurrentTree();
    TTreeNode* selected = current.Selected();
    if (current.Count() <= 1 || !selected) return;
    TForm form(nullptr, "frmBatchPrint", "请选择需要批量打印的明细单位");
    form.BorderStyle = TForm::bsDialog;
    form.SetBounds(0, 0, 400, 500);
    TTreeView tree(&form, "tvBatch");
    tree.SetAlign(alClient);
    tree.CheckBoxes = true;
    TPanel bottom(&form, "plBottom");
    bottom.SetAlign(alBottom);
    bottom.SetHeight(40);
    TButton ok(&bottom, "btnOk", "确定");
    ok.SetBounds(220, 8, 75, 23);
    ok.Default = true;
    ok.ModalResult = mrOk;
    TButton cancel(&bottom, "btnCancel", "取消");
    cancel.SetBounds(305, 8, 75, 23);
    cancel.Cancel = true;
    cancel.ModalResult = mrCancel;
    // The copy keeps the selected node with its ancestors and descendants.
    std::vector<const TTreeNode*> chain;
    // Inserting at the front puts the root first, so the next loop can hang each node under the
    // one before it. This keeps the levels of the original, and BatchPlans needs the summary at
    // level 1. Afterwards parent is the copy of the selected node.
    for (const TTreeNode* n = selected; n; n = n->Parent()) chain.insert(chain.begin(), n);
    TTreeNode* parent = nullptr;
    for (const TTreeNode* n : chain) parent = &tree.AddChild(parent, n->Text, n->Data);
    // A std::function is used because the lambda has to call itself by name.
    std::function<void(const TTreeNode&, TTreeNode&)> copyDown = [&](const TTreeNode& from, TTreeNode& to) {
        for (const TTreeNode* c = from.GetFirstChild(); c; c = c->GetNextSibling())
            copyDown(*c, tree.AddChild(&to, c->Text, c->Data));
    };
    copyDown(*selected, *parent);
    if (tree.GetFirstNode()) tree.GetFirstNode()->Expand(true);
    // Ticking an inner node ticks (or clears) every leaf below it and
    // clears the inner nodes below it.
    tree.OnClick = [&tree](TComponent&) {
        TTreeNode* n = tree.Selected();
        if (!n) return;
        n->StateIndex = n->StateIndex > 0 ? 0 : 1;
        if (n->Count() == 0) return;
        const int state = n->StateIndex;
        // GetNext walks down the tree in order, so the first node that is not below n ends the
        // loop. Ticking a summary with a group of two units sets the group to 0 and both units to
        // 1.
        for (TTreeNode* d = n->GetNext(); d && d->HasAsParent(n); d = d->GetNext()) d->StateIndex = d->Count() > 0 ? 0 : state;
    };
    std::vector<std::string> plans;
    // The dialog comes back after an empty choice with its ticks unchanged; anything but OK leaves
    // before the screen's plan is touched.
    for (;;) {
        if (form.ShowModal() != mrOk) return;
        plans = BatchPlans(tree);
        if (!plans.empty()) break;
        K8MsgHint("请选择需要批量打印的明细单位。");
    }
    // Each plan is laid out on a grid of its own and printed as the screen
    // prints; the screen's plan and layout are put back afterwards.
    treasury_jobs::TYKJHJob shown;
    shown.AssignSelfAndSub(YKJHJob());
    std::unique_ptr<TYKJHLogic> screenLogic = std::move(Logic);
    // The destructor also runs when a load or a print throws. The object is declared after shown
    // and screenLogic and so is destroyed before them, while its references still hold.
    struct Restore {
        TK8FrmYKJHHDSB& f;
        std::unique_ptr<TYKJHLogic>& saved;
        treasury_jobs::TYKJHJob& job;
        ~Restore() {
            f.Logic = std::move(saved);
            f.YKJHJob().AssignSelfAndSub(job);
        }
    } restore{*this, screenLogic, shown};
    for (const auto& plan : plans) {
        auto request = NewRequest();
        auto& job = request.Add<TYKJHJob>(jm_YKJH_Load);
        job.Data.JHZYBH = plan;
        job.Data.ND = LoginYear();
        job.Data.ZJXZ = ZJXZDM();
        request.Execute();
        if (!job.Data.IsSucceed) RaiseMsgToUI("查询用款计划失败.");
        // The frame's own job is overwritten because the layout below is built from YKJHJob().
        YKJHJob().AssignSelfAndSub(job);
        TK8GridView grid;
        Logic = std::make_unique<TYKJHLogic>();
        // The layout refers to the grid: it goes first, also on an error.
        struct DropLayout {
            std::unique_ptr<TYKJHLogic>& logic;
            ~DropLayout() { logic.reset(); }
        } drop{Logic};
        LayOutPlan(*Logic, grid, YKJHJob(), plan, false, false);
        PrintProcess(grid, true, false);
    }
}

// Works out which actions fit the page and the state of the shown plan. The handlers repeat their
// own checks.
void TK8FrmYKJHHDSB::ActionList1Update(TAction& action, bool& handled) {
    TK8FrmYKJHBase::ActionList1Update(action, handled);
    if (!HasZJXZ() || !holder_) return;
    handled = true;
    const bool s = SummarySelected();
    const bool r = NeedFs();
    const auto& d = YKJHJob().Data;
    const std::string& f = d.FSZT;
    const int page = Page();
    // In the tax edition page 1 stays open for another upload. With r true and f "01" the action
    // is off on page 0 and on for page 1; with f "03" it is on for both.
    if (TaxEdition())
        ActSB.SetEnabled(s && ((r && f == "03") || page == 1 || !r));
    else
        ActSB.SetEnabled(s && page == 0 && (!r || f == "03"));
    // Undoing the summary and turning it into a rejection share the rule that CXHZ and ZHZBH also
    // test: not while the plan is under review or has passed it.
    const bool undo = s && page == 0 && (!r || (f != "02" && f != "03"));
    ActCheXiaoHZ.SetEnabled(undo);
    ActZHZBH.SetEnabled(undo);
    ActSongshen.SetVisible(r);
    ActCXSS.SetVisible(r);
    ActSongshen.SetEnabled(s && page == 0 && f != "02");
    ActCXSS.SetEnabled(s && page == 0 && f == "02");
    ActSH.SetEnabled(s && page == 0);
    // A reason is offered until the plan goes to review again: with r true, JHZT "03" and FSZT
    // "02" the action is off.
    ActBHYY.SetEnabled(page == 0 && s && (d.JHZT == "03" || (r && f == "04")) && (!r || (f != "02" && f != "03")));
    ActSBCZ.SetEnabled(page == 0 || page == 1);
    // An approval file can be imported only on the reported page, and only when it lists
    // something.
    actPFDR.SetEnabled(page == 1 && holder_->Count() > 0);
}

K8_REGISTER_FRAMES(TK8FrmYKJHHDSB);

}  // namespace treasury_client
