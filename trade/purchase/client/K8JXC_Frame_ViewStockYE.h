// The goods stock balance dialog "物品余额查询": the balance of one goods
// item, in one store or without a store, as the purchasing service answers
// it, beside the goods' own stock limits. The purchasing screens open it
// modally with the goods row ID as the opening code and the store as the
// opening object (TStockYEStore; none: no store).
#pragma once

#include <cstdint>

#include "K8JXC_Util_UIComm.h"
#include "platform/core/persist.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace purchase_client {

// The store handed to the dialog.
using trade_common_client::TStockYEStore;

class TFrmViewStockYE : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmViewStockYE, 0x1202002C);
    TFrmViewStockYE();

    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;

    platform::TGroupBox GroupBox1{this, "GroupBox1", "物品库存数量余额"};
    platform::TLabel LblWp{&GroupBox1, "LblWp", "物品名称:"};
    platform::TEdit EdtWp{&GroupBox1, "EdtWp"};
    platform::TLabel LblGGXH{&GroupBox1, "LblGGXH", "型号规格:"};
    platform::TEdit EdtGGXH{&GroupBox1, "EdtGGXH"};
    platform::TLabel LblJLDW{&GroupBox1, "LblJLDW", "计量单位:"};
    platform::TEdit EdtJLDW{&GroupBox1, "EdtJLDW"};
    platform::TLabel LblWpYE{&GroupBox1, "LblWpYE", "库存余额:"};
    platform::TEdit EdtWpYE{&GroupBox1, "EdtWpYE"};
    platform::TLabel LblWPSecKC{&GroupBox1, "LblWPSecKC", "安全库存:"};
    platform::TEdit edtWPSecKC{&GroupBox1, "edtWPSecKC"};
    platform::TLabel LblWPLowKC{&GroupBox1, "LblWPLowKC", "最低库存:"};
    platform::TEdit edtWPLowKC{&GroupBox1, "edtWPLowKC"};
    platform::TLabel LblWPHighKC{&GroupBox1, "LblWPHighKC", "最高库存:"};
    platform::TEdit edtWPHighKC{&GroupBox1, "edtWPHighKC"};
    platform::TButton btnClose{this, "btnClose", "关闭"};

private:
    void LoadBalance(int32_t goodsID, int32_t storeID);
};

}  // namespace purchase_client
