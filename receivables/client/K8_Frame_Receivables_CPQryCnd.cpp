/*
 * Runs three condition screens for voucher work. The two query screens follow one course:
 * Initialize keeps the condition object, Display fills the controls from it, and Finish writes
 * them back, with the last two doing nothing if the object was of another type. The middle-voucher
 * screen also holds its dates inside the current accounting period, whose limits it reads in
 * InitFrame. The merge-rule screen just prepares its controls.
 */
#include "K8_Frame_Receivables_CPQryCnd.h"

#include <algorithm>
#include <any>

#include "K8_Util_Receivables_Organize.h"
#include "platform/data/uicontext.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TFrmRCVCreatePzQryCnd, TFrmMiddlePzQryCnd, TFrmRCVMergeMiddlePzCnd);

// ---- voucher generation

TFrmRCVCreatePzQryCnd::TFrmRCVCreatePzQryCnd() {
    SetWidth(342);
    SetHeight(328);
    rbNotMade.SetChecked(true);
    BindConditionButtons(*this, btnOK, btnCancel);
}

void TFrmRCVCreatePzQryCnd::InitFrame() {
    TConditionFrame::InitFrame();
    SetCaption("凭证生成－查询条件");
    cbCurrency.Style = platform::csDropDownList;
    refs_.Bind(beKH, beDept, beMan);
    FillRcvCurrencies(cbCurrency, 1);
}

void TFrmRCVCreatePzQryCnd::FinalFrame() {
    refs_.Free();
    TConditionFrame::FinalFrame();
}

void TFrmRCVCreatePzQryCnd::Initialize(platform::TQELBase* object) {
    TConditionFrame::Initialize(object);
    condition_ = dynamic_cast<platform::receivables_jobs::TRcvBillQueryBillCondition*>(object);
}

void TFrmRCVCreatePzQryCnd::Display() {
    if (!condition_) return;
    const auto& d = condition_->Data;
    // An unknown row ID leaves the shown row as it was.
    const int32_t ids[3] = {d.KHFrom, d.DeptFrom, d.ManFrom};
    for (int i = 0; i < 3; ++i)
        if (ids[i] != 0) refs_.SetRef(i, ids[i]);
    refs_.LoadControls();
    SelectRcvCurrency(cbCurrency, d.CurrencyID);
    edMoneyFrom.SetValue(d.MoneyFrom);
    edMoneyTo.SetValue(d.MoneyTo);
    deDateFrom.SetDate(d.DateFrom);
    deDateTo.SetDate(d.DateTo);
    if (d.State == 0)
        rbMade.SetChecked(true);
    else if (d.State == 1)
        rbNotMade.SetChecked(true);
    else
        rbAll.SetChecked(true);
}

bool TFrmRCVCreatePzQryCnd::Finish() {
    if (!condition_) return true;
    auto& d = condition_->Data;
    // One picker stands for both ends of a range: choosing the customer with ID 57 stores 57 as
    // KHFrom and as KHTo. Display reads the From ends alone.
    d.KHFrom = d.KHTo = refs_.RefID(0);
    d.DeptFrom = d.DeptTo = refs_.RefID(1);
    d.ManFrom = d.ManTo = refs_.RefID(2);
    d.CurrencyID = RcvCurrencyOf(cbCurrency);
    d.MoneyFrom = edMoneyFrom.Value();
    d.MoneyTo = edMoneyTo.Value();
    d.DateFrom = deDateFrom.Date();
    d.DateTo = deDateTo.Date();
    d.State = rbMade.Checked() ? 0 : rbNotMade.Checked() ? 1 : 2;
    // The screen has no control for a remark, so one left in the condition would filter unseen.
    d.Remark.clear();
    return true;
}

// ---- middle vouchers

TFrmMiddlePzQryCnd::TFrmMiddlePzQryCnd() {
    cbMode.Style = platform::csDropDownList;
    rbNotSent.SetChecked(true);
    deDateFrom.OnChange = [this](platform::TComponent&) { KeepInPeriod(deDateFrom); };
    deDateTo.OnChange = [this](platform::TComponent&) { KeepInPeriod(deDateTo); };
}

void TFrmMiddlePzQryCnd::InitFrame() {
    TConditionFrame::InitFrame();
    cbMode.Clear();
    // Each entry carries its index as an int32_t. Display and Finish look for exactly that type
    // with any_cast, so storing the size_t itself would make them miss it.
    for (size_t i = 0; i < platform::receivables_jobs::CA_PzCreateModeDescription.size(); ++i)
        cbMode.AddItem(platform::receivables_jobs::CA_PzCreateModeDescription[i], int32_t(i));
    cbMode.SetItemIndex(0);
    platform::TK8UIContext& ctx = RcvModuleContext();
    // Until this has run both limits are 0, and KeepInPeriod lets any date through.
    std::tie(MinDate, MaxDate) = ctx.DateRangeOfPeriod(ctx.GetCurrYear(), ctx.GetCurrPeriod());
}

void TFrmMiddlePzQryCnd::KeepInPeriod(platform::TDateEdit& edit) const {
    if (MinDate == 0 && MaxDate == 0) return;
    // With limits 100 and 130, a date of 95 becomes 100 and one of 140 becomes 130. The clamp
    // needs MinDate to be no later than MaxDate.
    const platform::TDateTime kept = std::clamp(edit.Date(), MinDate, MaxDate);
    // The date is set only when it differs: if SetDate fires OnChange, the second pass finds the
    // date in range and stops there.
    if (kept != edit.Date()) edit.SetDate(kept);
}

void TFrmMiddlePzQryCnd::Initialize(platform::TQELBase* object) {
    TConditionFrame::Initialize(object);
    condition_ = dynamic_cast<platform::receivables_jobs::TRcvMiddlePzQueryCondition*>(object);
}

void TFrmMiddlePzQryCnd::Display() {
    if (!condition_) return;
    const auto& d = condition_->Data;
    // Choosing the first mode beforehand means that a stored mode matching no entry shows as the
    // first, not as whatever was selected earlier.
    cbMode.SetItemIndex(0);
    for (int i = 0; i < cbMode.Count(); ++i)
        if (const auto* id = std::any_cast<int32_t>(&cbMode.Items(i).Object); id && *id == d.CreateMode) cbMode.SetItemIndex(i);
    edMoneyFrom.SetValue(d.MoneyFrom);
    edMoneyTo.SetValue(d.MoneyTo);
    deDateFrom.SetDate(d.DateFrom);
    deDateTo.SetDate(d.DateTo);
    KeepInPeriod(deDateFrom);
    KeepInPeriod(deDateTo);
    if (d.State == 0)
        rbSent.SetChecked(true);
    else if (d.State == 1)
        rbNotSent.SetChecked(true);
    else
        rbAll.SetChecked(true);
}

bool TFrmMiddlePzQryCnd::Finish() {
    if (!condition_) return true;
    // Clamped once more before reading, so the stored dates lie in the period even if a picker
    // changed without raising OnChange.
    KeepInPeriod(deDateFrom);
    KeepInPeriod(deDateTo);
    auto& d = condition_->Data;
    // With nothing selected, or an entry that holds no int32_t, the pointer is null and the mode
    // falls back to 0.
    const auto* mode = cbMode.ItemIndex() >= 0 ? std::any_cast<int32_t>(&cbMode.SelectedObject()) : nullptr;
    d.CreateMode = mode ? *mode : 0;
    d.Zero1 = d.Zero2 = 0;
    d.MoneyFrom = edMoneyFrom.Value();
    d.MoneyTo = edMoneyTo.Value();
    d.DateFrom = deDateFrom.Date();
    d.DateTo = deDateTo.Date();
    // The numbers mirror Display: 0 sent, 1 not sent, 2 both. Display takes any other value as
    // both, so a stored 5 comes back as 2.
    d.State = rbSent.Checked() ? 0 : rbNotSent.Checked() ? 1 : 2;
    return true;
}

// ---- merge rules

TFrmRCVMergeMiddlePzCnd::TFrmRCVMergeMiddlePzCnd() {
    // An equal voucher word is a fixed rule of merging: the box is ticked and disabled, so the
    // user can't switch it off.
    cbPzWord.SetChecked(true);
    cbPzWord.SetEnabled(false);
    btnOK.Default = true;
    btnCancel.Cancel = true;
    btnCancel.ModalResult = 2;
}

void TFrmRCVMergeMiddlePzCnd::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("合并规则");
}

}  // namespace receivables_client
