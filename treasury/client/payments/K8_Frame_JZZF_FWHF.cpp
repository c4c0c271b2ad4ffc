/*
 * Runs the scope-division workflow for the batch handed to CreateNotify: an entry unit edits its
 * own bill, a summary unit works through a tree of itself and its subordinates. InitFrame creates
 * the bill host and obtains the login unit; CustomizeFrame needs that and the copied condition
 * before it finds the bill format, loads the tree and picks the mode. Each workflow step asks for
 * confirmation, sends one job and, on success, changes the state code held in the tree node.
 * Colours, enabled actions and the choice of bill follow from these codes.
 */
#include "K8_Frame_JZZF_FWHF.h"
#include "platform/core/color.h"

#include <cmath>
#include <vector>

#include "K8_Util_JZZFCtrl.h"
#include "K8_job_JZZF.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

namespace {
constexpr ClassID kFWHFBHYYFrameID = 0x13220036;
constexpr ClassID kFWHFZTFrameID = 0x13220033;
// TColor keeps blue in its high byte, so 0x800000 is dark blue and 0xFF0000 is full blue, not red.
constexpr TColor kNavy = 0x800000;
constexpr TColor kBlue = 0xFF0000;

// 12 is a reported unit that has also been marked as read, so both codes count as reported.
bool IsReported(const std::string& code) { return code == "11" || code == "12"; }
}  // namespace

// The steps below set the codes: 01 after a withdrawn summary, 02 rejected, 03 summarised or
// report withdrawn, 11 reported, 12 marked as read. Other codes get the default colour.
TColor FWHFStateColor(const std::string& code) {
    if (code == "01") return clBlack;
    if (code == "02") return clRed;
    if (code == "03") return kNavy;
    if (code == "11") return kBlue;
    if (code == "12") return clGreen;
    return clDefault;
}

TK8FrmJZZF_FWHF::TK8FrmJZZF_FWHF() {
    ToolBar1.SetAlign(alTop);
    ToolBar1.ButtonWidth = 87;
    ToolBar1.ShowCaptions = true;
    plLeft.SetBounds(0, 0, 200, 400);
    plLeft.SetAlign(alLeft);
    tvOrg.SetAlign(alClient);
    tvOrg.ReadOnly = true;
    Splitter1.SetAlign(alLeft);
    Splitter1.SetBounds(200, 0, 6, 400);
    btnSplitter.SetBounds(200, 0, 10, 40);
    plBill.SetAlign(alClient);

    actSB.SetShortCut("Ctrl+Alt+B");
    actCXSB.SetShortCut("Ctrl+Shift+Alt+C");
    actSave.SetShortCut("Ctrl+S");
    actModify.SetShortCut("Ctrl+E");
    actPrint.SetShortCut("Ctrl+P");
    ActClose.SetShortCut("Esc");
    for (TAction* a : {&actWSBQry, &actHZ, &actCXHZ, &actSB}) AddButton(a);
    AddButton(&actCXSB).SetVisible(false);
    for (TAction* a : {&actBH, &actBHYY, &actYY}) AddButton(a);
    AddButton(nullptr);
    for (TAction* a : {&actSave, &actModify, &actLock}) AddButton(a);
    sepAfterLock_ = &AddButton(nullptr);
    AddButton(&actExport);
    AddButton(&actPreview);
    actPreview.SetVisible(false);
    AddButton(nullptr);
    AddButton(&ActClose);

    actHZ.OnExecute = [this](TComponent&) { actHZExecute(); };
    actCXHZ.OnExecute = [this](TComponent&) { actCXHZExecute(); };
    actSB.OnExecute = [this](TComponent&) { actSBExecute(); };
    actCXSB.OnExecute = [this](TComponent&) { actCXSBExecute(); };
    actBH.OnExecute = [this](TComponent&) { actBHExecute(); };
    actBHYY.OnExecute = [this](TComponent&) { actBHYYExecute(); };
    actYY.OnExecute = [this](TComponent&) { actYYExecute(); };
    actWSBQry.OnExecute = [this](TComponent&) { actWSBQryExecute(); };
    actSave.OnExecute = [this](TComponent&) {
        // DesposeBill sets shownFormat_ to 0, so the shortcut does nothing while no bill is shown.
        if (shownFormat_ == 0 || shownFormat_ != lrFormat_) return;
        if (billUtil_->BillOp(fbotSave, shownFormat_)) K8MsgHint("保存成功！");
    };
    actModify.OnExecute = [this](TComponent&) {
        if (shownFormat_ == 0 || shownFormat_ != lrFormat_) return;
        billUtil_->BillOp(fbotMod, shownFormat_);
    };
    actLock.OnExecute = [this](TComponent&) { billUtil_->BillOp(fbotLock, shownFormat_); };
    actExport.OnExecute = [this](TComponent&) { billUtil_->BillOp(fbotExport, shownFormat_); };
    ActClose.OnExecute = [this](TComponent&) { CloseParentForm(); };
    ActionList1.OnUpdate = [this](TAction& action, bool& handled) {
        // The bill's flags once per round, before the first action's rule.
        if (&action == &actWSBQry) {
            // Cleared first, so that without a bill the flags of an earlier one cannot keep save
            // and modify enabled.
            frozen_ = canSave_ = canModify_ = false;
            if (billUtil_ && shownFormat_ != 0) billUtil_->BillStateQuery(shownFormat_, frozen_, canSave_, canModify_);
        }
        (void)handled;
    };
    // The three actions left out depend on the current node and are set by OrgItemUpdate, or by
    // CustomizeFrame on opening.
    for (TAction* a : ActionList1.Actions())
        if (a != &actBH && a != &actYY && a != &actBHYY) a->OnUpdate = [this](TComponent&) { ActionListUpdate(); };

    tvOrg.OnChange = [this](TTreeView&, TTreeNode*) { DoSelectOrgItem(); };
    btnSplitter.OnClick = [this](TComponent&) { btnSplitterClick(); };
    Splitter1.OnMoved = [this](TComponent&) { PlaceSplitterButton(); };
}

TK8FrmJZZF_FWHF::~TK8FrmJZZF_FWHF() = default;

TToolButton& TK8FrmJZZF_FWHF::AddButton(TAction* action) {
    auto& b = ToolBar1.Create<TToolButton>("ToolButton" + std::to_string(ToolBar1.Components().size() + 1));
    if (action)
        b.SetAction(action);
    else
        b.Separator = true;
    return b;
}

uint32_t TK8FrmJZZF_FWHF::GetDefaultSvcID() const { return JZZFServiceID; }

void TK8FrmJZZF_FWHF::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    // A class registered under this ID takes precedence; the plain host is only the fallback.
    billUtil_ = ModelRegistry().TryCreateAs<TFWHFBillUtil>(TFWHFBillUtil::K8ClassID);
    if (!billUtil_) billUtil_ = std::make_unique<TFWHFBillUtil>();
    billUtil_->Initialize(this, this);
    orgInfo_ = std::make_unique<TOrgInfoFilter>();
    DoFilterObject(*orgInfo_, 1);
}

void TK8FrmJZZF_FWHF::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    auto* condition = dynamic_cast<TFWHFCondiFilter*>(object);
    if (!condition) RaiseMsgToUI("TK8FrmJZZF_FWHF.CreateNotify,创建参数不匹配!");
    // Copied field by field, so cond_ does not depend on the lifetime of the caller's object.
    cond_.ZJXZID = condition->ZJXZID;
    cond_.ZJXZDM = condition->ZJXZDM;
    cond_.ZJXZMC = condition->ZJXZMC;
    cond_.ND = condition->ND;
    cond_.FWHFPCID = condition->FWHFPCID;
    cond_.PCMC = condition->PCMC;
    cond_.PCDM = condition->PCDM;
    cond_.FWHFTZCount = condition->FWHFTZCount;
    condGiven_ = true;
}

void TK8FrmJZZF_FWHF::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (!condGiven_) RaiseMsgToUI("TK8FrmJZZF_FWHF.CreateNotify,创建参数不匹配!");
    PlaceSplitterButton();
    auto& ctx = GetK8Context();
    orgLevel_ = treasury_models::GetFWHFOrgLevel(ctx, cond_.ZJXZDM);
    const uint8_t role = treasury_models::GetJZZFOrgAthrztn(ctx, cond_.ZJXZDM);
    if (role == treasury_models::athEntry) {
        summaryMode_ = false;
        SetCaption("范围划分编制");
        plLeft.SetVisible(false);
        Splitter1.SetVisible(false);
        btnSplitter.SetVisible(false);
    } else if (role == treasury_models::athSummary || role == treasury_models::athTop) {
        summaryMode_ = true;
        SetCaption("范围划分汇总");
    } else {
        RaiseMsgToUI("没有范围划分权限。");
    }
    if (role == treasury_models::athTop) actSB.SetCaption("确认");
    // The format must be known before the tree is built, because selecting the root there can
    // already open a bill with it.
    if (!LoadBillInfo()) throw EQELException("未查找到可使用的单据！");
    CreateOrgTree();
    if (!summaryMode_) {
        for (TAction* a : {&actHZ, &actBH, &actYY, &actCXHZ, &actWSBQry}) a->SetVisible(false);
        // An entry unit needs the hidden tree as well: HasBH reads the unit's own state from the
        // root node.
        actBHYY.SetEnabled(HasBH());
    } else {
        actSave.SetVisible(false);
        actModify.SetVisible(false);
        sepAfterLock_->SetVisible(false);
        for (TAction* a : {&actBH, &actYY, &actBHYY}) a->SetEnabled(false);
    }
    actCXSB.SetVisible(orgInfo_->OrgLevel == 1);
    // Selecting the root opens a bill only in states 02, 03, 11 and 12; an entry unit must also
    // get its bill in the others, such as 01.
    if (!summaryMode_) ShowBill(orgInfo_->OrgID, lrFormat_);
}

// The bill views are freed before the host that created them, and the host is finalised before it
// is released.
void TK8FrmJZZF_FWHF::FinalFrame() {
    orgInfo_.reset();
    DisposeOrgTree();
    DesposeBill();
    if (billUtil_) billUtil_->Finalize();
    billUtil_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

// With ND 2024, a count of 2 gives "2024年第2次范围划分调整"; a count of 0 and the batch name 甲 give
// "2024年范围划分批次[甲]".
std::string TK8FrmJZZF_FWHF::GetFWHFPCDesc() const {
    if (cond_.FWHFTZCount > 0)
        return std::to_string(cond_.ND) + "年第" + std::to_string(cond_.FWHFTZCount) + "次范围划分调整";
    return std::to_string(cond_.ND) + "年范围划分批次[" + cond_.PCMC + "]";
}

bool TK8FrmJZZF_FWHF::LoadBillInfo() {
    TGetFWHFBillInfo finder;
    const bool found = finder.Find();
    // Entry and summary bills share the one format found, so the two IDs are equal.
    lrFormat_ = hzFormat_ = finder.FormatID;
    return found;
}

void TK8FrmJZZF_FWHF::ShowBill(int32_t orgID, int32_t formatID) {
    DesposeBill();
    billUtil_->CreateBill(plBill, formatID);
    TOpenFWHFFilter open;
    open.OrgID = orgID;
    open.ND = cond_.ND;
    open.FWHFPCID = cond_.FWHFPCID;
    open.PCMC = cond_.PCMC;
    open.PCDM = cond_.PCDM;
    open.FWHFTZCount = cond_.FWHFTZCount;
    open.BillIndex = formatID;
    open.ForceOpen = summaryMode_;
    open.ZJXZID = cond_.ZJXZID;
    open.ZJXZMC = cond_.ZJXZMC;
    open.ZJXZDM = cond_.ZJXZDM;
    open.OrgLevel = orgLevel_;
    DoFilterObject(open, 5);
    // Recorded last: DesposeBill has cleared both values, so if creating or opening the bill
    // raises, none counts as shown.
    shownFormat_ = formatID;
    shownOrg_ = orgID;
}

void TK8FrmJZZF_FWHF::DesposeBill() {
    const auto controls = plBill.Controls();
    // Frees from last to first, and only what the panel itself owns.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if (plBill.OwnsComponent(**it)) plBill.FreeComponent(**it);
    shownFormat_ = 0;
    shownOrg_.reset();
}

// Fills in the batch and the login unit only; the unit acted on and the rejection reason are left
// to the caller.
void TK8FrmJZZF_FWHF::FillJobWithFWHFPC(TFWHFJob& job) const {
    job.Data.ND = cond_.ND;
    job.Data.FWHFPCID = cond_.FWHFPCID;
    job.Data.PCMC = cond_.PCMC;
    job.Data.PCDM = cond_.PCDM;
    job.Data.FWHFTZCount = cond_.FWHFTZCount;
    job.Data.ZJXZID = cond_.ZJXZID;
    job.Data.LoginOrgID = orgInfo_->OrgID;
    job.Data.OrgLevel = orgLevel_;
}

// Here orgID is the unit acted on, which differs from LoginOrgID when a subordinate is rejected or
// marked as read. The data is copied out because the request ends with this method. Callers must
// test IsSucceed before they touch the tree.
void TK8FrmJZZF_FWHF::SendStep(TJobMethodFWHF method, int32_t orgID, const std::string& reason, TFWHFJobData& answer) {
    auto request = NewRequest();
    auto& job = request.Add<TFWHFJob>(method);
    job.Data.OrgID = orgID;
    FillJobWithFWHFPC(job);
    job.Data.BHYY = reason;
    request.Execute();
    answer = job.Data;
}

// ---- the tree

void TK8FrmJZZF_FWHF::CreateOrgTree() {
    auto request = NewRequest();
    auto& job = request.Add<TFWHFJob>(jm_FWHF_SXOrgZT);
    job.Data.OrgID = orgInfo_->OrgID;
    FillJobWithFWHFPC(job);
    request.Execute();
    if (!job.Data.IsSucceed)
        RaiseMsgToUI("获取下级单位范围划分上报状态时出现错误,错误原因：\r\n" + job.Data.ErrMsg);
    // Raised before the old tree is cleared; past this point at least one item exists, so root is
    // set when it is selected and expanded below.
    if (job.Count() == 0)
        RaiseMsgToUI(Format("本单位不存在[%s][%s]的范围划分数据,无法划分范围!", {GetFWHFPCDesc(), cond_.ZJXZMC}));
    TTreeNode* root = nullptr;
    {
        TUpdateScope<TTreeView> update(tvOrg);
        DisposeOrgTree();
        for (int i = 0; i < job.Count(); ++i) {
            const TFWHFOrgItem& item = job.GetItem(i).Data;
            // The first item is added while root is still null and becomes the root; the later
            // ones become its children. Three items give one root and two subordinates, so the
            // answer must list the login unit first.
            TTreeNode& node =
                tvOrg.AddChild(root, "(" + item.OrgCode + ") " + item.OrgName, std::any(item));
            // Image 2 is more than decoration: CurrentNode finds the current unit by it.
            node.ImageIndex = node.SelectedIndex = i == 0 ? 2 : 1;
            node.FontColor = FWHFStateColor(item.SBZTCode);
            if (i == 0) root = &node;
        }
    }
    tvOrg.SetSelected(root);
    root->Expand();
    tvOrg.OnCollapsing = [](TTreeView& tree, TTreeNode& node, bool& allow) {
        // Keeps the root from being collapsed, so the subordinates stay in view.
        if (&node == tree.GetFirstNode()) allow = false;
    };
}

void TK8FrmJZZF_FWHF::DisposeOrgTree() { tvOrg.Clear(); }

// The pointer leads into the node's own data, so a state written through it stays in the tree. It
// is null for a missing node or one holding another type.
TFWHFOrgItem* TK8FrmJZZF_FWHF::ItemOf(TTreeNode* node) {
    return node ? std::any_cast<TFWHFOrgItem>(&node->Data) : nullptr;
}

TTreeNode* TK8FrmJZZF_FWHF::CurrentNode() const {
    for (TTreeNode* n : tvOrg.AllNodes())
        if (n->ImageIndex == 2) return n;
    return nullptr;
}

bool TK8FrmJZZF_FWHF::RootIsCurrent() const { return RootNode() && CurrentNode() == RootNode(); }

// HasSB, HasBH and HasHZ ask about the login unit at the root, whichever node is selected; as they
// test one code, at most one of them is true.
bool TK8FrmJZZF_FWHF::HasSB() const {
    const auto* item = ItemOf(RootNode());
    return item && IsReported(item->SBZTCode);
}
bool TK8FrmJZZF_FWHF::HasBH() const {
    const auto* item = ItemOf(RootNode());
    return item && item->SBZTCode == "02";
}
bool TK8FrmJZZF_FWHF::HasHZ() const {
    const auto* item = ItemOf(RootNode());
    return item && item->SBZTCode == "03";
}
// A root without children gives true, so missing subordinates do not hold up a summary; a missing
// root gives false.
bool TK8FrmJZZF_FWHF::AllChildSB() const {
    TTreeNode* root = RootNode();
    if (!root) return false;
    for (int i = 0; i < root->Count(); ++i)
        if (!IsReported(ItemOf(root->Item(i))->SBZTCode)) return false;
    return true;
}

void TK8FrmJZZF_FWHF::DoSelectOrgItem() {
    TTreeNode* selected = tvOrg.Selected();
    if (!selected) return;
    // Must precede OrgItemUpdate, which takes the current node from these image indexes.
    for (TTreeNode* n : tvOrg.AllNodes()) n->ImageIndex = n->SelectedIndex = n == selected ? 2 : 1;
    OrgItemUpdate();
    shownOrg_.reset();
    const TFWHFOrgItem* item = ItemOf(selected);
    bool shown = false;
    if (selected == RootNode()) {
        const std::string& s = item->SBZTCode;
        // The own unit's bill opens only in these states; in 01, for example, the bill on screen
        // is removed. A subordinate's bill opens only while reported, so selecting a rejected one
        // leaves the panel empty.
        if (s == "03" || s == "11" || s == "12" || s == "02") {
            ShowBill(orgInfo_->OrgID, hzFormat_);
            shown = true;
        }
    } else if (IsReported(item->SBZTCode)) {
        ShowBill(item->OrgID, lrFormat_);
        shown = true;
    }
    if (!shown) DesposeBill();
}

void TK8FrmJZZF_FWHF::OrgItemUpdate() {
    const TFWHFOrgItem* item = ItemOf(CurrentNode());
    if (!item) {
        for (TAction* a : {&actBH, &actBHYY, &actYY}) a->SetEnabled(false);
        return;
    }
    // Subordinates can be rejected or marked as read only while the own unit is not summarised,
    // reported or rejected. At 03, for instance, the summary must be withdrawn first, which sets
    // 01.
    const bool rootFree = !HasSB() && !HasHZ() && !HasBH();
    actBH.SetEnabled(IsReported(item->SBZTCode) && rootFree);
    actBHYY.SetEnabled(item->SBZTCode == "02");
    actYY.SetEnabled(item->SBZTCode == "11" && rootFree);
}

// Changes the local copy only, so it is called after the job has succeeded.
void TK8FrmJZZF_FWHF::SetSBZTCode(const std::string& code) {
    TTreeNode* root = RootNode();
    if (!root) return;
    ItemOf(root)->SBZTCode = code;
    root->FontColor = FWHFStateColor(code);
}

void TK8FrmJZZF_FWHF::ActionListUpdate() {
    const bool root = RootIsCurrent();
    const bool sb = HasSB(), hz = HasHZ(), bh = HasBH();
    if (summaryMode_) {
        // With the root selected at 03 or 02, reporting and withdrawing the summary are possible
        // and summarising is not; at 11 or 12 all three are off.
        actSB.SetEnabled((hz || bh) && root);
        actHZ.SetEnabled(root && AllChildSB() && !sb && !hz && !bh);
        actCXHZ.SetEnabled((hz || bh) && root);
        if (orgInfo_ && orgInfo_->OrgLevel == 1) actCXSB.SetEnabled(root && sb);
        actWSBQry.SetEnabled(!sb && !hz && !bh);
    } else {
        // An entry unit can report only while the host says its bill can be modified, so reporting
        // is off when no bill is shown.
        actSB.SetEnabled(!sb && canModify_);
    }
    actSave.SetEnabled(!sb && canSave_);
    actModify.SetEnabled(!sb && canModify_);
    actLock.SetEnabled(!plBill.Controls().empty());
    actLock.SetCaption(frozen_ ? "取消" : "固定");
}

// ---- steps

void TK8FrmJZZF_FWHF::actHZExecute() {
    const std::string& unit = orgInfo_->OrgName;
    if (!K8MsgAsk(Format("是否汇总单位%s的范围划分数据？", {unit}), true)) return;
    TFWHFJobData answer;
    SendStep(jm_FWHF_HZ, orgInfo_->OrgID, {}, answer);
    if (!answer.IsSucceed) {
        K8MsgHint("范围划分汇总失败。\r\n失败原因: " + answer.ErrMsg);
        return;
    }
    GetK8Context().LogMsg("汇总范围划分", Format("%s汇总范围划分【%s】成功。", {GetFWHFPCDesc(), unit}));
    K8MsgHint("范围划分已汇总。");
    // Set before the reselection below, since DoSelectOrgItem opens the summary bill only if the
    // root's state allows it.
    SetSBZTCode("03");
    ShowBill(orgInfo_->OrgID, hzFormat_);
    OrgItemUpdate();
    // Selecting the node that is already selected would be no change, so the handler is then
    // called directly.
    if (tvOrg.Selected() != RootNode())
        tvOrg.SetSelected(RootNode());
    else
        DoSelectOrgItem();
}

void TK8FrmJZZF_FWHF::actCXHZExecute() {
    const std::string& unit = orgInfo_->OrgName;
    if (!K8MsgAsk(Format("是否撤消单位%s的范围划分汇总数据？", {unit}), true)) return;
    TFWHFJobData answer;
    SendStep(jm_FWHF_CXHZ, orgInfo_->OrgID, {}, answer);
    if (!answer.IsSucceed) {
        K8MsgHint("范围划分撤消汇总失败。\r\n失败原因: " + answer.ErrMsg);
        return;
    }
    GetK8Context().LogMsg("撤消汇总范围划分", Format("%s撤消汇总范围划分【%s】成功。", {GetFWHFPCDesc(), unit}));
    K8MsgHint("范围划分已撤消汇总。");
    SetSBZTCode("01");
    // The summary no longer stands, so its bill is removed; the bill of a subordinate stays open.
    if (shownOrg_ && *shownOrg_ == orgInfo_->OrgID) DesposeBill();
    OrgItemUpdate();
}

void TK8FrmJZZF_FWHF::actSBExecute() {
    const std::string& unit = orgInfo_->OrgName;
    // CustomizeFrame renames the action to 确认 for the top role; taking the verb from the caption
    // keeps prompts and log in step with the button.
    const std::string verb = actSB.Caption();
    if (!K8MsgAsk(Format("是否%s单位%s的范围划分数据？", {verb, unit}), true)) return;
    TFWHFJobData answer;
    SendStep(jm_FWHF_SB, orgInfo_->OrgID, {}, answer);
    if (!answer.IsSucceed) {
        K8MsgHint("范围划分" + verb + "失败。\r\n失败原因: " + answer.ErrMsg);
        return;
    }
    GetK8Context().LogMsg(verb + "范围划分", Format("%s%s范围划分【%s】成功。", {GetFWHFPCDesc(), verb, unit}));
    K8MsgHint("范围划分已" + verb + "。");
    SetSBZTCode("11");
    // An entry unit's bill is its own, but in summary mode a subordinate's may be showing, and
    // that one needs no reload.
    if (shownFormat_ != 0 && (!summaryMode_ || (shownOrg_ && *shownOrg_ == orgInfo_->OrgID)))
        billUtil_->BillOp(fbotReload, shownFormat_);
    OrgItemUpdate();
}

void TK8FrmJZZF_FWHF::actCXSBExecute() {
    const std::string& unit = orgInfo_->OrgName;
    if (!K8MsgAsk(Format("是否撤消单位%s的范围划分上报数据？", {unit}), true)) return;
    TFWHFJobData answer;
    SendStep(jm_FWHF_CXSB, orgInfo_->OrgID, {}, answer);
    if (!answer.IsSucceed) {
        K8MsgHint("范围划分撤消上报失败。\r\n失败原因: " + answer.ErrMsg);
        return;
    }
    GetK8Context().LogMsg("撤消上报范围划分", Format("%s撤消上报范围划分【%s】成功。", {GetFWHFPCDesc(), unit}));
    K8MsgHint("范围划分已撤消上报。");
    // Back to summarised, not to 01, so the unit can report again without a new summary.
    // OrgItemUpdate can be spared: 03 blocks rejecting and marking as read just as 11 did.
    SetSBZTCode("03");
}

void TK8FrmJZZF_FWHF::actBHExecute() {
    TTreeNode* node = CurrentNode();
    TFWHFOrgItem* item = ItemOf(node);
    if (!item) return;
    const std::string unit = item->OrgName;
    if (!K8MsgAsk(Format("是否驳回单位%s的范围划分数据？", {unit}), true)) return;
    TFWHFBHYYFilter reason;
    reason.ShowType = TFWHFBHYYShowType::fbstEdit;
    // Cancelling the reason dialog ends the step before anything is sent.
    if (GetFrameMgr().ShowModalFrame(this, kFWHFBHYYFrameID, &reason) != mrOk) return;
    TFWHFJobData answer;
    SendStep(jm_FWHF_BH, item->OrgID, reason.BHYY, answer);
    if (!answer.IsSucceed) {
        K8MsgHint("范围划分驳回失败。\r\n失败原因: " + answer.ErrMsg);
        return;
    }
    GetK8Context().LogMsg("驳回范围划分", Format("%s驳回范围划分【%s】成功。", {GetFWHFPCDesc(), unit}));
    K8MsgHint("范围划分已驳回。");
    // The unit no longer counts as reported, so AllChildSB turns false and summarising waits for
    // its new report.
    item->SBZTCode = "02";
    // Kept in the node, so actBHYYExecute can show the reason without another request.
    item->BHYY = reason.BHYY;
    node->FontColor = FWHFStateColor("02");
    OrgItemUpdate();
}

void TK8FrmJZZF_FWHF::actYYExecute() {
    TTreeNode* node = CurrentNode();
    TFWHFOrgItem* item = ItemOf(node);
    // Only 11 can become 12; a unit already marked as read is passed over.
    if (!item || item->SBZTCode != "11") return;
    const std::string unit = item->OrgName;
    if (!K8MsgAsk(Format("是否确认已阅单位%s的范围划分数据？", {unit}), true)) return;
    TFWHFJobData answer;
    SendStep(jm_FWHF_YY, item->OrgID, {}, answer);
    if (!answer.IsSucceed) {
        K8MsgHint("范围划分已阅失败。\r\n失败原因: " + answer.ErrMsg);
        return;
    }
    K8MsgHint("范围划分已阅。");
    item->SBZTCode = "12";
    node->FontColor = FWHFStateColor("12");
    OrgItemUpdate();
    ShowBill(item->OrgID, lrFormat_);
}

void TK8FrmJZZF_FWHF::actBHYYExecute() {
    const TFWHFOrgItem* item = ItemOf(CurrentNode());
    if (!item || item->SBZTCode != "02") return;
    TFWHFBHYYFilter reason;
    reason.ShowType = TFWHFBHYYShowType::fbstBrowse;
    reason.BHYY = item->BHYY;
    GetFrameMgr().ShowModalFrame(this, kFWHFBHYYFrameID, &reason);
}

void TK8FrmJZZF_FWHF::actWSBQryExecute() {
    TFWHFZTQueryFilter query;
    query.Data.ZJXZID = cond_.ZJXZID;
    query.Data.ND = cond_.ND;
    query.Data.FWHFPCID = cond_.FWHFPCID;
    query.Data.PCMC = cond_.PCMC;
    query.Data.PCDM = cond_.PCDM;
    query.Data.FWHFTZCount = cond_.FWHFTZCount;
    // The query starts from the login unit, not from the node selected in the tree.
    query.Data.OrgID = orgInfo_->OrgID;
    query.Data.Title = "未上报查询";
    GetFrameMgr().ShowModalFrame(this, kFWHFZTFrameID, &query);
}

void TK8FrmJZZF_FWHF::btnSplitterClick() {
    const bool show = !plLeft.Visible();
    plLeft.SetVisible(show);
    btnSplitter.SetCaption(show ? "<<" : ">>");
    // Hiding or showing the panel can shift the splitter, so the button is placed again.
    PlaceSplitterButton();
}

void TK8FrmJZZF_FWHF::PlaceSplitterButton() {
    btnSplitter.SetLeft(Splitter1.Left());
    // Puts the button's top edge, not its centre, at half height: 400 gives 200, and 401 gives
    // 200.5, rounded up to 201.
    btnSplitter.SetTop(int(std::lround(Splitter1.Height() / 2.0)));
}

K8_REGISTER_FRAMES(TK8FrmJZZF_FWHF);

}  // namespace treasury_client
