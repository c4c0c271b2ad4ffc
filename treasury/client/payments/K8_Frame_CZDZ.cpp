/*
 * Runs the monthly reconciliation screen, with a month box, a tree of organisation units and one
 * bill view. Changing the month rebuilds the tree, and changing the tree selection queries the
 * bill. Editing, reporting and returning go to the bill model through billUtil_, while summarising
 * and its reversal are jobs run by request; afterwards the tree is reloaded to pick up new states.
 * The buttons follow from the selected node, its state code and billState_, which is 0 without a
 * bill, 1 while editing and 2 while browsing. CreateNotify must run before CustomizeFrame, because
 * it sets the format to open.
 */
#include "K8_Frame_CZDZ.h"

#include "K8_Util_JZZFCtrl.h"
#include "K8_Util_JZZFFilter.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
using treasury_models::TModelOpType;

namespace {
constexpr ClassID kWSBFrameID = 0x13220025;
constexpr ClassID kBHYYFrameID = 0x1322003c;
}  // namespace

TK8FrmCZDZ::TK8FrmCZDZ() {
    ToolBar1.ButtonWidth = 87;
    AddButton(nullptr);
    ToolBar1.Create<TLabel>("lbMonth", "月份 ");
    cbMonth = &ToolBar1.Create<TComboBox>("cbMonth");
    cbMonth->Style = csDropDownList;
    for (TAction* a : {&ActSave, &ActModify, &ActCancel}) AddButton(a);
    AddButton(nullptr);
    for (TAction* a : {&ActHZ, &ActCXHZ, &ActHD, &ActSB, &ActBH, &ActBHYY, &ActUnSB, &ActWSBQuery}) AddButton(a);
    AddButton(nullptr);
    for (TAction* a : {&ActExport, &ActPreview, &ActPrint}) AddButton(a);
    AddButton(nullptr);
    AddButton(&Close);
    ActSave.SetShortCut("Ctrl+S");
    ActModify.SetShortCut("Ctrl+E");
    ActPrint.SetShortCut("Ctrl+P");
    Close.SetShortCut("Ctrl+Q");
    K8TabSBill.TabVisible = false;
    K8Btn_Splitter.SetBounds(185, 0, 10, 40);

    // Only the tree is rebuilt here; the bill is queried by the tree's own change handler below.
    cbMonth->OnChange = [this](TComponent&) { CreateOrgTree(); };
    K8TVOrg.OnChange = [this](TTreeView&, TTreeNode*) { QueryModelBill(); };
    ActModify.OnExecute = [this](TComponent&) { ActModifyExecute(); };
    ActSave.OnExecute = [this](TComponent&) { ActSaveExecute(); };
    ActCancel.OnExecute = [this](TComponent&) { ActCancelExecute(); };
    ActSB.OnExecute = [this](TComponent&) { ActSBExecute(); };
    ActBH.OnExecute = [this](TComponent&) { ActBHExecute(); };
    ActUnSB.OnExecute = [this](TComponent&) { ActUnSBExecute(); };
    ActHD.OnExecute = [this](TComponent&) { ActHDExecute(); };
    ActWSBQuery.OnExecute = [this](TComponent&) { ActWSBQueryExecute(); };
    ActHZ.OnExecute = [this](TComponent&) { ActHZExecute(); };
    ActCXHZ.OnExecute = [this](TComponent&) { ActCXHZExecute(); };
    ActBHYY.OnExecute = [this](TComponent&) { ActBHYYExecute(); };
    // One handler serves all ten actions, since each run of ActionList1Update recomputes every one
    // of them. ActHD and the export and print actions are not governed by it.
    for (TAction* a : {&ActSave, &ActCancel, &ActModify, &ActHZ, &ActCXHZ, &ActSB, &ActBH, &ActUnSB, &ActWSBQuery,
                       &ActBHYY})
        a->OnUpdate = [this](TComponent&) { ActionList1Update(); };
    K8Btn_Splitter.OnClick = [this](TComponent&) { K8Btn_SplitterClick(); };
    Splitter1.OnMoved = [this](TComponent&) { Splitter1Moved(); };
}

// Code 0 opens the entry or summary bill depending on the role, and code 1 the difference table.
// Another code leaves caption and format_ as they were.
void TK8FrmCZDZ::CreateNotify(TQELBase* object, int code) {
    TK8FrmCZDZBase::CreateNotify(object, code);
    code_ = code;
    isCY_ = code == 1;
    if (code == 0) {
        SetCaption(Role() == treasury_models::athEntry ? "财政对账录入" : "财政对账汇总");
        format_ = QueryBillTag(2505);
    } else if (code == 1) {
        SetCaption("财政对账差异表");
        format_ = QueryBillTag(2506);
    }
}

void TK8FrmCZDZ::CustomizeFrame() {
    cbMonth->Clear();
    // The month is stored as int32_t because GetYF casts to exactly that type; with another type
    // the cast would fail and the month would read as 0.
    for (int m = 1; m <= 12; ++m) cbMonth->AddItem(std::to_string(m) + "月", int32_t(m));
    // Items count from 0 and months from 1, so June (6) selects index 5.
    cbMonth->SetItemIndex(GetK8Context().GetCurrMonth() - 1);
    TK8FrmCZDZBase::CustomizeFrame();
    if (Role() == treasury_models::athTop) ActSB.SetCaption("确认");
    // In entry mode the tree panel and both of its splitter controls are hidden together.
    plLeft.SetVisible(!entryMode_);
    K8Btn_Splitter.SetVisible(!entryMode_);
    Splitter1.SetVisible(!entryMode_);
    InitToolBar();
    PageControlMain.SetActivePage(&K8TabSBill);
    billUtil_ = std::make_unique<TCZDZModelUtil>();
    // The host has to be initialized before CreateBill and before any BillOp, which throws as long
    // as the host has no filter.
    billUtil_->Initialize(this, this);
    billUtil_->CreateBill(&K8TabSBill, format_);
    CreateOrgTree();
    // Queried explicitly once the view and the tree exist, so billState_ is set from a real query
    // before the user acts.
    QueryModelBill();
    Splitter1Moved();
}

void TK8FrmCZDZ::FinalFrame() {
    TK8FrmCZDZBase::FinalFrame();
    ReleaseBillHost(K8TabSBill);
}

void TK8FrmCZDZ::InitToolBar() {
    auto& ctx = GetK8Context();
    if (entryMode_) {
        for (TAction* a : {&ActBH, &ActWSBQuery, &ActHZ, &ActUnSB, &ActCXHZ}) a->SetVisible(false);
    } else {
        for (TAction* a : {&ActSave, &ActCancel, &ActModify}) a->SetVisible(false);
        // The unit's own reversal of a report is offered only where this application flag is on.
        ActUnSB.SetVisible(ctx.GetAppFlag("AppVer_QVJZZF"));
        if (treasury_models::IsZJOrgUnit(ctx, ctx.GetOrgRwID())) ActSB.SetVisible(false);
    }
    if (!isCY_) {
        ActHD.SetVisible(false);
    } else {
        // Must come after the role-dependent part: it hides ActUnSB again even if the application
        // flag has just shown it.
        for (TAction* a : {&ActBH, &ActWSBQuery, &ActHZ, &ActUnSB, &ActSave, &ActCancel, &ActModify})
            a->SetVisible(false);
    }
}

// Gives 1 to 12, or 0 when no month is selected. The pointer form of any_cast returns null on a
// type mismatch and does not throw.
int TK8FrmCZDZ::GetYF() const {
    if (!cbMonth || cbMonth->ItemIndex() < 0) return 0;
    const int32_t* m = std::any_cast<int32_t>(&cbMonth->Items(cbMonth->ItemIndex()).Object);
    return m ? *m : 0;
}

bool TK8FrmCZDZ::QueryModelBill() {
    // The tree's handler can fire before CustomizeFrame has created the host; in that case there
    // is nothing to query.
    if (!billUtil_) return false;
    const bool ok = QueryBill(std::to_string(GetYF()));
    // A query ends any editing state: 1 becomes 2 when a bill is found and 0 when not.
    billState_ = ok ? 2 : 0;
    if (ok) PageControlMain.SetActivePage(&K8TabSBill);
    return ok;
}

void TK8FrmCZDZ::CreateOrgTree() {
    auto request = NewRequest();
    auto& job = request.Add<TCZDZJYJob>(jm_Czdz_OrgQuery);
    job.Data.DWGuid = LoginGuidText();
    job.Data.ND = std::to_string(GetND());
    job.Data.YF = GetYF();
    request.Execute();
    // The job's answer is valid only after Execute. On failure the tree is not rebuilt, so the
    // previous nodes stay on screen beside the warning.
    if (job.Data.IsSucceed)
        BuildOrgTree(job);
    else
        K8MsgWarnEx(job.Data.ErrMsg);
}

// State code "03" marks a reported unit, and "02" is the one for which a return reason can be
// shown. An empty code, as for a node without an item, counts as not reported.
void TK8FrmCZDZ::ActionList1Update() {
    TTreeNode* sel = K8TVOrg.Selected();
    TTreeNode* root = K8TVOrg.GetFirstNode();
    const bool s = sel != nullptr;
    const TCZDZOrgItem* item = ItemOf(sel);
    const std::string st = item ? item->SBZTCode : std::string();
    const bool r = s && sel == root;
    const TCZDZOrgItem* rootItem = ItemOf(root);
    const bool sigma = rootItem && rootItem->IsHZ;
    const bool e = entryMode_;
    const int b = billState_;
    // A root without children starts as false, so there is nothing to summarise. Only direct
    // children count: with codes "03", "02", "03" the loop stops at the second and the answer is
    // false.
    bool allReported = root && root->Count() > 0;
    for (int i = 0; allReported && i < root->Count(); ++i) allReported = ItemOf(root->Item(i))->SBZTCode == "03";
    // Save and cancel need state 1 and modify needs state 2, so they are never enabled together.
    ActSave.SetEnabled(s && e && b == 1 && st != "03");
    ActCancel.SetEnabled(s && e && b == 1 && st != "03");
    ActModify.SetEnabled(s && e && b == 2 && st != "03");
    // Summarising needs the root selected, no summary yet and all children reported. With no bill
    // (b is 0) the root's own code does not matter; with a bill it must not be "03".
    ActHZ.SetEnabled(s && !e && r && !sigma && (b == 0 || st != "03") && allReported);
    // The counterpart of ActHZ: it needs an existing summary and a bill on screen, and is blocked
    // once the root itself is reported.
    ActCXHZ.SetEnabled(s && !e && r && sigma && b != 0 && st != "03");
    // State 2 is required, so a bill with edits still open cannot be reported before it is saved
    // or cancelled.
    ActSB.SetEnabled(s && r && b == 2 && st != "03");
    // A child's report can be returned only while the root is not summarised, which keeps an
    // existing summary in step with its children; the summary has to be withdrawn first.
    ActBH.SetEnabled(s && !e && !r && st == "03" && !sigma);
    ActUnSB.SetEnabled(s && !e && r && st == "03");
    ActWSBQuery.SetEnabled(s && !e && !sigma);
    ActBHYY.SetEnabled(s && st == "02");
}

void TK8FrmCZDZ::ActModifyExecute() {
    // The state moves on only when the model confirms. After a refusal the buttons stay as they
    // were, and the same holds for save and cancel.
    if (billUtil_->BillOp(TModelOpType::motModify)) billState_ = 1;
}
void TK8FrmCZDZ::ActSaveExecute() {
    if (billUtil_->BillOp(TModelOpType::motSave)) billState_ = 2;
}
void TK8FrmCZDZ::ActCancelExecute() {
    if (billUtil_->BillOp(TModelOpType::motCancel)) billState_ = 2;
}

void TK8FrmCZDZ::ActSBExecute() {
    if (CurrentIsLoginUnit()) billUtil_->BillOp(TModelOpType::motShB);
    // The reload fetches the new state code, which the button rules read from the tree items and
    // not from the bill model.
    CreateOrgTree();
}

void TK8FrmCZDZ::ActBHExecute() {
    billUtil_->BillOp(TModelOpType::motBH);
    // After a return the child's code has to be read again, or ActBH would stay enabled for it.
    CreateOrgTree();
}

void TK8FrmCZDZ::ActUnSBExecute() {
    billUtil_->BillOp(TModelOpType::motUnSB);
    CreateOrgTree();
}

void TK8FrmCZDZ::ActHDExecute() {
    billUtil_->BillOp(TModelOpType::motQuery);
    CreateOrgTree();
    K8MsgHint("数据核对完成！");
}

void TK8FrmCZDZ::OpenNotReported() {
    TCZDZWSBFilter filter;
    filter.QueryType = TWSBQueryType::wqtCZDZ;
    filter.DWBH = LoginGuidText();
    filter.ND = treasury_models::GetJZZFCurrYear(GetK8Context().GetCurrLoginDate());
    filter.YF = GetYF();
    // The filter lives on the stack, which works because the modal call returns only after the
    // dialog has closed.
    GetFrameMgr().ShowModalFrame(this, kWSBFrameID, &filter);
}

void TK8FrmCZDZ::ActWSBQueryExecute() { OpenNotReported(); }

void TK8FrmCZDZ::ActHZExecute() {
    if (!CurrentIsLoginUnit()) return;
    auto request = NewRequest();
    auto& job = request.Add<TCZDZJYJob>(jm_Czdz_Hz);
    job.Data.DWGuid = LoginGuidText();
    job.Data.ND = std::to_string(GetND());
    job.Data.YF = GetYF();
    request.Execute();
    // The message is examined before IsSucceed, so a text sent along with a success is shown too.
    // A message containing this phrase opens the list of units that have not reported; any other
    // text appears as a hint. The match depends on the exact wording of the job's message.
    if (job.Data.ErrMsg.find("未上报") != std::string::npos)
        OpenNotReported();
    else if (!job.Data.ErrMsg.empty())
        K8MsgHint(job.Data.ErrMsg);
    if (!job.Data.IsSucceed) return;
    LogMsg("汇总", std::to_string(job.Data.YF) + "月");
    // Both reloads are needed: the query sets billState_, and the tree brings the root's summary
    // flag, and together they switch ActHZ and ActCXHZ.
    QueryModelBill();
    CreateOrgTree();
}

void TK8FrmCZDZ::ActCXHZExecute() {
    if (!CurrentIsLoginUnit()) return;
    auto request = NewRequest();
    auto& job = request.Add<TCZDZJYJob>(jm_Czdz_CxHz);
    job.Data.DWGuid = LoginGuidText();
    job.Data.ND = treasury_models::GetJZZFCurrYear(GetK8Context().GetCurrLoginDate());
    job.Data.YF = GetYF();
    request.Execute();
    // A failure returns before the log entry and the reloads, so the bill and tree stay as they
    // were.
    if (!job.Data.IsSucceed) {
        K8MsgHint(job.Data.ErrMsg);
        return;
    }
    LogMsg("撤消汇总", std::to_string(job.Data.YF) + "月");
    K8MsgHint("撤消汇总成功。");
    QueryModelBill();
    CreateOrgTree();
}

void TK8FrmCZDZ::ActBHYYExecute() {
    const TCZDZOrgItem* item = ItemOf(K8TVOrg.Selected());
    // Repeats the rule that enables ActBHYY and also covers an empty selection, since item is
    // dereferenced below.
    if (!item || item->SBZTCode != "02") return;
    treasury_models::TCZDZBHYYFilter filter;
    filter.ShowType = treasury_models::TCZDZBHYYShowType::fbBrowse;
    filter.Reason = item->BHYY;
    GetFrameMgr().ShowModalFrame(this, kBHYYFrameID, &filter);
}

void TK8FrmCZDZ::K8Btn_SplitterClick() { ToggleLeftPanel(K8Btn_Splitter); }

void TK8FrmCZDZ::Splitter1Moved() { PlaceSplitterButton(K8Btn_Splitter); }

K8_REGISTER_FRAMES(TK8FrmCZDZ);

}  // namespace treasury_client
