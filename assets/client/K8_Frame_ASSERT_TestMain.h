// A developer screen of the asset module (not in the menu): new bills of the
// six basic models, an empty card request and the bill list.
#pragma once

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace assets_client {

class TASSERTTestManiFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TASSERTTestManiFrame, 0x12630011);
    TASSERTTestManiFrame();

    platform::TButton CardButton{this, "btCard", "卡片建立"};
    platform::TButton CHGButton{this, "btCHG", "资产变动"};
    platform::TButton DECButton{this, "btDEC", "资产减少"};
    platform::TButton DPRCTButton{this, "btDPRCT", "记提折旧"};
    platform::TButton SplitButton{this, "btSplit", "卡片拆分"};
    platform::TButton LoadButton{this, "btLoad", "录入工作量"};
    platform::TButton FilterButton{this, "btFilter", "Filter"};
    platform::TButton BillMngButton{this, "btBillMng", "单据管理"};

private:
    void NewBill(uint32_t modelClassID);
};

}  // namespace assets_client
