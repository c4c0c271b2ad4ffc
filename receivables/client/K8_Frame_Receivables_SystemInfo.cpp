/*
 * Edits the receivables options on a page that the surrounding options dialog drives through
 * filter events. InitFrame loads the options object and its store item, then fills the controls; a
 * user's edit goes through DataChanged, which marks the page changed and announces it. The dialog
 * asks for that state, or orders a save, through HandleAtom. SaveData copies the controls back
 * into the options and writes the store item only when something changed.
 */
#include "K8_Frame_Receivables_SystemInfo.h"

#include "K8_Util_Receivables_Interface.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/gl.h"

namespace receivables_client {

using namespace platform::receivables_jobs;

K8_REGISTER_FRAMES(TFrmRCVSystemInfo);
K8_REGISTER_SYSOPT_PAGE(TFrmRCVSystemInfo, "应收系统选项");

TFrmRCVSystemInfo::TFrmRCVSystemInfo() {
    cbPeriodSync.SetEnabled(false);
    gbPerson.SetVisible(false);
    lbPzGroup.SetVisible(false);
    cbPzGroup.SetVisible(false);
    cbPzGroup.Style = platform::csDropDownList;
    edDays.MaxValue = 9999;
    // cbPeriodSync is left out: it is disabled above, so it keeps the loaded value and SaveData
    // hands that back.
    for (platform::TCheckBox* box : {&cbAuditMakerSame, &cbModifyOthers, &cbOverLimitAlarm, &cbOverLimitRestrict,
                                     &cbOverdueAlarm, &cbOverdueRestrict, &cbMonthEndCheck})
        box->OnClick = [this](platform::TComponent&) { DataChanged(); };
    cbPreWarning.OnClick = [this](platform::TComponent&) {
        EnableDays();
        DataChanged();
    };
    edDays.OnChange = [this](platform::TComponent&) { DataChanged(); };
    cbPzGroup.OnChange = [this](platform::TComponent&) { DataChanged(); };
}

void TFrmRCVSystemInfo::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TFrmRCVSystemInfo::HandleAtom);
}

void TFrmRCVSystemInfo::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    changed_ = false;
    platform::TK8UIContext& ctx = GetK8Context().GetSvcContext(RcvServiceID);
    cbPzGroup.Clear();
    // The voucher groups must be listed before FillControls runs, since it looks for the stored
    // group among these entries.
    for (const platform::TPzGroupEntry& group : platform::FetchPzGroupProcedure(ctx))
        cbPzGroup.AddItem(group.Name, group.ID);
    options_ = std::make_unique<TRCVSystemInfo>();
    // The stored item when there is one (an unreadable one is replaced by
    // the next save), else a new one.
    item_ = ctx.GetAppOptInfoProvider().GetOrCreateItem(RcvOptInfoType, RcvOptKey);
    item_.Caption = RcvOptCaption;
    LoadSystemInfo(ctx, *options_);
    FillControls();
}

void TFrmRCVSystemInfo::FinalFrame() {
    options_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TFrmRCVSystemInfo::FillControls() {
    // Setting a control can fire the handlers bound in the constructor; while this flag is up
    // DataChanged returns at once, so loading does not count as an edit.
    filling_ = true;
    const TRCVSystemInfoData& o = options_->Data;
    cbPeriodSync.SetChecked(o.PeriodSyncGL);
    cbAuditMakerSame.SetChecked(o.AuditMakerSame);
    cbModifyOthers.SetChecked(o.ModifyOthersBill);
    cbOverLimitAlarm.SetChecked(o.OverLimitAlarm);
    cbOverLimitRestrict.SetChecked(o.OverLimitRestrict);
    cbOverdueAlarm.SetChecked(o.OverdueAlarm);
    cbOverdueRestrict.SetChecked(o.OverdueRestrict);
    cbPreWarning.SetChecked(o.PreWarning);
    edDays.SetValue(o.PreWarningDays);
    // The first entry is the fallback when no group matches, and -1 is used for an empty list.
    // With group IDs 3 and 7 and a stored 7, the index ends at 1.
    int index = cbPzGroup.Count() > 0 ? 0 : -1;
    for (int i = 0; i < cbPzGroup.Count(); ++i)
        if (std::any_cast<int32_t>(cbPzGroup.Items(i).Object) == o.BadDebtPzGroup) index = i;
    cbPzGroup.SetItemIndex(index);
    cbMonthEndCheck.SetChecked(options_->GetMonthEndOption());
    // Called directly so that the days field follows the loaded box without depending on its click
    // handler.
    EnableDays();
    filling_ = false;
}

void TFrmRCVSystemInfo::EnableDays() {
    lbDays.SetEnabled(cbPreWarning.Checked());
    edDays.SetEnabled(cbPreWarning.Checked());
}

void TFrmRCVSystemInfo::DataChanged() {
    if (filling_) return;
    changed_ = true;
    platform::BroadcastSysOptChangeState(platform::TSysOptChangeStateAtom::ssChanged);
}

void TFrmRCVSystemInfo::HandleAtom(platform::TQELFilterEvent& e, platform::TSysOptFilterAtom& atom) {
    // Mode 4 reports the state twice with opposite senses: after an edit UnChanged is false and
    // Result is true. Mode 5 acts on the save command alone, yet the event is marked handled in
    // either case.
    if (e.Mode == 4) {
        atom.UnChanged = !changed_;
        atom.PageName = "应收";
        e.Result = changed_;
    } else if (e.Mode == 5 && atom.Command == platform::TSysOptFilterAtom::cmdSave) {
        SaveData();
    }
    e.Handled = true;
}

void TFrmRCVSystemInfo::SaveData() {
    TRCVSystemInfoData& o = options_->Data;
    o.PeriodSyncGL = cbPeriodSync.Checked();
    o.AuditMakerSame = cbAuditMakerSame.Checked();
    o.Reserved = 0;
    o.ModifyOthersBill = cbModifyOthers.Checked();
    o.OverLimitAlarm = cbOverLimitAlarm.Checked();
    o.OverLimitRestrict = cbOverLimitRestrict.Checked();
    o.OverdueAlarm = cbOverdueAlarm.Checked();
    o.OverdueRestrict = cbOverdueRestrict.Checked();
    o.PreWarning = cbPreWarning.Checked();
    o.PreWarningDays = edDays.Value();
    const std::any& group = cbPzGroup.SelectedObject();
    // An entry without an object is stored as group 0.
    o.BadDebtPzGroup = group.has_value() ? std::any_cast<int32_t>(group) : 0;
    options_->SetMonthEndOption(cbMonthEndCheck.Checked());
    // The options object has been refreshed by now even if nothing changed; just the write to the
    // store is skipped.
    if (!changed_) return;
    item_.SetObject(*options_);
    GetK8Context().GetSvcContext(RcvServiceID).GetAppOptInfoProvider().SaveItem(item_);
    // Cleared after SaveItem returns, so an exception from the store leaves the page marked as
    // changed and a later save tries again.
    changed_ = false;
}

}  // namespace receivables_client
