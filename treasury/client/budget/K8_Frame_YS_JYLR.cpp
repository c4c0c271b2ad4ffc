/*
 * Runs the entry screen on which a user opens one unit's balance bill, edits its rows, saves it
 * and reports it. OpenBill hands LocateBill to the base class as a callback, and LocateBill loads
 * the bill and records its row ID, state code and owning unit. That state code then decides which
 * actions are enabled, and Report moves it to "02" once the update job succeeds. The bill
 * operations themselves are carried out by Host().
 */
#include "K8_Frame_YS_JYLR.h"

#include "K8_Util_JZZFFilter.h"
#include "K8_job_JYLR.h"
#include "K8_job_ZFXM.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
namespace ZFXM = treasury_jobs::K8_job_ZFXM;

TK8FrmJYLR::TK8FrmJYLR() {
    for (TAction* a : {&ActAddItem, &ActDelItem, &ActSave}) AddToolButton(*a);
    AddToolSeparator();
    for (TAction* a : {&actYSSH, &ActSB, &ActBHYY, &ActLock}) AddToolButton(*a);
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
    ActSB.OnExecute = [this](TComponent&) { Report(); };
    ActBHYY.OnExecute = [this](TComponent&) { ShowBHYY(); };
    ActPrint.OnExecute = [this](TComponent&) { Host().BillOp(eibotPrint, GetCurBillTag()); };
    ActPreview.OnExecute = [this](TComponent&) { Host().BillOp(eibotPreview, GetCurBillTag()); };
    // This single OnUpdate handler refreshes all five state-dependent actions, so the others need
    // none of their own.
    ActAddItem.OnUpdate = [this](TComponent&) { UpdateActions(); };
    K8TVOrg.OnDblClick = [this](TComponent&) { OpenBill(); };
    K8LVRpt.OnDblClick = [this](TComponent&) { OpenBill(); };
}

void TK8FrmJYLR::InitFrame() {
    Lrlx = sJylr;
    TK8FrmYSBase::InitFrame();
}

void TK8FrmJYLR::CustomizeFrame() {
    TK8FrmYSBase::CustomizeFrame();
    SetCaption("结余录入");
    LoadBillList("1907");
}

void TK8FrmJYLR::UpdateActions() {
    const bool open = IsOpenState(CurZTCode);
    ActSB.SetEnabled(open);
    ActSave.SetEnabled(open);
    ActAddItem.SetEnabled(CanOptRow && open);
    ActDelItem.SetEnabled(CanOptRow && open);
    ActBHYY.SetEnabled(CurZTCode == "04");
}

void TK8FrmJYLR::CreateOrgTree() { CreateEntryTree(ZFXM::jm_JYOrgQuery_Load, false); }

void TK8FrmJYLR::K8TVOrgClick() { TickOneUnit(); }

void TK8FrmJYLR::OpenBill() {
    if (CurOrgID > 0) OpenEntryBill([this] { LocateBill(); });
}

// The filter goes in blank and comes back with the bill's row ID and state. LoadedOrgID remembers
// whose bill was loaded, which Report compares with the current unit.
void TK8FrmJYLR::LocateBill() {
    if (CurOrgID <= 0 || !PageControlMain.ActivePage()) return;
    TYSLRFilter filter;
    LoadUnitBill(CurOrgID, true, filter);
    CurBillRwID = filter.BillRwID;
    CurZTCode = filter.BillState;
    LoadedOrgID = CurOrgID;
    SetZTCode(CurZTCode);
}

void TK8FrmJYLR::Save() {
    if (!Host().BillOp(eibotSave, GetCurBillTag())) return;
    K8MsgHint("保存成功");
    if (IsOpenState(CurZTCode)) Host().BillOp(eibotMod, GetCurBillTag());
}

void TK8FrmJYLR::Report() {
    const std::string caption = TickedCaption();
    if (!K8MsgAsk("是否上报单位" + caption + "的结余？")) return;
    // Saves first only when the loaded bill belongs to the unit being reported; after a move to
    // another unit the save is skipped. A failed save ends the report here.
    if (CurOrgID == LoadedOrgID && !Host().BillOp(eibotSave, GetCurBillTag())) return;
    // The question is asked only if the formula check fails; answering no shows the results and
    // leaves before any state change.
    if (!ExcuteFormula() && !K8MsgAsk("审核不通过，是否继续？", true)) {
        ShowSHJG(true);
        Host().BillOp(eibotMod, GetCurBillTag());
        return;
    }
    auto request = NewRequest();
    auto& job = request.Add<TJYLRJob>(jm_JYLR_Update);
    job.Data.JYND = Year;
    job.Data.OrgID = CurOrgID;
    job.Data.JYZT = "02";
    job.Data.IsUpdateZT = true;
    request.Execute();
    if (!job.Data.IsSucceed) {
        K8MsgHint("结余上报失败。");
        return;
    }
    GetK8Context().LogMsg("上报结余", "上报结余【" + caption + "】成功。");
    K8MsgHint("结余已上报。");
    // LocateBill returns early when no page is active, so the new state is set here first instead
    // of relying on the reload.
    CurZTCode = "02";
    SetZTCode("02");
    LocateBill();
    RepaintTree();
}

void TK8FrmJYLR::ShowBHYY() {
    THZJHBackFilter filter;
    filter.BackType = TYKJHBackType::yetJYBH;
    filter.BillKey = Year;
    filter.BillKey2 = YSPCID;
    filter.OrgID = CurOrgID;
    filter.IsBrowse = true;
    GetFrameMgr().ShowModalFrame(this, 0x13220012, &filter);
}

void TK8FrmJYLR::SetDWXZ(const std::string& caption, int32_t natureID) {
    if (!IsOpenState(CurZTCode)) {
        K8MsgHint("结余已上报，不可修改。");
        return;
    }
    if (K8MsgAsk("是否确定将单位性质改为:" + caption, true)) Host().ChangeDWXZ(GetCurBillTag(), natureID);
}

void TK8FrmJYLR::ActSetBilllistExecute() {
    Host().SetBillList();
    LoadBillList("1907");
}

K8_REGISTER_FRAMES(TK8FrmJYLR);

}  // namespace treasury_client
