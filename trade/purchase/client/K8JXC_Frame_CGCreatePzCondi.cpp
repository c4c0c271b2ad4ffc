#include "K8JXC_Frame_CGCreatePzCondi.h"

#include "K8JXC_Util_CGVoucher.h"
#include "platform/data/platformtables.h"

namespace purchase_client {

K8_REGISTER_FRAMES(TFrmCreatePZCondi);

namespace {
constexpr uint16_t kCondiCtrlKey = 17;
}

TFrmCreatePZCondi::TFrmCreatePZCondi() {
    BillTypeCB.Style = platform::csDropDownList;
    for (const char* item : {"验收单", "无订单收货", "退货单"}) BillTypeCB.AddItem(item);
    for (auto* edit : {&WPBEdt, &DepBEdt, &StoreBEdt, &YHYBEdt, &GYSBEdt}) edit->ReadOnly = true;
    WPBEdt.OnButtonClick = [this](platform::TComponent&) { Lookup(WPBEdt, wplb_, platform::tbl_Goods, true, {}); };
    DepBEdt.OnButtonClick = [this](platform::TComponent&) { Lookup(DepBEdt, dept_, platform::tbl_Dept, false, {}); };
    StoreBEdt.OnButtonClick = [this](platform::TComponent&) { Lookup(StoreBEdt, store_, platform::tbl_Store, false, {}); };
    YHYBEdt.OnButtonClick = [this](platform::TComponent&) {
        Lookup(YHYBEdt, inspector_, platform::tbl_Staff, false, {405, 505});
    };
    YHYBEdt.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        CtrlDown = key == kCondiCtrlKey || (shift & platform::ssCtrl) != 0;
    };
    GYSBEdt.OnButtonClick = [this](platform::TComponent&) { Lookup(GYSBEdt, supplier_, platform::tbl_Supplier, false, {}); };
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
    BillTypeCB.SetItemIndex(atom_->BillTypeIndex >= -1 && atom_->BillTypeIndex < BillTypeCB.Count() ? atom_->BillTypeIndex : -1);
    WPBEdt.SetText(wplb_.Name);
    DepBEdt.SetText(dept_.Name);
    StoreBEdt.SetText(store_.Name);
    YHYBEdt.SetText(inspector_.Name);
    GYSBEdt.SetText(supplier_.Name);
}

void TFrmCreatePZCondi::Lookup(platform::TButtonEdit& edit, TCGSelection& value, uint32_t table, bool categories,
                               const std::vector<int32_t>& duties) {
    const bool all = CtrlDown;
    CtrlDown = false;
    TCGSelection picked;
    if (!PickCGCondition(table, categories, duties, all, picked)) return;
    value = picked;
    edit.SetText(value.Name);
}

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
