/*
 * Records to whom a note is endorsed and takes it to the endorsed state. BindControls ties the
 * controls to the head row and locks them when an endorsee is already there. OK writes the state
 * only after the checks pass, and undo clears the columns before the base undo resets the state
 * and has the note saved.
 */
#include "K8_Frame_Receivables_NoteEndorsement.h"

#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TNoteEndorsementFrame);

namespace {
enum : int16_t {
    ecDate = 63, ecUnitID = 64, ecUnitCode = 65, ecUnitName = 66, ecMoney = 67, ecInterest = 87, ecFee = 88,
    ecKMID = 89, ecKMCode = 90, ecKMName = 91, ecFeeKMID = 96, ecFeeKMCode = 97, ecFeeKMName = 98,
};
}  // namespace

TNoteEndorsementFrame::TNoteEndorsementFrame() {
    SetCaption("应收票据背书");
    OkAction.SetCaption("背书");
}

void TNoteEndorsementFrame::BindControls() {
    // A note in another state keeps the endorsement date it has.
    if (NoteState() == nsBlank) Field(ecDate).SetAsDateTime(platform::Date());
    BindDate(deDate, ecDate);
    BindRef(beUnit, ecUnitCode, ecUnitName);
    BindEdit(edMoney, ecMoney, true);
    BindEdit(edInterest, ecInterest);
    BindEdit(edFee, ecFee);
    BindRef(beKM, ecKMCode, ecKMName);
    BindRef(beFeeKM, ecFeeKMCode, ecFeeKMName);
    // Endorsed already: shown, not edited.
    if (!platform::Trim(Field(ecUnitCode).AsString()).empty()) LockControls();
}

bool TNoteEndorsementFrame::ValidityCheckout() {
    const platform::TDateTime issued = Field(ncIssueDate).AsDateTime();
    // Endorsing on the day of issue passes; only an earlier date is refused.
    if (Field(ecDate).AsDateTime() < issued) {
        platform::K8MsgHint("背书日期不应小于出票日期[" + platform::DateToStr(issued) + "]！");
        return false;
    }
    if (platform::Trim(Field(ecUnitCode).AsString()).empty()) {
        platform::K8MsgHint("请选择被背书方！");
        return false;
    }
    if (platform::Trim(Field(ecKMCode).AsString()).empty()) {
        platform::K8MsgHint("请选择对应科目！");
        return false;
    }
    return true;
}

void TNoteEndorsementFrame::DoOk() {
    if (!ValidityCheckout()) return;
    SetNoteState(nsEndorsed);
    BaseOk();
}

void TNoteEndorsementFrame::DoQuash() {
    // The date needs no clearing, since a blank note gets today's date when the frame opens.
    // Emptying the endorsee code is what leaves the controls unlocked then.
    ClearColumns({ecUnitID, ecUnitCode, ecUnitName, ecInterest, ecFee, ecKMID, ecKMCode, ecKMName, ecFeeKMID,
                  ecFeeKMCode, ecFeeKMName});
    BaseQuash();
}

}  // namespace receivables_client
