/*
 * Lets a user audit the plans reported by units and summarize the approved ones. Four combo boxes
 * form a chain in which each loader refills the next list, and the last one reloads the tree. The
 * filter rows sit in condi_, the plan list behind the tree in holder_, and returned_ decides which
 * of the two tree shapes is built. Selecting a node creates the plan tabs, and the operations act
 * on the plan shown there. CustomizeFrame has to create the jobs before anything is loaded into
 * them.
 */
#include "K8_Frame_YKJHSHHZ.h"
#include "K8_Util_FailureText.h"

#include <algorithm>

#include "K8_Frame_HZJHName.h"
#include "K8_Frame_YKJHEdit.h"
#include "K8_Util_JZZFCtrl.h"
#include "K8_Util_YKJHSummaryList.h"
#include "K8_job_ZFXM.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

namespace {
constexpr ClassID kWSBFrameID = 0x13220013;

// Adds text to the list unless an item of that text is there.
void AddDistinct(TComboBox& list, const std::string& text) {
    if (list.IndexOf(text) < 0) list.AddItem(text);
}

// An empty list is left without a selection, which ListsSelected later reports as an incomplete
// condition.
void SelectFirst(TComboBox& list) {
    if (list.Count() > 0) list.SetItemIndex(0);
}

// Removes every underscore in the text, not just a leading one, so "_03" becomes "03".
std::string WithoutMarker(const std::string& text) {
    return StringReplace(text, "_", "", ReplaceFlags::rfReplaceAll);
}
}  // namespace

TK8FrmYKJHSHHZ::TK8FrmYKJHSHHZ() {
    TabSheet1.SetCaption("用款计划");
    gbCondi.SetAlign(alTop);
    gbCondi.SetHeight(130);
    lcbJHXZ.Style = csDropDownList;
    lcbSBLX.Style = csDropDownList;
    lcbJHLX.Style = csDropDownList;
    lcbYF.Style = csDropDownList;
    lcbYF.SetEnabled(false);
    auto& all = SubPopupMenu.AddItem("menuAllSel", "全选");
    auto& none = SubPopupMenu.AddItem("menuAllNoSel", "全清");
    auto& invert = SubPopupMenu.AddItem("menuInvertSel", "反选");
    // Mode 0 checks all items, 1 clears them and 2 inverts them one by one.
    auto apply = [this](int mode) {
        auto* box = dynamic_cast<TListBox*>(SubPopupMenu.PopupComponent());
        // Used when the menu was not opened on a list box. menuTarget_ is set by GetDWBHs while
        // its selection dialog is in use and is null otherwise, in which case nothing happens.
        if (!box) box = menuTarget_;
        if (!box) return;
        for (int i = 0; i < int(box->Items.size()); ++i)
            box->SetChecked(i, mode == 0 ? true : mode == 1 ? false : !box->Checked(i));
    };
    all.OnClick = [apply](TComponent&) { apply(0); };
    none.OnClick = [apply](TComponent&) { apply(1); };
    invert.OnClick = [apply](TComponent&) { apply(2); };
    // A choice enters the chain at the changed list, and the loader called there refills
    // everything below it.
    lcbJHXZ.OnChange = [this](TComponent&) { LoadSBLX(); };
    lcbSBLX.OnChange = [this](TComponent&) { LoadJHLX(); };
    lcbJHLX.OnChange = [this](TComponent&) { LoadYF(); };
    lcbYF.OnChange = [this](TComponent&) { ReloadTreeData(); };
    ActZKzs.OnExecute = [this](TComponent&) { SetKzsOfBill(); };
    ActAuditRejct.OnExecute = [this](TComponent&) { AuditReject(); };
    ActAuditOK.OnExecute = [this](TComponent&) { AuditOk(); };
    ActSave.SetShortCut(TextToShortCut("Ctrl+S"));
    ActSave.OnExecute = [this](TComponent&) {
        // Comes before the state test because it also takes the focus out of the cell being
        // edited. Plans in state "02" or "05" are then left unsaved without a message.
        if (!HasYKJHCanEdit()) return;
        const auto& state = YKJHJob().Data.JHZT;
        if (state == "02" || state == "05") return;
        SaveBill();
        K8MsgHint("用款计划保存成功。");
    };
    ActHZ.OnExecute = [this](TComponent&) { ActHZExecute(); };
    ActZHDSB.OnExecute = [this](TComponent&) { ActZHDSBExecute(); };
    ActQueryWSB.OnExecute = [this](TComponent&) { QueryWSB(); };
    ActAudit.OnExecute = [this](TComponent&) { AuditBill(); };
    ActBatchAudit.OnExecute = [](TComponent&) {};
    AddButton(ActAudit, false);
    AddButton(ActBatchAudit, false);
    ActBatchAudit.SetEnabled(false);
    AddButton(ActZKzs);
    AddButton(ActAuditRejct);
    AddButton(ActAuditOK);
    AddButton(ActSave);
    AddButton(ActHZ);
    AddButton(ActZHDSB);
    AddButton(ActQueryWSB);
    AddButton(ActExport);
    AddButton(actPreview);
    AddButton(actPrint);
}

std::unique_ptr<TJZZFBaseFilter> TK8FrmYKJHSHHZ::DefineFilterClass() const { return std::make_unique<TYKJHFilter>(); }

// Without a ZJXZ the method stops before the jobs exist, so holder_ stays null.
// CheckHasSavedEditYKJH and ActionList1Update test for that.
void TK8FrmYKJHSHHZ::CustomizeFrame() {
    TK8FrmYKJHBase::CustomizeFrame();
    if (!HasZJXZ()) return;
    CheckYKJHScreenAuthority(TYKJHScreen::SHHZ, OrgAthrztn());
    SetCaption("计划审核汇总");
    // These objects must exist before ReloadFilterData at the end, which fills condi_ and, through
    // the list chain, holder_.
    holder_ = std::make_unique<TYKJHTreeJob>();
    condi_ = std::make_unique<TYKJHFilterJob>();
    auditFilter_ = std::make_unique<TYKJHAuditFilter>();
    tv1.OnChange = [this](TTreeView&, TTreeNode* node) { tv1Change(node); };
    // Leaving a node is refused when the user cancels the question about unsaved changes, so the
    // edited plan stays on screen.
    tv1.OnChanging = [this](TTreeView&, TTreeNode*, bool& allow) { allow = CheckHasSavedEditYKJH(); };
    ReloadFilterData();
}

void TK8FrmYKJHSHHZ::FinalFrame() {
    holder_.reset();
    condi_.reset();
    auditFilter_.reset();
    TK8FrmYKJHBase::FinalFrame();
}

// ---- conditions

void TK8FrmYKJHSHHZ::ReloadFilterData() {
    QueryYKJHFilterInfo();
    LoadYKJHFilterInfo();
}

// The answer arrives in the job that was sent, which is reached through the local request. Its
// rows are therefore taken over into condi_ before the method ends.
void TK8FrmYKJHSHHZ::QueryYKJHFilterInfo() {
    auto request = NewRequest();
    auto& job = request.Add<TYKJHFilterJob>(jm_YKJH_LoadFilterInfo);
    job.Data.OrgID = GetK8Context().GetOrgRwID();
    job.Data.ZJXZ = ZJXZDM();
    job.Data.ND = LoginYear();
    request.Execute();
    condi_->AssignSelfAndSub(job);
}

// Clears the shown plan first, then restarts the chain at its top list, so no lower list keeps
// entries of the former conditions.
void TK8FrmYKJHSHHZ::LoadYKJHFilterInfo() {
    ClearYKJH();
    LoadJHXZ();
}

// The filter rows hold combinations, so one nature can occur in several of them and is added once.
// The next loader is called even when the list stays empty, so that the lower lists are emptied
// too.
void TK8FrmYKJHSHHZ::LoadJHXZ() {
    lcbJHXZ.Clear();
    for (int i = 0; i < condi_->Count(); ++i) {
        const auto& d = condi_->GetItem(i).Data;
        AddDistinct(lcbJHXZ, d.JHXZ + "|" + d.JHXZName);
    }
    SelectFirst(lcbJHXZ);
    LoadSBLX();
}

void TK8FrmYKJHSHHZ::LoadSBLX() {
    lcbSBLX.Clear();
    for (int i = 0; i < condi_->Count(); ++i) {
        const auto& d = condi_->GetItem(i).Data;
        // Compares code and name together, in the same "code|name" form in which the list text was
        // built.
        if (d.JHXZ + "|" + d.JHXZName == Selected(lcbJHXZ)) AddDistinct(lcbSBLX, d.SBLX + "|" + d.SBLXName);
    }
    SelectFirst(lcbSBLX);
    LoadJHLX();
}

void TK8FrmYKJHSHHZ::LoadJHLX() {
    lcbJHLX.Clear();
    std::vector<std::string> seen;
    for (int i = 0; i < condi_->Count(); ++i) {
        const auto& d = condi_->GetItem(i).Data;
        if (d.JHXZ + "|" + d.JHXZName != Selected(lcbJHXZ) || d.SBLX + "|" + d.SBLXName != Selected(lcbSBLX))
            continue;
        // A row in state "03" gets the marker: type "01" named X becomes "_01|X", which LoadYF
        // later reads as the returned view. In other states it stays "01|X".
        const std::string text = (d.JHZT == "03" ? "_" : "") + d.JHLX + "|" + d.JHLXName;
        // Distinct on the text with its marker: a type may be listed plain
        // and once more as the returned view.
        if (std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
        seen.push_back(text);
        lcbJHLX.AddItem(text);
    }
    SelectFirst(lcbJHLX);
    LoadYF();
}

// The plan-type change: the returned view follows the "_" marker, the
// month list serves negative plans only.
void TK8FrmYKJHSHHZ::LoadYF() {
    returned_ = !Selected(lcbJHLX).empty() && Selected(lcbJHLX)[0] == '_';
    const bool negative = GetBMFromStr(Selected(lcbJHXZ)) == "02";
    lcbYF.SetEnabled(negative);
    lcbYF.Clear();
    // For other plans the month list stays disabled and empty, so the tree can be loaded at once
    // without a month.
    if (!negative) {
        ReloadTreeData();
        return;
    }
    if (!ListsSelected()) return;
    // Offers each month once, and only where a detail amount is below zero in a plan of state "04"
    // or "02" that matches the chosen lists.
    auto rs = GetK8Context().OpenRecordSet(
        "select Distinct(mx.yf) YF from jzzf_ykjhzy zy,jzzf_xvykjh mx where jhxz_dm='02'\r\n and zy.sblx_dm=" +
        QuotedStr(GetBMFromStr(Selected(lcbSBLX))) + " and zy.jhlx_dm=" + QuotedStr(GetBMFromStr(Selected(lcbJHLX))) +
        " and zy.zjxz_dm=" + QuotedStr(ZJXZDM()) +
        " \r\nand (zy.jhzt_dm='04' or zy.jhzt_dm='02')\r\n and zy.jhzybh=mx.jhzybh and mx.sbje < 0");
    for (; !rs->Eof(); rs->Next()) lcbYF.AddItem(rs->FieldByName("YF").AsString());
    if (lcbYF.Count() == 0) return;
    lcbYF.SetItemIndex(0);
    ReloadTreeData();
}

std::string TK8FrmYKJHSHHZ::GetBMFromStr(const std::string& text) {
    const auto bar = text.find('|');
    if (bar == std::string::npos) return {};
    return WithoutMarker(text.substr(0, bar));
}

std::string TK8FrmYKJHSHHZ::GetMCFromStr(const std::string& text) {
    const auto bar = text.find('|');
    return bar == std::string::npos ? std::string() : text.substr(bar + 1);
}

// The month is left out on purpose of this condition, because its list is enabled for negative
// plans only.
bool TK8FrmYKJHSHHZ::ListsSelected() const {
    return lcbJHXZ.ItemIndex() >= 0 && lcbSBLX.ItemIndex() >= 0 && lcbJHLX.ItemIndex() >= 0;
}

bool TK8FrmYKJHSHHZ::CheckHaveYKJH() const { return ListsSelected(); }

// ---- list and tree

void TK8FrmYKJHSHHZ::ReloadTreeData() {
    QueryYKJHList();
    CreateTree();
}

void TK8FrmYKJHSHHZ::QueryYKJHList() {
    // Emptying holder_ makes the following CreateTree build an empty tree instead of showing plans
    // of the former conditions.
    if (!ListsSelected()) {
        holder_->Clear();
        return;
    }
    auto request = NewRequest();
    auto& job = request.Add<TYKJHTreeJob>(jm_YKJHTree_LoadSHHZYKJH);
    job.Data.OrgID = GetK8Context().GetOrgRwID();
    // The three text fields carry type, nature and report type in this order, which differs from
    // the order of the lists on screen.
    job.Data.TreeText1 = GetBMFromStr(Selected(lcbJHLX));
    job.Data.TreeText2 = GetBMFromStr(Selected(lcbJHXZ));
    job.Data.TreeText3 = GetBMFromStr(Selected(lcbSBLX));
    job.Data.ZJXZ = ZJXZDM();
    // The returned view asks for plans in state "03", the normal view for those in state "01".
    job.Data.JHZTs = returned_ ? "03" : "01";
    if (!lcbYF.Text().empty()) job.Data.TreeInt1 = StrToIntDef(lcbYF.Text(), 0);
    job.Data.ND = LoginYear();
    request.Execute();
    holder_->AssignSelfAndSub(job);
}

// Builds one of two shapes. The normal view nests the units by their codes. The returned view puts
// a summary plan on top and nests its units below.
void TK8FrmYKJHSHHZ::CreateTree() {
    ClearTreeNodePointer(tv1);
    ClearYKJH();
    const auto levels = YKJHSummaryLevels(*holder_);
    // The node of a list item by its standard code.
    std::vector<std::pair<std::string, TTreeNode*>> byCode;
    // A code grows by three characters per level, so the parent is found by cutting the last
    // three: "001002" looks for "001". A remainder of two characters or fewer counts as no parent.
    // Only nodes already added can be found, so a parent has to come before its children in the
    // list.
    auto parentOf = [&](const std::string& code) -> TTreeNode* {
        if (code.size() <= 3) return nullptr;
        const std::string shorter = code.substr(0, code.size() - 3);
        if (shorter.size() <= 2) return nullptr;
        for (const auto& [c, n] : byCode)
            if (c == shorter) return n;
        return nullptr;
    };
    auto style = [](TTreeNode& n) {
        n.ImageIndex = 92;
        n.SelectedIndex = 94;
    };
    if (!returned_) {
        std::string loginCode;
        auto rs = GetK8Context().OpenRecordSet("Select StdCode From sys_orgunit where rwid = " +
                                               std::to_string(GetK8Context().GetOrgRwID()));
        if (!rs->Eof()) loginCode = rs->FieldByName("StdCode").AsString();
        for (const auto& item : levels) {
            // Leaves out entries without sub items and entries that carry a plan number of their
            // own.
            if (item.Subs.empty() || !item.Data.JHZYBH.empty()) continue;
            TTreeNode* parent = parentOf(item.Data.StdCode);
            // A unit without a parent node becomes a root only if its code is at most three
            // characters longer than that of the login unit. For login code "001", "001002" may be
            // a root while "001002003" is skipped.
            if (!parent && item.Data.StdCode.size() > loginCode.size() + 3) continue;
            auto& node = tv1.AddChild(parent, item.Data.StdName, item.Data.DWBH);
            style(node);
            byCode.emplace_back(item.Data.StdCode, &node);
        }
        // The icons are set once the tree is complete, because only then does Count tell a node
        // with children from a leaf.
        for (auto* n : tv1.AllNodes()) {
            n->ImageIndex = n->Count() > 0 ? 92 : 94;
            n->SelectedIndex = n->Count() > 0 ? 93 : 94;
        }
        if (tv1.RootCount() > 0) tv1.SetSelected(tv1.Root(0));
        return;
    }
    for (const auto& item : levels) {
        if (item.Subs.empty()) continue;
        // The top node is keyed by the plan number if there is one, since tv1Change takes the key
        // of a top node in this view as the plan to load.
        const std::string key = !item.Data.JHZYBH.empty() ? item.Data.JHZYBH : item.Data.DWBH;
        auto& top = tv1.AddChild(nullptr, item.Data.StdName, key);
        // Starts afresh for each summary plan. Otherwise a unit could be hung below a node of an
        // earlier plan that has the same code.
        byCode.clear();
        byCode.emplace_back(item.Data.StdCode, &top);
        for (const auto& unit : item.Subs) {
            if (unit.Subs.empty()) continue;
            TTreeNode* parent = parentOf(unit.Data.StdCode);
            // A unit whose parent is not listed hangs directly below its summary plan.
            auto& node = tv1.AddChild(parent ? parent : &top, unit.Data.StdName, unit.Data.DWBH);
            byCode.emplace_back(unit.Data.StdCode, &node);
        }
    }
    for (auto* n : tv1.AllNodes()) {
        n->ImageIndex = n->Count() > 0 ? 92 : 94;
        n->SelectedIndex = n->Count() > 0 ? 93 : 94;
    }
    // The first unit is selected and not the summary plan above it, because auditing in this view
    // needs a node of level 1.
    if (tv1.RootCount() > 0 && tv1.Root(0)->Count() > 0)
        tv1.SetSelected(tv1.Root(0)->GetFirstChild());
    else
        ClearYKJH();
}

void TK8FrmYKJHSHHZ::tv1Change(TTreeNode* node) {
    ClearYKJH();
    if (!node || YKJHNodeKey(node).empty()) return;
    // A top node of the returned view stands for the summary plan itself and gets a single tab.
    // Other nodes get the tabs of their unit's plans.
    if (returned_ && node->Level() == 0) {
        const std::string plan = YKJHNodeKey(node);
        tsYKJH.AddTab(node->Text, plan);
        // The query has to come before ShowYKJH, whose last argument reads the state of the plan
        // just loaded. State "02" makes that argument false.
        QueryYKJH(plan);
        ShowYKJH(node->Text, plan, false, YKJHJob().Data.JHZT != "02");
        tsYKJH.SetTabIndex(0);
        return;
    }
    CreateYKJHTab(*node);
}

void TK8FrmYKJHSHHZ::CreateYKJHTab(TTreeNode& node) {
    ClearTabNodePointer();
    const auto levels = YKJHSummaryLevels(*holder_);
    std::string summary;
    // In the returned view a unit may occur under several summary plans, so the walk up to the
    // root finds the one this node belongs to. In the normal view the summary key stays empty.
    if (returned_) {
        const TTreeNode* top = &node;
        while (top->Parent()) top = top->Parent();
        summary = YKJHNodeKey(top);
    }
    // A tab holds only the caption and plan number. Loading the plan itself is left to
    // tsYKJHChange.
    for (const auto& plan : YKJHUnitPlans(levels, summary, YKJHNodeKey(&node)))
        AddPlanTab(plan.StdName, plan.JHZYBH);
    if (tsYKJH.TabCount() > 0) tsYKJH.SetTabIndex(0);
}

bool TK8FrmYKJHSHHZ::TopNodeSelected() const { return tv1.Selected() && tv1.Selected()->Level() == 0; }

bool TK8FrmYKJHSHHZ::ControlEditable() const {
    return YKJHAuditControlEditable(PlanState(), TopNodeSelected());
}

void TK8FrmYKJHSHHZ::tsYKJHChange(int newTab, bool& allowChange) {
    (void)allowChange;
    const std::string plan = TabPlan(newTab);
    // Skips a tab without a plan, and one whose plan is already shown, so that it is not queried
    // again.
    if (plan.empty() || plan == ShownPlan()) return;
    // ControlEditable in the next call judges the loaded plan, so it would use the previous plan's
    // state if the query came later.
    QueryYKJH(plan);
    ShowYKJH(tsYKJH.Tabs(newTab).Caption, plan, false, ControlEditable());
}

TYKJHPlanState TK8FrmYKJHSHHZ::PlanState() const {
    const auto& d = YKJHJob().Data;
    // The values are matched by position, so their order has to follow the members of
    // TYKJHPlanState.
    return TYKJHPlanState{d.JHZT, d.FSZT, d.ZT1, d.SJBH_BZ, d.ZSB_BZ, d.HZBHZT, d.ZKZS_BZ};
}

// ---- operations

bool TK8FrmYKJHSHHZ::HasYKJHCanEdit() {
    // Moves the focus to cell (1,1) and back, so that a cell still being edited is left before the
    // callers look at the modified details. A grid with one row or column has no such cell. The
    // result itself only tells whether a plan is selected.
    if (GvMain.RowCount() > 1 && GvMain.ColCount() > 1) {
        const int col = GvMain.Col(), row = GvMain.Row();
        GvMain.FocusCell(1, 1);
        GvMain.FocusCell(col, row);
    }
    return CheckYKJHSelected();
}

// True means that the caller may go on. A frame without ZJXZ or jobs, no selected plan and no
// changes all pass without a question. The tree and the closing of the parent form both depend on
// this answer.
bool TK8FrmYKJHSHHZ::CheckHasSavedEditYKJH() {
    if (!HasZJXZ() || !holder_ || !HasYKJHCanEdit() || GridLogic().ModifiedYKJHMxArry().empty()) return true;
    switch (K8MsgQuery("当前用款计划未保存，是否需要保存？")) {
        case mrYes:
            SaveBill();
            return true;
        case mrNo:
            // Dropping the changes keeps them from being asked about again or sent with a later
            // save.
            GridLogic().ClearModifiedYKJHMxArry();
            return true;
        default:
            return false;
    }
}

// Sends only the modified details of the shown plan and returns true only if there was something
// to send. It does not refresh the display, which SaveBill adds.
bool TK8FrmYKJHSHHZ::AutoSaveBill() {
    if (!HasYKJHCanEdit() || GridLogic().ModifiedYKJHMxArry().empty()) return false;
    auto request = NewRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_Save);
    job.Data.JHZYBH = ShownPlan();
    job.Data.ModifiedMxs = GridLogic().ModifiedYKJHMxArry();
    job.Data.ModifyType = ymtKzs;
    request.Execute();
    // Cleared only after the request has run, so changes stay pending if it throws.
    GridLogic().ClearModifiedYKJHMxArry();
    return true;
}

bool TK8FrmYKJHSHHZ::SaveBill() {
    AutoSaveBill();
    RefreshYKJH(false, true);
    return true;
}

void TK8FrmYKJHSHHZ::SetKzsOfBill() {
    if (!HasYKJHCanEdit() || YKJHJob().Data.JHZT == "02") return;
    // When the grid logic declines to set the control amounts, nothing is saved and no success is
    // reported.
    if (!GridLogic().SetKZS(kstSet)) return;
    SaveBill();
    K8MsgHint("设置控制数成功。");
}

void TK8FrmYKJHSHHZ::AuditOk() {
    if (!HasYKJHCanEdit()) return;
    // Pending amounts are stored before the checks, so they stay saved even if the approval is
    // refused or cancelled below.
    AutoSaveBill();
    if (YKJHJob().Data.JHZT == "02") {
        K8MsgHint("用款计划已经审核通过。");
        return;
    }
    // Approval requires control amounts equal to the reported ones. A plan that differs can be
    // rejected on account of its control amounts instead.
    if (!GridLogic().CheckIsSbsAndKzsSame()) {
        K8MsgHint("控制数与上报数不一致，不能审核通过。");
        return;
    }
    if (!GridLogic().FitQNYS()) return;
    if (!K8MsgAsk("确实要审核通过当前用款计划吗？", true)) return;
    auto request = NewRequest();
    auto& job = request.Add<TYKJHUpdateJob>(jm_ykjh_Update);
    job.Data.JHZYBH = ShownPlan();
    job.AddUpdate("JHZT_DM", Variant(std::string("02")));
    request.Execute();
    LogMsg(YKJHStepLogWord(TYKJHStep::Approve));
    K8MsgHint("用款计划审核通过。");
    RefreshYKJH(false, false);
}

void TK8FrmYKJHSHHZ::AuditReject() {
    if (!HasYKJHCanEdit()) return;
    AutoSaveBill();
    // The dialog receives this object by address. The kind of rejection and the reason are read
    // back from it after mrOk.
    THZJHBackFilter back;
    back.BackType = TYKJHBackType::yetBH;
    back.BHType = TYKJHBHType::yetWTJBH;
    back.JHZYBH = ShownPlan();
    if (GetFrameMgr().ShowModalFrame(this, HZJHBackFrameID, &back) != mrOk) return;
    const bool byControl = back.BHType == TYKJHBHType::yetKZSBH;
    // Rejecting by control amounts makes sense only if they were set and differ from the reported
    // ones, so both are checked before the question.
    if (byControl) {
        if (YKJHJob().Data.ZKZS_BZ != "Y") {
            K8MsgHint("计划未置控制数，不能驳回。");
            return;
        }
        if (GridLogic().CheckIsSbsAndKzsSame()) {
            K8MsgHint("控制数与上报数一致，不能驳回。");
            return;
        }
    }
    if (!K8MsgAsk("确实要驳回当前用款计划吗？", true)) return;
    // The other kind of rejection withdraws the control amounts and stores that before the state
    // changes.
    if (!byControl) {
        GridLogic().SetKZS(kstClear);
        AutoSaveBill();
    }
    const std::string plan = ShownPlan();
    const std::string position = YKJHRejectPosition(YKJHJob().Data.JHWZ);
    auto& context = GetK8Context();
    // The positions of the plans summarized into this one, as they were, so
    // that a failing update leaves them unchanged.
    std::vector<std::pair<std::string, Variant>> before;
    {
        auto rs = context.OpenRecordSet("Select JHZYBH, JHWZ_DM From JZZF_YKJHZY Where HZJHBH=" + QuotedStr(plan));
        for (; !rs->Eof(); rs->Next())
            before.emplace_back(rs->FieldByName("JHZYBH").AsString(), rs->FieldByName("JHWZ_DM").Value());
    }
    // This statement runs apart from the update request below, so a failure there does not undo
    // it. The catch block writes the saved positions back.
    context.ExecuteSQL("Update JZZF_YKJHZY Set JHWZ_DM=" + QuotedStr(position) + " Where HZJHBH=" + QuotedStr(plan));
    try {
        auto request = NewRequest();
        auto& job = request.Add<TYKJHUpdateJob>(jm_ykjh_Update);
        job.Data.JHZYBH = plan;
        job.AddUpdate("JHZT_DM", Variant(std::string("03")));
        job.AddUpdate("BHYY", Variant(back.BHYY));
        // Records the kind of rejection: "01" by control amounts, "02" for the other kind.
        job.AddUpdate("ZT1", Variant(std::string(byControl ? "01" : "02")));
        job.AddUpdate("FSZT_DM", Variant(std::string("01")));
        job.AddUpdate("JHWZ_DM", Variant(position));
        request.Execute();
    } catch (const EQELException& e) {
        // Each plan gets back its own former position, because the positions need not have been
        // equal.
        for (const auto& [key, old] : before)
            context.ExecuteSQL("Update JZZF_YKJHZY Set JHWZ_DM=? Where JHZYBH=?", {old, Variant(key)});
        RaiseMsgToUI(std::string("用款计划驳回失败：") + e.what());
    }
    LogMsg(YKJHStepLogWord(TYKJHStep::Reject));
    K8MsgHint("用款计划驳回成功。");
    RefreshYKJH(false, false);
    ReloadFilterData();
    ReloadTreeData();
    RefreshYKJH(false, false);
}

void TK8FrmYKJHSHHZ::AuditBill() {
    if (!HasYKJHCanEdit()) return;
    auditFilter_->ShowUnitCol = false;
    auditFilter_->JEDWMC = JEDWMC();
    auditFilter_->UIContext = &GetK8Context();
    // The filter object is reused for every report, so the months of the previous plan have to go
    // first.
    auditFilter_->YFList.clear();
    for (const auto& m : GridLogic().Title().YFCols) auditFilter_->YFList.push_back(m.YF);
    // The report reads the frame's own job through this pointer while it is open as a modal frame.
    auditFilter_->YKJHJob = &YKJHJob();
    GetFrameMgr().ShowModalFrame(this, YKJHSHReportFrameID, auditFilter_.get());
}

// Offers the root units of the tree that have a plan in state "02" under the chosen conditions,
// and returns the ones ticked. An empty result makes ActHZExecute stop.
std::string TK8FrmYKJHSHHZ::GetDWBHs() {
    std::vector<const TTreeNode*> tops;
    std::string keys;
    for (int i = 0; i < tv1.RootCount(); ++i) {
        const TTreeNode* n = tv1.Root(i);
        tops.push_back(n);
        if (!keys.empty()) keys += ",";
        keys += QuotedStr(YKJHNodeKey(n));
    }
    // Without units the query below would contain an empty "in ()" list.
    if (tops.empty()) return {};
    auto rs = GetK8Context().OpenRecordSet(
        Format("Select distinct DWBH from jzzf_ykjhzy where nd = '%0:d' and jhxz_dm = %1:s\r\n and jhlx_dm = %2:s and "
               "sblx_dm = %3:s and zjxz_dm = %4:s and dwbh in (%5:s) and jhzt_dm = '02'",
               {LoginYear(), QuotedStr(GetBMFromStr(Selected(lcbJHXZ))), QuotedStr(GetBMFromStr(Selected(lcbJHLX))),
                QuotedStr(GetBMFromStr(Selected(lcbSBLX))), QuotedStr(ZJXZDM()), keys}));
    if (rs->Eof()) return {};
    TForm form(nullptr, "frmSelUnits", "请选择需要进行汇总的单位");
    form.BorderStyle = TForm::bsDialog;
    form.SetBounds(0, 0, 300, 400);
    TCheckListBox list(&form, "clbUnits");
    list.SetAlign(alClient);
    list.PopupMenu = &SubPopupMenu;
    // Lets the popup menu entries reach this list. It is a local object, so the pointer is reset
    // before the method returns.
    menuTarget_ = &list;
    TPanel bottom(&form, "plBottom");
    bottom.SetAlign(alBottom);
    bottom.SetHeight(50);
    TButton ok(&bottom, "btnOk", "确定");
    ok.SetBounds(50, 10, 75, 25);
    ok.Default = true;
    ok.ModalResult = mrOk;
    TButton cancel(&bottom, "btnCancel", "取消");
    cancel.SetBounds(150, 10, 75, 25);
    cancel.Cancel = true;
    cancel.ModalResult = mrCancel;
    // Runs parallel to the list: entry i is the key of list item i, because both are appended
    // together.
    std::vector<std::string> keysInList;
    for (; !rs->Eof(); rs->Next()) {
        const std::string unit = rs->FieldByName("DWBH").AsString();
        for (const auto* n : tops)
            if (YKJHNodeKey(n) == unit) {
                list.AddItem(n->Text, unit);
                keysInList.push_back(unit);
                break;
            }
    }
    std::string result;
    // Confirming without a tick shows a hint and opens the dialog again. Only a result other than
    // mrOk leaves the loop with an empty list.
    for (;;) {
        if (form.ShowModal() != mrOk) break;
        for (size_t i = 0; i < keysInList.size(); ++i)
            if (list.Checked(int(i))) {
                if (!result.empty()) result += ",";
                result += QuotedStr(keysInList[i]);
            }
        if (!result.empty()) break;
        K8MsgHint("请选择需要进行汇总的单位");
    }
    menuTarget_ = nullptr;
    return result;
}

// The request proposes a name that the user may change in the dialog. An empty proposal or a
// cancelled dialog gives "", which ends the summary.
std::string TK8FrmYKJHSHHZ::GetHZJHName() {
    std::string proposed;
    try {
        auto request = NewRequest();
        auto& job = request.Add<TYKJHJob>(jm_YKJH_GetYKJHName);
        job.Data.ND = LoginYear();
        job.Data.DWID = GetK8Context().GetOrgRwID();
        job.Data.JHLX = GetBMFromStr(Selected(lcbJHLX));
        job.Data.JHXZ = GetBMFromStr(Selected(lcbJHXZ));
        job.Data.ZJXZ = ZJXZDM();
        request.Execute();
        proposed = job.Data.JHMC;
    } catch (const EQELException& e) {
        RaiseMsgToUI(std::string("获取用款计划名称时发生错误，错误描述：") + e.what());
    }
    if (proposed.empty()) return {};
    THZJHNameFilter name;
    name.JHMC = proposed;
    name.Title = "请输入汇总计划名称";
    name.Prompt = "汇总计划名称";
    if (GetFrameMgr().ShowModalFrame(this, HZJHNameFrameID, &name) != mrOk) return {};
    return name.JHMC;
}

void TK8FrmYKJHSHHZ::YKJHHZ(const std::string& name, const std::string& units) {
    // Control amounts still pending on the shown plan are stored before the summary is requested.
    AutoSaveBill();
    auto request = NewRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_HZ);
    job.Data.ND = LoginYear();
    job.Data.DWID = GetK8Context().GetOrgRwID();
    job.Data.JHXZ = GetBMFromStr(Selected(lcbJHXZ));
    job.Data.JHLX = GetBMFromStr(Selected(lcbJHLX));
    job.Data.JHLXName = GetMCFromStr(Selected(lcbJHLX));
    job.Data.SBLX = GetBMFromStr(Selected(lcbSBLX));
    job.Data.ZJXZ = ZJXZDM();
    job.Data.DWBHs = units;
    job.Data.JHMC = name;
    // The month is sent only while its list is enabled, that is for negative plans. Text that is
    // no number is sent as 0.
    if (lcbYF.Enabled() && !lcbYF.Text().empty()) job.Data.YF = StrToIntDef(lcbYF.Text(), 0);
    request.Execute();
    if (job.Data.IsSucceed) {
        K8MsgHint("计划已成功汇总！");
        ReloadFilterData();
        // LoadYF returns without a reload when a negative plan type has no months, so the tree is
        // rebuilt here in that case too.
        ReloadTreeData();
    } else {
        K8MsgHint(FailureText(job.Data.ErrMsg, "计划汇总"));
    }
}

void TK8FrmYKJHSHHZ::ActHZExecute() {
    // Besides complete conditions, the plan on screen must be approved. The units and then the
    // name are asked for, and leaving either empty ends the action before anything is sent.
    if (!ListsSelected() || YKJHJob().Data.JHZT != "02") return;
    const std::string units = GetDWBHs();
    if (units.empty()) return;
    const std::string name = GetHZJHName();
    if (name.empty()) return;
    YKJHHZ(name, units);
}

void TK8FrmYKJHSHHZ::QueryWSB() {
    if (!ListsSelected()) return;
    if (GetBMFromStr(Selected(lcbSBLX)) != "01") {
        K8MsgHint("只有正计划，才能使用未上报查询。");
        return;
    }
    TYKJHWSBFilter filter;
    filter.JHLXDM = GetBMFromStr(Selected(lcbJHLX));
    filter.JHXZDM = GetBMFromStr(Selected(lcbJHXZ));
    filter.ZJXZDM = ZJXZDM();
    filter.ND = LoginYear();
    GetFrameMgr().ShowModalFrame(this, kWSBFrameID, &filter);
}

void TK8FrmYKJHSHHZ::ActZHDSBExecute() {
    const std::string plan = ShownPlan();
    // The call reports its finding through HasUnaudited in this object. One unaudited detail plan
    // is enough to stop the hand-over.
    TK8HZBH_JHZT check{plan, false};
    SimpleCall(check, 0, JZZFServiceID);
    if (check.HasUnaudited) {
        K8MsgHint("还有未审核通过的明细计划，不能转核定上报");
        return;
    }
    if (!K8MsgAsk("确实要将当前用款计划转核定上报吗？", true)) return;
    if (!HandOverPlan(plan)) return;
    ReloadFilterData();
    ReloadTreeData();
}

void TK8FrmYKJHSHHZ::ActionList1Update(TAction& action, bool& handled) {
    TK8FrmYKJHBase::ActionList1Update(action, handled);
    if (!HasZJXZ() || !holder_) return;
    handled = true;
    const auto& d = YKJHJob().Data;
    const TTreeNode* sel = tv1.Selected();
    // In the returned view only a node of level 1 can be audited. The top node shows the summary
    // plan, for which ActZHDSB is meant.
    const bool ready = returned_ ? (sel && sel->Level() == 1 && CheckYKJHSelected()) : CheckYKJHSelected();
    const bool notSummaryRejected = d.SJBH_BZ != "Y";
    ActAudit.SetEnabled(ready);
    ActZKzs.SetEnabled(ready && d.JHZT != "02" && notSummaryRejected);
    ActAuditRejct.SetEnabled(ready && d.HZBHZT != "03" && notSummaryRejected);
    ActAuditOK.SetEnabled(ready && d.JHZT == "04");
    ActSave.SetEnabled(ready && d.JHZT != "02" && !GridLogic().ModifiedYKJHMxArry().empty());
    ActZHDSB.SetEnabled(returned_ && sel && sel->Level() == 0);
    // The counterpart to the hand-over: summarizing is limited to the normal view and needs an
    // approved plan that is not marked by SJBH_BZ.
    ActHZ.SetEnabled(!returned_ && ListsSelected() && d.JHZT == "02" && notSummaryRejected);
    ActQueryWSB.SetEnabled(lcbJHXZ.ItemIndex() >= 0 && lcbJHLX.ItemIndex() >= 0);
}

K8_REGISTER_FRAMES(TK8FrmYKJHSHHZ);

}  // namespace treasury_client
