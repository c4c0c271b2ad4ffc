// The sales contract (销售合同): takes its lines from quotation prices of
// its customer (the net price is the discount percent of the price), keeps
// its total and term dates on save, is submitted, suspended and resumed,
// and keeps its attachments under a row identifier of its own.
#pragma once

#include "K8JXC_Util_XSBase.h"

namespace sales_client {

// The head's two values repeated on every line (both contract models).
void CopyHeadValuesToLines(TK8JXCXSBillModel& model);

class Tk8JXC_XSHT2 : public TK8JXCXSPickModel {
public:
    K8_BILLMODEL(Tk8JXC_XSHT2, 0x12320107, 0x1126);
    std::string ModelDescription() const override { return "销售-销售合同"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    int16_t FlagColumn() const override { return platform::sales_jobs::hthSubmit; }
    bool BeforeSave() override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    uint32_t DefineAcsrisTableID() override { return platform::sales_jobs::tbl_XS_HTH; }
    int32_t DefineAcsrisRwID() override;

    bool GetCanMutilSelect() override { return true; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

    void ActionSubmit(platform::TQELUIActionInfo& info, int mode);
    void ActionPrice(platform::TQELUIActionInfo& info, int mode);
    void ActionSuspend(platform::TQELUIActionInfo& info, int mode);
    void ActionResume(platform::TQELUIActionInfo& info, int mode);

protected:
    uint32_t SelectionTableID() const override { return platform::sales_jobs::tbl_XS_BJDB; }
    bool UsesCondiAtom() const override { return false; }
    platform::sales_jobs::TXSBillJob& AddQueryJob(platform::IQELRequest& request) override;
    void Suspend(bool suspend);
};

}  // namespace sales_client
