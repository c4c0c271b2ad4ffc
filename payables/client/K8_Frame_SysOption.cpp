/*
 * Loads the payables options from the option store into a page of the options dialog and writes
 * them back on request. InitFrame creates default options, CustomizeFrame replaces them with the
 * stored ones and fills the controls, and a user's edit goes through DataChanged, which sets
 * changed_ and tells the dialog. The dialog talks to the page through HandleAtom, which reports
 * that state or calls SaveSysOption. Saving needs both options_ and item_, so it must come after
 * CustomizeFrame and before FinalFrame.
 */
#include "K8_Frame_SysOption.h"

#include "platform/data/uicontext.h"
#include "platform/jobs/payables_tables.h"
#include "platform/screens/msgbox.h"

namespace payables_client {

using payables_jobs::TPayableSystemInfo;

K8_REGISTER_FRAMES(TAPSysOptionFrame);
K8_REGISTER_SYSOPT_PAGE(TAPSysOptionFrame, "应付系统选项");

TAPSysOptionFrame::TAPSysOptionFrame() {
    // The apportioning controls are hidden but still filled and read, so the stored rule passes
    // through a save unchanged.
    lbApportion.SetVisible(false);
    cbApportion.SetVisible(false);
    cbApportion.Style = platform::csDropDownList;
    cbMonthEndCheck.OnClick = [this](platform::TComponent&) { DataChanged(); };
    cbApportion.OnChange = [this](platform::TComponent&) { DataChanged(); };
}

void TAPSysOptionFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TAPSysOptionFrame::HandleAtom);
}

void TAPSysOptionFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("应付系统选项");
    changed_ = false;
    options_ = std::make_unique<TPayableSystemInfo>();
    cbApportion.Clear();
    // The order matters: index 0 stands for FIFO and index 1 for LIFO, both when loading and when
    // saving.
    cbApportion.AddItem("按单据录入由先到后");
    cbApportion.AddItem("按单据录入由后到先");
}

void TAPSysOptionFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    platform::IQELAppOptInfoProvider& store =
        GetK8Context().GetSvcContext(platform::payables_tables::PayablesServiceID).GetAppOptInfoProvider();
    if (auto stored = store.FindItem(payables_jobs::PybOptInfoType, payables_jobs::PybOptKey)) {
        item_ = *stored;
        if (item_.HasObject()) {
            // An unreadable item opens with the defaults: the next save replaces it.
            try {
                // Loads into a separate object, so that a failure halfway leaves the defaults in
                // options_ untouched.
                auto loaded = std::make_unique<TPayableSystemInfo>();
                item_.LoadObject(*loaded);
                options_ = std::move(loaded);
            } catch (const platform::EQELException&) {
                platform::K8MsgHint("应付系统选项无法读取，本次使用默认选项。请在选项中重新保存应付系统选项。");
            }
        }
    } else {
        item_ = store.GetOrCreateItem(payables_jobs::PybOptInfoType, payables_jobs::PybOptKey);
    }
    // Filling the controls can fire the same handlers as a user's edit; the flag makes DataChanged
    // ignore them, so opening the page does not count as a change.
    filling_ = true;
    cbMonthEndCheck.SetChecked(options_->MonthEndCheckPz());
    cbApportion.SetItemIndex(options_->ApportionRule() == payables_jobs::pparLIFO ? 1 : 0);
    filling_ = false;
}

void TAPSysOptionFrame::FinalFrame() {
    options_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TAPSysOptionFrame::DataChanged() {
    if (filling_) return;
    changed_ = true;
    platform::BroadcastSysOptChangeState(platform::TSysOptChangeStateAtom::ssChanged);
}

void TAPSysOptionFrame::HandleAtom(platform::TQELFilterEvent& e, platform::TSysOptFilterAtom& atom) {
    // Mode 4 asks for the page's state and name, mode 5 carries a command, of which only cmdSave
    // acts here. The event is marked handled in every case.
    if (e.Mode == 4) {
        atom.UnChanged = !changed_;
        atom.PageName = "应付系统";
        e.Result = changed_;
    } else if (e.Mode == 5 && atom.Command == platform::TSysOptFilterAtom::cmdSave) {
        SaveSysOption();
    }
    e.Handled = true;
}

void TAPSysOptionFrame::SaveSysOption() {
    options_->SetMonthEndCheckPz(cbMonthEndCheck.Checked());
    // An index other than 1, including -1 for no selection, is taken as FIFO.
    options_->SetApportionRule(cbApportion.ItemIndex() == 1 ? payables_jobs::pparLIFO : payables_jobs::pparFIFO);
    if (changed_) {
        item_.SetObject(*options_);
        GetK8Context().GetSvcContext(platform::payables_tables::PayablesServiceID).GetAppOptInfoProvider().SaveItem(item_);
    }
    // Cleared only after SaveItem has returned, so an exception from the store leaves the page
    // marked as changed.
    changed_ = false;
}

}  // namespace payables_client
