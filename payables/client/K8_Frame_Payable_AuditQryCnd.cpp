/*
 * Lets the user edit a payables bill condition in place. Initialize keeps the object it is handed,
 * Display copies its data into the controls, and Finish writes the controls back. InitFrame has to
 * come before both, because it binds the reference fields and fills the currency list. Supplier,
 * department and staff are reached through numbered slots of refs_, whose numbers must agree in
 * all three methods.
 */
#include "K8_Frame_Payable_AuditQryCnd.h"

#include <any>

#include "platform/billdesign/billdata.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace payables_client {

K8_REGISTER_FRAMES(TFrmPybAuditQryCnd);

TFrmPybAuditQryCnd::TFrmPybAuditQryCnd() {
    cbCurrency.Style = platform::csDropDownList;
    rbNotAll.SetChecked(true);
    // The amount range is hidden but still carried: Display loads it and Finish stores it back.
    for (platform::TControl* c : std::initializer_list<platform::TControl*>{&lbMoneyFrom, &edMoneyFrom, &lbMoneyTo, &edMoneyTo})
        c->SetVisible(false);
    btnOK.SetAction(&acOK);
    btnOK.SetCaption("确定(&O)");
    btnCancel.SetAction(&acCancel);
    btnCancel.SetCaption("取消(&C)");
}

void TFrmPybAuditQryCnd::InitFrame() {
    TConditionFrame::InitFrame();
    SetCaption("单据审核－查询条件");
    SetAlign(platform::alClient);
    // The position in this list is the slot number used by SetRef, RefID and RefText.
    refs_.Bind({{platform::tbl_Supplier, &beGysFrom}, {platform::tbl_Supplier, &beGysTo}, {platform::tbl_Dept, &beDept},
                {platform::tbl_Staff, &beMan}});
    // The currencies, the last one with the home-currency flag chosen.
    FillPybCurrencies(cbCurrency);
    const auto [first, last] = PybModuleContext().DateRangeOfPeriod(PybModuleContext().GetModuleYear(),
                                                                    PybModuleContext().GetCurrPeriod());
    // The current period is only a default, which Display replaces with any date the condition
    // holds.
    deDateFrom.SetDate(first);
    deDateTo.SetDate(last);
}

void TFrmPybAuditQryCnd::FinalFrame() {
    refs_.Free();
    TConditionFrame::FinalFrame();
}

void TFrmPybAuditQryCnd::Initialize(platform::TQELBase* object) {
    TConditionFrame::Initialize(object);
    // An object of another type gives null; Display then does nothing and Finish returns true
    // without writing.
    condition_ = dynamic_cast<payables_jobs::TPybBillQueryCondition*>(object);
}

void TFrmPybAuditQryCnd::Display() {
    if (!condition_) return;
    const auto& d = condition_->Data;
    refs_.SetRef(0, d.GysFrom);
    refs_.SetRef(1, d.GysTo);
    refs_.SetRef(2, d.DeptFrom);
    refs_.SetRef(3, d.ManFrom);
    refs_.LoadControls();
    SelectPybCurrency(cbCurrency, d.CurrencyID);
    edMoneyFrom.SetValue(d.MoneyFrom);
    edMoneyTo.SetValue(d.MoneyTo);
    // A stored 0 counts as no date and leaves the period default standing.
    if (d.DateFrom != 0) deDateFrom.SetDate(d.DateFrom);
    if (d.DateTo != 0) deDateTo.SetDate(d.DateTo);
    (d.State == 0 ? rbAll : d.State == 1 ? rbNotAll : rbBoth).SetChecked(true);
}

// The date test runs only when both dates are nonzero, and before any write, so a refusal leaves
// the condition as it was.
bool TFrmPybAuditQryCnd::Finish() {
    if (!condition_) return true;
    // Inverted bounds would find nothing: the user is told instead.
    if (deDateFrom.Date() != 0 && deDateTo.Date() != 0 && deDateFrom.Date() > deDateTo.Date()) {
        platform::K8MsgHint("起始日期不能晚于截止日期！");
        return false;
    }
    auto& d = condition_->Data;
    d.GysFrom = refs_.RefID(0);
    d.GysCodeFrom = refs_.RefText(0, platform::ricCode);
    d.GysNameFrom = refs_.RefText(0, platform::ricName);
    d.GysTo = refs_.RefID(1);
    d.GysCodeTo = refs_.RefText(1, platform::ricCode);
    d.GysNameTo = refs_.RefText(1, platform::ricName);
    // One field sets both ends of the range, which is why Display reads only the From side.
    d.DeptFrom = d.DeptTo = refs_.RefID(2);
    d.ManFrom = d.ManTo = refs_.RefID(3);
    d.MoneyFrom = edMoneyFrom.Value();
    d.MoneyTo = edMoneyTo.Value();
    d.CurrencyID = PybCurrencyOf(cbCurrency);
    d.DateFrom = deDateFrom.Date();
    d.DateTo = deDateTo.Date();
    // Mirrors the coding in Display. Any state other than 0 or 1 is shown as rbBoth, so a stored 5
    // would come back as 2.
    d.State = rbAll.Checked() ? 0 : rbNotAll.Checked() ? 1 : 2;
    return true;
}

}  // namespace payables_client
