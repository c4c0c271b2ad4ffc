// The base bill model of the purchasing bills (requisitions, urgent
// requisitions, invoices, returns): the purchasing service, the generic
// bill-model number and description, and the tool-bar of a purchasing bill
// with three purchasing actions ahead of the common ones. Subclasses give
// the class ID, bill-model number, tables and the action handlers.
#pragma once

#include <cstdint>
#include <string>

#include "K8_BillModel_JXC.h"

namespace purchase_client {

// The purchasing actions of the tool-bar.
enum : int {
    cgaConfirm = 6145,     // 确认提交
    cgaBudget = 6146,      // 预算
    cgaWPKC = 6147,        // 物品库存 (F9)
    cgaLoadLowKC = 6155,   // 补充库存
    cgaCommUseWP = 6158,   // 常用物品
};

class TK8JXCBM_BaseD : public trade_common_client::TK8JXCBillModel {
public:
    K8_BILLMODEL(TK8JXCBM_BaseD, 0x1202, 0x1000);
    std::string ModelDescription() const override { return "进销存采购-单据"; }
    uint32_t GetDefaultSvcID() const override { return 0x12010000; }
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    // 预算, 物品库存, 补充库存, 保存, 打印, 确认提交, then the common
    // editing, row and navigation actions and 关闭.
    void DefineActionData(platform::TActionItemDefiner& definer) override;
};

}  // namespace purchase_client
