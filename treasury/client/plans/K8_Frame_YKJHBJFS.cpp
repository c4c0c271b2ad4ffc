/*
 * Lets a reviewer pass or return plans submitted for review. Opening the screen loads the plan
 * list into holder_, from which the tree shows one root per plan type; selecting a root puts that
 * type's plans on tabs, and the base class loads the plan of the selected tab. Passing and
 * returning both test the loaded plan, ask the user, send the new review state, log the step and
 * then rebuild list and tree. The list job and the audit filter live from CustomizeFrame to
 * FinalFrame.
 */
#include "K8_Frame_YKJHBJFS.h"

#include "K8_Frame_YKJHEdit.h"
#include "K8_Util_YKJHLifeCycle.h"
#include "K8_job_ZFXM.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

TK8FrmYKJHBJFS::TK8FrmYKJHBJFS() {
    TabSheet1.SetCaption("用款计划");
    ActTH.OnExecute = [this](TComponent&) { THYKJHBill(); };
    ActSHTG.OnExecute = [this](TComponent&) { SHTGYKJHBill(); };
    ActAudit.OnExecute = [this](TComponent&) { AuditBill(); };
    for (TAction* a : {&ActAudit, &ActTH, &ActSHTG, &ActExport, &actPreview, &actPrint}) {
        auto& b = ToolBar1.Create<TToolButton>("tb" + a->Name);
        b.SetAction(a);
        b.SetVisible(a != &ActAudit);
    }
}

void TK8FrmYKJHBJFS::CustomizeFrame() {
    TK8FrmYKJHBase::CustomizeFrame();
    // Without a fund nature the base has loaded no options, so the list job and the audit filter
    // are not created either.
    if (!HasZJXZ()) return;
    SetCaption("用款计划审核");
    reviewOn_ = GetNeedFs();
    CheckYKJHScreenAuthority(TYKJHScreen::BJFS, OrgAthrztn());
    holder_ = std::make_unique<TYKJHTreeJob>();
    auditFilter_ = std::make_unique<TYKJHAuditFilter>();
    // Connected before CreateTree, whose selection of the first root is meant to fill the tabs
    // through this handler.
    tv1.OnChange = [this](TTreeView&, TTreeNode* node) { TvOnChange(node); };
    QueryYKJHList();
    CreateTree();
}

void TK8FrmYKJHBJFS::FinalFrame() {
    holder_.reset();
    auditFilter_.reset();
    TK8FrmYKJHBase::FinalFrame();
}

void TK8FrmYKJHBJFS::QueryYKJHList() {
    auto request = NewRequest();
    auto& job = request.Add<TYKJHTreeJob>(jm_YKJHTree_LoadYKJH);
    job.Data.IsSH = true;
    job.Data.IsDB = false;
    job.Data.ND = LoginYear();
    job.Data.ZJXZ = ZJXZDM();
    job.Data.OrgID = GetK8Context().GetOrgRwID();
    request.Execute();
    holder_->AssignSelfAndSub(job);
}

void TK8FrmYKJHBJFS::CreateTree() {
    tv1.Clear();
    for (const auto& type : YKJHListLevels(*holder_, false)) {
        auto& node = tv1.AddChild(nullptr, type.Data.StdName, type.Data.JHLX_DM);
        node.ImageIndex = node.SelectedIndex = 94;
    }
    // With an empty list there is no node to select, so the tabs and the plan of an earlier list
    // are cleared directly.
    if (TTreeNode* first = tv1.RootCount() > 0 ? tv1.Root(0) : nullptr)
        tv1.SetSelected(first);
    else
        ClearYKJH();
}

void TK8FrmYKJHBJFS::TvOnChange(TTreeNode* node) {
    ClearYKJH();
    if (node) CreateYKJHTab(*node);
}

// The node carries its plan type code, which is looked up again in the list; a node without a code
// yields no tabs.
void TK8FrmYKJHBJFS::CreateYKJHTab(TTreeNode& node) {
    const auto* key = std::any_cast<std::string>(&node.Data);
    if (!key || key->empty()) return;
    for (const auto& type : YKJHListLevels(*holder_, false))
        if (type.Data.JHLX_DM == *key) {
            for (const auto& plan : type.Subs)
                if (!plan.Data.JHZYBH.empty()) AddPlanTab(plan.Data.StdName, plan.Data.JHZYBH);
            break;
        }
    if (tsYKJH.TabCount() > 0) tsYKJH.SetTabIndex(0);
}

// With step "审核" and review on the text is "没有用款计划可审核。"; with review off the explanation follows
// it.
std::string TK8FrmYKJHBJFS::NothingToReviewText(const std::string& step) {
    const std::string text = "没有用款计划可" + step + "。";
    if (reviewOn_) return text;
    // Review is switched off: no plan is ever sent here, and the person is
    // told the road without it and where the switch is.
    return text + "复审职能没有启用：用款计划不送审，在“用款计划编辑”中审核后直接上报；"
                  "要先送审、再在这里审核通过，请在“系统功能/系统配置”中勾选“复审职能启用状态”。";
}

// The loaded plan must belong to the selected tab and be in a reviewable state: JHZT "01" with
// FSZT "02" qualifies, JHZT "05" does not.
bool TK8FrmYKJHBJFS::HasYKJHCanEdit() const {
    const auto& d = YKJHJob().Data;
    return CheckYKJHSelected() && (d.JHZT == "01" || d.JHZT == "03") && d.FSZT == "02";
}

bool TK8FrmYKJHBJFS::SendReviewState(const std::string& state, const std::string& reason) {
    // The review state is kept by the treasury service, where the entry
    // screen sends the plan for review.
    TK8HZSH_SHZT rec{ShownPlan(), state, reason};
    // On a refusal the plan is loaded again with both edit flags off, and false stops the caller
    // before it logs or reports success.
    try {
        SimpleCall(rec, 0, JZZFServiceID);
    } catch (const EQELException& e) {
        K8MsgWarnEx(e.what());
        RefreshYKJH(false, false);
        return false;
    }
    return true;
}

void TK8FrmYKJHBJFS::THYKJHBill() {
    if (!HasYKJHCanEdit()) {
        K8MsgHint(NothingToReviewText("退回"));
        return;
    }
    if (!K8MsgAsk("确实要退回当前用款计划吗？", true)) return;
    THZJHBackFilter filter;
    filter.BackType = TYKJHBackType::yetTH;
    filter.JHZYBH = ShownPlan();
    if (GetFrameMgr().ShowModalFrame(this, HZJHBackFrameID, &filter) != mrOk) return;
    if (!SendReviewState("04", filter.BHYY)) return;
    // Logged before CreateTree, because the log text takes the caption of the selected tab and
    // rebuilding the tree clears the tabs.
    LogMsg(YKJHStepLogWord(TYKJHStep::ReviewReturn));
    K8MsgHint("用款计划已退回。");
    QueryYKJHList();
    CreateTree();
}

void TK8FrmYKJHBJFS::SHTGYKJHBill() {
    if (!HasYKJHCanEdit()) {
        K8MsgHint(NothingToReviewText("审核"));
        return;
    }
    if (!K8MsgAsk("确实要审核通过当前用款计划吗？", true)) return;
    if (!SendReviewState("03", "")) return;
    LogMsg(YKJHStepLogWord(TYKJHStep::ReviewPass));
    K8MsgHint("用款计划已审核通过。");
    QueryYKJHList();
    CreateTree();
}

void TK8FrmYKJHBJFS::AuditBill() {
    if (!tv1.Selected()) {
        K8MsgHint("请选择用款计划。");
        return;
    }
    auditFilter_->ShowUnitCol = false;
    auditFilter_->JEDWMC = JEDWMC();
    auditFilter_->UIContext = &GetK8Context();
    // The filter object is reused for each audit, so the months of the previous plan are removed
    // first.
    auditFilter_->YFList.clear();
    for (const auto& m : GridLogic().Title().YFCols) auditFilter_->YFList.push_back(m.YF);
    auditFilter_->YKJHJob = &YKJHJob();
    GetFrameMgr().ShowModalFrame(this, YKJHSHReportFrameID, auditFilter_.get());
}

// The base sets export, print and preview first. A selected tree node is enough to enable the
// review actions; HasYKJHCanEdit tests the plan itself when they are pressed.
void TK8FrmYKJHBJFS::ActionList1Update(TAction& action, bool& handled) {
    TK8FrmYKJHBase::ActionList1Update(action, handled);
    const bool selected = tv1.Selected() != nullptr;
    // With review off nothing is ever listed here: 审核通过 and 退回 stay
    // pressable to say so and where the switch is.
    ActTH.SetEnabled(selected || !reviewOn_);
    ActSHTG.SetEnabled(selected || !reviewOn_);
    ActAudit.SetEnabled(selected);
    handled = true;
}

K8_REGISTER_FRAMES(TK8FrmYKJHBJFS);

}  // namespace treasury_client
