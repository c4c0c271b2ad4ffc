/*
 * Works out a unit price from a total and two quantities in a small modal dialog. Enter leads from
 * the total through the gift and received quantities to the price, which is computed on leaving
 * the received quantity. DoCalcUnitPrice fills the edits from the caller's variables and writes
 * them back after OK.
 */
#include "CalcUnitPriceUnit.h"

#include "K8JXC_Util_SHBase.h"
#include "platform/screens/activecontrol.h"

namespace purchase_client {

namespace {
constexpr uint16_t kEnter = 13;
}

TCalcUnitPriceForm::TCalcUnitPriceForm() : TForm(nullptr, "CalcUnitPriceForm", "单价反算") {
    BorderStyle = bsToolWindow;
    btnOK.ModalResult = 1;
    btnOK.Default = false;
    btnCancel.ModalResult = 2;
    btnCancel.Cancel = true;
    // OK computes again, so a price typed by hand survives only when Compute fails.
    btnOK.OnClick = [this](platform::TComponent&) { Compute(); };
    auto onEnter = [this](platform::TControl* next, bool compute) {
        return [this, next, compute](platform::TComponent&, uint16_t& key, platform::TShiftState) {
            if (key != kEnter) return;
            // Clearing the key marks Enter as handled.
            key = 0;
            // If nothing could be computed, the focus stays on the quantity.
            if (compute && !Compute()) return;
            platform::SetActiveControl(*this, next);
        };
    };
    edtTotalPrice.OnKeyDown = onEnter(&edtNumZP, false);
    edtNumZP.OnKeyDown = onEnter(&edtNum, false);
    edtNum.OnKeyDown = onEnter(&edtUnitPrice, true);
    edtUnitPrice.OnKeyDown = onEnter(&btnOK, false);
}

bool TCalcUnitPriceForm::Compute() {
    double price = 0;
    if (!CalcUnitPrice(edtTotalPrice.Value(), edtNum.Value(), edtNumZP.Value(), price)) return false;
    edtUnitPrice.SetValue(price);
    return true;
}

bool DoCalcUnitPrice(double& totalPrice, double& quantity, double& unitPrice, double& giftQuantity) {
    TCalcUnitPriceForm form;
    form.edtTotalPrice.SetValue(totalPrice);
    form.edtNum.SetValue(quantity);
    form.edtUnitPrice.SetValue(unitPrice);
    form.edtNumZP.SetValue(giftQuantity);
    if (form.ShowModal() != 1) return false;
    totalPrice = form.edtTotalPrice.Value();
    quantity = form.edtNum.Value();
    unitPrice = form.edtUnitPrice.Value();
    giftQuantity = form.edtNumZP.Value();
    return true;
}

}  // namespace purchase_client
