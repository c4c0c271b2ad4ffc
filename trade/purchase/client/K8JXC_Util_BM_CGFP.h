// The purchase invoice (采购发票): the user picks the supplier, chooses
// among its acceptance lines open for invoicing, and saves once; the save
// request that stores the invoice also marks its acceptance lines as
// invoiced.
#pragma once

#include <cstdint>
#include <string>

#include "K8JXC_Util_BM_BaseD.h"
#include "K8JXC_Util_UIComm.h"
#include "platform/core/collection.h"

namespace purchase_client {

class TK8JXCBM_CGFP : public TK8JXCBM_BaseD, public trade_common_client::IBillSelection {
public:
    K8_BILLMODEL(TK8JXCBM_CGFP, 0x12020024, 0x1006);
    std::string ModelDescription() const override { return "进销存采购-采购发票"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    bool BeforeSave() override;
    void ExtSavedRequest(platform::IQELRequest& request) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;

    // Loads the supplier's acceptance lines open for invoicing and opens
    // the bill selection dialog on them.
    void GetYSDDataByGHSID(int32_t supplierID);

    // IBillSelection
    bool GetCanMutilSelect() override { return true; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    uint32_t GetDataTableID() override;
    std::string GetFormatedString(const std::string& text, int32_t) override { return text; }
    void FetchDataCollection(platform::TQELCollection& collection) override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

    const platform::TQELCollection& SourceRows() const { return source_; }

private:
    platform::TQELCollection source_;
};

}  // namespace purchase_client
