// The base of the note operation frames: it edits the head row of the note
// shown by the note bill model (handed over in TNoteHandleFilterAtom),
// offers OK, undo and close, and tells the model whether to save the note
// (TNoteFilterAtom).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_Receivables_FilterAtom.h"
#include "platform/billdesign/billdata.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace receivables_client {

// Note states (enumeration items) and the columns every note frame uses.
enum TNoteState : int32_t { nsBlank = 22, nsEndorsed = 23, nsDiscounted = 24, nsCollected = 25, nsReturned = 26 };
enum TNoteColumn : int16_t {
    ncState = 33,
    ncIssueDate = 34,
    ncDueDate = 35,
    ncMoney = 37,
    ncRate = 38,
    ncMaturityValue = 40,
    ncStateCaption = 69,
};

class TNoteHandleBaseClassFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TNoteHandleBaseClassFrame, 0x11820162);
    TNoteHandleBaseClassFrame();
    ~TNoteHandleBaseClassFrame() override;

    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    // Whether the input may be taken (the base: always); a refusal has
    // shown its message and focused the offending control.
    virtual bool ValidityCheckout() { return true; }

    // Gives the bill's window its controls and actions back and forgets it
    // (the model calls this before its bill's window goes).
    void ReleaseBillFrame();
    platform::TQELClientBaseFrame* BillFrame() const { return billFrame_; }

    // The caption of a note state (its default enumeration item), "" when none.
    static std::string GetNoteStateCaption(int32_t state);

    // The note's head row as the frame edits it.
    platform::TK8CtrlColumnSets& Sets() const { return *sets_; }
    platform::TBizData* BillData() const { return billData_; }
    int32_t NoteState() const;

    platform::TActionList alMain{this, "alMain"};
    platform::TAction& OkAction;
    platform::TAction& QuashAction;
    platform::TAction& CloseAction;
    platform::TPanel pnlButtons{this, "pnlButtons"};
    platform::TButton btnOK{&pnlButtons, "btnOK"};
    platform::TButton btnQuash{&pnlButtons, "btnQuash"};
    platform::TButton btnClose{&pnlButtons, "btnClose", "关闭(&C)"};

protected:
    // OK: the input is checked, then the operation's own step, then the base OK.
    virtual void DoOk();
    // Undo: the operation's own columns are cleared, then the base undo.
    virtual void DoQuash();
    virtual void DoClose();
    // The base steps.
    void BaseOk();
    void BaseQuash();
    void BaseClose();
    // Sets the state and its caption.
    void SetNoteState(int32_t state);

    // Bindings of the controls to columns of the head row.
    void BindDate(platform::TDateEdit& edit, int16_t column);
    void BindEdit(platform::TEdit& edit, int16_t column, bool readOnly = false);
    void BindRef(platform::TButtonEdit& edit, int16_t codeColumn, int16_t nameColumn);
    // The bound controls show the row again.
    void LoadControls();
    // Writes a column of the head row (the controls show it afterwards).
    platform::TQELPrmtrObjFld Field(int16_t column) const { return sets_->FieldByColumnID(column); }
    void ClearColumns(std::initializer_list<int16_t> columns);
    // Every bound control read-only (dates and reference buttons disabled).
    void LockControls();
    // The frame's own controls after the base's.
    virtual void BindControls() {}

private:
    void FilterNote(platform::TQELFilterEvent& e, TNoteHandleFilterAtom& atom);
    void MasterCCSValueFormatEvent(platform::TK8CtrlColumnSet& cs, std::string& text, bool& handled);
    void Answer(bool save);
    void DisableBillFrame();
    platform::TBizData* billData_ = nullptr;
    // The bill's window while this frame is open: the controls it disabled
    // there and the update handlers of its action lists it replaced.
    platform::TQELClientBaseFrame* billFrame_ = nullptr;
    std::vector<platform::TControl*> disabled_;
    std::vector<std::pair<platform::TActionList*, std::function<void(platform::TAction&, bool&)>>> lists_;
    bool open_ = false;      // customized: a close owes the model an answer
    bool answered_ = false;
    std::unique_ptr<platform::TK8CtrlColumnSets> sets_;
    int formatHandle_ = 0;
    struct TBound {
        platform::TControl* Control;
        int16_t Column;
        int Kind;  // 0 date, 1 edit, 2 reference
    };
    std::vector<TBound> bound_;
    bool loading_ = false;
};

}  // namespace receivables_client
