/*
 * Carries the settings of the write-off query between a condition object and the controls of this
 * screen. Initialize keeps a pointer to the condition, Display copies its data into the controls,
 * and Finish checks the amounts and writes the controls back, so Initialize has to run before the
 * other two have any effect. The three reference pickers go through refs_, which is bound in
 * InitFrame and released in FinalFrame.
 */
#include "K8_Frame_Receivables_CAVQryCnd.h"


#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TFrmCAVQueryCondition);

TFrmCAVQueryCondition::TFrmCAVQueryCondition() {
    SetWidth(335);
    SetHeight(340);
    cbCurrency.Style = platform::csDropDownList;
    rbNotAll.SetChecked(true);
    BindConditionButtons(*this, btnOK, btnCancel);
}

TFrmCAVQueryCondition::~TFrmCAVQueryCondition() = default;

void TFrmCAVQueryCondition::InitFrame() {
    TConditionFrame::InitFrame();
    SetCaption("核销查询条件");
    refs_.Bind(beKH, beDept, beMan);
    FillRcvCurrencies(cbCurrency, 1);
}

void TFrmCAVQueryCondition::FinalFrame() {
    refs_.Free();
    TConditionFrame::FinalFrame();
}

void TFrmCAVQueryCondition::Initialize(platform::TQELBase* object) {
    TConditionFrame::Initialize(object);
    // An object of another type gives null, and Display and Finish then leave it untouched.
    condition_ = dynamic_cast<platform::receivables_jobs::TRcvQueryBillForCAVCondition*>(object);
}

void TFrmCAVQueryCondition::Display() {
    if (!condition_) return;
    const auto& d = condition_->Data;
    // Slot numbers follow the order of the pickers in Bind, and Finish reads them back by the same
    // numbers.
    refs_.SetRef(0, d.KHID);
    refs_.SetRef(1, d.DeptID);
    refs_.SetRef(2, d.ManID);
    refs_.LoadControls();
    SelectRcvCurrency(cbCurrency, d.CurrencyID);
    edMoneyFrom.SetValue(d.MoneyFrom);
    edMoneyTo.SetValue(d.MoneyTo);
    edRemark.SetText(d.Remark);
    // Zero or less counts as no limit set; the login date shown instead is what Finish stores
    // unless the user changes it.
    deDate.SetDate(d.DateLimit > 0 ? d.DateLimit : RcvModuleContext().GetCurrLoginDate());
    if (d.State == 0)
        rbAll.SetChecked(true);
    else if (d.State == 1)
        rbNotAll.SetChecked(true);
    else
        rbBoth.SetChecked(true);
}

bool TFrmCAVQueryCondition::Finish() {
    if (!condition_) return true;
    // An inverted amount range would find nothing: the user is told instead.
    if (edMoneyFrom.Value() != 0 && edMoneyTo.Value() != 0 && edMoneyFrom.Value() > edMoneyTo.Value()) {
        platform::K8MsgHint("起始金额不能大于截止金额！");
        return false;
    }
    // Zero at either end means no bound, so 500 to 0 gets this far while 500 to 100 was refused
    // above.
    auto& d = condition_->Data;
    d.KHID = refs_.RefID(0);
    d.DeptID = refs_.RefID(1);
    d.ManID = refs_.RefID(2);
    d.CurrencyID = RcvCurrencyOf(cbCurrency);
    d.MoneyFrom = edMoneyFrom.Value();
    d.MoneyTo = edMoneyTo.Value();
    d.Remark = platform::Trim(edRemark.Text());
    d.DateLimit = deDate.Date();
    d.State = rbAll.Checked() ? 0 : rbNotAll.Checked() ? 1 : 2;
    return true;
}

}  // namespace receivables_client
