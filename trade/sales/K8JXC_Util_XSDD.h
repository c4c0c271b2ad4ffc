// The sales order (销售订单): takes its lines from one contract, books the
// taken quantities against the contract lines, is submitted and, once
// submitted, suspended and resumed through the sales service.
#pragma once

#include "K8JXC_Util_XSBase.h"

namespace sales_client {

// Suspend and resume of a submitted order or contract: enabled by the
// suspend column; the job answers the bill.
bool CanSuspend(const TK8JXCXSBillModel& model, int16_t suspendColumn, bool suspend);

class Tk8JXC_XSDD2 : public TK8JXCXSRefModel {
public:
    K8_BILLMODEL(Tk8JXC_XSDD2, 0x12320106, 0x1125);
    std::string ModelDescription() const override { return "销售-销售订单"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    int16_t FlagColumn() const override { return platform::sales_jobs::ddhSubmit; }
    bool BeforeSave() override { return true; }
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;

    bool GetCanMutilSelect() override { return false; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

    void ActionSubmit(platform::TQELUIActionInfo& info, int mode);
    void ActionRef(platform::TQELUIActionInfo& info, int mode);
    void ActionSuspend(platform::TQELUIActionInfo& info, int mode);
    void ActionResume(platform::TQELUIActionInfo& info, int mode);

protected:
    uint32_t SelectionTableID() const override { return platform::sales_jobs::tbl_XS_HTH; }
    bool SendsRefCode() const override { return true; }
    platform::sales_jobs::TXSBillJob& AddQueryJob(platform::IQELRequest& request) override;
    platform::sales_jobs::TXSBillJob& AddRefJob(platform::IQELRequest& request, TRefKind kind) override;
    void Suspend(bool suspend);
};

}  // namespace sales_client
