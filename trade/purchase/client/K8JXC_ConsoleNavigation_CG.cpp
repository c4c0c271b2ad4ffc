// The purchasing module's entries of the console: its bills and the
// screens of the purchasing pipeline from requisition approval to
// acceptance, vouchers and payables.
#include "K8JXC_ConsoleNavigation.h"
#include "K8JXC_Util_CGUICommon.h"

namespace purchase_client {

// Hands the console a fixed table under the service kCGServiceID. The class keeps no state and
// looks at no rights or options, so Screens() gives the same rows on each call.
class TJXCCGConsoleNavigation : public trade_common_client::TJXCConsoleNavigation {
public:
    K8_CLASS(TJXCCGConsoleNavigation, 0x120200b0);
    uint32_t ServiceID() const override { return kCGServiceID; }
    // The vector is built afresh and returned by value, so a caller may change its copy without
    // touching a later call. Rows of one group stand next to each other, in the order of the work;
    // put a new screen among the rows of its group.
    std::vector<trade_common_client::TJXCConsoleScreen> Screens() const override {
        return {
            {"申购", "部门申购审批", 0x12020020, 0},
            {"申购", "采购任务分配", 0x12020014, 0},
            {"询价", "询价计划", 0x12020013, 0},
            {"询价", "选择供应商", 0x12020043, 0},
            {"订单", "审批采购订单", 0x1202001D, 0},
            {"订单", "采购订单", 0x12020011, 0},
            {"订单", "关闭采购订单", 0x1202002E, 0},
            {"紧急采购", "紧急申购审批", 0x12020029, 0},
            {"紧急采购", "紧急采购订单通知", 0x1202002D, 0},
            {"紧急采购", "紧急验收", 0x1202002A, 0},
            {"验收", "验货", 0x12020022, 0},
            {"验收", "验收确认", 0x12020031, 0},
            {"验收", "无订单收货", 0x12020033, 0},
            {"预算", "部门预算", 0x12020026, 0},
            {"核算", "生成凭证", 0x12020045, 0},
            {"核算", "取消凭证", 0x12020046, 0},
            {"核算", "生成应付", 0x12020047, 0},
            {"核算", "取消应付", 0x12020049, 0},
        };
    }
};

K8_REGISTER_DATAMODULES(TJXCCGConsoleNavigation);

}  // namespace purchase_client
