/*
 * Supplies the assessment bill utility class and gives the bill tabs a pop-up menu with one item
 * per tab.
 */
#include "K8_Frame_EmpAssess.h"

#include "K8_Util_EmpAssessBillUICtrl.h"

namespace hr_client {

// popup_ is destroyed before the inherited page control, so the control must let go of the menu
// first.
TK8HrEmpAssessFrame::~TK8HrEmpAssessFrame() { EmplInfoK8PageControl.PopupMenu = nullptr; }

platform::ClassID TK8HrEmpAssessFrame::BillUtilClassID() const { return TEmpAssessBillUtil::K8ClassID; }

void TK8HrEmpAssessFrame::SetPopupMenu() {
    // Detached first because the next assignment destroys the old menu. Items capture page
    // indexes, so the menu has to be rebuilt whenever the tabs change.
    EmplInfoK8PageControl.PopupMenu = nullptr;
    popup_ = std::make_unique<platform::TPopupMenu>(nullptr, "BillPopupMenu");
    for (int i = 0; i < EmplInfoK8PageControl.PageCount(); ++i) {
        auto& item = popup_->AddItem("BillTab" + std::to_string(i), EmplInfoK8PageControl.Pages(i)->Caption());
        item.OnClick = [this, i](platform::TComponent&) { EmplInfoK8PageControl.SetActivePageIndex(i); };
    }
    EmplInfoK8PageControl.PopupMenu = popup_.get();
}

K8_REGISTER_FRAMES(TK8HrEmpAssessFrame);

}  // namespace hr_client
