/*
 * Shows four stored personnel flags as check boxes and writes them back when the options dialog
 * asks for it. CustomizeFrame loads the stored option into option_, which from then on is the
 * baseline: the page counts as changed when a box differs from it. The dialog talks to the page
 * through filter atoms, first asking about changes and then sending the save command. Saving moves
 * the baseline to the new values, so the page reports itself unchanged again.
 */
#include "K8_Frame_HRSysOpt.h"

#include "platform/data/uicontext.h"

namespace hr_client {

THRSysOptFrame::THRSysOptFrame() {
    for (platform::TCheckBox* box : {&cbSuperiorRights, &cbAutoPrompt, &cbSyncPayroll})
        box->OnClick = [](platform::TComponent&) {
            platform::BroadcastSysOptChangeState(platform::TSysOptChangeStateAtom::ssChanged);
        };
}

void THRSysOptFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("人力资源系统选项");
}

void THRSysOptFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &THRSysOptFrame::HandleAtom);
}

void THRSysOptFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& store = GetK8Context().GetAppOptInfoProvider();
    auto item = store.FindItem(HrOptionInfoType, HrSysOptKey);
    if (item && item->HasObject()) {
        try {
            // Loading goes into a temporary object, so an exception in the middle of LoadObject
            // cannot leave option_ half filled.
            THRSystemOption stored;
            item->LoadObject(stored);
            option_.Assign(stored);
        } catch (const std::exception&) {
            // an option that cannot be read leaves the defaults; saving overwrites it
        }
    }
    ShowOption();
}

void THRSysOptFrame::ShowOption() {
    // Shown without the change notice of a click.
    const std::pair<platform::TCheckBox*, bool> boxes[] = {{&cbSuperiorRights, option_.SuperiorHoldsRights()},
                                                           {&cbAutoPrompt, option_.AutoPromptService()},
                                                           {&cbSyncPayroll, option_.SyncWithPayroll()},
                                                           {&cbSyncStaff, option_.SyncWithStaff()}};
    for (const auto& [box, on] : boxes) {
        // SetChecked runs while the box has no handler, and the handler goes back afterwards;
        // cbSyncStaff has none, so an empty one is moved out and in.
        auto click = std::move(box->OnClick);
        box->SetChecked(on);
        box->OnClick = std::move(click);
    }
}

bool THRSysOptFrame::GetDataChanged() const {
    return cbSuperiorRights.Checked() != option_.SuperiorHoldsRights() ||
           cbAutoPrompt.Checked() != option_.AutoPromptService() ||
           cbSyncPayroll.Checked() != option_.SyncWithPayroll() || cbSyncStaff.Checked() != option_.SyncWithStaff();
}

void THRSysOptFrame::HandleAtom(platform::TQELFilterEvent& e, platform::TSysOptFilterAtom& atom) {
    if (e.Mode == 4) {
        const bool changed = GetDataChanged();
        atom.UnChanged = !changed;
        atom.ModuleText = "人力资源";
        e.Result = changed;
    } else if (e.Mode == 5 && atom.Command == platform::TSysOptFilterAtom::cmdSave) {
        SaveHRSysOption();
    }
    e.Handled = true;
}

void THRSysOptFrame::SaveHRSysOption() {
    THRSystemOption option;
    // Starting from a copy of the loaded option keeps the parts that have no check box as they
    // were.
    option.Assign(option_);
    option.SetSuperiorHoldsRights(cbSuperiorRights.Checked());
    option.SetAutoPromptService(cbAutoPrompt.Checked());
    option.SetSyncWithPayroll(cbSyncPayroll.Checked());
    option.Block[3] = 1;  // the extension is stored with the options
    option.SetSyncWithStaff(cbSyncStaff.Checked());
    Hr_SaveSysOpt(GetK8Context(), option);
    // The baseline moves after the save call, so an exception from it leaves GetDataChanged still
    // reporting the change.
    option_.Assign(option);
    // The screens read the options afresh.
    Hr_ResetSysOpt();
    platform::BroadcastSysOptChangeState(platform::TSysOptChangeStateAtom::ssSaved);
}

K8_REGISTER_FRAMES(THRSysOptFrame);
K8_REGISTER_SYSOPT_PAGE(THRSysOptFrame, "人力资源系统选项");

}  // namespace hr_client
