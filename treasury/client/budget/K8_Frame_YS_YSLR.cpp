/*
 * Lets the user edit, save, audit and report the budget of one unit. LocateBill is the centre: it
 * loads the ticked unit's bill and sets CurBillRwID, CurZTCode and LoadedOrgID, which
 * UpdateActions, Report and GetYSData then read. Row editing, saving and printing are passed to
 * the bill host through BillOp, while reporting and copying go to the server as jobs. After either
 * job the bill is located again, so that the screen shows the stored state.
 */
#include "K8_Frame_YS_YSLR.h"

#include "K8_Util_JZZFFilter.h"
#include "K8_job_YSLR.h"
#include "K8_job_ZFXM.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
namespace ZFXM = treasury_jobs::K8_job_ZFXM;

TK8FrmYSLR::TK8FrmYSLR() {
    for (TAction* a : {&ActAddItem, &ActDelItem, &ActSave}) AddToolButton(*a);
    AddToolSeparator();
    for (TAction* a : {&ActGetYSData, &actYSSH, &ActSB, &ActBHYY, &ActLock}) AddToolButton(*a);
    AddToolSeparator();
    for (TAction* a : {&ActPrint, &ActPreview, &ActClose}) AddToolButton(*a);
    ActAddItem.SetShortCut("Ctrl+I");
    ActDelItem.SetShortCut("Ctrl+D");
    ActSave.SetShortCut("Ctrl+S");
    ActPrint.SetShortCut("Ctrl+P");
    ActPrint.SetVisible(false);
    ActPreview.SetVisible(false);
    ActAddItem.OnExecute = [this](TComponent&) { Host().BillOp(eibotAddItem, GetCurBillTag()); };
    ActDelItem.OnExecute = [this](TComponent&) { Host().BillOp(eibotDelItem, GetCurBillTag()); };
    ActSave.OnExecute = [this](TComponent&) { Save(); };
    ActGetYSData.OnExecute = [this](TComponent&) { GetYSData(); };
    ActSB.OnExecute = [this](TComponent&) { Report(); };
    ActBHYY.OnExecute = [this](TComponent&) { ShowBHYY(); };
    ActPrint.OnExecute = [this](TComponent&) { Host().BillOp(eibotPrint, GetCurBillTag()); };
    ActPreview.OnExecute = [this](TComponent&) { Host().BillOp(eibotPreview, GetCurBillTag()); };
    // UpdateActions sets the state of the whole group of actions, so it hangs on the update event
    // of just one of them.
    ActAddItem.OnUpdate = [this](TComponent&) { UpdateActions(); };
    K8TVOrg.OnDblClick = [this](TComponent&) { OpenBill(); };
    K8LVRpt.OnDblClick = [this](TComponent&) { OpenBill(); };
}

void TK8FrmYSLR::CustomizeFrame() {
    TK8FrmYSBase::CustomizeFrame();
    SetCaption("预算录入");
    LoadBillList("1901");
    ActGetYSData.SetVisible(PCName == "二上");
}

// Saving needs an open state and the batch "一上" or "二上"; adding and deleting rows also needs
// CanOptRow. Reporting needs only the open state, so in another batch ActSB can be enabled while
// ActSave is not. The rejection reason is offered only in state "04".
void TK8FrmYSLR::UpdateActions() {
    const bool open = IsOpenState(CurZTCode);
    const bool batch = PCName == "二上" || PCName == "一上";
    ActAddItem.SetEnabled(CanOptRow && open && batch);
    ActDelItem.SetEnabled(CanOptRow && open && batch);
    ActSave.SetEnabled(open && batch);
    ActGetYSData.SetEnabled(CurBillRwID > 0 && open);
    ActSB.SetEnabled(open);
    ActBHYY.SetEnabled(CurZTCode == "04");
}

void TK8FrmYSLR::CreateOrgTree() { CreateEntryTree(ZFXM::jm_YSOrgQuery_Load, true); }

void TK8FrmYSLR::K8TVOrgClick() { TickOneUnit(); }

void TK8FrmYSLR::OpenBill() {
    if (CurOrgID > 0) {
        OpenEntryBill([this] { LocateBill(); });
        return;
    }
    // A summary unit enters the budget of one unit below it at a time.
    if (K8LVRpt.ItemIndex() >= 0 && plOrg.Visible())
        K8MsgHint("预算单据在明细单位（没有下级的单位）录入：请在“选择单位”中勾选一个下级单位，或以明细单位登录。");
}

// Without a unit or an active page it returns early and the values of the last bill stay in place.
// LoadedOrgID notes whose bill is loaded, which can differ from the unit ticked later.
void TK8FrmYSLR::LocateBill() {
    if (CurOrgID <= 0 || !PageControlMain.ActivePage()) return;
    TYSLRFilter filter;
    LoadUnitBill(CurOrgID, true, filter);
    CurBillRwID = filter.BillRwID;
    CurZTCode = filter.BillState;
    LoadedOrgID = CurOrgID;
    SetZTCode(CurZTCode);
}

void TK8FrmYSLR::Save() {
    if (!Host().BillOp(eibotSave, GetCurBillTag())) return;
    K8MsgHint("保存成功");
    // The bill is put back into the same mode as after a failed audit in Report, but only while
    // its state is still open.
    if (IsOpenState(CurZTCode)) Host().BillOp(eibotMod, GetCurBillTag());
}

// The order matters: save, audit, then change the state on the server. A failure at any step
// returns before the next one, so a budget that fails the audit keeps its state and gets the audit
// result shown.
void TK8FrmYSLR::Report() {
    const std::string caption = TickedCaption();
    if (!K8MsgAsk("是否上报单位" + caption + "的预算？")) return;
    // Saved only if the loaded bill belongs to the ticked unit; otherwise the host holds another
    // unit's bill, and saving it here would have nothing to do with this report.
    if (CurOrgID == LoadedOrgID && !Host().BillOp(eibotSave, GetCurBillTag())) return;
    if (!ExcuteFormula()) {
        K8MsgHint("审核不通过，请检查数据");
        ShowSHJG(true);
        Host().BillOp(eibotMod, GetCurBillTag());
        return;
    }
    if (!SB()) return;
    GetK8Context().LogMsg("上报预算", "上报预算【" + caption + "】成功。");
    K8MsgHint("预算已上报。");
    // Set by hand first because LocateBill can return early; when it does load the bill, it
    // replaces this value with the one it read.
    CurZTCode = "02";
    SetZTCode("02");
    LocateBill();
    RepaintTree();
}

// Moves the unit's budget to state "02" for batch SBPCID, not the YSPCID used by ShowBHYY and
// GetYSData. The answer comes back in the same job object, so IsSucceed has a meaning only after
// Execute. Report relies on the message shown here and adds none.
bool TK8FrmYSLR::SB() {
    auto request = NewRequest();
    auto& job = request.Add<TYSLRJob>(jm_YSLR_Update);
    job.Data.IsUpdateZT = true;
    job.Data.YSZT = "02";
    job.Data.OrgID = CurOrgID;
    job.Data.YSND = Year;
    job.Data.YSPCID = SBPCID;
    request.Execute();
    if (!job.Data.IsSucceed) {
        K8MsgHint("预算上报失败。");
        return false;
    }
    return true;
}

void TK8FrmYSLR::ShowBHYY() {
    THZJHBackFilter filter;
    filter.BackType = TYKJHBackType::yetYSBH;
    filter.BillKey = Year;
    filter.BillKey2 = YSPCID;
    filter.OrgID = CurOrgID;
    filter.IsBrowse = true;
    // The filter is a local passed by address, so the opened frame may use it only while this call
    // lasts.
    GetFrameMgr().ShowModalFrame(this, 0x13220012, &filter);
}

// UpdateActions enables this only with a bill loaded and open, so CurBillRwID names the bill to be
// overwritten.
void TK8FrmYSLR::GetYSData() {
    if (!K8MsgAsk("提取一上数据将覆盖现有二上数据，是否提取？")) return;
    TYSLRHZInfo info;
    auto item = GetK8Context().GetAppOptInfoProvider().FindItem(312, "1902");
    // If no settings are stored under this key, info keeps its defaults and the copy still runs.
    if (item && item->HasObject()) item->LoadObject(info);
    auto request = NewRequest();
    auto& job = request.Add<TYSLRJob>(jm_YSLR_Copy);
    job.Data.YSND = Year;
    job.Data.YSPCID = YSPCID;
    job.Data.BillRwID = CurBillRwID;
    job.Data.OrgID = CurOrgID;
    job.SetHZInfo(info);
    request.Execute();
    if (!job.Data.IsSucceed) {
        K8MsgHint("提取失败！");
        return;
    }
    const std::string caption = TickedCaption();
    GetK8Context().LogMsg("提取预算", "提取预算【" + caption + "】成功。");
    K8MsgHint("数据提取完成。");
    LocateBill();
}

K8_REGISTER_FRAMES(TK8FrmYSLR);

}  // namespace treasury_client
