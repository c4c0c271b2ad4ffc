/*
 * Gives each of five buttons a bill model and sends that model's class ID through the object
 * filter when the button is clicked.
 */
#include "K8_Frame_XMZL_TestMain.h"

#include "platform/billdesign/billview.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TXMZLTestManiFrame);

TXMZLTestManiFrame::TXMZLTestManiFrame() {
    SetCaption("基建项目资金管理测试");
    platform::TButton* bills[] = {&PlanButton, &BudgetButton, &ContractButton, &RcvButton, &PayButton};
    // The order of the array decides the model: IDs run from 0x12600011 to 0x12600015, and each
    // lambda keeps its own copy.
    uint32_t model = 0x12600011;
    for (platform::TButton* b : bills) {
        b->OnClick = [this, model](platform::TComponent&) { NewXMZJBill(model); };
        ++model;
    }
}

void TXMZLTestManiFrame::NewXMZJBill(uint32_t modelClassID) {
    platform::TBillReferenceFilterAtom atom;
    atom.Owner = this;
    atom.Data.ModelClassID = modelClassID;
    DoFilterObject(atom, 0);
}

}  // namespace projfund_client
