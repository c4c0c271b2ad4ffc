// Consignment bills (代销单) move goods from an out-store into an in-store;
// consignment returns take the goods of an earlier consignment bill back,
// picked by a date range remembered for the next pick, with the quantities
// left for the user. Both compute a value of their lines from the rate
// ("计算") and are submitted to the sales service.
#pragma once

#include "K8JXC_Util_XSBase.h"

namespace sales_client {

class TK8JXC_XSDXDBase : public TK8JXCXSPickModel {
public:
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    int16_t FlagColumn() const override { return platform::sales_jobs::dxdhSubmit; }
    void ActionCalc(platform::TQELUIActionInfo& info, int mode);

    bool GetCanMutilSelect() override { return false; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override { (void)list; }

protected:
    uint32_t SelectionTableID() const override { return platform::sales_jobs::tbl_XS_DXDH; }
    bool UsesCondiAtom() const override { return false; }
    platform::sales_jobs::TXSBillJob& AddQueryJob(platform::IQELRequest& request) override;
    // The question, then the bill with the method of the kind.
    void Submit(platform::sales_jobs::TXSDXDJobMethod method);
};

class TK8JXC_XSDXD : public TK8JXC_XSDXDBase {
public:
    K8_BILLMODEL(TK8JXC_XSDXD, 0x12320108, 0x1127);
    std::string ModelDescription() const override { return "销售-销售代销单"; }
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void ActionSubmit(platform::TQELUIActionInfo& info, int mode);
};

class TK8JXC_XSDXTH : public TK8JXC_XSDXDBase {
public:
    K8_BILLMODEL(TK8JXC_XSDXTH, 0x12320109, 0x1128);
    std::string ModelDescription() const override { return "销售-销售代销退回"; }
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;
    void ActionSubmit(platform::TQELUIActionInfo& info, int mode);
    void ActionSelect(platform::TQELUIActionInfo& info, int mode);

    platform::TDateTime DateFrom() const { return dateFrom_; }
    platform::TDateTime DateTo() const { return dateTo_; }

private:
    platform::TDateTime dateFrom_ = 0;
    platform::TDateTime dateTo_ = 0;
};

}  // namespace sales_client
