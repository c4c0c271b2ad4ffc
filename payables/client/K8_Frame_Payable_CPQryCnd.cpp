/*
 * Carries a bill query condition into the controls of a dialog and back. InitFrame binds the
 * lookup edits to numbered slots and presets the dates to the current period, Initialize takes the
 * condition, Display loads it and Finish writes the choices into it. The slot numbers used in
 * Display and Finish follow the order of the Bind list, so Bind must run first and its order must
 * not change alone.
 */
#include "K8_Frame_Payable_CPQryCnd.h"

#include "K8_Util_Payable_Interface.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace payables_client {

K8_REGISTER_FRAMES(TFrmPybCreatePzQryCnd);

TFrmPybCreatePzQryCnd::TFrmPybCreatePzQryCnd() {
    SetWidth(332);
    SetHeight(331);
    cbCurrency.Style = platform::csDropDownList;
    rbNotMade.SetChecked(true);
    btnOK.SetAction(&acOK);
    btnOK.SetCaption("确定(&O)");
    btnCancel.SetAction(&acCancel);
    btnCancel.SetCaption("取消(&C)");
}

void TFrmPybCreatePzQryCnd::InitFrame() {
    TConditionFrame::InitFrame();
    SetCaption("凭证生成－查询条件");
    SetAlign(platform::alClient);
    // List position is the slot index: the two supplier edits are 0 and 1, and the settlement mode
    // is 4.
    refs_.Bind({{platform::tbl_Supplier, &beGysFrom},
                {platform::tbl_Supplier, &beGysTo},
                {platform::tbl_Dept, &beDept},
                {platform::tbl_Staff, &beMan},
                {platform::tbl_SettleMode, &beJsfs}});
    FillPybCurrencies(cbCurrency);
    platform::TK8UIContext& ctx = PybModuleContext();
    // Default range; Display replaces it just where the condition carries a date.
    const auto [first, last] = ctx.DateRangeOfPeriod(ctx.GetModuleYear(), ctx.GetCurrPeriod());
    deDateFrom.SetDate(first);
    deDateTo.SetDate(last);
}

void TFrmPybCreatePzQryCnd::FinalFrame() {
    refs_.Free();
    TConditionFrame::FinalFrame();
}

void TFrmPybCreatePzQryCnd::Initialize(platform::TQELBase* object) {
    TConditionFrame::Initialize(object);
    // A condition of another type gives null, and Display and Finish then do nothing.
    condition_ = dynamic_cast<payables_jobs::TPybBillQueryCondition*>(object);
}

void TFrmPybCreatePzQryCnd::Display() {
    if (!condition_) return;
    const auto& d = condition_->Data;
    refs_.SetRef(0, d.GysFrom);
    // The last supplier is shown as stored, without a lookup.
    refs_.SetStored(1, d.GysTo, d.GysCodeTo, d.GysNameTo);
    refs_.SetRef(2, d.DeptFrom);
    refs_.SetRef(3, d.ManFrom);
    refs_.SetRef(4, d.BalanceType);
    refs_.LoadControls();
    SelectPybCurrency(cbCurrency, d.CurrencyID);
    // Zero means no date is stored, so the period's first day set by InitFrame stays.
    if (d.DateFrom != 0) deDateFrom.SetDate(d.DateFrom);
    if (d.DateTo != 0) deDateTo.SetDate(d.DateTo);
    (d.State == 0 ? rbMade : d.State == 1 ? rbNotMade : rbAll).SetChecked(true);
}

bool TFrmPybCreatePzQryCnd::Finish() {
    if (!condition_) return true;
    auto& d = condition_->Data;
    d.GysFrom = refs_.RefID(0);
    d.GysTo = refs_.RefID(1);
    // The dialog has one department edit, so both ends of the range get the same ID.
    d.DeptFrom = d.DeptTo = refs_.RefID(2);
    d.ManFrom = d.ManTo = refs_.RefID(3);
    d.CurrencyID = PybCurrencyOf(cbCurrency);
    d.DateFrom = deDateFrom.Date();
    d.DateTo = deDateTo.Date();
    // Inverse of the choice in Display: 0 made, 1 not made, 2 for the remaining button.
    d.State = rbMade.Checked() ? 0 : rbNotMade.Checked() ? 1 : 2;
    d.BalanceType = refs_.RefID(4);
    d.GysCodeFrom = refs_.RefText(0, platform::ricCode);
    d.GysCodeTo = refs_.RefText(1, platform::ricCode);
    d.GysNameFrom = refs_.RefText(0, platform::ricName);
    d.GysNameTo = refs_.RefText(1, platform::ricName);
    return true;
}

}  // namespace payables_client
