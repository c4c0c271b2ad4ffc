// The inventory module's entries of the console: its bills, the batch
// processing of stock-in and stock-out bills and the period screens.
#include "K8JXC_ConsoleNavigation.h"
#include "K8JXC_Util_KCProcessors.h"
#include "platform/jobs/stock_jobs.h"

namespace stock_client {

class TJXCKCConsoleNavigation : public trade_common_client::TJXCConsoleNavigation {
public:
    K8_CLASS(TJXCKCConsoleNavigation, 0x121200b0);
    uint32_t ServiceID() const override { return platform::stock_jobs::StockServiceID; }
    std::vector<trade_common_client::TJXCConsoleScreen> Screens() const override {
        constexpr int32_t batch = 0x11f2001f;
        return {
            {"单据处理", "入库单审核", batch, int32_t(TK8JXCRKDBillProcessor::K8ClassID)},
            {"单据处理", "出库单审核", batch, int32_t(TK8JXCCKDBillProcessor::K8ClassID)},
            {"凭证处理", "入库单生成凭证", batch, int32_t(TK8JXCRKDBillPrcsrForCreatePZ::K8ClassID)},
            {"凭证处理", "入库单合并生成凭证", batch, int32_t(TK8JXCRKDBillPrcsrForMergeCreatePZ::K8ClassID)},
            {"凭证处理", "入库单取消凭证", batch, int32_t(TK8JXCRKDBillPrcsrForUnCreatePZ::K8ClassID)},
            {"凭证处理", "出库单生成凭证", batch, int32_t(TK8JXCCKDBillPrcsrForCreatePZ::K8ClassID)},
            {"凭证处理", "出库单合并生成凭证", batch, int32_t(TK8JXCCKDBillPrcsrForMergeCreatePZ::K8ClassID)},
            {"凭证处理", "出库单取消凭证", batch, int32_t(TK8JXCCKDBillPrcsrForUnCreatePZ::K8ClassID)},
            {"期间", "系统启用", 0x12120090, 0},
            {"期间", "库存月结", 0x12120064, 0},
            {"期间", "重新审核本期单据", 0x12120066, 0},
        };
    }
};

K8_REGISTER_DATAMODULES(TJXCKCConsoleNavigation);

}  // namespace stock_client
