/*
 * Works out simple interest on a note and hands it to the model together with the account chosen
 * for it. BindControls copies the head row and then resets the working columns, Calculate fills
 * the amount, and OK moves the last interest date forward before the base OK. The amount starts at
 * zero, so OK passes only after a calculation has given a result.
 */
#include "K8_Frame_Receivables_NoteCalculateInterest.h"

#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TCalculateInterestFrame);

namespace {
enum : int16_t { icLastDate = 81, icDate = 82, icMoney = 83, icKMID = 84, icKMCode = 85, icKMName = 86 };
}  // namespace

TCalculateInterestFrame::TCalculateInterestFrame() : CalculateAction(alMain.AddAction("CalculateAction", "计算")) {
    SetCaption("票据计息");
    btnCalculate.SetAction(&CalculateAction);
    // The base undo would set the note state to blank, and this frame sets no state that could be
    // undone.
    QuashAction.SetVisible(false);
    CalculateAction.OnExecute = [this](platform::TComponent&) { CalculateActionExecute(); };
}

TCalculateInterestFrame::~TCalculateInterestFrame() = default;

void TCalculateInterestFrame::BindControls() {
    // Must come before the writes below, because they change the row that DoClose restores from
    // this copy.
    copy_ = BillData()->CloneHead();
    const platform::TDateTime issued = Field(ncIssueDate).AsDateTime();
    // With no usable last date, or one before the issue, interest runs from the issue date.
    if (Field(icLastDate).IsNull() || Field(icLastDate).AsDateTime() == 0 || Field(icLastDate).AsDateTime() < issued)
        Field(icLastDate).SetAsDateTime(issued);
    Field(icDate).SetAsDateTime(GetK8Context().GetCurrLoginDate());
    Field(icMoney).SetAsFloat(0);
    Field(icKMID).SetAsInteger(0);
    Field(icKMCode).SetAsString("");
    Field(icKMName).SetAsString("");
    BindDate(deLastDate, icLastDate);
    deLastDate.SetEnabled(false);
    BindDate(deDate, icDate);
    BindEdit(edMoney, icMoney, true);
    BindRef(beKM, icKMCode, icKMName);
}

void TCalculateInterestFrame::CalculateActionExecute() {
    const platform::TDateTime last = Field(icLastDate).AsDateTime();
    const platform::TDateTime date = Field(icDate).AsDateTime();
    if (last >= date) {
        platform::K8MsgHint("本次计息日期必须在上次计息日期之后！");
        return;
    }
    // A year's interest times days over 365: 10000 at 6 percent for 73 days gives 73 * 600 / 365 =
    // 120.
    const double interest = (date - last) * (Field(ncMoney).AsFloat() * Field(ncRate).AsFloat() / 100) / 365;
    Sets().FindColumnSet(icMoney)->SetValueText(
        platform::FormatNumStrValue(platform::FloatToStr(interest), 2));
    LoadControls();
}

bool TCalculateInterestFrame::ValidityCheckout() {
    if (Field(icLastDate).AsDateTime() >= Field(icDate).AsDateTime()) {
        platform::K8MsgHint("本次计息日期必须在上次计息日期之后！");
        return false;
    }
    if (Field(icMoney).AsFloat() == 0) {
        platform::K8MsgHint("本次计息金额为空，请重新计算！");
        // The amount is calculated here but OK is still refused, so the user sees the figure
        // before confirming it.
        CalculateAction.Execute();
        return false;
    }
    if (platform::Trim(Field(icKMCode).AsString()).empty()) {
        platform::K8MsgHint("请选择利息记入科目！");
        return false;
    }
    return true;
}

void TCalculateInterestFrame::DoOk() {
    if (!ValidityCheckout()) return;
    // The next calculation starts from this date; it is written before BaseOk asks the model to
    // save.
    Field(icLastDate).SetAsDateTime(Field(icDate).AsDateTime());
    BaseOk();
}

void TCalculateInterestFrame::DoClose() {
    if (copy_) BillData()->Assign(*copy_);
    BaseClose();
}

}  // namespace receivables_client
