/*
 * Edits one receivables bill condition in place: Initialize takes the object, Display copies its
 * fields into the controls, and Finish checks the bounds and writes the controls back. Nothing is
 * written to the condition before both range checks have passed, so a refused input leaves it as
 * it was.
 */
#include "K8_Frame_Receivables_AuditQryCnd.h"

#include "K8_Util_Receivables_Organize.h"

#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TFrmAuditQryCnd);

TFrmAuditQryCnd::TFrmAuditQryCnd() {
    cbCurrency.Style = platform::csDropDownList;
    rbNotAll.SetChecked(true);
    BindConditionButtons(*this, btnOK, btnCancel);
}

TFrmAuditQryCnd::~TFrmAuditQryCnd() = default;

void TFrmAuditQryCnd::InitFrame() {
    TConditionFrame::InitFrame();
    SetCaption("单据审核－查询条件");
    refs_.Bind(beKH, beDept, beMan);
    FillRcvCurrencies(cbCurrency);
}

void TFrmAuditQryCnd::FinalFrame() {
    refs_.Free();
    TConditionFrame::FinalFrame();
}

void TFrmAuditQryCnd::Initialize(platform::TQELBase* object) {
    TConditionFrame::Initialize(object);
    // An object of another class leaves condition_ null. Display then does nothing and Finish
    // returns true without writing.
    condition_ = dynamic_cast<platform::receivables_jobs::TRcvBillQueryBillCondition*>(object);
}

void TFrmAuditQryCnd::Display() {
    if (!condition_) return;
    const auto& d = condition_->Data;
    refs_.SetRef(0, d.KHFrom);
    refs_.SetRef(1, d.DeptFrom);
    refs_.SetRef(2, d.ManFrom);
    refs_.LoadControls();
    edRemark.SetText(d.Remark);
    SelectRcvCurrency(cbCurrency, d.CurrencyID);
    edMoneyFrom.SetValue(d.MoneyFrom);
    edMoneyTo.SetValue(d.MoneyTo);
    // A condition never given dates asks for the login's period, not for 1899-12-30.
    if (d.DateFrom == 0 && d.DateTo == 0) {
        platform::TK8UIContext& ctx = RcvModuleContext();
        const auto [first, last] = ctx.DateRangeOfPeriod(ctx.GetModuleYear(), ctx.GetCurrPeriod());
        deDateFrom.SetDate(first);
        deDateTo.SetDate(last);
    } else {
        deDateFrom.SetDate(d.DateFrom);
        deDateTo.SetDate(d.DateTo);
    }
    // Any code other than 0 and 1 shows as rbBoth and is written back as 2.
    if (d.State == 0)
        rbAll.SetChecked(true);
    else if (d.State == 1)
        rbNotAll.SetChecked(true);
    else
        rbBoth.SetChecked(true);
}

bool TFrmAuditQryCnd::Finish() {
    if (!condition_) return true;
    // Inverted bounds would find nothing: the user is told instead.
    if (deDateFrom.Date() != 0 && deDateTo.Date() != 0 && deDateFrom.Date() > deDateTo.Date()) {
        platform::K8MsgHint("起始日期不能晚于截止日期！");
        return false;
    }
    // A zero on either side switches this check off: 500 to 0 passes, 500 to 100 is refused.
    if (edMoneyFrom.Value() != 0 && edMoneyTo.Value() != 0 && edMoneyFrom.Value() > edMoneyTo.Value()) {
        platform::K8MsgHint("起始金额不能大于截止金额！");
        return false;
    }
    auto& d = condition_->Data;
    // Each picker yields one ID for both ends of its range, so a condition that came in as
    // customers 5 to 9 is shown as 5 and goes back as 5 to 5.
    d.KHFrom = d.KHTo = refs_.RefID(0);
    d.DeptFrom = d.DeptTo = refs_.RefID(1);
    d.ManFrom = d.ManTo = refs_.RefID(2);
    d.MoneyFrom = edMoneyFrom.Value();
    d.MoneyTo = edMoneyTo.Value();
    d.CurrencyID = RcvCurrencyOf(cbCurrency);
    d.DateFrom = deDateFrom.Date();
    d.DateTo = deDateTo.Date();
    d.Remark = platform::Trim(edRemark.Text());
    d.State = rbAll.Checked() ? 0 : rbNotAll.Checked() ? 1 : 2;
    return true;
}

}  // namespace receivables_client
