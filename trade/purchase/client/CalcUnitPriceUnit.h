// The unit-price back-calculation dialog (单价反算): the unit price of a
// total for the received and gift quantities, as the acceptance bills and
// the goods checking and no-order screens offer it.
//
//     double total = 100, qty = 8, price = 0, gift = 2;
//     if (DoCalcUnitPrice(total, qty, price, gift)) ...   // price 10 on OK
#pragma once

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace purchase_client {

class TCalcUnitPriceForm : public platform::TForm {
public:
    TCalcUnitPriceForm();
    platform::TLabel lbTotalPrice{this, "lbTotalPrice", "总 价："};
    platform::TAmountEdit edtTotalPrice{this, "edtTotalPrice", 2};
    platform::TLabel lbNumZP{this, "lbNumZP", "赠品数量："};
    platform::TAmountEdit edtNumZP{this, "edtNumZP", 4};
    platform::TLabel lbNum{this, "lbNum", "验收数量："};
    platform::TAmountEdit edtNum{this, "edtNum", 4};
    platform::TLabel lbUnitPrice{this, "lbUnitPrice", "单 价："};
    platform::TAmountEdit edtUnitPrice{this, "edtUnitPrice", 4};
    platform::TButton btnOK{this, "btnOK", "确 定"};
    platform::TButton btnCancel{this, "btnCancel", "取 消"};

    // Unit price := total ÷ (received + gift) when that sum is not 0;
    // answers whether it computed.
    bool Compute();
};

// Shows the dialog with the four values; on OK returns them and answers
// true, on cancel answers false and changes nothing.
bool DoCalcUnitPrice(double& totalPrice, double& quantity, double& unitPrice, double& giftQuantity);

}  // namespace purchase_client
