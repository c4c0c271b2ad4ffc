/*
 * Edits a middle-voucher condition while holding both dates inside the current period. InitFrame
 * fills the mode list and stores the period limits, and KeepInPeriod applies them on each date
 * change, after Display loads the dates and again before Finish reads them. Without a matching
 * condition from Initialize, Display does nothing and Finish just reports success.
 */
#include "K8_Frame_Payable_MiddlePzQryCnd.h"

#include <algorithm>
#include <any>

#include "K8_Util_Payable_BaseData.h"
#include "K8_Util_Payable_Interface.h"
#include "platform/data/uicontext.h"

namespace payables_client {

K8_REGISTER_FRAMES(TFrmPybMiddlePzQryCnd);

TFrmPybMiddlePzQryCnd::TFrmPybMiddlePzQryCnd() {
    cbMode.Style = platform::csDropDownList;
    rbNotSent.SetChecked(true);
    deDateFrom.OnChange = [this](platform::TComponent&) { KeepInPeriod(deDateFrom); };
    deDateTo.OnChange = [this](platform::TComponent&) { KeepInPeriod(deDateTo); };
}

void TFrmPybMiddlePzQryCnd::InitFrame() {
    TConditionFrame::InitFrame();
    cbMode.Clear();
    // The index is stored with each item as int32_t; Display and Finish read it back with
    // any_cast, which needs exactly that type.
    for (size_t i = 0; i < payables_jobs::CA_Payable_PCMDescription.size(); ++i)
        cbMode.AddItem(payables_jobs::CA_Payable_PCMDescription[i], int32_t(i));
    cbMode.SetItemIndex(0);
    platform::TK8UIContext& ctx = PybModuleContext();
    std::tie(MinDate, MaxDate) = ctx.DateRangeOfPeriod(ctx.GetModuleYear(), ctx.GetCurrPeriod());
}

void TFrmPybMiddlePzQryCnd::KeepInPeriod(platform::TDateEdit& edit) const {
    // Both limits are zero until InitFrame sets them, so no date is changed before that.
    if (MinDate == 0 && MaxDate == 0) return;
    // With limits 1 and 31 May, 3 June becomes 31 May. The date is written back just when it
    // differs, so a change event raised by that write finds nothing left to correct.
    const platform::TDateTime kept = std::clamp(edit.Date(), MinDate, MaxDate);
    if (kept != edit.Date()) edit.SetDate(kept);
}

void TFrmPybMiddlePzQryCnd::Initialize(platform::TQELBase* object) {
    TConditionFrame::Initialize(object);
    condition_ = dynamic_cast<payables_jobs::TPybMiddlePzQueryCondition*>(object);
}

void TFrmPybMiddlePzQryCnd::Display() {
    if (!condition_) return;
    const auto& d = condition_->Data;
    // Falls back to the first mode when no item matches the stored Selection.
    cbMode.SetItemIndex(0);
    for (int i = 0; i < cbMode.Count(); ++i)
        if (const auto* id = std::any_cast<int32_t>(&cbMode.Items(i).Object); id && *id == d.Selection) cbMode.SetItemIndex(i);
    edMoneyFrom.SetValue(d.MoneyFrom);
    edMoneyTo.SetValue(d.MoneyTo);
    deDateFrom.SetDate(d.DateFrom);
    deDateTo.SetDate(d.DateTo);
    KeepInPeriod(deDateFrom);
    KeepInPeriod(deDateTo);
    (d.State == 0 ? rbSent : d.State == 1 ? rbNotSent : rbAll).SetChecked(true);
}

bool TFrmPybMiddlePzQryCnd::Finish() {
    if (!condition_) return true;
    KeepInPeriod(deDateFrom);
    KeepInPeriod(deDateTo);
    auto& d = condition_->Data;
    // Null when no item is selected or its object is not an int32_t; Selection then becomes 0.
    const auto* mode = cbMode.ItemIndex() >= 0 ? std::any_cast<int32_t>(&cbMode.SelectedObject()) : nullptr;
    d.Zero1 = 0;
    d.Selection = mode ? *mode : 0;
    d.Zero2 = d.Zero3 = 0;
    d.MoneyFrom = edMoneyFrom.Value();
    d.MoneyTo = edMoneyTo.Value();
    d.DateFrom = deDateFrom.Date();
    d.DateTo = deDateTo.Date();
    d.State = rbSent.Checked() ? 0 : rbNotSent.Checked() ? 1 : 2;
    return true;
}

}  // namespace payables_client
