// The payables due settlement table ("应付到期结算表"): one row per open
// bill, grouped by supplier with a "小 计" row ending each supplier's
// printed pages, whose header names the supplier.
#pragma once

#include "K8_Util_Payable_DueQuery.h"
#include "platform/analysis/collectqalys.h"

namespace payables_client {

class TFrmPayableCollect : public platform::TK8CollectQAlysBaseFrame {
public:
    K8_CLASS(TFrmPayableCollect, 0x11c20107);

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TPybPayableCollectionFilter>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x11c20106; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;

    TPybPayableCollectionFilter& Atom() { return static_cast<TPybPayableCollectionFilter&>(GetFilter()); }
};

}  // namespace payables_client
