/*
 * Edits four filter selections as working copies: CreateNotify takes them from the opener's atom,
 * the lookup buttons change the copies, and only Confirm writes them back. Cancelling therefore
 * leaves the atom as it was.
 */
#include "K8JXC_Frame_DDApproveFilterCondi.h"

#include "K8JXC_Util_CGCondiEdit.h"
#include "platform/data/platformtables.h"

namespace purchase_client {

K8_REGISTER_FRAMES(TK8DDApproveFilterCondi);

TK8DDApproveFilterCondi::TK8DDApproveFilterCondi() {
    // The edits show only the names of the selections; typed text would not reach the selection
    // behind them, so each change has to go through its button.
    for (auto* edit : {&WPTypeBEdt, &BMBEdt, &StoreBEdt, &CGYBEdt}) edit->ReadOnly = true;
    WPTypeBEdt.OnButtonClick = [this](platform::TComponent&) {
        LookupCGCondition(WPTypeBEdt, wplb_, platform::tbl_Goods, true, {}, CtrlDown);
    };
    BMBEdt.OnButtonClick = [this](platform::TComponent&) {
        LookupCGCondition(BMBEdt, dept_, platform::tbl_Dept, false, {}, CtrlDown);
    };
    StoreBEdt.OnButtonClick = [this](platform::TComponent&) {
        LookupCGCondition(StoreBEdt, store_, platform::tbl_Store, false, {}, CtrlDown);
    };
    CGYBEdt.OnButtonClick = [this](platform::TComponent&) {
        LookupCGCondition(CGYBEdt, buyer_, platform::tbl_Staff, false, {405, 505}, CtrlDown);
    };
    WatchCGCondiCtrl(CGYBEdt, CtrlDown);
    OKBt.OnClick = [this](platform::TComponent&) { Confirm(); };
    CancelBt.ModalResult = 2;
}

void TK8DDApproveFilterCondi::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("过滤条件窗口");
}

void TK8DDApproveFilterCondi::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // An object of another type leaves atom_ null; the fields then stay empty and Confirm closes
    // with 1 without storing anything.
    atom_ = dynamic_cast<TJXCCGDDApproveCondiAtom*>(object);
    if (!atom_) return;
    wplb_ = atom_->WPLB;
    dept_ = atom_->Dept;
    store_ = atom_->Store;
    buyer_ = atom_->Buyer;
    WPTypeBEdt.SetText(wplb_.Name);
    BMBEdt.SetText(dept_.Name);
    StoreBEdt.SetText(store_.Name);
    CGYBEdt.SetText(buyer_.Name);
}


void TK8DDApproveFilterCondi::Confirm() {
    if (atom_) {
        atom_->WPLB = wplb_;
        atom_->Dept = dept_;
        atom_->Store = store_;
        atom_->Buyer = buyer_;
    }
    SetModalResult(1);
}

}  // namespace purchase_client
