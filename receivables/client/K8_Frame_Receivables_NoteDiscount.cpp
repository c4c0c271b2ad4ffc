/*
 * Takes a note to the discounted state and works out proceeds and charge when the rate changes.
 * BindControls registers a change monitor that calls CalculateDiscount, which writes both results
 * to the head row and reloads the controls. OK checks the input and sets the state before the base
 * OK; undo empties the columns before the base undo.
 */
#include "K8_Frame_Receivables_NoteDiscount.h"

#include <cmath>

#include "platform/core/money.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TNoteDiscountFrame);

namespace {
enum : int16_t {
    dcBankID = 70, dcBankCode = 71, dcBankName = 72, dcDate = 73, dcRate = 74, dcValue = 75, dcCharge = 76,
    dcKMID = 78, dcKMCode = 79, dcKMName = 80, dcInterest = 87, dcFee = 88,
};
}  // namespace

TNoteDiscountFrame::TNoteDiscountFrame() {
    SetCaption("应收票据贴现");
    OkAction.SetCaption("贴现");
}

void TNoteDiscountFrame::BindControls() {
    // Today is only the proposal for a blank note; a note already handled keeps its date.
    if (NoteState() == nsBlank) Field(dcDate).SetAsDateTime(platform::Date());
    BindDate(deDate, dcDate);
    BindEdit(edBankCode, dcBankCode);
    BindEdit(edBankName, dcBankName);
    BindEdit(edRate, dcRate);
    BindEdit(edValue, dcValue, true);
    BindEdit(edCharge, dcCharge);
    BindRef(beKM, dcKMCode, dcKMName);
    // Value and charge have other column ids, so writing them in CalculateDiscount does not start
    // the calculation again.
    Sets().GetDataMonitor().RegisterValueChange([this](platform::TK8CtrlColumnSet& cs) {
        if (cs.ColumnID() == dcRate) CalculateDiscount();
    });
    // A settlement account already on the row means that the controls are shown locked.
    if (!platform::Trim(Field(dcKMCode).AsString()).empty()) LockControls();
}

void TNoteDiscountFrame::CalculateDiscount() {
    // The small addition keeps a difference stored just below a whole number from losing a day:
    // 89.9999999999 counts as 90.
    const double n = std::trunc(std::fabs(Field(ncDueDate).AsDateTime() - Field(dcDate).AsDateTime()) + 1e-9);
    const double value = Field(ncMaturityValue).AsFloat();
    const double rate = Field(dcRate).AsFloat();
    // For 10000 due in 91 days at 6 percent: 10000 * 90 / 360 * 6 / 100 = 150, so the proceeds are
    // 9850.
    const double exact = value - value * (n - 1) / 360 * rate / 100;
    const double proceeds = platform::StrToFloat(platform::FormatFloat("0.00", exact));
    Field(dcValue).SetAsFloat(proceeds);
    // The charge is what remains of the maturity value, not a second rounding, so the two add up.
    Field(dcCharge).SetAsFloat((platform::MoneyOf(value) - platform::MoneyOf(proceeds)).ToDouble());  // the exact cents
    LoadControls();
}

bool TNoteDiscountFrame::ValidityCheckout() {
    const platform::TDateTime issued = Field(ncIssueDate).AsDateTime();
    if (Field(dcDate).AsDateTime() < issued) {
        platform::K8MsgHint("贴现日期不应小于出票日期[" + platform::DateToStr(issued) + "]！");
        return false;
    }
    if (platform::Trim(Field(dcBankCode).AsString()).empty()) {
        platform::K8MsgHint("请选择贴现银行！");
        return false;
    }
    if (platform::Trim(Field(dcKMCode).AsString()).empty()) {
        platform::K8MsgHint("请选择结算科目！");
        return false;
    }
    return true;
}

void TNoteDiscountFrame::DoOk() {
    if (!ValidityCheckout()) return;
    SetNoteState(nsDiscounted);
    BaseOk();
}

void TNoteDiscountFrame::DoQuash() {
    // With the account code emptied, BindControls no longer locks the controls at the next
    // opening.
    ClearColumns({dcBankID, dcBankCode, dcBankName, dcValue, dcRate, dcInterest, dcFee, dcKMID, dcKMCode, dcKMName});
    BaseQuash();
}

}  // namespace receivables_client
