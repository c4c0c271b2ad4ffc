/*
 * Drives the balance summary screen: units are ticked in an organisation tree, and the toolbar
 * actions summarise, submit, confirm, reject or approve their balances. Each tree node carries its
 * unit's code, level text, state code and name in Str1 to Str4, and the actions are enabled from
 * flags derived from the ticks and the current bill. A typical action copies the ticks into the
 * shared filter_, runs a job, and only after the job reports success mirrors the new state into
 * the tree. LocateBill then shows the bill for the units in filter_, so FillChildOrgs or an
 * explicit refill must come first.
 */
#include "K8_Frame_YS_JYHZ.h"

#include <filesystem>

#include "K8_Frame_YS_YSHZ.h"
#include "K8_Util_JZZFFilter.h"
#include "K8_job_JYLR.h"
#include "K8_job_ZFXM.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/gridsheet.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
namespace ZFXM = treasury_jobs::K8_job_ZFXM;

namespace {

// A null record set counts as empty, so callers can test a query result without a separate null
// check.
bool HasRows(const IQELRecordSet& rs) { return rs && rs->RecordCount() > 0; }

// Moves the cursor to the first row, so it may be called only after HasRows is true. The yszt
// column holds display text here: callers compare it with "已汇总", not with a code such as "05".
std::string FirstState(const IQELRecordSet& rs) {
    rs->First();
    return rs->FieldByName("yszt").AsString();
}

// The level is kept as text in Str2. Text that is no number yields 0, and AnalyseTicks counts only
// levels above 0 as non-detail units, so such a node does not clear AllDetail.
int LevelOf(const TYSOrgFieldData& d) {
    int level = 0;
    return TryStrToInt(d.Str2, level) ? level : 0;
}

}  // namespace

// The order of the AddToolButton calls is the order of the buttons, so a new action belongs in the
// loop of its group.
TK8FrmJYHZ::TK8FrmJYHZ() {
    AddToolButton(ActZK);
    // The separator is remembered because CustomizeFrame and ZK hide and show it together with the
    // editing buttons.
    firstSeparator_ = &ToolBar1.Create<TToolButton>("tbSepZK");
    firstSeparator_->Separator = true;
    for (TAction* a : {&ActAddItem, &ActDelItem, &ActSave}) AddToolButton(*a);
    actYSSH.SetCaption("公式审核");
    for (TAction* a : {&actYSSH, &ActSHTG, &ActPLSH, &ActBH, &ActBHYY}) AddToolButton(*a);
    for (TAction* a : {&ActWSB, &ActHZ, &ActSB, &ActCXSB, &ActCXHZ}) AddToolButton(*a);
    for (TAction* a : {&ActPF, &ActCXPF, &ActExport, &ActExExcel}) AddToolButton(*a);
    AddToolSeparator();
    AddToolButton(ActLock);
    AddToolSeparator();
    AddToolButton(ActClose);
    ActAddItem.SetShortCut("Ctrl+I");
    ActDelItem.SetShortCut("Ctrl+D");
    ActSave.SetShortCut("Ctrl+S");
    ActCXPF.SetShortCut("Ctrl+Alt+R");
    ActWSB.SetHint("未上报查询");
    Pm_Export.AddItem("miExportAll", "全部导出").SetAction(&ActExportAll);
    Pm_Export.AddItem("miExportCust", "指定组织单位导出").SetAction(&ActExportCust);
    pmOrg.AddItem("SelAllOrg", "所有明细单位").OnClick = [this](TComponent&) { SelAllOrgClick(); };
    pmOrg.AddItem("ClearSel", "清空选择").OnClick = [this](TComponent&) { ClearSelClick(); };
    K8TVOrg.PopupMenu = &pmOrg;
    K8LVRpt.OnDblClick = [this](TComponent&) { K8LVRptDblClick(); };

    ActZK.OnExecute = [this](TComponent&) { ZK(); };
    ActAddItem.OnExecute = [this](TComponent&) { Host().BillOp(eibotAddItem, GetCurBillTag()); };
    ActDelItem.OnExecute = [this](TComponent&) { Host().BillOp(eibotDelItem, GetCurBillTag()); };
    // A failed save returns before the message and before eibotMod, so the bill is put back into
    // modification only after its changes were saved.
    ActSave.OnExecute = [this](TComponent&) {
        if (!Host().BillOp(eibotSave, GetCurBillTag())) return;
        K8MsgHint("保存成功");
        Host().BillOp(eibotMod, GetCurBillTag());
    };
    ActSB.OnExecute = [this](TComponent&) { SB(); };
    ActSHTG.OnExecute = [this](TComponent&) { SHTG(); };
    ActBH.OnExecute = [this](TComponent&) { BH(); };
    // Opens the same frame as BH, but in browse mode: the modal result is ignored and no state
    // changes.
    ActBHYY.OnExecute = [this](TComponent&) {
        THZJHBackFilter back;
        back.BackType = TYKJHBackType::yetJYBH;
        back.BillKey = Year;
        back.OrgID = GetCurOrgID();
        back.IsBrowse = true;
        GetFrameMgr().ShowModalFrame(this, 0x13220012, &back);
    };
    ActHZ.OnExecute = [this](TComponent&) { HZ(); };
    ActCXHZ.OnExecute = [this](TComponent&) { CXHZ(); };
    ActCXSB.OnExecute = [this](TComponent&) { CXSB(); };
    ActWSB.OnExecute = [this](TComponent&) { WSB(); };
    ActPLSH.OnExecute = [this](TComponent&) { PLSH(); };
    ActPF.OnExecute = [this](TComponent&) { PF(); };
    ActCXPF.OnExecute = [this](TComponent&) { CXPF(); };
    ActExExcel.OnExecute = [this](TComponent&) { ExExcel(); };
    ActExport.OnExecute = [this](TComponent&) { Export(); };
    ActExportAll.OnExecute = [this](TComponent&) { Export(); };
    ActExportCust.OnExecute = [this](TComponent&) { ExportCust(); };
    // One update handler serves the whole toolbar: hanging UpdateActions on ActSB refreshes the
    // other actions as well.
    ActSB.OnUpdate = [this](TComponent&) { UpdateActions(); };
}

void TK8FrmJYHZ::InitFrame() {
    // Set ahead of the base InitFrame, so that the base already finds the entry kind in place when
    // it runs.
    Lrlx = sJylr;
    TK8FrmYSBase::InitFrame();
    filter_ = std::make_unique<TYSLRFilter>();
    coder_.Bind(ShowMessage, ShowMessage);  // the export screens it opens code with their own binding
    // Until LocateBill has loaded a single unit's bill the screen counts as multi-unit, which
    // keeps ActBHYY and ActCXHZ disabled.
    MultiOrg = true;
}

void TK8FrmJYHZ::CustomizeFrame() {
    TK8FrmYSBase::CustomizeFrame();
    if (IsDetailOrg) {
        K8MsgHint("基层单位不能使用结余汇总功能");
        CloseParentForm();
    }
    SetCaption("结余汇总");
    LoadBillList("1907");
    ActZK.SetVisible(IsTopOrg);
    ActCXPF.SetVisible(IsTopOrg);
    ActPLSH.SetVisible(true);
    // The editing actions start hidden. ZK toggles these same five actions and the separator, so
    // the two lists have to stay alike.
    for (TAction* a : {&ActAddItem, &ActDelItem, &ActSave, &ActExExcel, &ActCXSB}) a->SetVisible(false);
    firstSeparator_->SetVisible(false);
    memoHint.SetText(IsTopOrg ? "提示：在选择单位窗口，单击右键可选择所有二及单位"
                              : "提示：在选择单位窗口，单击右键可选择所有明细单位");
    pmOrg.FindItem("SelAllOrg")->SetCaption(IsTopOrg ? "所有二及单位" : "所有明细单位");
    // Toolbar buttons are found by name, "tb" plus the action's name. The cast gives null when
    // there is no such button, and the adjustment is then skipped.
    if (auto* b = dynamic_cast<TControl*>(ToolBar1.FindComponent("tbActSHTG"))) b->SetVisible(false);
    if (auto* b = dynamic_cast<TControl*>(ToolBar1.FindComponent("tbActWSB"))) {
        b->SetCaption("状态查询");
        b->Hint = "状态查询";
    }
}

void TK8FrmJYHZ::FinalFrame() {
    filter_.reset();
    TK8FrmYSBase::FinalFrame();
}

// Tells LocateBill whether the summary may be edited. The conditions match those for the editing
// actions in UpdateActions, except that IsTopOrg stands in place of CanOptRow; a change to one
// usually concerns the other.
bool TK8FrmJYHZ::ForceEdit() const {
    return IsTopOrg && !OwnOrg && !CurZTCode.empty() && AllDetail && !MixedLength && GroupReported;
}

// The codes follow from the actions that write them: "01" is set by summarising or withdrawing,
// "02" by submitting, "03" by confirming, "04" by rejecting, "05" on the children of a full
// summary and "06" by approval. An empty code means no state. OwnOrg separates what a unit does to
// its own balance from what it does to its subordinates' balances.
void TK8FrmJYHZ::UpdateActions() {
    const bool open = IsOpenState(CurZTCode);
    ActSB.SetCaption(Verb());
    ActSB.SetHint(Verb());
    ActSB.SetEnabled(open && OwnOrg);
    ActSHTG.SetEnabled(CurZTCode == "02" && !OwnOrg);
    ActBH.SetEnabled((CurZTCode == "02" || CurZTCode == "03") && !OwnOrg);
    ActBHYY.SetEnabled(!MultiOrg && CurZTCode == "04");
    const TTreeNode* root = K8TVOrg.GetFirstNode();
    const auto* rootData = root ? NodeData(*root) : nullptr;
    // Summarising is offered only while the root has no state. HZ writes "01" there, which
    // disables the action until CXHZ clears it again.
    ActHZ.SetEnabled(plOrg.Visible() && (!rootData || rootData->Str3.empty()));
    ActCXHZ.SetEnabled(!MultiOrg && OwnOrg && open);
    ActCXSB.SetEnabled(CurZTCode == "02" && OwnOrg);
    ActPLSH.SetEnabled(!OwnOrg && !MixedLength);
    ActPF.SetEnabled(!OwnOrg && !MixedLength);
    // Editing a subordinate's balance needs all of these at once: a known state, only detail units
    // ticked, codes of one length, and the units' group in state "02" or "03".
    const bool edit = CanOptRow && !OwnOrg && !CurZTCode.empty() && AllDetail && !MixedLength && GroupReported;
    for (TAction* a : {&ActAddItem, &ActDelItem, &ActSave}) a->SetEnabled(edit);
}

// ---- tree ------------------------------------------------------------------------------------

void TK8FrmJYHZ::CreateOrgTree() {
    // Rebuilds the tree from the units below the login unit. The job runs before the old nodes are
    // disposed, and the root's own state comes from a second query in SetRootState.
    auto request = NewRequest();
    auto& job = request.Add<ZFXM::TOrgQueryJob>(ZFXM::jm_JYOrgQuery_Load);
    job.OrgParent = LoginOrgID;
    job.YSYear = Year;
    job.QueryFlag4 = IsTopOrg;
    request.Execute();
    {
        TUpdateScope<TTreeView> update(K8TVOrg);
        DisposeOrgTree();
        auto* login = GetK8Context().LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(LoginOrgID));
        // Without the login unit's base data the tree gets no root, which is why other methods
        // test GetFirstNode for null.
        if (!login) return;
        TYSOrgFieldData rootData;
        rootData.ID = LoginOrgID;
        rootData.Str1 = login->FieldByColumnID(orgStdCode).AsString();
        rootData.Str2 = std::to_string(login->FieldByColumnID(orgLevel).AsInteger());
        rootData.Str4 = login->FieldByColumnID(orgStdName).AsString();
        SetTicked(K8TVOrg.AddChild(nullptr, "(" + rootData.Str1 + ") " + rootData.Str4, rootData), false);
        for (int i = 0; i < job.Count(); ++i) {
            const auto& item = job.GetItem(i).Data;
            TYSOrgFieldData d;
            d.ID = item.OrgID;
            d.Str1 = item.OrgCode;
            d.Str2 = std::to_string(item.Level);
            d.Str3 = item.YSZTCode;
            d.Str4 = item.OrgName;
            d.Level = item.Level;
            TTreeNode* parent = nullptr;
            // Codes grow by three characters per level, so the parent's code is the child's
            // without its last three: "001002003" belongs under "001002". Only nodes already added
            // are searched, so a parent must come before its children in the job's result;
            // otherwise the unit is added without a parent.
            if (d.Str1.size() > 3) {
                const std::string parentCode = d.Str1.substr(0, d.Str1.size() - 3);
                for (TTreeNode* node : K8TVOrg.AllNodes())
                    if (NodeData(*node)->Str1 == parentCode) {
                        parent = node;
                        break;
                    }
            }
            SetTicked(K8TVOrg.AddChild(parent, "(" + d.Str1 + ") " + d.Str4, d), false);
        }
    }
    if (TTreeNode* root = K8TVOrg.GetFirstNode()) {
        root->Expand(false);
        SetRootState();
    }
    // K8TVOrgClick treats the selected node as the clicked one, so the tree starts with nothing
    // selected.
    K8TVOrg.SetSelected(nullptr);
}

void TK8FrmJYHZ::SetRootState() {
    // Expects a root node to exist; CreateOrgTree checks that before calling. IsBJ is what sets
    // this request apart from the one that loads the subordinate units.
    auto request = NewRequest();
    auto& job = request.Add<ZFXM::TOrgQueryJob>(ZFXM::jm_JYOrgQuery_Load);
    job.OrgParent = LoginOrgID;
    job.YSYear = Year;
    job.IsBJ = true;
    request.Execute();
    // Without an answer the root keeps no state.
    if (job.Count() > 0) NodeData(*K8TVOrg.GetFirstNode())->Str3 = job.GetItem(0).Data.YSZTCode;
}

// A click toggles the node's tick. The root excludes the others: clicking it clears every other
// tick, and ticking another node clears the root's. A set of ticks therefore stands either for the
// login unit itself or for its subordinates.
void TK8FrmJYHZ::K8TVOrgClick() {
    TTreeNode* clicked = K8TVOrg.Selected();
    TTreeNode* root = K8TVOrg.GetFirstNode();
    if (clicked) {
        SetTicked(*clicked, !IsTicked(*clicked));
        if (clicked == root) {
            for (TTreeNode* node : K8TVOrg.AllNodes())
                if (node != root) SetTicked(*node, false);
        } else if (IsTicked(*clicked) && root) {
            SetTicked(*root, false);
        }
    }
    SetOrgSelInfo();
    if (clicked) AnalyseTicks();
    // The selection only signals which node was clicked; once handled it is dropped, so the same
    // node can be selected and toggled again.
    K8TVOrg.SetSelected(nullptr);
}

// Derives the three flags that UpdateActions and ForceEdit read. With nothing ticked they keep
// their starting values: AllDetail and GroupReported true, MixedLength false.
void TK8FrmJYHZ::AnalyseTicks() {
    AllDetail = true;
    MixedLength = false;
    GroupReported = true;
    std::size_t length = 0;
    bool first = true;
    const auto nodes = K8TVOrg.AllNodes();
    for (TTreeNode* node : nodes) {
        if (!IsTicked(*node)) continue;
        const TYSOrgFieldData& d = *NodeData(*node);
        // The first ticked code sets the length the others must match. Ticking "001002" (6) and
        // "001002003" (9) sets MixedLength, which blocks batch confirmation, approval and editing.
        if (first) {
            length = d.Str1.size();
            first = false;
        } else if (d.Str1.size() != length) {
            MixedLength = true;
        }
        if (LevelOf(d) > 0) AllDetail = false;
        // The group is the unit whose code is the first six characters: for "001002003" it is
        // "001002", and a code of six or fewer characters is its own group. The group's node must
        // be in state "02" or "03"; if no node has that code the flag is left alone.
        const std::string group = d.Str1.substr(0, 6);
        for (TTreeNode* other : nodes) {
            const TYSOrgFieldData& o = *NodeData(*other);
            if (o.Str1 == group && o.Str3 != "02" && o.Str3 != "03") GroupReported = false;
        }
    }
}

void TK8FrmJYHZ::SelAllOrgClick() {
    TTreeNode* root = K8TVOrg.GetFirstNode();
    if (!root) return;
    SetTicked(*root, false);
    // Only the root's direct children are set; ticks further down stay as they were.
    for (int i = 0; i < root->Count(); ++i) {
        TTreeNode* child = root->Item(i);
        bool tick = true;
        if (IsTopOrg) {
            // For the top unit a child is ticked only if the code between the brackets has six
            // characters. In "(001002) X" the brackets stand at 0 and 7, and 7 - 0 - 1 = 6; other
            // children are unticked.
            const auto open = child->Text.find('('), close = child->Text.find(')');
            tick = open != std::string::npos && close != std::string::npos && close - open - 1 == 6;
        }
        SetTicked(*child, tick);
    }
}

void TK8FrmJYHZ::ClearSelClick() {
    for (TTreeNode* node : K8TVOrg.AllNodes()) SetTicked(*node, false);
}

std::string TK8FrmJYHZ::RootCaption() const {
    const TTreeNode* root = K8TVOrg.GetFirstNode();
    return root ? root->Text : std::string();
}

// Changes only the node's data. Callers finish with RepaintTree to make the new state visible.
void TK8FrmJYHZ::SetState(int32_t unitID, const std::string& code) {
    for (TTreeNode* node : K8TVOrg.AllNodes())
        if (auto* d = NodeData(*node); d && d->ID == unitID) d->Str3 = code;
}

// ---- bills -----------------------------------------------------------------------------------

void TK8FrmJYHZ::FillChildOrgs() {
    // ChildOrgs follows the tree's node order, and OrgID ends as the last ticked unit. With no
    // ticks OrgID keeps its former value, so callers test ChildOrgs for empty rather than OrgID.
    filter_->ClearChildOrg();
    for (TTreeNode* node : K8TVOrg.AllNodes())
        if (IsTicked(*node)) {
            filter_->AddChildOrg(NodeData(*node)->ID);
            filter_->OrgID = NodeData(*node)->ID;
        }
}

void TK8FrmJYHZ::K8LVRptDblClick() {
    FillChildOrgs();
    if (filter_->ChildOrgs.empty()) return;
    OpenEntryBill([this] { LocateBill(); });
}

// Expects ChildOrgs to be filled already, and does nothing without a current bill tag. EditSummary
// is computed from CurZTCode and OwnOrg, so callers that change those must do so before this call.
void TK8FrmJYHZ::LocateBill() {
    if (GetCurBillTag() < 1) return;
    MultiOrg = filter_->ChildOrgs.size() > 1;
    filter_->MultiOrg = MultiOrg;
    filter_->Year = Year;
    filter_->EntryMode = false;
    filter_->BillFormatID = GetCurBillTag();
    filter_->EditSummary = ForceEdit();
    DoFilterObject(*filter_, 5);
    // The filter also carries the answer back. For a single unit the state and row id are taken
    // from it; for several units there is no single state, so CurZTCode and CurBillRwID stay as
    // they were.
    if (MultiOrg) return;
    CurZTCode = filter_->BillState;
    CurBillRwID = filter_->BillRwID;
    MultiOrg = filter_->MultiOrg;
}

// ---- jobs ------------------------------------------------------------------------------------

bool TK8FrmJYHZ::UpdateState(const std::string& code, const std::string& reason) {
    // Writes one state code for the current unit. The reason is passed on by BH alone. The tree is
    // not touched here, so callers run AfterState once this returns true.
    auto request = NewRequest();
    auto& job = request.Add<TJYLRJob>(jm_JYLR_Update);
    job.Data.JYND = Year;
    job.Data.OrgID = GetCurOrgID();
    job.Data.JYZT = code;
    job.Data.IsUpdateZT = true;
    job.Data.BHYY = reason;
    request.Execute();
    return job.Data.IsSucceed;
}

IQELRecordSet TK8FrmJYHZ::QueryStates(TZTQueryType kind, bool withTicked) {
    auto request = NewRequest();
    auto& job = request.Add<TJYLRJob>(jm_JYLR_Query);
    job.Data.JYND = Year;
    job.Data.QueryKind = kind;
    job.Data.QueryOption = 0;
    job.Data.OrgID = LoginOrgID;
    // The ticked units are sent only on request, and they are those of the last FillChildOrgs, not
    // a fresh reading of the tree.
    if (withTicked) job.Data.ChildOrgs = filter_->ChildOrgs;
    request.Execute();
    return job.RecordSet();
}

void TK8FrmJYHZ::ShowStateList(const IQELRecordSet& records, const std::string& title) {
    // The query object can live on the stack because the modal call returns only once the list is
    // closed.
    TYSLRZTQuery query;
    query.RecordSet = records;
    query.Caption = title;
    GetFrameMgr().ShowModalFrame(this, 0x13220027, &query);
}

void TK8FrmJYHZ::SB() {
    const std::string caption = TickedCaption();
    const std::string verb = Verb();
    if (!K8MsgAsk("是否" + verb + "单位" + caption + "的结余？")) return;
    const auto rows = QueryStates(qtWHZ);
    if (HasRows(rows) && K8MsgAsk("单位状态不符，不能" + verb + "通过。是否查看详细情况？")) {
        ShowStateList(rows, "未确认查询");
        return;
    }
    // A failed formula check can be overridden. Declining shows the check results and leaves the
    // state unchanged.
    if (!ExcuteFormula() && !K8MsgAsk("审核不通过，是否继续？", true)) {
        ShowSHJG(true);
        return;
    }
    if (!UpdateState("02")) {
        K8MsgHint("结余" + verb + "失败。");
        return;
    }
    AfterState("02", verb + "结余", verb + "结余【" + caption + "】成功。", "结余已" + verb + "。");
}

void TK8FrmJYHZ::SHTG() {
    const std::string caption = TickedCaption();
    if (!K8MsgAsk("是否确认通过单位" + caption + "的结余？")) return;
    if (!UpdateState("03")) {
        K8MsgHint("结余确认通过失败。");
        return;
    }
    AfterState("03", "确认结余", "确认结余【" + caption + "】成功。", "结余确认通过。");
}

void TK8FrmJYHZ::BH() {
    const std::string caption = TickedCaption();
    if (!K8MsgAsk("是否驳回单位" + caption + "的结余？")) return;
    THZJHBackFilter back;
    back.BackType = TYKJHBackType::yetJYBH;
    back.BillKey = Year;
    back.OrgID = GetCurOrgID();
    // Any result but mrOk cancels the rejection before a job is sent. On mrOk the entered reason
    // is in back.BHYY and is saved along with state "04".
    if (GetFrameMgr().ShowModalFrame(this, 0x13220012, &back) != mrOk) return;
    if (!UpdateState("04", back.BHYY)) {
        K8MsgHint("结余驳回失败。");
        return;
    }
    AfterState("04", "驳回结余", "驳回结余【" + caption + "】成功。", "结余已驳回。");
}

void TK8FrmJYHZ::CXSB() {
    const std::string caption = TickedCaption();
    if (!K8MsgAsk("是否撤消确认单位" + caption + "的结余？")) return;
    if (!UpdateState("01")) {
        K8MsgHint("撤消上报失败。");
        return;
    }
    AfterState("01", "撤消上报结余", "撤消上报结余【" + caption + "】成功。", "结余已撤消上报。");
}

void TK8FrmJYHZ::HZ() {
    FillChildOrgs();
    // Partial means that subordinates are ticked. The root comes first in the tree, so it would be
    // the front entry: ticking two children gives partial true, while ticking the root or nothing
    // gives a full summary.
    const bool partial = !filter_->ChildOrgs.empty() && filter_->ChildOrgs.front() != LoginOrgID;
    const auto rows = QueryStates(qtWSH, true);
    // Unconfirmed subordinates block only a full summary; a partial one goes ahead with the ticked
    // units.
    if (!HasRows(rows) || partial) {
        TJYLRHZInfo info;
        LoadHZInfo("1908", info);
        auto request = NewRequest();
        auto& job = request.Add<TJYLRJob>(jm_JYLR_HZ);
        job.Data.JYND = Year;
        job.Data.OrgID = LoginOrgID;
        job.Data.ChildOrgs = filter_->ChildOrgs;
        job.Data.IsPart = partial;
        job.SetHZInfo(info);
        request.Execute();
        if (!job.Data.IsSucceed) {
            K8MsgHint("结余汇总失败！");
            return;
        }
        GetK8Context().LogMsg("汇总结余", "汇总结余【" + RootCaption() + "】成功。");
        K8MsgHint("结余已汇总！");
        // The summary belongs to the login unit, so the filter is pointed back at it; otherwise
        // LocateBill would open the subordinates' bills that were just summed.
        filter_->ClearChildOrg();
        filter_->AddChildOrg(LoginOrgID);
        filter_->OrgID = LoginOrgID;
        if (TTreeNode* root = K8TVOrg.GetFirstNode()) {
            SetTicked(*root, true);
            NodeData(*root)->Str3 = "01";
            // A full summary marks the direct children "05". After a partial one their states
            // stay, and only the ticks are cleared.
            for (int i = 0; i < root->Count(); ++i) {
                SetTicked(*root->Item(i), false);
                if (!partial) NodeData(*root->Item(i))->Str3 = "05";
            }
        }
        // State and ownership are set before LocateBill, which evaluates ForceEdit from them; with
        // OwnOrg true the summary is not opened for forced editing.
        CurZTCode = "01";
        OwnOrg = true;
        SetZTCode("01");
        LocateBill();
        RepaintTree();
        return;
    }
    if (FirstState(rows) == "已汇总")
        K8MsgHint("结余已汇总！");
    else if (K8MsgAsk("有部分单位结余未确认通过，不能汇总。是否显示详细信息？"))
        ShowStateList(rows, "未确认查询");
}

void TK8FrmJYHZ::CXHZ() {
    if (!K8MsgAsk("是否撤消单位" + RootCaption() + "的汇总结余？")) return;
    // Asked before the undo job runs, since the answer is sent as IsPart and also decides below
    // whether the children's states are reset.
    const bool partial = HasRows(QueryStates(qtWHZ));
    TJYLRHZInfo info;
    LoadHZInfo("1908", info);
    auto request = NewRequest();
    auto& job = request.Add<TJYLRJob>(jm_JYLR_UndoHZ);
    job.Data.JYND = Year;
    job.Data.OrgID = GetCurOrgID();
    job.Data.IsPart = partial;
    job.SetHZInfo(info);
    request.Execute();
    if (!job.Data.IsSucceed) {
        K8MsgHint("汇总结余撤消失败。");
        return;
    }
    GetK8Context().LogMsg("撤消汇总结余", "撤消汇总结余【" + RootCaption() + "】成功。");
    K8MsgHint("汇总结余已撤消。");
    const auto nodes = K8TVOrg.AllNodes();
    // The second node's code length stands for the level directly below the root. With "001002"
    // there, nodes with six-character codes return to "03" while nine-character ones keep their
    // state. With the root alone the length is 0.
    const std::size_t length = nodes.size() > 1 ? NodeData(*nodes[1])->Str1.size() : 0;
    for (TTreeNode* node : nodes) {
        TYSOrgFieldData& d = *NodeData(*node);
        if (d.ID == LoginOrgID)
            d.Str3.clear();
        else if (!partial && d.Str1.size() == length)
            d.Str3 = "03";
    }
    CurZTCode.clear();
    LocateBill();
    RepaintTree();
}

void TK8FrmJYHZ::WSB() {
    // No rows means everything is submitted. Otherwise the first row's text tells an already
    // summarised balance apart from a list worth showing.
    const auto rows = QueryStates(qtWSB);
    if (!HasRows(rows))
        K8MsgHint("结余全部上报。");
    else if (FirstState(rows) == "已汇总")
        K8MsgHint("结余已汇总。");
    else
        ShowStateList(rows, "状态查询");
}

// The shared gate of PLSH and PF. Besides checking, it fills filter_->ChildOrgs, which both then
// send in their jobs, so it must run first. The login unit itself among the ticks is refused.
bool TK8FrmJYHZ::CheckBatch(const std::string& question, const std::string& refusal) {
    FillChildOrgs();
    if (filter_->ChildOrgs.empty()) {
        K8MsgHint("请选择需要确认的单位。");
        return false;
    }
    if (!K8MsgAsk(question)) return false;
    bool refused = filter_->OrgIDExist(LoginOrgID);
    if (!refused && IsTopOrg) {
        // For the top unit the query looks for a ticked unit whose level, sign ignored, is not 2;
        // a single row refuses the batch. The closing "1=2" completes the trailing "or": ids 7 and
        // 9 give "(rwid=7 or rwid=9 or 1=2)".
        std::string sql = "select 1 from sys_orgunit where ABS(\"LEVEL\")<>2 and (";
        for (int32_t id : filter_->ChildOrgs) sql += "rwid=" + std::to_string(id) + " or ";
        sql += "1=2) ";
        refused = !GetK8Context().OpenRecordSet(sql)->Eof();
    }
    if (refused) {
        K8MsgHint(refusal);
        return false;
    }
    return true;
}

void TK8FrmJYHZ::FollowUp(const std::string& message) {
    // Queries again after the batch, so the message reflects what is still unconfirmed now.
    const auto rows = QueryStates(qtWSH);
    if (!HasRows(rows)) {
        K8MsgHint("结余已全部审确认通过。");
        return;
    }
    if (K8MsgAsk(message)) ShowStateList(rows, "未确认查询");
}

void TK8FrmJYHZ::PLSH() {
    if (!CheckBatch("是否确认选中的单位？", "不能确认通过本单位(" + TickedCaption() + ")的结余。")) return;
    auto request = NewRequest();
    auto& job = request.Add<TJYLRJob>(jm_JYLR_PLSH);
    job.Data.JYND = Year;
    job.Data.ChildOrgs = filter_->ChildOrgs;
    request.Execute();
    // The job hands back in ChildOrgs the units it really confirmed, while filter_->ChildOrgs
    // still holds those requested. Comparing the two sizes shows a partial success: 5 requested
    // and 3 returned lists the 3 names and offers the rest.
    const auto confirmed = job.Data.ChildOrgs;
    if (confirmed.empty()) {
        FollowUp("单位状态不符，不能确认通过。是否查看详细情况？");
        RepaintTree();
        return;
    }
    std::string commas, lines;
    for (int32_t id : confirmed) {
        SetState(id, "03");
        for (TTreeNode* node : K8TVOrg.AllNodes())
            if (NodeData(*node)->ID == id) {
                commas += (commas.empty() ? "" : ",") + node->Text;
                lines += node->Text + "\n\r";
                break;
            }
    }
    GetK8Context().LogMsg("批量确认结余", "批量确认结余【" + commas + "】成功。");
    if (confirmed.size() >= filter_->ChildOrgs.size())
        K8MsgHint("结余确认通过。");
    else
        FollowUp("以下单位确认通过：\n\r" + lines + "其它单位状态不符，不能确认通过。是否查看详细情况？");
    RepaintTree();
}

void TK8FrmJYHZ::PF() {
    if (!CheckBatch("是否批复选中的单位？", "只能批复直接下级单位的结余。")) return;
    auto request = NewRequest();
    auto& job = request.Add<TJYLRJob>(jm_JYLR_PLPF);
    job.Data.JYND = Year;
    job.Data.ChildOrgs = filter_->ChildOrgs;
    job.Data.PFOrgID = LoginOrgID;
    job.Data.PFMode = IsTopOrg ? 1 : 0;
    request.Execute();
    // This job and the one in CXPF report failure through ErrMsg instead of IsSucceed; an empty
    // text means success.
    if (!job.Data.ErrMsg.empty()) {
        K8MsgHint(job.Data.ErrMsg);
        return;
    }
    std::string commas;
    // The ticks have not changed since CheckBatch read them, so the ticked nodes are the units
    // just approved.
    for (TTreeNode* node : K8TVOrg.AllNodes())
        if (IsTicked(*node)) {
            NodeData(*node)->Str3 = "06";
            commas += (commas.empty() ? "" : ",") + node->Text;
        }
    GetK8Context().LogMsg("批复结余", "批复结余【" + commas + "】成功。");
    K8MsgHint("结余批复通过。");
    LocateBill();
    RepaintTree();
}

void TK8FrmJYHZ::CXPF() {
    if (!IsTopOrg || !K8MsgAsk("是否撤消批复？")) return;
    auto request = NewRequest();
    auto& job = request.Add<TJYLRJob>(jm_JYLR_CXPF);
    job.Data.JYND = Year;
    request.Execute();
    if (!job.Data.ErrMsg.empty()) {
        K8MsgHint(job.Data.ErrMsg);
        return;
    }
    GetK8Context().LogMsg("撤消批复结余", "撤消批复结余【总局】成功。");
    K8MsgHint("结余已撤消批复。");
    // The job names only the year, so every node is reset, ticked or not. Level text "1" goes back
    // to "02" and anything else, such as "2" or "-1", to "05".
    for (TTreeNode* node : K8TVOrg.AllNodes()) {
        TYSOrgFieldData& d = *NodeData(*node);
        d.Str3 = d.Str2 == "1" ? "02" : "05";
    }
    LocateBill();
    RepaintTree();
}

void TK8FrmJYHZ::SetDWXZ(const std::string& caption, int32_t natureID) {
    ActAddItem.Update();
    // The enabled state of ActAddItem serves as the test for an editable balance, so the nature
    // can be changed only under the same conditions as the rows.
    if (!ActAddItem.Enabled()) {
        K8MsgHint("结余不可修改。");
        return;
    }
    if (K8MsgAsk("是否确定将单位性质改为:" + caption, true)) Host().ChangeDWXZ(GetCurBillTag(), natureID);
}

void TK8FrmJYHZ::ZK() {
    // The button's caption is the toggle's only memory: "展开" means the editing actions are hidden
    // and this click shows them.
    const bool expand = ActZK.Caption() == "展开";
    ActZK.SetCaption(expand ? "收缩" : "展开");
    for (TAction* a : {&ActAddItem, &ActDelItem, &ActSave, &ActExExcel, &ActCXSB}) a->SetVisible(expand);
    firstSeparator_->SetVisible(expand);
}

void TK8FrmJYHZ::ExExcel() {
    TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options = ofPathMustExist;
    if (!dialog.Execute()) return;
    if (std::filesystem::exists(dialog.FileName) &&
        !K8MsgAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？"))
        return;
    const std::any data = static_cast<TJYLRBillUtil&>(Host()).GetData(GetCurBillTag());
    TK8GridView* grid = nullptr;
    // The pointer form of any_cast yields null when GetData returned another type, so the search
    // of the active page below can take over instead of an exception being thrown.
    if (const auto* handed = std::any_cast<TK8GridView*>(&data)) grid = *handed;
    // A model that hands only its grid facts: the bill view's grid on the tab.
    if (!grid)
        if (TTabSheet* page = PageControlMain.ActivePage())
            page->ForEachControl([&](TControl& c) {
                if (!grid) grid = dynamic_cast<TK8GridView*>(&c);
            });
    if (!grid) {
        K8MsgHint("当前单据没有可导出的表格。");
        return;
    }
    SaveGridToXls(*grid, dialog.FileName);
}

void TK8FrmJYHZ::Export() {
    TTreeNode* root = K8TVOrg.GetFirstNode();
    if (!root) {
        K8MsgHint("没有组织结构！");
        return;
    }
    auto rs = GetK8Context().OpenRecordSet(" SELECT jynd FROM  jc_dqyspc ");
    if (rs->Eof()) {
        K8MsgHint("导出失败！原因：没有结余年度！");
        return;
    }
    // The export year comes from jc_dqyspc and overwrites the filter's year. LocateBill sets its
    // own year each time, so later bill loads are not affected.
    filter_->Year = rs->Fields(0).AsInteger();
    filter_->SetGetSelStdCode(ExportCode(NodeData(*root)->Str1));
    filter_->SetGetStdName(NodeData(*root)->Str4);
    // The frame borrows the filter for the modal call; filter_ keeps ownership.
    GetFrameMgr().ShowModalFrame(this, 0x1322010e, filter_.get());
}

void TK8FrmJYHZ::ExportCust() {
    TSelectedUnitsFilter units;
    GetFrameMgr().ShowModalFrame(this, 0x13220110, &units);
}

void TK8FrmJYHZ::ActSetBilllistExecute() {
    // The balance bill list, as on the balance entry screen.
    Host().SetBillList();
    LoadBillList("1907");
}

K8_REGISTER_FRAMES(TK8FrmJYHZ);

}  // namespace treasury_client
