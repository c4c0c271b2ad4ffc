// The goods information popup ("物品信息", 0x12120061): for the goods of a
// bill line and the bill's head store, the inventory service's facts as one
// text: code, name, model and unit, then either the budget class
// and the budget left (budget goods) or the reference price and the stock
// with its unaudited movements.
#pragma once

#include <string>

#include "K8_BillModel_JXC_KC.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace stock_client {

class TK8WPInfoFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8WPInfoFrame, 0x12120061);
    TK8WPInfoFrame();
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void UpdateUI(const platform::stock_jobs::TK8SCRcrd_WPInfo& info);
    // The text the popup shows for the answered record.
    static std::string InfoText(const platform::stock_jobs::TK8SCRcrd_WPInfo& info);

    platform::TMemo mmWPInfo{this, "mmWPInfo"};
    platform::TButton btnOK{this, "btnOK", "确定"};
};

}  // namespace stock_client
