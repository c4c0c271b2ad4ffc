/*
 * Fills the condition dialog from the opener's atom in CreateNotify and writes the edits back only
 * in Confirm. In between, the lookups work on the form's own copies of the selections, so leaving
 * through the cancel button, which sets modal result 2 and nothing else, keeps the atom as it was.
 */
#include "K8JXC_Frame_CGCreatePzCondi.h"

#include "K8JXC_Util_CGCondiEdit.h"
#include "platform/data/platformtables.h"

namespace purchase_client {

K8_REGISTER_FRAMES(TFrmCreatePZCondi);

TFrmCreatePZCondi::TFrmCreatePZCondi() {
    BillTypeCB.Style = platform::csDropDownList;
    // The order matters: the atom stores the position, so 0 is 验收单 and 2 is 退货单.
    for (const char* item : {"验收单", "无订单收货", "退货单"}) BillTypeCB.AddItem(item);
    // Typing is blocked because only a lookup updates the selection behind the text; typed text
    // would never reach Confirm.
    for (auto* edit : {&WPBEdt, &DepBEdt, &StoreBEdt, &YHYBEdt, &GYSBEdt}) edit->ReadOnly = true;
    WPBEdt.OnButtonClick = [this](platform::TComponent&) {
        LookupCGCondition(WPBEdt, wplb_, platform::tbl_Goods, true, {}, CtrlDown);
    };
    DepBEdt.OnButtonClick = [this](platform::TComponent&) {
        LookupCGCondition(DepBEdt, dept_, platform::tbl_Dept, false, {}, CtrlDown);
    };
    StoreBEdt.OnButtonClick = [this](platform::TComponent&) {
        LookupCGCondition(StoreBEdt, store_, platform::tbl_Store, false, {}, CtrlDown);
    };
    YHYBEdt.OnButtonClick = [this](platform::TComponent&) {
        LookupCGCondition(YHYBEdt, inspector_, platform::tbl_Staff, false, {405, 505}, CtrlDown);
    };
    WatchCGCondiCtrl(YHYBEdt, CtrlDown);
    GYSBEdt.OnButtonClick = [this](platform::TComponent&) {
        LookupCGCondition(GYSBEdt, supplier_, platform::tbl_Supplier, false, {}, CtrlDown);
    };
    BtnOK.OnClick = [this](platform::TComponent&) { Confirm(); };
    BtnCancel.ModalResult = 2;
}

void TFrmCreatePZCondi::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("查询条件");
}

void TFrmCreatePZCondi::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    atom_ = dynamic_cast<TJXCCGCreatePzCondiAtom*>(object);
    if (!atom_) return;
    StartDateDP.SetDate(atom_->StartDate);
    EndDateDP.SetDate(atom_->EndDate);
    wplb_ = atom_->WPLB;
    dept_ = atom_->Dept;
    store_ = atom_->Store;
    inspector_ = atom_->Inspector;
    supplier_ = atom_->Supplier;
    // With three entries, -1 to 2 pass unchanged; a stored 3 falls back to -1, no choice.
    BillTypeCB.SetItemIndex(atom_->BillTypeIndex >= -1 && atom_->BillTypeIndex < BillTypeCB.Count() ? atom_->BillTypeIndex : -1);
    WPBEdt.SetText(wplb_.Name);
    DepBEdt.SetText(dept_.Name);
    StoreBEdt.SetText(store_.Name);
    YHYBEdt.SetText(inspector_.Name);
    GYSBEdt.SetText(supplier_.Name);
}

// Without an atom nothing is written, yet the dialog still closes with result 1.
void TFrmCreatePZCondi::Confirm() {
    if (atom_) {
        atom_->StartDate = StartDateDP.Date();
        atom_->EndDate = EndDateDP.Date();
        atom_->WPLB = wplb_;
        atom_->Dept = dept_;
        atom_->Store = store_;
        atom_->Inspector = inspector_;
        atom_->Supplier = supplier_;
        atom_->BillTypeIndex = BillTypeCB.ItemIndex();
    }
    SetModalResult(1);
}

}  // namespace purchase_client
