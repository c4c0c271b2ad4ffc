/*
 * Edits the condition of a supplier payment plan directly in the atom the caller hands over.
 * CreateNotify keeps that atom, InitFrame binds the reference edits and reads the period limits,
 * and CustomizeFrame fills the controls through Show. Only OkClick writes back, so cancelling
 * leaves the caller's condition as it was. Show and OkClick address the reference edits by
 * position, so InitFrame has to run before them.
 */
#include "K8_Frame_Payable_ZPaymentPlanFindCon.h"

#include <algorithm>

#include "K8_Util_Payable_Interface.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/activecontrol.h"

namespace payables_client {

K8_REGISTER_FRAMES(TPZPlFdCdiFrame);

TPZPlFdCdiFrame::TPZPlFdCdiFrame() {
    IsUsePromptK8CheckBox.SetChecked(true);
    // Pulls a date outside the period back to its nearest end: for a period of 1 to 31 March, 5
    // April becomes 31 March. Until InitFrame sets the limits both are 0, and clamping would force
    // every date to 0. SetDate runs only when the date has to move, so the handler does not keep
    // triggering itself.
    ToK8DatePickEdit.OnChange = [this](platform::TComponent&) {
        if (MinDate == 0 && MaxDate == 0) return;
        const platform::TDateTime kept = std::clamp(ToK8DatePickEdit.Date(), MinDate, MaxDate);
        if (kept != ToK8DatePickEdit.Date()) ToK8DatePickEdit.SetDate(kept);
    };
    OkK8Button.OnClick = [this](platform::TComponent&) { OkClick(); };
    CancelK8Button.ModalResult = 2;
    CancelK8Button.Cancel = true;
}

void TPZPlFdCdiFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // Null when the object is of another type; Show then fills nothing, and OkClick stores nothing
    // but can still close with 1.
    atom_ = dynamic_cast<TPaymentPlanConFilterAtom*>(object);
}

void TPZPlFdCdiFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("付款计划－查询条件");
    platform::TK8UIContext& ctx = PybModuleContext();
    std::tie(MinDate, MaxDate) = ctx.DateRangeOfPeriod(ctx.GetModuleYear(), ctx.GetCurrPeriod());
    // This order fixes the indexes 0, 1 and 2 used by the filter below, Show and OkClick.
    refs_.Bind({{platform::tbl_Supplier, &GysFromK8ButtonEdit},
                {platform::tbl_Supplier, &GysToK8ButtonEdit},
                {platform::tbl_Account, &bteKM}});
    refs_.AddFixedFilter(2, kAccountUseColumn, kPayablesAccountUse);
}

void TPZPlFdCdiFrame::CustomizeFrame() { Show(); }

void TPZPlFdCdiFrame::FinalFrame() {
    refs_.Free();
    TK8ClientBaseFrame::FinalFrame();
}

void TPZPlFdCdiFrame::Show() {
    if (!atom_) return;
    const auto& d = atom_->Condition.Data;
    refs_.SetRef(0, d.GysIDFrom);
    refs_.SetRef(1, d.GysIDTo);
    refs_.SetStored(2, d.KmID, d.KmCode, d.KmName);
    refs_.LoadControls();
    ToK8DatePickEdit.SetDate(d.Date);
    IsUsePromptK8CheckBox.SetChecked(d.IsUsePrompt);
    IncludeGZK8CheckBox.SetChecked(d.IncludeGZ);
    cbYufk.SetChecked(d.OnlyYufk);
}

void TPZPlFdCdiFrame::OkClick() {
    // Blanks alone count as no account. Returning before SetModalResult keeps the dialog open even
    // when the parent is no form and the focus cannot be set.
    if (platform::Trim(bteKM.Text()).empty()) {
        if (auto* form = dynamic_cast<platform::TForm*>(Parent())) platform::SetActiveControl(*form, &bteKM);
        return;
    }
    if (atom_) {
        auto& d = atom_->Condition.Data;
        d.GysIDFrom = refs_.RefID(0);
        d.GysCodeFrom = refs_.RefText(0, platform::ricCode);
        d.GysNameFrom = refs_.RefText(0, platform::ricName);
        d.GysIDTo = refs_.RefID(1);
        d.GysCodeTo = refs_.RefText(1, platform::ricCode);
        d.GysNameTo = refs_.RefText(1, platform::ricName);
        d.KmID = refs_.RefID(2);
        d.KmCode = refs_.RefText(2, platform::ricCode);
        d.KmName = refs_.RefText(2, platform::ricName);
        d.Date = ToK8DatePickEdit.Date();
        d.IsUsePrompt = IsUsePromptK8CheckBox.Checked();
        d.IncludeGZ = IncludeGZK8CheckBox.Checked();
        d.OnlyYufk = cbYufk.Checked();
    }
    SetModalResult(1);
}

}  // namespace payables_client
