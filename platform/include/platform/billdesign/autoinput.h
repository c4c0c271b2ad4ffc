// Grid entry form (表格录入): the fields of the detail rows one row at a
// time, for entry without the grid. Connected to a column-set group; every
// visible field has an edit named after the column ("edtAmount"), read-only
// fields read-only.
//
//     platform::TAutoInput input;
//     input.Connect(model.GetDetailCtrlColumnSets());
//     input.Execute(this);            // modal (0x1152002C); answers the modal result
//
// "下一行" takes the edits into the current row (each through its column
// set, so the cell events run and a refusal keeps the row: the form stays
// on it with "第 n 行“X”没有接受值“v”。"), then moves to the next row,
// adding one at the end (the model's InsertItem). "上一行" likewise
// backwards. "确定" takes the edits and closes (1); "取消" closes (2) and
// leaves the current row's pending edits.
#pragma once

#include <string>
#include <vector>

#include "platform/billdesign/billdata.h"
#include "platform/screens/frames.h"

namespace platform {

// The form's input: the connected group (not owned).
class TAutoInputAtom : public TQELFilterAtom {
public:
    K8_CLASS(TAutoInputAtom, 0x11510209);
    TK8CtrlColumnSets* Sets = nullptr;
};

class TAutoInput : public TK8ClientBaseFrame {
public:
    K8_CLASS(TAutoInput, 0x1152002C);
    TAutoInput();

    TLabel lblRow{this, "lblRow"};
    TButton btnPrior{this, "btnPrior", "上一行"};
    TButton btnNext{this, "btnNext", "下一行"};
    TButton btnOk{this, "btnOk", "确定"};
    TButton btnCancel{this, "btnCancel", "取消"};

    // The caller's side: connect, then run modally.
    void Connect(TK8CtrlColumnSets& sets) { input_.Sets = &sets; }
    int Execute(TQELFilterParticipant* owner = nullptr);

    void CreateNotify(TQELBase* object, int code) override;
    void CustomizeFrame() override;
    TEdit* FieldEdit(const std::string& column) const;

private:
    void ShowRow();
    // The edits into the current row; false (with the message) when one was refused.
    bool TakeRow();
    void MoveTo(int index);
    TAutoInputAtom input_;
    TK8CtrlColumnSets* sets_ = nullptr;
    std::vector<std::pair<TK8CtrlColumnSet*, TEdit*>> fields_;
};

}  // namespace platform
