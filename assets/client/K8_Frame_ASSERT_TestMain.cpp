/*
 * Opens asset screens from buttons: six send a bill message with consecutive model class IDs, one
 * sends an empty filter, and one shows the bill list modally for management.
 */
#include "K8_Frame_ASSERT_TestMain.h"

#include "K8_DM_ASSERT.h"
#include "K8_Util_ASSERT_Filter.h"
#include "platform/billdesign/billview.h"
#include "platform/screens/framemgr.h"

namespace assets_client {

K8_REGISTER_FRAMES(TASSERTTestManiFrame);

TASSERTTestManiFrame::TASSERTTestManiFrame() {
    SetCaption("固定资产管理测试");
    platform::TButton* bills[] = {&CardButton, &CHGButton, &DECButton, &DPRCTButton, &SplitButton, &LoadButton};
    // Each handler captures model by value, so the array order decides the bill: CardButton gets
    // 0x12640011 and LoadButton, the sixth, gets 0x12640016. Reordering the array would open the
    // wrong bills.
    uint32_t model = 0x12640011;
    for (platform::TButton* b : bills) {
        b->OnClick = [this, model](platform::TComponent&) { NewBill(model); };
        ++model;
    }
    FilterButton.OnClick = [this](platform::TComponent&) {
        assets_jobs::TASSERTFilter msg;
        DoFilterObject(msg, 1);
    };
    // The bill list needs its kind: this screen lists for management.
    BillMngButton.OnClick = [this](platform::TComponent&) {
        assets_jobs::TK8AssetBillMngFilter msg(assets_jobs::btBillMng);
        platform::GetFrameMgr().ShowModalFrame(this, AssetBillMngFrameID, &msg);
    };
}

void TASSERTTestManiFrame::NewBill(uint32_t modelClassID) {
    platform::TBillReferenceFilterAtom atom;
    atom.Owner = this;
    atom.Data.ModelClassID = modelClassID;
    DoFilterObject(atom, 0);
}

}  // namespace assets_client
