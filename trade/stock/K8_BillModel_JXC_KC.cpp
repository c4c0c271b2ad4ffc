#include "K8_BillModel_JXC_KC.h"

#include "platform/core/errors.h"
#include "platform/billdesign/billdata.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"

namespace stock_client {

// ---- the processor base ------------------------------------------------------------------

int TK8JXCKCBillProcessor::FillBillModelDescs(std::vector<platform::TListItemData>& list, int32_t selectedModelID) {
    list.clear();
    return DoFillBillModelDescs(list, selectedModelID);
}

int TK8JXCKCBillProcessor::AddModelDescs(std::vector<platform::TListItemData>& list, int32_t group, bool forAudit,
                                         int32_t selectedModelID) {
    using namespace platform::stock_jobs;
    const bool single = GetSingleUseKC();
    int selected = -1;
    bool added = false;
    for (const auto& row : K8_JXC_KC_ModelDec_List) {
        if (row.Group != group) continue;
        const bool listed = forAudit ? (row.Flags & kmdAudit) && (!(row.Flags & kmdAuditSingleUse) || single)
                                     : (row.Flags & kmdVoucher) && (!(row.Flags & kmdVoucherSingleUse) || single);
        if (!listed) continue;
        list.push_back({row.Caption, row.ModelID, false});
        added = true;
        if (row.ModelID == selectedModelID && selected < 0) selected = int(list.size()) - 1;
    }
    if (selected >= 0) return selected;
    return added ? 0 : -1;
}

bool TK8JXCKCBillProcessor::GetSingleUseKC() {
    auto& context = platform::CurrentUIContext();
    singleUse_ = !context.HasSvcNode(platform::stock_jobs::StockServiceID) ||
                 platform::stock_jobs::GetIfSingleUseKC(context);
    return singleUse_;
}

// ---- the multi-goods request ------------------------------------------------------------

TK8MultiWPSelectFA::TK8MultiWPSelectFA(std::string hintText, int32_t storeID)
    : StoreID(storeID), Caption("按类别选择物品"), HintText(std::move(hintText)) {}

void TK8MultiWPSelectFA::FetchWPPrices(platform::TK8UIContext* context,
                                       platform::stock_jobs::TK8JXCWPPriceType priceType) {
    platform::CheckObjNotNil(context, "FetchWPPrices(TQELContext)");
    if (WPs.empty()) return;
    platform::stock_jobs::TK8SCRcrd_WPPrices rec;
    rec.PriceType = priceType;
    rec.Prices.reserve(WPs.size());
    for (auto* goods : WPs) {
        platform::stock_jobs::TK8JXCWPPrice p;
        p.WPID = goods->FieldByColumnID(platform::bcRwID).AsInteger();
        rec.Prices.push_back(p);
    }
    platform::SimpleCall(rec, 0, platform::stock_jobs::StockServiceID, {}, {0, 1});
    Prices = std::move(rec.Prices);
}

bool TK8MultiWPSelectFA::GetWPPrice(int32_t goodsID, int hintIndex, double& price) const {
    const platform::stock_jobs::TK8JXCWPPrice* found = nullptr;
    if (hintIndex >= 0 && hintIndex < int(Prices.size()) && Prices[hintIndex].WPID == goodsID)
        found = &Prices[hintIndex];
    for (size_t i = 0; !found && i < Prices.size(); ++i)
        if (Prices[i].WPID == goodsID) found = &Prices[i];
    price = found ? found->Price : 0;
    return found && found->Found != 0;
}

}  // namespace stock_client
