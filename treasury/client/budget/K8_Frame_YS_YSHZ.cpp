/*
 * Lets a parent unit review the budgets of its subordinate units, sum them up and export them as
 * coded files. Ticks in the unit tree choose the units; GetOrgIDArray copies them into filter_,
 * and LocateBill uses the filter to find the bill and its state. The buttons ask first and then
 * send a job that changes the state on the server, after which CurZTCode and the states kept in
 * the tree nodes are brought into line. UpdateActions derives from these which buttons are
 * enabled. The export checks the data, writes text tables, codes them and removes the plain ones.
 */
#include "K8_Frame_YS_YSHZ.h"

#include <filesystem>

#include "K8_Frame_JZZF_ProgressBar.h"
#include "K8_Util_JZZFFilter.h"
#include "K8_job_TransferData.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "K8_job_JYLR.h"
#include "K8_job_YSLR.h"
#include "K8_job_ZFXM.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
namespace ZFXM = treasury_jobs::K8_job_ZFXM;

// If option group 312 has no item under the key, or the item holds no object, info stays as the
// caller built it.
template <class Info>
void LoadHZInfo(const char* key, Info& info) {
    auto item = CurrentUIContext().GetAppOptInfoProvider().FindItem(312, key);
    if (item && item->HasObject()) item->LoadObject(info);
}
// The template body lives in this .cpp, so other source files can link against it only for the
// types instantiated here.
template void LoadHZInfo<TYSLRHZInfo>(const char*, TYSLRHZInfo&);
template void LoadHZInfo<TJYLRHZInfo>(const char*, TJYLRHZInfo&);

TK8FrmYSHZ::TK8FrmYSHZ() {
    actYSSH.SetCaption("公式审核");
    for (TAction* a : {&actYSSH, &ActSHTG, &ActPLSH, &ActBH, &ActBHYY}) AddToolButton(*a);
    AddToolSeparator();
    for (TAction* a : {&ActWSB, &ActHZ, &ActSB, &ActCXSB, &ActCXHZ}) AddToolButton(*a);
    AddToolSeparator();
    AddToolButton(ActExport);
    AddToolSeparator();
    AddToolButton(ActLock);
    AddToolSeparator();
    AddToolButton(ActClose);
    // The questions are asked in these handlers and not in the methods, so a direct call of SHTG,
    // SB or CXHZ acts without confirmation.
    ActSHTG.OnExecute = [this](TComponent&) {
        if (K8MsgAsk("是否确认通过单位" + TickedCaption() + "的预算？")) SHTG();
    };
    ActSB.OnExecute = [this](TComponent&) {
        if (K8MsgAsk("是否" + Verb() + "单位" + TickedCaption() + "的预算？")) SB();
    };
    ActCXSB.OnExecute = [this](TComponent&) {
        if (K8MsgAsk("是否撤消确认单位" + TickedCaption() + "的预算？")) CXSB();
    };
    ActBH.OnExecute = [this](TComponent&) {
        if (K8MsgAsk("是否驳回单位" + TickedCaption() + "的预算？")) BH();
    };
    ActBHYY.OnExecute = [this](TComponent&) { BHYY(); };
    ActHZ.OnExecute = [this](TComponent&) { HZ(); };
    ActCXHZ.OnExecute = [this](TComponent&) {
        if (K8MsgAsk("是否撤消单位" + LoginCaption() + "的汇总预算？")) CXHZ();
    };
    ActPLSH.OnExecute = [this](TComponent&) {
        if (K8MsgAsk("是否批量确认选中的单位？")) PLSH();
    };
    ActWSB.OnExecute = [this](TComponent&) { WSBQuery(); };
    ActExport.OnExecute = [this](TComponent&) { ExportDatas(true); };
    ActExportAll.OnExecute = [this](TComponent&) { ExportDatas(true); };
    ActExportCust.OnExecute = [this](TComponent&) {
        // The choice has to be stored in the filter first, because GetData reads it from there
        // when allUnits is false.
        if (GetSelectedUnitsToFilter(filter_.get())) ExportDatas(false);
    };
    Pm_Export.AddItem("miExportAll", "全部导出").SetAction(&ActExportAll);
    Pm_Export.AddItem("miExportCust", "指定组织单位导出").SetAction(&ActExportCust);
    // The update of this one action refreshes the enabled state of the other actions too.
    ActSHTG.OnUpdate = [this](TComponent&) { UpdateActions(); };
    pmOrg.AddItem("SelAllOrg", "所有明细单位").OnClick = [this](TComponent&) { SelAllOrgClick(); };
    pmOrg.AddItem("ClearSel", "清空选择").OnClick = [this](TComponent&) { ClearSelClick(); };
    K8TVOrg.PopupMenu = &pmOrg;
    K8LVRpt.OnDblClick = [this](TComponent&) { K8LVRptDblClick(); };
}

void TK8FrmYSHZ::InitFrame() {
    TK8FrmYSBase::InitFrame();
    // Lives until FinalFrame; the tree and bill methods use it without a null check, so they must
    // not run before this point.
    filter_ = std::make_unique<TYSLRFilter>();
    coder_.Bind(ShowMessage, ShowMessage);
    MultiOrg = true;
    memoHint.SetText("提示：在选择单位窗口，单击右键可选择所有明细单位");
}

void TK8FrmYSHZ::CustomizeFrame() {
    TK8FrmYSBase::CustomizeFrame();
    if (IsDetailOrg) {
        K8MsgHint("基层单位不能使用预算汇总功能");
        CloseParentForm();
    }
    SetCaption("预算汇总");
    LoadBillList("1901");
    // Export and withdrawal are shown to the top unit only, and batch confirmation only in the
    // "二上" round.
    ActExport.SetVisible(IsTopOrg);
    ActCXSB.SetVisible(IsTopOrg);
    ActPLSH.SetVisible(PCName == "二上");
}

void TK8FrmYSHZ::FinalFrame() {
    filter_.reset();
    TK8FrmYSBase::FinalFrame();
}

// The state codes as the methods below set them: "01" after summing up or withdrawing, "02"
// submitted, "03" confirmed, "04" rejected, "05" for units taken into a sum, and empty on the
// login unit after a sum is undone. A unit's own budget is submitted from here, but confirming and
// rejecting are limited to those of other units.
void TK8FrmYSHZ::UpdateActions() {
    const bool open = IsOpenState(CurZTCode);
    ActSHTG.SetEnabled(CurZTCode == "02" && !OwnOrg);
    ActPLSH.SetEnabled(!OwnOrg);
    ActBH.SetEnabled((CurZTCode == "02" || CurZTCode == "03") && !OwnOrg);
    ActBHYY.SetEnabled(!MultiOrg && CurZTCode == "04");
    std::string root;
    GetCurOrgYSZT(root);
    // The root's state is empty as long as nothing is summed up. HZ sets it to "01", which
    // disables the button, and CXHZ clears it again.
    ActHZ.SetEnabled(plOrg.Visible() && root.empty());
    ActSB.SetCaption(Verb());
    ActSB.SetHint(Verb());
    ActSB.SetEnabled(open && OwnOrg);
    ActCXSB.SetEnabled(CurZTCode == "02" && OwnOrg && (PCName == "一上" || PCName == "二上") && !PCQR);
    ActCXHZ.SetEnabled(!MultiOrg && OwnOrg && open);
}

// ---- tree ------------------------------------------------------------------------------------

void TK8FrmYSHZ::CreateOrgTree() {
    CreateEntryTree(ZFXM::jm_YSOrgQuery_Load, true, false);
    // The root gets its state from a separate query, which needs the node to exist.
    if (K8TVOrg.GetFirstNode()) SetBJYSZT();
}

void TK8FrmYSHZ::SetBJYSZT() {
    auto request = NewRequest();
    auto& job = request.Add<ZFXM::TOrgQueryJob>(ZFXM::jm_YSOrgQuery_Load);
    job.OrgParent = LoginOrgID;
    job.YSYear = Year;
    job.YsPcID = SBPCID;
    job.IsBJ = true;
    request.Execute();
    // Without a result the root keeps the state it had.
    if (job.Count() > 0)
        if (auto* d = NodeData(*K8TVOrg.GetFirstNode())) d->Str3 = job.GetItem(0).Data.YSZTCode;
}

// A click toggles the tick, and the root and the other nodes exclude each other. Clicking the root
// clears the others, even when the click unticks it; ticking another node clears the root. So a
// selection is either the own unit or a set of subordinate ones.
void TK8FrmYSHZ::K8TVOrgClick() {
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
    // The ticks carry the choice, so the tree's own selection is dropped once the click is
    // handled.
    K8TVOrg.SetSelected(nullptr);
}

// Ticks the direct children of the root; nodes further down keep the ticks they have.
void TK8FrmYSHZ::SelAllOrgClick() {
    TTreeNode* root = K8TVOrg.GetFirstNode();
    if (!root) return;
    SetTicked(*root, false);
    for (int i = 0; i < root->Count(); ++i) SetTicked(*root->Item(i), true);
}

void TK8FrmYSHZ::ClearSelClick() {
    for (TTreeNode* node : K8TVOrg.AllNodes()) SetTicked(*node, false);
}

// The name comes back empty when no node has this ID.
void TK8FrmYSHZ::GetOrgName(int32_t unitID, std::string& name) const {
    name.clear();
    for (TTreeNode* node : K8TVOrg.AllNodes())
        if (const auto* d = NodeData(*node); d && d->ID == unitID) {
            name = node->Text;
            return;
        }
}

// Gives the state kept on the root node, whichever units are ticked; empty when there is no tree.
void TK8FrmYSHZ::GetCurOrgYSZT(std::string& code) const {
    const TTreeNode* root = K8TVOrg.GetFirstNode();
    const auto* d = root ? NodeData(*root) : nullptr;
    code = d ? d->Str3 : std::string();
}

// Tells whether the login unit is among the chosen ones. It looks at the filter and not at the
// ticks, so GetOrgIDArray has to run first.
bool TK8FrmYSHZ::CheckOrg() const { return filter_->OrgIDExist(LoginOrgID); }

std::string TK8FrmYSHZ::LoginCaption() const {
    const TTreeNode* root = K8TVOrg.GetFirstNode();
    return root ? root->Text : std::string();
}

// ---- bills -----------------------------------------------------------------------------------

void TK8FrmYSHZ::GetOrgIDArray() {
    filter_->ClearChildOrg();
    for (TTreeNode* node : K8TVOrg.AllNodes())
        if (IsTicked(*node))
            if (const auto* d = NodeData(*node)) {
                filter_->AddChildOrg(d->ID);
                // Ends as the last ticked node in tree order, which is the chosen unit when just
                // one is ticked. Without ticks the old value stays, so callers test ChildOrgs.
                filter_->OrgID = d->ID;
            }
}

void TK8FrmYSHZ::K8LVRptDblClick() {
    if (K8LVRpt.ItemIndex() < 0) return;
    // The filter must be filled before the bill opens, since LocateBill, passed on as a callback,
    // reads the units from it.
    GetOrgIDArray();
    if (filter_->ChildOrgs.empty()) return;
    OpenEntryBill([this] { LocateBill(); });
}

void TK8FrmYSHZ::LocateBill() {
    if (!PageControlMain.ActivePage()) return;
    // Anything but exactly one unit counts as several, an empty list included.
    MultiOrg = filter_->ChildOrgs.size() != 1;
    filter_->MultiOrg = MultiOrg;
    filter_->BatchID = SBPCID;
    filter_->Year = Year;
    filter_->EntryMode = false;
    filter_->BillFormatID = GetCurBillTag();
    // The filter works in both directions: it carries the units, year and bill format in, and
    // BillState and BillRwID are read from it afterwards.
    DoFilterObject(*filter_, 5);
    // Several units have no single state or bill, so CurZTCode and CurBillRwID are left alone.
    if (MultiOrg) return;
    CurZTCode = filter_->BillState;
    CurBillRwID = filter_->BillRwID;
    // Read back because the call above gets the filter by reference and may have changed the flag.
    MultiOrg = filter_->MultiOrg;
}

// ---- state jobs ------------------------------------------------------------------------------

bool TK8FrmYSHZ::UpdateState(const std::string& code, const std::string& reason) {
    auto request = NewRequest();
    auto& job = request.Add<TYSLRJob>(jm_YSLR_Update);
    job.Data.IsUpdateZT = true;
    job.Data.YSZT = code;
    job.Data.OrgID = GetCurOrgID();
    job.Data.YSND = Year;
    job.Data.YSPCID = SBPCID;
    job.Data.BHYY = reason;
    request.Execute();
    return job.Data.IsSucceed;
}

void TK8FrmYSHZ::SHTG() {
    const std::string caption = TickedCaption();
    if (!UpdateState("03")) {
        K8MsgHint("预算确认通过失败。");
        return;
    }
    AfterState("03", "确认预算", "确认预算【" + caption + "】成功。", "预算确认通过。");
}

void TK8FrmYSHZ::SB() {
    const std::string caption = TickedCaption();
    if (!UpdateState("02")) {
        K8MsgHint("预算" + Verb() + "失败。");
        return;
    }
    AfterState("02", Verb() + "预算", Verb() + "预算【" + caption + "】成功。", "预算已" + Verb() + "。");
}

void TK8FrmYSHZ::CXSB() {
    const std::string caption = TickedCaption();
    if (!UpdateState("01")) {
        K8MsgHint("撤消上报失败。");
        return;
    }
    AfterState("01", "撤消上报预算", "撤消上报预算【" + caption + "】成功。", "预算已撤消上报。");
}

void TK8FrmYSHZ::BH() {
    const std::string caption = TickedCaption();
    THZJHBackFilter back;
    back.BackType = TYKJHBackType::yetYSBH;
    back.BillKey = Year;
    back.BillKey2 = YSPCID;
    back.OrgID = GetCurOrgID();
    // The reason is entered before anything is changed, so closing the window without OK leaves
    // the state as it was.
    if (GetFrameMgr().ShowModalFrame(this, 0x13220012, &back) != mrOk) return;
    if (!UpdateState("04", back.BHYY)) {
        K8MsgHint("预算驳回失败。");
        return;
    }
    AfterState("04", "驳回预算", "驳回预算【" + caption + "】成功。", "预算已驳回。");
}

void TK8FrmYSHZ::BHYY() {
    THZJHBackFilter back;
    back.BackType = TYKJHBackType::yetYSBH;
    back.BillKey = Year;
    back.BillKey2 = YSPCID;
    back.OrgID = GetCurOrgID();
    // Opens the window used for rejecting, but for reading; its result is not evaluated and no
    // state changes.
    back.IsBrowse = true;
    GetFrameMgr().ShowModalFrame(this, 0x13220012, &back);
}

void TK8FrmYSHZ::ShowStateList(const IQELRecordSet& records, const std::string& title) {
    TYSLRZTQuery query;
    // The query object is local, which works because the modal call returns before it goes out of
    // scope.
    query.RecordSet = records;
    query.Caption = title;
    GetFrameMgr().ShowModalFrame(this, 0x13220027, &query);
}

namespace {

bool HasRows(const TQELRecordSetJob& job) { return job.RecordSet() && job.RecordSet()->RecordCount() > 0; }

// Needs a job for which HasRows is true, as it reads the first row without a test.
std::string FirstState(const TQELRecordSetJob& job) {
    auto rs = job.RecordSet();
    rs->First();
    return rs->FieldByName("yszt").AsString();
}

}  // namespace

// Works in two calls. The first asks for units that stand in the way, and any row ends the method:
// a first row "已汇总" means the sum exists already, otherwise the user may open the list. Only an
// empty answer leads to the summing job.
void TK8FrmYSHZ::HZ() {
    TYSLRHZInfo info;
    auto request = NewRequest();
    auto& query = request.Add<TYSLRJob>(jm_YSLR_Query);
    query.Data.QueryKind = 1;
    query.Data.QueryOption = 0;
    query.Data.YSND = Year;
    query.Data.YSPCID = SBPCID;
    query.Data.OrgID = LoginOrgID;
    request.Execute();
    if (HasRows(query)) {
        if (FirstState(query) == "已汇总")
            K8MsgHint("预算已汇总。");
        else if (K8MsgAsk("有部分单位预算未确认通过，不能汇总。是否显示详细信息？"))
            ShowStateList(query.RecordSet(), "未确认查询");
        return;
    }
    // The request object is used again for the second job; query belongs to the first call and
    // must not be read from here on.
    request.Reset();
    auto& job = request.Add<TYSLRJob>(jm_YSLR_HZ);
    job.Data.YSND = Year;
    job.Data.YSPCID = SBPCID;
    job.Data.OrgID = LoginOrgID;
    // Has to run before SetHZInfo, so that the job is given the stored options and not the
    // defaults.
    LoadHZInfo("1902", info);
    job.SetHZInfo(info);
    request.Execute();
    if (!job.Data.IsSucceed) {
        K8MsgHint("预算汇总失败。");
        return;
    }
    GetK8Context().LogMsg("汇总预算", "汇总预算【" + LoginCaption() + "】成功。");
    K8MsgHint("预算已汇总。");
    // Moves the screen to the login unit. With it as the only entry in the filter, LocateBill
    // below takes the single-unit path and fetches the new bill.
    filter_->ClearChildOrg();
    filter_->AddChildOrg(LoginOrgID);
    filter_->OrgID = LoginOrgID;
    if (TTreeNode* root = K8TVOrg.GetFirstNode()) {
        SetTicked(*root, true);
        // The new states are written into the nodes directly, without another query: "01" for the
        // root and "05" for its direct children.
        if (auto* d = NodeData(*root)) d->Str3 = "01";
        for (int i = 0; i < root->Count(); ++i) {
            SetTicked(*root->Item(i), false);
            if (auto* d = NodeData(*root->Item(i))) d->Str3 = "05";
        }
    }
    CurZTCode = "01";
    OwnOrg = true;
    SetZTCode("01");
    LocateBill();
    RepaintTree();
}

void TK8FrmYSHZ::CXHZ() {
    TYSLRHZInfo info;
    LoadHZInfo("1902", info);
    auto request = NewRequest();
    auto& job = request.Add<TYSLRJob>(jm_YSLR_UndoHZ);
    job.Data.YSND = Year;
    job.Data.YSPCID = YSPCID;
    job.Data.OrgID = GetCurOrgID();
    job.SetHZInfo(info);
    request.Execute();
    if (!job.Data.IsSucceed) {
        K8MsgHint("汇总预算撤消失败。");
        return;
    }
    GetK8Context().LogMsg("撤消汇总预算", "撤消汇总预算【" + LoginCaption() + "】成功。");
    K8MsgHint("汇总预算已撤消。");
    // Puts the tree back to the state before summing: the login unit has none and the others are
    // confirmed. The empty root state is what enables ActHZ again.
    for (TTreeNode* node : K8TVOrg.AllNodes())
        if (auto* d = NodeData(*node)) d->Str3 = d->ID == LoginOrgID ? "" : "03";
    CurZTCode.clear();
    LocateBill();
    RepaintTree();
}

void TK8FrmYSHZ::PLSH() {
    GetOrgIDArray();
    if (filter_->ChildOrgs.empty()) {
        K8MsgHint("请选择需要确认的单位。");
        return;
    }
    // The own unit cannot be confirmed here; one tick on it refuses the whole batch.
    if (CheckOrg()) {
        K8MsgHint("不能确认通过本单位(" + TickedCaption() + ")的预算。");
        return;
    }
    auto request = NewRequest();
    auto& job = request.Add<TYSLRJob>(jm_YSLR_PLSH);
    job.Data.YSND = Year;
    job.Data.YSPCID = YSPCID;
    job.Data.ChildOrgs = filter_->ChildOrgs;
    request.Execute();
    // After the call the job's list is taken as the units that were really confirmed, while
    // filter_ still holds those asked for. The two are compared below.
    const auto confirmed = job.Data.ChildOrgs;
    if (confirmed.empty()) {
        QRQuery("单位状态不符，不能确认通过。是否查看详细情况？");
        return;
    }
    // The same names in two forms: separated by commas for the log, one per line for the message.
    std::string commas, lines;
    for (int32_t id : confirmed) {
        std::string name;
        GetOrgName(id, name);
        for (TTreeNode* node : K8TVOrg.AllNodes())
            if (auto* d = NodeData(*node); d && d->ID == id) d->Str3 = "03";
        lines += name + "\n\r";
        commas += (commas.empty() ? "" : ",") + name;
    }
    GetK8Context().LogMsg("批量确认预算", "批量确认预算【" + commas + "】成功。");
    // With 5 units asked for and 3 confirmed, the 3 are listed and the user is offered the details
    // of the rest; with 5 of 5 the short message is enough.
    if (confirmed.size() >= filter_->ChildOrgs.size())
        K8MsgHint("预算确认通过。");
    else
        QRQuery("以下单位确认通过：\n\r" + lines + "其它单位状态不符，不能确认通过。是否查看详细情况？");
    RepaintTree();
}

void TK8FrmYSHZ::QRQuery(const std::string& message) {
    auto request = NewRequest();
    auto& job = request.Add<TYSLRJob>(jm_YSLR_Query);
    job.Data.QueryKind = 1;
    job.Data.QueryOption = 0;
    job.Data.YSND = Year;
    job.Data.YSPCID = SBPCID;
    job.Data.OrgID = LoginOrgID;
    request.Execute();
    // No rows means that nothing is left to confirm, and the caller's question is then not asked.
    if (!HasRows(job)) {
        K8MsgHint("预算已全部审确认通过。");
        return;
    }
    if (K8MsgAsk(message)) ShowStateList(job.RecordSet(), "未确认查询");
}

void TK8FrmYSHZ::WSBQuery() {
    auto request = NewRequest();
    auto& job = request.Add<TYSLRJob>(jm_YSLR_Query);
    // Kind 0 is used for the list of units that have not submitted; HZ and QRQuery use kind 1 for
    // those not yet confirmed.
    job.Data.QueryKind = 0;
    job.Data.QueryOption = 0;
    job.Data.YSPCID = SBPCID;
    job.Data.YSND = Year;
    job.Data.OrgID = LoginOrgID;
    request.Execute();
    if (!HasRows(job))
        K8MsgHint("预算全部上报。");
    else if (FirstState(job) == "已汇总")
        K8MsgHint("预算已汇总。");
    else
        ShowStateList(job.RecordSet(), "未上报查询");
}

// ---- export to the outside departmental-budget system ---------------------------------------

void TK8FrmYSHZ::ExportDatas(bool allUnits) {
    if (!GetK8Context().HasResourceRight(18437)) {
        K8MsgHint("没有当前操作的权限！");
        return;
    }
    std::string folder;
    if (!SelectDirectory("选择导出文件存放目录", "", folder)) return;
    if (!CheckInfo()) return;
    std::vector<std::string> list;
    GetFileList(list, JoinPath(folder, "*.tx_"));
    // Asked only if the folder already holds coded files; a refusal ends the export before
    // anything is written.
    if (!list.empty() && !K8MsgAsk("文件已存在，是否覆盖?")) return;
    DoFile(folder, list, Year, allUnits);
}

// Both checks report through ErrMsg, and an empty text means passed. The first also opens a window
// with the rows it found; the second names the accounts whose order numbers have gaps. The first
// failure ends the check, so the export never starts with either one open.
bool TK8FrmYSHZ::CheckInfo() {
    {
        auto request = NewRequest();
        auto& job = request.Add<TransferDataJob>(jm_TransData_CheckXmSame);
        job.Data.YSND = Year;
        job.Data.YSPCID = SBPCID;
        job.Data.OrgID = GetK8Context().GetOrgRwID();
        request.Execute();
        if (!job.Data.ErrMsg.empty()) {
            K8MsgHint(job.Data.ErrMsg);
            TProjectInfoFilter info;
            info.CheckResult = job.DataSet;
            GetFrameMgr().ShowModalFrame(this, 0x13220100, &info);
            return false;
        }
    }
    auto request = NewRequest();
    auto& job = request.Add<TransferDataJob>(jm_TransData_CheckXm);
    job.Data.YSND = Year;
    job.Data.YSPCID = SBPCID;
    job.Data.OrgID = GetK8Context().GetOrgRwID();
    request.Execute();
    if (!job.Data.ErrMsg.empty()) {
        K8MsgHint("有科目" + job.Data.ErrMsg + "下的排序号不连续，请重新排序!");
        return false;
    }
    return true;
}

void TK8FrmYSHZ::DoFile(const std::string& folder, std::vector<std::string>& list, int year, bool allUnits) {
    // Looked up before the first file is written, because the two fixed files copied at the end
    // come from this folder.
    const std::string source = BudgetSourceFolder(year, SBPCID, false);
    if (source.empty()) {
        K8MsgHint(Format("没有设置%d年度部门预算数据的来源目录，不能导出！", {year}));
        return;
    }
    TFrm_JZZF_ProgressBar progress(nullptr);
    progress.Show();
    progress.SetTitleInfo("正在导出部门预算数据......");
    progress.SetPosition(40);
    // Closes the progress window on every way out, exceptions included. It is declared after
    // progress and so is destroyed before it, while the window still exists.
    struct Closer {
        TFrm_JZZF_ProgressBar& P;
        ~Closer() { P.Close(true); }
    } closer{progress};
    std::vector<std::string> written;
    if (!GetData(folder, written, allUnits)) {
        K8MsgHint("导出文件失败!");
        return;
    }
    GetFileList(list, JoinPath(folder, "*.txt"));
    progress.SetPosition(60);
    std::vector<std::string> uncoded;
    // Works on the text files GetData has just written, so they have to stay in place until it is
    // done.
    if (!RunCodingPass(coder_, list, BudgetCodingStop(year), uncoded)) {
        K8MsgHint("导出文件失败!");
        return;
    }
    const std::string from = BMYSPath(source).string();
    CoypFile(from, folder, "140bmsbwj.dbf");
    CoypFile(from, folder, "140ver.db_");
    // Removes the plain files GetData recorded. This must come after the coding pass, which reads
    // them.
    DelFile(written);
    if (!list.empty())
        K8MsgHint("部门预算数据导出成功!" + UncodedNote(uncoded));
    else
        K8MsgHint("导出文件失败!");
}

bool TK8FrmYSHZ::GetData(const std::string& folder, std::vector<std::string>& written, bool allUnits) {
    try {
        auto request = NewRequest();
        auto& job = request.Add<TransferDataJob>(jm_TransData_TransData);
        job.Data.YSND = Year;
        job.Data.YSPCID = SBPCID;
        if (allUnits) {
            job.Data.OrgID = GetK8Context().GetOrgRwID();
        } else {
            const auto* units = filter_ ? filter_->SelectedUnitIDs : nullptr;
            if (!units || units->empty()) return false;
            // Text that is not a number becomes 0, which is treated as an invalid unit and stops
            // the export.
            job.Data.OrgID = StrToIntDef(Trim(units->front()), 0);
            if (job.Data.OrgID == 0) {
                K8MsgHint("导出数据失败！原因：组织单位编码不正确，请确认！");
                return false;
            }
        }
        request.Execute();
        for (int i = 0; i < job.Count(); ++i) {
            const auto& item = job.GetItem(i);
            // For year 2008 and the file name "XM" this gives "2008140XM.txt".
            const std::string path = JoinPath(folder, std::to_string(Year) + "140" + item.Data.FileName + ".txt");
            written.push_back(path);
            WriteTextTable(path, item.Data.FileContent);
        }
        // The markers are written after the last table, so they appear only if all tables were
        // written without an exception.
        const std::string ok = JoinPath(folder, "140export_ok.txt");
        WriteMarker(ok);
        written.push_back(ok);
        const std::string marker = JoinPath(folder, "140DATA.txt");
        WriteMarker(marker);
        // Written under a .txt name and then renamed, so the .VAL file appears complete. It is not
        // added to written, which is why it stays in the folder when the text files are deleted.
        std::filesystem::rename(marker, JoinPath(folder, "140DATA.VAL"));
        return true;
    } catch (const EUIScriptFailure&) {
        throw;
    } catch (const std::exception&) {
        // Any other error becomes a plain false; DoFile shows the general failure message for it.
        return false;
    }
}

bool TK8FrmYSHZ::GetSelectedUnitsToFilter(TYSLRFilter* filter) {
    if (!filter) return false;
    TSelectedUnitsFilter units;
    std::vector<std::string> chosen;
    units.SetGetSelUnitsList(&chosen);
    if (GetFrameMgr().ShowModalFrame(this, 0x13220110, &units) != mrOk || !units.GetSelUnitsList()) return false;
    // Copied into a member because the filter is handed a pointer to the list, and chosen ends
    // with this method. The next choice overwrites the list.
    selectedUnits_ = *units.GetSelUnitsList();
    filter->SetSelectedUnitIDs(&selectedUnits_);
    return true;
}

K8_REGISTER_FRAMES(TK8FrmYSHZ);

}  // namespace treasury_client
