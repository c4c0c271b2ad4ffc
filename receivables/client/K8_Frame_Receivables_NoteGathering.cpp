/*
 * Settles a note at maturity and takes it to the collected state. The settlement account decides
 * two things: OK requires it, and a row that already has one opens locked. Undo clears it with the
 * interest and fee before the base undo saves the note as blank.
 */
#include "K8_Frame_Receivables_NoteGathering.h"

#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TNoteGatheringFrame);

namespace {
enum : int16_t { gcDate = 56, gcMoney = 57, gcInterest = 58, gcFee = 59, gcKMID = 60, gcKMCode = 61, gcKMName = 62 };
}  // namespace

TNoteGatheringFrame::TNoteGatheringFrame() {
    SetCaption("票据到期收款");
    OkAction.SetCaption("收款");
}

void TNoteGatheringFrame::BindControls() {
    // Only a blank note is given today's date, so reopening a collected one does not move its
    // settlement date.
    if (NoteState() == nsBlank) Field(gcDate).SetAsDateTime(platform::Date());
    BindDate(deDate, gcDate);
    BindEdit(edMoney, gcMoney, true);
    BindEdit(edInterest, gcInterest);
    BindEdit(edFee, gcFee);
    BindRef(beKM, gcKMCode, gcKMName);
    if (!platform::Trim(Field(gcKMCode).AsString()).empty()) LockControls();
}

bool TNoteGatheringFrame::ValidityCheckout() {
    const platform::TDateTime issued = Field(ncIssueDate).AsDateTime();
    if (Field(gcDate).AsDateTime() < issued) {
        platform::K8MsgHint("结算日期不应小于出票日期[" + platform::DateToStr(issued) + "]！");
        return false;
    }
    if (platform::Trim(Field(gcKMCode).AsString()).empty()) {
        platform::K8MsgHint("请选择结算科目！");
        return false;
    }
    return true;
}

void TNoteGatheringFrame::DoOk() {
    if (!ValidityCheckout()) return;
    // Set after the checks and before BaseOk, which asks the model to save the row with this
    // state.
    SetNoteState(nsCollected);
    BaseOk();
}

void TNoteGatheringFrame::DoQuash() {
    ClearColumns({gcInterest, gcFee, gcKMID, gcKMCode, gcKMName});
    BaseQuash();
}

}  // namespace receivables_client
