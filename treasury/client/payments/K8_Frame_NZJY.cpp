/*
 * Drives the year-end balance bill, beside a unit tree or, in entry mode, alone and editable.
 * Choosing a tree node reloads the bill, and the reload resets billState_ (0 no bill, 1 being
 * edited, 2 loaded). ActionList1Update combines that state with the codes held by the tree items
 * to enable the buttons, so operations that change a unit's reporting or summary state are
 * followed by a rebuild of the tree. CreateNotify has to run before CustomizeFrame, which builds
 * the bill from format_.
 */
#include "K8_Frame_NZJY.h"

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
}

TK8FrmNZJY::TK8FrmNZJY() {
    drawStateColours_ = true;
    ToolBar1.ButtonWidth = 99;
    AddButton(nullptr);
    for (TAction* a : {&ActSave, &ActModify, &ActCancel}) AddButton(a);
    AddButton(nullptr);
    for (TAction* a : {&ActHZ, &ActCXHZ, &ActSB, &ActBH, &ActUnSB, &ActWSBQuery}) AddButton(a);
    AddButton(nullptr);
    for (TAction* a : {&ActExport, &ActPreview, &ActPrint}) AddButton(a);
    AddButton(nullptr);
    AddButton(&Close);
    ActSave.SetShortCut("Ctrl+S");
    ActModify.SetShortCut("Ctrl+E");
    ActPrint.SetShortCut("Ctrl+P");
    Close.SetShortCut("Ctrl+Q");
    // These stay disabled until a tree node is selected, because ActionList1Update changes nothing
    // without one.
    for (TAction* a : {&ActSave, &ActModify, &ActHZ, &ActSB, &ActUnSB}) a->SetEnabled(false);
    K8TabSBill.TabVisible = false;
    K8Btn_Splitter.SetBounds(185, 0, 10, 40);

    K8TVOrg.OnChange = [this](TTreeView&, TTreeNode*) { QueryModelBill(); };
    ActModify.OnExecute = [this](TComponent&) {
        // A refused modify leaves billState_ at 2, which keeps ActSave disabled; only an accepted
        // one moves it to 1.
        if (billUtil_->BillOp(TModelOpType::motModify)) billState_ = 1;
    };
    ActSave.OnExecute = [this](TComponent&) {
        if (billUtil_->BillOp(TModelOpType::motSave)) billState_ = 2;
    };
    ActCancel.OnExecute = [this](TComponent&) {
        if (billUtil_->BillOp(TModelOpType::motCancel)) billState_ = 2;
    };
    ActSB.OnExecute = [this](TComponent&) { ActSBExecute(); };
    ActBH.OnExecute = [this](TComponent&) {
        billUtil_->BillOp(TModelOpType::motBH);
        // Runs whatever BillOp returned: the buttons read their state codes from the tree, so it
        // is fetched again.
        CreateOrgTree();
    };
    ActUnSB.OnExecute = [this](TComponent&) {
        billUtil_->BillOp(TModelOpType::motUnSB);
        CreateOrgTree();
    };
    ActWSBQuery.OnExecute = [this](TComponent&) { ActWSBQueryExecute(); };
    ActHZ.OnExecute = [this](TComponent&) { ActHZExecute(); };
    ActCXHZ.OnExecute = [this](TComponent&) { ActCXHZExecute(); };
    // Whichever action is updated, the whole set is recomputed, since they share the selection and
    // billState_.
    for (TAction* a : {&ActSave, &ActModify, &ActHZ, &ActCXHZ, &ActSB, &ActBH, &ActUnSB, &ActWSBQuery})
        a->OnUpdate = [this](TComponent&) { ActionList1Update(); };
    K8Btn_Splitter.OnClick = [this](TComponent&) { K8Btn_SplitterClick(); };
    Splitter1.OnMoved = [this](TComponent&) { Splitter1Moved(); };
}

void TK8FrmNZJY::CreateNotify(TQELBase* object, int code) {
    TK8FrmCZDZBase::CreateNotify(object, code);
    SetCaption(Role() == treasury_models::athEntry ? "财政结余录入" : "财政结余汇总");
    format_ = QueryBillTag(2507);
}

void TK8FrmNZJY::CustomizeFrame() {
    TK8FrmCZDZBase::CustomizeFrame();
    if (Role() == treasury_models::athTop) ActSB.SetCaption("确认");
    plLeft.SetVisible(!entryMode_);
    K8Btn_Splitter.SetVisible(!entryMode_);
    Splitter1.SetVisible(!entryMode_);
    InitToolBar();
    PageControlMain.SetActivePage(&K8TabSBill);
    // Made before the tree, because a selection change runs QueryModelBill, which does nothing
    // without billUtil_.
    billUtil_ = std::make_unique<TCZDZModelUtil>();
    billUtil_->Initialize(this, this);
    billUtil_->CreateBill(&K8TabSBill, format_);
    // The refresh job has to finish before QueryModelBill below, so that the bill is read with the
    // new figures.
    if (entryMode_) UpdateJYSJ();
    CreateOrgTree();
    QueryModelBill();
    Splitter1Moved();
}

void TK8FrmNZJY::FinalFrame() {
    TK8FrmCZDZBase::FinalFrame();
    ReleaseBillHost(K8TabSBill);
}

// ActSB remains in both modes. ActUnSB needs the application flag as well as a screen outside
// entry mode.
void TK8FrmNZJY::InitToolBar() {
    if (entryMode_) {
        for (TAction* a : {&ActBH, &ActWSBQuery, &ActHZ, &ActUnSB, &ActCXHZ}) a->SetVisible(false);
    } else {
        for (TAction* a : {&ActSave, &ActCancel, &ActModify}) a->SetVisible(false);
        ActUnSB.SetVisible(GetK8Context().GetAppFlag("AppVer_QVJZZF"));
    }
}

void TK8FrmNZJY::UpdateJYSJ() {
    auto request = NewRequest();
    auto& job = request.Add<TCZDZJYJob>(jm_Nzjy_UpdateJY);
    job.Data.DWGuid = LoginGuidText();
    job.Data.ND = std::to_string(GetND());
    request.Execute();
}

// A reload also ends an edit: state 1 becomes 2, or 0 when no bill could be read. Without
// billUtil_ the state is left as it was.
bool TK8FrmNZJY::QueryModelBill() {
    if (!billUtil_) return false;
    const bool ok = QueryBill(std::string());
    billState_ = ok ? 2 : 0;
    if (ok) PageControlMain.SetActivePage(&K8TabSBill);
    return ok;
}

void TK8FrmNZJY::CreateOrgTree() {
    auto request = NewRequest();
    auto& job = request.Add<TCZDZJYJob>(jm_Nzjy_OrgQuery);
    job.Data.DWGuid = LoginGuidText();
    job.Data.ND = std::to_string(GetND());
    request.Execute();
    BuildOrgTree(job);
}

void TK8FrmNZJY::ActionList1Update() {
    TTreeNode* sel = K8TVOrg.Selected();
    if (!sel) return;  // every action keeps its state
    TTreeNode* root = K8TVOrg.GetFirstNode();
    const TCZDZOrgItem* item = ItemOf(sel);
    // A node without an item gets an empty code and so counts as not reported.
    const std::string st = item ? item->SBZTCode : std::string();
    const bool r = sel == root;
    const TCZDZOrgItem* rootItem = ItemOf(root);
    // Taken from the root, not from the selected node: once the root is summarised, children
    // cannot be sent back until the summary is undone.
    const bool sigma = rootItem && rootItem->IsHZ;
    const bool e = entryMode_;
    const int b = billState_;
    // A root without children never qualifies. With children at "03", "01", "03" the loop stops
    // after the second, and ActHZ stays disabled.
    bool allReported = root->Count() > 0;
    for (int i = 0; allReported && i < root->Count(); ++i) allReported = ItemOf(root->Item(i))->SBZTCode == "03";
    ActSave.SetEnabled(e && b == 1 && st != "03");
    ActModify.SetEnabled(e && b == 2 && st != "03");
    // With no bill loaded the root's own code is not asked; with one loaded it must differ from
    // "03".
    ActHZ.SetEnabled(!e && r && !sigma && (b == 0 || st != "03") && allReported);
    ActCXHZ.SetEnabled(!e && r && sigma && b != 0 && st != "03");
    // Requiring state 2 keeps a bill that is still being edited (1) or is absent (0) from being
    // reported.
    ActSB.SetEnabled(r && b == 2 && st != "03");
    ActBH.SetEnabled(!e && !r && !sigma && st == "03");
    ActUnSB.SetEnabled(!e && r && st == "03");
    ActWSBQuery.SetEnabled(!sigma && !e);
}

void TK8FrmNZJY::ActSBExecute() {
    if (!billUtil_ || !CurrentIsLoginUnit()) return;
    billUtil_->BillOp(TModelOpType::motShB);
    CreateOrgTree();
}

void TK8FrmNZJY::ActWSBQueryExecute() {
    TCZDZWSBFilter filter;
    filter.QueryType = TWSBQueryType::wqtJY;
    filter.DWBH = LoginGuidText();
    filter.ND = treasury_models::GetJZZFCurrYear(GetK8Context().GetCurrLoginDate());
    // The year-end bill has no months, so the month is passed as 0.
    filter.YF = 0;
    GetFrameMgr().ShowModalFrame(this, kWSBFrameID, &filter);
}

// Shared by the summary and its undo, which differ only in the job method and the texts. Nothing
// is sent unless CurrentIsLoginUnit() holds.
void TK8FrmNZJY::SendSummary(TJobMethodCZDZJY method, const std::string& operation, const std::string& hint) {
    if (!CurrentIsLoginUnit()) return;
    auto request = NewRequest();
    auto& job = request.Add<TCZDZJYJob>(method);
    job.Data.DWGuid = LoginGuidText();
    job.Data.ND = treasury_models::GetJZZFCurrYear(GetK8Context().GetCurrLoginDate());
    request.Execute();
    // A refusal arrives in the reply; returning here means it is neither logged nor followed by a
    // reload.
    if (!job.Data.IsSucceed) {
        K8MsgHint(job.Data.ErrMsg);
        return;
    }
    LogMsg(operation, "");
    K8MsgHint(hint);
    // The bill is reloaded for billState_ and the tree for the root's IsHZ. A root that now has
    // IsHZ set disables ActHZ and makes ActCXHZ available.
    QueryModelBill();
    CreateOrgTree();
}

void TK8FrmNZJY::ActHZExecute() { SendSummary(jm_Nzjy_Hz, "汇总", "年终结余数据汇总成功！"); }

void TK8FrmNZJY::ActCXHZExecute() { SendSummary(jm_Nzjy_CxHz, "撤消汇总", "撤消汇总成功。"); }

void TK8FrmNZJY::K8Btn_SplitterClick() { ToggleLeftPanel(K8Btn_Splitter); }

void TK8FrmNZJY::Splitter1Moved() { PlaceSplitterButton(K8Btn_Splitter); }

K8_REGISTER_FRAMES(TK8FrmNZJY);

}  // namespace treasury_client
