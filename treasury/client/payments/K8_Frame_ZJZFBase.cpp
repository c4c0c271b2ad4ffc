/*
 * Runs the shared screen for direct-payment applications. CustomizeFrame works out the role of the
 * login organisation, shows the matching left panel, then creates util_, the model through which a
 * bill is opened and changed. The lists are filled by service jobs; opening a row puts its bill ID
 * into the util_ filter and runs the open operation. Actions pass an operation code to
 * util_->BillOp and then re-read the lists they may have changed. unitMode_ and loginLevel_ steer
 * these branches, so they have to be set before the toolbar, panels and lists are prepared.
 */
#include "K8_Frame_ZJZFBase.h"

#include "K8_Frame_ZJZFBackSub.h"
#include "K8_Frame_ZJZFSQSHReport.h"
#include "K8_job_JZZF.h"
#include "K8_job_ZJZFSQ.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
using treasury_models::TModelOpType;
using treasury_models::TZJZFSQBackFilter;
using treasury_models::TZJZFSQCheckFilter;

namespace {

// The organisation's GUID; empty when its text is none.
TGUID ParseGuid(const std::string& text) {
    TGUID guid;
    TryStringToGUID(text, guid);
    return guid;
}

}  // namespace

// Takes the raw code, so it has to run before the code is replaced by its caption. "1", an empty
// text and unknown codes get the default colour.
TColor ZJZFStateColor(const std::string& reviewState) {
    if (reviewState == "2") return clZJZFSent;
    if (reviewState == "3") return clZJZFPassed;
    if (reviewState == "4") return clZJZFReturned;
    return clDefault;
}

// Codes other than "2", "3" and "4", an empty one included, read as not sent.
const char* ZJZFReviewStateCaption(const std::string& reviewState) {
    if (reviewState == "2") return "已送审";
    if (reviewState == "3") return "审核通过";
    if (reviewState == "4") return "已退回";
    return "未送审";
}

// The column order has to match the field order of the list jobs, because FillList copies by
// position. The ID column has width 0: the user does not see it, but OpenListRow reads the bill ID
// from it. A state column that is not shown is likewise kept at width 0, not left out.
void TK8FrmZJZFBase::SetupList(TListView& list, bool stateColumnShown) {
    list.Columns = {{"序列号", 60}, {"申请单名称", 160}, {"单据ID", 0}, {"单据状态", stateColumnShown ? 60 : 0}};
    list.RowSelect = true;
    list.ReadOnly = true;
    list.SetAlign(alClient);
}

// Only lays out controls and wires events. util_ does not exist yet, which is why the handlers
// that use the model test it first.
TK8FrmZJZFBase::TK8FrmZJZFBase() {
    SetBounds(0, 0, 1000, 600);
    ToolBar1.SetAlign(alTop);
    ToolBar1.ShowCaptions = true;
    pcClient.SetAlign(alClient);
    plLeft.SetAlign(alLeft);
    plLeft.SetWidth(260);
    Splitter1.SetAlign(alLeft);
    Splitter1.SetWidth(4);
    K8Btn_Splitter.SetBounds(0, 0, 12, 40);
    PageControl1.SetAlign(alClient);
    plOrg.SetAlign(alClient);
    plUnit.SetAlign(alClient);
    plHZ.SetAlign(alClient);
    K8TVOrg.SetAlign(alTop);
    K8TVOrg.SetHeight(220);
    K8TVOrg.ReadOnly = true;
    lbMonth.SetBounds(8, 10, 60, 12);
    cbMonth.SetBounds(72, 6, 100, 20);
    cbMonth.Style = csDropDownList;
    PageControlLeft.SetBounds(0, 32, 260, 500);
    HZPageLeft.SetAlign(alClient);
    SetupList(K8LVRpt, false);
    SetupList(K8WSBBillList, true);
    SetupList(K8YSBBillList, false);
    SetupList(WZHZBillList, false);
    SetupList(YZHZBillList, false);
    ActClose.SetShortCut("Esc");
    ActCXSH.SetShortCut("Ctrl+Alt+Q");
    ActCXSH.SetVisible(false);
    // 纸质文档, 财专办 and the second 保存 do nothing on these screens: not
    // offered, so that no one presses them and reads "done" with no change
    // (the finance office's amount and opinion are columns of the lines).
    for (TAction* a : {&ActZZWD, &ActYJ, &ActFSSave}) a->SetVisible(false);

    // The lambda keeps a plain pointer to the frame; the actions are members of that frame. The
    // Act...Execute methods are not virtual, so a descendant that declares one of the same name
    // still gets the base version here unless it sets OnExecute again.
    auto bind = [](TAction& a, void (TK8FrmZJZFBase::*fn)(), TK8FrmZJZFBase* self) {
        a.OnExecute = [self, fn](TComponent&) { (self->*fn)(); };
    };
    bind(ActNew, &TK8FrmZJZFBase::ActNewExecute, this);
    bind(ActModify, &TK8FrmZJZFBase::ActModifyExecute, this);
    bind(ActSave, &TK8FrmZJZFBase::ActSaveExecute, this);
    bind(ActCancel, &TK8FrmZJZFBase::ActCancelExecute, this);
    bind(ActAddRow, &TK8FrmZJZFBase::ActAddRowExecute, this);
    bind(ActDelRow, &TK8FrmZJZFBase::ActDelRowExecute, this);
    bind(ActDel, &TK8FrmZJZFBase::ActDelExecute, this);
    bind(ActPrint, &TK8FrmZJZFBase::ActPrintExecute, this);
    bind(ActReCheck, &TK8FrmZJZFBase::ActReCheckExecute, this);
    bind(ActCXSS, &TK8FrmZJZFBase::ActCXSSExecute, this);
    bind(ActSB, &TK8FrmZJZFBase::ActSBExecute, this);
    bind(ActAllSB, &TK8FrmZJZFBase::ActAllSBExecute, this);
    bind(ActCheck, &TK8FrmZJZFBase::ActCheckExecute, this);
    bind(ActCXSH, &TK8FrmZJZFBase::ActCXSHExecute, this);
    bind(ActBH, &TK8FrmZJZFBase::ActBHExecute, this);
    bind(ActReturn, &TK8FrmZJZFBase::ActReturnExecute, this);
    bind(ActCheckPass, &TK8FrmZJZFBase::ActCheckPassExecute, this);
    bind(ActZHZ, &TK8FrmZJZFBase::ActZHZExecute, this);
    bind(ActBHYY, &TK8FrmZJZFBase::ActBHYYExecute, this);
    bind(ActClose, &TK8FrmZJZFBase::ActCloseExecute, this);

    // K8TVOrgChange is virtual, so a descendant's override is reached through this handler.
    K8TVOrg.OnChange = [this](TTreeView&, TTreeNode*) { K8TVOrgChange(); };
    K8TVOrg.OnClick = [this](TComponent&) { K8TVOrgClick(); };
    K8LVRpt.OnDblClick = [this](TComponent&) { OpenListRow(K8LVRpt, K8LVRpt.ItemIndex()); };
    // Of the double-click handlers, only those of the unit's two lists set pickedFromList_; the
    // organisation and summary lists leave it as it was.
    K8WSBBillList.OnDblClick = [this](TComponent&) {
        OpenListRow(K8WSBBillList, K8WSBBillList.ItemIndex());
        pickedFromList_ = true;
    };
    K8YSBBillList.OnDblClick = [this](TComponent&) {
        OpenListRow(K8YSBBillList, K8YSBBillList.ItemIndex());
        pickedFromList_ = true;
    };
    WZHZBillList.OnDblClick = [this](TComponent&) { OpenListRow(WZHZBillList, WZHZBillList.ItemIndex()); };
    YZHZBillList.OnDblClick = [this](TComponent&) { OpenListRow(YZHZBillList, YZHZBillList.ItemIndex()); };
    PageControlLeft.OnChange = [this](TComponent&) { PageControlLeftChange(); };
    HZPageLeft.OnChange = [this](TComponent&) { HZPageLeftChange(); };
    cbMonth.OnChange = [this](TComponent&) { cbMonthChange(); };
    K8Btn_Splitter.OnClick = [this](TComponent&) { K8Btn_SplitterClick(); };
    Splitter1.OnMoved = [this](TComponent&) { SetSplitterBtn(); };
}

// Members are destroyed only after this body, so util_ and the controls still exist during
// Finalize. A virtual call made from here reaches this class's version, not a descendant's.
TK8FrmZJZFBase::~TK8FrmZJZFBase() { Finalize(); }

uint32_t TK8FrmZJZFBase::GetDefaultSvcID() const { return JZZFServiceID; }

// Shares the toolButtons_ counter with AddSeparator, so names stay distinct: a button, a separator
// and a button become ToolButton1, ToolButton2 and ToolButton3.
TToolButton& TK8FrmZJZFBase::AddToolButton(TAction& action) {
    auto& b = ToolBar1.Create<TToolButton>("ToolButton" + std::to_string(++toolButtons_));
    b.SetAction(&action);
    return b;
}

TToolButton& TK8FrmZJZFBase::AddSeparator() {
    auto& b = ToolBar1.Create<TToolButton>("ToolButton" + std::to_string(++toolButtons_));
    b.Separator = true;
    return b;
}

// CustomizeFrame needs billFormatID_ when it creates the bill. A descendant with another format
// has to set it after this call and before that one.
void TK8FrmZJZFBase::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    billFormatID_ = ZJZFSQBillFormatID;
}

bool TK8FrmZJZFBase::BillTabShown() const { return tsBill.TabVisible && tsBill.Visible(); }

// Writes both flags together because BillTabShown requires both; setting just one elsewhere would
// make the actions treat the bill as absent.
void TK8FrmZJZFBase::ShowBillTab(bool shown) {
    tsBill.TabVisible = shown;
    tsBill.SetVisible(shown);
}

// The stored level may be negative and only its size counts: -2 and 2 both give 2. Found rows
// therefore never give a negative result, which keeps -9999 distinct.
int TK8FrmZJZFBase::GetOrgLevel(int32_t orgID) {
    auto* row = GetK8Context().LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(orgID));
    if (!row) return -9999;
    const int level = row->FieldByColumnID(orgLevel).AsInteger();
    return level < 0 ? -level : level;
}

// Writes code and name only when the row is found. CreateOrgTree ignores the result, so an unknown
// login organisation gives a root node with an empty caption.
bool TK8FrmZJZFBase::GetOrgUnitByID(int32_t orgID, std::string& code, std::string& name) {
    auto* row = GetK8Context().LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(orgID));
    if (!row) return false;
    code = row->FieldByColumnID(orgStdCode).AsString();
    name = row->FieldByColumnID(orgStdName).AsString();
    return true;
}

// In unit mode the answer is the login organisation, otherwise the one selected in the tree.
void TK8FrmZJZFBase::GetCurrDW(TGUID& guid, std::string& name) {
    auto& ctx = GetK8Context();
    int32_t id = 0;
    if (unitMode_) {
        id = ctx.GetOrgRwID();
    } else {
        TTreeNode* node = K8TVOrg.Selected();
        if (!node) return;
        // The pointer form of any_cast gives null when the node holds data of another type, where
        // the reference form would throw.
        const auto* data = std::any_cast<TZJZFOrgFieldData>(&node->Data);
        if (!data) return;
        id = data->Int;
    }
    auto* row = ctx.LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(id));
    if (!row) return;
    guid = ParseGuid(row->FieldByColumnID(orgGuid).AsString());
    name = row->FieldByColumnID(orgStdName).AsString();
}

void TK8FrmZJZFBase::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& ctx = GetK8Context();
    const int initiating = treasury_models::GetFWHFOrgLevel(ctx, "11");
    loginLevel_ = GetOrgLevel(ctx.GetOrgRwID());
    // A larger level lies deeper. With initiating level 3, a login at level 4 meets this refusal,
    // one at 3 works in unit mode, and one at 2 gets the tree unless it is a detail unit.
    if (initiating < loginLevel_) RaiseMsgToUI("没有编制直接支付申请的权限!");
    unitMode_ = initiating == loginLevel_ || treasury_models::IsMxOrgUnit(ctx, ctx.GetOrgRwID());
    secondReview_ = treasury_models::GetFSQYZT(ctx);
    // util_ is still null here, so if selecting a node fires OnChange, the list is filled but
    // OpenListRow returns without opening a bill.
    CreateOrgTree();
    K8TVOrg.SetVisible(!unitMode_);
    plOrg.SetVisible(!unitMode_);
    // Overrides the panel choice made just above: at level 1 the summary panel replaces both
    // others, whatever unitMode_ says.
    if (loginLevel_ == 1) {
        // RefreshHZList asks for the list of the active page, so the page is chosen first.
        HZPageLeft.SetActivePageIndex(0);
        plHZ.SetVisible(true);
        plUnit.SetVisible(false);
        plOrg.SetVisible(false);
        RefreshHZList();
    } else {
        plHZ.SetVisible(false);
        plUnit.SetVisible(unitMode_);
    }
    InitToolBar();
    PageControl1.SetActivePage(&tsBill);
    util_ = std::make_unique<TZJZFSQModelUtil>();
    util_->Initialize(this);
    util_->CreateBill(&tsBill, billFormatID_);
    // Relies on the tree built above: outside unit mode its selected node supplies the
    // organisation for the filter.
    QueryModelBill();
    if (!secondReview_) {
        ActReCheck.SetVisible(false);
        ActCXSS.SetVisible(false);
    }
    // The month box has to be filled before RefreshBillList, which takes the month from its
    // selected index.
    InitCbMonth();
    RefreshBillList();
    ShowBillTab(false);
}

// The model goes before the base class finishes the frame, because its bill was created on tsBill.
// The null test covers a frame whose CustomizeFrame stopped before util_ was made, and a repeated
// call.
void TK8FrmZJZFBase::FinalFrame() {
    if (util_) util_->Finalize();
    util_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8FrmZJZFBase::CreateOrgTree() {
    auto& ctx = GetK8Context();
    IQELRequest request = NewRequest();
    auto& job = request.Add<K8_job_ZJZFSQ::TOrgQueryJob>(K8_job_ZJZFSQ::jm_OrgQuery_Load);
    job.SetOrgParent(ctx.GetOrgRwID());
    request.Execute();
    K8TVOrg.Clear();
    std::string code, name;
    GetOrgUnitByID(ctx.GetOrgRwID(), code, name);
    TTreeNode& root = K8TVOrg.AddChild(nullptr, name, TZJZFOrgFieldData{ctx.GetOrgRwID(), name, {}, {}});
    root.ImageIndex = 1;
    for (int i = 0; i < job.Count(); ++i) {
        const auto& item = job.GetItem(i).Data;
        TTreeNode& node = K8TVOrg.AddChild(&root, item.OrgName, TZJZFOrgFieldData{item.OrgID, item.OrgName, {}, {}});
        node.ImageIndex = 1;
    }
    root.Expand();
    // The root counts as a node, so more than one means it has a child and GetFirstChild is not
    // null. Without children nothing is selected here, and outside unit mode RefreshList then
    // leaves its list empty.
    if (K8TVOrg.Count() > 1) {
        TTreeNode* first = root.GetFirstChild();
        first->ImageIndex = 2;
        K8TVOrg.SetSelected(first);
    }
}

// The previously marked node is not remembered, so every node goes back to image 1 before the
// selected one gets image 2.
void TK8FrmZJZFBase::K8TVOrgClick() {
    for (TTreeNode* node : K8TVOrg.AllNodes()) node->ImageIndex = 1;
    if (TTreeNode* node = K8TVOrg.Selected()) node->ImageIndex = 2;
}

void TK8FrmZJZFBase::K8TVOrgChange() {
    RefreshList("ZJZFSQ");
    if (!K8LVRpt.Items.empty()) OpenFirst(K8LVRpt);
}

// Starts from the current month, not from the month box; cbMonthChange later replaces only Month
// and keeps the organisation and year set here. When GetCurrDW finds no organisation, its name and
// GUID go into the filter at their initial values.
void TK8FrmZJZFBase::QueryModelBill() {
    if (!util_) return;
    auto& ctx = GetK8Context();
    TGUID guid;
    std::string name;
    GetCurrDW(guid, name);
    auto& f = *util_->Filter;
    f.OrgGuid = guid;
    f.OrgName = name;
    f.Year = std::to_string(ctx.GetCurrYearByLoginDate());
    f.Month = std::to_string(ctx.GetCurrMonth());
    f.UnitMode = unitMode_;
    util_->BillOp(TModelOpType::motQuery);
}

// Appends rows, so callers clear the list first. Field 0 is the caption and field i becomes
// SubItems[i - 1]: with fieldCount 4 the state, field 3, lands in SubItems[2]. With fieldCount 3,
// or a shorter record set, there are at most two sub-items and the row stays uncoloured.
void TK8FrmZJZFBase::FillList(TListView& list, const IQELRecordSet& rs, int fieldCount, bool colourState) {
    if (!rs) return;
    const int fields = std::min(fieldCount, rs->FieldCount());
    for (rs->First(); !rs->Eof(); rs->Next()) {
        std::vector<std::string> sub;
        for (int i = 1; i < fields; ++i) sub.push_back(rs->Fields(i).AsString());
        auto& item = list.AddItem(rs->Fields(0).AsString(), std::move(sub));
        if (!colourState || item.SubItems.size() <= 2) continue;
        // The review state shows by its caption, coloured by its code.
        std::string& state = item.SubItems[2];
        // The colour has to be taken first: state refers to the cell itself, and the next line
        // overwrites the code with a caption that matches no code.
        item.Color = ZJZFStateColor(state);
        state = ZJZFReviewStateCaption(state);
    }
}

// The kind "ZJZFFS" selects the check job, three fields and the enabling of the check actions; any
// other kind uses the plain application job with four fields.
void TK8FrmZJZFBase::RefreshList(const std::string& kind) {
    // Cleared before the selection is examined, so having no unit selected gives an empty list
    // instead of the previous unit's rows.
    K8LVRpt.Clear();
    auto& ctx = GetK8Context();
    int32_t listed = 0;
    if (unitMode_) {
        listed = ctx.GetOrgRwID();
    } else {
        TTreeNode* node = K8TVOrg.Selected();
        const auto* data = node ? std::any_cast<TZJZFOrgFieldData>(&node->Data) : nullptr;
        if (!data) return;
        listed = data->Int;
    }
    IQELRequest request = NewRequest();
    auto& job = request.Add<TZJZFSQJob>(kind == "ZJZFFS" ? jm_ZJZFSQ_CheckBillInfo : jm_ZJZFSQ_BillInfo);
    job.Data.SelOrgID = listed;
    job.Data.OrgID = ctx.GetOrgRwID();
    job.Data.IsFS = unitMode_;
    job.Data.OrgLevel = ctx.GetOrgLevel();
    request.Execute();
    // K8LVRpt keeps its state column at width 0, so the state shows here only as the row colour.
    // Colouring depends on the frame's own kind, not on the kind argument, and has no effect on
    // the three-field check list.
    FillList(K8LVRpt, job.RecordSet(), kind == "ZJZFFS" ? 3 : 4, frameKind_ == "ZJZFSQ");
    if (kind == "ZJZFFS") {
        const bool any = !K8LVRpt.Items.empty();
        for (TAction* a : {&ActCheck, &ActReturn, &ActCheckPass, &ActPrint}) a->SetEnabled(any);
    }
}

// Clears both lists but fills only the one on the active page; the other stays empty until
// PageControlLeftChange calls this again.
void TK8FrmZJZFBase::RefreshBillList() {
    K8WSBBillList.Clear();
    K8YSBBillList.Clear();
    auto& ctx = GetK8Context();
    const bool wsb = PageControlLeft.ActivePage() == &tsWSB;
    IQELRequest request = NewRequest();
    auto& job = request.Add<TZJZFHZJob>(jm_ZJZFSQ_SQDBillInfo);
    job.Data.ND = ctx.GetCurrYearByLoginDate();
    // The index counts from 0: March is item 2 and is sent as 3.
    job.Data.YF = cbMonth.ItemIndex() + 1;
    job.Data.OrgID = ctx.GetOrgRwID();
    job.Data.ListState = wsb ? "WSB" : "YSB";
    request.Execute();
    if (wsb)
        FillList(K8WSBBillList, job.RecordSet(), 4, true);
    else
        FillList(K8YSBBillList, job.RecordSet(), 3, false);
}

// Like RefreshBillList, fills only the list of the active page, but by year alone, without a
// month.
void TK8FrmZJZFBase::RefreshHZList() {
    WZHZBillList.Clear();
    YZHZBillList.Clear();
    auto& ctx = GetK8Context();
    const bool wzhz = HZPageLeft.ActivePage() == &tsWZHZ;
    IQELRequest request = NewRequest();
    auto& job = request.Add<TZJZFQTJob>(jm_ZJZFSQ_ZHZBillInfo);
    job.Data.ND = ctx.GetCurrYearByLoginDate();
    job.Data.OrgID = ctx.GetOrgRwID();
    job.Data.ListState = wzhz ? "WZHZ" : "YZHZ";
    request.Execute();
    if (wzhz)
        FillList(WZHZBillList, job.RecordSet(), 4, true);
    else
        FillList(YZHZBillList, job.RecordSet(), 3, false);
    // The transfer to the summary is offered only while the page of applications not yet
    // transferred is active.
    ActZHZ.SetEnabled(wzhz);
}

// Apart from ActAllSB, nothing is made visible again here, so a second call under another role
// would keep the actions hidden by the first.
void TK8FrmZJZFBase::InitToolBar() {
    auto hide = [](std::initializer_list<TAction*> actions) {
        for (TAction* a : actions) a->SetVisible(false);
    };
    if (unitMode_) {
        hide({&ActBH, &ActWSBQuery, &ActHZ, &ActUnSB, &ActAllSB});
    } else if (loginLevel_ == 1) {
        hide({&ActSave, &ActModify, &ActNew, &ActDel, &ActAddRow, &ActDelRow, &ActCancel, &ActSB, &ActAllSB, &ActBHYY});
        cbMonth.SetVisible(false);
        lbMonth.SetVisible(false);
    } else {
        hide({&ActSave, &ActModify, &ActNew, &ActDel, &ActAddRow, &ActDelRow, &ActCancel, &ActWSBQuery, &ActHZ, &ActUnSB});
        ActAllSB.SetVisible(true);
        cbMonth.SetVisible(false);
        lbMonth.SetVisible(false);
    }
}

// Readers of this box compute the month as ItemIndex() + 1 and do not use the item data, so the
// items have to stay exactly 1 to 12 in order, with no extra entry such as "all months" in front.
void TK8FrmZJZFBase::InitCbMonth() {
    cbMonth.Clear();
    for (int m = 1; m <= 12; ++m) cbMonth.AddItem(std::to_string(m) + "月", int32_t(m));
    cbMonth.SetItemIndex(GetK8Context().GetCurrMonth() - 1);
}

// Does nothing for a row outside the list, such as a negative index.
void TK8FrmZJZFBase::OpenListRow(TListView& list, int row) {
    if (!util_ || row < 0 || row >= int(list.Items.size())) return;
    ShowBillTab(true);
    // Column 2 is the zero-width ID column from SetupList; a text that is no number gives bill ID
    // 0. The ID has to be in the filter before the open operation runs.
    util_->Filter->BillID = StrToIntDef(list.CellText(row, 2), 0);
    util_->BillOp(TModelOpType::motZJZFOpen);
}

bool TK8FrmZJZFBase::OpenFirst(TListView& list) {
    if (list.Items.empty()) return false;
    OpenListRow(list, 0);
    return true;
}

// The order matters: the new page's list is empty until refreshed, and OpenFirst shows the tab
// again after it was hidden. The tab therefore stays hidden exactly when the list has no rows,
// provided util_ exists.
void TK8FrmZJZFBase::PageControlLeftChange() {
    pickedFromList_ = true;
    RefreshBillList();
    ShowBillTab(false);
    OpenFirst(PageControlLeft.ActivePage() == &tsWSB ? K8WSBBillList : K8YSBBillList);
}

// Moves the model's filter to the chosen month as well as the list, so the two stay on the same
// period.
void TK8FrmZJZFBase::cbMonthChange() {
    if (util_) {
        util_->Filter->Month = std::to_string(cbMonth.ItemIndex() + 1);
        util_->BillOp(TModelOpType::motQuery);
    }
    RefreshBillList();
    ShowBillTab(false);
    OpenFirst(PageControlLeft.ActivePage() == &tsWSB ? K8WSBBillList : K8YSBBillList);
}

// Unlike the unit's pages, no first row is opened: the user has to open one before ActZHZExecute
// does anything.
void TK8FrmZJZFBase::HZPageLeftChange() {
    ShowBillTab(false);
    RefreshHZList();
}

// ---- actions

void TK8FrmZJZFBase::ActNewExecute() {
    if (!util_) return;
    util_->BillOp(TModelOpType::motNew);
    ShowBillTab(true);
    pickedFromList_ = false;
}

void TK8FrmZJZFBase::ActModifyExecute() {
    if (!util_) return;
    util_->BillOp(TModelOpType::motModify);
    pickedFromList_ = false;
}

// The list is re-read only when the model reports success; a save that answers false leaves it as
// it was.
void TK8FrmZJZFBase::ActSaveExecute() {
    if (!util_) return;
    if (util_->BillOp(TModelOpType::motSave)) RefreshBillList();
}

void TK8FrmZJZFBase::ActCancelExecute() {
    if (util_) util_->BillOp(TModelOpType::motCancel);
}

void TK8FrmZJZFBase::ActAddRowExecute() {
    if (util_) util_->BillOp(TModelOpType::motAddRow);
}

void TK8FrmZJZFBase::ActDelRowExecute() {
    if (util_) util_->BillOp(TModelOpType::motDelRow);
}

void TK8FrmZJZFBase::ActPrintExecute() {
    if (util_) util_->BillOp(TModelOpType::motPrint);
}

void TK8FrmZJZFBase::ActDelExecute() {
    if (!util_ || !BillTabShown()) return;
    // BillOp answers true when the bill was deleted, and the tab is then hidden; on false the bill
    // stays current. ActSBExecute and ActZHZExecute use the same inversion.
    ShowBillTab(!util_->BillOp(TModelOpType::motDel));
    RefreshBillList();
}

// Both the month lists and the organisation list are re-read, since the application may appear in
// either, depending on the role.
void TK8FrmZJZFBase::ActReCheckExecute() {
    if (!util_) return;
    util_->BillOp(TModelOpType::motReCheck);
    RefreshBillList();
    RefreshList("ZJZFSQ");
}

void TK8FrmZJZFBase::ActCXSSExecute() {
    if (!util_) return;
    util_->BillOp(TModelOpType::motZJZFCXSS);
    RefreshBillList();
    RefreshList("ZJZFSQ");
}

void TK8FrmZJZFBase::ActSBExecute() {
    if (!util_ || !BillTabShown()) return;
    // Outside unit mode the application comes from K8LVRpt, so an empty list means there is
    // nothing to submit.
    if (!unitMode_ && K8LVRpt.Items.empty()) return;
    ShowBillTab(!util_->BillOp(TModelOpType::motShB));
    RefreshList("ZJZFSQ");
    if (unitMode_) RefreshBillList();
}

// Works on the model as a whole and needs no open bill, so it tests the list instead of the bill
// tab.
void TK8FrmZJZFBase::ActAllSBExecute() {
    if (!util_ || K8LVRpt.Items.empty()) return;
    if (!K8MsgAsk("是否要全部上报?")) return;
    util_->BillOp(TModelOpType::motShbAll);
    RefreshList("ZJZFSQ");
}

void TK8FrmZJZFBase::ActCheckExecute() {
    if (!util_ || !BillTabShown()) return;
    util_->BillOp(TModelOpType::motZJZFCheck);
    TZJZFSQCheckFilter check;
    // The outcome of the check comes back through this filter object, not through BillOp's result,
    // so it has to be fetched after the operation. The same object is handed to the report frame
    // when the check did not pass.
    DoFilterObject(check, 5);
    if (!check.CheckPassed) GetFrameMgr().ShowModalFrame(this, ZJZFSQSHReportFrameID, &check);
}

void TK8FrmZJZFBase::ActCXSHExecute() {
    if (!util_) return;
    if (K8MsgAsk("是否要撤消审核?")) util_->BillOp(TModelOpType::motZJZFCXSH);
}

// The column name is joined into the statement because a placeholder can stand only for a value.
// It must remain one of the literals passed by ActBHExecute and ActReturnExecute, never text from
// input.
void TK8FrmZJZFBase::WriteReason(const char* column, const std::string& reason, const std::string& billNo) {
    // The reason is the user's text and the number the model's: both are
    // bound, never pasted into the statement.
    const std::string what = std::string(column) == "bhyy" ? "驳回原因" : "退回原因";
    // The model has already carried out the reject or return when this runs. A failed write is
    // therefore only reported, and the caller goes on to refresh its lists.
    try {
        const int64_t rows = GetK8Context().ExecuteSQL(
            "update jzzf_zjzfsq set " + std::string(column) + " = ? where sqdbh = ?", {reason, billNo});
        // No exception is raised when the number matches no application; the row count is the only
        // sign of it.
        if (rows == 0) K8MsgHint(what + "没有保存：找不到申请单" + billNo + "。");
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        K8MsgHint(what + "保存失败：" + e.what());
    }
}

// Callers have tested util_ already. False means the dialog was not confirmed or the model refused
// the step, and in both cases no reason is written and the bill tab stays as it was.
bool TK8FrmZJZFBase::AskReasonAndApply(const char* kind, TModelOpType op, const char* column) {
    TZJZFSQBackFilter back;
    back.BackKind = kind;
    // Fills back from the current bill before the dialog opens. The dialog works on the same
    // object, so the reason and bill number are held here and do not depend on the bill still
    // being current after the operation.
    DoFilterObject(back, 5);
    back.ShowOnly = false;
    if (GetFrameMgr().ShowModalFrame(this, ZJZFBackFrameID, &back) != mrOk) return false;
    if (!util_->BillOp(op)) return false;
    ShowBillTab(false);
    WriteReason(column, back.Reason, back.BillNo);
    return true;
}

void TK8FrmZJZFBase::ActBHExecute() {
    if (!util_ || !BillTabShown()) return;
    // Asks the model first whether rejection is possible, so the user does not type a reason for a
    // step that would be refused.
    if (!util_->BillOp(TModelOpType::motZJZFBHCheck)) return;
    if (!AskReasonAndApply("SQBH", TModelOpType::motBH, "bhyy")) return;
    RefreshList("ZJZFSQ");
    if (loginLevel_ == 1) RefreshHZList();
    ShowBillTab(false);
}

void TK8FrmZJZFBase::ActReturnExecute() {
    if (!util_ || !BillTabShown()) return;
    if (!AskReasonAndApply("SQTH", TModelOpType::motZJZFReturn, "thyy")) return;
    // This kind of refresh also switches the check, return, pass and print actions off when no
    // application is left in the list.
    RefreshList("ZJZFFS");
    ShowBillTab(false);
}

void TK8FrmZJZFBase::ActCheckPassExecute() {
    if (!util_ || !BillTabShown()) return;
    util_->BillOp(TModelOpType::motZJZFCheckPass);
    RefreshList("ZJZFFS");
    ShowBillTab(false);
}

void TK8FrmZJZFBase::ActZHZExecute() {
    if (!util_ || !BillTabShown()) return;
    ShowBillTab(!util_->BillOp(TModelOpType::motZJZFZHZ));
    RefreshHZList();
}

// A returned application takes precedence: with ReviewState "4" and Rejected 1 the return reason
// is shown. With neither, no dialog opens.
void TK8FrmZJZFBase::QueryBHYY() {
    if (!util_) return;
    TZJZFSQBackFilter back;
    DoFilterObject(back, 5);
    if (back.ReviewState == "4")
        back.BackKind = "SQTH";
    else if (back.Rejected == 1)
        back.BackKind = "SQBH";
    else
        return;
    back.ShowOnly = true;
    GetFrameMgr().ShowModalFrame(this, ZJZFBackFrameID, &back);
}

// The panel to toggle follows the role only in frames of kind "ZJZFSQ"; other kinds toggle plOrg.
// plLeft follows the panel, so hiding it gives its width to the bill.
void TK8FrmZJZFBase::K8Btn_SplitterClick() {
    TControl* panel = &plOrg;
    if (unitMode_ && frameKind_ == "ZJZFSQ")
        panel = &plUnit;
    else if (loginLevel_ == 1 && frameKind_ == "ZJZFSQ")
        panel = &plHZ;
    const bool show = !panel->Visible();
    panel->SetVisible(show);
    plLeft.SetVisible(show);
    K8Btn_Splitter.SetCaption(show ? "<<" : ">>");
    SetSplitterBtn();
}

// Places the button's top edge, not its centre, at half the splitter's height: a height of 500
// gives 250.
void TK8FrmZJZFBase::SetSplitterBtn() {
    K8Btn_Splitter.SetLeft(Splitter1.Left());
    K8Btn_Splitter.SetTop(int(SimpleRoundTo(Splitter1.Height() / 2.0, 0)));
}

K8_REGISTER_FRAMES(TK8FrmZJZFBase);

}  // namespace treasury_client
