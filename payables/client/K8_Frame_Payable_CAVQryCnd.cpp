/*
 * Edits the query condition for 付款核销 through the same steps as other condition frames: bind and
 * fill in InitFrame, load in Display, store in Finish. The condition object belongs to the caller
 * and is changed only by Finish. Unlike a range of bill dates, it has a single date limit, and the
 * end of the supplier range is restored from its stored texts.
 */
#include "K8_Frame_Payable_CAVQryCnd.h"

#include <initializer_list>

#include "K8_Util_Payable_Interface.h"
#include "platform/data/platformtables.h"
#include "platform/data/reflabel.h"
#include "platform/data/uicontext.h"

namespace payables_client {

K8_REGISTER_FRAMES(TFrmPybCAVQueryCondition);

TFrmPybCAVQueryCondition::TFrmPybCAVQueryCondition() {
    SetWidth(327);
    SetHeight(282);
    cbCurrency.Style = platform::csDropDownList;
    rbNotAll.SetChecked(true);
    // Hidden, yet Display and Finish still carry the amounts, so limits already in the condition
    // survive the dialog.
    for (platform::TControl* c : std::initializer_list<platform::TControl*>{&lbMoneyFrom, &edMoneyFrom, &lbMoneyTo, &edMoneyTo})
        c->SetVisible(false);
    btnOK.SetAction(&acOK);
    btnOK.SetCaption("确定(&O)");
    btnCancel.SetAction(&acCancel);
    btnCancel.SetCaption("取消(&C)");
}

void TFrmPybCAVQueryCondition::InitFrame() {
    TConditionFrame::InitFrame();
    SetCaption("付款核销－查询条件");
    SetAlign(platform::alClient);
    // Slots are numbered by position: 0 and 1 the supplier range, 2 the department, 3 the staff
    // member.
    refs_.Bind({{platform::tbl_Supplier, &beGysFrom}, {platform::tbl_Supplier, &beGysTo}, {platform::tbl_Dept, &beDept},
                {platform::tbl_Staff, &beMan}});
    // The last currency with the home-currency flag, else the first.
    FillPybCurrencies(cbCurrency);
    // An empty list keeps no selection, since index 0 would not exist.
    if (cbCurrency.ItemIndex() < 0 && cbCurrency.Count() > 0) cbCurrency.SetItemIndex(0);
}

void TFrmPybCAVQueryCondition::FinalFrame() {
    refs_.Free();
    TConditionFrame::FinalFrame();
}

void TFrmPybCAVQueryCondition::Initialize(platform::TQELBase* object) {
    TConditionFrame::Initialize(object);
    // Null for any other type, which turns Display and Finish into no-ops.
    condition_ = dynamic_cast<payables_jobs::TPybBillQueryForCAVCondition*>(object);
}

void TFrmPybCAVQueryCondition::Display() {
    if (!condition_) return;
    const auto& d = condition_->Data;
    refs_.SetRef(0, d.GysFrom);
    // Slot 1 is left out here and filled after LoadControls with the ID, code and name that Finish
    // wrote.
    refs_.SetRef(2, d.DeptID);
    refs_.SetRef(3, d.ManID);
    refs_.LoadControls();
    // The end of the range is shown as it was stored, without a lookup.
    refs_.SetStored(1, d.GysTo, d.GysCodeTo, d.GysNameTo);
    SelectPybCurrency(cbCurrency, d.CurrencyID);
    edMoneyFrom.SetValue(d.MoneyFrom);
    edMoneyTo.SetValue(d.MoneyTo);
    // A limit of 0 or less counts as unset and shows the login date. Finish stores whatever is
    // shown, so confirming an untouched dialog turns an unset limit into that date.
    deDate.SetDate(d.DateLimit > 0 ? d.DateLimit : PybModuleContext().GetCurrLoginDate());
    (d.State == 0 ? rbAll : d.State == 1 ? rbNotAll : rbBoth).SetChecked(true);
}

// Returns true in every case; nothing entered here is refused.
bool TFrmPybCAVQueryCondition::Finish() {
    if (!condition_) return true;
    auto& d = condition_->Data;
    d.GysFrom = refs_.RefID(0);
    d.GysCodeFrom = refs_.RefText(0, platform::ricCode);
    d.GysNameFrom = refs_.RefText(0, platform::ricName);
    d.GysTo = refs_.RefID(1);
    d.GysCodeTo = refs_.RefText(1, platform::ricCode);
    d.GysNameTo = refs_.RefText(1, platform::ricName);
    // Department and staff are single IDs in this condition, not ranges with two ends.
    d.DeptID = refs_.RefID(2);
    d.ManID = refs_.RefID(3);
    d.CurrencyID = PybCurrencyOf(cbCurrency);
    d.MoneyFrom = edMoneyFrom.Value();
    d.MoneyTo = edMoneyTo.Value();
    d.DateLimit = deDate.Date();
    // The first two buttons give 0 and 1, and anything else gives 2, matching how Display picks
    // the button.
    d.State = rbAll.Checked() ? 0 : rbNotAll.Checked() ? 1 : 2;
    return true;
}

}  // namespace payables_client
