// Inventory bills: the processor base of the inventory bills and the
// request of the multi-goods selection.
//
// A processor lists the bill kinds it may work on from the module's kind
// descriptors (stock_jobs), for auditing or for voucher work, the kinds
// reserved to a module used on its own only when it is.
//
// A bill fills many lines at once from a goods category: it builds the
// atom, shows the selection dialog (0x1212005f) with it and, on OK, adds
// the chosen goods; kinds that fill a price ask the inventory service for
// the chosen goods' prices.
//
//     TK8MultiWPSelectFA atom("仅匹配仓库相关物品: 01 主仓库", storeID);
//     if (platform::GetFrameMgr().ShowModalFrame(this, 0x1212005f, &atom) == 1) {
//         atom.FetchWPPrices(&context, platform::stock_jobs::wpptIn);
//         for (size_t i = 0; i < atom.WPs.size(); ++i) atom.GetWPPrice(goodsID, int(i), price);
//     }
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8JXC_Util_BillProcess.h"
#include "platform/core/filter.h"
#include "platform/data/cacheitem.h"
#include "platform/jobs/stock_jobs.h"
#include "platform/screens/controls.h"

namespace platform {
class TK8UIContext;
}

namespace stock_client {

// The base of the inventory processors.
class TK8JXCKCBillProcessor : public trade_common_client::TK8JXCBillProcessor {
public:
    // The kinds the processor offers, into list (text, bill-model number);
    // answers the index to select.
    int FillBillModelDescs(std::vector<platform::TListItemData>& list, int32_t selectedModelID);
    // Adds the kinds of the family group listed for auditing (forAudit) or
    // for voucher work; answers the index of selectedModelID, else 0 when
    // any was added, else -1.
    int AddModelDescs(std::vector<platform::TListItemData>& list, int32_t group, bool forAudit,
                      int32_t selectedModelID);
    // Whether the inventory module is used on its own (asked anew each time).
    bool GetSingleUseKC();
    // Whether the open bill of model may be processed under the index.
    virtual bool BillCanProcess(int32_t index, platform::TAbstractBillBusinessModel& model) {
        (void)index, (void)model;
        return false;
    }

protected:
    virtual int DoFillBillModelDescs(std::vector<platform::TListItemData>& list, int32_t selectedModelID) {
        (void)list, (void)selectedModelID;
        return -1;
    }

private:
    bool singleUse_ = false;
};

class TK8MultiWPSelectFA : public platform::TQELFilterAtom {
public:
    K8_CLASS(TK8MultiWPSelectFA, 0x12120060);
    explicit TK8MultiWPSelectFA(std::string hintText = {}, int32_t storeID = 0);

    int32_t StoreID = 0;          // the head store the goods may be limited to (0: none)
    std::string Caption;          // the dialog's caption
    std::string HintText;         // the same-store check box's caption ("": no box)
    // The chosen goods: rows of the goods base data, in the order collected.
    // They belong to the base-data cache, which outlives the atom (a
    // selection lives for one dialog and the bill's use of it), so they are
    // neither owned nor streamed.
    std::vector<platform::TK8CacheItem*> WPs;
    platform::stock_jobs::TK8JXCWPPriceDArray Prices;
    bool ForAdd = true;           // append to the lines (false: replace them)
    bool SameStore = true;        // the same-store box when the user confirmed

    // Asks the inventory service for the prices of the chosen goods (none
    // chosen: nothing is sent). Raises the object check
    // "FetchWPPrices(TQELContext)" without a context.
    void FetchWPPrices(platform::TK8UIContext* context, platform::stock_jobs::TK8JXCWPPriceType priceType);
    // The price of the goods: the element at hintIndex when it holds the
    // goods, else the first that does; false with price 0 when none, else
    // the element's found flag.
    bool GetWPPrice(int32_t goodsID, int hintIndex, double& price) const;
};

}  // namespace stock_client
