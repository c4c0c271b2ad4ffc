#include "K8JXC_Frame_DDApproveFilterCondi.h"

#include "K8JXC_Util_CGVoucher.h"
#include "platform/data/platformtables.h"

namespace purchase_client {

K8_REGISTER_FRAMES(TK8DDApproveFilterCondi);

namespace {
constexpr uint16_t kFilterCtrlKey = 17;
}

TK8DDApproveFilterCondi::TK8DDApproveFilterCondi() {
    for (auto* edit : {&WPTypeBEdt, &BMBEdt, &StoreBEdt, &CGYBEdt}) edit->ReadOnly = true;
    WPTypeBEdt.OnButtonClick = [this](platform::TComponent&) {
        Lookup(WPTypeBEdt, wplb_, platform::tbl_Goods, true, {});
    };
    BMBEdt.OnButtonClick = [this](platform::TComponent&) { Lookup(BMBEdt, dept_, platform::tbl_Dept, false, {}); };
    StoreBEdt.OnButtonClick = [this](platform::TComponent&) {
        Lookup(StoreBEdt, store_, platform::tbl_Store, false, {});
    };
    CGYBEdt.OnButtonClick = [this](platform::TComponent&) {
        Lookup(CGYBEdt, buyer_, platform::tbl_Staff, false, {405, 505});
    };
    CGYBEdt.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        CtrlDown = key == kFilterCtrlKey || (shift & platform::ssCtrl) != 0;
    };
    OKBt.OnClick = [this](platform::TComponent&) { Confirm(); };
    CancelBt.ModalResult = 2;
}

void TK8DDApproveFilterCondi::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("过滤条件窗口");
}

void TK8DDApproveFilterCondi::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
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

void TK8DDApproveFilterCondi::Lookup(platform::TButtonEdit& edit, TCGSelection& value, uint32_t table,
                                     bool categories, const std::vector<int32_t>& duties) {
    const bool all = CtrlDown;
    CtrlDown = false;
    TCGSelection picked;
    if (!PickCGCondition(table, categories, duties, all, picked)) return;
    value = picked;
    edit.SetText(value.Name);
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
