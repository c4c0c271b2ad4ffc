// The inventory module's entries of the console: its bills, the batch
// processing of stock-in and stock-out bills, the stock balance of a goods
// item and the period screens.
#include <memory>

#include "K8JXC_ConsoleNavigation.h"
#include "K8JXC_Util_KCProcessors.h"
#include "K8JXC_Util_UIComm.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/jobs/stock_jobs.h"
#include "platform/screens/framemgr.h"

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
            {"库存查询", "物品余额查询", trade_common_client::StockYEFrameClassID, 0},
            {"期间", "系统启用", 0x12120090, 0},
            {"期间", "库存月结", 0x12120064, 0},
            {"期间", "重新审核本期单据", 0x12120066, 0},
        };
    }

    // The stock balance dialog shows one goods item: the goods is chosen
    // first (nothing opens when that is cancelled), then its store; a store
    // not chosen shows the balance of every store.
    bool OpenScreen(const platform::TQELUINvgtInfoRec& entry) override {
        if (entry.FrameClassID != trade_common_client::StockYEFrameClassID) return false;
        const int32_t goods = Pick(platform::tbl_Goods, platform::boOnlyDetail);
        if (goods == 0) return true;
        trade_common_client::TStockYEStore store(Pick(platform::tbl_Store, 0));
        platform::GetFrameMgr().ShowModalFrame(nullptr, trade_common_client::StockYEFrameClassID, &store, goods);
        return true;
    }

private:
    // The row ID of the row a person picks from the base-data table; 0 when
    // the pick is cancelled.
    int32_t Pick(uint32_t tableID, uint32_t options) {
        platform::TBaseDataFilterAtom pick(tableID);
        pick.Data.Options = options;
        pick.IsSelect = true;
        DoFilterObject(pick, 1);
        if (pick.ResultCode != platform::brConfirmed || !pick.CacheItem()) return 0;
        return int32_t(pick.CacheItem()->FieldByColumnID(1).AsInteger());
    }
};

K8_REGISTER_DATAMODULES(TJXCKCConsoleNavigation);

}  // namespace stock_client
