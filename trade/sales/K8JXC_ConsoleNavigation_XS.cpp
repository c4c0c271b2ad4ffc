// The sales module's entries of the console: its bills, the voucher
// screens, and the two entries the sales data module answers itself
// (voucher templates and sales to receivables).
#include "K8JXC_ConsoleNavigation.h"
#include "platform/jobs/sales_jobs.h"

namespace sales_client {

class TJXCXSConsoleNavigation : public trade_common_client::TJXCConsoleNavigation {
public:
    K8_CLASS(TJXCXSConsoleNavigation, 0x123200b0);
    uint32_t ServiceID() const override { return platform::sales_jobs::SalesServiceID; }
    // The console's deliveries are opened for processing: they can be submitted.
    int32_t BillOpenMode() const override { return 1; }
    std::vector<trade_common_client::TJXCConsoleScreen> Screens() const override {
        return {
            {"核算", "生成凭证", 0x12320002, 0},
            {"核算", "取消凭证", 0x12320003, 0},
            {"核算", "生成应收", 0, 0},
            {"基础设置", "凭证模板", 0, 0},
        };
    }
};

K8_REGISTER_DATAMODULES(TJXCXSConsoleNavigation);

}  // namespace sales_client
